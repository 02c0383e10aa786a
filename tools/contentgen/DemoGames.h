#pragma once
// The three vocabulary games of the data folder, "Learning.gmf", "Matching.gmf" and
// "Retyping.gmf", built from SOURCE/scenes/games and written with the scene engine's own writer.

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TDGScene;

// The game of SOURCE/scenes/games/NAME.txt with its pictures; null (error says why) when the text
// cannot be read or holds a line the builder does not know.
std::unique_ptr<TDGScene> BuildGameScene(const QString& source, const QString& name, QString& error);
// A scene from a text in the games' form (content/scenes/games/README.txt) at path, its pictures
// drawn by picture; null (error says why) as above.
std::unique_ptr<TDGScene> BuildSceneFromGameText(const QString& path, const std::function<QImage(const QString&)>& picture,
    QString& error);
bool WriteGameScenes(const QString& source, const QString& data, QStringList& made, QString& error);
