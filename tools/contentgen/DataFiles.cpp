/*
 * Builds the tables, scenes and fonts of the data folder from tab-separated sources.
 * WriteDataFiles runs the steps in turn, stops at the first that fails, and lends the table
 * writers one temporary folder. They describe their fields in a TODFStructure and hand it, with a
 * function that appends the records, to WritePackedTable, which the conversation writer uses too.
 * Finished files are added to made, and a failing step returns false with error set.
 */
#include "DataFiles.h"

#include "DemoScenes.h"

#include "LessonText.h"
#include "TsvRows.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <span>

namespace {

// The rows of a table source, each with its columns joined again by tabs.
bool ReadSourceLines(const QString& path, QStringList& lines, QString& error)
{
    return ForEachTsvRow(path, error, [&lines](const QStringList& cols, int) {
        lines << cols.join(u'\t');
        return true;
    });
}

// "Name:type[:width]" of schemas.tsv into the field list.
bool AddField(TODFStructure& structure, const QString& spec)
{
    // "Title:u:100" is a Unicode field of width 100 and "Content:m" a memo with width 0. A type
    // letter not listed below, a missing type or an empty name refuses the field.
    const QStringList parts = spec.split(u':');
    if (parts.size() < 2 || parts[0].isEmpty())
        return false;
    // toInt gives 0 for a width that is no number; for the two string types the range check below
    // then refuses it.
    const int width = parts.size() > 2 ? parts[2].toInt() : 0;
    const QString& type = parts[1];
    std::uint8_t code;
    if (type == u"s")
        code = ftString;
    else if (type == u"u")
        code = ftUnicode;
    else if (type == u"b")
        code = ftByte;
    else if (type == u"w")
        code = ftWord;
    else if (type == u"l")
        code = ftLongInt;
    else if (type == u"m")
        code = ftMemo;
    else
        return false;
    // Text fields need a width of 1 to 255; the other types pass with whatever width was given.
    if ((code == ftString || code == ftUnicode) && (width < 1 || width > 255))
        return false;
    structure.Add(code, parts[0], width, 0);
    return true;
}


// Each row is a file name followed by its field specifications. The tables get their structure and
// no records, since an empty fill function is passed on.
bool WriteEmptyTables(const QString& source, const QString& data, const QTemporaryDir& work, QStringList& made,
    QString& error)
{
    QStringList lines;
    if (!ReadSourceLines(source + QStringLiteral("/tables/schemas.tsv"), lines, error))
        return false;
    for (const QString& line : lines) {
        const QStringList cols = line.split(u'\t');
        auto structure = std::make_unique<TODFStructure>();
        for (qsizetype i = 1; i < cols.size(); ++i) {
            if (!AddField(*structure, cols[i])) {
                error = QStringLiteral("schemas.tsv: bad field %1 of %2").arg(cols[i], cols[0]);
                return false;
            }
        }
        // With a name and no fields the first test ends the condition before anything is written,
        // so error is still empty and the message about missing fields is set. After a failed
        // write the message is already there and is kept. Both ways the result is false.
        if (cols.size() < 2 || !WritePackedTable(cols[0], std::move(structure), data, work, {}, made, error))
            return error.isEmpty() ? (error = QStringLiteral("schemas.tsv: %1 has no fields").arg(cols[0]), false) : false;
    }
    return true;
}

// Tips.oda: memo "Content", UTF-16 text with its terminating zero (memo code 7).
bool WriteTips(const QString& source, const QString& data, const QTemporaryDir& work, QStringList& made, QString& error)
{
    QStringList tips;
    if (!ReadSourceLines(source + QStringLiteral("/tables/Tips.tsv"), tips, error))
        return false;
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftMemo, u"Content", 0, 0);
    return WritePackedTable(QStringLiteral("Tips.oda"), std::move(structure), data, work,
        [&tips](TODFFile& table) {
            for (const QString& tip : tips) {
                // Twice the length plus one unit, to take in the zero that utf16() puts at the
                // end: a tip of 10 characters makes 22 bytes. Unlike the lesson documents, this
                // memo is not compressed.
                const QByteArray memo(reinterpret_cast<const char*>(tip.utf16()), (tip.size() + 1) * 2);
                if (!table.AppendBlank() || table.SaveToMemo(u"Content", memo, msUnicode) != 0)
                    return false;
            }
            return true;
        },
        made, error);
}

// Instructions.oda: one record for each record number of Instructions.tsv, in order; a record
// with lines gets its help document in the memo "Content" (the first line its title), stored
// compressed as lesson documents are.
// Records 1 and 2 are shown on the vocabulary hub's dark page: the instructions' page turns black
// text white and "Arial Black" headings into its own heading face; the tips' page only maps the
// faces, so the tips are stored light.
enum class TInstructionPage { Start, HubInstructions, HubTips };

