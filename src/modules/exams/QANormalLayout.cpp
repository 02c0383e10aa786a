// The normal run's layout: the question column, the passage beside it or behind its button, the
// covering layouts, the painting and the look-ups in passages.

#include "modules/exams/QANormalFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/FxLabel.h"
#include "exercises/QAExercise.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "modules/exams/QALibrary.h"
#include "modules/exams/QARunParts.h"
#include "platform/ui/ProgressBar.h"
#include "richtext/editor/DocumentMemo.h"
#include "shell/ScreenContext.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// LayoutFrame takes this strip off the frame's height before it places anything else, and
// paintEvent starts the background below it. The covering passage uses it too, so the top bar
// stays in reach while that layout is open.
constexpr int kTopHeight = 56;
// Counted twice in LayoutFrame, once as the button strip's own height and once as the room kept
// free under the question list. Both must use the same figure, or the list runs under the buttons.
constexpr int kButtonsHeight = 52;
constexpr int kTitleHeight = 40;

// The first and the last question any part of which lies in the view; -1 without questions.
void QuestionsInView(const TQAExerciseControl& AList, int& ATop, int& ABottom)
{
    ATop = -1;
    ABottom = -1;
    const double top = AList.Origin().y();
    const double bottom = top + AList.QAModel()->Height();
    for (int i = 0; i < AList.Count(); ++i) {
        const QRectF r = AList.GetItem(i)->Region;
        // Both comparisons are strict, so a question that merely touches an edge does not count.
        // With a view from 100 to 500, a question ending at 100 is out and one ending at 101 is
        // in.
        if (r.bottom() > top && r.top() < bottom) {
            if (ATop < 0)
                ATop = i;
            ABottom = i;
        }
    }
}

// The item's bounds are zero-based, the caption is not: a passage for items 4 to 7 reads "5-8".
QString RangeOf(const TKyQAItem& AItem) { return QStringLiteral("%1-%2").arg(AItem.passageFrom + 1).arg(AItem.passageTo + 1); }

} // namespace

void TKyQANormalFrm::resizeEvent(QResizeEvent* event)
{
    TKyQARunFrm::resizeEvent(event);
    LayoutFrame();
}

void TKyQANormalFrm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    FBackground->Draw9Patches(p, QRectF(0, kTopHeight, width(), height() - kTopHeight), 1, 1);
}

