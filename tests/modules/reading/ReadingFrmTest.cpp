/*
 * Drives the reading screen and the library it opens from outside, through child controls found by
 * name, public click handlers and the screen's own getters. A test writes its book files and
 * settings first and then calls Open, because the screen picks its book and chapter from them as
 * it is built. The fixture switches the clock to manual time, so a test moves timed work on with
 * TClock::Advance, in milliseconds, often with processEvents beside it to deliver Qt's own events.
 * The audio fixture builds on the plain one and starts on a demo chapter that has a recording and
 * sentence marks. Settings are saved when a screen is destroyed, which is why the restart tests
 * drop the screen before they read or change them.
 */
#include "ReadingTestSupport.h"
#include "audio/SoundTestSupport.h"
#include "ChildOf.h"

#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "controls/TrackBar.h"
#include "controls/OrvListControl.h"
#include "foundation/ODFObj.h"
#include "modules/reading/BookLibFrm.h"
#include "modules/reading/BookPreviewFrm.h"
#include "modules/reading/ReadingFrm.h"
#include "modules/reading/ReadingVocabulary.h"
#include "platform/ui/Clock.h"
#include "richtext/view/DocumentView.h"
#include "shell/ConfigFile.h"
#include "shell/SoundPlayer.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Paragraphs enough for several pages of a view of the screen's size.
QStringList LongText(const QString& name, int paragraphs)
{
    // Each paragraph carries the name and its number from 1, so no two are alike. The name fills
    // %1 first and the number then takes the lowest marker left, %2; a name that held a marker of
    // its own would upset this.
    QStringList p;
    for (int i = 1; i <= paragraphs; ++i)
        p << QStringLiteral("%1, paragraph %2: the wind came over the hill and the lamps of the market were lit one by one "
                            "while the owl watched the road.")
                 .arg(name)
                 .arg(i);
    return p;
}

// Makes one chapter record with a title, a text stream and an empty third part. The code is the
// key the chapter list is sorted by; it need not be unique or follow the order of the records in
// the file.
TBookRecord Chapter(const QString& title, int code, const QStringList& text = { u"A short chapter."_qs })
{
    TBookRecord r { title, DocumentStream(text), {} };
    r.Code = code;
    return r;
}

// The members are destroyed in reverse order, so the screen, declared last, goes before the
// program and the sound engine it works with. Keep that order when adding fields.
struct Reader : ::testing::Test {
    TDiskSoundEngine Engine;
    TReadingProgram Program;
    std::unique_ptr<TKyReadingFrm> Screen;

    void SetUp() override
    {
        // A fatal failure here makes the test body be skipped, so no test runs without the engine.
        // Manual time is set before any screen exists.
        ASSERT_EQ(Engine.Result, 0);
        TClock::UseManualTime();
    }
    // The screen is destroyed while time is still manual. The reset does nothing if the test never
    // opened a screen or has already dropped it.
    void TearDown() override
    {
        Screen.reset();
        TClock::UseRealTime();
    }
    QString Config() const { return Program.Data->ConfigFilename; }
    // The new screen is built before the assignment destroys an earlier one. A test that reopens
    // must therefore call Screen.reset() first, or the old screen would save its settings after
    // the new one had read them. The final step of 10 ms runs what the screen has put off to just
    // after it is shown.
    void Open(QSize size = QSize(1280, 800))
    {
        Screen = std::make_unique<TKyReadingFrm>(nullptr, Program.Context);
        Screen->resize(size);
        Screen->show();
        TClock::Advance(10);
    }
    // Shows the demo's books in the test's books folder.
    void CopyDemoBooks()
    {
        // QFile::copy does not overwrite, so a second call in the same test would fail. The
        // assertion leaves just this helper, and the calling test goes on. Both folder names are
        // expected to end in a separator, as the file name is appended directly.
        for (const QString& name : QDir(DemoFolder() + QStringLiteral("Books")).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(DemoFolder() + QStringLiteral("Books/") + name, Program.Books() + name));
    }
    // Returns the rows as the list holds them, with the ~ marks and line breaks still in the text.
    QStringList Rows(TOrvListControl* list) const
    {
        QStringList rows;
        for (int i = 0; i < list->Count(); ++i)
            rows << list->GetItem(i);
        return rows;
    }
    // Pixels of a row on the grabbed list unlike the row's right end: its text drawn.
    static int RowInk(TOrvListControl* list, int i)
    {
        const QImage shot = list->grab().toImage();
        // The row is cut to the visible part of the list. A row scrolled out of sight, or with
        // less than 4 pixels showing, counts as no ink, so a test that expects drawn text fails
        // instead of sampling outside the picture.
        const QRect r = list->GetItemRect(i).toRect() & list->rect();
        if (r.height() < 4)
            return 0;
        // The background colour is taken 2 pixels in from the right end, at half the row's height,
        // and the last 4 columns are left out of the count. A text long enough to reach that point
        // would spoil the sample.
        return InkIn(shot, r.adjusted(0, 0, -4, 0), LogicalPixel(shot, r.right() - 2, r.center().y()));
    }
    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    void Shot(const QString& name) const
    {
        SaveShot(Screen->grab().toImage(), QStringLiteral("reader-%1-%2x").arg(name).arg(ExpectedScale()));
    }
};

