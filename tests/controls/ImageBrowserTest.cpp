/*
 * Tests a scrolling grid of pictures: its geometry, the queue that loads the items in view, and
 * dragging, gliding and selecting. A reload timer takes one item at a time from the queue, a
 * worker thread prepares it, and the drawing handler then runs on the GUI thread and fills the
 * item's bitmap. Timers follow a manual clock while the workers are real threads, so tests advance
 * the clock to start a load and then wait in real time for it to finish. Gated workers hold a load
 * open where a test needs to look at that moment. The last part runs the same grid over the
 * records of a table.
 */
#include "controls/ImageBrowser.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "platform/ui/Clock.h"

#include "UiTestSupport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <semaphore>
#include <thread>
#include <vector>

namespace {

QColor ColorOf(int index)
{
    // 37 and 360 have no common factor, so the first 360 items all get different hues and a pixel
    // tells which item drew it.
    return QColor::fromHsv((index * 37) % 360, 255, 230);
}

// The same colour in the form the canvas takes for filling; ColorOf is the form to compare with
// rendered pixels.
std::uint32_t StoredColorOf(int index)
{
    const QColor c = ColorOf(index);
    return MakeRGBColor(std::uint32_t(c.red()), std::uint32_t(c.green()), std::uint32_t(c.blue()));
}

// Runs the reload timer until no item waits, waiting for each item's worker; then the tick that
// finds the queue empty and frees the far bitmaps. Returns the ticks it took.
int RunQueue(TOrvImageBrowser& b, int maxTicks = 2000)
{
    int ticks = 0;
    // Both conditions are needed: the last item has already left the queue while its worker still
    // runs. The tick limit keeps a stuck queue from hanging the test.
    while ((b.QueuedCount() > 0 || b.Loading()) && ticks < maxTicks) {
        TClock::Advance(10);
        ++ticks;
        if (b.Loading()) {
            // The worker does not follow the manual clock, so this waits in real time. It also
            // runs the event loop meanwhile.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !b.Loading(); }, 5000));
        }
    }
    // This tick is not counted in the result.
    TClock::Advance(10);
    return ticks;
}

// The browsers are children of Host and go with it. They share Drawn and OffGuiDraws, so a test
// with two browsers sees the draws of both.
class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TClock::UseManualTime(QTime(12, 0));
        Host.resize(300, 300);
    }
    void TearDown() override { TClock::UseRealTime(); }

    // A browser over the host whose items fill their cell with their own colour and note the order
    // and the thread they are drawn on.
    template <class B = TOrvImageBrowser>
    B* Make(int count, QSize cell = QSize(100, 100), QRectF bounds = QRectF(0, 0, 300, 300))
    {
        auto* b = new B(&Host);
        b->SetBounds(bounds);
        b->SetCellSize(cell);
        b->OnDrawItem = [this](TOrvImageBrowser*, TDibCanvas& canvas, const QRectF& rt, TOrvImageViewItem& item) {
            Drawn.push_back(item.Index());
            // The handler must run on the GUI thread. It only counts violations here, and the
            // tests check the counter afterwards.
            if (QThread::currentThread() != qApp->thread())
                ++OffGuiDraws;
            canvas.FillRect(rt, StoredColorOf(item.Index()), 1);
        };
        // SetCount makes fresh items but queues nothing; it is Refresh that queues those in view.
        b->SetCount(std::uint32_t(count));
        b->Refresh();
        return b;
    }
    QWindow* Window() { return Host.windowHandle(); }
    // The browser's own painting alone, as 0xAARRGGBB.
    static QImage Rendered(TOrvImageBrowser& b)
    {
        const double s = ExpectedScale();
        QImage image(b.size() * s, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(s);
        image.fill(Qt::transparent);
        // The empty flags leave out the window background and child widgets, so a pixel the
        // browser did not paint stays transparent.
        b.render(&image, QPoint(), QRegion(), {});
        return image;
    }
    static QRgb PixelAt(TOrvImageBrowser& b, int x, int y)
    {
        // Takes widget coordinates and scales them to the pixel. Each call renders the whole
        // browser again, so it shows the current state.
        const double s = ExpectedScale();
        return Rendered(b).pixel(int(x * s), int(y * s));
    }
    // Left button from one point to another in steps, stepMs apart.
    void DragTo(QPoint from, QPoint to, int steps, qint64 stepMs)
    {
        for (int i = 1; i <= steps; ++i) {
            TClock::Advance(stepMs);
            QTest::mouseMove(Window(), from + (to - from) * i / steps);
        }
    }

    QWidget Host;
    std::vector<int> Drawn;
    int OffGuiDraws { 0 };
};

