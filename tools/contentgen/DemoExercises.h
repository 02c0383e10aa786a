#pragma once
// The demo exercises of the Data folder's "Exercises/": a tracker (a street scene of our own with a
// dozen labelled things to touch and type) and a complex worksheet with one item of every kind,
// both written by the exercises' own writers.

#include <QString>
#include <QStringList>

bool WriteDemoExercises(const QString& data, QStringList& made, QString& error);

// One exercise package of every style in "Exercises/" (Filling.exp ... PictureMatcher.exp), from the
// texts of SOURCE/exercises and pictures drawn here, each with a request document.
bool WriteDemoPackages(const QString& source, const QString& data, QStringList& made, QString& error);

// The request document of a package: a bold instruction and a line in Vietnamese, as a stream.
QByteArray RequestDocument(const QString& instruction, const QString& vietnamese);
