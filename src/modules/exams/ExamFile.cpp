/*
 * Turns exams into .qaf bytes and back. Loading reads the whole file into memory, then the header,
 * then as many items as the header counts, and hands over a result only when all of them parse.
 * Saving measures everything first, fills one block of exactly that size and passes it to
 * SaveWholeFile. The format code works on memory only; the file functions at the end wrap it.
 * ProbeExamFile stands apart and looks at nothing but the fixed header.
 */
#include "modules/exams/ExamFile.h"

// Exam file (.qaf), little-endian, no gaps:
//
//   offset  size  field
//   0       4     magic 0x0EAD2008
//   4       2     header size, always 183
//   6       162   title: 81 UTF-16 units, zero-terminated when shorter (80 written at most)
//   168     2     minutes allowed, 0 for no limit
//   170     2     number of items
//   172     1     has-passage flag: 1 when some item has a passage
//   173     2     request size in bytes, 0 for none
//   175     8     reserved (written as zeros, ignored)
//   183     n     the request: a zlib-packed document stream of the request size
//
// then each item:
//
//   0       12    name: at most 11 Windows-1252 characters and a zero
//   12      4     content size in bytes with its zero character: (characters + 1) x 2
//   16      4     passage size in bytes, 0 for none
//   20      2     number of questions
//   22      c     the content, UTF-16 and a zero character
//   22 + c  p     the passage, as the library stores it
//
// Bytes after the last item are not read.

#include "foundation/ByteStream.h"
#include "foundation/Cp1252.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/StreamOps.h"
#include "platform/SaveFile.h"
#include "richtext/editor/DocumentMemo.h"
#include "shell/transfer/DownloadFiles.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kReservedSize = 8;
constexpr std::size_t kMaxWord = 0xFFFF;

// The offset is that of the field at fault, counted from the start of the data; a refused write
// gives the place the field would have had.
template <typename T>
Result<T> Fail(TReadError code, std::size_t offset, const QString& text)
{
    return Result<T>::Fail(code, std::int64_t(offset), text);
}

// UTF-16LE units into a text, up to the first zero unit.
QString Utf16UpToZero(std::span<const std::byte> bytes)
{
    const qsizetype units = qsizetype(bytes.size() / 2);
    QString text(units, Qt::Uninitialized);
    // Converts from bytes that need not be aligned for 16-bit access and fills the whole
    // uninitialized text. An odd last byte is left out by the division, and without a zero unit
    // all units are kept.
    qFromLittleEndian<char16_t>(bytes.data(), units, text.data());
    if (const qsizetype zero = text.indexOf(QChar(0)); zero >= 0)
        text.truncate(zero);
    return text;
}

void WriteUtf16(TByteWriter& out, QStringView text)
{
    // On a little-endian machine the units already lie in file order and go out as one block;
    // elsewhere each is written by itself.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        out.bytes(text.utf16(), std::size_t(text.size()) * 2);
    } else {
        for (QChar c : text)
            out.u16(c.unicode());
    }
}

// The reader stops at the first zero, so the writer cuts there too and stores nothing that would
// be lost on loading. The view points into the text, which must stay alive and unchanged while it
// is used.
QStringView UpToZero(const QString& text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? QStringView(text) : QStringView(text).first(zero);
}

// The item with its content as cut at the first zero by the caller, who may have measured it.
void WriteItem(TByteWriter& out, const TQADesignItem& item, QStringView content)
{
    // Starts as zeros, so a short name is padded and an 11-character one still ends in a zero. A
    // longer name is cut: "Exam-Item-2024" is stored as "Exam-Item-2".
    std::uint8_t name[QAItemNameLength + 1] {};
    const QByteArray encoded = EncodeCp1252(UpToZero(item.FName)).left(QAItemNameLength);
    std::memcpy(name, encoded.constData(), std::size_t(encoded.size()));
    out.bytes(name, sizeof name);
    // Counts bytes with the closing zero: 5 characters give 12, an empty content gives 2.
    out.u32(std::uint32_t((content.size() + 1) * 2));
    out.u32(item.PassageSize());
    out.u16(item.FQACount);
    WriteUtf16(out, content);
    out.u16(0);
    out.bytes(item.Passage());
}

} // namespace