// Blocks every item's worker on a gate the test holds.
std::counting_semaphore<1000>* TestGate = nullptr;
// Written by the workers and read by the test thread, hence atomic. They outlive a single test, so
// a test that checks them resets them first.
std::atomic<int> WorkersRun { 0 };
std::atomic<bool> WorkerOffGui { false };

// Needs TestGate set before the first reload tick, and one release for each item that is to
// finish.
class TGatedBrowser : public TOrvImageBrowser {
public:
    using TOrvImageBrowser::TOrvImageBrowser;

protected:
    std::function<void()> PrepareLoad(TOrvImageViewItem&) override
    {
        // This part runs on the GUI thread and notes its id; the returned function runs later on
        // the worker and compares.
        const auto gui = std::this_thread::get_id();
        return [gui] {
            if (std::this_thread::get_id() != gui)
                WorkerOffGui = true;
            TestGate->acquire();
            // Counted only after the gate has let the worker through, so a blocked worker is not
            // included.
            ++WorkersRun;
        };
    }
};

} // namespace

TEST_F(BrowserTest, GeometryOfAVerticalGrid)
{
    // 433 / 150 gives two whole columns, so five items need three lines of 120, or 360. A page
    // counts the partly visible fourth line as well: 4 * 2 = 8.
    auto* b = Make(5, QSize(150, 120), QRectF(0, 0, 433, 433));
    EXPECT_EQ(b->MaxScroll(), 360);
    EXPECT_EQ(b->ItemCountPerPage(), 8);
    EXPECT_EQ(b->CellRect(3), QRectF(150, 120, 150, 120));
    // The content is shorter than the control: every scroll ends at 0.
    for (float pos : { 100.0f, 360.0f, -5.0f }) {
        b->SetViewportPos(pos);
        EXPECT_EQ(b->ViewportPos(), 0.0f);
    }
    EXPECT_EQ(b->HitIndex(200, 130), 3);
    EXPECT_EQ(b->HitIndex(301, 10), -1) << "right of the last whole column";
    EXPECT_EQ(b->HitIndex(200, 300), -1) << "the empty cell after the last item";

    auto* h = Make(10, QSize(100, 100), QRectF(0, 0, 300, 250));
    // Items now run down each column first. A height of 250 holds two whole cells, so item 3 is
    // the second one in column 1.
    h->SetDirection(ibdHorizontal);
    EXPECT_EQ(h->MaxScroll(), 500) << "two cells a column, five columns";
    EXPECT_EQ(h->ItemCountPerPage(), 3 * 2);
    EXPECT_EQ(h->CellRect(3), QRectF(100, 100, 100, 100));
    h->SetViewportPos(150);
    EXPECT_EQ(h->Origin(), QPointF(150, 0));
    // Position 150 lies in column 1, whose first item is 1 * 2 = 2.
    EXPECT_EQ(h->TopIndex(), 2);
    EXPECT_EQ(h->HitIndex(60, 150), 2 * (210 / 100) + 1);
    // Ten items fill five columns, 500 wide; less the 300 in view, the scroll ends at 200.
    h->SetViewportPos(900);
    EXPECT_EQ(h->ViewportPos(), 200.0f) << "clamped to the content less the width";

    // One bad dimension refuses the whole size, so the valid height of 100 is not taken over
    // either.
    b->SetCellSize(QSize(0, 100));
    EXPECT_EQ(b->CellSize(), QSize(150, 120)) << "a cell of no width is refused";
}

