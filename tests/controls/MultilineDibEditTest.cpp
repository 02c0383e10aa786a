// The multi-line edit box on screen, driven by keys, the mouse, input-method events and the
// clipboard: wrapping, caret moves per displayed line, Return, limits, text service and drawing.
#include "controls/MultilineDibEdit.h"

#include "DibEditTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QScrollBar>

namespace {

using namespace dibedit_test;

// 100 units wide with margins of 4: 92 units, eleven characters of 8 to a line; 16 a line high.
class MultilineDibEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.resize(300, 200);
        Edit = new TMultilineDibEdit(&Form);
        Edit->SetBounds(10, 40, 100, 50);
        QFont f(kFace);
        f.setPointSizeF(12);
        Edit->SetFont(f);
        Edit->SetUseDibFont(true);
        Edit->OnChange = [this](TControl*) { ++Changes; };
        ASSERT_TRUE(ShowAndActivate(&Form));
        Edit->setFocus();
        ASSERT_TRUE(Edit->hasFocus());
    }

    void Start(const QString& text, int pos)
    {
        Edit->SetText(text);
        Edit->SetSelStart(pos);
        Changes = 0;
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(Edit, key, mods); }
    void Type(const QString& s) { QTest::keyClicks(Edit, s); }
    QPoint At(float x, float y) const { return QPoint(10 + int(x), 40 + int(y)); }
    QWindow* Window() { return Form.windowHandle(); }

    void SendInputMethod(const QString& preedit, const QString& commit)
    {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(Edit, &event);
    }

    // Whether the glyph cell of line `line`, column `col` has ink on the box's surface.
    bool InkAt(int line, int col) const
    {
        const QImage* bm = Edit->DibCanvas()->Bitmap();
        const int x = 2 * (4 + col * kCharW) + 4;
        const int y = 2 * (line * kCharH) + 16;
        return qAlpha(bm->pixel(x, y)) > 128 && qGray(bm->pixel(x, y)) < 80;
    }

    TFixedFont Font; // first: outlives the form
    QWidget Form;
    TMultilineDibEdit* Edit { nullptr };
    int Changes { 0 };
};

struct Line {
    QString text;
    int offset;
};

TEST_F(MultilineDibEditTest, WrapsIntoLinesWithTheirOffsetsForEachWidth)
{
    ASSERT_EQ(Edit->LineHeightPx(), 16.0f);
    struct Case {
        const char* name;
        QString text;
        float width;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        { "empty", "", 100, { { "", 0 } } },
        { "one line", "aaaa bbbb", 100, { { "aaaa bbbb", 0 } } },
        { "wrapped at a space", "aaaa bbbb cccc", 100, { { "aaaa bbbb ", 0 }, { "cccc", 10 } } },
        { "narrower", "aaaa bbbb cccc", 60, { { "aaaa ", 0 }, { "bbbb ", 5 }, { "cccc", 10 } } },
        { "line breaks", "ab\r\n\r\ncd", 100, { { "ab\r\n", 0 }, { "\r\n", 4 }, { "cd", 6 } } },
        { "long word after an empty line", "abcdefghijklmn", 100, { { "", 0 }, { "abcdefghijklmn", 0 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit->SetWidth(c.width);
        Edit->SetText(c.text);
        ASSERT_EQ(Edit->Lines().Count(), int(c.lines.size()));
        for (int i = 0; i < int(c.lines.size()); ++i) {
            EXPECT_EQ(Edit->Lines().Items(i), c.lines[std::size_t(i)].text) << i;
            EXPECT_EQ(Edit->Lines().Data(i), c.lines[std::size_t(i)].offset) << i;
        }
    }
}

TEST_F(MultilineDibEditTest, CaretMovesByDisplayedLine)
{
    struct Case {
        const char* name;
        QString text;
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int to;
    };
    // "ab" CR LF "abcdef": line 0 at 0, line 1 at 4. "aaaa bbbb cccc": wrapped at 10.
    const QString br = QStringLiteral("ab\r\nabcdef");
    const QString wr = QStringLiteral("aaaa bbbb cccc");
    const Case cases[] = {
        { "up onto a shorter line ends before its CR LF", br, 10, Qt::Key_Up, {}, 2 },
        { "down keeps the column", br, 1, Qt::Key_Down, {}, 5 },
        { "down from the last line does nothing", br, 6, Qt::Key_Down, {}, 6 },
        { "up from the first line does nothing", br, 1, Qt::Key_Up, {}, 1 },
        { "left steps over CR LF", br, 4, Qt::Key_Left, {}, 2 },
        { "right steps over CR LF", br, 2, Qt::Key_Right, {}, 4 },
        { "home of the displayed line", wr, 13, Qt::Key_Home, {}, 10 },
        { "end stops before the wrapping space", wr, 2, Qt::Key_End, {}, 9 },
        { "end of the last line", wr, 11, Qt::Key_End, {}, 14 },
        { "ctrl home: the whole text", wr, 13, Qt::Key_Home, Qt::ControlModifier, 0 },
        { "ctrl end: the whole text", wr, 2, Qt::Key_End, Qt::ControlModifier, 14 },
        { "up from a wrapped line", wr, 13, Qt::Key_Up, {}, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.text, c.from);
        Key(c.key, c.mods);
        EXPECT_EQ(Edit->CaretPosition(), c.to);
        EXPECT_FALSE(Edit->Selecting());
    }
    // The caret stands on its line: column 3 of line 1 of the wrapped text.
    Start(wr, 13);
    EXPECT_EQ(Edit->CaretPoint(), QPoint(3 * kCharW, kCharH));
    EXPECT_EQ(Edit->Caret().Pos(), QPointF(4 + 3 * kCharW + kEditCaretGap, kCharH + 1));
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Edit->SelText(), "a bbbb ccc");
}

TEST_F(MultilineDibEditTest, ReturnBreaksTheLineOnlyWithEnableEnterKey)
{
    Type("ab");
    Key(Qt::Key_Return);
    Type("cd");
    EXPECT_EQ(Edit->Text(), "ab\r\ncd");
    EXPECT_EQ(Edit->Lines().Count(), 2);
    EXPECT_EQ(Edit->CaretPoint(), QPoint(2 * kCharW, kCharH));
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Edit->Text(), "abcd") << "both characters of the break go";
    EXPECT_EQ(Edit->CaretPosition(), 2);

    // The screens take Return in OnKeyDown to move on; the box inserts nothing.
    Edit->SetEnableEnterKey(false);
    int returns = 0;
    Edit->OnKeyDown = [&](TControl*, int& key, QChar&, TShiftState) { returns += key == Qt::Key_Return; };
    Key(Qt::Key_Return);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(Edit->Text(), "abcd");

    // A filter blocks Backspace and Return unless they are among its characters.
    Edit->SetEnableEnterKey(true);
    Edit->SetFilterChar("abcd");
    Key(Qt::Key_Return);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Edit->Text(), "abcd");
}

