/*
 * Turns a press, drag or bar movement into one alpha colour, FColor, and turns that colour back
 * into marker places, a swatch and an alpha value. The free functions in colorframe do the
 * geometry and drawing without state of their own, taking the block size as level; the frame holds
 * the state and calls them from its handlers. SetColor and PickerStep store FColor and then run
 * UpdateStep, which brings the custom page in line and fires OnChanged last. The luminance and
 * alpha bars write FColor directly and refresh less. Apart from the frames stands one list of
 * previous colours that they share.
 */
#include "controls/ColorSelectorFrm.h"

#include "controls/AdvPanel.h"
#include "controls/ColorCtrls.h"
#include "controls/GestureRecognizer.h"
#include "foundation/GeneralTypes.h"
#include "platform/Rounding.h"
#include "platform/ui/Timer.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

using colorframe::RgbOf;
using colorframe::SplitColor;

namespace {

// The class-wide list of previous colours: the slots not yet filled hold opaque black, so black
// itself never enters the list.
struct TPreviousColors {
    std::array<std::uint32_t, TColorSelectorFrm::PreviousColorSlots> Slots;
    int Count { 0 };
    TPreviousColors() { Slots.fill(0xFF000000u); }
};

TPreviousColors& Previous()
{
    // Built at the first call and shared by all callers, so every frame reads and changes the same
    // list.
    static TPreviousColors previous;
    return previous;
}

constexpr std::uint32_t Frame3F = 0xFF3F3F3F;

// Gives one channel for a hue h, where m1 is the lowest and m2 the highest value a channel can
// take. Over one turn the channel climbs for a sixth, stays at m2 up to a half, falls until two
// thirds and stays at m1 for the rest.
float Hue2Rgb(float m1, float m2, float h)
{
    // One wrap is enough, because HSLtoRGB passes a hue from 0 to 1 moved by at most a third.
    if (h < 0)
        h += 1;
    else if (h > 1)
        h -= 1;
    if (6 * h < 1)
        return m1 + (m2 - m1) * h * 6;
    if (2 * h < 1)
        return m2;
    if (3 * h < 2)
        return m1 + (m2 - m1) * (2.0f / 3.0f - h) * 6;
    return m1;
}

// Rounds a fraction to a byte: 0.5 * 255 = 127.5 becomes 128. The clamp catches float results
// slightly outside 0 to 1, which would otherwise spill into the neighbouring channel when shifted.
int ChannelOf(float v) { return std::clamp(RoundHalfEven(double(v) * 255.0), 0, 255); }

int Near(float v) { return RoundHalfEven(double(v)); }

// A panel that fills its page, under the page's controls.
TAdvPanel* PagePanel(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new TAdvPanel(page);
    TPanelFill fill;
    fill.Color = Frame3F;
    panel->SetFill(fill);
    TPanelStroke stroke;
    stroke.Kind = TBrushKind::None;
    panel->SetStroke(stroke);
    panel->SetHitTest(false);
    layout->addWidget(panel);
    return panel;
}

} // namespace

std::uint32_t HSLtoRGB(float H, float S, float L)
{
    // PickerPicture relies on this clamp: in blocks of 8 its last step asks for 256 / 255,
    // slightly more than 1.
    H = std::clamp(H, 0.0f, 1.0f);
    S = std::clamp(S, 0.0f, 1.0f);
    L = std::clamp(L, 0.0f, 1.0f);
    float r = L;
    float g = L;
    float b = L;
    // Without saturation all three channels keep L, so the hue does not matter. Otherwise red and
    // blue read the same curve a third of a turn either side of green. For H 0, S 1, L 0.5, m2 is
    // 1 and m1 is 0; red at hue 1/3 gets 1, the others get 0, and the result is 0xFFFF0000.
    if (S != 0) {
        const float m2 = L <= 0.5f ? L * (1 + S) : L + S - L * S;
        const float m1 = 2 * L - m2;
        r = Hue2Rgb(m1, m2, H + 1.0f / 3.0f);
        g = Hue2Rgb(m1, m2, H);
        b = Hue2Rgb(m1, m2, H - 1.0f / 3.0f);
    }
    return 0xFF000000u | (std::uint32_t(ChannelOf(r)) << 16) | (std::uint32_t(ChannelOf(g)) << 8)
        | std::uint32_t(ChannelOf(b));
}

