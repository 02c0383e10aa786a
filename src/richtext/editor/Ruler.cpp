/*
 * Keeps indents and tab stops in inches and converts them to pixels from the zero mark, or from
 * the right line for the right indent. The scale is drawn once into an off-screen canvas and
 * redrawn only when size, spacing or values are set, while Paint copies it and lays the stop
 * glyphs on top. Indent markers are child controls whose drags preview through MarkerTracked and
 * commit in MarkerReleased. Tab stops are not controls: the ruler's own mouse methods find, drag,
 * add and delete them, with FSelTab holding the drag's state from press to release.
 */
#include "richtext/editor/Ruler.h"

#include "controls/DEXImage.h"
#include "controls/GestureRecognizer.h"
#include "controls/SelectionControl.h"
#include "controls/Theme.h"
#include "imaging/DibCanvas.h"
#include "platform/FontMapping.h"
#include "platform/Rounding.h"
#include "richtext/editor/FEPublicResources.h"

#include <QLocale>
#include <QPainter>

#include <cmath>

namespace {

constexpr std::uint32_t kScaleText = 7960439; // stored colour
// RightLine in the header subtracts the same 16; the two must stay equal, or the band drawn and
// the line that indents and stops are measured against drift apart.
constexpr float kRightBand = 16;
// The text between the indents never gets narrower than this.
constexpr float kMinTextWidth = 200;
// Neighbouring stops keep more than this many inches apart.
constexpr double kMinTabGap = 0.2;

// Stops run 0.5, 1.0, 1.5 and so on, flagged automatic, so hit testing and painting pass over them
// until the user sets one.
TTabArray InitialTabs()
{
    TTabArray tabs {};
    for (int i = 0; i < TabCount; ++i)
        tabs[i] = TTab { 0.5 * (i + 1), 0, 0, 1 };
    return tabs;
}

} // namespace

// The dark tooltip that shows a marker's or stop's value while it is dragged.
class TRulerIndicator : public TControl {
public:
    explicit TRulerIndicator(QWidget* parent) : TControl(parent)
    {
        // Lets the mouse through to what lies beneath, so the tooltip cannot interrupt the drag it
        // reports on.
        SetHitTest(false);
        FFont = QFont(MapFontFamily(u"Arial"));
        FFont.setPixelSize(13);
        FFont.setBold(true);
    }
    QString Text() const { return FText; }
    void SetText(const QString& value)
    {
        FText = value;
        update();
    }

protected:
    void Paint(QPainter& painter) override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(0xFF606060));
        painter.drawRoundedRect(LocalRect(), 3, 3);
        painter.setFont(FFont);
        painter.setPen(QColor::fromRgba(0xFFF5F5F5));
        painter.drawText(LocalRect(), Qt::AlignCenter, FText);
    }

private:
    QFont FFont;
    QString FText { QStringLiteral("10.00\"") };
};

TRuler::TRuler(QWidget* AOwner)
    : TControl(AOwner)
    , FDibCanvas(std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality))
    , FTabs(InitialTabs())
{
    QFont font(MapFontFamily(u"Arial"));
    font.setPointSizeF(10);
    FDibCanvas->SetFont(font);
    FDibCanvas->SetTextColor(kScaleText);
    FStroke = QPen(Qt::black, FDibCanvas->ScaleFactor(), Qt::SolidLine, Qt::FlatCap);

    // The markers have to exist before the sizing below, since PlaceMarkers uses all three without
    // a null check.
    FLeftControl = MakeMarker(0);
    FFirstControl = MakeMarker(1);
    FRightControl = MakeMarker(2);
    FIndicator = new TRulerIndicator(this);
    FIndicator->SetBounds(0, 6, 48, 28);
    FIndicator->hide();
    SetBounds(0, 0, 100, 40);
    SizeSurface();
    PlaceMarkers();
}

TRuler::~TRuler() = default;

// Frame picks the marker's picture. Movement is horizontal only, so the height given by
// PlaceMarkers lasts through a drag.
TSelectionControl* TRuler::MakeMarker(int Frame)
{
    auto* marker = new TSelectionControl(this);
    marker->SetCanResize(false);
    marker->SetParentBounds(true);
    marker->SetUseCustomBounds(true);
    marker->SetConstraint(TSelectionControl::TSelectionConstrain::Horizontal);
    marker->SetPicture(FEPublicResources()->dexIndents);
    marker->SetFrameIndex(Frame);
    marker->OnTrack = [this](TControl* sender) { MarkerTracked(static_cast<TSelectionControl*>(sender)); };
    marker->OnChange = [this](TControl* sender) { MarkerReleased(static_cast<TSelectionControl*>(sender)); };
    return marker;
}

