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

} // namespace