// The custom page's pictures ------------------------------------------------------------

std::uint32_t colorframe::RgbOf(std::uint32_t alphaColor)
{
    // The alpha byte is dropped and red moves to the low end: 0x80112233 becomes 0x00332211.
    return MakeRGBColor((alphaColor >> 16) & 0xFF, (alphaColor >> 8) & 0xFF, alphaColor & 0xFF);
}

// The results come in the order h, l, s, while HSLtoRGB takes H, S, L. Since all are plain
// numbers, a swap at a call would compile unnoticed.
void colorframe::SplitColor(std::uint32_t alphaColor, int& h, int& l, int& s)
{
    RGBToHLS(RgbOf(alphaColor), h, l, s);
}

QImage colorframe::PickerPicture(int level)
{
    QImage bm(256, 256, QImage::Format_ARGB32_Premultiplied);
    // Single steps are written straight into the pixels. The colours are opaque, so their values
    // are the same in the premultiplied format, and row 255 - y puts full saturation at the top.
    if (level == 1) {
        for (int y = 0; y <= 255; ++y) {
            auto* line = reinterpret_cast<QRgb*>(bm.scanLine(255 - y));
            for (int x = 0; x <= 255; ++x)
                line[x] = HSLtoRGB(x / 255.0f, y / 255.0f, 0.5f);
        }
        return bm;
    }
    bm.fill(Qt::black);
    QPainter p(&bm);
    const int L = level;
    // Both loops run to m inclusive, so some blocks fall beyond the picture, where the painter
    // clips them. A QRect made from two points includes its second corner, hence the - 1: at level
    // 8, i = 2 covers columns 16 to 23.
    const int m = 256 / L;
    for (int i = 0; i <= m; ++i)
        for (int j = 0; j <= m; ++j)
            p.fillRect(QRect(QPoint(L * i, (m - j) * L), QPoint(L * i + L - 1, (m - j + 1) * L - 1)),
                QColor::fromRgba(HSLtoRGB(L * i / 255.0f, L * j / 255.0f, 0.5f)));
    return bm;
}

QImage colorframe::PickMarkerPicture()
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // The same circle is drawn twice, 6 wide in dark and then 3 wide in white, which leaves a dark
    // rim of 1.5 pixels on both sides of the white. In the other order the dark pen would cover
    // the white.
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 6));
    p.drawEllipse(QRectF(8, 8, 24, 24));
    p.setPen(QPen(Qt::white, 3));
    p.drawEllipse(QRectF(8, 8, 24, 24));
    p.end();
    // Set after the painting, so the coordinates above are real pixels: 40 pixels at ratio 2 show
    // as 20 units.
    image.setDevicePixelRatio(2.0);
    return image;
}

QImage colorframe::IndicatorPicture()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    // The tip is on the left, since the arrow stands to the right of the bar.
    arrow.moveTo(3, 16);
    arrow.lineTo(28, 4);
    arrow.lineTo(28, 28);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    p.end();
    image.setDevicePixelRatio(2.0);
    return image;
}

void colorframe::PaintLuminanceBar(QPainter& canvas, double width, std::uint32_t color, int level)
{
    int h = 0;
    int l = 0;
    int s = 0;
    SplitColor(color, h, l, s);
    canvas.save();
    canvas.setOpacity(1.0);
    if (level == 1) {
        for (int n = 0; n <= 255; ++n)
            canvas.fillRect(QRectF(QPointF(0, 255 - n), QPointF(width, 256 - n)),
                QColor::fromRgba(HSLtoRGB(h / 255.0f, s / 255.0f, n / 255.0f)));
    } else {
        // m is the highest block whose luminance stays within 255. At level 8 it is 31, so the top
        // block has luminance 248, the same value PickedLum gives for y = 0.
        const int L = level;
        const int m = 255 / L;
        for (int i = 0; i <= m; ++i)
            canvas.fillRect(QRectF(QPointF(0, (m - i) * L), QPointF(width, (m - i + 1) * L)),
                QColor::fromRgba(HSLtoRGB(h / 255.0f, s / 255.0f, i * L / 255.0f)));
    }
    canvas.restore();
}

