/*
 * Turns three tab-separated sources into packed tables of formatted documents. ReadRecords gathers
 * each source into records in memory, and the row callbacks in WriteWritingLessons then build one
 * document per record and append it through AddRow. Lessons and essays carry formats of their own,
 * while the errors share one set, built by BuildErrorsTemplate both for the template's stream and
 * for each error document. An empty byte array stands for "no document" along the whole path, from
 * Stream to AddRow.
 */
#include "WritingLessons.h"

#include "DataFiles.h"
#include "LessonText.h"
#include "TsvRows.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

// Stored colours are 0x00BBGGRR.
constexpr std::uint32_t kInk = 0x302820;
constexpr std::uint32_t kNavy = 0x803010;
// With blue in the high byte, 0x2020C0 reads as blue 20, green 20, red C0.
constexpr std::uint32_t kRed = 0x2020C0;
constexpr std::uint32_t kGreen = 0x207020;
constexpr std::uint32_t kBlue = 0xC06020;

// One row of a source: its head fields, then its tagged lines.
struct TSourceRecord {
    // Head[0] is the level and Head[1] the title; an error may add Head[2], its comma-separated
    // words. ReadRecords takes an L row only with three or more columns, so the first two entries
    // can be indexed directly, while the third has to be read with value().
    QStringList Head;
    std::vector<std::pair<QChar, QString>> Lines;
};

bool ReadRecords(const QString& path, std::vector<TSourceRecord>& records, QString& error)
{
    return ForEachTsvRow(path, error, [&](const QStringList& cols, int lineNo) {
        if (cols[0] == u"L" && cols.size() >= 3) {
            // Dropping the "L" column puts the level at index 0.
            records.push_back({ cols.mid(1), {} });
        } else if (cols.size() == 2 && cols[0].size() == 1 && !records.empty()) {
            // A tagged line belongs to the latest L row, so one that comes before the first L row
            // is an error. The tag is not checked here: the document builders treat a letter they
            // do not know as body text.
            records.back().Lines.emplace_back(cols[0][0], cols[1]);
        } else {
            error = QStringLiteral("%1:%2: expected L<tab>level<tab>title or TAG<tab>text").arg(path).arg(lineNo);
            return false;
        }
        return true;
    });
}

// The format numbers of the errors' template, as building it gives them.
struct TErrorFormats {
    std::uint8_t Body, Heading, Wrong, Right, Mark, TextPara, SentencePara;
};

// The numbers come from the calls on this document, so the template and the error documents agree
// because both are made by this one function. A format added or moved here changes both together,
// and documents generated earlier have to be generated again with the template.
TErrorFormats BuildErrorsTemplate(TEditorInfo& doc)
{
    TErrorFormats f {};
    f.Body = LessonFormat(doc, u"Times New Roman", 14, 0, kInk);
    f.Heading = LessonFormat(doc, u"Arial", 15, caBold, kNavy);
    f.Wrong = LessonFormat(doc, u"Times New Roman", 14, caItalic, kRed);
    f.Right = LessonFormat(doc, u"Times New Roman", 14, caBold, kGreen);
    f.Mark = LessonFormat(doc, u"Arial", 14, caBold, kBlue);
    f.TextPara = LessonParagraph(doc, 3, 0, 8);
    f.SentencePara = LessonParagraph(doc, 0, 0.3, 4);
    // ErrorDocument replaces this type with dtUseTemplate after the call.
    doc.SetEditorType(dtTemplate);
    return f;
}

// Empty input stays empty, so AddRow can still tell that there is nothing to store.
QByteArray Packed(const QByteArray& stream) { return stream.isEmpty() ? QByteArray() : ZCompressBuffer(stream); }

QByteArray Stream(TEditorInfo& doc)
{
    QByteArray data;
    QBuffer out(&data);
    out.open(QIODevice::WriteOnly);
    // When saving fails, whatever was already written to the buffer is dropped and the caller gets
    // an empty array.
    return doc.EditorBuffer().SaveToStream(&out) ? data : QByteArray();
}

// A lesson or an essay: its own formats; H subheadings, P paragraphs, E English examples.
QByteArray LessonDocument(const TSourceRecord& record)
{
    // A record without lines gets no document; its row then has only a level and a title.
    if (record.Lines.empty())
        return {};
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    const std::uint8_t body = LessonFormat(doc, u"Times New Roman", 14, 0, kInk);
    const std::uint8_t sub = LessonFormat(doc, u"Arial", 15, caBold, kBlue);
    const std::uint8_t example = LessonFormat(doc, u"Times New Roman", 14, caItalic, kRed);
    const std::uint8_t bodyPara = LessonParagraph(doc, 3, 0, 8);
    const std::uint8_t subPara = LessonParagraph(doc, 0, 0, 4);
    const std::uint8_t examplePara = LessonParagraph(doc, 0, 0.4, 4);
    TDocumentText t(doc);
    for (const auto& [tag, text] : record.Lines) {
        if (tag == u'H') {
            t.Paragraph(subPara);
            t.Run(text, sub);
        } else if (tag == u'E') {
            t.Paragraph(examplePara);
            t.Run(QStringLiteral("\u2022 ") + text, example);
        } else {
            // Takes P and any tag other than H and E.
            t.Paragraph(bodyPara, 3);
            t.Run(text, body);
        }
    }
    t.Finish();
    return PackedLessonDocument(doc);
}

