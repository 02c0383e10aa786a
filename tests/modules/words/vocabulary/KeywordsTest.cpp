// The keywords: category membership and icons, then the screen on contentgen's keywords: the
// search, the categories, the selection with its flying word and the automatic review.
#include "VocScreenFixture.h"

#include "controls/ODFList.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "controls/TimerDibEdit.h"
#include "foundation/ODFObj.h"
#include "modules/words/VocKeywordsFrm.h"
#include "shell/Common.h"

// Checks the category functions on a table of attributes, then opens the keywords screen inside
// the vocabulary hub and works its panels through clicks, direct handler calls and advanced time.
// Record numbers, counted from 1, tie the parts together: the table, the category list, the
// selection's item data and the main and sub panels are compared by them. The fixture resets the
// stored screen state, so openKeywords starts from the defaults. The last two tests read pixels
// from grabbed widgets, one of them through InkOf.
TEST(KeywordCategories, MembershipAndIcons)
{
    struct Case {
        const char* name;
        std::int32_t attr;
        std::uint8_t lang;
        std::vector<std::uint32_t> in;
        // In these rows the icon goes with the lowest category bit: 2 | 8 gives 1 and 1 | 256
        // gives 0. No bit and bit 64 fall to 8, along with mask 512. Lang 1 adds mask 1024 but
        // leaves the icon at the 4 of bit 16.
        int icon;
    } cases[] = {
        { "no category bit", 0, 0, { 512 }, 8 },
        { "only bit 64 (no category of its own)", 64, 0, { 512 }, 8 },
        { "bits 2 and 8", 2 | 8, 0, { 2, 8 }, 1 },
        { "basics and idioms", 1 | 256, 0, { 1, 256 }, 0 },
        { "advs and preps", 128, 0, { 128 }, 6 },
        { "American or British", 16, 1, { 16, 1024 }, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::uint32_t mask : KeywordMasks) {
            const bool expected = std::find(c.in.begin(), c.in.end(), mask) != c.in.end();
            EXPECT_EQ(KeywordInCategory(mask, c.attr, c.lang), expected) << mask;
        }
        EXPECT_EQ(KeywordIcon(c.attr), c.icon);
    }
}

