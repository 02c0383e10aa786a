/*
 * Checks the markup of verb rows on its own, then drives the popups for irregular verbs,
 * measurements and chemical elements through the main window's menu. The fixture links the demo
 * data into a temporary program folder, where a test can swap a table before the window opens.
 * Clicks travel through the real window, and the look-ups they cause end in a recording panel
 * whose static list the tests read. Time is manual, so after each action settle() has to run
 * before results are read. The window must go before the data object it was built on.
 */
#include "../ChildOf.h"
#include "ReferenceTables.h"
#include "EnvironmentGuard.h"
#include "UiTestSupport.h"

#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "exercises/TrackerControl.h"
#include "modules/words/ChemicalFrm.h"
#include "modules/words/DictManager.h"
#include "modules/words/IrrVerbsFrm.h"
#include "modules/words/MeasuresFrm.h"
#include "modules/words/WordsContext.h"
#include "platform/audio/SoundEngine.h"
#include "platform/ui/Clock.h"
#include "shell/DataObj.h"
#include "shell/HubFrm.h"
#include "shell/MessageFrm.h"
#include "shell/Placeholders.h"
#include "shell/TaskRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Columns are parted by tabs; ~B opens bold and ~b closes it, and the last column is left open, as
// in "~Bgo~b", "~Bwent~b", "~Bgone".
TEST(FormatVerbRow, MarksRemarksAlternativesAndAsterisks)
{
    struct Case {
        const char* name;
        const char* verb;
        const char* row;
    };
    // Brackets are treated by column. In the first one "(down)" is raised by ~- and set back by
    // ~0; in a later one "(burned)" gets the colour BCB450 and then black again. An asterisk gets
    // FF6B00 in either place. A row without a tab counts as a first column, so "(was)" is raised,
    // and an empty row still yields the opening ~B.
    const Case cases[] = {
        { "plain", "go\twent\tgone", "~Bgo~b\t~Bwent~b\t~Bgone" },
        { "a remark after the base form is raised and plain", "lie (down)\tlay\tlain",
            "~Blie ~b~-(down)~0~B~b\t~Blay~b\t~Blain" },
        { "an alternative is plain and grey-green, then bold and black again", "burn\tburnt (burned)\tburnt",
            "~Bburn~b\t~Bburnt ~b~CBCB450(burned)~B~C000000~b\t~Bburnt" },
        { "an asterisk is orange", "dwell\tdwelt*\tdwelt", "~Bdwell~b\t~Bdwelt~CFF6B00*~C000000~b\t~Bdwelt" },
        { "an asterisk in the base form too", "bear*\tbore\tborn", "~Bbear~CFF6B00*~C000000~b\t~Bbore~b\t~Bborn" },
        { "no tab keeps the first column", "be (was)", "~Bbe ~b~-(was)~0~B" },
        { "empty", "", "~B" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatVerbRow(QString::fromUtf8(c.verb)), QString::fromUtf8(c.row));
    }
}

// A references panel that records the look-ups it is asked for.
struct TLookUp {
    QString Word;
    int ID;
    bool Inform;
    bool AutoSpeak;
    bool ForceShow;
    // Lets a test compare a whole look-up in one expectation, so a single wrong flag fails it.
    bool operator==(const TLookUp&) const = default;
};

// Takes the place of the references panel in the window and performs no search.
class TRecordingPanel : public TKyReferencePlaceholder {
public:
    using TKyReferencePlaceholder::TKyReferencePlaceholder;
    // Notes the arguments in the order of the call and returns an empty string, whatever the word.
    QString SearchEDic(const QString& AWord, int ID, bool Inform, bool AAutoSpeak, bool AForceShow) override
    {
        LookUps.push_back({ AWord, ID, Inform, AAutoSpeak, AForceShow });
        return {};
    }
    // Static, because the panel is created by a factory inside the window and the tests hold no
    // pointer to it. The list therefore outlives each panel and has to be cleared before a test
    // counts its entries.
    static inline std::vector<TLookUp> LookUps;
};