QPoint colorframe::PickedHueSat(float x, float y, int level)
{
    // Integer division snaps to a block. At level 1 the point (100, 50) gives hue 99 and
    // saturation 205; at level 8 it gives 12 * 8 - 1 = 95 and (32 - 6) * 8 - 1 = 207. At x = 0 or
    // y = 256 the result is -1, so callers must clamp before using it as a colour part.
    return QPoint(level * (Near(x) / level) - 1, (256 / level - Near(y) / level) * level - 1);
}

// At level 8, y = 100 leaves 155 from the bottom, which is block 19 and luminance 152.
int colorframe::PickedLum(float y, int level) { return std::clamp(level * ((255 - Near(y)) / level), 0, 255); }

void colorframe::PlacePickMarker(TImage& marker, int h, int s, int level)
{
    const QRectF b = marker.BoundsRect();
    // For a ring 20 wide, h - 9 puts the centre at h + 1, the x from which PickedHueSat reads h at
    // level 1. Larger levels add half a block: at level 8 hue 95 centres the ring at 100, the
    // middle of the block from 96 to 103.
    QPointF at = level == 1 ? QPointF(h - 9, 246 - s) : QPointF(h + level / 2 - 9, level / 2 - s + 246);
    // The ring lies in the picker, which clips it: at an edge it stays whole inside.
    if (const QWidget* picker = marker.parentWidget()) {
        // The inner max keeps the upper limit from dropping below 0 when the picker is smaller
        // than the ring, because std::clamp is undefined with crossed limits.
        at.setX(std::clamp(at.x(), 0.0, std::max(0.0, picker->width() - b.width())));
        at.setY(std::clamp(at.y(), 0.0, std::max(0.0, picker->height() - b.height())));
    }
    marker.SetBounds(float(at.x()), float(at.y()), float(b.width()), float(b.height()));
}

void colorframe::PlaceIndicator(TImage& marker, const TControl& bar, int l, int level)
{
    // The arrow's middle goes to the row of l, or near the middle of its block. The bar's own top
    // is added because the position is in page coordinates, so marker and bar must have the same
    // parent. The x stays as it was.
    const int fromTop = level == 1 ? 255 - l : 255 - l - level / 2;
    const QRectF b = marker.BoundsRect();
    const double top = fromTop + bar.Position().y() - b.height() / 2;
    marker.SetBounds(float(b.x()), float(top), float(b.width()), float(b.height()));
}

