/*
 * Shows a scrolling grid of cells whose pictures are drawn on demand and cached per item. Scroll
 * steps go through OriginStep, which clamps the origin; QueueStep then lists the items in view
 * without a bitmap. The reload timer takes these one at a time through ReloadTick, a loader
 * thread, LoaderDone and DrawStep, and LoaderDone arms the timer again. Once the queue is empty,
 * ReloadTick frees distant bitmaps and repaints. Items, queue and drawing surface belong to the
 * GUI thread; only the function made by PrepareLoad runs on the worker, which the table browser
 * uses to decode pictures.
 */
#include "controls/ImageBrowser.h"

#include "controls/GestureRecognizer.h"
#include "controls/ImageView.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "imaging/ReadMemoDibObject.h"
#include "platform/Rounding.h"
#include "platform/ui/FloatAnimation.h"

#include <QMetaObject>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

namespace {

// How strongly the highlight colour tints the selected cell.
constexpr double kSelectedTint = 0.3;

constexpr int ReloadIntervalMs = 10;
constexpr int GlideIntervalMs = 10;
// A drag step longer than this along the browse direction brings new items into view.
constexpr double DragQueueStep = 20;
constexpr double GlideFriction = 0.2;

} // namespace

// One item's trip through the worker: the prepared work runs on a thread of its own, then the
// draw step and the loaded handler are handed back, queued, to the GUI thread. The browser owns
// the loader and joins it before it goes, and Qt drops a call queued for a destroyed object, so
// neither step ever reaches a destroyed browser.
class TLoadViewItemThread {
public:
    TLoadViewItemThread(TOrvImageBrowser* AParent, TOrvImageViewItem* AItem, std::function<void()> AWork)
        : FItem(AItem)
    {
        // The thread captures the browser and the work but not the loader, so it never reads
        // FItem. Posting the call is its last act, which keeps the Join in LoaderDone short.
        FThread = std::thread([AParent, work = std::move(AWork)] {
            if (work)
                work();
            QMetaObject::invokeMethod(AParent, [AParent] { AParent->LoaderDone(); }, Qt::QueuedConnection);
        });
    }
    // Destroying a std::thread that is still joinable ends the program, so every path out of the
    // loader joins first.
    ~TLoadViewItemThread() { Join(); }
    TLoadViewItemThread(const TLoadViewItemThread&) = delete;
    TLoadViewItemThread& operator=(const TLoadViewItemThread&) = delete;

    void Join()
    {
        // False after the first join, so LoaderDone and the destructor can both call this.
        if (FThread.joinable())
            FThread.join();
    }

    // Read and cleared on the GUI thread only; null once the item was freed while loading.
    TOrvImageViewItem* FItem { nullptr };

private:
    std::thread FThread;
};

// ---- TOrvImageViewItem ----

void TOrvImageViewItem::SetBitmapFromCanvas(const TDibCanvas& ACanvas)
{
    const QImage* bitmap = ACanvas.Bitmap();
    // A deep copy is needed because one surface serves all items and is cleared for the next one.
    FBitmap = bitmap ? bitmap->copy() : QImage();
}

void TOrvImageViewItem::Draw(QPainter& ACanvas, const QRectF& DR, float AOpacity) const
{
    if (FBitmap.isNull())
        return;
    ACanvas.save();
    ACanvas.setOpacity(AOpacity);
    ACanvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    ACanvas.drawImage(DR, FBitmap, QRectF(FBitmap.rect()));
    ACanvas.restore();
}

// ---- TOrvImageBrowser ----