// The main window on contentgen's demo data, its Data files linked into a program folder of the
// test's own, where a test may put tables of its own first.
class TablesScreen : public ::testing::Test {
public:
    // Brings the window to rest after an action. processEvents does not carry out deleteLater by
    // itself, so the deferred deletes are sent explicitly.
    static void settle()
    {
        TClock::Advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so a missing demo table is reported once and
        // not as a string of odd list counts.
        ASSERT_TRUE(QFile::exists(QStringLiteral(DEMO_DATA "/IrrVerbs.oda")));
        // SDL's dummy driver lets the sound code run on a machine without an audio device.
        FEnvironment.SetDefault("SDL_AUDIODRIVER", "dummy");
        TClock::UseManualTime();
        TRecordingPanel::LookUps.clear();
        // The module table is global to the process; this copy is what TearDown puts back for the
        // tests that follow.
        FSaved = ShellModules();
        TShellModules& m = ShellModules();
        // Starts from an empty table, so that no factory left by another test takes part; the four
        // set below are the ones in use.
        m = TShellModules();
        m.ReferencePanel = [](QWidget* owner, TScreenContext&) { return new TRecordingPanel(owner); };
        m.SettingsPanel = [](QWidget* owner, TScreenContext&) { return new TKySettingsPlaceholder(owner); };
        m.ListeningBox = [](QWidget* owner, TScreenContext&) { return new TKyListeningBoxPlaceholder(owner); };
        m.TablePopup = [](QWidget* owner, TScreenContext& context, TKyTablePopup kind) -> QWidget* {
            switch (kind) {
            case TKyTablePopup::IrregularVerbs: return new TIrrVerbsFrm(owner, context);
            case TKyTablePopup::Measurements: return new TKyMeasuresFrm(owner, context);
            case TKyTablePopup::ChemicalElements: break;
            }
            // Chemical elements leave the switch by break and arrive here, which also gives the
            // function a return on every path.
            return new TKyChemicalFrm(owner, context);
        };
        QDir().mkpath(data());
        // Files and folders are linked, not copied. A test that removes an entry from its Data
        // folder removes the link, and the demo file behind it stays.
        for (const QString& name : QDir(QStringLiteral(DEMO_DATA)).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            QFile::link(QStringLiteral(DEMO_DATA "/") + name, data(name));
    }

    void TearDown() override
    {
        // The window goes first because it works on Data. Where a test has already deleted it, the
        // QPointer is null and the delete does nothing.
        delete Hub.data();
        Data.reset();
        ShellModules() = FSaved;
        // Widgets that were waiting for deletion go now, before the sound engine stops and real
        // time returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StopSoundEngine();
        TClock::UseRealTime();
    }

    // Without a name this is the Data folder itself, which is how SetUp creates it.
    QString data(const QString& name = QString()) const { return FDir.filePath(QStringLiteral("Data/") + name); }

    // A table of the test's own in place of the demo's.
    void putVerbs(const std::vector<TVerbRow>& verbs)
    {
        // The link has to go before the new table is written, so that the writer makes a fresh
        // file and does not meet the demo's. The tests call this before the window opens.
        QFile::remove(data(u"IrrVerbs.oda"_qs));
        QString error;
        ASSERT_TRUE(WriteIrrVerbsTable(data(u"IrrVerbs.oda"_qs), FWork.path(), verbs, error)) << qPrintable(error);
    }
    // Elements are lines of the form "Hydrogen,H,1". A measurement is a name with its tracker
    // data, and the data may be empty.
    void putTables(const QByteArray& elements, const std::vector<std::pair<QString, QByteArray>>& measures)
    {
        QFile::remove(data(u"Tables.oda"_qs));
        QString error;
        ASSERT_TRUE(WriteTablesTable(data(u"Tables.oda"_qs), FWork.path(), elements, measures, error)) << qPrintable(error);
    }

    // Replaces Data, so a window opened earlier must already be deleted. Tests that need no
    // special size leave this call to popup().
    void openWindow(QSize size = QSize(1280, 800))
    {
        // QTemporaryDir::path() has no slash at its end, so one is added for the folder name.
        Data = std::make_unique<TKyDataObj>(nullptr, FDir.path() + u'/');
        Hub = new TKyhubFrm();
        Hub->resize(size);
        QLabel progress;
        Hub->Setup(&progress, [](QObject*) { });
        ASSERT_TRUE(ShowAndActivate(Hub));
        // Asks for the size again after Setup and showing, in case either changed it.
        Hub->resize(size);
        settle();
    }

    // The popup of the tables menu's row, opened as the user opens it.
    template <class T>
    T* popup(TKyTablePopup kind)
    {
        // A test may open the window itself first, for another size or to reach its context; then
        // that window is used.
        if (!Hub)
            openWindow();
        Hub->cmdTablesClick();
        // The value of the kind serves both as the row of the menu and as the index for
        // TablePopup, so the two orders must agree.
        Hub->menuTablesMouseClicked(int(kind));
        settle();
        auto* frame = dynamic_cast<T*>(Hub->TablePopup(int(kind)));
        EXPECT_NE(frame, nullptr);
        EXPECT_TRUE(frame && frame->isVisible());
        return frame;
    }

    // The point is given in the coordinates of w and mapped to its top-level window, where Qt
    // finds the receiver as for a real click. A widget lying over w would therefore get the click.
    static void click(QWidget* w, QPoint at)
    {
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), at));
        settle();
    }
    // The rectangle follows the scrolling of the list, so the row must be in view for a click on
    // this point to reach it.
    static QPoint rowCentre(TOrvListControl* list, int row)
    {
        return list->GetItemRect(row).center().toPoint();
    }

    // Empty both when there is no message box and when it is hidden, so a test can use it to show
    // that no message came.
    QString message() const
    {
        TKyMessageFrm* box = Hub->MessageBox();
        return box && box->isVisible() ? box->MessageLabel()->text() : QString();
    }

    TEnvironmentGuard FEnvironment;
    QTemporaryDir FDir;
    QTemporaryDir FWork;
    TShellModules FSaved;
    std::unique_ptr<TKyDataObj> Data;
    // Becomes null when the window is deleted, which makes popup() open a new one and TearDown
    // skip the delete.
    QPointer<TKyhubFrm> Hub;
};

