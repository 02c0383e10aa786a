// The notebook screen's review calendar, its list of dates and its sticker board, on the demo
// data and the test clock: picking dates, sticking, tearing off, tapping, dragging, auto-read,
// and the board kept for the run.
#include "VocScreenFixture.h"

#include "controls/AdvPanel.h"
#include "controls/DexPicture.h"
#include "controls/DexSwitch.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "modules/words/VocSticker.h"
#include "modules/words/VocWord.h"
#include "platform/ui/MultiView.h"
#include "platform/ui/Popup.h"
#include "platform/ui/Timer.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QPainter>
#include <QTransform>

#include <deque>

namespace {


double DateOf(int y, int m, int d)
{
    double v = 0;
    EncodeDate(y, m, d, v);
    return v;
}

QStringList WordsOf(const TKyVocUserFrm* screen)
{
    QStringList out;
    for (const auto& w : screen->Words())
        out << w->VocWord;
    return out;
}

// The sticker's point at (x, y) of its own, as the window sees it.
QPoint OnSticker(const TSticker* s, QPointF local)
{
    return s->mapTo(s->window(), (local + QPointF(s->Margin(), s->Margin())).toPoint());
}

class VocBoard : public VocScreen {
protected:
    // Words the dictionary has no sound for, so that reading them plays nothing.
    std::vector<TStored> Silent(int n, TODFDate date)
    {
        FNames.clear();
        for (int i = 0; i < n; ++i)
            FNames.push_back("qzx" + std::to_string(i));
        std::vector<TStored> out;
        for (const std::string& w : FNames)
            out.push_back({ w.c_str(), "nghĩa", date });
        return out;
    }
    std::deque<std::string> FNames;
};

} // namespace

// The calendar popup: the date shown again changes nothing and keeps the popup; another date
// loads its words and closes it. The sheet and the title follow.
TEST_F(VocBoard, TheCalendarPopupPicksADay)
{
    storeNotebook("user", { { "apple", "quả táo", { 2026, 3, 5 } }, { "bread", "bánh mì", { 2026, 3, 2 } } });
    runState<TVocRunState>().LastVocDate = DateOf(2026, 3, 5);
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->DateTitle()->Text(), "~BWords of March 5th, 2026");
    EXPECT_EQ(screen->MonthLabel()->Text(), "~BMARCH");
    EXPECT_EQ(screen->DayLabel()->Text(), "~B5");
    EXPECT_EQ(screen->DayOfWeekLabel()->Text(), "THURSDAY");
    click(screen->CalendarPanel());
    TPopup* dropDown = screen->CalendarDropDown();
    ASSERT_TRUE(dropDown->IsOpen());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dropDown));
    EXPECT_EQ(QApplication::activePopupWidget(), dropDown);
    EXPECT_EQ(screen->CalendarPopup()->firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(screen->CalendarPopup()->selectedDate(), QDate(2026, 3, 5));
    EXPECT_EQ(dropDown->PlacementTarget(), screen->CalendarPanel()) << "below the sheet, where the screen has room";

    screen->CalendarPopup()->clicked(QDate(2026, 3, 5));
    settle();
    EXPECT_TRUE(dropDown->IsOpen());
    EXPECT_EQ(WordsOf(screen), QStringList { "apple" });

    screen->CalendarPopup()->clicked(QDate(2026, 3, 2));
    settle();
    EXPECT_FALSE(dropDown->IsOpen());
    EXPECT_EQ(screen->CurrentDate(), DateOf(2026, 3, 2));
    EXPECT_EQ(WordsOf(screen), QStringList { "bread" });
    EXPECT_EQ(screen->DateTitle()->Text(), "~BWords of March 2nd, 2026");
    SaveShot(screen->grab().toImage(), QStringLiteral("notebook-day-picked"));
}

