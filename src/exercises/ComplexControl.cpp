/*
 * Shows an exercise model as a control: pointer, wheel and scroll bar events go to the model in
 * its own units, and its picture is stretched over the control. For the gap being filled in, a
 * real input box is laid over the picture. There is at most one box of each kind, made on first
 * use and then reused, and FBoxOwner tells which item it serves now. The model and its list of
 * edits call back through the functions set in Bind: CreateControlFor fills and shows a box,
 * DeleteControlOf takes its text back and hides it. Enter and Tab look for another gap and open it
 * through OpenBox, which closes the current box first.
 */
#include "exercises/ComplexControl.h"

#include "controls/DFComboBox.h"
#include "controls/SelectionControl.h"
#include "exercises/ExerciseArranger.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include <algorithm>
#include <functional>

namespace {

constexpr int kWheelStep = 12;
// A frameless, top-aligned QLineEdit draws its text's line this far below its top.
constexpr double kLineEditTextTop = 1;

// Enter moves to the next box instead of reaching the box itself.
template <typename TBase> class TEnterBox : public TBase {
public:
    using TBase::TBase;
    std::function<void()> OnEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Modifiers are not looked at, so in the memo box Shift+Enter moves on as well and does
        // not break the line. Without OnEnter the key goes to the base class.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && OnEnter) {
            event->accept();
            OnEnter();
            return;
        }
        TBase::keyPressEvent(event);
    }
};

using TLineBox = TEnterBox<QLineEdit>;
using TMemoBox = TEnterBox<QPlainTextEdit>;

// Lets the exercise's picture show through the box.
const QString kTransparent = QStringLiteral("background: transparent; border: none;");

Qt::Alignment AlignmentOf(TTextAlign a)
{
    switch (a) {
    case TTextAlign::Center: return Qt::AlignHCenter;
    case TTextAlign::Trailing: return Qt::AlignRight;
    case TTextAlign::Leading: break;
    }
    return Qt::AlignLeft;
}

// name() gives "#rrggbb" without alpha, so the text is opaque.
QString TextColorSheet(TColor color)
{
    return kTransparent + QStringLiteral(" color: %1;").arg(QColor::fromRgba(RGBToAlphaColorOpacity(color, 100)).name());
}

TExerciseControl::TCreateModel ComplexFactory()
{
    return [](TExerciseControl*, const QRectF& r) -> std::unique_ptr<TExerciseModel> {
        return std::make_unique<TExerComplexModel>(r);
    };
}

} // namespace

TExerciseCustomComplex::TExerciseCustomComplex(QWidget* AOwner)
    : TExerciseCustomComplex(AOwner, ComplexFactory())
{
}

// Takes the factory so that a derived class can supply its own model; Bind uses ComplexModel()
// unchecked, so the factory must yield a TExerComplexModel. The callbacks are set before the first
// SetBounds.
TExerciseCustomComplex::TExerciseCustomComplex(QWidget* AOwner, const TCreateModel& ACreateModel)
    : TExerciseControl(AOwner, ACreateModel)
{
    Bind();
    SetBounds(0, 0, float(GetDefaultSize().width()), float(GetDefaultSize().height()));
}

TExerciseCustomComplex::~TExerciseCustomComplex()
{
    // The widgets go while their boxes still exist.
    ClearAll();
}

// Null until the first gap of this kind is opened; the same holds for the memo and combo boxes
// below.
QLineEdit* TExerciseCustomComplex::EditBox() const { return FEdit; }

QPlainTextEdit* TExerciseCustomComplex::MemoBox() const { return FMultiEdit; }

TDFComboBox* TExerciseCustomComplex::ComboBox() const { return FComboList; }

TSelectionControl* TExerciseCustomComplex::Dragger() const { return FDragger; }

