#pragma once
// Exam files (.qaf): an exam's title, the minutes it allows, the request shown above its
// questions and its items in order, each item one record of a Q&A library (its name, its
// question content text, its count of questions and its passage as the library stores it). The
// exam designer writes them, the options page probes them and the runs read them.

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TAbstractFormatEditor;
class TByteReader;
class TByteWriter;
struct TDownloadKind;
class TODFObj;

inline constexpr std::uint32_t QAFileMagic = 0x0EAD2008;
inline constexpr std::size_t QAFileHeaderSize = 183;
inline constexpr std::size_t QAItemHeaderSize = 22;
inline constexpr int QATitleUnits = 81;
inline constexpr int QAItemNameLength = 11;
// A larger file is refused unread: no exam comes near it, and a downloaded one is cut off there.
inline constexpr qint64 MaxExamFileSize = qint64(64) << 20;

class TQADesignItem;
// The items of an exam, in exam order; the list owns them.
using TQAItemList = std::vector<std::unique_ptr<TQADesignItem>>;

class TQADesignItem {
public:
    // Writes the 22-byte item header, the content as UTF-16LE with its zero and the passage.
    void Write(TByteWriter& out) const;
    // One item at the reader's position. Every size is checked against the bytes left, and an
    // odd content size is refused.
    [[nodiscard]] static Result<std::unique_ptr<TQADesignItem>> Read(TByteReader& in);

    // Takes the whole memo field of the table's current record as the passage, as it is stored
    // (a packed document); none when the table is closed or the memo empty.
    void ReadPassageFrom(TODFObj* table, const QString& field);
    // Shows the passage in a document view or editor; no passage leaves it empty, one that does
    // not unpack is refused and the view keeps what it showed.
    bool SetPassageToDocument(TAbstractFormatEditor* editor) const;

    const QByteArray& Passage() const { return FPassage; }
    std::uint32_t PassageSize() const { return std::uint32_t(FPassage.size()); }
    void SetPassage(QByteArray passage) { FPassage = std::move(passage); }

    // The library record's Name (at most 11 characters are stored, in the 8-bit code page).
    QString FName;
    QString FContent;
    std::uint16_t FQACount { 0 };
    // The designer's preview position; never stored.
    std::int32_t QAIndex { 0 };

private:
    QByteArray FPassage;
};

struct TQAFileHeader {
    // At most 80 characters are stored.
    QString Title;
    // 0: no time limit.
    std::uint16_t Minutes { 0 };
    // Set from the items by the writer, read from the file by the reader.
    std::uint16_t ItemCount { 0 };
    bool HasPassage { false };
    // The packed request document; empty for none. At most 65,535 bytes fit the file.
    QByteArray Request;
};

struct TQAExam {
    TQAFileHeader Header;
    TQAItemList Items;
};

// The exam in a whole file's bytes.
[[nodiscard]] Result<TQAExam> ReadExamFile(std::span<const std::byte> data);
// The header alone, from the first bytes of a file of fileSize bytes (at least the header).
[[nodiscard]] Result<TQAFileHeader> ReadExamHeader(TByteReader& in, qint64 fileSize);
// The file's bytes; refused for more than 65,535 items or a request of more than 65,535 bytes.
[[nodiscard]] Result<QByteArray> WriteExamFile(const TQAItemList& items, const TQAFileHeader& header);

// Writes the exam through a temporary file that replaces fileName only once it is whole, so a
// failed save keeps the old exam. The header's item count and passage flag are set from the
// items. False when the exam does not fit the format or the file cannot be written.
bool SaveExamFile(const TQAItemList& items, TQAFileHeader& header, const QString& fileName);
// Appends the file's items to the list (which the caller empties first) and fills the header;
// an error, with nothing added, for a file that is missing, no exam, or damaged anywhere.
[[nodiscard]] Result<void> LoadExamFile(TQAItemList& items, TQAFileHeader& header, const QString& fileName);
// -1 when the file is no exam file (missing, 183 bytes or shorter, a wrong magic or header
// size); otherwise its passage flag, 0 or 1.
int ProbeExamFile(const QString& fileName);
// The full check of an exam file: it loads whole. The check that a downloaded exam passes before
// it replaces the last one.
[[nodiscard]] Result<TQAFileHeader> CheckExamFile(const QString& fileName);
// The ".qaf" kind of the download checks, CheckExamFile, for the one who asks for a check of a
// downloaded exam.
TDownloadKind ExamDownloadKind();