// An error's document in the template's formats: the wrong and the right sentence marked.
QByteArray ErrorDocument(const TSourceRecord& record)
{
    // Checked before the heading is written, since the title alone would otherwise make a
    // document.
    if (record.Lines.empty())
        return {};
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    // The formats have to exist in this document before its runs can refer to them by number.
    const TErrorFormats f = BuildErrorsTemplate(doc);
    doc.SetEditorType(dtUseTemplate);
    TDocumentText t(doc);
    t.Paragraph(f.TextPara, 3);
    // The title opens the text here, whereas LessonDocument leaves it to the table's title field.
    t.Run(record.Head.value(1), f.Heading);
    for (const auto& [tag, text] : record.Lines) {
        if (tag == u'W') {
            t.Paragraph(f.SentencePara);
            // The mark is a run of its own, so it keeps its own font and colour beside the
            // sentence in the same paragraph.
            t.Run(QStringLiteral("\u2717 "), f.Mark);
            t.Run(text, f.Wrong);
        } else if (tag == u'R') {
            t.Paragraph(f.SentencePara);
            t.Run(QStringLiteral("\u2713 "), f.Mark);
            t.Run(text, f.Right);
        } else {
            t.Paragraph(f.TextPara, 3);
            t.Run(text, f.Body);
        }
    }
    t.Finish();
    return Packed(Stream(doc));
}

// The title's field name must be the one the row callback passes to AddRow: "Topic" for the
// essays, "Title" for the other two. Only the errors table has a Words memo.
std::unique_ptr<TODFStructure> Fields(bool words, const char16_t* title)
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftByte, u"Level", 0, 0);
    s->Add(ftUnicode, title, 120, 0);
    s->Add(ftMemo, u"Content", 0, 0);
    if (words)
        s->Add(ftMemo, u"Words", 0, 0);
    return s;
}

// Fills the record it has just appended, which stays current afterwards: the errors callback
// relies on that to add its Words memo to the same row.
bool AddRow(TODFFile& table, int level, const char16_t* field, const QString& title, const QByteArray& content)
{
    if (!table.AppendBlank())
        return false;
    table.SetFb(u"Level", std::uint8_t(level));
    table.SetStringValue(field, title);
    // SaveToMemo reports success as 0. Empty content counts as success and leaves the memo
    // unwritten.
    return content.isEmpty() || table.SaveToMemo(u"Content", content, msCFText) == 0;
}

} // namespace

QByteArray WritingTemplateData(int item)
{
    if (item != WritingErrorsTemplateItem)
        return {};
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    BuildErrorsTemplate(doc);
    // The stream goes out uncompressed, unlike the documents that ErrorDocument packs.
    return Stream(doc);
}

bool WriteWritingLessons(const QString& source, const QString& data, QStringList& made, QString& error)
{
    std::vector<TSourceRecord> lessons, errors, essays;
    // The sources are read before any table is begun, so a malformed row in the last of them still
    // leaves the tables untouched.
    if (!ReadRecords(source + QStringLiteral("/writing/lessons.txt"), lessons, error)
        || !ReadRecords(source + QStringLiteral("/writing/errors.txt"), errors, error)
        || !ReadRecords(source + QStringLiteral("/writing/essays.txt"), essays, error))
        return false;
    QTemporaryDir work;
    if (!work.isValid()) {
        error = QStringLiteral("cannot make a work folder");
        return false;
    }
    const auto lessonRows = [&lessons](TODFFile& table) {
        for (const TSourceRecord& r : lessons) {
            if (!AddRow(table, r.Head[0].toInt(), u"Title", r.Head[1], LessonDocument(r)))
                return false;
        }
        return true;
    };
    const auto errorRows = [&errors](TODFFile& table) {
        QStringList index;
        // There is exactly one record per error, in source order, so the error at index i is
        // record i + 1. The word index counts on this.
        for (std::size_t i = 0; i < errors.size(); ++i) {
            const TSourceRecord& r = errors[i];
            if (!AddRow(table, r.Head[0].toInt(), u"Title", r.Head[1], ErrorDocument(r)))
                return false;
            const QString words = r.Head.value(2);
            if (words.isEmpty())
                continue;
            if (table.SaveToMemo(u"Words", words.toLatin1(), msText) != 0)
                return false;
            for (QString w : words.split(u',')) {
                w = w.trimmed();
                // Words "make, do" on the first error give the entries "make:1" and "do:1".
                if (!w.isEmpty())
                    index << QStringLiteral("%1:%2").arg(w).arg(i + 1);
            }
        }
        // Entries are compared as whole strings, number included, so "make:10" comes before
        // "make:2".
        index.sort(Qt::CaseInsensitive);
        // The last record holds only the word index.
        return AddRow(table, 0, u"Title", QString(), {})
            && table.SaveToMemo(u"Words", index.join(QStringLiteral("\r\n")).toLatin1(), msText) == 0;
    };
    const auto essayRows = [&essays](TODFFile& table) {
        for (const TSourceRecord& r : essays) {
            if (!AddRow(table, r.Head[0].toInt(), u"Topic", r.Head[1], LessonDocument(r)))
                return false;
        }
        return true;
    };
    // The tables are written in this order and the first failure stops the rest.
    return WritePackedTable(QStringLiteral("Writings.oda"), Fields(false, u"Title"), data, work, lessonRows, made, error)
        && WritePackedTable(QStringLiteral("CErrors.oda"), Fields(true, u"Title"), data, work, errorRows, made, error)
        && WritePackedTable(QStringLiteral("Essays.oda"), Fields(false, u"Topic"), data, work, essayRows, made, error);
}