colorframe::TPickerParts colorframe::BuildPickerParts(
    QWidget* page, IPickerOwner& owner, QPointF pickerAt, QPointF barAt, QPointF indicatorAt)
{
    // The handlers keep a reference to owner, so the owner must live as long as the picker and the
    // bar can still call them.
    TPickerParts parts;
    TControl* picker = parts.Picker = new TControl(page);
    picker->SetBounds(float(pickerAt.x()), float(pickerAt.y()), 256, 256);
    picker->OnPaint = [&owner](TControl*, QPainter& canvas, const QRectF&) { owner.ColorPickerPaint(canvas); };
    picker->OnMouseDown = [&owner](TControl*, Qt::MouseButton, TShiftState, float x, float y) {
        owner.ColorPickerMouseDown(x, y);
    };
    picker->OnMouseMove = [&owner](TControl*, TShiftState shift, float x, float y) {
        owner.ColorPickerMouseMove(shift, x, y);
    };
    // A child of the picker, so its position is relative to the picker. It takes no hits,
    // otherwise a press on the ring would not reach the picker below.
    parts.Marker = new TImage(picker);
    parts.Marker->SetBounds(128, 112, 20, 20);
    parts.Marker->SetHitTest(false);
    parts.Marker->SetBitmap(PickMarkerPicture());

    // The frame's level is always 1, where a press beyond the bar picks what its edge picks; so
    // the bar's presses are clamped for both owners.
    TControl* bar = parts.Bar = new TControl(page);
    bar->SetBounds(float(barAt.x()), float(barAt.y()), 36, 256);
    bar->OnPaint = [&owner](TControl*, QPainter& canvas, const QRectF&) { owner.ColorBarPaint(canvas); };
    // The limit is Height() - 1, so y stays between 0 and 255 on a bar 256 high, and PickedLum
    // covers 255 down to 0.
    bar->OnMouseDown = [&owner, bar](TControl*, Qt::MouseButton, TShiftState, float, float y) {
        owner.BarStep(std::clamp(y, 0.0f, bar->Height() - 1));
    };
    bar->OnMouseMove = [&owner, bar](TControl*, TShiftState shift, float, float y) {
        if (shift.testFlag(TShiftFlag::Left))
            owner.BarStep(std::clamp(y, 0.0f, bar->Height() - 1));
    };
    parts.Indicator = new TImage(page);
    parts.Indicator->SetBounds(float(indicatorAt.x()), float(indicatorAt.y()), 16, 16);
    parts.Indicator->SetHitTest(false);
    parts.Indicator->SetBitmap(IndicatorPicture());
    return parts;
}

void colorframe::PaintPicker(QPainter& canvas, const TControl& picker, const QImage& picture)
{
    canvas.save();
    canvas.setOpacity(1.0);
    canvas.drawImage(picker.LocalRect(), picture);
    canvas.restore();
}

std::optional<QPoint> colorframe::PickerPress(const TControl& picker, float x, float y, int level)
{
    // QRectF counts its edges as inside, so a press at x = 256 is still taken and gives hue 255 at
    // level 1.
    if (!picker.LocalRect().contains(QPointF(x, y)))
        return std::nullopt;
    return PickedHueSat(x, y, level);
}

std::optional<QPoint> colorframe::PickerDrag(const TControl& picker, TShiftState shift, float x, float y, int level)
{
    if (!shift.testFlag(TShiftFlag::Left))
        return std::nullopt;
    // A drag that leaves the picker goes on along its edge. The limit is the full width, not one
    // less, because PickedHueSat subtracts 1: x = 256 is what reaches hue 255.
    return PickedHueSat(std::clamp(x, 0.0f, picker.Width()), std::clamp(y, 0.0f, picker.Height()), level);
}

bool colorframe::ChangeLevel(int& level, QImage& picture, int value, TControl& picker, TControl& bar)
{
    if (value < 1 || value == level)
        return false;
    // Level and picture must change together: painting uses the picture while picking uses the
    // level, and a mismatch would pick other colours than those shown.
    level = value;
    picture = PickerPicture(level);
    picker.update();
    bar.update();
    return true;
}

void colorframe::PagesMouseDown(Qt::MouseButton button, float x, float y)
{
    if (button == Qt::LeftButton)
        GlobalGestureRecognizer().MouseDown(x, y);
}

void colorframe::PagesMouseMove(TShiftState shift, float x, float y)
{
    if (shift.testFlag(TShiftFlag::Left))
        GlobalGestureRecognizer().MouseMove(x, y);
}

void colorframe::PagesMouseUp(TTabControl& pages, float x, float y)
{
    // The recogniser is shared, so a swipe needs its press, moves and release in that order. The
    // release is passed on before the result is read. A swipe to the left, with negative velocity,
    // goes to the next page.
    TGestureRecognizer& gesture = GlobalGestureRecognizer();
    gesture.MouseUp(x, y);
    if (!gesture.SwipedX())
        return;
    if (gesture.VelocityX() < 0)
        pages.Next(TTabTransitionDirection::Normal);
    else
        pages.Previous(TTabTransitionDirection::Normal);
}

