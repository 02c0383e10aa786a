#include "controls/DialogLook.h"

#include "controls/AdvPanel.h"
#include "controls/AdvSpinBox.h"
#include "controls/DFLabel.h"
#include "controls/DexButton.h"
#include "controls/DibEditShared.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/OrvComboColorBox.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"

#include <QLineEdit>

namespace dialoglook {

namespace {


QFont DialogFont(float size)
{
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSizeF(size);
    return font;
}

} // namespace

TAdvPanel* MakePanel(QWidget* parent, std::uint32_t fill, QRectF bounds, TSides outlineSides, std::uint32_t outline)
{
    TAdvPanel* panel = NewFlatPanel(parent, fill);
    if (outlineSides) {
        TPanelStroke stroke;
        stroke.Kind = TBrushKind::Solid;
        stroke.Color = outline;
        panel->SetStroke(stroke);
        panel->SetSides(outlineSides);
    }
    panel->SetBounds(bounds);
    return panel;
}

TAdvPanel* MakeFrame(QWidget* form, const QString& title, float width, float height, TFxLabel** titleLabel)
{
    // Without hit testing a panel is deaf to the mouse with all its children, so the form's
    // parts are the ground's siblings above it.
    auto* ground = MakePanel(form, FormFill, QRectF(0, 0, width, height));
    ground->SetHitTest(false);
    auto* bar = MakePanel(form, BarFill, QRectF(0, 0, width, TitleHeight));
    bar->SetHitTest(false);
    auto* caption = MakeCaption(bar, title, QRectF(0, 0, width, TitleHeight), 16);
    caption->SetTextAlign(TTextAlign::Center);
    if (titleLabel)
        *titleLabel = caption;
    return MakePanel(form, BarFill, QRectF(0, height - ButtonStripHeight, width, ButtonStripHeight));
}

TOrvComboColorBox* MakeColorBox(QWidget* parent, QRectF bounds)
{
    auto* box = new TOrvComboColorBox(parent);
    box->SetUseAlpha(false);
    box->SetXRadius(4);
    box->SetYRadius(4);
    box->SetBounds(bounds);
    return box;
}

TFxLabel* MakeCaption(QWidget* parent, const QString& text, QRectF bounds, float size)
{
    auto* label = new TFxLabel(parent);
    label->SetBounds(bounds);
    label->SetFont(DialogFont(size));
    label->SetFontColor(CaptionColor);
    label->SetWordWrap(false);
    label->SetText(text);
    return label;
}

TDFLabel* MakeValueLabel(QWidget* parent, QRectF bounds)
{
    auto* label = new TDFLabel(parent);
    label->SetBounds(bounds);
    label->SetFont(DialogFont(12.1f));
    label->SetFontColor(FieldTextColor);
    label->SetWordWrap(false);
    return label;
}

namespace {

void StyleButton(TDexButton& button)
{
    TButtonTextSettings text = button.TextSettings();
    text.Size = 14;
    button.SetTextSettings(text);
    // The default colours (black on white, drawn without a fill) vanish on the dark strip.
    TDexButtonColorSettings& c = *button.Colors();
    c.SetBackColor(theme::dialogs::ButtonFace.Stored());
    c.SetOutlineColor(theme::dialogs::ButtonOutline.Stored());
    c.SetHighlightColor(theme::dialogs::ButtonPressed.Stored());
    c.SetHighOutlineColor(theme::dialogs::ButtonPressed.Stored());
    c.SetTextNormal(CaptionColor);
    c.SetTextPressed(theme::TextOnDark.Stored());
    c.SetTextHot(theme::TextOnDark.Stored());
    button.SetFill(true);
    button.SetOutline(true);
    button.SetXRadius(4);
    button.SetYRadius(4);
}

} // namespace

TDexButton* MakeButton(QWidget* parent, const QString& text, QRectF bounds)
{
    auto* button = new TDexButton(parent);
    button->SetText(text);
    StyleButton(*button);
    button->SetBounds(bounds);
    return button;
}

TDexButton* MakeGroupButton(QWidget* parent, const QString& text, const QString& group, QRectF bounds)
{
    TDexButton* button = MakeButton(parent, text, bounds);
    TButtonTextSettings settings = button->TextSettings();
    settings.Size = 12;
    button->SetTextSettings(settings);
    button->SetStaysPressed(true);
    button->SetGroupName(group);
    return button;
}

void StyleField(TDibEditBase& edit)
{
    TPanelFill fill;
    fill.Color = FieldFill;
    edit.SetFill(fill);
    TPanelStroke stroke;
    stroke.Color = FieldOutline;
    edit.SetStroke(stroke);
    edit.SetXRadius(6);
    edit.SetYRadius(6);
    edit.SetTextColor(FieldTextColor);
    // The default prompt grey is lost on the dark field.
    edit.SetPromptColor(0xA0A0A0);
}

void StyleSpinBox(TAdvSpinBox& box)
{
    box.SetFill(QColor(0x2F, 0x2F, 0x2F));
    box.SetStroke(QPen(QBrush(QColor(0x62, 0x62, 0x62)), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    box.SetXRadius(3);
    box.SetYRadius(3);
    if (auto* edit = box.findChild<QLineEdit*>()) {
        QFont font = edit->font();
        font.setPixelSize(14);
        edit->setFont(font);
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Text, QColor(0xF5, 0xF5, 0xF5));
        edit->setPalette(pal);
    }
}

void StyleList(TOrvListControl& list)
{
    TPanelFill fill;
    fill.Color = FieldFill;
    list.SetFill(fill);
    list.SetFont(DialogFont(12));
    list.SetTextColor(FieldTextColor);
    list.SetShowNumber(false);
    list.SetShowLines(false);
    list.SetIndent(8);
    list.SetScrollbarColor(0x9A9A9A);
}

} // namespace dialoglook
