/*
 * Draws the frame of an edit box, finds and converts text for it, and runs its two selection
 * handles and magnifier glass. The handles and the glass are children of the box's window, so
 * positions pass between box and window coordinates through EditOverlayOffset. EnsureEditHandles
 * makes them on first need and moves them when the window changes; their callbacks lead back into
 * the box. The base class joins the drawing surface, the caret and the text service, and its
 * setters store a value and then have the content drawn again.
 */
#include "controls/DibEditShared.h"

#include "controls/FocusRing.h"
#include "controls/GeneralResources.h"
#include "platform/Rounding.h"

#include <QEvent>
#include <QPen>

#include <algorithm>

// Only spaces and the Unicode space, line and paragraph separators part words. A tab is a control
// character and does not count, nor does punctuation, so "a,b" is one word.
bool IsEditSeparator(QChar c)
{
    if (c == QChar(' ') || c == QChar(0xA0))
        return true;
    const QChar::Category k = c.category();
    return k == QChar::Separator_Space || k == QChar::Separator_Line || k == QChar::Separator_Paragraph;
}

// Returns the word's first index and its length, with length 0 where no word touches pos. In "ab
// cd", pos 2 is the space, so the word before it is taken and the result is (0, 2); pos 5, the
// end, gives (3, 2).
QPoint EditWordAround(const QString& text, int pos)
{
    const int n = int(text.size());
    int at = std::clamp(pos, 0, n);
    // The end test comes first, because there is no character at index n to read.
    if (at == n || IsEditSeparator(text.at(at))) {
        if (at == 0 || IsEditSeparator(text.at(at - 1)))
            return QPoint(at, 0);
        --at;
    }
    int first = at;
    while (first > 0 && !IsEditSeparator(text.at(first - 1)))
        --first;
    int last = at;
    while (last + 1 < n && !IsEditSeparator(text.at(last + 1)))
        ++last;
    return QPoint(first, last - first + 1);
}

// Converts in place and keeps the length, so caret and selection indexes stay valid. Only A to Z
// and a to z change, 32 apart: 65 becomes 97. Accented letters are left alone.
void ChangeAsciiCase(QString& text, TEditCharCase value)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (value == TEditCharCase::Lower && u >= 'A' && u <= 'Z')
            c = QChar(u + 32);
        else if (value == TEditCharCase::Upper && u >= 'a' && u <= 'z')
            c = QChar(u - 32);
    }
}

void DrawEditBackground(TDibCanvas& dc, const QRectF& box, const TEditFrameLook& look, bool wholeUnitStroke)
{
    bool hasFill = look.Fill.Kind != TBrushKind::None;
    const bool hasStroke = look.Stroke.Kind != TBrushKind::None;
    QRectF r = box;
    float thickness = look.Stroke.Thickness;
    // A stroke wider than the box leaves no room for a fill and is cut to the smaller side: 12 in
    // a box of 10 by 25 becomes 10, which then passes the height test.
    if (hasStroke && thickness > r.width()) {
        hasFill = false;
        thickness = float(std::min(r.width(), r.height()));
        r.setLeft(r.left() + r.right());
        r.setRight(r.left() + 0.01);
    }
    if (hasStroke && thickness > r.height()) {
        hasFill = false;
        thickness = float(std::min(r.width(), r.height()));
        r.setTop(r.top() + r.bottom());
        r.setBottom(r.top() + 0.01);
    }
    const auto fill = [&](const QRectF& rect) {
        // A bitmap fill without a picture falls back to the plain colour. The picture is drawn
        // without the corner radii.
        if (look.Fill.Kind == TBrushKind::Bitmap && !look.Fill.Bitmap.isNull())
            dc.DrawBitmap(look.Fill.Bitmap, rect, 1.0f);
        else
            dc.FillRect(rect, look.XRadius, look.YRadius, look.Corners, look.Fill.Color, 1.0f);
    };
    if (look.Sides == AllSides) {
        if (hasFill)
            fill(r);
        // The whole-unit form rounds the thickness, halves going to the even number, so 1.5 and
        // 2.5 both give 2. The pen form keeps the fraction and also carries the dash style.
        if (hasStroke && wholeUnitStroke) {
            dc.Rectangle(r, look.XRadius, look.YRadius, look.Corners, look.Stroke.Color, RoundHalfEven(thickness), 1.0f,
                look.CornerType);
        } else if (hasStroke) {
            QPen pen(QColor::fromRgba(look.Stroke.Color));
            pen.setWidthF(thickness);
            pen.setStyle(look.Stroke.Dash);
            dc.Rectangle(r, look.XRadius, look.YRadius, look.Corners, pen, 1.0f, look.CornerType);
        }
        return;
    }
    // The missing sides reach outwards, so the fill shows no edge there.
    const double d = r.left();
    QRectF open = r;
    if (!look.Sides.testFlag(TSide::Top))
        open.setTop(open.top() - d);
    if (!look.Sides.testFlag(TSide::Left))
        open.setLeft(open.left() - d);
    if (!look.Sides.testFlag(TSide::Bottom))
        open.setBottom(open.bottom() + d);
    if (!look.Sides.testFlag(TSide::Right))
        open.setRight(open.right() + d);
    if (hasFill)
        fill(open);
    if (hasStroke) {
        const double half = thickness / 2.0;
        // The outline is taken from the given box, not from the widened fill area, and is inset by
        // half the thickness: 2 in a box of 100 by 25 gives 1, 1 to 99, 24.
        const QRectF shape = box.adjusted(half, half, -half, -half);
        dc.DrawRectSides(shape, look.XRadius, look.YRadius, look.Corners, look.Stroke.Color, look.Sides,
            RoundHalfEven(thickness), 1.0f, look.CornerType);
    }
}