void colorframe::PagesWheel(TTabControl& pages, int wheelDelta)
{
    if (wheelDelta < 0)
        pages.Next(TTabTransitionDirection::Normal);
    else
        pages.Previous(TTabTransitionDirection::Normal);
}

// The list of previous colours ---------------------------------------------------------------

bool TColorSelectorFrm::CheckForExists(std::uint32_t c)
{
    // Compares all 32 bits, so one colour with two alpha values counts as two entries. Opaque
    // black is found as long as any slot is still unfilled.
    const auto& held = Previous().Slots;
    return std::find(held.begin(), held.end(), c) != held.end();
}

void TColorSelectorFrm::AddSelectedColor(std::uint32_t c)
{
    if (CheckForExists(c))
        return;
    TPreviousColors& p = Previous();
    // Count is raised first and then gives the slot: the third colour goes to index 2. With six
    // held it becomes 7, so the slots shift down by one, the new colour takes index 5 and Count is
    // set back to 6.
    ++p.Count;
    if (p.Count <= PreviousColorSlots) {
        p.Slots[std::size_t(p.Count - 1)] = c;
        return;
    }
    // The oldest goes; the newest is always the last slot.
    std::move(p.Slots.begin() + 1, p.Slots.end(), p.Slots.begin());
    p.Count = PreviousColorSlots;
    p.Slots.back() = c;
}

const std::array<std::uint32_t, TColorSelectorFrm::PreviousColorSlots>& TColorSelectorFrm::PreviousColors()
{
    return Previous().Slots;
}

int TColorSelectorFrm::PreviousColorCount() { return Previous().Count; }

void TColorSelectorFrm::UpdatePreviousColors()
{
    // A frame does not follow the shared list by itself. Its rectangles start black and change
    // only here, so this has to be called after a colour is added and on a new frame.
    for (int i = 0; i < PreviousColorSlots; ++i)
        FPrev[std::size_t(i)]->SetFillColor(Previous().Slots[std::size_t(i)]);
}

// Life ------------------------------------------------------------------------------------

TColorSelectorFrm::TColorSelectorFrm(QWidget* AOwner)
    : QWidget(AOwner)
{
    // Must come first, as it makes the swatch used below. While it runs, FColor and FSize hold the
    // values from their member initialisers.
    BuildForm();
    FUseAlpha = true;
    FSize = 1;
    FColor = 0xFF000000;
    FColorNew->SetColor(0xFF000000);
    FColorBm = colorframe::PickerPicture(FSize);
}

TColorSelectorFrm::~TColorSelectorFrm() = default;

