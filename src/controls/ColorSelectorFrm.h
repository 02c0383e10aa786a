#pragma once
// A frame for choosing an alpha colour on two pages switched by swipes, the wheel or the page
// dots: the 256 standard colours, and a hue-saturation picker with a luminance bar, an alpha bar,
// a swatch that asks for more colours and the six previously chosen colours.

#include "controls/ColorSelectorFrmParts.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class TAdvPanel;
class TColorTable;
class TOrvAlphaTrackBar;
class TTimer;

// The framework's HSL conversion: hue, saturation and lightness as fractions (values outside
// 0 ... 1 are clamped; hue 0 is red) to an opaque alpha colour 0xAARRGGBB.
std::uint32_t HSLtoRGB(float H, float S, float L);

// The custom page's pictures and marker placing, shared with the colour editor, whose custom page
// works the same way. level is the block size of the picker and the bar, 1 or more.
namespace colorframe {

// The red, green and blue of an alpha colour as a stored RGB colour (0x00BBGGRR), and its hue,
// luminance and saturation on the 0 ... 255 scale.
std::uint32_t RgbOf(std::uint32_t alphaColor);
void SplitColor(std::uint32_t alphaColor, int& h, int& l, int& s);

// The picker's picture, 256 x 256: hue grows to the right, saturation upwards, in level blocks.
QImage PickerPicture(int level);
// The marker of the picker: a white ring in a dark outline, 20 x 20 logical units.
QImage PickMarkerPicture();
// The arrow beside the luminance bar, pointing at it, 16 x 16 logical units.
QImage IndicatorPicture();
// The luminance bar for the hue and saturation of an alpha colour, width wide and 256 high.
void PaintLuminanceBar(QPainter& canvas, double width, std::uint32_t color, int level);
// The hue (x) and saturation (y) of a point on the picker, snapped to the blocks; not clamped.
QPoint PickedHueSat(float x, float y, int level);
// The luminance for a point y on the bar, snapped to the blocks and clamped to 0 ... 255.
int PickedLum(float y, int level);
// Moves the ring over hue h and saturation s, and the arrow beside luminance l on bar.
void PlacePickMarker(TImage& marker, int h, int s, int level);
void PlaceIndicator(TImage& marker, const TControl& bar, int l, int level);

// The handlers of a custom page's picker and bar; both owners have them under these names.
class IPickerOwner {
public:
    virtual ~IPickerOwner() = default;
    virtual void ColorPickerPaint(QPainter& canvas) = 0;
    virtual void ColorPickerMouseDown(float X, float Y) = 0;
    virtual void ColorPickerMouseMove(TShiftState Shift, float X, float Y) = 0;
    virtual void ColorBarPaint(QPainter& canvas) = 0;
    // A press on the bar, or a drag with the left button, at y clamped to the bar.
    virtual void BarStep(float y) = 0;
};
// The picker with its ring and the luminance bar with its arrow, placed on a page at the owner's
// places and wired to its handlers.
struct TPickerParts {
    TControl* Picker { nullptr };
    TImage* Marker { nullptr };
    TControl* Bar { nullptr };
    TImage* Indicator { nullptr };
};
TPickerParts BuildPickerParts(QWidget* page, IPickerOwner& owner, QPointF pickerAt, QPointF barAt, QPointF indicatorAt);

// What both owners' handlers of the custom page do alike.
// The picker's picture drawn over the whole picker.
void PaintPicker(QPainter& canvas, const TControl& picker, const QImage& picture);
// The hue and saturation a press picks, or none for a press outside the picker.
std::optional<QPoint> PickerPress(const TControl& picker, float x, float y, int level);
// The hue and saturation a drag picks, clamped to the picker, or none without the left button.
std::optional<QPoint> PickerDrag(const TControl& picker, TShiftState shift, float x, float y, int level);
// A new block size: the picture is made again and picker and bar redrawn; false when the size is
// the same or below 1 (which would divide by zero in every step).
bool ChangeLevel(int& level, QImage& picture, int value, TControl& picker, TControl& bar);
// Swipes across the pages through the shared gesture recogniser, and the wheel.
void PagesMouseDown(Qt::MouseButton button, float x, float y);
void PagesMouseMove(TShiftState shift, float x, float y);
void PagesMouseUp(TTabControl& pages, float x, float y);
void PagesWheel(TTabControl& pages, int wheelDelta);
} // namespace colorframe

class TColorSelectorFrm : public QWidget, private colorframe::IPickerOwner {
public:
    static constexpr int PreviousColorSlots = 6;

    // 328 x 396, on the custom page, opaque black, the alpha bar offered.
    explicit TColorSelectorFrm(QWidget* AOwner = nullptr);
    ~TColorSelectorFrm() override;