// The list must hold at least one paragraph, because the document is closed while the last one is
// handled. The caller skips empty records for that reason.
QByteArray InstructionDocument(const QStringList& paragraphs, TInstructionPage page)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    // Small sizes: the start screen shows this beside its module panels, a narrow column.
    std::uint8_t title = 0, body = 0;
    switch (page) {
    case TInstructionPage::Start:
        title = LessonFormat(doc, u"Arial", 13, caBold, 0x803010);
        body = LessonFormat(doc, u"Arial", 10, 0, 0x302020);
        break;
    case TInstructionPage::HubInstructions:
        title = LessonFormat(doc, u"Arial Black", 14, caBold, 0);
        body = LessonFormat(doc, u"Arial", 11, 0, 0);
        break;
    case TInstructionPage::HubTips:
        // Colours are stored as 0x00BBGGRR, so 0x40E0FF is red FF, green E0, blue 40: a yellow
        // heading over near-white text.
        title = LessonFormat(doc, u"Myriad Condense", 16, caBold, 0x40E0FF);
        body = LessonFormat(doc, u"Arial", 11, 0, 0xF0F0F0);
        break;
    }
    const std::uint8_t titlePara = LessonParagraph(doc, 1, 0, 6);
    const std::uint8_t bodyPara = LessonParagraph(doc, 0, 0, 4);
    TDocumentText t(doc);
    // Each run is written first and its paragraph closed after it. The last paragraph closes the
    // whole document instead; when there is one paragraph, it is both title and end.
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        t.Run(paragraphs[i], i == 0 ? title : body);
        if (i + 1 < paragraphs.size())
            t.EndParagraph(i == 0 ? titlePara : bodyPara, i == 0 ? 1 : 0);
        else
            t.EndDocument(i == 0 ? titlePara : bodyPara, i == 0 ? 1 : 0);
    }
    return PackedLessonDocument(doc);
}

// The source is gathered into records first and written afterwards, so a numbering error is found
// before the table file is created.
bool WriteInstructions(const QString& source, const QString& data, const QTemporaryDir& work, QStringList& made,
    QString& error)
{
    QStringList lines;
    if (!ReadSourceLines(source + QStringLiteral("/tables/Instructions.tsv"), lines, error))
        return false;
    std::vector<QStringList> records;
    for (const QString& line : lines) {
        bool ok = false;
        const int record = line.section(u'\t', 0, 0).toInt(&ok);
        const int count = int(records.size());
        // A row may repeat the current number, adding a paragraph, or go up by one, opening a
        // record. After rows 1, 1, 2 a 2 or a 3 is accepted, while 1 or 4 stops the run. This
        // keeps the record's place in the table equal to its number in the source.
        if (!ok || record < count || record > count + 1) {
            error = QStringLiteral("Instructions.tsv: records must run 1, 2, 3 ... (at \"%1\")").arg(line);
            return false;
        }
        if (record > count)
            records.emplace_back();
        // Takes everything after the first tab, further tabs included. A row with a number and no
        // text still opens its record but adds no paragraph.
        const QString paragraph = line.section(u'\t', 1).trimmed();
        if (!paragraph.isEmpty())
            records.back() << paragraph;
    }
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftMemo, u"Content", 0, 0);
    return WritePackedTable(QStringLiteral("Instructions.oda"), std::move(structure), data, work,
        [&records](TODFFile& table) {
            for (std::size_t r = 0; r < records.size(); ++r) {
                const QStringList& paragraphs = records[r];
                // The blank record comes before the test for paragraphs, so an empty record keeps
                // its place and the numbers after it do not shift; its memo is left unset.
                if (!table.AppendBlank())
                    return false;
                if (paragraphs.isEmpty())
                    continue;
                // r counts from 0, so r == 0 is record 1 and r == 1 is record 2, the two shown on
                // the hub.
                const TInstructionPage page = r == 0 ? TInstructionPage::HubInstructions
                    : r == 1                         ? TInstructionPage::HubTips
                                                     : TInstructionPage::Start;
                const QByteArray memo = InstructionDocument(paragraphs, page);
                if (memo.isEmpty() || table.SaveToMemo(u"Content", memo, msCFText) != 0)
                    return false;
            }
            return true;
        },
        made, error);
}

// The scene files not built yet, valid scenes without objects until their games replace them.
bool WritePlaceholders(const QString& data, QStringList& made, QString& error)
{
    return WriteEmptyScenes(data, made, error);
}

