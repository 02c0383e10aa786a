/*
 * Shows a film's subtitles as boxes on a scrolling time strip, where they can be selected,
 * created, stretched, shifted and deleted. One pixel stands for 10 ms, and FOrigin, counted in
 * those units, is the time at the left edge; TimeToX and XToTime convert through it. Dragging,
 * wheel, fling, scroll bar and playback all move the view through SetOrigin, which redraws the
 * off-screen pictures that the paint handlers copy out. Edits go to FSRTMan, and CurrentItem
 * points into its list. SetMovieLength has to come before scrolling, because it sets the length
 * behind the range that SetOrigin clamps to.
 */
#include "modules/movies/SubtitleEditFrm.h"

#include "controls/DFCheckbox.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/GestureRecognizer.h"
#include "controls/Theme.h"
#include "controls/TrackBar.h"
#include "modules/movies/MoviesParts.h"
#include "modules/movies/SubtitleManager.h"
#include "platform/FontMapping.h"
#include "platform/ui/Timer.h"
#include "platform/video/VideoPlayer.h"

#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace {

constexpr int kMeterTile = 306;
constexpr int kGotoIcon = 307;
constexpr int kSyncSelIcon = 308;
constexpr int kSyncAllIcon = 309;
constexpr int kDeleteIcon = 310;
constexpr int kCheckImages = 267;

constexpr int kMeterHeight = 28;
constexpr int kScrollHeight = 36;
constexpr int kToolsHeight = 40;
// An edge within this many pixels of the pointer is grabbed.
constexpr int kEdgeGrip = 2;
// A subtitle stays longer than this while its edges are dragged.
constexpr std::int64_t kMinLength = 100;


double Scale(const QWidget* w) { return w->devicePixelRatioF(); }

} // namespace

