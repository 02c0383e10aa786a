#pragma once
// Shared by the exercise tests: the demo texts, a form on the offscreen platform with the kind
// under test, and taps, presses and drags driven by synthetic events on the manual clock.

#include "ControlsTestSupport.h"

#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"
#include "platform/ui/Clock.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <utility>

// A demo text of content/exercises.
inline QString DemoText(const QString& name)
{
    QFile f(QStringLiteral(KY_CONTENT_DIR "/exercises/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// A copy of data with bytes written over it from offset on: the damaged buffers of the tests.
inline QByteArray Patched(const QByteArray& data, int offset, std::initializer_list<std::uint8_t> bytes)
{
    QByteArray d = data;
    int i = offset;
    for (std::uint8_t b : bytes)
        d[i++] = char(b);
    return d;
}

// Three cells of 20 x 20: empty (white), first mark (green), second mark (blue); a fourth red one
// for the wrong sign.
inline std::unique_ptr<TDEXImage> MarkImages()
{
    return CellImages({ QColor(250, 250, 250), QColor(0, 160, 0), QColor(0, 0, 200), QColor(220, 0, 0) }, 20, 20);
}

template <typename TKind> class ExerciseOnForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        TClock::UseManualTime();
        Form.resize(420, 340);
        Control = new TKind(&Form);
        Control->SetBounds(10, 10, 400, 300);
        ASSERT_TRUE(ShowAndActivate(&Form));
    }
    void TearDown() override { TClock::UseRealTime(); }

    QPoint At(QPointF local) const { return Control->mapTo(&Form, local.toPoint()); }
    // A tap: press and release at one point, well after any earlier press.
    void Tap(QPointF local)
    {
        TClock::Advance(1000);
        QTest::mouseClick(Form.windowHandle(), Qt::LeftButton, {}, At(local));
    }
    void Press(QPointF local)
    {
        TClock::Advance(1000);
        QTest::mousePress(Form.windowHandle(), Qt::LeftButton, {}, At(local));
    }
    void MoveTo(QPointF local) { QTest::mouseMove(Form.windowHandle(), At(local)); }
    void Release(QPointF local) { QTest::mouseRelease(Form.windowHandle(), Qt::LeftButton, {}, At(local)); }
    QImage Shot(const QString& name) { return RenderAtScale(*Control, name); }
    void Wheel(int delta)
    {
        QWheelEvent e(QPointF(50, 50), Control->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Control, &e);
    }
    // A notch scrolls the desktop's lines of the kind's text as Qt's own scroll areas do, a third
    // of a notch a third as far, a zero delta nothing; the content must scroll further than that.
    void ExpectWheelScrollsByLines()
    {
        const double line = Control->Model()->DibCanvas()->TextHeight();
        ASSERT_GT(line, 8);
        const double lines = QApplication::wheelScrollLines();
        const int notch = RoundHalfEven(lines * line);
        const int third = RoundHalfEven(lines * line / 3);
        ASSERT_EQ(Control->Origin().y(), 0);
        const std::pair<int, int> cases[] = { { -120, notch }, { -40, notch + third }, { 0, notch + third },
            { 40, notch }, { 120, 0 } };
        for (const auto& [delta, origin] : cases) {
            SCOPED_TRACE(delta);
            Wheel(delta);
            EXPECT_EQ(Control->Origin().y(), origin);
        }
    }

    QWidget Form;
    TKind* Control { nullptr };
};
