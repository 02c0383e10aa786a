/*
 * Pulls integers and raw blocks out of the device through shared checks: a length outside what
 * remains, or a short read, sets one failure flag, and after that the device is not read again.
 * Integers are built byte by byte, so the host's own byte order plays no part. Callers can
 * therefore read a run of fields and test the flag once at the end.
 */
#include "scene/model/SceneFileReader.h"

#include <algorithm>
#include <cstring>

bool TSceneFileReader::read(void* out, qint64 n)
{
    if (FFailed || n < 0 || n > remaining() || FDevice.read(static_cast<char*>(out), n) != n) {
        FFailed = true;
        // The buffer is cleared even on failure, and a negative n clears nothing.
        std::memset(out, 0, std::size_t(std::max<qint64>(n, 0)));
        return false;
    }
    return true;
}

std::uint8_t TSceneFileReader::u8()
{
    std::uint8_t b[1];
    return read(b, 1) ? b[0] : 0;
}

std::uint16_t TSceneFileReader::u16()
{
    std::uint8_t b[2];
    return read(b, 2) ? std::uint16_t(b[0] | (b[1] << 8)) : 0;
}

std::uint32_t TSceneFileReader::u32()
{
    std::uint8_t b[4];
    if (!read(b, 4))
        return 0;
    // Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more would
    // reach the sign bit.
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
}

QByteArray TSceneFileReader::bytes(qint64 n)
{
    if (FFailed || n < 0 || n > remaining()) {
        FFailed = true;
        return {};
    }
    QByteArray data = FDevice.read(n);
    if (data.size() != n) {
        FFailed = true;
        return {};
    }
    return data;
}

bool TSceneFileReader::skip(qint64 n)
{
    if (FFailed || n < 0 || n > remaining()) {
        FFailed = true;
        return false;
    }
    return seek(position() + n);
}

bool TSceneFileReader::seek(qint64 position)
{
    if (FFailed || position < 0 || position > FSize || !FDevice.seek(position)) {
        FFailed = true;
        return false;
    }
    return true;
}

QByteArray TSceneFileReader::rest() { return bytes(remaining()); }
