/*
 * Checks the contents page of a listening course, the screen that hosts it, and the text rules
 * behind its rows and settings. The fixture installs a demo course and opens either the page alone
 * (OpenPage) or the whole screen (OpenScreen); child widgets are then found by object name.
 * Download tests set the server's reply with Put, start the transfer and wait until Downloading()
 * turns false. Message boxes are captured in Messages and Answer. Tests that follow the screen
 * through its loading steps switch TClock to manual time, so those steps move on when the test
 * advances the clock.
 */
#include "LisCourseFixture.h"
#include "ChildOf.h"

#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "foundation/ODFObj.h"
#include "modules/courses/listening/LisContents.h"
#include "modules/courses/listening/LisUnit.h"
#include "modules/courses/listening/ListeningFrm.h"
#include "platform/ui/Timer.h"
#include "richtext/view/DocumentView.h"
#include "shell/Common.h"
#include "shell/ConfigFile.h"
#include "shell/DownloadTestSupport.h"

#include <QLabel>
#include <QTest>

namespace {

TEST(ListeningContentRules, RowTextsFontsAnchorsAndKeys)
{
    // The unit field decides the row's form. Empty puts the whole title between ~M and ~m; ">>"
    // makes a heading, set in ~N and disabled; other text becomes a prefix with a colon, so "Unit
    // 3" gives "~MUnit 3:~m At the café".
    struct Row {
        const char16_t* unit;
        const char16_t* text;
        bool enabled;
    } rows[] = {
        { u"", u"~MAt the café~m", true },
        { u">>", u"~NAt the café~m", false },
        { u">>", u"~NAt the café~m", false },
        { u"Unit 3", u"~MUnit 3:~m At the café", true },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.unit).toStdString());
        // Starts as the opposite of the expected value, so the check passes only if the function
        // really writes its output argument.
        bool enabled = !r.enabled;
        EXPECT_EQ(ListeningUnitRowText(QString::fromUtf16(r.unit), QStringLiteral("At the café"), &enabled), QString::fromUtf16(r.text));
        EXPECT_EQ(enabled, r.enabled);
    }
    // A heading with an empty title is still disabled.
    EXPECT_FALSE([] {
        bool enabled = true;
        ListeningUnitRowText(QStringLiteral(">>"), QString(), &enabled);
        return enabled;
    }());

    // The condensed names match whatever their case and all map to one family. "Myriad" without
    // the condensed part, and unrelated fonts, pass through unchanged.
    const std::pair<const char*, const char*> fonts[] = { { "Swiss Condense", "MyriadProCond" }, { "swis721 cn bt", "MyriadProCond" },
        { "MYRIAD CONDENSE", "MyriadProCond" }, { "Myriad", "Myriad" }, { "Arial", "Arial" } };
    for (const auto& [from, to] : fonts)
        EXPECT_EQ(MapCondensedFontName(QString::fromLatin1(from)), QString::fromLatin1(to)) << from;

    // Style 1 stays anchored top left even at y 400. Style 0 depends on position: with margins 100
    // and 80 the switch from top to bottom lies between y 49 and y 50. Without a bottom margin, or
    // with no margins at all, there is no anchor.
    struct Anchor {
        std::uint8_t style;
        QMargins margins;
        double y;
        Qt::Edges edges;
    } anchors[] = {
        { 1, QMargins(0, 100, 0, 80), 400, Qt::LeftEdge | Qt::TopEdge },
        { 0, QMargins(0, 100, 0, 80), 49, Qt::LeftEdge | Qt::TopEdge },
        { 0, QMargins(0, 100, 0, 80), 50, Qt::LeftEdge | Qt::BottomEdge },
        { 0, QMargins(0, 100, 0, 0), 10, Qt::Edges() },
        { 0, QMargins(), 10, Qt::Edges() },
    };
    for (const Anchor& a : anchors) {
        SCOPED_TRACE(a.y);
        EXPECT_EQ(ListeningContentAnchors(a.style, a.margins, a.y), a.edges);
    }

    // A course name from downloaded data never ends the settings line early or adds one.
    EXPECT_EQ(ListeningSettingsKey(QStringLiteral("Everyday"), QStringLiteral(" Level")), QStringLiteral("Everyday Level"));
    // The equals sign, the carriage return and the line feed each become one underscore, hence the
    // double underscore between B and C.
    EXPECT_EQ(ListeningSettingsKey(QStringLiteral("A=B\r\nC=D"), QStringLiteral(" Unit")), QStringLiteral("A_B__C_D Unit"));
}

