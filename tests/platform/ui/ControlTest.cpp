/*
 * Checks TControl on Qt windows: bounds and rounding, hit testing, mouse capture, clicks, focus,
 * keys, opacity, coordinates and painting. TDisc counts the calls its overrides get and THost
 * counts what is passed on to it, so a test sends input and reads from the two which one received
 * it. TDisc's mouse overrides call the TControl versions, so the framework's own handling, such as
 * taking the focus, still runs. The last test shows no window: it paints a tree of controls
 * directly and compares it with Qt's render().
 */
#include "platform/ui/Control.h"

#include "platform/ui/Screen.h"

#include "UiTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A painted disc that is its own hit-test shape: presses in the corners of its box are not its own.
class TDisc : public TControl {
public:
    using TControl::TControl;

    QColor Fill { Qt::red };
    int Downs { 0 };
    int Ups { 0 };
    int Clicks { 0 };
    int DblClicks { 0 };
    TShiftState LastShift;
    QPointF LastDown;
    // Taken just before and just after TControl::MouseDown, so together they show that focus moves
    // inside that call.
    bool FocusedBeforeFramework { false };
    bool FocusedAfterFramework { false };

    bool PointInObject(const QPointF& p) const override
    {
        const QRectF r = LocalRect();
        // Offsets in units of the half axes, so the outline lies at distance 1. In the fixture's
        // 60 by 40 box, local (2, 2) gives -28/30 and -18/20, and 0.87 + 0.81 is over 1: a miss.
        const double dx = (p.x() - r.center().x()) / (r.width() / 2);
        const double dy = (p.y() - r.center().y()) / (r.height() / 2);
        return dx * dx + dy * dy <= 1.0;
    }

protected:
    void Paint(QPainter& painter) override
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Fill);
        painter.drawEllipse(LocalRect());
    }
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override
    {
        ++Downs;
        LastShift = shift;
        LastDown = QPointF(x, y);
        FocusedBeforeFramework = IsFocused();
        TControl::MouseDown(button, shift, x, y);
        FocusedAfterFramework = IsFocused();
    }
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override
    {
        ++Ups;
        TControl::MouseUp(button, shift, x, y);
    }
    void Click() override
    {
        ++Clicks;
        TControl::Click();
    }
    void DblClick() override
    {
        ++DblClicks;
        TControl::DblClick();
    }
};

// A white window that counts what reaches it.
class THost : public QWidget {
public:
    THost()
    {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        resize(200, 150);
    }
    int Presses { 0 };
    int Keys { 0 };

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        ++Presses;
        // Accepting ends the event here; Presses and Keys then count what the control passed on.
        e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        ++Keys;
        e->accept();
    }
};

QColor PixelAt(const QImage& image, QPointF logical)
{
    // A grab holds device pixels: at a scale of 1.5 the logical point (70, 50) is pixel (105, 75).
    const double dpr = image.devicePixelRatio();
    return image.pixelColor(int(logical.x() * dpr), int(logical.y() * dpr));
}

bool Near(const QColor& c, int r, int g, int b, int tolerance = 2)
{
    // Channel by channel, because rounding in blending and scaling may shift a value by a step or
    // two.
    return std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance && std::abs(c.blue() - b) <= tolerance;
}

class ControlOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Made before the window is shown, so it is shown along with it; a child added later needs
        // its own show(). Host owns it and deletes it.
        Disc = new TDisc(&Host);
        Disc->SetBounds(40.5f, 30.0f, 60.0f, 40.0f);
        ASSERT_TRUE(ShowAndActivate(&Host));
    }
    QWindow* Window() { return Host.windowHandle(); }

    THost Host;
    TDisc* Disc { nullptr };
};

} // namespace

TEST(ControlBounds, GeometryIsBoundsRoundedHalfToEven)
{
    struct Case {
        const char* name;
        QRectF bounds;
        QRect geometry;
    };
    // Position and size are each rounded on their own, not the far edge: 10.5 and 40.5 give 10 and
    // 40. A half goes to the even number, so 31.5 gives 32, and a negative width becomes 0.
    const Case cases[] = {
        { "halves go to the even neighbour", { 10.5, 20.5, 40.5, 31.5 }, { 10, 20, 40, 32 } },
        { "other fractions to the nearest", { 11.4999, 0.51, 12.75, 13.25 }, { 11, 1, 13, 13 } },
        { "negative position, negative size", { -2.5, -1.5, -3.0, 5.0 }, { -2, -2, 0, 5 } },
    };
    THost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TControl control(&host);
        control.SetBounds(c.bounds);
        EXPECT_EQ(control.geometry(), c.geometry);
        EXPECT_FLOAT_EQ(control.Position().x(), float(c.bounds.x()));
        EXPECT_FLOAT_EQ(control.Width(), float(std::max(0.0, c.bounds.width())));
    }
}

