#pragma once
// The demo tables of the Data folder, made from the tab-separated sources in content/tables.

#include <QString>
#include <QStringList>

// Writes every table of SOURCE/tables into DATA; appends the files made to made.
bool WriteDemoTables(const QString& source, const QString& data, QStringList& made, QString& error);
