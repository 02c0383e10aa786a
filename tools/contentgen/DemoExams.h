#pragma once
// The demo exams: the three shipped Q&A libraries "QA_A.oda", "QA_B.oda" and "QA_C.oda" from
// content/exams/*.tsv, the designed exam "Demo.qaf" made of some of their records, and, for the
// content server, the exam list "QAs/KyQAList.list" with two zipped exams.

#include <QString>
#include <QStringList>

// Writes into DATA, and into SERVER/OrvApps/Kyvel/QAs when SERVER is not empty; appends the files
// made to made.
bool WriteDemoExams(const QString& source, const QString& data, const QString& server, QStringList& made, QString& error);

// A zip archive of one entry at path; appends it to made.
bool WriteZip(const QString& path, const QString& entry, const QByteArray& bytes, QStringList& made, QString& error);