TEST_F(Reader, ChaptersAreListedByCodeWithLabelsOnTheirOwnLine)
{
    // The file order differs from the code order on purpose of the check: the records are Tales 1,
    // Part 3 2, Foreword 3, Part 1 4 and Part 2 5. Sorted by codes 1, 10, 10 and 30 the rows
    // become Foreword, the two parts with code 10, then Part 3. The title record is not listed.
    ASSERT_TRUE(WriteBook(Program.Books() + u"Tales.oda"_qs, BookFieldList(),
        { { u"Tales"_qs, JpegOf(QSize(60, 90), Qt::darkCyan), {} }, Chapter(u"Part 3: The Well"_qs, 30),
            Chapter(u"Foreword"_qs, 1), Chapter(u"Part 1 :   The Road  "_qs, 10), Chapter(u"Part 2: The Hill"_qs, 10) }));
    Open();
    TOrvListControl* list = ChildOf<TOrvListControl>(*Screen, "ListChapters");
    ASSERT_EQ(list->Count(), 4);
    EXPECT_EQ(list->GetItem(0), u"Foreword"_qs);
    // The title is split at its colon into a marked label and a second line. The text after the
    // colon is trimmed, while the label keeps its own spaces, so "Part 1 :   The Road  " gives the
    // label "Part 1 " and the line "The Road".
    EXPECT_EQ(list->GetItem(3), u"~MPart 3~m\r\nThe Well"_qs);
    // Equal codes are both listed, in either order.
    const QStringList middle { list->GetItem(1), list->GetItem(2) };
    EXPECT_TRUE(middle.contains(u"~MPart 1 ~m\r\nThe Road"_qs)) << qPrintable(middle.join(u'|'));
    EXPECT_TRUE(middle.contains(u"~MPart 2~m\r\nThe Hill"_qs));
    // The row's data is the record number, counted from 1 with the title record included, so
    // Foreword in row 0 has 3. Row numbers such as CurrentIndex count from 0; the two must not be
    // mixed.
    EXPECT_EQ(list->GetItemData(0), 3);
    EXPECT_EQ(Screen->Record(), 3);
    EXPECT_EQ(Screen->CurrentIndex(), 0);
    EXPECT_EQ(ChildOf<TFxLabel>(*Screen, "lbBookName")->Text(), u"~BTALES"_qs);
    EXPECT_EQ(ChildOf<QLabel>(*Screen, "lbRightHeader")->text(), u"FOREWORD"_qs);
    EXPECT_TRUE(ChildOf<QWidget>(*Screen, "layoutSound")->isHidden());
}

TEST_F(Reader, ABookWithoutChaptersShowsAnEmptyView)
{
    // The book has its title record and nothing else. It still opens and stays active; record 0
    // and row -1 are the values for no chapter, as real records start at 1 and rows at 0.
    ASSERT_TRUE(WriteBook(Program.Books() + u"Empty.oda"_qs, BookFieldList(true), { { u"Empty"_qs, {}, {} } }));
    Open();
    EXPECT_TRUE(Screen->Book().Active());
    EXPECT_EQ(ChildOf<TOrvListControl>(*Screen, "ListChapters")->Count(), 0);
    EXPECT_EQ(ChildOf<TOrvListControl>(*Screen, "ListChapters")->ItemIndex(), -1);
    EXPECT_EQ(Screen->Record(), 0);
    EXPECT_EQ(ViewText(*ChildOf<TDocumentView>(*Screen, "docRead")).trimmed(), QString());
    EXPECT_TRUE(ChildOf<QWidget>(*Screen, "layoutSound")->isHidden());
}

TEST_F(Reader, PagesTurnAcrossChapters)
{
    ASSERT_TRUE(WriteBook(Program.Books() + u"Long.oda"_qs, BookFieldList(),
        { { u"Long"_qs, {}, {} }, Chapter(u"One"_qs, 1, LongText(u"One"_qs, 30)), Chapter(u"Two"_qs, 2, LongText(u"Two"_qs, 30)) }));
    Open();
    TDocumentView* view = ChildOf<TDocumentView>(*Screen, "docRead");
    ASSERT_TRUE(Screen->MultiPage());
    const int pages = view->GetPageCount();
    ASSERT_GE(pages, 2);
    EXPECT_EQ(view->CurrentPage(), 1);
    EXPECT_FALSE(ChildOf<TDexButton>(*Screen, "cmdPagePrev")->isEnabled());
    // With two columns the view counts a spread as one page, while the footers count its two
    // sides. A chapter of 3 spreads therefore reads "1 / 6" on the left and "2 / 6 " on the right,
    // where the trailing space is part of the expected text.
    EXPECT_EQ(ChildOf<QLabel>(*Screen, "lbLeftFooter")->text(), QStringLiteral("1 / %1").arg(2 * pages));
    EXPECT_EQ(ChildOf<QLabel>(*Screen, "lbRightFooter")->text(), QStringLiteral("2 / %1 ").arg(2 * pages));
    // Pages count from 1, so pages - 1 clicks reach the last one: with 3 pages, i runs over 1 and
    // 2. The click after the loop is the one that must cross into the next chapter.
    for (int i = 1; i < pages; ++i)
        Screen->cmdPageNextClick();
    EXPECT_EQ(view->CurrentPage(), pages);
    Screen->cmdPageNextClick();
    EXPECT_EQ(Screen->ChapterTitle(), u"Two"_qs);
    EXPECT_EQ(view->CurrentPage(), 1);
    EXPECT_TRUE(ChildOf<TDexButton>(*Screen, "cmdPagePrev")->isEnabled());

    SCOPED_TRACE("back from page 1 to the last page of the chapter before");
    Screen->cmdPagePrevClick();
    EXPECT_EQ(Screen->ChapterTitle(), u"One"_qs);
    EXPECT_EQ(view->CurrentPage(), view->GetPageCount());
    Shot(u"two-pages"_qs);

    SCOPED_TRACE("the last page of the last chapter");
    ChildOf<TOrvListControl>(*Screen, "ListChapters")->SetItemIndex(1);
    // OpenChapter takes the row, counted from 0, so 1 is the chapter Two. SetPageIndex counts from
    // 1 like CurrentPage, so the page count itself is the last page.
    Screen->OpenChapter(1);
    view->SetPageIndex(view->GetPageCount());
    EXPECT_FALSE(ChildOf<TDexButton>(*Screen, "cmdPageNext")->isEnabled());
    // The view asking past its last page does nothing more.
    Screen->cmdPageNextClick();
    EXPECT_EQ(Screen->ChapterTitle(), u"Two"_qs);
}

