#pragma once
// The writing assistant's tables, from content/writing: "Writings.oda" (the lesson tree),
// "CErrors.oda" (the common errors, with the word index in the last record) and "Essays.oda"
// (the sample essays by level); and item 326 of the GUI pack, the template of the errors'
// documents.

#include <QByteArray>
#include <QString>
#include <QStringList>

inline constexpr int WritingErrorsTemplateItem = 326;

// The template as its stream; empty for another number.
QByteArray WritingTemplateData(int item);

// Writes the three tables into DATA; appends the files made to made.
bool WriteWritingLessons(const QString& source, const QString& data, QStringList& made, QString& error);
