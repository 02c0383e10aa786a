/*
 * Turns a tab-separated list of glyph sources into one packed table of outlines. The list is read
 * and checked in full before the fonts are loaded, and the sans font then gives the cell that
 * drawn glyphs share. A row's outline comes from a font or from DrawnGlyph and is appended as a
 * record with its font's height and baseline. The records are written to a table in a temporary
 * folder, and the archive packed from it goes to the data folder. A failure stops the run with
 * error set, and made gains the path last.
 */
#include "SymbolTable.h"

#include "SymbolGlyphs.h"
#include "TsvRows.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"

#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>

#include <vector>

namespace {

// Both from fonts-dejavu-core: the sans for signs and arrows, the serif for the letters, whose
// Greek reads as mathematics does.
const char* const kSansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kSerifFont = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
// Glyphs are designed at 200 units to the font's pixel size.
constexpr double kDesignSize = 200;

// Source takes three forms: "U+2212" for the sans font, "serif:U+03B1" for the serif one, or
// "drawn:" followed by a glyph's name.
struct TGlyphRow {
    int Number { 0 };
    QString Source;
    bool Bullet { false };
};

bool ReadRows(const QString& path, std::vector<TGlyphRow>& rows, QString& error)
{
    return ForEachTsvRow(path, error, [&](const QStringList& cols, int lineNo) {
        // Numbers must run 1, 2, 3 without gaps or repeats, so a row's number is also its record's
        // place in the table. The line arrives trimmed, so an empty last column is lost and the
        // row is refused for having two columns.
        bool ok = cols.size() >= 3;
        const int number = ok ? cols[0].toInt(&ok) : 0;
        if (!ok || number != int(rows.size()) + 1) {
            error = QStringLiteral("%1:%2: expected the next glyph number, a source and a bullet flag").arg(path).arg(lineNo);
            return false;
        }
        rows.push_back({ number, cols[1], cols[2] == u"1" });
        return true;
    });
}

// A font outline in design units, the cell's top at y = 0.
TPathData FontGlyph(const QRawFont& font, char32_t code, bool& found)
{
    TPathData path;
    const QString text = QString::fromUcs4(&code, 1);
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    // Index 0 is a font's missing-glyph box, which must not pass for a real outline.
    found = font.supportsCharacter(code) && glyphs.size() == 1 && glyphs[0] != 0;
    if (!found)
        return path;
    const QPainterPath outline = font.pathForGlyph(glyphs[0]);
    const double top = font.ascent();
    bool open = false;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element e = outline.elementAt(i);
        // Qt puts y = 0 on the baseline with y growing downwards, so adding the ascent moves the
        // cell's top to 0: with an ascent of 186, y = -186 becomes 0 and the baseline becomes 186.
        const QPointF p(e.x, e.y + top);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // QPainterPath has no close element, so a contour ends where the next move or the
            // path's end comes.
            if (open)
                path.ClosePath();
            path.MoveTo(p);
            open = true;
            break;
        case QPainterPath::LineToElement:
            path.LineTo(p);
            break;
        case QPainterPath::CurveToElement: {
            // Qt spreads a cubic over three elements: the first control point, then two data
            // elements with the second control point and the end. The loop skips those two.
            const QPainterPath::Element c2 = outline.elementAt(i + 1);
            const QPainterPath::Element end = outline.elementAt(i + 2);
            path.CurveTo(p, QPointF(c2.x, c2.y + top), QPointF(end.x, end.y + top));
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (open)
        path.ClosePath();
    return path;
}

} // namespace

bool WriteSymbolTable(const QString& source, const QString& data, QStringList& made, QString& error)
{
    std::vector<TGlyphRow> rows;
    if (!ReadRows(source + QStringLiteral("/symbols/Symbols.tsv"), rows, error))
        return false;
    const QRawFont sans(QString::fromLatin1(kSansFont), kDesignSize);
    const QRawFont serif(QString::fromLatin1(kSerifFont), kDesignSize);
    if (!sans.isValid() || !serif.isValid()) {
        error = QStringLiteral("cannot load %1 or %2 (fonts-dejavu-core)").arg(QString::fromLatin1(kSansFont),
            QString::fromLatin1(kSerifFont));
        return false;
    }
    // Drawn glyphs share the cell of the sans font's glyphs, so they line up in running text.
    TGlyphCell cell;
    cell.Baseline = sans.ascent();
    bool found = false;
    const QRectF minus = FontGlyph(sans, U'\u2212', found).GetBounds();
    // The axis is the middle of the minus sign's box; without that glyph it is two thirds of the
    // baseline, 124 for a baseline of 186.
    cell.Axis = found ? minus.center().y() : cell.Baseline * 2 / 3;

    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftMemo, u"Data", 0, 0);
    structure->Add(ftReal, u"Height", 0, 2);
    structure->Add(ftReal, u"Baseline", 0, 2);
    structure->Add(ftLogical, u"Bullet", 0, 0);
    structure->UpdatePosition();
    // Declared before table, so the folder is removed after the table object is gone.
    QTemporaryDir work;
    const QString tablePath = work.filePath(QStringLiteral("Symbols.odf"));
    auto table = work.isValid() ? TODFFile::CreateNew(tablePath, std::move(structure)) : nullptr;
    if (!table || table->State() != 0) {
        error = QStringLiteral("cannot create %1").arg(tablePath);
        return false;
    }
    for (const TGlyphRow& row : rows) {
        TPathData path;
        // Stays sans for drawn glyphs too, so their record carries the metrics their cell was
        // built from.
        const QRawFont* font = &sans;
        if (row.Source.startsWith(u"drawn:")) {
            path = DrawnGlyph(row.Source.mid(6), cell);
        } else {
            QString code = row.Source;
            if (code.startsWith(u"serif:")) {
                font = &serif;
                code = code.mid(6);
            }
            // ok passes through three steps: the prefix, the hex digits ("U+2212" gives 0x2212)
            // and the font's having the glyph. A failure in one of them leaves the path empty for
            // the check below.
            bool ok = code.startsWith(u"U+");
            const char32_t c = ok ? char32_t(code.mid(2).toUInt(&ok, 16)) : 0;
            if (ok)
                path = FontGlyph(*font, c, ok);
            if (!ok)
                path.Clear();
        }
        if (path.IsEmpty()) {
            error = QStringLiteral("glyph %1: no outline for %2").arg(row.Number).arg(row.Source);
            return false;
        }
        if (!table->AppendBlank()) {
            error = QStringLiteral("cannot write %1").arg(tablePath);
            return false;
        }
        // These are the font's metrics, not the glyph's own box, so glyphs of one font share a
        // height and a baseline.
        table->SetFr(u"Height", font->ascent() + font->descent());
        table->SetFr(u"Baseline", font->ascent());
        table->SetFlog(u"Bullet", row.Bullet);
        if (table->SaveToMemo(u"Data", path.Data().toLatin1(), msText) != 0) {
            error = QStringLiteral("cannot write a memo of %1").arg(tablePath);
            return false;
        }
    }
    const QString packedPath = data + QStringLiteral("/Symbols.oda");
    if (!table->Flush() || !table->CreateArchive(packedPath)) {
        error = QStringLiteral("cannot write %1").arg(packedPath);
        return false;
    }
    made << packedPath;
    return true;
}
