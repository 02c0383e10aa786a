/*
 * Builds the colour dialog and keeps its controls in step with one colour, FColor, held as
 * 0xAARRGGBB. The table, picker, luminance bar, alpha bar, number fields and hexadecimal text each
 * turn their input into FColor, and most then call RefreshStep, which writes the colour back to
 * the other controls. FUpdatingValues, NoUpdateValue and NoUpdateColor stop those writes from
 * coming back as new input. BuildForm must finish before FormCreate or any setter runs, since
 * these use the widgets it makes. The text conversions at the top also serve the hexadecimal
 * field.
 */
#include "controls/ColorEditor.h"

#include "controls/AdvPanel.h"
#include "controls/AdvSpinBox.h"
#include "controls/ColorCtrls.h"
#include "controls/ColorEditor_p.h"
#include "controls/ColorSelectorFrm.h"
#include "controls/DialogLook.h"
#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "controls/GestureRecognizer.h"
#include "foundation/GeneralTypes.h"
#include "platform/Rounding.h"
#include "platform/ui/ModalDialog.h"

#include <QComboBox>
#include <QPainter>

#include <algorithm>
#include <tuple>

using colorframe::RgbOf;
using colorframe::SplitColor;

namespace {

int Near(double v) { return RoundHalfEven(v); }

// Replaces the top byte and keeps the other three, so whatever alpha the colour came with is
// dropped. Alpha is clamped first: 0x00FF8000 with 300 gives 0xFFFF8000.
std::uint32_t WithAlpha(std::uint32_t color, int alpha)
{
    return (color & 0x00FFFFFFu) | (std::uint32_t(std::clamp(alpha, 0, 255)) << 24);
}

TPanelStroke NoStroke()
{
    TPanelStroke stroke;
    stroke.Kind = TBrushKind::None;
    return stroke;
}

TAdvPanel* MakePanel(QWidget* parent, std::uint32_t fill, const TPanelStroke& stroke)
{
    auto* panel = new TAdvPanel(parent);
    TPanelFill f;
    f.Color = fill;
    panel->SetFill(f);
    panel->SetStroke(stroke);
    return panel;
}

TFxLabel* MakeLabel(QWidget* parent, const QString& text, float size, QRectF bounds)
{
    return dialoglook::MakeCaption(parent, text, bounds, size);
}

// The field starts at x 63, four pixels right of the 59-pixel label column laid out in
// BuildLayout1. The limits 0 and 255 match the scale by which FieldsHSLColor divides.
TAdvSpinBox* MakeSpinBox(QWidget* parent, int y)
{
    auto* box = new TAdvSpinBox(parent);
    box->setGeometry(63, y, 85, 30);
    box->SetMin(0);
    box->SetMax(255);
    dialoglook::StyleSpinBox(*box);
    return box;
}

// Delphi-style integer text: "$" and up to 32 bits of hexadecimal digits, or a signed 32-bit
// decimal number taken as its bit pattern.
bool ParseNumber(QStringView text, std::uint32_t& value)
{
    // Hexadecimal branch: a "$" with nothing after it fails, and value is written only once the
    // whole text has been read.
    if (text.startsWith(u'$')) {
        text = text.mid(1);
        if (text.isEmpty())
            return false;
        std::uint64_t v = 0;
        for (QChar c : text) {
            int d = -1;
            if (c >= u'0' && c <= u'9')
                d = c.unicode() - u'0';
            else if (c >= u'A' && c <= u'F')
                d = c.unicode() - u'A' + 10;
            else if (c >= u'a' && c <= u'f')
                d = c.unicode() - u'a' + 10;
            if (d < 0)
                return false;
            v = v * 16 + std::uint64_t(d);
            // Checked after each digit, so v stays within 32 bits before the next multiplication
            // and the 64-bit sum cannot overflow however long the text is. Leading zeros are
            // harmless: "$00000000FF" gives 255.
            if (v > 0xFFFFFFFFull)
                return false;
        }
        value = std::uint32_t(v);
        return true;
    }
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok)
        return false;
    // The cast keeps the bit pattern, so "-1" becomes 0xFFFFFFFF. Decimal text above 2147483647
    // has already failed in toInt, although the same value written in hexadecimal is accepted.
    value = std::uint32_t(v);
    return true;
}

