/*
 * Runs the modal equation form: its font state, palettes, tool buttons, zoom and closing. The
 * designer FEQ holds the equation being edited and the font as zoomed, while the font bar shows
 * the size without zoom. ShowFontState copies the designer's font to the controls and
 * ApplyFontControls copies it back, with FEnableUpdate keeping the first from setting off the
 * second. A palette button rebuilds the tool buttons, and a tool button adds its element to FEQ.
 * Save writes to the referenced object, then calls OnEvent, then closes.
 */
#include "richtext/editor/EquationEditor.h"

#include "controls/AdvSpinBox.h"
#include "controls/CustomPopup.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/OrvComboColorBox.h"
#include "controls/OrvListControl.h"
#include "controls/TrackBar.h"
#include "richtext/editor/EquationDesigner.h"
#include "equations/FontID.h"
#include "foundation/GeneralTypes.h"
#include "platform/Rounding.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/PlatformExtensions.h"
#include "platform/ui/Screen.h"
#include "richtext/engine/CharFormat.h"
#include "richtext/engine/EquationObj.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace {

// The first tool button stands this far in; rows are one button high.
constexpr float kToolLeft = 8;
constexpr float kToolSize = 44;

// A function-local static, so it is built at first use and lives to the end of the program. Only
// this file can write to it; others get the const view from EquationEditorDefaults.
TEquationEditorDefaults& Defaults()
{
    static TEquationEditorDefaults defaults;
    return defaults;
}

} // namespace

const TEquationEditorDefaults& EquationEditorDefaults()
{
    return Defaults();
}

void SetEquationEditorDefaults(const TCharFormat& AFormat)
{
    TEquationEditorDefaults& d = Defaults();
    d.Family = AFormat.FaceName().left(TCharFormat::MaxFaceName);
    // A format without a size of its own (0 or less) keeps the last one.
    if (AFormat.ftHeight > 0)
        d.Size = AFormat.ftHeight;
    // Packs the two flags into bits: bold alone gives 1, italic alone 2, both 3.
    d.Style = (AFormat.Bold() ? 1 : 0) | (AFormat.Italic() ? 2 : 0);
}

TEquationEditor* ShowEquationEditor(TFEEquationObj* AObject, TEquationEditorEvent AOnEvent,
    const TCharFormat& AFormat, bool /*AUseDibFont*/)
{
    // Must come before the form is made, because the constructor reads these defaults for its
    // first font. With a null AObject nothing later replaces that font.
    SetEquationEditorDefaults(AFormat);
    auto* form = new TEquationEditor(nullptr);
    form->OnEvent = std::move(AOnEvent);
    form->SetRefObject(AObject);
    if (AObject) {
        form->SetEquation(AObject->Equation());
        QFont font = form->Font();
        SetFontIDToFont(AObject->FontID(), font);
        form->SetFont(font);
    }
    OpenModal(form, {});
    return form;
}

// The steps depend on each other. CreateControls makes the designer, buttons and lists that the
// later calls use, and the font must be in FEQ before ShowFontState reads it.
TEquationEditor::TEquationEditor(QWidget* AOwner)
    : QDialog(AOwner)
{
    // FormCreate.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent does not
    // run here while the control pointers are still null.
    resize(640, 480);
    FZoom = 1;
    FEnableUpdate = true;
    CreateControls();
    LoadImages();
    FHighlightColor = RGBToAlphaColor(cmdTexts->Colors()->HighlightColor());
    FillFontList();
    const TEquationEditorDefaults& d = EquationEditorDefaults();
    QFont font(d.Family);
    font.setPointSizeF(d.Size);
    font.setWeight((d.Style & 1) ? QFont::Bold : QFont::Normal);
    font.setStyle((d.Style & 2) ? QFont::StyleOblique : QFont::StyleNormal);
    font.setStretch(QFont::Unstretched);
    FEQ->SetFont(font);
    ShowFontState();
    SelectPalette(cmdTexts);
    ShowPalette(TEquationPaletteId::Texts);
    ArrangeControls();
}

TEquationEditor::~TEquationEditor()
{
    // FormDestroy: the popup is a window of its own; the rest are Qt children.
    FToolButtons.clear();
    // Clearing drops the pointers only; Qt deletes the buttons afterwards with their parent
    // panels.
    FMainButtons.clear();
}

std::unique_ptr<TEquation> TEquationEditor::GetEquation() const
{
    QString text;
    int index = 0;
    FEQ->Equation()->ExportTo(text, index);
    auto eq = std::make_unique<TEquation>();
    // ExportTo takes index by reference, so it is set back to read the text from its start.
    index = 0;
    // Our own text form read back: it fails only past the nesting limit, and the copy then keeps
    // the rows above it.
    (void)eq->ImportFrom(text, index);
    return eq;
}

void TEquationEditor::SetEquation(const TEquation* eq)
{
    FEQ->SetEquation(eq);
}

const QFont& TEquationEditor::Font() const
{
    return FEQ->Font();
}

