/*
 * Builds the verb table and the table of elements and measurements from three tab-separated
 * sources. WriteReferenceTables reads and checks all the sources first, draws each measurement
 * table with MeasureTracker, and then hands the rows to the two writers. Both writers describe
 * their fields and pass a fill function to Pack, which creates a table in the work folder, fills
 * it and archives it at the final path. The work folder has to exist until both writers are done.
 */
#include "ReferenceTables.h"

#include "TsvRows.h"

#include "exercises/TrackerFormat.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "imaging/LargeImage.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

constexpr std::uint16_t kQuality = 90;
// Both heights are in model units, before the picture is doubled. The heading's height includes 8
// clear units above its bar.
constexpr int kRowHeight = 34;
constexpr int kHeadHeight = 40;

// Takes over the structure and calls fill once on the new, empty table. A false from fill or from
// a later step ends in the same error text, which names the archive and not the step.
bool Pack(const QString& path, const QString& work, std::unique_ptr<TODFStructure> structure,
    const std::function<bool(TODFFile&)>& fill, QString& error)
{
    structure->UpdatePosition();
    // The working table takes the archive's base name, so IrrVerbs.oda is built as IrrVerbs.odf.
    // One left by an earlier run is removed before the new one is created.
    const QString temp = QDir(work).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".odf"));
    QFile::remove(temp);
    auto table = TODFFile::CreateNew(temp, std::move(structure));
    // The chain stops at the first failure, so the archive is attempted only after the records
    // have been filled in and flushed.
    if (table->State() != 0 || !fill(*table) || !table->Flush() || !table->CreateArchive(path)) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

// The size is in model units: the painter's scale doubles it, so 15 is drawn 30 pixels high.
QFont Font(int pixels, bool bold)
{
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

bool WriteIrrVerbsTable(const QString& path, const QString& work, const std::vector<TVerbRow>& verbs, QString& error)
{
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftString, u"Word", 40, 0);
    structure->Add(ftString, u"Past", 60, 0);
    structure->Add(ftString, u"PP", 60, 0);
    return Pack(path, work, std::move(structure),
        [&verbs](TODFFile& table) {
            // The rows are stored as they come; their order is checked where the source is read,
            // not here.
            for (const TVerbRow& v : verbs) {
                if (!table.AppendBlank())
                    return false;
                table.SetStringValue(u"Word", v[0]);
                table.SetStringValue(u"Past", v[1]);
                table.SetStringValue(u"PP", v[2]);
            }
            return true;
        },
        error);
}

// The elements always take record 1, even when their text is empty, so measurement table i,
// counted from 0, is record i + 2.
bool WriteTablesTable(const QString& path, const QString& work, const QByteArray& elements,
    const std::vector<std::pair<QString, QByteArray>>& measures, QString& error)
{
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftString, u"Title", 120, 0);
    structure->Add(ftMemo, u"Contents", 0, 0);
    return Pack(path, work, std::move(structure),
        [&](TODFFile& table) {
            if (!table.AppendBlank())
                return false;
            table.SetStringValue(u"Title", QStringLiteral("Chemical elements"));
            // The elements are saved as text and the measurement pictures below as data; a reader
            // has to tell record 1 from the rest.
            if (!elements.isEmpty() && table.SaveToMemo(u"Contents", elements, msText) != 0)
                return false;
            for (const auto& [title, buffer] : measures) {
                if (!table.AppendBlank())
                    return false;
                table.SetStringValue(u"Title", title);
                if (!buffer.isEmpty() && table.SaveToMemo(u"Contents", buffer, msData) != 0)
                    return false;
            }
            return true;
        },
        error);
}