// Setting a value never raises OnIndentChange, so a handler may hand the indent back without
// starting a loop; an equal value returns before any drawing.
void TRuler::SetIndent(const TIndent& Value)
{
    if (Value == FIndent)
        return;
    FIndent = Value;
    Refresh();
}

void TRuler::SetTabs(const TTabArray& Value)
{
    if (Value == FTabs)
        return;
    FTabs = Value;
    Refresh();
}

void TRuler::SetLeftSpacing(int Value)
{
    // Compares after adding the 5 pixel offset, as FLeftSpace stores the zero mark itself: a
    // spacing of 16 matches the initial 21.
    if (Value + 5 == FLeftSpace)
        return;
    FLeftSpace = Value + 5;
    Refresh();
}

void TRuler::Refresh()
{
    DrawScale();
    PlaceMarkers();
    update();
}

void TRuler::Resize()
{
    TControl::Resize();
    SizeSurface();
    PlaceMarkers();
}

void TRuler::HiddenBoundsChanged()
{
    SizeSurface();
    PlaceMarkers();
}

// The canvas is sized in device pixels: a 100 x 40 ruler at scale factor 1.5 gets 150 x 60. The
// scale is redrawn at once to fit the new size.
void TRuler::SizeSurface()
{
    const float scale = FDibCanvas->ScaleFactor();
    FDibCanvas->SetCanvasSize(RoundHalfEven(Width() * scale), RoundHalfEven(Height() * scale));
    DrawScale();
}

void TRuler::DrawScale()
{
    TDibCanvas& dc = *FDibCanvas;
    if (Width() <= 0 || Height() <= 0 || !dc.BeginScene())
        return;
    // Counted only once a scene has begun, so an empty ruler or a refused scene leaves the count
    // alone.
    ++FScaleDraws;
    const float W = Width();
    const float H = Height();
    const float x0 = float(FLeftSpace);
    const float scale = dc.ScaleFactor();
    dc.Canvas()->fillRect(QRectF(0, 0, dc.CanvasWidth(), dc.CanvasHeight()),
        QColor::fromRgba(theme::richtext::RulerGround.Argb()));
    dc.FillRect(QRectF(0, 0, x0, H), theme::richtext::RulerMarginBand.Stored(), 1.0f);
    dc.FillRect(QRectF(W - kRightBand, 0, kRightBand, H), theme::richtext::RulerMarginBand.Stored(), 1.0f);
    dc.Line(x0 + 0.5f, 0, x0 + 0.5f, H, 0.4f, FStroke);
    dc.Line(0, H - 0.5f, W, H - 0.5f, 0.4f, FStroke);
    // Ten ticks to the inch, each fifth one 12 high instead of 6. Every x is worked out from l
    // afresh, so rounding does not build up: at 96 per inch, ticks 1, 5 and 10 lie 10, 48 and 96
    // pixels along. The only way out is x passing W, which needs a positive FPitch.
    for (int l = 1;; ++l) {
        const float x = x0 + float(RoundHalfEven(l * FPitch / 10.0)) + scale / 2 + 0.5f;
        if (x > W)
            break;
        dc.Line(x, H - 1, x, H - (l % 5 == 0 ? 12 : 6), 0.3f, FStroke);
    }
    // Each number is centred in a 40 pixel box on its inch mark. At the initial width of 100 the
    // first mark would be at 21 + 96 = 117, so none is drawn.
    for (int n = 1; x0 + n * FPitch <= W; ++n) {
        const float cx = x0 + float(n * FPitch);
        dc.DrawText(QRectF(cx - 20, 10, 40, 14), QString::number(n), dtoCenter | dtoTop);
    }
    dc.EndScene();
}

float TRuler::Centre(const TSelectionControl* Marker) const
{
    return float(Marker->BoundsRect().center().x());
}

// Markers are positioned by their centres. With the zero mark at 21, a left indent of 0.5 and a
// first-line indent of -0.25 give centres at 69 and 45, as the first line counts from the left
// indent. The right marker counts leftwards from RightLine.
void TRuler::PlaceMarkers()
{
    const float x0 = float(FLeftSpace);
    const float H = Height();
    const auto place = [](TSelectionControl* m, float centre, float y) { m->SetPosition(QPointF(centre - m->Width() / 2, y)); };
    place(FLeftControl, x0 + float(FIndent.inLeft * FPitch), H - FLeftControl->Height() - 1);
    place(FFirstControl, x0 + float((FIndent.inLeft + FIndent.inFirst) * FPitch), 1);
    place(FRightControl, RightLine() - float(FIndent.inRight * FPitch), H - FRightControl->Height() - 1);
    BoundMarkers();
}

