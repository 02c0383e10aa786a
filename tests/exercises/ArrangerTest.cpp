// The arranger exercise: its content text and order list, Answer ending whatever the order list
// holds, tap-select, pick-up and drop on a form with the drag picture and the drop arrows, and
// marking.
#include "exercises/ExerciseArranger.h"

#include "ExerciseTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Reads the texts in the order the model holds them now, so it shows the effect of a sort or a
// move and not the order of the source text.
QStringList Rows(const TExerciseArrangerModel& m)
{
    QStringList rows;
    for (int i = 0; i < m.Count(); ++i)
        rows << m.GetItem(i);
    return rows;
}

// The numbers of the order list as the rows carry them, in present row order; a number is the
// row's place, from 1, in the right answer.
std::vector<int> Data(const TExerciseArrangerModel& m)
{
    std::vector<int> d;
    for (int i = 0; i < m.Count(); ++i)
        d.push_back(m.GetItemData(i));
    return d;
}

TEST(ArrangerContentText, LinesAndOrderList)
{
    struct Case {
        const char* name;
        QString text;
        std::vector<int> data;
    };
    // The order list is what follows the backslash. In "B\nA\nC\\2,1,3" row B carries 2, A carries
    // 1 and C carries 3, so the answer reads A, B, C. Without a list the lines count as already in
    // order, and an entry outside 1 to the row count reads as 0.
    const Case cases[] = {
        { "no order list", u"a\nb\nc  \r\n"_qs, { 1, 2, 3 } },
        { "nothing after the backslash", u"a\nb\\"_qs, { 1, 2 } },
        { "by commas", u"B\nA\nC\\2,1,3"_qs, { 2, 1, 3 } },
        { "after one CR LF, by lines", u"B\nA\nC\\\r\n2\r\n1\r\n3"_qs, { 2, 1, 3 } },
        { "out of range, zero, negative, huge", u"a\nb\nc\nd\\4,0,-1,99999999999"_qs, { 4, 0, 0, 0 } },
        { "too many entries", u"a\nb\\2,1,1,1"_qs, { 2, 1 } },
        { "repeated entries", u"a\nb\nc\\1,1,1"_qs, { 1, 1, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TExerciseArrangerModel m(QRectF(0, 0, 300, 400));
        // Switched off ahead of the load, because shuffled rows could not be compared with a fixed
        // sequence.
        m.SetAutoShuffle(false);
        m.SetDataBuffer(c.text);
        EXPECT_EQ(Data(m), c.data);
    }
    TExerciseArrangerModel m(QRectF(0, 0, 300, 400));
    // Blanks and line ends alone give an empty model rather than one empty row.
    m.SetDataBuffer(u" \r\n\r\n"_qs);
    EXPECT_EQ(m.Count(), 0);
    m.SetDataBuffer(u"alone"_qs);
    EXPECT_EQ(Rows(m), QStringList({ u"alone"_qs })) << "a single line stays, shuffled or not";
    EXPECT_TRUE(m.EnableUpdated()) << "on from the first load";
}

TEST(ArrangerModel, AnswerEndsWhateverTheOrderList)
{
    TExerciseArrangerModel m(QRectF(0, 0, 300, 400));
    m.SetAutoShuffle(false);
    m.SetStartNumber(5);
    m.SetDataBuffer(u"B\nA\nC\\2,1,3"_qs);
    // Answer puts the rows in the order of their numbers: B with 2, A with 1 and C with 3 become
    // A, B, C.
    m.Answer();
    EXPECT_EQ(Rows(m), QStringList({ u"A"_qs, u"B"_qs, u"C"_qs }));
    EXPECT_EQ(m.GetListItem(0)->Number, 5) << "numbered from StartNumber";
    EXPECT_EQ(m.Status(), TExerciseState::esAnswered);
    // Once the answer has been shown, Done gives no mark and leaves the state as it is.
    EXPECT_EQ(m.Done(), 0) << "Done after Answer";
    EXPECT_EQ(m.Status(), TExerciseState::esAnswered);

    // In these lists some places belong to two or more rows and others to none: 2,2,1,1 has no row
    // for 3 or 4. A sort that waits for every place to be filled would hang, so returning from
    // Answer and Hint is itself part of what is tested.
    for (const QString& text : { u"a\nb\nc\nd\\2,2,1,1"_qs, u"a\nb\nc\nd\\4,4,4,4"_qs, u"a\nb\nc\\3,1"_qs }) {
        SCOPED_TRACE(text.toStdString());
        TExerciseArrangerModel r(QRectF(0, 0, 300, 400));
        r.SetDataBuffer(text);
        r.Answer();
        EXPECT_EQ(r.Status(), TExerciseState::esAnswered);
        r.SetItemIndex(0);
        r.Hint();
        // Rows are neither lost nor doubled: three line feeds mean four rows.
        EXPECT_EQ(r.Count(), text.count(u'\n') + 1);
    }

    TExerciseArrangerModel h(QRectF(0, 0, 300, 400));
    h.SetAutoShuffle(false);
    h.SetDataBuffer(u"B\nA\nC\\2,1,3"_qs);
    // Hint works on the selected row. Row 0 is B with number 2, so it goes to index 1 and A takes
    // index 0, which here puts all three rows right.
    h.SetItemIndex(0);
    h.Hint();
    EXPECT_EQ(Rows(h), QStringList({ u"A"_qs, u"B"_qs, u"C"_qs }));
    EXPECT_EQ(h.ItemIndex(), 1) << "the hinted row stays selected at its place";
    // All three rows stand in their places, yet the one hint leaves a mark of 2 out of 3.
    EXPECT_FLOAT_EQ(h.Done(), 2 / 3.0f);
    h.ReDo();
    EXPECT_EQ(h.Status(), TExerciseState::esDoing);
    EXPECT_EQ(h.Count(), 3);
}

using ArrangerOnForm = ExerciseOnForm<TExerciseArranger>;

TEST_F(ArrangerOnForm, TapSelectPickUpAndDrop)
{
    Control->SetAutoShuffle(false);
    Control->SetDataText(DemoText(u"arranger.txt"_qs));
    TExerciseArrangerModel& m = *Control->ArrangerModel();
    ASSERT_EQ(m.Count(), 4);
    // The rectangle is asked for at each call, in the control's own coordinates, which is what Tap
    // expects.
    const auto rowCentre = [&](int i) { return Control->GetItemRect(i).center(); };
    Tap(rowCentre(2));
    EXPECT_EQ(m.ItemIndex(), 2);
    EXPECT_EQ(m.CurrentDrag(), -1);
    Tap(rowCentre(2));
    EXPECT_EQ(m.CurrentDrag(), 2) << "a second tap picks the row up";
    ASSERT_NE(Control->Dragger(), nullptr);
    EXPECT_TRUE(Control->Dragger()->isVisible());
    // The picture's position is in the form's coordinates: the control starts at 10 and is 400
    // wide, so the limit is 310.
    EXPECT_EQ(Control->Dragger()->Position().x(), 10 + 400 - 100) << "kept left of the control's right end - 100";
    const QImage arranging = Shot(u"arranger-arranging"_qs);
    // Counts reddish pixels in the first 30 columns of row 0, where the number would stand.
    // Thresholds are used instead of one exact colour, so blended edges count as well.
    int red = 0;
    const QRectF first = Control->GetItemRect(0);
    for (int y = int(first.top()); y < int(first.bottom()); ++y)
        for (int x = 0; x < 30; ++x)
            red += LogicalPixel(arranging, x, y).red() > 180 && LogicalPixel(arranging, x, y).green() < 120;
    EXPECT_GT(red, 0) << "the drop arrow in place of the number";
    // Dropping row 2 on row 0 puts it in front: the old rows 0 and 1 become 1 and 2, and the
    // selection follows the moved row to 0.
    Tap(rowCentre(0));
    EXPECT_EQ(m.CurrentDrag(), -1);
    EXPECT_FALSE(Control->Dragger()->isVisible());
    EXPECT_EQ(m.GetItem(0), u"Finally I go to school."_qs) << "moved to the top";
    EXPECT_EQ(m.GetItem(1), u"Then I brush my teeth."_qs) << "the rows between move down by one";
    EXPECT_EQ(m.ItemIndex(), 0);
    Shot(u"arranger-dropped"_qs);
    Control->Answer();
    EXPECT_EQ(m.GetItem(0), u"I wake up at six o'clock."_qs);
    EXPECT_EQ(m.GetItem(3), u"Finally I go to school."_qs);
}

} // namespace
