// The picture browser over an illustrations database of its own: the category filter, the first
// picture shown without being spoken, and the random strip's filling, speeds and bounded draws.
#include "ChildOf.h"
#include "DemoSounds.h"
#include "DictTestSupport.h"
#include "Illustrations.h"
#include "SoundVolumes.h"
#include "UiTestSupport.h"

#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/ImageBrowser.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFilter.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "modules/words/VocPicBrowseFrm.h"
#include "platform/audio/SoundTestSupport.h"
#include "platform/ui/Clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Encodes a plain image through TDibObject, so the table gets picture bytes in the format the
// browser reads.
QByteArray Dex(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    TDibObject dib;
    dib.AssignBitmap(image);
    return dib.SaveDexToBytes(90);
}

// The default picture is encoded afresh on each call that leaves dex out. Its 148 by 74 size is
// what the strip test measures, so changing it here breaks the widths expected there.
TIllustration Picture(const char* word, std::uint32_t attr, std::int32_t sound = 0, QByteArray dex = Dex(QSize(148, 74), Qt::red))
{
    TIllustration p;
    p.Word = QString::fromUtf8(word);
    p.Attr = attr;
    p.SoundPos = sound;
    p.Picture = std::move(dex);
    return p;
}

// Each test gets a fresh fixture with its own dictionary folder and sound engine. A test calls
// open with its pictures, and the screen then works on the table written there.
class PictureBrowser : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp skips the test body but TearDown still runs, where deleting
        // a null Screen does nothing.
        ASSERT_EQ(Engine.Result, 0);
        ASSERT_TRUE(D.Written) << qPrintable(D.Error);
        TClock::UseManualTime();
        // Volume 1 holds the sounds at positions 1 to 3.
        QString error;
        ASSERT_TRUE(WriteSoundVolume(D.DataFolder() + QStringLiteral("/EDS01.oda"), D.WorkFolder(),
            { Sound(440), Sound(550), Sound(660) }, error));
        TDictReleaseSizes sizes {};
        // The release records the volume's size as found on disk, so the volume has to be written
        // first. Volume 1 takes index 0, and the other sizes stay zero.
        sizes[0] = QFileInfo(D.DataFolder() + QStringLiteral("/EDS01.oda")).size();
        ASSERT_TRUE(WriteDictRelease(D.DataFolder() + u'/' + DictReleaseFile, sizes, error));
        D.Manager->CheckDataAvailable();
    }
    void TearDown() override
    {
        // The screen goes before the members are destroyed, because it was built on D's context.
        delete Screen.data();
        TClock::UseRealTime();
    }
    static QByteArray Sound(double freq) { return EncodeMp3(ToneSamples(0.2, freq, 22050, 1, 0.3), 22050, 1); }

    // The table must be on disk before the screen is built, and the seed is set before Setup so
    // that the random strip draws alike on each run. A failed write returns from this helper only
    // and leaves Screen null.
    void open(const std::vector<TIllustration>& pictures, QSize size = QSize(1000, 700))
    {
        QString error;
        ASSERT_TRUE(WriteIllustrationTable(D.DataFolder() + QStringLiteral("/Illustrations.oda"), D.WorkFolder(), pictures,
            D.DataFolder() + QStringLiteral("/Illustrations.idx"), error))
            << qPrintable(error);
        Screen = new TKyVocPicBrowseFrm(nullptr, *D.Context);
        Screen->SetRandomSeed(3);
        Screen->resize(size);
        Screen->show();
        Screen->Setup();
    }
    // Walks the screen's own table, so the words come filtered and ordered as the screen has them.
    // Records count from 1, and the walk moves the table's current record.
    QStringList shownWords() const
    {
        QStringList words;
        TODFFile& t = *Screen->Pictures()->ODF();
        for (std::uint32_t i = 1; i <= t.Reccount(); ++i) {
            t.Go(i);
            words << t.GetStringValue(u"Word").trimmed();
        }
        return words;
    }

    TDiskSoundEngine Engine;
    TTestDictionary D { { Entry("cat") } };
    QPointer<TKyVocPicBrowseFrm> Screen;
};