// A colour name (letters only, case-insensitive) after an optional prefix such as "cla".
bool NamedColor(QStringView text, QStringView prefix, QRgb& rgba)
{
    if (text.startsWith(prefix, Qt::CaseInsensitive))
        text = text.mid(prefix.size());
    // QColor::fromString also reads "#" notations. The letters-only test keeps those out, so text
    // with "#", "$" or digits falls through to ParseNumber and its own rules.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
        return false;
    const QColor color = QColor::fromString(text);
    if (!color.isValid())
        return false;
    rgba = color.rgba();
    return true;
}

} // namespace

// Tries a name first, then a number. A name comes back opaque, so "claRed" gives 0xFFFF0000,
// whereas digits are taken as they stand: "#FF0000" gives 0x00FF0000, with alpha 0.
bool StringToAlphaColor(QStringView text, std::uint32_t& color)
{
    text = text.trimmed();
    QRgb rgba = 0;
    if (NamedColor(text, u"cla", rgba)) {
        color = rgba;
        return true;
    }
    if (text.startsWith(u'#'))
        return ParseNumber(QString(u'$' + text.mid(1).toString()), color);
    return ParseNumber(text, color);
}

// The name branch drops the alpha and stores red in the low byte, so "clRed" gives 0x000000FF.
// Numbers are passed on unconverted and must already be in that order. "claRed" fails here,
// because removing "cl" leaves "aRed", which is no colour name.
bool StringToColor(QStringView text, std::uint32_t& color)
{
    text = text.trimmed();
    QRgb rgba = 0;
    if (NamedColor(text, u"cl", rgba)) {
        color = MakeRGBColor(qRed(rgba), qGreen(rgba), qBlue(rgba));
        return true;
    }
    return ParseNumber(text, color);
}

// The level buttons -------------------------------------------------------------------------

namespace coloreditor {

TLevelRadioButton::TLevelRadioButton(QWidget* parent, const QString& text, const QString& groupName, int tag)
    : TControl(parent)
    , FText(text)
    , FGroupName(groupName)
    , FTag(tag)
{
    SetCanFocus(true);
}

// Keeps at most one button checked among siblings with the same group name. The others are cleared
// before this one is set, so their OnChange calls come first and the newly checked button reports
// last. Setting the current state again reports nothing.
void TLevelRadioButton::SetIsChecked(bool value)
{
    if (value == FChecked)
        return;
    if (value && parentWidget()) {
        // The button has no meta-object of its own, so findChildren cannot tell it from a widget.
        for (QWidget* widget : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            auto* other = dynamic_cast<TLevelRadioButton*>(widget);
            if (other && other != this && other->FGroupName == FGroupName)
                other->SetChecked(false);
        }
    }
    SetChecked(value);
}

// Changes this button alone, without looking at its group, and calls OnChange for switching off as
// well as on. A handler therefore has to ask the sender for its state, as opLevel01Change does.
void TLevelRadioButton::SetChecked(bool value)
{
    if (value == FChecked)
        return;
    FChecked = value;
    update();
    if (OnChange)
        OnChange(this);
}

void TLevelRadioButton::Click()
{
    // A radio button is switched on by a click, never off.
    SetIsChecked(true);
    // The base click comes last, so whatever it triggers already sees the new checked state.
    TControl::Click();
}

void TLevelRadioButton::Paint(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring is at most 16 pixels wide and shrinks with a low button. At the 30-pixel height
    // used in BuildForm it spans y 7 to 23, the inner dot is 8 pixels wide and the text starts at
    // x 21.
    const double d = std::min(16.0, double(Height()) - 2);
    const QRectF ring(1, (Height() - d) / 2, d, d);
    painter.setPen(QPen(QColor(0xF5, 0xF5, 0xF5), 1.5));
    painter.setBrush(QColor(0x2F, 0x2F, 0x2F));
    painter.drawEllipse(ring);
    if (FChecked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xF5, 0xF5, 0xF5));
        painter.drawEllipse(ring.adjusted(4, 4, -4, -4));
    }
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(0xFE, 0xFF, 0xFF));
    painter.drawText(QRectF(ring.right() + 4, 0, Width() - ring.right() - 4, Height()),
        Qt::AlignLeft | Qt::AlignVCenter, FText);
}

} // namespace coloreditor

