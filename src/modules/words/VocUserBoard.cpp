// The notebook screen's review calendar, its list of dates and its sticker board.
#include "modules/words/VocUserFrm.h"

#include "controls/DexButton.h"
#include "controls/DexSwitch.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "foundation/ODFObj.h"
#include "modules/words/VocReview.h"
#include "modules/words/VocSticker.h"
#include "modules/words/VocWord.h"
#include "platform/ui/MultiView.h"
#include "platform/ui/Popup.h"
#include "platform/ui/Timer.h"
#include "shell/ScreenContext.h"
#include "shell/MessageFrm.h"
#include "shell/SoundPlayer.h"

#include <QCalendarWidget>
#include <QDate>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QVariantAnimation>

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// The limit counts all stickers on the board, not the ones added in one go; StickWord refuses a
// new sticker once it is reached.
constexpr std::size_t kMaxStickers = 40;
constexpr int kHelpWidth = 330;

int Random(int below)
{
    // A range that is not positive draws 0; the final lowering keeps the sticker inside.
    return below > 0 ? int(QRandomGenerator::global()->bounded(below)) : 0;
}

// Where the sticker's paper reaches once turned about its pin, from its position: the plain
// bounds leave the turned corners out, and the board's edge cut them.
QRectF TurnedReach(const TSticker* ASticker)
{
    // The moves around the rotation make the pin the fixed point. A 100 x 80 sticker with its pin
    // at (50, 10), turned by 90 degrees, reaches from -20 to 60 across and from -40 to 60 down.
    const QPointF pin = ASticker->PinPoint();
    QTransform turn;
    turn.translate(pin.x(), pin.y());
    turn.rotate(ASticker->RotationAngle());
    turn.translate(-pin.x(), -pin.y());
    return turn.mapRect(QRectF(0, 0, ASticker->Width(), ASticker->Height()));
}

// APoint moved, where the board has room, so that the turned paper stands inside W x H.
QPointF KeepTurnedInside(const TSticker* ASticker, QPointF APoint, double W, double H)
{
    // The reach is relative to the sticker's position, so its left is negative when a corner
    // sticks out. With a reach from -6 to 118 and W = 400, x is held between 6 and 282. The width
    // test also keeps std::clamp's lower bound from passing its upper one; a paper too big for the
    // board keeps its coordinate.
    const QRectF reach = TurnedReach(ASticker);
    if (reach.width() <= W)
        APoint.setX(std::clamp(APoint.x(), -reach.left(), W - reach.right()));
    if (reach.height() <= H)
        APoint.setY(std::clamp(APoint.y(), -reach.top(), H - reach.bottom()));
    return APoint;
}

QDate DateOf(double v)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(v, y, m, d);
    return QDate(y, m, d);
}

} // namespace

// ---- The calendar and the dates

void TKyVocUserFrm::UpdateDateTitle()
{
    const TDateTexts t = DateTexts(FCurrentDate, FMonth);
    lbDateTitle->SetText(t.Title);
    lbMonth->SetText(t.Month);
    lbDay->SetText(t.Day);
    lbDOW->SetText(t.DayOfWeek);
}

double TKyVocUserFrm::GetSelectedReviewDate() const
{
    // 0 stands for "no date": no row chosen, a row out of range, or row data that does not
    // convert. cmdSelDateClick relies on it to do nothing.
    const int row = ListReview->ItemIndex();
    double v = 0;
    if (row < 0 || row >= ListReview->Count() || !TODFDate::FromInt(ListReview->GetItemData(row), v))
        return 0;
    return v;
}

void TKyVocUserFrm::ListReviewDates()
{
    // Updates of the list model are held back while the rows are replaced and must be switched on
    // again afterwards. Without an active notebook the list just ends up empty.
    ListReview->ListModel()->SetEnableUpdated(false);
    ListReview->Clear();
    if (odfVoc->Active()) {
        for (const TReviewDate& d : ReviewDates(*odfVoc->ODF())) {
            TOrvListItem* item = ListReview->AddItemData(d.Text, d.Data);
            item->Number = 2;
        }
    }
    ListReview->ListModel()->SetEnableUpdated(true);
    // The button belongs to a selected row, so it goes together with the selection.
    cmdSelDate->hide();
    ListReview->SetItemIndex(-1);
}

void TKyVocUserFrm::CalendarClick()
{
    HidePopups();
    TheDate->setSelectedDate(DateOf(FCurrentDate));
    // The days take the keys, and Escape goes on to the popup, which closes.
    TheDate->setFocus(Qt::PopupFocusReason);
    popDate->Popup();
}

