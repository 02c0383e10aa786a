// The exercise model without a window: the origin compared on rounded coordinates, resizes while
// shown and while hidden, the surface a hidden model keeps, EnableUpdate, the answer-state
// questions and the request picture.
#include "controls/ExerciseModel.h"

#include "controls/ExerciseEdit.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the virtual operations and the host events in the order they happen.
class TProbeModel : public TExerciseModel {
public:
    // The handlers are installed after the base constructor has run, so Log starts empty whatever
    // construction does.
    explicit TProbeModel(const QRectF& r)
        : TExerciseModel(r)
    {
        // The sender is checked on each call, so a refresh reported for another object fails the
        // test at once.
        OnRefreshEvent = [this](QObject* s) {
            EXPECT_EQ(s, this);
            Log.push_back("refresh");
        };
        OnOriginChanged = [this](QObject*) { Log.push_back("origin"); };
    }
    void UpdateControl() override { Log.push_back("layout"); }
    void UpdateScrollbar() override { Log.push_back("bar"); }
    // Writes the inherited field directly, which puts the model into a state without going through
    // the steps that lead there and without logging anything.
    void SetState(TExerciseState s) { FState = s; }
    void UseHints(int n) { FHintCount = n; }

    // Tests compare the whole vector, so an extra, missing or reordered call fails just as a wrong
    // one does.
    std::vector<std::string> Log;
};

using TLog = std::vector<std::string>;

} // namespace

