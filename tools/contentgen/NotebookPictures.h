#pragma once
// The notebook screen's own pictures for the GUI pack, all at two pixels a unit: the word board
// with its pad, the sheet that tears off it, the calendar sheet and the three sticker papers.

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

// Kinds "notebook.board", "notebook.sheet", "notebook.calendar" and "notebook.papers" (a strip of
// a blank frame and the three papers, each at the top-left of its frame); a null picture for
// another kind.
QImage DrawNotebookPicture(const QString& kind, QSize size, QSize& frameSize, std::vector<QString>& frames);