TEST_F(Reader, NextAndPreviousPageOpenTheNeighbouringChapterAndMarkIt)
{
    ASSERT_TRUE(WriteBook(Program.Books() + u"Three.oda"_qs, BookFieldList(),
        { { u"Three"_qs, {}, {} }, Chapter(u"One"_qs, 1), Chapter(u"Two"_qs, 2), Chapter(u"Three"_qs, 3) }));
    Open();
    ASSERT_EQ(Screen->ChapterTitle(), u"One"_qs);
    // The steps are one walk, not separate cases: each starts where the one before ended, from One
    // to Two, Three, Two and back to One. The chapters are short enough for a single page, so each
    // click changes the chapter.
    const struct {
        TDexButton* Button;
        QString Title;
        int Row;
    } steps[] = { { ChildOf<TDexButton>(*Screen, "cmdPageNext"), u"Two"_qs, 1 }, { ChildOf<TDexButton>(*Screen, "cmdPageNext"), u"Three"_qs, 2 },
        { ChildOf<TDexButton>(*Screen, "cmdPagePrev"), u"Two"_qs, 1 }, { ChildOf<TDexButton>(*Screen, "cmdPagePrev"), u"One"_qs, 0 } };
    for (const auto& step : steps) {
        SCOPED_TRACE(qPrintable(step.Title));
        Click(step.Button);
        EXPECT_EQ(Screen->ChapterTitle(), step.Title);
        // The running head shows the title in upper case, while ChapterTitle keeps the letters of
        // the record. The list's marked row and the screen's own index are both checked, since
        // they are held apart and could drift.
        EXPECT_EQ(ChildOf<QLabel>(*Screen, "lbRightHeader")->text(), step.Title.toUpper());
        EXPECT_EQ(ChildOf<TOrvListControl>(*Screen, "ListChapters")->ItemIndex(), step.Row);
        EXPECT_EQ(Screen->CurrentIndex(), step.Row);
    }
}

TEST_F(Reader, ABlankFacingPageHasNoRunningHead)
{
    ASSERT_TRUE(WriteBook(Program.Books() + u"Mixed.oda"_qs, BookFieldList(),
        { { u"Mixed"_qs, {}, {} }, Chapter(u"Short"_qs, 1), Chapter(u"Long"_qs, 2, LongText(u"Long"_qs, 30)) }));
    Open();
    ASSERT_TRUE(Screen->MultiPage());
    ASSERT_EQ(Screen->ChapterTitle(), u"Short"_qs);
    EXPECT_TRUE(ChildOf<QLabel>(*Screen, "lbLeftHeader")->isVisible());
    EXPECT_FALSE(ChildOf<QLabel>(*Screen, "lbRightHeader")->isVisible()) << "the short chapter ends on the left page";
    const QImage shot = Screen->grab().toImage();
    // geometry() is relative to the label's parent, so the rectangle is moved by the parent's
    // origin on the screen before it is used on the screen's picture.
    const QRect head = ChildOf<QLabel>(*Screen, "lbRightHeader")->geometry().translated(ChildOf<QLabel>(*Screen, "lbRightHeader")->parentWidget()->mapTo(Screen.get(), QPoint()));
    // Besides the visible flag, the picture itself is checked: where the head would stand, fewer
    // than 5 pixels may differ from the ground, sampled 2 pixels inside the corner.
    EXPECT_LT(InkIn(shot, head, LogicalPixel(shot, head.left() + 2, head.top() + 2)), 5);
    Shot(u"short-chapter"_qs);
    // A chapter that fills both pages heads both; the head follows the pages back to the short one.
    Click(ChildOf<TDexButton>(*Screen, "cmdPageNext"));
    ASSERT_EQ(Screen->ChapterTitle(), u"Long"_qs);
    EXPECT_TRUE(ChildOf<QLabel>(*Screen, "lbRightHeader")->isVisible());
    Click(ChildOf<TDexButton>(*Screen, "cmdPagePrev"));
    ASSERT_EQ(Screen->ChapterTitle(), u"Short"_qs);
    EXPECT_FALSE(ChildOf<QLabel>(*Screen, "lbRightHeader")->isVisible());
    // One page is always headed.
    Screen->resize(800, 800);
    // The resize reaches the nested layouts through queued events, so they are delivered before
    // the page mode is read.
    QCoreApplication::processEvents();
    ASSERT_FALSE(Screen->MultiPage());
    EXPECT_TRUE(ChildOf<QLabel>(*Screen, "lbRightHeader")->isVisible());
}