void TColorSelectorFrm::BuildForm()
{
    resize(328, 396);

    FTabControl1 = new colorframe::TTabControl(this);
    FTabControl1->SetBounds(-2, 0, 330, 398);
    FTabControl1->OnMouseDown = [this](TControl*, Qt::MouseButton button, TShiftState, float x, float y) {
        TabControl1MouseDown(button, x, y);
    };
    FTabControl1->OnMouseMove = [this](TControl*, TShiftState shift, float x, float y) {
        TabControl1MouseMove(shift, x, y);
    };
    FTabControl1->OnMouseUp = [this](TControl*, Qt::MouseButton, TShiftState, float x, float y) {
        TabControl1MouseUp(x, y);
    };
    FTabControl1->OnMouseWheel = [this](TControl*, TShiftState, int delta, bool& handled) {
        TabControl1MouseWheel(delta, handled);
    };

    // The standard page.
    FTabStandard = FTabControl1->AddTab(QStringLiteral("tabStandard"));
    FAdvPanel1 = PagePanel(FTabStandard);
    FColorTable1 = new TColorTable(FTabStandard);
    FColorTable1->SetPosition(QPointF(4, 3));
    FColorTable1->SetCellSize(20);
    FColorTable1->SetColor(0xFF000000);
    FColorTable1->SetHighlightColor(0xFF000000);
    // Goes through SetColor, so a click in the table updates the custom page and fires OnChanged
    // as well.
    FColorTable1->OnClick = [this](TControl*) { SetColor(FColorTable1->SelColor()); };
    FLabel8 = new colorframe::TLabel(FTabStandard, QStringLiteral("Standard colors:"));
    FLabel8->SetBounds(26, 298, 120, 19);
    FLabel8->hide();

    // The custom page.
    FTabCustom = FTabControl1->AddTab(QStringLiteral("tabCustom"));
    FAdvPanel2 = PagePanel(FTabCustom);

    const colorframe::TPickerParts parts
        = colorframe::BuildPickerParts(FTabCustom, *this, QPointF(13, 9), QPointF(275, 9), QPointF(311, 10));
    // Both lists must keep the same order. Picker and Bar have the same type, so swapping them
    // would compile and only show when used.
    std::tie(FColorPicker, FImgPick, FColorBar, FIndicator)
        = std::tie(parts.Picker, parts.Marker, parts.Bar, parts.Indicator);

    FLbAlpha = new colorframe::TLabel(FTabCustom, QStringLiteral("Alpha:"));
    // Room for the free font's wider "Alpha:", clear of the bar.
    FLbAlpha->SetBounds(4, 268, 51, 19);
    FLbAlpha->SetFontSize(14);
    FLbAlpha->SetFontColor(QColor(0xF5, 0xF5, 0xF5));
    FAlphaTrackBar1 = new TOrvAlphaTrackBar(FTabCustom);
    FAlphaTrackBar1->SetOrientation(TOrientation::Horizontal);
    FAlphaTrackBar1->SetBounds(59, 268, 185, 19);
    // The handler writes to FColorNew, which is made further down, so nothing before that may
    // cause the bar to fire.
    FAlphaTrackBar1->OnChange = [this](TControl*) { AlphaTrackBar1Change(); };
    // The bar's look is applied once: the label takes its height.
    FLbAlpha->SetHeight(FAlphaTrackBar1->Height());

    FColorNew = new colorframe::TColorBox(FTabCustom);
    FColorNew->SetBounds(275, 272, 36, 36);
    FColorNew->setCursor(Qt::PointingHandCursor);
    FColorNew->OnClick = [this](TControl*) { FTimeWait->SetEnabled(true); };

    FLtPrevious = new QWidget(FTabCustom);
    FLtPrevious->setGeometry(12, 297, 255, 49);
    for (int i = 0; i < PreviousColorSlots; ++i) {
        auto* prev = new TAdvPanel(FLtPrevious);
        prev->setObjectName(QStringLiteral("Prev%1").arg(i + 1));
        // Six rectangles of 36 with gaps of 4: the last starts at 205 and ends at 241, inside the
        // strip's 255.
        prev->SetBounds(float(5 + 40 * i), 7, 36, 36);
        TPanelFill fill;
        fill.Color = 0xFF000000;
        prev->SetFill(fill);
        TPanelStroke stroke;
        stroke.Color = 0xFFFFFFFF;
        prev->SetStroke(stroke);
        // The fill is read at the time of the click, so UpdatePreviousColors can recolour the
        // rectangle without setting a new handler.
        prev->OnClick = [this, prev](TControl*) { SetColor(prev->Fill().Color); };
        FPrev[std::size_t(i)] = prev;
    }

    FTimeWait = new TTimer(this);
    FTimeWait->SetEnabled(false);
    FTimeWait->SetInterval(16);
    FTimeWait->OnTimer = [this] {
        // Stopped before the callback, so each click leads to one call even if the owner stays in
        // it for longer than an interval, for instance in a dialog.
        FTimeWait->SetEnabled(false);
        if (OnMoreColors)
            OnMoreColors(this);
    };

    FTabControl1->SetActiveTab(FTabCustom);
    // The markers point at the starting colour from the first look on.
    int h = 0;
    int l = 0;
    int sat = 0;
    SplitColor(FColor, h, l, sat);
    // Black has luminance 0, so the arrow's top is 255 + 9 - 8 = 256, which puts its middle at the
    // bar's lowest row.
    colorframe::PlaceIndicator(*FIndicator, *FColorBar, l, FSize);
    colorframe::PlacePickMarker(*FImgPick, h, sat, FSize);
}

