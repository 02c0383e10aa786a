// The game's play: a question and its flying answers, the click, the lid and the block, the
// battery and the finish.

#include "modules/exams/QAFunnyFrm.h"

#include "controls/DFCheckbox.h"
#include "controls/DexPicture.h"
#include "controls/DexSwitch.h"
#include "controls/FxLabel.h"
#include "exercises/QAExercise.h"
#include "modules/exams/QARunParts.h"
#include "platform/ui/Clock.h"
#include "platform/ui/FloatAnimation.h"
#include "shell/SoundPlayer.h"

#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

// Lays out one question completely before anything moves: old boxes hidden, text measured, boxes
// parked below their places, paper sized. The last call starts the fade, and from there the finish
// handlers carry the run on. A null item ends the run at once.
void TKyQAFunnyFrm::ShowQuestion(int Index)
{
    for (TDFCheckbox* box : AnswerLabels)
        box->hide();
    FAccepting = false;
    lbNumber->SetText(QStringLiteral("~B%1").arg(Index + 1));
    picNumber->show();
    ltFinish->hide();
    const TQAQuestionItem* item = QAExercises->GetItem(Index);
    if (!item) {
        Finish();
        return;
    }
    // Six boxes: the first six answers, and when the right one lies beyond them it takes the
    // last box, so every question can be answered right.
    const int answers = int(item->Answers.size());
    // Holds 0-based answer indexes in box order. With nine answers and the eighth right, the boxes
    // show 0, 1, 2, 3, 4 and 7, and the last box gets tag 8.
    std::vector<int> shown;
    for (int i = 0; i < std::min(answers, QAFunnyAnswerBoxes); ++i)
        shown.push_back(i);
    if (item->Correct > QAFunnyAnswerBoxes && item->Correct <= answers)
        shown.back() = item->Correct - 1;
    FAnswerCount = int(shown.size());

    const int mainH = ltMain->height();
    const float w = std::clamp(ltMain->width() - 100, 200, 600);
    const float qLeft = 30;
    const float qTop = 30;
    lbQuestion->SetBounds(qLeft, qTop, w, 40);
    lbQuestion->SetText(item->Question);
    // The width must be set before this, since the wrapped height depends on it; the 40 above is
    // just a provisional height.
    const float qHeight = float(lbQuestion->GetTextSize().height()) + 16;
    lbQuestion->SetBounds(qLeft, qTop, w, qHeight);
    FQuestionOpacity->setOpacity(0);
    lbQuestion->show();

    float y = qTop + qHeight + 20;
    const float x = qLeft + 8;
    for (int i = 0; i < FAnswerCount; ++i) {
        TDFCheckbox* box = AnswerLabels[std::size_t(i)];
        const int answer = shown[std::size_t(i)];
        const QString text = item->Answers[std::size_t(answer)]->Content.trimmed();
        box->SetImages(item->Correct == answer + 1 ? dexRight : dexWrong);
        const QSizeF size = box->CalcTextSize(text, w - 80);
        FAnswerY[std::size_t(i)] = y;
        // Each box starts one full height of the main pane below its resting place, so it flies in
        // from beneath. FAnswerY keeps the resting place.
        box->SetBounds(x, y + mainH, float(size.width()), float(size.height()));
        box->SetText(text);
        box->SetIsChecked(false);
        FAnswerTags[std::size_t(i)] = answer + 1;
        // A box takes no clicks while it flies; EnableAnswers turns them on when the last one has
        // landed.
        box->SetHitTest(false);
        box->show();
        TFloatAnimation* ani = AnswerAnis[std::size_t(i)];
        ani->StartValue = y + mainH;
        ani->StopValue = y;
        y += float(size.height()) + 20;
    }
    const float paperH = std::max(y - qTop + 120, float(mainH - 100));
    ltPaper->SetBounds(ltPaper->Position().x(), 18, w + 60, paperH);
    ContainerResize();
    Container->verticalScrollBar()->setValue(0);
    aniQuestion->Start();
}

void TKyQAFunnyFrm::aniQuestionFinish()
{
    AnswerShowIndex = 0;
    if (FAnswerCount == 0) {
        // A question without answers cannot be answered right; it goes to the battery as wrong.
        PlaySound(soundWrong);
        picBlock->SetFrameIndex(1);
        RunLid(true);
        return;
    }
    AnswerAnis[0]->Start();
    PlaySound(PopSounds[0]);
}

// Chains the flights: with three answers, the first two finishes start boxes 1 and 2, and the
// third brings the index to 3 and opens the boxes for clicks.
void TKyQAFunnyFrm::aniAnswerFinish()
{
    ++AnswerShowIndex;
    if (AnswerShowIndex >= FAnswerCount) {
        EnableAnswers(true);
        return;
    }
    PlaySound(PopSounds[std::size_t(AnswerShowIndex)]);
    AnswerAnis[std::size_t(AnswerShowIndex)]->Start();
}

void TKyQAFunnyFrm::EnableAnswers(bool AEnable)
{
    FAccepting = AEnable;
    for (int i = 0; i < FAnswerCount; ++i)
        AnswerLabels[std::size_t(i)]->SetHitTest(AEnable);
}