TEST_F(TablesScreen, TheDemoVerbsShowTheirLettersOnceEachInOrder)
{
    auto* verbs = popup<TIrrVerbsFrm>(TKyTablePopup::IrregularVerbs);
    ASSERT_GT(ChildOf<TOrvListControl>(*verbs, "VerbList")->Count(), 100);
    // The list keeps the rows with their markup, so the expected text has to go through
    // FormatVerbRow too.
    EXPECT_EQ(ChildOf<TOrvListControl>(*verbs, "VerbList")->GetItem(0), FormatVerbRow(u"arise\tarose\tarisen"_qs));
    QString letters;
    for (int i = 0; i < ChildOf<TOrvListControl>(*verbs, "ListABC")->Count(); ++i)
        letters += ChildOf<TOrvListControl>(*verbs, "ListABC")->GetItem(i);
    // Letters with no verb are left out of the strip: I, J, N, V, X, Y and Z are missing here.
    EXPECT_EQ(letters, u"ABCDEFGHKLMOPQRSTUW"_qs);
    // The verb list's header columns start where the rows draw them.
    EXPECT_EQ(ChildOf<QWidget>(*verbs, "panVerb")->width(), 142);
    EXPECT_EQ(ChildOf<QWidget>(*verbs, "panPP")->width(), 273);
    // QRect::right() is x + width - 1, so the 1 is added to get the edge where the next header
    // part must begin.
    EXPECT_EQ(ChildOf<QWidget>(*verbs, "panPast")->geometry().right() + 1, ChildOf<QWidget>(*verbs, "panPP")->x());

    // A letter scrolls its first verb into view; the selection stays.
    ChildOf<TOrvListControl>(*verbs, "VerbList")->SetItemIndex(1);
    const int s = letters.indexOf(u'G'); // in view of the strip, its verbs not
    click(ChildOf<TOrvListControl>(*verbs, "ListABC"), rowCentre(ChildOf<TOrvListControl>(*verbs, "ListABC"), s));
    EXPECT_EQ(ChildOf<TOrvListControl>(*verbs, "ListABC")->ItemIndex(), s);
    // SeekNear gives the row of the first verb under "g". Past row 20, at 24 a row, it starts at
    // least 21 * 24 = 504 below the top of the unscrolled list.
    const int first = ChildOf<TOrvListControl>(*verbs, "VerbList")->SeekNear(u"g"_qs);
    ASSERT_GT(first, 20);
    const QRectF r = ChildOf<TOrvListControl>(*verbs, "VerbList")->GetItemRect(first);
    EXPECT_GE(r.top(), 0);
    // The extra 1 allows the row to end exactly at the lower edge of the list.
    EXPECT_LT(r.bottom(), ChildOf<TOrvListControl>(*verbs, "VerbList")->Height() + 1);
    EXPECT_EQ(ChildOf<TOrvListControl>(*verbs, "VerbList")->ItemIndex(), 1);
    EXPECT_EQ(ChildOf<TOrvListControl>(*verbs, "VerbList")->GetItemRect(0).height(), 24);
}

