/*
 * Turns each row, a name and an equation's text form, into one .eqf file: the text is parsed into
 * a fresh TEquation and saved with a shared 16-point font. A row that does not parse or save sets
 * error.
 */
#include "DemoEquations.h"

#include "TsvRows.h"

#include "equations/Equation.h"

#include <QDir>
#include <QFont>

bool WriteDemoEquations(const QString& source, const QString& data, QStringList& made, QString& error)
{
    const QString folder = data + QStringLiteral("/Equations");
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    const QString list = source + QStringLiteral("/equations/Equations.tsv");
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(16);
    return ForEachTsvRow(list, error, [&](const QStringList& cols, int lineNo) {
        TEquation row;
        int index = 0;
        // The column count is tested first because cols[1] must exist. ImportFrom moves index, so
        // text left over after a valid equation fails the row too.
        if (cols.size() < 2 || !row.ImportFrom(cols[1], index) || index != cols[1].size()) {
            error = QStringLiteral("%1:%2: expected a name and an equation in its text form").arg(list).arg(lineNo);
            return false;
        }
        const QString file = folder + u'/' + cols[0] + QStringLiteral(".eqf");
        if (!row.SaveToFile(file, font)) {
            error = QStringLiteral("cannot write %1").arg(file);
            return false;
        }
        made << file;
        return true;
    });
}
