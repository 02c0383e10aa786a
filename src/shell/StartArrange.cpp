// The start screen's two arrangements: columns side by side where the screen is wide enough for
// all of them, rows that scroll down on a tall or a narrower screen.
#include "shell/StartFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DexPicture.h"
#include "shell/TaskRegistry.h"

#include <QScrollArea>

namespace {

// The panels' preferred heights; a panel whose texts need more at its width takes that.
constexpr float kTagGrammar = 315;
constexpr float kTagVocabulary = 158;
constexpr float kTagSpeaking = 312;
constexpr float kTagReading = 185;
constexpr float kTagWriting = 205;
constexpr float kTagTest = 240;
// The columns from the instructions' left edge to the tools' right edge, and the margin left and
// right of them: 16, or as little as 6 where the screen is a little narrower than that.
constexpr float kColumnsWidth = 1606;
constexpr float kMargin = 16;
constexpr float kLeastMargin = 6;
// The columns grow with the screen's height, so that a tall window is not left half empty, but
// no taller than this: beyond it the panels would be mostly empty.
constexpr float kTallestColumn = 800;
constexpr float kShortestColumn = 490;
// The vertical scroll bar's thickness (the program's thin bar).
constexpr int kBarThickness = 8;

} // namespace

void TKyStartFrm::ContainerResize()
{
    // Columns that do not fit beside each other flow into the rows instead of hiding behind a
    // sideways scroll.
    if (height() > width() || !ColumnsFit())
        ArrangePortrait();
    else
        ArrangeLandscape();
}

// The height a panel needs at width w: its preferred height, or the bottom of its controls.
float TKyStartFrm::FitHeight(TAdvPanel* panel, float tag, float w)
{
    panel->SetBounds(panel->Position().x(), panel->Position().y(), w, tag);
    LayoutPanel(panel);
    int bottom = 0;
    for (const QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The writing panel's picture is anchored to the bottom and shrinks with the room.
        if (!child->isHidden() && !dynamic_cast<const TDexPicture*>(child))
            bottom = std::max(bottom, child->geometry().bottom() + 1);
    }
    return std::max(tag, float(bottom) + 10);
}

float TKyStartFrm::ColumnHeight()
{
    const float least = std::max({ kShortestColumn,
        FitHeight(panGrammar, kTagGrammar, 240) + FitHeight(panVocabulary, kTagVocabulary, 240) + 8,
        FitHeight(panSpeaking, kTagSpeaking, 240) + FitHeight(panReading, kTagReading, 240) + 8,
        FitHeight(panWriting, kTagWriting, 240) + FitHeight(panTestYourself, kTagTest, 240) + 8 });
    return std::max(least, std::min(float(height()) - 32, kTallestColumn));
}

bool TKyStartFrm::ColumnsFit()
{
    const float a = ColumnHeight();
    const float bar = a + 32 > float(height()) ? kBarThickness : 0;
    return float(width()) - bar >= kColumnsWidth + 2 * kLeastMargin;
}

void TKyStartFrm::ArrangeLandscape()
{
    FArrangeOrient = 0;
    if (FListenings)
        FListenings->ArrangeOrient(FArrangeOrient);
    const float H = float(height());
    // The column height a and top b: the columns fill the height up to their tallest, centred
    // below that; a shorter screen scrolls down to their feet.
    const float a = ColumnHeight();
    const float b = a + 32 >= H ? 16 : (H - a) / 2;
    const bool vertical = a + 32 > H;
    const float room = float(width()) - (vertical ? kBarThickness : 0);
    const float x0 = std::min(kMargin, (room - kColumnsWidth) / 2);
    panInstructions->SetBounds(x0, b, 250, a + 8);
    const float g = FitHeight(panGrammar, kTagGrammar, 240);
    const float v = FitHeight(panVocabulary, kTagVocabulary, 240);
    const float f = (a - g - v - 8) / 2;
    panGrammar->SetBounds(x0 + 258, b, 240, g + f);
    panVocabulary->SetBounds(x0 + 258, b + panGrammar->Height() + 8, 240, v + f + 8);
    panListenings->SetBounds(x0 + 506, b, 348, a + 8);
    float x = x0 + 506 + panListenings->Width() + 8;
    // Each pair shares its column's height beyond what its panels need.
    const auto pair = [&](TAdvPanel* upper, float upperTag, TAdvPanel* lower, float lowerTag) {
        const float u = FitHeight(upper, upperTag, 240);
        const float l = FitHeight(lower, lowerTag, 240);
        const float h = (a - u - l - 8) / 2;
        upper->SetBounds(x, b, 240, u + h);
        lower->SetBounds(x, b + upper->Height() + 8, 240, l + h + 8);
    };
    pair(panSpeaking, kTagSpeaking, panReading, kTagReading);
    x += 248;
    pair(panWriting, kTagWriting, panTestYourself, kTagTest);
    x += 248;
    panTools->SetBounds(x, b, 248, a + 8);
    ltTools1->move(10, ltTools1->y());
    ltTools2->move(10, ltTools1->geometry().bottom() + 1 + 8);
    // Below the tools, so that the box reaches past the last panel's foot.
    ltSpace->setGeometry(int(x), int(b + panTools->Height() + 8), 16, 16);
    FinishArrangement(false, vertical);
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
    panGrammar->SetBounds(b + e + 8, 16, 240, FitHeight(panGrammar, kTagGrammar, 240));
    panVocabulary->SetBounds(b + e + 8, 16 + panGrammar->Height() + 8, 240, FitHeight(panVocabulary, kTagVocabulary, 240));
    panInstructions->SetBounds(b, 16, e, panGrammar->Height() + panVocabulary->Height() + 8);
    float y = 16 + panInstructions->Height() + 8;
    panListenings->SetBounds(b, y, a, 300);
    y += panListenings->Height() + 8;
    const float l = (a - 8) / 2;
    // Both panels of a row take the taller one's height: the speaking panel's, the test panel's,
    // unless a text needs more.
    const float speaking = std::max(FitHeight(panSpeaking, kTagSpeaking, l), FitHeight(panReading, kTagSpeaking, l));
    panSpeaking->SetBounds(b, y, l, speaking);
    panReading->SetBounds(b + l + 8, y, l, speaking);
    y += speaking + 8;
    const float test = std::max(FitHeight(panWriting, kTagTest, l), FitHeight(panTestYourself, kTagTest, l));
    panWriting->SetBounds(b, y, l, test);
    panTestYourself->SetBounds(b + l + 8, y, l, test);
    y += test + 8;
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