// Holds the objects that one test opens. The page and the screen are built on the base fixture's
// Context, so they have to be gone before the base TearDown runs.
class ListeningContents : public ListeningCourseFixture {
protected:
    void TearDown() override
    {
        // The page goes before the book because it keeps a raw pointer to it in odfBook.
        Screen.reset();
        Page.reset();
        Book.reset();
        // Workers that a test left running end before the server goes.
        QTest::qWait(50);
        ListeningCourseFixture::TearDown();
    }

    void SetUp() override
    {
        ListeningCourseFixture::SetUp();
        // What the screens ask of the program shows here, as the main window's message box would.
        Context->OnMessageDialog = [this](const QString& text, int, TMsgDlgButtons, TCloseDialogProc proc) {
            Messages << text;
            // The dialog does not block. Its callback is kept here, and the test continues the
            // interrupted action by calling it with a result such as mrYes. Answer is empty until
            // a first message has arrived.
            Answer = std::move(proc);
        };
    }

    // Opens the page without its screen, so the document book is supplied here. The returned
    // reference points into Page and ends with Page.reset() or the next OpenPage.
    TKyLisContentFrm& OpenPage(const char* course)
    {
        // A course installed by the test already keeps what it changed.
        const QString installed = QDir(Listenings).filePath(QString::fromLatin1(course));
        Folder = QFileInfo::exists(installed) ? installed : Install(course, false);
        Book = std::make_unique<TODFObj>();
        Book->SetFilename(QStringLiteral("Listen.oda"));
        Page = std::make_unique<TKyLisContentFrm>(nullptr, *Context);
        Page->odfBook = Book.get();
        Page->SetSettings(Folder);
        Page->show();
        return *Page;
    }

    // SetPathname only begins the loading: the contents stay hidden until the wait has run out.
    // The assignment builds the new screen before it destroys an old one, so a test that needs the
    // old screen's settings on disk calls Screen.reset() first.
    TKyListeningFrm& OpenScreen(const QString& folder, QSize size = QSize(1100, 700))
    {
        Screen = std::make_unique<TKyListeningFrm>(nullptr, *Context);
        Screen->resize(size);
        Screen->show();
        Screen->SetPathname(folder);
        return *Screen;
    }

    QString Folder;
    TContentServer Server;
    // Declared before Page, so that the reverse order of member destruction also ends the page
    // first.
    std::unique_ptr<TODFObj> Book;
    std::unique_ptr<TKyLisContentFrm> Page;
    std::unique_ptr<TKyListeningFrm> Screen;
    QStringList Messages;
    TCloseDialogProc Answer;
};

