/*
 * Puts a custom look and two kinds of change callback on top of Qt's double spin box. Painting
 * runs from the shape through PaintBackground to the two step signs, while the text stays a child
 * line edit that LayoutEdit places between the buttons once the base class has done its own
 * layout. Value changes arrive through Qt's signals: FTyping, raised by a user edit and lowered by
 * SetValue, stepBy or the end of editing, decides whether OnChange follows at once or waits for
 * the commit.
 */
#include "controls/AdvSpinBox.h"

#include "controls/Theme.h"
#include "imaging/ShapePath.h"
#include "platform/ui/Control.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Width of each step button; a narrow field gives each a third of its width at most.
constexpr double ButtonWidth = 22;

bool HasStroke(const QPen& pen) { return pen.style() != Qt::NoPen && pen.brush().style() != Qt::NoBrush; }

// A plain Qt widget has no opacity of its own; it shows at that of the control it sits in.
float AbsoluteOpacityOf(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (const auto* control = dynamic_cast<const TControl*>(w))
            return control->AbsoluteOpacity();
    return 1.0f;
}

} // namespace

void PaintBackground(QPainter& canvas, const QRectF& r, const TBackgroundShape& shape, float opacity)
{
    const bool stroke = HasStroke(shape.Stroke);
    // The pen is centred on the path, so a width of 2 pulls the path in by 1 and the line covers 0
    // to 2 from the edge of r.
    const double half = stroke ? shape.Stroke.widthF() / 2 : 0.0;
    const QRectF inner = r.adjusted(half, half, -half, -half);
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing);
    // Multiplied rather than set, so a canvas already at 0.5 with an opacity of 0.5 paints at
    // 0.25.
    canvas.setOpacity(canvas.opacity() * opacity);
    const QPainterPath path = RectanglePath(inner, shape.XRadius, shape.YRadius, shape.Corners, shape.CornerType);
    if (shape.Fill.style() != Qt::NoBrush)
        canvas.fillPath(path, shape.Fill);
    if (stroke)
        canvas.strokePath(path, shape.Stroke);
    canvas.restore();
}

TAdvSpinBox::TAdvSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    // The background and the buttons are painted here; the style draws neither.
    setFrame(false);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The signals are connected further down, so these defaults raise neither callback, and
    // FLastChange already matches the value 0.
    setRange(0, 100);
    setSingleStep(1);
    setDecimals(0);
    setValue(0);
    QLineEdit* edit = lineEdit();
    edit->setAlignment(Qt::AlignCenter);
    edit->setAutoFillBackground(false);
    QPalette pal = edit->palette();
    pal.setBrush(QPalette::Base, Qt::transparent);
    pal.setBrush(QPalette::Window, Qt::transparent);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Highlight, QColor(0x33, 0x99, 0xFF));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    edit->setPalette(pal);
    QObject::connect(this, &QDoubleSpinBox::valueChanged, this, [this] { ValueChanged(); });
    QObject::connect(edit, &QLineEdit::textEdited, this, [this] { FTyping = true; });
    QObject::connect(this, &QAbstractSpinBox::editingFinished, this, [this] { EditingFinished(); });
}

void TAdvSpinBox::SetValue(double value)
{
    FTyping = false;
    setValue(value);
}

// Fewer decimals make Qt round the value again: 2.75 turns into 3 under Integer, which reaches the
// callbacks as a change. FDecimalDigits is left alone, so going back to Float restores the digits
// but not the fraction.
void TAdvSpinBox::SetValueType(TNumValueType value)
{
    FValueType = value;
    setDecimals(value == TNumValueType::Integer ? 0 : FDecimalDigits);
}

void TAdvSpinBox::SetDecimalDigits(int value)
{
    FDecimalDigits = std::max(0, value);
    if (FValueType == TNumValueType::Float)
        setDecimals(FDecimalDigits);
}

void TAdvSpinBox::SetFill(const QBrush& value)
{
    if (value == FShape.Fill)
        return;
    FShape.Fill = value;
    update();
}

void TAdvSpinBox::SetStroke(const QPen& value)
{
    if (value == FShape.Stroke)
        return;
    FShape.Stroke = value;
    update();
}

void TAdvSpinBox::SetXRadius(float value)
{
    if (std::abs(value - FShape.XRadius) <= 0.0001f)
        return;
    FShape.XRadius = value;
    update();
}

void TAdvSpinBox::SetYRadius(float value)
{
    if (std::abs(value - FShape.YRadius) <= 0.0001f)
        return;
    FShape.YRadius = value;
    update();
}

void TAdvSpinBox::SetCorners(TCorners value)
{
    if (value == FShape.Corners)
        return;
    FShape.Corners = value;
    update();
}

void TAdvSpinBox::SetCornerType(TCornerType value)
{
    if (value == FShape.CornerType)
        return;
    FShape.CornerType = value;
    update();
}

