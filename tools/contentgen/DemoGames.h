#pragma once
// The three vocabulary games of the data folder, "Learning.gmf", "Matching.gmf" and
// "Retyping.gmf", built from SOURCE/scenes/games and written with the scene engine's own writer.

#include <QString>
#include <QStringList>

#include <memory>

class TDGScene;

// The game of SOURCE/scenes/games/NAME.txt with its pictures; null (error says why) when the text
// cannot be read or holds a line the builder does not know.
std::unique_ptr<TDGScene> BuildGameScene(const QString& source, const QString& name, QString& error);
bool WriteGameScenes(const QString& source, const QString& data, QStringList& made, QString& error);
