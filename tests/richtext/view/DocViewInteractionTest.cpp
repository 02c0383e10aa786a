// The document view read with a mouse, a finger and keys, and built in code: hit testing, words,
// selection and its handles, taps, long presses, pans, page turns, forwarded events, the
// clipboard, highlight, marks, find and replace and the editing interface. Laid out in the
// fixed-width test font: a glyph 6 wide from x 5, a line 7 high.
#include "LayoutTestSupport.h"
#include "UiTestSupport.h"

#include "controls/SelectionControl.h"
#include "platform/ui/Clock.h"
#include "richtext/engine/DocumentMarks.h"
#include "richtext/engine/DocumentStream.h"
#include "richtext/view/DocumentView.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/ObjectItem.h"
#include "richtext/engine/TextMarks.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace layout_test;

namespace {

// Drives a document view through synthetic input and checks what it selects, scrolls, reports or
// edits. The fixture lays text in a fixed-width font, so a test can aim at a character by its
// number and predict rectangles by arithmetic. Time stands still until a test advances the manual
// clock, so taps and long presses fall due exactly when asked. Events come through QTest on a
// shown window or through the External calls, which work on a hidden view too.
constexpr int kGlyph = 6;
constexpr int kLeft = 5;
constexpr int kLine = 7;

// The view point over the middle of character i of line 0 (lines without wrapping).
QPoint At(int i, int line = 0)
{
    return QPoint(kLeft + kGlyph * i + kGlyph / 2, line * kLine + kLine / 2);
}

// Holds one view on a manual clock. A test calls Lay first, then Show if it sends QTest events,
// and moves time itself with TClock::Advance.
class DocViewInteraction : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is switched before the view exists, so that no timer of the view starts on
        // real time.
        TClock::UseManualTime();
        View = std::make_unique<TDocumentView>();
        const TCharFormat f = FixedFormat();
        View->SetDefaultFontFormat(&f);
        View->SetUseDibFont(true);
        View->SetScaleFactor(1);
        // The layouts below are counted from the view's edge.
        View->SetTextMargin(0);
        View->resize(300, 200);
    }
    void TearDown() override
    {
        // The view goes while manual time still holds, so a press left pending cannot carry over
        // to the real clock or to the next test.
        View.reset();
        TClock::UseRealTime();
    }

    void Lay(const QString& text)
    {
        // The order matters: the engine gets the text, Refresh lays it out, and painting makes the
        // new lines ready for hit testing.
        SetText(View->Engine(), text);
        View->Refresh();
        Paint();
    }
    // Lines count for hits only once painted.
    QImage Paint()
    {
        // The image is sized in device pixels and told its ratio, so the view still paints in
        // logical coordinates on a dense screen.
        QImage image(View->size() * View->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(View->devicePixelRatioF());
        image.fill(Qt::white);
        View->render(&image);
        return image;
    }
    // A failed assertion here leaves this helper but not the calling test, which goes on with its
    // next line.
    void Show() { ASSERT_TRUE(ShowAndActivate(View.get())); }
    // Presses and releases apart from any double click.
    void Tap(QPoint p)
    {
        // No time passes in here, so a delayed tap is still pending on return. Tests that tap
        // again advance the clock by 1000 first, to keep the two presses from pairing up.
        QTest::mousePress(View.get(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(View.get(), Qt::LeftButton, {}, p);
    }

    // Declared before the view, so the fonts are destroyed after it.
    canvas_test::TFixedFonts Fonts;
    std::unique_ptr<TDocumentView> View;
};

QString Lines(int n)
{
    QString text;
    // One digit per line keeps the lines equally long: 18 characters and a two-character break, so
    // line i starts at 20 * i. The closing "end" makes n + 1 lines.
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("line %1 of the text\r\n").arg(i % 10);
    return text + QStringLiteral("end");
}

} // namespace

TEST_F(DocViewInteraction, PointsBecomeCharactersWordsAndSentences)
{
    Lay(QStringLiteral("One cat sat. Two dogs ran"));
    EXPECT_EQ(View->CharIndexAt(At(5)), 5);
    int index = 0;
    EXPECT_EQ(View->WordAtPos(At(5), &index), u"cat");
    // The index is that of the character hit, not the start of the word, which is 4.
    EXPECT_EQ(index, 5);
    QPoint range;
    EXPECT_EQ(View->SentenceAtPos(At(15), &range), u" Two dogs ran");
    // Both ends are inclusive. The sentence starts right after the full stop at 11, so it takes in
    // the space at 12.
    EXPECT_EQ(range, QPoint(12, 24));
    // Right of the line's text there is no character and no word.
    EXPECT_EQ(View->WordAtPos(At(40), &index), QString());
    EXPECT_EQ(index, -1);
    EXPECT_EQ(View->WordAtPos(QPointF(20, 150), &index), QString());
    // The last character of the text is never returned.
    EXPECT_EQ(View->GetText(0, 25), u"One cat sat. Two dogs ra");
    EXPECT_EQ(View->GetText(4, 0), QString());
    int s = 0, e = 0;
    View->WordRangeAtPos(9, s, e);
    // The word range is inclusive as well: "sat" covers 8, 9 and 10.
    EXPECT_EQ(std::pair(s, e), std::pair(8, 10));
}

TEST_F(DocViewInteraction, SelectAndRead)
{
    Lay(QStringLiteral("One cat sat"));
    // A length of 0 selects nothing, wherever it starts.
    View->SetSelect(5, 0);
    EXPECT_EQ(View->SelLength(), 0);
    // The second argument is a length, not an end: 4 and 3 cover characters 4 to 6.
    View->SetSelect(4, 3);
    EXPECT_EQ(View->SelStart(), 4);
    EXPECT_EQ(View->SelLength(), 3);
    EXPECT_EQ(View->SelText(), u"cat");
    // One rectangle over the three characters, in document coordinates.
    ASSERT_EQ(View->Selection().Count(), 1);
    // The left edge is 5 + 4 * 6 = 29 and the width 3 * 6 = 18.
    EXPECT_EQ(View->Selection().Rect(0), QRectF(kLeft + 4 * kGlyph, 0, 3 * kGlyph, kLine));
    View->Deselect();
    EXPECT_EQ(View->SelLength(), 0);
    EXPECT_EQ(View->Selection().Count(), 0);
}

TEST_F(DocViewInteraction, ATapFiresLaterAndASecondPressCancelsIt)
{
    Lay(QStringLiteral("One cat sat"));
    Show();
    std::vector<QPointF> taps;
    View->OnDocTap = [&](QObject*, const QPointF& p) { taps.push_back(p); };
    Tap(At(2));
    EXPECT_TRUE(taps.empty());
    // The delay is 100 ms: nothing at 99, the tap at 101. It leaves room for a second press to
    // turn the gesture into something else.
    TClock::Advance(99);
    EXPECT_TRUE(taps.empty());
    TClock::Advance(2);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0], QPointF(At(2)));

    // A second press within the 100 ms: no tap at all.
    TClock::Advance(1000);
    Tap(At(5));
    TClock::Advance(50);
    QTest::mousePress(View.get(), Qt::LeftButton, {}, At(5));
    // Both waits outlast the tap delay, so a tap that was merely postponed would show up in the
    // count.
    TClock::Advance(200);
    QTest::mouseRelease(View.get(), Qt::LeftButton, {}, At(5));
    TClock::Advance(200);
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(DocViewInteraction, ADoubleClickSelectsTheWordAndFiresOnTextClick)
{
    Lay(QStringLiteral("One cat sat"));
    Show();
    int clicks = 0;
    View->OnTextClick = [&](QObject*) { ++clicks; };
    QTest::mouseDClick(View.get(), Qt::LeftButton, {}, At(9));
    EXPECT_EQ(View->SelText(), u"sat");
    // The double click is sent as several presses and releases, yet the host hears of one click.
    EXPECT_EQ(clicks, 1);
}

