// The thesaurus, word usage, prefix and suffix screens over small tables: looking up and the
// not-found message, usages that lead to another entry's article with its highlight, typing into
// the lists and articles, the large list, stored rows and an empty table.
#include "ChildOf.h"
#include "ReferenceTestSupport.h"
#include "UiTestSupport.h"

#include "controls/ABCSelector.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/ODFList.h"
#include "controls/OrvListControl.h"
#include "modules/words/ReferenceFrm.h"
#include "modules/words/SearchEdit.h"
#include "modules/words/ThesaurusFrm.h"
#include "modules/words/UsageFrm.h"
#include "platform/ui/Clock.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/view/DocumentView.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString Text(TDocumentView* view)
{
    // The length is passed, so the copy doesn't depend on a terminating zero in the view's buffer.
    return QString::fromUtf16(view->GetTextBuffer(), view->GetTextLength());
}

class WordRefs : public ReferenceScreens {
protected:
    void SetUp() override
    {
        ReferenceScreens::SetUp();
        // Written as sad, happy, big, but the tests find them as records 1 big, 2 happy and 3 sad:
        // the thesaurus numbers go by word order, not by the order given here.
        WriteArticles(TArticleTable::SynAnts,
            { { QStringLiteral("sad"), 0, Article(QStringLiteral("sad: unhappy")) },
                { QStringLiteral("happy"), 0, Article(QStringLiteral("happy: glad")) },
                { QStringLiteral("big"), 0, Article(QStringLiteral("big: large")) } },
            QStringLiteral("SynAnts.oda"));
        // "effect" (record 2) and "Except" (record 4) lead to the articles of records 1 and 3.
        TReferenceArticle article(EVDicTemplateItem);
        const QByteArray affect = Lines(article,
            { { { QStringLiteral("affect or effect"), 0 } }, { { QStringLiteral("It had a good "), 3 }, { QStringLiteral("effect"), 1 } } })
                                      .Packed();
        // The number in each row names the record that holds the article, counted in the order
        // written here, while the list shows the words alphabetically. "accept" is therefore
        // record 3 but row 0. A row that names another record has an empty article of its own.
        WriteArticles(TArticleTable::Usage,
            { { QStringLiteral("affect"), 1, affect }, { QStringLiteral("effect"), 1, {} },
                { QStringLiteral("accept"), 3, Article(QStringLiteral("accept or except")) }, { QStringLiteral("Except"), 3, {} } },
            QStringLiteral("Usage.oda"));
        // Affixes are stored without a dash; the prefix screen adds it after the text and the
        // suffix screen before it.
        WriteArticles(TArticleTable::Prefixes,
            { { QStringLiteral("un"), 0, Article(QStringLiteral("not")) }, { QStringLiteral("anti"), 0, Article(QStringLiteral("against")) } },
            QStringLiteral("Prefixes.oda"));
        WriteArticles(TArticleTable::Suffixes,
            { { QStringLiteral("ness"), 0, Article(QStringLiteral("state")) }, { QStringLiteral("ful"), 0, Article(QStringLiteral("full of")) } },
            QStringLiteral("Suffixes.oda"));
    }
    // The clock is switched by static calls, so manual time set by one test would carry over into
    // the next. Resetting it here also covers a test that stops early at a failed ASSERT.
    void TearDown() override { TClock::UseRealTime(); }
    QStringList Rows(TOrvListControl* list)
    {
        QStringList rows;
        for (int i = 0; i < list->Count(); ++i)
            rows << list->GetItem(i);
        return rows;
    }
};

TEST_F(WordRefs, TheThesaurusLoadsTheReducedWordAndSaysWhenItHasNone)
{
    TKyThesaurusFrm frame(nullptr, *D.Context);
    // Records in the table's order: big, happy, sad.
    EXPECT_EQ(frame.ShownRecord(), 1);
    EXPECT_EQ(frame.lbSynAnt()->Text(), u"~Bbig"_qs);
    // Spaces, the capital and the possessive ending go before the lookup, which leaves "happy".
    // The result counts from 1 and equals the list's SelIndex, unlike the usage screen, whose rows
    // count from 0.
    EXPECT_EQ(frame.SearchWord(QStringLiteral("  Happy's ")), 2);
    EXPECT_EQ(frame.ShownRecord(), 2);
    EXPECT_EQ(ChildOf<TODFList>(frame, "ListSynAnts")->SelIndex(), 2);
    EXPECT_EQ(Text(frame.docSynAnt()), u"happy: glad"_qs);

    // A failed search only opens the message; the record on show stays.
    frame.edSynAnt()->SetText(QStringLiteral("qqqq"));
    frame.cmdSynAntGoClick();
    EXPECT_EQ(D.Context->OpenMessage(), u"Cannot find this word."_qs);
    EXPECT_EQ(frame.ShownRecord(), 2);

    // A link to a word of the thesaurus loads it; to another word it does nothing.
    THyperTextInfo link;
    link.SetText(QStringLiteral("sad"));
    frame.docSynAnt()->OnHyperLink(frame.docSynAnt(), &link);
    EXPECT_EQ(frame.ShownRecord(), 3);
    link.SetText(QStringLiteral("tiny"));
    frame.docSynAnt()->OnHyperLink(frame.docSynAnt(), &link);
    EXPECT_EQ(frame.ShownRecord(), 3);
}

