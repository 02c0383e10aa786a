/*
 * Tests the two grammar screens and the rules beneath them: parsing links and references, building
 * titles, finding a unit's exercises and unpacking sentence sounds. The plain rules run through
 * tables of cases, while the screen tests use fixtures that give each test a temporary program
 * folder with links to the demo data and a clock moved by hand. A test opens a screen, sometimes
 * after writing a kept position to the config file, drives it through its handlers or through
 * mouse and key events, and reads back its state and the messages collected in a list. Animations
 * and delayed actions need the clock advanced, often followed by a short run of the event loop.
 * The download tests add a local content server and check which files remain.
 */
#include "modules/courses/grammar/ABCGramFrm.h"
#include "modules/courses/grammar/ABCVocabularyHost.h"
#include "modules/courses/grammar/GrammarData.h"
#include "modules/courses/grammar/GrammarFrm.h"
#include "modules/courses/grammar/GrammarParts.h"

#include "ChildOf.h"
#include "DocumentPoints.h"
#include "ScreenTestSupport.h"
#include "UiTestSupport.h"
#include "audio/SoundTestSupport.h"
#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "exercises/ExerciseHolder.h"
#include "exercises/FillingExercise.h"
#include "exercises/TrackerControl.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "foundation/ODFObj.h"
#include "platform/ui/Clock.h"
#include "platform/ui/FloatAnimation.h"
#include "platform/ui/Timer.h"
#include "richtext/engine/DocumentMarks.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/view/DocumentView.h"
#include "shell/Common.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/DownloadTestSupport.h"
#include "shell/SoundPlayer.h"
#include "shell/SplashParts.h"
#include "platform/ui/Screen.h"

#include <QDir>
#include <QFile>
#include <QGraphicsEffect>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <set>

#include <zip.h>

#include <gtest/gtest.h>

namespace {

// A program folder whose Data holds the demo's grammar tables (copied, so that a test may add
// or remove files), with a data module on it.
class TGrammarProgram {
public:
    // Demo files are linked into the folder. Removing a link leaves the demo file alone, but
    // writing through one would change it, so a test that replaces a table has to remove its link
    // first.
    TGrammarProgram()
    {
        const QString data = FDir.filePath(QStringLiteral("Data"));
        QDir().mkpath(data);
        const QDir demo(QStringLiteral(DEMO_DATA));
        for (const QString& name : demo.entryList(QDir::Files))
            QFile::link(demo.filePath(name), QDir(data).filePath(name));
        QDir().mkpath(FDir.filePath(QStringLiteral("User")));
        Data = std::make_unique<TKyDataObj>(nullptr, FDir.path() + u'/');
        Data->LoadIcons();
        Context.Data = Data.get();
    }
    QString DataFolder() const { return FDir.filePath(QStringLiteral("Data")); }
    QString Config() const { return Data->ConfigFilename; }