namespace {

class KeywordsScreen : public VocScreen {
protected:
    void SetUp() override
    {
        VocScreen::SetUp();
        // The screen's state outlives the screen, so without this reset a test could start on the
        // category and words an earlier one left.
        runState<TKeywordsRunState>() = TKeywordsRunState();
        FServer = ServerAddress();
        FProbe = ProbeTarget();
        // Nothing answers there: the sounds the review asks for are simply missing.
        SetServerAddress({ QStringLiteral("127.0.0.1"), 1 });
        SetProbeTarget({ QStringLiteral("127.0.0.1"), 1 });
    }
    void TearDown() override
    {
        // The base class is torn down while the test's addresses are still set; the saved ones,
        // which hold beyond this test, return last.
        VocScreen::TearDown();
        SetServerAddress(FServer);
        SetProbeTarget(FProbe);
    }
    TNetAddress FServer, FProbe;
    TKyVocKeywordsFrm* openKeywords(QSize size = QSize(1280, 800))
    {
        // Child 4 is the keywords screen, so the hub opens straight on it.
        runState<TVocHubRunState>().LastChild = 4;
        open(size);
        auto* screen = dynamic_cast<TKyVocKeywordsFrm*>(Vocab->CurrentChild());
        // EXPECT, not ASSERT, because this function returns a value; a null result is passed on
        // and the callers stop on it.
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    static QString wordAt(TKyVocKeywordsFrm* s, int n)
    {
        TODFFile* t = s->Table()->ODF();
        t->Go(std::uint32_t(n));
        return t->GetStringValue(u"Word");
    }
};

} // namespace

TEST_F(KeywordsScreen, OpensOnTheBasicsWithTheFirstKeyword)
{
    TKyVocKeywordsFrm* s = openKeywords();
    ASSERT_NE(s, nullptr);
    ASSERT_GT(s->Table()->ODF()->Reccount(), 300u);
    EXPECT_EQ(s->AllWords()->RecordCount(), int(s->Table()->ODF()->Reccount()));
    EXPECT_EQ(s->CurrentCategory(), 1u);
    EXPECT_FALSE(s->CategoryButton(0)->isEnabled());
    EXPECT_TRUE(s->CategoryButton(1)->isEnabled());
    EXPECT_EQ(s->CurrentWordIndex(), 1);
    EXPECT_EQ(s->MainWord()->Text(), QStringLiteral("~B") + wordAt(s, 1));
    EXPECT_GT(s->CategoryList()->Count(), 50);
    // Every category of the demo keywords has some.
    for (int i = 1; i < 10; ++i) {
        s->cmdCatClick(i);
        EXPECT_GT(s->CategoryList()->Count(), 0) << i;
        EXPECT_EQ(s->CurrentCategory(), KeywordMasks[std::size_t(i)]);
        const int first = s->CategoryList()->GetItemData(0);
        TODFFile* t = s->Table()->ODF();
        t->Go(std::uint32_t(first));
        EXPECT_TRUE(KeywordInCategory(KeywordMasks[std::size_t(i)], t->GetFl(u"Attr"), t->GetFb(u"Lang")));
    }
    EXPECT_EQ(s->CategoryTitle()->Text(), QStringLiteral("~BAMERICAN vs BRITISH"));
}

TEST_F(KeywordsScreen, TypingJumpsToTheNearestKeywordAtOrAfterTheText)
{
    TKyVocKeywordsFrm* s = openKeywords();
    ASSERT_NE(s, nullptr);
    for (const char* typed : { "hous", "water", "b" }) {
        SCOPED_TRACE(typed);
        s->ABCSelector1CharClick(QString::fromLatin1(typed));
        const int n = s->AllWords()->SelIndex();
        ASSERT_GT(n, 0);
        EXPECT_TRUE(wordAt(s, n).startsWith(QString::fromLatin1(typed))) << wordAt(s, n).toStdString();
        EXPECT_EQ(s->CurrentWordIndex(), n);
        // The record before must sort below the typed text, which shows that n is the first match;
        // record 1 has none before it.
        if (n > 1)
            EXPECT_LT(wordAt(s, n - 1), QString::fromLatin1(typed));
    }
}

TEST_F(KeywordsScreen, AddingTheMainKeywordTwiceSelectsTheRowItHas)
{
    TKyVocKeywordsFrm* s = openKeywords();
    ASSERT_NE(s, nullptr);
    s->ShowMainWord(5, false);
    s->cmdAddClick();
    EXPECT_TRUE(s->FlyingWord()->isVisible());
    advance(600);
    EXPECT_FALSE(s->FlyingWord()->isVisible());
    ASSERT_EQ(s->Selected()->Count(), 1);
    EXPECT_EQ(s->Selected()->GetItem(0), wordAt(s, 5));
    EXPECT_EQ(s->Selected()->GetItemData(0), 5);
    s->ShowMainWord(9, false);
    s->cmdAddClick();
    advance(600);
    s->ShowMainWord(5, false);
    s->cmdAddClick();
    // A keyword already selected gets no flight and no second row; its row 0 becomes current
    // instead.
    EXPECT_FALSE(s->FlyingWord()->isVisible());
    advance(600);
    EXPECT_EQ(s->Selected()->Count(), 2);
    EXPECT_EQ(s->Selected()->ItemIndex(), 0);
    EXPECT_EQ(s->CurrentSubWordIndex(), 5) << "selecting a row shows it in the sub panel";
}

TEST_F(KeywordsScreen, TheReviewDrawsFromTheWholeTableUntilThreeWordsAreSelected)
{
    TKyVocKeywordsFrm* s = openKeywords();
    ASSERT_NE(s, nullptr);
    std::vector<int> bounds;
    std::vector<int> draws;
    // Replaces the random source: it notes the bound asked for and hands out the scripted draws,
    // then 0 once they run out.
    s->Random = [&](int bound) {
        bounds.push_back(bound);
        const int v = draws.empty() ? 0 : draws.front();
        if (!draws.empty())
            draws.erase(draws.begin());
        return v;
    };
    s->Selected()->AddItemData(wordAt(s, 3), 3);
    s->Selected()->AddItemData(wordAt(s, 4), 4);
    // Two selected rows are too few, so the draw covers the table; draw 6 means record 7, because
    // records count from 1.
    draws = { 6 };
    s->ShowNextWordToLearn();
    ASSERT_EQ(bounds.size(), 1u);
    EXPECT_EQ(bounds[0], int(s->Table()->ODF()->Reccount()));
    EXPECT_EQ(s->CurrentSubWordIndex(), 7);

    // Three selected: the rows are drawn, the shown word is skipped.
    s->Selected()->AddItemData(wordAt(s, 7), 7);
    bounds.clear();
    // Row 2 holds record 7, the word now shown, so the first two draws are refused and draw 0
    // takes row 0, record 3.
    draws = { 2, 2, 0 };
    s->ShowNextWordToLearn();
    EXPECT_EQ(bounds, (std::vector<int> { 3, 3, 3 }));
    EXPECT_EQ(s->CurrentSubWordIndex(), 3);

    // Every row the shown word: the draws stop at their bound.
    s->Selected()->Clear();
    // Three rows of the word already shown, in capitals with the same record 3, leave nothing to
    // switch to. The scripted draws are empty, so 0 comes each time and is refused until
    // MaxReviewDraws ends the search.
    for (int i = 0; i < 3; ++i)
        s->Selected()->AddItemData(wordAt(s, 3).toUpper(), 3);
    bounds.clear();
    draws.clear();
    s->ShowNextWordToLearn();
    EXPECT_EQ(int(bounds.size()), TKyVocKeywordsFrm::MaxReviewDraws);
}

TEST_F(KeywordsScreen, TheReviewStartsAfter11sAndShowsAWordEvery21sOfQuiet)
{
    TKyVocKeywordsFrm* s = openKeywords();
    ASSERT_NE(s, nullptr);
    int draws = 0;
    s->Random = [&](int) { return ++draws; };
    EXPECT_TRUE(s->FirstWait().Enabled());
    EXPECT_FALSE(s->StopButton()->isEnabled());
    // Opening the hub let a second or so of the wait pass already.
    int waited = 0;
    // Steps of one second show in which second the timer starts; the limit of 20 ends the loop if
    // it does not.
    while (!s->SpeakTimer().Enabled() && waited < 20) {
        advance(1000);
        ++waited;
    }
    EXPECT_GE(waited, 10);
    EXPECT_LE(waited, 11);
    EXPECT_FALSE(s->FirstWait().Enabled());
    EXPECT_TRUE(s->StopButton()->isEnabled());
    EXPECT_FALSE(s->PlayButton()->isEnabled());
    int quiet = 0;
    while (draws == 0 && quiet < 40) {
        advance(1000);
        ++quiet;
    }
    EXPECT_EQ(quiet, 21);
    EXPECT_EQ(draws, 1);
    EXPECT_GT(s->CurrentSubWordIndex(), 0);
    // A keyword shown by the user puts the next one off.
    for (int i = 0; i < 15; ++i)
        advance(1000);
    // The 15 quiet seconds before this and the 20 after make 35, past the 21 that would bring a
    // word; no second draw comes because showing a keyword starts the wait anew.
    s->ShowMainWord(2, false);
    for (int i = 0; i < 20; ++i)
        advance(1000);
    EXPECT_EQ(draws, 1);
    s->cmdStopClick();
    EXPECT_FALSE(s->SpeakTimer().Enabled());
    EXPECT_TRUE(s->PlayButton()->isEnabled());
}

TEST_F(KeywordsScreen, LeavingAndComingBackRestoresCategoryWordsAndSelectionByWord)
{
    TKyVocKeywordsFrm* s = openKeywords();
    ASSERT_NE(s, nullptr);
    s->cmdCatClick(3);
    s->ShowMainWord(12, false);
    s->ShowSubWord(20, false);
    s->Selected()->AddItemData(wordAt(s, 30), 30);
    // Tool button 6 leads away from the keywords and button 4 back, which makes the screen store
    // and reload its state.
    click(Vocab->ToolButton(6), QPoint(30, 36));
    advance(1500);
    click(Vocab->ToolButton(4), QPoint(30, 36));
    advance(1500);
    // The child is fetched again, because the earlier pointer belongs to the screen that was left.
    s = dynamic_cast<TKyVocKeywordsFrm*>(Vocab->CurrentChild());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->CurrentCategory(), 8u);
    EXPECT_EQ(s->CurrentWordIndex(), 12);
    EXPECT_EQ(s->CurrentSubWordIndex(), 20);
    ASSERT_EQ(s->Selected()->Count(), 1);
    // The restored row has no record; selecting it finds the keyword by its word.
    s->Selected()->SetItemIndex(0);
    settle();
    EXPECT_EQ(s->CurrentSubWordIndex(), 30);
}

