// The filling exercise: its items per style, the edit contents, and the layout of lines, gaps,
// labels and tiles.
#include "exercises/FillingExercise.h"

#include "ExerciseTestSupport.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using K = TExerComplexItemType;

TEST(FillingItems, PerStyle)
{
    struct Case {
        int style;
        const char* text;
        std::vector<K> kinds;
        std::vector<const char*> answers;
    };
    const Case cases[] = {
        { 0, "She #goes\\walks# home.", { K::diEdit }, { "goes\\walks" } },
        { 6, "Name: #Lan#", { K::diEdit }, { "Lan" } },
        { 2, "I #go# to school #  # now.", { K::diCheck, K::diEdit, K::diCheck, K::diEdit }, { "2", "go", "1", "  " } },
        { 3, "#x# dogs #no#", { K::diCheck, K::diCheck }, { "1", "2" } },
        { 4, "#X# or ## and ## or #X#", { K::diCheck, K::diCheck, K::diCheck, K::diCheck }, { "1", "2", "2", "1" } },
        { 0, "a gap left #open", {}, {} },
        { 0, "_#it[a]lic#_", { K::diEdit }, { "italic" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TExerFillingModel m(QRectF(0, 0, 400, 300));
        m.SetExerciseStyle(std::uint8_t(c.style));
        m.SetDataText(QString::fromUtf8(c.text));
        ASSERT_EQ(m.ItemCount(), int(c.kinds.size()));
        for (int i = 0; i < m.ItemCount(); ++i) {
            EXPECT_EQ(m.GetItem(i)->frStyle, c.kinds[std::size_t(i)]) << i;
            EXPECT_EQ(m.GetItem(i)->frEditor->Answer(), QString::fromUtf8(c.answers[std::size_t(i)])) << i;
            EXPECT_EQ(m.GetItem(i)->frEditor->Tag, i);
        }
    }
    TExerFillingModel m(QRectF(0, 0, 400, 300));
    m.SetExerciseStyle(4);
    m.SetDataText(u"#X# or ## and ## or #X#"_qs);
    EXPECT_EQ(static_cast<TExerciseCheck*>(m.GetItem(1)->frEditor)->GroupID, 1);
    EXPECT_EQ(static_cast<TExerciseCheck*>(m.GetItem(2)->frEditor)->GroupID, 2);
    EXPECT_TRUE(m.Options.testFlag(TExerComplexOption::dmOptionCheck));
    m.SetExerciseStyle(2);
    m.SetDataText(u"I #go# now"_qs);
    EXPECT_EQ(m.GetItem(0)->RepairItem, m.GetItem(1));
    EXPECT_FALSE(m.GetItem(1)->frEditor->Visible) << "the correction box is hidden until the tick says wrong";
}

TEST(FillingItems, EditContentsRoundTrip)
{
    TExerFillingModel m(QRectF(0, 0, 400, 300));
    m.SetDataText(u"#a# and #b# and #c#"_qs);
    m.GetItem(0)->frEditor->SetText(u"one"_qs);
    m.GetItem(2)->frEditor->SetText(u"three"_qs);
    const QString contents = m.GetEditContents();
    EXPECT_EQ(contents, u"one\r\n\r\nthree\r\n"_qs);
    TExerFillingModel b(QRectF(0, 0, 400, 300));
    b.SetDataText(u"#a# and #b# and #c#"_qs);
    b.SetEditContents(contents);
    EXPECT_EQ(b.GetEditContents(), contents);
    TExerFillingModel checks(QRectF(0, 0, 400, 300));
    checks.SetExerciseStyle(3);
    checks.SetDataText(u"#x# and #y#"_qs);
    EXPECT_TRUE(checks.GetEditContents().isEmpty());
}

TEST(FillingLayout, LinesGapsAndTiles)
{
    TExerFillingModel m(QRectF(0, 0, 400, 300));
    m.SetDataText(QString());
    m.UpdateControl();
    EXPECT_EQ(m.Picture(), nullptr);
    EXPECT_EQ(m.ExerciseHeight(), 0);

    m.SetDataText(u"#go# home"_qs);
    m.UpdateControl();
    EXPECT_EQ(m.Indent(), 12) << "no labels: a margin of 12";
    EXPECT_EQ(m.GetItem(0)->frEditor->Region.left(), 17) << "the text area starts at the margin + 5";
    EXPECT_GE(m.GetItem(0)->frEditor->Region.width(), 50);

    m.SetDataText(u"~1.~ #a# and ~12.~ #b#"_qs);
    m.UpdateControl();
    EXPECT_GT(m.Indent(), 12);

    const QString wide(120, u'w');
    m.SetDataText(u"start #"_qs + wide + u"#"_qs);
    m.UpdateControl();
    EXPECT_LE(m.GetItem(0)->frEditor->Region.right(), 400 - 5) << "a gap never passes the right edge";

    m.MinimumLineHeight = 30;
    QString hundred;
    for (int i = 0; i < 100; ++i)
        hundred += u"line\r"_qs;
    m.SetDataText(hundred);
    m.UpdateControl();
    ASSERT_NE(m.Picture(), nullptr);
    ASSERT_EQ(m.LineHeight(), 30) << "the fonts are smaller than 30";
    ASSERT_GE(m.Picture()->SubImageCount(), 2);
    EXPECT_EQ(qRound(m.Picture()->List[0]->Region.height() / m.PictureScale()), 34 * 30) << "tiles of whole lines";
    EXPECT_EQ(m.ExerciseHeight(), 102 * 30) << "a hundred lines and the two after the text";

    TExerFillingModel ex(QRectF(0, 0, 400, 300));
    ex.SetExerciseStyle(1);
    ex.SetDataText(u"#go# and #goes\\walks#"_qs);
    ex.UpdateControl();
    EXPECT_EQ(ex.GetItem(0)->frEditor->Region.width(), ex.GetItem(1)->frEditor->Region.width())
        << "style 1: every box as wide as the widest";
}

// The labels and titles take the body's size, also from a body sized in pixels (as the grammar
// screen's is), which has no point size to take.
TEST(FillingLayout, LabelAndTitleFontsFollowTheBodySize)
{
    TExerFillingModel m(QRectF(0, 0, 400, 300));
    QFont body;
    body.setPixelSize(16);
    m.SetFont(body);
    EXPECT_EQ(m.LabelFont().pixelSize(), 16);
    EXPECT_EQ(m.TitleFont().pixelSize(), 19) << "two points larger";
    body.setPointSizeF(10);
    m.SetFont(body);
    EXPECT_DOUBLE_EQ(m.LabelFont().pointSizeF(), 10);
    EXPECT_DOUBLE_EQ(m.TitleFont().pointSizeF(), 12);
}

using FillingOnForm = ExerciseOnForm<TExerciseFilling>;

TEST_F(FillingOnForm, TypesAndMarks)
{
    Control->FillingModel()->SetDataText(u"`Daily life`\r~1.~ She #goes# to school [every] day (not on Sunday).\r"
                                         u"~2.~ They #are\\'re# {happy} and _very_ busy.\r|An indented line with a wide gap #a very long answer here#."_qs);
    TClock::Advance(10);
    Control->ComplexModel()->UpdateControl();
    Control->update();
    Shot(u"filling-doing"_qs);
    const QRectF gap = Control->GetItem(0)->frEditor->Region;
    Tap(gap.center());
    ASSERT_NE(Control->EditBox(), nullptr);
    QTest::keyClicks(Control->EditBox(), u"goes"_qs);
    QTest::keyClick(Control->EditBox(), Qt::Key_Return);
    QTest::keyClicks(Control->EditBox(), u"re"_qs);
    QTest::keyClick(Control->EditBox(), Qt::Key_Return);
    EXPECT_EQ(Control->GetEditContents(), u"goes\r\nre\r\n\r\n"_qs);
    EXPECT_FLOAT_EQ(Control->Done(), 1.0f / 3.0f);
    Shot(u"filling-marked"_qs);
}

// Tab and Shift+Tab go from gap to gap, so answers never land in a box elsewhere on the window;
// past the last gap the box closes and the focus moves on.
TEST_F(FillingOnForm, TabMovesBetweenGaps)
{
    // A box of the window ahead of the exercise in the focus chain, as the references' search is.
    auto* other = new QLineEdit(&Form);
    other->setGeometry(0, 0, 8, 8);
    QWidget::setTabOrder(other, Control);
    other->show();
    Control->FillingModel()->SetDataText(u"She #goes# to #school# every #day#.\r"_qs);
    TClock::Advance(10);
    Control->ComplexModel()->UpdateControl();
    Tap(Control->GetItem(0)->frEditor->Region.center());
    QLineEdit* box = Control->EditBox();
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, u"goes"_qs);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(Control->GetItem(1)->frEditor->Control, box) << "Tab opens the next gap";
    QTest::keyClicks(box, u"school"_qs);
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Control->GetItem(0)->frEditor->Control, box) << "Shift+Tab opens the gap before";
    EXPECT_EQ(box->text(), u"goes"_qs);
    QTest::keyClick(box, Qt::Key_Tab);
    QTest::keyClick(box, Qt::Key_Tab);
    QTest::keyClicks(box, u"day"_qs);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_FALSE(box->isVisible()) << "past the last gap the box closes";
    EXPECT_EQ(Control->GetEditContents(), u"goes\r\nschool\r\nday\r\n"_qs);
    EXPECT_TRUE(other->text().isEmpty());

    // Tab into the exercise from the control before it opens the first gap, Shift+Tab the last.
    other->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(other, Qt::Key_Tab);
    EXPECT_EQ(Control->GetItem(0)->frEditor->Control, box);
    EXPECT_TRUE(box->hasFocus());
}

