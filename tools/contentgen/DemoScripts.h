#pragma once
// "Scripts.gmf" of the data folder: buttons that run scripts of our own, built from
// SOURCE/scenes/scripts/Scripts.txt.

#include <QString>
#include <QStringList>

#include <memory>

class TDGScene;

// Null (error says why) when the text cannot be read.
std::unique_ptr<TDGScene> BuildScriptsScene(const QString& source, QString& error);
bool WriteScriptsScene(const QString& source, const QString& data, QStringList& made, QString& error);