TOrvImageBrowser::TOrvImageBrowser(QWidget* parent)
    : TControl(parent)
    , FDibCanvas(std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality))
{
    FDibCanvas->SetFont(FFont);
    // The surface is sized in device pixels: a cell 150 wide at a scale factor of 2 needs 300.
    FDibCanvas->SetCanvasSize(RoundHalfEven(FCellSize.width() * double(FDibCanvas->ScaleFactor())),
        RoundHalfEven(FCellSize.height() * double(FDibCanvas->ScaleFactor())));
    BuildPlaceholder();
    FReloadTimer.SetEnabled(false);
    FReloadTimer.SetInterval(ReloadIntervalMs);
    FReloadTimer.OnTimer = [this] { ReloadTick(); };
    FSwipeTimer.SetEnabled(false);
    FSwipeTimer.SetInterval(GlideIntervalMs);
    FSwipeTimer.OnTimer = [this] { GlideTick(); };
    FAni = std::make_unique<TFloatAnimation>(
        this, [this](float v) { SetViewportPos(v); }, [this] { return ViewportPos(); });
    FAni->StartFromCurrent = true;
    // Moving the viewport queues nothing by itself, so the items at the destination are queued
    // once, when the animation ends.
    FAni->OnFinish = [this](TFloatAnimation*) { QueueStep(); };
}

TOrvImageBrowser::~TOrvImageBrowser()
{
    // The animation's callbacks use this object, so it goes while the rest is still whole.
    FAni.reset();
    // The worker may be posting its hand-back right now; once joined, the call it queued is
    // removed with this object.
    FLoader.reset();
}

TOrvImageViewItem* TOrvImageBrowser::Items(int Index) const
{
    if (Index < 0 || std::size_t(Index) >= FItems.size())
        return nullptr;
    return FItems[std::size_t(Index)].get();
}

void TOrvImageBrowser::DropItems()
{
    // A drawing on its way belongs to an item about to go: it is finished, but not stored.
    if (FLoader)
        FLoader->FItem = nullptr;
    FItems.clear();
}

void TOrvImageBrowser::SetCount(std::uint32_t Value)
{
    // The queue holds bare pointers into FItems and must be emptied before the items are freed.
    StopQueue();
    DropItems();
    // Item indexes are ints.
    const std::uint32_t count = std::min<std::uint32_t>(Value, std::uint32_t(std::numeric_limits<int>::max()));
    FItems.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        FItems.push_back(std::make_unique<TOrvImageViewItem>(int(i)));
}

void TOrvImageBrowser::SetSelIndex(int Value)
{
    // HitIndex gives -1 for a tap beside the items, so such a tap leaves the selection as it is.
    if (Value < 0 || Value == FCurrentIndex)
        return;
    FCurrentIndex = Value;
    update();
    if (OnSelChanged)
        OnSelChanged(this);
}

float TOrvImageBrowser::ViewportPos() const
{
    return float(Along(FOrigin));
}

void TOrvImageBrowser::SetViewportPos(float Value)
{
    OriginStep(FDirection == ibdVertical ? QPointF(0, Value) : QPointF(Value, 0));
}

void TOrvImageBrowser::ScrollToOrigin(float Value)
{
    SetViewportPos(Value);
    QueueStep();
}

void TOrvImageBrowser::SetIndexInTop(int Index)
{
    if (FItems.empty() || Index < 0 || std::size_t(Index) >= FItems.size())
        return;
    // OriginStep clamps the glide, so a line near the end stops below the top once the end of the
    // content reaches the far edge.
    FAni->StopValue = float(LineOffset(Index));
    FAni->Start();
}

void TOrvImageBrowser::Refresh()
{
    StopQueue();
    ResetOrigin();
    LayoutStep();
    update();
}

void TOrvImageBrowser::SetFont(const QFont& Value)
{
    FFont = Value;
    // Bitmaps already drawn keep the old font until they are freed or the items are rebuilt.
    FDibCanvas->SetFont(FFont);
}

void TOrvImageBrowser::SetUseDibFont(bool Value)
{
    FUseDibFont = Value;
    FDibCanvas->SetUseDibFont(Value);
}

void TOrvImageBrowser::SetDirection(TOrvImageBrowserDirection Value)
{
    if (Value == FDirection)
        return;
    FDirection = Value;
    LayoutStep();
}

