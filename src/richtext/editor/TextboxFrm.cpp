/*
 * Edits a text box's attributes, text and placement on two pages that share one area, and shows
 * the result in a preview. Control handlers write straight into FProps and call DrawSample, which
 * paints an off-screen canvas that the preview panel then copies to the screen. FEnableUpdate
 * separates user changes from changes made by code, so that controls can be filled without writing
 * back. Size and position stay in their page until OK moves them into FInfo, after which the
 * callback reads the results from the dialog.
 */
#include "richtext/editor/TextboxFrm.h"

#include "controls/AdvPanel.h"
#include "controls/AdvSpinBox.h"
#include "controls/DexButton.h"
#include "controls/DexSwitch.h"
#include "controls/DialogLook.h"
#include "controls/MultilineDibEdit.h"
#include "controls/OrvComboColorBox.h"
#include "controls/OrvListControl.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "platform/FontMapping.h"
#include "platform/Rounding.h"
#include "platform/ui/ModalDialog.h"
#include "richtext/editor/FontDialog.h"
#include "richtext/editor/ObjectLayoutBlock.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/LinePainter.h"

#include <QPainter>

namespace {

constexpr float kWidth = 640;
constexpr float kHeight = 560;
constexpr float kPagesTop = 84;
constexpr float kPagesHeight = 410;

} // namespace

TObjectInfo DefaultTextboxObjectInfo() { return NewFloatingObjectInfo(osTextBox, TTextObject::HeadBytes); }

// A new box is filled white and has no frame. Alignment 0 is the first alignment button, Left.
TTextInfo DefaultTextInfo()
{
    TTextInfo t;
    t.tiFormat = NewObjectCharFormat(14);
    t.tiBackground = 0xFFFFFF;
    t.tiFill = true;
    t.tiFrame = 0;
    t.tiFrameColor = 0;
    t.tiAlignment = 0;
    return t;
}

TTextboxFrm::TTextboxFrm(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
              | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , FOwnInfo(std::make_unique<TEditorInfo>(nullptr, QRectF(0, 0, 600, 800)))
    , FInfo(DefaultTextboxObjectInfo())
    , FProps(DefaultTextInfo())
    , FDibCanvas(std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality))
{
    setObjectName(QStringLiteral("TextboxFrm"));
    setWindowTitle(QStringLiteral("TEXT OBJECT"));
    FEditorInfo = FOwnInfo.get();
    BuildForm();
    // A new box starts at the size boxes' own 120 x 60.
    FLayout->ShowInfo(FInfo);
    // FEnableUpdate starts off and is switched on at the end of this call, so the handlers that
    // test it do nothing while the form is being built.
    SetAttributes(FProps);
    ShowPage(true);
}

TTextboxFrm::~TTextboxFrm() { FEnableUpdate = false; }

void TTextboxFrm::BuildForm()
{
    setFixedSize(int(kWidth), int(kHeight));
    TAdvPanel* strip = dialoglook::MakeFrame(this, QStringLiteral("~BTEXT OBJECT~B"), kWidth, kHeight);
    FCmdText = dialoglook::MakeGroupButton(this, QStringLiteral("TEXT"), QStringLiteral("grTabs"), QRectF(8, 44, 100, 32));
    FCmdSize = dialoglook::MakeGroupButton(
        this, QStringLiteral("SIZE & POSITION"), QStringLiteral("grTabs"), QRectF(112, 44, 160, 32));
    FCmdText->OnClick = [this](TControl*) { ShowPage(true); };
    FCmdSize->OnClick = [this](TControl*) { ShowPage(false); };

    FPanText = new QWidget(this);
    FPanText->setObjectName(QStringLiteral("panText"));
    FPanText->setGeometry(0, int(kPagesTop), int(kWidth), int(kPagesHeight));
    BuildTextPage();

    // Both pages cover the same rectangle, from 84 down to 494, and ShowPage shows one at a time.
    // This page also creates the size boxes and the layout block, so FLayout is null until this
    // point.
    auto* page = new TSizePositionPage(this, QRectF(0, kPagesTop, kWidth, kPagesHeight));
    page->setObjectName(QStringLiteral("panSize"));
    // Kept as a plain QWidget; SetObjectInfo and cmdOKClick cast it back with static_cast, which
    // holds only while this stays a TSizePositionPage.
    FPanSize = page;
    FEdWidth = page->edWidth();
    FEdHeight = page->edHeight();
    FLayout = page->LayoutBlock();

    FCmdCancel = dialoglook::MakeButton(strip, QStringLiteral("CANCEL"), QRectF(kWidth - 196, 7, 89, 44));
    FCmdOK = dialoglook::MakeButton(strip, QStringLiteral("OK"), QRectF(kWidth - 97, 7, 89, 44));
    FCmdOK->OnClick = [this](TControl*) { cmdOKClick(); };
    FCmdCancel->OnClick = [this](TControl*) { done(ResultCancel); };
}

