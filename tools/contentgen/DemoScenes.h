#pragma once
// The scene files of the data folder, written with the scene engine's own writer.

#include <QString>
#include <QStringList>

// "Crossword.gmf", "Learning.gmf", "Matching.gmf" and "Retyping.gmf": valid scenes without
// objects until their games are built.
bool WriteEmptyScenes(const QString& data, QStringList& made, QString& error);