TEST_F(Reader, TheBooksBannerOpensTheLibraryWhoseStripStartsWithTheBooks)
{
    ASSERT_TRUE(WriteSimpleBook(Program.Books() + u"Owl.oda"_qs, u"The Owl"_qs));
    Open();
    // The library is made when it is first asked for, so the getter returns null until then.
    ASSERT_FALSE(Screen->BookLibrary());
    ASSERT_TRUE(ChildOf<TDexPicture>(*Screen, "picTitle")->isVisible());
    Click(ChildOf<TDexPicture>(*Screen, "picTitle"));
    TKyBookLibFrm* library = Screen->BookLibrary();
    ASSERT_TRUE(library);
    EXPECT_TRUE(library->isVisible());
    EXPECT_FALSE(ChildOf<QWidget>(*Screen, "layoutMain")->isVisible());
    // Twenty steps of 10 ms give 200 ms in all. Short steps with the event loop between them let
    // timers that start one another, and the painting they cause, run in turn before the picture
    // is taken.
    for (int i = 0; i < 20; ++i) {
        TClock::Advance(10);
        QCoreApplication::processEvents();
    }
    const QImage shot = Screen->grab().toImage();
    SaveShot(shot, QStringLiteral("reader-banner-library-%1x").arg(ExpectedScale()));
    // The strip's side picture is its label on the strip's dark ground, not a pale tile that
    // passes for a book without a cover.
    const QRect side(ChildOf<TDexPicture>(*library, "picSide")->mapTo(Screen.get(), QPoint()), ChildOf<TDexPicture>(*library, "picSide")->size());
    ASSERT_GT(side.width(), 10);
    // Every second pixel in both directions is sampled. One with a lightness below 80 on Qt's
    // scale of 0 to 255 counts as dark, and more than half must be: 100 of 199 passes, 100 of 200
    // does not.
    int dark = 0, all = 0;
    for (int y = side.top(); y < side.bottom(); y += 2)
        for (int x = side.left(); x < side.right(); x += 2) {
            ++all;
            dark += LogicalPixel(shot, x, y).lightness() < 80;
        }
    EXPECT_GT(dark * 2, all);
    EXPECT_GT(InkIn(shot, side, LogicalPixel(shot, side.left() + 1, side.top() + 1)), 50) << "its caption";
}