void TTextboxFrm::BuildTextPage()
{
    QWidget* p = FPanText;
    dialoglook::MakeCaption(p, QStringLiteral("Text:"), QRectF(8, 0, 200, 26));
    FEdText = new TMultilineDibEdit(p);
    dialoglook::StyleField(*FEdText);
    FEdText->SetBounds(8, 28, 300, 110);
    FEdText->OnChange = [this](TControl*) {
        if (FEnableUpdate)
            DrawSample();
    };

    dialoglook::MakeCaption(p, QStringLiteral("Alignment:"), QRectF(8, 146, 100, 26));
    // The order is part of the stored data: a button's index goes into tiAlignment, so Right is 2
    // and Justify is 3.
    const QString aligns[] = { QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right"),
        QStringLiteral("Justify") };
    for (int i = 0; i < 4; ++i) {
        FAlign[std::size_t(i)] = dialoglook::MakeGroupButton(
            p, aligns[i], QStringLiteral("grAlignment"), QRectF(8 + 76 * float(i), 174, 72, 30));
        FAlign[std::size_t(i)]->OnClick = [this, i](TControl*) {
            if (!FEnableUpdate)
                return;
            FProps.tiAlignment = std::uint8_t(i);
            DrawSample();
        };
    }
    // The format button shows the format's letter: "A" in the dialogs' caption face.
    FCmdFormat = dialoglook::MakeButton(p, QStringLiteral("Aa..."), QRectF(248, 212, 60, 32));
    FCmdFormat->setObjectName(QStringLiteral("cmdFormat"));
    FCmdFormat->OnClick = [this](TControl*) { cmdFormatClick(); };

    const float x = 324;
    FCkBorder = MakeObjectSwitch(p, QStringLiteral("Border:"), x, 0);
    FCkBorder->OnChange = [this](TDexSwitch* s) {
        if (!FEnableUpdate)
            return;
        // Selecting a row below can set off the list's own handler, which would write tiFrame and
        // set this switch again; the flag keeps the two from calling each other.
        FEnableUpdate = false;
        // tiFrame is 0 for no border and otherwise the row index plus one. Switching the border on
        // therefore starts with style 1 on row 0, and switching it off clears the selection with
        // -1.
        if (s->Checked()) {
            FProps.tiFrame = 1;
            FBorderList->SetItemIndex(0);
        } else {
            FProps.tiFrame = 0;
            FBorderList->SetItemIndex(-1);
        }
        FEnableUpdate = true;
        DrawSample();
    };
    dialoglook::MakeCaption(p, QStringLiteral("Border style:"), QRectF(x, 30, 150, 26));
    TAdvPanel* listBox = dialoglook::MakePanel(p, dialoglook::FieldFill, QRectF(x, 56, 150, 150), AllSides);
    FBorderList = new TOrvListControl(listBox);
    dialoglook::StyleList(*FBorderList);
    FBorderList->SetBounds(1, 1, 148, 148);
    FBorderList->SetMinimumHeight(24);
    FBorderList->SetEnableUpdate(false);
    for (int i = 0; i < BorderStyleCount; ++i)
        FBorderList->AddItem(QString::number(i + 1), false);
    FBorderList->SetEnableUpdate(true);
    FBorderList->SetOnDrawItem([this](QObject*, TDibCanvas& canvas, int index, TOrvListItem* item, bool selected) {
        TOrvListModel& model = *FBorderList->ListModel();
        const QRectF r(item->x, item->y, model.ItemWidth(), item->Height);
        if (selected)
            canvas.FillRect(r, model.HighlightBarColor(), 1.0f);
        QPainter& painter = *canvas.Canvas();
        // The pen is changed for the sample, so the painter's state is saved and put back for
        // whatever is drawn next.
        painter.save();
        painter.setPen(QColor(0xF5, 0xF5, 0xF5));
        DrawBorderStyleSample(painter, index, r, canvas.ScaleFactor());
        painter.restore();
    });
    FBorderList->SetOnChanged([this](QObject*) {
        // An index of -1 means no row is selected; taken further it would give a tiFrame of 0 and
        // remove the border.
        if (!FEnableUpdate || FBorderList->ItemIndex() < 0)
            return;
        // Row 3 stores style 4.
        FProps.tiFrame = std::int16_t(FBorderList->ItemIndex() + 1);
        // Without the flag, setting the switch could run its handler, which puts the style back to
        // 1 and selects row 0, losing the row just picked.
        FEnableUpdate = false;
        FCkBorder->SetChecked(true);
        FEnableUpdate = true;
        DrawSample();
    });
    FCbFrameColor = dialoglook::MakeColorBox(p, QRectF(x + 160, 56, 140, 26));
    FCbFrameColor->OnChange = [this](TOrvComboColorBox* b) {
        if (!FEnableUpdate)
            return;
        FProps.tiFrameColor = AlphaColorToRGB(b->Color());
        DrawSample();
    };
    FCkFilled = MakeObjectSwitch(p, QStringLiteral("Filled:"), x + 160, 100, 80);
    FCkFilled->OnChange = [this](TDexSwitch* s) {
        if (!FEnableUpdate)
            return;
        FProps.tiFill = s->Checked();
        DrawSample();
    };
    FCbFillColor = dialoglook::MakeColorBox(p, QRectF(x + 160, 134, 140, 26));
    FCbFillColor->OnChange = [this](TOrvComboColorBox* b) {
        if (!FEnableUpdate)
            return;
        FProps.tiBackground = AlphaColorToRGB(b->Color());
        DrawSample();
    };

    dialoglook::MakeCaption(p, QStringLiteral("Preview:"), QRectF(8, 250, 200, 26));
    FPreview = dialoglook::MakePanel(p, 0xFFFFFFFF, QRectF(8, 276, kWidth - 16, 130));
    FPreview->setObjectName(QStringLiteral("Preview"));
    // Painting only copies the finished canvas; the sample itself changes in DrawSample, which
    // asks for this repaint at its end.
    FPreview->OnPaint = [this](TControl*, QPainter& canvas, const QRectF&) {
        FDibCanvas->DrawStretchOn(&canvas, 0, 0, FPreview->Width(), FPreview->Height(), 1);
    };
    FPreview->OnResize = [this](TControl*) { ResizeSample(); };
}

