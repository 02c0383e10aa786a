// Learning by pictures on the main window with the demo catalogue: the catalogue, a stored
// subject reopened, a vanished or damaged subject file, removing subjects, downloading one from a
// loopback server, and a catalogue name that would leave the data folder.
#include "../ChildOf.h"
#include "VocScreenFixture.h"

#include "DownloadTestSupport.h"
#include "SubjectTable.h"

#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "exercises/TrackerControl.h"
#include "imaging/DibObject.h"
#include "modules/words/VocPicturesFrm.h"
#include "shell/ConfigFile.h"
#include "shell/DownloadManager.h"
#include "shell/SoundPlayer.h"

#include <QFileInfo>

namespace {


// Each test puts files in the program's Data folder, opens the vocabulary hub on its pictures
// screen and checks the tiles, the message boxes and what is left on disk. Subject tables are
// built in a scratch folder, read back as bytes and then either stored or put on a loopback
// server. What a test wants found at start must be stored before the screen is opened, since the
// subject number and the hub's sub-screen are set just ahead of the window. After that the tests
// call the screen's own handlers and answer its boxes through the fixture.
class VocPictures : public VocScreen {
protected:
    QString data(const QString& name) const { return programFile(QStringLiteral("Data/") + name); }

    // A subject table: a picture with the regions "cup", "plate" and "sink" (which has no
    // record), and the words cup and plate.
    QByteArray subjectFile(const QString& name, QByteArray tracker = {})
    {
        // Bytes passed in go into the table unchanged, so a caller can get a well-formed table
        // around a picture that does not read.
        if (tracker.isEmpty()) {
            QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(0xF0, 0xE0, 0xC0));
            TTrackerModel m(QRectF(0, 0, 400, 300));
            TDibObject dib;
            dib.AssignBitmap(image);
            m.SetImage(dib);
            m.AddItem(QRect(10, 10, 100, 80), QStringLiteral("cup"));
            m.AddItem(QRect(150, 10, 100, 80), QStringLiteral("plate"));
            m.AddItem(QRect(10, 150, 100, 80), QStringLiteral("sink"));
            tracker = m.GetDataBuffer(90);
        }
        QString error;
        const QString path = FWork.filePath(name);
        // The records go in as plate, then cup, while the tests expect cup first in the word list;
        // the order shown therefore cannot come from the record order. EXPECT is used because
        // gtest's ASSERT returns without a value, which a method returning bytes does not allow.
        EXPECT_TRUE(WriteSubjectTable(path, FWork.path(), tracker,
            { { QStringLiteral("plate"), QStringLiteral("(n) cái đĩa"), {} }, { QStringLiteral("cup"), QStringLiteral("(n) cái tách"), {} } },
            error))
            << qPrintable(error);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // The file is closed when f leaves scope, so its bytes are written out before a screen opens
    // it. A failed ASSERT here leaves only this method, not the test that called it.
    void store(const QString& name, const QByteArray& bytes)
    {
        QFile::remove(data(name));
        QFile f(data(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The screen shown, opening on subject n of the settings.
    TKyVocPicturesFrm* openPictures(int n = 0, QSize size = QSize(1024, 768))
    {
        // Both settings must precede open. With no window yet, runState reaches the pending
        // context, whose entries openWindow copies into the new one.
        WriteConfigInt(configFile(), QStringLiteral("VocabularyPictures"), n);
        runState<TVocHubRunState>().LastChild = 1;
        open(size);
        // The cast gives null when the hub shows some other sub-screen, so callers check the
        // result before using it.
        return dynamic_cast<TKyVocPicturesFrm*>(Vocab->CurrentChild());
    }

    // Kept apart from the Data folder, so building a table does not by itself make its subject a
    // stored one.
    QTemporaryDir FWork;
};

} // namespace

TEST_F(VocPictures, WithNothingStoredTheCatalogueOffersEverySubjectForDownload)
{
    // Subject 0 stands for none, which leaves the catalogue showing.
    TKyVocPicturesFrm* screen = openPictures();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->TileCount(), 3);
    EXPECT_TRUE(screen->CatalogueShown());
    EXPECT_FALSE(ChildOf<TDexButton>(*screen, "cmdListBack")->isVisible());
    const char* titles[] = { "The Kitchen", "On the Farm", "In the Street" };
    // Tiles count from 1 and the titles array from 0. The object name pads the number to three
    // digits, so tile 1 is subjicon_001.
    for (int i = 1; i <= 3; ++i) {
        TSubjPicIcon* tile = screen->Tile(i);
        EXPECT_EQ(tile->objectName(), QStringLiteral("subjicon_%1").arg(i, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(tile->SubjectTitle(), QString::fromUtf8(titles[i - 1]));
        EXPECT_FALSE(tile->Icon().isNull());
        // isVisibleTo asks whether the button would show if the tile did, so the answer does not
        // depend on the tile's own parents being visible.
        EXPECT_TRUE(ChildOf<TDexButton>(*tile, "cmdDownload")->isVisibleTo(tile));
        EXPECT_FALSE(ChildOf<TDexButton>(*tile, "cmdOpen")->isVisibleTo(tile));
        EXPECT_FALSE(ChildOf<TDexButton>(*tile, "cmdRemove")->isVisibleTo(tile));
        EXPECT_FALSE(tile->Selected());
    }
    SaveShot(screen->grab().toImage(), QStringLiteral("pictures-catalogue"));
}

TEST_F(VocPictures, AStoredSubjectReopensWithItsWordsAndAPointedRegionSpeaksAndShowsItsEntry)
{
    store(QStringLiteral("Kitchen.oda"), subjectFile(QStringLiteral("Kitchen.oda")));
    TKyVocPicturesFrm* screen = openPictures(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->CurrentIndex(), 1);
    EXPECT_FALSE(screen->CatalogueShown());
    EXPECT_TRUE(screen->Tile(1)->Selected());
    EXPECT_FALSE(screen->Tile(2)->Selected());
    // All three regions are there although only two words have records.
    EXPECT_EQ(ChildOf<TTrackerControl>(*screen, "Content")->TrackerModel()->ItemCount(), 3);
    // The words in the table's word order, entry i standing for record i + 2.
    EXPECT_EQ(screen->WordList(), QStringList({ FormatWordEntry(QStringLiteral("cup"), QStringLiteral("(n) cái tách")),
                                      FormatWordEntry(QStringLiteral("plate"), QStringLiteral("(n) cái đĩa")) }));
    // The handler is called directly in place of a mouse move over the picture. "plate" is the
    // second word in order, hence entry 1 below.
    screen->ContentHottrack(QStringLiteral("plate"));
    EXPECT_EQ(ChildOf<TFxLabel>(*screen, "lbPreview")->Text(), screen->WordList()[1]);
    EXPECT_EQ(screen->SoundPlayer()->TextID, QStringLiteral("plate"));
    // A region whose word has no record of its own leaves the preview.
    screen->ContentHottrack(QStringLiteral("sink"));
    EXPECT_EQ(ChildOf<TFxLabel>(*screen, "lbPreview")->Text(), screen->WordList()[1]);
    SaveShot(screen->grab().toImage(), QStringLiteral("pictures-subject"));

    // The open button of the open subject only hides the catalogue.
    screen->ShowSubjectList();
    EXPECT_TRUE(ChildOf<TDexButton>(*screen, "cmdListBack")->isVisible());
    // Subject 1 is already current, so no loading panel may appear and the index stays as it was.
    screen->OpenSubjectClick(screen->Tile(1));
    EXPECT_FALSE(screen->CatalogueShown());
    EXPECT_FALSE(ChildOf<QWidget>(*screen, "panLoading")->isVisible());
    EXPECT_EQ(screen->CurrentIndex(), 1);
}

TEST_F(VocPictures, AStoredSubjectWhoseFileVanishedOpensOnTheCatalogue)
{
    // The settings name subject 2, but no Farm.oda was stored. Unlike a damaged file, a missing
    // one is passed over without a box.
    TKyVocPicturesFrm* screen = openPictures(2);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->CurrentIndex(), 0);
    EXPECT_TRUE(screen->CatalogueShown());
    EXPECT_EQ(message(), QString());
}

TEST_F(VocPictures, ADamagedSubjectFileGivesTheTwoLineMessageAndTheCatalogue)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The first case is a real table whose picture is 64 bytes of 'x', so it fails at the picture;
    // the second fails as a table. Both must end in the same message.
    const Case cases[] = {
        { "picture that does not read", subjectFile(QStringLiteral("a.oda"), QByteArray(64, 'x')) },
        { "no table at all", QByteArray("not a table at all") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(QStringLiteral("Kitchen.oda"), c.bytes);
        TKyVocPicturesFrm* screen = openPictures(1);
        ASSERT_NE(screen, nullptr);
        // The box shows the two lines one under the other.
        EXPECT_EQ(message(), QStringLiteral("There are errors in the data file. Please remove and redownload it."));
        EXPECT_EQ(subMessage(), QStringLiteral("(Có lỗi khi nạp file dữ liệu. Vui lòng xóa rồi tải lại.)"));
        EXPECT_EQ(screen->CurrentIndex(), 0);
        EXPECT_TRUE(screen->CatalogueShown());
        EXPECT_FALSE(ChildOf<QWidget>(*screen, "layoutMain")->isVisible());
        EXPECT_TRUE(screen->WordList().isEmpty());
        // The tile offers to remove it.
        EXPECT_TRUE(ChildOf<TDexButton>(*screen->Tile(1), "cmdRemove")->isVisibleTo(screen->Tile(1)));
        answer(mrOk);
        // Closing drops the context, so the next round's openPictures sets the pending run state
        // again and builds a new window over the newly stored file.
        closeWindow();
    }
}

TEST_F(VocPictures, RemovingAnotherSubjectLeavesTheOpenOneRemovingTheOpenOneEmptiesIt)
{
    // One table serves both subjects, as nothing in its contents names the subject it belongs to.
    const QByteArray file = subjectFile(QStringLiteral("s.oda"));
    store(QStringLiteral("Kitchen.oda"), file);
    store(QStringLiteral("Farm.oda"), file);
    TKyVocPicturesFrm* screen = openPictures(1);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->CurrentIndex(), 1);

    // The call returns with the question still open; the file's fate is decided by answer. The
    // title appears in capitals between the bold codes.
    screen->RemoveSubject(screen->Tile(2));
    EXPECT_EQ(message(), QStringLiteral("Bạn thật sự muốn xóa chủ đề này: ~BON THE FARM~b?"));
    answer(mrNo);
    EXPECT_TRUE(QFileInfo::exists(data(QStringLiteral("Farm.oda"))));
    screen->RemoveSubject(screen->Tile(2));
    answer(mrYes);
    EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("Farm.oda"))));
    EXPECT_TRUE(ChildOf<TDexButton>(*screen->Tile(2), "cmdDownload")->isVisibleTo(screen->Tile(2)));
    // Subject 1 is still open, with its two words and three regions untouched by the removal of
    // subject 2.
    EXPECT_EQ(screen->CurrentIndex(), 1);
    EXPECT_EQ(screen->WordList().size(), 2);
    EXPECT_EQ(ChildOf<TTrackerControl>(*screen, "Content")->TrackerModel()->ItemCount(), 3);

    screen->ShowSubjectList();
    screen->RemoveSubject(screen->Tile(1));
    answer(mrYes);
    EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("Kitchen.oda"))));
    EXPECT_EQ(screen->CurrentIndex(), 0);
    EXPECT_TRUE(screen->WordList().isEmpty());
    EXPECT_EQ(ChildOf<TOrvListControl>(*screen, "listWords")->Count(), 0);
    EXPECT_EQ(ChildOf<TTrackerControl>(*screen, "Content")->TrackerModel()->ItemCount(), 0);
    // With a subject open the back button shows in the catalogue; now there is nothing to go back
    // to.
    EXPECT_FALSE(ChildOf<TDexButton>(*screen, "cmdListBack")->isVisible());
    EXPECT_FALSE(screen->Tile(1)->Selected());
    closeWindow();
    // Read once the window is gone, to see what the screen leaves for the next start. The default
    // of -1 makes a missing key fail instead of passing for 0.
    EXPECT_EQ(ReadConfigInt(configFile(), QStringLiteral("VocabularyPictures"), -1), 0);
}