TEST_F(Reader, NarrowOrPortraitShowsOnePage)
{
    ASSERT_TRUE(WriteSimpleBook(Program.Books() + u"Owl.oda"_qs, u"The owl"_qs));
    Open();
    struct Case {
        const char* name;
        QSize size;
        TScreenOrientation orientation;
        bool two;
    };
    // The reader is the screen less the list (docked above 1000) and the page's margins.
    const Case cases[] = {
        { "wide", { 1280, 800 }, soLandscape, true },
        { "reader 800 wide", { 800, 800 }, soLandscape, false },
        { "portrait", { 1280, 800 }, soPortrait, false },
        { "wide again", { 1280, 800 }, soLandscape, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen->resize(c.size);
        Screen->SetOrientation(c.orientation);
        QCoreApplication::processEvents();
        EXPECT_EQ(Screen->MultiPage(), c.two);
        EXPECT_EQ(ChildOf<TDocumentView>(*Screen, "docRead")->Columns(), c.two ? 2 : 1);
        EXPECT_EQ(ChildOf<QLabel>(*Screen, "lbLeftFooter")->isVisible(), c.two);
        EXPECT_TRUE(ChildOf<QLabel>(*Screen, "lbRightFooter")->isVisible());
        // With one page the left footer is hidden and the right one carries the count. A page is
        // then a single side, so the total is the view's page count without doubling.
        if (!c.two) {
            EXPECT_EQ(ChildOf<QLabel>(*Screen, "lbRightFooter")->text(), QStringLiteral("1 / %1").arg(ChildOf<TDocumentView>(*Screen, "docRead")->GetPageCount()));
        }
    }
    Screen->resize(800, 800);
    Shot(u"one-page"_qs);
}

TEST_F(Reader, TheLastBookReopensAtItsChapterAndFontSize)
{
    ASSERT_TRUE(WriteBook(Program.Books() + u"A.oda"_qs, BookFieldList(), { { u"A"_qs, {}, {} }, Chapter(u"A1"_qs, 1) }));
    ASSERT_TRUE(WriteBook(Program.Books() + u"B.oda"_qs, BookFieldList(),
        { { u"B"_qs, {}, {} }, Chapter(u"B1"_qs, 1), Chapter(u"B2"_qs, 2, LongText(u"B2"_qs, 20)) }));
    Open();
    EXPECT_EQ(QFileInfo(Screen->Book().Filename()).fileName(), u"A.oda"_qs) << "the first book of the folder";
    // The button of the font size in use is disabled, so a disabled opMedium means the medium size
    // is the one in force at first.
    EXPECT_FALSE(ChildOf<TDexButton>(*Screen, "opMedium")->isEnabled());
    // SetIsPressed sets the look of the button and the handler does the work, so the test calls
    // both, as a click would.
    ChildOf<TDexButton>(*Screen, "opLarge")->SetIsPressed(true);
    Screen->opLargeClick();
    Screen->OpenBook(Program.Books() + u"B.oda"_qs);
    ChildOf<TOrvListControl>(*Screen, "ListChapters")->SetItemIndex(1);
    Screen->OpenChapter(1);
    // Destroying the screen writes the book, the chapter row and the font size to the config file,
    // so the file is read after this line. The default of -9 below is a value no chapter row can
    // have, which shows a missing entry apart from a saved one.
    Screen.reset();
    EXPECT_EQ(ReadConfigString(Config(), u"ReadBook"_qs, {}), u"B.oda"_qs);
    EXPECT_EQ(ReadConfigInt(Config(), u"ReadChapter"_qs, -9), 1);
    EXPECT_EQ(ReadConfigString(Config(), u"ReadFontSize"_qs, {}), u"1"_qs);

    ASSERT_TRUE(WriteConfigInt(Config(), u"ReadIndex"_qs, 0));
    Open();
    EXPECT_EQ(Screen->ChapterTitle(), u"B2"_qs);
    // The stored font size is not the step itself: the large size is saved as "1" and comes back
    // as an increase of 2.
    EXPECT_EQ(Screen->FontIncreasement(), 2);
    EXPECT_TRUE(ChildOf<TDexButton>(*Screen, "opLarge")->IsPressed());
    EXPECT_FALSE(ChildOf<TDexButton>(*Screen, "opLarge")->isEnabled());
    EXPECT_TRUE(ChildOf<TDexButton>(*Screen, "opMedium")->isEnabled());

    struct Case {
        const char* name;
        QString book;
        int chapter;
        QString title;
    };
    // Book B has rows 0 and 1, so 7 and -1 both fall back to its first chapter, B1. A book that is
    // gone falls back to the first book in the folder, and so to A1.
    const Case cases[] = {
        { "a chapter out of range", u"B.oda"_qs, 7, u"B1"_qs },
        { "a negative chapter", u"B.oda"_qs, -1, u"B1"_qs },
        { "a missing book", u"Gone.oda"_qs, 0, u"A1"_qs },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old screen must go before the settings are written, since its destruction saves its
        // own book and chapter over them.
        Screen.reset();
        ASSERT_TRUE(WriteConfigString(Config(), u"ReadBook"_qs, c.book));
        ASSERT_TRUE(WriteConfigInt(Config(), u"ReadChapter"_qs, c.chapter));
        Open();
        EXPECT_EQ(Screen->ChapterTitle(), c.title);
    }
}

TEST_F(Reader, WithoutBooksTheLibraryOpensAndAsksTheServerAtOnce)
{
    Open();
    // isHidden reads the control's own flag. isVisible would also need each parent to be showing,
    // which is not so for controls of the reader while the library covers it.
    EXPECT_FALSE(ChildOf<QWidget>(*Screen, "panNoBook")->isHidden());
    EXPECT_TRUE(ChildOf<QWidget>(*Screen, "layoutReader")->isHidden());
    TKyBookLibFrm* library = Screen->BookLibrary();
    ASSERT_TRUE(library);
    EXPECT_TRUE(library->isVisible());
    EXPECT_EQ(library->DeviceBookCount(), 0);
    EXPECT_TRUE(library->ServerAsked());
    EXPECT_FALSE(ChildOf<TDexButton>(*library, "cmdBack")->isVisible()) << "nothing to go back to";
}

TEST_F(Reader, TheLibraryPrefersTheDeviceCopyAndRemovingTheOpenBookBlocksBack)
{
    ASSERT_TRUE(WriteSimpleBook(Program.Books() + u"Owl.oda"_qs, u"The Owl"_qs));
    ASSERT_TRUE(WriteSimpleBook(Program.Books() + u"Fox.oda"_qs, u"The Fox"_qs));
    Open();
    Screen->ShowLibrary();
    TKyBookLibFrm* library = Screen->BookLibrary();
    ASSERT_TRUE(library);
    ASSERT_EQ(library->DeviceBookCount(), 2);
    EXPECT_FALSE(library->ServerAsked()) << "the covers come first";
    EXPECT_TRUE(ChildOf<TDexButton>(*library, "cmdBack")->isEnabled());

    // This item stands for a book in the server's list, its fields parted by backslashes. The
    // title differs from the device's book in letter case, yet the preview must switch to the copy
    // on the device and offer reading, not a download.
    TReadingBookItem server(nullptr, Program.Context);
    server.SetServerInfo(u"THE OWL\\N\\Owl\\10 KB"_qs, 0, nullptr);
    library->ShowBookPreview(&server, true);
    ASSERT_TRUE(library->CurrentItem());
    EXPECT_EQ(QFileInfo(library->CurrentItem()->FileName()).fileName(), u"Owl.oda"_qs);
    EXPECT_TRUE(library->BookPreview()->isVisible());
    EXPECT_FALSE(ChildOf<TDexButton>(*library->BookPreview(), "cmdRead")->isHidden());
    EXPECT_TRUE(ChildOf<QWidget>(*library->BookPreview(), "layoutDownload")->isHidden());
    SaveShot(Screen->grab().toImage(), QStringLiteral("library-preview-%1x").arg(ExpectedScale()));

    SCOPED_TRACE("removing the book open in the reader");
    // The path is taken now because the book will be closed by the removal. It is put together
    // from the folder and the bare file name so that it compares equal to the path the strip's
    // items hold.
    const QString open = Program.Books() + QFileInfo(Screen->Book().Filename()).fileName();
    for (int i = 0; i < library->DeviceBookCount(); ++i) {
        if (CompareTextAscii(library->DeviceBook(i)->FileName(), open) == 0)
            library->ShowBookPreview(library->DeviceBook(i), false);
    }
    ASSERT_TRUE(library->CurrentItem());
    // Calls the handler the preview itself would call. One call has to delete the file, close the
    // book in the reader, block the way back and take the item off the strip, from 2 books to 1.
    library->BookPreview()->OnRemoveBook(library->BookPreview(), open);
    EXPECT_FALSE(QFileInfo::exists(open));
    EXPECT_FALSE(Screen->Book().Active());
    EXPECT_FALSE(ChildOf<TDexButton>(*library, "cmdBack")->isEnabled());
    EXPECT_EQ(library->DeviceBookCount(), 1);

    SCOPED_TRACE("a downloaded book joins the strip");
    ASSERT_TRUE(WriteSimpleBook(Program.Books() + u"Bee.oda"_qs, u"The Bee"_qs));
    TReadingBookItem* shown = nullptr;
    // The last argument is filled by the handler with the strip's new item, which the library also
    // makes current. The item belongs to the library, so the test does not free it.
    library->BookPreview()->OnDownloadDone(library->BookPreview(), Program.Books() + u"Bee.oda"_qs, shown);
    EXPECT_EQ(library->DeviceBookCount(), 2);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Title(), u"The Bee"_qs);
    EXPECT_EQ(library->CurrentItem(), shown);

    SCOPED_TRACE("reading the other book closes the library");
    library->ShowBookPreview(library->DeviceBook(0), false);
    library->BookPreview()->cmdReadClick();
    EXPECT_TRUE(Screen->Book().Active());
    EXPECT_FALSE(library->isVisible());
    // The library is hidden at once but destroyed later, when the clock and the event loop have
    // run. After this the local pointer library must not be used; the screen's getter returns
    // null.
    TClock::Advance(100);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Screen->BookLibrary());
    EXPECT_TRUE(ChildOf<QWidget>(*Screen, "layoutMain")->isVisible());
}

