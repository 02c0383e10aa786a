#include "DemoTables.h"

#include "foundation/MemoFile.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFormat.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>

#include <vector>

namespace {

struct TWordRow {
    QDate Added;
    QString Word;
    QString Meaning;
};

bool readRows(const QString& path, std::vector<TWordRow>& rows, QString& error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = QString::fromUtf8(in.readLine()).trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cols = line.split(u'\t');
        const QDate added = cols.size() == 3 ? QDate::fromString(cols[0], Qt::ISODate) : QDate();
        if (!added.isValid()) {
            error = QStringLiteral("%1:%2: expected DATE<tab>WORD<tab>MEANING").arg(path).arg(lineNo);
            return false;
        }
        rows.push_back({ added, cols[1], cols[2] });
    }
    return true;
}

// Memos of code 7 hold UTF-16 text with its terminating zero.
QByteArray unicodeMemo(const QString& text)
{
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
    return bytes;
}

// The word list: Date (date), Word (8-bit text of 40), Meaning (memo).
bool writeWordTable(const QString& source, const QString& data, QStringList& made, QString& error)
{
    std::vector<TWordRow> rows;
    if (!readRows(source + QStringLiteral("/tables/DemoWords.tsv"), rows, error))
        return false;

    TODFStructure structure;
    structure.Add(ftDate, u"Date", 0, 0);
    structure.Add(ftString, u"Word", 40, 0);
    structure.Add(ftMemo, u"Meaning", 0, 0);
    structure.UpdatePosition();

    const QString tablePath = data + QStringLiteral("/DemoWords.odf");
    const QString memoPath = data + QStringLiteral("/DemoWords.odm");
    if (!CreateMemoFile(memoPath)) {
        error = QStringLiteral("cannot create %1").arg(memoPath);
        return false;
    }
    QFile memo(memoPath);
    if (!memo.open(QIODevice::ReadWrite)) {
        error = QStringLiteral("cannot open %1").arg(memoPath);
        return false;
    }

    TODFHeader header;
    header.hdfRecNum = std::uint32_t(rows.size());
    header.hdfRecSize = structure.RecordSize();
    header.hdfOffset = std::uint16_t(ODFHeaderSize + structure.Size());
    header.hdfHasMemo = structure.HasMemo() ? 0xFF : 0;
    std::vector<TODFField> fields;
    for (int i = 0; i < structure.Count(); ++i)
        fields.push_back(structure.Fields(i)->FieldInfo().fiField);

    QSaveFile table(tablePath);
    if (!table.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot create %1").arg(tablePath);
        return false;
    }
    table.write(WriteTableHead(header, fields));

    QByteArray record(header.hdfRecSize, '\0');
    structure.SetBuffer(reinterpret_cast<std::uint8_t*>(record.data()));
    for (const TWordRow& row : rows) {
        record.fill('\0');
        structure.GetStructOfName(u"Date")->setFd(
            { std::uint16_t(row.Added.year()), std::uint8_t(row.Added.month()), std::uint8_t(row.Added.day()) });
        structure.GetStructOfName(u"Word")->setFs(row.Word.toLatin1());
        const QByteArray meaning = unicodeMemo(row.Meaning);
        std::uint32_t occupied = 0;
        const std::uint32_t first = WriteMemo(memo, std::as_bytes(std::span(meaning.constData(), meaning.size())), occupied);
        if (first == 0) {
            error = QStringLiteral("cannot write a memo to %1").arg(memoPath);
            return false;
        }
        structure.GetStructOfName(u"Meaning")->setFm({ msUnicode, 0, first, occupied });
        table.write(record);
    }
    if (!table.commit()) {
        error = QStringLiteral("cannot write %1").arg(tablePath);
        return false;
    }
    made << tablePath << memoPath;
    return true;
}

} // namespace

bool WriteDemoTables(const QString& source, const QString& data, QStringList& made, QString& error)
{
    return writeWordTable(source, data, made, error);
}