TSubtitleEditFrm::TSubtitleEditFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    resize(600, 170);
    panMeter = movies::Panel(this, theme::movies::MeterGround.Argb());
    panMeter->OnPaint = [this](TControl*, QPainter& p, const QRectF& r) {
        p.drawImage(r, FMeterCanvas);
    };
    panMeter->OnResize = [this](TControl*) { BuildMeter(); };
    Bar = movies::Panel(panMeter, theme::TextOnDark.Argb(0x48));
    BarPos = movies::Panel(panMeter, theme::movies::MeterPosition.Argb());
    for (TControl* b : { Bar, BarPos })
        b->SetHitTest(false);

    panIndicate = movies::Panel(this, theme::movies::Indicator.Argb());
    // Qt reports moves without a pressed button only when tracking is on, and the edge cursor and
    // the Bar line depend on them.
    panIndicate->setMouseTracking(true);
    panIndicate->OnPaint = [this](TControl*, QPainter& p, const QRectF& r) { p.drawImage(r, FIndicateCanvas); };
    panIndicate->OnResize = [this](TControl*) { DrawItems(); };
    panIndicate->OnMouseDown = [this](TControl*, Qt::MouseButton b, TShiftState s, float x, float y) {
        panIndicateMouseDown(b, int(s), x, y);
    };
    panIndicate->OnMouseMove = [this](TControl*, TShiftState s, float x, float y) { panIndicateMouseMove(int(s), x, y); };
    panIndicate->OnMouseUp = [this](TControl*, Qt::MouseButton, TShiftState, float x, float y) { panIndicateMouseUp(x, y); };
    panIndicate->OnMouseWheel = [this](TControl*, TShiftState, int delta, bool& handled) {
        panIndicateMouseWheel(delta, handled);
    };
    panIndicate->OnDblClick = [this](TControl*) { panIndicateDblClick(); };

    FScrollBar = movies::Panel(this, theme::movies::ScrollGround.Argb());
    sc = new TTrackBar(FScrollBar);
    sc->OnChange = [this](TControl*) {
        // Reacts to the user's drag alone. SetOrigin also writes the thumb's value, and without
        // this test that write could call back into SetOrigin.
        if (sc->IsPressed())
            SetOrigin(std::llround(sc->Value()));
    };
    cmdGoto = movies::IconButton(FContext, FScrollBar, kGotoIcon, QStringLiteral("Go to the movie's position"), 30);
    cmdGoto->OnClick = [this](TControl*) { cmdGotoClick(); };

    panTools = movies::Panel(this, theme::movies::EditTools.Argb());
    opSync = new TDFCheckbox(panTools);
    opSync->SetText(QStringLiteral("Scroll with movie"));
    opSync->SetFontColor(theme::TextOnDark.Stored());
    opSync->SetImages(movies::Strip(FContext, opSync, kCheckImages));
    opSync->SetSpacing(6);
    opSync->SetIsChecked(true);
    lbHint = movies::Caption(panTools, QStringLiteral("Hold Shift and click to create a new item."), 12,
        theme::movies::DimInk.Argb());
    cmdDelete = movies::IconButton(FContext, panTools, kDeleteIcon, QStringLiteral("Delete the selected item"), 32);
    cmdSyncAllToEnd = movies::IconButton(FContext, panTools, kSyncAllIcon, QStringLiteral("Move all items to the movie's position"), 32);
    cmdSyncSelToEnd
        = movies::IconButton(FContext, panTools, kSyncSelIcon, QStringLiteral("Move this and the later items to the movie's position"), 32);
    cmdDelete->OnClick = [this](TControl*) { cmdDeleteClick(); };
    cmdSyncAllToEnd->OnClick = [this](TControl*) { cmdSyncAllToEndClick(); };
    cmdSyncSelToEnd->OnClick = [this](TControl*) { cmdSyncSelToEndClick(); };
    for (TDexButton* b : { cmdDelete, cmdSyncAllToEnd, cmdSyncSelToEnd })
        b->setEnabled(false);

    LoadIcons();
    FGesture = new TGestureRecognizer(this);
    FSwipeTimer = new TTimer(this);
    FSwipeTimer->SetInterval(2);
    FSwipeTimer->SetEnabled(false);
    FSwipeTimer->OnTimer = [this] { SwipeTimerTimer(); };
    // Tests find the parts by their member names.
    NameParts({
        { panMeter, "panMeter" },
        { panIndicate, "panIndicate" },
        { Bar, "Bar" },
        { BarPos, "BarPos" },
        { sc, "sc" },
        { cmdGoto, "cmdGoto" },
        { opSync, "opSync" },
        { cmdDelete, "cmdDelete" },
        { cmdSyncAllToEnd, "cmdSyncAllToEnd" },
        { cmdSyncSelToEnd, "cmdSyncSelToEnd" },
    });
}

TSubtitleEditFrm::~TSubtitleEditFrm() = default;

void TSubtitleEditFrm::LoadIcons() { FMeterSource = movies::Picture(FContext, kMeterTile); }

void TSubtitleEditFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    panMeter->SetBounds(0, 0, w, kMeterHeight);
    // The strip gets the height left over by the fixed rows: at 170 pixels, 170 - 28 - 36 - 40 =
    // 66. It stops at zero when the window is too low for them.
    const int strip = std::max(0, h - kMeterHeight - kScrollHeight - kToolsHeight);
    panIndicate->SetBounds(0, kMeterHeight, w, strip);
    FScrollBar->setGeometry(0, kMeterHeight + strip, w, kScrollHeight);
    sc->SetBounds(8, 8, std::max(0, w - 56), 20);
    cmdGoto->SetPosition(QPointF(w - 40, 3));
    panTools->setGeometry(0, h - kToolsHeight, w, kToolsHeight);
    opSync->SetBounds(8, 8, 160, 24);
    lbHint->SetBounds(176, 8, std::max(0, w - 176 - 130), 24);
    cmdSyncSelToEnd->SetPosition(QPointF(w - 40, 4));
    cmdSyncAllToEnd->SetPosition(QPointF(w - 78, 4));
    cmdDelete->SetPosition(QPointF(w - 116, 4));
    Bar->SetBounds(Bar->Position().x(), 0, 2, kMeterHeight);
    BarPos->SetBounds(BarPos->Position().x(), 0, 2, kMeterHeight);
    UpdateScrollRange();
}

int TSubtitleEditFrm::StripWidth() const { return int(std::lround(panIndicate->Width())); }