// The x values and lineTop are in units, while the baseline comes in surface pixels and is divided
// by the scale. With lineTop 4, baseline 30 and scale 2 the line lies at 4 + 15 + 2 = 21. An empty
// or reversed range draws nothing.
void DrawPreeditLine(TDibCanvas& dc, float x0, float x1, float lineTop, std::uint32_t color)
{
    if (x1 <= x0)
        return;
    const float scale = dc.ScaleFactor();
    // Below the baseline, clear of the dot below, one unit thick.
    const float y = lineTop + float(dc.Baseline()) / scale + 2.0f;
    dc.FillRect(QRectF(x0, y, x1 - x0, 1.0), color, 1.0f);
}

// Handles ----------------------------------------------------------------------------------------

QWidget* EditOverlayParent(const QWidget* box)
{
    // Children of the box would be clipped to it; the handles stand above and below it.
    QWidget* w = box->window();
    // A box that is itself the window has nothing above it and becomes the parent of its own
    // handles.
    return w && w != box ? w : const_cast<QWidget*>(box);
}

// Adding the result turns box coordinates into those of the handles' parent, and subtracting it
// turns them back. It is zero when the box is that parent.
QPointF EditOverlayOffset(const QWidget* box)
{
    const QWidget* overlay = EditOverlayParent(box);
    return overlay == box ? QPointF(0, 0) : QPointF(box->mapTo(overlay, QPoint(0, 0)));
}

// The callbacks refer to the box and the glass reads its canvas, so none of the three may outlive
// the box. They are siblings, so deleting one does not delete another, and a null entry is
// harmless. The ancestor watch goes with the start handle, its owner.
void DeleteEditHandles(const TEditHandles& h)
{
    // The handles and the glass may live in the window rather than in the box.
    for (QWidget* w : { static_cast<QWidget*>(h.Start.data()), static_cast<QWidget*>(h.End.data()),
             static_cast<QWidget*>(h.Glass.data()) })
        delete w;
}

namespace {

// The handles stand in the window, so a panel round the box that moves (slides away) or changes
// size must reach them: each such change places them afresh, or hides them with the box.
class TEditAncestorWatch final : public QObject {
public:
    TEditAncestorWatch(QObject* owner, const QWidget* box, std::function<void()> changed)
        : QObject(owner)
        , FChanged(std::move(changed))
    {
        // Every panel between the box and its window is watched, but neither the box nor the
        // window. For a box in a group on a page, that is the group and the page.
        for (QWidget* w = box->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
            w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Hide || type == QEvent::Show) && FChanged)
            FChanged();
        // The event is only observed; returning true would keep it from the panel.
        return false;
    }

private:
    std::function<void()> FChanged;
};

// The part of the box that its panels leave in view, in the box's coordinates.
QRectF EditShownRect(const QWidget* box)
{
    const QWidget* overlay = EditOverlayParent(box);
    if (overlay == box)
        return box->rect();
    const QPoint origin = box->mapTo(overlay, QPoint(0, 0));
    // Starts with the whole box in window coordinates and cuts it by each panel up to the window.
    // A box 100 wide at x 10 in a panel 60 wide at x 0 keeps 10 to 60, which is 0 to 50 in its own
    // coordinates. A box wholly out of view gives an empty rectangle.
    QRect shown(origin, box->size());
    for (const QWidget* w = box->parentWidget(); w; w = w->parentWidget()) {
        shown &= QRect(w == overlay ? QPoint(0, 0) : w->mapTo(overlay, QPoint(0, 0)), w->size());
        if (w == overlay)
            break;
    }
    return QRectF(shown.translated(-origin));
}

