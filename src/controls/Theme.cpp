/*
 * Turns the roles of the theme header into ready buttons and fonts. Each maker creates a
 * TDexButton under the given parent, which owns it in the usual Qt way, applies text, colours and
 * glyph, and returns it for the caller to place and connect. Theme colours pass through Stored()
 * on the way, because the buttons take blue in the high byte. The bar button is the text button's
 * maker with a new font and a glyph added.
 */
#include "controls/Theme.h"

#include "controls/DEXImage.h"
#include "controls/FormParts.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "platform/FontMapping.h"

#include <algorithm>

namespace theme {

TButtonTextSettings TThemeFont::Button() const
{
    return { MapFontFamily(QStringView(Family)), Pixels, Bold, false };
}

QFont TThemeFont::Font() const
{
    QFont font(MapFontFamily(QStringView(Family)));
    // Qt takes whole pixels here, so a size of 12.5 becomes 12, while Button() passes the fraction
    // on.
    font.setPixelSize(int(Pixels));
    font.setBold(Bold);
    return font;
}

} // namespace theme

TDexButton* NewPillButton(QWidget* parent, const QString& name, const QString& caption, const theme::TPillLook& look)
{
    auto* b = new TDexButton(parent);
    if (!name.isEmpty())
        b->setObjectName(name);
    b->SetText(caption);
    b->SetTextSettings(look.Font.Button());
    b->SetFill(true);
    b->SetOutline(look.Outlined);
    b->SetXRadius(look.Radius);
    b->SetYRadius(look.Radius);
    TDexButtonColorSettings* c = b->Colors();
    // Stored() swaps red and blue: the accent 0xF7931E goes in as 0x1E93F7.
    c->SetBackColor(look.Fill.Stored());
    c->SetHighlightColor(look.Down.Stored());
    c->SetHighOutlineColor(look.Down.Stored());
    if (look.Outlined)
        c->SetOutlineColor(look.Outline.Stored());
    const std::uint32_t ink = look.Ink.Stored();
    c->SetTextNormal(ink);
    c->SetTextHot(ink);
    // InkPressed defaults to the look's Ink, so the caption changes when pressed just for looks
    // that name another, such as SettingsTabPill.
    c->SetTextPressed(look.InkPressed.Stored());
    c->SetTextDisabled(look.InkDisabled.Stored());
    b->SetHotTrack(false);
    b->SetGlyphLayout(look.Layout);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

TDexButton* NewGlyphButton(QWidget* parent, TOrvResourceFile& pack, int AID)
{
    auto* button = new TDexButton(parent);
    LoadButtonGlyph(*button, pack, AID);
    // An empty picture still gives a button of 1 by 1, never one without area.
    button->SetBounds(0, 0, std::max(1, button->Image()->Width()), std::max(1, button->Image()->Height()));
    return button;
}

TDexButton* NewGlyphButton(QWidget* parent, const QString& name, TOrvResourceFile* pack, int item, QSize size)
{
    auto* b = new TDexButton(parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->SetGlyphScale(2);
    b->resize(size);
    if (pack)
        LoadButtonGlyph(*b, *pack, item);
    return b;
}

TDexButton* NewRoundGlyphButton(QWidget* parent, TOrvResourceFile* pack, int AID, const QString& hint, float size)
{
    auto* b = new TDexButton(parent);
    b->SetBounds(0, 0, size, size);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->SetFill(true);
    b->SetOutline(false);
    // Half the side as radius turns the square into a circle: a size of 44 gets 22.
    b->SetXRadius(size / 2);
    b->SetYRadius(size / 2);
    // Both disc constants are already in stored order with an opaque alpha, so they skip Stored().
    b->Colors()->SetBackColor(theme::RoundButtonFace);
    b->Colors()->SetHighlightColor(theme::RoundButtonHigh);
    b->SetHotTrack(true);
    b->setCursor(Qt::PointingHandCursor);
    // Drawn as a face with the glyph (or the text) on it, never as a bare picture.
    b->SetGlyphLayout(TPicButtonLayout::blLeft);
    if (pack) {
        if (const std::unique_ptr<TDibObject> dib = pack->GetDibObject(AID); dib && !dib->IsEmpty()) {
            auto* glyph = new TDEXImage(b);
            glyph->SetScale(2);
            glyph->AssignDib(dib.get());
            b->SetImage(glyph);
            b->SetGlyphCount(1);
        }
    }
    return b;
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

TDexButton* NewBarButton(QWidget* parent, const QString& name, const QString& caption, const theme::TThemeFont& font,
    theme::TThemeColor ink, TOrvResourceFile* pack, int item, QSize size)
{
    TDexButton* b = NewTextButton(parent, caption, int(font.Pixels), ink.Stored(), font.Bold);
    b->setObjectName(name);
    // Must follow NewTextButton, which sets Segoe UI at a whole pixel size; this puts the role's
    // own family and exact size in its place.
    b->SetTextSettings(font.Button());
    b->SetGlyphScale(2);
    if (pack)
        LoadButtonGlyph(*b, *pack, item);
    b->resize(size);
    return b;
}