void TOrvImageBrowser::SetCellSize(QSize Value)
{
    if (Value == FCellSize || Value.width() < 1 || Value.height() < 1)
        return;
    FCellSize = Value;
    const double scale = FDibCanvas->ScaleFactor();
    // The surface must have its new size before BuildPlaceholder draws on it and copies it.
    FDibCanvas->SetCanvasSize(RoundHalfEven(Value.width() * scale), RoundHalfEven(Value.height() * scale));
    BuildPlaceholder();
    LayoutStep();
}

void TOrvImageBrowser::SetDefaultColor(TAlphaColor Value)
{
    if (Value == FDefColor)
        return;
    FDefColor = Value;
    BuildPlaceholder();
    update();
}

// ---- geometry ----

int TOrvImageBrowser::PixelWidth() const { return RoundHalfEven(Width()); }
int TOrvImageBrowser::PixelHeight() const { return RoundHalfEven(Height()); }

int TOrvImageBrowser::PerLine() const
{
    // Whole cells only: a width of 500 with cells of 150 gives 3. The result is 0 when the control
    // is smaller than a cell, so code that divides by it must rule that out first.
    return FDirection == ibdVertical ? PixelWidth() / FCellSize.width() : PixelHeight() / FCellSize.height();
}

int TOrvImageBrowser::LineDistance() const
{
    return FDirection == ibdVertical ? FCellSize.height() : FCellSize.width();
}

int TOrvImageBrowser::FarEdge() const
{
    return FDirection == ibdVertical ? PixelHeight() : PixelWidth();
}

double TOrvImageBrowser::Along(const QPointF& p) const
{
    return FDirection == ibdVertical ? p.y() : p.x();
}

QPointF TOrvImageBrowser::WithAlong(const QPointF& p, double v) const
{
    return FDirection == ibdVertical ? QPointF(p.x(), v) : QPointF(v, p.y());
}

QRectF TOrvImageBrowser::CellRect(int i) const
{
    const int n = std::max(PerLine(), 1);
    const double cw = FCellSize.width();
    const double ch = FCellSize.height();
    if (FDirection == ibdVertical)
        return QRectF(cw * (i % n), ch * (i / n) - FOrigin.y(), cw, ch);
    return QRectF(cw * (i / n) - FOrigin.x(), ch * (i % n), cw, ch);
}

int TOrvImageBrowser::LineOffset(int i) const
{
    const int n = PerLine();
    if (FItems.empty() || i < 0 || std::size_t(i) >= FItems.size() || n <= 0)
        return 0;
    return (i / n) * LineDistance();
}

int TOrvImageBrowser::TopIndexOf(const QPointF& origin) const
{
    if (FItems.empty())
        return 0;
    return PerLine() * (RoundHalfEven(Along(origin)) / LineDistance());
}

int TOrvImageBrowser::FirstVisible() const
{
    return TopIndexOf(FOrigin);
}

int TOrvImageBrowser::HitIndex(float X, float Y) const
{
    const int cw = FCellSize.width();
    const int ch = FCellSize.height();
    int index = -1;
    if (FDirection == ibdVertical) {
        const int n = PixelWidth() / cw;
        // The strip beyond the last whole column holds no cell. With 3 columns of 150, an X of 460
        // would otherwise give column 3, which is the first item of the next line.
        if (!(X > 0 && X < float(n * cw)))
            return -1;
        index = n * (RoundHalfEven(double(Y) + FOrigin.y()) / ch) + RoundHalfEven(X) / cw;
    } else {
        const int n = PixelHeight() / ch;
        if (!(Y > 0 && Y < float(n * ch)))
            return -1;
        index = n * (RoundHalfEven(double(X) + FOrigin.x()) / cw) + RoundHalfEven(Y) / ch;
    }
    if (index < 0 || std::size_t(index) >= FItems.size())
        return -1;
    return index;
}

