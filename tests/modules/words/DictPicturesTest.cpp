// The dictionary manager's illustrations (the database, else the server) and the phonetic
// symbols of transcriptions.
#include "ChildOf.h"
#include "DictTestSupport.h"
#include "DownloadTestSupport.h"
#include "Illustrations.h"
#include "LessonText.h"
#include "SoundVolumes.h"
#include "UiTestSupport.h"

#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "modules/words/DictRelease.h"
#include "modules/words/EntryViews.h"
#include "modules/words/SoundPositions.h"
#include "modules/words/VocCard.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/ImageObj.h"
#include "richtext/engine/ObjectInfo.h"
#include "richtext/view/DocumentView.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <httplib.h>

namespace {

// Keeps the event loop turning until done() holds or ms milliseconds have passed, since the tested
// callbacks arrive through that loop. The result is a last call of done(), so a condition met
// right at the limit still counts. With a condition that is never true it serves as a fixed wait.
template <class TDone>
bool RunUntil(TDone done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return done();
}

// An entry whose second paragraph is illustration APicture, linked by its number.
TDictRecord PictureEntry(const char* AWord, std::int32_t APicture)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    BuildDictTemplate(doc, EVDicTemplateItem);
    doc.SetEditorType(dtUseTemplate);
    TObjectInfo rec;
    rec.oiLink = true;
    rec.SetIDText(QString::number(APicture));
    // The object has no image bytes of its own, only the link and the picture number as its ID
    // text. Showing it therefore depends on the manager delivering that picture.
    doc.Objects().Add(std::make_unique<TImageObj>(&doc, 1, rec, std::span<const std::byte>()));
    TDocumentText t(doc);
    t.Paragraph(0);
    t.Run(QString::fromUtf8(AWord), 0);
    t.Paragraph(0, 1);
    // Places the object that was added above under number 1.
    t.Object(1);
    t.Finish();
    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::WriteOnly);
    TDictRecord r = Entry(AWord);
    // A document that cannot be saved leaves the entry with empty meanings.
    r.Meanings = doc.EditorBuffer().SaveToStream(&buffer) ? PackDocument(stream) : QByteArray();
    return r;
}

class DictPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(D.Written) << qPrintable(D.Error);
        Drawn = DrawIllustrations();
        // The tests index into these drawings, up to Drawn[11].
        ASSERT_GE(Drawn.size(), 30u);
    }
    // The database with the first three pictures, the second without its picture.
    void WriteDatabase()
    {
        std::vector<TIllustration> three(Drawn.begin(), Drawn.begin() + 3);
        // The record stays in the table without data, so picture 2 exists as a number but has
        // nothing to show. Picture n is Drawn[n - 1].
        three[1].Picture.clear();
        QString error;
        ASSERT_TRUE(WriteIllustrationTable(D.DataFolder() + QStringLiteral("/Illustrations.oda"), D.WorkFolder(), three,
            QString(), error))
            << qPrintable(error);
    }
    TDictManager& M() { return *D.Manager; }

    // "dog" is record 2, the one loaded by the entry view test, and it links to picture 12.
    TTestDictionary D { { Entry("cat"), PictureEntry("dog", 12) } };
    std::vector<TIllustration> Drawn;
};

TEST_F(DictPictures, TheDatabaseGivesItsRecordsAndIsClosedAfterEachRead)
{
    WriteDatabase();
    TContentServer server;
    // The server does hold picture 2, so the count of 0 requests at the end shows that an open
    // database has the final say, even for an empty record.
    server.Put("Illustrations/00002.dex", Drawn[1].Picture);
    EXPECT_EQ(M().GetDicPicture(1), Drawn[0].Picture);
    EXPECT_FALSE(M().odfPictures->Active());
    const std::unique_ptr<TDibObject> picture = M().LoadDicPicture(3);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 240);
    EXPECT_EQ(picture->Height(), 180);
    // A record without a picture, or beyond the records, has none; the server is not asked.
    EXPECT_TRUE(M().GetDicPicture(2).isEmpty());
    EXPECT_TRUE(M().GetDicPicture(4).isEmpty());
    EXPECT_TRUE(M().GetDicPicture(0).isEmpty());
    EXPECT_EQ(server.Gets("Illustrations/00002.dex"), 0);
}

