/*
 * Checks the writing course's text, layout and search rules as plain functions, then its hub and
 * four pages as live widgets. The page tests build on a temporary program folder linked to the
 * demo data, and reach parts by object name through ChildOf. Time is manual there, so pages
 * appear, fade and slide when a test advances the clock. State passes between successive pages in
 * two ways: through the config file, which restores the chosen row, and through the screen
 * context, which keeps the run's last page and text size.
 */
#include "modules/courses/writing/WritingContent.h"
#include "modules/courses/writing/WritingData.h"
#include "modules/courses/writing/WritingErrors.h"
#include "modules/courses/writing/WritingEssays.h"
#include "modules/courses/writing/WritingFrm.h"
#include "modules/courses/writing/WritingInst.h"

#include "ChildOf.h"
#include "ScreenTestSupport.h"
#include "UiTestSupport.h"
#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DimLayer.h"
#include "richtext/view/DocumentView.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A program folder whose Data is the demo's, with a data module on it.
class TWritingProgram {
public:
    TWritingProgram()
    {
        // The link and the User folder are in place before the data object is built, because its
        // constructor is handed this folder as its program path.
        QFile::link(QStringLiteral(DEMO_DATA), FDir.filePath(QStringLiteral("Data")));
        QDir().mkpath(FDir.filePath(QStringLiteral("User")));
        Data = std::make_unique<TKyDataObj>(nullptr, FDir.path() + u'/');
        Data->LoadIcons();
    }
    QString Config() const { return Data->ConfigFilename; }

    // Declared before Data, so it is destroyed after it: the folder is still on disk while the
    // data object shuts down.
    QTemporaryDir FDir;
    std::unique_ptr<TKyDataObj> Data;
};

// The scale is part of the file name, so pictures taken at different scales do not overwrite each
// other: "errors-500" at scale 2 becomes "writing-errors-500-2x".
void shot(QWidget& w, const QString& name)
{
    SaveShot(w.grab().toImage(), QStringLiteral("writing-%1-%2x").arg(name).arg(ExpectedScale()));
}

class WritingPages : public ::testing::Test {
protected:
    // The clock turns manual before the test body makes any page, and goes back to real time in
    // TearDown so that later tests in the same process are not left with a stopped clock.
    void SetUp() override { TClock::UseManualTime(); }
    void TearDown() override
    {
        TClock::UseRealTime();
    }
    // Must stay above Context, whose initializer takes the data pointer from it; members are built
    // in the order they are declared.
    TWritingProgram program;
    // One context a test, so each starts a run of its own.
    TTestScreenContext Context { program.Data.get() };
};

// The row index of the first row whose plain title is title.
int rowOf(TOrvListControl* list, const QString& text)
{
    // Matches by containment, so colour marks such as ~M around a title do not matter. With
    // several matches the first row wins, and -1 means none, which callers have to rule out before
    // they use the result as a row.
    for (int i = 0; i < list->Count(); ++i) {
        if (list->GetItem(i).contains(text))
            return i;
    }
    return -1;
}

// A left click on a part the learner can see.
void Click(QWidget* APart)
{
    // A failed ASSERT leaves only this helper: the click is skipped and the test is marked as
    // failed, but the calling test runs on.
    ASSERT_TRUE(APart->isVisible()) << APart->objectName().toStdString();
    QTest::mouseClick(APart, Qt::LeftButton);
}

// The page the hub shows, or null while it makes the next one.
QWidget* PageOf(const TKyWritingFrm& hub)
{
    // Only direct children of mainContent count, so the widgets inside a page are not taken for
    // pages.
    const QList<QWidget*> pages
        = ChildOf<QWidget>(hub, "mainContent")->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return pages.isEmpty() ? nullptr : pages.front();
}

} // namespace

