/*
 * Builds picture vocabulary subjects from the rows of PicSubjects.tsv: a catalogue with an icon
 * for each subject and, when a server folder is given, a table for each with its scene, words,
 * meanings and sounds. ReadSubjects groups the rows and rejects words that Drawings cannot paint,
 * which lets DrawScene call the drawings without a check. The region in a row places the drawing,
 * its caption and the tracker item alike, so the three stay aligned. WritePictureSubjects runs the
 * steps and stops at the first failure.
 */
#include "PictureSubjects.h"

#include "DemoSounds.h"
#include "SubjectTable.h"
#include "TsvRows.h"
#include "exercises/TrackerModel.h"
#include "imaging/DibObject.h"
#include "platform/speech/Speech.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace {

// The regions in the source table are pixels in this 960 by 560 space. The tracker rectangle, the
// floor and the icon's scaling depend on it too.
constexpr int kSceneWidth = 960;
constexpr int kSceneHeight = 560;

// One subject, gathered from consecutive rows with the same Filename. Filename also names the
// subject's table and picks the colours of its scene.
struct TSubjectSource {
    QString Filename;
    QString Title;
    struct TItem {
        // The key into Drawings, and also the caption, the text of the tracker item and what is
        // spoken.
        QString Word;
        QString Meanings;
        QRect Region;
    };
    std::vector<TItem> Items;
};

const QColor kInk(0x2A, 0x2A, 0x33);

