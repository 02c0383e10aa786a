#pragma once
// The word lists a reader keeps for the chapters of one book, all in one file beside the book
// table (its name with the extension ".erv"); entry i belongs to record i of the table.
//
//   offset  size  field
//   0       2     header size, 12
//   2       4     magic "VRYK"
//   6       4     size of the whole file: 12 plus the sizes of all entries
//   10      2     number of entries
//   12      ...   the entries in index order: a 32-bit byte count n, then n bytes, the text in
//                 UTF-16LE and one zero code unit (n is 0 for an empty entry)

#include "foundation/ByteStream.h"
#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class TODFObj;

// The largest word-list file read; anything longer is taken for damage.
inline constexpr qint64 MaxReadingVocabularyBytes = 32 * 1024 * 1024;

// One chapter's list: rows "word: meaning" joined by "\".
class TKyReadingVocItem {
public:
    // Bytes the entry takes in the file.
    std::uint32_t GetDataSize() const;
    void WriteToStream(TByteWriter& AStream) const;
    // An odd byte count or one past the end of the data is an error.
    [[nodiscard]] Result<void> ReadFromStream(TByteReader& AStream);

    QString FWords;
};

// The entries of a word-list file; an error for a wrong header size, magic or size field and
// for any entry that does not read.
Result<std::vector<QString>> DecodeReadingVocabulary(const QByteArray& bytes);
QByteArray EncodeReadingVocabulary(const std::vector<QString>& entries);

// The word-list file of the open book table: its path with the extension ".erv".
QString ReadingVocabularyPath(const TODFObj* ABook);

// The lists of one book. The table is lent and must stay open while the object is used.
//
// A file that exists but does not read is kept as ".erv.bak" before the first store replaces
// it, so a damaged file never takes the other chapters' words with it unseen. Every store writes
// the whole file beside it and renames it over.
class TKyReadingVocabulary {
public:
    explicit TKyReadingVocabulary(TODFObj* ABook) : FBook(ABook) { }

    // The entry's text; empty outside the list.
    QString LoadWordOfChapter(int AIndex);
    // Stores a chapter's text. A book without a list gets one of an entry per record number,
    // 0 to the record count, so the table's last record has its own; an empty text for a book
    // without a list writes nothing. A list too short for a text's index grows to reach it (an
    // error past the 65,535 entries a file holds); an index outside the list otherwise changes
    // nothing, yet the list is written.
    [[nodiscard]] Result<void> SaveWordsForChapter(int AIndex, const QString& AText);
    [[nodiscard]] Result<void> DeleteWordOfChapter(int AIndex);
    [[nodiscard]] Result<void> AddNewChapter();

    int Count() const { return int(FList.size()); }
    // Why the file did not read, when it existed and did not.
    const TError& LastError() const { return FLastError; }

private:
    void LoadFromFile();
    [[nodiscard]] Result<void> SaveToFile();

    TODFObj* FBook { nullptr };
    std::vector<std::unique_ptr<TKyReadingVocItem>> FList;
    bool FLoaded { false };
    // The file existed and did not read: it goes to ".erv.bak" before it is written over.
    bool FDamaged { false };
    TError FLastError;
};

// The stored words of a record of the open book; empty when there are none.
QString LoadChapterWords(TODFObj* ABook, int ARecord);
[[nodiscard]] Result<void> SaveChapterWords(TODFObj* ABook, int ARecord, const QString& AText);