TEST(WritingRules, RowTextIconAndIndentFollowTheLevel)
{
    struct Case {
        int level;
        const char* text;
        int icon;
        // The icon is the level plus one and the indent is 30 plus 20 for each level, so level 3
        // gives icon 4 and indent 90. Only levels 0 and 1 carry marks; deeper rows stay plain.
        int indent;
    } cases[] = { { 0, "~MT~m", 1, 30 }, { 1, "~BT~b", 2, 50 }, { 2, "T", 3, 70 }, { 3, "T", 4, 90 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(WritingRowText(c.level, QStringLiteral("T")), QString::fromLatin1(c.text));
        EXPECT_EQ(WritingRowIcon(c.level), c.icon);
        EXPECT_EQ(WritingRowIndent(c.level), c.indent);
    }
}

TEST(WritingRules, ALevelThreeTitleNamesItsLevelOneAndTwoRows)
{
    // For row 4 the title takes the nearest rows above it of level 2 and level 1, "Two" and "One".
    // The level 3 row "Other" in between is skipped, and the level 0 row "Top" is never named.
    const std::vector<TWritingRow> rows = { { 0, QStringLiteral("Top") }, { 1, QStringLiteral("One") },
        { 2, QStringLiteral("Two") }, { 3, QStringLiteral("Other") }, { 3, QStringLiteral("Three") } };
    EXPECT_EQ(WritingLessonTitle(rows, 4), QStringLiteral("~MOne~m \u2014 ~BTwo~b \u2014 Three"));
    // A level 1 or 2 row that is itself the lesson ends its title with ~B, while the same title
    // used as a parent of another row closes with ~b.
    EXPECT_EQ(WritingLessonTitle(rows, 2), QStringLiteral("~MOne~m \u2014 ~BTwo~B"));
    EXPECT_EQ(WritingLessonTitle(rows, 1), QStringLiteral("~BOne~B"));
    // An index past the last of the five rows gives an empty title rather than a read outside the
    // vector.
    EXPECT_EQ(WritingLessonTitle(rows, 9), QString());
}

TEST(WritingRules, PaperBoundsAndDocking)
{
    // The height is the given height less 30, as in 600 to 570. The width does not simply grow
    // with the window: 600 gives 420 while the narrower 500 gives 440, so the three sizes have to
    // be checked separately.
    EXPECT_EQ(WritingPaperBounds(QSize(1000, 600)), QRect(50, 20, 650, 570));
    EXPECT_EQ(WritingPaperBounds(QSize(600, 500)), QRect(50, 20, 420, 470));
    EXPECT_EQ(WritingPaperBounds(QSize(500, 400)), QRect(50, 20, 440, 370));
    struct Case {
        int width;
        // The widths sit on both sides of each limit: lessons dock from 901, errors from 911 and
        // essays from 769. At 901 the lessons and essays dock but the errors do not.
        bool lessons, errors, essays;
    } cases[] = { { 900, false, false, true }, { 901, true, false, true }, { 910, true, false, true },
        { 911, true, true, true }, { 768, false, false, false }, { 769, false, false, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(WritingLessonsDock(c.width), c.lessons);
        EXPECT_EQ(WritingErrorsDock(c.width), c.errors);
        EXPECT_EQ(WritingEssaysDock(c.width), c.essays);
    }
}

TEST(WritingRules, KeyWordsAndTheWordIndex)
{
    const QStringList three = { QStringLiteral("make"), QStringLiteral("do"), QStringLiteral("homework") };
    EXPECT_EQ(SplitErrorWords(QStringLiteral("make, do, homework")), three);
    EXPECT_EQ(SplitErrorWords(QStringLiteral("make,do,homework")), three);
    // A line counts only with a colon and a number above zero after it, so four of the six lines
    // drop out. Both kinds of line end are accepted. Blanks before the word and around the number
    // are ignored, but a blank between word and colon stays, hence "its " with its trailing space.
    const auto index = ParseErrorWordIndex(
        QStringLiteral("advice:12\r\nno colon here\nzero:0\nminus:-3\nword:x\n  its : 4 \n"));
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[0], std::make_pair(QStringLiteral("advice"), 12));
    EXPECT_EQ(index[1], std::make_pair(QStringLiteral("its "), 4));
}

TEST(WritingRules, SearchTextsAndTheirBoldMatches)
{
    // Three reasons to refuse are covered: fewer than three letters, a common word such as "the"
    // or "has", and a comma in the text. "she" passes, so not every short pronoun counts as
    // common.
    for (const char* off : { "", "th", "the", "who", "he,w", "are", "has" })
        EXPECT_FALSE(EssaySearchAllowed(QString::fromLatin1(off))) << off;
    for (const char* on : { "she", "ing", "family" })
        EXPECT_TRUE(EssaySearchAllowed(QString::fromLatin1(on))) << on;
    EXPECT_EQ(EssayMatchText(QStringLiteral("Reading and Writing"), QStringLiteral("ing")),
        QStringLiteral("Read~Bing~b and Writ~Bing~b"));
    // The match ignores case, and the marked part is written as the search text has it: "ING"
    // searched for "ing" comes out in small letters.
    EXPECT_EQ(EssayMatchText(QStringLiteral("ING"), QStringLiteral("ing")), QStringLiteral("~Bing~b"));
    // Besides the change to capitals, character 146 in the stored title has to come out as the
    // typographic apostrophe U+2019.
    EXPECT_EQ(EssayTitleText(QStringLiteral("Mary") + QChar(146) + QStringLiteral("s day")),
        QStringLiteral("MARY\u2019S DAY"));
}

TEST_F(WritingPages, TheHubReopensTheLastPageOfTheRun)
{
    auto hub = std::make_unique<TKyWritingFrm>(nullptr, Context);
    hub->resize(1024, 700);
    EXPECT_EQ(hub->Title, QStringLiteral("Writing Assistant"));
    // The hub is never shown in this test, so isVisibleTo is used: it tells whether the panel
    // would be visible if the hub were, where isVisible would be false throughout.
    EXPECT_TRUE(ChildOf<QWidget>(*hub, "panLoading")->isVisibleTo(hub.get()));
    EXPECT_EQ(PageOf(*hub), nullptr);
    // The hub makes its page from a timer, not in its constructor or in OpenWritingPage. Until the
    // clock has moved on there is no page to look up.
    TClock::Advance(100);
    EXPECT_NE(dynamic_cast<TWritingInstFrm*>(PageOf(*hub)), nullptr);
    EXPECT_FALSE(ChildOf<TDexButton>(*hub, "cmdInstructions")->isEnabled());
    hub->OpenWritingPage(wpEssays);
    EXPECT_EQ(PageOf(*hub), nullptr) << "the old page goes before the new one is made";
    TClock::Advance(100);
    EXPECT_NE(dynamic_cast<TWritingEssaysFrm*>(PageOf(*hub)), nullptr);
    EXPECT_EQ(hub->CurrentTask(), wpEssays);
    EXPECT_FALSE(ChildOf<TDexButton>(*hub, "cmdEssays")->isEnabled());
    EXPECT_TRUE(ChildOf<TDexButton>(*hub, "cmdInstructions")->isEnabled());
    // The fade waits a second, then takes 0.2 s.
    EXPECT_FLOAT_EQ(ContainerOpacity(ChildOf<QWidget>(*hub, "mainContent")), 0.0f);
    // After this step the fade has at most begun; the next 250 ms bring the total to 1250, past
    // the 1200 that the wait and the fade take together.
    TClock::Advance(1000);
    EXPECT_LT(ContainerOpacity(ChildOf<QWidget>(*hub, "mainContent")), 0.5f);
    TClock::Advance(250);
    EXPECT_FLOAT_EQ(ContainerOpacity(ChildOf<QWidget>(*hub, "mainContent")), 1.0f);
    // The old hub is destroyed before the next is built; a plain assignment would build the new
    // one first. The second hub can then know the essays page only from what the shared context
    // kept.
    hub.reset();

    hub = std::make_unique<TKyWritingFrm>(nullptr, Context);
    TClock::Advance(100);
    EXPECT_EQ(hub->CurrentTask(), wpEssays);
    hub.reset();
    // A new run starts from the instructions.
    Context.Entry<TWritingRunState>() = {};
    // Only the run state entry was emptied; the context and the program folder are the same as
    // before, so the return to the instructions comes from that entry alone.
    hub = std::make_unique<TKyWritingFrm>(nullptr, Context);
    TClock::Advance(100);
    EXPECT_EQ(hub->CurrentTask(), wpInstructions);
}

TEST_F(WritingPages, TheInstructionsCentreTheirPicture)
{
    TWritingInstFrm page(nullptr, Context);
    page.resize(1024, 700);
    page.show();
    ASSERT_FALSE(page.Content().isNull());
    // The picture is shown at half its pixel size and centred in the width: a half width of 600,
    // for example, would put it at x = 212.
    const QSize half = page.Content().size() / 2;
    EXPECT_EQ(ChildOf<QWidget>(page, "panContent")->size(), half);
    EXPECT_EQ(ChildOf<QWidget>(page, "panContent")->x(), (1024 - half.width()) / 2);
    page.resize(200, 150);
    // In a page too small for the picture the position stops at 20, 20 instead of going negative,
    // so its top left corner stays in view.
    EXPECT_EQ(ChildOf<QWidget>(page, "panContent")->pos(), QPoint(20, 20));
}

TEST_F(WritingPages, TheLessonTreeAndItsRestoredRow)
{
    // Record 1 and 2 are headings: the first lesson is chosen instead.
    WriteConfigInt(program.Config(), QStringLiteral("Writing"), 1);
    auto page = std::make_unique<TWritingContentFrm>(nullptr, Context);
    page->resize(1024, 700);
    page->show();
    TOrvListControl* list = ChildOf<TOrvListControl>(*page, "listContent");
    ASSERT_GT(list->Count(), 12);
    EXPECT_FALSE(list->GetListItem(0)->Enabled);
    EXPECT_EQ(list->GetListItem(0)->Number, 1);
    EXPECT_EQ(list->GetListItem(0)->Indent, 30);
    EXPECT_TRUE(list->GetItem(0).startsWith(u"~M"));
    // The lessons key counts from 1, so the stored 1 means row 0. That row and the next are
    // headings, which cannot be chosen, and the selection moves on to row 2.
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_GT(ChildOf<TDocumentView>(*page, "docContent")->GetTextLength(), 20);

    const int deep = rowOf(list, QStringLiteral("Dùng ví dụ cụ thể"));
    ASSERT_GE(deep, 0);
    EXPECT_EQ(list->GetListItem(deep)->Indent, 90);
    // Setting the index from code has the same effect as a choice in the list: the title below is
    // rebuilt for the new row.
    list->SetItemIndex(deep);
    EXPECT_EQ(ChildOf<TFxLabel>(*page, "lbTitle")->Text(),
        QStringLiteral("~MCâu và đoạn văn~m \u2014 ~BCâu hỗ trợ (Supporting sentences)~b \u2014 Dùng ví dụ cụ thể"));
    shot(*page, QStringLiteral("lessons-1024"));
    page.reset();
    // The key is the row plus one. As deep is at least 0 the expected value is at least 1, so the
    // default 0 of a missing key cannot pass for it.
    EXPECT_EQ(ReadConfigInt(program.Config(), QStringLiteral("Writing"), 0), deep + 1);

    // A key past every lesson selects nothing.
    WriteConfigInt(program.Config(), QStringLiteral("Writing"), 999);
    page = std::make_unique<TWritingContentFrm>(nullptr, Context);
    EXPECT_EQ(ChildOf<TOrvListControl>(*page, "listContent")->ItemIndex(), -1);
}

TEST_F(WritingPages, TheListDocksOrSlidesOverAShadow)
{
    TWritingContentFrm page(nullptr, Context);
    page.resize(901, 600);
    page.show();
    EXPECT_TRUE(page.ListDocked());
    EXPECT_TRUE(ChildOf<QWidget>(page, "panList")->isVisibleTo(&page));
    EXPECT_FALSE(ChildOf<TDexButton>(page, "cmdShowList")->isVisibleTo(&page));
    // The docked list takes the left 300 pixels, which leaves 901 - 300 = 601 for the lesson. One
    // pixel less in width and the lesson gets the whole page.
    EXPECT_EQ(ChildOf<QWidget>(page, "panMain")->geometry(), QRect(300, 0, 601, 600));
    page.resize(900, 600);
    EXPECT_FALSE(page.ListDocked());
    EXPECT_FALSE(ChildOf<QWidget>(page, "panList")->isVisibleTo(&page));
    EXPECT_EQ(ChildOf<QWidget>(page, "panMain")->geometry(), QRect(0, 0, 900, 600));

    page.cmdShowListClick();
    // The slide starts with the list just outside the left edge, at minus its width, and moves
    // only with the clock; 250 ms are enough to finish it.
    EXPECT_EQ(ChildOf<QWidget>(page, "panList")->x(), -300);
    TClock::Advance(250);
    EXPECT_EQ(ChildOf<QWidget>(page, "panList")->x(), 0);
    EXPECT_FLOAT_EQ(ChildOf<TDimLayer>(page, "Shadow")->Opacity(), 0.6f);
    shot(page, QStringLiteral("lessons-overlay-900"));
    // Choosing a lesson slides the list out and the shadow goes.
    const int other = rowOf(ChildOf<TOrvListControl>(page, "listContent"), QStringLiteral("Email thân mật"));
    ChildOf<TOrvListControl>(page, "listContent")->SetItemIndex(other);
    TClock::Advance(250);
    EXPECT_EQ(ChildOf<QWidget>(page, "panList")->x(), -300);
    EXPECT_FALSE(ChildOf<TDimLayer>(page, "Shadow")->isVisible());
}

TEST_F(WritingPages, CommonErrorsWithTheirWordsAndIndex)
{
    // Row 0 is a group heading: the next error is chosen.
    WriteConfigInt(program.Config(), QStringLiteral("CommonErrors"), 0);
    auto page = std::make_unique<TWritingErrorFrm>(nullptr, Context);
    page->resize(1024, 700);
    page->show();
    TOrvListControl* list = ChildOf<TOrvListControl>(*page, "listContent");
    // The same table is opened a second time, apart from the page, so that the expected row count
    // comes from the data and not from a number written here.
    TODFObj table;
    table.SetFilename(QStringLiteral(DEMO_DATA "/CErrors.oda"));
    table.SetActive(true);
    ASSERT_TRUE(table.Active());
    EXPECT_EQ(list->Count(), int(table.ODF()->Reccount()) - 1) << "the index record is no row";
    EXPECT_FALSE(list->GetListItem(0)->Enabled);
    EXPECT_EQ(list->GetListItem(0)->Color, TColor(8871999));
    EXPECT_EQ(list->GetListItem(1)->Number, 4);
    EXPECT_EQ(list->GetListItem(1)->Indent, 28);
    // Unlike the lessons key, this one counts from 0: the stored 0 is row 0 itself, a heading, so
    // row 1 is selected.
    EXPECT_EQ(list->ItemIndex(), 1);
    // "he, she, it, every day"
    EXPECT_EQ(ChildOf<TOrvListControl>(*page, "listWords")->Count(), 4);
    EXPECT_EQ(ChildOf<TOrvListControl>(*page, "listWords")->GetItem(1), QStringLiteral("she"));
    EXPECT_FALSE(ChildOf<TFxLabel>(*page, "lbTitle")->Text().isEmpty());

    const int since = rowOf(ChildOf<TOrvListControl>(*page, "listSearch"), QStringLiteral("since"));
    ASSERT_GE(since, 0);
    // The item data of a word is a record number counted from 1, so the matching row in the error
    // list is one less: record 7 would select row 6.
    const int record = ChildOf<TOrvListControl>(*page, "listSearch")->GetItemData(since);
    ChildOf<TOrvListControl>(*page, "listSearch")->SetItemIndex(since);
    EXPECT_EQ(list->ItemIndex(), record - 1);
    // "since,for,already"
    EXPECT_EQ(ChildOf<TOrvListControl>(*page, "listWords")->Count(), 3);
    shot(*page, QStringLiteral("errors-1024"));
    page.reset();
    // The default -9 is no possible row, so the check fails if the page stored nothing.
    EXPECT_EQ(ReadConfigInt(program.Config(), QStringLiteral("CommonErrors"), -9), record - 1);

    WriteConfigInt(program.Config(), QStringLiteral("CommonErrors"), 999);
    page = std::make_unique<TWritingErrorFrm>(nullptr, Context);
    EXPECT_EQ(ChildOf<TOrvListControl>(*page, "listContent")->ItemIndex(), -1);
    page->resize(500, 700);
    page->show();
    EXPECT_FALSE(page->ListDocked());
    EXPECT_TRUE(ChildOf<TDexButton>(*page, "cmdShowSearch")->isVisibleTo(page.get()));
    EXPECT_FALSE(ChildOf<QWidget>(*page, "panSearch")->isVisibleTo(page.get()));
    page->cmdShowSearchClick();
    EXPECT_TRUE(ChildOf<QWidget>(*page, "panSearch")->isVisibleTo(page.get()));
    shot(*page, QStringLiteral("errors-500"));
}

TEST_F(WritingPages, EssaysByLevelWithSearchAndTextSize)
{
    // The stored essay number is held between 1 and the record count: 0 and -4 both open essay 1,
    // and 999 opens the last one. This differs from lessons and errors, where a key past the end
    // selects nothing.
    struct Case {
        int stored;
        bool last;
    } cases[] = { { 0, false }, { -4, false }, { 999, true } };
    TODFObj table;
    table.SetFilename(QStringLiteral(DEMO_DATA "/Essays.oda"));
    table.SetActive(true);
    ASSERT_TRUE(table.Active());
    const int count = int(table.ODF()->Reccount());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written again for each case before the page is made, since the page has already settled
        // on its essay when the constructor returns.
        WriteConfigInt(program.Config(), QStringLiteral("Essays"), c.stored);
        TWritingEssaysFrm page(nullptr, Context);
        EXPECT_EQ(page.CurrentIndex(), c.last ? count : 1);
    }

    auto page = std::make_unique<TWritingEssaysFrm>(nullptr, Context);
    page->resize(1100, 700);
    page->show();
    EXPECT_EQ(page->CurrentLevel(), 1);
    EXPECT_TRUE(ChildOf<TDexButton>(*page, "cmdLevel1")->IsPressed());
    // The Number of a topic row is its essay's level, so this shows that the list holds level 1
    // essays only.
    for (int i = 0; i < ChildOf<TOrvListControl>(*page, "listContent")->Count(); ++i)
        EXPECT_EQ(ChildOf<TOrvListControl>(*page, "listContent")->GetListItem(i)->Number, 1);
    EXPECT_TRUE(ChildOf<TFxLabel>(*page, "lbTitle")->Text().startsWith(u"~B"));
    // The first two characters are the ~B mark; the rest has to equal its own upper case form.
    EXPECT_EQ(ChildOf<TFxLabel>(*page, "lbTitle")->Text().mid(2), ChildOf<TFxLabel>(*page, "lbTitle")->Text().mid(2).toUpper());

    QTest::mouseClick(ChildOf<TDexButton>(*page, "cmdLevel2"), Qt::LeftButton);
    EXPECT_EQ(page->CurrentLevel(), 2);
    page->cmdSearchClick();
    EXPECT_TRUE(ChildOf<QWidget>(*page, "layoutSearch")->isVisibleTo(page.get()));
    // The start button follows the same rule as EssaySearchAllowed, and is updated as soon as the
    // text is set.
    for (const char* text : { "the", "who", "he,w" }) {
        ChildOf<TDibEdit>(*page, "edSearch")->SetText(QString::fromLatin1(text));
        EXPECT_FALSE(ChildOf<TDexButton>(*page, "cmdStartSearch")->isEnabled()) << text;
    }
    ChildOf<TDibEdit>(*page, "edSearch")->SetText(QStringLiteral("ING"));
    ASSERT_TRUE(ChildOf<TDexButton>(*page, "cmdStartSearch")->isEnabled());
    page->StartSearch();
    ASSERT_GE(ChildOf<TOrvListControl>(*page, "listSearch")->Count(), 2);
    // Typed in capitals, the search still marks its matches in small letters, and it looks only
    // through the chosen level 2.
    for (int i = 0; i < ChildOf<TOrvListControl>(*page, "listSearch")->Count(); ++i) {
        EXPECT_TRUE(ChildOf<TOrvListControl>(*page, "listSearch")->GetItem(i).contains(u"~Bing~b")) << ChildOf<TOrvListControl>(*page, "listSearch")->GetItem(i).toStdString();
        EXPECT_EQ(ChildOf<TOrvListControl>(*page, "listSearch")->GetListItem(i)->Number, 2);
    }
    // The record is read before the row is selected, so the check does not rely on the results
    // list staying as it was after the choice.
    const int record = ChildOf<TOrvListControl>(*page, "listSearch")->GetItemData(0);
    ChildOf<TOrvListControl>(*page, "listSearch")->SetItemIndex(0);
    EXPECT_EQ(page->CurrentIndex(), record);
    shot(*page, QStringLiteral("essays-search-1100"));

    page->cmdBackListClick();
    // Of the two size buttons the one for the current size is disabled, so the enabled one tells
    // which change is possible.
    EXPECT_FALSE(ChildOf<TDexButton>(*page, "cmdNormal")->isEnabled());
    QTest::mouseClick(ChildOf<TDexButton>(*page, "cmdLarge"), Qt::LeftButton);
    EXPECT_TRUE(page->LargeFont());
    page.reset();
    page = std::make_unique<TWritingEssaysFrm>(nullptr, Context);
    EXPECT_TRUE(page->LargeFont()) << "the size lasts for the run";
    EXPECT_TRUE(ChildOf<TDexButton>(*page, "cmdNormal")->isEnabled());
    EXPECT_FALSE(ChildOf<TDexButton>(*page, "cmdLarge")->isEnabled());
    page->resize(700, 700);
    page->show();
    EXPECT_FALSE(page->ListDocked());
    shot(*page, QStringLiteral("essays-700"));
}