QFont Face(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Sets the outline and fill a drawing starts with. A later setBrush changes the fill alone, so the
// ink outline carries on to the remaining parts.
void Shape(QPainter& p, QColor fill)
{
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
}

// Each word's drawing inside its region r.
using TDraw = std::function<void(QPainter&, const QRectF&)>;

// Built on the first call and shared after that. A key has to equal the Word column exactly, case
// included. The drawings mix offsets from the region's edges with fixed sizes and nothing clips
// them, so parts spill out of a region that is too small. They leave their pen and brush set on
// the painter.
const QHash<QString, TDraw>& Drawings()
{
    static const QHash<QString, TDraw> d = {
        { QStringLiteral("fridge"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0xE8, 0xF0, 0xF6));
             p.drawRoundedRect(r.adjusted(10, 10, -10, -10), 14, 14);
             p.drawLine(QPointF(r.left() + 10, r.top() + 120), QPointF(r.right() - 10, r.top() + 120));
             p.drawLine(QPointF(r.right() - 34, r.top() + 40), QPointF(r.right() - 34, r.top() + 90));
             p.drawLine(QPointF(r.right() - 34, r.top() + 150), QPointF(r.right() - 34, r.top() + 220));
         } },
        { QStringLiteral("stove"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0xC8, 0xCC, 0xD2));
             p.drawRect(r.adjusted(8, 20, -8, -8));
             p.setBrush(QColor(0x40, 0x40, 0x48));
             p.drawRect(QRectF(r.left() + 40, r.top() + 70, r.width() - 80, r.height() - 100));
             p.setBrush(QColor(0xF0, 0x70, 0x30));
             p.drawEllipse(QRectF(r.left() + 30, r.top() + 4, 50, 20));
             p.drawEllipse(QRectF(r.right() - 80, r.top() + 4, 50, 20));
         } },
        { QStringLiteral("kettle"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0xD8, 0x40, 0x38));
             p.drawEllipse(r.adjusted(14, 24, -14, -6));
             p.drawLine(QPointF(r.right() - 16, r.center().y()), QPointF(r.right(), r.top() + 30));
             p.setBrush(Qt::NoBrush);
             // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so
             // this start and span give the upper half of the ellipse: the handle.
             p.drawArc(QRectF(r.left() + 30, r.top() + 4, r.width() - 60, 40), 0, 180 * 16);
         } },
        { QStringLiteral("clock"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0xFF, 0xFA, 0xEC));
             p.drawEllipse(r.adjusted(6, 6, -6, -6));
             p.drawLine(r.center(), r.center() + QPointF(0, -34));
             p.drawLine(r.center(), r.center() + QPointF(24, 10));
         } },
        { QStringLiteral("cup"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0x4A, 0x8C, 0xD8));
             p.drawRoundedRect(r.adjusted(8, 14, -24, -6), 8, 8);
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(r.right() - 34, r.top() + 28, 26, 28));
         } },
        { QStringLiteral("plate"), [](QPainter& p, const QRectF& r) {
             Shape(p, Qt::white);
             p.drawEllipse(r.adjusted(4, 6, -4, -6));
             p.drawEllipse(r.adjusted(30, 14, -30, -14));
         } },
        { QStringLiteral("spoon"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0xB8, 0xBE, 0xC8));
             p.drawEllipse(QRectF(r.left() + 6, r.top() + 4, r.width() - 12, 34));
             p.drawRect(QRectF(r.center().x() - 3, r.top() + 36, 6, r.height() - 42));
         } },
        { QStringLiteral("window"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0xBC, 0xE0, 0xF8));
             p.drawRect(r.adjusted(8, 8, -8, -8));
             p.drawLine(QPointF(r.center().x(), r.top() + 8), QPointF(r.center().x(), r.bottom() - 8));
             p.drawLine(QPointF(r.left() + 8, r.center().y()), QPointF(r.right() - 8, r.center().y()));
         } },
        { QStringLiteral("barn"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0xB8, 0x32, 0x2A));
             QPainterPath path;
             path.moveTo(r.left() + 10, r.top() + 90);
             path.lineTo(r.center().x(), r.top() + 10);
             path.lineTo(r.right() - 10, r.top() + 90);
             path.lineTo(r.right() - 10, r.bottom() - 10);
             path.lineTo(r.left() + 10, r.bottom() - 10);
             path.closeSubpath();
             p.drawPath(path);
             p.setBrush(Qt::white);
             p.drawRect(QRectF(r.center().x() - 45, r.bottom() - 110, 90, 100));
         } },
        { QStringLiteral("cow"), [](QPainter& p, const QRectF& r) {
             Shape(p, Qt::white);
             p.drawEllipse(QRectF(r.left() + 30, r.top() + 30, 140, 80));
             p.drawEllipse(QRectF(r.left() + 4, r.top() + 16, 50, 44));
             p.setBrush(kInk);
             p.drawEllipse(QRectF(r.left() + 80, r.top() + 44, 36, 28));
             for (int i = 0; i < 4; ++i)
                 p.drawRect(QRectF(r.left() + 48 + i * 30, r.top() + 100, 10, 40));
         } },
        { QStringLiteral("pig"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0xF6, 0xB8, 0xC4));
             p.drawEllipse(QRectF(r.left() + 24, r.top() + 16, 110, 64));
             p.drawEllipse(QRectF(r.left() + 2, r.top() + 30, 34, 30));
             for (int i = 0; i < 4; ++i)
                 p.drawRect(QRectF(r.left() + 40 + i * 22, r.top() + 74, 8, 20));
         } },
        { QStringLiteral("hen"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0xF4, 0xE8, 0xD0));
             p.drawEllipse(QRectF(r.left() + 14, r.top() + 30, 66, 50));
             p.drawEllipse(QRectF(r.left() + 4, r.top() + 8, 34, 34));
             p.setBrush(QColor(0xE0, 0x30, 0x30));
             p.drawEllipse(QRectF(r.left() + 12, r.top() + 0, 16, 12));
         } },
        { QStringLiteral("tractor"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0x3C, 0x9A, 0x40));
             p.drawRect(QRectF(r.left() + 20, r.top() + 40, 170, 60));
             p.drawRect(QRectF(r.left() + 100, r.top() + 4, 80, 40));
             p.setBrush(QColor(0x40, 0x40, 0x40));
             p.drawEllipse(QRectF(r.left() + 110, r.top() + 70, 76, 76));
             p.drawEllipse(QRectF(r.left() + 20, r.top() + 94, 50, 50));
         } },
        { QStringLiteral("fence"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0xD8, 0xB0, 0x78));
             // A post is 20 wide and one starts every 36 pixels; stopping 20 short of the right
             // edge keeps the last one inside. A region from 0 to 200 gets posts at 8, 44, 80, 116
             // and 152; 188 is refused.
             for (int x = int(r.left()) + 8; x < r.right() - 20; x += 36)
                 p.drawRect(QRectF(x, r.top() + 6, 20, r.height() - 12));
             p.drawRect(QRectF(r.left() + 4, r.top() + 30, r.width() - 8, 12));
         } },
        { QStringLiteral("sun"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0xFF, 0xD2, 0x3C));
             p.drawEllipse(r.adjusted(24, 24, -24, -24));
             // Each ray is drawn along the x axis after turning the painter about the centre. The
             // restore keeps the turns from adding up and gives the next drawing plain scene
             // coordinates. In a 120 by 120 region the disc has a radius of 36, and the rays run
             // from 44 to 58, just inside the edge.
             for (int i = 0; i < 8; ++i) {
                 p.save();
                 p.translate(r.center());
                 p.rotate(45 * i);
                 p.drawLine(QPointF(44, 0), QPointF(58, 0));
                 p.restore();
             }
         } },
        { QStringLiteral("bus"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0xF2, 0xB8, 0x20));
             p.drawRoundedRect(QRectF(r.left() + 8, r.top() + 8, r.width() - 16, 100), 12, 12);
             p.setBrush(QColor(0xBC, 0xE0, 0xF8));
             // The fifth window ends at 24 + 4 * 56 + 42 = 290 and the body 8 before the region's
             // right edge, so the region has to be at least 298 wide to hold them.
             for (int i = 0; i < 5; ++i)
                 p.drawRect(QRectF(r.left() + 24 + i * 56, r.top() + 20, 42, 36));
             p.setBrush(QColor(0x40, 0x40, 0x40));
             p.drawEllipse(QRectF(r.left() + 40, r.top() + 90, 50, 50));
             p.drawEllipse(QRectF(r.right() - 90, r.top() + 90, 50, 50));
         } },
        { QStringLiteral("car"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0xD8, 0x3A, 0x3A));
             p.drawRoundedRect(QRectF(r.left() + 6, r.top() + 36, r.width() - 12, 40), 10, 10);
             p.drawRoundedRect(QRectF(r.left() + 46, r.top() + 6, r.width() - 92, 36), 10, 10);
             p.setBrush(QColor(0x40, 0x40, 0x40));
             p.drawEllipse(QRectF(r.left() + 28, r.top() + 62, 36, 36));
             p.drawEllipse(QRectF(r.right() - 64, r.top() + 62, 36, 36));
         } },
        { QStringLiteral("bicycle"), [](QPainter& p, const QRectF& r) {
             Shape(p, Qt::NoBrush);
             p.drawEllipse(QRectF(r.left() + 4, r.top() + 36, 50, 50));
             p.drawEllipse(QRectF(r.right() - 54, r.top() + 36, 50, 50));
             p.drawLine(QPointF(r.left() + 29, r.top() + 61), QPointF(r.center().x(), r.top() + 20));
             p.drawLine(QPointF(r.center().x(), r.top() + 20), QPointF(r.right() - 29, r.top() + 61));
             p.drawLine(QPointF(r.left() + 29, r.top() + 61), QPointF(r.center().x() + 10, r.top() + 61));
         } },
        { QStringLiteral("traffic light"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0x30, 0x34, 0x3A));
             p.drawRoundedRect(QRectF(r.left() + 6, r.top() + 4, r.width() - 12, 130), 8, 8);
             p.drawRect(QRectF(r.center().x() - 4, r.top() + 134, 8, r.height() - 138));
             const QColor lamps[] = { QColor(0xE8, 0x30, 0x30), QColor(0xF0, 0xC0, 0x20), QColor(0x30, 0xC0, 0x50) };
             for (int i = 0; i < 3; ++i) {
                 p.setBrush(lamps[i]);
                 p.drawEllipse(QRectF(r.center().x() - 16, r.top() + 12 + i * 40, 32, 32));
             }
         } },
        { QStringLiteral("shop"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0xF4, 0xEC, 0xDC));
             p.drawRect(r.adjusted(8, 40, -8, -8));
             p.setBrush(QColor(0x2E, 0x8A, 0x9A));
             p.drawRect(QRectF(r.left() + 4, r.top() + 8, r.width() - 8, 40));
             p.setBrush(QColor(0xBC, 0xE0, 0xF8));
             p.drawRect(QRectF(r.left() + 30, r.top() + 80, 130, 90));
             p.setBrush(QColor(0x8A, 0x5A, 0x30));
             p.drawRect(QRectF(r.right() - 100, r.top() + 80, 70, r.height() - 88));
         } },
        { QStringLiteral("tree"), [](QPainter& p, const QRectF& r) {
             Shape(p, QColor(0x8A, 0x5A, 0x30));
             p.drawRect(QRectF(r.center().x() - 16, r.top() + 120, 32, r.height() - 124));
             // The crown is painted after the trunk and reaches down to 148, which hides the
             // trunk's top at 120.
             p.setBrush(QColor(0x4C, 0xA8, 0x48));
             p.drawEllipse(QRectF(r.left() + 8, r.top() + 8, r.width() - 16, 140));
         } },
    };
    return d;
}

