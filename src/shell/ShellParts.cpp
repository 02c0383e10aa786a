#include "shell/ShellParts.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "platform/FontMapping.h"

#include <QLabel>

TAdvPanel* NewShellPanel(QWidget* parent, std::uint32_t fill)
{
    return NewFlatPanel(parent, fill);
}

QLabel* NewShellLabel(QWidget* parent, const QString& text, const char16_t* family, int pixels, QColor colour, bool bold)
{
    return NewFormLabel(parent, text, QStringView(family), pixels, colour, bold);
}

TDexButton* NewGlyphButton(QWidget* parent, TOrvResourceFile& pack, int AID)
{
    auto* button = new TDexButton(parent);
    LoadButtonGlyph(*button, pack, AID);
    button->SetBounds(0, 0, std::max(1, button->Image()->Width()), std::max(1, button->Image()->Height()));
    return button;
}

TDexButton* NewTextButton(QWidget* parent, const QString& text, int pixels, std::uint32_t textColor, bool bold,
    std::uint32_t tint)
{
    auto* button = new TDexButton(parent);
    button->SetText(text);
    button->SetTextSettings({ MapFontFamily(u"Segoe UI"), float(pixels), bold, false });
    TDexButtonColorSettings* c = button->Colors();
    c->SetTextNormal(textColor);
    c->SetTextHot(textColor);
    c->SetTextPressed(textColor);
    c->SetHighlightColor(tint);
    c->SetHighOutlineColor(tint);
    button->SetOutline(false);
    return button;
}

TFxLabel* NewFormatLabel(QWidget* parent, const QString& text, const char16_t* family, int pixels, std::uint32_t colour)
{
    auto* label = new TFxLabel(parent);
    QFont font(MapFontFamily(QStringView(family)));
    font.setPixelSize(pixels);
    label->SetFont(font);
    label->SetFontColor(colour);
    label->SetText(text);
    return label;
}