TEST_F(TablesScreen, AnUnsortedTableAddsNoLetterOutOfOrder)
{
    // The strip grows only by a letter later than its last one. After "arise" and "come" it holds
    // A and C; "bring" would step back to B and is passed over, "do" adds D and "drink" repeats
    // it. All five verbs still appear in the list.
    putVerbs({ { u"arise"_qs, u"arose"_qs, u"arisen"_qs }, { u"come"_qs, u"came"_qs, u"come"_qs },
        { u"bring"_qs, u"brought"_qs, u"brought"_qs }, { u"do"_qs, u"did"_qs, u"done"_qs },
        { u"drink"_qs, u"drank"_qs, u"drunk"_qs } });
    auto* verbs = popup<TIrrVerbsFrm>(TKyTablePopup::IrregularVerbs);
    EXPECT_EQ(ChildOf<TOrvListControl>(*verbs, "VerbList")->Count(), 5);
    EXPECT_EQ(ChildOf<TOrvListControl>(*verbs, "ListABC")->Text(), u"A\r\nC\r\nD"_qs);
}

TEST_F(TablesScreen, ADoubleClickLooksUpTheBaseFormAloneAndSpeaksIt)
{
    // The look-up takes the first column without the past forms. Its asterisk and bracket stay,
    // but capitals are lowered: "Bear*" is asked for as "bear*".
    putVerbs({ { u"Bear*"_qs, u"bore"_qs, u"born (borne)"_qs }, { u"lie (lie down)"_qs, u"lay"_qs, u"lain"_qs } });
    auto* verbs = popup<TIrrVerbsFrm>(TKyTablePopup::IrregularVerbs);
    ASSERT_EQ(ChildOf<TOrvListControl>(*verbs, "VerbList")->Count(), 2);
    struct Case {
        int row;
        const char* word;
    };
    for (const Case c : { Case { 0, "bear*" }, Case { 1, "lie (lie down)" } }) {
        SCOPED_TRACE(c.word);
        TRecordingPanel::LookUps.clear();
        const QPoint at = rowCentre(ChildOf<TOrvListControl>(*verbs, "VerbList"), c.row);
        // A single click selects the row first, so the double click that follows meets a settled
        // list.
        click(ChildOf<TOrvListControl>(*verbs, "VerbList"), at);
        ASSERT_EQ(ChildOf<TOrvListControl>(*verbs, "VerbList")->ItemIndex(), c.row);
        QTest::mouseDClick(verbs->window()->windowHandle(), Qt::LeftButton, {}, ChildOf<TOrvListControl>(*verbs, "VerbList")->mapTo(verbs->window(), at));
        settle();
        ASSERT_FALSE(TRecordingPanel::LookUps.empty());
        // The last look-up is the one that counts, since a double click also delivers plain
        // presses. It asks for homonym 0 with inform, speech and forced showing all on.
        EXPECT_EQ(TRecordingPanel::LookUps.back(), (TLookUp { QString::fromUtf8(c.word), 0, true, true, true }));
    }
}