// A row opens a new subject when its Filename differs from the last subject's, so the rows of one
// subject have to stand together. The title is taken from the first of them.
bool ReadSubjects(const QString& source, std::vector<TSubjectSource>& subjects, QString& error)
{
    return ForEachTsvRow(source + QStringLiteral("/words/PicSubjects.tsv"), error, [&](const QStringList& c, int lineNo) {
        // value(4) yields an empty string for a short row, so the split can come before the column
        // count is checked.
        const QStringList r = c.value(4).split(u',');
        if (c.size() != 5 || r.size() != 4) {
            error = QStringLiteral("PicSubjects.tsv:%1: five columns and a region expected").arg(lineNo);
            return false;
        }
        // DrawScene calls the function it looks up directly, and calling an empty std::function
        // throws, so an unknown word has to stop here.
        if (!Drawings().contains(c[2])) {
            error = QStringLiteral("PicSubjects.tsv:%1: no drawing for \"%2\"").arg(lineNo).arg(c[2]);
            return false;
        }
        if (subjects.empty() || subjects.back().Filename != c[0])
            subjects.push_back({ c[0], c[1], {} });
        // "40,60,180,360" becomes a region 180 wide and 360 high at (40, 60); a part that is no
        // number reads as 0.
        subjects.back().Items.push_back({ c[2], c[3], QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()) });
        return true;
    });
}