TEST_F(VocPictures, ASubjectDownloadsOpensAndAFailedOneSaysSo)
{
    TContentServer server;
    server.Put("PicSubjects/Farm.oda", subjectFile(QStringLiteral("f.oda")));
    TKyVocPicturesFrm* screen = openPictures();
    ASSERT_NE(screen, nullptr);
    screen->DownloadSubject(screen->Tile(2));
    ASSERT_TRUE(WaitUntil([&] { return ChildOf<QWidget>(*screen, "panDownload")->isVisible(); }));
    EXPECT_FALSE(ChildOf<TDexButton>(*screen, "cmdShowList")->isEnabled());
    // Both conditions are needed: the request is counted on the server's side, and the downloader
    // may still be busy after that.
    ASSERT_TRUE(WaitUntil([&] { return server.Gets("PicSubjects/Farm.oda") == 1 && !screen->Downloader()->Downloading(); }));
    // The test clock moves only when told to, so it is advanced before the result is looked at.
    // The count checked next shows that no second request followed.
    advance(100);
    EXPECT_EQ(server.Gets("PicSubjects/Farm.oda"), 1);
    EXPECT_TRUE(QFileInfo::exists(data(QStringLiteral("Farm.oda"))));
    // The finished download opened its subject without a further click.
    EXPECT_EQ(screen->CurrentIndex(), 2);
    EXPECT_TRUE(ChildOf<TDexButton>(*screen->Tile(2), "cmdOpen")->isVisibleTo(screen->Tile(2)));
    EXPECT_TRUE(ChildOf<TDexButton>(*screen, "cmdShowList")->isEnabled());
    EXPECT_EQ(screen->WordList().size(), 2);

    // The server lacks the kitchen: the error box and the catalogue.
    screen->DownloadSubject(screen->Tile(1));
    // The frame's retries wait on the clock.
    ASSERT_TRUE(WaitUntil([&] {
        TClock::Advance(100);
        return !message().isEmpty() || screen->Downloader()->ltError->isVisibleTo(screen->Downloader());
    }));
    if (message().isEmpty()) {
        // The frame offers its retry first; giving up ends the download as failed.
        screen->Downloader()->cmdReturn->OnClick(screen->Downloader()->cmdReturn);
        ASSERT_TRUE(WaitUntil([&] {
            TClock::Advance(100);
            return !message().isEmpty();
        }));
    }
    EXPECT_EQ(message(), QStringLiteral("Có lỗi trong quá trình tải. Vui lòng download lại!"));
    EXPECT_TRUE(screen->CatalogueShown());
    EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("Kitchen.oda"))));
    // The box has to be closed here, or the wait after the next download would be met at once by
    // this old message.
    answer(mrOk);

    server.SetOffline(true);
    screen->DownloadSubject(screen->Tile(3));
    ASSERT_TRUE(WaitUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(), QStringLiteral("Bạn đang không kết nối internet!"));
    EXPECT_EQ(server.Gets("PicSubjects/Street.oda"), 0);
}

