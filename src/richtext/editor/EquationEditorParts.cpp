// The equation editor form's controls: made, placed and given their pictures from the GUI pack.
#include "richtext/editor/EquationEditor.h"

#include "controls/AdvPanel.h"
#include "controls/AdvSpinBox.h"
#include "controls/CustomPopup.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/OrvComboColorBox.h"
#include "controls/OrvListControl.h"
#include "controls/FormParts.h"
#include "controls/Theme.h"
#include "controls/TrackBar.h"
#include "richtext/editor/EquationDesigner.h"
#include "equations/SymbolObject.h"
#include "foundation/GeneralTypes.h"
#include "imaging/OrvResourceFile.h"
#include "platform/FontMapping.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// Items of the GUI pack (content/gui/items.tsv).
constexpr int kEditorIcon = 450;
constexpr int kPaletteButtons = 451;
// Palette i loads item kFirstPalette + i, so palette 3 is item 455; the palettes' items must stay
// in one unbroken run.
constexpr int kFirstPalette = 452;
constexpr int kColorIcons = 463;
constexpr int kSaveIcon = 464;

constexpr float kFormWidth = 640;
constexpr float kTopHeight = 50;
constexpr float kBottomHeight = 46;
constexpr float kFontBarHeight = 44;
constexpr float kButtonSize = 44;
// The eleven buttons listed in CreateTopBar reach from here to 100 + 11 * 44 = 584, just short of
// Save, which starts at 588 in a form 640 wide.
constexpr float kFirstPaletteX = 100;

QLabel* NewLabel(QWidget* parent, const QString& text, Qt::Alignment align)
{
    QLabel* label = NewFormLabel(parent, text, u"Segoe UI", 14, QColor(0x20, 0x20, 0x20));
    label->setAlignment(align);
    return label;
}

} // namespace

// Parents are made before their children: panEditor carries the tool panel, the font bar and the
// designer. FEQ is still null while CreateFontBar runs, so nothing there may use it at once, only
// from handlers that fire later.
void TEquationEditor::CreateControls()
{
    CreateTopBar();
    panEditor = NewFlatPanel(this, theme::equations::Paper.Argb());
    panTools = NewFlatPanel(panEditor, theme::equations::ToolStrip.Argb());
    // The height is a placeholder; LayoutToolButtons sets the real one from the number of rows.
    panTools->SetBounds(0, 0, kFormWidth, 50);
    CreateFontBar();
    FEQ = new TEquationDesigner(panEditor);
    CreateBottomBar();
}

void TEquationEditor::CreateTopBar()
{
    panTop = NewFlatPanel(this, theme::equations::TopBar.Argb());
    DexButton2 = new TDexButton(panTop);
    DexButton2->SetBounds(8, 3, kButtonSize, kButtonSize);
    cmdSave = new TDexButton(panTop);
    cmdSave->SetBounds(kFormWidth - 8 - kButtonSize, 3, kButtonSize, kButtonSize);
    cmdSave->setToolTip(QStringLiteral("Save"));
    cmdSave->OnClick = [this](TControl*) { cmdSaveClick(); };
    // The order must match TEquationPaletteId, since the index becomes the palette id, the frame
    // of the button's picture and the offset of its image list. The array needs an entry for each
    // palette.
    TDexButton** palette[] = { &cmdTexts, &cmdSymbols, &cmdSigns, &cmdFractions, &cmdSigma, &cmdBrackets, &cmdPoly,
        &cmdSets, &cmdSpecialChar, &cmdArrows, &cmdSpecialArrows };
    for (int i = 0; i < EquationPaletteCount; ++i) {
        auto* button = new TDexButton(panTop);
        button->SetBounds(kFirstPaletteX + i * kButtonSize, 3, kButtonSize, kButtonSize);
        button->Colors()->SetHighlightColor(theme::equations::ToolHighlight.Stored());
        // The current palette's button is disabled; it is drawn in full on its plate.
        button->SetDisabledOpacity(1);
        button->OnPainting = [this](TControl* sender, QPainter& canvas, const QRectF& rect) {
            PaintPaletteButton(static_cast<TDexButton*>(sender), canvas, rect);
        };
        const auto id = TEquationPaletteId(i);
        // The button and id are captured by value because both are locals of the loop.
        // SelectPalette moves the disabled state, then ShowPalette rebuilds the tools.
        button->OnClick = [this, button, id](TControl*) {
            SelectPalette(button);
            ShowPalette(id);
        };
        *palette[i] = button;
        FMainButtons.push_back(button);
    }
}