// The calendar closes as the platform's popups do: on Escape, and on a press outside it, which
// goes on to what it fell on, except on the sheet, which would open it again.
TEST_F(VocBoard, TheCalendarClosesOnEscapeAndOnAPressOutside)
{
    storeNotebook("user", { { "apple", "quả táo", { 2026, 3, 5 } } });
    runState<TVocRunState>().LastVocDate = DateOf(2026, 3, 5);
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    TPopup* dropDown = screen->CalendarDropDown();
    const auto openIt = [&] {
        click(screen->CalendarPanel());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dropDown));
        ASSERT_TRUE(dropDown->IsOpen());
    };

    openIt();
    {
        // The window with the drop-down where it stands over it.
        QImage shot = screen->window()->grab().toImage();
        QPainter p(&shot);
        p.drawImage(screen->window()->mapFromGlobal(dropDown->pos()), dropDown->grab().toImage());
        p.end();
        SaveShot(shot, QStringLiteral("notebook-calendar"));
    }
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(dropDown->isAncestorOf(QApplication::focusWidget())) << "the days take the keys";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(screen->CalendarPopup()->selectedDate(), QDate(2026, 3, 6));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(dropDown->IsOpen());
    EXPECT_EQ(screen->CurrentDate(), DateOf(2026, 3, 5)) << "Escape picks nothing";

    // A press on the sheet only closes it.
    openIt();
    click(screen->CalendarPanel());
    EXPECT_FALSE(dropDown->IsOpen());
    EXPECT_TRUE(dropDown->testAttribute(Qt::WA_NoMouseReplay));

    // A press elsewhere closes it and may go on to what it fell on; the next click is the user's.
    openIt();
    click(screen, QPoint(screen->width() - 5, screen->height() - 5));
    EXPECT_FALSE(dropDown->IsOpen());
    EXPECT_FALSE(dropDown->testAttribute(Qt::WA_NoMouseReplay));
    click(screen->CalendarPanel());
    EXPECT_TRUE(dropDown->IsOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(dropDown->IsOpen());
}

// The dates list: records of 5, 2 and 5 March give two rows, 5 March first; choosing one shows
// its words and closes the panel. The month mode shows the month and year alone.
TEST_F(VocBoard, TheListOfDatesChoosesADay)
{
    storeNotebook("user", { { "apple", "quả táo", { 2026, 3, 5 } }, { "bread", "bánh mì", { 2026, 3, 2 } },
                              { "book", "quyển sách", { 2026, 3, 5 } } });
    runState<TVocRunState>().LastVocDate = DateOf(2026, 3, 5);
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    TOrvListControl* dates = screen->ReviewList();
    ASSERT_EQ(dates->Count(), 2);
    EXPECT_EQ(dates->GetItem(0), TODFDate({ 2026, 3, 5 }).ToString());
    EXPECT_EQ(dates->GetItem(1), TODFDate({ 2026, 3, 2 }).ToString());
    EXPECT_EQ(dates->GetListItem(0)->Number, 2);

    screen->cmdSettingsClick();
    advance(600);
    click(dates, dates->GetItemRect(1).center().toPoint());
    ASSERT_TRUE(screen->SelDateButton()->isVisible());
    click(screen->SelDateButton());
    advance(600);
    EXPECT_EQ(screen->CurrentDate(), DateOf(2026, 3, 2));
    EXPECT_EQ(WordsOf(screen), QStringList { "bread" });
    EXPECT_EQ(dates->ItemIndex(), -1);
    EXPECT_FALSE(screen->SettingsPanel()->IsShowed());
    EXPECT_EQ(screen->CalendarPopup()->selectedDate(), QDate(2026, 3, 2));

    click(screen->MonthButton());
    EXPECT_EQ(screen->DateTitle()->Text(), "~BWords of March, 2026");
    EXPECT_EQ(screen->DayLabel()->Text(), "~B2");
    EXPECT_EQ(WordsOf(screen), (QStringList { "apple", "bread", "book" }));
}

