// The start screen's two arrangements: columns side by side that scroll sideways on a wide
// screen, rows that scroll down on a tall one.
#include "shell/StartFrm.h"

#include "controls/AdvPanel.h"
#include "shell/TaskRegistry.h"

#include <QScrollArea>

namespace {

// The panels' preferred heights.
constexpr float kTagGrammar = 315;
constexpr float kTagVocabulary = 158;
constexpr float kTagSpeaking = 312;
constexpr float kTagReading = 185;
constexpr float kTagWriting = 205;
constexpr float kTagTest = 240;

} // namespace

void TKyStartFrm::ContainerResize()
{
    if (height() > width())
        ArrangePortrait();
    else
        ArrangeLandscape();
}

void TKyStartFrm::ArrangeLandscape()
{
    FArrangeOrient = 0;
    if (FListenings)
        FListenings->ArrangeOrient(FArrangeOrient);
    const float H = float(height());
    float a, b;
    if (H > 632) {
        a = 600;
        b = (H - 600) / 2;
    } else {
        a = std::max(490.0f, H - 32);
        b = 16;
    }
    panInstructions->SetBounds(16, b, 250, a + 8);
    const float f = (a - kTagGrammar - kTagVocabulary - 8) / 2;
    panGrammar->SetBounds(274, b, 240, kTagGrammar + f);
    panVocabulary->SetBounds(274, b + panGrammar->Height() + 8, 240, kTagVocabulary + f + 8);
    panListenings->SetBounds(522, b, 348, a + 8);
    float x = 522 + panListenings->Width() + 8;
    // A column is re-placed only when its two panels fit; otherwise they keep their bounds.
    if (a > kTagSpeaking + kTagReading + 8) {
        const float h = (a - kTagSpeaking - kTagReading - 8) / 2;
        panSpeaking->SetBounds(x, b, 240, kTagSpeaking + h);
        panReading->SetBounds(x, b + panSpeaking->Height() + 8, 240, kTagReading + h + 8);
    }
    x += 248;
    if (a > kTagWriting + kTagTest + 8) {
        const float h = (a - kTagWriting - kTagTest - 8) / 2;
        panWriting->SetBounds(x, b, 240, kTagWriting + h);
        panTestYourself->SetBounds(x, b + panWriting->Height() + 8, 240, kTagTest + h + 8);
    }
    x += 248;
    panTools->SetBounds(x, b, 248, a + 8);
    ltTools1->move(10, ltTools1->y());
    ltTools2->move(10, ltTools1->geometry().bottom() + 1 + 8);
    ltSpace->setGeometry(int(x + 248), int(b + panTools->Height() + 8), 16, 16);
    FinishArrangement(true, a > H);
}

void TKyStartFrm::ArrangePortrait()
{
    FArrangeOrient = 1;
    if (FListenings)
        FListenings->ArrangeOrient(FArrangeOrient);
    const float W = float(width());
    float a, b;
    if (W > 700) {
        a = 700;
        b = (W - 700) / 2;
    } else {
        a = std::max(500.0f, W - 32);
        b = 16;
    }
    const float e = a - 248;
    panGrammar->SetBounds(b + e + 8, 16, 240, kTagGrammar);
    panVocabulary->SetBounds(b + e + 8, 16 + panGrammar->Height() + 8, 240, kTagVocabulary);
    panInstructions->SetBounds(b, 16, e, panGrammar->Height() + panVocabulary->Height() + 8);
    float y = 16 + panInstructions->Height() + 8;
    panListenings->SetBounds(b, y, a, 300);
    y += panListenings->Height() + 8;
    const float l = (a - 8) / 2;
    // Both rows take the speaking panel's and the test panel's preferred heights.
    panSpeaking->SetBounds(b, y, l, kTagSpeaking);
    panReading->SetBounds(b + l + 8, y, l, kTagSpeaking);
    y += kTagSpeaking + 8;
    panWriting->SetBounds(b, y, l, kTagTest);
    panTestYourself->SetBounds(b + l + 8, y, l, kTagTest);
    y += kTagTest + 8;
    panTools->SetBounds(b, y, a, 280);
    ltTools1->move(int(std::lround((a - 2 * ltTools1->width() - 40) / 2)), ltTools1->y());
    ltTools2->move(ltTools1->x() + ltTools1->width() + 40, ltTools1->y());
    ltSpace->setGeometry(int(b), int(y + panTools->Height() + 8), 16, 16);
    FinishArrangement(a > W, true);
}

// The scroll box's content reaches to the last panel and the space after it.
void TKyStartFrm::FinishArrangement(bool horizontal, bool vertical)
{
    QRect extent;
    for (QWidget* child : FContent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        extent = extent.united(child->geometry());
    FContent->resize(std::max(extent.right() + 1, 1), std::max(extent.bottom() + 1, 1));
    FContainer->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    FContainer->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}