TEST_F(Reader, LibraryShots)
{
    CopyDemoBooks();
    Open();
    Screen->ShowLibrary();
    // Forty steps of 10 ms, 400 ms in all, let the covers come in and settle before the picture is
    // taken.
    for (int i = 0; i < 40; ++i) {
        TClock::Advance(10);
        QCoreApplication::processEvents();
    }
    SaveShot(Screen->grab().toImage(), QStringLiteral("library-%1x").arg(ExpectedScale()));
}

TEST_F(Reader, DamagedChaptersShowNothingAndNoSoundTools)
{
    // An audio book whose chapters have no recording, one of them a text that is no document.
    TBookRecord garbage { u"Broken"_qs, QByteArray("this is no document stream at all"), {} };
    garbage.Code = 1;
    ASSERT_TRUE(WriteBook(Program.Books() + u"Odd.oda"_qs, BookFieldList(true),
        { { u"Odd"_qs, {}, {} }, garbage, Chapter(u"Fine"_qs, 2) }));
    // The kind follows from the book's fields, not from its recordings, so this book counts as an
    // audio book although no chapter has sound. The sound tools must follow the chapter instead
    // and stay hidden.
    ASSERT_EQ(CheckBookFile(Program.Context, u"Odd.oda"_qs), AudioBook);
    Open();
    EXPECT_EQ(Screen->ChapterTitle(), u"Broken"_qs);
    EXPECT_EQ(ViewText(*ChildOf<TDocumentView>(*Screen, "docRead")).trimmed(), QString());
    EXPECT_TRUE(ChildOf<QWidget>(*Screen, "layoutSound")->isHidden());
    Screen->cmdPageNextClick();
    EXPECT_EQ(Screen->ChapterTitle(), u"Fine"_qs);
    EXPECT_TRUE(ViewText(*ChildOf<TDocumentView>(*Screen, "docRead")).contains(u"A short chapter."_qs));
    EXPECT_TRUE(ChildOf<QWidget>(*Screen, "layoutSound")->isHidden());
    EXPECT_EQ(Screen->Sentences().Count(), 0);
}

// The demo's audio book, opened on its first chapter with sound.
struct AudioReader : Reader {
    // The base set-up comes first, as it starts the manual clock. The settings have to be written
    // before Open, which is when the screen reads them; chapter 1 is the second row. At least 3
    // sentences are needed because the tests use numbers 0 to 2.
    void SetUp() override
    {
        Reader::SetUp();
        CopyDemoBooks();
        ASSERT_TRUE(WriteConfigString(Config(), u"ReadBook"_qs, u"MarketDay.oda"_qs));
        ASSERT_TRUE(WriteConfigInt(Config(), u"ReadChapter"_qs, 1));
        Open();
        ASSERT_EQ(CheckBookFile(Program.Context, u"MarketDay.oda"_qs), AudioBook);
        ASSERT_FALSE(ChildOf<QWidget>(*Screen, "layoutSound")->isHidden());
        ASSERT_GE(Screen->Sentences().Count(), 3);
    }
    // Returns a reference into the screen's own list. It ends with the screen, and i must be below
    // the count.
    const TWaveSentence& Sentence(int i) const { return *Screen->Sentences().Items(i); }
    // A view point over a word of sentence i.
    QPointF PointIn(int i) const
    {
        const TWaveSentence& s = Sentence(i);
        TDocumentView* view = ChildOf<TDocumentView>(*Screen, "docRead");
        // The page is laid out for hit tests as it is painted.
        Screen->grab();
        // Tries points in a grid, 8 pixels apart across and 6 down, until one falls on the
        // sentence. The first and last characters are left out, so a point on the border with a
        // neighbour is not taken: for a start of 10 and a length of 20, positions 11 to 28 are
        // accepted.
        for (int y = 4; y < view->height(); y += 6) {
            for (int x = 4; x < view->width(); x += 8) {
                // Starts at -1 for each point, so that a position from the point before cannot be
                // taken for this one.
                int index = -1;
                view->WordAtPos(QPointF(x, y), &index);
                if (index >= s.TextStart + 1 && index < s.TextStart + s.TextLen - 1)
                    return QPointF(x, y);
            }
        }
        // This failure is not fatal: the test is marked as failed but goes on with the point (0,
        // 0).
        ADD_FAILURE() << "no point over sentence " << i;
        return {};
    }
};

