#pragma once
// Little-endian readers and writers of binary formats. Every read is bounds-checked; the first
// failed read or write sets a sticky failure flag and every later call is a no-op returning zero.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <span>

class TByteReader {
public:
    TByteReader() = default;
    explicit TByteReader(std::span<const std::byte> data) : FData(data) { }
    explicit TByteReader(const QByteArray& data)
        : FData(reinterpret_cast<const std::byte*>(data.constData()), std::size_t(data.size())) { }

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::uint64_t u64();
    std::int8_t i8() { return std::int8_t(u8()); }
    std::int16_t i16() { return std::int16_t(u16()); }
    std::int32_t i32() { return std::int32_t(u32()); }
    std::int64_t i64() { return std::int64_t(u64()); }
    double f64();
    // Copies n bytes into out; on failure out is zero-filled.
    bool bytes(void* out, std::size_t n);
    std::span<const std::byte> span(std::size_t n);
    bool skip(std::size_t n);
    bool seek(std::size_t position);

    std::size_t position() const { return FPos; }
    std::size_t size() const { return FData.size(); }
    std::size_t remaining() const { return FData.size() - FPos; }
    bool failed() const { return FFailed; }
    bool ok() const { return !FFailed; }

private:
    bool take(std::size_t n);

    std::span<const std::byte> FData;
    std::size_t FPos { 0 };
    bool FFailed { false };
};

// Writes into a growing byte array, or in place over a fixed span.
class TByteWriter {
public:
    TByteWriter() = default;
    // Fixed target: writes past its end fail instead of growing.
    explicit TByteWriter(std::span<std::byte> fixed) : FFixed(fixed), FIsFixed(true) { }

    void u8(std::uint8_t v);
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void u64(std::uint64_t v);
    void i16(std::int16_t v) { u16(std::uint16_t(v)); }
    void i32(std::int32_t v) { u32(std::uint32_t(v)); }
    void i64(std::int64_t v) { u64(std::uint64_t(v)); }
    void f64(double v);
    void bytes(const void* data, std::size_t n);
    void bytes(const QByteArray& data) { bytes(data.constData(), std::size_t(data.size())); }
    void zeros(std::size_t n);
    bool seek(std::size_t position);

    std::size_t position() const { return FPos; }
    bool failed() const { return FFailed; }
    bool ok() const { return !FFailed; }
    const QByteArray& data() const { return FBuffer; }
    QByteArray take() { return std::move(FBuffer); }

private:
    std::byte* reserve(std::size_t n);

    QByteArray FBuffer;
    std::span<std::byte> FFixed;
    std::size_t FPos { 0 };
    bool FIsFixed { false };
    bool FFailed { false };
};

// Plain little-endian loads and stores on memory that the caller has already bounds-checked.
inline std::uint16_t LoadU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::uint32_t LoadU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
        | (std::uint32_t(p[3]) << 24);
}
inline void StoreU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
inline void StoreU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}