TEST_F(BrowserTest, DrawsTheItemsInViewOneATickInQueueOrderOnTheGuiThread)
{
    auto* b = Make(30);
    ASSERT_TRUE(ShowAndActivate(&Host));
    // Lines 0 to 3 reach the bottom edge; item 12 is the first whose line starts beyond it, and
    // the walk ends with it.
    EXPECT_EQ(b->QueuedCount(), 13);
    EXPECT_EQ(PixelAt(*b, 50, 50), b->DefaultColor()) << "the placeholder before drawing";

    // A single tick starts a single item, so only item 0 may have been drawn after it.
    TClock::Advance(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !b->Loading(); }, 5000));
    EXPECT_EQ(Drawn, std::vector<int>({ 0 }));
    EXPECT_TRUE(b->Items(0)->HasBitmap());
    EXPECT_FALSE(b->Items(1)->HasBitmap());
    EXPECT_EQ(b->Items(0)->Bitmap().size(), QSize(200, 200)) << "cell size times the surface scale";

    const int ticks = RunQueue(*b);
    // 13 items were queued and one is already done, which leaves 12 ticks at one item each.
    EXPECT_EQ(ticks, 12);
    std::vector<int> expected(13);
    for (int i = 0; i < 13; ++i)
        expected[std::size_t(i)] = i;
    EXPECT_EQ(Drawn, expected);
    EXPECT_EQ(OffGuiDraws, 0);
    EXPECT_FALSE(b->Items(13)->HasBitmap());

    EXPECT_EQ(PixelAt(*b, 50, 50), ColorOf(0).rgba());
    EXPECT_EQ(PixelAt(*b, 250, 150), ColorOf(5).rgba());
    // Drawn cells are their bitmaps; a selected cell shows its highlight where the bitmap is clear.
    b->OnDrawItem = [](TOrvImageBrowser*, TDibCanvas& canvas, const QRectF&, TOrvImageViewItem&) {
        // Only the left half of each cell is painted. The checks below use that: x = 120 is in the
        // painted half of item 4, 180 in its clear half, and 280 in the clear half of item 5,
        // which is not selected.
        canvas.FillRect(QRectF(0, 0, 50, 100), 0x0000FF00u, 1);
    };
    // Setting the same count still replaces the items, so all of them are drawn again with the new
    // handler.
    b->SetCount(30);
    b->Refresh();
    RunQueue(*b);
    b->SetSelIndex(4);
    EXPECT_EQ(PixelAt(*b, 120, 150), 0xFF00FF00u);
    // The selected cell is tinted with the highlight colour, its picture drawn over the tint.
    const QColor tint = QColor::fromRgba(PixelAt(*b, 180, 150));
    EXPECT_GT(tint.alpha(), 40);
    EXPECT_LT(tint.alpha(), 160);
    // The tint is partly transparent, so its hue is compared rather than its exact colour.
    EXPECT_EQ(tint.hue(), QColor::fromRgba(b->HighlightColor()).hue());
    EXPECT_EQ(qAlpha(PixelAt(*b, 280, 150)), 0);
    SaveShot(Rendered(*b), QStringLiteral("imagebrowser-drawn"));

    // Items already drawn are not queued again.
    b->ScrollToOrigin(0);
    EXPECT_EQ(b->QueuedCount(), 0);
}

TEST_F(BrowserTest, GuiThreadKeepsRunningWhileAnItemLoads)
{
    // The gate starts closed, so the first worker blocks until the test releases it.
    std::counting_semaphore<1000> gate(0);
    TestGate = &gate;
    WorkersRun = 0;
    WorkerOffGui = false;
    auto* b = Make<TGatedBrowser>(9);
    ASSERT_TRUE(ShowAndActivate(&Host));
    ASSERT_EQ(b->QueuedCount(), 9);

    TClock::Advance(10);
    ASSERT_TRUE(b->Loading());
    // The worker holds the item; the GUI thread goes on with its events and timers meanwhile.
    int guiEvents = 0;
    // A zero timer fires only when the event loop runs, so its count shows that the GUI thread
    // still handles events.
    QTimer::singleShot(0, [&] { ++guiEvents; });
    TTimer other;
    other.SetInterval(10);
    int otherTicks = 0;
    other.OnTimer = [&] { ++otherTicks; };
    // Five steps of 10 ms would have taken five more items from the queue if the reload timer did
    // not wait for the one loading.
    for (int i = 0; i < 5; ++i) {
        TClock::Advance(10);
        QCoreApplication::processEvents();
    }
    // Painting with a load in progress must return rather than wait for the worker.
    b->repaint();
    EXPECT_EQ(guiEvents, 1);
    EXPECT_EQ(otherTicks, 5);
    EXPECT_TRUE(b->Loading());
    EXPECT_TRUE(Drawn.empty());
    EXPECT_EQ(b->QueuedCount(), 8) << "the reload timer waits for the item on its way";

    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !b->Loading(); }, 5000));
    EXPECT_EQ(Drawn, std::vector<int>({ 0 }));
    EXPECT_TRUE(WorkerOffGui);
    EXPECT_EQ(OffGuiDraws, 0);

    // One release for each of the eight remaining items; with fewer, RunQueue would wait for a
    // worker that cannot finish.
    gate.release(8);
    RunQueue(*b);
    EXPECT_EQ(WorkersRun, 9);
    EXPECT_EQ(Drawn.size(), 9u);
    // The gate is local to the test, so the pointer is cleared once all nine workers have passed
    // it.
    TestGate = nullptr;
}

