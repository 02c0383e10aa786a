#pragma once
// The demo vocabulary notebook "Demo" in the user folder beside the data folder, from
// content/words/DemoNotebook.tsv, with words of today, earlier days and earlier months.

#include <QString>
#include <QStringList>

// Writes USER/Demo.odf and its memo file unless a notebook of that name is there already (it is
// the user's then); appends the files made to made.
bool WriteDemoNotebook(const QString& source, const QString& user, QStringList& made, QString& error);
