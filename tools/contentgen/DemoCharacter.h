#pragma once
// The gardener: an animated character file of our own (version 3: one frame sheet per gesture)
// with a resting pose, a wave, a walk that moves the figure and a nod that returns.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The whole file.
QByteArray DemoCharacterFile();
// DATA/Gardener.chr.
bool WriteDemoCharacter(const QString& data, QStringList& made, QString& error);
