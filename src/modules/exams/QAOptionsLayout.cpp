// Where the options page's parts go: two columns (sources beside options) when the page is wide,
// one above the other when it is narrow, in a box that scrolls when they are taller than the
// page; the START bar stays at the bottom.
#include "modules/exams/QAOptionsFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DFCheckbox.h"
#include "controls/DexButton.h"
#include "controls/DexSwitch.h"
#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "shell/SplashParts.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMargin = 20;
constexpr float kGap = 10;
constexpr float kPad = 14;
constexpr float kRadioHeight = 26;
constexpr float kButtonHeight = 32;
constexpr float kListHeight = 190;
// Below this width the columns stack.
constexpr float kTwoColumns = 700;
// Below this width the START buttons go under the hints.
constexpr float kOneRowBar = 600;

// Places a wrapped label at (x, y) in width w; the y below it.
float PlaceLabel(TFxLabel* label, float x, float y, float w)
{
    label->SetBounds(x, y, w, 20);
    label->SetHeight(std::max(20.0f, std::ceil(float(label->GetTextSize().height())) + 4));
    return y + label->Height();
}

template <class T>
T* Named(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// Radio boxes left to right, each as wide as its caption needs, wrapping to further rows; the y
// below them.
float PlaceRadios(std::initializer_list<TDFCheckbox*> boxes, float x, float y, float w)
{
    float cx = x;
    for (TDFCheckbox* box : boxes) {
        const float bw = std::max(70.0f, float(box->CalcTextSize(box->Text(), 400).width()) + 12);
        if (cx > x && cx + bw > x + w) {
            cx = x;
            y += kRadioHeight + 4;
        }
        box->SetBounds(cx, y, bw, kRadioHeight);
        cx += bw + kGap;
    }
    return y + kRadioHeight;
}

// The text saying what was chosen and the question after it; the y below them.
float PlaceHeadings(QWidget* layout, float w)
{
    float y = 0;
    if (auto* what = Named<TFxLabel>(layout, "what"))
        y = PlaceLabel(what, 0, y, w) + 6;
    return PlaceLabel(Named<TFxLabel>(layout, "ask"), 0, y, w) + 4;
}

// A "Select" button and its file box in one row.
float PlaceFileRow(TDexButton* button, TDibEdit* edit, float y, float w)
{
    button->SetBounds(0, y, 90, kButtonHeight);
    edit->SetBounds(100, y, std::max(40.0f, w - 100), kButtonHeight);
    return y + kButtonHeight;
}

void SetSize(QWidget* w, float width, float height)
{
    w->resize(int(std::ceil(width)), int(std::ceil(height)));
}

} // namespace

void TQAOptionsFrm::Resize()
{
    TControl::Resize();
    Arrange();
}

void TQAOptionsFrm::Arrange()
{
    const float w = Width();
    const float h = Height();
    if (w <= 0 || h <= 0)
        return;

    // The START bar.
    const bool oneRow = w >= kOneRowBar;
    const float buttonW = oneRow ? 150 : std::floor((w - 3 * kGap) / 2);
    const float hintW = oneRow ? w - 2 * buttonW - 4 * kGap - kMargin : w - 2 * kMargin;
    float hy = PlaceLabel(lbHintNormal, kMargin, 8, hintW);
    hy = PlaceLabel(lbHintFunny, kMargin, hy, hintW);
    const float barH = oneRow ? std::max(64.0f, hy + 8) : hy + 8 + 44 + 10;
    const float buttonY = oneRow ? (barH - 44) / 2 : hy + 6;
    cmdStartNormal->SetBounds(oneRow ? w - 2 * buttonW - 2 * kGap : kGap, buttonY, buttonW, 44);
    cmdStartFunny->SetBounds(oneRow ? w - buttonW - kGap : 2 * kGap + buttonW, buttonY, buttonW, 44);
    static_cast<TControl*>(ltStart)->SetBounds(0, h - barH, w, barH);

    // The content, laid out once at the full width and once more beside the scroll bar when it
    // is taller than the room above the bar.
    const float room = std::max(0.0f, h - barH);
    FContainer->setGeometry(0, 0, int(w), int(room));
    const auto layOut = [this](float cw) {
        float y = PlaceLabel(lbHeading, kMargin, kMargin - 6, cw - 2 * kMargin) + kGap - 2;
        const bool columns = cw >= kTwoColumns;
        const float leftW = columns ? std::clamp(cw * 0.42f, 260.0f, 380.0f) : cw - 2 * kMargin;
        const float rightX = columns ? kMargin + leftW + 2 * kGap : kMargin;
        const float rightW = columns ? cw - rightX - kMargin : cw - 2 * kMargin;

        const float innerW = leftW - 2 * kPad;
        float sy = PlaceLabel(lbSource, kPad, kPad - 2, innerW);
        sy = PlaceLabel(lbSourceVN, kPad, sy, innerW) + kGap - 4;
        for (int i = 0; i < 4; ++i) {
            auto* title = Named<TFxLabel>(Option[i], "title");
            auto* detail = Named<TFxLabel>(Option[i], "detail");
            const float ty = PlaceLabel(title, 12, 6, innerW - 24);
            const float ph = PlaceLabel(detail, 12, ty, innerW - 24) + 6;
            Option[i]->SetBounds(kPad, sy, innerW, ph);
            sy += ph + 3;
            if (i < 3)
                static_cast<TControl*>(Line[i])->SetBounds(kPad + 12, sy - 2, innerW - 24, 1);
        }
        sy += kPad - 7;
        static_cast<TControl*>(ltSources)->SetBounds(kMargin, y, leftW, sy);

        const float oy = columns ? y : y + sy + kGap;
        const float oh = ArrangeOptions(rightW);
        static_cast<TControl*>(ltOptions)->SetBounds(rightX, oy, rightW, oh);
        return std::max(y + sy, oy + oh) + kMargin;
    };
    float cw = w;
    float contentH = layOut(cw);
    if (contentH > room) {
        cw = w - float(FContainer->verticalScrollBar()->sizeHint().width());
        contentH = layOut(cw);
    }
    SetSize(FContent, cw, contentH);
    PlaceDownloadButton(ServerList->ItemIndex());
}