TEST_F(ListeningContents, RowsHeadingsDescriptionsAndTheUnitButtons)
{
    TKyLisContentFrm& page = OpenPage("everyday");
    ASSERT_EQ(page.LevelButtons().size(), 2u);
    // Level 1 of this course has three rows: 0 is a heading, 1 is the café unit that came with the
    // course, and 2 is "way.lis", which the server alone has. The download tests below rely on row
    // 2 for that reason.
    page.SetCurrent(1, 0);
    EXPECT_EQ(page.CurrentLevel(), 1);
    TOrvListControl* list = ChildOf<TOrvListControl>(page, "UnitList");
    ASSERT_EQ(list->Count(), 3);
    EXPECT_FALSE(list->GetListItem(0)->Enabled) << "the heading";
    EXPECT_EQ(page.CurrentUnit(), 1) << "the heading is passed over";
    EXPECT_EQ(ChildOf<TFxLabel>(page, "lbUnitTitle")->Text(), QStringLiteral("~M1:~m~B At the café~b"));
    EXPECT_TRUE(page.UnitFilename().endsWith(u"/cafe.lis"));
    // The unit came in the archive.
    EXPECT_FALSE(ChildOf<TDexButton>(page, "cmdOpen")->isHidden());
    EXPECT_FALSE(ChildOf<TDexButton>(page, "cmdRemove")->isHidden());
    EXPECT_TRUE(ChildOf<TDexButton>(page, "cmdDownload")->isHidden());
    // Trail icon 0 marks a unit whose file is present, -1 one that still has to be fetched.
    EXPECT_EQ(list->GetListItem(1)->TrailIconIndex, 0);
    EXPECT_FALSE(ChildOf<QWidget>(page, "Descriptions")->isHidden()) << "a picture description";
    EXPECT_FALSE(page.LevelButtons()[1]->isHidden());
    // Levels count from 1 but the buttons from 0, so entry 0 belongs to level 1. The button of the
    // current level is disabled.
    EXPECT_FALSE(page.LevelButtons()[0]->isEnabled());

    page.SetUnitIndex(2);
    EXPECT_TRUE(ChildOf<TDexButton>(page, "cmdOpen")->isHidden());
    EXPECT_FALSE(ChildOf<TDexButton>(page, "cmdDownload")->isHidden()) << "only on the server";
    EXPECT_EQ(list->GetListItem(2)->TrailIconIndex, -1);
    EXPECT_FALSE(ChildOf<TDocumentView>(page, "docDesc")->isHidden()) << "a document description";
    EXPECT_GT(ChildOf<TDocumentView>(page, "docDesc")->GetTextLength(), 10);
    EXPECT_EQ(page.UnitURL(), GetServerUrl(QStringLiteral("Listenings/everyday/way.lis")));
    page.SetUnitIndex(99);
    EXPECT_EQ(page.CurrentUnit(), 2) << "past the end: the last row";

    // A level button selects the first row that can be chosen.
    page.LevelButtonClick(2);
    EXPECT_EQ(page.CurrentLevel(), 2);
    EXPECT_EQ(page.CurrentUnit(), 1);
    EXPECT_FALSE(ChildOf<QLabel>(page, "lbNoDescs")->isHidden()) << "a unit without a description";
    EXPECT_EQ(list->GetListItem(2)->Content.left(2), QStringLiteral("~M"));

    // A level change that selects no row offers nothing to open, fetch or remove.
    page.SetLevel(1);
    EXPECT_EQ(page.CurrentUnit(), -1);
    for (const char* name : { "cmdOpen", "cmdDownload", "cmdRemove" })
        EXPECT_TRUE(ChildOf<TDexButton>(page, name)->isHidden()) << name;
}

TEST_F(ListeningContents, StoredLevelsOutsideTheCourseStartAtTheFirst)
{
    TKyLisContentFrm& page = OpenPage("starter");
    EXPECT_TRUE(page.LevelButtons().empty()) << "one level: no level buttons";
    for (const int level : { 0, 5 }) {
        // Asks for another level first, so that the level 1 reached in the previous round cannot
        // satisfy the check by itself. The two stored values lie on either side of the valid
        // range: 0 is below it and 5 above.
        page.SetLevel(-1);
        page.SetCurrent(level, 0);
        EXPECT_EQ(page.CurrentLevel(), 1) << level;
    }
}

TEST_F(ListeningContents, ADownloadedUnitCanBeOpenedAndRemoved)
{
    // The real unit file is served, because a reply that does not read as a unit is refused, as
    // ALyingReplyLeavesTheUnitAsItWas shows.
    const QByteArray unit = [] {
        QFile f(QStringLiteral(DEMO_SERVER "/Listenings/everyday/way.lis"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(unit.isEmpty());
    Server.Put("Listenings/everyday/way.lis", unit);
    TKyLisContentFrm& page = OpenPage("everyday");
    page.SetCurrent(1, 2);
    page.cmdDownloadClick();
    // The click only starts the transfer and returns. While it runs, the download and help buttons
    // are hidden; both the open and the help button have to show once it ends.
    ASSERT_TRUE(page.Downloading());
    EXPECT_TRUE(ChildOf<TDexButton>(page, "cmdDownload")->isHidden());
    EXPECT_TRUE(ChildOf<TDexButton>(page, "cmdHelp")->isHidden());
    ASSERT_TRUE(WaitUntil([&] { return !page.Downloading(); }));
    EXPECT_TRUE(Messages.isEmpty());
    QFile got(page.UnitFilename());
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), unit);
    EXPECT_FALSE(ChildOf<TDexButton>(page, "cmdOpen")->isHidden());
    EXPECT_FALSE(ChildOf<TDexButton>(page, "cmdHelp")->isHidden());
    EXPECT_EQ(ChildOf<TOrvListControl>(page, "UnitList")->GetListItem(2)->TrailIconIndex, 0);

    QString opened;
    // The path is appended after the arg calls, so a percent sign in it cannot be taken for a
    // placeholder.
    page.OnChoosen = [&](QObject*, int level, int row, const QString& file) { opened = QStringLiteral("%1 %2 ").arg(level).arg(row) + file; };
    page.cmdOpenClick();
    EXPECT_EQ(opened, QStringLiteral("1 2 ") + page.UnitFilename());

    page.cmdRemoveClick();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QStringLiteral("Bạn thật sự muốn xóa bài này?"));
    // The answer goes through the stored callback, which deletes the file and turns the row back
    // into one that can be downloaded.
    Answer(mrYes);
    EXPECT_FALSE(QFile::exists(page.UnitFilename()));
    EXPECT_FALSE(ChildOf<TDexButton>(page, "cmdDownload")->isHidden());
    EXPECT_EQ(ChildOf<TOrvListControl>(page, "UnitList")->GetListItem(2)->TrailIconIndex, -1);
}

