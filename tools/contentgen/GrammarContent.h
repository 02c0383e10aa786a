#pragma once
// The rest of the grammar screens' content: the chapter and unit menus ("GramMenu.oda"), the
// article index ("GramSeek.oda") and the units' exercises ("GramExer.oda") of the advanced
// screen; the beginners' lessons ("ABCGrams.oda") and their spoken sentences, zipped as
// "ABCSents.zip" into the content server's folder; and the beginners' lesson menu of the GUI
// resource file.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The GUI resource item of the beginners' lesson menu, a tracker data buffer.
inline constexpr int ABCLessonMenuItem = 366;

// Writes DATA's four tables and, with a server folder, SERVER/OrvApps/Kyvel/ABCSents.zip.
bool WriteGrammarContent(const QString& source, const QString& data, const QString& server, QStringList& made,
    QString& error);
// The lesson menu of SOURCE/grammar/beginners.tsv; empty when it cannot be read.
QByteArray ABCLessonMenuData(const QString& source);
