#pragma once
// The modal form in which the user builds an equation for a document: the palette buttons, the
// tool panel with the palette's element buttons, the font bar, the designer surface and a bottom
// bar with CLOSE and the zoom. It edits a copy; Save writes the copy back into the edited object
// (if any) and hands the form to the caller's callback.

#include "equations/EquationPalettes.h"

#include <QDialog>
#include <QFont>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class TAdvPanel;
class TAdvSpinBox;
class TCustomPopup;
class TDEXImage;
class TDexButton;
class TDexPicture;
class TEquation;
class TEquationDesigner;
class TEquationEditor;
class TFEEquationObj;
class TOrvComboColorBox;
class TOrvListControl;
class TTrackBar;
struct TCharFormat;

// The result callback; it reads RefObject, GetEquation and Font from the form.
using TEquationEditorEvent = std::function<void(TEquationEditor* Sender)>;

// The font a new form starts with; kept between forms. Style bit 0 is bold, bit 1 italic.
struct TEquationEditorDefaults {
    QString Family { QStringLiteral("Times New Roman") };
    int Size { 14 };
    int Style { 0 };
};
const TEquationEditorDefaults& EquationEditorDefaults();
// The family, size and style of a document's character format.
void SetEquationEditorDefaults(const TCharFormat& AFormat);

// Opens the form over the active window for AObject (null for a new equation), starting from the
// character format at the caret; AUseDibFont is accepted and not used. Returns at once with the
// open form, which deletes itself when it closes; the results travel through AOnEvent and
// AObject.
TEquationEditor* ShowEquationEditor(TFEEquationObj* AObject, TEquationEditorEvent AOnEvent,
    const TCharFormat& AFormat, bool AUseDibFont = false);

class TEquationEditor : public QDialog {
public:
    // The modal results of Save and CLOSE.
    static constexpr int SaveResult = 1;
    static constexpr int CloseResult = 2;

    // The form with the default font and the Texts palette; pictures from the GUI pack of the
    // equation code's data folder.
    explicit TEquationEditor(QWidget* AOwner = nullptr);
    ~TEquationEditor() override;

    // A deep copy of the designer's equation; the caller owns it.
    std::unique_ptr<TEquation> GetEquation() const;
    // The designer takes a deep copy of eq.
    void SetEquation(const TEquation* eq);
    const QFont& Font() const;
    void SetFont(const QFont& Value);
    TFEEquationObj* RefObject() const { return FObject; }
    void SetRefObject(TFEEquationObj* Value) { FObject = Value; }
    bool UseDibFont() const;
    void SetUseDibFont(bool Value);
    void Refresh();
    float Zoom() const { return FZoom; }
    void SetZoom(float x);

    TEquationEditorEvent OnEvent;

    // The form's controls, owned by it through Qt.
    TAdvPanel* panTop { nullptr };
    TDexButton* DexButton2 { nullptr };
    TDexButton* cmdSave { nullptr };
    TDexButton* cmdTexts { nullptr };
    TDexButton* cmdSymbols { nullptr };
    TDexButton* cmdSigns { nullptr };
    TDexButton* cmdFractions { nullptr };
    TDexButton* cmdSigma { nullptr };
    TDexButton* cmdBrackets { nullptr };
    TDexButton* cmdPoly { nullptr };
    TDexButton* cmdSets { nullptr };
    TDexButton* cmdSpecialChar { nullptr };
    TDexButton* cmdArrows { nullptr };
    TDexButton* cmdSpecialArrows { nullptr };
    TAdvPanel* panBottom { nullptr };
    TDexButton* cmdClose { nullptr };
    QLabel* Label4 { nullptr };
    TTrackBar* tbZoom { nullptr };
    QLabel* lbZoom { nullptr };
    TAdvPanel* panEditor { nullptr };
    TAdvPanel* panTools { nullptr };
    TAdvPanel* AdvPanel1 { nullptr };
    QLabel* Label1 { nullptr };
    TAdvPanel* panFontFamily { nullptr };
    QLabel* lbFont { nullptr };
    TAdvSpinBox* edFontSize { nullptr };
    TDexButton* cmdBold { nullptr };
    TDexPicture* DexPicture1 { nullptr };
    TDexPicture* DexPicture2 { nullptr };
    TOrvComboColorBox* colorSymbol { nullptr };
    TOrvComboColorBox* colorTexts { nullptr };
    TCustomPopup* popupFonts { nullptr };
    TOrvListControl* ListFonts { nullptr };
    // One image list a palette, in the order of the palette buttons, and the two colour icons.
    std::array<TDEXImage*, EquationPaletteCount> FPaletteImages {};
    TDEXImage* dexColors { nullptr };
    // The palette buttons' own pictures, one a palette.
    TDEXImage* dexPalettes { nullptr };

    TEquationDesigner* Designer() const { return FEQ; }
    const std::vector<TDexButton*>& MainButtons() const { return FMainButtons; }
    // The current palette's tool buttons, by tag.
    const std::vector<TDexButton*>& ToolButtons() const { return FToolButtons; }
    TEquationPaletteId CurrentPalette() const { return FPalette; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Building (EquationEditorParts.cpp).
    void CreateControls();
    void CreateTopBar();
    void CreateFontBar();
    void CreateBottomBar();
    void LoadImages();
    void ArrangeControls();

    void FillFontList();
    void ShowFontState();
    void ApplyFontControls();
    void SelectPalette(TDexButton* AButton);
    void ShowPalette(TEquationPaletteId APalette);
    void LayoutToolButtons();
    void PaintToolButton(TDexButton* Sender, QPainter& Canvas, const QRectF& ARect, const TDEXImage* AImages, int ATag);
    void PaintPaletteButton(TDexButton* Sender, QPainter& Canvas, const QRectF& ARect);
    void ToolButtonClick(int ATag);

    void cmdSaveClick();
    void cmdCloseClick();
    void panFontFamilyClick();
    void ListFontsMouseClicked();
    void edFontSizeChange();

    TEquationDesigner* FEQ { nullptr };
    std::uint32_t FHighlightColor { 0 };
    std::vector<TDexButton*> FMainButtons;
    std::vector<TDexButton*> FToolButtons;
    TEquationPaletteId FPalette { TEquationPaletteId::Texts };
    bool FEnableUpdate { true };
    float FZoom { 1 };
    TFEEquationObj* FObject { nullptr };
};
