// The two English dictionary frames and the references panel over small dictionaries whose
// entries are real documents: look-ups with stemming, homonyms and phrases, the history, the
// list's icons, the brief view, the popups, the keys and the panel's choice of dictionary.
#include "ChildOf.h"
#include "DictTestSupport.h"
#include "EnglishDicTestSupport.h"
#include "UiTestSupport.h"

#include "controls/DFCheckbox.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/ODFList.h"
#include "controls/OrvListControl.h"
#include "controls/TimerDibEdit.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/ResourcePackWriter.h"
#include "modules/words/EnglishDicFrm.h"
#include "modules/words/ReferenceFrm.h"
#include "modules/words/SubDictFrm.h"
#include "richtext/view/DocumentView.h"
#include "platform/ui/Clock.h"
#include "shell/Common.h"
#include "shell/SettingsFrm.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ev_format;

// Drives the dictionary frames, the references panel and the settings over two small tables whose
// entries are formatted documents. EVWords and EEWords build the entries, and the EnglishDic
// fixture writes them with the templates the views need, then hands the frames a shared context
// with the manager. A test looks a word up through a call, a key or a click and compares the
// frame's current record, list row, selection and history with the record RecordOf finds in the
// table. List rows are record numbers, so the two compare directly. Tests of the typing pause step
// a manual clock, and deferred speaking needs the event loop to run.
TDictRecord EV(const char* word, const std::vector<TPara>& paras, std::uint8_t ord = 0, std::int32_t sound = 0,
    std::uint32_t attributes = 0)
{
    return DocEntry(EVDicTemplateItem, word, paras, ord, sound, attributes);
}

// These entries are given no homonym number, sound or attributes; the English-English frame takes
// its sound from the other dictionary's headword.
TDictRecord EE(const char* word, const std::vector<TPara>& paras)
{
    return DocEntry(EEDicTemplateItem, word, paras);
}

std::vector<TDictRecord> EVWords()
{
    // The list is not in strict alphabetical order ("happy" comes before "happiness"), so tests
    // ask RecordOf for a record number instead of counting entries here.
    std::vector<TDictRecord> r;
    r.push_back(EV("apple", { { ev_para::WordClass, { { "danh từ", WordClass } } }, { ev_para::Meaning, { { "quả táo", Meaning } } },
                                { ev_para::Example, { { "an apple a day", Example } } } }));
    r.push_back(EV("bank", { { ev_para::WordClass, { { "danh từ", WordClass } } }, { ev_para::Meaning, { { "bờ sông", Meaning } } } }, 1));
    r.push_back(EV("bank", { { ev_para::WordClass, { { "danh từ", WordClass } } }, { ev_para::Meaning, { { "ngân hàng", Meaning } } } }, 2));
    // The first "bat" is passed over: a look-up shows the second.
    r.push_back(EV("bat", { { ev_para::Meaning, { { "dơi", Meaning } } } }, 1, 0, dict_attr::PassOver));
    r.push_back(EV("bat", { { ev_para::Meaning, { { "gậy", Meaning } } } }, 2));
    r.push_back(EV("cat", { { ev_para::WordClass, { { "danh từ", WordClass } } }, { ev_para::Meaning, { { "con mèo", Meaning } } } }));
    r.push_back(EV("catsup", { { ev_para::Meaning, { { "nước sốt cà chua", Meaning } } } }));
    r.push_back(EV("color", { { ev_para::WordClass, { { "danh từ", WordClass } } }, { ev_para::Meaning, { { "màu", Meaning } } } }));
    // A referring entry without meanings of its own: looking it up or clicking it must lead to
    // "color".
    r.push_back(Refer("colour", "color"));
    TDictRecord happy = EV("happy", { { ev_para::WordClass, { { "tính từ", WordClass } } }, { ev_para::Meaning, { { "vui", Meaning } } } },
        0, 77);
    // Fills the popup of derived words. Its single item must lead to the "happiness" entry below,
    // which has none of its own.
    happy.Sames = "happiness, n";
    r.push_back(happy);
    r.push_back(EV("happiness", { { ev_para::WordClass, { { "danh từ", WordClass } } }, { ev_para::Meaning, { { "hạnh phúc", Meaning } } } }));
    std::vector<TPara> stop { { ev_para::WordClass, { { "danh từ", WordClass } } } };
    // Thirty noun meanings put the verb section far down the document, so a look-up of a verb form
    // has a long way to scroll.
    for (int i = 0; i < 30; ++i)
        stop.push_back({ ev_para::Meaning, { { "sự dừng lại", Meaning } } });
    stop.push_back({ ev_para::WordClass, { { "động từ", WordClass } } });
    stop.push_back({ ev_para::Meaning, { { "dừng", Meaning } } });
    // The colon is in the meaning's format, not the idiom's, so the popup list must show "stop
    // short" without it.
    stop.push_back({ ev_para::Idiom, { { "stop short", Idiom }, { ": ", Meaning } } });
    stop.push_back({ ev_para::IdiomMeaning, { { "dừng phắt lại", Meaning } } });
    // Position 123 is what the English-English frame must report for its own "stop", and the
    // keyword mark gives the row its own icon.
    r.push_back(EV("stop", stop, 0, 123, dict_attr::Keyword));
    r.push_back(EV("zebra", { { ev_para::Meaning, { { "ngựa vằn", Meaning } } } }, 0, 0, dict_attr::Keyword | dict_attr::SecondIcon));
    return r;
}