// Finds the bits by the category's displayed text, compared by content. A text that matches no
// category yields 0xDEAD and does not fail the test here.
std::uint32_t CategoryBits(const char16_t* text)
{
    for (const TPictureCategory& c : PictureCategories)
        if (QStringView(c.Text) == QStringView(text))
            return c.Bits;
    return 0xDEAD;
}

} // namespace

TEST_F(PictureBrowser, ACategoryShowsThePicturesSharingOneOfItsBits)
{
    open({ Picture("bird", 2), Picture("fish", 4), Picture("ant", 512), Picture("cat", 1024), Picture("frog", 2048),
        Picture("rat", 32768), Picture("dinosaur", 65536), Picture("box", 0), Picture("apple", 8),
        Picture("hand", 64 | 2) });
    ASSERT_EQ(ChildOf<TOrvImageODFBrowser>(*Screen, "PicBrowser")->Count(), 10u);
    struct Case {
        const char16_t* category;
        const char* words;
    };
    // A picture may fall under several categories: hand has 64 | 2, so it shows under Human Body
    // and Birds, and through bit 2 under Animals too. With no bits set, box shows only under
    // Miscellanous and All. Plants checks an empty result.
    const Case cases[] = {
        { u"Animals", "ant,bird,cat,dinosaur,fish,frog,hand,rat" },
        { u"Miscellanous", "box" },
        { u"Fruit", "apple" },
        { u"Human Body", "hand" },
        { u"Birds", "bird,hand" },
        { u"Plants", "" },
        { u"All", "ant,apple,bird,box,cat,dinosaur,fish,frog,hand,rat" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.category).toStdString());
        Screen->SetCategory(CategoryBits(c.category));
        EXPECT_EQ(shownWords().join(u','), QString::fromUtf8(c.words));
        EXPECT_EQ(ChildOf<TOrvImageODFBrowser>(*Screen, "PicBrowser")->Count(), std::uint32_t(shownWords().size()));
    }
    // The active category again changes nothing, not even a filter put there meanwhile.
    Screen->SetCategory(CategoryBits(u"Fruit"));
    // The filter is removed behind the screen's back. Were Fruit applied a second time, only apple
    // would be left instead of all ten.
    Screen->Pictures()->ODF()->SetFilterTo(std::unique_ptr<TODFFilter>());
    Screen->SetCategory(CategoryBits(u"Fruit"));
    EXPECT_EQ(shownWords().size(), 10);
}

TEST_F(PictureBrowser, TheFirstPictureOfARunIsShownButNotSpoken)
{
    open({ Picture("zebra", 1024, 3), Picture("apple", 8, 1), Picture("bird", 2, 0) });
    EXPECT_EQ(Screen->CurrentIndex(), 1);
    EXPECT_EQ(ChildOf<TFxLabel>(*Screen, "lbWord")->Text(), QStringLiteral("~Bapple")) << "the first in word order";
    EXPECT_EQ(Screen->CurrentSound(), 1);
    EXPECT_TRUE(ChildOf<TDexButton>(*Screen, "cmdSound")->isVisibleTo(Screen));
    EXPECT_EQ(D.Manager->CurrentSoundPos(), 0) << "nothing spoken";
    // The browser counts from 0 in word order, not in the order written: apple 0, bird 1, zebra 2.
    // CurrentIndex, by contrast, gave 1 for the first picture.
    ChildOf<TOrvImageODFBrowser>(*Screen, "PicBrowser")->SetSelIndex(2);
    EXPECT_EQ(ChildOf<TFxLabel>(*Screen, "lbWord")->Text(), QStringLiteral("~Bzebra"));
    EXPECT_EQ(D.Manager->CurrentSoundPos(), 3);
    // A word without a sound hides the button.
    ChildOf<TOrvImageODFBrowser>(*Screen, "PicBrowser")->SetSelIndex(1);
    EXPECT_EQ(ChildOf<TFxLabel>(*Screen, "lbWord")->Text(), QStringLiteral("~Bbird"));
    EXPECT_FALSE(ChildOf<TDexButton>(*Screen, "cmdSound")->isVisibleTo(Screen));
}