TEST_F(WordRefs, AUsageLeadingToAnotherArticleShowsItWithTheWordHighlighted)
{
    TKyUsageFrm frame(nullptr, *D.Context);
    // The order ignores case: by character code "Except" would come before the small letters. The
    // check is an ASSERT because the icon loop below reads rows by these positions.
    ASSERT_EQ(Rows(frame.UsageList()), QStringList({ u"accept"_qs, u"affect"_qs, u"effect"_qs, u"Except"_qs }));
    // Icon 1: an article of its own; 2: it leads to another entry's.
    const int icons[] = { 1, 1, 2, 2 };
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(frame.UsageList()->GetListItem(row)->Number, icons[row]) << row;

    frame.edUsage()->SetText(QStringLiteral("typed"));
    frame.UsageList()->SetItemIndex(2);
    EXPECT_EQ(Text(frame.docUsage()), u"affect or effect\r\nIt had a good effect"_qs);
    // The caption and the box take the row's own word, which replaces what was typed.
    EXPECT_EQ(frame.lbUsage()->Text(), u"~Beffect"_qs);
    EXPECT_EQ(frame.edUsage()->Text(), u"effect"_qs);
    // "effect" occurs twice, in the heading at 10 and in the sentence. The heading's 16
    // characters, the CR and LF and the 14 characters of "It had a good " put the last one at 32,
    // so the highlight runs from 32 to 38, its end exclusive.
    const int at = int(Text(frame.docUsage()).lastIndexOf(u"effect"_qs));
    EXPECT_EQ(frame.docUsage()->Engine().eiHighStart(), at);
    EXPECT_EQ(frame.docUsage()->Engine().eiHighEnd(), at + 6);

    // The search ignores case, yet the caption keeps the stored spelling. A word that isn't there
    // returns -1 and leaves the selected row alone.
    EXPECT_EQ(frame.SearchUsage(QStringLiteral("except")), 3);
    EXPECT_EQ(frame.lbUsage()->Text(), u"~BExcept"_qs);
    EXPECT_EQ(frame.SearchUsage(QStringLiteral("expect")), -1);
    EXPECT_EQ(frame.UsageList()->ItemIndex(), 3);
}