// A resize can arrive before BuildForm has made the tab control, hence the null check. At 328 x
// 396 this gives the same 330 x 398 as BuildForm.
void TColorSelectorFrm::resizeEvent(QResizeEvent* event)
{
    // The tab control fills the frame, reaching 2 past its left and bottom edges.
    if (FTabControl1)
        FTabControl1->SetBounds(-2, 0, float(width() + 2), float(height() + 2));
    QWidget::resizeEvent(event);
}

TAdvPanel* TColorSelectorFrm::Prev(int index) const
{
    // An index outside 0 to 5 gives null, so callers must check the result.
    return index >= 0 && index < PreviousColorSlots ? FPrev[std::size_t(index)] : nullptr;
}

// Properties ------------------------------------------------------------------------------

void TColorSelectorFrm::SetColor(std::uint32_t Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    UpdateStep();
}

std::uint32_t TColorSelectorFrm::SelColor() const { return RgbOf(FColor); }

void TColorSelectorFrm::SetSelColor(std::uint32_t Value)
{
    SetColor(RGBToAlphaColor(Value));
    // SetColor returns early for an unchanged colour and then leaves the bar alone, so the bar is
    // set here in either case.
    FAlphaTrackBar1->SetValue(1.0);
}

void TColorSelectorFrm::SetUseAlpha(bool Value)
{
    FUseAlpha = Value;
    FAlphaTrackBar1->setVisible(Value);
    FLbAlpha->setVisible(Value);
    // The strip of previous colours takes the bar's place when that is hidden, and otherwise sits
    // 2 below it. FColor keeps its alpha, and AlphaByte goes on reading the hidden bar.
    const double top = FAlphaTrackBar1->Position().y() + (Value ? FAlphaTrackBar1->Height() + 2 : 0);
    FLtPrevious->move(FLtPrevious->x(), RoundHalfEven(top));
}

int TColorSelectorFrm::AlphaByte() const
{
    return std::clamp(RoundHalfEven(FAlphaTrackBar1->Value() * 255.0), 0, 255);
}

// Steps -----------------------------------------------------------------------------------

void TColorSelectorFrm::UpdateStep()
{
    // FColor must already hold the new value, since all parts are set from it. The colour table
    // and the active page are left as they are.
    int h = 0;
    int l = 0;
    int s = 0;
    SplitColor(FColor, h, l, s);
    // The bar's gradient depends on the hue and saturation of FColor, so it has to be drawn again.
    FColorBar->update();
    FColorNew->SetColor(FColor);
    // AlphaByte reverses this division: 0x80 becomes about 0.502, which times 255 rounds back to
    // 128. A change handler run by this line therefore leaves FColor as it is.
    FAlphaTrackBar1->SetValue(double(FColor >> 24) / 255.0);
    colorframe::PlaceIndicator(*FIndicator, *FColorBar, l, FSize);
    colorframe::PlacePickMarker(*FImgPick, h, s, FSize);
    if (OnChanged)
        OnChanged(this);
}