std::vector<TDictRecord> EEWords()
{
    // "cat" and "stop" are in both dictionaries, "serendipity" only in this one and "apple" only
    // in the other. The panel's choice of dictionary is tested on these differences.
    return {
        EE("cat", { { ee_para::WordClass, { { "noun", ee_format::WordClass } } }, { ee_para::Sense, { { "a small animal", ee_format::Gloss } } } }),
        EE("serendipity", { { ee_para::WordClass, { { "noun", ee_format::WordClass } } }, { ee_para::Sense, { { "luck", ee_format::Gloss } } } }),
        EE("stop", { { ee_para::WordClass, { { "noun", ee_format::WordClass } } }, { ee_para::Sense, { { "a halt", ee_format::Gloss } } },
                       { ee_para::WordClass, { { "verb", ee_format::WordClass } } }, { ee_para::Sense, { { "to halt", ee_format::Gloss } } },
                       { ee_para::Idiom, { { "stop dead", ee_format::Idiom } } } }),
    };
}

// Holds both dictionaries and the context the frames are built on. A test makes its own frames, so
// they are gone before the manager and the context are.
class EnglishDic : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(D.Written) << qPrintable(D.Error);
        // The views take their formats from the dictionary templates of the GUI resource file.
        TResourcePackWriter pack;
        // Both templates go into one resource file. It has to be in the data folder before a test
        // builds a frame, since the views read their formats from it.
        for (const int item : { EVDicTemplateItem, EEDicTemplateItem })
            ASSERT_TRUE(pack.SetData(item, QStringLiteral("dic.itf"), DictTemplateData(item)));
        const Result<void> saved = pack.SaveToFile(D.DataFolder() + QStringLiteral("/KyGUI.rsf"));
        ASSERT_TRUE(saved) << qPrintable(saved.error().Text);
        // Sound requests end at once: nothing listens there.
        SetProbeTarget({ QStringLiteral("127.0.0.1"), 1 });
    }
    void TearDown() override
    {
        // This switch is shared by the whole program, so it is put back here for the test that
        // runs next.
        AutoSpeakEnabled = false;
        // Gives a running sound request up to 100 times 20 ms, two seconds, to end before the
        // manager is destroyed with D.
        for (int i = 0; i < 100 && D.Manager->SoundDownloading(); ++i)
            QTest::qWait(20);
    }
    // Finds the expected record by reading the table from record 1 on, apart from the look-up
    // under test. With ord -1 the first homonym is taken, and 0 means the word is not there.
    std::int32_t RecordOf(TODFObj* dic, const char* word, int ord = -1)
    {
        TODFFile& t = *dic->ODF();
        for (std::uint32_t r = 1; r <= t.Reccount(); ++r) {
            // Moves the table's own current record, the same table the manager uses, so the
            // position is not put back afterwards.
            t.Go(r);
            if (t.GetStringValue(u"Word") == QString::fromUtf8(word) && (ord < 0 || t.GetFb(u"Ord") == ord))
                return std::int32_t(r);
        }
        return 0;
    }
    std::int32_t EVRecord(const char* word, int ord = -1) { return RecordOf(D.Manager->odfEVDic, word, ord); }
    QString Text(TDocumentView* view) { return QString::fromUtf16(view->GetTextBuffer(), view->GetTextLength()); }
    // The fixed size matters to tests that count visible rows or click at points, and the keys
    // need an active window.
    void Show(QWidget* w)
    {
        w->resize(300, 560);
        ASSERT_TRUE(ShowAndActivate(w));
    }

    TTestDictionary D { EVWords(), EEWords() };
};

} // namespace