TEST_F(TablesScreen, AVerbTableThatDoesNotOpenGivesItsMessage)
{
    // The file exists but holds no table, which is a different case from a missing one. The popup
    // still opens, with both lists empty, and the message box tells why.
    QFile::remove(data(u"IrrVerbs.oda"_qs));
    QFile bad(data(u"IrrVerbs.oda"_qs));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a table at all, not a table at all, not a table at all");
    bad.close();
    auto* verbs = popup<TIrrVerbsFrm>(TKyTablePopup::IrregularVerbs);
    EXPECT_EQ(message(), IrrVerbsOpenError);
    EXPECT_EQ(ChildOf<TOrvListControl>(*verbs, "VerbList")->Count(), 0);
    EXPECT_EQ(ChildOf<TOrvListControl>(*verbs, "ListABC")->Count(), 0);
}

TEST_F(TablesScreen, TheElementsAreStripedAndAClickLooksTheNameUp)
{
    // Four lines give four rows: the break after the last line adds none, and a line without
    // commas is kept.
    putTables("Hydrogen,H,1\r\nno commas here\r\nHelium,He,2\r\nLithium,Li,3\r\n", {});
    auto* chemical = popup<TKyChemicalFrm>(TKyTablePopup::ChemicalElements);
    ASSERT_EQ(ChildOf<TOrvListControl>(*chemical, "List")->Count(), 4);
    const QImage shot = chemical->grab().toImage();
    // Reads the ground colour of a row at its middle, at x = 130 in the list. The grab is in
    // device pixels, so the point is scaled by the pixel ratio, and the mask drops the alpha byte:
    // 0xFFE8EFF7 becomes 0xE8EFF7.
    const auto ground = [&](int row) {
        const QPoint at = ChildOf<TOrvListControl>(*chemical, "List")->mapTo(chemical, QPoint(130, int(rowCentre(ChildOf<TOrvListControl>(*chemical, "List"), row).y())));
        return QColor(shot.pixel(at * shot.devicePixelRatio())).rgb() & 0xFFFFFF;
    };
    EXPECT_EQ(ground(0), 0xE8EFF7u);
    EXPECT_EQ(ground(1), 0xFFFFFFu);
    EXPECT_EQ(ground(2), 0xE8EFF7u);
    EXPECT_EQ(ground(3), 0xFFFFFFu);
    EXPECT_EQ(ChildOf<TOrvListControl>(*chemical, "List")->GetItemRect(0).height(), 28);

    // The name is what stands before the first comma, "Helium" from "Helium,He,2"; without a comma
    // it is the whole line.
    for (const auto& [row, name] : { std::pair { 2, "Helium" }, std::pair { 1, "no commas here" } }) {
        TRecordingPanel::LookUps.clear();
        click(ChildOf<TOrvListControl>(*chemical, "List"), rowCentre(ChildOf<TOrvListControl>(*chemical, "List"), row));
        ASSERT_EQ(TRecordingPanel::LookUps.size(), 1u);
        // Unlike the verbs, elements are looked up by one click and with Inform off.
        EXPECT_EQ(TRecordingPanel::LookUps[0], (TLookUp { QString::fromLatin1(name), 0, false, true, true }));
    }
}