    // Members are destroyed in reverse order: the context, which holds a bare pointer to Data,
    // goes first and the folder last.
    QTemporaryDir FDir;
    std::unique_ptr<TKyDataObj> Data;
    TTestScreenContext Context;
};

void Shot(QWidget& w, const QString& name)
{
    // The scale is part of the name, so shots taken at different scales stay apart.
    SaveShot(w.grab().toImage(), QStringLiteral("grammar-%1-%2x").arg(name).arg(ExpectedScale()));
}

// A left click on a part the learner can see.
void Click(QWidget* APart)
{
    // A failed assert returns from Click alone: the failure is recorded, but the caller's next
    // lines still run.
    ASSERT_TRUE(APart->isVisible()) << APart->objectName().toStdString();
    QTest::mouseClick(APart, Qt::LeftButton);
}

// The button and the badge of exercise i (from 0).
TDexButton* ExerButton(const QWidget& s, int i)
{
    // Part names count from 1, so index 0 finds cmdExer1. The temporary byte array lives until the
    // whole expression ends, which keeps the name pointer valid during the search.
    return ChildOf<TDexButton>(s, QStringLiteral("cmdExer%1").arg(i + 1).toLatin1().constData());
}
TExerResultItem* Badge(const QWidget& s, int i)
{
    return ChildOf<TExerResultItem>(s, QStringLiteral("Badge%1").arg(i + 1).toLatin1().constData());
}

// A zip of the given entries.
QByteArray ZipOf(const std::vector<std::pair<QString, QByteArray>>& entries, const QString& path)
{
    // An archive with no entries is not written by libzip, so an empty list leaves no file at path
    // and gives back empty bytes.
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    for (const auto& [name, bytes] : entries) {
        // The last argument of zip_source_buffer hands the copy to libzip, which frees it, so it
        // must come from malloc. The data is read as late as zip_close, so a pointer into a
        // temporary would not do. Asking for at least one byte avoids a null result for an empty
        // entry.
        void* copy = std::malloc(std::size_t(std::max<qsizetype>(1, bytes.size())));
        std::memcpy(copy, bytes.constData(), std::size_t(bytes.size()));
        zip_file_add(z, name.toUtf8().constData(), zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), 1), ZIP_FL_ENC_UTF_8);
    }
    zip_close(z);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray DemoFile(const char* name)
{
    QFile f(QDir(QStringLiteral(DEMO_DATA)).filePath(QString::fromLatin1(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class GrammarScreen : public ::testing::Test {
protected:
    void SetUp() override { TClock::UseManualTime(); }
    // The screen is destroyed while time is still manual, so its timers and animations do not
    // outlive the clock they were started on.
    void TearDown() override
    {
        Screen.reset();
        TClock::UseRealTime();
    }
    // The default -100 means that no setting is written. It cannot be -1 or 0, because those are
    // settings the tests try out.
    TKyGrammarFrm& Open(int key = -100, QSize size = QSize(1100, 700))
    {
        if (key != -100)
            WriteConfigInt(Program.Config(), QStringLiteral("Grammar"), key);
        // The new screen is built before the assignment destroys an earlier one, and both use the
        // same config file, so loops that reopen a screen reset it first where that matters.
        Screen = std::make_unique<TKyGrammarFrm>(nullptr, Program.Context);
        // Messages are collected here in place of a dialog, which would wait for an answer.
        Screen->OnMessage = [this](const QString& text, int, TMsgDlgButtons) { Messages << text; };
        Screen->resize(size);
        Screen->show();
        return *Screen;
    }
    TGrammarProgram Program;
    std::unique_ptr<TKyGrammarFrm> Screen;
    QStringList Messages;
};

} // namespace

TEST(GrammarRules, LinkTargetsOpenAUnitAtAPart)
{
    // A target is a unit number and an optional letter of either case, counted from a as 0, so
    // "5c" is unit 5, part 2. Without a letter the part is -1. A target can parse in part and
    // still not open: "b" has a part but no unit, and "0" and "-3" give units that are not
    // positive.
    struct Case {
        const char* target;
        int unit;
        int part;
        bool opens;
    } cases[] = {
        { "5", 5, -1, true }, { "5c", 5, 2, true }, { "5C", 5, 2, true }, { "12b", 12, 1, true },
        { "", -1, -1, false }, { "b", -1, 1, false }, { "0", 0, -1, false }, { "-3", -3, -1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const TGrammarLink link = ParseGrammarLink(QString::fromLatin1(c.target));
        EXPECT_EQ(link.Unit, c.unit);
        EXPECT_EQ(link.Part, c.part);
        EXPECT_EQ(link.Opens(), c.opens);
    }
}

TEST(GrammarRules, ReferencesPackTheUnitAndLetterAndRefuseTheRest)
{
    // The unit sits in the low 16 bits and the letter's code above them: 12B is 12 + 66 * 65536 =
    // 4325388. A bare unit stores a space (32) as its letter. 0 marks a refused reference, such as
    // one with two letters, or 70000, which does not fit in 16 bits.
    struct Case {
        const char* ref;
        std::int32_t data;
        const char* code;
    } cases[] = {
        { "12B", 12 | ('B' << 16), "12B " }, { "3", 3 | (32 << 16), "3 " }, { "3BC", 0, nullptr }, { "", 0, nullptr },
        { "B", 0, nullptr }, { "0", 0, nullptr }, { "70000", 0, nullptr }, { "x3", 0, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        EXPECT_EQ(PackGrammarReference(QString::fromLatin1(c.ref)), c.data);
        if (c.code) {
            EXPECT_EQ(ReferenceCode(c.data), QString::fromLatin1(c.code));
        }
    }
    // The part is the letter counted from A, so B gives 1. The space of a bare unit gives -1, the
    // same mark for "no part" that a parsed link uses.
    EXPECT_EQ(ReferencePart(12 | ('B' << 16)), 1);
    EXPECT_EQ(ReferencePart(3 | (32 << 16)), -1);

    // A line without a reference or with a refused one is kept as a line with data 0. The line
    // break at the end adds no fourth line.
    const std::vector<TArticleLine> lines = SplitArticleItems(QStringLiteral("form|1A\r\nno reference\r\nbad|3BC\r\n"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Text, QStringLiteral("form"));
    EXPECT_EQ(lines[0].Data, 1 | ('A' << 16));
    EXPECT_EQ(lines[1].Data, 0);
    EXPECT_EQ(lines[2].Data, 0);
}

TEST(GrammarRules, KeptPositionsAreClampedAndTitlesCleaned)
{
    // Units run from 1 to 151 and lessons from 1 to 60. A setting outside the range goes to the
    // nearer end, so 152 becomes 151 and 0 becomes 1.
    EXPECT_EQ(GrammarUnitOfSetting(0), 1);
    EXPECT_EQ(GrammarUnitOfSetting(-1), 1);
    EXPECT_EQ(GrammarUnitOfSetting(152), 151);
    EXPECT_EQ(ABCLessonOfSetting(0), 1);
    EXPECT_EQ(ABCLessonOfSetting(61), 60);
    // The marks in the raw title are dropped, because the finished title sets its own colours and
    // bold around the text.
    EXPECT_EQ(GrammarUnitTitle(6, QStringLiteral("~mPresent perfect~N")),
        QStringLiteral("~C286400~BUnit 6: ~b~CA93000~BPresent perfect~B"));
    // Here ~M and ~n marks turn into ~B, so a stressed word stays bold, while plain bold marks
    // round a title are dropped. The English locale is passed in so that the capitals do not
    // depend on the machine's language.
    struct Case {
        const char* raw;
        const char* shown;
    } titles[] = {
        { "The verb ~Mto be~M", "~C0076B8~BLESSON 1:~B ~CA93000THE VERB ~BTO BE~B" },
        { "~BThere is~b", "~C0076B8~BLESSON 1:~B ~CA93000THERE IS" },
        { "~nmany~n", "~C0076B8~BLESSON 1:~B ~CA93000~BMANY~B" },
    };
    for (const Case& c : titles) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(ABCLessonTitle(1, QString::fromLatin1(c.raw), QLocale(QLocale::English)), QString::fromLatin1(c.shown));
    }
}

TEST(GrammarRules, TheExerciseScanFindsTheUnitsRunAnywhere)
{
    QTemporaryDir dir;
    // Builds a table with one record per id, in the order given. The scan relies on that order,
    // since a unit's exercises are a run of neighbouring records.
    const auto table = [&](const QStringList& ids) {
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftString, u"ID", 12, 0);
        std::unique_ptr<TODFFile> t = TODFFile::CreateNew(dir.filePath(QStringLiteral("t%1.odf").arg(ids.size())), std::move(s));
        for (const QString& id : ids) {
            t->AppendBlank();
            t->SetFs(u"ID", id.toLatin1());
        }
        t->Flush();
        return t;
    };
    // First is a record number counted from 1. For unit 7 in the first case, two records come
    // before the run, so it starts at 3 and has 2. A unit without exercises gets count 0 and the
    // place where it would stand: 2 after the single record 007-1, or 1 in an empty table. Seven
    // exercises are cut to 6.
    struct Case {
        QStringList ids;
        int unit;
        std::uint32_t first;
        int count;
    } cases[] = {
        { { "001-1", "002-1", "007-1", "007-2" }, 7, 3, 2 },
        { { "007-1" }, 7, 1, 1 },
        { { "007-1" }, 8, 2, 0 },
        { {}, 1, 1, 0 },
        { { "003-1", "003-2", "003-3", "003-4", "003-5", "003-6", "003-7" }, 3, 1, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.join(u' ').toStdString() + " unit " + std::to_string(c.unit));
        std::unique_ptr<TODFFile> t = table(c.ids);
        const TExerciseRun run = FindUnitExercises(*t, c.unit);
        EXPECT_EQ(run.First, c.first);
        EXPECT_EQ(run.Count, c.count);
    }
}

TEST_F(GrammarScreen, TheKeptUnitOpensWithGoBackEnabled)
{
    struct Case {
        int key;
        int unit;
    } cases[] = { { -100, 1 }, { 0, 1 }, { -1, 1 }, { 152, 1 }, { 5, 5 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Without a config file the screen opens as on a first run.
        if (c.key == -100)
            QFile::remove(Program.Config());
        // 152 clamps to 151, which the demo lacks: nothing opens.
        TKyGrammarFrm& s = Open(c.key);
        if (c.key == 152) {
            EXPECT_EQ(s.CurrentUnit, -1);
            continue;
        }
        EXPECT_EQ(s.CurrentUnit, c.unit);
        EXPECT_TRUE(ChildOf<TDexButton>(s, "cmdBack")->isEnabled());
        EXPECT_TRUE(ChildOf<TFxLabel>(s, "lbUnitTitle")->Text().contains(QStringLiteral("Unit %1: ").arg(c.unit)));
        // The opening leaves one step to go back to, and that step shows the same unit. After it
        // the history is used up, so the button goes off.
        s.cmdBackClick();
        EXPECT_EQ(s.CurrentUnit, c.unit);
        EXPECT_FALSE(ChildOf<TDexButton>(s, "cmdBack")->isEnabled());
        // The setting is read after the screen is gone, so whatever it writes while closing is
        // counted.
        Screen.reset();
        EXPECT_EQ(ReadConfigInt(Program.Config(), QStringLiteral("Grammar"), 0), c.unit);
    }
}

TEST_F(GrammarScreen, LinksOpenAUnitAtItsPartAndGoBackReturns)
{
    TKyGrammarFrm& s = Open(1);
    TDocumentView* doc = ChildOf<TDocumentView>(s, "Doc");
    s.DocHyperLink(QStringLiteral("5"));
    EXPECT_EQ(s.CurrentUnit, 5);
    // A target without a letter opens the unit from its top and marks nothing.
    EXPECT_EQ(doc->Marks().Count(), 0);
    for (const char* target : { "5c", "5C" }) {
        SCOPED_TRACE(target);
        s.DocHyperLink(QString::fromLatin1(target));
        EXPECT_EQ(s.CurrentUnit, 5);
        ASSERT_EQ(doc->Marks().Count(), 1);
        // The part is found by its letter as an object in the document. The mark has to start
        // there and reach beyond the letter itself, over the text of the part.
        const int at = doc->SearchObjectOfText(QStringLiteral("C"));
        EXPECT_EQ(int(doc->Marks().Items(0)->Info.miStart), at);
        EXPECT_GT(int(doc->Marks().Items(0)->Info.miEnd), at + 1);
    }
    // A target that opens nothing must not add a step either, or going back would seem to do
    // nothing. Here 99 is a valid number, but the demo has no such unit.
    const int depth = s.HistoryCount();
    for (const char* bad : { "", "b", "0", "-3", "99" }) {
        s.DocHyperLink(QString::fromLatin1(bad));
        EXPECT_EQ(s.CurrentUnit, 5);
    }
    EXPECT_EQ(s.HistoryCount(), depth);
    // Three links were followed, "5", "5c" and "5C". Each added a step although the unit stayed
    // the same, so it takes three steps to return to unit 1.
    s.cmdBackClick();
    s.cmdBackClick();
    s.cmdBackClick();
    EXPECT_EQ(s.CurrentUnit, 1);
    Shot(s, QStringLiteral("unit"));
}

// Where each character of a document view is drawn: the first point found over it.
std::map<int, QPoint> CharPoints(TDocumentView& doc)
{
    // Samples every second pixel, row by row from the top. try_emplace keeps the first point met
    // for a character, so its entry is the topmost sample and, on that row, the leftmost. A
    // character under two pixels wide can be missed.
    std::map<int, QPoint> at;
    for (int y = 1; y < doc.height(); y += 2)
        for (int x = 1; x < doc.width(); x += 2)
            at.try_emplace(doc.CharIndexAt(QPointF(x, y)), QPoint(x, y));
    return at;
}

TEST_F(GrammarScreen, TablesKeepTheirThreeColumnsOnOneLineARow)
{
    for (const QSize size : { QSize(1100, 700), QSize(1024, 768), QSize(800, 600) }) {
        SCOPED_TRACE(size.width());
        TKyGrammarFrm& s = Open(1, size);
        ASSERT_TRUE(ShowAndActivate(&s));
        // Counts the table rows met in all three units, so that a document without any recognised
        // row cannot pass the test unnoticed.
        int rows = 0;
        // The demo units with a table.
        for (const char* unit : { "1", "2", "3" }) {
            SCOPED_TRACE(unit);
            s.DocHyperLink(QString::fromLatin1(unit));
            TDocumentView& doc = *ChildOf<TDocumentView>(s, "Doc");
            // The view is drawn once before its characters are looked up by position.
            doc.grab();
            const QString text = doc.GetText(0, doc.GetTextLength());
            const std::map<int, QPoint> at = CharPoints(doc);
            qsizetype start = 0;
            for (const QString& para : text.split(u'\r')) {
                const qsizetype from = start;
                // split removes the carriage return, so one is added per piece to keep offsets
                // true to the whole text: in "ab\rcd" the second piece starts at 2 + 1 = 3.
                start += para.size() + 1;
                // Two tabs make three columns. Other paragraphs are skipped, but start has already
                // moved past them.
                if (para.count(u'\t') != 2)
                    continue;
                SCOPED_TRACE(para.toStdString());
                ++rows;
                // After a carriage return the piece may begin with a line feed, which has no place
                // on the row, so the first column starts one further on.
                const int first = int(from + (para.startsWith(u'\n') ? 1 : 0));
                const int second = int(from + para.indexOf(u'\t') + 1);
                const int third = int(from + para.lastIndexOf(u'\t') + 1);
                const int last = int(from + para.size() - 1);
                // A missing character would make at() throw below, so the lookups are asserted
                // first.
                for (int i : { first, second, third, last })
                    ASSERT_TRUE(at.contains(i)) << i;
                // One line: the row's first and last characters are drawn level, the columns
                // left to right.
                EXPECT_LT(std::abs(at.at(last).y() - at.at(first).y()), 8);
                EXPECT_LT(at.at(first).x(), at.at(second).x());
                EXPECT_LT(at.at(second).x(), at.at(third).x());
                EXPECT_LT(at.at(third).x(), at.at(last).x());
            }
            Shot(s, QStringLiteral("table-%1-%2").arg(unit).arg(size.width()));
        }
        EXPECT_EQ(rows, 12);
        Screen.reset();
    }
}

TEST_F(GrammarScreen, HidingTranslationsShowsTheBriefDocument)
{
    TKyGrammarFrm& s = Open(1);
    TDocumentView* doc = ChildOf<TDocumentView>(s, "Doc");
    // Reads the view again at each call, since switching translations replaces the document while
    // the unit stays.
    const auto text = [&] { return doc->GetText(0, doc->GetTextLength()); };
    const QString translation = QStringLiteral("Cô ấy thức dậy");
    EXPECT_TRUE(text().contains(translation));
    s.SetHideTranslations(true);
    EXPECT_EQ(s.CurrentUnit, 1);
    EXPECT_FALSE(text().contains(translation));
    s.SetHideTranslations(false);
    EXPECT_TRUE(text().contains(translation));
}

TEST_F(GrammarScreen, ExercisesLoadOnTheFirstVisitAndAtMostSix)
{
    TKyGrammarFrm& s = Open(3);
    s.cmdExercisesClick();
    ASSERT_TRUE(s.ExerciseLoaded());
    EXPECT_EQ(s.ExerciseCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(ExerButton(s, i)->isVisibleTo(&s));
    // The button of the exercise being shown is disabled, which marks it as the current one.
    EXPECT_FALSE(ExerButton(s, 0)->isEnabled());
    // The busy sign goes once they are in; the panel glows only on an unscaled screen.
    auto* busy = dynamic_cast<TActivityIndicator*>(s.findChild<QWidget*>(QStringLiteral("AniIndicator1")));
    ASSERT_NE(busy, nullptr);
    EXPECT_FALSE(busy->isVisible());
    EXPECT_FALSE(busy->Enabled());
    auto* panel = s.findChild<QWidget*>(QStringLiteral("panQA"));
    ASSERT_TRUE(panel && panel->graphicsEffect());
    EXPECT_EQ(panel->graphicsEffect()->isEnabled(), GlobalScreenScale() <= 1.0f);
    Shot(s, QStringLiteral("exercises"));
    // Another unit discards them; coming back reloads them without scores.
    Badge(s, 0)->SetResult(5);
    s.DocHyperLink(QStringLiteral("12"));
    // Changing the unit drops the exercises at once, and the next visit to the page loads those of
    // the new unit.
    EXPECT_FALSE(s.ExerciseLoaded());
    s.cmdExercisesClick();
    // Unit 12 has no exercises in the demo. That still counts as a visit: the list is empty and
    // the exercise buttons are hidden.
    EXPECT_EQ(s.ExerciseCount(), 0);
    EXPECT_FALSE(ExerButton(s, 0)->isVisibleTo(&s));
    s.DocHyperLink(QStringLiteral("3"));
    s.cmdExercisesClick();
    EXPECT_EQ(s.ExerciseCount(), 6);
    // The score set on the first badge must not survive the change of unit.
    EXPECT_FALSE(Badge(s, 0)->HadResult());
}

// Tab in a unit's gap exercise goes from gap to gap (Shift+Tab back), so the answers stay in the
// exercise instead of reaching a box elsewhere on the window.
TEST_F(GrammarScreen, TabInAGapExerciseGoesFromGapToGap)
{
    TKyGrammarFrm& s = Open(1);
    ASSERT_TRUE(ShowAndActivate(&s));
    s.cmdExercisesClick();
    TExerciseFilling* filling = nullptr;
    // Walks the exercises until one with gaps is showing. The first is open already, so clicking
    // starts with the second. The holder is asked again each time, since it shows one exercise at
    // a time.
    for (int i = 0; i < s.ExerciseCount() && !filling; ++i) {
        if (i > 0)
            ExerButton(s, i)->OnClick(ExerButton(s, i));
        filling = dynamic_cast<TExerciseFilling*>(ChildOf<TExerciseHolder>(s, "QAExers")->Exercise());
    }
    ASSERT_NE(filling, nullptr) << "the demo unit has a gap exercise";
    std::vector<TExerComplexItem*> gaps;
    // Items without an editor, or whose editor needs no control, cannot be typed into and are left
    // out.
    for (int i = 0; i < filling->ItemCount(); ++i)
        if (TExerComplexItem* item = filling->GetItem(i); item->frEditor && item->frEditor->RequireControl())
            gaps.push_back(item);
    ASSERT_GE(gaps.size(), 2u);
    // A box of the window ahead of the exercise in the focus chain, as the references' search is.
    auto* other = new QLineEdit(&s);
    other->setGeometry(0, 0, 8, 8);
    // Placed just ahead of the exercise in the focus order, this box is where Shift+Tab would go
    // if the exercise let the key through. It must still be empty at the end.
    QWidget::setTabOrder(other, filling);
    other->show();

    // The gap's region is in the exercise's own coordinates: taking off the origin and multiplying
    // by the view scale gives the point in the widget that the mouse needs.
    const QPointF local = (gaps[0]->frEditor->Region.center() - filling->Origin()) * filling->ViewScale();
    TClock::Advance(1000);
    QTest::mouseClick(filling, Qt::LeftButton, {}, local.toPoint());
    QLineEdit* box = filling->EditBox();
    ASSERT_TRUE(box && box->hasFocus());
    QTest::keyClicks(box, u"abc"_qs);
    QTest::keyClick(box, Qt::Key_Tab);
    // One edit box serves the gaps in turn. Tab hands the same box to the next gap, so the pointer
    // taken after the click stays the one to type into.
    EXPECT_EQ(gaps[1]->frEditor->Control, box);
    EXPECT_TRUE(box->hasFocus());
    QTest::keyClicks(box, u"de"_qs);
    Shot(s, QStringLiteral("gap-typing"));
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(gaps[0]->frEditor->Control, box);
    // Moving back loads the first gap's text into the box again, while the second gap keeps what
    // was typed there.
    EXPECT_EQ(box->text(), u"abc"_qs);
    EXPECT_EQ(gaps[1]->frEditor->Text(), u"de"_qs);
    EXPECT_TRUE(other->text().isEmpty());
}

TEST_F(GrammarScreen, DoneFliesTheMarkIntoItsBadge)
{
    TKyGrammarFrm& s = Open(1);
    s.cmdExercisesClick();
    ASSERT_GT(s.ExerciseCount(), 0);
    s.cmdDoneClick();
    EXPECT_TRUE(ChildOf<TFxLabel>(s, "lbMark")->isVisible());
    // The clock is moved past the flight, and then the event loop runs briefly so that the
    // animation can see the new time and finish.
    TClock::Advance(600);
    QTest::qWait(20);
    EXPECT_FALSE(ChildOf<TFxLabel>(s, "lbMark")->isVisible());
    EXPECT_TRUE(Badge(s, 0)->HadResult());
    Shot(s, QStringLiteral("scored"));
    // Nothing was answered, so the mark is 0. The badge shows it in bold, between a pair of marks.
    EXPECT_EQ(ChildOf<TFxLabel>(*Badge(s, 0), "FResult")->Text(), QStringLiteral("~B") + GrammarMarkText(0) + QStringLiteral("~b"));
    TExerResultItem badge(nullptr);
    badge.SetResult(7.5f);
    // Marks show two decimals in the system's number format, so 7.5 reads 7.50 or 7,50 depending
    // on the machine.
    EXPECT_EQ(ChildOf<TFxLabel>(badge, "FResult")->Text(), QStringLiteral("~B") + QLocale::system().toString(7.5, 'f', 2) + QStringLiteral("~b"));
}

TEST_F(GrammarScreen, TheIndexExpandsCollapsesAndOpensAReference)
{
    TKyGrammarFrm& s = Open(1);
    s.ShowFindPage();
    TOrvListControl* list = ChildOf<TOrvListControl>(s, "ListFind");
    ASSERT_GT(list->Count(), 20);
    const int articles = list->Count();
    // Opening an article inserts its references below it, and opening it again takes them out.
    // Number tells the rows apart: 1 is a closed article, 2 an open one, 3 a reference and 4 the
    // last reference of the group.
    s.OpenFindRow(0);
    EXPECT_EQ(list->GetListItem(0)->Number, 2);
    EXPECT_EQ(list->Count(), articles + 3);
    EXPECT_EQ(list->GetListItem(1)->Number, 3);
    EXPECT_EQ(list->GetListItem(3)->Number, 4);
    // The third row refers to 1C, packed as 1 + 67 * 65536.
    EXPECT_EQ(list->GetListItem(3)->Data, 1 | ('C' << 16));
    Shot(s, QStringLiteral("index"));
    s.OpenFindRow(0);
    EXPECT_EQ(list->Count(), articles);
    EXPECT_EQ(list->GetListItem(0)->Number, 1);
    s.OpenFindRow(0);
    // With the article open, row 2 is its second reference. It leads back to the document page,
    // and the one mark shows that a part was opened and not just the unit.
    s.OpenFindRow(2);
    EXPECT_EQ(s.CurrentUnit, 1);
    EXPECT_TRUE(ChildOf<QWidget>(s, "layoutDoc")->isVisible());
    EXPECT_FALSE(ChildOf<QWidget>(s, "layoutFind")->isVisible());
    EXPECT_EQ(ChildOf<TDocumentView>(s, "Doc")->Marks().Count(), 1);
    // Escape leaves the document page showing.
    s.ShowFindPage();
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(ChildOf<QWidget>(s, "layoutDoc")->isVisible());
}

// The screen driven by clicks and keys on its named parts, as a learner does.
TEST_F(GrammarScreen, ItsButtonsAndTheIndexAnswerClicksAndKeys)
{
    // At this width the contents panel is docked, so it does not cover the parts to be clicked.
    TKyGrammarFrm& s = Open(3, QSize(1347, 700));
    ASSERT_TRUE(ShowAndActivate(&s));
    QWidget* docPage = ChildOf<QWidget>(s, "layoutDoc");
    QWidget* exerPage = ChildOf<QWidget>(s, "layoutExers");
    QWidget* findPage = ChildOf<QWidget>(s, "layoutFind");

    Click(ChildOf<TDexButton>(s, "cmdExercises"));
    EXPECT_TRUE(exerPage->isVisible());
    EXPECT_FALSE(docPage->isVisible());
    ASSERT_EQ(s.ExerciseCount(), 6);
    // Under manual time the next click would otherwise fall at the same instant as the last one.
    TClock::Advance(1000);
    Click(ExerButton(s, 1));
    EXPECT_EQ(s.CurrentExer, 1);
    EXPECT_FALSE(ExerButton(s, 1)->isEnabled());
    EXPECT_TRUE(ExerButton(s, 0)->isEnabled());
    Click(ChildOf<TDexButton>(s, "cmdHelp"));
    QWidget* help = ChildOf<QWidget>(s, "CalloutHelpExers");
    EXPECT_TRUE(help->isVisible()) << "the exercises' help";
    {
        // Each hint on a line of its own: the short first one leaves the right of its line bare.
        const QImage drawn = help->grab().toImage();
        const QColor fill(0xFC, 0xF9, 0xD8);
        // Looks down from 18 for the first row with ink, stopping at the callout's bottom. That
        // row is the top of the first hint.
        int top = 18;
        while (top < help->height() && InkIn(drawn, QRect(14, top, 392, 1), fill) == 0)
            ++top;
        EXPECT_GT(InkIn(drawn, QRect(14, top, 120, 12), fill), 0);
        // From x 264 to 404 the band is bare. Had the hints been run together, the next one would
        // go on here.
        EXPECT_EQ(InkIn(drawn, QRect(264, top, 140, 12), fill), 0);
    }
    Shot(s, QStringLiteral("clicked-help"));
    // The layer behind the callout covers the screen while help is open, and a click on it closes
    // the help.
    Click(ChildOf<QWidget>(s, "ltPopups"));
    EXPECT_FALSE(ChildOf<QWidget>(s, "ltPopups")->isVisible());
    TClock::Advance(1000);
    Click(ChildOf<TDexButton>(s, "cmdBackView"));
    EXPECT_TRUE(docPage->isVisible());
    EXPECT_FALSE(exerPage->isVisible());

    // The index: typing a topic selects its row, Escape goes back to the unit.
    TClock::Advance(1000);
    Click(ChildOf<TDexButton>(s, "cmdFind"));
    ASSERT_TRUE(findPage->isVisible());
    TOrvListControl* list = ChildOf<TOrvListControl>(s, "ListFind");
    ASSERT_GT(list->Count(), 3);
    // List rows carry format marks, and typed text has none, so they are stripped before the topic
    // is typed.
    const QString topic = StripFormatMarks(list->GetItem(3));
    TDibEdit* edit = ChildOf<TDibEdit>(s, "edArticle");
    TDexButton* goTo = ChildOf<TDexButton>(s, "cmdGoTo");
    // There is nothing to go to until typing has selected a row.
    EXPECT_FALSE(goTo->isEnabled());
    edit->setFocus();
    QTest::keyClicks(edit, topic);
    EXPECT_EQ(list->ItemIndex(), 3) << topic.toStdString();
    EXPECT_TRUE(goTo->isEnabled());
    Shot(s, QStringLiteral("clicked-index"));
    // Leaving by Escape must not open the selected topic: the unit is still 3.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(findPage->isVisible());
    EXPECT_TRUE(docPage->isVisible());
    EXPECT_EQ(s.CurrentUnit, 3);
}

TEST_F(GrammarScreen, TheContentsPanelDocksAbove1024SpareWidth)
{
    TKyGrammarFrm& s = Open(1, QSize(1347, 700));
    EXPECT_TRUE(s.SlidingList().Docked());
    EXPECT_FALSE(ChildOf<TDexButton>(s, "cmdShowList")->isVisible());
    // The docked panel takes 322, so 1347 leaves 1025 for the main part. One less leaves 1024,
    // which is not above the limit, and the panel undocks.
    EXPECT_EQ(ChildOf<QWidget>(s, "panMain")->x(), 322);
    Shot(s, QStringLiteral("docked"));
    s.resize(1346, 700);
    Shot(s, QStringLiteral("narrow"));
    EXPECT_FALSE(s.SlidingList().Docked());
    EXPECT_TRUE(ChildOf<TDexButton>(s, "cmdShowList")->isVisible());
    EXPECT_EQ(ChildOf<QWidget>(s, "panMain")->x(), 0);
    s.ShowUnitList();
    // The list slides in, so the clock is moved on and the event loop gets a moment before its
    // place is checked.
    TClock::Advance(300);
    QTest::qWait(20);
    EXPECT_EQ(ChildOf<QWidget>(s, "panList")->x(), 0);
    s.MainMenuHottrack(QStringLiteral("2"));
    EXPECT_TRUE(ChildOf<TTrackerControl>(s, "UnitsMenu")->isVisible());
    EXPECT_TRUE(ChildOf<TDexButton>(s, "cmdListBack")->isVisible());
    Shot(s, QStringLiteral("menu"));
    // A region that is no positive number, or past the menus, does nothing.
    s.MainMenuHottrack(QStringLiteral("9"));
    EXPECT_TRUE(ChildOf<TTrackerControl>(s, "UnitsMenu")->isVisible());
    s.UnitsMenuHottrack(QStringLiteral("0"));
    s.UnitsMenuHottrack(QStringLiteral("x"));
    EXPECT_EQ(s.CurrentUnit, 1);
    // Choosing a unit opens it and also slides the undocked list away, which again takes time.
    s.UnitsMenuHottrack(QStringLiteral("8"));
    EXPECT_EQ(s.CurrentUnit, 8);
    TClock::Advance(300);
    QTest::qWait(20);
    EXPECT_FALSE(ChildOf<QWidget>(s, "panList")->isVisible());
}

TEST_F(GrammarScreen, AMenuThatDoesNotReadSaysSoAndTheMainMenuStays)
{
    // The demo's menus again, that of the second group of units with another magic.
    std::vector<QByteArray> menus;
    {
        // The table object lives in a block of its own, so it is gone before the file it reads is
        // replaced.
        TODFObj demo;
        demo.SetFilename(QDir(QStringLiteral(DEMO_DATA)).filePath(QStringLiteral("GramMenu.oda")));
        demo.SetActive(true);
        ASSERT_TRUE(demo.Active());
        // Records count from 1 and the vector from 0, so record 3 ends up in menus[2].
        for (std::uint32_t r = 1; r <= demo.ODF()->Reccount(); ++r) {
            demo.ODF()->Go(r);
            std::uint32_t size = 0;
            menus.push_back(demo.ODF()->ReadFromMemo(u"Menu", size));
        }
    }
    ASSERT_GE(menus.size(), 3u);
    // The first record is the main menu and the groups follow, so index 2 belongs to group 2.
    // Changing its first byte breaks that menu and leaves the others readable.
    menus[2][0] = 'Z';
    const QString packed = QDir(Program.DataFolder()).filePath(QStringLiteral("GramMenu.oda"));
    // This removes the link. Creating the archive without that could write through it into the
    // demo data.
    ASSERT_TRUE(QFile::remove(packed));
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftMemo, u"Menu", 0, 0);
    structure->UpdatePosition();
    {
        // This block ends the table's life before the screen opens the archive made from it.
        auto t = TODFFile::CreateNew(QDir(Program.DataFolder()).filePath(QStringLiteral("GramMenu.odf")), std::move(structure));
        for (const QByteArray& menu : menus) {
            ASSERT_TRUE(t->AppendBlank());
            ASSERT_EQ(t->SaveToMemo(u"Menu", menu, msData), 0);
        }
        ASSERT_TRUE(t->Flush());
        ASSERT_TRUE(t->CreateArchive(packed));
    }

    TKyGrammarFrm& s = Open(1, QSize(1347, 700));
    ASSERT_TRUE(ChildOf<TTrackerControl>(s, "mainMenu")->isVisible());
    EXPECT_GT(ChildOf<TTrackerControl>(s, "mainMenu")->TrackerModel()->ItemCount(), 0) << "the main menu reads";
    s.MainMenuHottrack(QStringLiteral("2"));
    EXPECT_EQ(Messages, QStringList { QStringLiteral("Không mở được file cơ sở dữ liệu!") });
    // A menu that fails to read must not take the main menu's place, and no back button may
    // appear, as there is nothing to come back from.
    EXPECT_FALSE(ChildOf<TTrackerControl>(s, "UnitsMenu")->isVisible());
    EXPECT_TRUE(ChildOf<TTrackerControl>(s, "mainMenu")->isVisible());
    EXPECT_FALSE(ChildOf<TDexButton>(s, "cmdListBack")->isVisible());
    // Emptied so that the next check speaks for group 1 alone.
    Messages.clear();
    s.MainMenuHottrack(QStringLiteral("1"));
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_TRUE(ChildOf<TTrackerControl>(s, "UnitsMenu")->isVisible()) << "another group's menu still opens";
}

namespace {

class ABCGrammar : public ::testing::Test {
protected:
    void SetUp() override { TClock::UseManualTime(); }
    void TearDown() override
    {
        Screen.reset();
        TClock::UseRealTime();
    }
    // This screen is not shown here. Until a test shows it, isVisible is false for all its parts,
    // so tests ask isHidden or isVisibleTo to learn a part's own state.
    TKyABCGramFrm& Open(int key = -100)
    {
        if (key != -100)
            WriteConfigInt(Program.Config(), QStringLiteral("ABCGrammar"), key);
        Screen = std::make_unique<TKyABCGramFrm>(nullptr, Program.Context);
        // The procedure that takes the reply is kept, so a test can look at the screen while the
        // question is open and then answer it with a button of its choice.
        Screen->OnMessage = [this](const QString& text, int, TMsgDlgButtons, TCloseDialogProc proc) {
            Messages << text;
            Answer = std::move(proc);
        };
        Screen->resize(1000, 700);
        return *Screen;
    }
    QString Sents() const { return QDir(Program.DataFolder()).filePath(QStringLiteral("ABCSents.oda")); }

    TGrammarProgram Program;
    std::unique_ptr<TKyABCGramFrm> Screen;
    QStringList Messages;
    TCloseDialogProc Answer;
};

} // namespace

TEST_F(ABCGrammar, TheKeptLessonOpensClampedWithItsVocabularyButton)
{
    // The -100 case has to come first: it writes no setting, and the later ones leave theirs in
    // the file.
    struct Case {
        int key;
        int record;
    } cases[] = { { -100, 1 }, { 0, 1 }, { 61, 60 }, { 3, 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TKyABCGramFrm& s = Open(c.key);
        // The demo has six lessons: 60 opens nothing.
        EXPECT_EQ(s.CurrentRecord, c.record == 60 ? 0 : c.record);
        if (c.record == 1) {
            EXPECT_TRUE(ChildOf<TFxLabel>(s, "lbLesTitle")->Text().startsWith(QStringLiteral("~C0076B8~BLESSON 1:~B")));
            EXPECT_FALSE(ChildOf<TDexButton>(s, "cmdVoc")->isHidden());
        }
        // Lesson 3 has no vocabulary, so its button is hidden, unlike that of lesson 1.
        if (c.record == 3)
            EXPECT_TRUE(ChildOf<TDexButton>(s, "cmdVoc")->isHidden());
        Screen.reset();
    }
}

TEST_F(ABCGrammar, TheLessonMenuAndTheVocabularyPage)
{
    TKyABCGramFrm& s = Open(1);
    s.show();
    ASSERT_NE(ChildOf<TTrackerControl>(s, "Units")->GetItem(0), nullptr);
    s.LessonMenuHottrack(QStringLiteral("2"));
    EXPECT_EQ(s.CurrentRecord, 2);
    s.LessonMenuHottrack(QStringLiteral("-1"));
    EXPECT_EQ(s.CurrentRecord, 2);

    std::function<void()> close;
    int lesson = 0;
    // The screen opens its vocabulary page through this entry of the context. The function set
    // here notes the lesson and the closing callback and returns a bare widget, so the test needs
    // no real page. The captured locals outlive the calls made in this test.
    Program.Context.Entry<TABCVocabularyHost>().Open = [&](QWidget* owner, TODFObj* lessons, TODFObj*, int l, std::function<void()> onClose) {
        lesson = l;
        close = std::move(onClose);
        EXPECT_TRUE(lessons->Active());
        return new QWidget(owner);
    };
    // The click shows the loading panel and starts a timer, and the page itself comes when that
    // fires. Moving the clock by 150 makes it due, and WaitUntil lets the event loop run it.
    s.cmdVocClick();
    EXPECT_TRUE(ChildOf<QWidget>(s, "panLoading")->isVisible());
    EXPECT_FALSE(ChildOf<QWidget>(s, "panMain")->isVisible());
    EXPECT_TRUE(s.WaitingTimerObject()->Enabled());
    TClock::Advance(150);
    ASSERT_TRUE(WaitUntil([&] { return s.VocabularyShown(); }, 3000));
    EXPECT_EQ(lesson, 2);
    EXPECT_FALSE(ChildOf<QWidget>(s, "panLoading")->isVisible());
    // The page reports its end through the callback, which has to bring the main panel back.
    close();
    EXPECT_TRUE(ChildOf<QWidget>(s, "panMain")->isVisible());
    EXPECT_FALSE(s.VocabularyShown());
}

TEST_F(ABCGrammar, WithoutSoundsTheReminderComesOnce)
{
    TKyABCGramFrm& s = Open(1);
    EXPECT_FALSE(ChildOf<TDexButton>(s, "cmdDownload")->isHidden());
    EXPECT_TRUE(ChildOf<TDexButton>(s, "cmdRemoveSounds")->isHidden());
    // Two sentences are asked for without sounds, but the reminder is shown for the first alone.
    s.PlaySentence(1);
    s.PlaySentence(2);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QStringLiteral("Bạn hãy DOWNLOAD SOUNDS để nghe đọc từ hoặc câu này."));
    Shot(s, QStringLiteral("lesson"));
}

TEST_F(ABCGrammar, EveryExampleSentenceIsALinkThatRemindsThenPlays)
{
    TDiskSoundEngine engine;
    ASSERT_EQ(engine.Result, 0);
    TKyABCGramFrm& s = Open(1);
    ASSERT_TRUE(ShowAndActivate(&s));
    TDocumentView& doc = *ChildOf<TDocumentView>(s, "Doc");
    doc.grab();
    const THyperLinks& links = doc.EditorInfo()->Links();
    // The first lesson of the demo gives three sentences.
    ASSERT_EQ(links.Count(), 3);
    std::vector<QPoint> taps;
    for (int i = 0; i < links.Count(); ++i) {
        const THyperTextInfo& link = links.Items(i)->Info;
        // Sentence numbers in a lesson are consecutive, so the i-th link carries the first link's
        // number plus i.
        EXPECT_EQ(link.ikData, links.Items(0)->Info.ikData + i);
        // Three characters into the link is past its opening sign, so the tap lands on the
        // sentence.
        const QPoint at = PointOfChar(doc, link.ikStart + 3);
        ASSERT_NE(at, QPoint(-1, -1)) << "sentence " << i;
        taps.push_back(at);
    }
    // A tap moves the clock before the press, to set it apart from the previous tap, and again
    // after the release, so that an action put off by a short delay becomes due.
    const auto tap = [&](QPoint p) {
        TClock::Advance(1000);
        QTest::mousePress(&doc, Qt::LeftButton, {}, p);
        QTest::mouseRelease(&doc, Qt::LeftButton, {}, p);
        TClock::Advance(150);
    };
    // Before the download the first sentence clicked says why nothing plays.
    tap(taps[0]);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QStringLiteral("Bạn hãy DOWNLOAD SOUNDS để nghe đọc từ hoặc câu này."));
    Shot(s, QStringLiteral("sentence-links"));

    ASSERT_FALSE(QFileInfo::exists(Sents()));
    const QString zip = QDir(Program.DataFolder()).filePath(QStringLiteral("ABCSents.zip"));
    // A copy is unpacked because UnzipSentenceSounds deletes the archive it is given.
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(DEMO_SERVER)).filePath(QStringLiteral("ABCSents.zip")), zip));
    ASSERT_TRUE(UnzipSentenceSounds(zip, Program.DataFolder()));
    std::set<qint64> recordings;
    // The screen has not been told about the new table, so the next tap has to find and open it.
    for (const QPoint& p : taps) {
        tap(p);
        EXPECT_TRUE(s.SoundPlayer()->Playing());
        // The position tells recordings apart. Put in a set, equal positions would fall together
        // and leave fewer entries than taps.
        recordings.insert(s.SoundPlayer()->OrgPos());
    }
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_EQ(recordings.size(), taps.size()) << "each sentence plays its own recording";

    // Every lesson of the generated table: a link per sentence, numbered on from the lesson before.
    int next = links.Items(0)->Info.ikData;
    for (int r = 1; r <= 6; ++r) {
        SCOPED_TRACE(r);
        s.LoadLesson(r);
        const THyperLinks& all = doc.EditorInfo()->Links();
        const QString text = doc.GetText(0, doc.GetTextLength());
        ASSERT_GE(all.Count(), 2);
        EXPECT_EQ(all.Count(), text.count(u'▶'));
        for (int i = 0; i < all.Count(); ++i) {
            // next is not reset between lessons. Lesson 1 has three sentences, so lesson 2 has to
            // begin at the first number plus 3. A gap or a repeated number would play the wrong
            // recording.
            EXPECT_EQ(all.Items(i)->Info.ikData, next++);
            EXPECT_TRUE(text.mid(all.Items(i)->Info.ikStart).startsWith(u'▶'));
        }
    }
}

TEST(ABCGrammarArchive, OnlyTheSentenceTableIsUnpacked)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Data"));
    QDir().mkpath(folder);
    // The bytes come from another demo table, since in these cases the entry's name decides and
    // the content is not looked into.
    const QByteArray table = DemoFile("ABCGrams.oda");
    // The two flags differ: ok tells whether the archive could be read, table whether the sentence
    // table came out of it. An archive with other entries is read without error and yet yields no
    // file.
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> entries;
        bool ok;
        bool table;
    } cases[] = {
        { "the table", { { QStringLiteral("ABCSents.oda"), table } }, true, true },
        { "another name", { { QStringLiteral("Grammars.oda"), table } }, true, false },
        { "a path out", { { QStringLiteral("../Grammars.oda"), table } }, true, false },
        { "in a folder", { { QStringLiteral("x/ABCSents.oda"), table } }, true, false },
        { "empty", {}, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QDir(folder).filePath(QStringLiteral("ABCSents.oda")));
        const QString archive = QDir(folder).filePath(QStringLiteral("ABCSents.zip"));
        // For the empty case ZipOf leaves no file at all, so the unpacking meets a missing
        // archive.
        ZipOf(c.entries, archive);
        EXPECT_EQ(UnzipSentenceSounds(archive, folder), c.ok);
        EXPECT_EQ(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("ABCSents.oda"))), c.table);
        // The archive is gone whatever it held, and nothing else may have been written inside or
        // outside the folder.
        EXPECT_FALSE(QFileInfo::exists(archive));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Grammars.oda"))));
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Grammars.oda"))));
    }
    const QString junk = QDir(folder).filePath(QStringLiteral("ABCSents.zip"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a zip");
    f.close();
    EXPECT_FALSE(UnzipSentenceSounds(junk, folder));
}

TEST_F(ABCGrammar, ALoopbackDownloadEndsInRemoveSoundsAndRemovalAsksFirst)
{
    TContentServer server;
    QFile zip(QDir(QStringLiteral(DEMO_SERVER)).filePath(QStringLiteral("ABCSents.zip")));
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    server.Put("ABCSents.zip", zip.readAll());
    TKyABCGramFrm& s = Open(1);
    s.cmdDownloadClick();
    // Waiting for the start comes first: a wait for the end alone would be met at once if the
    // download had not yet begun.
    ASSERT_TRUE(WaitUntil([&] { return s.Downloading(); }));
    ASSERT_TRUE(WaitUntil([&] { return !s.Downloading(); }));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    EXPECT_FALSE(ChildOf<TDexButton>(s, "cmdRemoveSounds")->isHidden());
    EXPECT_TRUE(ChildOf<TDexButton>(s, "cmdDownload")->isHidden());
    EXPECT_TRUE(s.SoundsOpen());
    EXPECT_FALSE(QFileInfo::exists(QDir(Program.DataFolder()).filePath(QStringLiteral("ABCSents.zip"))));
    s.PlaySentence(2);
    EXPECT_TRUE(Messages.isEmpty());

    // A second download while the table is open closes it before the new one replaces it.
    s.cmdDownloadClick();
    ASSERT_TRUE(WaitUntil([&] { return s.Downloading(); }));
    ASSERT_TRUE(WaitUntil([&] { return !s.Downloading(); }));
    // Two requests show that the second download went to the server again and did not settle for
    // the table already there.
    EXPECT_EQ(server.Gets("ABCSents.zip"), 2);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    EXPECT_TRUE(s.SoundsOpen());
    EXPECT_FALSE(ChildOf<TDexButton>(s, "cmdRemoveSounds")->isHidden());

    // NO keeps the table; YES closes and deletes it.
    s.cmdRemoveSoundsClick();
    // The question must have been asked before its reply can be given. Until then nothing is
    // removed.
    ASSERT_TRUE(Answer);
    Answer(mrNo);
    EXPECT_TRUE(QFileInfo::exists(Sents()));
    EXPECT_FALSE(ChildOf<TDexButton>(s, "cmdRemoveSounds")->isHidden());
    // The reply used above is spent, so the question is asked again and puts a new procedure in
    // Answer.
    s.cmdRemoveSoundsClick();
    Answer(mrYes);
    EXPECT_FALSE(QFileInfo::exists(Sents()));
    EXPECT_FALSE(ChildOf<TDexButton>(s, "cmdDownload")->isHidden());
}

TEST_F(ABCGrammar, AScreenFreedMidDownloadDropsItsArchive)
{
    TContentServer server;
    server.Put("ABCSents.zip", QByteArray(200000, 'z'));
    // The server holds its reply back, so the download is certain to be under way when the screen
    // is destroyed.
    server.FHold = true;
    TKyABCGramFrm& s = Open(1);
    s.cmdDownloadClick();
    ASSERT_TRUE(WaitUntil([&] { return s.Downloading(); }));
    EXPECT_TRUE(ChildOf<TDexButton>(s, "cmdDownload")->isHidden());
    EXPECT_TRUE(ChildOf<QWidget>(s, "ltDownload")->isVisibleTo(&s));
    // After this the reference s is dead, so the remaining checks look at the disk alone.
    Screen.reset();
    server.FHold = false;
    // The reply is released and given time to arrive. If anything still listened for it, the
    // archive would turn up in the folder.
    QTest::qWait(200);
    EXPECT_FALSE(QFileInfo::exists(QDir(Program.DataFolder()).filePath(QStringLiteral("ABCSents.zip"))));
}

// Both help callouts are outlined in their ink's brown, a line one unit wide inside the body.
TEST_F(GrammarScreen, TheHelpCalloutsHaveTheirBorder)
{
    TKyGrammarFrm& s = Open(3, QSize(1347, 700));
    ASSERT_TRUE(ShowAndActivate(&s));
    const QColor border(0x63, 0x4F, 0x13);
    const QColor fill(0xFC, 0xF9, 0xD8);
    // Allows small differences from blending, as the sum over the three channels. Border and fill
    // differ by 153 + 170 + 197 = 520, so a limit of 24 cannot take one for the other.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 24;
    };
    for (const char* name : { "CalloutHelp", "CalloutHelpExers" }) {
        SCOPED_TRACE(name);
        // The same help button opens a callout that depends on the page showing. So the first
        // callout is closed by a click on its layer and the exercises page opened, with time
        // passing between the clicks.
        if (QByteArray(name) == "CalloutHelpExers") {
            Click(ChildOf<QWidget>(s, "ltPopups"));
            TClock::Advance(1000);
            Click(ChildOf<TDexButton>(s, "cmdExercises"));
            TClock::Advance(1000);
        }
        Click(ChildOf<TDexButton>(s, "cmdHelp"));
        QWidget* help = ChildOf<QWidget>(s, name);
        ASSERT_TRUE(help->isVisible());
        const QImage drawn = help->grab().toImage();
        const double w = help->width();
        const double h = help->height();
        const double mid = (11 + w) / 2; // the body starts after the pointer on the left
        // Both device pixels of the line at scale 2 (a quarter and three quarters in).
        for (double d : { 0.25, 0.75 }) {
            // Top, bottom and right are probed at their middles, away from the corners. The left
            // side is left out, as the pointer stands there.
            EXPECT_TRUE(near(LogicalPixel(drawn, mid, d), border)) << "top " << d;
            EXPECT_TRUE(near(LogicalPixel(drawn, mid, h - d), border)) << "bottom " << d;
            EXPECT_TRUE(near(LogicalPixel(drawn, w - d, h / 2), border)) << "right " << d;
        }
        // One and a half units in is the middle of the second unit, which has to be fill already.
        EXPECT_TRUE(near(LogicalPixel(drawn, mid, 1.5), fill)) << "the line is one unit wide";
        EXPECT_TRUE(near(LogicalPixel(drawn, w - 1.5, h / 2), fill));
    }
}