TEST(ControlBounds, GeometrySetFromOutsideIsTakenBack)
{
    THost host;
    TControl control(&host);
    control.SetBounds(1.25f, 2.25f, 10.25f, 20.25f);
    // Qt's own resize, past SetBounds. It changes the size alone and x stays at 1, so the exact
    // 1.25 survives; the move below replaces both coordinates with whole numbers.
    control.resize(30, 40);
    EXPECT_FLOAT_EQ(control.Width(), 30.0f);
    EXPECT_FLOAT_EQ(control.Height(), 40.0f);
    EXPECT_FLOAT_EQ(control.Position().x(), 1.25f) << "an unchanged position keeps its fraction";
    control.move(5, 6);
    EXPECT_EQ(control.BoundsRect(), QRectF(5, 6, 30, 40));
}

TEST_F(ControlOnScreen, PaintsAtTheScreenScale)
{
    EXPECT_DOUBLE_EQ(Host.devicePixelRatio(), ExpectedScale());
    EXPECT_FLOAT_EQ(GlobalScreenScale(), float(ExpectedScale()));
    // 40.5 rounds to the even 40; the pixel positions and local coordinates in these tests count
    // from there.
    EXPECT_EQ(Disc->geometry(), QRect(40, 30, 60, 40));

    const QImage shot = Host.grab().toImage();
    SaveShot(shot, QStringLiteral("control-disc-x%1").arg(ExpectedScale()));
    EXPECT_EQ(shot.width(), int(200 * ExpectedScale()));
    EXPECT_TRUE(Near(PixelAt(shot, { 70, 50 }), 255, 0, 0)) << "the disc's centre";
    EXPECT_TRUE(Near(PixelAt(shot, { 41, 31 }), 255, 255, 255)) << "a corner of its box";
    EXPECT_TRUE(Near(PixelAt(shot, { 20, 20 }), 255, 255, 255)) << "outside";
}

TEST_F(ControlOnScreen, ClickInsideTheShapeIsTheControls)
{
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(70, 50));
    EXPECT_EQ(Disc->Downs, 1);
    EXPECT_EQ(Disc->Clicks, 1);
    EXPECT_EQ(Disc->LastDown, QPointF(30, 20)) << "local coordinates";
    EXPECT_TRUE(Disc->LastShift.testFlag(TShiftFlag::Left));
    EXPECT_EQ(Host.Presses, 0);
}

TEST_F(ControlOnScreen, PressOutsideTheShapeGoesToTheParent)
{
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(42, 32));
    EXPECT_EQ(Disc->Downs, 0);
    EXPECT_EQ(Disc->Clicks, 0);
    EXPECT_EQ(Host.Presses, 1);
}

TEST_F(ControlOnScreen, WithoutHitTestEverythingGoesThrough)
{
    Disc->SetHitTest(false);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(70, 50));
    EXPECT_EQ(Disc->Downs, 0);
    EXPECT_EQ(Host.Presses, 1);
}

TEST_F(ControlOnScreen, PressCapturesTheMouseUntilRelease)
{
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(70, 50));
    EXPECT_TRUE(Disc->IsPressed());
    EXPECT_TRUE(Disc->IsCaptured());
    // The release happens far off the disc, over the host, and reaches the disc only through the
    // capture the press set up.
    QTest::mouseMove(Window(), QPoint(180, 140));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(180, 140));
    EXPECT_EQ(Disc->Ups, 1) << "the release outside still reaches the control";
    EXPECT_EQ(Disc->Clicks, 0) << "a release outside is no click";
    EXPECT_FALSE(Disc->IsPressed());
    EXPECT_FALSE(Disc->IsCaptured());
    EXPECT_EQ(Host.Presses, 0);

    Disc->Capture();
    EXPECT_TRUE(Disc->IsCaptured());
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(180, 140), 500);
    EXPECT_EQ(Disc->Downs, 2) << "a captured control hears presses outside it";
    EXPECT_EQ(Disc->Clicks, 0);
    Disc->ReleaseCapture();
    EXPECT_FALSE(Disc->IsCaptured());
    // The half second sets this press apart from the click just made at the same point, which
    // could otherwise pair up as a double click.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(180, 140), 500);
    EXPECT_EQ(Host.Presses, 1);
}

TEST_F(ControlOnScreen, DoubleClickIsOneClickAndOneDoubleClick)
{
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, QPoint(70, 50));
    EXPECT_EQ(Disc->Downs, 2);
    EXPECT_TRUE(Disc->LastShift.testFlag(TShiftFlag::Double));
    EXPECT_EQ(Disc->DblClicks, 1);
    EXPECT_EQ(Disc->Clicks, 1) << "the second press of a double click makes no click";
}

