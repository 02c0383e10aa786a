#pragma once
// The three-dimensional book the preview shows: the cover laid on the book template with a
// slight turn, the title on the spine, and the audio badge for an audio book.

#include <QImage>
#include <QString>

// The spine: the title upper-cased, white, bold "Myriad Condense" 24, centred on a clear strip of
// 682 x 34 units, then turned a quarter clockwise to run down the spine (34 x 682).
QImage MakeSpineTitle(const QString& ATitle);

// The book picture at the size of ABook (the template): the cover stretched to 433 x 682 and
// sheared -3.5 degrees vertically at (224, 74) at 80 %, the spine sheared 27.5 degrees at
// (185, 57) at 40 %, and for an audio book ABadge at (18, 369). Null without a template.
QImage MakeBigBook(const QImage& ACover, const QString& ATitle, bool AAudio, const QImage& ABook, const QImage& ABadge);