// ---- layout, scrolling and the queue ----

void TOrvImageBrowser::LayoutStep()
{
    const int w = PixelWidth();
    const int h = PixelHeight();
    const int cw = FCellSize.width();
    const int ch = FCellSize.height();
    // A control smaller than one cell keeps its former layout and queues nothing. Past this test
    // PerLine is at least 1, so the divisions below cannot fail.
    if (w < cw || h < ch)
        return;
    if (FItems.empty()) {
        FMaxScroll = 0;
    } else {
        const qint64 n = PerLine();
        const qint64 count = qint64(FItems.size());
        // A partly filled last line counts in full: 10 items with 3 a line make 4 lines, so
        // FMaxScroll is 600 for cells of 150. That is the length of the whole content; OriginStep
        // takes off the visible extent. The 64-bit arithmetic keeps the product from overflowing
        // before it is capped.
        const qint64 lines = count / n + (count % n > 0 ? 1 : 0);
        FMaxScroll = int(std::min<qint64>(lines * LineDistance(), std::numeric_limits<int>::max()));
    }
    // A line cut off by the far edge counts as visible: 500 by 500 with cells of 150, scrolling
    // vertically, gives 3 columns and 4 rows, a page of 12. FreeFarBitmaps measures its distances
    // in such pages.
    int columns = w / cw;
    if (FDirection == ibdHorizontal && w % cw > 0)
        ++columns;
    int rows = h / ch;
    if (FDirection == ibdVertical && h % ch > 0)
        ++rows;
    FItemCountPerPage = columns * rows;
    QueueStep();
}

void TOrvImageBrowser::OriginStep(QPointF P)
{
    if (FMaxScroll == 0)
        P = QPointF(0, 0);
    const double extent = FDirection == ibdVertical ? Height() : Width();
    double v = Along(P);
    // Content of 600 in a control of 500 can scroll to 100 at most. For content shorter than the
    // control this limit is negative, so the test against 0 has to come second.
    if (v > FMaxScroll - extent)
        v = FMaxScroll - extent;
    if (v < 0)
        v = 0;
    P = WithAlong(P, v);
    if (v == Along(FOrigin))
        return;
    FOrigin = P;
    // Kept in step with the origin because FreeFarBitmaps and Resize work from the index, not the
    // offset.
    FTopIndex = TopIndexOf(FOrigin);
    update();
}

void TOrvImageBrowser::StopQueue()
{
    FReloadTimer.SetEnabled(false);
    FReloadItems.clear();
}

void TOrvImageBrowser::QueueStep()
{
    FReloadTimer.SetEnabled(false);
    if (FItems.empty())
        return;
    // Built afresh each time, so items that have scrolled out of view before their turn are not
    // drawn.
    FReloadItems.clear();
    const int n = PerLine();
    if (n <= 0)
        return;
    int first = FirstVisible();
    if (first >= int(FItems.size()))
        return;
    first = std::max(first, 0);
    // The item being loaded has left the queue but has no bitmap yet; without this check it would
    // be listed a second time.
    const TOrvImageViewItem* inFlight = FLoader ? FLoader->FItem : nullptr;
    const int farEdge = FarEdge();
    for (std::size_t i = std::size_t(first); i < FItems.size(); ++i) {
        TOrvImageViewItem* item = FItems[i].get();
        if (!item->HasBitmap() && item != inFlight)
            FReloadItems.push_back(item);
        // Tested after the push, so the first item beyond the far edge is still queued.
        const QRectF cell = CellRect(int(i));
        if ((FDirection == ibdVertical ? cell.top() : cell.left()) > farEdge)
            break;
    }
    if (FReloadItems.empty())
        return;
    // Without a draw handler no item could ever get a picture, so the queue is not kept.
    if (OnDrawItem)
        FReloadTimer.SetEnabled(true);
    else
        FReloadItems.clear();
}