// The lowest row of a logical rectangle where two shots differ: the bottom of what was drawn
// between them, at the shots' device pixels (-1 when they agree).
int LowestChange(const QImage& a, const QImage& b, const QRectF& area)
{
    const double s = a.devicePixelRatio();
    const QRect px = QRectF(area.topLeft() * s, area.size() * s).toRect() & a.rect();
    for (int y = px.bottom(); y >= px.top(); --y)
        for (int x = px.left(); x <= px.right(); ++x)
            if (qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 96)
                return y;
    return -1;
}

// What is typed into a gap stands on the sentence's baseline, where the gap shows it once closed.
TEST_F(FillingOnForm, TypedTextSitsOnTheBaseline)
{
    Control->FillingModel()->SetDataText(u"She #xxxxxxxxx# now.\r"_qs);
    TClock::Advance(10);
    Control->ComplexModel()->UpdateControl();
    const QRectF gap = Control->GetItem(0)->frEditor->Region;
    const QImage closedEmpty = Shot({});
    Tap(gap.center());
    QLineEdit* box = Control->EditBox();
    ASSERT_NE(box, nullptr);
    const QImage openEmpty = Shot({});
    QTest::keyClicks(box, u"xxxxxxxx"_qs);
    const QImage typing = Shot(u"filling-typing"_qs);
    QTest::keyClick(box, Qt::Key_Return);
    const QImage closed = Shot({});
    // Columns inside the typed word keep the caret, at its start and its end, out.
    const QRectF inWord(gap.left() + 12, gap.top() - 12, 20, gap.height() + 24);
    const int typed = LowestChange(openEmpty, typing, inWord);
    const int shown = LowestChange(closedEmpty, closed, inWord);
    ASSERT_GE(typed, 0);
    ASSERT_GE(shown, 0);
    EXPECT_LE(qAbs(typed - shown), 1.0 * closed.devicePixelRatio()) << "typed " << typed << ", shown " << shown;
}

} // namespace
