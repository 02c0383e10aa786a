/*
 * Checks a numeric spin box in two ways: directly on the object for its defaults and limits, and
 * on a shown window for clicks, typing and painting. The on-screen tests share a fixture that puts
 * the box on a white window and counts two kinds of event, those for a value being typed and those
 * for a settled change. Mouse clicks go through the window, so points local to the box are first
 * moved by its place there. Painting is judged by exact pixel colours, and a last test draws the
 * same background into a bare image without any window.
 */
#include "controls/AdvSpinBox.h"

#include "UiTestSupport.h"

#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Gives the pixel as 0xAARRGGBB, the form of the constants it is compared with. The point is in
// logical units: at a ratio of 2, (94, 39) reads the pixel (188, 78).
std::uint32_t RgbAt(const QImage& image, QPointF logical)
{
    const double dpr = image.devicePixelRatio();
    return image.pixelColor(int(logical.x() * dpr), int(logical.y() * dpr)).rgba();
}

// A white window with an 85 x 30 spin box at (10, 10), counting its change events.
class SpinBoxOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host.resize(200, 100);
        Host.setAutoFillBackground(true);
        QPalette pal = Host.palette();
        pal.setColor(QPalette::Window, Qt::white);
        Host.setPalette(pal);
        Box = new TAdvSpinBox(&Host);
        Box->setGeometry(10, 10, 85, 30);
        Box->OnChange = [this](TAdvSpinBox*) { ++Changes; };
        Box->OnChangeTracking = [this](TAdvSpinBox*) { ++Tracking; };
        ASSERT_TRUE(ShowAndActivate(&Host));
    }
    QWindow* Window() { return Host.windowHandle(); }
    // Mouse events take whole points, so the result is rounded. The fixed (10, 10) has to match
    // the geometry given in SetUp.
    QPoint At(QPointF local) { return (local + QPointF(10, 10)).toPoint(); }
    // The window point of a local point, unrounded, for reading pixels.
    static QPointF In(QPointF local) { return local + QPointF(10, 10); }
    QImage Shot(const QString& name)
    {
        const QImage shot = Host.grab().toImage();
        SaveShot(shot, name);
        return shot;
    }

    QWidget Host;
    TAdvSpinBox* Box { nullptr };
    int Changes { 0 };
    int Tracking { 0 };
};

} // namespace

TEST(AdvSpinBox, StartsAsTheFrameworksSpinBox)
{
    TAdvSpinBox box;
    EXPECT_EQ(box.Min(), 0.0);
    EXPECT_EQ(box.Max(), 100.0);
    EXPECT_EQ(box.Value(), 0.0);
    EXPECT_EQ(box.Increment(), 1.0);
    EXPECT_EQ(box.ValueType(), TNumValueType::Integer);
    EXPECT_EQ(box.Fill().color().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(box.Stroke().color().rgba(), 0xFF000000u);
    EXPECT_EQ(box.Stroke().widthF(), 1.0);
    EXPECT_EQ(box.XRadius(), 0.0f);
    EXPECT_EQ(box.Corners(), AllCorners);
    EXPECT_EQ(box.CornerType(), TCornerType::Round);
}

TEST(AdvSpinBox, ValueStaysWithinItsLimits)
{
    struct Case {
        const char* name;
        TNumValueType type;
        double set;
        double expected;
    };
    const Case cases[] = {
        { "above the maximum", TNumValueType::Integer, 300, 255 },
        { "below the minimum", TNumValueType::Integer, -5, 0 },
        { "whole numbers round", TNumValueType::Integer, 41.6, 42 },
        { "decimals keep two digits", TNumValueType::Float, 41.616, 41.62 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TAdvSpinBox box;
        box.SetValueType(c.type);
        // The limit has to be raised before the value is set: with the default maximum of 100, the
        // 300 of the first case would end at 100 instead of 255.
        box.SetMax(255);
        box.SetValue(c.set);
        EXPECT_DOUBLE_EQ(box.Value(), c.expected);
    }
    TAdvSpinBox box;
    box.SetValue(50);
    box.SetMin(60);
    EXPECT_EQ(box.Value(), 60.0) << "a new minimum pulls the value up";
    // The three numbers are kept in order by moving the others: with minimum and value both at 60,
    // a maximum of 20 takes the minimum down to 20 and the value with it.
    box.SetMax(20);
    EXPECT_EQ(box.Min(), 20.0) << "a maximum below the minimum moves it";
    EXPECT_EQ(box.Value(), 20.0);
}

TEST_F(SpinBoxOnScreen, ButtonsStepByTheIncrementUpToTheLimits)
{
    Box->SetMax(12);
    Box->SetIncrement(5);
    Box->SetValue(4);
    // Setting the value from code counts as a change too, so the clicks below count on from 1.
    EXPECT_EQ(Changes, 1);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(Box->PlusButtonRect().center()));
    EXPECT_EQ(Box->Value(), 9.0);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(Box->PlusButtonRect().center()));
    EXPECT_EQ(Box->Value(), 12.0) << "the step stops at the maximum";
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(Box->PlusButtonRect().center()));
    EXPECT_EQ(Box->Value(), 12.0);
    // Setting 4, then the steps to 9 and 12, make three. The third click on plus found the value
    // at its maximum already and raised no event.
    EXPECT_EQ(Changes, 3);
    // The step down starts from the value reached, not from the one the last full step would have
    // given: 12 - 5 = 7.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(Box->MinusButtonRect().center()));
    EXPECT_EQ(Box->Value(), 7.0);
    EXPECT_EQ(Changes, 4);
    EXPECT_EQ(Box->text(), QStringLiteral("7"));
}

