/*
 * Reads three tables of records into memory, then builds everything else from those vectors: a
 * packed library from each, a demo exam picked from the records by name prefix and, when a server
 * folder is given, two zipped exams with their list. Records keep their source order throughout,
 * because ReqIdx is a position in it. A failure sets error and returns false at once, so files
 * finished earlier stay on disk and in made.
 */
#include "DemoExams.h"

#include "DataFiles.h"
#include "LessonText.h"
#include "TsvRows.h"

#include "foundation/Cp1252.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "modules/exams/ExamFile.h"
#include "modules/exams/QAContent.h"
#include "modules/exams/QALibrary.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// One record gathered from several rows: an R or S row starts it, and the P and Q rows below add
// to it until the next R or S.
struct TDemoRecord {
    QString Name;
    QString Request;
    // The record whose request this one shows (1-based), 0 for its own.
    int ReqIdx { 0 };
    QStringList Passage;
    std::vector<TQAEntry> Questions;
};

bool ReadLibrarySource(const QString& path, std::vector<TDemoRecord>& records, QString& error)
{
    return ForEachTsvRow(path, error, [&](const QStringList& cols, int lineNo) {
        const auto fail = [&](const char* what) {
            error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNo).arg(QLatin1String(what));
            return false;
        };
        const QString& kind = cols[0];
        if (kind == u"R" || kind == u"S") {
            if (cols.size() < 2 || cols[1].isEmpty() || cols[1].size() > QANameWidth)
                return fail("a record needs a name of 1 to 11 characters");
            TDemoRecord record;
            record.Name = cols[1];
            if (kind == u"R") {
                record.Request = cols.value(2);
            } else {
                // ReqIdx becomes the 1-based place of the named record, so naming the third record
                // stores 3. With repeated names the last one above wins. A missing third column
                // reads as an empty string, which matches no record, since names cannot be empty.
                for (std::size_t i = 0; i < records.size(); ++i)
                    if (records[i].Name == cols.value(2))
                        record.ReqIdx = int(i + 1);
                if (record.ReqIdx == 0)
                    return fail("S names a record that is not above it");
            }
            records.push_back(record);
            return true;
        }
        if (records.empty())
            return fail("a passage or question before the first record");
        if (kind == u"P" && cols.size() == 2) {
            records.back().Passage << cols[1];
            return true;
        }
        if (kind == u"Q" && cols.size() >= 5) {
            // toInt gives 0 for text that is not a number, which then fails the lower bound. A Q
            // row has three columns ahead of its answers: with 6 columns there are 3 answers, and
            // right may be 1 to 3.
            const int right = cols[1].toInt();
            if (right < 1 || right > cols.size() - 3)
                return fail("the right answer's number is not one of the answers");
            records.back().Questions.push_back({ cols[2], cols.mid(3), right });
            return true;
        }
        return fail("expected R, S, P or Q rows");
    });
}

// A request or passage document, packed as the library memos hold it.
QByteArray PackedDocument(const QStringList& paragraphs, bool passage)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    const std::uint8_t body = LessonFormat(doc, u"Arial", passage ? 12 : 11, passage ? 0 : caBold, passage ? 0x202020 : 0x6A3A10);
    const std::uint8_t para = LessonParagraph(doc, passage ? 3 : 0, 0, passage ? 8 : 2);
    TDocumentText t(doc);
    for (const QString& paragraph : paragraphs) {
        t.Paragraph(para);
        t.Run(paragraph, body);
    }
    t.Finish();
    return PackedLessonDocument(doc);
}

// The memo includes the terminating null that utf16() guarantees, hence the size + 1: "ab" takes 6
// bytes. The constructor copies them, so text need not outlive the call.
QByteArray Utf16Memo(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
}

