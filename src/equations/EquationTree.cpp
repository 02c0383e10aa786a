/*
 * Writes an equation as text by mutual recursion: a row writes its line and then its elements, an
 * element its line and then its child rows. Each level indents two more spaces, so a line's parent
 * is the nearest line above it with a smaller indent. All of it gathers in one string passed down
 * by reference.
 */
#include "equations/EquationTree.h"

#include "equations/Equation.h"
#include "equations/EquationKinds.h"

namespace {

// At least six hexadecimal digits, padded with zeros: 160 becomes 0000a0.
QString Colour(std::uint32_t c)
{
    return QStringLiteral("%1").arg(c, 6, 16, QLatin1Char('0'));
}

QString Rect(const QRectF& r)
{
    return QStringLiteral(" rect=%1,%2 %3x%4").arg(r.left(), 0, 'f', 2).arg(r.top(), 0, 'f', 2).arg(r.width(), 0, 'f', 2)
        .arg(r.height(), 0, 'f', 2);
}

// Declared ahead because Item and Row call each other.
void Row(QString& out, const TEquation& row, int depth, TTreeGeometry geometry, int index);

void Item(QString& out, const TEquationItem& item, int depth, TTreeGeometry geometry)
{
    out += QString(depth * 2, u' ') + QStringLiteral("%1 %2 colour=%3 text=%4")
                                          .arg(item.ItemStyle())
                                          .arg(QString::fromLatin1(EquationKindName(item.ItemStyle())), Colour(item.Color()),
                                              Colour(item.TextColor()));
    const QStringList fields = item.FieldValues();
    if (!fields.isEmpty())
        out += QStringLiteral(" fields: ") + fields.join(u' ');
    // The rectangle is whatever the last layout left, so lay out before asking for geometry.
    if (geometry == TTreeGeometry::With)
        out += Rect(item.Rect());
    out += u'\n';
    for (int i = 0; i < item.Count(); ++i)
        Row(out, *item.Items(i), depth + 1, geometry, i);
}

void Row(QString& out, const TEquation& row, int depth, TTreeGeometry geometry, int index)
{
    // The index is the row's place among its owner's child rows; the root gets 0.
    out += QString(depth * 2, u' ') + QStringLiteral("row %1: %2 elements").arg(index).arg(row.Count());
    if (geometry == TTreeGeometry::With)
        out += Rect(row.Region());
    out += u'\n';
    for (int i = 0; i < row.Count(); ++i)
        Item(out, *row.Items(i), depth + 1, geometry);
}

} // namespace

QString EquationTree(const TEquation& ARow, TTreeGeometry AGeometry)
{
    QString out;
    Row(out, ARow, 0, AGeometry, 0);
    return out;
}