TEST_F(DictPictures, WithoutTheDatabaseAPictureIsFetchedOffTheGuiThreadAndKept)
{
    TContentServer server;
    server.Put("Illustrations/00012.dex", Drawn[11].Picture);
    server.Put("Illustrations/00013.dex", "no picture at all");
    std::vector<std::int32_t> told;
    // The callback refers to a local of this test, so it has to be removed with the returned key
    // before the test ends.
    const int key = M().WatchPictures([&](std::int32_t index) { told.push_back(index); });
    // Not fetched yet: the query answers at once with nothing, and asking again while the fetch
    // runs starts no second one.
    server.FHold = true;
    EXPECT_TRUE(M().GetDicPicture(12).isEmpty());
    EXPECT_EQ(M().LoadDicPicture(12), nullptr);
    ASSERT_TRUE(RunUntil([&] { return server.Gets("Illustrations/00012.dex") == 1; }));
    bool turned = false;
    // This timer can fire only if the GUI thread is free. With the reply still held back, it shows
    // that the fetch does not block the thread.
    QTimer::singleShot(0, [&] { turned = true; });
    ASSERT_TRUE(RunUntil([&] { return turned; }));
    EXPECT_TRUE(told.empty()) << "the event loop turns while the server holds the reply";
    server.FHold = false;
    ASSERT_TRUE(RunUntil([&] { return !told.empty(); }));
    EXPECT_EQ(told, std::vector<std::int32_t> { 12 });
    EXPECT_EQ(M().GetDicPicture(12), Drawn[11].Picture);
    ASSERT_NE(M().LoadDicPicture(12), nullptr);
    EXPECT_EQ(server.Gets("Illustrations/00012.dex"), 1) << "kept, not fetched again";

    // Data that does not decode gives no picture; a missing file gives no data and no word.
    EXPECT_TRUE(M().GetDicPicture(13).isEmpty());
    // Watchers are told that data has come, not that it is a picture: number 13 is announced and
    // its bytes are kept, yet LoadDicPicture returns null.
    ASSERT_TRUE(RunUntil([&] { return told.size() == 2; }));
    EXPECT_FALSE(M().GetDicPicture(13).isEmpty());
    EXPECT_EQ(M().LoadDicPicture(13), nullptr);
    EXPECT_TRUE(M().GetDicPicture(14).isEmpty());
    ASSERT_TRUE(RunUntil([&] { return server.Gets("Illustrations/00014.dex") == 1; }));
    // A request has reached the server, so this pause gives a wrong notice time to arrive before
    // the count is checked.
    RunUntil([] { return false; }, 200);
    EXPECT_EQ(told.size(), 2u);
    EXPECT_TRUE(M().GetDicPicture(14).isEmpty());
    EXPECT_EQ(M().LoadDicPicture(14), nullptr);
    M().UnwatchPictures(key);
}

TEST_F(DictPictures, OnlyTheLatestPicturesAreKept)
{
    TContentServer server;
    // One more than the cache holds, so exactly one picture has to go.
    const int count = int(TDictManager::PictureCacheSize) + 1;
    for (int i = 1; i <= count; ++i)
        server.Put(ServerPicturePath(i).toStdString(), "picture " + QByteArray::number(i));
    int told = 0;
    const int key = M().WatchPictures([&](std::int32_t) { ++told; });
    // One after another, so that they come in order.
    for (int i = 1; i <= count; ++i) {
        (void)M().GetDicPicture(i);
        // The next picture is requested only when this one has arrived, which fixes the order of
        // age in the cache.
        ASSERT_TRUE(RunUntil([&] { return told == i; }));
    }
    EXPECT_EQ(M().GetDicPicture(count), "picture " + QByteArray::number(count));
    // Picture 2 is the oldest one that still fits. Finding it shows that no more than picture 1
    // was dropped.
    EXPECT_EQ(M().GetDicPicture(2), "picture 2");
    // The oldest went; asking again fetches it anew.
    EXPECT_TRUE(M().GetDicPicture(1).isEmpty());
    ASSERT_TRUE(RunUntil([&] { return told == count + 1; }));
    // One request from the loop and one from asking again after the picture was dropped.
    EXPECT_EQ(server.Gets(ServerPicturePath(1).toStdString()), 2);
    M().UnwatchPictures(key);
}