void TQADesignItem::Write(TByteWriter& out) const { WriteItem(out, *this, UpToZero(FContent)); }

Result<std::unique_ptr<TQADesignItem>> TQADesignItem::Read(TByteReader& in)
{
    using TItem = std::unique_ptr<TQADesignItem>;
    // Kept for the error offsets: the two sizes lie 12 and 16 bytes after the item's start.
    const std::size_t at = in.position();
    // One check covers all the fixed fields, so the reads down to the question count need none of
    // their own.
    if (in.remaining() < QAItemHeaderSize)
        return Fail<TItem>(TReadError::Truncated, at, QStringLiteral("the file ends inside an item header"));
    auto item = std::make_unique<TQADesignItem>();
    // The writer's code page read back, so that a name keeps its characters through a load and a save.
    const auto name = in.span(QAItemNameLength + 1);
    // The span above has already consumed all 12 bytes, so stopping at an early zero does not
    // misplace the next field.
    for (int i = 0; i < QAItemNameLength && name[std::size_t(i)] != std::byte(0); ++i)
        item->FName += QChar(DecodeCp1252Char(std::uint8_t(name[std::size_t(i)])));
    const std::uint32_t contentSize = in.u32();
    const std::uint32_t passageSize = in.u32();
    item->FQACount = in.u16();
    if (contentSize % 2 != 0)
        return Fail<TItem>(TReadError::BadHeader, at + 12,
            QStringLiteral("an item's content size %1 is odd").arg(contentSize));
    // Checked before the span is taken, so a damaged size can neither read past the data nor ask
    // for more memory than the file has bytes.
    if (contentSize > in.remaining())
        return Fail<TItem>(TReadError::Truncated, at + 12,
            QStringLiteral("an item's content of %1 bytes passes the file's end").arg(contentSize));
    item->FContent = Utf16UpToZero(in.span(contentSize));
    if (passageSize > in.remaining())
        return Fail<TItem>(TReadError::Truncated, at + 16,
            QStringLiteral("an item's passage of %1 bytes passes the file's end").arg(passageSize));
    const auto passage = in.span(passageSize);
    // A deep copy: the item must outlive the buffer it is read from.
    item->FPassage = QByteArray(reinterpret_cast<const char*>(passage.data()), qsizetype(passage.size()));
    return item;
}

void TQADesignItem::ReadPassageFrom(TODFObj* table, const QString& field)
{
    // Cleared before the checks, so a closed table leaves no passage rather than the previous one.
    FPassage.clear();
    if (!table || !table->Active() || !table->ODF())
        return;
    std::uint32_t size = 0;
    FPassage = table->ODF()->ReadFromMemo(field, size);
}

bool TQADesignItem::SetPassageToDocument(TAbstractFormatEditor* editor) const
{
    return LoadEditorFromPackedBuffer(FPassage.isEmpty() ? nullptr : FPassage.constData(), PassageSize(), editor);
}

Result<TQAFileHeader> ReadExamHeader(TByteReader& in, qint64 fileSize)
{
    // A file of exactly 183 bytes is refused; the shortest one accepted here has 184. The second
    // test covers a reader that holds only part of the file.
    if (fileSize <= qint64(QAFileHeaderSize) || in.remaining() < QAFileHeaderSize)
        return Fail<TQAFileHeader>(TReadError::Truncated, 0,
            QStringLiteral("an exam file is longer than its %1-byte header").arg(QAFileHeaderSize));
    const std::uint32_t magic = in.u32();
    if (magic != QAFileMagic)
        return Fail<TQAFileHeader>(TReadError::BadMagic, 0,
            QStringLiteral("magic 0x%1 is not an exam file's").arg(magic, 8, 16, QLatin1Char('0')));
    const std::uint16_t headerSize = in.u16();
    if (headerSize != QAFileHeaderSize)
        return Fail<TQAFileHeader>(TReadError::BadHeader, 4, QStringLiteral("header size %1 is not 183").arg(headerSize));
    TQAFileHeader header;
    header.Title = Utf16UpToZero(in.span(QATitleUnits * 2));
    header.Minutes = in.u16();
    header.ItemCount = in.u16();
    // Any nonzero byte counts as set, though the writer stores only 0 or 1.
    header.HasPassage = in.u8() != 0;
    const std::uint16_t requestSize = in.u16();
    in.skip(kReservedSize);
    // Measured against the bytes the reader holds, not fileSize. A reader given just the first 183
    // bytes therefore fails here whenever there is a request.
    if (requestSize > in.remaining())
        return Fail<TQAFileHeader>(TReadError::Truncated, 173,
            QStringLiteral("the request of %1 bytes passes the file's end").arg(requestSize));
    const auto request = in.span(requestSize);
    header.Request = QByteArray(reinterpret_cast<const char*>(request.data()), qsizetype(request.size()));
    return header;
}