// The hub and its pages driven by clicks and keys on their named parts.
TEST_F(WritingPages, ThePagesAnswerClicksAndKeys)
{
    auto hub = std::make_unique<TKyWritingFrm>(nullptr, Context);
    hub->resize(500, 700);
    // The hub has to be really on screen here: Click insists on visible parts, and the typed keys
    // need an active window with a focused edit.
    ASSERT_TRUE(ShowAndActivate(hub.get()));
    TClock::Advance(100);
    ASSERT_NE(dynamic_cast<TWritingInstFrm*>(PageOf(*hub)), nullptr);

    // The errors page on a narrow hub: its list slides in over a shadow and a press on the shadow
    // sends it away; its search panel comes on its button.
    TClock::Advance(1000);
    Click(ChildOf<TDexButton>(*hub, "cmdErrors"));
    EXPECT_TRUE(ChildOf<QWidget>(*hub, "panLoading")->isVisible());
    TClock::Advance(100);
    auto* errors = dynamic_cast<TWritingErrorFrm*>(PageOf(*hub));
    ASSERT_NE(errors, nullptr);
    EXPECT_FALSE(ChildOf<QWidget>(*hub, "panLoading")->isVisible());
    EXPECT_FALSE(ChildOf<TDexButton>(*hub, "cmdErrors")->isEnabled());
    // 1300 ms cover the one second wait and the 0.2 s fade, so the page is fully shown before its
    // parts are clicked.
    TClock::Advance(1300);
    QWidget* list = ChildOf<QWidget>(*errors, "panList");
    Click(ChildOf<TDexButton>(*errors, "cmdShowList"));
    TClock::Advance(250);
    EXPECT_EQ(list->x(), 0);
    TDimLayer* shadow = ChildOf<TDimLayer>(*errors, "Shadow");
    ASSERT_TRUE(shadow->isVisible());
    shot(*hub, QStringLiteral("clicked-errors-list"));
    // The press lands ten pixels from the right edge because the open list lies over the left part
    // of the shadow.
    QTest::mouseClick(shadow, Qt::LeftButton, {}, QPoint(shadow->width() - 10, shadow->height() / 2));
    TClock::Advance(250);
    EXPECT_EQ(list->x(), -list->width());
    EXPECT_FALSE(shadow->isVisible());
    QWidget* search = ChildOf<QWidget>(*errors, "panSearch");
    EXPECT_FALSE(search->isVisible());
    Click(ChildOf<TDexButton>(*errors, "cmdShowSearch"));
    EXPECT_TRUE(search->isVisible());

    // The essays, their topics docked: a search typed and started by Return lists matches; back
    // returns to the topics.
    hub->resize(1100, 700);
    TClock::Advance(1000);
    Click(ChildOf<TDexButton>(*hub, "cmdEssays"));
    TClock::Advance(100);
    auto* essays = dynamic_cast<TWritingEssaysFrm*>(PageOf(*hub));
    ASSERT_NE(essays, nullptr);
    TClock::Advance(1300);
    Click(ChildOf<TDexButton>(*essays, "cmdLevel2"));
    EXPECT_EQ(essays->CurrentLevel(), 2);
    Click(ChildOf<TDexButton>(*essays, "cmdSearch"));
    ASSERT_TRUE(ChildOf<QWidget>(*essays, "layoutSearch")->isVisible());
    TDibEdit* edit = ChildOf<TDibEdit>(*essays, "edSearch");
    TDexButton* start = ChildOf<TDexButton>(*essays, "cmdStartSearch");
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("th"));
    EXPECT_FALSE(start->isEnabled());
    QTest::keyClicks(edit, QStringLiteral("e"));
    EXPECT_FALSE(start->isEnabled()) << "a common word is no search";
    // Three backspaces, one for each letter of "the", empty the edit; otherwise the next keys
    // would make "theing".
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("ing"));
    ASSERT_TRUE(start->isEnabled());
    // Return in the edit has to start the search just as the start button does, without a click on
    // it.
    QTest::keyClick(edit, Qt::Key_Return);
    TOrvListControl* found = ChildOf<TOrvListControl>(*essays, "listSearch");
    ASSERT_GE(found->Count(), 2) << edit->GetText().toStdString();
    EXPECT_TRUE(found->GetItem(0).contains(u"~Bing~b"));
    shot(*hub, QStringLiteral("clicked-essays-search"));
    TClock::Advance(1000);
    Click(ChildOf<TDexButton>(*essays, "cmdBackList"));
    EXPECT_FALSE(ChildOf<QWidget>(*essays, "layoutSearch")->isVisible());
    EXPECT_TRUE(ChildOf<QWidget>(*essays, "layoutContents")->isVisible());
}