// A click within 20 of the pin tears the sticker off; elsewhere it comes to the front and rocks.
// A tap reads it (the last read index is its own); a drag moves it and reads nothing.
TEST_F(VocBoard, StickersTearOffByThePinRockElsewhereAndReadOnATap)
{
    storeNotebook("user", Silent(3, TodayODFDate()));
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    click(screen->StickAllButton());
    ASSERT_EQ(screen->Stickers().size(), 3u);
    EXPECT_TRUE(screen->TidyButton()->isVisible());
    EXPECT_TRUE(screen->ArrangeButton()->isVisible());
    TSticker* first = screen->Stickers()[0];
    TSticker* second = screen->Stickers()[1];
    QWindow* window = Host->windowHandle();

    // Away from the pin: rocked and brought to the front, and read by the tap.
    const QPointF away(first->PinPoint().x(), first->Height() - 8);
    QTest::mouseClick(window, Qt::LeftButton, {}, OnSticker(first, away));
    settle();
    EXPECT_TRUE(first->Animating());
    EXPECT_EQ(screen->StickersLayout()->children().last(), first);
    EXPECT_EQ(screen->LastWordReadIndex(), int(screen->StickersLayout()->children().indexOf(first)));
    EXPECT_EQ(screen->Stickers().size(), 3u);

    // A drag moves the sticker and reads nothing.
    advance(3000);
    screen->IdleTimer()->SetEnabled(false);
    const QPointF before = second->Position();
    const int read = screen->LastWordReadIndex();
    const QPoint from = OnSticker(second, QPointF(second->PinPoint().x(), second->Height() - 10));
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 6; ++step) {
        QTest::mouseMove(window, from + QPoint(step * 8, step * 6));
        advance(40);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(48, 36));
    settle();
    EXPECT_NE(second->Position(), before);
    EXPECT_EQ(screen->LastWordReadIndex(), read);

    // 20 right of the pin is outside its square; 19 right and below is within it: torn off.
    QTest::mouseClick(window, Qt::LeftButton, {}, OnSticker(second, second->PinPoint() + QPointF(20, 0)));
    settle();
    EXPECT_EQ(screen->Stickers().size(), 3u);
    QTest::mouseClick(window, Qt::LeftButton, {}, OnSticker(second, second->PinPoint() + QPointF(19, 19)));
    settle();
    EXPECT_EQ(screen->Stickers().size(), 2u);
    EXPECT_EQ(std::find(screen->Stickers().begin(), screen->Stickers().end(), second), screen->Stickers().end());

    click(screen->TidyButton());
    EXPECT_TRUE(screen->Stickers().empty());
    EXPECT_FALSE(screen->TidyButton()->isVisible());
}

// With four stickers, auto-read on and no action, a sticker pops and is read 11 s after the
// board was last touched, and every 11 s after (0.4 s for the pop), never the same child twice
// in a row; with auto-read off nothing is read.
TEST_F(VocBoard, AutoReadReadsAStickerEveryElevenSecondsNeverTheSameTwice)
{
    storeNotebook("user", Silent(4, TodayODFDate()));
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->AutoReadSwitch()->Checked());
    screen->StickAllWords();
    ASSERT_EQ(screen->Stickers().size(), 4u);
    ASSERT_TRUE(screen->IdleTimer()->Enabled());
    const auto popping = [&] {
        for (TSticker* s : screen->Stickers())
            if (s->RatioScale() > 1.05f)
                return true;
        return false;
    };
    int last = -1;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        for (int s = 0; s < 10; ++s)
            advance(1000);
        EXPECT_FALSE(popping());
        EXPECT_EQ(screen->LastWordReadIndex(), last);
        advance(1000);
        advance(100);
        EXPECT_TRUE(popping());
        const int now = screen->LastWordReadIndex();
        EXPECT_GE(now, 0);
        EXPECT_NE(now, last);
        last = now;
        advance(300);
        EXPECT_FALSE(popping());
    }
    screen->AutoReadSwitch()->SetChecked(false);
    EXPECT_FALSE(screen->IdleTimer()->Enabled());
    for (int s = 0; s < 15; ++s)
        advance(1000);
    EXPECT_EQ(screen->LastWordReadIndex(), last);
}