namespace {

// Rows and columns of Image (device pixels) that hold ink: pixels Ink accepts.
struct TInkBox {
    // -1 means that no ink was found. TallestRun is the longest unbroken series of rows with ink,
    // so inked rows 4 to 10 give 7.
    int Left { -1 }, Right { -1 }, TallestRun { 0 };
};
template <typename F> TInkBox InkOf(const QImage& image, F ink)
{
    TInkBox box;
    int run = 0;
    for (int y = 0; y < image.height(); ++y) {
        bool any = false;
        for (int x = 0; x < image.width(); ++x)
            if (ink(image.pixelColor(x, y))) {
                any = true;
                box.Left = box.Left < 0 ? x : std::min(box.Left, x);
                box.Right = std::max(box.Right, x);
            }
        // A blank row ends the run, so two lines of text are not added up into one height.
        run = any ? run + 1 : 0;
        box.TallestRun = std::max(box.TallestRun, run);
    }
    return box;
}

} // namespace

// Each category wears its own colour, and a click on one shows its words under its title.
TEST_F(KeywordsScreen, EachCategoryWearsItsColourAndAClickShowsIt)
{
    using namespace theme::words;
    const theme::TThemeColor fills[] = { BasicsCategory, GeneralNounsCategory, LivingThingsCategory, ThingsCategory,
        PeopleCategory, SocialCategory, AdverbsCategory, IdiomsCategory, OthersCategory, AmericanBritishCategory };
    TKyVocKeywordsFrm* s = openKeywords();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 10; ++i) {
        TDexButton* b = s->CategoryButton(i);
        // The sample lies near the left edge at half height, on the face beside the caption.
        // Button 0 is disabled as the open category and still has to keep its colour.
        EXPECT_EQ(LogicalPixel(b->grab().toImage(), 3, b->height() / 2).rgb(), fills[i].Q().rgb()) << i;
    }
    TDexButton* idioms = s->CategoryButton(7);
    QTest::mouseClick(idioms, Qt::LeftButton, {}, idioms->rect().center());
    settle();
    EXPECT_EQ(s->CategoryTitle()->Text(), QStringLiteral("~BIDIOMS"));
    EXPECT_FALSE(idioms->isEnabled());
}

