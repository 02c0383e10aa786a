#pragma once
// The modal colour dialog "SELECT COLOR": the standard table and the picker pages, numeric hue,
// saturation, luminance, red, green, blue and alpha fields, a hexadecimal value and old and new
// swatches. ShowColorDialog opens it; the result callback runs on OK, before the dialog closes.

#include "controls/ColorSelectorFrm.h"
#include "controls/ColorSelectorFrmParts.h"

#include <QDialog>
#include <QImage>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>

class QComboBox;
class QPainter;
class TAdvPanel;
class TAdvSpinBox;
class TColorTable;
class TDexButton;
class TDibEdit;
class TFxLabel;
class TOrvAlphaTrackBar;

namespace coloreditor {
class TLevelRadioButton;
}

// Sender is the dialog.
using TColorDialogEvent = std::function<void(QObject* Sender)>;

class TColorEditor : public QDialog, private colorframe::IPickerOwner {
public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;
    static constexpr int LevelCount = 5;

    // 540 x 540, opaque black in both swatches, level 1, on the standard page.
    explicit TColorEditor(QWidget* AOwner = nullptr);
    ~TColorEditor() override;

    // The new colour, 0xAARRGGBB. Writing shows the value in the old swatch as well.
    std::uint32_t SelColor() const { return FColor; }
    void SetSelColor(std::uint32_t Value);
    // The new colour as a stored RGB colour (0x00BBGGRR). Writing makes it opaque, puts the alpha
    // bar to 1 and shows the page where the colour can be found.
    std::uint32_t SelRGBColor() const;
    void SetSelRGBColor(std::uint32_t Value);
    const TColorDialogEvent& OnEvent() const { return FEvent; }
    void SetOnEvent(TColorDialogEvent Value) { FEvent = std::move(Value); }
    // Shows or hides the alpha label, field and bar; hidden, the swatches move up in their place.
    void SetUseAlpha(bool Value);
    // The block size of the picker and the bar: 1, 2, 4, 8 or 16.
    int Level() const { return FSize; }

    // The form's components.
    colorframe::TTabControl* TabControl1() const { return FTabControl1; }
    QWidget* tabStandard() const { return FTabStandard; }
    QWidget* tabCustom() const { return FTabCustom; }
    TColorTable* ColorTable1() const { return FColorTable1; }
    QComboBox* cbStdColors() const { return FCbStdColors; }
    TControl* ColorPicker() const { return FColorPicker; }
    colorframe::TImage* imgPick() const { return FImgPick; }
    TControl* ColorBar() const { return FColorBar; }
    colorframe::TImage* Indicator() const { return FIndicator; }
    // opLevel01, opLevel02, opLevel04, opLevel08, opLevel16 for index 0 ... 4.
    coloreditor::TLevelRadioButton* opLevel(int index) const;
    TFxLabel* lbAlpha() const { return FLbAlpha; }
    TAdvSpinBox* edHue() const { return FEdHue; }
    TAdvSpinBox* edSat() const { return FEdSat; }
    TAdvSpinBox* edLum() const { return FEdLum; }
    TAdvSpinBox* edRed() const { return FEdRed; }
    TAdvSpinBox* edGreen() const { return FEdGreen; }
    TAdvSpinBox* edBlue() const { return FEdBlue; }
    TAdvSpinBox* edAlpha() const { return FEdAlpha; }
    TOrvAlphaTrackBar* AlphaTrackBar1() const { return FAlphaTrackBar1; }
    QWidget* ltCurrent() const { return FLtCurrent; }
    colorframe::TColorBox* colorOld() const { return FColorOld; }
    colorframe::TColorBox* colorNew() const { return FColorNew; }
    TDibEdit* edValue() const { return FEdValue; }
    TDexButton* cmdOK() const { return FCmdOK; }
    TDexButton* cmdCancel() const { return FCmdCancel; }
    // The picker's picture, 256 x 256, built for the current level.
    const QImage& ColorBm() const { return FColorBm; }

private:
    void BuildForm();
    void BuildLayout1(QWidget* layout1);
    void FormCreate();