void TEquationEditor::SetFont(const QFont& Value)
{
    FEQ->SetFont(Value);
    ShowFontState();
}

bool TEquationEditor::UseDibFont() const
{
    return FEQ && FEQ->UseDibFont();
}

void TEquationEditor::SetUseDibFont(bool Value)
{
    FEQ->SetUseDibFont(Value);
}

void TEquationEditor::Refresh()
{
    FEQ->Refresh();
}

// Fonts ------------------------------------------------------------------------------------------

void TEquationEditor::FillFontList()
{
    FEnableUpdate = false;
    QStringList families;
    GlobalPlatformExtensions().GetSystemFonts(families);
    families.sort(Qt::CaseInsensitive);
    ListFonts->SetEnableUpdate(false);
    if (!IsTouchPlatform())
        ListFonts->SetMinimumHeight(0);
    for (const QString& family : families)
        ListFonts->AddItem(family, false);
    ListFonts->SetEnableUpdate(true);
    FEnableUpdate = true;
}

// Shows the designer's font in the bar. The flag is down meanwhile, because a change event from
// the spin box would otherwise run ApplyFontControls while the bold button still holds its old
// state. The shown size has the zoom divided out: 28 points at zoom 2 shows as 14.
void TEquationEditor::ShowFontState()
{
    FEnableUpdate = false;
    const QFont& font = FEQ->Font();
    ListFonts->SetItemIndex(ListFonts->IndexOf(font.family()));
    lbFont->setText(font.family());
    edFontSize->SetValue(font.pointSizeF() / FZoom);
    cmdBold->SetIsPressed(font.bold());
    FEnableUpdate = true;
}

// Builds the designer's font from the font bar and multiplies the size by the zoom: 14 in the box
// at zoom 3 gives 42 points. With no row selected, as when the family is not in the list, the
// current family stays.
void TEquationEditor::ApplyFontControls()
{
    const int row = ListFonts->ItemIndex();
    const QString family = row >= 0 ? ListFonts->GetItem(row) : FEQ->Font().family();
    QFont font(FEQ->Font());
    font.setFamily(family);
    font.setPointSizeF(edFontSize->Value() * FZoom);
    font.setWeight(cmdBold->IsPressed() ? QFont::Bold : QFont::Normal);
    // The slant of an italic default is not kept.
    font.setStyle(QFont::StyleNormal);
    font.setStretch(QFont::Unstretched);
    FEQ->SetFont(font);
    lbFont->setText(family);
}

void TEquationEditor::SetZoom(float x)
{
    if (x == FZoom)
        return;
    // Set before ApplyFontControls, which multiplies by it. The spin box keeps its value, so
    // repeated zooming does not build up rounding errors.
    FZoom = x;
    ApplyFontControls();
    lbZoom->setText(QString::number(RoundHalfEven(FZoom * 100)) + u'%');
}

void TEquationEditor::panFontFamilyClick()
{
    if (popupFonts->IsOpen()) {
        popupFonts->ClosePopup();
        return;
    }
    popupFonts->Popup();
}

void TEquationEditor::ListFontsMouseClicked()
{
    if (ListFonts->ItemIndex() < 0)
        return;
    popupFonts->ClosePopup();
    ApplyFontControls();
}

void TEquationEditor::edFontSizeChange()
{
    if (FEnableUpdate)
        ApplyFontControls();
}

// Palettes ---------------------------------------------------------------------------------------

void TEquationEditor::SelectPalette(TDexButton* AButton)
{
    // The disabled button also serves as the record of the current palette: PaintPaletteButton
    // reads it to draw the plate, and a second click on it does nothing.
    for (TDexButton* button : FMainButtons)
        button->setEnabled(button != AButton);
}

// Replaces the tool buttons with those of APalette. The old ones are deleted at once, so this must
// not be called from a tool button's own handler; the palette buttons that call it stand on
// another panel.
void TEquationEditor::ShowPalette(TEquationPaletteId APalette)
{
    FPalette = APalette;
    panTools->setUpdatesEnabled(false);
    for (TDexButton* button : FToolButtons)
        delete button;
    FToolButtons.clear();
    const TDEXImage* images = FPaletteImages[std::size_t(APalette)];
    // As many buttons as the palette has entries, so that a pack without the pictures still
    // offers every element.
    const int count = int(EquationPalette(APalette).Entries.size());
    for (int i = 0; i < count; ++i) {
        auto* button = new TDexButton(panTools);
        button->SetAlphaSensitive(false);
        button->SetBounds(0, 0, kToolSize, kToolSize);
        // The index i is the button's tag, used both as the picture's frame and as the palette
        // entry. The image list belongs to the form and outlives the buttons.
        button->OnPainting = [this, images, i](TControl* sender, QPainter& canvas, const QRectF& rect) {
            PaintToolButton(static_cast<TDexButton*>(sender), canvas, rect, images, i);
        };
        button->OnClick = [this, i](TControl*) { ToolButtonClick(i); };
        // Qt leaves a child hidden when it is added to a parent that is already visible, so each
        // button is shown explicitly.
        button->show();
        FToolButtons.push_back(button);
    }
    LayoutToolButtons();
    panTools->setUpdatesEnabled(true);
}

