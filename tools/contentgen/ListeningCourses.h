#pragma once
// The demo listening courses of the content server, from content/listening: each course's folder
// ("Listen.dat", "Listen.rsf", "Listen.oda", "Extra.oda" and the units it ships) packed as a zip
// with its cover, every unit file below the course's server folder, and the course list
// "Listenings/ListeningList.list". The unit files are written by the program's own unit writer
// from the author's tables, so the content also tests it.

#include <QString>
#include <QStringList>

// SERVER is the server folder (the one holding "OrvApps/Kyvel"); appends the files made to made.
bool WriteListeningCourses(const QString& source, const QString& server, QStringList& made, QString& error);