void TColorSelectorFrm::PickerStep(int h, int l, int s)
{
    // Needed for the -1 that PickedHueSat can return at an edge.
    h = std::clamp(h, 0, 255);
    l = std::clamp(l, 0, 255);
    s = std::clamp(s, 0, 255);
    // The colour comes from the three parts, the alpha from the bar. With the bar at 1, a press at
    // (1, 0) on level 1 gives hue 0, saturation 255 and luminance 128, which makes 0xFFFF0101.
    const std::uint32_t c
        = (HSLtoRGB(h / 255.0f, s / 255.0f, l / 255.0f) & 0x00FFFFFFu) | (std::uint32_t(AlphaByte()) << 24);
    // A drag that stays on the same colour ends here, without firing OnChanged or touching the
    // pages.
    if (c == FColor)
        return;
    FColor = c;
    UpdateStep();
    // A picked colour that is also in the table switches to the standard page and selects its
    // cell.
    const int index = FColorTable1->SearchColor(c);
    if (index >= 0) {
        FTabControl1->SetActiveTab(FTabStandard);
        FColorTable1->SetColorIndex(index);
    } else {
        FTabControl1->SetActiveTab(FTabCustom);
    }
}

void TColorSelectorFrm::BarStep(float y)
{
    const int l = colorframe::PickedLum(y, FSize);
    int h = 0;
    int oldL = 0;
    int s = 0;
    SplitColor(FColor, h, oldL, s);
    // Hue and saturation are taken from the current colour, and only the luminance is new.
    // UpdateStep is not run: the arrow is placed from the picked l, not from one split out of the
    // rounded colour, and the ring stays put. Unlike PickerStep, OnChanged fires even if the
    // colour is the same.
    FColor = (HSLtoRGB(h / 255.0f, s / 255.0f, l / 255.0f) & 0x00FFFFFFu) | (std::uint32_t(AlphaByte()) << 24);
    colorframe::PlaceIndicator(*FIndicator, *FColorBar, l, FSize);
    FColorNew->SetColor(FColor);
    if (OnChanged)
        OnChanged(this);
}

void TColorSelectorFrm::opLevel01Change(bool checked, int tag)
{
    // Switching within a group reports both the button that goes off and the one that goes on;
    // only the latter carries the new block size.
    if (checked)
        LevelStep(tag);
}

void TColorSelectorFrm::LevelStep(int v) { colorframe::ChangeLevel(FSize, FColorBm, v, *FColorPicker, *FColorBar); }

// Handlers --------------------------------------------------------------------------------

void TColorSelectorFrm::ColorPickerPaint(QPainter& canvas) { colorframe::PaintPicker(canvas, *FColorPicker, FColorBm); }

void TColorSelectorFrm::ColorPickerMouseDown(float X, float Y)
{
    if (const auto hs = colorframe::PickerPress(*FColorPicker, X, Y, FSize))
        PickerStep(hs->x(), 128, hs->y());
}

void TColorSelectorFrm::ColorPickerMouseMove(TShiftState Shift, float X, float Y)
{
    if (const auto hs = colorframe::PickerDrag(*FColorPicker, Shift, X, Y, FSize))
        PickerStep(hs->x(), 128, hs->y());
}

void TColorSelectorFrm::ColorBarPaint(QPainter& canvas)
{
    colorframe::PaintLuminanceBar(canvas, FColorBar->Width(), FColor, FSize);
}

void TColorSelectorFrm::AlphaTrackBar1Change()
{
    // Writes FColor directly, so UpdateStep can set the bar without being entered again. OnChanged
    // does not fire here. Only the swatch needs refreshing, as the markers and the luminance bar
    // do not depend on alpha.
    FColor = (FColor & 0x00FFFFFFu) | (std::uint32_t(AlphaByte()) << 24);
    FColorNew->SetColor(FColor);
}

void TColorSelectorFrm::TabControl1MouseDown(Qt::MouseButton Button, float X, float Y)
{
    colorframe::PagesMouseDown(Button, X, Y);
}

void TColorSelectorFrm::TabControl1MouseMove(TShiftState Shift, float X, float Y)
{
    colorframe::PagesMouseMove(Shift, X, Y);
}

void TColorSelectorFrm::TabControl1MouseUp(float X, float Y) { colorframe::PagesMouseUp(*FTabControl1, X, Y); }

void TColorSelectorFrm::TabControl1MouseWheel(int WheelDelta, bool& Handled)
{
    colorframe::PagesWheel(*FTabControl1, WheelDelta);
    Handled = true;
}