TEST_F(EnglishDic, ALookUpFindsTheEntryAndScrollsToTheSectionItsStemmingNames)
{
    TKyEVDicFrm frame(nullptr, *D.Context);
    Show(&frame);
    struct Case {
        const char* word;
        int id;
        const char* shown;
        int ord;
        const char* section; // the selection after the look-up, empty for none
    };
    // "stopped" is a verb form, so the look-up must pass the noun section, which comes first, and
    // select the verb heading. "happier" selects the adjective heading. "colour" ends on its
    // root's entry, and the number given with "bank" picks the homonym.
    const Case cases[] = {
        { "stopped", 0, "stop", -1, "động từ" },
        { "happier", 0, "happy", -1, "tính từ" },
        { "cats", 0, "cat", -1, "" },
        { "bank", 2, "bank", 2, "" },
        { "colour", 0, "color", -1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_TRUE(frame.SearchEDic(QString::fromUtf8(c.word), c.id));
        EXPECT_EQ(frame.CurrentEVWord(), EVRecord(c.shown, c.ord));
        // The list's row follows the entry shown, and rows are numbered as records are.
        EXPECT_EQ(frame.EVList()->SelIndex(), frame.CurrentEVWord());
        EXPECT_EQ(ChildOf<TDocumentView>(frame, "docEDic")->GetSelText(), QString::fromUtf8(c.section));
        // Where a section is named, the selected text must also carry the word class format, so
        // the same words elsewhere in the entry would not pass.
        if (*c.section)
            EXPECT_EQ(ChildOf<TDocumentView>(frame, "docEDic")->GetSelFormatID(), WordClass);
    }

    // The entry already shown: found, and not pushed again.
    const int pushed = frame.EVDicHistory().GetCount();
    EXPECT_TRUE(frame.SearchEDic(QStringLiteral("color"), 0));
    EXPECT_EQ(frame.EVDicHistory().GetCount(), pushed);

    // Not found: false, and the entry shown stays.
    EXPECT_FALSE(frame.SearchEDic(QStringLiteral("qqqq"), 0));
    EXPECT_EQ(frame.CurrentEVWord(), EVRecord("color"));
    // An empty word is refused like an unknown one.
    EXPECT_FALSE(frame.SearchEDic(QString(), 0));
}

TEST_F(EnglishDic, EachEntryOfAHeadwordIsReachedFromAnotherOfIt)
{
    TKyEVDicFrm frame(nullptr, *D.Context);
    Show(&frame);
    ASSERT_TRUE(frame.SearchEDic(QStringLiteral("bank"), 0));
    // Number 0 names no homonym, so the first entry of the headword is shown.
    ASSERT_EQ(frame.CurrentEVWord(), EVRecord("bank", 1));
    const int pushed = frame.EVDicHistory().GetCount();
    // A link in the first entry to the second, and back.
    EXPECT_TRUE(frame.SearchEDic(QStringLiteral("bank"), 2));
    EXPECT_EQ(frame.CurrentEVWord(), EVRecord("bank", 2));
    EXPECT_EQ(frame.EVList()->SelIndex(), EVRecord("bank", 2));
    // Another entry of the same headword counts as a new step in the history, although the word is
    // the same.
    EXPECT_EQ(frame.EVDicHistory().GetCount(), pushed + 1);
    EXPECT_TRUE(frame.SearchEDic(QStringLiteral("bank"), 1));
    EXPECT_EQ(frame.CurrentEVWord(), EVRecord("bank", 1));
    // Going back by a link adds a further step; it does not take the last one away.
    EXPECT_EQ(frame.EVDicHistory().GetCount(), pushed + 2);
}

TEST_F(EnglishDic, ARepeatedLookUpOfAWordWhoseFirstEntryIsPassedOverShowsItsNext)
{
    TKyEVDicFrm frame(nullptr, *D.Context);
    Show(&frame);
    // The second round looks up the word whose entry is already shown, where the passed-over first
    // "bat" could be mistaken for a miss.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "first look-up" : "again");
        frame.edEVWord()->SetText(QStringLiteral("bat"));
        QTest::keyClick(frame.edEVWord(), Qt::Key_Return);
        EXPECT_EQ(frame.CurrentEVWord(), EVRecord("bat", 2));
        EXPECT_FALSE(ChildOf<QWidget>(frame, "ltNotFound")->isVisible());
        EXPECT_TRUE(ChildOf<QWidget>(frame, "ltContent")->isVisible());
        // One entry after both rounds: the first look-up pushed it and the repeat must not.
        EXPECT_EQ(frame.EVDicHistory().GetCount(), 1) << "the entry shown is not pushed again";
    }
}

TEST_F(EnglishDic, EnterBeforeTheTypingPauseShowsTheEntryAndEndsThePrefixSearch)
{
    // With manual time the pause after typing ends only when the test moves the clock.
    TClock::UseManualTime();
    // Puts the real clock back on every way out, including a failed assertion below. It is
    // declared before the frame, so the frame is destroyed while time is still manual.
    struct RealTime {
        ~RealTime() { TClock::UseRealTime(); }
    } restore;
    TKyEVDicFrm frame(nullptr, *D.Context);
    Show(&frame);
    frame.edEVWord()->setFocus();
    // Left to its pause, the typing selects the first headword that starts with "cats".
    QTest::keyClicks(frame.edEVWord(), QStringLiteral("cats"));
    // Long enough to pass the typing pause, so the prefix search runs now.
    TClock::Advance(3000);
    // Shows that the prefix search works when it is left alone; otherwise its absence after Enter
    // would prove nothing.
    ASSERT_EQ(frame.EVList()->SelIndex(), EVRecord("catsup"));

    frame.edEVWord()->SetText(QString());
    QTest::keyClicks(frame.edEVWord(), QStringLiteral("cats"));
    // Enter comes before the clock has moved, so the prefix search for "cats" is still waiting.
    // The look-up itself finds "cat" by stemming.
    QTest::keyClick(frame.edEVWord(), Qt::Key_Return);
    EXPECT_EQ(frame.CurrentEVWord(), EVRecord("cat"));
    // Had the waiting search survived Enter, it would now move the list from "cat" to "catsup".
    TClock::Advance(3000);
    EXPECT_EQ(frame.EVList()->SelIndex(), EVRecord("cat"));
    EXPECT_EQ(frame.CurrentEVWord(), EVRecord("cat"));
}

TEST_F(EnglishDic, APhraseIsFoundAsAnIdiomInsideTheEntryOfOneOfItsWords)
{
    TKyEVDicFrm frame(nullptr, *D.Context);
    Show(&frame);
    // An entry shown before, so that Back has somewhere to lead after the phrase is found.
    ASSERT_TRUE(frame.SearchEDic(QStringLiteral("apple"), 0));
    // The word is stemmed to "stop" and the idiom "stop short" is then found inside that entry,
    // not as a headword.
    EXPECT_TRUE(frame.SearchEDic(QStringLiteral("stopping short"), 0));
    EXPECT_EQ(frame.CurrentEVWord(), EVRecord("stop"));
    EXPECT_EQ(ChildOf<TDocumentView>(frame, "docEDic")->GetSelText(), u"stop short"_qs);
    EXPECT_TRUE(frame.cmdEVBack()->isEnabled());
    // A phrase none of whose words has it leaves the entry shown before.
    EXPECT_FALSE(frame.SearchEDic(QStringLiteral("cat nap"), 0));
    EXPECT_EQ(frame.CurrentEVWord(), EVRecord("stop"));
}