TEST_F(AudioReader, ASelectionOverTwoSentencesPlaysTheirUnion)
{
    TBassSoundPlayer* player = Screen->SoundPlayer();
    // The second argument is a length. With sentences that start at 0 and 40 the selection begins
    // at 1 and runs for 42 characters, to position 42. Neither sentence is selected whole, yet the
    // sound must run from the start of the first to the end of the second.
    ChildOf<TDocumentView>(*Screen, "docRead")->SetSelect(Sentence(0).TextStart + 1, Sentence(1).TextStart + 2 - Sentence(0).TextStart);
    Screen->cmdPlayClick();
    EXPECT_TRUE(player->Playing());
    EXPECT_EQ(player->StartPos(), Sentence(0).WaveStart);
    EXPECT_EQ(player->EndPos(), Sentence(1).WaveEnd);
    EXPECT_FALSE(ChildOf<TDexButton>(*Screen, "cmdPlay")->isEnabled());
    EXPECT_TRUE(ChildOf<TDexButton>(*Screen, "cmdStop")->isEnabled());
    Screen->cmdStopClick();
    EXPECT_FALSE(player->Playing());
    EXPECT_TRUE(ChildOf<TDexButton>(*Screen, "cmdPlay")->isEnabled());
    Shot(u"audio"_qs);
}

TEST_F(AudioReader, ATapPlaysItsSentenceAndATapOnThePlayingOneOnlyClearsTheLight)
{
    TBassSoundPlayer* player = Screen->SoundPlayer();
    const QPointF second = PointIn(1);
    Screen->docReadTap(second);
    ASSERT_TRUE(player->Playing());
    EXPECT_EQ(player->StartPos(), Sentence(1).WaveStart);
    EXPECT_EQ(player->EndPos(), Sentence(1).WaveEnd);
    // The position events light the sentence being read.
    TDiskSoundEngine::Render(4410);
    TClock::Advance(100);
    EXPECT_EQ(Screen->CurrentSentence(), 1);
    // The highlight holds the first and last character, both included: a start of 40 and a length
    // of 25 give (40, 64). An empty QPoint, which is (0, 0), stands for no highlight.
    EXPECT_EQ(Screen->Highlight(), QPoint(Sentence(1).TextStart, Sentence(1).TextStart + Sentence(1).TextLen - 1));
    Shot(u"audio-lit"_qs);

    Screen->docReadTap(second);
    EXPECT_TRUE(player->Playing()) << "the sound goes on";
    EXPECT_EQ(Screen->Highlight(), QPoint());

    Screen->docReadTap(PointIn(2));
    EXPECT_TRUE(player->Playing());
    EXPECT_EQ(player->StartPos(), Sentence(2).WaveStart);
}

TEST_F(AudioReader, CtrlClickSpeaksTheWordAndPlaysNothing)
{
    int spoken = 0;
    // The handler is set after the screen was opened and must still be the one called. It counts
    // in a local variable, so it must not run once the test body has ended.
    Program.Context.OnClickSpeakWord = [&](TDocumentView&, const QPointF&) { ++spoken; };
    const QPointF at = PointIn(1);
    // The tap does not say which keys are held, so the mouse press with Ctrl before it has to be
    // remembered. The mark serves for one tap, as the plain tap below must play again.
    Screen->docReadMouseDown(Qt::LeftButton, true, at);
    Screen->docReadTap(at);
    EXPECT_EQ(spoken, 1);
    EXPECT_FALSE(Screen->SoundPlayer()->Playing());
    // The next plain tap plays again.
    Screen->docReadTap(at);
    EXPECT_TRUE(Screen->SoundPlayer()->Playing());
}

TEST_F(AudioReader, SlowPlayPausesFiveSecondsAndStopsAfterTheLastSentence)
{
    TBassSoundPlayer* player = Screen->SoundPlayer();
    const int count = Screen->Sentences().Count();
    // The slider is put just inside sentence 1. Slow play has to go back to that sentence's start,
    // so the loop begins at 1 and not 0.
    ChildOf<TTrackBar>(*Screen, "scMedia")->SetValue(Sentence(1).WaveStart + 1);
    Screen->cmdSlowPlayClick();
    ASSERT_TRUE(Screen->SlowPlaying());
    for (int i = 1; i < count; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(player->Playing());
        EXPECT_EQ(player->StartPos(), Sentence(i).WaveStart);
        EXPECT_EQ(Screen->Highlight().x(), Sentence(i).TextStart);
        EXPECT_FALSE(ChildOf<TDexButton>(*Screen, "cmdPlay")->isEnabled());
        // The sentence ends.
        player->Stop();
        if (i + 1 == count)
            break;
        // The two steps add up to exactly 5000 ms: after 4999 the player must still be silent, and
        // the last one starts the next sentence. After the final sentence there is no pause, so
        // the loop leaves before this.
        TClock::Advance(4999);
        EXPECT_FALSE(player->Playing()) << "the pause lasts five seconds";
        TClock::Advance(1);
    }
    EXPECT_FALSE(Screen->SlowPlaying());
    EXPECT_EQ(Screen->Highlight(), QPoint());
    EXPECT_TRUE(ChildOf<TDexButton>(*Screen, "cmdSlowPlay")->isEnabled());
    EXPECT_FALSE(ChildOf<TDexButton>(*Screen, "cmdStop")->isEnabled());
}