    void SetStep(std::uint32_t c);
    void RefreshStep();
    void PickerStep(int h, int l, int s);
    void BarStep(float y) override;
    void ValueStep();
    void LevelStep(int v);
    int AlphaByte() const;
    // The colour of the hue, saturation and luminance fields with the alpha bar's alpha.
    std::uint32_t FieldsHSLColor(int l) const;
    bool AlphaShown() const;

    // Handlers of the form.
    void ColorPickerPaint(QPainter& canvas) override;
    void ColorPickerMouseDown(float X, float Y) override;
    void ColorPickerMouseMove(TShiftState Shift, float X, float Y) override;
    void ColorBarPaint(QPainter& canvas) override;
    void AlphaTrackBar1Change();
    void edAlphaChangeTracking();
    void edHueChangeTracking();
    void edRedChangeTracking();
    void edValueChangeTracking();
    void ColorTable1Click();
    void cbStdColorsChange(int index);
    void opLevel01Change(coloreditor::TLevelRadioButton* sender);
    void TabControl1MouseDown(Qt::MouseButton Button, float X, float Y);
    void TabControl1MouseMove(TShiftState Shift, float X, float Y);
    void TabControl1MouseUp(float X, float Y);
    void TabControl1MouseWheel(int WheelDelta);
    void cmdOKClick();
    void cmdCancelClick();

    colorframe::TTabControl* FTabControl1 { nullptr };
    QWidget* FTabStandard { nullptr };
    QWidget* FTabCustom { nullptr };
    TColorTable* FColorTable1 { nullptr };
    QComboBox* FCbStdColors { nullptr };
    TControl* FColorPicker { nullptr };
    colorframe::TImage* FImgPick { nullptr };
    TControl* FColorBar { nullptr };
    colorframe::TImage* FIndicator { nullptr };
    std::array<coloreditor::TLevelRadioButton*, LevelCount> FLevels {};
    TFxLabel* FLbAlpha { nullptr };
    TAdvSpinBox* FEdHue { nullptr };
    TAdvSpinBox* FEdSat { nullptr };
    TAdvSpinBox* FEdLum { nullptr };
    TAdvSpinBox* FEdRed { nullptr };
    TAdvSpinBox* FEdGreen { nullptr };
    TAdvSpinBox* FEdBlue { nullptr };
    TAdvSpinBox* FEdAlpha { nullptr };
    TOrvAlphaTrackBar* FAlphaTrackBar1 { nullptr };
    QWidget* FLtCurrent { nullptr };
    colorframe::TColorBox* FColorOld { nullptr };
    colorframe::TColorBox* FColorNew { nullptr };
    TDibEdit* FEdValue { nullptr };
    TDexButton* FCmdOK { nullptr };
    TDexButton* FCmdCancel { nullptr };

    QImage FColorBm;
    std::uint32_t FColor { 0xFF000000 };
    int FSize { 1 };
    bool NoUpdateValue { false };
    bool NoUpdateColor { false };
    bool FUpdatingValues { false };
    TColorDialogEvent FEvent;
};

// Opens the dialog on AColor (modal, over the active window) with or without the alpha fields.
// OnResult runs only on OK, with the dialog as Sender, before the dialog closes and is freed.
void ShowColorDialog(std::uint32_t AColor, TColorDialogEvent OnResult, bool UseAlpha);

// The framework's text-to-colour conversions: "$" and hexadecimal digits (up to 32 bits), a
// decimal number, or a colour name ("Red", "claRed"; "clRed" for StringToColor). StringToAlphaColor
// also takes "#" for "$"; StringToColor gives a stored RGB colour 0x00BBGGRR, of which drawing uses
// the low three bytes. Anything else fails and leaves color unchanged.
bool StringToAlphaColor(QStringView text, std::uint32_t& color);
bool StringToColor(QStringView text, std::uint32_t& color);