// Appends one table row per record, in vector order; another order would make the stored ReqIdx
// values point at other records.
bool WriteLibrary(const QString& name, const std::vector<TDemoRecord>& records, const QString& data,
    const QTemporaryDir& work, QStringList& made, QString& error)
{
    return WritePackedTable(name, QALibraryStructure(), data, work,
        [&records](TODFFile& table) {
            for (const TDemoRecord& r : records) {
                if (!table.AppendBlank())
                    return false;
                table.SetFs(QAFieldName, EncodeCp1252(r.Name));
                table.SetFl(QAFieldReqIdx, r.ReqIdx);
                table.SetFw(QAFieldQACount, std::uint16_t(r.Questions.size()));
                if (table.SaveToMemo(QAFieldContent, Utf16Memo(WriteQAContent(r.Questions)), msUnicode) != 0)
                    return false;
                // An empty request or passage leaves its memo field as AppendBlank made it. That
                // is the case for the request of an S row, which sets ReqIdx instead.
                if (!r.Request.isEmpty()
                    && table.SaveToMemo(QAFieldRequest, PackedDocument({ r.Request }, false), msCFText) != 0)
                    return false;
                if (!r.Passage.isEmpty() && table.SaveToMemo(QAFieldPassage, PackedDocument(r.Passage, true), msCFText) != 0)
                    return false;
            }
            return true;
        },
        made, error);
}

// Builds the exam form of a record. Neither Request nor ReqIdx is carried over: an exam has a
// single request, which ExamOf puts into the header.
std::unique_ptr<TQADesignItem> ItemOf(const TDemoRecord& r)
{
    auto item = std::make_unique<TQADesignItem>();
    item->FName = r.Name;
    item->FContent = WriteQAContent(r.Questions);
    item->FQACount = std::uint16_t(r.Questions.size());
    if (!r.Passage.isEmpty())
        item->SetPassage(PackedDocument(r.Passage, true));
    return item;
}

// An exam of the records whose names start with one of the prefixes, in the libraries' order.
QByteArray ExamOf(const std::vector<const std::vector<TDemoRecord>*>& libraries, const QStringList& prefixes,
    const QString& title, int minutes, const QString& request)
{
    TQAItemList items;
    // Order follows the libraries and their records, not the prefixes. The inner loop does not
    // stop at a match, so prefixes must not overlap, or a record is added twice. "A-Gram-0" takes
    // A-Gram-01 and A-Gram-09 but not A-Gram-10.
    for (const auto* library : libraries)
        for (const TDemoRecord& r : *library)
            for (const QString& prefix : prefixes)
                if (r.Name.startsWith(prefix))
                    items.push_back(ItemOf(r));
    TQAFileHeader header;
    header.Title = title;
    header.Minutes = std::uint16_t(minutes);
    header.Request = PackedDocument({ request }, false);
    const Result<QByteArray> bytes = WriteExamFile(items, header);
    return bytes ? bytes.value() : QByteArray();
}

// Refuses empty bytes, which is what ExamOf returns for a failed build, without touching the disk,
// so a file already at path survives. The path joins made only once the save has succeeded.
bool WriteFile(const QString& path, const QByteArray& bytes, QStringList& made, QString& error)
{
    const Result<void> saved = bytes.isEmpty() ? Result<void>::Fail(TReadError::Io, 0, error) : SaveWholeFile(path, bytes);
    if (!saved) {
        error = QStringLiteral("cannot write %1: %2").arg(path, saved.error().Text);
        return false;
    }
    made << path;
    return true;
}

} // namespace

// A zip archive of one entry.
bool WriteZip(const QString& path, const QString& entry, const QByteArray& bytes, QStringList& made, QString& error)
{
    int code = 0;
    // An archive already at path is replaced, not extended. A null z makes copy and source null as
    // well, so these failures all meet in the test of added below.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // libzip reads the source when the archive is closed, so it owns a copy.
    void* copy = z ? std::malloc(std::size_t(bytes.size())) : nullptr;
    if (copy)
        std::memcpy(copy, bytes.constData(), std::size_t(bytes.size()));
    // The last argument hands copy to the source, which releases it with free(); that is why it
    // comes from malloc. If no source was made, the copy is still ours to free.
    zip_source_t* source = copy ? zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), 1) : nullptr;
    if (!source && copy)
        std::free(copy);
    const bool added = source && zip_file_add(z, entry.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) >= 0;
    // A successful add passes the source on to the archive, so it is freed here only when the add
    // failed; freeing it after a success would release it twice.
    if (source && !added)
        zip_source_free(source);
    // zip_close does the actual writing, so its result decides whether the archive was made. With
    // nothing added, zip_discard drops the handle without writing.
    if (!added || zip_close(z) != 0) {
        if (z && !added)
            zip_discard(z);
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    made << path;
    return true;
}