void TTextboxFrm::ShowPage(bool text)
{
    FPanText->setVisible(text);
    FPanSize->setVisible(!text);
    (text ? FCmdText : FCmdSize)->SetIsPressed(true);
}

// Null goes back to the dialog's own state, so FEditorInfo is never left null here. The scale is
// set before ResizeSample, which multiplies the panel's size by it.
void TTextboxFrm::SetEditorInfo(TEditorInfo* Value)
{
    FEditorInfo = Value ? Value : FOwnInfo.get();
    FEdText->SetUseDibFont(FEditorInfo->eiUseDibFont());
    FDibCanvas->SetUseDibFont(FEditorInfo->eiUseDibFont());
    // The sample is drawn at the document's scale, in which the format's font is built.
    FDibCanvas->SetScaleFactor(FEditorInfo->eiScale());
    UpdateTextFont();
    ResizeSample();
}

void TTextboxFrm::ResizeSample()
{
    const float s = FDibCanvas->ScaleFactor();
    // The canvas is sized in device pixels: a panel of 624 x 130 at scale 1.5 needs 936 x 195.
    FDibCanvas->SetCanvasSize(int(FPreview->Width() * s), int(FPreview->Height() * s));
    DrawSample();
}

// Not const, because it first pulls the margins into FInfo. Width, height and position are not
// fetched here; they arrive when OK is pressed.
const TObjectInfo& TTextboxFrm::ObjectInfo()
{
    FLayout->WriteMargins(FInfo);
    return FInfo;
}

void TTextboxFrm::SetObjectInfo(const TObjectInfo& Value)
{
    FInfo = Value;
    static_cast<TSizePositionPage*>(FPanSize)->ShowInfo(FInfo);
}

void TTextboxFrm::SetAttributes(const TTextInfo& Value)
{
    // Setting the controls with handlers live would damage the value being loaded: for a tiFrame
    // of 5, checking the border switch would reset the style to 1 before the list is set.
    FEnableUpdate = false;
    FProps = Value;
    FCkBorder->SetChecked(FProps.tiFrame > 0);
    FCbFrameColor->SetColor(RGBToAlphaColor(FProps.tiFrameColor));
    FCkFilled->SetChecked(FProps.tiFill);
    FCbFillColor->SetColor(RGBToAlphaColor(FProps.tiBackground));
    // The bound protects the array of four buttons. A larger value presses no new button but stays
    // in FProps.
    if (FProps.tiAlignment < 4)
        FAlign[FProps.tiAlignment]->SetIsPressed(true);
    // A style above 10 has no row, so the list shows no selection while the switch is on and
    // FProps keeps the number.
    if (FProps.tiFrame > 0 && FProps.tiFrame <= BorderStyleCount)
        FBorderList->SetItemIndex(FProps.tiFrame - 1);
    else
        FBorderList->SetItemIndex(-1);
    UpdateTextFont();
    FEnableUpdate = true;
    DrawSample();
}

QString TTextboxFrm::Text() const { return FEdText->Text(); }

void TTextboxFrm::SetText(const QString& Value) { FEdText->SetText(Value); }

