// A widget's painter reaches the image it draws on, with the widget's place and bounds, whether
// the widget is drawn into a picture or through another widget's painter.
#include "imaging/DirectTarget.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Marks the pixel (2, 3) of itself through the target its painter gives, and keeps that target.
class TMarker : public QWidget {
public:
    using QWidget::QWidget;
    TDirectTarget Seen;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Seen = TDirectTarget::Of(painter);
        if (Seen && Seen.Clip.contains(Seen.Dx + 2, Seen.Dy + 3))
            Seen.Bits[(Seen.Dy + 3) * Seen.Stride + Seen.Dx + 2] = 0xFFFF0000u;
    }
};

// Draws its children through its own painter, as a picture of a tile does.
class TSharing : public QWidget {
public:
    explicit TSharing(QWidget* child) : FChild(child) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.translate(5, 4);
        FChild->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }

private:
    QWidget* FChild;
};

QImage Blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

TEST(DirectTarget, AWidgetPainterReachesTheImageBehindIt)
{
    QWidget parent;
    parent.resize(60, 40);
    auto* marker = new TMarker(&parent);
    marker->setGeometry(13, 7, 20, 10);
    QImage image = Blank(parent.size());
    parent.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    ASSERT_TRUE(marker->Seen);
    EXPECT_EQ(image.pixel(15, 10), 0xFFFF0000u);
    EXPECT_TRUE(QRect(13, 7, 20, 10).contains(marker->Seen.Clip)) << "the marker's bounds";

    // Through a painter that another widget's paint shares, moved by that painter.
    QWidget holder;
    auto* inner = new QWidget(&holder);
    inner->setGeometry(0, 0, 40, 30);
    auto* shared = new TMarker(inner);
    shared->setGeometry(6, 2, 20, 10);
    TSharing host(inner);
    host.resize(60, 40);
    image = Blank(host.size());
    host.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    ASSERT_TRUE(shared->Seen);
    EXPECT_EQ(image.pixel(5 + 6 + 2, 4 + 2 + 3), 0xFFFF0000u);
    EXPECT_TRUE(QRect(11, 6, 20, 10).contains(shared->Seen.Clip));
}