// Times are in milliseconds, the origin in units of 10 ms. With FOrigin 300, a time of 4200 gives
// (4200 - 3000) / 10 = 120. The result is negative or beyond the strip for times out of view.
int TSubtitleEditFrm::TimeToX(std::int64_t t) const
{
    return int(std::llround(double(t - FOrigin * 10) / 10.0));
}

// The inverse of TimeToX: x 120 with FOrigin 300 gives 4200 ms. Results fall on multiples of 10
// ms, so dragged edges do too.
std::int64_t TSubtitleEditFrm::XToTime(double x) const { return (std::llround(x) + FOrigin) * 10; }

// Editing is locked while the film plays with the strip following it, since the items would slide
// away under the pointer. Pausing or clearing the check box unlocks it.
bool TSubtitleEditFrm::CanEdit() const { return !(Media && Media->Playing() && opSync->IsChecked()); }

// The largest origin puts the film's end at the strip's right edge: 540000 units on 600 pixels
// give 539400. A film shorter than the strip gives 0 and cannot scroll.
void TSubtitleEditFrm::UpdateScrollRange() { sc->SetMax(std::max(0, FVideoLength - StripWidth())); }

void TSubtitleEditFrm::SetMovieLength(std::int64_t ALengthMS)
{
    FVideoLength = int(ALengthMS / 10);
    UpdateScrollRange();
    FOrigin = 0;
    sc->SetValue(0);
    // The selection is dropped before the redraw, so no item is drawn as selected for the new
    // film.
    CurrentItem = nullptr;
    for (TDexButton* b : { cmdDelete, cmdSyncSelToEnd, cmdSyncAllToEnd })
        b->setEnabled(false);
    DrawItems();
    DrawMeter();
    update();
}

void TSubtitleEditFrm::PlaceBar(TControl* ABar, double X) { ABar->SetPosition(QPointF(X, 0)); }

// The line is placed first because SetOrigin returns early when the origin does not change, as at
// either end of the film. On a 600 pixel strip, 60000 ms asks for origin 6000 - 300 = 5700, which
// centres the position.
void TSubtitleEditFrm::SetMoviePosition(std::int64_t Value)
{
    PlaceBar(BarPos, TimeToX(Value));
    if (opSync->IsChecked())
        SetOrigin(Value / 10 - StripWidth() / 2);
}

void TSubtitleEditFrm::ScrollToTime(std::int64_t ATime) { SetOrigin(ATime / 10 - StripWidth() / 2); }

// Scrolls only if the item's start lies outside the visible strip, so choosing a visible one does
// not shift the view. OnSelectItem is not raised here; the mouse paths raise it.
void TSubtitleEditFrm::SelectItem(TSubtitleItem* AItem)
{
    SetCurrentItem(AItem);
    if (!AItem)
        return;
    const std::int64_t at = std::llround(double(AItem->siTimeFrom) / 10.0) - FOrigin;
    if (at < 0 || at > StripWidth())
        ScrollToTime(AItem->siTimeFrom);
}

// Clamping comes before the comparison, so pushing past either end costs no redraw. The items, the
// meter and the position line all depend on FOrigin and are refreshed together.
void TSubtitleEditFrm::SetOrigin(std::int64_t Value)
{
    Value = std::clamp<std::int64_t>(Value, 0, std::llround(sc->Max()));
    if (Value == FOrigin)
        return;
    FOrigin = Value;
    DrawItems();
    DrawMeter();
    PlaceBar(BarPos, TimeToX(Media ? Media->Position() : 0));
    if (!sc->IsPressed())
        sc->SetValue(double(FOrigin));
    update();
}

// Lays the tile side by side into a picture 100 pixels wider than the panel. DrawMeter shifts it
// left by up to 99 pixels, and the spare width keeps the right end covered.
void TSubtitleEditFrm::BuildMeter()
{
    const double s = Scale(this);
    const QSize size(int(std::ceil((panMeter->Width() + 100) * s)), int(std::ceil(panMeter->Height() * s)));
    FMeter = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    FMeter.fill(Qt::transparent);
    if (!FMeterSource.isNull()) {
        QPainter p(&FMeter);
        const int step = std::max(1, int(std::lround(FMeterSource.width() * s / FMeterSource.devicePixelRatioF())));
        const int tileHeight = int(std::lround(FMeterSource.height() * s / FMeterSource.devicePixelRatioF()));
        for (int x = 0; x < size.width(); x += step)
            p.drawImage(QRect(x, 0, step, tileHeight), FMeterSource);
    }
    DrawMeter();
}