// Stick All sticks the first 40 rows: with 45 it says so, and with 40 as well, as the board is
// then full; a further word is refused with the warning.
TEST_F(VocBoard, StickAllSticksFortyAndSaysSo)
{
    for (const int rows : { 45, 40 }) {
        SCOPED_TRACE(rows);
        runState<TVocRunState>() = TVocRunState();
        QFile::remove(userFile("user.odf"));
        QFile::remove(userFile("user.odm"));
        storeNotebook("user", Silent(rows, TodayODFDate()));
        TKyVocUserFrm* screen = openNotebook();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->WordList()->Count(), rows);
        click(screen->StickAllButton());
        EXPECT_EQ(screen->Stickers().size(), 40u);
        EXPECT_EQ(message(), QStringLiteral("Bạn có quá nhiều từ trong danh sách. Chỉ có 40 từ đầu tiên được dán vào bảng."));
        answer(mrOk);
        // Every sticker inside the board.
        for (TSticker* s : screen->Stickers()) {
            EXPECT_GE(s->Position().x(), 0);
            EXPECT_LE(s->Position().x() + s->Width(), screen->StickersLayout()->width() + 0.5);
        }
        screen->WordList()->SetItemIndex(rows - 1);
        settle();
        screen->cmdStickClick();
        EXPECT_EQ(message(), QStringLiteral("Quá nhiều sticker. Bạn hãy gỡ bớt rồi mới dán thêm vào được."));
        answer(mrOk);
        EXPECT_EQ(screen->Stickers().size(), 40u);
        closeWindow();
    }
}

// A board narrower than 200 is hidden; widened again it shows every sticker inside.
TEST_F(VocBoard, ANarrowBoardIsHiddenAndWidenedShowsItsStickersInside)
{
    storeNotebook("user", Silent(5, TodayODFDate()));
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    screen->StickAllWords();
    ASSERT_TRUE(screen->Board()->isVisible());
    screen->Stickers().back()->SetPosition(QPointF(600, 300));
    screen->resize(200, screen->height());
    settle();
    EXPECT_LT(screen->StickersLayout()->width(), 200);
    EXPECT_FALSE(screen->Board()->isVisible());
    screen->resize(560, screen->height());
    settle();
    ASSERT_TRUE(screen->Board()->isVisible());
    for (TSticker* s : screen->Stickers()) {
        const QRectF r(s->Position(), QSizeF(s->Width(), s->Height()));
        EXPECT_TRUE(QRectF(screen->StickersLayout()->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(r));
    }
}

// Leaving the screen keeps the board as text; the next screen of the run puts each sticker back
// where it was, a word with a backslash or a line break included. A line whose word is gone, or
// that is short or has no number, makes no sticker.
TEST_F(VocBoard, TheBoardComesBackWhenTheScreenOpensAgain)
{
    storeNotebook("user", { { "apple", "quả táo", TodayODFDate() }, { "back\\slash", "a\\b", TodayODFDate() },
                              { "bread", "bánh\r\nmì", TodayODFDate() } });
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    screen->StickAllWords();
    ASSERT_EQ(screen->Stickers().size(), 3u);
    std::vector<QPointF> places;
    for (TSticker* s : screen->Stickers()) {
        s->SetPosition(QPointF(20 + 150 * places.size(), 30));
        places.push_back(s->Position());
    }
    closeHub();
    const QString text = runState<TVocRunState>().LastStickers;
    EXPECT_EQ(text.count("\r\n"), 2);
    // Damaged lines: one short, one of a word no longer listed, one without numbers.
    runState<TVocRunState>().LastStickers = text + QStringLiteral("\r\n1\\2\\apple\r\n5\\5\\gone\\mất\r\nx\\y\\apple\\quả táo");

    openHub();
    advance(100);
    screen = dynamic_cast<TKyVocUserFrm*>(Vocab->CurrentChild());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Stickers().size(), 4u);
    const QStringList words { "apple", "back\\slash", "bread", "apple" };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(screen->Stickers()[i]->VocWord()->VocWord, words[int(i)]);
        EXPECT_EQ(screen->Stickers()[i]->Position(), places[i]);
    }
    EXPECT_EQ(screen->Stickers()[1]->VocWord()->VocMeaning, "a\\b");
    EXPECT_EQ(screen->Stickers()[2]->VocWord()->VocMeaning, "bánh\r\nmì");
    EXPECT_EQ(screen->Stickers()[3]->Position(), QPointF(0, 0)) << "a position that is no number is 0";
    EXPECT_TRUE(runState<TVocRunState>().LastStickers.isEmpty());

    // Another date empties the board.
    screen->SetCurrentDate(DateOf(2020, 1, 1));
    screen->LoadDayWords();
    EXPECT_TRUE(screen->Stickers().empty());
}