void TExerciseCustomComplex::Bind()
{
    TExerComplexModel& m = *ComplexModel();
    m.OnCreateDragger = [this](QObject*, float dx, float dy, const QImage& bm) { CreateDragger(dx, dy, bm); };
    m.OnHideDragger = [this](QObject*) { HideDragger(); };
    // OnHottrack is tested at each call, so it may be set or cleared after binding; the control
    // passes itself as the sender.
    m.OnHottrack = [this](QObject*, const QRect& r, const QString& id) {
        if (OnHottrack)
            OnHottrack(this, r, id);
    };
    m.Children().OnCreateControl = [this](TExerciseEditList*, TExerciseCommonEdit* item) { CreateControlFor(item); };
    m.Children().OnDeleteControl = [this](TExerciseEditList*, TExerciseCommonEdit* item) { DeleteControlOf(item); };
}

void TExerciseCustomComplex::SetAutoScale(bool Value)
{
    FAutoScale = Value;
    UpdateModelBounds();
}

void TExerciseCustomComplex::SetEnableStretch(bool Value)
{
    FEnableStretch = Value;
    UpdateModelBounds();
}

Result<void> TExerciseCustomComplex::LoadFromFile(const QString& AFile)
{
    Result<void> loaded = ComplexModel()->LoadFromFile(AFile);
    // The scale depends on the exercise's width, which loading can change. The bounds are renewed
    // on failure too, and the result is handed on unchanged.
    UpdateModelBounds();
    return loaded;
}

Result<void> TExerciseCustomComplex::SetDataBuffer(std::span<const std::byte> Buf)
{
    Result<void> loaded = ComplexModel()->SetDataBuffer(Buf);
    UpdateModelBounds();
    return loaded;
}

void TExerciseCustomComplex::Hint()
{
    ComplexModel()->Hint();
    ComplexModel()->Children().DestroyCurrentControl();
}

void TExerciseCustomComplex::ReDo()
{
    ComplexModel()->Children().DestroyCurrentControl();
    ComplexModel()->ReDo();
}

float TExerciseCustomComplex::Done()
{
    // Closing the box first puts the text still being typed into its item, so the model's Done
    // finds it there.
    ComplexModel()->Children().DestroyCurrentControl();
    return ComplexModel()->Done();
}

void TExerciseCustomComplex::Answer()
{
    ComplexModel()->Children().DestroyCurrentControl();
    ComplexModel()->Answer();
}

// Geometry and painting -----------------------------------------------------------------------------

void TExerciseCustomComplex::UpdateModelBounds()
{
    TExerComplexModel* m = ComplexModel();
    if (!m)
        return;
    if (FAutoScale) {
        const int w = m->ExerciseWidth();
        // A control 600 wide showing an exercise 800 wide gets scale 0.75. At 1200 wide the scale
        // would be 1.5, which is kept only with stretching enabled and otherwise cut to 1.
        float scale = w > 0 ? Width() / float(w) : 1.0f;
        if (!FEnableStretch)
            scale = std::min(scale, 1.0f);
        // Everything else divides by FViewScale, so a control of zero width must not leave it at
        // zero.
        FViewScale = scale > 0 ? scale : 1.0f;
    }
    m->SetVisible(isVisible());
    // The model is laid out in its own units: at scale 0.75 a control of 600 by 300 gives it 800
    // by 400.
    m->Resize(FAutoScale ? QRectF(0, 0, Width() / FViewScale, Height() / FViewScale) : LocalRect());
}

void TExerciseCustomComplex::PaintModelPicture(QPainter& painter)
{
    const TDibCanvas& dc = *ComplexModel()->DibCanvas();
    // Stretching to the control's full size applies the view scale to the picture, which the model
    // draws in its own units.
    dc.DrawStretchOn(&painter, float(BouncingPos().x()), float(BouncingPos().y()), Width(), Height(), 1.0f);
}

void TExerciseCustomComplex::VertScrollChanged(QObject* /*Sender*/, int Value) { ComplexModel()->SetOrigin(QPointF(0, Value)); }

// The counterpart of VertScrollChanged: the bar's value is the origin's y in the model's units,
// rounded to a whole number.
void TExerciseCustomComplex::OriginChanged(QObject* /*Sender*/) { MoveScrollbarTo(RoundHalfEven(Origin().y())); }

// Pointer -------------------------------------------------------------------------------------------

