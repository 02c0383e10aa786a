#pragma once
// The editor form's pictures that are built into the program (content/gui/editor): the ruler's
// indent markers and tab stops, the toolbar's glyphs and the sound object's speaker. Run once with --editor-glyphs to redraw
// them; the program reads the PNG files kept in content/.

#include <QString>

bool WriteEditorGlyphs(const QString& folder, QString& error);