void TKyVocUserFrm::TheDateDayClick(double ADate)
{
    // Only the whole part of a date is the day, so 45000.25 and 45000.75 count as the same one.
    // Choosing the day already shown reloads nothing and leaves the popup open.
    if (std::floor(ADate) == std::floor(FCurrentDate))
        return;
    // The date is stored first, because UpdateDateTitle reads FCurrentDate.
    FCurrentDate = ADate;
    UpdateDateTitle();
    LoadDayWords();
    HidePopups();
}

void TKyVocUserFrm::cmdMonthClick()
{
    LoadMonthWords();
}

void TKyVocUserFrm::ListReviewChanged()
{
    // Lays cmdSelDate over the right end of the selected row. It is hidden when no row is selected
    // or when the row is partly scrolled out, since it would then stick out of the list.
    const int row = ListReview->ItemIndex();
    if (row < 0 || row >= ListReview->Count()) {
        cmdSelDate->hide();
        return;
    }
    const QRectF r = ListReview->GetItemRect(row);
    if (r.top() < 0 || r.bottom() > ListReview->height()) {
        cmdSelDate->hide();
        return;
    }
    const bool bar = ListReview->Scrollbar() && ListReview->Scrollbar()->isVisible();
    // A list 200 wide with a visible scroll bar and a button 40 wide gives x = 150, clear of the
    // bar. The list's own position is added below because the rectangle of the row is relative to
    // the list.
    const int x = ListReview->width() - cmdSelDate->width() - (bar ? 10 : 0);
    cmdSelDate->move(ListReview->x() + x, ListReview->y() + int(r.top()) + (int(r.height()) - cmdSelDate->height()) / 2);
    cmdSelDate->show();
    cmdSelDate->raise();
}

void TKyVocUserFrm::cmdSelDateClick()
{
    timeIdle->SetEnabled(false);
    const double d = GetSelectedReviewDate();
    if (ListReview->ItemIndex() < 0 || d == 0)
        return;
    if (std::floor(d) != std::floor(FCurrentDate)) {
        FCurrentDate = d;
        UpdateDateTitle();
        LoadDayWords();
        // Setting the date in code does not emit the calendar's clicked signal, so TheDateDayClick
        // does not run and load the words a second time.
        TheDate->setSelectedDate(DateOf(d));
    }
    ListReview->SetItemIndex(-1);
    cmdSelDate->hide();
    popupSettings->HideMaster();
}

// ---- The sticker board

TSticker* TKyVocUserFrm::NewSticker()
{
    // The new sticker is not yet in FStickers: the caller adds it, or deletes it when it turns out
    // to be of no use.
    auto* s = new TSticker(layoutStickers, *FContext.Gestures);
    s->FOnStickTap = [this](TSticker* t) { StickerTap(t); };
    s->FOnSpeak = [this](TSticker* t) { StickerSpeak(t); };
    s->FOnRemove = [this](TSticker* t) { StickerRemove(t); };
    return s;
}

QPointF TKyVocUserFrm::RandomBoardPoint(const TSticker* ASticker) const
{
    // The range comes from the whole board less 150, and the layout's edges then correct it. With
    // a board 600 wide and a layout 584 wide, x is drawn from 0 to 449; a sticker 160 wide drawn
    // at 449 is pulled back to 424.
    double x = Random(int(std::lround(StickerBoard->width())) - 150);
    double y = Random(int(std::lround(StickerBoard->height())) - 150);
    if (x + ASticker->Width() > layoutStickers->width())
        x = layoutStickers->width() - ASticker->Width();
    if (y + ASticker->Height() > layoutStickers->height())
        y = layoutStickers->height() - ASticker->Height();
    return QPointF(x, y);
}

bool TKyVocUserFrm::ShowStickerOfWord(int ARow)
{
    // Tells whether the word already has a sticker and, if so, brings it to the front. StickWord
    // uses this to keep one sticker a word.
    if (ARow < 0 || std::size_t(ARow) >= FWordList.size())
        return false;
    for (TSticker* s : FStickers) {
        if (s->IsThisWord(FWordList[std::size_t(ARow)].get())) {
            s->raise();
            s->update();
            return true;
        }
    }
    return false;
}