// Life ------------------------------------------------------------------------------------

TColorEditor::TColorEditor(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
              | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("ColorEditor"));
    BuildForm();
    FormCreate();
}

// The widget pointers own nothing; Qt deletes the widgets as children of the dialog.
TColorEditor::~TColorEditor() = default;

// Sets the starting state directly instead of through SetStep, which would return at once because
// FColor already holds opaque black.
void TColorEditor::FormCreate()
{
    FSize = 1;
    FColor = 0xFF000000;
    FColorOld->SetColor(0xFF000000);
    FColorNew->SetColor(0xFF000000);
    FColorBm = colorframe::PickerPicture(FSize);
    // The markers point at black from the first look on: the bar's dark end.
    colorframe::PlaceIndicator(*FIndicator, *FColorBar, 0, FSize);
    colorframe::PlacePickMarker(*FImgPick, 0, 0, FSize);
    NoUpdateValue = false;
    NoUpdateColor = false;
    FUpdatingValues = false;
}

// Creates the widgets in stacking order, since later siblings lie above earlier ones. Handlers are
// mostly attached after a control has its first value, so building does not run code that needs
// widgets still to come.
void TColorEditor::BuildForm()
{
    setFixedSize(540, 540);

    // Without hit testing the panel is deaf to the mouse with all its children, so the form's
    // parts are its siblings above it.
    auto* background = MakePanel(this, 0xFF3F3F3F, NoStroke());
    background->setObjectName(QStringLiteral("Background"));
    background->SetBounds(0, 0, 540, 540);
    background->SetHitTest(false);

    TPanelStroke topStroke;
    topStroke.Thickness = 2;
    auto* rectangle3 = MakePanel(this, 0x70000000, topStroke);
    rectangle3->SetSides(TSide::Top);
    rectangle3->SetBounds(0, 0, 540, 36);
    rectangle3->SetHitTest(false);
    auto* title = MakeLabel(rectangle3, QStringLiteral("~BSELECT COLOR~b"), 16, QRectF(0, 0, 540, 36));
    title->setObjectName(QStringLiteral("FxLabel1"));
    title->SetTextAlign(TTextAlign::Center);

    auto* advPanel3 = MakePanel(this, 0x70000000, NoStroke());
    advPanel3->setObjectName(QStringLiteral("AdvPanel3"));
    advPanel3->SetBounds(0, 540 - 57, 540, 57);

    auto* layout2 = new QWidget(this);
    // The middle area lies between the 36-pixel title strip and the 57-pixel button strip, which
    // leaves 447 pixels of height.
    layout2->setGeometry(0, 36, 540, 540 - 36 - 57);

    FTabControl1 = new colorframe::TTabControl(layout2);
    FTabControl1->SetBounds(8, 9, 364, 425);
    FTabControl1->OnMouseDown = [this](TControl*, Qt::MouseButton button, TShiftState, float x, float y) {
        TabControl1MouseDown(button, x, y);
    };
    FTabControl1->OnMouseMove = [this](TControl*, TShiftState shift, float x, float y) {
        TabControl1MouseMove(shift, x, y);
    };
    FTabControl1->OnMouseUp = [this](TControl*, Qt::MouseButton, TShiftState, float x, float y) {
        TabControl1MouseUp(x, y);
    };
    FTabControl1->OnMouseWheel = [this](TControl*, TShiftState, int delta, bool&) { TabControl1MouseWheel(delta); };

    FTabStandard = FTabControl1->AddTab(QStringLiteral("tabStandard"));
    FTabCustom = FTabControl1->AddTab(QStringLiteral("tabCustom"));
    // The page panels reach 2 past the page's sides and 1 past its bottom.
    const QSizeF page = FTabControl1->PageRect().size();
    for (QWidget* tab : { FTabStandard, FTabCustom }) {
        auto* panel = MakePanel(tab, 0xFF3F3F3F, NoStroke());
        panel->SetBounds(-2, 0, float(page.width() + 4), float(page.height() + 1));
        panel->SetHitTest(false);
    }

    // The standard page.
    FColorTable1 = new TColorTable(FTabStandard);
    FColorTable1->SetPosition(QPointF(3, 2));
    FColorTable1->SetCellSize(22);
    FColorTable1->SetColor(0xFF000000);
    FColorTable1->SetHighlightColor(0xFF000000);
    FColorTable1->OnClick = [this](TControl*) { ColorTable1Click(); };
    FCbStdColors = new QComboBox(FTabStandard);
    FCbStdColors->move(120, 296);
    for (const QString& name : QColor::colorNames())
        FCbStdColors->addItem(name, QVariant::fromValue(QColor::fromString(name).rgba()));
    // Qt selects the first entry when items are added to an empty combo box. Clearing that before
    // the connection is made keeps the first name from being taken as a choice.
    FCbStdColors->setCurrentIndex(-1);
    FCbStdColors->hide();
    QObject::connect(FCbStdColors, &QComboBox::currentIndexChanged, this, [this](int i) { cbStdColorsChange(i); });

    // The custom page.
    const colorframe::TPickerParts parts
        = colorframe::BuildPickerParts(FTabCustom, *this, QPointF(24, 12), QPointF(286, 12), QPointF(327, 12));
    std::tie(FColorPicker, FImgPick, FColorBar, FIndicator)
        = std::tie(parts.Picker, parts.Marker, parts.Bar, parts.Indicator);

    TPanelStroke groupStroke;
    groupStroke.Color = 0xFF626262;
    auto* groupBox1 = MakePanel(FTabCustom, 0, groupStroke);
    TPanelFill noFill;
    noFill.Kind = TBrushKind::None;
    groupBox1->SetFill(noFill);
    groupBox1->SetXRadius(3);
    groupBox1->SetYRadius(3);
    groupBox1->SetBounds(23, 277, 298, 73);
    MakeLabel(groupBox1, QStringLiteral("Level:"), 12.1f, QRectF(5, 3, 120, 20));
    // The tags are block sizes; opLevel01Change hands the checked one to LevelStep.
    static constexpr std::array<int, LevelCount> tags { 1, 2, 4, 8, 16 };
    for (int i = 0; i < LevelCount; ++i) {
        auto* radio = new coloreditor::TLevelRadioButton(
            groupBox1, QString::number(tags[std::size_t(i)]), QStringLiteral("grLevel"), tags[std::size_t(i)]);
        radio->setObjectName(QStringLiteral("opLevel%1").arg(tags[std::size_t(i)], 2, 10, QLatin1Char('0')));
        // The buttons start at x 17, 73, 129, 185 and 241. The last ends at 291, inside the
        // 298-pixel group.
        radio->SetBounds(float(17 + 56 * i), 33, 50, 30);
        FLevels[std::size_t(i)] = radio;
    }
    // Checked before OnChange is attached, so LevelStep does not run here. FormCreate builds the
    // first picture itself.
    FLevels[0]->SetIsChecked(true);
    for (auto* radio : FLevels)
        radio->OnChange = [this](coloreditor::TLevelRadioButton* sender) { opLevel01Change(sender); };

    auto* layout1 = new QWidget(layout2);
    layout1->setGeometry(372, 9, 164, 426);
    BuildLayout1(layout1);

    FCmdOK = dialoglook::MakeButton(advPanel3, QStringLiteral("OK"), QRectF(347, 7, 89, 44));
    FCmdCancel = dialoglook::MakeButton(advPanel3, QStringLiteral("CANCEL"), QRectF(442, 7, 89, 44));
    FCmdOK->OnClick = [this](TControl*) { cmdOKClick(); };
    FCmdCancel->OnClick = [this](TControl*) { cmdCancelClick(); };

    FTabControl1->SetActiveTab(FTabStandard);
}