TEST_F(ListeningContents, AFailedDownloadLeavesNoFile)
{
    // The reply breaks off before its end. Neither the unit file nor the ".download" file beside
    // it may remain, and the download button has to return so that the user can try again.
    Server.Put("Listenings/everyday/way.lis", QByteArray(4000, 'x'), TContentServer::EKind::Cut);
    TKyLisContentFrm& page = OpenPage("everyday");
    page.SetCurrent(1, 2);
    page.cmdDownloadClick();
    ASSERT_TRUE(WaitUntil([&] { return !page.Downloading(); }));
    EXPECT_FALSE(QFile::exists(page.UnitFilename()));
    EXPECT_FALSE(QFile::exists(page.UnitFilename() + QStringLiteral(".download")));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QStringLiteral("Gặp lỗi trong quá trình download. Vui lòng download lại!"));
    EXPECT_FALSE(ChildOf<TDexButton>(page, "cmdDownload")->isHidden());
}

TEST_F(ListeningContents, ALyingReplyLeavesTheUnitAsItWas)
{
    const QByteArray unit = [] {
        QFile f(QStringLiteral(DEMO_SERVER "/Listenings/everyday/way.lis"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Makes sure that the half sent in the first case is still a sizeable piece of a unit and not
    // an almost empty body.
    ASSERT_GT(unit.size(), 1000);
    struct Case {
        const char* name;
        QByteArray body;
        TContentServer::EKind kind;
    };
    const Case cases[] = {
        // Announced at its own half size: the magic and the length agree, the tasks do not read.
        { "half a unit", unit.left(unit.size() / 2), TContentServer::EKind::Length },
        { "an error page sent with 200", QByteArray("<html>not found</html>"), TContentServer::EKind::Length },
        { "no length and no end", QByteArray(), TContentServer::EKind::Endless },
    };
    TKyLisContentFrm& page = OpenPage("everyday");
    page.SetCurrent(1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        {
            // The old text is written afresh in each round, so one round cannot spoil the next.
            // The enclosing block closes the file before the download starts.
            QFile old(page.UnitFilename());
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the unit as it was");
        }
        Server.Put("Listenings/everyday/way.lis", c.body, c.kind);
        page.cmdDownloadClick();
        ASSERT_TRUE(page.Downloading());
        // The endless reply never finishes on its own; the wait ends when the download gives up,
        // so a far larger limit is passed here.
        ASSERT_TRUE(WaitUntil([&] { return !page.Downloading(); }, 120000));
        QFile kept(page.UnitFilename());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("the unit as it was"));
        EXPECT_FALSE(QFile::exists(page.UnitFilename() + QStringLiteral(".download")));
        // Exactly one message per refused reply; the list is cleared at the start of each round.
        EXPECT_EQ(Messages.size(), 1);
    }
}

TEST_F(ListeningContents, LeavingDuringADownloadDropsItAndItsFile)
{
    // A slow, large reply keeps the transfer running while the page is destroyed.
    Server.Put("Listenings/everyday/way.lis", QByteArray(200000, 'x'), TContentServer::EKind::Slow);
    TKyLisContentFrm& page = OpenPage("everyday");
    page.SetCurrent(1, 2);
    // The path is taken now, because the page can no longer be asked after the reset.
    const QString file = page.UnitFilename();
    page.cmdDownloadClick();
    ASSERT_TRUE(page.Downloading());
    Page.reset();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".download")));
    // Lets events run once the page is gone, so that a late result still meant for it would show
    // up within this test.
    QTest::qWait(100);
}