TEST_F(WordRefs, TypingFollowsTheRowsAndTheSuffixScreenPutsTheDashFirst)
{
    // Under manual time the search that follows typing is driven by the Advance calls below, so
    // the test neither sleeps nor depends on the machine's speed.
    TClock::UseManualTime();
    TKyUsageFrm usage(nullptr, *D.Context);
    TKyPrefixFrm prefix(nullptr, *D.Context);
    TKySuffixFrm suffix(nullptr, *D.Context);
    EXPECT_EQ(Rows(prefix.ListPrefix()), QStringList({ u"anti-"_qs, u"un-"_qs }));
    EXPECT_EQ(Rows(suffix.ListSuffix()), QStringList({ u"-ful"_qs, u"-ness"_qs }));
    struct Case {
        const char* name;
        TKyRefListFrm* frame;
        const char* typed;
        const char* caption;
    };
    // "eff" shows that the beginning of a word is enough, and "ness" that the suffix is typed
    // without the dash its row carries. The loop reaches the three screens through their common
    // base and the child names they share.
    const Case cases[] = {
        { "usage", &usage, "eff", "~Beffect" },
        { "prefix", &prefix, "un", "~Bun-" },
        { "suffix", &suffix, "ness", "~B-ness" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildOf<TSearchEdit>(*c.frame, "edSearch")->SetText(QString::fromLatin1(c.typed));
        TClock::Advance(3000);
        EXPECT_EQ(ChildOf<TFxLabel>(*c.frame, "lbCaption")->Text(), QString::fromLatin1(c.caption));
        // Nothing found: the article stays.
        ChildOf<TSearchEdit>(*c.frame, "edSearch")->SetText(QStringLiteral("zzz"));
        TClock::Advance(3000);
        EXPECT_EQ(ChildOf<TFxLabel>(*c.frame, "lbCaption")->Text(), QString::fromLatin1(c.caption));
    }
    // A link of the prefix screen names the prefix without its dash.
    THyperTextInfo link;
    // The loop left "un-" and "-ness" on show, so both captions checked below must really change.
    link.SetText(QStringLiteral("anti"));
    prefix.docPrefix()->OnHyperLink(prefix.docPrefix(), &link);
    EXPECT_EQ(prefix.lbPrefix()->Text(), u"~Banti-"_qs);
    link.SetText(QStringLiteral("ful"));
    suffix.docSuffix()->OnHyperLink(suffix.docSuffix(), &link);
    EXPECT_EQ(suffix.lbSuffix()->Text(), u"~B-ful"_qs);
}

TEST_F(WordRefs, ALetterOrZeroOrOneTypedInAnArticleGoesToTheSearchBox)
{
    TKyThesaurusFrm thesaurus(nullptr, *D.Context);
    TKyUsageFrm usage(nullptr, *D.Context);
    TKyPrefixFrm prefix(nullptr, *D.Context);
    TKySuffixFrm suffix(nullptr, *D.Context);
    for (TKyWordRefFrm* frame : std::initializer_list<TKyWordRefFrm*> { &thesaurus, &usage, &prefix, &suffix }) {
        ASSERT_TRUE(ShowAndActivate(frame));
        // Each tuple holds the key, the text it types and whether it should move to the search
        // box. Of the digits, 2 and 9 stand for those that stay with the article.
        for (const auto& [key, text, moves] : { std::tuple { Qt::Key_2, "2", false }, std::tuple { Qt::Key_9, "9", false },
                 std::tuple { Qt::Key_1, "1", true }, std::tuple { Qt::Key_Q, "q", true } }) {
            SCOPED_TRACE(text);
            // Refilling the box with "x" before each key makes both outcomes visible: "x" means
            // the key never reached it, and "q" rather than "xq" means the key replaced the old
            // text.
            ChildOf<TSearchEdit>(*frame, "edSearch")->SetText(QStringLiteral("x"));
            ChildOf<TDocumentView>(*frame, "docArticle")->setFocus();
            QTest::keyClick(ChildOf<TDocumentView>(*frame, "docArticle"), key);
            EXPECT_EQ(ChildOf<TSearchEdit>(*frame, "edSearch")->Text(), moves ? QString::fromLatin1(text) : QStringLiteral("x"));
            EXPECT_EQ(ChildOf<TSearchEdit>(*frame, "edSearch")->hasFocus(), moves);
        }
        // Focus is what the checks read, so one screen is put away before the next is activated.
        frame->hide();
    }
}

TEST_F(WordRefs, ClosingTheLargeListLeavesTheWordPanel200High)
{
    TKyPrefixFrm frame(nullptr, *D.Context);
    frame.resize(248, 556);
    ASSERT_TRUE(ShowAndActivate(&frame));
    EXPECT_EQ(ChildOf<QWidget>(frame, "panWords")->height(), 240);
    // The handler is called directly, with the selector as its own sender, in place of a click on
    // it.
    ChildOf<TABCSelector>(frame, "ABCSelector1")->OnExtent(ChildOf<TABCSelector>(frame, "ABCSelector1"));
    EXPECT_TRUE(frame.LargeList());
    EXPECT_TRUE(ChildOf<QWidget>(frame, "ltContent")->isHidden());
    // While the list is large the word panel follows the frame's full height, so a resize must
    // reach it.
    frame.resize(248, 600);
    EXPECT_EQ(ChildOf<QWidget>(frame, "panWords")->height(), 600);
    // Showing an article closes it.
    frame.ListPrefix()->SetItemIndex(1);
    EXPECT_FALSE(frame.LargeList());
    // Closing doesn't bring back the 240 the panel had before the list was enlarged; it sets 200.
    EXPECT_EQ(ChildOf<QWidget>(frame, "panWords")->height(), 200);
    EXPECT_FALSE(ChildOf<QWidget>(frame, "ltContent")->isHidden());
}

TEST_F(WordRefs, StoredRowsAreClampedAndWrittenBack)
{
    struct Case {
        const char* name;
        int stored;
        int row;
    };
    // Four usages give rows 0 to 3, so 99 becomes 3. A stored -1 isn't raised to 0: it means no
    // selection, and the article then stays empty.
    const Case cases[] = { { "past the end", 99, 3 }, { "in range", 1, 1 }, { "negative", -1, -1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store("WordUsage", c.stored);
        {
            // The inner block ends the frame's life before the stored value is read, since the row
            // is expected back in the store once the screen is gone.
            TKyUsageFrm frame(nullptr, *D.Context);
            EXPECT_EQ(frame.UsageList()->ItemIndex(), c.row);
            EXPECT_EQ(frame.docUsage()->GetTextLength() > 0, c.row >= 0);
        }
        EXPECT_EQ(Stored("WordUsage"), c.row);
    }
    Store("Thesaurus", 99);
    {
        TKyThesaurusFrm frame(nullptr, *D.Context);
        // Thesaurus records count from 1, so 99 is clamped to 3, the last of the three.
        EXPECT_EQ(frame.ShownRecord(), 3);
    }
    EXPECT_EQ(Stored("Thesaurus"), 3);

    // An empty table: no rows, nothing selected, -1 stored.
    WriteArticles(TArticleTable::Suffixes, {}, QStringLiteral("Suffixes.oda"));
    Store("Suffixes", 0);
    {
        TKySuffixFrm frame(nullptr, *D.Context);
        EXPECT_EQ(frame.ListSuffix()->Count(), 0);
        EXPECT_EQ(frame.ListSuffix()->ItemIndex(), -1);
    }
    EXPECT_EQ(Stored("Suffixes"), -1);
}

TEST_F(WordRefs, EveryButtonOfThePanelShowsItsScreen)
{
    TKyReferenceFrm panel(nullptr, *D.Context);
    panel.resize(300, 700);
    panel.CreateDefaultDict();
    ASSERT_TRUE(ShowAndActivate(&panel));
    // The titles must keep the order of the type constants, because the loop picks them by the
    // distance from VietnameseEnglish. Buttons and Frame take the type itself.
    const char* titles[] = { "VIETNAMESE-ENGLISH DICTIONARY", "THESAURUS DICTIONARY", "WORD USAGES", "PREFIXES DICTIONARY",
        "SUFFIXES DICTIONARY", "EVERYDAY HINTS" };
    for (int type = TKyReferenceFrm::VietnameseEnglish; type <= TKyReferenceFrm::Everyday; ++type) {
        SCOPED_TRACE(type);
        TDexButton* b = panel.Buttons[std::size_t(type)];
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        EXPECT_EQ(panel.Title(), u"~B"_qs + QString::fromLatin1(titles[type - TKyReferenceFrm::VietnameseEnglish]));
        ASSERT_NE(panel.Frame(type), nullptr);
        EXPECT_EQ(panel.CurrentRef(), panel.Frame(type));
        EXPECT_TRUE(panel.Frame(type)->isVisible());
        // The button of the screen on show is disabled, and going on to the next type relies on
        // that one still being enabled.
        EXPECT_FALSE(b->isEnabled());
    }
}

} // namespace

TEST_F(WordRefs, TheThesaurusFirstOpensOnItsFirstWordOfLettersAlone)
{
    // This replaces the table SetUp wrote. "'tween" and "a-bomb" come first in order but contain
    // an apostrophe and a hyphen, so the screen should pass over records 1 and 2 and open on 3.
    WriteArticles(TArticleTable::SynAnts,
        { { QStringLiteral("'tween"), 0, Article(QStringLiteral("'tween: between")) },
            { QStringLiteral("a-bomb"), 0, Article(QStringLiteral("a-bomb: atom bomb")) },
            { QStringLiteral("abandon"), 0, Article(QStringLiteral("abandon: leave")) },
            { QStringLiteral("big"), 0, Article(QStringLiteral("big: large")) } },
        QStringLiteral("SynAnts.oda"));
    TKyThesaurusFrm frame(nullptr, *D.Context);
    frame.resize(300, 560);
    ASSERT_TRUE(ShowAndActivate(&frame));
    EXPECT_EQ(frame.ShownRecord(), 3);
    EXPECT_EQ(ChildOf<TODFList>(frame, "ListSynAnts")->SelIndex(), 3);
    EXPECT_EQ(frame.lbSynAnt()->Text(), u"~Babandon"_qs);
    EXPECT_EQ(Text(frame.docSynAnt()), u"abandon: leave"_qs);
    SaveShot(frame.grab().toImage(), QStringLiteral("thesaurus-first-opening"));
}