TEST_F(BrowserTest, DestroyingTheBrowserWhileAnItemLoadsDropsIt)
{
    std::counting_semaphore<1000> gate(0);
    TestGate = &gate;
    auto* b = Make<TGatedBrowser>(9);
    TClock::Advance(10);
    ASSERT_TRUE(b->Loading());
    // The gate is opened from a second thread because this one may be inside delete, waiting for
    // the worker. Opened from here after the delete, it could come too late.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        gate.release();
    });
    delete b;
    opener.join();
    // Gives a late result time to arrive. If it were still delivered after the browser is gone,
    // the handler would add to Drawn.
    QTest::qWait(30);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Drawn.empty());
    TestGate = nullptr;
}

TEST_F(BrowserTest, CountAndRefreshDiscardTheQueueAndItemsOnTheirWay)
{
    auto* b = Make(30);
    ASSERT_GT(b->QueuedCount(), 0);
    TClock::Advance(10);
    // The count stays at 30, yet this is a new list: the queue is emptied, and the item already
    // with its worker must not end up in a new item.
    b->SetCount(30);
    EXPECT_EQ(b->QueuedCount(), 0);
    // The item on its way belonged to the old list: it is not stored in the new one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !b->Loading(); }, 5000));
    EXPECT_FALSE(b->Items(0)->HasBitmap());
    b->Refresh();
    // The view still reaches 13 items, and none of them may count as loaded through the discarded
    // result.
    EXPECT_EQ(b->QueuedCount(), 13);

    b->OnDrawItem = nullptr;
    b->Refresh();
    EXPECT_EQ(b->QueuedCount(), 0) << "without a drawing handler nothing is queued";
}

TEST_F(BrowserTest, FreesTheBitmapsFarFromView)
{
    auto* b = Make(100);
    RunQueue(*b);
    ASSERT_TRUE(b->Items(0)->HasBitmap());

    // Top index 45 and 9 cells a page: items before 36 and from 63 on are freed.
    b->ScrollToOrigin(1500);
    EXPECT_EQ(b->TopIndex(), 45);
    RunQueue(*b);
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        // 45 to 57 are the 13 items queued for this position. Items 36 to 44 and 58 to 62 lie
        // between the two rules and are not checked.
        if (i >= 45 && i <= 57) {
            EXPECT_TRUE(b->Items(i)->HasBitmap());
        }
        if (i < 36 || i >= 63) {
            EXPECT_FALSE(b->Items(i)->HasBitmap());
        }
    }

    b->SetKeepChached(true);
    b->ScrollToOrigin(0);
    // Item 0 was freed above, so it has to be drawn again before the test can show that it is
    // kept.
    RunQueue(*b);
    b->ScrollToOrigin(1500);
    RunQueue(*b);
    EXPECT_TRUE(b->Items(0)->HasBitmap()) << "kept while KeepChached";
}

TEST_F(BrowserTest, DragWheelAndTap)
{
    auto* b = Make(30);
    int selChanges = 0;
    b->OnSelChanged = [&](TControl*) { ++selChanges; };
    ASSERT_TRUE(ShowAndActivate(&Host));

    // A slow drag moves the content with the pointer, pixel for pixel.
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(150, 250));
    // The drag takes 10 * 40 = 400 ms, too slow for a swipe, so the content stops where the
    // pointer does and no glide follows.
    DragTo(QPoint(150, 250), QPoint(150, 50), 10, 40);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(150, 50));
    EXPECT_EQ(b->ViewportPos(), 200.0f);
    EXPECT_EQ(b->TopIndex(), 6);
    EXPECT_FALSE(b->Gliding());
    // A loading item is no longer in the queue, so it is added; either one proves that the scroll
    // asked for new items.
    EXPECT_GT(b->QueuedCount() + int(b->Loading()), 0) << "new lines came into view";

    QWheelEvent up(QPointF(150, 150), QPointF(b->mapToGlobal(QPoint(150, 150))), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(b, &up);
    EXPECT_EQ(b->ViewportPos(), 188.0f) << "+120 scrolls 12 pixels towards the start";

    TClock::Advance(2000);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(250, 40));
    // Line (40 + 188) / 100 = 2 and column 2 give item 8. The scroll position counts, not just the
    // place in the window.
    EXPECT_EQ(b->SelIndex(), 3 * ((40 + 188) / 100) + 2);
    EXPECT_EQ(selChanges, 1);

    // The last row holds items 27 to 29 in full; with 29 items the cell after 28 is empty.
    b->SetCount(29);
    b->Refresh();
    b->ScrollToOrigin(10000);
    // Read after the new count is set, so the check does not depend on what that does to the
    // selection.
    const int before = b->SelIndex();
    TClock::Advance(2000);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(250, 250));
    EXPECT_EQ(b->SelIndex(), before);
    EXPECT_EQ(selChanges, 1);
}

