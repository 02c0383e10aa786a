/*
 * Builds Grammars.oda by handing the field list and FillGrammarTable to WritePackedTable, with a
 * temporary folder that lasts until that call has returned.
 */
#include "GrammarLessons.h"

#include "DataFiles.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"

#include <QTemporaryDir>

bool WriteGrammarLessons(const QString& data, QStringList& made, QString& error)
{
    QTemporaryDir work;
    if (!work.isValid()) {
        error = QStringLiteral("cannot make a work folder");
        return false;
    }
    return WritePackedTable(QStringLiteral("Grammars.oda"), GrammarTableFields(), data, work, FillGrammarTable, made, error);
}
