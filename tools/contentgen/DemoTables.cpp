/*
 * Turns the tab-separated word list into a table with a memo file, then packs the same open table
 * into a read-only archive in word order. The rows are all read and checked before any table file
 * is created, so a bad source leaves existing tables as they were. Files are added to made only
 * when their own step has succeeded.
 */
#include "DemoTables.h"

#include "TsvRows.h"

#include "foundation/Cp1252.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

struct TWordRow {
    QDate Added;
    QString Word;
    QString Meaning;
};

bool readRows(const QString& path, std::vector<TWordRow>& rows, QString& error)
{
    return ForEachTsvRow(path, error, [&](const QStringList& cols, int lineNo) {
        // A wrong number of columns gives a null date, so the one check below catches it together
        // with a malformed date.
        const QDate added = cols.size() == 3 ? QDate::fromString(cols[0], Qt::ISODate) : QDate();
        if (!added.isValid()) {
            error = QStringLiteral("%1:%2: expected DATE<tab>WORD<tab>MEANING").arg(path).arg(lineNo);
            return false;
        }
        rows.push_back({ added, cols[1], cols[2] });
        return true;
    });
}

// Memos of code 7 hold UTF-16 text with its terminating zero.
QByteArray unicodeMemo(const QString& text)
{
    // The terminating zero is counted in: "ong" takes (3 + 1) * 2 = 8 bytes. The bytes are copied,
    // so the result doesn't depend on text.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
}

// The word list: Date (date), Word (8-bit text of 40), Meaning (memo), and its packed form.
bool writeWordTable(const QString& source, const QString& data, QStringList& made, QString& error)
{
    std::vector<TWordRow> rows;
    if (!readRows(source + QStringLiteral("/tables/DemoWords.tsv"), rows, error))
        return false;

    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftDate, u"Date", 0, 0);
    structure->Add(ftString, u"Word", 40, 0);
    structure->Add(ftMemo, u"Meaning", 0, 0);
    structure->UpdatePosition();

    const QString tablePath = data + QStringLiteral("/DemoWords.odf");
    auto table = TODFFile::CreateNew(tablePath, std::move(structure));
    if (table->State() != 0) {
        error = QStringLiteral("cannot create %1").arg(tablePath);
        return false;
    }
    for (const TWordRow& row : rows) {
        if (!table->AppendBlank()) {
            error = QStringLiteral("cannot write %1").arg(tablePath);
            return false;
        }
        table->SetFd(u"Date", { std::uint16_t(row.Added.year()), std::uint8_t(row.Added.month()), std::uint8_t(row.Added.day()) });
        // The word field holds 8-bit text in code page 1252; the meaning goes to the memo as
        // UTF-16, which Vietnamese needs.
        table->SetFs(u"Word", EncodeCp1252(row.Word));
        // Zero means success here, as it does for State and IndexOn, whereas AppendBlank, Flush
        // and CreateArchive return true.
        if (table->SaveToMemo(u"Meaning", unicodeMemo(row.Meaning), msUnicode) != 0) {
            error = QStringLiteral("cannot write a memo of %1").arg(tablePath);
            return false;
        }
    }
    if (!table->Flush()) {
        error = QStringLiteral("cannot write %1").arg(tablePath);
        return false;
    }
    // The memo file stands beside the table under the same name, with "odm" for "odf".
    made << tablePath << QString(tablePath).replace(QStringLiteral(".odf"), QStringLiteral(".odm"));

    // The packed read-only form, written in Word order so that it can be searched by word
    // without an index file; the index that orders it is only needed while packing.
    const QString packedPath = data + QStringLiteral("/DemoWords.oda");
    // Holds the index while packing and is deleted with it on return. The conditions run from left
    // to right, so the archive is written only once the table has been indexed by Word.
    QTemporaryDir work;
    if (!work.isValid() || table->IndexOn(u"Word", work.filePath(QStringLiteral("DemoWords.idx")), 0) != 0
        || !table->CreateArchive(packedPath)) {
        error = QStringLiteral("cannot write %1").arg(packedPath);
        return false;
    }
    made << packedPath;
    return true;
}

} // namespace

bool WriteDemoTables(const QString& source, const QString& data, QStringList& made, QString& error)
{
    return writeWordTable(source, data, made, error);
}
