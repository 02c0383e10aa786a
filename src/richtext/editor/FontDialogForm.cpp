// The character format dialog's form: its pages, framed lists, colour boxes, buttons and sample.
#include "richtext/editor/FontDialog.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/DialogLook.h"
#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "controls/OrvComboColorBox.h"
#include "controls/OrvListControl.h"
#include "imaging/DibCanvas.h"

namespace {

// Vertical plan of the form: the pages run from 84 to 84 + 284 = 368, the preview caption starts
// at 372 and the sample panel takes 398 to 494 of the 560. A change of one height means moving
// everything below it by hand.
constexpr float kWidth = 640;
constexpr float kHeight = 560;
constexpr float kPagesTop = 84;
constexpr float kPagesHeight = 284;
constexpr float kListFrameHeight = 232;
constexpr float kCaptionHeight = 26;
constexpr float kFieldHeight = 28;

TDibEdit* MakeField(QWidget* parent, const QRectF& bounds)
{
    auto* edit = new TDibEdit(parent);
    dialoglook::StyleField(*edit);
    edit->SetBounds(bounds);
    return edit;
}

} // namespace

// Builds both pages, the sample and the buttons. The sample's paint and resize handlers
// dereference FDibCanvas when they run, so the canvas must exist before the first of those events
// reaches the panel.
void TFontDialog::BuildForm()
{
    setFixedSize(int(kWidth), int(kHeight));
    TAdvPanel* strip = dialoglook::MakeFrame(this, QStringLiteral("~BCHARACTER FORMAT~B"), kWidth, kHeight);

    FCmdFonts = dialoglook::MakeGroupButton(this, QStringLiteral("FONT"), QStringLiteral("grTabs"), QRectF(8, 44, 100, 32));
    FCmdEffects
        = dialoglook::MakeGroupButton(this, QStringLiteral("EFFECTS"), QStringLiteral("grTabs"), QRectF(112, 44, 100, 32));
    FCmdFonts->OnClick = [this](TControl*) { ShowPage(true); };
    FCmdEffects->OnClick = [this](TControl*) { ShowPage(false); };

    // Both pages take the same rectangle, and the effects page, being created later, lies above
    // the font page until one of them is hidden. ShowPage is what the two tab buttons call to
    // choose.
    FPanFont = new QWidget(this);
    FPanFont->setObjectName(QStringLiteral("panFont"));
    FPanFont->setGeometry(0, int(kPagesTop), int(kWidth), int(kPagesHeight));
    BuildFontPage();
    FPanEffects = new QWidget(this);
    FPanEffects->setObjectName(QStringLiteral("panEffects"));
    FPanEffects->setGeometry(0, int(kPagesTop), int(kWidth), int(kPagesHeight));
    BuildEffectsPage();

    dialoglook::MakeCaption(this, QStringLiteral("~BPreview"), QRectF(8, 372, 200, 24));
    // A white ground, so that the sample's colour shows as it will on a page.
    FPreview = dialoglook::MakePanel(this, 0xFFFFFFFF, QRectF(8, 398, kWidth - 16, 96), AllSides);
    FPreview->setObjectName(QStringLiteral("Preview"));
    // The panel's own ground goes first, since painting it after the canvas would cover the
    // sample. The canvas is then stretched to the panel's size in form units, whatever its pixel
    // size.
    FPreview->OnPaint = [this](TControl*, QPainter& canvas, const QRectF&) {
        FPreview->DoDefaultPaint(canvas);
        FDibCanvas->DrawStretchOn(&canvas, 0, 0, FPreview->Width(), FPreview->Height(), 1);
    };
    FPreview->OnResize = [this](TControl*) {
        // The canvas is kept in device pixels so that the sample stays sharp: at a scale of 1.5
        // the 624 by 96 panel gets a canvas of 936 by 144. DrawPreview follows because the sample
        // has to be drawn for the new size.
        const float s = FDibCanvas->ScaleFactor();
        FDibCanvas->SetCanvasSize(int(FPreview->Width() * s), int(FPreview->Height() * s));
        DrawPreview();
    };

    // These rectangles are relative to the strip, not to the dialog. APPLY ends at 640 - 97 + 89 =
    // 632, which leaves the same margin of 8 as the pages have.
    FCmdCancel = dialoglook::MakeButton(strip, QStringLiteral("CANCEL"), QRectF(kWidth - 196, 7, 89, 44));
    FCmdOK = dialoglook::MakeButton(strip, QStringLiteral("APPLY"), QRectF(kWidth - 97, 7, 89, 44));
    FCmdOK->OnClick = [this](TControl*) { cmdOKClick(); };
    FCmdCancel->OnClick = [this](TControl*) { cmdCancelClick(); };
}