TEST_F(MultilineDibEditTest, ABoxThatCannotGrowKeepsTextSetFromCodeAndShowsWhatFits)
{
    // 50 units hold three lines of 16.
    Edit->SetEnableEnterKey(false);
    const QString five = QStringLiteral("l1\r\nl2\r\nl3\r\nl4\r\nl5");
    Edit->SetText(five);
    EXPECT_EQ(Edit->Text(), five);
    EXPECT_EQ(Edit->Lines().Count(), 5);
    Edit->SetWidth(120); // re-broken: still whole
    EXPECT_EQ(Edit->Text(), five);
    Edit->SetTopLine(0);
    EXPECT_TRUE(InkAt(0, 0));
    EXPECT_TRUE(InkAt(2, 1));
    EXPECT_TRUE(Edit->ScrollBar()->isVisible()) << "the rest is reached by scrolling";

    // Typing is still held to the box: the last line takes eleven characters, no more.
    Edit->SetWidth(100);
    Start(QStringLiteral("a\r\nb\r\ncccc"), 10);
    Type("ddddddddd");
    EXPECT_EQ(Edit->Text(), QStringLiteral("a\r\nb\r\nccccddddddd"));
    // A paste is cut to what fits; the text after the caret stays.
    Edit->SetSelStart(1);
    QApplication::clipboard()->setText("bcdefghijklmn");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit->Text(), QStringLiteral("abcdefghijk\r\nb\r\nccccddddddd"));
}

TEST_F(MultilineDibEditTest, AutoSizeFollowsTheContentOnce)
{
    Edit->SetAutoSize(true);
    Edit->SetLineHeightPts(18);
    EXPECT_EQ(Edit->LineHeightPx(), 24.0f);
    int resizes = 0;
    Edit->OnContentResize = [&](TControl*) { ++resizes; };
    Edit->SetText("a\r\nb\r\nc");
    EXPECT_EQ(Edit->Height(), 76.0f);
    EXPECT_EQ(resizes, 1);
    Edit->SetText("a\r\nb\r\nc");
    EXPECT_EQ(resizes, 1);
    Edit->SetLineHeightByPixel(true);
    EXPECT_EQ(Edit->LineHeightPx(), 18.0f);
}