TEST_F(DocViewInteraction, ALongPressStartsADragSelectionOrFiresOnLongPressed)
{
    Lay(QStringLiteral("One cat sat on the mat"));
    Show();
    QTest::mousePress(View.get(), Qt::LeftButton, {}, At(4));
    // After 700 ms without movement the press counts as long, and the drag that follows selects
    // text instead of panning.
    TClock::Advance(700);
    EXPECT_TRUE(View->DoingSelecting());
    QTest::mouseMove(View.get(), At(10));
    QTest::mouseRelease(View.get(), Qt::LeftButton, {}, At(10));
    // The character under the release is left out: from 4 up to 10 gives characters 4 to 9.
    EXPECT_EQ(View->SelText(), u"cat sa");
    EXPECT_FALSE(View->DoingSelecting());

    View->Deselect();
    int longPresses = 0;
    // Once a handler is set, the long press goes to it and no drag selection starts, although the
    // press is on a letter.
    View->OnLongPressed = [&](QObject*) { ++longPresses; };
    TClock::Advance(1000);
    QTest::mousePress(View.get(), Qt::LeftButton, {}, At(12));
    TClock::Advance(700);
    QTest::mouseRelease(View.get(), Qt::LeftButton, {}, At(12));
    EXPECT_EQ(longPresses, 1);
    EXPECT_FALSE(View->DoingSelecting());
    EXPECT_EQ(View->SelLength(), 0);
}

