/*
 * Draws a small figure in code and packs its gestures into one character file. gestures lists the
 * poses, frameSheet paints those of one gesture side by side with drawFigure, and
 * DemoCharacterFile writes a header, a table of gestures and then one record per gesture. The
 * records are built before the header, because the table needs their addresses and the header the
 * total size.
 */
#include "DemoCharacter.h"

#include "foundation/ByteStream.h"
#include "imaging/DibObject.h"
#include "platform/SaveFile.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace {

// The size of one frame, also written into the header. The points in drawFigure are fixed for it
// and do not scale.
constexpr int kWidth = 120;
constexpr int kHeight = 200;

// One drawn frame: how the figure stands.
struct TPose {
    double Arm { 20 };   // right arm, degrees up from hanging down
    double Wrist { 0 };  // the raised hand's swing, degrees
    double Head { 0 };   // nod, pixels down
    double Stride { 0 }; // -1 ... 1, the legs apart
    double Bob { 0 };    // pixels up
};

// Dx is zero except in the walk, where four frames of 6 make 24 for one pass.
struct TFrame {
    TPose Pose;
    std::uint32_t Ticks { 1 };
    std::int32_t Dx { 0 };
};

// Name, Prev and Next go into fields of 16 bytes, so longer names would be cut.
struct TGestureSource {
    const char* Name;
    std::uint8_t Style;
    bool Returnable;
    const char* Prev;
    const char* Next;
    std::vector<TFrame> Frames;
};

// The end of a limb: 0 degrees points straight down, 90 to the right of the picture, 180 up. A leg
// of 62 at 14 degrees ends about 15 to the right and 60 down.
QPointF limb(QPointF from, double length, double degreesFromDown)
{
    const double a = degreesFromDown * M_PI / 180;
    return from + QPointF(std::sin(a) * length, std::cos(a) * length);
}