// Limits each side by the opposite indent as stored in FIndent, so FIndent must be current before
// this runs. The left and first-line markers can reach back to the zero mark, half their width
// hanging over it.
void TRuler::BoundMarkers()
{
    const float x0 = float(FLeftSpace);
    const float H = Height();
    const float rw = FRightControl->Width();
    const float leftEnd = RightLine() - float(FIndent.inRight * FPitch) - rw / 2 - kMinTextWidth;
    for (TSelectionControl* m : { FLeftControl, FFirstControl }) {
        const float from = x0 - m->Width() / 2;
        // On a narrow ruler leftEnd can fall before from; the maximum keeps the rectangle at least
        // as wide as the marker instead of negative.
        m->SetCustomBounds(QRectF(from, 0, std::max(leftEnd - from, m->Width()), H));
    }
    const float rightFrom = x0 + float(FIndent.inLeft * FPitch) + kMinTextWidth;
    const float rightEnd = RightLine() + rw / 2;
    FRightControl->SetCustomBounds(QRectF(rightFrom, 0, std::max(rightEnd - rightFrom, rw), H));
}

void TRuler::ShowIndicator(double Value, float X, float W)
{
    // The system's decimal separator, two places, then the inch mark.
    FIndicator->SetText(QLocale().toString(Value, 'f', 2) + QLatin1Char('"'));
    // Goes left of the item when there is room for its 48 pixels, else right: X = 60 puts it at
    // 12, while X = 30 with a width of 10 puts it at 40.
    const float iw = FIndicator->Width();
    const float left = X > 50 ? X - iw : X + W;
    FIndicator->SetPosition(QPointF(left, FIndicator->Position().y()));
    FIndicator->show();
    FIndicator->raise();
}

void TRuler::HideIndicator() { FIndicator->hide(); }

bool TRuler::IndicatorVisible() const { return FIndicator->isVisible(); }

QString TRuler::IndicatorText() const { return FIndicator->Text(); }

// Runs during a drag and only previews: FIndent stays as it was until MarkerReleased. That is why
// the old inFirst can still be used to carry the first-line marker along with the left one.
void TRuler::MarkerTracked(TSelectionControl* Marker)
{
    const float x0 = float(FLeftSpace);
    double value = 0;
    if (Marker == FLeftControl) {
        value = (Centre(FLeftControl) - x0) / FPitch;
        // The first line keeps its distance from the left indent.
        const float first = Centre(FLeftControl) + float(FIndent.inFirst * FPitch);
        FFirstControl->SetPosition(QPointF(first - FFirstControl->Width() / 2, FFirstControl->Position().y()));
    } else if (Marker == FFirstControl) {
        value = (Centre(FFirstControl) - Centre(FLeftControl)) / FPitch;
    } else {
        value = (RightLine() - Centre(FRightControl)) / FPitch;
    }
    ShowIndicator(value, float(Marker->Position().x()), Marker->Width());
}

void TRuler::MarkerReleased(TSelectionControl* Marker)
{
    const float x0 = float(FLeftSpace);
    // Reads the values back from the marker centres, the reverse of PlaceMarkers. After a left
    // drag inFirst needs no change, since that marker travelled along at the same distance.
    if (Marker == FLeftControl)
        FIndent.inLeft = (Centre(FLeftControl) - x0) / FPitch;
    else if (Marker == FFirstControl)
        FIndent.inFirst = (Centre(FFirstControl) - Centre(FLeftControl)) / FPitch;
    else
        FIndent.inRight = (RightLine() - Centre(FRightControl)) / FPitch;
    HideIndicator();
    // A new right indent moves no other marker, only their limits. The other two are placed again
    // from the stored values, which renews the limits as well.
    if (Marker == FRightControl)
        BoundMarkers();
    else
        PlaceMarkers();
    if (OnIndentChange)
        OnIndentChange(this);
}

// Without the glyph image the width is 0, and Paint then draws no stops.
float TRuler::TabWidth() const
{
    const TDEXImage* tabs = FEPublicResources()->dexTabs;
    return tabs ? float(tabs->Width()) : 0;
}

// Centres the glyph on the stop: at 1 inch, zero mark 21 and a 10 pixel glyph, the left edge is 21
// + 96 - 5 = 112.
float TRuler::TabLeft(int Index) const
{
    return float(FLeftSpace + FTabs[Index].tbPosition * FPitch) - TabWidth() / 2;
}

// Automatic stops are skipped, so they can be neither grabbed nor changed in kind. Both glyph
// edges count as hits, and where glyphs overlap the lower index wins.
int TRuler::TabAtPos(float X) const
{
    const float w = TabWidth();
    for (int i = 0; i < TabCount; ++i) {
        if (FTabs[i].tbDefault)
            continue;
        const float left = TabLeft(i);
        if (X >= left && X <= left + w)
            return i;
    }
    return -1;
}

