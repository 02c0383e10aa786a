#pragma once
// The bitmap fonts of the Data folder, rendered from free TrueType fonts of Debian packages:
// "Charter22_A.dfu" from Charis SIL (the free extension of Bitstream Charter) and "Litho24.dfu",
// an inscriptional capitals face, from Linux Biolinum.

#include <QString>
#include <QStringList>

// Writes the fonts into DATA and appends the files made to made. Needs a QGuiApplication, since
// the glyphs are rendered through Qt's font engine.
bool WriteBitmapFonts(const QString& data, QStringList& made, QString& error);