TEST_F(VocPictures, ACatalogueNameThatLeavesTheDataFolderIsNeverFetchedOpenedOrRemoved)
{
    // The demo catalogue gives way to one of two entries, the second with a name that climbs out
    // of the folder.
    QFile::remove(data(QStringLiteral("SubjVocs.oda")));
    QString error;
    ASSERT_TRUE(WriteSubjectCatalogue(data(QStringLiteral("SubjVocs.oda")), FWork.path(),
        { { QByteArray(), QStringLiteral("Kitchen"), QStringLiteral("The Kitchen") },
            { QByteArray(), QStringLiteral("../Evil"), QStringLiteral("Evil") } },
        error))
        << qPrintable(error);
    // A subject file beside the data folder, where the name points.
    const QString outside = programFile(QStringLiteral("Evil.oda"));
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(subjectFile(QStringLiteral("e.oda")));
    }
    TContentServer server;
    // The settings ask for subject 2, so the name is first tried by the reopening at start.
    TKyVocPicturesFrm* screen = openPictures(2);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->CurrentIndex(), 0) << "not opened";
    TSubjPicIcon* tile = screen->Tile(2);
    // The tile counts as not stored in spite of the existing file: it offers the download and no
    // removal.
    EXPECT_TRUE(ChildOf<TDexButton>(*tile, "cmdDownload")->isVisibleTo(tile));
    EXPECT_FALSE(ChildOf<TDexButton>(*tile, "cmdRemove")->isVisibleTo(tile));
    screen->DownloadSubject(tile);
    ASSERT_TRUE(WaitUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(), QStringLiteral("Có lỗi trong quá trình tải. Vui lòng download lại!"));
    EXPECT_FALSE(screen->Downloader()->Downloading());
    // Closed so that an empty message after RemoveSubject proves that no question was opened.
    answer(mrOk);
    EXPECT_FALSE(screen->OpenSubject(2));
    screen->RemoveSubject(tile);
    EXPECT_EQ(message(), QString()) << "nothing to ask";
    EXPECT_TRUE(QFileInfo::exists(outside));
}
