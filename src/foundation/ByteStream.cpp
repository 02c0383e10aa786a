/*
 * Moves little-endian numbers and raw bytes through a cursor, FPos, that reader and writer each
 * keep. On the reading side take only checks that n bytes remain, and the caller advances FPos
 * after using them. On the writing side reserve checks, advances FPos and hands back the place to
 * store, or null once anything has failed. The 64-bit and double forms are built on the 32-bit
 * ones.
 */
#include "foundation/ByteStream.h"

#include <bit>
#include <cstring>

bool TByteReader::take(std::size_t n)
{
    // FPos never passes the size, so the subtraction cannot wrap, while FPos + n could for a huge
    // n.
    if (FFailed || n > FData.size() - FPos) {
        FFailed = true;
        return false;
    }
    return true;
}

std::uint8_t TByteReader::u8()
{
    if (!take(1))
        return 0;
    return std::uint8_t(FData[FPos++]);
}

std::uint16_t TByteReader::u16()
{
    if (!take(2))
        return 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(FData.data() + FPos);
    FPos += 2;
    return LoadU16(p);
}

std::uint32_t TByteReader::u32()
{
    if (!take(4))
        return 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(FData.data() + FPos);
    FPos += 4;
    return LoadU32(p);
}

std::uint64_t TByteReader::u64()
{
    // Separate statements fix the order of the two reads. With 4 to 7 bytes left the low half
    // succeeds and the high half fails, so the flag decides the result.
    const std::uint64_t lo = u32();
    const std::uint64_t hi = u32();
    return FFailed ? 0 : lo | (hi << 32);
}

double TByteReader::f64()
{
    return std::bit_cast<double>(u64());
}

bool TByteReader::bytes(void* out, std::size_t n)
{
    if (!take(n)) {
        if (n)
            std::memset(out, 0, n);
        return false;
    }
    if (n)
        std::memcpy(out, FData.data() + FPos, n);
    FPos += n;
    return true;
}

std::span<const std::byte> TByteReader::span(std::size_t n)
{
    if (!take(n))
        return {};
    auto s = FData.subspan(FPos, n);
    FPos += n;
    return s;
}

bool TByteReader::skip(std::size_t n)
{
    if (!take(n))
        return false;
    FPos += n;
    return true;
}

bool TByteReader::seek(std::size_t position)
{
    if (FFailed || position > FData.size()) {
        FFailed = true;
        return false;
    }
    FPos = position;
    return true;
}

std::byte* TByteWriter::reserve(std::size_t n)
{
    if (FFailed)
        return nullptr;
    if (FIsFixed) {
        if (n > FFixed.size() - FPos) {
            FFailed = true;
            return nullptr;
        }
        std::byte* p = FFixed.data() + FPos;
        FPos += n;
        return p;
    }
    // The sum may wrap for a huge n, which the first test catches; the second keeps the buffer
    // within INT32_MAX bytes.
    const std::size_t end = FPos + n;
    if (end < FPos || end > std::size_t(INT32_MAX)) {
        FFailed = true;
        return nullptr;
    }
    // After a seek back, writes replace existing bytes and the size stays. Growing can move the
    // buffer, so the pointer is taken afterwards and holds only until the next reserve.
    if (end > std::size_t(FBuffer.size()))
        FBuffer.resize(qsizetype(end));
    std::byte* p = reinterpret_cast<std::byte*>(FBuffer.data()) + FPos;
    FPos = end;
    return p;
}

void TByteWriter::u8(std::uint8_t v)
{
    if (std::byte* p = reserve(1))
        *p = std::byte(v);
}

void TByteWriter::u16(std::uint16_t v)
{
    if (std::byte* p = reserve(2))
        StoreU16(reinterpret_cast<std::uint8_t*>(p), v);
}

void TByteWriter::u32(std::uint32_t v)
{
    if (std::byte* p = reserve(4))
        StoreU32(reinterpret_cast<std::uint8_t*>(p), v);
}

void TByteWriter::u64(std::uint64_t v)
{
    // Each half reserves for itself: a fixed target with 4 bytes left receives the low half before
    // the call fails.
    u32(std::uint32_t(v));
    u32(std::uint32_t(v >> 32));
}

void TByteWriter::f64(double v)
{
    u64(std::bit_cast<std::uint64_t>(v));
}

void TByteWriter::bytes(const void* data, std::size_t n)
{
    if (n == 0)
        return;
    if (std::byte* p = reserve(n))
        std::memcpy(p, data, n);
}

void TByteWriter::zeros(std::size_t n)
{
    if (n == 0)
        return;
    if (std::byte* p = reserve(n))
        std::memset(p, 0, n);
}

bool TByteWriter::seek(std::size_t position)
{
    if (FFailed)
        return false;
    // A growing buffer can be sought only within the bytes it holds; zeros is the way to extend
    // it.
    const std::size_t limit = FIsFixed ? FFixed.size() : std::size_t(FBuffer.size());
    if (position > limit) {
        FFailed = true;
        return false;
    }
    FPos = position;
    return true;
}