void TSubtitleEditFrm::DrawMeter()
{
    const double s = Scale(this);
    const QSize size(int(std::ceil(panMeter->Width() * s)), int(std::ceil(panMeter->Height() * s)));
    FMeterCanvas = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    FMeterCanvas.fill(Qt::transparent);
    QPainter p(&FMeterCanvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(0.4);
    // FMeter is in device pixels, so it is drawn before p.scale, with the offset multiplied by
    // hand. The shift repeats every 100 units: origin 1234 moves the picture 34 to the left.
    p.drawImage(QPointF(-double(FOrigin % 100) * s, 4 * s), FMeter);
    p.setOpacity(1);
    p.scale(s, s);
    QFont font(MapFontFamily(u"Arial"));
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(theme::movies::MeterInk.Q());
    const QFontMetricsF fm(font);
    const double width = panMeter->Width();
    // Starts at the origin rounded down to 10 and labels whole seconds, that is multiples of 100
    // units. With origin 1234 the first label is at v = 1300, x = 66, for 13000 ms. The width test
    // follows the test for 100, so the loop ends at the first label position beyond the right
    // edge.
    for (std::int64_t v = FOrigin / 10 * 10;; v += 10) {
        if (v % 100 != 0)
            continue;
        const double x = double(v - FOrigin);
        if (x > width)
            break;
        const QString label = TMovieSubtitleManager::TimeToStrShort(v * 10);
        p.drawText(QPointF(x - fm.horizontalAdvance(label) / 2, 8 + fm.ascent()), label);
    }
    panMeter->update();
}

void TSubtitleEditFrm::DrawItems()
{
    const double s = Scale(this);
    const QSize size(int(std::ceil(panIndicate->Width() * s)), int(std::ceil(panIndicate->Height() * s)));
    if (FIndicateCanvas.size() != size.expandedTo(QSize(1, 1)))
        FIndicateCanvas = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    FIndicateCanvas.fill(Qt::black);
    if (FSRTMan && FSRTMan->Count() > 0) {
        QPainter p(&FIndicateCanvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(s, s);
        const int width = StripWidth();
        for (int i = 0; i < FSRTMan->Count(); ++i) {
            const TSubtitleItem& item = *FSRTMan->Items(i);
            if (TimeToX(item.siTimeTo) >= 0 && TimeToX(item.siTimeFrom) <= width)
                DrawItem(p, item);
        }
    }
    panIndicate->update();
}

void TSubtitleEditFrm::DrawItem(QPainter& p, const TSubtitleItem& AItem)
{
    const QRectF box(TimeToX(AItem.siTimeFrom), 0, TimeToX(AItem.siTimeTo) - TimeToX(AItem.siTimeFrom),
        panIndicate->Height());
    // Two pixels are left free on each side, so adjoining items stay apart. A box of 4 pixels or
    // less, that is 40 ms, has nothing left to fill and is not drawn.
    const QRectF fill = box.adjusted(2, 2, -2, -2);
    if (fill.width() <= 0)
        return;
    p.setOpacity(0.5);
    // The selection is told by address, so AItem must refer to the listed item itself and not to a
    // copy.
    p.fillRect(fill, &AItem == CurrentItem ? theme::movies::SelectedItem.Q() : theme::movies::Item.Q());
    p.setOpacity(1);
    QFont font(MapFontFamily(u"Segoe UI"));
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(fill.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, AItem.Text());
}

// Tests the full box, without the margin DrawItem leaves. Where items overlap, the first in list
// order wins.
TSubtitleItem* TSubtitleEditFrm::ItemAtPoint(const QPointF& P) const
{
    if (!FSRTMan)
        return nullptr;
    for (int i = 0; i < FSRTMan->Count(); ++i) {
        TSubtitleItem* item = FSRTMan->Items(i);
        const QRectF box(TimeToX(item->siTimeFrom), 0, TimeToX(item->siTimeTo) - TimeToX(item->siTimeFrom),
            panIndicate->Height());
        if (box.contains(P))
            return item;
    }
    return nullptr;
}

void TSubtitleEditFrm::SetCurrentItem(TSubtitleItem* AItem)
{
    if (AItem != CurrentItem)
        CurrentItem = AItem;
    for (TDexButton* b : { cmdDelete, cmdSyncSelToEnd, cmdSyncAllToEnd })
        b->setEnabled(CurrentItem != nullptr);
    if (CanEdit())
        DrawItems();
}

void TSubtitleEditFrm::CreateItemAt(double X)
{
    if (!FSRTMan)
        return;
    const std::int64_t start = XToTime(X);
    // A new item lasts 500 ms, 50 pixels on the strip. It is selected before the callbacks run, so
    // they find CurrentItem already set.
    TSubtitleItem* item = FSRTMan->AddItemAtTime(start, start + 500);
    SetCurrentItem(item);
    if (OnListChanged)
        OnListChanged(this);
    if (OnSelectItem)
        OnSelectItem(this, item);
}

// Decides through CurrentTask what the following moves will do: 1 drags the start, 2 the end, 0
// scrolls. Edges are tested for the selected item alone, so an item has to be clicked before it
// can be stretched. A Shift click creates an item where there is none.
void TSubtitleEditFrm::panIndicateMouseDown(Qt::MouseButton Button, int Shift, float X, float Y)
{
    (void)Button;
    if (!CanEdit())
        return;
    const bool shift = TShiftState::fromInt(Shift).testFlag(TShiftFlag::Shift);
    // A press stops a running fling; otherwise panIndicateMouseMove would ignore the drag because
    // FSwiping is set.
    StopSwipe();
    FGesture->MouseDown(X, Y);
    FDownedPos = QPointF(X, Y);
    if (CurrentItem) {
        const int x = int(std::lround(X));
        if (std::abs(x - TimeToX(CurrentItem->siTimeFrom)) <= kEdgeGrip) {
            CurrentTask = 1;
            panIndicate->setCursor(Qt::SplitHCursor);
            return;
        }
        if (std::abs(x - TimeToX(CurrentItem->siTimeTo)) <= kEdgeGrip) {
            CurrentTask = 2;
            panIndicate->setCursor(Qt::SplitHCursor);
            return;
        }
        CurrentTask = 0;
        panIndicate->setCursor(Qt::ArrowCursor);
    } else {
        panIndicate->setCursor(shift ? Qt::ClosedHandCursor : Qt::ArrowCursor);
    }
    if (TSubtitleItem* item = ItemAtPoint(QPointF(X, Y))) {
        SetCurrentItem(item);
        if (OnSelectItem)
            OnSelectItem(this, item);
    } else if (shift) {
        CreateItemAt(X);
    }
}

void TSubtitleEditFrm::panIndicateMouseMove(int Shift, float X, float Y)
{
    if (!CanEdit() || X < 0 || X > StripWidth() || FSwiping)
        return;
    const TShiftState state = TShiftState::fromInt(Shift);
    const bool left = state.testFlag(TShiftFlag::Left);
    FGesture->MouseMove(X, Y);
    // FDownedPos advances with each move, so this adds the step since the last one: going from x
    // 200 to 180 adds 20 and shows times 200 ms later.
    if (left && CurrentTask == 0)
        SetOrigin(FOrigin + std::llround(FDownedPos.x() - X));
    FDownedPos = QPointF(X, Y);
    PlaceBar(Bar, X);
    if (left && CurrentTask != 0 && CurrentItem) {
        const std::int64_t t = XToTime(X);
        bool changed = false;
        // For an item from 4000 to 5000 the start is accepted up to 4890, as 4900 is not below
        // 5000 - 100. A move beyond that is ignored, and the edge stays at its last accepted
        // place.
        if (CurrentTask == 1 && t < CurrentItem->siTimeTo - kMinLength) {
            CurrentItem->siTimeFrom = t;
            changed = true;
        } else if (CurrentTask == 2 && CurrentItem->siTimeFrom + kMinLength < t) {
            CurrentItem->siTimeTo = t;
            changed = true;
        }
        if (changed) {
            FSRTMan->Changed();
            DrawItems();
        }
        return;
    }
    if (CurrentItem) {
        const int x = int(std::lround(X));
        if (std::abs(x - TimeToX(CurrentItem->siTimeFrom)) <= kEdgeGrip
            || std::abs(x - TimeToX(CurrentItem->siTimeTo)) <= kEdgeGrip) {
            panIndicate->setCursor(Qt::SplitHCursor);
            return;
        }
    }
    panIndicate->setCursor(state.testFlag(TShiftFlag::Shift) ? Qt::ClosedHandCursor : Qt::ArrowCursor);
}

void TSubtitleEditFrm::panIndicateMouseUp(float X, float Y)
{
    if (!CanEdit())
        return;
    CurrentTask = 0;
    FGesture->MouseUp(X, Y);
    if (FGesture->SwipedX())
        StartSwipe(FGesture->VelocityX());
}

void TSubtitleEditFrm::StartSwipe(double AVelocity)
{
    // A fling towards the left shows later times, as a drag does.
    FSwipeDirection = AVelocity < 0 ? -20 : 20;
    FSwipeDistance = std::abs(AVelocity) / 100;
    FSwiping = true;
    FSwipeTimer->SetEnabled(true);
}

void TSubtitleEditFrm::StopSwipe()
{
    FSwipeTimer->SetEnabled(false);
    FSwiping = false;
}

void TSubtitleEditFrm::SwipeTimerTimer()
{
    // Each tick moves less than the one before. A velocity of -500 starts with distance 5 and
    // direction -20, so the origin grows by 100, then by 96, until the distance is used up after
    // about 25 ticks.
    SetOrigin(std::llround(double(FOrigin) - FSwipeDistance * FSwipeDirection));
    FSwipeDistance -= 0.2;
    if (FSwipeDistance <= 0)
        StopSwipe();
}

void TSubtitleEditFrm::panIndicateMouseWheel(int WheelDelta, bool& Handled)
{
    // One wheel event scrolls 10 units, or 100 ms, and turning down goes to later times. The event
    // counts as handled even while editing is locked.
    if (CanEdit())
        SetOrigin(FOrigin + (WheelDelta <= 0 ? 10 : -10));
    Handled = true;
}

void TSubtitleEditFrm::panIndicateDblClick()
{
    if (!CurrentItem || !Media)
        return;
    Media->SetPosition(CurrentItem->siTimeFrom);
    SetMoviePosition(CurrentItem->siTimeFrom);
}

void TSubtitleEditFrm::cmdGotoClick() { ScrollToTime(Media ? Media->Position() : 0); }

void TSubtitleEditFrm::cmdSyncSelToEndClick()
{
    if (!CurrentItem || !Media || !FSRTMan)
        return;
    // The shift is the gap between the film and the item's start: an item starting at 4000 with
    // the film at 6500 moves by 2500 ms.
    FSRTMan->OffsetFrom(CurrentItem, Media->Position() - CurrentItem->siTimeFrom);
    // Redrawn explicitly, as cmdGotoClick draws nothing when the origin is already right.
    DrawItems();
    cmdGotoClick();
}

void TSubtitleEditFrm::cmdSyncAllToEndClick()
{
    if (!CurrentItem || !Media || !FSRTMan)
        return;
    FSRTMan->OffsetList(0, FSRTMan->Count() - 1, Media->Position() - CurrentItem->siTimeFrom);
    DrawItems();
    cmdGotoClick();
}

void TSubtitleEditFrm::cmdDeleteClick()
{
    if (!CurrentItem || !FSRTMan)
        return;
    FSRTMan->RemoveItem(CurrentItem);
    // The pointer is cleared before OnListChanged, so the handler cannot reach the removed item
    // through it. SetCurrentItem then disables the buttons and redraws.
    CurrentItem = nullptr;
    if (OnListChanged)
        OnListChanged(this);
    SetCurrentItem(nullptr);
}