TEST_F(TablesScreen, TheFirstMeasurementShowsAtOnceAndAnEmptyOneLeavesIt)
{
    TMeasureTable length { u"Length"_qs, { { { u"1 metre"_qs, u"100 centimetres"_qs } }, { { u"1 inch"_qs, u"2.54 cm"_qs } } } };
    // The second measurement has a name but no data, so choosing it gives the tracker nothing to
    // load.
    putTables("Hydrogen,H,1\r\n", { { u"Length"_qs, MeasureTracker(length, 400) }, { u"Nothing"_qs, QByteArray() } });
    auto* measures = popup<TKyMeasuresFrm>(TKyTablePopup::Measurements);
    ASSERT_EQ(ChildOf<TOrvListControl>(*measures, "List")->Count(), 2);
    EXPECT_EQ(ChildOf<TOrvListControl>(*measures, "List")->GetItem(1), u"Nothing"_qs);
    EXPECT_EQ(ChildOf<TOrvListControl>(*measures, "List")->ItemIndex(), 0);
    TTrackerModel* shown = ChildOf<TTrackerControl>(*measures, "Content")->TrackerModel();
    ASSERT_EQ(shown->ItemCount(), 2);
    EXPECT_EQ(shown->GetItem(1)->Text(), u"1 inch"_qs);
    EXPECT_GT(shown->DataHeight(), 0);
    ChildOf<TOrvListControl>(*measures, "List")->SetItemIndex(1);
    settle();
    // The two rows of "Length" are still there after "Nothing" was chosen: empty data does not
    // clear the view.
    EXPECT_EQ(shown->ItemCount(), 2);
    EXPECT_EQ(shown->GetItem(0)->Text(), u"1 metre"_qs);
}

TEST_F(TablesScreen, WithoutTablesOdaBothListsStayEmptyWithoutAMessage)
{
    // With the link gone there is no table at all. Both popups that read it open empty and stay
    // silent, whereas the verbs popup reports a table it cannot open.
    QFile::remove(data(u"Tables.oda"_qs));
    auto* measures = popup<TKyMeasuresFrm>(TKyTablePopup::Measurements);
    EXPECT_EQ(ChildOf<TOrvListControl>(*measures, "List")->Count(), 0);
    EXPECT_EQ(ChildOf<TTrackerControl>(*measures, "Content")->TrackerModel()->ItemCount(), 0);
    auto* chemical = popup<TKyChemicalFrm>(TKyTablePopup::ChemicalElements);
    EXPECT_EQ(ChildOf<TOrvListControl>(*chemical, "List")->Count(), 0);
    EXPECT_EQ(message(), QString());
}

TEST_F(TablesScreen, TheDemoContentFillsEveryTable)
{
    auto* chemical = popup<TKyChemicalFrm>(TKyTablePopup::ChemicalElements);
    ASSERT_EQ(ChildOf<TOrvListControl>(*chemical, "List")->Count(), 118);
    EXPECT_EQ(ChildOf<TOrvListControl>(*chemical, "List")->GetItem(0), u"Hydrogen,H,1"_qs);
    // Rows count from 0, so element 118 stands in row 117.
    EXPECT_EQ(ChildOf<TOrvListControl>(*chemical, "List")->GetItem(117), u"Oganesson,Og,118"_qs);
    auto* measures = popup<TKyMeasuresFrm>(TKyTablePopup::Measurements);
    EXPECT_GE(ChildOf<TOrvListControl>(*measures, "List")->Count(), 4);
    EXPECT_EQ(ChildOf<TOrvListControl>(*measures, "List")->GetItem(0), u"Length"_qs);
    EXPECT_GT(ChildOf<TTrackerControl>(*measures, "Content")->TrackerModel()->ItemCount(), 5);
}