void TEquationEditor::CreateFontBar()
{
    AdvPanel1 = NewFlatPanel(panEditor, theme::equations::Paper.Argb());
    Label1 = NewLabel(AdvPanel1, QStringLiteral("Font:"), Qt::AlignRight | Qt::AlignVCenter);
    Label1->setGeometry(0, 0, 44, int(kFontBarHeight));

    panFontFamily = new TAdvPanel(AdvPanel1);
    panFontFamily->SetFillColor(theme::equations::Paper.Argb());
    panFontFamily->SetStroke({ TBrushKind::Solid, theme::equations::Frame.Argb(), 1.0f });
    panFontFamily->SetXRadius(3);
    panFontFamily->SetYRadius(3);
    panFontFamily->SetBounds(50, 7, 200, 30);
    panFontFamily->OnClick = [this](TControl*) { panFontFamilyClick(); };
    // The panel drops the family list down: a small arrow at its right end says so.
    panFontFamily->OnPaint = [](TControl* sender, QPainter& p, const QRectF& r) {
        // The panel's usual fill and frame are drawn first, so that the arrow lies on top of them.
        static_cast<TAdvPanel*>(sender)->DoDefaultPaint(p);
        QPainterPath arrow;
        // The arrow's centre, measured from the right end: in a rectangle of 200 by 30 at the
        // origin it is (187, 16), and the arrow spans 182 to 192 across and 13 to 19 down.
        const QPointF c(r.right() - 13, r.center().y() + 1);
        arrow.moveTo(c + QPointF(-5, -3));
        arrow.lineTo(c + QPointF(5, -3));
        arrow.lineTo(c + QPointF(0, 3));
        arrow.closeSubpath();
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.fillPath(arrow, QColor(0x40, 0x40, 0x40));
        p.restore();
    };
    lbFont = NewLabel(panFontFamily, QString(), Qt::AlignLeft | Qt::AlignVCenter);
    lbFont->setGeometry(8, 1, 170, 28);
    // The label covers most of the panel; clicks pass through it to the panel's OnClick, which
    // opens the list.
    lbFont->setAttribute(Qt::WA_TransparentForMouseEvents);

    edFontSize = new TAdvSpinBox(AdvPanel1);
    edFontSize->SetMin(12);
    edFontSize->SetMax(64);
    edFontSize->SetValue(12);
    edFontSize->SetXRadius(3);
    edFontSize->SetYRadius(3);
    edFontSize->SetStroke(QPen(QColor::fromRgba(theme::equations::Frame.Argb()), 1));
    edFontSize->setGeometry(258, 7, 72, 30);
    // Attached after the starting value is set, because a change event now would reach
    // ApplyFontControls while FEQ is null.
    edFontSize->OnChange = [this](TAdvSpinBox*) { edFontSizeChange(); };

    cmdBold = NewPillButton(AdvPanel1, QString(), QStringLiteral("B"), theme::equations::BarPill);
    // The button keeps its pressed state between clicks, and ApplyFontControls reads the weight
    // from it.
    cmdBold->SetStaysPressed(true);
    cmdBold->SetBounds(338, 7, 30, 30);
    cmdBold->setToolTip(QStringLiteral("Bold"));
    // Goes through the size handler to share its FEnableUpdate check; the font is rebuilt from all
    // the controls either way.
    cmdBold->OnClick = [this](TControl*) { edFontSizeChange(); };

    // Each colour box after its icon; both start black.
    dexColors = new TDEXImage(this);
    // Takes the member pointers by reference so that one routine fills both pairs. The starting
    // colour is set here, before OnChange is attached, so it does not reach the designer.
    const auto colourBox = [this](float x, int icon, TDexPicture*& picture, TOrvComboColorBox*& box) {
        picture = new TDexPicture(AdvPanel1);
        picture->SetBounds(x, 10, 24, 24);
        // The list is still empty at this point. LoadImages later fills the same object, so
        // dexColors must not be replaced there by a new one.
        picture->SetPicture(dexColors);
        picture->SetFrameIndex(icon);
        box = new TOrvComboColorBox(AdvPanel1);
        box->SetBounds(x + 26, 8, 70, 28);
        box->SetColor(0xFF000000);
    };
    colourBox(388, 0, DexPicture1, colorSymbol);
    colourBox(500, 1, DexPicture2, colorTexts);
    // The box's colour carries an alpha byte, which is converted away before the designer gets it.
    colorSymbol->OnChange = [this](TOrvComboColorBox* box) { FEQ->SetSymbolColor(AlphaColorToRGB(box->Color())); };
    colorTexts->OnChange = [this](TOrvComboColorBox* box) { FEQ->SetTextColor(AlphaColorToRGB(box->Color())); };

    popupFonts = new TCustomPopup(this);
    popupFonts->SetPlacementTarget(panFontFamily);
    popupFonts->resize(240, 300);
    auto* frame = new TAdvPanel(popupFonts);
    frame->SetFillColor(theme::equations::Paper.Argb());
    frame->SetStroke({ TBrushKind::Solid, theme::equations::Frame.Argb(), 1.0f });
    frame->SetBounds(0, 0, 240, 300);
    ListFonts = new TOrvListControl(frame);
    // Inset by one on each side, 240 - 2 = 238, to leave the frame's outline visible.
    ListFonts->SetBounds(1, 1, 238, 298);
    ListFonts->SetShowNumber(false);
    ListFonts->SetIndent(6);
    QFont listFont(QStringLiteral("Segoe UI"));
    listFont.setPointSize(11);
    ListFonts->SetFont(listFont);
    ListFonts->OnMouseClicked = [this](QObject*, float, float, TShiftState) { ListFontsMouseClicked(); };
}