Result<TQAExam> ReadExamFile(std::span<const std::byte> data)
{
    TByteReader in(data);
    TQAExam exam { KY_TRY(ReadExamHeader(in, qint64(data.size()))), {} };
    // The count is a 16-bit field, so even a damaged one reserves room for no more than 65,535
    // pointers.
    exam.Items.reserve(exam.Header.ItemCount);
    for (int i = 0; i < exam.Header.ItemCount; ++i) {
        Result<std::unique_ptr<TQADesignItem>> item = TQADesignItem::Read(in);
        if (!item) {
            // Keeps the code and offset and puts the item's place before the text, as in "item 3
            // of 10: ...". The first bad item ends the load, and the items read so far are
            // dropped.
            TError error = item.error();
            error.Text = QStringLiteral("item %1 of %2: %3").arg(i + 1).arg(exam.Header.ItemCount).arg(error.Text);
            return error;
        }
        exam.Items.push_back(std::move(item).value());
    }
    return exam;
}

Result<QByteArray> WriteExamFile(const TQAItemList& items, const TQAFileHeader& header)
{
    // Both limits are tested before the casts to 16 bits below, which would otherwise wrap: 65,536
    // items would be stored as 0.
    if (items.size() > kMaxWord)
        return Fail<QByteArray>(TReadError::Refused, 170,
            QStringLiteral("%1 items do not fit an exam file's 65,535").arg(items.size()));
    if (std::size_t(header.Request.size()) > kMaxWord)
        return Fail<QByteArray>(TReadError::Refused, 173,
            QStringLiteral("a request of %1 bytes does not fit an exam file's 65,535").arg(header.Request.size()));
    // The exact size first, so the bytes are written once into one block.
    std::size_t total = QAFileHeaderSize + std::size_t(header.Request.size());
    // Each content is cut once and the view reused for writing, so the measured and written
    // lengths agree. The items must not change in between.
    std::vector<QStringView> contents;
    contents.reserve(items.size());
    for (const auto& item : items) {
        contents.push_back(UpToZero(item->FContent));
        total += QAItemHeaderSize + std::size_t(contents.back().size() + 1) * 2 + item->PassageSize();
    }
    if (total > std::size_t(std::numeric_limits<qsizetype>::max() / 2))
        return Fail<QByteArray>(TReadError::Refused, 0, QStringLiteral("the exam does not fit in memory"));
    // Left uninitialized because every byte is overwritten. One item with 5 characters of content,
    // no passage and no request makes 183 + 22 + 12 = 217 bytes.
    QByteArray bytes(qsizetype(total), Qt::Uninitialized);
    TByteWriter out(std::as_writable_bytes(std::span(bytes.data(), total)));
    out.u32(QAFileMagic);
    out.u16(QAFileHeaderSize);
    char16_t title[QATitleUnits] {};
    // Takes at most 80 units, so the last of the 81 stays zero; the rest of the field is zeros as
    // well.
    const QStringView shown = UpToZero(header.Title).first(std::min<qsizetype>(UpToZero(header.Title).size(), QATitleUnits - 1));
    std::copy(shown.utf16(), shown.utf16() + shown.size(), title);
    for (char16_t unit : title)
        out.u16(unit);
    out.u16(header.Minutes);
    // The count and the passage flag come from the items; the header's own two fields are not
    // consulted.
    out.u16(std::uint16_t(items.size()));
    const bool passages = std::any_of(items.begin(), items.end(), [](const auto& item) { return item->PassageSize() > 0; });
    out.u8(passages ? 1 : 0);
    out.u16(std::uint16_t(header.Request.size()));
    out.zeros(kReservedSize);
    out.bytes(header.Request);
    for (std::size_t i = 0; i < items.size(); ++i)
        WriteItem(out, *items[i], contents[i]);
    // Ties the measuring loop to the writing: a field added to one and not the other shows up here
    // in debug builds.
    assert(out.ok() && out.position() == total);
    return bytes;
}

