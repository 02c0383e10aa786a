#pragma once
// The tab-separated sources of content/: one row a line, blank lines and "#" comments skipped.

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

// Calls row with the columns and line number of every row; stops (false) when a row is refused,
// with error saying where, or when the file cannot be read.
inline bool ForEachTsvRow(const QString& path, QString& error,
    const std::function<bool(const QStringList& cols, int lineNo)>& row)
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
        if (!row(line.split(u'\t'), lineNo))
            return false;
    }
    return true;
}