namespace {

bool WriteServerExams(const QString& server, const std::vector<TDemoRecord>& a, const std::vector<TDemoRecord>& b,
    const std::vector<TDemoRecord>& c, QStringList& made, QString& error)
{
    const QString folder = server + QStringLiteral("/OrvApps/Kyvel/QAs");
    if (!QDir().mkpath(folder + QStringLiteral("/reading"))) {
        error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    const QByteArray everyday = ExamOf({ &a, &b }, { QStringLiteral("A-Talk"), QStringLiteral("B-Talk"), QStringLiteral("B-Voc") },
        QStringLiteral("Everyday English: replies and phrasal verbs"), 15,
        QStringLiteral("Choose the best answer to each question."));
    const QByteArray reading = ExamOf({ &b, &c }, { QStringLiteral("B-Read"), QStringLiteral("C-Read") },
        QStringLiteral("Reading practice: cafés, cities and sleep"), 40,
        QStringLiteral("Read each passage, then answer the questions about it."));
    // The list names its archives below QAs/; the line without "\" is not offered.
    const QString list = QStringLiteral("Everyday English (15 minutes)\\Everyday.zip\r\n"
                                        "More exams are coming soon\r\n"
                                        "Reading practice (with passages)\\reading/Reading1.zip\r\n");
    // The list is stored as UTF-16, low byte first, behind its byte order mark: "E" (0x0045)
    // becomes 45 00. Splitting each unit by hand keeps that order whatever the processor's own.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar ch : list) {
        bytes.append(char(ch.unicode() & 0xFF));
        bytes.append(char(ch.unicode() >> 8));
    }
    return WriteFile(folder + QStringLiteral("/KyQAList.list"), bytes, made, error)
        && WriteZip(folder + QStringLiteral("/Everyday.zip"), QStringLiteral("Everyday.qaf"), everyday, made, error)
        && WriteZip(folder + QStringLiteral("/reading/Reading1.zip"), QStringLiteral("Reading1.qaf"), reading, made, error);
}

} // namespace

bool WriteDemoExams(const QString& source, const QString& data, const QString& server, QStringList& made, QString& error)
{
    std::vector<TDemoRecord> levels[3];
    const char* names[3] = { "QA_A", "QA_B", "QA_C" };
    QTemporaryDir work;
    if (!work.isValid()) {
        error = QStringLiteral("cannot make a work folder");
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        const QString name = QString::fromLatin1(names[i]);
        if (!ReadLibrarySource(source + QStringLiteral("/exams/") + name + QStringLiteral(".tsv"), levels[i], error)
            || !WriteLibrary(name + QStringLiteral(".oda"), levels[i], data, work, made, error))
            return false;
    }
    // Draws on the first and third libraries, so it has to wait until the loop has filled levels.
    const QByteArray demo = ExamOf({ &levels[0], &levels[2] }, { QStringLiteral("A-Gram-0"), QStringLiteral("A-Read-1"), QStringLiteral("C-Read-2") },
        QStringLiteral("Demo exam: grammar and reading"), 30,
        QStringLiteral("Answer every question; the passages open beside their questions."));
    if (!WriteFile(data + QStringLiteral("/Demo.qaf"), demo, made, error))
        return false;
    return server.isEmpty() || WriteServerExams(server, levels[0], levels[1], levels[2], made, error);
}
