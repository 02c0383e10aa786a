/*
 * Reads and writes texts and pictures in the memo fields of a table record. MemoTableAt checks the
 * component and the number and moves the table to the record, and the readers get their bytes
 * through MemoBytes or, for memos that may be packed, PackedMemoBytes. Small helpers then turn
 * bytes into text up to the first zero. The table's current record is shared state: these calls
 * move it and do not put it back.
 */
#include "imaging/MemoTexts.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "foundation/ODFObj.h"
#include "imaging/BitmapCodecs.h"

#include <cstring>
#include <span>

TODFFile* MemoTableAt(TODFObj* todf, int Num)
{
    if (!todf || !todf->Active() || !todf->ODF())
        return nullptr;
    TODFFile* table = todf->ODF();
    // Num is tested against 1 before the cast, since a negative number would turn into a large
    // unsigned one.
    if (Num < 1 || std::uint32_t(Num) > table->Reccount())
        return nullptr;
    table->Go(std::uint32_t(Num));
    return table;
}

namespace {

QByteArray MemoBytes(TODFObj* todf, int Num, const QString& AName, std::uint8_t* style = nullptr)
{
    TODFFile* table = MemoTableAt(todf, Num);
    if (!table)
        return {};
    // The style is read after MemoTableAt has moved the table, so it is asked for with record Num
    // current.
    if (style)
        *style = table->GetFm(AName).mfStyle;
    std::uint32_t size = 0;
    return table->ReadFromMemo(AName, size);
}

// The memo's bytes, inflated unless the memo has the style of the plain text.
QByteArray PackedMemoBytes(TODFObj* todf, int Num, const QString& AName, std::uint8_t plainStyle)
{
    std::uint8_t style = 0;
    const QByteArray bytes = MemoBytes(todf, Num, AName, &style);
    // An empty memo has nothing to inflate, and a plain one must reach the caller unchanged.
    if (bytes.isEmpty() || style == plainStyle)
        return bytes;
    return ZDecompressBuffer(bytes);
}

QString Utf16UpToZero(const QByteArray& bytes)
{
    // An odd last byte is dropped: 7 bytes give 3 units. The units are copied in the machine's own
    // byte order.
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    std::memcpy(text.data(), bytes.constData(), std::size_t(units) * 2);
    if (const qsizetype zero = text.indexOf(QChar(0)); zero >= 0)
        text.truncate(zero);
    return text;
}

QString Utf8UpToZero(const QByteArray& bytes)
{
    // Cutting after decoding finds the same place as cutting the bytes, because in UTF-8 a zero
    // byte stands only for the zero character.
    QString text = QString::fromUtf8(bytes);
    if (const qsizetype zero = text.indexOf(QChar(0)); zero >= 0)
        text.truncate(zero);
    return text;
}

} // namespace

bool WriteMemoUnicodeText(TODFObj* todf, int Num, const QString& AName, const QString& AText)
{
    TODFFile* table = MemoTableAt(todf, Num);
    if (!table || AText.isEmpty())
        return false;
    // The size counts the terminating zero that utf16() supplies: "ab" is stored as (2 + 1) * 2 =
    // 6 bytes.
    const QByteArray bytes(reinterpret_cast<const char*>(AText.utf16()), (AText.size() + 1) * 2);
    return table->SaveToMemo(AName, bytes, msUnicode) == 0;
}

QString ReadMemoUnicodeText(TODFObj* todf, int Num, const QString& AName)
{
    return Utf16UpToZero(MemoBytes(todf, Num, AName));
}

QString ReadPackedMemoText(TODFObj* todf, int Num, const QString& AName)
{
    return Utf16UpToZero(PackedMemoBytes(todf, Num, AName, msUnicode));
}

QString ReadMemoAnsiText(TODFObj* todf, int Num, const QString& AName)
{
    QByteArray bytes = MemoBytes(todf, Num, AName);
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    // Latin-1 maps bytes 128 to 255 to the characters with the same numbers; no code page is
    // applied.
    return QString::fromLatin1(bytes);
}

QString ReadMemoUtf8Text(TODFObj* todf, int Num, const QString& AName)
{
    return Utf8UpToZero(MemoBytes(todf, Num, AName));
}

QString ReadPackedMemoUtf8Text(TODFObj* todf, int Num, const QString& AName)
{
    return Utf8UpToZero(PackedMemoBytes(todf, Num, AName, msUtf8));
}

Result<QImage> ReadMemoBitmap(TODFObj* todf, int Num, const QString& AName)
{
    const QByteArray bytes = MemoBytes(todf, Num, AName);
    // A null picture returned as success means there was nothing to read, so callers must check
    // for null as well as for an error.
    if (bytes.isEmpty())
        return QImage();
    const QImage image = DecodeImageData(std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size()))));
    if (image.isNull())
        return Result<QImage>::Fail(TReadError::BadMagic, 0,
            QStringLiteral("memo %1 of record %2 holds no picture that decodes").arg(AName).arg(Num));
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool WriteMemoBitmap(TODFObj* todf, int Num, const QString& AName, const QImage& bitmap, std::uint16_t quality)
{
    // The null test has to come first here, as OpenMode() is called before MemoTableAt checks the
    // pointer.
    if (!todf || todf->OpenMode() != omReadWrite)
        return false;
    TODFFile* table = MemoTableAt(todf, Num);
    if (!table)
        return false;
    // Encoding comes before the store, so a bitmap that does not encode leaves the memo as it was.
    const QByteArray jpeg = BitmapToJpegStream(bitmap, quality);
    if (jpeg.isEmpty())
        return false;
    return table->SaveToMemo(AName, jpeg, msJpeg) == 0;
}