// Fills the right column: fields, alpha bar, swatches and the hexadecimal text. The table of rows
// names the member that receives each spin box, so a new row also needs a handler below.
void TColorEditor::BuildLayout1(QWidget* layout1)
{
    struct Row {
        const char16_t* label;
        int labelY;
        TAdvSpinBox* TColorEditor::* field;
        int fieldY;
    };
    const Row rows[] = {
        { u"Hue:", 7, &TColorEditor::FEdHue, 8 },
        { u"Sat:", 41, &TColorEditor::FEdSat, 41 },
        { u"Lum:", 74, &TColorEditor::FEdLum, 74 },
        { u"Red:", 116, &TColorEditor::FEdRed, 116 },
        { u"Green:", 148, &TColorEditor::FEdGreen, 149 },
        { u"Blue:", 181, &TColorEditor::FEdBlue, 182 },
        { u"Alpha:", 222, &TColorEditor::FEdAlpha, 223 },
    };
    for (const Row& row : rows) {
        // Right-aligned against the field, with room on the left for the free font's wider letters.
        auto* label = MakeLabel(layout1, QString::fromUtf16(row.label), 12.1f, QRectF(0, row.labelY, 59, 30));
        label->SetTextAlign(TTextAlign::Trailing);
        if (row.field == &TColorEditor::FEdAlpha)
            FLbAlpha = label;
        this->*row.field = MakeSpinBox(layout1, row.fieldY);
    }
    // Attached only after the loop, when all seven fields exist, because one handler reads several
    // of them.
    for (TAdvSpinBox* box : { FEdHue, FEdSat, FEdLum })
        box->OnChange = [this](TAdvSpinBox*) { edHueChangeTracking(); };
    for (TAdvSpinBox* box : { FEdRed, FEdGreen, FEdBlue })
        box->OnChange = [this](TAdvSpinBox*) { edRedChangeTracking(); };
    // The value is set before the handler is attached. The handler ends in RefreshStep, which uses
    // the alpha bar, swatches and text field created further down.
    FEdAlpha->SetValue(255);
    FEdAlpha->OnChangeTracking = [this](TAdvSpinBox*) { edAlphaChangeTracking(); };

    FAlphaTrackBar1 = new TOrvAlphaTrackBar(layout1);
    FAlphaTrackBar1->SetOrientation(TOrientation::Horizontal);
    FAlphaTrackBar1->SetBounds(16, 258, 132, 19);
    FAlphaTrackBar1->OnChange = [this](TControl*) { AlphaTrackBar1Change(); };

    FLtCurrent = new QWidget(layout1);
    FLtCurrent->setGeometry(0, 288, 164, 139);
    MakeLabel(FLtCurrent, QStringLiteral("Old"), 12.1f, QRectF(14, 2, 60, 22));
    MakeLabel(FLtCurrent, QStringLiteral("New"), 12.1f, QRectF(86, 2, 60, 22));
    FColorOld = new colorframe::TColorBox(FLtCurrent);
    FColorOld->SetBounds(14, 27, 66, 66);
    FColorNew = new colorframe::TColorBox(FLtCurrent);
    FColorNew->SetBounds(88, 27, 66, 66);
    MakeLabel(FLtCurrent, QStringLiteral("Value:"), 12.1f, QRectF(10, 102, 52, 30));
    FEdValue = new TDibEdit(FLtCurrent);
    FEdValue->SetBounds(62, 102, 93, 30);
    FEdValue->SetFilterChar(QStringLiteral("0123456789ABCDEFabcdef"));
    dialoglook::StyleField(*FEdValue);
    FEdValue->OnChange = [this](TControl*) { edValueChangeTracking(); };
}

