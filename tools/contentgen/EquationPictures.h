#pragma once
// The equation editor's pictures in the GUI pack, drawn with the equation code itself: every
// palette's tool buttons (each entry's element as the designer shows it, empty places dotted),
// the palette buttons, the two colour icons and the editor's own icon. Needs the glyph table
// installed (InstallEquations).

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

// The picture named name ("dexText" ... "dexSpecArrows" for a palette, "palettes", "colors",
// "editor"), cut into cells of cell pixels (twice the logical size); frames gets one name a cell,
// none for a single picture. A null image for a name without one.
QImage DrawEquationPictures(const QString& name, QSize cell, std::vector<QString>& frames);