void TKyVocUserFrm::StickWord(int ARow, bool AAnimate)
{
    if (ARow < 0 || std::size_t(ARow) >= FWordList.size() || ShowStickerOfWord(ARow))
        return;
    // One new sticker flies at a time, since FNewSticker, FStickStart and FStickTarget hold a
    // single flight. While it runs, further words are refused, also those stuck without animation.
    if (FStickers.size() >= kMaxStickers || showStickerAni->state() == QAbstractAnimation::Running)
        return;
    timeIdle->SetEnabled(false);
    // The flight starts at the middle of the word's row. The point goes from the list to the
    // screen and from there to the stickers' layout, in whose coordinates stickers are placed.
    const QPointF rowCentre = ListVocs->GetItemRect(ARow).center();
    FStickStart = QPointF(layoutStickers->mapFrom(this, ListVocs->mapTo(this, rowCentre.toPoint())));
    TSticker* s = NewSticker();
    s->SetParams(FWordList[std::size_t(ARow)].get(), dexPapers);
    FStickers.push_back(s);
    FStickTarget = RandomBoardPoint(s);
    s->show();
    // Without animation the sticker is left without its target position and the buttons are not
    // refreshed. The caller does both once for the whole batch, as StickAllWords does.
    if (!AAnimate)
        return;
    UpdateStickerButtons();
    FNewSticker = s;
    s->SetPosition(FStickStart);
    // The same scale as the animation's first value, so that the sticker does not show at full
    // size before the first step.
    s->SetRatioScale(0.2f);
    showStickerAni->start();
}

float TKyVocUserFrm::StickPhase() const
{
    return FNewSticker ? FNewSticker->RatioScale() : 1.0f;
}

void TKyVocUserFrm::SetStickPhase(float AValue)
{
    if (!FNewSticker)
        return;
    // AValue is only the scale; the place on the way comes from the animation's clock. After 100
    // of 200 ms the sticker is half way and its scale is 0.6. The lower limit of 1 avoids a
    // division by zero.
    const double t = showStickerAni->currentTime() / double(std::max(1, showStickerAni->duration()));
    FNewSticker->SetPosition(FStickStart + (FStickTarget - FStickStart) * t);
    FNewSticker->SetRatioScale(AValue);
}

bool TKyVocUserFrm::ShowingSticker() const
{
    return showStickerAni->state() == QAbstractAnimation::Running;
}

void TKyVocUserFrm::cmdStickClick()
{
    const int row = ListVocs->ItemIndex();
    if (row < 0)
        return;
    // StickWord would refuse silently, so the limit is reported here. At 40 stickers the message
    // also comes for a word that is already on the board.
    if (FStickers.size() >= kMaxStickers) {
        FContext.MessageDialog(QStringLiteral("Quá nhiều sticker. Bạn hãy gỡ bớt rồi mới dán thêm vào được."), mtWarning, mbOK);
        return;
    }
    StickWord(row, true);
}

void TKyVocUserFrm::StickAllWords()
{
    // Row numbers of ListVocs serve as indexes into FWordList. Words that already have a sticker
    // are only raised, and StickWord stops adding when the board holds 40 in all.
    const int n = std::min(ListVocs->Count(), int(kMaxStickers));
    if (n <= 0)
        return;
    for (int i = 0; i < n; ++i)
        StickWord(i, false);
    ArrangeStickers();
    UpdateStickerButtons();
    if (FStickers.size() >= kMaxStickers)
        FContext.ShowMessage(QStringLiteral("Bạn có quá nhiều từ trong danh sách. Chỉ có 40 từ đầu tiên được dán vào bảng."));
}

QPointF TKyVocUserFrm::ClampArrangedPosition(const TSticker* ASticker, QPointF APoint) const
{
    const double left = layoutStickers->x();
    const double top = layoutStickers->y();
    const double W = layoutStickers->width();
    const double H = layoutStickers->height();
    // The tests read the given point, not the corrected one, and on each axis the later correction
    // wins. With W = 600 and a sticker 120 wide, x = 590 becomes 475. The turned corners are dealt
    // with last.
    const QPointF given = APoint;
    QPointF p = given;
    if (given.x() < left + 4)
        p.setX(left + 4);
    if (given.x() + ASticker->Width() > W - 5)
        p.setX(W - 5 - ASticker->Width());
    if (given.y() < top + 20)
        p.setY(top + 20);
    if (given.y() + ASticker->Height() > H - 40)
        p.setY(H - ASticker->Height());
    return KeepTurnedInside(ASticker, p, W, H);
}