// Properties ------------------------------------------------------------------------------

void TColorEditor::SetSelColor(std::uint32_t Value)
{
    FColorOld->SetColor(Value);
    SetStep(Value);
    // Clearing the list lets the same name be chosen again later, as an unchanged index would give
    // no signal. The handler ignores -1, so the colour stays.
    FCbStdColors->setCurrentIndex(-1);
}

std::uint32_t TColorEditor::SelRGBColor() const { return RgbOf(FColor); }

// The value is converted to an opaque 0xAARRGGBB colour first, and that converted form is what the
// table is searched for. If it is found, the standard page opens with its index set; otherwise the
// custom page opens.
void TColorEditor::SetSelRGBColor(std::uint32_t Value)
{
    const std::uint32_t a = RGBToAlphaColor(Value);
    FColorOld->SetColor(a);
    SetStep(a);
    FCbStdColors->setCurrentIndex(-1);
    FAlphaTrackBar1->SetValue(1.0);
    const int index = FColorTable1->SearchColor(a);
    if (index >= 0) {
        FTabControl1->SetActiveTab(FTabStandard);
        FColorTable1->SetColorIndex(index);
    } else {
        FTabControl1->SetActiveTab(FTabCustom);
    }
}

// Also decides the format of the hexadecimal text and how it is read back, since both ask
// AlphaShown. When hidden, the swatch group moves from y 288 to the alpha field's 223. The hidden
// bar keeps its value, which the picker and number fields still use as alpha.
void TColorEditor::SetUseAlpha(bool Value)
{
    FLbAlpha->setVisible(Value);
    FEdAlpha->setVisible(Value);
    FAlphaTrackBar1->setVisible(Value);
    if (!Value)
        FLtCurrent->move(FLtCurrent->x(), FEdAlpha->y());
}