void CreateEditHandles(TControl* box, TDibCanvas* canvas, const TEditHandles& h, const TEditHandleEvents& events)
{
    QWidget* overlay = EditOverlayParent(box);
    TDEXImage* picture = GeneralResources()->dexSelector;
    const auto make = [&](int frame) {
        auto* handle = new TSelectionControl(overlay);
        handle->setCursor(Qt::PointingHandCursor);
        handle->SetPicture(picture);
        handle->SetFrameIndex(frame);
        handle->SetCanResize(false);
        handle->SetUseCustomBounds(true);
        handle->hide();
        // Each callback is copied into the handle, because the caller's events may be a local that
        // ends with the call, as in EnsureHandles.
        handle->OnChange = [changed = events.Changed](TControl*) { changed(); };
        handle->OnStartMoving = [moving = events.StartMoving](TControl*, float, float, bool& go) { moving(go); };
        return handle;
    };
    h.Start = make(0);
    h.Start->OnTrack = [tracked = events.StartTracked](TControl*) { tracked(); };
    h.End = make(1);
    h.End->OnTrack = [tracked = events.EndTracked](TControl*) { tracked(); };
    // Owned by the start handle, so that handle must be made first.
    new TEditAncestorWatch(h.Start, box, events.Changed);
    h.Glass = new TMagnifierGlass(overlay, box);
    h.Glass->SetLoupeScale(1.5f);
    h.Glass->SetZoomRegionCenter(QPointF(0, 36));
    // The glass asks the canvas at each paint, so it shows the current surface with the matching
    // scale and needs no widget grab.
    h.Glass->SourceImage = [canvas]() -> const QImage* { return canvas->Bitmap(); };
    h.Glass->SourceScale = [canvas] { return canvas->ScaleFactor(); };
    h.Glass->hide();
    UpdateEditHandleBounds(box, h);
}

} // namespace

bool EnsureEditHandles(TControl* box, TDibCanvas* canvas, const TEditHandles& h, const TEditHandleEvents& events)
{
    QWidget* overlay = EditOverlayParent(box);
    // The start handle stands for the whole set: the three are made together, and only when it is
    // missing.
    if (!h.Start)
        CreateEditHandles(box, canvas, h, events);
    for (QWidget* w : { static_cast<QWidget*>(h.Start.data()), static_cast<QWidget*>(h.End.data()),
             static_cast<QWidget*>(h.Glass.data()) })
        if (w && w->parentWidget() != overlay) {
            w->setParent(overlay);
            w->hide();
        }
    return h.Start && h.End && h.Glass;
}

void UpdateEditHandleBounds(TControl* box, const TEditHandles& h)
{
    if (!h.Start || !h.End)
        return;
    const double w = h.Start->Width();
    const double hh = h.Start->Height();
    const QPointF o = EditOverlayOffset(box);
    // Leaves room for a handle to be centred on either edge and to stand out above and below. For
    // handles of 20 by 30 and a box of 100 by 25, the bounds before the offset run from -10 to 110
    // across and from -25 to 45 down.
    const QRectF bounds(QPointF(-w / 2, 5 - hh) + o, QPointF(box->Width() + w / 2, box->Height() + 2 * hh / 3) + o);
    h.Start->SetCustomBounds(bounds);
    h.End->SetCustomBounds(bounds);
}

void PlaceEditHandle(TControl* box, TSelectionControl* handle, const QPointF& local)
{
    // The position is set even for a handle that ends up hidden, so it is in place once it may
    // show.
    handle->SetPosition(local + EditOverlayOffset(box));
    // A box whose panel slid out of view takes its handles along, though nothing hid it.
    const bool meets = box->isVisible()
        && QRectF(local, QSizeF(handle->Width(), handle->Height())).intersects(EditShownRect(box) & box->LocalRect());
    // The handle shows only while it touches the visible part of the box. If a panel leaves 0 to
    // 50 in view, a handle 20 wide at x 70 is hidden although the box itself still counts as
    // visible.
    handle->setVisible(meets);
    if (meets)
        handle->raise();
}

// TDibEditBase -------------------------------------------------------------------------------

TDibEditBase::TDibEditBase(QWidget* parent)
    : TControl(parent)
    , FTextService(std::make_unique<TTextService>())
    , FCaret(std::make_unique<TCaret>(this))
    , FDibCanvas(std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality))
{
    // The box starts with the surface's own font, so both agree before any font is set.
    FFont = FDibCanvas->Font();
    SetCanFocus(true);
    SetTabStop(true);
    SetHitTest(true);
    setCursor(Qt::IBeamCursor);
    // Without this attribute Qt sends the widget no input-method events.
    setAttribute(Qt::WA_InputMethodEnabled);
    FCaret->SetColor(QColor(0, 0, 0));
    FCaret->Show();
}

