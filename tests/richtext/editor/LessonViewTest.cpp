// The demo grammar units as a person sees them: each unit of the generated grammar table shown
// in a document view window, scrolled by its scroll bar, saved through KY_TEST_SHOTS at the
// run's scale.
#include "GrammarLessons.h"
#include "SymbolTable.h"
#include "EditorTestSupport.h"

#include "controls/SelectionControl.h"
#include "equations/SymbolObject.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "platform/ui/Clock.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "richtext/engine/EditorProcessor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using editor_test::CountNear;

QString ShotName(const char* name, int record)
{
    return QStringLiteral("%1-%2-x%3").arg(QLatin1StringView(name)).arg(record).arg(ExpectedScale());
}

QString TextOf(TDocumentView& view)
{
    return QString(reinterpret_cast<const QChar*>(view.TextBuffer()), view.TextLength());
}

// The grammar table and the symbol table that bullets take their glyph from, made once.
class LessonShots : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Dir = new QTemporaryDir;
        QString error;
        QStringList made;
        ASSERT_TRUE(WriteSymbolTable(QStringLiteral(CONTENT_DIR), Dir->path(), made, error)) << qPrintable(error);
        SetSymbolTableFolder(Dir->path());
        auto table = TODFFile::CreateNew(Dir->filePath(QStringLiteral("Grammars.odf")), GrammarTableFields());
        ASSERT_EQ(table->State(), 0);
        ASSERT_TRUE(FillGrammarTable(*table));
        ASSERT_TRUE(table->Flush());
    }
    static void TearDownTestSuite()
    {
        SetSymbolTableFolder(QString());
        delete Dir;
        Dir = nullptr;
    }
    void SetUp() override
    {
        FTable.SetFilename(Dir->filePath(QStringLiteral("Grammars.odf")));
        FTable.SetActive(true);
        ASSERT_TRUE(FTable.Active());
    }

    static QTemporaryDir* Dir;
    TODFObj FTable;
};

QTemporaryDir* LessonShots::Dir = nullptr;

} // namespace

TEST_F(LessonShots, EachUnitShowsItsLesson)
{
    // The first three units are the long ones, with a table and a picture.
    ASSERT_GE(FTable.ODF()->Reccount(), 3u);
    for (int record = 1; record <= 3; ++record) {
        SCOPED_TRACE(record);
        QWidget window;
        window.resize(600, 900);
        auto* view = new TDocumentView(&window);
        view->SetBounds(0, 0, 600, 900);
        ASSERT_TRUE(ShowAndActivate(&window));
        ASSERT_TRUE(LoadEditorFromMemo(&FTable, record, view, QStringLiteral("Content")));
        ASSERT_GT(view->TextLength(), 0);
        const QImage shot = window.grab().toImage();
        SaveShot(shot, ShotName("lesson", record));

        // The heading's navy text on its shading, centred in the first line.
        EXPECT_GT(CountNear(shot, QRect(150, 2, 300, 30), QColor(0x10, 0x30, 0x80)), 100);
        // Blue bullets left of the rules' text.
        EXPECT_GT(CountNear(shot, QRect(30, 200, 20, 150), QColor(0x20, 0x60, 0xC0)), 4);
        // The examples in red.
        EXPECT_GT(CountNear(shot, QRect(30, 300, 250, 300), QColor(0xC0, 0x20, 0x20)), 100);
        // The picture: a white card somewhere below the examples, centred.
        EXPECT_GT(CountNear(shot, QRect(200, 400, 200, 200), QColor(255, 255, 255), 6), 2000);
        EXPECT_EQ(FTable.ODF()->GetFb(u"UnitNum"), record);
    }
}

TEST_F(LessonShots, BriefLeavesTheTranslationsOut)
{
    TDocumentView full;
    TDocumentView brief;
    ASSERT_TRUE(LoadEditorFromMemo(&FTable, 1, &full, QStringLiteral("Content")));
    ASSERT_TRUE(LoadEditorFromMemo(&FTable, 1, &brief, QStringLiteral("Brief")));
    const QString translation = QString::fromUtf16(u"C\u00F4 \u1EA5y th\u1EE9c d\u1EADy");
    EXPECT_TRUE(TextOf(full).contains(translation));
    EXPECT_FALSE(TextOf(brief).contains(translation));
    EXPECT_TRUE(TextOf(brief).contains(QStringLiteral("She gets up at seven every day.")));
}

TEST_F(LessonShots, ScrollBarMovesIntoTheNextChunk)
{
    QWidget window;
    window.resize(420, 300);
    auto* view = new TDocumentView(&window);
    view->SetBounds(0, 0, 420, 300);
    ASSERT_TRUE(ShowAndActivate(&window));
    ASSERT_TRUE(LoadEditorFromMemo(&FTable, 3, view, QStringLiteral("Content")));
    ASSERT_GT(view->GetDocumentHeight(), 600);
    QScrollBar* bar = view->ScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), view->MaxVScroll());
    const QImage top = window.grab().toImage();
    ASSERT_NE(view->Chunks()[0]->Bitmap(), nullptr);
    EXPECT_EQ(view->Chunks()[1]->Bitmap(), nullptr);

    bar->setValue(350);
    EXPECT_EQ(view->Viewport().y(), 350);
    const QImage scrolled = window.grab().toImage();
    SaveShot(scrolled, ShotName("lesson-scrolled", 3));
    ASSERT_NE(view->Chunks()[1]->Bitmap(), nullptr);
    EXPECT_NE(top, scrolled);
    // The heading has gone up out of the window.
    EXPECT_EQ(CountNear(scrolled, QRect(100, 2, 200, 25), QColor(0x10, 0x30, 0x80)), 0);
}

TEST_F(LessonShots, ALessonAnswersTapsSelectionAndCopy)
{
    TClock::UseManualTime();
    QWidget window;
    window.resize(600, 900);
    auto* view = new TDocumentView(&window);
    view->SetBounds(0, 0, 600, 900);
    ASSERT_TRUE(ShowAndActivate(&window));
    ASSERT_TRUE(LoadEditorFromMemo(&FTable, 1, view, QStringLiteral("Content")));
    view->SetAutoShowSelectors(true);
    window.grab();
    // Somewhere in the rules' text: the first character a point finds below the heading.
    QPoint word;
    for (int y = 120; y < 500 && word.isNull(); y += 4)
        for (int x = 60; x < 400 && word.isNull(); x += 4)
            if (!view->WordAtPos(QPointF(x, y)).isEmpty())
                word = QPoint(x, y);
    ASSERT_FALSE(word.isNull());
    const QString expected = view->WordAtPos(word);

    QStringList taps;
    view->OnDocTap = [&](QObject*, const QPointF& p) { taps << view->WordAtPos(p); };
    QTest::mouseClick(view, Qt::LeftButton, {}, word);
    TClock::Advance(150);
    EXPECT_EQ(taps, QStringList { expected });

    TClock::Advance(1000);
    QTest::mouseDClick(view, Qt::LeftButton, {}, word);
    EXPECT_EQ(view->SelText(), expected);
    EXPECT_FALSE(view->StartSelector()->isHidden());
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    const QImage shot = window.grab().toImage();
    SaveShot(shot, ShotName("lesson-selected", 1));
    TClock::UseRealTime();
}