TEST_F(BrowserTest, FastSwipeGlidesWithShrinkingSteps)
{
    // A thousand items make 334 lines, far more than the glide covers, so the end of the content
    // does not cut it short.
    auto* b = Make(1000);
    ASSERT_TRUE(ShowAndActivate(&Host));
    // 150 pixels up in 50 ms: -3000 pixels a second.
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(150, 280));
    DragTo(QPoint(150, 280), QPoint(150, 130), 5, 10);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(150, 130));
    ASSERT_TRUE(b->Gliding());
    const float start = b->ViewportPos();
    EXPECT_EQ(start, 150.0f);

    TClock::Advance(10);
    // 3000 pixels a second over a tick of 10 ms make a first step of 30. Each further step is 0.2
    // shorter, so the second adds 29.8.
    EXPECT_NEAR(b->ViewportPos() - start, 30.0, 1e-3);
    TClock::Advance(10);
    EXPECT_NEAR(b->ViewportPos() - start, 59.8, 1e-3);
    // Brings the glide to 149 steps. The 150th is the last one, at 0.2 pixels, and the sum is 150
    // * 30 - 0.2 * (150 * 149 / 2) = 2265.
    TClock::Advance(10 * 147);
    EXPECT_TRUE(b->Gliding());
    TClock::Advance(10 * 3);
    EXPECT_FALSE(b->Gliding());
    EXPECT_NEAR(b->ViewportPos() - start, 2265.0, 0.5);

    // A press stops a glide.
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(150, 280));
    DragTo(QPoint(150, 280), QPoint(150, 130), 5, 10);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(150, 130));
    ASSERT_TRUE(b->Gliding());
    // After 50 of the 150 steps the glide is still well under way, so it is the press that ends
    // it.
    TClock::Advance(500);
    QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(b->Gliding());
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(20, 20));
}

TEST_F(BrowserTest, ResizeKeepsTheTopItemUnlessPastTheEnd)
{
    auto* b = Make(100);
    // A hidden widget hears of its new size only when shown.
    ASSERT_TRUE(ShowAndActivate(&Host));
    b->ScrollToOrigin(1500);
    ASSERT_EQ(b->TopIndex(), 45);
    // Four columns now fit, and 45 / 4 = 11, so the line that holds the old top item moves to the
    // top.
    b->SetBounds(0, 0, 400, 300);
    EXPECT_EQ(b->ViewportPos(), 1100.0f) << "item 45 now lies in line 11 of four cells";

    b->ScrollToOrigin(100000);
    EXPECT_EQ(b->ViewportPos(), 2200.0f);
    EXPECT_EQ(b->TopIndex(), 88);
    b->SetBounds(0, 0, 300, 600);
    EXPECT_EQ(b->ViewportPos(), 2800.0f) << "clamped to the new end";

    int resized = 0;
    b->OnResized = [&](TControl*) { ++resized; };
    b->SetBounds(0, 0, 300, 500);
    EXPECT_EQ(resized, 1);
}

TEST_F(BrowserTest, SetIndexInTopGlidesThereAndQueues)
{
    auto* b = Make(100);
    RunQueue(*b);
    b->SetIndexInTop(31);
    // After 100 ms the scroll must be somewhere on the way, which shows that it glides and does
    // not jump.
    TClock::Advance(100);
    EXPECT_GT(b->ViewportPos(), 0.0f);
    EXPECT_LT(b->ViewportPos(), 1000.0f);
    TClock::Advance(200);
    EXPECT_EQ(b->ViewportPos(), 1000.0f);
    EXPECT_EQ(b->TopIndex(), 30);
    EXPECT_GT(b->QueuedCount(), 0);

    // With 100 items the last index is 99, so 100 is the first one to be refused.
    b->SetIndexInTop(100);
    TClock::Advance(300);
    EXPECT_EQ(b->ViewportPos(), 1000.0f) << "an index past the last item is ignored";
}