TEST_F(PictureBrowser, TheRandomStripReachesPastItsEdgeAndGoesFasterNearIt)
{
    open({ Picture("apple", 8), Picture("bird", 2), Picture("cat", 1024) });
    const int W = ChildOf<QWidget>(*Screen, "panRandoms")->width();
    ASSERT_GT(W, 300);
    float sum = 0;
    for (const auto& item : Screen->Randoms()) {
        // The pictures lie edge to edge from 0, so each left edge equals the widths summed so far.
        EXPECT_FLOAT_EQ(float(item->Region.left()), sum);
        EXPECT_EQ(item->image.height(), 74);
        EXPECT_EQ(item->Region.width(), 148) << "a 148 x 74 picture keeps its shape";
        sum += float(item->Region.width());
    }
    EXPECT_GT(sum, float(W + 200));
    // Filling stops once the strip passes W + 200, so it overshoots by one picture at most. With W
    // at 800, six pictures give 888 and the seventh brings 1036, between 1000 and 1148.
    EXPECT_LE(sum, float(W + 200 + 148));

    struct Case {
        int fromRight;
        int speed;
    };
    // Distances from the right edge, on both sides of each limit: up to 50 gives speed 4, up to
    // 100 gives 3, up to 150 gives 2, and anything farther gives 1.
    const Case cases[] = { { 10, 4 }, { 50, 4 }, { 51, 3 }, { 100, 3 }, { 120, 2 }, { 150, 2 }, { 151, 1 }, { 400, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromRight);
        Screen->panRandomsMouseMove(float(W - c.fromRight), 30);
        EXPECT_EQ(Screen->RandomSpeed(), c.speed);
    }
    Screen->panRandomsMouseMove(float(W - 10), 30);
    // The position is copied before the clock moves, since the step changes the item itself. One
    // step of 30 ms shifts the strip by its speed, here 4.
    const double first = Screen->Randoms().front()->Region.left();
    TClock::Advance(30);
    EXPECT_DOUBLE_EQ(Screen->Randoms().front()->Region.left(), first - 4);
    Screen->panRandomsMouseLeave();
    EXPECT_EQ(Screen->RandomSpeed(), 1);
    // The pictures leave on the left and new ones keep the strip filled.
    for (int i = 0; i < 400; ++i)
        TClock::Advance(30);
    float right = 0;
    for (const auto& item : Screen->Randoms()) {
        EXPECT_GE(item->Region.right(), 0);
        right = std::max(right, float(item->Region.right()));
    }
    EXPECT_GE(right, float(W + 200));

    // A click on a picture of the strip shows it.
    const auto& shown = Screen->Randoms().front();
    // The handler is called directly with the strip's own coordinates, so the centre may even lie
    // left of 0 when the front picture is mostly out of view.
    Screen->panRandomsMouseDown(float(shown->Region.center().x()), 30);
    EXPECT_EQ(Screen->CurrentRandomIndex(), shown->Index);
}

// Neither unreadable bytes nor an empty picture adds any width, so filling up to a width alone
// would never end. The limit on empty draws is what stops it.
TEST_F(PictureBrowser, AStripWithoutReadablePicturesStopsAfterABoundedRunOfDraws)
{
    open({ Picture("apple", 8, 0, QByteArray("not a picture")), Picture("bird", 2, 0, QByteArray()) });
    EXPECT_TRUE(Screen->Randoms().empty());
    EXPECT_EQ(Screen->RandomDraws(), TKyVocPicBrowseFrm::MaxEmptyDraws);
    TClock::Advance(30);
    EXPECT_EQ(Screen->RandomDraws(), TKyVocPicBrowseFrm::MaxEmptyDraws) << "an empty strip draws nothing more";
}

// With no records there is nothing to draw from or select, and opening the screen must still
// succeed with the sound button hidden.
TEST_F(PictureBrowser, AnEmptyTableDrawsNothing)
{
    open({});
    EXPECT_TRUE(Screen->Randoms().empty());
    EXPECT_EQ(ChildOf<TOrvImageODFBrowser>(*Screen, "PicBrowser")->Count(), 0u);
    EXPECT_FALSE(ChildOf<TDexButton>(*Screen, "cmdSound")->isVisibleTo(Screen));
}