// Gives the edit field the format's face, size, bold and italic. Other parts of the format, such
// as its colour, are not passed to the field. A height of zero or less falls back to 14 points.
void TTextboxFrm::UpdateTextFont()
{
    const TCharFormat& f = FProps.tiFormat;
    QFont font(MapFontFamily(f.FaceName()));
    font.setPointSizeF(f.ftHeight > 0 ? f.ftHeight : 14);
    font.setBold((f.ftAttr & caBold) != 0);
    font.setItalic((f.ftAttr & caItalic) != 0);
    FEdText->SetFont(font);
}

// Works in unscaled units and multiplies by s where it calls QPainter directly; DrawBoxBorder and
// DrawText get unscaled coordinates. If the scene cannot be started, the previous sample stays.
void TTextboxFrm::DrawSample()
{
    TDibCanvas& dc = *FDibCanvas;
    if (!dc.BeginScene())
        return;
    const float s = dc.ScaleFactor();
    QPainter& canvas = *dc.Canvas();
    const QRectF all(0, 0, dc.Width(), dc.Height());
    canvas.fillRect(QRectF(0, 0, all.width() * s, all.height() * s), Qt::white);
    canvas.setPen(QPen(Qt::black, s));
    canvas.setBrush(Qt::NoBrush);
    // A stroke lies half on each side of its line, so the rectangle is moved in by half the pen
    // width. At scale 2 the line runs at 1 and covers pixels 0 to 2, inside the canvas.
    canvas.drawRect(QRectF(s / 2, s / 2, all.width() * s - s, all.height() * s - s));

    const QRectF box = all.adjusted(8, 8, -8, -8);
    // The fill comes before the border, which would otherwise be painted over.
    if (FProps.tiFill)
        canvas.fillRect(QRectF(box.x() * s, box.y() * s, box.width() * s, box.height() * s),
            QColor::fromRgba(RGBToAlphaColor(FProps.tiBackground)));
    if (FProps.tiFrame > 0)
        DrawBoxBorder(canvas,
            TIntRect { int(box.left()), int(box.top()), int(box.right()), int(box.bottom()) }, FProps.tiFrame,
            FProps.tiFrameColor, s);

    const QString text = FEdText->Text();
    if (!text.isEmpty()) {
        TFontItem font(FProps.tiFormat);
        // The font item needs the document state and the font-creating callback before
        // ReCreateFont. It is built anew for each drawing, so a changed format shows at once.
        font.EditorInfo = FEditorInfo;
        font.FOnCreateFont = FEditorInfo->Fonts().OnCreateFont();
        font.ReCreateFont();
        // On a canvas of 624 x 130 the box is 608 x 114 and the text area 576 x 98. The clip below
        // cuts off text that does not fit.
        const QRectF area = box.adjusted(16, 8, -16, -8);
        canvas.save();
        canvas.setClipRect(QRectF(area.x() * s, area.y() * s, area.width() * s, area.height() * s));
        font.DrawText(&canvas, area, reinterpret_cast<const char16_t*>(text.utf16()), int(text.size()),
            FProps.tiAlignment);
        canvas.restore();
    }
    dc.EndScene();
    FPreview->update();
}

void TTextboxFrm::cmdFormatClick()
{
    // The callback holds this dialog's pointer, so the dialog has to be alive when the format is
    // accepted. Only the format in FProps is replaced.
    ShowFontDialog(
        FProps.tiFormat, QString(),
        [this](QObject* Sender) {
            auto* dialog = dynamic_cast<TFontDialog*>(Sender);
            if (!dialog)
                return;
            FProps.tiFormat = dialog->Format();
            UpdateTextFont();
            DrawSample();
        },
        FEditorInfo->eiUseDibFont());
}

// FProps is already current and the text is read from its field on request, so the size page is
// the one part still to be collected, and that must happen before the callback looks at the
// record.
void TTextboxFrm::cmdOKClick()
{
    static_cast<TSizePositionPage*>(FPanSize)->WriteInfo(FInfo);
    if (FEvent)
        FEvent(this);
    done(ResultOK);
}

TTextboxFrm* ShowTextboxDialog(TObjectItem* AObject, TEditorInfo* AEditorInfo, TNotifyEvent AEvent)
{
    auto* dialog = new TTextboxFrm(nullptr);
    // The document state goes in first, so the samples drawn while the object is loaded already
    // use its scale and fonts.
    dialog->SetEditorInfo(AEditorInfo);
    dialog->SetRefObject(AObject);
    // For null, or an object that is not a text box, the defaults from the constructor remain.
    if (auto* box = dynamic_cast<TTextObject*>(AObject)) {
        dialog->SetObjectInfo(box->Info);
        dialog->SetAttributes(box->Attributes());
        dialog->SetText(box->Text());
    }
    dialog->SetOnEvent(std::move(AEvent));
    OpenModal(dialog, nullptr);
    return dialog;
}
