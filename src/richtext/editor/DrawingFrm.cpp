/*
 * Runs a two-page dialog over private copies of a drawing's record and attributes. The shape
 * page's controls write each change into FAttr at once and repaint the sample, which is drawn from
 * FAttr alone. The size page keeps its own values until OK, when they are written into FInfo just
 * before the callback runs. FEnableUpdate gates the shape page's handlers, so filling the controls
 * from a record is not taken for an edit.
 */
#include "richtext/editor/DrawingFrm.h"

#include "controls/AdvPanel.h"
#include "controls/AdvSpinBox.h"
#include "controls/DexButton.h"
#include "controls/DexSwitch.h"
#include "controls/DialogLook.h"
#include "controls/OrvComboColorBox.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DGContext.h"
#include "platform/ui/ModalDialog.h"
#include "richtext/editor/ObjectLayoutBlock.h"

#include <QPainter>

namespace {

// Both pages share one rectangle. It ends at 84 + 350 = 434, so the lowest 66 of the 500 units
// stay free of them.
constexpr float kWidth = 560;
constexpr float kHeight = 500;
constexpr float kPagesTop = 84;
constexpr float kPagesHeight = 350;

// FAttr keeps colours in the plain RGB form, while Qt and the colour boxes take the alpha form.
// Values are converted on the way to the screen and back with AlphaColorToRGB in the handlers.
QColor Opaque(std::uint32_t rgb) { return QColor::fromRgba(RGBToAlphaColor(rgb)); }

} // namespace

