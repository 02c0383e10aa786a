/*
 * Builds labels and panels with font, colour and corners already set, leaving their placement to
 * the caller.
 */
#include "modules/words/VocPageParts.h"

#include "controls/AdvPanel.h"
#include "controls/DFLabel.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"

TFxLabel* NewPageLabel(QWidget* AParent, const QString& AFamily, float APoints, std::uint32_t AColor, const QString& AText)
{
    auto* l = new TFxLabel(AParent);
    // As the program's other labels: twice the pixels only on a dense screen.
    l->SetSurfaceScale(LabelScale());
    QFont f(AFamily);
    // Takes the size as a float, so a fractional point size is kept.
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
    // Equal radii make each corner a circular arc, not an ellipse.
    p->SetXRadius(ARadius);
    p->SetYRadius(ARadius);
    return p;
}