TEST_F(DictPictures, AServerThatGaveNoAnswerIsNotWaitedForAgainAtOnce)
{
    TContentServer server;
    server.Put("Illustrations/00001.dex", Drawn[0].Picture);
    // The working address is kept so that it can be set again after the failure.
    const TNetAddress up = ServerAddress();
    // A port where nothing listens.
    SetServerAddress({ QStringLiteral("127.0.0.1"), 1 });
    QObject receiver;
    bool answered = false;
    // A sound is fetched just to make the manager meet a dead server. The callback comes even
    // though the fetch fails, so the test can wait for it.
    M().FetchSoundWordAt(1, &receiver, [&](const QByteArray&) { answered = true; });
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    SetServerAddress(up);
    // The address is good again by now, so the lack of a request comes from the manager holding
    // back after the failure. The pause that follows gives a request time to show up.
    EXPECT_TRUE(M().GetDicPicture(1).isEmpty());
    RunUntil([] { return false; }, 200);
    EXPECT_EQ(server.Gets("Illustrations/00001.dex"), 0);
}

TEST_F(DictPictures, TheShortFetchesSendTheDictionarysHeaders)
{
    // A server of its own is needed here because the test reads the request's headers. Sound 7 is
    // asked for as an eight-digit file name in folder 000.
    httplib::Server server;
    std::string accept, agent;
    server.Get("/OrvApps/Kyvel/DicSounds/000/00000007.mp3", [&](const httplib::Request& req, httplib::Response& res) {
        accept = req.get_header_value("Accept");
        agent = req.get_header_value("User-Agent");
        res.set_content("sound", "audio/mpeg");
    });
    // The port is bound before the thread starts, so its number is known here.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    // Both the request and the later stop() count on a listener that is already running.
    while (!server.is_running())
        std::this_thread::yield();
    const TNetAddress old = ServerAddress();
    SetServerAddress({ QStringLiteral("127.0.0.1"), quint16(port) });
    QObject receiver;
    QByteArray sound;
    M().FetchSoundWordAt(7, &receiver, [&](const QByteArray& got) { sound = got; });
    // The outcome is kept and asserted only after the join. A fatal assertion returns at once, and
    // destroying a thread that is still joinable would end the program. After the join the header
    // strings can also be read without a race.
    const bool answered = RunUntil([&] { return !sound.isEmpty(); });
    SetServerAddress(old);
    server.stop();
    thread.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(sound, QByteArray("sound"));
    EXPECT_EQ(accept, TDictManager::AcceptHeader.toStdString());
    EXPECT_EQ(agent, TDictManager::UserAgent.toStdString());
}

TEST(PhoneticGlyphs, StoredLettersOfTheTranscriptionFormatShowAsSymbols)
{
    TTemplateView view;
    const QString stored = QString::fromUtf8("AINSTZàâèòùđơ ae");
    // The same text is added twice, in format 11 and in format 0, and only the first copy may
    // change. Each letter is replaced by one symbol ("A" by "ɑ", "T" by "θ"), so the second copy
    // keeps its position.
    view.Append(stored, 11);
    view.Append(stored, 0);
    TDictManager::MapIpaGlyphs(view, 11);
    EXPECT_EQ(view.TextOf(0, int(stored.size())), QString::fromUtf8("ɑɪŋʃθʒɒʌɜɔʊʧǝ ae"));
    EXPECT_EQ(view.TextOf(int(stored.size()), int(stored.size())), stored);
}

TEST(PhoneticGlyphs, SymbolsOfOlderDataGoBackToTheStoredLetters)
{
    TTemplateView view;
    // ə and ∫ are the older forms; ʃ and ǝ are today's symbols and stay.
    const QString old = QString::fromUtf8("ɒɔʊʌɜəʧʒθð∫ŋɑɪʃǝ");
    view.Append(old, 11);
    view.Append(old, 1);
    // No format is passed here: the call itself keeps to format 11, which is why the copy in
    // format 1 stays as it was. "ð" has no stored letter to go back to and is left alone.
    TDictManager::ChangeOldPronunciations(view);
    EXPECT_EQ(view.TextOf(0, int(old.size())), QString::fromUtf8("àòùâèơđZTðSNAIʃǝ"));
    EXPECT_EQ(view.TextOf(int(old.size()), int(old.size())), old);
}

} // namespace