void TOrvImageBrowser::ReloadTick()
{
    FReloadTimer.SetEnabled(false);
    // One item at a time: the loaded handler of the one on its way re-arms the timer.
    if (FLoader)
        return;
    // An item drawn since it was queued needs nothing more.
    while (!FReloadItems.empty() && FReloadItems.front()->HasBitmap())
        FReloadItems.pop_front();
    // The end of a batch: distant bitmaps are freed and one repaint shows the pictures drawn since
    // the last.
    if (FReloadItems.empty()) {
        if (!FKeepCached)
            FreeFarBitmaps();
        update();
        return;
    }
    TOrvImageViewItem* item = FReloadItems.front();
    // Once out of the queue the item is known only through the loader's FItem, which DropItems
    // clears if the items go in the meantime.
    FReloadItems.pop_front();
    std::function<void()> work = PrepareLoad(*item);
    FLoader = std::make_unique<TLoadViewItemThread>(this, item, std::move(work));
}

std::function<void()> TOrvImageBrowser::PrepareLoad(TOrvImageViewItem& /*AItem*/)
{
    return {};
}

void TOrvImageBrowser::LoaderDone()
{
    if (!FLoader)
        return;
    FLoader->Join();
    // Read before the reset destroys the loader. Null means that the items were dropped during
    // loading, so there is nothing to draw.
    TOrvImageViewItem* item = FLoader->FItem;
    FLoader.reset();
    if (item)
        DrawStep(*item);
    if (FRepaintWhenLoaded)
        update();
    // Armed even when the queue is empty: the next tick then does the closing cleanup and repaint.
    FReloadTimer.SetEnabled(true);
}

void TOrvImageBrowser::DrawStep(TOrvImageViewItem& AItem)
{
    TDibCanvas& canvas = *FDibCanvas;
    // Runs on the GUI thread, one item a timer round, so input can be handled between items. The
    // scene is ended before the bitmap is copied, so that the copy holds the finished drawing.
    canvas.BeginScene();
    canvas.Clear();
    if (OnDrawItem)
        OnDrawItem(this, canvas, QRectF(0, 0, FCellSize.width(), FCellSize.height()), AItem);
    canvas.EndScene();
    AItem.SetBitmapFromCanvas(canvas);
}

void TOrvImageBrowser::FreeFarBitmaps()
{
    // Keeps one page before the top item and two pages from it onwards. With top 30, a page of 12
    // and 100 items, items 0 to 17 and 54 to 99 are freed; QueueStep lists them again when they
    // come back into view. The numbers are signed because t - p is negative near the start, where
    // the first loop then does nothing.
    const qint64 t = FTopIndex;
    const qint64 p = FItemCountPerPage;
    const qint64 count = qint64(FItems.size());
    for (qint64 i = 0; i < std::min(t - p, count); ++i)
        FItems[std::size_t(i)]->FreeCached();
    if (t + 2 * p < count - 1) {
        for (qint64 i = std::max<qint64>(t + 2 * p, 0); i < count; ++i)
            FItems[std::size_t(i)]->FreeCached();
    }
}

void TOrvImageBrowser::BuildPlaceholder()
{
    // Borrows the surface that the items are drawn on, which DrawStep clears before each item; the
    // copy at the end keeps the placeholder independent of it.
    TDibCanvas& canvas = *FDibCanvas;
    const float cw = float(FCellSize.width());
    const float ch = float(FCellSize.height());
    canvas.BeginScene();
    canvas.Clear();
    canvas.Rectangle(-1, -1, cw, ch, FBorderColor, 1, 1);
    canvas.FillRect(QRectF(QPointF(15, 15), QPointF(cw - 16, ch - 16)), 6, 6, AllCorners, FDefColor, 1);
    canvas.EndScene();
    const QImage* bitmap = canvas.Bitmap();
    FDefBitmap = bitmap ? bitmap->copy() : QImage();
}

// ---- gliding ----