TEST_F(VocBoard, ArrangedStickersStandInsideTheBoardBelowItsTitle)
{
    storeNotebook("user", Silent(12, TodayODFDate()));
    TKyVocUserFrm* screen = openNotebook(QSize(1280, 800));
    ASSERT_NE(screen, nullptr);
    click(screen->StickAllButton());
    advance(10);
    ASSERT_EQ(screen->Stickers().size(), 12u);
    TAdvPanel* board = screen->Board();
    auto* title = board->findChild<TDexPicture*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(title, nullptr);
    SaveShot(board->grab().toImage(), QStringLiteral("voc-board-arranged@%1x").arg(ExpectedScale()));
    // Clear of the board's rounded edge and of the title picture at its top left.
    const QRect inside = board->rect().adjusted(4, 4, -4, -4);
    for (TSticker* s : screen->Stickers()) {
        if (!s->isVisible())
            continue;
        const QRect r(s->mapTo(board, QPoint(0, 0)), s->size());
        EXPECT_TRUE(inside.contains(r)) << s->x() << "," << s->y();
        EXPECT_FALSE(r.intersects(title->geometry())) << s->x() << "," << s->y();
    }
}

// On a full board the stickers are scattered at random; each stands with its turned paper inside
// the board, however it is turned about its pin.
TEST_F(VocBoard, ScatteredStickersOfAFullBoardKeepTheirTurnedCornersInside)
{
    storeNotebook("user", Silent(40, TodayODFDate()));
    TKyVocUserFrm* screen = openNotebook(QSize(1024, 768));
    ASSERT_NE(screen, nullptr);
    click(screen->StickAllButton());
    answer(mrOk);
    advance(10);
    QWidget* layout = screen->StickersLayout();
    const QRectF inside(-0.5, -0.5, layout->width() + 1, layout->height() + 1);
    int turnedOut = 0;
    for (int round = 0; round < 10; ++round) {
        click(screen->ArrangeButton());
        advance(10);
        for (TSticker* s : screen->Stickers()) {
            QTransform turn;
            const QPointF pin = s->Position() + s->PinPoint();
            turn.translate(pin.x(), pin.y());
            turn.rotate(s->RotationAngle());
            turn.translate(-pin.x(), -pin.y());
            const QRectF paper = turn.mapRect(QRectF(s->Position(), QSizeF(s->Width(), s->Height())));
            if (!inside.contains(paper) && turnedOut++ == 0)
                ADD_FAILURE() << "a paper reaches " << paper.left() << "," << paper.top() << " to " << paper.right()
                              << "," << paper.bottom() << " on a board of " << layout->width() << "x" << layout->height();
        }
    }
    EXPECT_EQ(turnedOut, 0);
    SaveShot(screen->Board()->grab().toImage(), QStringLiteral("voc-board-full@%1x").arg(ExpectedScale()));
}