void TExerciseCustomComplex::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    // From control to model units: at scale 0.75 a press at x = 300 reaches the base class and the
    // model as 400.
    x /= FViewScale;
    y /= FViewScale;
    TExerciseControl::MouseDown(button, shift, x, y);
    ModelMouseDown(button, shift, x, y);
}

void TExerciseCustomComplex::MouseMove(TShiftState shift, float x, float y)
{
    x /= FViewScale;
    y /= FViewScale;
    // A connection being drawn does not pan the picture as well.
    if (!ComplexModel()->Connecting())
        TExerciseControl::MouseMove(shift, x, y);
    ModelMouseMove(shift, x, y);
}

void TExerciseCustomComplex::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    x /= FViewScale;
    y /= FViewScale;
    TExerciseControl::MouseUp(button, shift, x, y);
    ModelMouseUp(button, shift, x, y);
}

void TExerciseCustomComplex::MouseWheel(TShiftState /*shift*/, int wheelDelta, bool& handled)
{
    // Only the sign of the delta counts: each event moves by one fixed step, and a zero delta goes
    // the same way as a negative one.
    ComplexModel()->ChangeOrigin(wheelDelta <= 0 ? kWheelStep : -kWheelStep);
    handled = true;
}

bool TExerciseCustomComplex::ModelMouseDown(Qt::MouseButton /*Button*/, TShiftState Shift, float X, float Y)
{
    return ComplexModel()->MouseDown(Shift, X, Y);
}

void TExerciseCustomComplex::ModelMouseMove(TShiftState Shift, float X, float Y)
{
    ApplyCursor(ComplexModel()->MouseMove(Shift, X, Y));
}

bool TExerciseCustomComplex::ModelMouseUp(Qt::MouseButton /*Button*/, TShiftState Shift, float X, float Y)
{
    return ComplexModel()->MouseUp(Shift, X, Y);
}

// Translates the code returned by the model's MouseMove; an unknown code leaves the cursor as it
// is.
void TExerciseCustomComplex::ApplyCursor(int code)
{
    switch (code) {
    case 0: setCursor(DefaultCursor); break;
    case 1: setCursor(HotCursor); break;
    case 2: setCursor(DoingCursor); break;
    case 3: setCursor(Qt::IBeamCursor); break;
    default: break;
    }
}

void TExerciseCustomComplex::DoMouseClicked(TShiftState Shift, float X, float Y) { ComplexModel()->DoTapped(Shift, X, Y); }

// Boxes ---------------------------------------------------------------------------------------------

QRectF TExerciseCustomComplex::BoxRect(const TExerciseCommonEdit& item, bool raise) const
{
    const TExerComplexModel& m = *ComplexModel();
    // From the scrolled content to the control: with the origin at 460 and scale 0.75, a region
    // with top 500 and left 100 gives a box at y = 30 and x = 73.5.
    QRectF r(item.Region.left() - 2, item.Region.top() - m.Origin().y(), item.Region.width(), item.Region.height());
    if (raise)
        r.translate(0, -m.RaiseEdit());
    return QRectF(r.topLeft() * FViewScale, r.size() * FViewScale);
}