bool SaveExamFile(const TQAItemList& items, TQAFileHeader& header, const QString& fileName)
{
    Result<QByteArray> bytes = WriteExamFile(items, header);
    if (!bytes)
        return false;
    // Reached only when the exam fits the format, so a refused exam leaves the header as it was.
    // Both fields are set before the file is written and keep their new values even if that write
    // fails.
    header.ItemCount = std::uint16_t(items.size());
    header.HasPassage = std::any_of(items.begin(), items.end(), [](const auto& item) { return item->PassageSize() > 0; });
    return SaveWholeFile(fileName, bytes.value()).ok();
}

namespace {

// The file's bytes, refused when it cannot be read or passes the size limit.
Result<QByteArray> ReadWholeExam(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Fail<QByteArray>(TReadError::Io, 0, QStringLiteral("cannot open %1: %2").arg(fileName, file.errorString()));
    const qint64 size = file.size();
    // Tested before the buffer is allocated. The limit itself, 67,108,864 bytes, is still
    // accepted.
    if (size > MaxExamFileSize)
        return Fail<QByteArray>(TReadError::Refused, 0,
            QStringLiteral("%1 bytes pass the %2 an exam file may have").arg(size).arg(MaxExamFileSize));
    QByteArray bytes(size, Qt::Uninitialized);
    if (!ReadExact(file, bytes.data(), size))
        return Fail<QByteArray>(TReadError::Io, 0, QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString()));
    return bytes;
}

Result<TQAExam> LoadExam(const QString& fileName)
{
    const QByteArray bytes = KY_TRY(ReadWholeExam(fileName));
    // The span borrows the local bytes; that is enough because the parsed exam copies its texts,
    // request and passages out of them.
    return ReadExamFile(std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size()))));
}

} // namespace

Result<void> LoadExamFile(TQAItemList& items, TQAFileHeader& header, const QString& fileName)
{
    // Parses the whole file before touching the caller's header or list, so an error leaves both
    // unchanged.
    TQAExam exam = KY_TRY(LoadExam(fileName));
    header = std::move(exam.Header);
    for (auto& item : exam.Items)
        items.push_back(std::move(item));
    return {};
}

// Reads 183 bytes whatever the file's size, so it is cheap, but a result of 0 or 1 says nothing
// about whether the request and items are intact.
int ProbeExamFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QByteArray head(QAFileHeaderSize, Qt::Uninitialized);
    if (file.size() <= qint64(QAFileHeaderSize) || !ReadExact(file, head.data(), head.size()))
        return -1;
    TByteReader in(head);
    // Only the fixed fields count here: the request may lie past these bytes.
    if (in.u32() != QAFileMagic || in.u16() != QAFileHeaderSize)
        return -1;
    // The flag follows the magic, header size, title, minutes and item count: 4 + 2 + 162 + 2 + 2
    // = 172.
    in.seek(172);
    return in.u8() != 0 ? 1 : 0;
}

Result<TQAFileHeader> CheckExamFile(const QString& fileName)
{
    // Every item is parsed and then discarded; only the header is moved out to the caller.
    TQAExam exam = KY_TRY(LoadExam(fileName));
    return std::move(exam.Header);
}

TDownloadKind ExamDownloadKind()
{
    // The check returns success or the load's error and drops the header, as the download side
    // asks only whether the file is whole.
    return { QStringLiteral(".qaf"), [](const QString& path) -> Result<void> {
                KY_TRY(CheckExamFile(path));
                return {};
            } };
}