void TOrvImageBrowser::StartGlide(int orientation, double velocity)
{
    // Emptied so that cells passing by are not queued for drawing; StopGlide queues the ones in
    // view at the end.
    StopQueue();
    // A swipe towards growing coordinates pulls the content along, so the origin has to fall.
    FSwipeDirection = velocity < 0 ? 1 : -1;
    // The distance of the first tick, which then shrinks by GlideFriction each tick: 1000 units
    // per second starts at 10 and runs for about 50 ticks, some 255 units in all. Orientation 1 is
    // x and 2 is y.
    FSwipeDistance = std::abs(velocity) / 100;
    FSwipeOrientation = orientation;
    FSwipeTimer.SetEnabled(true);
    FSwiping = true;
}

void TOrvImageBrowser::GlideTick()
{
    if (!FSwiping)
        return;
    const double step = FSwipeDistance * FSwipeDirection;
    // OriginStep looks only at the browse direction, so a glide across it runs out without moving
    // anything.
    OriginStep(FSwipeOrientation == 1 ? FOrigin + QPointF(step, 0) : FOrigin + QPointF(0, step));
    FSwipeDistance -= GlideFriction;
    if (FSwipeDistance <= 0)
        StopGlide();
}

void TOrvImageBrowser::StopGlide()
{
    FSwipeTimer.SetEnabled(false);
    FSwiping = false;
    QueueStep();
}

// ---- pointer, painting, size ----

void TOrvImageBrowser::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseDown(button, shift, x, y);
    if (FSwiping)
        StopGlide();
    // FLeftDown stays false here, so the release of a double click neither selects nor glides.
    if (shift.testFlag(TShiftFlag::Double)) {
        ReleaseCapture();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    FOldMousePos = QPointF(x, y);
    GlobalGestureRecognizer().MouseDown(x, y);
    FLeftDown = true;
}

void TOrvImageBrowser::MouseMove(TShiftState shift, float x, float y)
{
    TControl::MouseMove(shift, x, y);
    if (FSwiping || IsUpdating())
        return;
    GlobalGestureRecognizer().MouseMove(x, y);
    if (!shift.testFlag(TShiftFlag::Left))
        return;
    const double before = Along(FOrigin);
    // The content follows the pointer: dragging from y 200 to 190 raises the origin by 10.
    OriginStep(FOrigin + FOldMousePos - QPointF(x, y));
    FOldMousePos = QPointF(x, y);
    // After smaller steps the queueing is left to the release of the drag or to the end of its
    // glide.
    if (std::abs(Along(FOrigin) - before) > DragQueueStep)
        QueueStep();
}

void TOrvImageBrowser::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseUp(button, shift, x, y);
    // Only a press that MouseDown accepted is finished here; other buttons never reach the
    // recogniser.
    if (!FLeftDown)
        return;
    FLeftDown = false;
    TGestureRecognizer& g = GlobalGestureRecognizer();
    g.MouseUp(x, y);
    if (shift.testFlag(TShiftFlag::Double))
        return;
    // The order decides: a fast diagonal drag of more than 88 units both ways counts as a swipe
    // along y.
    if (g.JustTapped())
        SetSelIndex(HitIndex(x, y));
    else if (g.SwipedY())
        StartGlide(2, g.VelocityY());
    else if (g.SwipedX())
        StartGlide(1, g.VelocityX());
    else
        QueueStep();
}

void TOrvImageBrowser::MouseWheel(TShiftState /*shift*/, int wheelDelta, bool& /*handled*/)
{
    // A delta of 120 scrolls 12 units, and a positive one moves towards the start.
    const double step = wheelDelta / 10.0;
    if (FDirection == ibdVertical)
        OriginStep(QPointF(0, FOrigin.y() - step));
    else
        OriginStep(QPointF(FOrigin.x() - step, 0));
    QueueStep();
}