// The search bar's two buttons read on its dark teal: each glyph stands out from what lies under
// it by at least the 3:1 a mark needs.
TEST_F(WritingPages, TheSearchBarButtonsReadOnTheirHeader)
{
    TWritingEssaysFrm page(nullptr, Context);
    page.resize(1100, 700);
    ASSERT_TRUE(ShowAndActivate(&page));
    TClock::Advance(1300);
    const auto stored = [](QColor c) { return MakeRGBColor(c.red(), c.green(), c.blue()); };
    const auto readable = [&](const char* name) {
        SCOPED_TRACE(name);
        // Grabbed afresh for each button, because opening the search bar between the calls changes
        // what the page draws.
        const QImage drawn = page.grab().toImage();
        TDexButton* b = ChildOf<TDexButton>(page, name);
        const QPoint at = b->mapTo(&page, QPoint(0, 0));
        // The ground beside the glyph, inside any round face; the glyph fills the middle.
        const QColor ground = LogicalPixel(drawn, at.x() + 5, at.y() + b->height() / 2.0);
        double best = 0;
        // Only the middle half of the button is searched, in half steps so that pixels are not
        // passed over at scale 2. A button 40 wide is sampled from 10 up to, but not including,
        // 30. The best ratio counts, since the soft edges of a glyph contrast less than its core.
        for (double y = b->height() * 0.25; y < b->height() * 0.75; y += 0.5)
            for (double x = b->width() * 0.25; x < b->width() * 0.75; x += 0.5)
                best = std::max(best, ContrastRatio(stored(LogicalPixel(drawn, at.x() + x, at.y() + y)), stored(ground)));
        EXPECT_GE(best, 3.0);
    };
    // The topics header's search button, then the search bar's two.
    readable("cmdSearch");
    Click(ChildOf<TDexButton>(page, "cmdSearch"));
    TDibEdit* edit = ChildOf<TDibEdit>(page, "edSearch");
    edit->setFocus();
    // A text that may be searched is typed first, so that the start button is measured in its
    // enabled look.
    QTest::keyClicks(edit, QStringLiteral("ing"));
    ASSERT_TRUE(ChildOf<TDexButton>(page, "cmdStartSearch")->isEnabled());
    readable("cmdStartSearch");
    readable("cmdBackList");
}

