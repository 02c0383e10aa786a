#include "modules/reading/ReadingParts.h"

#include "controls/DexButton.h"
#include "platform/FontMapping.h"

#include <QPainter>

namespace {

constexpr std::uint32_t kOrange = 0x1E93F7; // #F7931E
constexpr std::uint32_t kOrangeDown = 0x0F6FC9;
constexpr std::uint32_t kWhite = 0xFFFFFF;

} // namespace

TDexButton* NewPillButton(QWidget* parent, const QString& caption, std::uint32_t fill, std::uint32_t fillDown,
    std::uint32_t ink)
{
    auto* b = new TDexButton(parent);
    b->SetText(caption);
    b->SetTextSettings({ MapFontFamily(u"MyriadProCond"), 18.0f, true, false });
    b->SetFill(true);
    b->SetOutline(false);
    b->SetXRadius(6);
    b->SetYRadius(6);
    TDexButtonColorSettings* c = b->Colors();
    c->SetBackColor(fill);
    c->SetHighlightColor(fillDown);
    c->SetTextNormal(ink);
    c->SetTextHot(ink);
    c->SetTextPressed(ink);
    b->SetHotTrack(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

TDexButton* NewActionButton(QWidget* parent, const QString& caption)
{
    return NewPillButton(parent, caption, kOrange, kOrangeDown, kWhite);
}

QFont ReadingFont(QStringView family, int pixels, bool bold)
{
    QFont font(MapFontFamily(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void TPaintedBox::paintEvent(QPaintEvent*)
{
    if (!FPaint)
        return;
    QPainter p(this);
    FPaint(p, rect());
}
