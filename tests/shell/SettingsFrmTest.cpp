/*
 * Runs the real settings frame inside the test window, with a fake dictionary manager for the
 * files on disk and a local content server for the downloads. A press on a row button either asks
 * before deleting a present file or goes through the free-space check, the connection test and the
 * download, and the tests check where each path stops and what state the rows return to. The
 * manager's sizes decide what counts as present, so a test sets the sizes or files first, calls
 * CheckDataAvailable to count them, and then CheckData to make the frame show the result. Time
 * moves only when a test advances the clock, while network work is awaited with WaitUntil.
 */
#include "shell/SettingsFrm.h"

#include "DownloadTestSupport.h"
#include "HubTestSupport.h"
#include "controls/AdvPanel.h"
#include "controls/DFCheckbox.h"
#include "controls/DexButton.h"
#include "controls/DexSwitch.h"
#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/PathAlias.h"
#include "shell/ConfigFile.h"
#include "shell/DownloadManager.h"
#include "shell/SettingsParts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace {

// The bytes of a real packed table: a downloaded volume must open as a table before it replaces
// anything.
QByteArray VolumeBytes(int rows)
{
    // Everything is built in a temporary folder that disappears on return, so only the bytes
    // survive. The number of rows sets the size of the volume; if the packed file cannot be opened
    // the result is empty.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.odf"));
    const QString packed = dir.filePath(QStringLiteral("v.oda"));
    {
        // The structure is complete, positions included, before it is moved into the table, and
        // the rows are flushed before they are packed. The inner block ends the table's life
        // before the packed file is read.
        auto structure = std::make_unique<TODFStructure>();
        structure->Add(ftString, u"Word", 100, 0);
        structure->UpdatePosition();
        auto table = TODFFile::CreateNew(path, std::move(structure));
        for (int i = 0; i < rows; ++i) {
            table->AppendBlank();
            table->SetStringValue(u"Word", QStringLiteral("sound %1").arg(i));
        }
        table->Flush();
        table->CreateArchive(packed);
    }
    QFile f(packed);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The dictionary manager as the settings frame sees it: a file is present when it has the size
// the release names, as the manager counts it.
class TFakeDictFiles : public TKyDictFiles {
public:
    // Presence is a snapshot taken here, not a live look at the disk: a file written or deleted
    // later changes nothing until the next call. An expected size of 0 never counts as present,
    // and neither does a file of any other length, so an older volume of 24 bytes is absent when
    // the release names 5000.
    void CheckDataAvailable() override
    {
        ++Checks;
        for (int i = 0; i < 7; ++i) {
            const QFileInfo f(Folder + (i < 6 ? QStringLiteral("EDS0%1.oda").arg(i + 1) : QStringLiteral("Illustrations.oda")));
            Present[std::size_t(i)] = Sizes[std::size_t(i)] > 0 && f.exists() && f.size() == Sizes[std::size_t(i)];
        }
    }
    // Volumes are numbered from 1 while the arrays start at 0: volume 3 is element 2, and element
    // 6 holds the illustrations. A number outside 1 to 6 reads as absent here and as size 0 below.
    bool GetSoundAvailable(int Index) const override { return Index >= 1 && Index <= 6 && Present[std::size_t(Index - 1)]; }
    bool PicturesAvailable() const override { return Present[6]; }
    qint64 SoundFileSizes(int Index) const override { return Index >= 1 && Index <= 6 ? Sizes[std::size_t(Index - 1)] : 0; }
    qint64 PicturesFileSize() const override { return Sizes[6]; }
    // Only records the request, with 7 for the illustrations, so tests can tell which files the
    // frame let go of before deleting or replacing them.
    void CloseSound(int Index) override { Closed << Index; }
    void ClosePictures() override { Closed << 7; }

    QString Folder;
    std::array<qint64, 7> Sizes {};
    std::array<bool, 7> Present {};
    QList<int> Closed;
    int Checks { 0 };
};

// Puts the real settings frame into the window in place of the placeholder. Files is a member
// because the frame holds a pointer to it for as long as the window lives.
class SettingsScreen : public HubTest {
protected:
    void prepare() override
    {
        // This has to be registered before open creates the window; the base TearDown restores the
        // saved registry.
        ShellModules().SettingsPanel = [this](QWidget* owner, TScreenContext& context) { return new TSettingsFrm(owner, context, &Files); };
        AutoSpeakEnabled = false;
    }

    void TearDown() override
    {
        // The server goes first, while the window still exists; the base then deletes the window.
        // AutoSpeakEnabled is a global, so it is cleared last to keep one test's choice from
        // reaching the next.
        Server.reset();
        HubTest::TearDown();
        AutoSpeakEnabled = false;
    }

    // The window with the settings frame shown; the files of the data folder counted.
    TSettingsFrm* openSettings()
    {
        // The data module exists only after open, so the folder can be taken from it no earlier.
        // All sizes are still 0 unless the test has set them, and every file then counts as
        // absent.
        open(QSize(1200, 800));
        Files.Folder = Data->DataAlias->GetFullPath(QString());
        Files.CheckDataAvailable();
        // Part 1 is the sounds; 0 is the dictionary and 2 the illustrations.
        Hub->ShowSettings(1);
        // The panel slides in on the test clock.
        for (int i = 0; i < 20; ++i)
            TClock::Advance(50);
        settle();
        // The cast holds because prepare registered a factory that makes this type.
        return static_cast<TSettingsFrm*>(Hub->Settings());
    }

    // With expected false the file is written but its size is not recorded, which gives a file on
    // disk that does not match the release. The id runs from 1 to 6, and the file is closed on
    // return, before anyone measures it.
    void putVolume(int id, const QByteArray& bytes, bool expected = true)
    {
        QFile f(Files.Folder + QStringLiteral("EDS0%1.oda").arg(id));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        if (expected)
            Files.Sizes[std::size_t(id - 1)] = bytes.size();
    }

    // The click goes to the window at the control's centre, not straight to the control, so
    // something lying over it would receive the click instead. A failed assertion ends only this
    // helper; the calling test goes on.
    static void press(TControl* c)
    {
        ASSERT_TRUE(c->isVisible());
        ASSERT_TRUE(c->isEnabled());
        QTest::mouseClick(c->window()->windowHandle(), Qt::LeftButton, {}, c->mapTo(c->window(), c->rect().center()));
        settle();
    }

    // An empty result means that no box is up, whether none was ever made or the last one was
    // answered.
    QString message() const
    {
        TKyMessageFrm* box = Hub->MessageBox();
        return box && box->isVisible() ? box->MessageLabel()->text() : QString();
    }

    // Every row button and the illustrations button enabled, or all disabled.
    static bool allEnabled(TSettingsFrm* s, bool enabled)
    {
        // A mixture gives false for either argument, so allEnabled(s, false) is stronger than the
        // negation of allEnabled(s, true).
        for (TStyleToolButton* b : s->cmdDownloads)
            if (b->isEnabled() != enabled)
                return false;
        return s->cmdPicDownload->isEnabled() == enabled;
    }

    TFakeDictFiles Files;
    std::unique_ptr<TContentServer> Server;
};

// The second press is needed because answering No ends the question. Volume 3 has index 2 in the
// frame's lists.
TEST_F(SettingsScreen, APresentVolumeIsDeletedOnlyOnYes)
{
    TSettingsFrm* s = openSettings();
    putVolume(3, VolumeBytes(20));
    Files.CheckDataAvailable();
    s->CheckData();
    EXPECT_EQ(s->cmdDownloads[2]->StyleLookup(), u"trashtoolbutton");
    EXPECT_EQ(s->lbParts[2]->FontColor(), 0x84FF69u); // #69FF84
    EXPECT_EQ(s->cmdDownloads[1]->StyleLookup(), u"organizetoolbutton");
    EXPECT_EQ(s->lbParts[1]->FontColor(), 0xFFFFFFu);

    const QString volume = Files.Folder + u"EDS03.oda"_qs;
    press(s->cmdDownloads[2]);
    EXPECT_EQ(message(), TSettingsFrm::DeleteSoundQuestion);
    Hub->MessageBox()->cmdNoClick();
    settle();
    EXPECT_TRUE(QFile::exists(volume));
    EXPECT_EQ(s->cmdDownloads[2]->StyleLookup(), u"trashtoolbutton");

    press(s->cmdDownloads[2]);
    Hub->MessageBox()->cmdYesClick();
    settle();
    EXPECT_FALSE(QFile::exists(volume));
    // Exactly one entry also shows that the earlier No closed nothing.
    EXPECT_EQ(Files.Closed, QList<int> { 3 }); // closed before the delete
    EXPECT_EQ(s->cmdDownloads[2]->StyleLookup(), u"organizetoolbutton");
    EXPECT_EQ(s->lbParts[2]->FontColor(), 0xFFFFFFu);
    EXPECT_TRUE(s->Downloader()->isHidden());
}

TEST_F(SettingsScreen, TooLittleRoomOrNoInternetStartsNothing)
{
    TSettingsFrm* s = openSettings();
    Server = std::make_unique<TContentServer>();
    Server->Put("DicSounds/EDS06.oda", VolumeBytes(10));
    // Twice 22 MB is more than 30 MB.
    Data->DiskFree = [](const QString&) { return qint64(30) * 1048576; };
    // Index 5 is volume 6. No size has been set for it, so the check uses its usual 22 MB and
    // needs 44 MB free. The shortage is found before the connection is tried, hence no probe.
    press(s->cmdDownloads[5]);
    EXPECT_EQ(message(), u"Đĩa còn quá ít chỗ trống. Bạn hãy xóa bớt một số dữ liệu không cần thiết trước khi tải."_qs);
    Hub->MessageBox()->cmdOKClick();
    EXPECT_FALSE(s->Probing());
    EXPECT_TRUE(s->Downloader()->isHidden());
    // Volume 5 (72 MB) fits in 150 MB; the connection test fails.
    Data->DiskFree = [](const QString&) { return qint64(150) * 1048576; };
    // Twice 72 MB is 144 MB, which passes the space check, so the offline message can come only
    // from the connection test.
    Server->SetOffline(true);
    press(s->cmdDownloads[4]);
    ASSERT_TRUE(WaitUntil([&] { return !s->Probing(); }));
    settle();
    EXPECT_EQ(message(), TSettingsFrm::OfflineMessage);
    EXPECT_TRUE(s->Downloader()->isHidden());
    EXPECT_TRUE(s->Layouts[4]->isVisible());
    EXPECT_TRUE(allEnabled(s, true));
    // Neither path may ask the server for a volume, even though volume 6 is there to be had.
    EXPECT_EQ(Server->Gets("DicSounds/EDS06.oda") + Server->Gets("DicSounds/EDS05.oda"), 0);
}

TEST_F(SettingsScreen, ADownloadDisablesEveryButtonAndACancelBringsTheRowBack)
{
    TSettingsFrm* s = openSettings();
    Server = std::make_unique<TContentServer>();
    const QByteArray volume = VolumeBytes(4000);
    Files.Sizes[1] = volume.size();
    Server->Put("DicSounds/EDS02.oda", volume);
    // The server holds its reply, which keeps the download unfinished while the frame is examined.
    Server->FHold = true;
    press(s->cmdDownloads[1]);
    // One request seen by the server proves that the connection test is over and the download
    // itself has begun.
    ASSERT_TRUE(WaitUntil([&] { return Server->Gets("DicSounds/EDS02.oda") == 1; }));
    settle();
    EXPECT_EQ(s->DownloadID(), 2);
    EXPECT_TRUE(s->Downloader()->isVisible());
    // The download panel takes the exact place of the row it replaces, and the row stays hidden
    // until the download is left.
    EXPECT_EQ(s->Downloader()->geometry(), s->Layouts[1]->geometry());
    EXPECT_TRUE(s->Layouts[1]->isHidden());
    EXPECT_TRUE(allEnabled(s, false));
    // The size the release names becomes the upper limit of the transfer.
    EXPECT_EQ(s->Downloader()->Limits.MaxSize, volume.size());
    // A press on another row while it runs starts nothing.
    QTest::mouseClick(Hub->windowHandle(), Qt::LeftButton, {}, s->cmdDownloads[0]->mapTo(Hub, QPoint(22, 22)));
    settle();
    EXPECT_EQ(s->DownloadID(), 2);

    QTest::mouseClick(s->Downloader()->cmdCancel, Qt::LeftButton, {}, s->Downloader()->cmdCancel->rect().center());
    // Released only after the cancel, so the reply cannot complete the download first.
    Server->FHold = false;
    TClock::Advance(100);
    ASSERT_TRUE(WaitUntil([&] { return s->Downloader()->isHidden(); }));
    settle();
    EXPECT_TRUE(s->Layouts[1]->isVisible());
    EXPECT_TRUE(allEnabled(s, true));
    EXPECT_EQ(s->cmdDownloads[1]->StyleLookup(), u"organizetoolbutton");
    EXPECT_FALSE(QFile::exists(Files.Folder + u"EDS02.oda"_qs));
}

TEST_F(SettingsScreen, AVolumeOfTheWrongSizeIsReplacedByTheDownload)
{
    TSettingsFrm* s = openSettings();
    Server = std::make_unique<TContentServer>();
    const QByteArray volume = VolumeBytes(300);
    // The file exists but its size differs from the one set on the next line, so the row must
    // offer a download and not a delete.
    putVolume(4, "an older, shorter volume", false);
    Files.Sizes[3] = volume.size();
    Files.CheckDataAvailable();
    s->CheckData();
    ASSERT_EQ(s->cmdDownloads[3]->StyleLookup(), u"organizetoolbutton");
    Server->Put("DicSounds/EDS04.oda", volume);
    press(s->cmdDownloads[3]);
    // The connection test comes before the transfer, so the wait covers both.
    ASSERT_TRUE(WaitUntil([&] { return !s->Downloader()->Downloading() && !s->Probing(); }));
    TClock::Advance(100);
    settle();
    EXPECT_TRUE(s->Downloader()->isHidden());
    EXPECT_EQ(QFileInfo(Files.Folder + u"EDS04.oda"_qs).size(), volume.size());
    EXPECT_EQ(s->cmdDownloads[3]->StyleLookup(), u"trashtoolbutton");
    EXPECT_EQ(s->lbParts[3]->FontColor(), 0x84FF69u);
    // The old volume has to be closed before the new one takes its place.
    EXPECT_TRUE(Files.Closed.contains(4));
}

TEST_F(SettingsScreen, AVolumeLargerThanItsKnownSizeIsRefused)
{
    TSettingsFrm* s = openSettings();
    Server = std::make_unique<TContentServer>();
    const QByteArray volume = VolumeBytes(300);
    // Half the real size becomes the limit, so the transfer has to break off with an error and
    // leave no file behind.
    Files.Sizes[4] = volume.size() / 2;
    Server->Put("DicSounds/EDS05.oda", volume);
    press(s->cmdDownloads[4]);
    ASSERT_TRUE(WaitUntil([&] { return !s->Downloader()->Downloading() && !s->Probing(); }));
    settle();
    EXPECT_TRUE(s->Downloader()->ltError->isVisible());
    EXPECT_FALSE(QFile::exists(Files.Folder + u"EDS05.oda"_qs));
    // An error does not end the download state by itself: the panel stays, with every button
    // disabled, until its return button is pressed.
    EXPECT_TRUE(allEnabled(s, false)) << "until the user leaves the error panel";
    QTest::mouseClick(s->Downloader()->cmdReturn, Qt::LeftButton, {}, s->Downloader()->cmdReturn->rect().center());
    TClock::Advance(100);
    settle();
    EXPECT_TRUE(s->Layouts[4]->isVisible());
    EXPECT_TRUE(allEnabled(s, true));
}

TEST_F(SettingsScreen, TheIllustrationsAreDownloadedAndDeleted)
{
    TSettingsFrm* s = openSettings();
    Hub->ShowSettings(2);
    settle();
    EXPECT_TRUE(s->ltPictures->isVisible());
    EXPECT_TRUE(s->cmdPictures->IsPressed());
    EXPECT_EQ(s->lbPicDownloaded->Text(), u"~BCHƯA TẢI"_qs);
    Server = std::make_unique<TContentServer>();
    const QByteArray pictures = VolumeBytes(100);
    Files.Sizes[6] = pictures.size();
    Server->Put("Illustrations/Illustrations.oda", pictures);
    press(s->cmdPicDownload);
    // Waiting for the request first matters: the condition on the next line could also hold before
    // the transfer has started.
    ASSERT_TRUE(WaitUntil([&] { return Server->Gets("Illustrations/Illustrations.oda") == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return !s->Downloader()->Downloading(); }));
    TClock::Advance(100);
    settle();
    EXPECT_TRUE(s->ltPicInfo->isVisible());
    EXPECT_EQ(s->lbPicDownloaded->Text(), u"~BĐÃ TẢI"_qs);
    EXPECT_EQ(s->cmdPicDownload->StyleLookup(), u"trashtoolbutton");

    press(s->cmdPicDownload);
    EXPECT_EQ(message(), TSettingsFrm::DeletePicturesQuestion);
    Hub->MessageBox()->cmdYesClick();
    settle();
    EXPECT_FALSE(QFile::exists(Files.Folder + u"Illustrations.oda"_qs));
    EXPECT_EQ(s->lbPicDownloaded->Text(), u"~BCHƯA TẢI"_qs);
}

TEST_F(SettingsScreen, AutoSpeakIsStoredAtOnceTheDictionaryChoiceIsNot)
{
    TSettingsFrm* s = openSettings();
    Hub->ShowSettings(0);
    settle();
    ASSERT_TRUE(s->ltDict->isVisible());
    EXPECT_TRUE(s->ltKeyboard->isVisible()); // desktop Linux takes the Windows branch
    EXPECT_TRUE(s->swShowKeyboard->isVisible());
    EXPECT_FALSE(s->swDisableKeyboard->isVisible());
    EXPECT_FALSE(s->swAutoSpeak->Checked());
    press(s->swAutoSpeak);
    EXPECT_TRUE(AutoSpeakEnabled);
    // The default of -1 tells a missing key from a stored 0 or 1.
    EXPECT_EQ(ReadConfigInt(Data->ConfigFilename, u"AutoSpeak"_qs, -1), 1);

    EXPECT_TRUE(s->opEVDic->IsChecked());
    // Reads the entry afresh from the window's context at each call, so it follows every press.
    const auto eeDefault = [this] { return Hub->Context().Entry<TDictPreference>().EEDicIsDefault; };
    press(s->opEEDic);
    EXPECT_EQ(eeDefault(), 1);
    EXPECT_FALSE(s->opEVDic->IsChecked());
    press(s->opEVDic);
    EXPECT_EQ(eeDefault(), 0);
    // English-English is left chosen on purpose of the check below: the new context must still
    // come out as 0, which shows that the choice lives only as long as its context.
    press(s->opEEDic);
    EXPECT_EQ(ReadConfigInt(Data->ConfigFilename, u"EEDic"_qs, -1), -1);

    // The next run: the switch from the stored key, English-Vietnamese again.
    TScreenContext nextRun;
    // A second frame with a context of its own plays the part of a new run. The context is
    // declared first and so outlives the frame that refers to it.
    TSettingsFrm next(nullptr, nextRun, &Files);
    EXPECT_TRUE(next.swAutoSpeak->Checked());
    EXPECT_TRUE(next.opEVDic->IsChecked());
    EXPECT_EQ(nextRun.Entry<TDictPreference>().EEDicIsDefault, 0);
}

TEST_F(SettingsScreen, TabsShowOnePartAndBackLeaves)
{
    TSettingsFrm* s = openSettings();
    EXPECT_TRUE(s->ltSounds->isVisible());
    press(s->cmdDict);
    EXPECT_TRUE(s->ltDict->isVisible());
    EXPECT_FALSE(s->ltSounds->isVisible());
    // A part number outside 0 to 2 leaves the shown part as it is.
    s->ShowPart(7);
    EXPECT_TRUE(s->ltDict->isVisible());
    // The three tabs share the width and overlap by one pixel.
    const float w = (float(s->ltTabs->width()) - 8) / 3;
    EXPECT_FLOAT_EQ(s->cmdSound->BoundsRect().left(), s->cmdDict->BoundsRect().left() + w - 1);
    EXPECT_FLOAT_EQ(s->cmdPictures->BoundsRect().left(), s->cmdSound->BoundsRect().left() + w - 1);
    press(s->cmdBack);
    EXPECT_FALSE(Hub->SettingsLayout()->isVisible());
}

// A click moves the fill: the chosen tab is filled in the tabs' ink, the one left keeps the ground.
TEST_F(SettingsScreen, TheClickedTabIsFilledInTheTabsInk)
{
    TSettingsFrm* s = openSettings();
    const auto face = [&](TDexButton* tab) {
        // A new shot is taken at each call, so a reading shows the state after the latest press.
        // The point sampled is near the tab's top edge, away from the caption.
        const QImage shot = s->grab().toImage();
        const QPoint p = tab->mapTo(s, QPoint(tab->width() / 2, 3));
        return LogicalPixel(shot, p.x(), p.y()).rgb();
    };
    press(s->cmdDict);
    EXPECT_EQ(face(s->cmdDict), theme::shell::SettingsTabInk.Q().rgb());
    EXPECT_EQ(face(s->cmdSound), theme::shell::SettingsTab.Q().rgb());
    press(s->cmdSound);
    EXPECT_EQ(face(s->cmdSound), theme::shell::SettingsTabInk.Q().rgb());
    EXPECT_EQ(face(s->cmdDict), theme::shell::SettingsTab.Q().rgb());
}

// The rows and the totals show the sizes the release gives the files; a volume the release does
// not name keeps its usual size. The free-space check asks for the real size.
TEST_F(SettingsScreen, TheRowsShowTheSizesOfTheReleasesFiles)
{
    TSettingsFrm* s = openSettings();
    EXPECT_EQ(s->lbSizes[0]->Text(), u"59MB"_qs) << "no release read yet";
    // Sizes under one megabyte are shown in KB, rounded up to at least 1, so 300 bytes give 1KB;
    // larger ones get one decimal, dropped when it is zero. The 0 leaves volume 3 at its usual
    // 69.5MB. The total is 2.4 + 0.83 + 69.5 + 1 + 5.5 and a trace, which is shown as 79.2MB.
    Files.Sizes = { qint64(2.4 * 1048576), 850 * 1024, 0, 1048576, 5 * 1048576 + 1048576 / 2, 300, qint64(1.5 * 1048576) };
    s->CheckData();
    struct Case {
        int row;
        const char16_t* text;
    };
    const Case cases[] = { { 0, u"2.4MB" }, { 1, u"850KB" }, { 2, u"69.5MB" }, { 3, u"1MB" }, { 4, u"5.5MB" }, { 5, u"1KB" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(s->lbSizes[std::size_t(c.row)]->Text(), QString::fromUtf16(c.text));
    }
    EXPECT_TRUE(s->lbSoundsIntro->Text().endsWith(u"Tổng dung lượng: 79.2MB."_qs)) << qPrintable(s->lbSoundsIntro->Text());
    EXPECT_TRUE(s->lbPicturesIntro->Text().endsWith(u"Tổng dung lượng: 1.5MB."_qs)) << qPrintable(s->lbPicturesIntro->Text());

    // Twice 5.5 MB is more than 10 MB; twice 2.4 MB is not.
    Server = std::make_unique<TContentServer>();
    // With the server offline, a press that passes the space check ends in the offline message, so
    // the two messages tell which check stopped it.
    Server->SetOffline(true);
    Data->DiskFree = [](const QString&) { return qint64(10) * 1048576; };
    press(s->cmdDownloads[4]);
    EXPECT_EQ(message(), u"Đĩa còn quá ít chỗ trống. Bạn hãy xóa bớt một số dữ liệu không cần thiết trước khi tải."_qs);
    Hub->MessageBox()->cmdOKClick();
    press(s->cmdDownloads[0]);
    ASSERT_TRUE(WaitUntil([&] { return !s->Probing(); }));
    settle();
    EXPECT_EQ(message(), TSettingsFrm::OfflineMessage) << "room enough: the connection is tested";
}

// The tabs' captions are drawn at a readable size and none is cut by its tab.
TEST_F(SettingsScreen, TheTabCaptionsAreReadableAndWhole)
{
    TSettingsFrm* s = openSettings();
    const QImage shot = s->grab().toImage();
    SaveShot(shot, QStringLiteral("settings-tabs-x%1").arg(ExpectedScale()));
    // Both tabs are unselected here, as openSettings shows the sounds.
    for (TDexButton* tab : { s->cmdDict, s->cmdPictures }) {
        SCOPED_TRACE(tab->Text().toStdString());
        // The caption's band, clear of the rounded corners and the outline.
        const QRect r = QRect(tab->mapTo(s, QPoint(0, 0)), tab->size()).adjusted(2, 6, -2, -6);
        const QColor back = LogicalPixel(shot, r.left() + 1, r.top() + 1);
        // The bounds start inside out, so a tab without any ink leaves bottom above top and fails
        // the first assertion.
        int top = r.bottom(), bottom = r.top(), left = r.right(), right = r.left();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                if (InkIn(shot, QRect(x, y, 1, 1), back) == 0)
                    continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        ASSERT_GE(bottom, top) << "a caption";
        EXPECT_GE(bottom - top + 1, 11) << "capitals and ascenders of a readable size";
        // Ink touching the first or last column of the band would mean that the caption runs on
        // beyond it.
        EXPECT_GT(left, r.left()) << "not cut on the left";
        EXPECT_LT(right, r.right()) << "not cut on the right";
    }
}

// The settings belong to the screen that opened them: leaving it brings the references back.
TEST_F(SettingsScreen, LeavingTheScreenThatOpenedThemClosesTheSettings)
{
    TSettingsFrm* s = openSettings();
    ASSERT_TRUE(s->isVisible());
    Hub->TaskSelected(4);
    TClock::Advance(100);
    settle();
    // Shows that the switch really made a screen; otherwise the settings could have closed for
    // another reason.
    ASSERT_NE(Made.size(), 0u);
    EXPECT_FALSE(Hub->SettingsLayout()->isVisible());
    EXPECT_TRUE(Hub->ReferencesHeader()->isVisible());
    // And they open again from the panel.
    Hub->ShowSettings(2);
    settle();
    // The pointer from before the switch is still used: the frame was hidden, not destroyed, and
    // opens again on the part asked for.
    EXPECT_TRUE(s->ltPictures->isVisible());
}

} // namespace

namespace {

// What the three parts look like, with a download under way in the sound part.
TEST_F(SettingsScreen, Shots)
{
    // Saves pictures to look at and makes no claim about their content; only the steps that lead
    // to them can fail.
    TSettingsFrm* s = openSettings();
    putVolume(1, VolumeBytes(20));
    Files.CheckDataAvailable();
    s->CheckData();
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", u"1"_qs);
    for (int part : { 0, 1, 2 }) {
        s->ShowPart(part);
        settle();
        SaveShot(s->grab().toImage(), QStringLiteral("settings-part%1-x%2").arg(part).arg(scale));
    }
    Server = std::make_unique<TContentServer>();
    Server->Put("DicSounds/EDS02.oda", VolumeBytes(4000));
    Server->FHold = true;
    // The loop ended on the illustrations, and press needs a visible button, so the sounds come
    // back first.
    s->ShowPart(1);
    press(s->cmdDownloads[1]);
    ASSERT_TRUE(WaitUntil([&] { return Server->Gets("DicSounds/EDS02.oda") == 1; }));
    settle();
    SaveShot(s->grab().toImage(), QStringLiteral("settings-downloading-x%1").arg(scale));
    // Stopped while the reply is still held, so the transfer ends as a cancelled one and no volume
    // is put in place.
    s->Downloader()->StopDownload();
    Server->FHold = false;
}

} // namespace