QByteArray MeasureTracker(const TMeasureTable& ATable, int AWidth)
{
    // Drawn at twice the size the table shows at; the rows' ground is left clear, so that the
    // bar of the row under the pointer shows through.
    constexpr int kScale = 2;
    const int rows = int(ATable.Rows.size());
    // The heading, the rows and 12 units below them: ten rows give 392 units, thus 784 pixels. A
    // table without rows is just its heading.
    const int height = kHeadHeight + rows * kRowHeight + 12;
    QImage image(AWidth * kScale, height * kScale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared even where nothing is drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // From here on the drawing is in model units, the same as the regions below, so one rectangle
    // serves for both.
    p.scale(kScale, kScale);
    // The first column takes two fifths of the inner width. For a width of 628 the inner width is
    // 604, and the second column starts at 12 + 241 = 253.
    const int left = 12, right = AWidth - 12, split = 12 + (AWidth - 24) * 2 / 5;
    p.fillRect(QRect(left, 8, right - left, kHeadHeight - 8), QColor(0x1F, 0x5F, 0x8B));
    p.setPen(Qt::white);
    p.setFont(Font(15, true));
    p.drawText(QRect(left + 10, 8, split - left - 10, kHeadHeight - 8), Qt::AlignVCenter | Qt::AlignLeft,
        ATable.Title.toUpper());
    std::vector<TTrackerItemRecord> items;
    for (int i = 0; i < rows; ++i) {
        const QRect row(left, kHeadHeight + i * kRowHeight, right - left, kRowHeight);
        p.setPen(QColor(0xC9, 0xD3, 0xDD));
        p.drawLine(row.bottomLeft(), row.bottomRight());
        p.setFont(Font(14, true));
        p.setPen(QColor(0x1C, 0x2B, 0x39));
        p.drawText(QRect(left + 10, row.top(), split - left - 14, kRowHeight), Qt::AlignVCenter | Qt::AlignLeft,
            ATable.Rows[std::size_t(i)][0]);
        p.setFont(Font(14, false));
        p.setPen(QColor(0x2D, 0x4A, 0x66));
        p.drawText(QRect(split, row.top(), right - split - 8, kRowHeight), Qt::AlignVCenter | Qt::AlignLeft,
            ATable.Rows[std::size_t(i)][1]);
        // The region is one unit shorter than its row at top and bottom, so neighbours stay 2
        // units apart. Its text is the row's first column.
        items.push_back({ row.adjusted(0, 1, 0, -1), ATable.Rows[std::size_t(i)][0] });
    }
    p.end();
    TLargeImage picture(1024);
    picture.SplitFromBitmap(image);
    // The picture is in pixels and the items are in model units; kScale passes on the ratio
    // between them.
    return exercises::WriteTrackerBuffer(&picture, nullptr, false, kScale, items, kQuality);
}

bool WriteReferenceTables(const QString& source, const QString& data, QStringList& made, QString& error)
{
    QTemporaryDir work;
    if (!work.isValid()) {
        error = QStringLiteral("cannot make a work folder");
        return false;
    }
    std::vector<TVerbRow> verbs;
    if (!ForEachTsvRow(source + QStringLiteral("/tables/IrrVerbs.tsv"), error, [&](const QStringList& cols, int line) {
            // The column count is tested first, so cols[0] exists when it is compared. The
            // comparison goes by character code, so capitals sort before small letters, and two
            // equal words in a row are accepted.
            if (cols.size() != 3 || (!verbs.empty() && cols[0] < verbs.back()[0])) {
                error = QStringLiteral("IrrVerbs.tsv:%1: three columns, in alphabetical order").arg(line);
                return false;
            }
            verbs.push_back({ cols[0], cols[1], cols[2] });
            return true;
        }))
        return false;
    QByteArray elements;
    if (!ForEachTsvRow(source + QStringLiteral("/tables/Elements.tsv"), error, [&](const QStringList& cols, int line) {
            if (cols.size() != 3) {
                error = QStringLiteral("Elements.tsv:%1: three columns").arg(line);
                return false;
            }
            // One byte a character, so the names must stay within Latin-1. A row gives a line such
            // as "Hydrogen,H,1".
            elements += cols.join(u',').toLatin1() + "\r\n";
            return true;
        }))
        return false;
    std::vector<TMeasureTable> tables;
    if (!ForEachTsvRow(source + QStringLiteral("/tables/Measures.tsv"), error, [&](const QStringList& cols, int line) {
            if (cols.size() != 3) {
                error = QStringLiteral("Measures.tsv:%1: three columns").arg(line);
                return false;
            }
            // A change of title opens a new table, so the rows of one table must stand together.
            // Titles A, A, B give two tables; A, B, A give three.
            if (tables.empty() || tables.back().Title != cols[0])
                tables.push_back({ cols[0], {} });
            tables.back().Rows.push_back({ cols[1], cols[2] });
            return true;
        }))
        return false;
    // The width the measurements frame gives its table.
    constexpr int kTrackerWidth = 628;
    std::vector<std::pair<QString, QByteArray>> measures;
    for (const TMeasureTable& t : tables)
        measures.emplace_back(t.Title, MeasureTracker(t, kTrackerWidth));
    const QString verbsPath = data + QStringLiteral("/IrrVerbs.oda");
    const QString tablesPath = data + QStringLiteral("/Tables.oda");
    if (!WriteIrrVerbsTable(verbsPath, work.path(), verbs, error)
        || !WriteTablesTable(tablesPath, work.path(), elements, measures, error))
        return false;
    // The paths are reported only when both tables are written. If the second fails, the first
    // stays on disk but is not listed.
    made << verbsPath << tablesPath;
    return true;
}
