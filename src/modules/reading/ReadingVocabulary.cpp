/*
 * Keeps the per-chapter word lists of one book in a single small binary file. Loading takes the
 * file's bytes through DecodeReadingVocabulary to one TKyReadingVocItem per entry, and storing
 * goes back through EncodeReadingVocabulary as a whole file. The methods of TKyReadingVocabulary
 * load on first use, change the list in memory and then store it. An entry is tied to its record
 * by position alone, so whatever adds or removes entries has to respect that numbering.
 */
#include "modules/reading/ReadingVocabulary.h"

#include "foundation/ODFObj.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint16_t kHeaderSize = 12;
constexpr char kMagic[4] = { 'V', 'R', 'Y', 'K' };
// The header counts entries in 16 bits.
constexpr std::uint32_t kMaxEntries = 0xFFFF;

// The whole file, or an error when it is missing, too long or does not read whole.
Result<QByteArray> ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QByteArray>::Fail(TReadError::Io, 0, file.errorString());
    // The size is checked before readAll, so an overlong file is turned away without being brought
    // into memory.
    if (file.size() > MaxReadingVocabularyBytes)
        return Result<QByteArray>::Fail(TReadError::BadHeader, file.size(), QStringLiteral("the word list is too long"));
    QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return Result<QByteArray>::Fail(TReadError::Io, bytes.size(), file.errorString());
    return bytes;
}

} // namespace

// Has to agree byte for byte with WriteToStream: EncodeReadingVocabulary puts the sum of these
// sizes in the header, and the decoder rejects a file whose length differs. The text "abc" takes 4
// + (3 + 1) * 2 = 12 bytes.
std::uint32_t TKyReadingVocItem::GetDataSize() const
{
    return FWords.isEmpty() ? 4 : 4 + std::uint32_t(FWords.size() + 1) * 2;
}

void TKyReadingVocItem::WriteToStream(TByteWriter& AStream) const
{
    if (FWords.isEmpty()) {
        AStream.u32(0);
        return;
    }
    AStream.u32(std::uint32_t(FWords.size() + 1) * 2);
    for (const QChar c : FWords)
        AStream.u16(c.unicode());
    AStream.u16(0);
}

Result<void> TKyReadingVocItem::ReadFromStream(TByteReader& AStream)
{
    // Taken before the count is read, so that the errors below point at the start of the entry.
    const std::size_t at = AStream.position();
    const std::uint32_t n = AStream.u32();
    if (AStream.failed())
        return Result<void>::Fail(TReadError::Truncated, std::int64_t(at), QStringLiteral("an entry's count is cut off"));
    if (n % 2 != 0)
        return Result<void>::Fail(TReadError::BadHeader, std::int64_t(at), QStringLiteral("an entry of an odd byte count"));
    // This has to come before the span is taken, or a corrupt count would reach beyond the data.
    if (n > AStream.remaining())
        return Result<void>::Fail(TReadError::Truncated, std::int64_t(at), QStringLiteral("an entry runs past the end"));
    FWords.clear();
    const std::size_t units = n / 2;
    std::size_t length = 0;
    const std::span<const std::byte> data = AStream.span(n);
    // The text ends at the first zero unit or, when there is none, after n bytes, so a missing
    // terminator is accepted. With n = 6 and the bytes 61 00 62 00 00 00, length stops at 2 and
    // FWords becomes "ab".
    while (length < units && (data[2 * length] != std::byte(0) || data[2 * length + 1] != std::byte(0)))
        ++length;
    FWords.resize(qsizetype(length));
    // Units are put together low byte first, whatever the byte order of the machine: 41 04 gives
    // 0x0441.
    for (std::size_t i = 0; i < length; ++i)
        FWords[qsizetype(i)] = QChar(char16_t(std::to_integer<unsigned>(data[2 * i]) | std::to_integer<unsigned>(data[2 * i + 1]) << 8));
    return {};
}