// An entry view shows a picture that the server sends later once it has come, laid out at its size.
TEST_F(DictPictures, AnEntryViewShowsAPictureWhenItComes)
{
    TContentServer server;
    server.Put("Illustrations/00012.dex", Drawn[11].Picture);
    server.FHold = true;
    TDocumentView view;
    QByteArray lent;
    PrepareEntryView(*D.Context, view, lent);
    view.resize(400, 300);
    ASSERT_TRUE(ShowAndActivate(&view));
    // Record 2 is "dog". Loading its meanings into the view is enough to make the view ask for the
    // linked picture, as the request awaited next shows.
    ASSERT_TRUE(LoadEditorFromMemo(M().odfEVDic, 2, &view, QStringLiteral("Meanings")));
    ASSERT_TRUE(RunUntil([&] { return server.Gets("Illustrations/00012.dex") == 1; }));
    QCoreApplication::processEvents();
    const QImage waiting = view.grab().toImage();
    // A pixel near the lower right corner, away from text and picture, serves as the background
    // colour that ink is measured against.
    const QColor back = LogicalPixel(waiting, 398, 298);
    // Under the headword's line, where the picture goes.
    const QRect below(0, 40, 400, 260);
    EXPECT_LT(InkIn(waiting, below, back), 50) << "nothing to show yet";

    server.FHold = false;
    // This waits for the manager to hold the picture. The events processed afterwards let the view
    // lay it out and paint before the grab.
    ASSERT_TRUE(RunUntil([&] { return !M().GetDicPicture(12).isEmpty(); }));
    QCoreApplication::processEvents();
    const QImage shown = view.grab().toImage();
    SaveShot(waiting, QStringLiteral("entry-picture-waiting"));
    SaveShot(shown, QStringLiteral("entry-picture-arrived"));
    // The drawing on the picture's pale ground.
    EXPECT_GT(InkIn(shown, below, back), 2000);
    EXPECT_EQ(server.Gets("Illustrations/00012.dex"), 1);
}

// A word card whose picture database is there but does not open shows the server's picture once it
// has come.
TEST_F(DictPictures, AWordCardShowsAPictureWhenItComes)
{
    QFile damaged(D.DataFolder() + QStringLiteral("/Illustrations.oda"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The bytes form no table, but the file has the size the release file lists, so the pictures
    // count as available. The failure shows only when the table is opened, and the server then has
    // to step in.
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    TDictReleaseSizes sizes {};
    sizes[IllustrationsReleaseItem] = 4096;
    QString error;
    ASSERT_TRUE(WriteDictRelease(D.DataFolder() + u'/' + DictReleaseFile, sizes, error)) << qPrintable(error);
    M().CheckDataAvailable();
    ASSERT_TRUE(M().PicturesAvailable());
    TContentServer server;
    server.Put("Illustrations/00012.dex", Drawn[11].Picture);
    server.FHold = true;

    TKyVocCard card(nullptr, *D.Context);
    ASSERT_TRUE(ShowAndActivate(&card));
    card.SetPictureParams(QStringLiteral("flower"), QStringLiteral("n"), 12, nullptr);
    // The card takes the picture number at once and stays without a picture while the server holds
    // the reply.
    EXPECT_TRUE(card.Picture().isNull());
    ASSERT_TRUE(RunUntil([&] { return server.Gets("Illustrations/00012.dex") == 1; }));
    server.FHold = false;
    ASSERT_TRUE(RunUntil([&] { return !card.Picture().isNull(); }));
    QCoreApplication::processEvents();
    const QImage shown = card.grab().toImage();
    SaveShot(shown, QStringLiteral("card-picture-arrived"));
    // Counts ink only within the child named "Pic", against the colour near the card's corner, so
    // the card's text does not add to it.
    EXPECT_GT(InkIn(shown, ChildOf<QWidget>(card, "Pic")->geometry(), LogicalPixel(shown, 1, 1)), 500);
}
