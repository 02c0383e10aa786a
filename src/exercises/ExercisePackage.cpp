/*
 * Turns a compressed package stream into a TExercisePackage and back, and turns UTF-16LE bytes
 * into a QString and back. The reader takes the header fields in the same order as the writer puts
 * them, so a change to one needs the same change in the other. The header's two sizes alone decide
 * where the data ends and the request begins.
 */
#include "exercises/ExercisePackage.h"

#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"

namespace exercises {

Result<TExercisePackage> ReadExercisePackage(std::span<const std::byte> compressed)
{
    using R = Result<TExercisePackage>;
    // Bounded inflate: a small stream that claims gigabytes is refused before it is held.
    const QByteArray block = ZDecompressBuffer(compressed, MaxPackageSize);
    if (block.isEmpty())
        return R::Fail(TReadError::BadHeader, 0, QStringLiteral("the package does not inflate within %1 bytes").arg(MaxPackageSize));
    TByteReader r(block);
    r.skip(21);
    TExercisePackage p;
    p.Style = r.u8();
    p.Option = r.u32();
    const std::uint32_t dataSize = r.u32();
    const std::uint32_t requestSize = r.u32();
    p.RequestType = r.u8();
    p.RequestTemplate = r.u8() != 0;
    if (r.failed())
        return R::Fail(TReadError::Truncated, 0, QStringLiteral("the header is cut short"));
    // Summed in 64 bits: two sizes near 4 GiB would wrap in 32 bits and could match a small block.
    // For 100 data and 20 request bytes, 156 must be held.
    const std::uint64_t expected = PackageHeaderSize + std::uint64_t(dataSize) + requestSize;
    if (expected != std::uint64_t(block.size()))
        return R::Fail(TReadError::Inconsistent, 26,
            QStringLiteral("the header gives %1 bytes, the package holds %2").arg(expected).arg(block.size()));
    p.Data = block.mid(qsizetype(PackageHeaderSize), qsizetype(dataSize));
    p.Request = block.mid(qsizetype(PackageHeaderSize + dataSize), qsizetype(requestSize));
    return p;
}

QByteArray WriteExercisePackage(const TExercisePackage& package)
{
    TByteWriter w;
    w.zeros(21);
    w.u8(package.Style);
    w.u32(package.Option);
    w.u32(std::uint32_t(package.Data.size()));
    w.u32(std::uint32_t(package.Request.size()));
    w.u8(package.RequestType);
    w.u8(package.RequestTemplate ? 1 : 0);
    w.bytes(package.Data);
    w.bytes(package.Request);
    return ZCompressBuffer(w.take());
}

QString PackageText(const QByteArray& data)
{
    QString text;
    text.reserve(data.size() / 2);
    // Stops before an odd last byte, which is ignored.
    for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
        const char16_t c = char16_t(std::uint8_t(data[i]) | std::uint8_t(data[i + 1]) << 8);
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}

QByteArray PackageData(const QString& text)
{
    TByteWriter w;
    for (QChar c : text)
        w.u16(c.unicode());
    // The closing NUL makes even an empty text two bytes long.
    w.u16(0);
    return w.take();
}

} // namespace exercises