// Places the buttons left to right and wraps where the next would pass the panel's right edge. In
// a panel 640 wide, 14 fit: the last ends at 8 + 14 * 44 = 624. With 20 buttons the second row
// starts at y 44 and the panel becomes 89 high.
void TEquationEditor::LayoutToolButtons()
{
    float x = kToolLeft;
    float y = 0;
    for (TDexButton* button : FToolButtons) {
        if (x + button->Width() > panTools->Width()) {
            x = kToolLeft;
            y += kToolSize;
        }
        button->SetPosition(QPointF(x, y));
        x += kToolSize;
    }
    const float height = y + kToolSize + 1;
    // A new height moves the font bar and the designer below it. ArrangeControls does not call
    // back here, so the two cannot loop.
    if (panTools->Height() != height) {
        panTools->SetHeight(height);
        ArrangeControls();
    }
}

void TEquationEditor::PaintToolButton(TDexButton* Sender, QPainter& Canvas, const QRectF& ARect,
    const TDEXImage* AImages, int ATag)
{
    if (Sender->IsMouseOver() || Sender->IsTouchedDown() || Sender->IsPressed())
        Canvas.fillRect(ARect, QColor::fromRgba(FHighlightColor));
    // An entry without a picture stops here, after the highlight, so its button still answers the
    // mouse visibly.
    if (!AImages || AImages->IsEmpty() || ATag >= AImages->Count())
        return;
    const float shift = Sender->IsPressed() ? 1 : 0;
    const float x = float(ARect.left() + (ARect.width() - AImages->Width()) / 2) + shift;
    const float y = float(ARect.top() + (ARect.height() - AImages->Height()) / 2) + shift;
    AImages->Draw(Canvas, x, y, ATag, float(Canvas.opacity()), 1.0f);
}

void TEquationEditor::PaintPaletteButton(TDexButton* Sender, QPainter& Canvas, const QRectF& ARect)
{
    // The current palette's button is the disabled one: it stands on a plate of its own, in full.
    const QRectF plate = ARect.adjusted(2, 2, -2, -2);
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing, true);
    Canvas.setPen(Qt::NoPen);
    if (!Sender->isEnabled()) {
        Canvas.setBrush(QColor(255, 255, 255));
        Canvas.drawRoundedRect(plate, 5, 5);
    } else if (Sender->IsMouseOver() || Sender->IsPressed()) {
        Canvas.setBrush(QColor::fromRgba(FHighlightColor));
        Canvas.drawRoundedRect(plate, 5, 5);
    }
    Canvas.restore();
    const TDEXImage* images = dexPalettes;
    // The button's place in FMainButtons is its frame in dexPalettes, so the order in which
    // CreateTopBar adds them matters.
    const int index = int(std::find(FMainButtons.begin(), FMainButtons.end(), Sender) - FMainButtons.begin());
    if (!images || images->IsEmpty() || index >= images->Count())
        return;
    const float shift = Sender->IsPressed() ? 1 : 0;
    images->Draw(Canvas, float(ARect.left() + (ARect.width() - images->Width()) / 2) + shift,
        float(ARect.top() + (ARect.height() - images->Height()) / 2) + shift, index, 1.0f, 1.0f);
}

void TEquationEditor::ToolButtonClick(int ATag)
{
    // The tag counts within the current palette, so FPalette and the tool buttons must change
    // together, as ShowPalette does. Entries that insert nothing are ignored.
    const TPaletteEntry entry = PaletteEntry(FPalette, ATag);
    if (entry.Inserts())
        FEQ->AddItem(entry.Kind, entry.Para1, entry.Para2, entry.Para3, 0);
}

// Save and close ---------------------------------------------------------------------------------

void TEquationEditor::cmdSaveClick()
{
    // The size without the zoom.
    QFont font = FEQ->Font();
    // At zoom 2 a size of 14 stands in the designer as 28; the object and the callback must get
    // 14.
    font.setPointSizeF(edFontSize->Value());
    FEQ->SetFont(font);
    if (FObject)
        FObject->ResetEquation(FEQ->Equation(), FEQ->Font());
    if (OnEvent)
        OnEvent(this);
    // Comes last, since the form deletes itself on closing and the callback still reads from it.
    done(SaveResult);
}

void TEquationEditor::cmdCloseClick()
{
    // Neither the object nor the callback is touched, so the edits are dropped with the form.
    done(CloseResult);
}

void TEquationEditor::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Goes first because it sets the width of panTools, by which LayoutToolButtons wraps the rows.
    // If the number of rows changes, the layout arranges the controls once more.
    ArrangeControls();
    LayoutToolButtons();
}

void TEquationEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FEQ->setFocus(Qt::OtherFocusReason);
}
