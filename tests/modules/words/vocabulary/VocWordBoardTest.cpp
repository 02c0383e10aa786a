// The notebook screen's word board and word list on the demo dictionary and the test clock:
// words checked, stored under the date shown and flown into the list, listed words asked about,
// Enter by mode, edits stored into the row being edited, removals, and proposed words by kind.
#include "VocScreenFixture.h"

#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "controls/MultilineDibEdit.h"
#include "controls/OrvListControl.h"
#include "foundation/ODFObj.h"
#include "imaging/MemoTexts.h"
#include "modules/words/VocReview.h"
#include "modules/words/VocSticker.h"
#include "modules/words/VocWord.h"

namespace {

using VocWordBoard = VocScreen;

double DateOf(int y, int m, int d)
{
    double v = 0;
    EncodeDate(y, m, d, v);
    return v;
}

struct TRecord {
    QString Word;
    QString Meaning;
    TODFDate Date;
    bool Deleted;
};

// The notebook's records as the screen holds them.
std::vector<TRecord> Records(TKyVocUserFrm* screen)
{
    std::vector<TRecord> out;
    TODFFile* t = screen->Notebook()->ODF();
    for (std::uint32_t n = 1; n <= t->Reccount(); ++n) {
        t->Go(n);
        out.push_back({ t->GetStringValue(VocFieldWord), ReadMemoUnicodeText(screen->Notebook(), int(n), VocFieldMeaning),
            t->GetFd(VocFieldDate), t->Deleted() });
    }
    return out;
}

QStringList Rows(TOrvListControl* list)
{
    QStringList out;
    for (int i = 0; i < list->Count(); ++i)
        out << list->GetItem(i);
    return out;
}

} // namespace

// A phrase is stored only when every space-separated part is a dictionary word (two spaces leave
// an empty part, which is none); it gets the date shown, here in the month of another day, and
// flies into the list. The first word of a date brings the date into the list of dates.
TEST_F(VocWordBoard, APhraseIsStoredWhenEveryPartIsAWordUnderTheDateShown)
{
    storeNotebook("user", { { "book", "quyển sách", { 2026, 10, 1 } } });
    runState<TVocRunState>().LastVocDate = DateOf(2026, 11, 3);
    runState<TVocRunState>().LastVocMonthMode = true;
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->BoardTitle()->Text(), "~BNew word");
    EXPECT_FALSE(screen->AddButton()->isEnabled());
    EXPECT_FALSE(screen->SearchButton()->isVisible());
    ASSERT_EQ(screen->ReviewList()->Count(), 1);

    struct Case {
        const char* Typed;
        const char* Named;
    } refused[] = { { "apple  bread", "" }, { "apple zzqx bread", "zzqx" }, { "qqqz", "qqqz" } };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.Typed);
        screen->WordEdit()->SetText(QString::fromLatin1(c.Typed));
        screen->MeaningEdit()->SetText(QStringLiteral("nghĩa"));
        EXPECT_TRUE(screen->AddButton()->isEnabled());
        click(screen->AddButton());
        EXPECT_EQ(message(), QStringLiteral("The word ~B") + QString::fromLatin1(c.Named) + QStringLiteral("~b doesn't exist in the dictionary."));
        answer(mrOk);
        EXPECT_EQ(screen->WordEdit()->Text(), QString::fromLatin1(c.Typed)) << "the fields keep their text";
        EXPECT_EQ(Records(screen).size(), 1u);
    }

    screen->WordEdit()->SetText(QStringLiteral(" Apple Bread "));
    screen->MeaningEdit()->SetText(QStringLiteral("  táo và bánh  "));
    click(screen->AddButton());
    EXPECT_EQ(message(), QString());
    const std::vector<TRecord> records = Records(screen);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].Word, "Apple Bread");
    EXPECT_EQ(records[1].Meaning, "táo và bánh");
    EXPECT_EQ(records[1].Date.ToInt(), TODFDate({ 2026, 11, 3 }).ToInt());
    EXPECT_TRUE(screen->WordEdit()->Text().isEmpty());
    // The paper flies; its row comes when it lands, showing the meaning as typed.
    EXPECT_TRUE(screen->PaperFlying());
    EXPECT_EQ(screen->WordList()->Count(), 0);
    advance(250);
    advance(250);
    EXPECT_FALSE(screen->PaperFlying());
    EXPECT_FALSE(screen->Paper()->isVisible());
    EXPECT_EQ(Rows(screen->WordList()), QStringList { QStringLiteral("~MApple Bread~m:   táo và bánh  ") });
    EXPECT_EQ(screen->WordList()->GetItemData(0), 2);
    EXPECT_EQ(screen->CountLabel()->Text(), "~B1");
    EXPECT_EQ(screen->ReviewList()->Count(), 2) << "the new date is listed";
}

