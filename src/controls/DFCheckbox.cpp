/*
 * Implements a check box that draws a caption and a glyph from a borrowed image list onto its own
 * canvas, and that can share a named group with other boxes. Clicks and the space key both go
 * through Click to SetIsChecked, which announces a box being checked; GroupMessage in the other
 * boxes then clears them. Changes to state, images, size or enabling end in a redraw.
 * MakeRoomForGlyph is shared by measuring and rendering, so both leave the caption the same space.
 */
#include "controls/DFCheckbox.h"

#include "controls/DEXImage.h"
#include "controls/DFLabel_p.h"
#include "controls/FocusRing.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

TDFCheckbox::TDFCheckbox(QWidget* parent)
    : TFormatCaptionControl(parent, false)
{
    SetCanFocus(true);
    SetHitTest(true);
    SetBounds(0, 0, 120, 20);
    SizeSurface();
    FontChanged();
    TMessageManager& messages = TMessageManager::DefaultManager();
    FGroupMessages = messages.SubscribeToMessage<TDFCheckBoxGroupMessage>(
        [this](const void* sender, const TDFCheckBoxGroupMessage& m) { GroupMessage(sender, m); });
    FImageMessages = messages.SubscribeToMessage<TDexImageMessage>([this](const void* sender, const TDexImageMessage&) {
        // The test for a null sender matters: without a list FCheckDibs.data() is null too, and
        // the two would match.
        if (sender && sender == static_cast<const void*>(FCheckDibs.data()) && sender != SenderId())
            Redraw();
    });
}

TDFCheckbox::~TDFCheckbox()
{
    // Both handlers capture this, so the subscriptions end before the rest of the box is torn
    // down.
    FImageMessages.Reset();
    FGroupMessages.Reset();
}

// The identity the box sends with, the same one the receivers find among the widgets.
const void* TDFCheckbox::SenderId() const { return static_cast<const QWidget*>(this); }

void TDFCheckbox::SetIsChecked(bool Value)
{
    if (Value == FChecked)
        return;
    FChecked = Value;
    // Only a box being checked sends. The receivers are set to false, which sends nothing, so one
    // change cannot set off a chain of group messages.
    if (Value && !FGroupName.isEmpty())
        TMessageManager::DefaultManager().SendMessage(SenderId(), TDFCheckBoxGroupMessage(FGroupName));
    Redraw();
    if (OnChanged)
        OnChanged(this);
}

void TDFCheckbox::GroupMessage(const void* sender, const TDFCheckBoxGroupMessage& message)
{
    if (FGroupName.isEmpty() || FGroupName.compare(message.GroupName(), Qt::CaseInsensitive) != 0)
        return;
    if (sender == SenderId() || !parentWidget())
        return;
    // A control that sent it must sit in this box's form; anything else speaks to every form.
    const QWidgetList widgets = QApplication::allWidgets();
    // The sender is only compared by address and never dereferenced, because it need not be a
    // widget. If no widget matches, the loop runs out and the box is cleared.
    for (const QWidget* w : widgets) {
        if (static_cast<const void*>(w) == sender) {
            if (w->window() != window())
                return;
            break;
        }
    }
    SetIsChecked(false);
}

void TDFCheckbox::SetImages(TDEXImage* Value)
{
    // The removal notice: the box forgets a list that goes and draws without it.
    FCheckDibs.Set(this, Value, [this] { Redraw(); });
    Redraw();
}

void TDFCheckbox::SetSpacing(int Value)
{
    if (dflabel::Change(FSpacing, Value))
        Redraw();
}

namespace {

bool IsIntegerName(const QString& s)
{
    // Text such as "12a", or a number outside the range of int, is not an integer name.
    bool ok = false;
    s.toInt(&ok);
    return ok;
}

} // namespace

bool TDFCheckbox::SetGroupName(const QString& Value)
{
    const QString trimmed = Value.trimmed();
    if (trimmed == FGroupName)
        return true;
    const bool integer = trimmed.isEmpty() || IsIntegerName(trimmed);
    // An action groups by number, so with one attached a name that is not an integer is refused
    // and FGroupName stays unchanged; an empty name becomes index 0.
    if (FAction) {
        if (!integer) {
            FLastError = { TReadError::Refused, 0, QStringLiteral("Invalid property value") };
            return false;
        }
        FAction->SetGroupIndex(trimmed.isEmpty() ? 0 : trimmed.toInt());
    }
    // Integer names are stored trimmed, others as given: " 3 " becomes "3", while " Size " keeps
    // its spaces.
    FGroupName = integer ? trimmed : Value;
    return true;
}