bool TDibEditBase::EnsureHandles()
{
    // The tracking calls are virtual, so each kind of box answers a dragged handle in its own way.
    const TEditHandleEvents events {
        [this] { HandleChanged(); },
        [this](bool& go) { HandleStartMoving(go); },
        [this] { StartHandleTracked(); },
        [this] { EndHandleTracked(); },
    };
    return EnsureEditHandles(this, FDibCanvas.get(), Handles(), events);
}

TDibEditBase::~TDibEditBase() = default;

void TDibEditBase::Paint(QPainter& painter)
{
    // The finished surface is only stretched here, without rendering the text again. The caret and
    // the focus ring are painted over it, so they can change while the surface stays as it is.
    FDibCanvas->DrawStretchOn(&painter, 0, 0, float(RoundHalfEven(Width())), float(RoundHalfEven(Height())),
        AbsoluteOpacity());
    FCaret->Paint(painter);
    // The ring follows the smaller corner radius but never goes below 3: radii of 8 and 5 give 5,
    // square corners give 3.
    focusring::DrawIfShown(painter, *this, std::max(3.0f, std::min(FXRadius, FYRadius)));
}

void TDibEditBase::DoPaint(QPainter& /*painter*/) { }

void TDibEditBase::SetFill(const TPanelFill& value)
{
    FFill = value;
    FrameChanged();
}

void TDibEditBase::SetStroke(const TPanelStroke& value)
{
    FStroke = value;
    FrameChanged();
}

void TDibEditBase::SetXRadius(float value)
{
    // There is no test for an unchanged value here, so each call asks for a redraw.
    FXRadius = value;
    RefreshContent();
}

void TDibEditBase::SetYRadius(float value)
{
    FYRadius = value;
    RefreshContent();
}

void TDibEditBase::SetCorners(TCorners value)
{
    FCorners = value;
    RefreshContent();
}

void TDibEditBase::SetCornerType(TCornerType value)
{
    FCornerType = value;
    RefreshContent();
}

void TDibEditBase::SetSides(TSides value)
{
    FSides = value;
    RefreshContent();
}

void TDibEditBase::SetCharCase(TEditCharCase value)
{
    if (value == FCharCase)
        return;
    FCharCase = value;
    QString text = FText;
    ChangeAsciiCase(text, value);
    // The whole text is replaced through the common editing path. The caret index can be passed on
    // as it is, because the conversion keeps the length.
    ReplaceRange(0, int(FText.size()), text, FCharPos, TEditPath::Code);
}

void TDibEditBase::SetMargin(int value)
{
    if (value == FMargin)
        return;
    FMargin = value;
    RefreshContent();
    // The caret is not part of the drawn surface, so it has to be moved separately when the margin
    // shifts the text.
    PlaceCaret();
}

void TDibEditBase::SetTextColor(std::uint32_t value)
{
    if (value == FTextColor)
        return;
    FTextColor = value;
    RefreshContent();
}

void TDibEditBase::SetPromptText(const QString& value)
{
    if (value == FPromptText)
        return;
    FPromptText = value;
    RefreshContent();
}

void TDibEditBase::SetPromptColor(std::uint32_t value)
{
    if (value == FPromptColor)
        return;
    FPromptColor = value;
    RefreshContent();
}

void TDibEditBase::SetFilterChar(const QString& value)
{
    FFilterChar = value;
    // The text service gets the filter as well. The text already in the box is not filtered again
    // here.
    FTextService->SetFilterChar(value);
}

void TDibEditBase::SetReadOnly(bool value)
{
    FReadOnly = value;
    // A read-only caret is never drawn and asks for no keyboard.
    FCaret->SetReadOnly(value);
}

void TDibEditBase::SetDrawDots(bool value)
{
    if (value == FDrawDots)
        return;
    FDrawDots = value;
    RefreshContent();
}

void TDibEditBase::SetDotsColor(std::uint32_t value)
{
    if (value == FDotColor)
        return;
    FDotColor = value;
    RefreshContent();
}

// Read back from the caret, so a colour set directly on the caret shows here too.
TAlphaColor TDibEditBase::CaretColor() const { return FCaret->Color().rgba(); }

// fromRgba keeps the alpha byte, which the plain QColor constructor would ignore.
void TDibEditBase::SetCaretColor(TAlphaColor value) { FCaret->SetColor(QColor::fromRgba(value)); }