// A move counts only if the rounded point differs. Halves go to the even neighbour: 12.5 gives 12
// and 0.5 gives 0, so that case is no change, while 13.5 gives 14 and is one.
TEST(ExerciseModel, OriginComparesRoundedCoordinatesAndKeepsTheGivenValue)
{
    struct Case {
        const char* name;
        QPointF from;
        QPointF to;
        bool changes;
    };
    const Case cases[] = {
        { "both round to the same point", QPointF(10, 20), QPointF(10.4, 19.6), false },
        { "halves go to the even neighbour", QPointF(12, 0), QPointF(12.5, 0.5), false },
        { "x rounds elsewhere", QPointF(0, 0), QPointF(0.6, 0), true },
        { "y rounds elsewhere", QPointF(3, 3), QPointF(3, 13.5), true },
        { "far", QPointF(0, 0), QPointF(-250.25, 400), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TProbeModel m(QRectF(0, 0, 100, 100));
        m.SetOrigin(c.from);
        // Moving to the starting point may itself log a refresh and an origin event, so the log is
        // emptied before the move under test.
        m.Log.clear();
        m.SetOrigin(c.to);
        if (c.changes) {
            EXPECT_EQ(m.Log, (TLog { "refresh", "origin" })) << "refresh first, then the origin event";
            EXPECT_EQ(m.Origin(), c.to) << "stored unrounded";
        } else {
            EXPECT_TRUE(m.Log.empty());
            // A move that rounds to the same point is dropped entirely: the origin stays (10, 20)
            // and does not become (10.4, 19.6).
            EXPECT_EQ(m.Origin(), c.from);
        }
    }
}

TEST(ExerciseModel, ResizeLaysOutAVisibleModelAndAHiddenOneOnceWhenShown)
{
    // The corner (5, 5) is given on purpose, to show that only the size of the rectangle is taken
    // over.
    TProbeModel m(QRectF(5, 5, 100, 80));
    EXPECT_EQ(m.Region(), QRectF(0, 0, 100, 80)) << "the corner is always (0, 0)";
    m.Resize(QRectF(40, 70, 100, 80));
    EXPECT_TRUE(m.Log.empty()) << "the same size elsewhere is no change";

    m.Resize(QRectF(0, 0, 120, 90));
    EXPECT_EQ(m.Log, (TLog { "layout", "bar" }));
    // The scale is read once and used again after the model has been hidden and shown. Canvas
    // sizes are in pixels, so 120 units become 120 * s, rounded half to even.
    const float s = m.DibCanvas()->ScaleFactor();
    EXPECT_EQ(m.DibCanvas()->CanvasWidth(), RoundHalfEven(120 * s));
    EXPECT_EQ(m.DibCanvas()->CanvasHeight(), RoundHalfEven(90 * s));

    m.SetVisible(false);
    EXPECT_EQ(m.DibCanvas()->CanvasWidth(), 256) << "a hidden model keeps a small buffer only";
    EXPECT_EQ(m.DibCanvas()->CanvasHeight(), 256);
    m.Log.clear();
    // Two resizes while hidden must lead to a single layout later. The size itself is taken at
    // once, which is why Width() already answers 210.
    m.Resize(QRectF(0, 0, 200, 150));
    m.Resize(QRectF(0, 0, 210, 160));
    EXPECT_TRUE(m.Log.empty()) << "nothing is laid out while hidden";
    EXPECT_EQ(m.Width(), 210);

    // Showing settles the postponed layout first and repaints last, so the picture is drawn at the
    // new size.
    m.SetVisible(true);
    EXPECT_EQ(m.Log, (TLog { "layout", "bar", "refresh" })) << "once, at the last size";
    EXPECT_EQ(m.DibCanvas()->CanvasWidth(), RoundHalfEven(210 * s));
    m.Log.clear();
    m.SetVisible(false);
    m.SetVisible(true);
    EXPECT_EQ(m.Log, (TLog { "refresh" })) << "showing again without a resize only repaints";
}

// Updates start switched on. Switching them on again after a pause lays out but leaves the scroll
// bar alone, whereas Refresh does both.
TEST(ExerciseModel, EnableUpdateLaysOutWhenSwitchedOnOnly)
{
    TProbeModel m(QRectF(0, 0, 50, 50));
    m.SetEnableUpdate(true);
    EXPECT_TRUE(m.Log.empty()) << "writing the current value does nothing";
    m.SetEnableUpdate(false);
    EXPECT_TRUE(m.Log.empty());
    m.SetEnableUpdate(true);
    EXPECT_EQ(m.Log, (TLog { "layout" }));
    m.Log.clear();
    m.Refresh();
    EXPECT_EQ(m.Log, (TLog { "layout", "bar" }));
}

// Two hints are the limit, so counts 0 and 1 still allow one and 2 does not. Marking depends on
// the state alone and stays possible with the hints used up.
TEST(ExerciseModel, HintsAndMarkingOnlyWhileDoing)
{
    struct Case {
        const char* name;
        TExerciseState state;
        int hints;
        bool canHint;
        bool canDone;
    };
    const Case cases[] = {
        { "fresh", TExerciseState::esDoing, 0, true, true },
        { "one hint left", TExerciseState::esDoing, 1, true, true },
        { "hints used up", TExerciseState::esDoing, 2, false, true },
        { "answered", TExerciseState::esAnswered, 0, false, false },
        { "marked", TExerciseState::esDone, 0, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TProbeModel m(QRectF(0, 0, 10, 10));
        m.SetState(c.state);
        m.UseHints(c.hints);
        EXPECT_EQ(m.CanHint(), c.canHint);
        EXPECT_EQ(m.CanDone(), c.canDone);
        EXPECT_EQ(m.Doing(), c.state == TExerciseState::esDoing);
    }
}

TEST(ExerciseModel, RequestPictureSitsAboveTheContentAndScrollsWithIt)
{
    TProbeModel m(QRectF(0, 0, 60, 60));
    EXPECT_EQ(m.RequestHeight(), 0);
    m.PrepareContext();
    auto picture = std::make_unique<QImage>(80, 40, QImage::Format_ARGB32_Premultiplied);
    picture->fill(QColor(0, 0, 200));
    // At ratio 2 the 80 x 40 pixels measure 40 x 20 units. The height adds 16 units below the
    // picture, which gives 36.
    picture->setDevicePixelRatio(2);
    m.SetRequestBitmap(std::move(picture));
    EXPECT_EQ(m.RequestHeight(), 20 + 16) << "its own scale counts: 40 pixels at 2 are 20 units";

    TDibCanvas& dc = *m.DibCanvas();
    const float s = dc.ScaleFactor();
    // ASSERT_TRUE inside the lambda leaves only the lambda, not the test. Clear() is needed
    // because the second render would otherwise keep pixels of the first, and the checks for alpha
    // 0 rely on an empty background.
    const auto render = [&] {
        ASSERT_TRUE(dc.BeginScene());
        dc.Clear();
        m.DrawRequest(dc);
        dc.EndScene();
    };
    render();
    const QImage& shown = *dc.Bitmap();
    // Positions are given in units and multiplied by the scale to find the pixel in the bitmap.
    EXPECT_EQ(shown.pixelColor(int(30 * s), int(10 * s)), QColor(0, 0, 200)) << "40 x 20 units from the top";
    EXPECT_EQ(shown.pixelColor(int(45 * s), int(10 * s)).alpha(), 0) << "no wider than 40 units";
    // 25 units down is past the picture's 20 but still inside the request height of 36, so this
    // gap must stay clear.
    EXPECT_EQ(shown.pixelColor(int(30 * s), int(25 * s)).alpha(), 0);

    // With the origin at 15 the picture's lower edge moves from 20 to 5 units: 3 is still inside
    // it and 7 is below it.
    m.SetOrigin(QPointF(0, 15));
    render();
    EXPECT_EQ(dc.Bitmap()->pixelColor(int(30 * s), int(3 * s)), QColor(0, 0, 200));
    EXPECT_EQ(dc.Bitmap()->pixelColor(int(30 * s), int(7 * s)).alpha(), 0) << "scrolled up by the origin";
}

TEST(ExerciseModel, FillAndFrameDrawOnlyWithABrush)
{
    TProbeModel m(QRectF(0, 0, 20, 10));
    QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter p(&image);
        m.DoFillBackground(p, 1);
        m.DoDrawFrame(p, 1);
    }
    EXPECT_EQ(image.pixelColor(10, 5).alpha(), 0) << "both brushes start as None";
    m.SetFill({ TBrushKind::Solid, 0xFF00FF00, {} });
    m.SetStroke({ TBrushKind::Solid, 0xFFFF0000, 2 });
    {
        QPainter p(&image);
        // The fill covers the region, so it is drawn before the frame that has to stay visible on
        // top of it.
        m.DoFillBackground(p, 1);
        m.DoDrawFrame(p, 1);
    }
    // The frame is 2 units thick in a region 10 high, so the middle pixel shows only the fill.
    EXPECT_EQ(image.pixelColor(10, 5), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(0, 5), QColor(255, 0, 0)) << "the frame lies inside the region";
    EXPECT_EQ(image.pixelColor(19, 9), QColor(255, 0, 0));
}
