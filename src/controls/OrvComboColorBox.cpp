/*
 * Shows a colour as a swatch beside an arrow and lets the user change it in a drop-down panel or a
 * separate dialog. FColor is the current colour: SetColor and DropDown copy it into the panel, and
 * the panel reports a choice back through OnChanged. SetColor, the panel and the dialog each
 * finish with FireChange. FHasChange marks a choice made since the popup opened, so
 * ClosePopupHandler records only the last colour tried, and records nothing if none was chosen.
 */
#include "controls/OrvComboColorBox.h"

#include "controls/ColorEditor.h"
#include "controls/ColorSelectorFrm.h"
#include "controls/CustomPopup.h"
#include "controls/FocusRing.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>

TOrvComboColorBox::TOrvComboColorBox(QWidget* AOwner)
    : TControl(AOwner)
{
    SetBounds(0, 0, 60, 22);
    SetCanFocus(true);

    FPopup = new TCustomPopup(this);
    FPopup->SetPlacementTarget(this);
    FPopup->setContentsMargins(5, 5, 5, 5);
    FPopup->OnClosePopup = [this](TPopup*) { ClosePopupHandler(); };

    // The panel is a child of the popup, which takes its size from the panel at the end.
    FColorPanel = new TColorSelectorFrm(FPopup);
    FColorPanel->move(0, 0);
    FColorPanel->SetColor(FColor);
    FColorPanel->OnChanged = [this](TColorSelectorFrm*) { ColorPanelChanged(); };
    FColorPanel->OnMoreColors = [this](TColorSelectorFrm*) { MoreColors(); };
    FPopup->resize(FColorPanel->size());
}

TOrvComboColorBox::~TOrvComboColorBox()
{
    // The popup closing with its owner must not reach a half-destroyed control.
    FPopup->OnClosePopup = nullptr;
    FColorPanel->OnChanged = nullptr;
    FColorPanel->OnMoreColors = nullptr;
}

// Properties ------------------------------------------------------------------------------

void TOrvComboColorBox::SetColor(std::uint32_t Value)
{
    // There is no test for an equal value, so setting the same colour again also fires OnChange.
    FColorPanel->SetColor(Value);
    FColor = Value;
    FireChange();
}

void TOrvComboColorBox::SetUseAlpha(bool Value)
{
    FUseAlpha = Value;
    FColorPanel->SetUseAlpha(Value);
}

void TOrvComboColorBox::SetUseStyle(bool Value)
{
    if (Value == FUseStyle)
        return;
    FUseStyle = Value;
    update();
}

void TOrvComboColorBox::SetFill(const QBrush& Value)
{
    if (Value == FShape.Fill)
        return;
    FShape.Fill = Value;
    // During an update the new value is stored without asking for a repaint.
    if (!IsUpdating())
        update();
}

void TOrvComboColorBox::SetStroke(const QPen& Value)
{
    if (Value == FShape.Stroke)
        return;
    FShape.Stroke = Value;
    if (!IsUpdating())
        update();
}

void TOrvComboColorBox::SetXRadius(float Value)
{
    // Differences up to 0.0001 count as equal, so rounding in a float does not cause a repaint.
    if (std::abs(Value - FShape.XRadius) <= 0.0001f)
        return;
    FShape.XRadius = Value;
    update();
}

void TOrvComboColorBox::SetYRadius(float Value)
{
    if (std::abs(Value - FShape.YRadius) <= 0.0001f)
        return;
    FShape.YRadius = Value;
    update();
}

void TOrvComboColorBox::SetCorners(TCorners Value)
{
    if (Value == FShape.Corners)
        return;
    FShape.Corners = Value;
    update();
}

void TOrvComboColorBox::SetCornerType(TCornerType Value)
{
    if (Value == FShape.CornerType)
        return;
    FShape.CornerType = Value;
    update();
}

bool TOrvComboColorBox::SetData(const QVariant& Value)
{
    const auto type = Value.typeId();
    // Unsigned numbers are taken as the colour itself, cut to their low 32 bits. Everything else,
    // a signed int included, is read as text; if that fails, the colour stays and OnChange does
    // not fire.
    if (type == QMetaType::UInt || type == QMetaType::ULongLong) {
        SetColor(std::uint32_t(Value.toULongLong()));
        return true;
    }
    std::uint32_t color = 0;
    if (!StringToAlphaColor(Value.toString(), color))
        return false;
    SetColor(color);
    return true;
}

QRectF TOrvComboColorBox::ContentRect() const
{
    const QRectF r = LocalRect();
    // A control narrower than the arrow strip gets an empty content area, never a negative width.
    return QRectF(r.left(), r.top(), std::max(0.0, r.width() - ArrowWidth), r.height());
}

// Drop-down -------------------------------------------------------------------------------

void TOrvComboColorBox::DropDown()
{
    // A click while the panel is open closes it.
    if (FPopup->IsOpen()) {
        FPopup->ClosePopup();
        return;
    }
    FHasChange = false;
    FColorPanel->UpdatePreviousColors();
    // DialogResult changes FColor without telling the panel, so the panel is brought up to date at
    // each opening.
    FColorPanel->SetColor(FColor);
    const int w = std::max(FPopup->width(), FColorPanel->width());
    if (w > width())
        FPopup->resize(w, FColorPanel->height());
    FPopup->Popup();
}

