#pragma once
// Little-endian reads from an open scene file, each bounds-checked against the file's size; the
// first failure sticks and every later read gives zero (as TByteReader does for memory).

#include <QByteArray>
#include <QIODevice>

#include <cstdint>

class TSceneFileReader {
public:
    explicit TSceneFileReader(QIODevice& device) : FDevice(device), FSize(device.size()) { }

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::int32_t i32() { return std::int32_t(u32()); }
    // Exactly n bytes, or an empty array and the failure.
    QByteArray bytes(qint64 n);
    bool skip(qint64 n);
    bool seek(qint64 position);
    // Everything from the position to the end.
    QByteArray rest();

    qint64 position() const { return FDevice.pos(); }
    qint64 size() const { return FSize; }
    qint64 remaining() const { return FSize - FDevice.pos(); }
    bool failed() const { return FFailed; }
    bool ok() const { return !FFailed; }
    QIODevice& device() { return FDevice; }

private:
    bool read(void* out, qint64 n);

    QIODevice& FDevice;
    qint64 FSize;
    bool FFailed { false };
};