TEST_F(ListeningContents, AServerFolderThatIsNoPlainNameOffersNoDownload)
{
    // Installed and rewritten before OpenPage, which finds the folder in place and keeps the
    // changed data file.
    Folder = Install("everyday", false);
    TListeningCourseData course = CourseOf(Folder);
    course.GUIContent.lcFolder = QStringLiteral("..");
    QFile dat(QDir(Folder).filePath(QStringLiteral("Listen.dat")));
    ASSERT_TRUE(dat.open(QIODevice::WriteOnly));
    dat.write(WriteListeningCourse(course));
    // Closing flushes the data to disk before the page reads it.
    dat.close();
    TKyLisContentFrm& page = OpenPage("everyday");
    page.SetCurrent(1, 2);
    EXPECT_TRUE(ChildOf<TDexButton>(page, "cmdDownload")->isHidden());
    EXPECT_TRUE(page.UnitURL().isEmpty());
    // Called directly although the button is hidden, to check that the handler itself starts
    // nothing when there is no address.
    page.cmdDownloadClick();
    EXPECT_FALSE(page.Downloading());
}

TEST_F(ListeningContents, TheScreenShowsTheContentsThenTheUnitAndKeepsThePlace)
{
    // With manual time the loading steps stand still, so the state before and after each can be
    // checked. Waiting tag 0 leads to the contents, tag 1 to the unit player.
    TClock::UseManualTime();
    const QString folder = Install("everyday", true);
    const QString config = Data->ConfigFilename;
    // Guards the writes below: they must go to the settings file under the test's own program
    // folder.
    ASSERT_TRUE(config.startsWith(Program.Folder()));
    const QString name = CourseOf(folder).Name;
    // The key is the course name followed by " Level", the same form that ListeningSettingsKey
    // builds. Text that is no number falls back to level 1.
    ASSERT_TRUE(WriteConfigString(config, name + QStringLiteral(" Level"), QStringLiteral("x")));
    TKyListeningFrm& screen = OpenScreen(folder);
    EXPECT_EQ(screen.Title, name);
    EXPECT_EQ(screen.CurrentLevel(), 1) << "not a number: the default";
    EXPECT_EQ(screen.WaitingTag(), 0);
    EXPECT_TRUE(screen.Contents()->isHidden());
    EXPECT_FALSE(ChildOf<QLabel>(screen, "lbLoading")->isHidden());
    TClock::Advance(100);
    ASSERT_FALSE(screen.Contents()->isHidden());
    // The course colour covers the screen also beside the page.
    const QImage shot = screen.grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), screen.Fill());
    EXPECT_EQ(screen.Fill(), QColor::fromRgba(RGBToAlphaColor(CourseOf(folder).GUIContent.lcColor)));

    // A level past the course is clamped when the unit opens.
    screen.UnitChosen(9, 2, QDir(folder).filePath(QStringLiteral("way.lis")));
    // The unit is not shown at once. The loading label returns, and the player appears only after
    // the clock has moved on.
    EXPECT_EQ(screen.WaitingTag(), 1);
    EXPECT_FALSE(ChildOf<QLabel>(screen, "lbLoading")->isHidden());
    EXPECT_TRUE(screen.UnitPlayer()->isHidden());
    TClock::Advance(100);
    ASSERT_FALSE(screen.UnitPlayer()->isHidden());
    EXPECT_EQ(screen.CurrentLevel(), 2);
    EXPECT_EQ(screen.UnitPlayer()->CurrentLevel(), 2);
    EXPECT_FALSE(screen.UnitPlayer()->TaskButtons().empty());
    EXPECT_TRUE(ChildOf<QLabel>(screen, "lbLoading")->isHidden());
    screen.UnitPlayer()->cmdBackClick();
    EXPECT_TRUE(screen.UnitPlayer()->isHidden());
    EXPECT_FALSE(screen.Contents()->isHidden());
    // The place has to be on disk once the screen is gone: the clamped level 2, not the 9 that was
    // passed in, together with row 2.
    Screen.reset();
    EXPECT_EQ(ReadConfigInt(config, name + QStringLiteral(" Level"), 0), 2);
    EXPECT_EQ(ReadConfigInt(config, name + QStringLiteral(" Unit"), 0), 2);

    // Left without opening a unit: what was read goes back.
    ASSERT_TRUE(WriteConfigInt(config, name + QStringLiteral(" Level"), 1));
    OpenScreen(folder);
    TClock::Advance(100);
    EXPECT_EQ(Screen->Contents()->CurrentUnit(), 2);
    Screen.reset();
    EXPECT_EQ(ReadConfigInt(config, name + QStringLiteral(" Level"), 0), 1);
    EXPECT_EQ(ReadConfigInt(config, name + QStringLiteral(" Unit"), 0), 2);
}