void TKyVocUserFrm::ArrangeStickers()
{
    const double left = layoutStickers->x();
    const double top = layoutStickers->y();
    double fx = left;
    double fy = top;
    bool full = false;
    for (TSticker* s : FStickers) {
        // Rows fill from the left and start 135 apart. With a layout 400 wide at x = 8 and
        // stickers 150 wide, the first two stand at 8 and 158; the third would end at 458, so it
        // opens the next row at 12.
        if (fx + s->Width() > layoutStickers->width()) {
            fx = left + 4;
            fy += 135;
        }
        // Once one sticker does not fit below, full stays set, and this sticker and all after it
        // are scattered at random over the board.
        if (!full && fy + s->Height() > layoutStickers->height())
            full = true;
        if (full) {
            const QPointF at(left + Random(int(std::lround(layoutStickers->width())) - 100),
                top + Random(int(std::lround(layoutStickers->height())) - 100));
            s->SetPosition(ClampArrangedPosition(s, at));
        } else {
            s->SetPosition(KeepTurnedInside(s, QPointF(fx, fy), layoutStickers->width(), layoutStickers->height()));
        }
        fx += s->Width();
    }
}

void TKyVocUserFrm::KeepStickerInside(TSticker* ASticker)
{
    // The plain bounds are pulled in first, the turned ones after that. On a board too small for
    // the turned paper only the first step has an effect.
    QPointF p = ASticker->Position();
    if (p.x() + ASticker->Width() > layoutStickers->width())
        p.setX(layoutStickers->width() - ASticker->Width());
    if (p.y() + ASticker->Height() > layoutStickers->height())
        p.setY(layoutStickers->height() - ASticker->Height());
    ASticker->SetPosition(KeepTurnedInside(ASticker, p, layoutStickers->width(), layoutStickers->height()));
}

void TKyVocUserFrm::KeepStickersInside()
{
    const double W = layoutStickers->width();
    const double H = layoutStickers->height();
    for (TSticker* s : FStickers) {
        // A sticker left outside by a resize gets a new random place, but only on the axis where
        // it lies outside, and is then pulled back from the right and bottom edges. The others
        // stay where the user put them.
        QPointF p = s->Position();
        if (p.x() + s->Width() > W || p.x() < 0)
            p.setX(Random(int(std::lround(StickerBoard->width())) - 150));
        if (p.y() + s->Height() > H || p.y() < 0)
            p.setY(Random(int(std::lround(StickerBoard->height())) - 150));
        if (p.x() + s->Width() > W)
            p.setX(W - s->Width());
        if (p.y() + s->Height() > H)
            p.setY(H - s->Height());
        s->SetPosition(p);
    }
}

void TKyVocUserFrm::RemoveStickerOfWord(int ARow)
{
    if (ARow < 0 || std::size_t(ARow) >= FWordList.size())
        return;
    // A sticker holds a plain pointer to its word, so it has to go while the word is still in
    // FWordList.
    const TKyVocWord* word = FWordList[std::size_t(ARow)].get();
    const auto it = std::find_if(FStickers.begin(), FStickers.end(), [word](TSticker* s) { return s->IsThisWord(word); });
    if (it == FStickers.end())
        return;
    TSticker* s = *it;
    FStickers.erase(it);
    // FNewSticker is cleared before the sticker is deleted; otherwise the next step of the
    // animation would write to freed memory.
    if (s == FNewSticker) {
        FNewSticker = nullptr;
        showStickerAni->stop();
    }
    delete s;
    UpdateStickerButtons();
}

void TKyVocUserFrm::RedrawStickerOfWord(int ARow)
{
    if (ARow < 0 || std::size_t(ARow) >= FWordList.size())
        return;
    for (TSticker* s : FStickers) {
        if (s->IsThisWord(FWordList[std::size_t(ARow)].get())) {
            // Redrawing picks a new paper and a new turn, so a sticker that stood well inside may
            // now reach over the edge.
            s->UpdateSticker(dexPapers);
            KeepStickerInside(s);
        }
    }
}

void TKyVocUserFrm::RemoveAllStickers()
{
    FNewSticker = nullptr;
    showStickerAni->stop();
    for (TSticker* s : FStickers)
        delete s;
    FStickers.clear();
    layoutStickers->update();
    UpdateStickerButtons();
}

void TKyVocUserFrm::UpdateStickerButtons()
{
    const bool any = !FStickers.empty();
    cmdArrange->setVisible(any);
    cmdTidy->setVisible(any);
    // The hint gives way to the buttons. With both buttons 90 wide, the bottom strip must be wider
    // than 530.
    HelpRemove->setVisible(any && layoutBottom->width() > kHelpWidth + cmdArrange->width() + cmdTidy->width() + 20);
    timeIdle->Tag = 0;
    // Reading aloud by itself starts with the fourth sticker, and its waiting time starts over at
    // each change of the board.
    timeIdle->SetEnabled(FStickers.size() > 3);
    // The number is a place among the layout's children, which shifts as stickers come and go, so
    // it is forgotten here; -1 bars no sticker from the next draw.
    FLastWordReadIndex = -1;
}