coloreditor::TLevelRadioButton* TColorEditor::opLevel(int index) const
{
    return index >= 0 && index < LevelCount ? FLevels[std::size_t(index)] : nullptr;
}

// Asks for the bar's own hidden state, not isVisible, which would be false until the dialog is on
// screen. ShowColorDialog sets the colour before that.
bool TColorEditor::AlphaShown() const { return !FAlphaTrackBar1->isHidden(); }

// Turns the bar's 0 to 1 into a byte: 0.5 gives 127.5, which rounds to 128. RefreshStep writes the
// byte back divided by 255, so a byte survives the round trip.
int TColorEditor::AlphaByte() const { return std::clamp(Near(FAlphaTrackBar1->Value() * 255.0), 0, 255); }

// Luminance is a parameter because BarStep has a new value that the luminance field does not show
// yet.
std::uint32_t TColorEditor::FieldsHSLColor(int l) const
{
    return WithAlpha(HSLtoRGB(float(FEdHue->Value() / 255.0), float(FEdSat->Value() / 255.0), l / 255.0f),
        AlphaByte());
}

// Steps -----------------------------------------------------------------------------------

void TColorEditor::SetStep(std::uint32_t c)
{
    // An equal colour leaves every control as it is, so the fields are not recomputed.
    if (c == FColor)
        return;
    FColor = c;
    RefreshStep();
}

// Writes FColor to the fields, bars, markers, new swatch and text. It does not change FColor, the
// old swatch or the page, so callers handle those themselves.
void TColorEditor::RefreshStep()
{
    // The old flag is restored at the end instead of being cleared, so a call made inside a
    // guarded section leaves the outer guard standing. Without the guard, a handler running after
    // the hue was written would mix the new hue with the old saturation.
    const bool updating = FUpdatingValues;
    FUpdatingValues = true;
    int h = 0;
    int l = 0;
    int s = 0;
    // The results come in the order hue, luminance, saturation, while HSLtoRGB takes saturation
    // before luminance.
    SplitColor(FColor, h, l, s);
    FEdHue->SetValue(h);
    FEdSat->SetValue(s);
    FEdLum->SetValue(l);
    FColorBar->update();
    FColorNew->SetColor(FColor);
    FEdRed->SetValue((FColor >> 16) & 0xFF);
    FEdGreen->SetValue((FColor >> 8) & 0xFF);
    FEdBlue->SetValue(FColor & 0xFF);
    FEdAlpha->SetValue(FColor >> 24);
    FAlphaTrackBar1->SetValue(double(FColor >> 24) / 255.0);
    colorframe::PlaceIndicator(*FIndicator, *FColorBar, l, FSize);
    colorframe::PlacePickMarker(*FImgPick, Near(FEdHue->Value()), Near(FEdSat->Value()), FSize);
    ValueStep();
    FUpdatingValues = updating;
}