// Any name but Farm and Street gets the last colour. Icon fills its square with the same colour,
// so the strip above the shrunken scene blends into it.
QColor GroundOf(const QString& file)
{
    if (file == u"Farm")
        return QColor(0xCF, 0xEB, 0xF8);
    if (file == u"Street")
        return QColor(0xE4, 0xEC, 0xF4);
    return QColor(0xFB, 0xF1, 0xDE);
}

// Paints from back to front: ground, floor, drawings, captions. The captions have a pass of their
// own, so a drawing that overlaps its neighbour cannot cover the neighbour's word.
QImage DrawScene(const TSubjectSource& s)
{
    QImage scene(kSceneWidth, kSceneHeight, QImage::Format_ARGB32_Premultiplied);
    scene.fill(GroundOf(s.Filename));
    QPainter p(&scene);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The floor, the field or the road.
    const QColor floor = s.Filename == u"Farm" ? QColor(0x9C, 0xD0, 0x6A) : s.Filename == u"Street" ? QColor(0x8C, 0x90, 0x98)
                                                                                                  : QColor(0xE2, 0xC8, 0x9C);
    p.fillRect(QRect(0, 440, kSceneWidth, kSceneHeight - 440), floor);
    // Where regions overlap, the item of the later row lies on top, so row order matters.
    for (const TSubjectSource::TItem& item : s.Items)
        Drawings().value(item.Word)(p, QRectF(item.Region));
    // Each word under its drawing, on a light card.
    p.setFont(Face(18, true));
    for (const TSubjectSource::TItem& item : s.Items) {
        const int w = p.fontMetrics().horizontalAdvance(item.Word) + 16;
        // The card sits 4 pixels below the region but no lower than y 530, so that it stays in the
        // picture. A region with y 400 and height 150 has its bottom at 549, as QRect counts the
        // last pixel inside; 553 is cut to 530 and the card ends at 556 of 560.
        const QRectF card(item.Region.center().x() - w / 2.0, std::min(item.Region.bottom() + 4, kSceneHeight - 30), w, 26);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawRoundedRect(card, 6, 6);
        p.setPen(kInk);
        p.drawText(card, Qt::AlignCenter, item.Word);
    }
    return scene;
}