// ATag is the 1-based answer number, not the box's position, so it compares directly with Correct.
// Clicks are shut off first, so that a second click during the lid and block animations cannot
// count the question twice.
void TKyQAFunnyFrm::ckAnswerClick(int ATag)
{
    if (!FAccepting)
        return;
    EnableAnswers(false);
    const TQAQuestionItem* item = QAExercises->GetItem(CurrentIndex);
    const bool right = item && ATag == item->Correct;
    PlaySound(right ? soundCorrect : soundWrong);
    // The frame is also the record of the result: aniBlockFinish reads it back, 0 for right and 1
    // for wrong, to choose which count goes up.
    picBlock->SetFrameIndex(right ? 0 : 1);
    RunLid(true);
}

void TKyQAFunnyFrm::RunLid(bool AOpen)
{
    // Opening and closing share one animation and one finish handler; this flag tells aniLidFinish
    // which of the two has ended.
    FLidOpening = AOpen;
    aniLid->StartValue = AOpen ? 0 : 90;
    aniLid->StopValue = AOpen ? 90 : 0;
    aniLid->Start();
}

void TKyQAFunnyFrm::aniLidFinish()
{
    if (FLidOpening) {
        aniBlock->StartValue = -float(picBlock->height());
        aniBlock->StopValue = float(panBattery->y());
        picBlock->move(picBlock->x(), -picBlock->height());
        picBlock->show();
        picBlock->raise();
        aniBlock->Start();
        return;
    }
    // The index moves on only after the lid has closed, so the click handler still reads the
    // question being shown.
    ++CurrentIndex;
    if (CurrentIndex < FTotal)
        ShowQuestion(CurrentIndex);
    else
        Finish();
}

void TKyQAFunnyFrm::aniBlockFinish()
{
    picBlock->hide();
    RunLid(false);
    if (picBlock->FrameIndex() == 1)
        ++FWrongCount;
    else
        ++FMark;
    UpdateBattery();
}

void TKyQAFunnyFrm::UpdateBattery()
{
    lbMark->SetText(QStringLiteral("~B%1/%2").arg(FMark).arg(FTotal));
    // The fill lies inside the box's outline.
    const QRectF inner = QRectF(0, 0, panBattery->width(), panBattery->height()).adjusted(8, 8, -8, -8);
    const auto place = [&](TQARunPane* pane, int count, bool fromBottom) {
        // Each fill is its share of all questions: 3 right of 10 in an inner height of 200 gives
        // 60 pixels. Below one pixel the pane is hidden, and a total of zero gives no fill.
        const double h = FTotal > 0 ? double(count) / FTotal * inner.height() : 0;
        if (h < 1) {
            pane->hide();
            return;
        }
        pane->SetBounds(QRectF(inner.left(), fromBottom ? inner.bottom() - h : inner.top(), inner.width(), h));
        pane->show();
    };
    place(panGreen, FMark, true);
    place(panRed, FWrongCount, false);
    lbMark->raise();
}

void TKyQAFunnyFrm::Finish()
{
    FFinished = true;
    FAccepting = false;
    for (TDFCheckbox* box : AnswerLabels)
        box->hide();
    lbQuestion->hide();
    picNumber->hide();
    // Whole minutes, rounded down: 150000 ms shows as 2. The lower bound keeps a clock that was
    // set back from giving a negative time.
    const qint64 minutes = std::max<qint64>(0, (TClock::NowMs() - StartingTime) / 60000);
    lbFinishInfo->SetText(QStringLiteral("You have finished your exam tests with ~B%1~b sentences in ~B%2~b minutes.")
                              .arg(FTotal)
                              .arg(minutes));
    lbFinishResult->SetText(QStringLiteral("~BResult: ~b ~M%1/%2").arg(FMark).arg(FTotal));
    const int mainH = ltMain->height();
    const float w = std::clamp(ltMain->width() - 100, 200, 600);
    ltPaper->SetBounds(ltPaper->Position().x(), 18, w + 60, std::max(220, mainH - 100));
    ContainerResize();
    ltFinish->setGeometry(20, 40, int(w + 20), 160);
    lbFinishInfo->SetBounds(0, 0, w + 20, 70);
    lbFinishResult->SetBounds(0, 80, w + 20, 50);
    FFinishOpacity->setOpacity(0);
    ltFinish->show();
    aniFinish->Start();
}

void TKyQAFunnyFrm::PlaySound(TBassSoundPlayer* APlayer)
{
    if (!APlayer || !swSound->Checked() || !APlayer->Ready())
        return;
    // Rewinds first, so that a sound used for an earlier question plays again from its start.
    APlayer->SetPosition(0);
    APlayer->Play();
}

void TKyQAFunnyFrm::cmdRedoClick()
{
    if (!OnNewQA)
        return;
    FAccepting = false;
    hide();
    // Deletion is deferred, so this form still exists when OnNewQA receives it and when the click
    // handler returns. Without a handler the form stays as it is.
    deleteLater();
    OnNewQA(this);
}