Result<std::vector<QString>> DecodeReadingVocabulary(const QByteArray& bytes)
{
    using R = Result<std::vector<QString>>;
    // A list of no entries is its header alone, as it is written.
    if (bytes.size() < kHeaderSize)
        return R::Fail(TReadError::Truncated, bytes.size(), QStringLiteral("the header is cut short"));
    TByteReader reader(bytes);
    // The header fields are read strictly in file order, as each read moves the reader on. The
    // offset in each error is that of the field that failed.
    if (reader.u16() != kHeaderSize)
        return R::Fail(TReadError::BadHeader, 0, QStringLiteral("the header size is not 12"));
    char magic[4];
    reader.bytes(magic, 4);
    if (std::memcmp(magic, kMagic, 4) != 0)
        return R::Fail(TReadError::BadMagic, 2, QStringLiteral("no word-list magic"));
    if (reader.u32() != std::uint32_t(bytes.size()))
        return R::Fail(TReadError::Inconsistent, 6, QStringLiteral("the size field is not the file's size"));
    const std::uint16_t count = reader.u16();
    std::vector<QString> entries;
    // Each entry takes at least its 4-byte count, so the data bounds what is reserved.
    entries.reserve(std::min<std::size_t>(count, reader.remaining() / 4));
    for (int i = 0; i < count; ++i) {
        TKyReadingVocItem item;
        // One bad entry fails the whole decode; the entries read before it are dropped.
        KY_TRY(item.ReadFromStream(reader));
        entries.push_back(std::move(item.FWords));
    }
    return entries;
}

QByteArray EncodeReadingVocabulary(const std::vector<QString>& entries)
{
    // The size field stands ahead of the entries, so a first pass adds up their sizes and a second
    // writes them. For "ab" and an empty entry that is 12 + 10 + 4 = 26.
    std::uint32_t size = kHeaderSize;
    TKyReadingVocItem item;
    for (const QString& text : entries) {
        item.FWords = text;
        size += item.GetDataSize();
    }
    TByteWriter writer;
    writer.u16(kHeaderSize);
    writer.bytes(kMagic, 4);
    writer.u32(size);
    // The count is narrowed to 16 bits here without a check; SaveWordsForChapter and AddNewChapter
    // stop growing the list at kMaxEntries so that it fits.
    writer.u16(std::uint16_t(entries.size()));
    for (const QString& text : entries) {
        item.FWords = text;
        item.WriteToStream(writer);
    }
    return writer.take();
}

QString ReadingVocabularyPath(const TODFObj* ABook)
{
    if (!ABook || ABook->Filename().isEmpty())
        return {};
    const QString table = ABook->Alias() ? ABook->Alias()->GetFullPath(ABook->Filename()) : ABook->Filename();
    const QFileInfo info(table);
    // Only the last extension is replaced: "a.b.odf" leads to "a.b.erv" in the same folder.
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".erv");
}

void TKyReadingVocabulary::LoadFromFile()
{
    if (FLoaded)
        return;
    // Set before the file is touched, so a file that is missing or does not read is not tried
    // again by this object; the list simply stays empty.
    FLoaded = true;
    FList.clear();
    const QString path = ReadingVocabularyPath(FBook);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    Result<QByteArray> bytes = ReadWholeFile(path);
    Result<std::vector<QString>> entries = bytes ? DecodeReadingVocabulary(*bytes) : Result<std::vector<QString>>(bytes.error());
    if (!entries) {
        FLastError = entries.error();
        // A file of the header alone or less holds no words: nothing to keep.
        FDamaged = !bytes || bytes->size() > kHeaderSize;
        return;
    }
    for (QString& text : entries.value()) {
        auto item = std::make_unique<TKyReadingVocItem>();
        item->FWords = std::move(text);
        FList.push_back(std::move(item));
    }
}