// Nests a header panel and a list in one framed box. The header stays reachable through the last
// argument, so that a caller can put an edit field into it.
TOrvListControl* TFontDialog::MakeList(
    QWidget* parent, const QRectF& frame, float headerHeight, const QString& caption, TControl** header)
{
    TAdvPanel* box = dialoglook::MakePanel(parent, dialoglook::FieldFill, frame, AllSides);
    TAdvPanel* top = dialoglook::MakePanel(box, dialoglook::FormFill, QRectF(1, 1, frame.width() - 2, headerHeight));
    dialoglook::MakeCaption(top, caption, QRectF(4, 0, frame.width() - 10, kCaptionHeight));
    auto* list = new TOrvListControl(box);
    dialoglook::StyleList(*list);
    // The list fills what the header leaves, also when the header changes its height.
    const auto place = [box, top, list] {
        // One unit is left free on each side for the box's frame. With a box 232 high and a header
        // of 58 the list starts at 59 and is 232 - 59 - 1 = 172 high; a header taller than the box
        // gives height 0, not a negative one.
        const float y = top->Height() + 1;
        list->SetBounds(1, y, box->Width() - 2, std::max(0.0f, box->Height() - y - 1));
    };
    // Only the header's resize moves the list. Code that gives the returned header another
    // OnResize takes this placement away.
    top->OnResize = [place](TControl*) { place(); };
    // The header already has its size when the handler is attached, so the first placement is made
    // directly.
    place();
    if (header)
        *header = top;
    return list;
}

