// The DEX picture on screen: placement at the corner and centred, stretched and mirrored images,
// its opacity, the frame index, and an image list that changes or goes away.
#include "controls/DexPicture.h"

#include "UiTestSupport.h"

#include "controls/DEXImage.h"
#include "imaging/DibObject.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

// w x h pixels: the left half red, the right half blue.
std::unique_ptr<TDibObject> Halves(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    QPainter p(&image);
    p.fillRect(w / 2, 0, w - w / 2, h, Qt::blue);
    p.end();
    auto dib = std::make_unique<TDibObject>();
    dib->AssignBitmap(image);
    return dib;
}

std::unique_ptr<TDibObject> Solid(int w, int h, const QColor& c)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(c);
    auto dib = std::make_unique<TDibObject>();
    dib->AssignBitmap(image);
    return dib;
}

bool Near(const QColor& a, const QColor& b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// A white window with the picture at (10, 10).
class DexPictureOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host.resize(200, 120);
        Host.setAutoFillBackground(true);
        QPalette pal = Host.palette();
        pal.setColor(QPalette::Window, Qt::white);
        Host.setPalette(pal);
        Picture = new TDexPicture(&Host);
        Picture->SetBounds(10, 10, 60, 40);
        Picture->SetPicture(&List);
        ASSERT_TRUE(ShowAndActivate(&Host));
    }
    QColor At(const QString& shotName, QPointF local)
    {
        const QImage shot = Host.grab().toImage();
        SaveShot(shot, shotName);
        const double dpr = shot.devicePixelRatio();
        return shot.pixelColor(int((local.x() + 10) * dpr), int((local.y() + 10) * dpr));
    }

    TDEXImage List;
    QWidget Host;
    TDexPicture* Picture { nullptr };
};

} // namespace

TEST_F(DexPictureOnScreen, PlacementStretchAndMirroring)
{
    const auto halves = Halves(20, 10);
    List.AssignDib(halves.get());
    struct Case {
        const char* name;
        bool center;
        bool stretch;
        bool flipX;
        bool flipY;
        // Local points and the colours expected there.
        QPointF points[3];
        QColor colors[3];
    };
    const Case cases[] = {
        { "at the corner", false, false, false, false, { { 5, 5 }, { 15, 5 }, { 25, 5 } },
            { Qt::red, Qt::blue, Qt::white } },
        { "mirrored at the corner", false, false, true, false, { { 5, 5 }, { 15, 5 }, { 5, 15 } },
            { Qt::blue, Qt::red, Qt::white } },
        { "centred", true, false, false, false, { { 25, 20 }, { 35, 20 }, { 15, 20 } },
            { Qt::red, Qt::blue, Qt::white } },
        { "stretched", false, true, false, false, { { 5, 35 }, { 55, 5 }, { 25, 20 } },
            { Qt::red, Qt::blue, Qt::red } },
        { "stretched and mirrored within its own rectangle", false, true, true, false,
            { { 5, 35 }, { 55, 5 }, { 35, 20 } }, { Qt::blue, Qt::red, Qt::red } },
        { "upside down keeps the halves", false, true, false, true, { { 5, 5 }, { 55, 35 }, { 5, 35 } },
            { Qt::red, Qt::blue, Qt::red } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture->SetCenter(c.center);
        Picture->SetStretch(c.stretch);
        Picture->SetFlipX(c.flipX);
        Picture->SetFlipY(c.flipY);
        const QString shot = QStringLiteral("dexpicture-%1").arg(QString::fromLatin1(c.name).replace(' ', '-'));
        for (int i = 0; i < 3; ++i) {
            const QColor got = At(shot, c.points[i]);
            EXPECT_TRUE(Near(got, c.colors[i])) << i << " " << got.name().toStdString();
        }
    }
}

TEST_F(DexPictureOnScreen, OpacityFrameIndexAndAChangingList)
{
    const auto cells = Halves(20, 10); // two cells of 10 x 10 once Count is 2
    List.SetCount(2);
    List.AssignDib(cells.get());
    EXPECT_TRUE(Near(At(QStringLiteral("dexpicture-cell0"), { 5, 5 }), Qt::red));
    Picture->SetFrameIndex(1);
    EXPECT_TRUE(Near(At(QStringLiteral("dexpicture-cell1"), { 5, 5 }), Qt::blue));
    Picture->SetFrameIndex(-4);
    EXPECT_EQ(Picture->FrameIndex(), 0);

    Picture->SetOpacity(0.5f);
    EXPECT_TRUE(Near(At(QStringLiteral("dexpicture-half"), { 5, 5 }), QColor(255, 128, 128)));
    Picture->SetOpacity(1.0f);

    // The picture draws from its list each time it paints: the next paint shows the new image.
    const auto green = Solid(30, 10, Qt::green);
    List.SetCount(1);
    List.AssignDib(green.get());
    EXPECT_TRUE(Near(At(QStringLiteral("dexpicture-changed"), { 25, 5 }), Qt::green));

    {
        auto gone = std::make_unique<TDEXImage>();
        gone->AssignDib(green.get());
        Picture->SetPicture(gone.get());
    }
    EXPECT_EQ(Picture->Picture(), nullptr) << "a list that goes is forgotten";
    EXPECT_TRUE(Near(At(QStringLiteral("dexpicture-gone"), { 5, 5 }), Qt::white));
}