TEST_F(KeywordsScreen, CategoryCaptionsAreReadableAndALongHeadwordEndsInAnEllipsis)
{
    TKyVocKeywordsFrm* s = openKeywords(QSize(1366, 768));
    ASSERT_NE(s, nullptr);
    for (const QSize size : { QSize(1366, 768), QSize(1024, 768), QSize(800, 600) }) {
        SCOPED_TRACE(size.width());
        resizeWindow(size);
        advance(10);
        for (int i = 0; i < 10; ++i) {
            // The captions are white on the button's face (its rounded corners left out: 1 in
            // from the sides, 6 from top and bottom); capitals of a readable size stand at least
            // 6 pixels tall, and no caption runs into the button's sides.
            TDexButton* b = s->CategoryButton(i);
            const QImage whole = b->grab().toImage();
            const double scale = whole.devicePixelRatio();
            // The margins are given in logical units and turned into device pixels: at scale 1.5
            // the side is 2 and the cap 9.
            const int side = int(std::lround(scale)), cap = int(std::lround(6 * scale));
            const QImage image = whole.copy(side, cap, whole.width() - 2 * side, whole.height() - 2 * cap);
            const TInkBox box = InkOf(image, [](const QColor& c) { return c.lightness() > 200; });
            EXPECT_GE(box.TallestRun / scale, 6.0) << i;
            // Left is -1 when no ink was found, so a button without a caption fails here too.
            EXPECT_GT(box.Left, 0) << i;
            EXPECT_LT(box.Right, image.width() - 1) << i;
        }
        // "a friend in need is a friend indeed" is wider than the label: it ends short of the
        // label's right edge in "…" instead of being cut there.
        s->ShowMainWord(1, false);
        // Guards the demo data: a short headword would fit and leave the ellipsis untested.
        ASSERT_GT(wordAt(s, 1).size(), 25);
        settle();
        TFxLabel* label = s->MainWord();
        const QImage image = label->grab().toImage();
        SaveShot(image, QStringLiteral("keywords-headword-%1@%2x").arg(size.width()).arg(ExpectedScale()));
        const TInkBox box = InkOf(image, [](const QColor& c) { return c.lightness() < 150; });
        // Without ink Right is -1, which would pass the next check on an empty picture, so that
        // case stops here.
        ASSERT_GE(box.Right, 0);
        EXPECT_LT(box.Right / image.devicePixelRatio(), label->width() - 1.0);
    }
}