TEST_F(AudioReader, TheChapterWordListSurvivesARestart)
{
    // The blanks around the word must be trimmed before it is stored.
    ChildOf<TDibEdit>(*Screen, "edWord")->SetText(u"  basket "_qs);
    ChildOf<TDibEdit>(*Screen, "edMeaning")->SetText(u"cái giỏ"_qs);
    EXPECT_TRUE(ChildOf<TDexButton>(*Screen, "cmdAdd")->isEnabled());
    Screen->cmdAddClick();
    ChildOf<TDibEdit>(*Screen, "edWord")->SetText(u"market"_qs);
    Screen->cmdAddClick();
    // The second word was added without touching the meaning box, so its empty meaning shows that
    // adding a word clears both boxes.
    EXPECT_EQ(Rows(ChildOf<TOrvListControl>(*Screen, "ListWords")), (QStringList { u"~Nbasket:~n cái giỏ"_qs, u"~Nmarket:~n "_qs }));
    EXPECT_TRUE(Screen->WordModified());
    EXPECT_TRUE(ChildOf<TDibEdit>(*Screen, "edWord")->Text().isEmpty());
    EXPECT_TRUE(ChildOf<TDexButton>(*Screen, "cmdVocAdd")->isEnabled());
    // Asking to close saves the word list, which clears the modified mark. The screen opened next
    // must then read the same rows from the book.
    EXPECT_TRUE(Screen->QueryClose());
    EXPECT_FALSE(Screen->WordModified());
    Screen.reset();

    Open();
    EXPECT_EQ(Screen->ChapterTitle().isEmpty(), false);
    EXPECT_EQ(Rows(ChildOf<TOrvListControl>(*Screen, "ListWords")), (QStringList { u"~Nbasket:~n cái giỏ"_qs, u"~Nmarket:~n "_qs }));
    // The stored form joins the rows with backslashes and leaves out the ~N and ~n marks, which
    // belong to the list's display. A word without a meaning keeps its colon and space.
    EXPECT_EQ(Screen->WordListText(), u"basket: cái giỏ\\market: "_qs);
    ChildOf<TOrvListControl>(*Screen, "ListWords")->SetItemIndex(0);
    Screen->ListWordsMouseClicked();
    EXPECT_EQ(ChildOf<TDibEdit>(*Screen, "edWord")->Text(), u"basket"_qs);
    EXPECT_EQ(ChildOf<TDibEdit>(*Screen, "edMeaning")->Text(), u"cái giỏ"_qs);
}

TEST_F(AudioReader, AWordAddedByPlusOrEnterIsDrawnAtOnce)
{
    // The list may start folded away, depending on the layout, so it is unfolded if its button
    // shows. Each wait of 1000 ms lets the panel come to rest, since the clicks below aim at the
    // centre of a control and need it in place.
    if (ChildOf<TDexButton>(*Screen, "cmdShowList")->isVisible())
        Click(ChildOf<TDexButton>(*Screen, "cmdShowList"));
    TClock::Advance(1000);
    Click(ChildOf<TDexButton>(*Screen, "cmdNext"));
    TClock::Advance(1000);
    ASSERT_TRUE(ChildOf<TOrvListControl>(*Screen, "ListWords")->isVisible());
    ChildOf<TDibEdit>(*Screen, "edWord")->SetText(u"basket"_qs);
    ChildOf<TDibEdit>(*Screen, "edMeaning")->SetText(u"cái giỏ"_qs);
    Click(ChildOf<TDexButton>(*Screen, "cmdAdd"));
    ASSERT_EQ(ChildOf<TOrvListControl>(*Screen, "ListWords")->Count(), 1);
    // The count alone would also be right for a row that is held but not drawn, so the row's
    // pixels are checked too.
    EXPECT_GT(RowInk(ChildOf<TOrvListControl>(*Screen, "ListWords"), 0), 20) << "added with +";
    ChildOf<TDibEdit>(*Screen, "edWord")->SetText(u"market"_qs);
    ChildOf<TDibEdit>(*Screen, "edMeaning")->SetText(u"chợ"_qs);
    QTest::keyClick(ChildOf<TDibEdit>(*Screen, "edMeaning"), Qt::Key_Return);
    ASSERT_EQ(ChildOf<TOrvListControl>(*Screen, "ListWords")->Count(), 2);
    EXPECT_GT(RowInk(ChildOf<TOrvListControl>(*Screen, "ListWords"), 1), 20) << "added with Enter";
    Shot(u"words-added"_qs);
}

TEST_F(Reader, StoredRowsReadBackAndRowsWithoutAColonStay)
{
    ASSERT_TRUE(WriteSimpleBook(Program.Books() + u"Owl.odf"_qs, u"The owl"_qs));
    {
        // The block ends the book object's life, and with it its hold on the file, before the
        // screen opens the same book. The alias and file name are set before SetActive, which
        // opens the file they name.
        TODFObj book;
        book.SetAlias(Program.Data->BookAlias);
        book.SetFilename(u"Owl.odf"_qs);
        book.SetActive(true);
        // The words go to record 2, the first chapter, because record 1 is the title. The odd
        // spaces around the meaning are there to be trimmed on reading, and the middle row has no
        // colon, so it must come back as it is, without marks.
        ASSERT_TRUE(SaveChapterWords(&book, 2, u"owl:  cú mèo \\just a note\\lamp: đèn"_qs));
    }
    Open();
    EXPECT_EQ(Rows(ChildOf<TOrvListControl>(*Screen, "ListWords")), (QStringList { u"~Nowl:~n cú mèo"_qs, u"just a note"_qs, u"~Nlamp:~n đèn"_qs }));
    EXPECT_EQ(Screen->WordListText(), u"owl: cú mèo\\just a note\\lamp: đèn"_qs);
    // The word box finds its row whatever the letter case of A to Z.
    ChildOf<TDibEdit>(*Screen, "edWord")->SetText(u"LAMP"_qs);
    EXPECT_EQ(ChildOf<TOrvListControl>(*Screen, "ListWords")->ItemIndex(), 2);
    Screen->cmdNextClick();
    // Thirty steps of 10 ms, 300 ms in all, let the panel finish moving before the picture is
    // taken.
    for (int i = 0; i < 30; ++i)
        TClock::Advance(10);
    Shot(u"word-list"_qs);
}

} // namespace