void TEquationEditor::CreateBottomBar()
{
    panBottom = NewFlatPanel(this, theme::equations::BottomBar.Argb());
    cmdClose = NewPillButton(panBottom, QString(), QStringLiteral("CLOSE"), theme::equations::BarPill);
    cmdClose->SetBounds(8, 7, 96, 32);
    cmdClose->OnClick = [this](TControl*) { cmdCloseClick(); };
    Label4 = NewLabel(panBottom, QStringLiteral("Zoom:"), Qt::AlignRight | Qt::AlignVCenter);
    tbZoom = new TTrackBar(panBottom);
    tbZoom->SetMin(1);
    // The value is the zoom factor itself, so the bar runs from 100% to 500%.
    tbZoom->SetMax(5);
    tbZoom->SetValue(1);
    // Attached after SetValue, since SetZoom needs FEQ and also lbZoom, which is made only on the
    // next line.
    tbZoom->OnChange = [this](TControl*) { SetZoom(float(tbZoom->Value())); };
    lbZoom = NewLabel(panBottom, QStringLiteral("100%"), Qt::AlignLeft | Qt::AlignVCenter);
}

// Fills the image lists and button glyphs from the pack. It must follow CreateControls, which
// makes dexColors, DexButton2 and cmdSave. The painting code checks for an empty list, so a list
// left without pictures draws nothing.
void TEquationEditor::LoadImages()
{
    for (TDEXImage*& images : FPaletteImages)
        images = new TDEXImage(this);
    dexPalettes = new TDEXImage(this);
    TOrvResourceFile pack(QDir(EquationDataFolder()).filePath(QStringLiteral("KyGUI.rsf")));
    for (int i = 0; i < EquationPaletteCount; ++i)
        LoadImageList(*FPaletteImages[std::size_t(i)], pack, kFirstPalette + i);
    LoadImageList(*dexPalettes, pack, kPaletteButtons);
    LoadImageList(*dexColors, pack, kColorIcons);
    LoadButtonGlyph(*DexButton2, pack, kEditorIcon);
    LoadButtonGlyph(*cmdSave, pack, kSaveIcon);
}

// Places the panels from the form's size and the present height of panTools. At 640 by 480 with
// one row of tools (45 high), panEditor is 480 - 50 - 46 = 384 high, the font bar starts at 45
// within it, and the designer gets y 89 and height 295.
void TEquationEditor::ArrangeControls()
{
    const float w = float(width());
    const float h = float(height());
    panTop->SetBounds(0, 0, w, kTopHeight);
    cmdSave->SetPosition(QPointF(w - 8 - kButtonSize, 3));
    panBottom->SetBounds(0, h - kBottomHeight, w, kBottomHeight);
    lbZoom->setGeometry(int(w) - 56, 0, 50, int(kBottomHeight));
    // The zoom controls are measured from the right edge: at width 640 the percentage starts at
    // 584, the bar at 426 and its caption at 366.
    tbZoom->SetBounds(w - 56 - 8 - 150, 13, 150, 20);
    Label4->setGeometry(int(w) - 56 - 8 - 150 - 60, 0, 56, int(kBottomHeight));
    panEditor->SetBounds(0, kTopHeight, w, h - kTopHeight - kBottomHeight);
    // Changes the width only; the buttons wrap anew when LayoutToolButtons runs.
    panTools->SetWidth(w);
    const float tools = panTools->Height();
    AdvPanel1->SetBounds(0, tools, w, kFontBarHeight);
    // In a very low form the remainder would be negative, so the height stops at 0.
    FEQ->SetBounds(0, tools + kFontBarHeight, w, std::max(0.0f, panEditor->Height() - tools - kFontBarHeight));
}