// The sequence Qt sends for the second press when it hands the widget both the press and the
// double click that follows it, with one time stamp.
TEST_F(ControlOnScreen, ADoubleClickAfterItsPressPressesOnce)
{
    // Local to the disc, as sendEvent hands the event straight to it, without the window's own
    // mouse delivery.
    const QPointF at = Disc->mapFrom(&Host, QPointF(70, 50));
    const auto send = [&](QEvent::Type type, quint64 time) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, Disc->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        e.setTimestamp(time);
        QApplication::sendEvent(Disc, &e);
    };
    send(QEvent::MouseButtonPress, 1000);
    send(QEvent::MouseButtonRelease, 1050);
    send(QEvent::MouseButtonPress, 1100);
    // Shares the time stamp of the press above: one physical press, so Downs must be 2 and not 3.
    send(QEvent::MouseButtonDblClick, 1100);
    send(QEvent::MouseButtonRelease, 1150);
    EXPECT_EQ(Disc->Downs, 2) << "one per press";
    EXPECT_EQ(Disc->DblClicks, 1);
    EXPECT_EQ(Disc->Clicks, 1) << "the second press of a double click makes no click";
}

TEST_F(ControlOnScreen, FocusComesWithTheFrameworksPressHandler)
{
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(70, 50));
    EXPECT_FALSE(Disc->FocusedAfterFramework) << "not focusable";

    Disc->SetCanFocus(true);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(70, 50), 500);
    EXPECT_FALSE(Disc->FocusedBeforeFramework);
    EXPECT_TRUE(Disc->FocusedAfterFramework);
}

TEST_F(ControlOnScreen, UnhandledKeysGoOnToTheParent)
{
    Disc->SetCanFocus(true);
    Disc->setFocus();
    int seen = 0;
    // The key and its character come by reference. Clearing both tells the control that the key is
    // used up; B is left as it was and goes on to the host.
    Disc->OnKeyDown = [&seen](TControl*, int& key, QChar& keyChar, TShiftState) {
        ++seen;
        if (keyChar == QLatin1Char('a')) {
            key = 0;
            keyChar = QChar();
        }
    };
    QTest::keyClick(Disc, Qt::Key_A);
    QTest::keyClick(Disc, Qt::Key_B);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(Host.Keys, 1) << "only the key the control left";
}

TEST_F(ControlOnScreen, OwnPaintingUsesTheAbsoluteOpacity)
{
    auto* outer = new TControl(&Host);
    outer->SetBounds(100, 60, 90, 80);
    auto* inner = new TDisc(outer);
    inner->SetBounds(10, 10, 60, 60);
    inner->show();
    outer->show();
    outer->SetOpacity(0.5f);
    inner->SetOpacity(0.5f);
    EXPECT_FLOAT_EQ(inner->AbsoluteOpacity(), 0.25f);

    QImage shot = Host.grab().toImage();
    SaveShot(shot, QStringLiteral("control-opacity-x%1").arg(ExpectedScale()));
    // (140, 100) is the inner disc's centre: 100 + 10 + 30 and 60 + 10 + 30. A quarter of red
    // leaves green and blue at 255 * 0.75 = 191.
    EXPECT_TRUE(Near(PixelAt(shot, { 140, 100 }), 255, 191, 191, 3)) << "red at a quarter over white";

    outer->setEnabled(false);
    EXPECT_FLOAT_EQ(outer->AbsoluteOpacity(), 0.5f * 0.6f);
    // Disabling outer disables inner as well, yet 0.6 enters once: 0.15, not 0.25 * 0.6 * 0.6 =
    // 0.09.
    EXPECT_FLOAT_EQ(inner->AbsoluteOpacity(), 0.25f * 0.6f) << "a disabled branch dims once";
}

TEST_F(ControlOnScreen, CoordinatesMapThroughTheParents)
{
    auto* inner = new TControl(Disc);
    inner->SetBounds(5, 6, 10, 10);
    const QPointF p(1.5, 2.5);
    // Adds up the whole-pixel corners, 40 and not 40.5 for the disc: 46.5 and 38.5, the point
    // mapped by the host below.
    EXPECT_EQ(inner->LocalToAbsolute(p), QPointF(40 + 5 + 1.5, 30 + 6 + 2.5));
    EXPECT_EQ(inner->AbsoluteToLocal(inner->LocalToAbsolute(p)), p);
    EXPECT_EQ(inner->ScreenToLocal(inner->LocalToScreen(p)), p);
    EXPECT_EQ(inner->LocalToScreen(p), QPointF(Host.mapToGlobal(QPointF(46.5, 38.5))));
}

