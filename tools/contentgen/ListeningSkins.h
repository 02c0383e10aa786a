#pragma once
// The skins of the demo listening courses, drawn here at double resolution: the pictures of each
// course's "Listen.rsf" with the two skin records of its "Listen.dat" that place them, the
// course covers, and the title, task-name and description pictures of the units.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

struct TListeningCourseData;
class TResourcePackWriter;

// A course's look: the page paper, its bands, the ink on it and an accent.
struct TLisLook {
    QColor Paper;
    QColor Band;
    QColor Ink;
    QColor Accent;
    QColor Side;
};

TLisLook ListeningLook(const QString& course);

// Draws every picture of the course's skin into pack and fills the course's skin records and its
// levels' pictures; levels are the level names. False for a course without a skin.
bool BuildListeningSkin(const QString& course, const QStringList& levels, TListeningCourseData& data,
    TResourcePackWriter& pack);

// The cover the server holds beside the course's archive, as JPEG.
QByteArray ListeningCover(const QString& course, const QString& name);
// A unit's title picture and a task's name picture, as DEX data.
QByteArray ListeningTitlePicture(const QString& course, const QString& title);
QByteArray ListeningTaskNamePicture(const QString& course, const QString& name);
// A unit's description as a picture (DEX data), shown at half its size.
QByteArray ListeningDescriptionPicture(const QString& course, const QString& title, const QString& text);
// The audio script of a dialogue as a worksheet picture, a line each of lineHeight pixels.
QImage ListeningScriptSheet(const QString& course, const QStringList& lines, int width, int lineHeight);