void TRuler::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseDown(button, shift, x, y);
    // The recogniser must see every press, move and release, before any early return, because
    // MouseUp asks it whether this was a tap.
    GlobalGestureRecognizer().MouseDown(x, y);
    FDoublePress = shift.testFlag(TShiftFlag::Double);
    // Kept even for a double press, since DblClick receives no coordinates and looks up its stop
    // from here.
    FPressX = x;
    if (FDoublePress || button != Qt::LeftButton)
        return;
    FSelTab = TabAtPos(x);
    if (FSelTab < 0)
        return;
    const float left = TabLeft(FSelTab);
    // Remembers where in the glyph it was grabbed, so the stop does not jump to the pointer on the
    // first move.
    FDeltaTab = x - left;
    ShowIndicator(FTabs[FSelTab].tbPosition, left, TabWidth());
}

void TRuler::MouseMove(TShiftState shift, float x, float y)
{
    TControl::MouseMove(shift, x, y);
    GlobalGestureRecognizer().MouseMove(x, y);
    if (FSelTab < 0)
        return;
    const float x0 = float(FLeftSpace);
    const float w = TabWidth();
    // Takes the new glyph centre back to inches. A 10 pixel glyph at 1 inch, grabbed 3 pixels in
    // and dragged to x = 163, gives (163 + 5 - 21 - 3) / 96 = 1.5.
    double position = (x + w / 2 - x0 - FDeltaTab) / FPitch;
    position = std::max(position, FIndent.inLeft);
    position = std::min(position, double(RightLine() - x0) / FPitch);
    // Relies on the table ascending by position. Passing a neighbour makes the difference negative
    // and so fails as well, which keeps that order during a drag. An automatic stop after this one
    // sets no limit.
    const bool nextClear = FSelTab + 1 >= TabCount || FTabs[FSelTab + 1].tbDefault
        || FTabs[FSelTab + 1].tbPosition - position > kMinTabGap;
    const bool previousClear = FSelTab == 0 || position - FTabs[FSelTab - 1].tbPosition > kMinTabGap;
    // A refused position leaves the stop at its last accepted place, and the tooltip shows that
    // stored value rather than the pointer's.
    if (nextClear && previousClear) {
        FTabs[FSelTab].tbPosition = position;
        update();
    }
    ShowIndicator(FTabs[FSelTab].tbPosition, TabLeft(FSelTab), w);
}

void TRuler::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseUp(button, shift, x, y);
    GlobalGestureRecognizer().MouseUp(x, y);
    if (FSelTab >= 0) {
        const float left = TabLeft(FSelTab);
        // Letting go above or below the ruler removes the stop. So does a release sideways of the
        // glyph, which happens when the pointer has run on past a limit that held the stop back.
        const bool inside = x >= left && x <= left + TabWidth() && y >= 0 && y <= Height();
        if (!inside)
            DeleteTabStop(FTabs, FTabs[FSelTab].tbPosition);
        // The drag is ended before the callback, so a handler that sets a new table does not meet
        // an index into the old one.
        FSelTab = -1;
        HideIndicator();
        update();
        if (OnTabChange)
            OnTabChange(this);
        return;
    }
    // The release of a double click's second press must not add a stop; that gesture belongs to
    // DblClick.
    if (FDoublePress || button != Qt::LeftButton || !GlobalGestureRecognizer().JustTapped())
        return;
    // A stop can only be set on the scale itself, not in the bands either side of it.
    if (x < float(FLeftSpace) || x > RightLine() || TabAtPos(x) >= 0)
        return;
    // A tap at x = 165 with the zero mark at 21 asks for a stop at (165 - 21) / 96 = 1.5 inches.
    AddTabStop(FTabs, (x - float(FLeftSpace)) / FPitch, 0, 0);
    update();
    if (OnTabChange)
        OnTabChange(this);
}

void TRuler::DblClick()
{
    TControl::DblClick();
    const int index = TabAtPos(FPressX);
    if (index < 0)
        return;
    // Steps through kinds 0 to 4 and back to 0. The same number picks the glyph in Paint, so the
    // image needs a frame for each of the five.
    FTabs[index].tbAlign = std::uint8_t((FTabs[index].tbAlign + 1) % 5);
    update();
    if (OnTabChange)
        OnTabChange(this);
}

// Stops are drawn over the stored scale, so dragging one needs just update() and never a redraw of
// the scale.
void TRuler::Paint(QPainter& painter)
{
    FDibCanvas->DrawStretchOn(&painter, 0, 0, Width(), Height(), 1.0f);
    const TDEXImage* glyphs = FEPublicResources()->dexTabs;
    if (!glyphs)
        return;
    for (int i = 0; i < TabCount; ++i)
        if (!FTabs[i].tbDefault)
            glyphs->Draw(painter, TabLeft(i), 0, FTabs[i].tbAlign);
}
