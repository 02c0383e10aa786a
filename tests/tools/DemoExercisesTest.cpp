// Runs contentgen and plays its demo exercises on a form: the tracker's labelled street scene and
// the complex worksheet with an item of every kind.
#include "exercises/ComplexControl.h"
#include "exercises/ExerciseHolder.h"
#include "exercises/TrackerControl.h"

#include "ControlsTestSupport.h"
#include "ToolRunSupport.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An unreadable file gives an empty array, not an error, so it shows up in the caller's check of
// the data or of the load.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A view only: the bytes still belong to the array. A temporary array passed here lasts until the
// end of the full expression, which covers the SetDataBuffer call but nothing after it.
std::span<const std::byte> Bytes(const QByteArray& a) { return std::as_bytes(std::span(a.constData(), std::size_t(a.size()))); }

class DemoExercises : public ::testing::Test {
protected:
    // One run of the tool serves all the tests. The folder is stored before the run is checked, so
    // the teardown has it to delete even when the tool fails.
    static void SetUpTestSuite()
    {
        Dir = new QTemporaryDir;
        const TRun run = RunTool(QStringLiteral(CONTENTGEN_PATH), { QStringLiteral(CONTENT_DIR), Dir->path() }, 300000);
        ASSERT_EQ(run.Status, 0) << run.Err.constData();
    }
    static void TearDownTestSuite()
    {
        delete Dir;
        Dir = nullptr;
    }
    static QString File(const char* name) { return Dir->filePath(QStringLiteral("Exercises/") + QString::fromLatin1(name)); }

    static QTemporaryDir* Dir;
};

QTemporaryDir* DemoExercises::Dir = nullptr;

TEST_F(DemoExercises, TheTrackerShowsItsStreet)
{
    QWidget form;
    form.resize(320, 400);
    // The form owns the control and deletes it when it goes out of scope, so the test never does.
    auto* tracker = new TTrackerControl(&form);
    tracker->SetBounds(0, 0, 320, 400);
    tracker->AutoScale = true;
    tracker->TrackerModel()->SetUseExtentText(true);
    ASSERT_TRUE(ShowAndActivate(&form));
    ASSERT_TRUE(tracker->SetDataBuffer(Bytes(ReadAll(File("DemoTracker.trk")))));
    EXPECT_EQ(tracker->TrackerModel()->ItemCount(), 12);
    EXPECT_EQ(tracker->GetItem(0)->Text(), QStringLiteral("sun"));
    // The answer text ends in one backslash, which the literal has to write as two.
    EXPECT_EQ(tracker->GetItem(0)->Answers(), QStringLiteral("the sun\\"));
    // Hot regions and a selected item are set up before both pictures, which then differ by edit
    // mode.
    tracker->TrackerModel()->ShowHotRegion = true;
    tracker->SetSelText(QStringLiteral("house"));
    RenderAtScale(*tracker, QStringLiteral("demo-tracker"));
    tracker->SetEditMode(true);
    RenderAtScale(*tracker, QStringLiteral("demo-tracker-edit"));
    tracker->SetEditMode(false);
}

TEST_F(DemoExercises, TheWorksheetHasEveryKind)
{
    QWidget form;
    form.resize(420, 500);
    auto* sheet = new TExerciseComplex(&form);
    sheet->SetBounds(0, 0, 420, 500);
    sheet->SetAutoScale(true);
    // One strip of four 20 by 20 cells serves all three kinds of mark. The sheet gets a bare
    // pointer while this local keeps ownership.
    auto marks = CellImages({ QColor(250, 250, 250), QColor(0, 160, 0), QColor(0, 0, 200), QColor(220, 0, 0) }, 20, 20);
    sheet->SetBitmapCheck(marks.get());
    sheet->SetBitmapQA(marks.get());
    sheet->SetConnectBitmap(marks.get());
    ASSERT_TRUE(ShowAndActivate(&form));
    ASSERT_TRUE(sheet->SetDataBuffer(Bytes(ReadAll(File("DemoComplex.cpx")))));
    ASSERT_EQ(sheet->ItemCount(), 13);
    // Thirteen items have to cover eleven kinds, 0 to 10, so kinds may repeat and come in any
    // order; the whole sheet is searched for each one.
    for (int kind = 0; kind <= 10; ++kind) {
        bool found = false;
        for (int i = 0; i < sheet->ItemCount(); ++i)
            found = found || int(sheet->GetItem(i)->frStyle) == kind;
        EXPECT_TRUE(found) << "kind " << kind;
    }
    RenderAtScale(*sheet, QStringLiteral("demo-worksheet"));
    sheet->Answer();
    RenderAtScale(*sheet, QStringLiteral("demo-worksheet-answered"));
    // Moves the view down by 400 to picture the part of the sheet below the first screen, still in
    // its answered state.
    sheet->SetOrigin(QPointF(0, 400));
    RenderAtScale(*sheet, QStringLiteral("demo-worksheet-lower"));
    // The marks are declared after the form and so are destroyed before it; the sheet has to let
    // go of them while they still exist.
    sheet->SetBitmapCheck(nullptr);
    sheet->SetBitmapQA(nullptr);
    sheet->SetConnectBitmap(nullptr);
}

TEST_F(DemoExercises, EveryPackagePlaysInTheHolder)
{
    QWidget form;
    form.resize(480, 560);
    auto* holder = new TExerciseHolder(&form);
    holder->SetBounds(0, 0, 480, 560);
    auto marks = CellImages({ QColor(250, 250, 250), QColor(0, 160, 0), QColor(0, 0, 200), QColor(220, 0, 0) }, 20, 20);
    holder->BitmapCheck = marks.get();
    holder->BitmapQA = marks.get();
    holder->BitmapConnect = marks.get();
    holder->MaxRequestHeight = 120;
    ASSERT_TRUE(ShowAndActivate(&form));
    // Each file is paired with the style its item must report. The styles run from 1 to 10 without
    // a gap and also name the pictures, so no picture overwrites another.
    const struct {
        const char* file;
        int style;
    } packages[] = { { "Filling.exp", 1 }, { "MultipleChoice.exp", 2 }, { "Checker.exp", 3 }, { "Arranger.exp", 4 },
        { "Matcher.exp", 5 }, { "MultiCheck.exp", 6 }, { "Complex.exp", 7 }, { "Tracker.exp", 8 },
        { "Questioner.exp", 9 }, { "PictureMatcher.exp", 10 } };
    for (const auto& p : packages) {
        SCOPED_TRACE(p.file);
        QByteArray data = ReadAll(File(p.file));
        ASSERT_FALSE(data.isEmpty());
        // Nothing is cleared between packages, so each one is added to a holder that still has the
        // earlier ones, and the new item must be the one that shows.
        TExerciseItem* item = holder->AddExerciseEx(data);
        ASSERT_NE(item, nullptr) << holder->LastError().Text.toStdString();
        EXPECT_EQ(item->Style, p.style);
        EXPECT_TRUE(item->Exercise->isVisible());
        EXPECT_TRUE(holder->RequestPane()->isVisible()) << "every demo package has its request";
        EXPECT_GT(holder->RequestPane()->height(), 20);
        // Lets layout and paint events posted by the new item run before the picture is taken.
        QApplication::processEvents();
        RenderAtScale(*holder, QStringLiteral("demo-package-%1").arg(p.style));
    }
    holder->BitmapCheck = nullptr;
    holder->Clear();
}

} // namespace