// Typing a listed word selects its row; Add then asks, NO stores nothing and YES a second record.
TEST_F(VocWordBoard, AddingAListedWordAsksFirst)
{
    storeNotebook("user", { { "bread", "bánh mì", TodayODFDate() }, { "apple", "quả táo", TodayODFDate() } });
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    screen->WordEdit()->setFocus();
    QTest::keyClicks(screen->WordEdit(), QStringLiteral("APPLE"));
    settle();
    EXPECT_EQ(screen->WordList()->ItemIndex(), 1);
    EXPECT_TRUE(screen->SearchButton()->isVisible());
    screen->MeaningEdit()->SetText(QStringLiteral("táo"));
    click(screen->AddButton());
    EXPECT_EQ(message(), QStringLiteral("Từ đã có trong danh sách. Bạn muốn thêm từ này một lần nữa?"));
    answer(mrNo);
    EXPECT_EQ(Records(screen).size(), 2u);
    click(screen->AddButton());
    answer(mrYes);
    ASSERT_EQ(Records(screen).size(), 3u);
    EXPECT_EQ(Records(screen)[2].Word, "APPLE");
    advance(500);
    EXPECT_EQ(screen->WordList()->Count(), 3);
    EXPECT_EQ(screen->Words().size(), 3u);
}