// The controls must exist before SetAttributes fills them. FEnableUpdate is still false while
// BuildForm runs, and SetAttributes turns it on at its end. With no object set yet, the size tab
// starts disabled.
TDrawingFrm::TDrawingFrm(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
              | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , FInfo(ZeroObjectInfo())
    , FAttr(DefaultDrawingInfo())
{
    setObjectName(QStringLiteral("DrawingFrm"));
    setWindowTitle(QStringLiteral("DRAWING OBJECT"));
    BuildForm();
    SetAttributes(FAttr);
    ShowPage(true);
    SetRefObject(nullptr);
}

// From here on the shape page's handlers return at once, so a change reported during teardown
// reaches neither FAttr nor the sample.
TDrawingFrm::~TDrawingFrm() { FEnableUpdate = false; }

TObjectLayoutBlock* TDrawingFrm::LayoutBlock() const { return FSizePage->LayoutBlock(); }

void TDrawingFrm::BuildForm()
{
    setFixedSize(int(kWidth), int(kHeight));
    TAdvPanel* strip = dialoglook::MakeFrame(this, QStringLiteral("~BDRAWING OBJECT~B"), kWidth, kHeight);
    FCmdShape = dialoglook::MakeGroupButton(this, QStringLiteral("SHAPE"), QStringLiteral("grTabs"), QRectF(8, 44, 100, 32));
    FCmdSize = dialoglook::MakeGroupButton(
        this, QStringLiteral("SIZE & POSITION"), QStringLiteral("grTabs"), QRectF(112, 44, 160, 32));
    FCmdShape->OnClick = [this](TControl*) { ShowPage(true); };
    FCmdSize->OnClick = [this](TControl*) { ShowPage(false); };

    FPanShape = new QWidget(this);
    FPanShape->setObjectName(QStringLiteral("panShape"));
    FPanShape->setGeometry(0, int(kPagesTop), int(kWidth), int(kPagesHeight));
    BuildShapePage();

    FSizePage = new TSizePositionPage(this, QRectF(0, kPagesTop, kWidth, kPagesHeight));
    FSizePage->setObjectName(QStringLiteral("panSize"));
    // A drawing's margins matter only while text wraps around it.
    FSizePage->LayoutBlock()->SetMarginsFollowWrap(true);

    FCmdCancel = dialoglook::MakeButton(strip, QStringLiteral("CANCEL"), QRectF(kWidth - 196, 7, 89, 44));
    FCmdOK = dialoglook::MakeButton(strip, QStringLiteral("OK"), QRectF(kWidth - 97, 7, 89, 44));
    FCmdOK->OnClick = [this](TControl*) { cmdOKClick(); };
    // Cancel closes without reading the size page and without calling FEvent, so the caller's
    // object stays as it was.
    FCmdCancel->OnClick = [this](TControl*) { done(ResultCancel); };
}

void TDrawingFrm::BuildShapePage()
{
    QWidget* p = FPanShape;
    const QString shapes[] = { QStringLiteral("Line"), QStringLiteral("Rectangle"), QStringLiteral("Eclipse") };
    // The button index is the stored diStyle value and the case number in PaintSample, so the
    // order of the names must not change. The buttons stand at x = 8, 120 and 232, each 108 wide
    // with a gap of 4.
    for (int i = 0; i < 3; ++i) {
        FShape[std::size_t(i)]
            = dialoglook::MakeGroupButton(p, shapes[i], QStringLiteral("grShape"), QRectF(8 + 112 * float(i), 0, 108, 32));
        FShape[std::size_t(i)]->OnClick = [this, i](TControl*) {
            if (!FEnableUpdate)
                return;
            FAttr.diStyle = std::uint8_t(i);
            FPreview->update();
        };
    }
    dialoglook::MakeCaption(p, QStringLiteral("Line width:"), QRectF(8, 46, 110, 26));
    FEdLineWidth = MakeObjectSpinBox(p, QRectF(118, 44, 96, 30), 1, 10, 1);
    FEdLineWidth->OnChange = [this](TAdvSpinBox* b) {
        if (!FEnableUpdate)
            return;
        FAttr.diWidth = std::uint16_t(b->Value());
        FPreview->update();
    };
    FCkOutline = MakeObjectSwitch(p, QStringLiteral("Outline:"), 8, 86);
    FCkOutline->OnChange = [this](TDexSwitch* s) {
        if (!FEnableUpdate)
            return;
        FAttr.diOutline = s->Checked();
        FPreview->update();
    };
    FCbLineColor = dialoglook::MakeColorBox(p, QRectF(180, 86, 120, 26));
    FCbLineColor->OnChange = [this](TOrvComboColorBox* b) {
        if (!FEnableUpdate)
            return;
        FAttr.diLineColor = AlphaColorToRGB(b->Color());
        FPreview->update();
    };
    FCkFill = MakeObjectSwitch(p, QStringLiteral("Filled:"), 8, 122);
    FCkFill->OnChange = [this](TDexSwitch* s) {
        if (!FEnableUpdate)
            return;
        FAttr.diFill = s->Checked();
        FPreview->update();
    };
    FCbFillColor = dialoglook::MakeColorBox(p, QRectF(180, 122, 120, 26));
    FCbFillColor->OnChange = [this](TOrvComboColorBox* b) {
        if (!FEnableUpdate)
            return;
        FAttr.diFillColor = AlphaColorToRGB(b->Color());
        FPreview->update();
    };
    dialoglook::MakeCaption(p, QStringLiteral("Preview:"), QRectF(8, 160, 200, 26));
    // A light ground, as a page would show the drawing.
    FPreview = dialoglook::MakePanel(p, 0xFFF4F4F4, QRectF(8, 188, kWidth - 16, 156), AllSides);
    FPreview->setObjectName(QStringLiteral("Preview"));
    FPreview->OnPaint = [this](TControl*, QPainter& canvas, const QRectF&) { PaintSample(canvas); };
}

// Pressing the tab button here as well keeps the tabs in step when the page is chosen from code,
// as the constructor does.
void TDrawingFrm::ShowPage(bool shape)
{
    FPanShape->setVisible(shape);
    FSizePage->setVisible(!shape);
    (shape ? FCmdShape : FCmdSize)->SetIsPressed(true);
}

void TDrawingFrm::SetRefObject(TObjectItem* Value)
{
    FObject = Value;
    FCmdSize->setEnabled(Value != nullptr);
}

// Only the margins are fetched on each call. Other edits on the size page show up here after OK
// has run WriteInfo.
const TObjectInfo& TDrawingFrm::Info()
{
    FSizePage->LayoutBlock()->WriteMargins(FInfo);
    return FInfo;
}

void TDrawingFrm::SetInfo(const TObjectInfo& Value)
{
    FInfo = Value;
    FSizePage->ShowInfo(FInfo);
}

// With the handlers live, setting the first control could write its value over FAttr before the
// others had been filled.
void TDrawingFrm::SetAttributes(const TDrawingInfo& Value)
{
    FEnableUpdate = false;
    FAttr = Value;
    // A style of 3 or more would index past the three buttons. The pressed button then stays as it
    // was, and PaintSample draws only the ground.
    if (FAttr.diStyle < 3)
        FShape[FAttr.diStyle]->SetIsPressed(true);
    FCbLineColor->SetColor(RGBToAlphaColor(FAttr.diLineColor));
    FCbFillColor->SetColor(RGBToAlphaColor(FAttr.diFillColor));
    FCkOutline->SetChecked(FAttr.diOutline);
    FCkFill->SetChecked(FAttr.diFill);
    FEdLineWidth->SetValue(FAttr.diWidth);
    FEnableUpdate = true;
    FPreview->update();
}

void TDrawingFrm::PaintSample(QPainter& canvas)
{
    FPreview->DoDefaultPaint(canvas);
    const QRectF r = FPreview->LocalRect().adjusted(20, 20, -20, -20);
    // A stored width of 0 is drawn as 1, since a Qt pen of width 0 means a hairline that ignores
    // scaling.
    const float w = std::max<float>(1, FAttr.diWidth);
    canvas.save();
    // The rectangle has only level and upright edges, which stay sharp without smoothing. The
    // slanted line and the ellipse need it.
    canvas.setRenderHint(QPainter::Antialiasing, FAttr.diStyle != 1);
    switch (FAttr.diStyle) {
    case 0:
        // A line is always stroked.
        canvas.setPen(QPen(Opaque(FAttr.diLineColor), w, Qt::SolidLine, Qt::RoundCap));
        canvas.drawLine(r.topLeft(), r.bottomRight());
        break;
    case 1:
        // The fill goes first so that the outline lies on top of it.
        if (FAttr.diFill)
            canvas.fillRect(r, Opaque(FAttr.diFillColor));
        if (FAttr.diOutline) {
            // The pen stays 1 wide because the thickness is handed to DrawFrameLines instead.
            canvas.setPen(QPen(Opaque(FAttr.diLineColor), 1));
            TDGCanvasHelper::DrawFrameLines(canvas, r, int(w), 1.0f);
        }
        break;
    case 2: {
        if (FAttr.diFill) {
            canvas.setPen(Qt::NoPen);
            canvas.setBrush(Opaque(FAttr.diFillColor));
            canvas.drawEllipse(r);
        }
        if (FAttr.diOutline) {
            canvas.setPen(QPen(Opaque(FAttr.diLineColor), w));
            canvas.setBrush(Qt::NoBrush);
            // Qt centres a stroke on its path, so the path moves in by half the width. A width of
            // 6 insets it by 3, and the outer edge then just touches r.
            canvas.drawEllipse(r.adjusted(w / 2, w / 2, -w / 2, -w / 2));
        }
        break;
    }
    default:
        break;
    }
    canvas.restore();
}

// FAttr is already current, so only the size page has to be collected, and that must come before
// FEvent, whose receiver reads the dialog. FEvent runs before done() so that it finds the dialog
// still open.
void TDrawingFrm::cmdOKClick()
{
    FSizePage->WriteInfo(FInfo);
    if (FEvent)
        FEvent(this);
    done(ResultOK);
}

// A null AObject fails the cast, so a new drawing keeps the constructor's defaults and its size
// tab stays disabled. The record, attributes and callback are all in place before the dialog
// opens.
TDrawingFrm* ShowDrawingDialog(TObjectItem* AObject, TNotifyEvent AEvent)
{
    auto* dialog = new TDrawingFrm(nullptr);
    dialog->SetRefObject(AObject);
    if (auto* drawing = dynamic_cast<TDrawingObj*>(AObject)) {
        dialog->SetInfo(drawing->Info);
        dialog->SetAttributes(drawing->Attributes());
    }
    dialog->SetOnEvent(std::move(AEvent));
    OpenModal(dialog, nullptr);
    return dialog;
}
