#include "modules/words/VocPageParts.h"

#include "controls/AdvPanel.h"
#include "controls/DFLabel.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"

TDexButton* NewCaptionButton(QWidget* AParent, const QString& AText, std::uint32_t AFaceRgb, float APoints)
{
    auto* b = new TDexButton(AParent);
    b->SetText(AText);
    TButtonTextSettings text = b->TextSettings();
    text.Size = APoints;
    text.Bold = true;
    b->SetTextSettings(text);
    TDexButtonColorSettings& c = *b->Colors();
    const std::uint32_t face = StoredColor(AFaceRgb);
    c.SetBackColor(face);
    c.SetOutlineColor(face);
    c.SetHighlightColor(StoredColor(0x203040));
    c.SetHighOutlineColor(StoredColor(0x203040));
    c.SetTextNormal(0xFFFFFF);
    c.SetTextPressed(0xFFFFFF);
    c.SetTextHot(0xFFFFFF);
    c.SetTextDisabled(0xFFFFFF);
    b->SetFill(true);
    b->SetOutline(false);
    b->SetXRadius(5);
    b->SetYRadius(5);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

TFxLabel* NewPageLabel(QWidget* AParent, const QString& AFamily, float APoints, std::uint32_t AColor, const QString& AText)
{
    auto* l = new TFxLabel(AParent);
    // As the program's other labels: twice the pixels only on a dense screen.
    l->SetSurfaceScale(LabelScale());
    QFont f(AFamily);
    f.setPointSizeF(APoints);
    l->SetFont(f);
    l->SetFontColor(AColor);
    l->SetWordWrap(false);
    l->SetText(AText);
    return l;
}

TAdvPanel* NewRoundPanel(QWidget* AParent, std::uint32_t AFill, float ARadius)
{
    TAdvPanel* p = NewFlatPanel(AParent, AFill);
    p->SetXRadius(ARadius);
    p->SetYRadius(ARadius);
    return p;
}
