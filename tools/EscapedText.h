#pragma once
// The dump tools print one item a line: a text field keeps to its line with tab, LF, CR and
// backslash written as \t, \n, \r and \\.

#include <QByteArray>
#include <QString>

inline QByteArray EscapedText(const QString& text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += c; break;
        }
    }
    return out;
}