void TOrvImageBrowser::Paint(QPainter& painter)
{
    if (FItems.empty())
        return;
    const int n = PerLine();
    if (n <= 0)
        return;
    // SetCount leaves the origin alone, so after a cut in the count the first visible index may
    // lie past the end.
    const int first = std::clamp(FirstVisible(), 0, int(FItems.size()) - 1);
    const float opacity = AbsoluteOpacity();
    const int farEdge = FarEdge();
    for (std::size_t i = std::size_t(first); i < FItems.size(); ++i) {
        const QRectF cell = CellRect(int(i));
        if (int(i) == FCurrentIndex) {
            // A pale tint and a frame of the highlight colour: the item's own picture keeps its
            // caption in the colour it was drawn in, which a full-strength ground would swallow.
            QColor tint = QColor::fromRgba(FHighlightColor);
            tint.setAlphaF(tint.alphaF() * kSelectedTint);
            painter.fillRect(cell, tint);
            painter.save();
            painter.setPen(QPen(QColor::fromRgba(FHighlightColor), 2));
            // The pen is 2 wide and centred on the outline, so the rectangle is drawn 1 inside the
            // cell to keep the frame within it.
            painter.drawRect(cell.adjusted(1, 1, -1, -1));
            painter.restore();
        }
        const TOrvImageViewItem& item = *FItems[i];
        if (item.HasBitmap()) {
            item.Draw(painter, cell, opacity);
        } else if (!FDefBitmap.isNull()) {
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(cell, FDefBitmap, QRectF(FDefBitmap.rect()));
            painter.restore();
        }
        if ((FDirection == ibdVertical ? cell.top() : cell.left()) > farEdge)
            break;
    }
}

// A new size can change the number of cells a line, so the origin is worked out again from the top
// item's index rather than kept. Item 6 with 3 a line starts at 300 for cells of 150, but at 450
// with 2 a line.
void TOrvImageBrowser::Resize()
{
    TControl::Resize();
    // Keep the same items at the top.
    FOrigin = WithAlong(FOrigin, LineOffset(FTopIndex));
    LayoutStep();
    const double extent = FDirection == ibdVertical ? Height() : Width();
    // Done after LayoutStep, which renews FMaxScroll. The outer max covers content shorter than
    // the control, where the limit is negative.
    const double clamped = std::max(0.0, std::min(Along(FOrigin), FMaxScroll - extent));
    if (clamped != Along(FOrigin)) {
        OriginStep(WithAlong(QPointF(0, 0), clamped));
        QueueStep();
    }
    update();
    if (OnResized)
        OnResized(this);
}

// ---- TOrvImageODFBrowser ----

struct TOrvImageODFBrowser::TPictureJob {
    // Only compared, to tell whether the job belongs to the item being drawn.
    const TOrvImageViewItem* Item { nullptr };
    // Read on the GUI thread, then owned by the worker until it hands the job back.
    QByteArray Block;
    // Written by the worker and taken by DrawTableItem. LoaderDone joins the thread in between, so
    // no lock is needed.
    std::unique_ptr<TDibObject> Picture;
};

TOrvImageODFBrowser::TOrvImageODFBrowser(QWidget* parent)
    : TOrvImageBrowser(parent)
{
    // An owner that assigns OnDrawItem replaces the table drawing with its own.
    OnDrawItem = [this](TOrvImageBrowser*, TDibCanvas& ACanvas, const QRectF& Rt, TOrvImageViewItem& AItem) {
        DrawTableItem(ACanvas, Rt, AItem);
    };
}

// FJob goes before the base class joins the worker. The job outlives that because the worker's
// function holds a reference of its own.
TOrvImageODFBrowser::~TOrvImageODFBrowser() = default;