TEST_F(WritingPages, WritingShots)
{
    auto hub = std::make_unique<TKyWritingFrm>(nullptr, Context);
    hub->resize(1024, 700);
    ASSERT_TRUE(ShowAndActivate(hub.get()));
    for (int page : { wpInstructions, wpLessons, wpErrors, wpEssays }) {
        hub->OpenWritingPage(page);
        // Two steps, one for each stage: the first lets the hub make the page, the second takes
        // the finished page past its wait and fade, so that the picture is not of a half
        // transparent page.
        TClock::Advance(100);
        TClock::Advance(1300);
        shot(*hub, QStringLiteral("hub-page%1").arg(page));
    }
}

TEST_F(WritingPages, TheEssayIsDrawnInEitherColumnMode)
{
    TWritingEssaysFrm page(nullptr, Context);
    // One width on each side of the limit of 1000, above which the document uses a fixed column
    // width.
    for (int width : { 700, 1300 }) {
        SCOPED_TRACE(width);
        page.resize(width, 700);
        page.show();
        EXPECT_EQ(ChildOf<TDocumentView>(page, "docContent")->UsingFixColumnWidth(), width > 1000);
        // Some pixel of the text's ink shows on the page's pale ground.
        const QImage shotImage = ChildOf<TDocumentView>(page, "docContent")->grab().toImage();
        bool ink = false;
        for (int y = 0; y < shotImage.height() && !ink; y += 2) {
            // qGray runs from 0 for black to 255 for white, so a value under 100 is dark ink and
            // not the pale ground. Every second pixel of every second row is tried, and both loops
            // end at the first hit.
            for (int x = 0; x < shotImage.width() && !ink; x += 2)
                ink = qGray(shotImage.pixel(x, y)) < 100;
        }
        EXPECT_TRUE(ink);
    }
}