// Takes hue, luminance and saturation from 0 to 255, clamped, and keeps the alpha of the bar.
// Moves that give the same colour end early, so a drag within one block does not refresh the form.
void TColorEditor::PickerStep(int h, int l, int s)
{
    h = std::clamp(h, 0, 255);
    l = std::clamp(l, 0, 255);
    s = std::clamp(s, 0, 255);
    const std::uint32_t c = WithAlpha(HSLtoRGB(h / 255.0f, s / 255.0f, l / 255.0f), AlphaByte());
    if (c == FColor)
        return;
    FColor = c;
    RefreshStep();
}

// Keeps the hue and saturation fields untouched instead of calling RefreshStep. At luminance 0 or
// 255 the colour is black or white, from which neither could be recovered; this way moving the bar
// back restores the tint.
void TColorEditor::BarStep(float y)
{
    const int l = colorframe::PickedLum(y, FSize);
    FColor = FieldsHSLColor(l);
    const bool updating = FUpdatingValues;
    FUpdatingValues = true;
    FEdRed->SetValue((FColor >> 16) & 0xFF);
    FEdGreen->SetValue((FColor >> 8) & 0xFF);
    FEdBlue->SetValue(FColor & 0xFF);
    FEdLum->SetValue(l);
    FUpdatingValues = updating;
    colorframe::PlaceIndicator(*FIndicator, *FColorBar, l, FSize);
    FColorNew->SetColor(FColor);
    ValueStep();
    FCbStdColors->setCurrentIndex(-1);
}

// Formats FColor for the text field. With alpha, half-transparent red reads "80FF0000"; without
// it, red reads "0000FF". NoUpdateValue is set while the user's own text is being applied, so that
// text is not rewritten during typing.
void TColorEditor::ValueStep()
{
    if (NoUpdateValue)
        return;
    // Makes edValueChangeTracking ignore the SetText below, which would otherwise be parsed as
    // user input and change the old swatch too.
    NoUpdateColor = true;
    // Shown with the alpha as AARRGGBB; without it as the stored RGB colour, blue first.
    const QString text = AlphaShown()
        ? QStringLiteral("%1").arg(FColor, 8, 16, QLatin1Char('0')).toUpper()
        : QStringLiteral("%1").arg(RgbOf(FColor), 6, 16, QLatin1Char('0')).toUpper();
    FEdValue->SetText(text);
    NoUpdateColor = false;
}

// Changes the block size and the picture built for it; FColor is not passed and stays as it is.
void TColorEditor::LevelStep(int v) { colorframe::ChangeLevel(FSize, FColorBm, v, *FColorPicker, *FColorBar); }

// Handlers --------------------------------------------------------------------------------

void TColorEditor::ColorPickerPaint(QPainter& canvas) { colorframe::PaintPicker(canvas, *FColorPicker, FColorBm); }

void TColorEditor::ColorPickerMouseDown(float X, float Y)
{
    if (const auto hs = colorframe::PickerPress(*FColorPicker, X, Y, FSize)) {
        // The picker gives hue in x and saturation in y. Luminance is fixed at 128, the middle, so
        // a pick replaces any luminance set before. A press without a result changes nothing.
        PickerStep(hs->x(), 128, hs->y());
        FCbStdColors->setCurrentIndex(-1);
    }
}

void TColorEditor::ColorPickerMouseMove(TShiftState Shift, float X, float Y)
{
    if (const auto hs = colorframe::PickerDrag(*FColorPicker, Shift, X, Y, FSize)) {
        PickerStep(hs->x(), 128, hs->y());
        FCbStdColors->setCurrentIndex(-1);
    }
}

void TColorEditor::ColorBarPaint(QPainter& canvas)
{
    colorframe::PaintLuminanceBar(canvas, FColorBar->Width(), FColor, FSize);
}

// FColor is updated before the alpha field, so if that field's handler runs, it stores the same
// alpha again.
void TColorEditor::AlphaTrackBar1Change()
{
    if (FUpdatingValues)
        return;
    const int alpha = AlphaByte();
    FColor = WithAlpha(FColor, alpha);
    FEdAlpha->SetValue(alpha);
    ValueStep();
    FColorNew->SetColor(FColor);
}