void TKyVocUserFrm::layoutStickersResize()
{
    if (layoutStickers->width() < 200) {
        StickerBoard->hide();
    } else {
        StickerBoard->show();
        KeepStickersInside();
    }
    HelpRemove->setVisible(!FStickers.empty()
        && layoutBottom->width() > kHelpWidth + cmdArrange->width() + cmdTidy->width() + 20);
}

void TKyVocUserFrm::ResetIdleCounter()
{
    timeIdle->Tag = 0;
}

void TKyVocUserFrm::UpdateIdleTimer()
{
    // isVisibleTo asks whether the input page would show if the screen did, so the answer does not
    // depend on the screen itself being visible.
    timeIdle->SetEnabled(FStickers.size() > 3 && layoutInput->isVisibleTo(this) && swAuto->Checked());
}

void TKyVocUserFrm::timeIdleTimer()
{
    if (!swAuto->Checked())
        return;
    // Tag counts ticks of one second. The eleventh tick without a reset reads a sticker; with the
    // switch off, the count stands still.
    ++timeIdle->Tag;
    if (timeIdle->Tag > 10)
        ReadRandomSticker();
}

void TKyVocUserFrm::ReadRandomSticker()
{
    timeIdle->Tag = 0;
    // The timer stays off during the reading and is started again through UpdateIdleTimer, either
    // when the sound stops or at once if there was none.
    timeIdle->SetEnabled(false);
    if (FStickers.empty() || !layoutInput->isVisibleTo(this))
        return;
    const QObjectList& children = layoutStickers->children();
    TSticker* s = nullptr;
    int index = -1;
    // One sticker alone may be read again; among more, never the one read last.
    for (int guard = 0; guard < 1000; ++guard) {
        s = FStickers[std::size_t(Random(int(FStickers.size())))];
        index = int(children.indexOf(s));
        if (index != FLastWordReadIndex || FStickers.size() == 1)
            break;
    }
    FLastWordReadIndex = index;
    KeepStickerInside(s);
    s->AnimateScale();
}

void TKyVocUserFrm::StickerTap(TSticker* ASticker)
{
    // A tap during a sound is ignored, whereas StickerSpeak stops the running sound and reads its
    // own word.
    if (Speaker->Playing())
        return;
    ASticker->Speak(*Speaker);
    ResetIdleCounter();
    FLastWordReadIndex = int(layoutStickers->children().indexOf(ASticker));
}

void TKyVocUserFrm::StickerSpeak(TSticker* ASticker)
{
    Speaker->Stop();
    // Without a sound the player never stops, so the board waits again at once.
    if (!ASticker->Speak(*Speaker))
        UpdateIdleTimer();
}

void TKyVocUserFrm::StickerRemove(TSticker* ASticker)
{
    // The sticker leaves FStickers at once but is deleted later, so a second call for it finds
    // nothing and returns.
    const auto it = std::find(FStickers.begin(), FStickers.end(), ASticker);
    if (it == FStickers.end())
        return;
    FStickers.erase(it);
    if (ASticker == FNewSticker) {
        FNewSticker = nullptr;
        showStickerAni->stop();
    }
    // The sticker is still in its own click.
    ASticker->hide();
    ASticker->deleteLater();
    UpdateStickerButtons();
}

void TKyVocUserFrm::SpeakerStop()
{
    UpdateIdleTimer();
}

QString TKyVocUserFrm::StickersText() const
{
    QStringList lines;
    for (const TSticker* s : FStickers)
        lines << s->ToString();
    return JoinStickerLines(lines);
}

void TKyVocUserFrm::RestoreStickers()
{
    TVocRunState& state = FContext.Entry<TVocRunState>();
    if (state.LastStickers.isEmpty())
        return;
    // FWordList must be loaded before this, as every line is matched to a word in it. Lines that
    // are too short or whose word is not found are dropped.
    for (const QString& line : SplitStickerLines(state.LastStickers)) {
        TSticker* s = NewSticker();
        if (!s->ParamsFromString(FWordList, line, dexPapers)) {
            delete s;
            continue;
        }
        s->show();
        FStickers.push_back(s);
    }
    UpdateStickerButtons();
    // Cleared so that the same stickers are not added again by a later call.
    state.LastStickers.clear();
}
