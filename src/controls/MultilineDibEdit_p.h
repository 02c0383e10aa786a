#pragma once
// Helpers shared by the multi-line edit box's files.

#include <QChar>
#include <QString>

namespace multiline_p {

// Word selection stops at spaces, no-break spaces and Unicode space, line and paragraph
// separators; CR and LF are none, so a word runs over a line break.
inline bool IsSeparator(QChar c)
{
    if (c == QChar(' ') || c == QChar(0xA0))
        return true;
    const QChar::Category k = c.category();
    return k == QChar::Separator_Space || k == QChar::Separator_Line || k == QChar::Separator_Paragraph;
}

// A stored line's length without its trailing CR LF.
inline int TrimmedLength(const QString& s)
{
    int n = int(s.size());
    while (n > 0 && (s.at(n - 1) == QChar('\r') || s.at(n - 1) == QChar('\n')))
        --n;
    return n;
}

} // namespace multiline_p