Result<void> TKyReadingVocabulary::SaveToFile()
{
    const QString path = ReadingVocabularyPath(FBook);
    if (path.isEmpty())
        return Result<void>::Fail(TReadError::Io, 0, QStringLiteral("no book is open"));
    // The copy is made from the file on disk, not from FList, which is empty after a failed load.
    // FDamaged is cleared only once the copy is written, so a failed store tries it again next
    // time. A file over the size limit fails ReadWholeFile here as well, and is therefore never
    // replaced.
    if (FDamaged) {
        // Without its copy the damaged file stays as it is and the store fails.
        KY_TRY(SaveWholeFile(path + QStringLiteral(".bak"), KY_TRY(ReadWholeFile(path))));
        FDamaged = false;
    }
    std::vector<QString> entries;
    entries.reserve(FList.size());
    for (const auto& item : FList)
        entries.push_back(item->FWords);
    return SaveWholeFile(path, EncodeReadingVocabulary(entries));
}

QString TKyReadingVocabulary::LoadWordOfChapter(int AIndex)
{
    LoadFromFile();
    return AIndex >= 0 && AIndex < Count() ? FList[std::size_t(AIndex)]->FWords : QString();
}

Result<void> TKyReadingVocabulary::SaveWordsForChapter(int AIndex, const QString& AText)
{
    LoadFromFile();
    if (FList.empty()) {
        if (AText.isEmpty())
            return {};
        // Without an open table the count is 0, and the loop below makes entry 0 alone. A table of
        // 10 records gets entries 0 to 10.
        const std::uint32_t records = FBook && FBook->ODF() ? FBook->ODF()->Reccount() : 0;
        // Record numbers run 1 to the count: one entry more than records keeps entry i record i
        // and gives the last record its own.
        for (std::uint32_t i = 0; i <= records && i < kMaxEntries; ++i)
            FList.push_back(std::make_unique<TKyReadingVocItem>());
    }
    // A list older than its book (made before the last record had an entry, or kept when the
    // book was downloaded again with more chapters) grows to reach the record; entry i stays
    // record i.
    if (!AText.isEmpty() && AIndex >= Count()) {
        // The highest index accepted is 65,534, which makes a list of exactly 65,535 entries.
        if (AIndex >= int(kMaxEntries))
            return Result<void>::Fail(TReadError::Refused, 0, QStringLiteral("a word list holds no record %1").arg(AIndex));
        // The gap is filled with empty entries: a list of 11 asked for index 13 gains three, 11 to
        // 13.
        while (Count() <= AIndex)
            FList.push_back(std::make_unique<TKyReadingVocItem>());
    }
    if (AIndex >= 0 && AIndex < Count())
        FList[std::size_t(AIndex)]->FWords = AText;
    return SaveToFile();
}

Result<void> TKyReadingVocabulary::DeleteWordOfChapter(int AIndex)
{
    LoadFromFile();
    if (FList.empty() || AIndex < 0 || AIndex >= Count())
        return {};
    // Every later entry moves down by one, so old entry 5 becomes entry 4 once entry 4 is gone.
    // The numbering matches the table only if its records move the same way.
    FList.erase(FList.begin() + AIndex);
    return SaveToFile();
}

Result<void> TKyReadingVocabulary::AddNewChapter()
{
    LoadFromFile();
    // A book without a list gets none here, since SaveWordsForChapter makes it when there is a
    // first text to keep. A full list is left as it is, and both cases report success.
    if (FList.empty() || FList.size() >= kMaxEntries)
        return {};
    FList.push_back(std::make_unique<TKyReadingVocItem>());
    return SaveToFile();
}

QString LoadChapterWords(TODFObj* ABook, int ARecord)
{
    // The temporary list reads the file anew on each call. A damaged file gives an empty text
    // here, and its error goes away with the object.
    TKyReadingVocabulary list(ABook);
    return list.LoadWordOfChapter(ARecord);
}

Result<void> SaveChapterWords(TODFObj* ABook, int ARecord, const QString& AText)
{
    TKyReadingVocabulary list(ABook);
    return list.SaveWordsForChapter(ARecord, AText);
}