// Since boxes are reused, whatever depends on the item (text, colour, font, place) has to be set
// again at every opening, outside the blocks that create the box.
void TExerciseCustomComplex::CreateControlFor(TExerciseCommonEdit* item)
{
    TExerComplexModel& m = *ComplexModel();
    QFont font = m.Font();
    // Qt reports a pixel size of -1 for a font set in points, so such a font is scaled by its
    // point size. The lower limit of 1 is there because setPixelSize needs a positive value.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, RoundHalfEven(font.pixelSize() * FViewScale)));
    else
        font.setPointSizeF(font.pointSizeF() * FViewScale);
    QWidget* box = nullptr;
    switch (item->Style()) {
    case ExerciseStyleEdit: {
        if (!FEdit) {
            auto* edit = new TLineBox(this);
            edit->setFrame(false);
            // The owner is looked up when the key is pressed, as the box serves many items in
            // turn; -1 makes NextBox just close the box.
            edit->OnEnter = [this] { NextBox(FBoxOwner ? FBoxOwner->Tag : -1); };
            FEdit = edit;
        }
        // Top-aligned, the box's text stands at a fixed distance below its top whatever is typed.
        FEdit->setAlignment(AlignmentOf(item->Alignment) | Qt::AlignTop);
        FEdit->setReadOnly(item->ReadOnly());
        FEdit->setStyleSheet(TextColorSheet(item->Color()));
        FEdit->setFont(font);
        FEdit->setText(item->Text());
        const QRectF r = BoxRect(*item, true);
        // The typed text stands on the sentence's baseline, where the widget draws it once closed.
        const QFontMetricsF fm(font);
        const float baseline = float(r.top()) + m.WidgetBaseline() * FViewScale;
        // With the box rectangle's top at 30, a widget baseline of 16, scale 0.75 and an ascent of
        // 10, the baseline is at 42 and the box's top at 31.
        const double top = baseline - fm.ascent() - kLineEditTextTop;
        // A region lower than the font's line is raised to it: for a region 12 high and a font 14
        // high this gives 16 + 4 = 20.
        const double height = std::max(r.height(), fm.height() + 2 * kLineEditTextTop) + 4;
        FEdit->setGeometry(QRectF(r.left(), top, r.width(), height).toRect());
        box = FEdit;
        break;
    }
    case ExerciseStyleMemo: {
        if (!FMultiEdit) {
            auto* memo = new TMemoBox(this);
            memo->setFrameShape(QFrame::NoFrame);
            memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // Tab goes to the next box, as in the one-line box.
            memo->setTabChangesFocus(true);
            memo->OnEnter = [this] { NextBox(FBoxOwner ? FBoxOwner->Tag : -1); };
            FMultiEdit = memo;
        }
        FMultiEdit->setReadOnly(item->ReadOnly());
        FMultiEdit->setStyleSheet(TextColorSheet(item->Color()));
        FMultiEdit->setFont(font);
        FMultiEdit->setPlainText(item->Text());
        FMultiEdit->setGeometry(BoxRect(*item, false).toRect());
        box = FMultiEdit;
        break;
    }
    case ExerciseStyleList: {
        auto* list = static_cast<TExerciseList*>(item);
        if (!FComboList) {
            FComboList = new TDFComboBox(this);
            FComboList->ListHeight = int(list->Items().size()) * FComboList->MinimumHeight() + 4;
            FComboList->SetStroke(TPanelStroke { TBrushKind::Solid, 0xA0909090, 1.0f, Qt::DotLine });
            FComboList->SetSides(TSide::Bottom);
            FComboList->SetFill(TPanelFill { TBrushKind::None, 0, {} });
            // A choice goes to the item at once, which is why DeleteControlOf copies no text from
            // the combo box.
            FComboList->OnChanged = [this](TDFComboBox* combo) {
                if (FBoxOwner)
                    FBoxOwner->SetText(combo->Text());
            };
        }
        FComboList->SetTextColor(item->Color());
        FComboList->SetFont(m.Font());
        FComboList->SetUseDibFont(UseDibFont());
        FComboList->SetItems(list->Items());
        FComboList->SetText(item->Text());
        FComboList->SetBounds(BoxRect(*item, false));
        box = FComboList;
        break;
    }
    default: return;
    }
    // Set after the box is filled, so a change reported by the combo box during filling would not
    // be written to this item.
    FBoxOwner = item;
    item->Control = box;
    box->show();
    box->raise();
    box->setFocus();
    SetFocusedControl(box);
    // The list drops only when the box is placed and shown and has its owner, so that a choice
    // finds its item.
    if (box == FComboList)
        FComboList->DropDown();
    // The widget draws no text while its box is open.
    ComplexModel()->DoRefresh();
}

// Undoes CreateControlFor; the box is hidden and kept for the next item. The text must be taken
// before the links between item and box are cut.
void TExerciseCustomComplex::DeleteControlOf(TExerciseCommonEdit* item)
{
    QWidget* box = item->Control;
    // The Qt boxes keep their own text: it goes back to the widget here.
    if (box && box == FEdit)
        item->SetText(FEdit->text());
    else if (box && box == FMultiEdit)
        item->SetText(FMultiEdit->toPlainText());
    SetFocusedControl(nullptr);
    if (FBoxOwner == item)
        FBoxOwner = nullptr;
    // The focus is taken before hiding, because Qt would otherwise pass it on from the hidden box
    // by itself. setFocus gives neither Tab nor Backtab as its reason, so focusInEvent does not
    // open a gap again.
    setFocus();
    if (box)
        box->hide();
    // Cleared before the refresh, so that the picture is redrawn with the item no longer tied to a
    // box.
    item->Control = nullptr;
    ComplexModel()->DoRefresh();
}