TEST_F(SpinBoxOnScreen, TypingTracksAtOnceAndChangesOnReturn)
{
    Box->SetMax(255);
    QLineEdit* edit = Box->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    Box->setFocus();
    // The typed digits have to replace the text that is there, or they would be joined to it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("42"));
    EXPECT_EQ(Box->Value(), 42.0);
    EXPECT_EQ(Tracking, 2) << "4, then 42";
    EXPECT_EQ(Changes, 0);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Changes, 1);
    // A step by key settles at once: it raises the change event without waiting for Return.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(Box->Value(), 43.0);
    EXPECT_EQ(Changes, 2);
}

TEST_F(SpinBoxOnScreen, PaintsItsOwnBackground)
{
    Box->SetFill(QColor(0xFF, 0, 0));
    Box->SetStroke(QPen(QBrush(QColor(0, 0, 0xFF)), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    QImage shot = Shot(QStringLiteral("spinbox-square"));
    // The outline is 2 wide and lies wholly inside, so the points at 0.5 and 1.5 are both blue, 3
    // is already fill, and the point one pixel outside stays white.
    EXPECT_EQ(RgbAt(shot, In({ 0.5, 0.5 })), 0xFF0000FFu) << "the outline lies inside the box";
    EXPECT_EQ(RgbAt(shot, In({ 1.5, 15 })), 0xFF0000FFu);
    EXPECT_EQ(RgbAt(shot, In({ 3, 3 })), 0xFFFF0000u) << "the fill";
    EXPECT_EQ(RgbAt(shot, In({ 60, 4 })), 0xFFFF0000u) << "the fill shows through the text field";
    EXPECT_EQ(RgbAt(shot, In({ -1, 15 })), 0xFFFFFFFFu) << "outside";

    Box->SetXRadius(10);
    Box->SetYRadius(10);
    // Just one corner takes the radius of 10, so the points at the top left and bottom right must
    // still show the outline, while the one at the top right falls outside the arc.
    Box->SetCorners(TCorner::TopRight);
    shot = Shot(QStringLiteral("spinbox-rounded"));
    EXPECT_EQ(RgbAt(shot, In({ 84, 0.5 })), 0xFFFFFFFFu) << "the rounded corner is cut";
    EXPECT_EQ(RgbAt(shot, In({ 0.5, 0.5 })), 0xFF0000FFu) << "the square corners stay";
    EXPECT_EQ(RgbAt(shot, In({ 84, 29 })), 0xFF0000FFu);

    // The white read below is the window behind the box, so the box must not lay down a background
    // of its own when both brush and pen are off.
    Box->SetFill(Qt::NoBrush);
    Box->SetStroke(QPen(Qt::NoPen));
    shot = Shot(QStringLiteral("spinbox-none"));
    EXPECT_EQ(RgbAt(shot, In({ 3, 3 })), 0xFFFFFFFFu) << "nothing of kind none is drawn";
    EXPECT_EQ(RgbAt(shot, In({ 0.5, 0.5 })), 0xFFFFFFFFu);
}

TEST(AdvSpinBox, CustomBackgroundPaintDrawsAnyRectangleLikeTheBox)
{
    TAdvSpinBox box;
    box.SetFill(QColor(0, 0x80, 0));
    box.SetStroke(QPen(QColor(0, 0, 0), 4));
    box.SetXRadius(6);
    box.SetYRadius(6);
    box.SetCornerType(TCornerType::Bevel);
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The box lends its fill, stroke and corners, but the rectangle comes from the caller:
        // here x 10 to 50 and y 10 to 30. The outline covers y 10 to 14, so 11 is black and 9
        // untouched, and the bevel of 6 cuts off (10.5, 10.5).
        TAdvSpinBox::CustomBackgroundPaint(painter, QRectF(10, 10, 40, 20), &box);
    }
    SaveShot(image, QStringLiteral("spinbox-custom-background"));
    EXPECT_EQ(RgbAt(image, { 30, 20 }), 0xFF008000u);
    EXPECT_EQ(RgbAt(image, { 30, 11 }), 0xFF000000u) << "a 4-wide outline inside the rectangle";
    EXPECT_EQ(RgbAt(image, { 30, 9 }), 0xFFFFFFFFu);
    EXPECT_EQ(RgbAt(image, { 10.5, 10.5 }), 0xFFFFFFFFu) << "the bevel cuts the corner";
}