// The tracker's rectangle has the size of the scene, so the regions go in unscaled and lie exactly
// where the drawings were painted.
QByteArray TrackerPicture(const TSubjectSource& s)
{
    TTrackerModel m(QRectF(0, 0, kSceneWidth, kSceneHeight));
    TDibObject dib;
    dib.AssignBitmap(DrawScene(s));
    m.SetImage(dib);
    for (const TSubjectSource::TItem& item : s.Items)
        m.AddItem(item.Region, item.Word);
    return m.GetDataBuffer(88);
}

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "PNG");
    return bytes;
}

// The tile: the scene shrunk into a square, at twice the tile's size.
QImage Icon(const TSubjectSource& s)
{
    QImage icon(240, 240, QImage::Format_RGB32);
    icon.fill(GroundOf(s.Filename));
    QPainter p(&icon);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // 960 by 560 has the same proportions as 240 by 140, so the scene fills the width and the
    // offset below comes to 0; it centres a scene of other proportions. The scene ends at y 160,
    // above the title's box at 170.
    const QImage scene = DrawScene(s).scaled(240, 140, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage(QPoint((240 - scene.width()) / 2, 20), scene);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(kInk);
    p.setFont(Face(26, true));
    p.drawText(QRect(0, 170, 240, 60), Qt::AlignCenter, s.Title);
    return icon;
}

// Gives an empty array when speech yields no samples or no usable rate, so the encoder is not
// called with nothing. The caller still stores the word.
QByteArray Spoken(const QString& word)
{
    const TSpeechSound s = SpeakToBuffer(word);
    if (s.SampleRate <= 0 || s.Samples.empty())
        return {};
    return EncodeMp3(s.Samples, s.SampleRate, 1);
}

} // namespace

// The catalogue goes into data and the subject tables under server. Paths are added to made as
// each file is finished, so after a failure it still lists the files completed before it.
bool WritePictureSubjects(const QString& source, const QString& data, const QString& server, QStringList& made,
    QString& error)
{
    std::vector<TSubjectSource> subjects;
    if (!ReadSubjects(source, subjects, error))
        return false;
    // Both table writers get this folder to work in. It is deleted when the function returns, so
    // no result may stay there.
    QTemporaryDir work;
    std::vector<TSubjectEntry> catalogue;
    for (const TSubjectSource& s : subjects)
        catalogue.push_back({ Png(Icon(s)), s.Filename, s.Title });
    const QString path = QDir(data).filePath(QStringLiteral("SubjVocs.oda"));
    if (!WriteSubjectCatalogue(path, work.path(), catalogue, error))
        return false;
    if (!made.contains(path))
        made << path;
    // Without a server folder the catalogue is the whole job, and that counts as success.
    if (server.isEmpty())
        return true;
    const QString folder = server + QStringLiteral("/OrvApps/Kyvel/PicSubjects");
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    for (const TSubjectSource& s : subjects) {
        std::vector<TSubjectWord> words;
        for (const TSubjectSource::TItem& item : s.Items)
            words.push_back({ item.Word, item.Meanings, Spoken(item.Word) });
        const QString file = folder + u'/' + s.Filename + QStringLiteral(".oda");
        if (!WriteSubjectTable(file, work.path(), TrackerPicture(s), words, error))
            return false;
        made << file;
    }
    return true;
}