float TQAOptionsFrm::ArrangeOptions(float width)
{
    const float w = width - 2 * kPad;
    float y = PlaceLabel(lbOptions, kPad, kPad, w) + 6;
    const auto place = [&](QWidget* layout, float height) {
        layout->setGeometry(int(kPad), int(y), int(w), int(std::ceil(height)));
        y += height + kGap;
    };
    if (ltStandard->isVisibleTo(ltOptions)) {
        const float ry = PlaceHeadings(ltStandard, w);
        place(ltStandard, PlaceRadios({ opLevelA, opLevelB, opLevelC }, 0, ry, w));
    }
    if (ltUserLib->isVisibleTo(ltOptions))
        place(ltUserLib, PlaceFileRow(cmdLibFile, edLibFile, PlaceHeadings(ltUserLib, w), w));
    if (ltLoadFile->isVisibleTo(ltOptions))
        place(ltLoadFile, PlaceFileRow(cmdQAFile, edFile, PlaceHeadings(ltLoadFile, w), w));
    if (ltDownload->isVisibleTo(ltOptions)) {
        float dy = PlaceLabel(Named<TFxLabel>(ltDownload, "what"), 0, 0, w) + 6;
        dy = PlaceLabel(lbListTitle, 0, dy, w) + 4;
        // The fetch's state shows where the list will be; they are never seen together.
        aniLoading1->setGeometry(0, 2, 24, 24);
        PlaceLabel(lbLoading1, 32, 4, w - 32);
        cmdRetry->SetBounds(std::max(0.0f, w - 90), 0, 90, kButtonHeight);
        const float eh = PlaceLabel(lbListError, 0, 6, std::max(40.0f, w - 100));
        ltDownloadList->setGeometry(0, int(dy), int(w), int(std::ceil(std::max(eh, kButtonHeight))));
        ServerList->SetBounds(0, dy, w, kListHeight);
        dy += kListHeight + 8;
        aniLoading2->setGeometry(0, 2, 24, 24);
        PlaceLabel(lbLoading2, 32, 4, w - 32);
        const float sh = PlaceLabel(lbDownloadedStatus, 0, 4, w);
        ltDownloadFile->setGeometry(0, int(dy), int(w), int(std::ceil(sh)));
        const float sy = dy + sh;
        place(ltDownload, sy);
    }
    if (ltTotal->isVisibleTo(ltOptions)) {
        const float ry = PlaceHeadings(ltTotal, w);
        place(ltTotal, PlaceRadios({ opSent25, opSent50, opSent75, opSent100 }, 0, ry, w));
    }
    if (ltTime->isVisibleTo(ltOptions)) {
        auto* ask = Named<TFxLabel>(ltTime, "ask");
        ask->SetBounds(0, 0, 150, kRadioHeight);
        swCountTime->SetBounds(156, 1, 44, 24);
        float ty = kRadioHeight + 4;
        if (ltMinutes->isVisibleTo(ltTime)) {
            const float my = PlaceHeadings(ltMinutes, w);
            const float mh = PlaceRadios({ opTime30, opTime60, opTime90 }, 0, my, w);
            ltMinutes->setGeometry(0, int(ty), int(w), int(std::ceil(mh)));
            ty += mh;
        }
        place(ltTime, ty);
    }
    return y - kGap + kPad;
}