// What each popup looks like over the window, and at a narrow window.
TEST_F(TablesScreen, Shots)
{
    // The scale becomes part of the file name, as in "tables-verbs-1280-x1", so runs at different
    // scales keep separate shots.
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", u"1"_qs);
    for (QSize size : { QSize(1280, 800), QSize(800, 700) }) {
        openWindow(size);
        auto* verbs = popup<TIrrVerbsFrm>(TKyTablePopup::IrregularVerbs);
        ChildOf<TOrvListControl>(*verbs, "VerbList")->SetItemIndex(2);
        settle();
        SaveShot(Hub->grab().toImage(), QStringLiteral("tables-verbs-%1-x%2").arg(size.width()).arg(scale));
        auto* measures = popup<TKyMeasuresFrm>(TKyTablePopup::Measurements);
        // With fewer than three items there is nothing to select, and the shot is taken without a
        // selection.
        if (TTrackerItem* item = ChildOf<TTrackerControl>(*measures, "Content")->GetItem(2))
            ChildOf<TTrackerControl>(*measures, "Content")->TrackerModel()->SetSelItem(item);
        ChildOf<TTrackerControl>(*measures, "Content")->Refresh();
        settle();
        SaveShot(Hub->grab().toImage(), QStringLiteral("tables-measures-%1-x%2").arg(size.width()).arg(scale));
        auto* chemical = popup<TKyChemicalFrm>(TKyTablePopup::ChemicalElements);
        ChildOf<TOrvListControl>(*chemical, "List")->SetItemIndex(3);
        settle();
        SaveShot(Hub->grab().toImage(), QStringLiteral("tables-chemical-%1-x%2").arg(size.width()).arg(scale));
        // The next pass replaces Data in openWindow, so the window built on the old object has to
        // go first.
        delete Hub.data();
    }
}

// A verb that is also a noun: the demo dictionary's "bear" is a noun first, then a verb.
TEST_F(TablesScreen, ADoubleClickOnAVerbThatIsAlsoANounAsksForTheVerbsEntry)
{
    putVerbs({ { u"bear*"_qs, u"bore"_qs, u"born (borne)"_qs }, { u"go"_qs, u"went"_qs, u"gone"_qs } });
    // Opened by hand, because the manager needs the Data that openWindow creates and must be in
    // the context before the popup is used.
    openWindow();
    TDictManager manager(nullptr, *Data);
    Hub->Context().Entry<TWordsDictionary>().Manager = [&manager] { return &manager; };
    auto* verbs = popup<TIrrVerbsFrm>(TKyTablePopup::IrregularVerbs);
    ASSERT_EQ(ChildOf<TOrvListControl>(*verbs, "VerbList")->Count(), 2);
    struct Case {
        int row;
        const char* word;
        int homonym;
    };
    // The verb "bear" is the second homonym, so the look-up carries 2, although the word passed on
    // still has its asterisk. "go" needs no such choice and carries 0.
    for (const Case c : { Case { 0, "bear*", 2 }, Case { 1, "go", 0 } }) {
        SCOPED_TRACE(c.word);
        TRecordingPanel::LookUps.clear();
        const QPoint at = rowCentre(ChildOf<TOrvListControl>(*verbs, "VerbList"), c.row);
        click(ChildOf<TOrvListControl>(*verbs, "VerbList"), at);
        QTest::mouseDClick(verbs->window()->windowHandle(), Qt::LeftButton, {}, ChildOf<TOrvListControl>(*verbs, "VerbList")->mapTo(verbs->window(), at));
        settle();
        ASSERT_FALSE(TRecordingPanel::LookUps.empty());
        EXPECT_EQ(TRecordingPanel::LookUps.back(), (TLookUp { QString::fromUtf8(c.word), c.homonym, true, true, true }));
    }
}

} // namespace