TEST_F(EnglishDic, TheHistoryKeepsFiftyEntriesAndBackWalksThemInReverse)
{
    TKyEVDicFrm frame(nullptr, *D.Context);
    Show(&frame);
    const char* words[] = { "apple", "cat" };
    // Alternating the two words makes each look-up a change of entry, so 52 steps are offered to a
    // history that keeps fewer. The last one, with i = 51, is "cat".
    for (int i = 0; i < 52; ++i)
        ASSERT_TRUE(frame.SearchEDic(QString::fromLatin1(words[i % 2]), 0));
    EXPECT_EQ(frame.EVDicHistory().GetCount(), TKyHistory::MaxItems);
    ASSERT_EQ(frame.CurrentEVWord(), EVRecord("cat"));
    QTest::mouseClick(frame.cmdEVBack(), Qt::LeftButton, {}, frame.cmdEVBack()->rect().center());
    EXPECT_EQ(frame.CurrentEVWord(), EVRecord("apple"));
    // Back must also put the headword into the search box, not only show the entry.
    EXPECT_EQ(frame.edEVWord()->Text(), u"apple"_qs);
    // Starts at 1 for the mouse click above, which was already one step back.
    int backs = 1;
    // The bound of 100 ends the loop even if the button stayed enabled.
    while (frame.cmdEVBack()->isEnabled() && backs < 100) {
        frame.cmdBackClick();
        ++backs;
    }
    EXPECT_EQ(backs, TKyHistory::MaxItems);
}