// Places every part from the frame's present size and decides whether a passage fits beside the
// questions. At 1000 wide with a passage the column is (1000 - 10) / 2 = 495, which leaves 505, so
// the passage shows. At 700 half would be 345, below the minimum of 400, so the column takes 600
// and the passage goes behind its button.
void TKyQANormalFrm::LayoutFrame()
{
    const int W = width();
    const int H = height();
    // The question column.
    int col = FPassageExists ? (W - 10) / 2 : W - 110;
    // The cap applies before the minimum below, so a frame just too narrow for two columns may
    // still get a column a little over 700: 809 wide gives 399, which then becomes 709.
    col = std::min(col, 700);
    if (col < 400)
        col = std::max(W - 100, 400);
    FColumnWidth = col;
    FPassageCanShow = W - col > 300;
    int right = 12;
    if (!FPassageExists && W - 110 > col)
        right = (W - 110 - col) / 2;

    panTop->setGeometry(0, 0, W, kTopHeight);
    const int redoX = W - 110;
    // The top bar is laid from the right: the clock ends 8 short of this button, and the time line
    // ends 8 short of the clock.
    cmdRedo->SetBounds(redoX, 10, 100, 36);
    Clock->SetBounds(redoX - 52, 6, 44, 44);
    ClockHand->SetBounds(redoX - 52, 6, 44, 44);
    lbTime->SetBounds(std::max(12, redoX - 290), 16, std::min(230, std::max(0, redoX - 70)), 24);
    // The source and total lines reach to the clock, or to the time line's text when it shows, so
    // a narrow frame does not cut them short of room it has.
    int textRight = redoX - 60;
    if (lbTime->isVisibleTo(this))
        textRight = std::min(textRight, lbTime->x() + lbTime->width() - int(std::ceil(lbTime->GetTextSize().width())) - 12);
    lbLevel->SetBounds(12, 5, std::max(0, textRight - 12), 26);
    lbTotal->SetBounds(12, 30, std::max(0, textRight - 12), 22);

    const int mainH = std::max(0, H - kTopHeight);
    ltRight->setGeometry(W - right, kTopHeight, right, mainH);
    int qaX = W - right - col;
    // Where no passage can stand beside the questions the band left of them stays empty, so the
    // column stands in the middle of the room instead.
    if (!FPassageCanShow)
        qaX = std::max(0, qaX / 2);
    ltQA->setGeometry(qaX, kTopHeight, col, mainH);
    ltPassage->setGeometry(0, kTopHeight, std::max(0, qaX), mainH);

    // The width has to be set before the height is read, because the text wraps to it. The
    // half-height here only serves the measuring; the second call gives the memo the height its
    // text needs.
    docRequest->setGeometry(10, 10, std::max(1, col - 20), std::max(1, mainH / 2));
    const int reqH = docRequest->GetParagraphCount() > 0 ? docRequest->GetDocumentHeight() : 0;
    docRequest->setGeometry(10, 10, std::max(1, col - 20), std::max(1, reqH));
    // Without a request text a strip of 10 is left as a margin above the questions.
    ltRequest->setGeometry(0, 0, col, reqH > 0 ? reqH + 20 : 10);
    ltButtons->setGeometry(0, std::max(0, mainH - kButtonsHeight), col, kButtonsHeight);
    // Done and Answer share one rectangle, and the passage button stands 10 to the left of it.
    cmdDone->SetBounds(col - 132, 8, 122, 36);
    cmdAnswer->SetBounds(col - 132, 8, 122, 36);
    cmdPassage->SetBounds(col - 264, 8, 122, 36);
    lbResult->resize(170, 30);
    // While aniResult is set and the label is visible it keeps the x it has, so a resize does not
    // throw it back to the start.
    lbResult->move(aniResult && lbResult->isVisible() ? lbResult->x() : 10, 11);
    QAExercises->SetBounds(0, ltRequest->height(), col,
        std::max(1, mainH - ltRequest->height() - kButtonsHeight));

    ltFullPassage->setGeometry(0, kTopHeight, W, mainH);
    if (auto* bar = ltFullPassage->findChild<TAdvPanel*>(QStringLiteral("titleBar")))
        bar->SetBounds(0, 0, W, kTitleHeight);
    lbFullTitle->SetBounds(12, 8, std::max(0, W - 80), 24);
    cmdClosePassage->SetBounds(W - 48, 4, 40, 32);
    docFullPassage->setGeometry(12, kTitleHeight + 8, std::max(1, W - 24), std::max(1, mainH - kTitleHeight - 16));

    // UpdatePassage finds the questions in view by their regions, so these must be laid out for
    // the new column width first.
    QAExercises->QAModel()->LayoutNow();
    UpdatePassage();
    qarun::LayoutCreatingCover(ltCreating, progressBarMaking);
}

// Does nothing unless the panel is marked as shown, so UpdatePassage shows it before calling. The
// test is relative to this frame and therefore also works while the frame itself is not on screen
// yet.
void TKyQANormalFrm::SizePassageContent()
{
    if (!ltPassageContent->isVisibleTo(this) || !FPassageCanShow)
        return;
    const int w = std::max(1, ltPassage->width() - 16);
    const int h = std::max(1, ltPassage->height() - 8 - 8);
    ltPassageContent->setGeometry(8, 8, w, h);
    lbPassageTitle->SetBounds(10, 8, std::max(1, w - 20), 24);
    docPassage->setGeometry(10, 40, std::max(1, w - 20), std::max(1, h - 48));
}

void TKyQANormalFrm::QAExercisesTopChange() { UpdatePassage(); }

// Brings the passage panel or its button in line with the questions now in view. It runs after
// each layout and whenever the list's top changes, so it leaves early or reuses the loaded text
// where it can.
void TKyQANormalFrm::UpdatePassage()
{
    if (!FTopChangeConnected && !FPassageExists) {
        ltPassageContent->hide();
        cmdPassage->hide();
        return;
    }
    int top = -1;
    int bottom = -1;
    QuestionsInView(*QAExercises, top, bottom);
    // Gives null for -1, which QuestionsInView reports when nothing is in view, and for an index
    // past the items, so the callers need only one test.
    const auto itemAt = [this](int i) -> const TKyQAItem* {
        return i >= 0 && std::size_t(i) < FQAItems.size() ? FQAItems[std::size_t(i)].get() : nullptr;
    };
    const TKyQAItem* first = itemAt(top);
    const TKyQAItem* last = itemAt(bottom);
    // The first question in view has precedence and the last one is the fallback. If question 4
    // without a passage is at the top and question 6 with one at the bottom, the passage of 6 is
    // taken.
    const TKyQAItem* group = first && first->hasPassage ? first : last && last->hasPassage ? last : nullptr;
    if (!group) {
        ltPassageContent->hide();
        cmdPassage->hide();
        return;
    }
    // The record number of the loaded passage serves as the cache key. Scrolling within one group
    // then neither reads the library again nor resets the passage's text.
    if (int(group->recIndex) != FPassageIndex) {
        FPassageIndex = int(group->recIndex);
        LoadPassage(*group);
        lbPassageTitle->SetText(QStringLiteral("Read this passage to answer sentences %1-%2")
                                    .arg(group->passageFrom + 1)
                                    .arg(group->passageTo + 1));
        lbFullTitle->SetText(
            QStringLiteral("Passage for sentences %1-%2").arg(group->passageFrom + 1).arg(group->passageTo + 1));
    }
    // A group whose record or item keeps no passage shows no empty panel.
    if (docPassage->GetTextLength() <= 0) {
        ltPassageContent->hide();
        cmdPassage->hide();
        return;
    }
    // The panel and the button exclude each other. The panel must be shown before it is sized,
    // since SizePassageContent skips a hidden one.
    if (FPassageCanShow) {
        ltPassageContent->show();
        cmdPassage->hide();
        SizePassageContent();
    } else {
        ltPassageContent->hide();
        cmdPassage->SetText(RangeOf(*group));
        cmdPassage->show();
    }
}

