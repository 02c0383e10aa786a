#pragma once
// The scene files of the data folder, written with the scene engine's own writer.

#include <QString>
#include <QStringList>

#include <memory>

class TDGScene;


// "Crossword.gmf": a valid scene without objects until its game is built (the vocabulary games
// are in DemoGames.h).
bool WriteEmptyScenes(const QString& data, QStringList& made, QString& error);

// The garden of SOURCE/scenes/garden/Garden.txt with its pictures, as a scene in memory; null
// (error says why) when the text cannot be read.
std::unique_ptr<TDGScene> BuildGardenScene(const QString& source, QString& error);
// FOLDER/GardenWords.odf, the table of the garden's words that its table object opens.
bool WriteGardenTable(const QString& source, const QString& folder, QString& error);
// The board that the garden opens as its sub scene, from SOURCE/scenes/garden/GardenSign.txt.
std::unique_ptr<TDGScene> BuildGardenSignScene(const QString& source, QString& error);
// DATA/Garden.gmf with its sub scene DATA/GardenSign.gmf, DATA/GardenWords.odf and the gardener,
// DATA/Gardener.chr.
bool WriteDemoScenes(const QString& source, const QString& data, QStringList& made, QString& error);