void TAdvSpinBox::CustomBackgroundPaint(QPainter& Canvas, const QRectF& ARect, const TAdvSpinBox* c)
{
    if (c)
        PaintBackground(Canvas, ARect, c->FShape, AbsoluteOpacityOf(c));
}

QRectF TAdvSpinBox::MinusButtonRect() const
{
    // At 200 wide a button takes 22, at 60 it takes 20, so at least the middle third is left for
    // the text.
    const double w = std::min(ButtonWidth, width() / 3.0);
    return QRectF(0, 0, w, height());
}

QRectF TAdvSpinBox::PlusButtonRect() const
{
    const double w = std::min(ButtonWidth, width() / 3.0);
    return QRectF(width() - w, 0, w, height());
}

void TAdvSpinBox::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    CustomBackgroundPaint(painter, QRectF(rect()), this);
    // PaintBackground restored the painter, so the opacity has to be set again for the signs.
    painter.setOpacity(AbsoluteOpacityOf(this));
    painter.setRenderHint(QPainter::Antialiasing);
    // The step signs take whichever grey stands out from the fill: dark on light, light on dark.
    const QColor fill = FShape.Fill.style() != Qt::NoBrush ? FShape.Fill.color() : QColor(Qt::white);
    const bool dark = fill.lightnessF() < 0.5;
    const QColor glyph
        = isEnabled() ? (dark ? theme::controls::SpinGlyphOnDark.Q() : theme::controls::SpinGlyph.Q()) : theme::controls::SpinGlyphDisabled.Q();
    painter.setPen(QPen(glyph, 1.5, Qt::SolidLine, Qt::FlatCap));
    const double arm = std::min(4.0, height() / 4.0);
    const QPointF minus = MinusButtonRect().center();
    const QPointF plus = PlusButtonRect().center();
    painter.drawLine(minus - QPointF(arm, 0), minus + QPointF(arm, 0));
    painter.drawLine(plus - QPointF(arm, 0), plus + QPointF(arm, 0));
    painter.drawLine(plus - QPointF(0, arm), plus + QPointF(0, arm));
}

void TAdvSpinBox::LayoutEdit()
{
    // The base class lays the text out by the style; here it goes between the two buttons.
    const QRectF minus = MinusButtonRect();
    const QRectF plus = PlusButtonRect();
    const double inset = HasStroke(FShape.Stroke) ? std::ceil(FShape.Stroke.widthF()) : 0.0;
    // Aligning to whole pixels can grow the rectangle outwards, so it is cut back to the widget.
    // At 100 wide with a 1.5 stroke the text starts at 22, is 56 wide and keeps 2 clear above and
    // below.
    lineEdit()->setGeometry(QRectF(minus.right(), inset, plus.left() - minus.right(), height() - 2 * inset)
                                .toAlignedRect()
                                .intersected(rect()));
}

void TAdvSpinBox::focusInEvent(QFocusEvent* event)
{
    QDoubleSpinBox::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
}

void TAdvSpinBox::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, since a layout it did afterwards would override this one.
    QDoubleSpinBox::resizeEvent(event);
    LayoutEdit();
}

void TAdvSpinBox::showEvent(QShowEvent* event)
{
    QDoubleSpinBox::showEvent(event);
    LayoutEdit();
}

void TAdvSpinBox::changeEvent(QEvent* event)
{
    QDoubleSpinBox::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        LayoutEdit();
}

void TAdvSpinBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPointF p = event->position();
        const int step = MinusButtonRect().contains(p) ? -1 : PlusButtonRect().contains(p) ? 1 : 0;
        if (step != 0) {
            // Focus is taken with the mouse reason, so focusInEvent does not select the text on
            // its account.
            if (!hasFocus())
                setFocus(Qt::MouseFocusReason);
            stepBy(step);
            event->accept();
            return;
        }
    }
    QDoubleSpinBox::mousePressEvent(event);
}

// The flag has to drop before the base class steps, because valueChanged arrives during that call.
// Typing 7 and then pressing plus with a step of 1 gives one OnChange, at 8, and the later end of
// editing finds nothing pending.
void TAdvSpinBox::stepBy(int steps)
{
    FTyping = false;
    QDoubleSpinBox::stepBy(steps);
}

void TAdvSpinBox::ValueChanged()
{
    if (OnChangeTracking)
        OnChangeTracking(this);
    if (!FTyping)
        FireChange();
}

// Typing 12 over a committed 5 leads to one OnChange here; typing back to 5 before committing
// leads to none, because the value equals FLastChange.
void TAdvSpinBox::EditingFinished()
{
    if (!FTyping)
        return;
    FTyping = false;
    if (value() != FLastChange)
        FireChange();
}

void TAdvSpinBox::FireChange()
{
    // Recorded before the call, so a handler that sets another value leaves that newer one in
    // FLastChange.
    FLastChange = value();
    if (OnChange)
        OnChange(this);
}