void TFontDialog::BuildFontPage()
{
    // The header's 58 units hold the caption (26), the search field (28) and 4 units of space
    // below it.
    FFontList = MakeList(FPanFont, QRectF(8, 0, 232, kListFrameHeight), kCaptionHeight + kFieldHeight + 4,
        QStringLiteral("Font:"), &FFamilyHeader);
    FSearchBox1 = MakeField(FFamilyHeader, QRectF(4, kCaptionHeight, 224, kFieldHeight));
    FSearchBox1->SetPromptText(QStringLiteral("type fontname to search"));
    FStyleList = MakeList(FPanFont, QRectF(248, 0, 112, kListFrameHeight), kCaptionHeight + 2, QStringLiteral("Font style:"), nullptr);
    FSizeList = MakeList(FPanFont, QRectF(368, 0, 80, kListFrameHeight), 59, QStringLiteral("Size:"), &FSizeHeader);
    FEdSize = MakeField(FSizeHeader, QRectF(4, kCaptionHeight, 70, kFieldHeight));
    // The field can still be empty or hold 0, so edSizeChange has to cope with both; the largest
    // entry is 9999.
    FEdSize->SetFilterChar(QStringLiteral("0123456789"));
    // Four digits keep every size inside the format's 16-bit field.
    FEdSize->SetMaxLength(4);
    FUnderlineList = MakeList(
        FPanFont, QRectF(456, 0, 176, kListFrameHeight), kCaptionHeight + 2, QStringLiteral("Underline style:"), nullptr);

    dialoglook::MakeCaption(FPanFont, QStringLiteral("Font color:"), QRectF(8, 242, 100, 30));
    FCbFontColor = dialoglook::MakeColorBox(FPanFont, QRectF(108, 244, 132, 26));
    // Aligned to its trailing edge, the text ends at 292 + 156 = 448, just before its colour box
    // at 456.
    FLbUColor = dialoglook::MakeCaption(FPanFont, QStringLiteral("Underline color:"), QRectF(292, 242, 156, 30));
    FLbUColor->SetTextAlign(TTextAlign::Trailing);
    FCbUColor = dialoglook::MakeColorBox(FPanFont, QRectF(456, 244, 176, 26));

    FFontList->SetOnChanged([this](QObject*) { FontListChanged(); });
    FSearchBox1->OnChange = [this](TControl*) { SearchBox1ChangeTracking(); };
    FStyleList->SetOnChanged([this](QObject*) { StyleListChanged(); });
    // This list is hooked on mouse clicks and passes the position on, while the other three report
    // a changed selection.
    FSizeList->OnMouseClicked = [this](QObject*, float x, float y, TShiftState) { SizeListMouseClicked(x, y); };
    FEdSize->OnChange = [this](TControl*) { edSizeChange(); };
    FUnderlineList->SetOnChanged([this](QObject*) { UnderlineListChanged(); });
    FUnderlineList->SetOnDrawItem([this](QObject*, TDibCanvas& canvas, int index, TOrvListItem* p, bool selected) {
        UnderlineListDrawItem(canvas, index, p, selected);
    });
    // The three colour boxes follow one pattern: leave while the controls are being filled, store
    // the colour without the box's alpha form, then call FormatChanged, which must come after the
    // store to see the new value.
    FCbFontColor->OnChange = [this](TOrvComboColorBox* box) {
        if (!FEnableUpdate)
            return;
        FFormat.ftColor = AlphaColorToRGB(box->Color());
        FormatChanged();
    };
    FCbUColor->OnChange = [this](TOrvComboColorBox* box) {
        if (!FEnableUpdate)
            return;
        FFormat.ftUnderlineColor = AlphaColorToRGB(box->Color());
        FormatChanged();
    };
}

void TFontDialog::BuildEffectsPage()
{
    dialoglook::MakeCaption(FPanEffects, QStringLiteral("Position:"), QRectF(8, 4, 200, kCaptionHeight));
    const QString scripts[] = { QStringLiteral("Normal"), QStringLiteral("Superscript"), QStringLiteral("Subscript") };
    const QString strikes[]
        = { QStringLiteral("(None)"), QStringLiteral("Strikethrough"), QStringLiteral("Double Strikethrough") };
    // The index is both the column and the value handed to the click handlers, so the order of the
    // texts must match what ScriptClick and StrikeClick expect. The columns start at 8, 218 and
    // 428, and the last one ends at 632. The lambdas copy i, because a reference would dangle once
    // the loop is over.
    for (int i = 0; i < 3; ++i) {
        const float x = 8 + 210 * float(i);
        FScript[std::size_t(i)] = dialoglook::MakeGroupButton(
            FPanEffects, scripts[i], QStringLiteral("grScripts"), QRectF(x, 34, 204, 34));
        FScript[std::size_t(i)]->OnClick = [this, i](TControl*) { ScriptClick(i); };
        FStrike[std::size_t(i)] = dialoglook::MakeGroupButton(
            FPanEffects, strikes[i], QStringLiteral("grStrikethrough"), QRectF(x, 114, 204, 34));
        FStrike[std::size_t(i)]->OnClick = [this, i](TControl*) { StrikeClick(i); };
    }
    dialoglook::MakeCaption(FPanEffects, QStringLiteral("Strikethough:"), QRectF(8, 84, 200, kCaptionHeight));
    FLbStrikeColor
        = dialoglook::MakeCaption(FPanEffects, QStringLiteral("Strikethrough color:"), QRectF(8, 166, 184, 30));
    FCbStrikeColor = dialoglook::MakeColorBox(FPanEffects, QRectF(204, 168, 128, 26));
    FCbStrikeColor->OnChange = [this](TOrvComboColorBox* box) {
        if (!FEnableUpdate)
            return;
        FFormat.ftStrikeColor = AlphaColorToRGB(box->Color());
        FormatChanged();
    };
}