    // The current alpha colour (0xAARRGGBB); a new value updates every part and fires OnChanged.
    std::uint32_t Color() const { return FColor; }
    void SetColor(std::uint32_t Value);
    // The current colour as a stored RGB colour (0x00BBGGRR), without its alpha; setting it makes
    // the colour opaque and puts the alpha bar to 1.
    std::uint32_t SelColor() const;
    void SetSelColor(std::uint32_t Value);
    bool UseAlpha() const { return FUseAlpha; }
    void SetUseAlpha(bool Value);
    // The block size of the picker and the bar, 1 in this frame.
    int Level() const { return FSize; }

    // The previously chosen colours, shared by every frame for the life of the program: six
    // slots, all opaque black at first, filled in order and then shifted, the oldest dropped.
    static bool CheckForExists(std::uint32_t c);
    static void AddSelectedColor(std::uint32_t c);
    static const std::array<std::uint32_t, PreviousColorSlots>& PreviousColors();
    static int PreviousColorCount();
    // Shows the shared list in the six rectangles.
    void UpdatePreviousColors();

    // A level radio button was switched: with checked, the picker and bar take block size tag.
    void opLevel01Change(bool checked, int tag);

    std::function<void(TColorSelectorFrm* sender)> OnChanged;
    // The swatch was clicked; fires 16 ms after the click, so the owner acts once it is over.
    std::function<void(TColorSelectorFrm* sender)> OnMoreColors;

    // The form's components.
    colorframe::TTabControl* TabControl1() const { return FTabControl1; }
    QWidget* tabStandard() const { return FTabStandard; }
    QWidget* tabCustom() const { return FTabCustom; }
    TAdvPanel* AdvPanel1() const { return FAdvPanel1; }
    TAdvPanel* AdvPanel2() const { return FAdvPanel2; }
    TColorTable* ColorTable1() const { return FColorTable1; }
    colorframe::TLabel* Label8() const { return FLabel8; }
    TControl* ColorPicker() const { return FColorPicker; }
    colorframe::TImage* imgPick() const { return FImgPick; }
    TControl* ColorBar() const { return FColorBar; }
    colorframe::TImage* Indicator() const { return FIndicator; }
    colorframe::TLabel* lbAlpha() const { return FLbAlpha; }
    TOrvAlphaTrackBar* AlphaTrackBar1() const { return FAlphaTrackBar1; }
    colorframe::TColorBox* colorNew() const { return FColorNew; }
    // A plain widget, so presses between the six rectangles reach the tab control.
    QWidget* ltPrevious() const { return FLtPrevious; }
    // Prev1 ... Prev6 for index 0 ... 5.
    TAdvPanel* Prev(int index) const;
    TTimer* timeWait() const { return FTimeWait; }
    // The picker's picture, 256 x 256.
    const QImage& ColorBm() const { return FColorBm; }

private:
    void BuildForm();
    void UpdateStep();
    void PickerStep(int h, int l, int s);
    void BarStep(float y) override;
    void LevelStep(int v);
    int AlphaByte() const;

    // Handlers of the form.
    void ColorPickerPaint(QPainter& canvas) override;
    void ColorPickerMouseDown(float X, float Y) override;
    void ColorPickerMouseMove(TShiftState Shift, float X, float Y) override;
    void ColorBarPaint(QPainter& canvas) override;
    void AlphaTrackBar1Change();
    void TabControl1MouseDown(Qt::MouseButton Button, float X, float Y);
    void TabControl1MouseMove(TShiftState Shift, float X, float Y);
    void TabControl1MouseUp(float X, float Y);
    void TabControl1MouseWheel(int WheelDelta, bool& Handled);

    void resizeEvent(QResizeEvent* event) override;

    colorframe::TTabControl* FTabControl1 { nullptr };
    QWidget* FTabStandard { nullptr };
    QWidget* FTabCustom { nullptr };
    TAdvPanel* FAdvPanel1 { nullptr };
    TAdvPanel* FAdvPanel2 { nullptr };
    TColorTable* FColorTable1 { nullptr };
    colorframe::TLabel* FLabel8 { nullptr };
    TControl* FColorPicker { nullptr };
    colorframe::TImage* FImgPick { nullptr };
    TControl* FColorBar { nullptr };
    colorframe::TImage* FIndicator { nullptr };
    colorframe::TLabel* FLbAlpha { nullptr };
    TOrvAlphaTrackBar* FAlphaTrackBar1 { nullptr };
    colorframe::TColorBox* FColorNew { nullptr };
    QWidget* FLtPrevious { nullptr };
    std::array<TAdvPanel*, PreviousColorSlots> FPrev {};
    TTimer* FTimeWait { nullptr };

    QImage FColorBm;
    std::uint32_t FColor { 0xFF000000 };
    int FSize { 1 };
    bool FUseAlpha { true };
};
