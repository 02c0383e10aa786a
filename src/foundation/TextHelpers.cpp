/*
 * Cuts, fills and formats texts for formulas, turning 1-based positions into QString's 0-based
 * ones. Arguments out of range give an empty or unchanged text, not an error.
 */
#include "foundation/TextHelpers.h"

#include <new>

QString StrRepeat(const QString& text, int count)
{
    if (count <= 0)
        return {};
    // A formula can ask for any count; running out of memory gives an empty text, not a throw.
    try {
        return text.repeated(count);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

QString StrSpaces(int count)
{
    return StrRepeat(QStringLiteral(" "), count);
}

QString StrLeft(const QString& text, int n)
{
    // QString::left takes a negative n as "everything".
    return n <= 0 ? QString() : text.left(n);
}

QString StrRight(const QString& text, int n)
{
    return n <= 0 ? QString() : text.right(n);
}

QString StrMid(const QString& text, int index, int count)
{
    // An index below 1 does not shorten the count: "abc" from -5 for 2 characters gives "ab".
    const qsizetype from = index < 1 ? 0 : qsizetype(index) - 1;
    if (count <= 0 || from >= text.size())
        return {};
    return text.mid(from, count);
}

QString StrOverwrite(const QString& source, const QString& target, int index)
{
    if (index < 1 || index > target.size())
        return target;
    QString result = target;
    const qsizetype from = index - 1;
    // Source characters that would pass the end of target are dropped: "XYZ" over "abcd" at 3
    // gives "abXY".
    const qsizetype n = qMin(source.size(), target.size() - from);
    for (qsizetype i = 0; i < n; ++i)
        result[from + i] = source[i];
    return result;
}

QString IntToHex8(std::uint32_t value)
{
    return QString::number(value, 16).toUpper().rightJustified(8, u'0');
}

QString ByteToBinStr(std::uint32_t value)
{
    QString s(8, u'0');
    // Bits above the low byte are ignored: 5 and 261 both give "00000101".
    for (int bit = 0; bit < 8; ++bit)
        if (value & (0x80u >> bit))
            s[bit] = u'1';
    return s;
}