void drawFigure(QPainter& p, const TPose& pose, double x0)
{
    p.save();
    // y grows downwards, so a positive Bob lifts the figure.
    p.translate(x0, -pose.Bob);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor skin(240, 200, 160), shirt(60, 140, 80), trousers(70, 80, 140), hat(190, 150, 60);
    QPen outline(QColor(40, 40, 40), 2);
    // Legs.
    const QPointF hip(60, 120);
    p.setPen(QPen(trousers, 12, Qt::SolidLine, Qt::RoundCap));
    // At Stride 1 the legs spread by 14 degrees each; at -1 they cross, and at 0 they hang
    // straight.
    p.drawLine(hip + QPointF(-6, 0), limb(hip + QPointF(-6, 0), 62, -14 * pose.Stride));
    p.drawLine(hip + QPointF(6, 0), limb(hip + QPointF(6, 0), 62, 14 * pose.Stride));
    // Body.
    p.setPen(outline);
    p.setBrush(shirt);
    p.drawRoundedRect(QRectF(40, 62, 40, 64), 10, 10);
    // Arms: the left hangs, the right lifts and swings.
    const QPointF leftShoulder(44, 70), rightShoulder(76, 70);
    p.setPen(QPen(shirt.darker(115), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(leftShoulder, limb(leftShoulder, 48, -12 - 8 * pose.Stride));
    // Arm turns the whole arm, Wrist only the part below the elbow: with Arm 150 the upper arm is
    // at 160 degrees, and a Wrist of 25 either way swings the rest between 135 and 185.
    const QPointF elbow = limb(rightShoulder, 26, 10 + pose.Arm);
    const QPointF hand = limb(elbow, 24, 10 + pose.Arm + pose.Wrist);
    p.drawLine(rightShoulder, elbow);
    p.drawLine(elbow, hand);
    p.setPen(outline);
    p.setBrush(skin);
    p.drawEllipse(hand, 6, 6);
    // Head and hat, lowered by the nod.
    const QPointF head(60, 40 + pose.Head);
    p.drawEllipse(head, 20, 22);
    p.setBrush(QColor(40, 40, 40));
    // The eyes sink a little further than the head: a nod of 11 lowers the head by 11 and the eyes
    // by 14.3.
    p.drawEllipse(head + QPointF(-7, 0 + pose.Head * 0.3), 2.5, 2.5);
    p.drawEllipse(head + QPointF(7, 0 + pose.Head * 0.3), 2.5, 2.5);
    p.setBrush(Qt::NoBrush);
    // From 200 over 140 degrees, counter-clockwise, passes the lowest point at 270, which makes a
    // smile.
    p.drawArc(QRectF(head.x() - 8, head.y() + 4, 16, 10), 200 * 16, 140 * 16);
    p.setBrush(hat);
    p.drawRect(QRectF(head.x() - 30, head.y() - 20, 60, 6));
    p.drawRoundedRect(QRectF(head.x() - 17, head.y() - 38, 34, 20), 6, 6);
    p.restore();
}

// The gesture's frames side by side in one picture with a frame list.
QByteArray frameSheet(const std::vector<TFrame>& frames)
{
    QImage sheet(kWidth * int(frames.size()), kHeight, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    for (std::size_t i = 0; i < frames.size(); ++i)
        drawFigure(p, frames[i].Pose, double(kWidth) * double(i));
    // Painting has to be finished before the picture is handed on.
    p.end();
    TDibObject dib(true);
    dib.AssignBitmap(sheet);
    dib.UpdateAlphaChannel();
    dib.CreateFrames(int(frames.size()), true);
    return dib.SaveDexToBytes(100);
}

// A fixed field of 16 bytes, filled up with zeros; "RestPose" is 8 letters and 8 zeros.
QByteArray name16(const char* name)
{
    QByteArray b(name);
    b.resize(16, '\0');
    return b;
}

std::vector<TGestureSource> gestures()
{
    std::vector<TGestureSource> g;
    g.push_back({ "RestPose", 2, false, "", "", { { { 20, 0, 0, 0, 0 }, 18, 0 }, { { 22, 0, 0, 0, 2 }, 18, 0 } } });
    // Three frames raise the arm, six swing the hand and one lowers it: ten frames of 3 ticks.
    // Next then names RestPose.
    std::vector<TFrame> wave;
    for (double arm : { 60.0, 110.0, 150.0 })
        wave.push_back({ { arm, 0, 0, 0, 0 }, 3, 0 });
    for (int i = 0; i < 3; ++i)
        for (double wrist : { -25.0, 25.0 })
            wave.push_back({ { 150, wrist, 0, 0, 0 }, 3, 0 });
    wave.push_back({ { 90, 0, 0, 0, 0 }, 3, 0 });
    g.push_back({ "Wave", 0, false, "", "RestPose", wave });
    std::vector<TFrame> walk;
    // The body is 3 pixels higher when the legs pass each other.
    for (double stride : { 1.0, 0.0, -1.0, 0.0 })
        walk.push_back({ { 20, 0, 0, stride, stride == 0 ? 3.0 : 0.0 }, 3, 6 });
    g.push_back({ "Walk", 2, false, "", "", walk });
    std::vector<TFrame> nod;
    // Only the way down is drawn; the gesture is marked Returnable.
    for (double head : { 3.0, 7.0, 11.0 })
        nod.push_back({ { 20, 0, head, 0, 0 }, 4, 0 });
    g.push_back({ "Nod", 0, true, "", "", nod });
    return g;
}

} // namespace

QByteArray DemoCharacterFile()
{
    const std::vector<TGestureSource> source = gestures();
    std::vector<QByteArray> records;
    for (const TGestureSource& g : source) {
        TByteWriter r;
        r.u8(g.Style);
        r.bytes(name16(g.Prev));
        r.bytes(name16(g.Next));
        r.bytes(frameSheet(g.Frames));
        r.u16(std::uint16_t(g.Frames.size()));
        for (const TFrame& f : g.Frames) {
            r.u32(f.Ticks);
            r.i32(f.Dx);
            r.i32(0);
        }
        r.u32(0);
        records.push_back(r.take());
    }
    // The header takes 16 + 4 + 16 + 4 + 4 + 4 + 4 + 2 = 54 bytes and a table entry 16 + 4 + 1 =
    // 21, so with four gestures the first record starts at 138. A field added to either changes
    // these numbers.
    std::uint32_t address = 54 + 21 * std::uint32_t(source.size());
    std::uint32_t size = address;
    for (const QByteArray& r : records)
        size += std::uint32_t(r.size());
    TByteWriter f;
    f.bytes(name16("DibCharacter"));
    // Version 3 in the upper half of the number.
    f.u32(3u << 16);
    f.bytes(name16("Gardener"));
    f.u32(size);
    f.i32(kWidth);
    f.i32(kHeight);
    f.u32(0);
    f.u16(std::uint16_t(source.size()));
    for (std::size_t i = 0; i < source.size(); ++i) {
        f.bytes(name16(source[i].Name));
        f.u32(address);
        f.u8(source[i].Returnable ? 1 : 0);
        // The records follow in the same order without gaps, so the next one starts where this one
        // ends.
        address += std::uint32_t(records[i].size());
    }
    for (const QByteArray& r : records)
        f.bytes(r);
    return f.take();
}

bool WriteDemoCharacter(const QString& data, QStringList& made, QString& error)
{
    const QString path = data + QStringLiteral("/Gardener.chr");
    if (const Result<void> saved = SaveWholeFile(path, DemoCharacterFile()); !saved) {
        error = saved.error().Text;
        return false;
    }
    made << path;
    return true;
}