// Enter in the meaning field presses Add for a new word and Modify for an edited one; an edited
// meaning is stored as typed. Enter in the list edits the selected word.
TEST_F(VocWordBoard, EnterPressesAddOrModifyByMode)
{
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    screen->WordEdit()->setFocus();
    QTest::keyClicks(screen->WordEdit(), QStringLiteral("bread"));
    QTest::keyClick(screen->WordEdit(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(screen->MeaningEdit()->hasFocus());
    QTest::keyClicks(screen->MeaningEdit(), QStringLiteral("banh mi"));
    QTest::keyClick(screen->MeaningEdit(), Qt::Key_Return);
    settle();
    ASSERT_EQ(Records(screen).size(), 1u);
    EXPECT_EQ(Records(screen)[0].Meaning, "banh mi");
    advance(500);
    ASSERT_EQ(screen->WordList()->Count(), 1);

    screen->WordList()->SetItemIndex(0);
    screen->WordList()->setFocus();
    QTest::keyClick(screen->WordList(), Qt::Key_Return);
    settle();
    EXPECT_EQ(screen->BoardTitle()->Text(), "~BModify word");
    EXPECT_TRUE(screen->ModifyButton()->isVisible());
    EXPECT_TRUE(screen->NewButton()->isVisible());
    EXPECT_FALSE(screen->AddButton()->isVisible());
    EXPECT_EQ(screen->WordEdit()->Text(), "bread");
    EXPECT_EQ(screen->MeaningEdit()->Text(), "banh mi");
    screen->MeaningEdit()->SetText(QStringLiteral("bánh mì "));
    screen->MeaningEdit()->setFocus();
    QTest::keyClick(screen->MeaningEdit(), Qt::Key_Return);
    settle();
    EXPECT_EQ(Records(screen).size(), 1u);
    EXPECT_EQ(Records(screen)[0].Meaning, "bánh mì ");
    EXPECT_EQ(screen->WordList()->GetItem(0), "~Mbread~m: bánh mì ");
    EXPECT_EQ(screen->BoardTitle()->Text(), "~BNew word");
    EXPECT_FALSE(screen->ModifyButton()->isVisible());
    EXPECT_EQ(screen->ModifyTag(), -1);
}

// An edit is stored into the row being edited, also when another row was selected meanwhile;
// when that row was removed meanwhile, nothing is stored.
TEST_F(VocWordBoard, AnEditIsStoredIntoTheRowBeingEdited)
{
    storeNotebook("user", { { "apple", "quả táo", TodayODFDate() }, { "bread", "bánh mì", TodayODFDate() },
                              { "book", "sách", TodayODFDate() } });
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    TOrvListControl* list = screen->WordList();
    QTest::mouseDClick(Host->windowHandle(), Qt::LeftButton, {}, list->mapTo(Host.get(), list->GetItemRect(0).center().toPoint()));
    settle();
    ASSERT_EQ(screen->ModifyTag(), 0);
    click(list, list->GetItemRect(1).center().toPoint());
    ASSERT_EQ(list->ItemIndex(), 1);
    screen->MeaningEdit()->SetText(QStringLiteral("trái táo"));
    click(screen->ModifyButton());
    std::vector<TRecord> r = Records(screen);
    EXPECT_EQ(r[0].Meaning, "trái táo");
    EXPECT_EQ(r[1].Meaning, "bánh mì");
    EXPECT_EQ(list->GetItem(0), "~Mapple~m: trái táo");
    EXPECT_EQ(screen->Words()[0]->VocMeaning, "trái táo");

    // The row being edited goes: the edit has nowhere to go.
    list->SetItemIndex(1);
    screen->ListVocsDblClick();
    ASSERT_EQ(screen->ModifyTag(), 1);
    list->SetItemIndex(1);
    screen->DeleteCurrentWord();
    EXPECT_EQ(screen->ModifyTag(), -1);
    screen->WordEdit()->SetText(QStringLiteral("bridge"));
    screen->MeaningEdit()->SetText(QStringLiteral("cây cầu"));
    screen->cmdModifyClick();
    r = Records(screen);
    EXPECT_EQ(r[0].Word, "apple");
    EXPECT_TRUE(r[1].Deleted);
    EXPECT_EQ(r[2].Word, "book");
    EXPECT_EQ(list->Count(), 2);
}

// Removing a word marks its record, takes its row, its word and its sticker, and leaves its date
// in the list of dates.
TEST_F(VocWordBoard, RemovingAWordTakesItsRowItsRecordAndItsSticker)
{
    storeNotebook("user", { { "apple", "quả táo", TodayODFDate() }, { "bread", "bánh mì", TodayODFDate() } });
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    screen->StickAllWords();
    ASSERT_EQ(screen->Stickers().size(), 2u);
    TOrvListControl* list = screen->WordList();
    click(list, list->GetItemRect(0).center().toPoint());
    ASSERT_TRUE(screen->DelWordButton()->isVisible());
    ASSERT_TRUE(screen->StickButton()->isVisible());
    click(screen->DelWordButton());
    EXPECT_TRUE(Records(screen)[0].Deleted);
    EXPECT_FALSE(Records(screen)[1].Deleted);
    EXPECT_EQ(Rows(list), QStringList { "~Mbread~m: bánh mì" });
    ASSERT_EQ(screen->Words().size(), 1u);
    EXPECT_EQ(screen->Words()[0]->VocWord, "bread");
    ASSERT_EQ(screen->Stickers().size(), 1u);
    EXPECT_EQ(screen->Stickers()[0]->VocWord(), screen->Words()[0].get());
    EXPECT_EQ(screen->CountLabel()->Text(), "~B1");
    EXPECT_FALSE(screen->DelWordButton()->isVisible());
    list->SetItemIndex(0);
    screen->WordList()->setFocus();
    QTest::keyClick(screen->WordList(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_FALSE(screen->StickAllButton()->isEnabled());
    EXPECT_EQ(screen->ReviewList()->Count(), 1);
}

// Proposed words of "Anyone" never carry bit 29; every one has a meaning and a sound; a chosen
// kind gives words of that kind; a kind the dictionary lacks leaves empty fields.
TEST_F(VocWordBoard, ProposedWordsFollowTheKindFilter)
{
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    TODFFile* ev = dictionary()->odfEVDic->ODF();
    EXPECT_EQ(screen->FilterList()->Count(), int(WordKinds().size()));
    EXPECT_EQ(screen->FilterList()->ItemIndex(), 0);
    EXPECT_FALSE(screen->FilterList()->GetListItem(1)->Enabled);

    // Which kinds the demo dictionary has.
    const auto has = [&](std::uint32_t mask) {
        for (std::uint32_t n = 1; n < ev->Reccount(); ++n) {
            ev->Go(n);
            if ((std::uint32_t(ev->GetFl(u"Attributes")) & mask) && ev->GetFm(u"Meanings").mfSize && ev->GetFl(u"SoundPos") > 0)
                return true;
        }
        return false;
    };
    const auto check = [&](std::uint32_t mask) {
        for (int i = 0; i < 25; ++i) {
            click(screen->AutoButton());
            const std::uint32_t n = screen->ProposedRecord();
            ASSERT_GT(n, 0u);
            ev->Go(n);
            const std::uint32_t a = std::uint32_t(ev->GetFl(u"Attributes"));
            if (mask == 0)
                EXPECT_EQ(a & 0x20000000u, 0u);
            else
                EXPECT_NE(a & mask, 0u);
            EXPECT_NE(ev->GetFm(u"Meanings").mfSize, 0u);
            EXPECT_GT(ev->GetFl(u"SoundPos"), 0);
            EXPECT_EQ(screen->WordEdit()->Text(), ev->GetStringValue(u"Word"));
            EXPECT_TRUE(screen->MeaningEdit()->Text().isEmpty());
            EXPECT_EQ(screen->WordList()->ItemIndex(), -1);
        }
    };
    check(0);

    const auto choose = [&](int row) {
        click(screen->FilterButton());
        EXPECT_TRUE(screen->PopupLayer()->isVisible());
        TOrvListControl* kinds = screen->FilterList();
        click(kinds, kinds->GetItemRect(row).center().toPoint());
        EXPECT_FALSE(screen->PopupLayer()->isVisible());
        EXPECT_EQ(screen->CurrentFilter(), WordKinds()[std::size_t(row)].Mask);
    };
    choose(3);
    ASSERT_TRUE(has(dict_attr::Verb));
    check(dict_attr::Verb);

    for (int row = 2; row < int(WordKinds().size()); ++row) {
        const std::uint32_t mask = WordKinds()[std::size_t(row)].Mask;
        if (mask == 0 || has(mask))
            continue;
        SCOPED_TRACE(WordKinds()[std::size_t(row)].Text);
        choose(row);
        screen->WordEdit()->SetText(QStringLiteral("typed"));
        click(screen->AutoButton());
        EXPECT_EQ(screen->ProposedRecord(), 0u);
        EXPECT_TRUE(screen->WordEdit()->Text().isEmpty());
        EXPECT_EQ(screen->BoardTitle()->Text(), "~BNew word");
        break;
    }
}

// A click in either box of the board gives it the focus and a caret that shows where typing goes,
// after the text typed so far, in the sheet's dark ink.
TEST_F(VocWordBoard, EachBoxShowsItsCaretAfterAClick)
{
    TKyVocUserFrm* screen = openNotebook();
    ASSERT_NE(screen, nullptr);
    struct Case {
        const char* name;
        TDibEditBase* box;
    } cases[] = { { "word", screen->WordEdit() }, { "meaning", screen->MeaningEdit() } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(c.box);
        EXPECT_TRUE(c.box->hasFocus());
        TCaret& caret = c.box == screen->MeaningEdit() ? screen->MeaningEdit()->Caret() : screen->WordEdit()->Caret();
        for (const char* typed : { "", "ab" }) {
            SCOPED_TRACE(typed);
            QTest::keyClicks(c.box, QString::fromLatin1(typed));
            settle();
            EXPECT_TRUE(caret.IsDrawn());
            const QImage shot = c.box->grab().toImage();
            const QRectF at = caret.Rect();
            int ink = 0;
            for (double y = at.top() + 2; y < at.bottom() - 2; y += 1) {
                const QColor p = LogicalPixel(shot, at.center().x(), y);
                ink += p.lightness() < 120;
            }
            EXPECT_GT(ink, 5) << "the caret is drawn dark on the sheet";
            SaveShot(Host->grab().toImage(), QStringLiteral("notebook-caret-%1-%2").arg(QLatin1StringView(c.name)).arg(qstrlen(typed)));
        }
    }
    // Enter in the word box takes the caret on to the meaning box.
    screen->MeaningEdit()->SetText(QString());
    click(screen->WordEdit());
    QTest::keyClick(screen->WordEdit(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(screen->MeaningEdit()->hasFocus());
    EXPECT_TRUE(screen->MeaningEdit()->Caret().IsDrawn());
    EXPECT_FALSE(screen->WordEdit()->Caret().IsDrawn());
}