// One pair of target name and absolute source path, used for the fonts and for the licence texts
// alike.
struct TFontCopy {
    const char* Target; // in Data/Fonts
    const char* Source;
};

// The program's families, from free Debian fonts (platform/FontMapping maps their names):
// MyriadProCond from Roboto Condensed, Merriweather from Charis SIL, Seravek from Open Sans.
const TFontCopy kFonts[] = {
    { "MyriadC.ttf", "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf" },
    { "MyriadCB.ttf", "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf" },
    { "MyriadCI.ttf", "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Italic.ttf" },
    { "MyriadCBI.ttf", "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-BoldItalic.ttf" },
    { "Merriweather-Regular.ttf", "/usr/share/fonts/truetype/charis/CharisSIL-Regular.ttf" },
    { "Merriweather-Bold.ttf", "/usr/share/fonts/truetype/charis/CharisSIL-Bold.ttf" },
    { "Merriweather-Italic.ttf", "/usr/share/fonts/truetype/charis/CharisSIL-Italic.ttf" },
    { "Merriweather-BoldItalic.ttf", "/usr/share/fonts/truetype/charis/CharisSIL-BoldItalic.ttf" },
    { "Seravek.ttf", "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf" },
    { "Seravek-Bold.ttf", "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf" },
    { "Seravek-Italic.ttf", "/usr/share/fonts/truetype/open-sans/OpenSans-Italic.ttf" },
    { "Seravek-BoldItalic.ttf", "/usr/share/fonts/truetype/open-sans/OpenSans-BoldItalic.ttf" },
};

// Each font's licence goes with it.
const TFontCopy kLicences[] = {
    { "Roboto-COPYRIGHT.txt", "/usr/share/doc/fonts-roboto-unhinted/copyright" },
    { "CharisSIL-COPYRIGHT.txt", "/usr/share/doc/fonts-sil-charis/copyright" },
    { "OpenSans-COPYRIGHT.txt", "/usr/share/doc/fonts-open-sans/copyright" },
};

bool CopyFonts(const QString& data, QStringList& made, QString& error)
{
    const QString folder = data + QStringLiteral("/Fonts");
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    // The two arrays differ in length and so in type; as spans they go through one loop, and the
    // licences land in the same folder as the fonts.
    for (const std::span<const TFontCopy> list : { std::span<const TFontCopy>(kFonts), std::span<const TFontCopy>(kLicences) }) {
        for (const TFontCopy& font : list) {
            const QString target = folder + u'/' + QLatin1StringView(font.Target);
            // QFile::copy does not overwrite, so a file from an earlier run has to go first. The
            // result is ignored because on a first run there is nothing to remove.
            QFile::remove(target);
            if (!QFile::copy(QLatin1StringView(font.Source), target)) {
                error = QStringLiteral("cannot copy %1 (scripts/deps.sh installs it)").arg(QLatin1StringView(font.Source));
                return false;
            }
            made << target;
        }
    }
    return true;
}

} // namespace

// Builds the plain table in the work folder, then packs it to data/name: "Tips.oda" goes through
// "Tips.odf" there. The base name must be unique within one work folder's use, or two tables would
// share a temporary file. An empty fill leaves the table without records.
bool WritePackedTable(const QString& name, std::unique_ptr<TODFStructure> structure, const QString& data,
    const QTemporaryDir& work, const std::function<bool(TODFFile&)>& fill, QStringList& made, QString& error)
{
    // The field positions are settled while the structure is still held here; the next step gives
    // its ownership to the table.
    structure->UpdatePosition();
    const QString temp = work.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".odf"));
    auto table = TODFFile::CreateNew(temp, std::move(structure));
    const QString packed = data + u'/' + name;
    // The order matters and each step runs only if the one before succeeded: a usable table, its
    // records, the flush that writes them out, then the archive made from the result. A failure in
    // any of them sets error to the packed path and adds nothing to made.
    if (table->State() != 0 || (fill && !fill(*table)) || !table->Flush() || !table->CreateArchive(packed)) {
        error = QStringLiteral("cannot write %1").arg(packed);
        return false;
    }
    made << packed;
    return true;
}

bool WriteDataFiles(const QString& source, const QString& data, QStringList& made, QString& error)
{
    // Shared by the three table steps and deleted with its contents on return; the scenes and
    // fonts are written to the data folder without it.
    QTemporaryDir work;
    if (!work.isValid()) {
        error = QStringLiteral("cannot make a work folder");
        return false;
    }
    return WriteEmptyTables(source, data, work, made, error) && WriteTips(source, data, work, made, error)
        && WriteInstructions(source, data, work, made, error)
        && WritePlaceholders(data, made, error) && CopyFonts(data, made, error);
}
