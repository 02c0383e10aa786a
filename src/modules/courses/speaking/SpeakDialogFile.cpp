#include "modules/courses/speaking/SpeakDialogFile.h"

#include "foundation/ByteStream.h"
#include "modules/courses/speaking/DialogSoundBlock.h"

#include <QIODevice>

// Speaking dialogue file (little-endian):
//   offset           size  field
//   0                8     "KySpeak" and a zero byte; compared case-sensitively, byte 8 not read
//   8                512   title: 256 UTF-16 units, ended by a zero unit when shorter
//   520              4     D: document block size (0: none)
//   524              4     S: sound block size (0: none)
//   528              4     P: picture size (0: none)
//   532              4     C: character bitmap present when not 0
//   536              D     document: a document stream in one zlib stream
//   536 + D          S     dialogue sound block
//   536 + D + S      P     picture
//   536 + D + S + P  rest  character bitmap, a DEX stream (only when C is not 0)

namespace {

const char kSignature[] = "KySpeak";
constexpr int kSignatureSize = 8;
constexpr int kTitleAt = 8;
constexpr int kSizesAt = 520;

Result<TSpeakDialogFile> fail(TReadError code, std::int64_t offset, const char* text)
{
    return Result<TSpeakDialogFile>::Fail(code, offset, QString::fromLatin1(text));
}

} // namespace

Result<TSpeakDialogFile> ReadSpeakDialog(QIODevice& AStream)
{
    const qint64 start = AStream.pos();
    const QByteArray header = AStream.read(SpeakDialogHeaderSize);
    if (header.size() < SpeakDialogHeaderSize)
        return fail(TReadError::Truncated, start, "header cut short");
    // The signature is read as text up to its first zero, at most seven characters.
    const QByteArray signature = header.left(7);
    if (QByteArray(signature.constData(), qsizetype(qstrnlen(signature.constData(), 7))) != kSignature)
        return fail(TReadError::BadMagic, start, "not a speaking dialogue");

    TSpeakDialogFile file;
    const auto* p = reinterpret_cast<const std::uint8_t*>(header.constData());
    for (int i = 0; i < SpeakDialogTitleUnits; ++i) {
        const char16_t unit = LoadU16(p + kTitleAt + 2 * i);
        if (unit == 0)
            break;
        file.Title.append(QChar(unit));
    }
    const std::uint32_t docSize = LoadU32(p + kSizesAt);
    const std::uint32_t soundSize = LoadU32(p + kSizesAt + 4);
    const std::uint32_t pictureSize = LoadU32(p + kSizesAt + 8);
    file.HasCharacters = LoadU32(p + kSizesAt + 12) != 0;

    // Every block must lie inside the stream before any of it is read; the sum cannot wrap in
    // 64 bits.
    const qint64 remaining = AStream.size() - AStream.pos();
    if (std::uint64_t(docSize) + soundSize + pictureSize > std::uint64_t(std::max<qint64>(remaining, 0)))
        return fail(TReadError::Inconsistent, start + kSizesAt, "blocks run past the file");
    file.Document = AStream.read(docSize);
    file.Sound = AStream.read(soundSize);
    file.Picture = AStream.read(pictureSize);
    if (file.Document.size() != qsizetype(docSize) || file.Sound.size() != qsizetype(soundSize)
        || file.Picture.size() != qsizetype(pictureSize))
        return fail(TReadError::Io, start + SpeakDialogHeaderSize, "stream read failed");
    if (soundSize > 0) {
        const auto block = ReadDialogSoundBlock(std::as_bytes(std::span(file.Sound.constData(), file.Sound.size())));
        if (!block)
            return TError { block.error().Code, start + SpeakDialogHeaderSize + docSize + block.error().Offset,
                block.error().Text };
    }
    if (file.HasCharacters)
        file.Characters = AStream.readAll();
    return file;
}

QByteArray WriteSpeakDialog(const TSpeakDialogFile& AFile)
{
    TByteWriter w;
    w.bytes(kSignature, kSignatureSize);
    const QString title = AFile.Title.left(SpeakDialogTitleUnits);
    for (const QChar c : title)
        w.u16(c.unicode());
    w.zeros(std::size_t(SpeakDialogTitleUnits - title.size()) * 2);
    w.u32(std::uint32_t(AFile.Document.size()));
    w.u32(std::uint32_t(AFile.Sound.size()));
    w.u32(std::uint32_t(AFile.Picture.size()));
    w.u32(AFile.HasCharacters ? 1 : 0);
    w.bytes(AFile.Document);
    w.bytes(AFile.Sound);
    w.bytes(AFile.Picture);
    if (AFile.HasCharacters)
        w.bytes(AFile.Characters);
    return w.take();
}