TEST_F(DocViewInteraction, NinePixelsDoNotPanTenDo)
{
    Lay(Lines(40));
    Show();
    // 41 lines of 7 make 287, more than the view's 200, so there is something to scroll.
    ASSERT_GT(View->MaxVScroll(), 0);
    const QPoint from(100, 100);
    QTest::mousePress(View.get(), Qt::LeftButton, {}, from);
    QTest::mouseMove(View.get(), from - QPoint(0, 9));
    EXPECT_EQ(View->Viewport().y(), 0);
    EXPECT_FALSE(View->Panning());
    QTest::mouseMove(View.get(), from - QPoint(0, 10));
    EXPECT_TRUE(View->Panning());
    // Once the threshold is reached the view moves by the whole distance from the press, not just
    // by the part beyond the threshold.
    EXPECT_EQ(View->Viewport().y(), 10);
    QTest::mouseRelease(View.get(), Qt::LeftButton, {}, from - QPoint(0, 10));
    EXPECT_FALSE(View->Panning());
}

TEST_F(DocViewInteraction, InPageModeASwipePastTheLastPageAsksForTheNext)
{
    Lay(Lines(30));
    View->SetViewByPage(true);
    Paint();
    Show();
    std::vector<int> asked;
    View->OnQueryNextPage = [&](QObject*, int delta) { asked.push_back(delta); };
    const int pages = View->PageCount();
    ASSERT_GT(pages, 1);
    // Pages count from 1, so the page count is also the index of the last page. From there a swipe
    // has no page to turn to, and the host is asked instead.
    View->SetPageIndex(pages);
    TClock::Advance(1000);
    QTest::mousePress(View.get(), Qt::LeftButton, {}, QPoint(250, 100));
    TClock::Advance(50);
    QTest::mouseMove(View.get(), QPoint(150, 100));
    // The finger travels 150 to the left within 50 ms; leftwards means forwards, hence a delta of
    // 1.
    QTest::mouseRelease(View.get(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(asked, std::vector<int> { 1 });
    // The wheel reports the negated delta and does not turn.
    View->ExternalMouseWheel(-120);
    EXPECT_EQ(asked, (std::vector<int> { 1, 120 }));
    EXPECT_EQ(View->CurrentPage(), pages);
}

TEST_F(DocViewInteraction, ATapOnALinkFiresOnHyperLinkOnlyLeftOfItsEnd)
{
    Lay(QStringLiteral("See the lesson here"));
    // The end is exclusive: "lesson" occupies 8 to 13, and 14 is the space after it.
    View->AddHyperLink(8, 14, QStringLiteral("lesson://7"), 7);
    Show();
    std::vector<int> links;
    int plainTaps = 0;
    View->OnHyperLink = [&](QObject*, THyperTextInfo* info) { links.push_back(info->ikData); };
    View->OnDocTap = [&](QObject*, const QPointF&) { ++plainTaps; };
    Tap(At(10));
    TClock::Advance(150);
    EXPECT_EQ(links, std::vector<int> { 7 });
    // A tap on a link goes to OnHyperLink in place of OnDocTap, never to both.
    EXPECT_EQ(plainTaps, 0);
    // Hovering over it highlights the link, and the hand shows.
    View->UpdateCursorAt(At(10).x(), At(10).y());
    EXPECT_EQ(View->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(View->HitKindAt(At(16).x(), At(16).y()), 0);
    TClock::Advance(1000);
    Tap(At(2));
    TClock::Advance(150);
    EXPECT_EQ(plainTaps, 1);
}

TEST_F(DocViewInteraction, HandlesExtendTheSelectionAndCannotPassEachOther)
{
    Lay(QStringLiteral("One cat sat on the mat"));
    View->SetAutoShowSelectors(true);
    View->SetSelect(4, 3);
    TSelectionControl* start = View->StartSelector();
    TSelectionControl* end = View->EndSelector();
    ASSERT_FALSE(start->isHidden());
    ASSERT_FALSE(end->isHidden());
    // The end handle's hot point is 5 below its top.
    end->SetPosition(QPointF(At(13).x() - end->Width() / 2, kLine / 2 - 5));
    // Calling OnTrack by hand stands for a drag step: the handle is placed first, and the view
    // then reads its position.
    end->OnTrack(end);
    // The character under the handle, 13, is excluded, so the selection is 4 to 12.
    EXPECT_EQ(View->SelText(), u"cat sat o");
    // The start handle dragged past the end keeps one character.
    start->SetPosition(QPointF(At(20).x() - start->Width() / 2, kLine / 2 - start->Height() + 2));
    start->OnTrack(start);
    EXPECT_EQ(View->SelLength(), 1);
    // The end stays at 13, so the start is held at 12 even though the handle points at 20.
    EXPECT_EQ(View->SelStart(), 12);
    start->OnChange(start);
    View->SetAutoShowSelectors(false);
    View->SetSelect(0, 3);
    EXPECT_TRUE(start->isHidden());
    EXPECT_TRUE(end->isHidden());
}

TEST_F(DocViewInteraction, CtrlCPutsTextAndThePrivateBlockOnTheClipboard)
{
    Lay(QStringLiteral("One cat sat"));
    Show();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text goes in first, to show that copying an empty selection leaves the clipboard as
    // it was.
    clipboard->setText(QStringLiteral("before"));
    QTest::keyClick(View.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), u"before"); // nothing selected, nothing copied
    View->SetSelect(4, 3);
    QTest::keyClick(View.get(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = clipboard->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), u"cat");
    // The block travels under its own type beside the plain text, so other programs can still
    // paste the words.
    const QByteArray block = data->data(QString::fromLatin1(EditorClipboardMimeType));
    ASSERT_FALSE(block.isEmpty());
    // The block inserts the same three characters into another view.
    TDocumentView other;
    other.Engine().Caret().SetPosition(0);
    const Result<std::uint32_t> pasted = BufferOf(other.Engine()).InsertDataFrom(BytesOf(block));
    // The result must be tested before it is dereferenced below for the number of characters
    // inserted.
    ASSERT_TRUE(pasted);
    EXPECT_EQ(*pasted, 3u);
    EXPECT_EQ(TextOf(other.Engine()), u"cat");
}

TEST_F(DocViewInteraction, KeysScroll)
{
    Lay(Lines(100));
    Show();
    QTest::keyClick(View.get(), Qt::Key_Down);
    // An arrow key scrolls by a fixed 16, unrelated to the line height of 7 here. A page is the
    // view's height: 16 + 200 = 216.
    EXPECT_EQ(View->Viewport().y(), 16);
    QTest::keyClick(View.get(), Qt::Key_PageDown);
    EXPECT_EQ(View->Viewport().y(), 216);
    QTest::keyClick(View.get(), Qt::Key_Up);
    EXPECT_EQ(View->Viewport().y(), 200);
    QTest::keyClick(View.get(), Qt::Key_End);
    EXPECT_EQ(View->Viewport().y(), int(View->Engine().DocumentHeight()) - 200);
    // End moves the caret to the end of the text as well as scrolling; the earlier keys are
    // checked for their scrolling alone.
    EXPECT_EQ(View->Engine().eiIndex(), View->Engine().TextLength());
    QTest::keyClick(View.get(), Qt::Key_Home);
    EXPECT_EQ(View->Viewport().y(), 0);
}

TEST_F(DocViewInteraction, AHiddenViewFollowsForwardedEvents)
{
    Lay(Lines(40));
    ASSERT_FALSE(View->isVisible());
    View->ExternalMouseDown(100, 100);
    View->ExternalMouseMove(100, 60);
    // Moving up from 100 to 60 scrolls down by 40.
    EXPECT_EQ(View->Viewport().y(), 40);
    EXPECT_TRUE(View->Panning());
    View->ExternalMouseUp(100, 60);
    EXPECT_FALSE(View->Panning());
    // The scroll has changed which lines are in view, so they are painted again before the next
    // hit test.
    Paint();
    // Line 0 now lies 40 above the view; the word under (x, 7) is on line 3.
    View->ExternalDblClick(At(1).x(), 3 * kLine - 40 + kLine / 2);
    EXPECT_EQ(View->SelText(), u"line");
    EXPECT_EQ(View->SelStart(), int(View->Engine().Lines().At(3)));
    const int before = View->Viewport().y();
    View->ExternalMouseWheel(-120);
    EXPECT_EQ(View->Viewport().y(), before + 16);
}

TEST_F(DocViewInteraction, HighlightAndMarks)
{
    Lay(QStringLiteral("ab\r\ncd\r\nef ghij"));
    // The end is inclusive: 9 to 12 is "f gh", four characters.
    View->SetHighlight(9, 12, false);
    ASSERT_EQ(View->Highlighting().Count(), 1);
    EXPECT_EQ(View->Engine().GetHighlightText(), u"f gh");
    // Equal ends clear the highlight rather than covering one character.
    View->SetHighlight(4, 4, false);
    EXPECT_EQ(View->Highlighting().Count(), 0);
    // The ends may come in reverse order. Characters 0 to 10 are marked, except the paragraph
    // breaks at 2, 3, 6 and 7, and 11 lies outside.
    View->MarkRange(10, 0);
    for (int i : { 0, 1, 4, 5, 8, 9, 10 })
        EXPECT_TRUE(IsMarkedAt(View->Engine(), std::uint32_t(i))) << i;
    for (int i : { 2, 3, 6, 7, 11 })
        EXPECT_FALSE(IsMarkedAt(View->Engine(), std::uint32_t(i))) << i;
    View->ClearMarks();
    EXPECT_FALSE(IsMarkedAt(View->Engine(), 0));
    // A marked range of the list shows as rectangles.
    View->Marks().SetMarkAt(8, 9);
    EXPECT_GT(View->MarkViewer().Count(), 0);
}

TEST_F(DocViewInteraction, ShotsOfSelectionHighlightAndMarks)
{
    // The program's document face, as lessons show it.
    TCharFormat f = TAbstractFormatEditor::DefaultFontFormat();
    f.ftHeight = 14;
    // The fixed test font is switched off so that the shots show real glyphs, accents included.
    View->SetUseDibFont(false);
    View->SetDefaultFontFormat(&f);
    View->resize(320, 120);
    Lay(QStringLiteral("Xin chào! The quick brown fox jumps over the lazy dog.\r\nMột con mèo ngồi trên thảm, "
                       "còn chú chó thì nằm ngủ."));
    // Selection, highlight and marks take separate words, "chào!", "quick" and "brown", so their
    // tints do not mix.
    View->SetSelect(4, 5);
    View->SetHighlight(14, 18, false);
    View->MarkRange(20, 24);
    View->Marks().SetMarkAt(60, 65);
    const QImage image = Paint();
    SaveShot(image, QStringLiteral("docview-interaction-x%1").arg(int(ExpectedScale())));
    const QRectF sel = View->Selection().Rect(0);
    const QRectF high = View->Highlighting().Rect(0);
    // Sampled near the bottom right corner, clear of the text, as the colour to compare with.
    const QColor paper = LogicalPixel(image, 310, 110);
    // The selection and the highlight tint what lies under them; the paper stays as it is.
    EXPECT_NE(LogicalPixel(image, sel.left() + 1, sel.top() + 1), paper);
    EXPECT_NE(LogicalPixel(image, high.left() + 1, high.top() + 1), paper);
    EXPECT_GT(View->MarkViewer().Count(), 0);
}

TEST_F(DocViewInteraction, EditingBuildsDocuments)
{
    TEditorProcessor& e = View->Engine();
    View->AppendFormatText(QStringLiteral("Title"), 0);
    View->AppendParaBreakFormat(2, 3);
    // "Title" takes 0 to 4, so the break is at 5 and 6: the second argument lands on the carriage
    // return and the first on the line feed.
    EXPECT_EQ(e.FormatBuffer()[5], 3);
    EXPECT_EQ(e.FormatBuffer()[6], 2);
    const TCharFormat bold = FixedFormat(caBold);
    const int boldID = View->AddFontFormat(&bold);
    View->AppendText(QStringLiteral("Body"), boldID);
    // Appending an empty string leaves the text as it is.
    View->AppendText(QString(), 0);
    EXPECT_EQ(TextOf(e), u"Title\r\nBody");
    // Typed after a paragraph break, text takes the last character's format before it.
    e.Caret().SetPosition(7);
    View->InsertText(QStringLiteral("x"));
    EXPECT_EQ(TextOf(e), u"Title\r\nxBody");
    EXPECT_EQ(e.FormatAt(7), 0);
    e.Caret().SetPosition(13);
    View->InsertText(QStringLiteral("!"));
    EXPECT_EQ(e.FormatAt(13), boldID);
    // A highlight after the insertion point moves with its text.
    View->SetHighlight(8, 9, false);
    e.Caret().SetPosition(0);
    View->InsertText(QStringLiteral("++"));
    EXPECT_EQ(e.GetHighlightText(), u"Bo");
    // The highlight moved from 8 to 10 with the insertion, and deleting the two characters takes
    // it back to 8. The end given to Delete is exclusive.
    View->Delete(0, 2);
    EXPECT_EQ(e.GetHighlightText(), u"Bo");
    View->AddHyperLink(0, 5, QStringLiteral("x://1"), 1);
    EXPECT_NE(e.Links().HyperLinkAt(2), nullptr);
    // RemoveComment takes the hyperlink off the range while its text stays.
    View->RemoveComment(0, 5);
    EXPECT_EQ(e.Links().HyperLinkAt(2), nullptr);
    // Deleting the whole text of a normal document leaves the default tables.
    View->Delete(0, e.TextLength());
    EXPECT_EQ(e.TextLength(), 0u);
    // The bold format added above goes too, leaving a single entry.
    EXPECT_EQ(View->FontCount(), 1);
    EXPECT_EQ(View->ParagraphCount(), 1);
}

TEST_F(DocViewInteraction, ReplaceAllEnds)
{
    struct Case {
        const char* name;
        const char16_t* text;
        const char16_t* find;
        const char16_t* with;
        int count;
        const char16_t* result;
    } cases[] = {
        { "a word three times", u"cat and cat and cat", u"cat", u"dog", 3, u"dog and dog and dog" },
        { "a replacement that matches again", u"a-a", u"a", u"aa", 2, u"aa-aa" },
        { "deleting", u"xaxbx", u"x", u"", 3, u"ab" },
        { "nothing to find", u"abc", u"z", u"y", 0, u"abc" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lay(QString::fromUtf16(c.text));
        View->Engine().Caret().SetPosition(0);
        // The search goes on after the text just put in. With "a" replaced by "aa", "a-a" gives 2
        // and stops; looking again at the replacement would find "a" forever.
        EXPECT_EQ(View->ReplaceAll(QString::fromUtf16(c.find), -1, QString::fromUtf16(c.with), nullptr, 0), c.count);
        EXPECT_EQ(TextOf(View->Engine()), QString::fromUtf16(c.result));
    }
    // An empty search runs over format runs; a format that maps to itself does not loop.
    Lay(QStringLiteral("ab cd"));
    View->Engine().Caret().SetPosition(0);
    const TCharFormat same = View->GetFontFormat(0);
    // The text is a single run in format 0, so it counts as one replacement.
    EXPECT_EQ(View->ReplaceAll(QString(), 0, QString(), &same, 0), 1);
    EXPECT_EQ(TextOf(View->Engine()), u"ab cd");
    // With neither a text to find nor a format to apply, nothing is replaced.
    EXPECT_EQ(View->ReplaceAll(QString(), 0, QString(), nullptr, 0), 0);
}

TEST_F(DocViewInteraction, AHostDrawsMarksAndPageModeTurnsToAHighlight)
{
    Lay(QStringLiteral("One cat sat"));
    View->Marks().SetMarkAt(4, 7);
    QImage canvas(300, 50, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        // The colour's top byte is its alpha; FF covers the white canvas completely, so the pixel
        // read below is pure green.
        View->DrawMarks(p, View->Marks(), 0xFF00FF00);
    }
    // Opaque over the range (scale 1), nothing before it.
    EXPECT_EQ(canvas.pixelColor(At(5).x(), 3), QColor(0, 255, 0));
    EXPECT_EQ(canvas.pixelColor(At(1).x(), 3), QColor(Qt::white));

    Lay(Lines(60));
    View->SetViewByPage(true);
    Paint();
    ASSERT_GT(View->PageCount(), 2);
    const std::uint32_t far = View->Engine().Lines().At(View->Engine().Lines().Count() - 2);
    // The last argument asks the view to bring the highlight into sight; tests that pass false
    // stay where they are.
    View->SetHighlight(far, far + 3, true);
    EXPECT_EQ(View->CurrentPage(), View->PageCount());
    EXPECT_EQ(View->Engine().eiHighStart(), std::int32_t(far));
    EXPECT_EQ(View->Highlighting().Count(), 0); // the page image shows it
}

TEST_F(DocViewInteraction, PressOptions)
{
    Lay(QStringLiteral("One cat sat"));
    Show();
    int clicks = 0;
    View->OnTextClick = [&](QObject*) { ++clicks; };
    // A single press selects the word with eoSingleClickWord.
    View->SetOptions(EditorOption(eoSingleClickWord));
    Tap(At(5));
    EXPECT_EQ(View->SelText(), u"cat");
    EXPECT_EQ(clicks, 1);
    // With eoRespond a press inside the selection answers and keeps it.
    View->SetOptions(EditorOption(eoRespond));
    TClock::Advance(1000);
    // "cat" is still selected from the first tap, and character 5 lies inside it.
    Tap(At(5));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(View->SelText(), u"cat");
    // A press outside drops it.
    TClock::Advance(1000);
    Tap(At(9));
    EXPECT_EQ(View->SelLength(), 0);
}

TEST_F(DocViewInteraction, ObjectsInCode)
{
    Lay(QStringLiteral("Look: "));
    TEditorProcessor& e = View->Engine();
    e.Caret().SetPosition(e.TextLength());
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    View->AppendImageFromBitmap(picture);
    ASSERT_EQ(View->ObjectCount(), 1);
    // An object occupies one character of the text, the placeholder at 6, and the caret ends up
    // behind it at 7.
    EXPECT_EQ(TextOf(e), QStringLiteral("Look: \x01"));
    EXPECT_EQ(e.eiIndex(), 7u);
    TObjectItem* obj = View->GetObjectHandle(0);
    obj->SetIDText(u"apple");
    // The search returns the placeholder's position in the text, not the object's ID, and -1 if no
    // object has that text.
    EXPECT_EQ(View->SearchObjectOfText(QStringLiteral("apple")), 6);
    EXPECT_EQ(View->SearchObjectOfText(QStringLiteral("pear")), -1);

    TDocumentView other;
    const std::uint8_t id = other.AddObjectFrom(*View, obj->ID());
    // The other view gives the copy an ID of its own; 0 means that nothing was added, as for the
    // absent ID 200 below.
    EXPECT_NE(id, 0);
    EXPECT_EQ(other.ObjectCount(), 1);
    EXPECT_EQ(other.AddObjectFrom(*View, 200), 0);

    // Deleting the placeholder deletes its object.
    View->Delete(6, 7);
    EXPECT_EQ(View->ObjectCount(), 0);
    EXPECT_EQ(TextOf(e), u"Look: ");
}

TEST_F(DocViewInteraction, HostGestures)
{
    Lay(QStringLiteral("One cat sat"));
    // DoGesture takes no point, so this forwarded press supplies the place it acts on.
    View->ExternalMouseDown(At(9).x(), At(9).y());
    View->ExternalMouseUp(At(9).x(), At(9).y());
    EXPECT_TRUE(View->DoGesture(TDocumentView::TDocGesture::DoubleTap, true));
    EXPECT_EQ(View->SelText(), u"sat");
    EXPECT_TRUE(View->DoGesture(TDocumentView::TDocGesture::LongTap, true));
    EXPECT_TRUE(View->DoingSelecting());
    // False tells the host that the gesture was not handled.
    EXPECT_FALSE(View->DoGesture(TDocumentView::TDocGesture::Other, true));
}

TEST_F(DocViewInteraction, AViewThatGoesDuringAPressIsForgotten)
{
    Lay(QStringLiteral("One cat sat"));
    Show();
    QTest::mousePress(View.get(), Qt::LeftButton, {}, At(4));
    // The view goes between press and release, with its long press still waiting on the clock.
    View.reset();
    TClock::Advance(700); // the long press comes due with no view to tell
    // There is nothing left to inspect: getting here without a crash is the result.
    SUCCEED();
}

TEST_F(DocViewInteraction, ADraggedSelectionStaysOnItsWordsWhenTextComesBeforeIt)
{
    Lay(QStringLiteral("One cat sat on the mat"));
    Show();
    QTest::mousePress(View.get(), Qt::LeftButton, {}, At(4));
    TClock::Advance(700);
    QTest::mouseMove(View.get(), At(7));
    QTest::mouseRelease(View.get(), Qt::LeftButton, {}, At(7));
    ASSERT_EQ(View->SelText(), u"cat");
    const QColor paper = LogicalPixel(Paint(), 290, 190);
    const auto tinted = [&](const QImage& image, int i) {
        return LogicalPixel(image, kLeft + kGlyph * i + 1, 1) != paper;
    };

    // The edit goes straight to the engine, not through the view, so the view has to follow a
    // change it did not start. Six characters at the front move the selection from 4 to 10.
    View->Engine().ReplaceRange(0, 0, u"Look! ", 0);
    EXPECT_EQ(View->SelText(), u"cat") << "the selection moved with its text";
    EXPECT_EQ(View->Engine().SelectionLow(), 10u);
    const QImage after = Paint();
    SaveShot(after, QStringLiteral("docview-selection-moved"));
    EXPECT_TRUE(tinted(after, 10));
    EXPECT_TRUE(tinted(after, 12));
    EXPECT_FALSE(tinted(after, 5)) << "nothing stays tinted where the selection was";

    // Removing the selected words leaves nothing selected and the caret inside the text.
    View->Engine().ReplaceRange(8, View->Engine().TextLength(), u"", 0);
    EXPECT_FALSE(View->Engine().eiSelecting());
    EXPECT_LE(View->Engine().eiIndex(), View->Engine().TextLength());
    EXPECT_FALSE(tinted(Paint(), 6));
}