namespace {

// Packs a plain one-colour picture into the bytes that the table's Picture field stores.
QByteArray DexOf(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(c);
    TDibObject dib;
    dib.AssignBitmap(image);
    return dib.SaveDexToBytes(100);
}

// The illustrations table's two fields: Word and Picture. Record 2 has no picture.
QString PictureTable(const QTemporaryDir& dir)
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftString, u"Word", 30, 0);
    s->Add(ftMemo, u"Picture", 0, 0);
    s->UpdatePosition();
    const QString file = dir.filePath(QStringLiteral("Pictures.odf"));
    auto t = TODFFile::CreateNew(file, std::move(s));
    EXPECT_EQ(t->State(), 0);
    const QColor colours[] = { Qt::red, Qt::green, Qt::blue, Qt::yellow };
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(t->AppendBlank());
        t->SetStringValue(u"Word", QStringLiteral("word%1").arg(i + 1));
        // The loop counts from 0, so i = 1 is record 2, which gets its word but no picture.
        if (i != 1) {
            EXPECT_EQ(t->SaveToMemo(u"Picture", DexOf(60, 60, colours[i]), msDex), 0);
        }
    }
    return file;
}

} // namespace

TEST_F(BrowserTest, TableBrowserShowsThePicturesAndCaptionsOfItsRecords)
{
    // Declared before the table, so the folder is removed only after the table object has gone.
    QTemporaryDir dir;
    TODFObj table;
    table.SetFilename(PictureTable(dir));
    auto* b = new TOrvImageODFBrowser(&Host);
    b->SetBounds(0, 0, 300, 300);
    b->SetCellSize(QSize(150, 120));

    // The browser needs a table and a field name before it shows anything. The three calls to
    // Refresh add these in turn, and the first two must leave it empty without failing.
    b->Refresh();
    EXPECT_EQ(b->Count(), 0u) << "no field set: nothing";
    b->SetDatabase(&table);
    b->Refresh();
    EXPECT_EQ(b->Count(), 0u);
    b->SetFieldname(QStringLiteral("Picture"));
    b->SetTextFieldname(QStringLiteral("Word"));
    b->Refresh();
    ASSERT_TRUE(table.Active()) << "Refresh opens the table";
    ASSERT_EQ(b->Count(), 4u);
    // Items count from 0 and records from 1, so item 2 carries the text of record 3.
    EXPECT_EQ(b->Items(2)->Text(), QStringLiteral("word3"));

    RunQueue(*b);
    const QImage red = b->Items(0)->Bitmap();
    ASSERT_FALSE(red.isNull());
    // The cell of 150 x 120 units at the surface scale of 2. The pixel positions below are in this
    // doubled size.
    EXPECT_EQ(red.size(), QSize(300, 240));
    EXPECT_EQ(red.pixelColor(150, 100), QColor(Qt::red)) << "the picture, fitted into the area above the caption";
    EXPECT_EQ(red.pixelColor(299, 120), QColor(0xC0, 0xC0, 0xC0)) << "the border";
    bool caption = false;
    // Looks for one dark, nearly opaque pixel in the strip at the bottom rather than at a fixed
    // place, so the test does not depend on the font's exact shapes.
    for (int y = 200; y < 236 && !caption; ++y)
        for (int x = 0; x < 300 && !caption; ++x)
            caption = red.pixelColor(x, y).alpha() > 200 && red.pixelColor(x, y).lightness() < 60;
    EXPECT_TRUE(caption) << "the caption in TextColor at the bottom";
    EXPECT_EQ(b->Items(1)->Bitmap().pixelColor(150, 100).alpha(), 0) << "a record without a picture";
    EXPECT_EQ(b->Items(3)->Bitmap().pixelColor(150, 100), QColor(Qt::yellow));
    // The last item drawn was index 3, which is record 4.
    EXPECT_EQ(table.ODF()->RecNo(), 4u) << "the drawing leaves the table on the item's record";
    SaveShot(red, QStringLiteral("imagebrowser-table-item"));

    // A table that cannot open leaves the items as they were.
    TODFObj missing;
    missing.SetFilename(dir.filePath(QStringLiteral("none.odf")));
    b->SetDatabase(&missing);
    // The file does not exist, so the table cannot open. The refresh gives up before touching the
    // list, and the four items remain.
    b->Refresh();
    EXPECT_EQ(b->Count(), 4u);
}