// A release outside the control does nothing, and neither does the second click of a double click,
// which would otherwise close the panel just opened.
void TOrvComboColorBox::MouseClick(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    // The framework's click handling does not run: the press only drops the panel down.
    if (button == Qt::LeftButton && IsPressed() && !shift.testFlag(TShiftFlag::Double)
        && LocalRect().contains(QPointF(x, y)))
        DropDown();
}

void TOrvComboColorBox::ColorPanelChanged()
{
    // Set directly, because SetColor would write the colour back into the panel that has just
    // reported it.
    FColor = FColorPanel->Color();
    update();
    FHasChange = true;
    FireChange();
}

void TOrvComboColorBox::MoreColors()
{
    FPopup->ClosePopup();
    // The control may be gone before the dialog's OK.
    QPointer<TOrvComboColorBox> self(this);
    ShowColorDialog(
        FColor,
        [self](QObject* Sender) {
            if (self)
                self->DialogResult(Sender);
        },
        FUseAlpha);
}

void TOrvComboColorBox::DialogResult(QObject* Sender)
{
    auto* editor = dynamic_cast<TColorEditor*>(Sender);
    if (!editor)
        return;
    FColor = editor->SelColor();
    // The popup was closed before the dialog opened, so no closing is left to record this colour.
    TColorSelectorFrm::AddSelectedColor(FColor);
    update();
    FHasChange = true;
    FireChange();
}

void TOrvComboColorBox::ClosePopupHandler()
{
    if (!FHasChange)
        return;
    TColorSelectorFrm::AddSelectedColor(FColor);
    FHasChange = false;
}

void TOrvComboColorBox::FireChange()
{
    if (OnChange)
        OnChange(this);
}

// Painting --------------------------------------------------------------------------------

void TOrvComboColorBox::Paint(QPainter& painter)
{
    const QRectF r = LocalRect();
    if (FUseStyle)
        PaintStyleFace(painter, r);
    else
        PaintBackground(painter, r, FShape, 1.0f);
    // The arrow and the swatch go over the face, whichever of the two faces was painted.
    PaintArrow(painter, r);
    PaintSwatch(painter, ContentRect());
}

void TOrvComboColorBox::DoPaint(QPainter& painter)
{
    TControl::DoPaint(painter);
    // Drawn after the control's own painting, so the ring lies on top.
    focusring::DrawIfShown(painter, *this);
}

void TOrvComboColorBox::PaintStyleFace(QPainter& painter, const QRectF& r)
{
    // The combo box's face: a light rounded box in a grey frame.
    TBackgroundShape face;
    face.Fill = QColor(0xF4, 0xF4, 0xF4);
    face.Stroke = QPen(QBrush(QColor(0xA0, 0xA0, 0xA0)), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    face.XRadius = 3;
    face.YRadius = 3;
    PaintBackground(painter, r, face, 1.0f);
}

void TOrvComboColorBox::PaintArrow(QPainter& painter, const QRectF& r)
{
    // The arrow is centred in the strip that ContentRect leaves free of the swatch.
    const double cx = r.right() - ArrowWidth / 2;
    const double cy = r.center().y();
    QPainterPath arrow;
    arrow.moveTo(cx - 4, cy - 2);
    arrow.lineTo(cx + 4, cy - 2);
    arrow.lineTo(cx, cy + 3);
    arrow.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(arrow, QColor(0x40, 0x40, 0x40));
    painter.restore();
}

void TOrvComboColorBox::PaintSwatch(QPainter& painter, const QRectF& content)
{
    // A content area of 40 by 22 at the origin gives a swatch from 5 to 36 across and from 5 to 18
    // down.
    const QRectF r = content.adjusted(4.5, 4.5, -4.5, -4.5).translated(0.5, 0.5);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    painter.save();
    // The squares below may run past the swatch, and the clip cuts them off.
    painter.setClipRect(r);
    painter.setPen(Qt::NoPen);
    painter.fillRect(r, Qt::white);
    // The checkerboard stands in the content's own coordinates, so a translucent colour shows it.
    const QColor grey = QColor::fromRgba(0xFFD3D3D3);
    // For that 31 by 13 swatch, columns is 7 and rows is 3. Both loops include their upper bound,
    // so the squares cover 40 by 20 pixels from the content's corner, past the swatch's far edges
    // at 36 and 18.
    const int columns = int(std::trunc(r.width() / 5)) + 1;
    const int rows = int(std::trunc(r.height() / 5)) + 1;
    for (int i = 0; i <= columns; ++i)
        for (int j = 0; j <= rows; ++j)
            if ((i + j) % 2 == 1)
                painter.fillRect(QRectF(content.left() + 5 * i, content.top() + 5 * j, 5, 5), grey);
    // The alpha in the top byte is kept, so an opaque colour hides the squares completely and a
    // translucent one blends with them.
    painter.fillRect(r, QColor::fromRgba(FColor));
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
    painter.restore();
}