void TColorEditor::edAlphaChangeTracking()
{
    if (FUpdatingValues)
        return;
    // Reads the alpha from the field, because the bar still holds the old value until RefreshStep
    // moves it. The other field handlers take it from the bar.
    FColor = WithAlpha(FColor, Near(FEdAlpha->Value()));
    RefreshStep();
}

// Shared by hue, saturation and luminance. RefreshStep splits the resulting 8-bit colour again, so
// rounding can make the fields settle on slightly different numbers than those entered.
void TColorEditor::edHueChangeTracking()
{
    if (FUpdatingValues)
        return;
    FColor = FieldsHSLColor(Near(FEdLum->Value()));
    RefreshStep();
}

void TColorEditor::edRedChangeTracking()
{
    if (FUpdatingValues)
        return;
    const auto byte = [](const TAdvSpinBox* box) { return std::uint32_t(std::clamp(Near(box->Value()), 0, 255)); };
    // Packs the three fields under the bar's alpha: 255, 128 and 0 with the bar at 1 give
    // 0xFFFF8000.
    FColor = WithAlpha((byte(FEdRed) << 16) | (byte(FEdGreen) << 8) | byte(FEdBlue), AlphaByte());
    RefreshStep();
}

// Reads the typed text as hexadecimal by putting "$" in front, so names and decimal numbers do not
// occur here. With alpha shown, "80FF0000" is taken as 0xAARRGGBB; with alpha hidden, "0000FF" is
// red. An empty field or a value above 32 bits gives opaque black.
void TColorEditor::edValueChangeTracking()
{
    if (NoUpdateColor)
        return;
    NoUpdateValue = true;
    const QString text = QStringLiteral("$") + FEdValue->Text();
    std::uint32_t color = 0;
    if (AlphaShown() && StringToAlphaColor(text, color))
        SetSelColor(color);
    else if (!AlphaShown() && StringToColor(text, color))
        SetSelRGBColor(color);
    else
        SetSelRGBColor(0);
    NoUpdateValue = false;
}

void TColorEditor::ColorTable1Click()
{
    SetStep(FColorTable1->SelColor());
    FCbStdColors->setCurrentIndex(-1);
}

void TColorEditor::cbStdColorsChange(int index)
{
    // Index -1 comes from the places that clear the list after another control has set the colour.
    if (index >= 0)
        SetStep(FCbStdColors->itemData(index).toUInt());
}

void TColorEditor::opLevel01Change(coloreditor::TLevelRadioButton* sender)
{
    // Changing the level reports twice, first from the button switched off and then from the one
    // switched on; only the second rebuilds the picture.
    if (sender->IsChecked())
        LevelStep(sender->Tag());
}

void TColorEditor::TabControl1MouseDown(Qt::MouseButton Button, float X, float Y)
{
    colorframe::PagesMouseDown(Button, X, Y);
}

void TColorEditor::TabControl1MouseMove(TShiftState Shift, float X, float Y) { colorframe::PagesMouseMove(Shift, X, Y); }

void TColorEditor::TabControl1MouseUp(float X, float Y) { colorframe::PagesMouseUp(*FTabControl1, X, Y); }

// Unlike the frame, the dialog leaves the wheel event's Handled as it was.
void TColorEditor::TabControl1MouseWheel(int WheelDelta) { colorframe::PagesWheel(*FTabControl1, WheelDelta); }

void TColorEditor::cmdOKClick()
{
    // The callback runs while the dialog is still open, so it can read SelColor from the sender.
    // An empty function is skipped, as calling it would throw.
    if (FEvent)
        FEvent(this);
    done(ResultOK);
}

void TColorEditor::cmdCancelClick() { done(ResultCancel); }

// Opening ---------------------------------------------------------------------------------

void ShowColorDialog(std::uint32_t AColor, TColorDialogEvent OnResult, bool UseAlpha)
{
    auto* dialog = new TColorEditor(nullptr);
    dialog->SetOnEvent(std::move(OnResult));
    // Set before the colour, because the hexadecimal text written by SetSelColor depends on
    // whether alpha is shown.
    dialog->SetUseAlpha(UseAlpha);
    dialog->SetSelColor(AColor);
    // The result reaches the caller through OnEvent, on OK only; OpenModal frees the dialog.
    OpenModal(dialog, nullptr);
}
