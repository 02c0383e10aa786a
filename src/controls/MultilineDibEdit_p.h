#pragma once
// Helpers shared by the multi-line edit box's files.

#include <QChar>
#include <QString>

namespace multiline_p {

// A stored line's length without its trailing CR LF.
inline int TrimmedLength(const QString& s)
{
    int n = int(s.size());
    while (n > 0 && (s.at(n - 1) == QChar('\r') || s.at(n - 1) == QChar('\n')))
        --n;
    return n;
}

} // namespace multiline_p