// Fills the side panel's document and the covering one with the same passage, so opening the cover
// needs no further reading. The text comes from the exam file's items or from the library,
// depending on how the run was made.
void TKyQANormalFrm::LoadPassage(const TKyQAItem& AItem)
{
    if (FQAFromFile) {
        // Record numbers count from 1. A 0 turns into a huge index here, and the test below turns
        // it away before it is used.
        const std::size_t at = AItem.recIndex - 1;
        if (FQAFileItems && AItem.recIndex > 0 && at < FQAFileItems->size()) {
            (*FQAFileItems)[at]->SetPassageToDocument(docPassage);
            (*FQAFileItems)[at]->SetPassageToDocument(docFullPassage);
        }
        return;
    }
    // The library is open only for the two reads and closed again right after them.
    qarun::OpenLibrary(*Data, FLibrary);
    LoadEditorFromMemo(Data.get(), int(AItem.recIndex), docPassage, QAFieldPassage);
    LoadEditorFromMemo(Data.get(), int(AItem.recIndex), docFullPassage, QAFieldPassage);
    Data->SetActive(false);
}

void TKyQANormalFrm::cmdPassageClick()
{
    // The cover is given the current size again before it is shown and raised above the other
    // layouts.
    ltFullPassage->setGeometry(0, kTopHeight, width(), std::max(0, height() - kTopHeight));
    ltFullPassage->show();
    ltFullPassage->raise();
}

void TKyQANormalFrm::cmdClosePassageClick() { ltFullPassage->hide(); }

void TKyQANormalFrm::PassageTextClick(TDocumentView& ADoc)
{
    // Only a selection of 1 to 30 characters is looked up; a click without a selection and a long
    // marked stretch do nothing.
    const int n = ADoc.SelLength();
    if (n < 1 || n > 30)
        return;
    FContext.SearchEDic(ADoc.SelText(), 0, true, true, true);
}

void TKyQANormalFrm::PassageSpeak(TDocumentView& ADoc, const QPointF& APoint)
{
    FContext.ClickSpeakWord(ADoc, APoint);
}

void TKyQANormalFrm::ltRightPainting(QPainter& ACanvas)
{
    const QRectF r(QPointF(0, 0), QSizeF(ltRight->size()));
    // A strip of 12 is the plain margin LayoutFrame leaves when there is a passage or no spare
    // width; only a wider one is painted.
    if (r.width() <= 12 || FGutter->IsEmpty())
        return;
    const QImage& gutter = *FGutter->Image();
    // The inset is clamped to the picture's width, so the two source rectangles below cannot get a
    // negative width.
    const int L = std::clamp(FGutter->CapInsets().left(), 0, gutter.width());
    const double step = gutter.height() / 2.0;
    // A step of zero would keep the loop below from ever ending.
    if (step <= 0)
        return;
    ACanvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The picture is drawn at half its pixel size and repeated downwards. The left L pixels keep
    // their proportions while the rest is stretched over the remaining width. A picture 40 high
    // gives a step of 20, so a strip 100 high takes five rounds.
    for (double y = 0; y < r.height(); y += step) {
        ACanvas.drawImage(QRectF(0, y, L / 2.0, step), gutter, QRectF(0, 0, L, gutter.height()));
        ACanvas.drawImage(QRectF(L / 2.0, y, r.width() - L / 2.0, step), gutter,
            QRectF(L, 0, gutter.width() - L, gutter.height()));
    }
    if (!FPen->IsEmpty() && r.width() > FPen->Width() / 2.0) {
        const QImage& pen = *FPen->Image();
        ACanvas.drawImage(QRectF(48, 0, pen.width() / 2.0, pen.height() / 2.0), pen);
    }
}