// Goes on from the item with index tag to the next one whose editor needs a box. When there is
// none, or tag is -1 or the last index, the open box closes and the exercise takes the focus.
void TExerciseCustomComplex::NextBox(int tag)
{
    TExerComplexModel& m = *ComplexModel();
    const int n = m.ItemCount();
    TExerComplexItem* next = nullptr;
    // No wrap from the last item.
    if (tag >= 0 && tag < n - 1) {
        // The search does go round from an earlier item: with five items and tag 3 it tries 4, 0,
        // 1 and 2, so gaps skipped before are found.
        for (int k = 1; k < n && !next; ++k) {
            TExerComplexItem* item = m.GetItem((tag + k) % n);
            if (item && item->frEditor && item->frEditor->RequireControl())
                next = item;
        }
    }
    if (!next) {
        m.Children().DestroyCurrentControl();
        setFocus();
        return;
    }
    OpenBox(next);
}

// Unlike NextBox it never goes round, so Tab can leave the exercise at either end. The start
// itself is not tried: -1 forward begins at the first item, ItemCount() backward at the last.
TExerComplexItem* TExerciseCustomComplex::GapFrom(int tag, bool forward) const
{
    TExerComplexModel& m = *ComplexModel();
    const int step = forward ? 1 : -1;
    for (int k = tag + step; k >= 0 && k < m.ItemCount(); k += step) {
        TExerComplexItem* item = m.GetItem(k);
        if (item && item->frEditor && item->frEditor->RequireControl())
            return item;
    }
    return nullptr;
}

void TExerciseCustomComplex::OpenBox(TExerComplexItem* item)
{
    TExerComplexModel& m = *ComplexModel();
    // The order matters: closing saves the old text and frees the shared box, and scrolling comes
    // before the item is made current because BoxRect places the box by the origin at that moment.
    m.Children().DestroyCurrentControl();
    m.ScrollInView(item->frRegion);
    m.Children().SetCurrent(item->frEditor);
}

bool TExerciseCustomComplex::focusNextPrevChild(bool next)
{
    // Tab in an open box goes on to the next gap (Shift+Tab back); past the last one the box
    // closes and the focus leaves the exercise in the window's order.
    if (FBoxOwner && isVisible()) {
        if (TExerComplexItem* gap = GapFrom(FBoxOwner->Tag, next)) {
            OpenBox(gap);
            return true;
        }
        // DeleteControlOf gives the focus to the exercise, so the base class moves on from there
        // and not from the hidden box.
        ComplexModel()->Children().DestroyCurrentControl();
    }
    return TExerciseControl::focusNextPrevChild(next);
}

void TExerciseCustomComplex::focusInEvent(QFocusEvent* event)
{
    TExerciseControl::focusInEvent(event);
    // Reached by Tab, the exercise opens its first gap (by Shift+Tab its last) for typing.
    const bool tab = event->reason() == Qt::TabFocusReason;
    if (!FBoxOwner && (tab || event->reason() == Qt::BacktabFocusReason) && Doing()) {
        if (TExerComplexItem* gap = GapFrom(tab ? -1 : ItemCount(), tab))
            OpenBox(gap);
    }
}

// Drag picture --------------------------------------------------------------------------------------

void TExerciseCustomComplex::CreateDragger(float dx, float dy, const QImage& bm)
{
    exercises::ShowDragPicture(FDragger, *this, dx, dy, bm, 0);
}

// The picture widget is only hidden, and FDragger is handed to ShowDragPicture again at the next
// drag. It may still be null when nothing was dragged yet.
void TExerciseCustomComplex::HideDragger()
{
    if (FDragger)
        FDragger->hide();
}