// The page's buttons and its help layer, each found by its name, answer real clicks; Back of the
// unit player brings the page back.
TEST_F(ListeningContents, TheScreenAnswersRealClicks)
{
    TClock::UseManualTime();
    TKyListeningFrm& screen = OpenScreen(Install("everyday", true));
    TClock::Advance(100);
    TKyLisContentFrm& page = *screen.Contents();
    // Sends a mouse press and release to the middle of the widget, then moves the clock so that
    // whatever the click started can finish. The ASSERT leaves only this lambda, so after a hidden
    // widget the test reports the failure and goes on.
    const auto click = [&](QWidget* w) {
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        TClock::Advance(100);
    };
    click(ChildOf<TDexButton>(page, "Level_2"));
    EXPECT_EQ(page.CurrentLevel(), 2);
    click(ChildOf<TDexButton>(page, "Level_1"));
    EXPECT_EQ(page.CurrentLevel(), 1);
    // Row 1 is the first that can be chosen, and its file is present, so the open button is
    // visible for the click further down.
    EXPECT_EQ(page.CurrentUnit(), 1);

    click(ChildOf<TDexButton>(page, "cmdHelp"));
    // The help covers the whole screen, so it lies on the screen while it shows.
    QWidget* help = ChildOf<QWidget>(screen, "ltPopups");
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->geometry(), screen.rect());
    click(help);
    EXPECT_FALSE(help->isVisible());

    click(ChildOf<TDexButton>(page, "cmdOpen"));
    ASSERT_FALSE(screen.UnitPlayer()->isHidden());
    EXPECT_TRUE(page.isHidden());
    click(ChildOf<TDexButton>(*screen.UnitPlayer(), "cmdBack"));
    EXPECT_TRUE(screen.UnitPlayer()->isHidden());
    EXPECT_FALSE(page.isHidden());
}

TEST_F(ListeningContents, ACourseWhoseDataVanishedShowsTheOpenError)
{
    const QString folder = Install("starter", false);
    // Cuts the data file short, so the folder is still there but its course cannot be read.
    QFile::resize(QDir(folder).filePath(QStringLiteral("Listen.dat")), 100);
    TKyListeningFrm& screen = OpenScreen(folder);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QStringLiteral("Không mở được file cơ sở dữ liệu!"));
    // The error is reported before OpenScreen returns, and no wait is left running that could show
    // the contents later. The fill is white, as no course colour was read.
    EXPECT_FALSE(screen.Waiting()->Enabled());
    EXPECT_TRUE(screen.Contents()->isHidden());
    EXPECT_EQ(screen.Fill(), QColor(Qt::white));
}

// Saves pictures of both courses at two window sizes. It checks nothing itself; the pictures are
// there to be looked at.
TEST_F(ListeningContents, Shots)
{
    TClock::UseManualTime();
    for (const char* course : { "everyday", "starter" }) {
        const QString name = QString::fromLatin1(course);
        const QString folder = Install(course, true);
        for (const QSize size : { QSize(1100, 700), QSize(760, 560) }) {
            TKyListeningFrm& screen = OpenScreen(folder, size);
            TClock::Advance(100);
            // Chooses the place explicitly, since the screen of the previous size has stored its
            // own for the same course.
            screen.Contents()->SetCurrent(1, 1);
            TClock::Advance(300);
            SaveShot(screen.grab().toImage(), QStringLiteral("lis-contents-%1-%2").arg(name).arg(size.width()));
            // The second unit and the opened player are taken at the large size only. For
            // "everyday" the names end in "everyday-1100", "everyday-second" and
            // "everyday-opened"; the small size adds just "everyday-760".
            if (size.width() == 1100) {
                screen.Contents()->SetUnitIndex(2);
                TClock::Advance(300);
                SaveShot(screen.grab().toImage(), QStringLiteral("lis-contents-%1-second").arg(name));
                screen.Contents()->cmdOpenClick();
                TClock::Advance(400);
                SaveShot(screen.grab().toImage(), QStringLiteral("lis-contents-%1-opened").arg(name));
            }
            Screen.reset();
        }
    }
}

} // namespace