TEST_F(EnglishDic, TheListShowsIconsByTheEntrysKindAndHomonymNumbers)
{
    TKyEVDicFrm frame(nullptr, *D.Context);
    Show(&frame);
    TODFList* list = frame.EVList();
    struct Case {
        const char* word;
        int ord;
        int icon;
        int trail;
        const char* content;
    };
    // A referring entry has icon 1, a keyword 3, a keyword with the second icon 4 and an ordinary
    // entry 0. A trailing icon of -1 means none. Homonyms get their number as a raised digit after
    // the headword.
    const Case cases[] = {
        { "colour", -1, 1, -1, "colour" },
        { "stop", -1, 3, 5, "stop" },
        { "zebra", -1, 4, -1, "zebra" },
        { "apple", -1, 0, -1, "apple" },
        { "bank", 1, 0, -1, "bank \u00B9" },
        { "bank", 2, 0, -1, "bank \u00B2" },
    };
    // Makes a word outside the cases current, since the current row has different icons.
    frame.SearchEDic(QStringLiteral("happy"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const int row = EVRecord(c.word, c.ord);
        // A value no case expects, so a match shows that the list's handler really set the icon.
        int icon = -9;
        int trail = -9;
        list->OnGetIconIndex(list, row, icon);
        list->OnGetTrailIconIndex(list, row, trail);
        // The handler is given the headword and changes it in place: "bank" comes back with its
        // number, while "apple" comes back as it was.
        QString content = QString::fromUtf8(c.word);
        list->OnGetItemContent(list, row, content);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(trail, c.trail);
        EXPECT_EQ(content, QString::fromUtf8(c.content));
    }
    // The current row takes the selected icons.
    frame.SearchEDic(QStringLiteral("stop"), 0);
    int icon = 0;
    int trail = 0;
    list->OnGetIconIndex(list, EVRecord("stop"), icon);
    list->OnGetTrailIconIndex(list, EVRecord("stop"), trail);
    // The selected icons lie six above the usual ones: 3 becomes 9 and the trailing 5 becomes 11.
    EXPECT_EQ(icon, 9);
    EXPECT_EQ(trail, 11);

    // A click on a referring entry's row shows its root's entry.
    list->SetSelIndex(EVRecord("colour"));
    // The row chosen is that of "colour", yet the entry loaded must be that of "color".
    frame.ListClick(true);
    EXPECT_EQ(frame.CurrentEVWord(), EVRecord("color"));
}

TEST_F(EnglishDic, TheBriefViewDropsTheExamplesAndBringsThemBackFromTheMemo)
{
    TKyEVDicFrm frame(nullptr, *D.Context);
    Show(&frame);
    ASSERT_TRUE(frame.SearchEDic(QStringLiteral("apple"), 0));
    // The example has to be there first, or its absence in the brief view would show nothing.
    ASSERT_TRUE(Text(ChildOf<TDocumentView>(frame, "docEDic")).contains(u"an apple a day"_qs));
    QTest::mouseClick(ChildOf<TDexButton>(frame, "cmdBrief"), Qt::LeftButton, {}, ChildOf<TDexButton>(frame, "cmdBrief")->rect().center());
    EXPECT_TRUE(frame.BriefView());
    EXPECT_TRUE(ChildOf<TDexButton>(frame, "cmdBrief")->IsPressed());
    EXPECT_FALSE(Text(ChildOf<TDocumentView>(frame, "docEDic")).contains(u"an apple a day"_qs));
    // The second click turns the brief view off. The example is no longer in the view's text, so
    // it has to come from the stored entry.
    QTest::mouseClick(ChildOf<TDexButton>(frame, "cmdBrief"), Qt::LeftButton, {}, ChildOf<TDexButton>(frame, "cmdBrief")->rect().center());
    EXPECT_FALSE(ChildOf<TDexButton>(frame, "cmdBrief")->IsPressed());
    EXPECT_TRUE(Text(ChildOf<TDocumentView>(frame, "docEDic")).contains(u"an apple a day"_qs));

    // The idiom view off drops the idiom paragraphs.
    ASSERT_TRUE(frame.SearchEDic(QStringLiteral("stop"), 0));
    ASSERT_TRUE(Text(ChildOf<TDocumentView>(frame, "docEDic")).contains(u"stop short"_qs));
    frame.cmdViewIdiomClick();
    EXPECT_FALSE(Text(ChildOf<TDocumentView>(frame, "docEDic")).contains(u"stop short"_qs));
    // Pressed means that the idioms are left out, as the brief button is pressed while the
    // examples are.
    EXPECT_TRUE(ChildOf<TDexButton>(frame, "cmdViewIdiom")->IsPressed());
}

TEST_F(EnglishDic, ThePopupsListDerivedWordsIdiomsAndWordClasses)
{
    TKyEVDicFrm frame(nullptr, *D.Context);
    Show(&frame);
    ASSERT_TRUE(frame.SearchEDic(QStringLiteral("happy"), 0));
    ASSERT_FALSE(ChildOf<TDexButton>(frame, "cmdSames")->isHidden());
    // "happy" has no idiom paragraph, so there is nothing to list and the button is hidden.
    EXPECT_TRUE(ChildOf<TDexButton>(frame, "cmdIdioms")->isHidden());
    QTest::mouseClick(ChildOf<TDexButton>(frame, "cmdSames"), Qt::LeftButton, {}, ChildOf<TDexButton>(frame, "cmdSames")->rect().center());
    ASSERT_TRUE(ChildOf<QWidget>(frame, "panSames")->isVisible());
    // "happiness, n" is one derived word with its word class, not two items.
    ASSERT_EQ(ChildOf<TOrvListControl>(frame, "SameList")->Count(), 1);
    QTest::mouseClick(ChildOf<TOrvListControl>(frame, "SameList"), Qt::LeftButton, {}, ChildOf<TOrvListControl>(frame, "SameList")->GetItemRect(0).center().toPoint());
    // Choosing an item loads its entry and closes the popup. The new entry has no derived words,
    // so the button goes as well.
    EXPECT_EQ(frame.CurrentEVWord(), EVRecord("happiness"));
    EXPECT_FALSE(ChildOf<QWidget>(frame, "panSames")->isVisible());
    EXPECT_TRUE(ChildOf<TDexButton>(frame, "cmdSames")->isHidden());

    ASSERT_TRUE(frame.SearchEDic(QStringLiteral("stop"), 0));
    ASSERT_FALSE(ChildOf<TDexButton>(frame, "cmdIdioms")->isHidden());
    ASSERT_EQ(ChildOf<TOrvListControl>(frame, "IdiomList")->Count(), 1);
    EXPECT_EQ(ChildOf<TOrvListControl>(frame, "IdiomList")->GetItem(0), u"stop short"_qs);
    // The two word class headings of "stop"; the thirty meanings between them must not be listed.
    ASSERT_EQ(ChildOf<TOrvListControl>(frame, "KindList")->Count(), 2);
    EXPECT_EQ(ChildOf<TOrvListControl>(frame, "KindList")->GetItem(1), u"động từ"_qs);
    ASSERT_TRUE(ChildOf<TDexButton>(frame, "cmdKind")->isEnabled());
    // Space in the entry opens the word classes; a press on the entry closes them.
    QTest::keyClick(ChildOf<TDocumentView>(frame, "docEDic"), Qt::Key_Space);
    EXPECT_TRUE(ChildOf<QWidget>(frame, "panKinds")->isVisible());
    QTest::mousePress(ChildOf<TDocumentView>(frame, "docEDic"), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(ChildOf<TDocumentView>(frame, "docEDic"), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(ChildOf<QWidget>(frame, "panKinds")->isVisible());
}

TEST_F(EnglishDic, EnterInTheSearchBoxLooksUpAndOnlyTheEnglishVietnameseFrameShowsNotFound)
{
    TKyEVDicFrm ev(nullptr, *D.Context);
    Show(&ev);
    ev.edEVWord()->setFocus();
    QTest::keyClicks(ev.edEVWord(), QStringLiteral("cat"));
    // Typed text is enough to enable the button, before any look-up.
    EXPECT_TRUE(ChildOf<TDexButton>(ev, "cmdEDicGo")->isEnabled());
    QTest::keyClick(ev.edEVWord(), Qt::Key_Return);
    EXPECT_EQ(ev.CurrentEVWord(), EVRecord("cat"));
    ev.edEVWord()->SetText(QStringLiteral("zzzz"));
    QTest::keyClick(ev.edEVWord(), Qt::Key_Return);
    // The not-found page takes the place of the entry, so exactly one of the two is visible.
    EXPECT_TRUE(ChildOf<QWidget>(ev, "ltNotFound")->isVisible());
    EXPECT_FALSE(ChildOf<QWidget>(ev, "ltContent")->isVisible());
    EXPECT_EQ(ChildOf<TFxLabel>(ev, "lbNotFound")->Text(), u"~Bzzzz"_qs);

    TKyEEDicFrm ee(nullptr, *D.Context);
    Show(&ee);
    // The English-English frame offers neither derived words nor the brief view.
    EXPECT_TRUE(ChildOf<TDexButton>(ee, "cmdSames")->isHidden());
    EXPECT_TRUE(ChildOf<TDexButton>(ee, "cmdBrief")->isHidden());
    ee.edEEWord()->SetText(QStringLiteral("stop"));
    QTest::keyClick(ee.edEEWord(), Qt::Key_Return);
    const std::int32_t stop = RecordOf(D.Manager->odfEEDic, "stop");
    EXPECT_EQ(ee.CurrentEEWord(), stop);
    // Its sound is the English-Vietnamese headword's; its idioms are in its own format.
    EXPECT_EQ(ee.SoundPos(), 123);
    // The idiom here carries the English-English template's own format, so the frame must search
    // for that one and not for the other dictionary's.
    ASSERT_EQ(ChildOf<TOrvListControl>(ee, "IdiomList")->Count(), 1);
    EXPECT_EQ(ChildOf<TOrvListControl>(ee, "IdiomList")->GetItem(0), u"stop dead"_qs);
    ee.edEEWord()->SetText(QStringLiteral("zzzz"));
    QTest::keyClick(ee.edEEWord(), Qt::Key_Return);
    // Unlike the other frame, this one keeps its entry in view after a miss.
    EXPECT_FALSE(ChildOf<QWidget>(ee, "ltNotFound")->isVisible());
    EXPECT_EQ(ee.CurrentEEWord(), stop);
}

TEST_F(EnglishDic, TheFrameOpensOnTheEntryItShowedWhenItWasFreed)
{
    {
        // The inner block frees this frame before the next one is built. What it showed must be
        // kept by something that outlives it.
        TKyEVDicFrm frame(nullptr, *D.Context);
        ASSERT_TRUE(frame.SearchEDic(QStringLiteral("zebra"), 0));
    }
    TKyEVDicFrm again(nullptr, *D.Context);
    EXPECT_EQ(again.CurrentEVWord(), EVRecord("zebra"));
    EXPECT_EQ(again.EVList()->SelIndex(), EVRecord("zebra"));
    // The entry opened from the last time is a starting point, not a step, so Back has nothing to
    // return to.
    EXPECT_EQ(again.EVDicHistory().GetCount(), 0);
}

TEST_F(EnglishDic, ThePanelShowsTheDictionaryThatHasTheWordThePreferredOneFirst)
{
    TKyReferenceFrm panel(nullptr, *D.Context);
    panel.resize(300, 700);
    // Builds the dictionary frame the panel starts with; the look-ups below depend on it.
    panel.CreateDefaultDict();
    ASSERT_TRUE(ShowAndActivate(&panel));
    int shown = 0;
    panel.OnShowDict = [&](QObject*, bool) { ++shown; };
    // A disabled button marks the reference being shown, here English-Vietnamese at index 0.
    EXPECT_FALSE(panel.Buttons[0]->isEnabled());

    struct Case {
        const char* name;
        int preferEE;
        const char* word;
        int frame; // 0 English-Vietnamese, 1 English-English
        const char* result;
        bool notFound;
    };
    // The preference decides only when both dictionaries have the word or neither has. A word in
    // just one is shown there, so "apples" opens English-Vietnamese although English-English is
    // preferred.
    const Case cases[] = {
        { "only English-English", 0, "serendipity", 1, "serendipity", false },
        { "both, English-Vietnamese preferred", 0, "cats", 0, "cat", false },
        { "both, English-English preferred", 1, "cat", 1, "cat", false },
        { "only English-Vietnamese, English-English preferred", 1, "apples", 0, "apple", false },
        { "neither", 0, "qqqq", 0, "", true },
        { "neither, English-English preferred", 1, "qqqq", 1, "", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on the context after the panel was built, so the panel has to read it at each
        // look-up.
        D.Context->Entry<TDictPreference>().EEDicIsDefault = c.preferEE;
        shown = 0;
        // The answer is the headword found, not the word asked for: "cats" gives "cat", and a word
        // in neither dictionary gives an empty string.
        EXPECT_EQ(panel.SearchEDic(QString::fromUtf8(c.word), 0, false, false, true), QString::fromUtf8(c.result));
        EXPECT_EQ(shown, 1);
        // The cast gives both branches one type, since the two frames are different classes with a
        // common base.
        TKyEnglishDicFrm* expected = c.frame == 0 ? static_cast<TKyEnglishDicFrm*>(panel.EVDic()) : panel.EEDic();
        EXPECT_EQ(panel.CurrentRef(), expected);
        EXPECT_TRUE(expected->isVisible());
        EXPECT_EQ(ChildOf<QWidget>(*expected, "ltNotFound")->isVisible(), c.notFound);
        EXPECT_FALSE(panel.Buttons[std::size_t(c.frame)]->isEnabled());
        // With two dictionaries at indices 0 and 1, 1 - frame is the other one, whose button must
        // be free to press.
        EXPECT_TRUE(panel.Buttons[std::size_t(1 - c.frame)]->isEnabled());
    }

    // Another reference by its button; out-of-range ones change nothing.
    QTest::mouseClick(panel.Buttons[3], Qt::LeftButton, {}, panel.Buttons[3]->rect().center());
    EXPECT_EQ(panel.Title(), u"~BTHESAURUS DICTIONARY"_qs);
    QWidget* current = panel.CurrentRef();
    // References are numbered from 1, although Buttons is indexed from 0, so 0 is out of range
    // here.
    panel.ShowReference(0);
    panel.ShowReference(9);
    EXPECT_EQ(panel.CurrentRef(), current);
}

TEST_F(EnglishDic, TheDictionaryChosenOnTheSettingsIsPreferredOnlyByThePanelsOfItsContext)
{
    TSettingsFrm settings(nullptr, *D.Context, nullptr);
    settings.ShowPart(0);
    ASSERT_TRUE(ShowAndActivate(&settings));
    TDFCheckbox* ee = settings.opEEDic;
    ASSERT_TRUE(ee->isVisible());
    // The click goes to the window at the checkbox's place, not straight to the checkbox, so it
    // must reach it as a user's click would.
    QTest::mouseClick(settings.windowHandle(), Qt::LeftButton, {}, ee->mapTo(&settings, ee->rect().center()));
    QApplication::processEvents();
    ASSERT_TRUE(ee->IsChecked());

    // "cat" is in both dictionaries: the choice decides which one shows it.
    TKyReferenceFrm panel(nullptr, *D.Context);
    // The panel is built after the choice was made and is told nothing of it; it can learn it only
    // from the shared context.
    panel.CreateDefaultDict();
    EXPECT_EQ(panel.SearchEDic(u"cat"_qs, 0, false, false, true), u"cat"_qs);
    EXPECT_EQ(panel.CurrentRef(), panel.EEDic());

    // Another window's context starts with English-Vietnamese.
    TTestScreenContext other(D.Data.get());
    // The second context uses the same data and manager, so the preference is the one thing in
    // which the two can differ.
    other.Entry<TWordsDictionary>().Manager = [manager = D.Manager.get()] { return manager; };
    TKyReferenceFrm otherPanel(nullptr, other);
    otherPanel.CreateDefaultDict();
    EXPECT_EQ(otherPanel.SearchEDic(u"cat"_qs, 0, false, false, true), u"cat"_qs);
    EXPECT_EQ(otherPanel.CurrentRef(), otherPanel.EVDic());
}

TEST_F(EnglishDic, TwoQuickLookUpsSpeakOnce)
{
    TKyReferenceFrm panel(nullptr, *D.Context);
    panel.CreateDefaultDict();
    AutoSpeakEnabled = true;
    panel.SearchEDic(QStringLiteral("stop"), 0, false, true, false);
    // The request is only noted here. The speaking itself waits for the event loop, so no position
    // is current yet.
    EXPECT_TRUE(panel.DoingAutoSpeak());
    EXPECT_EQ(D.Manager->CurrentSoundPos(), 0);
    // Comes before any events have run, so it falls within the same wait as the look-up of "stop".
    panel.SearchEDic(QStringLiteral("happy"), 0, false, true, false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel.DoingAutoSpeak());
    // One request, for the entry shown when the deferred call ran.
    EXPECT_EQ(D.Manager->CurrentSoundPos(), 77);
    // The fixture writes no sound volumes, and an automatic request for an absent one starts no
    // download.
    EXPECT_EQ(D.Manager->PendingSoundPos(), 0);
    // Without automatic speaking nothing waits.
    AutoSpeakEnabled = false;
    panel.SearchEDic(QStringLiteral("stop"), 0, false, false, false);
    EXPECT_FALSE(panel.DoingAutoSpeak());
}

TEST_F(EnglishDic, TypingSelectsTheFirstHeadwordOfThePrefixWithoutLoadingIt)
{
    TClock::UseManualTime();
    TKyEVDicFrm frame(nullptr, *D.Context);
    Show(&frame);
    ASSERT_TRUE(frame.SearchEDic(QStringLiteral("zebra"), 0));
    // The word a look-up puts in the box starts no search of its own.
    TClock::Advance(3000);
    // "zebra" is now in the box. Had the look-up's own text started a prefix search, it would have
    // run in the time just passed.
    EXPECT_EQ(frame.EVList()->SelIndex(), EVRecord("zebra"));
    frame.edEVWord()->SetText(QString());
    frame.edEVWord()->setFocus();
    // Both "happiness" and "happy" start with these letters, and the first in alphabetical order
    // must be chosen.
    QTest::keyClicks(frame.edEVWord(), QStringLiteral("ha"));
    TClock::Advance(3000);
    EXPECT_EQ(frame.EVList()->SelIndex(), EVRecord("happiness"));
    // The prefix search moves the list's row alone; the entry on screen changes only on a real
    // look-up.
    EXPECT_EQ(frame.CurrentEVWord(), EVRecord("zebra"));
    // A letter typed in the entry goes to the box.
    ChildOf<TDocumentView>(frame, "docEDic")->setFocus();
    QTest::keyClick(ChildOf<TDocumentView>(frame, "docEDic"), Qt::Key_C, Qt::NoModifier);
    // The letter replaces the "ha" left in the box and does not extend it to "hac".
    EXPECT_EQ(frame.edEVWord()->Text(), u"c"_qs);
    // The clock is shared by all tests, so real time has to be back before the next one.
    TClock::UseRealTime();
}

TEST_F(EnglishDic, CtrlATypingReplacesTheWordAndAMissShowsTheNearestHeadwords)
{
    TKyEVDicFrm frame(nullptr, *D.Context);
    Show(&frame);
    frame.edEVWord()->setFocus();
    QTest::keyClicks(frame.edEVWord(), QStringLiteral("cat"));
    QTest::keyClick(frame.edEVWord(), Qt::Key_Return);
    ASSERT_EQ(frame.CurrentEVWord(), EVRecord("cat"));

    // The next word typed after Ctrl+A takes the old one's place.
    frame.edEVWord()->setFocus();
    QTest::keyClick(frame.edEVWord(), Qt::Key_A, Qt::ControlModifier);
    // Typed letter by letter over the selected "cat". Without the selection the box would hold
    // both words.
    QTest::keyClicks(frame.edEVWord(), QStringLiteral("catz"));
    EXPECT_EQ(frame.edEVWord()->Text(), u"catz"_qs);

    // Not found: the list moves to where the word would stand, its neighbours on both sides in view.
    QTest::keyClick(frame.edEVWord(), Qt::Key_Return);
    EXPECT_TRUE(ChildOf<QWidget>(frame, "ltNotFound")->isVisible());
    // "catz" would stand after "catsup" and before "color", so the row goes to the entry that
    // follows the gap.
    EXPECT_EQ(frame.EVList()->SelIndex(), EVRecord("color"));
    const int top = frame.EVList()->TopIndex();
    const int rows = frame.EVList()->VisibleRows();
    // The neighbour before the gap must be in view too, so the list may not simply put the
    // selected row at the top.
    for (const char* near : { "catsup", "color", "colour" }) {
        SCOPED_TRACE(near);
        EXPECT_GE(EVRecord(near), top);
        EXPECT_LT(EVRecord(near), top + rows);
    }
    EXPECT_EQ(frame.CurrentEVWord(), EVRecord("cat")) << "the nearest word is shown, not loaded";
    SaveShot(frame.grab().toImage(), QStringLiteral("evdic-not-found-near-words"));

    // A word past the last headword leads to the last one.
    frame.edEVWord()->SetText(QStringLiteral("zzzz"));
    QTest::keyClick(frame.edEVWord(), Qt::Key_Return);
    // No headword follows "zzzz", so the last entry is taken instead of a row past the end.
    EXPECT_EQ(frame.EVList()->SelIndex(), EVRecord("zebra"));
}

// A word double-clicked in an entry goes to the popup dictionary that the screens' context installs:
// an example's word from the English-Vietnamese frame (not its meanings), any word from the
// English-English one.
TEST_F(EnglishDic, AWordDoubleClickedInAnEntryOpensTheContextsPopupOnIt)
{
    // Must come before the double clicks: it gives this context the popup that they open.
    InstallSubDictionary(*D.Context);
    // Counts how often the manager is asked to show the popup, so a case that must not open it can
    // be told from one that does.
    int shown = 0;
    D.Manager->OnShowSubDict = [&](QObject*) { ++shown; };
    TKyEVDicFrm ev(nullptr, *D.Context);
    TKyEEDicFrm ee(nullptr, *D.Context);
    struct Case {
        const char* name;
        TKyEnglishDicFrm* frame;
        const char* entry;
        const char* text;
        int offset;
        bool opens;
        const char* popup; // the popup's headword, empty for its not-found page
    };
    // The offset points into the word meant: 4 characters into "an apple a day" is the first p of
    // "apple", and 3 into "to halt" is the h. "halt" is no English-Vietnamese headword, so the
    // popup opens on its not-found page.
    const Case cases[] = {
        { "an example's word", &ev, "apple", "an apple a day", 4, true, "apple" },
        { "a Vietnamese meaning", &ev, "apple", "quả táo", 0, false, "" },
        { "an English-English gloss's word", &ee, "stop", "to halt", 3, true, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.frame);
        ASSERT_TRUE(c.frame->SearchEDic(QString::fromUtf8(c.entry), 0));
        const std::int32_t entry = c.frame->CurrentWord();
        auto* doc = ChildOf<TDocumentView>(*c.frame, "docEDic");
        // Lets the view take its size and layout before a character's place is measured.
        QCoreApplication::processEvents();
        const int at = Text(doc).indexOf(QString::fromUtf8(c.text)) + c.offset;
        // A text that is not found gives -1, so the sum falls below the offset and the test stops
        // here instead of clicking elsewhere.
        ASSERT_GE(at, c.offset);
        const QPoint point = PointOfChar(*doc, at);
        // A negative x means the character has no place on screen that could be clicked.
        ASSERT_GE(point.x(), 0);
        // The counter runs on over the cases, so each compares with its own start.
        const int before = shown;
        QTest::mouseDClick(doc, Qt::LeftButton, {}, point);
        EXPECT_EQ(shown, before + (c.opens ? 1 : 0));
        // The frame keeps its entry.
        EXPECT_EQ(c.frame->CurrentWord(), entry);
        // Out of the way before the next case shows and activates its frame.
        c.frame->hide();
        if (!c.opens)
            continue;
        // The manager knows the popup by a more general type, and the cast also checks that the
        // installed one is the dictionary popup.
        auto* popup = dynamic_cast<TSubDictFrm*>(D.Manager->SubDict());
        ASSERT_NE(popup, nullptr);
        // An empty popup word stands for the not-found page, which must be hidden exactly when a
        // headword is expected.
        const bool found = *c.popup != 0;
        EXPECT_EQ(ChildOf<QWidget>(*popup, "ltNotFound")->isHidden(), found);
        if (found)
            EXPECT_EQ(popup->EWordDisplaying(), QString::fromUtf8(c.popup));
    }
}