bool TDFCheckbox::IsGroupNameStored() const
{
    if (FAction)
        return false;
    const QString trimmed = FGroupName.trimmed();
    return !trimmed.isEmpty() && trimmed != QStringLiteral("0") && trimmed != QStringLiteral("-1");
}

void TDFCheckbox::MakeRoomForGlyph(QRectF& r) const
{
    // Callers must check that there is a list before calling. With a glyph 16 wide and a spacing
    // of 4, the caption loses 20 on the glyph's side.
    const float room = float(FCheckDibs->Width() + FSpacing);
    if (TextAlign() == TTextAlign::Trailing)
        r.setRight(r.right() - room);
    else
        r.setLeft(r.left() + room);
}

QSizeF TDFCheckbox::CalcTextSize(const QString& AText, float AWidth)
{
    if (!(AWidth > 0))
        return QSizeF(0, 0);
    QRectF r(0, 0, AWidth, 16);
    if (FCheckDibs) {
        MakeRoomForGlyph(r);
        // The first line is centred on the glyph: a glyph 24 high beside text 16 high starts the
        // caption at 4, so a caption measuring 32 needs a height of 36.
        r.setTop((FCheckDibs->Height() - DibCanvas().TextHeight()) / 2);
    }
    const float h = AText.isEmpty() ? 0 : MeasureCaption(r, AText);
    double height = r.top() + h;
    double width = r.width() + FSpacing + 8;
    if (FCheckDibs) {
        height = std::max(height, double(FCheckDibs->Height()));
        width += FCheckDibs->Width();
    }
    return QSizeF(width, height);
}

void TDFCheckbox::Click()
{
    // The state flips before the inherited click runs, so code called from there sees the new
    // value. Clicking a checked box of a group clears it and leaves none checked.
    SetIsChecked(!FChecked);
    TControl::Click();
}

void TDFCheckbox::KeyDown(int& key, QChar& keyChar, TShiftState shift)
{
    TControl::KeyDown(key, keyChar, shift);
    // The inherited handler has run first and may have changed key, which is passed by reference.
    // Clearing key and keyChar marks the space as used.
    if (key == Qt::Key_Space && shift == TShiftState() && isEnabled()) {
        key = 0;
        keyChar = QChar();
        Click();
    }
}

void TDFCheckbox::DoPaint(QPainter& painter)
{
    TFormatCaptionControl::DoPaint(painter);
    focusring::DrawIfShown(painter, *this);
}

void TDFCheckbox::SizeSurface()
{
    // The surface is sized in scaled pixels: a box 120 wide at a factor of 1.5 gets a canvas of
    // 180.
    const double scale = DibCanvas().ScaleFactor();
    DibCanvas().SetCanvasSize(RoundHalfEven(Width() * scale), RoundHalfEven(Height() * scale));
}

void TDFCheckbox::Render()
{
    TDibCanvas& canvas = DibCanvas();
    const TDEXImage* images = FCheckDibs.data();
    QRectF r(0, 0, canvas.Width(), canvas.Height());
    if (images) {
        MakeRoomForGlyph(r);
        // A first line centred on the glyph.
        if (VertTextAlign() == TTextAlign::Leading)
            r.setTop((images->Height() - canvas.TextHeight()) / 2);
    }
    if (!canvas.BeginScene())
        return;
    canvas.Clear();
    DrawCaption(r);
    if (images && canvas.Canvas()) {
        const float gw = float(images->Width());
        // This undoes MakeRoomForGlyph to find the freed space. With a glyph of 16, spacing 4 and
        // a width of 120, a leading glyph starts at 20 - 16 - 4 = 0 and a trailing one at 100 + 4
        // = 104.
        const float x
            = TextAlign() == TTextAlign::Trailing ? float(r.right()) + FSpacing : float(r.left()) - gw - FSpacing;
        const QRectF glyph = ScaleRectF(QRectF(x, 0, gw, images->Height()), canvas.ScaleFactor());
        const float opacity = isEnabled() ? Opacity() : DisabledOpacity();
        // Image 0 is the unchecked glyph and image 1 the checked one. DrawInRect skips an index
        // beyond the count, so a list of one image shows no glyph while checked.
        images->DrawInRect(*canvas.Canvas(), glyph, std::uint16_t(RoundHalfEven(opacity * 100.0)), FChecked ? 1 : 0,
            1, 1);
    }
    canvas.EndScene();
}

void TDFCheckbox::Resize()
{
    TControl::Resize();
    // The surface takes the new size before Redraw, because Render lays out from the canvas size.
    SizeSurface();
    Redraw();
}

void TDFCheckbox::changeEvent(QEvent* event)
{
    // The glyph is drawn at the disabled opacity while the box is disabled.
    if (event->type() == QEvent::EnabledChange)
        Redraw();
    TControl::changeEvent(event);
}