TEST(ControlUpdate, UpdatesNestAndReachTheChildren)
{
    TControl outer;
    auto* child = new TControl(&outer);
    outer.BeginUpdate();
    // Two begins need two ends: the first end leaves both outer and its child updating.
    outer.BeginUpdate();
    EXPECT_TRUE(child->IsUpdating());
    outer.EndUpdate();
    EXPECT_TRUE(outer.IsUpdating());
    EXPECT_TRUE(child->IsUpdating());
    outer.EndUpdate();
    EXPECT_FALSE(outer.IsUpdating());
    EXPECT_FALSE(child->IsUpdating());
    outer.EndUpdate();
    EXPECT_FALSE(outer.IsUpdating()) << "an unmatched end changes nothing";
}

namespace {

// Paints a band half as large as the size its last resize event gave it: Qt holds that event back
// from a widget that was never shown.
class TSizedBand : public TControl {
public:
    using TControl::TControl;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        TControl::resizeEvent(event);
        // The only place FBand is set, so the painted band shows whether the event came before
        // painting, and with which size.
        FBand = event->size();
    }
    void Paint(QPainter& painter) override { painter.fillRect(QRect(QPoint(), FBand / 2), Qt::darkGreen); }

private:
    QSize FBand;
};

} // namespace

// A tree that was never shown, painted straight, looks as render() draws it: each child clipped to
// its parent, at its opacity, over its own background, a hidden child left out, a plain widget
// drawn, and a control sized while hidden laid out for its size.
TEST(ControlTree, PaintedStraightItLooksAsRendered)
{
    const auto fillWith = [](QWidget* w, QColor colour) {
        w->setAutoFillBackground(true);
        QPalette look = w->palette();
        look.setColor(QPalette::Window, colour);
        w->setPalette(look);
    };
    TDisc root;
    root.Fill = Qt::yellow;
    root.SetBounds(0, 0, 200, 150);
    auto* box = new TControl(&root);
    box->SetBounds(20, 20, 100, 60);
    fillWith(box, Qt::cyan);
    auto* overflowing = new TDisc(box);
    // Box coordinates: on the root it starts at (70, 30) and runs to (160, 120), past the box,
    // which ends at (120, 80). The point (130, 55) tests that cut.
    overflowing->SetBounds(50, 10, 90, 90);
    overflowing->Fill = Qt::blue;
    overflowing->SetOpacity(0.5f);
    auto* hidden = new TDisc(&root);
    hidden->SetBounds(0, 0, 200, 150);
    hidden->hide();
    // Before the plain widget: rendering that one readies the whole window.
    auto* band = new TSizedBand(&root);
    // Half of 120 by 40 is 60 by 20, so the green reaches x 69 and y 119; (60, 110) is in it and
    // (100, 130) is not.
    band->SetBounds(10, 100, 120, 40);
    auto* plain = new QWidget(&root);
    fillWith(plain, Qt::magenta);
    plain->setGeometry(150, 100, 30, 30);

    const auto blank = [] {
        QImage image(200, 150, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        return image;
    };
    // Painted before render() is called: render() delivers held-back resize events, after which
    // the band would be right even if PaintTree left them out.
    QImage straight = blank();
    {
        QPainter painter(&straight);
        root.PaintTree(painter);
    }
    QImage rendered = blank();
    // DrawChildren alone leaves out the root's window background, so the white stays outside the
    // root's ellipse in both images.
    root.render(&rendered, QPoint(), QRegion(), QWidget::DrawChildren);
    SaveShot(straight, QStringLiteral("control-tree-straight"));
    EXPECT_TRUE(Near(straight.pixelColor(25, 25), 0, 255, 255)) << "the box's own background";
    EXPECT_TRUE(Near(straight.pixelColor(80, 55), 0, 128, 255, 3)) << "the disc at half over the box, inside it";
    EXPECT_TRUE(Near(straight.pixelColor(130, 55), 255, 255, 0)) << "the disc cut at its box's edge";
    EXPECT_TRUE(Near(straight.pixelColor(160, 110), 255, 0, 255)) << "the plain widget";
    EXPECT_TRUE(Near(straight.pixelColor(60, 110), 0, 128, 0, 3)) << "the band at half its size";
    EXPECT_TRUE(Near(straight.pixelColor(100, 130), 255, 255, 0)) << "nothing past the band's half";
    int differing = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            differing += straight.pixel(x, y) != rendered.pixel(x, y) ? 1 : 0;
    // Exact equality over all 30'000 pixels, with no tolerance: both ways must blend and clip
    // alike.
    EXPECT_EQ(differing, 0);
}
