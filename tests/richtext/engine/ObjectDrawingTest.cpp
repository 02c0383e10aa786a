#include "ObjectTestSupport.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Counts pixels in r (device pixels) whose colour is near c.
int CountNear(const QImage& image, const QRect& r, QColor c, int tolerance = 40)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) <= tolerance)
                ++n;
        }
    return n;
}

QRect Device(const TIntRect& r, float s)
{
    return QRect(int(r.Left * s), int(r.Top * s), int((r.Right - r.Left) * s), int((r.Bottom - r.Top) * s));
}

class ObjectDrawing : public ::testing::TestWithParam<float> { };

// Each kind drawn where the line painter and the floating pass would put it, at the document's
// scale.
TEST_P(ObjectDrawing, EveryKindDrawsItself)
{
    const float s = GetParam();
    InstallGlyphTable();
    auto doc = NewDocument(QRectF(0, 0, 420, 260));
    doc->SetScale(s);
    AddEveryKind(*doc);
    TEditorObjects& list = doc->Objects();
    TObjectItem* caption = list.FindObjectByID(4);
    TObjectItem* box = list.FindObjectByID(5);
    TObjectItem* line = list.FindObjectByID(6);
    caption->Info.oiPosition = 10;
    box->Info.oiPosition = 120;
    box->Info.oiLayout = 1;
    line->Info.oiPosition = 200;

    QImage image(int(420 * s), int(260 * s), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    const int baseLine = 80;
    int x = 120;
    for (std::uint8_t id : { 1, 2, 3 }) {
        TObjectItem* obj = list.FindObjectByID(id);
        obj->DrawObject(p, x, baseLine, false);
        x += obj->Width() + 12;
    }
    list.DrawFloatedObjectAt(p);
    p.end();
    SaveShot(image, QStringLiteral("document-objects-x%1").arg(s));

    // The picture: red on its left half, blue on its right.
    const TIntRect pic = list.FindObjectByID(1)->ObjectRect();
    EXPECT_EQ(pic, (TIntRect { 120, 50, 160, 80 }));
    EXPECT_EQ(QColor(image.pixel(int(125 * s), int(60 * s))), QColor(200, 30, 30));
    EXPECT_EQ(QColor(image.pixel(int(155 * s), int(60 * s))), QColor(30, 30, 200));
    // The speaker: its dark slate ink inside its icon, which stands 4 pixels below the base line.
    const TIntRect speaker = list.FindObjectByID(2)->ObjectRect();
    EXPECT_GT(CountNear(image, Device({ speaker.Left, speaker.Top + 4, speaker.Right, speaker.Bottom + 4 }, s), QColor(0x2B, 0x38, 0x48)),
        int(20 * s * s));
    // The equation: dark glyphs inside its rectangle, none above it.
    const TIntRect eq = list.FindObjectByID(3)->ObjectRect();
    EXPECT_GT(CountNear(image, Device(eq, s), Qt::black, 120), int(15 * s * s));
    EXPECT_EQ(CountNear(image, QRect(int(eq.Left * s), 0, int((eq.Right - eq.Left) * s), int((eq.Top - 8) * s)), Qt::black, 120), 0);
    // The caption: its letter in its colour on its background, at the left margin.
    const TIntRect cap = caption->ObjectRect();
    EXPECT_EQ(cap.Left, 3);
    EXPECT_GT(CountNear(image, Device(cap, s), QColor(0xC0, 0x60, 0x20)), int(30 * s * s));
    EXPECT_GT(CountNear(image, Device(cap, s), QColor(0xF0, 0xF0, 0xF0), 6), int(20 * s * s));
    // The text box against the right edge: its fill, its frame and its text.
    const TIntRect tb = box->ObjectRect();
    EXPECT_EQ(tb.Right, 420 - 3);
    EXPECT_EQ(QColor(image.pixel(int((tb.Left + 4) * s), int((tb.Bottom - 4) * s))), QColor(0xFF, 0xFF, 0xE0));
    EXPECT_GT(CountNear(image, QRect(int(tb.Left * s), int(tb.Top * s), int(160 * s), int(s)), QColor(0x00, 0x40, 0x80)),
        int(100 * s));
    EXPECT_GT(CountNear(image, Device({ tb.Left + 16, tb.Top + 8, tb.Right - 16, tb.Bottom - 8 }, s), Qt::black, 200), int(10 * s * s));
    // The drawing: its line, in its blue.
    EXPECT_GT(CountNear(image, Device(line->ObjectRect(), s), QColor(0xC0, 0, 0), 80), int(100 * s));
}

INSTANTIATE_TEST_SUITE_P(AtScale, ObjectDrawing, ::testing::Values(1.0f, 2.0f),
    [](const ::testing::TestParamInfo<float>& info) { return "x" + std::to_string(int(info.param)); });

TEST(ObjectDrawingModes, HiddenAndDarkPictures)
{
    auto doc = NewDocument();
    doc->SetScale(1);
    TObjectInfo rec;
    rec.oiAutoDark = true;
    TImageObj pic(doc.get(), 1, rec, BytesOf(PictureFile(20, 10)));
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    pic.SetDarkMode(true);
    pic.DrawObject(p, 0, 10, false);
    EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(55, 225, 225)) << "inverted in dark mode";
    pic.ShowContent = false;
    pic.DrawObject(p, 20, 10, false);
    EXPECT_EQ(QColor(image.pixel(22, 2)), QColor(128, 0, 0)) << "a hidden picture is a dark red box";
}

TEST(ObjectDrawingModes, SoundShowsOnAndOff)
{
    auto doc = NewDocument();
    doc->SetScale(2);
    TSoundObject sound(doc.get(), 1, TObjectInfo {}, BytesOf(QByteArray("x")));
    QImage off(56, 56, QImage::Format_ARGB32_Premultiplied);
    off.fill(Qt::white);
    QImage on = off;
    QPainter(&off).end();
    {
        QPainter p(&off);
        sound.DrawObject(p, 0, 24, false);
    }
    sound.OnClick(0, 0);
    {
        QPainter p(&on);
        sound.DrawObject(p, 0, 24, false);
        for (int i = 0; i < 6; ++i)
            sound.Action(p);
    }
    EXPECT_EQ(sound.CurrentFrame, 3);
    EXPECT_GT(CountNear(on, on.rect(), QColor(0x1E, 0x6F, 0xD9)), 500) << "the lit speaker";
    EXPECT_EQ(CountNear(off, off.rect(), QColor(0x1E, 0x6F, 0xD9)), 0);
}

} // namespace