void TOrvImageODFBrowser::Refresh()
{
    StopQueue();
    ResetOrigin();
    if (!FODF)
        return;
    FODF->SetActive(true);
    // Tested again after SetActive because opening the table may not have succeeded.
    if (!FODF->Active() || !FODF->ODF() || FFieldname.isEmpty())
        return;
    TODFFile& table = *FODF->ODF();
    // Makes new items without captions or bitmaps, so the captions have to be read after it.
    SetCount(table.Reccount());
    if (!FTextFieldname.isEmpty()) {
        for (std::uint32_t i = 0; i < Count(); ++i) {
            // Records count from 1 and items from 0, so item 0 takes record 1. Reading the
            // captions moves the table's current record.
            table.Go(i + 1);
            Items(int(i))->SetText(table.GetStringValue(FTextFieldname));
        }
    }
    LayoutStep();
    update();
}

std::function<void()> TOrvImageODFBrowser::PrepareLoad(TOrvImageViewItem& AItem)
{
    // Shared between FJob and the worker's function, since either may let go first; std::function
    // also needs something it can copy.
    auto job = std::make_shared<TPictureJob>();
    job->Item = &AItem;
    job->Block = ReadMemoDibBlock(FODF, AItem.Index() + 1, FFieldname);
    // The worker gets bytes of its own, shared with nothing the GUI thread keeps.
    job->Block.detach();
    FJob = job;
    return [job] {
        job->Picture = DibObjectFromMemoBlock(job->Block);
        // The encoded bytes are no longer needed once decoded, so they do not wait in memory for
        // the drawing.
        job->Block = QByteArray();
    };
}

void TOrvImageODFBrowser::DrawTableItem(TDibCanvas& ACanvas, const QRectF& Rt, TOrvImageViewItem& AItem)
{
    const int i = AItem.Index();
    std::unique_ptr<TDibObject> picture;
    // Uses the picture the worker decoded if the job is for this item; otherwise the record is
    // read and decoded here, on the GUI thread.
    if (FJob && FJob->Item == &AItem)
        picture = std::move(FJob->Picture);
    else
        picture = ReadMemoDibObject(FODF, i + 1, FFieldname);
    FJob.reset();
    if (FODF && FODF->Active() && FODF->ODF())
        FODF->ODF()->Go(std::uint32_t(i + 1));

    const QString& c = AItem.Text();
    QRectF area = Rt.adjusted(4, 2, -4, -2);
    // Holds back the height of one text line for the caption: in a cell of 150 the area ends at
    // 148, or at 132 with a line height of 16.
    if (!c.isEmpty())
        area.setBottom(area.bottom() - RoundHalfEven(ACanvas.TextHeight()));
    if (picture && !picture->IsEmpty()) {
        const QRectF fitted = FitRectInto(QRectF(0, 0, picture->Width(), picture->Height()), area);
        if (QPainter* canvas = ACanvas.Canvas()) {
            canvas->save();
            canvas->setOpacity(1);
            canvas->setRenderHint(QPainter::SmoothPixmapTransform, true);
            // This painter works in device pixels, so the fitted rectangle is scaled up from
            // logical units first.
            canvas->drawImage(ScaleRectF(fitted, ACanvas.ScaleFactor()), *picture->Image());
            canvas->restore();
        }
    }
    // Drawn after the picture, so the frame lies on top of it.
    ACanvas.Rectangle(-1, -1, float(Rt.width()), float(Rt.height()), BorderColor(), 1, 1);
    if (!c.isEmpty()) {
        const double cw = CellWidth();
        const double ch = CellHeight();
        QRectF text(Rt.left() + 4, Rt.top(), cw - 8, ch - 4);
        // The first DrawText only measures the wrapped caption, so that it can be set against the
        // bottom: in a cell of 150 the text ends at 146, and a height of 32 puts its top at 114.
        const int h = RoundHalfEven(ACanvas.DrawText(text, c, dtoWordBreak | dtoCalculate));
        text.setTop(text.bottom() - h);
        ACanvas.SetFont(Font());
        ACanvas.SetTextColor(FTextColor);
        ACanvas.DrawText(text, c, dtoCenter | dtoWordBreak);
    }
}