TEST_F(MultilineDibEditTest, ServiceTextKeepsLineBreaks)
{
    // An input method's commit outside a composition goes through the service, as the
    // on-screen keyboard's keys do; the box's CR LF pairs survive it.
    Start("ab\r\ncd", 6);
    SendInputMethod({}, QStringLiteral("xin chào"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("ab\r\ncdxin chào"));
    EXPECT_EQ(Edit->CaretPosition(), 14);
    EXPECT_EQ(Edit->Lines().Count(), 2);
    EXPECT_GE(Changes, 1);

    // A composition ends with its commit inserted whole at the caret.
    Start("ab\r\ncd", 2);
    SendInputMethod(QStringLiteral("vi"), {});
    SendInputMethod({}, QStringLiteral("việt"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("abviệt\r\ncd"));
    EXPECT_EQ(Edit->CaretPosition(), 6);

    // Only the filter and MaxLength apply.
    Edit->SetMaxLength(8);
    Start("ab\r\ncd", 6);
    SendInputMethod({}, QStringLiteral("efg"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("ab\r\ncdef"));
}

TEST_F(MultilineDibEditTest, CopiesAndPastesSeveralLines)
{
    Start("ab\r\ncd\r\nef", 0);
    QApplication::clipboard()->setText("kept");
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "kept") << "no selection copies nothing";
    Edit->SelectAll();
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ab\r\ncd\r\nef"));

    struct Case {
        const char* name;
        bool enter;
        int maxLength;
        QString expected;
    };
    const Case cases[] = {
        { "line breaks kept", true, 0, QStringLiteral("a b\r\nc") },
        { "line breaks as spaces", false, 0, QStringLiteral("a b c") },
        { "cut to MaxLength", true, 4, QStringLiteral("a b") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit->SetEnableEnterKey(c.enter);
        Edit->SetMaxLength(c.maxLength);
        Start("", 0);
        QApplication::clipboard()->setText(QStringLiteral("a\tb\r\nc"));
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Edit->Text(), c.expected);
        EXPECT_EQ(Edit->CaretPosition(), int(c.expected.size()));
        EXPECT_EQ(Changes, 1);
    }

    // Cut of a selection over a line break.
    Edit->SetMaxLength(0);
    Edit->SetEnableEnterKey(true);
    Start("ab\r\ncd", 1);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Edit->SelText(), "b\r\nc");
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "b\r\nc");
    EXPECT_EQ(Edit->Text(), "ad");
}

TEST_F(MultilineDibEditTest, PointerPlacesTheCaretAndSelectsAcrossLines)
{
    Start("aaaa bbbb cccc", 0);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(4 + 2 * kCharW + 1, kCharH + 4));
    EXPECT_EQ(Edit->CaretPosition(), 12);
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(4 + 1 * kCharW + 1, 4));
    QTest::mouseMove(Window(), At(4 + 3 * kCharW + 1, kCharH + 4));
    QTest::mouseMove(Window(), At(4 + 3 * kCharW + 1, kCharH + 5));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(4 + 3 * kCharW + 1, kCharH + 5));
    EXPECT_EQ(Edit->SelText(), "aaa bbbb ccc");

    // The selection is drawn as bands over both lines.
    const QImage* bm = Edit->DibCanvas()->Bitmap();
    const QRgb band = bm->pixel(2 * (100 - 4) - 4, 2 * 2);
    EXPECT_GT(qBlue(band), qRed(band));
    SaveShot(Edit->grab().toImage(), "multiline-selection");

    // OnDblClick finds the word selected; CR and LF do not end it.
    Start("ab\r\ncd ef", 0);
    QString word;
    Edit->OnDblClick = [&](TControl*) { word = Edit->SelText(); };
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, At(4 + 1, 4));
    EXPECT_EQ(word, "ab\r\ncd");

    // The wheel does nothing while every line fits.
    QWheelEvent wheel(QPointF(20, 20), Edit->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, -120), Qt::NoButton,
        {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Edit, &wheel);
    EXPECT_EQ(Edit->TopLine(), 0);
}

TEST_F(MultilineDibEditTest, ScrollsByWholeLinesToTheCaret)
{
    Start("1\r\n2\r\n3\r\n4\r\n5\r\n6", 0);
    EXPECT_EQ(Edit->TopLine(), 0);
    Key(Qt::Key_End, Qt::ControlModifier);
    // Three lines are visible; the caret's line is the last of them.
    EXPECT_EQ(Edit->TopLine(), 3);
    EXPECT_EQ(Edit->CaretPoint(), QPoint(kCharW, 2 * kCharH));
    EXPECT_TRUE(InkAt(0, 0));
    EXPECT_EQ(Edit->ScrollBar()->maximum(), 3);
    Edit->ScrollBar()->setValue(1);
    EXPECT_EQ(Edit->TopLine(), 1);
    Edit->SetTopLine(99);
    EXPECT_EQ(Edit->TopLine(), 3);
}

} // namespace
