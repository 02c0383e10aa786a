// The list model without a window: row heights and separators, numbering, the vertical and the
// column layout with their scroll limits and scroll-bar reports, selection with Shift and Ctrl,
// keyboard moves, sorting, searching (markup codes at a row's start skipped), the text form, the
// row pictures it paints from and their trimming, and what a row looks like.
#include "controls/OrvListModel.h"

#include "UiTestSupport.h"

#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Updates are on from the start, so a test can read heights and positions right after a change;
// the model needs only a rectangle, no window.
std::unique_ptr<TOrvListModel> Model(double w = 300, double h = 400)
{
    auto m = std::make_unique<TOrvListModel>(QRectF(0, 0, w, h));
    m->SetEnableUpdated(true);
    return m;
}

// Every row the same height: the handler gives the text height, the row is 4 higher.
void FixedRows(TOrvListModel& m, int rowHeight)
{
    // Measuring by the list itself and the least height of 44 are both turned off, or a row of 30
    // would not come out as 30. The handler captures the height by value because it is called long
    // after this function has returned.
    m.SetAutoLineHeight(false);
    m.SetMinimumHeight(0);
    m.OnMeasureItem = [rowHeight](QObject*, int, TOrvListItem*, int& h) { h = rowHeight - 4; };
}

// Rows go in as one batch, and the layout is current again once updates are back on.
void AddRows(TOrvListModel& m, int n, const QString& prefix = u"row "_qs)
{
    m.SetEnableUpdate(false);
    for (int i = 0; i < n; ++i)
        m.AddItem(prefix + QString::number(i), false);
    m.SetEnableUpdate(true);
}

// Asks row by row, so the result is in ascending order and can be compared with a plain list.
std::vector<int> Selected(const TOrvListModel& m)
{
    std::vector<int> rows;
    for (int i = 0; i < m.Count(); ++i)
        if (m.GetSelected(i))
            rows.push_back(i);
    return rows;
}

QStringList Texts(const TOrvListModel& m)
{
    QStringList texts;
    for (int i = 0; i < m.Count(); ++i)
        texts << m.GetItem(i);
    return texts;
}

// Counts rows holding a picture, both ends included. A negative end means the last row, and an
// empty list gives 0. The bounds must lie within the rows, since GetListItem returns null outside
// them.
int Pictures(const TOrvListModel& m, int from = 0, int to = -1)
{
    if (to < 0)
        to = m.Count() - 1;
    int n = 0;
    for (int i = from; i <= to; ++i)
        n += m.GetListItem(i)->Bitmap() != nullptr;
    return n;
}

// The image is as large as the view in device pixels, and its pixel ratio lets the painter work in
// logical units. The white ground shows through wherever a row has no fill of its own.
QImage Painted(TOrvListModel& m)
{
    const float s = m.DibCanvas()->ScaleFactor();
    QImage image(int(m.Width() * s), int(m.Height() * s), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(s);
    image.fill(Qt::white);
    QPainter p(&image);
    m.PaintContent(p, QPointF(0, 0), 1, 1);
    return image;
}

// Whether a pixel within a logical rectangle is close to a colour.
bool Shows(const QImage& image, const QRectF& r, QColor c, int tolerance = 24)
{
    // The rectangle is turned into device pixels first. One matching pixel is enough, and each of
    // red, green and blue must be within the tolerance; 0 asks for the exact colour.
    const double s = image.devicePixelRatio();
    for (int y = int(r.top() * s); y < int(r.bottom() * s); ++y)
        for (int x = int(r.left() * s); x < int(r.right() * s); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) <= tolerance && std::abs(p.green() - c.green()) <= tolerance
                && std::abs(p.blue() - c.blue()) <= tolerance)
                return true;
        }
    return false;
}

} // namespace

TEST(OrvListModel, RowHeightsSeparatorsAndTheLeastHeight)
{
    auto m = Model();
    // The row pointers are kept, and each later check reads them again after a new layout.
    const TOrvListItem* word = m->AddItem(u"word"_qs, true);
    const TOrvListItem* line = m->AddItem(u"---"_qs, true);
    const TOrvListItem* empty = m->AddItem(QString(), true);
    EXPECT_EQ(word->Height, 44) << "a one-line row is a finger high";
    EXPECT_EQ(line->Height, 44) << "a separator is measured like any text";
    EXPECT_EQ(empty->Height, 44);

    m->SetMinimumHeight(0);
    // The same measuring call the expectation rests on, in a 300 wide list with 30 left free for
    // the number, so the test does not depend on the font.
    const int text = RoundHalfEven(m->MeasureText(*m->DibCanvas(), QRectF(30, 0, 270, 25), u"word"_qs, {}, false));
    EXPECT_EQ(word->TextHeight, text);
    EXPECT_EQ(word->Height, text + 4);
    EXPECT_EQ(empty->Height, 8) << "4 for the missing text, 4 around it";
    // The spacing is added to the row: text, the usual 4 and now 6 more.
    m->SetItemSpacing(6);
    m->UpdateControl();
    EXPECT_EQ(word->Height, text + 10);

    m->SetAutoLineHeight(false);
    // The handler's 26 becomes a row of 30, without the spacing of 6. An answer of 0 leaves the
    // empty row to the usual measure: 4 for the text, 4 around it and 6 of spacing make 14. With
    // the separator's 8 the total is 52.
    m->OnMeasureItem = [](QObject*, int, TOrvListItem* p, int& h) { h = p->Content.isEmpty() ? 0 : 26; };
    m->UpdateControl();
    EXPECT_EQ(word->Height, 30);
    EXPECT_EQ(word->TextHeight, 26);
    EXPECT_EQ(line->Height, 8) << "only a measuring handler makes a separator thin";
    EXPECT_EQ(m->MaxHeight(), 30 + 8 + 14);
}

TEST(OrvListModel, AddItemNumbersRowsInsertItemDoesNot)
{
    auto m = Model();
    // With automatic numbers off, a number stays as it was given: the three added rows keep 1, 2
    // and 3 when a row with number 0 comes between them.
    m->SetAutoNumbering(false);
    m->AddItem(u"a"_qs, true);
    m->AddItem(u"b"_qs, true);
    m->AddItem(u"c"_qs, true);
    const TOrvListItem* inserted = m->InsertItem(u"x"_qs, 1, true);
    EXPECT_EQ(inserted->Number, 0);
    EXPECT_EQ(m->GetListItem(0)->Number, 1);
    EXPECT_EQ(m->GetListItem(2)->Number, 2);
    EXPECT_EQ(m->GetListItem(3)->Number, 3);
    EXPECT_EQ(m->InsertItem(u"y"_qs, 9, true), nullptr) << "outside the rows";
    m->SetAutoNumbering(true);
    // The layout hands out the automatic numbers, so it has to run before they are read; the row
    // at index 1 becomes number 2.
    m->UpdateControl();
    EXPECT_EQ(inserted->Number, 2) << "automatic numbers count positions";

    m->SetTextColor(0x112233);
    // An added row stores no colour of its own and so changes with the list, while an inserted row
    // stores the list's colour and keeps it through later changes.
    EXPECT_EQ(m->AddItem(u"d"_qs, true)->TextColor, OrvNoColor) << "follows the list";
    EXPECT_EQ(m->InsertItem(u"e"_qs, 0, true)->TextColor, 0x112233u) << "keeps the list's colour of now";
}

TEST(OrvListModel, VerticalScrollLimits)
{
    struct Case {
        const char* name;
        double regionHeight;
        float asked;
        int origin;
        bool stops;
    };
    // Ten rows of 30 make 300. In a view of 100 the origin may go from 0 to 200, and in a view of
    // 400 it can only be 0. A fraction is dropped to a whole pixel, 57.4 to 57.
    const Case cases[] = {
        { "beyond the end", 100, 1000, 200, false },
        { "inside", 100, 57.4f, 57, false },
        { "above the top", 100, -30, 0, true },
        { "the content fits", 400, 150, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Model(200, c.regionHeight);
        FixedRows(*m, 30);
        AddRows(*m, 10);
        ASSERT_EQ(m->MaxHeight(), 300);
        int stops = 0;
        int moves = 0;
        // The handlers are set after the rows are in, so the layout's own reports are not counted.
        // A stop is reported when the origin stays where it is; the request for 1000 still moves
        // it to 200 and counts as a move.
        m->OnStopSwiping = [&](QObject*) { ++stops; };
        m->OnOriginChanged = [&](QObject*) { ++moves; };
        m->SetOrgY(c.asked);
        EXPECT_EQ(m->Origin(), QPointF(0, c.origin));
        EXPECT_EQ(stops, c.stops ? 1 : 0) << "at an end the list cannot move further";
        EXPECT_EQ(moves, c.stops ? 0 : 1);
        // A change by nothing is not a move, wherever the origin stands.
        EXPECT_EQ(m->ChangeOrigin(0), false);
    }
}

TEST(OrvListModel, ScrollBarReportsTheHiddenPartOfTheLayoutAxis)
{
    auto m = Model(200, 100);
    std::vector<std::tuple<int, int, bool>> reports;
    m->OnScrollbarUpdate = [&](QObject*, int max, int pos, bool visible) { reports.emplace_back(max, pos, visible); };
    FixedRows(*m, 30);
    AddRows(*m, 10);
    m->SetOrgY(50);
    // Earlier reports are cleared, so the one read next can only come from this update.
    reports.clear();
    m->UpdateScrollbar();
    EXPECT_EQ(reports.back(), std::make_tuple(200, 50, true));
    // The 300 of content fit into 400, so the range and the position of 50 both fall to 0 and the
    // bar is to be hidden.
    m->Resize(QRectF(0, 0, 200, 400));
    EXPECT_EQ(reports.back(), std::make_tuple(0, 0, false));

    m->SetColumnWidth(60);
    // At a height of 100 three rows of 30 fit in a column, so ten rows need four. Each column
    // takes 60 plus a gap of 8, which makes 272, and 122 of that lies outside a width of 150.
    m->Resize(QRectF(0, 0, 150, 100));
    EXPECT_EQ(m->ColumnCount(), 4);
    EXPECT_EQ(m->MaxWidth(), 4 * 68);
    EXPECT_EQ(reports.back(), std::make_tuple(4 * 68 - 150, 0, true));
    m->SetOrgX(1000);
    EXPECT_EQ(m->Origin(), QPointF(4 * 68 - 150, 0));
}

TEST(OrvListModel, ColumnWidthAndSpacingLimits)
{
    auto m = Model(600, 100);
    // These limits hold without any rows: the width is cut to two thirds of 600, the spacing is
    // kept between 0 and 50, and negative values become 0.
    m->SetColumnWidth(500);
    EXPECT_EQ(m->ColumnWidth(), 400) << "two thirds of the width at most";
    m->SetColumnWidth(-5);
    EXPECT_EQ(m->ColumnWidth(), 0);
    m->SetColumnSpacing(80);
    EXPECT_EQ(m->ColumnSpacing(), 50);
    m->SetColumnSpacing(-1);
    EXPECT_EQ(m->ColumnSpacing(), 0);
}

TEST(OrvListModel, ColumnsFillTheHeightAndATallRowStartsANewOne)
{
    auto m = Model(300, 100);
    FixedRows(*m, 30);
    int changes = 0;
    // Set before the column width, so the change to a single empty column is counted too.
    m->OnColumnChanged = [&](QObject*) { ++changes; };
    m->SetColumnWidth(80);
    AddRows(*m, 10);
    ASSERT_EQ(m->ColumnCount(), 4) << "three rows of 30 a column";
    EXPECT_EQ(changes, 2) << "one column without rows, then four";
    EXPECT_EQ(m->Column(1)->startIndex, 3);
    EXPECT_EQ(m->Column(1)->endIndex, 5);
    EXPECT_EQ(m->Column(3)->endIndex, 9);
    const TOrvListItem* p = m->GetListItem(4);
    // Row 4 is the second row of the second column: 80 plus the gap of 8 across, and 30 down.
    EXPECT_EQ(QPoint(p->x, p->y), QPoint(88, 30));
    EXPECT_EQ(m->GetItemAt(90, 35), 4);
    EXPECT_EQ(m->GetItemAt(85, 35), -1) << "in the gap between two columns";
    // Item rectangles are relative to the view: 88 less the origin of 40 is 48. The four columns
    // take 352, so the origin cannot pass 52.
    m->SetOrgX(40);
    EXPECT_EQ(m->GetItemRect(4), QRectF(48, 30, 80, 30));
    m->SetOrgX(400);
    EXPECT_EQ(m->Origin().x(), 4 * 88 - 300);

    // The first row is now 150 high in a view of 100. It does not fit in column 0, which stays
    // empty with an end index of -1, and it has column 1 to itself. The other nine rows of 30 fill
    // three more columns.
    m->OnMeasureItem = [](QObject*, int i, TOrvListItem*, int& h) { h = i == 0 ? 146 : 26; };
    m->UpdateControl();
    EXPECT_EQ(m->Column(0)->endIndex, -1) << "the first column stays empty";
    EXPECT_EQ(m->Column(1)->startIndex, 0);
    EXPECT_EQ(m->Column(2)->startIndex, 1);
    EXPECT_EQ(m->ColumnCount(), 5);
    EXPECT_EQ(changes, 3);
}

TEST(OrvListModel, SelectionWithShiftAndCtrlSkipsDisabledRows)
{
    auto m = Model();
    AddRows(*m, 10);
    m->GetListItem(4)->Enabled = false;
    int changes = 0;
    m->OnChanged = [&](QObject*) { ++changes; };

    // Selecting row 3 drops row 1, because only one row may be selected until MultiSelect is on.
    m->SetSelected(1, true);
    m->SetSelected(3, true);
    EXPECT_EQ(Selected(*m), (std::vector<int> { 3 })) << "one row at a time without MultiSelect";

    m->SetMultiSelect(true);
    m->SetItemIndex(2);
    // Counting starts again here, so the range below is seen to raise one change and not one for
    // each row.
    changes = 0;
    // The flags are Shift, then Ctrl. The range runs from the current row 2 to row 7 and leaves
    // out the disabled row 4.
    m->SetItemIndex(7, true, false);
    EXPECT_EQ(Selected(*m), (std::vector<int> { 2, 3, 5, 6, 7 }));
    EXPECT_EQ(m->ItemIndex(), 2) << "the current row stays";
    EXPECT_EQ(changes, 1);
    // The range still starts at row 2, since Shift did not move the current row.
    m->SetItemIndex(9, true, true);
    EXPECT_EQ(Selected(*m), (std::vector<int> { 2, 3, 5, 6, 7, 8, 9 })) << "Shift and Ctrl add the range";
    m->SetItemIndex(3, false, true);
    EXPECT_EQ(Selected(*m), (std::vector<int> { 2, 5, 6, 7, 8, 9 })) << "Ctrl toggles one row";
    m->SetItemIndex(4, false, true);
    EXPECT_EQ(Selected(*m), (std::vector<int> { 2, 5, 6, 7, 8, 9 })) << "not a disabled one";
    EXPECT_EQ(m->SelCount(), 6);

    changes = 0;
    // Without Shift or Ctrl a disabled row clears the selection but does not become current, and
    // because the current row stays the same no change is reported.
    m->SetItemIndex(4);
    EXPECT_TRUE(Selected(*m).empty()) << "a disabled row deselects all";
    EXPECT_EQ(m->ItemIndex(), 2);
    EXPECT_EQ(changes, 0);
    m->SetItemIndex(10);
    EXPECT_EQ(m->ItemIndex(), 2) << "beyond the last row nothing happens";
    // A negative index means no row and is stored as -1; an index past the end is ignored instead.
    m->SetItemIndex(-7);
    EXPECT_EQ(m->ItemIndex(), -1);
    EXPECT_EQ(changes, 1);
}

TEST(OrvListModel, SelectingScrollsTheRowIntoView)
{
    auto m = Model(200, 100);
    FixedRows(*m, 30);
    AddRows(*m, 10);
    // Row 5 spans 150 to 180. The view of 100 moves only as far as it must, to 80, and not until
    // the row is at the top.
    m->SetItemIndex(5);
    EXPECT_EQ(m->Origin().y(), 80) << "its bottom at the view's bottom";
    m->SetItemIndex(1);
    EXPECT_EQ(m->Origin().y(), 30) << "its top at the view's top";
    // Row 2 spans 60 to 90 and lies wholly within the view from 30 to 130.
    m->SetItemIndex(2);
    EXPECT_EQ(m->Origin().y(), 30) << "a visible row scrolls nothing";
}

TEST(OrvListModel, KeyboardMovesSkipDisabledRows)
{
    auto m = Model();
    // Each move is tried with no rows at all before the list is filled.
    m->MoveHomeItem();
    m->MoveEndItem();
    m->MoveDownItem();
    EXPECT_EQ(m->ItemIndex(), -1) << "an empty list";
    AddRows(*m, 6);
    // Rows 1, 2 and 4 stay enabled. With the first and the last row disabled, Home and End have to
    // search inwards, to 1 and 4.
    m->GetListItem(0)->Enabled = false;
    m->GetListItem(3)->Enabled = false;
    m->GetListItem(5)->Enabled = false;
    m->MoveDownItem();
    EXPECT_EQ(m->ItemIndex(), 1) << "from no row the first enabled one";
    m->MoveDownItem();
    // The second step goes from row 2 over the disabled row 3 to row 4.
    m->MoveDownItem();
    EXPECT_EQ(m->ItemIndex(), 4);
    m->MoveDownItem();
    EXPECT_EQ(m->ItemIndex(), 4) << "no enabled row below";
    m->MoveUpItem();
    EXPECT_EQ(m->ItemIndex(), 2);
    m->MoveHomeItem();
    EXPECT_EQ(m->ItemIndex(), 1);
    m->MoveUpItem();
    EXPECT_EQ(m->ItemIndex(), 1);
    m->MoveEndItem();
    EXPECT_EQ(m->ItemIndex(), 4);
}

TEST(OrvListModel, AutoSortIgnoresAsciiCaseAndKeepsEnabledByPosition)
{
    auto m = Model();
    for (const char* s : { "b", "A", "c" })
        m->AddItem(QString::fromLatin1(s), true);
    // The disabled mark is set on "A" and the data on "b". After the sort "b" is at index 1, with
    // its own data and with the mark left behind there.
    m->GetListItem(1)->Enabled = false;
    m->GetListItem(0)->Data = 2;
    m->SetSelected(0, true);
    m->AutoSort();
    EXPECT_EQ(Texts(*m), (QStringList { u"A"_qs, u"b"_qs, u"c"_qs }));
    EXPECT_FALSE(m->GetListItem(1)->Enabled) << "the second position stays disabled";
    EXPECT_EQ(m->GetListItem(1)->Data, 2) << "the data moves with its text";
    EXPECT_TRUE(Selected(*m).empty());
    EXPECT_TRUE(m->Sorted());

    auto big = Model();
    QStringList words;
    auto* random = QRandomGenerator::global();
    // Two thousand texts from 500 numbers must repeat. Equal texts cannot be told apart, so the
    // result can be compared with std::sort even if the two order them differently.
    for (int i = 0; i < 2000; ++i)
        words << QString::number(random->bounded(500)) + u'x';
    big->SetText(words.join(u'\n'));
    // The arguments are swapped to sort downwards, which matches the greater-than used for the
    // expected list.
    big->Sort([](const QString& a, const QString& b) { return b.compare(a); });
    std::sort(words.begin(), words.end(), [](const QString& a, const QString& b) { return a > b; });
    EXPECT_EQ(Texts(*big), words) << "a comparison of the caller's own, with many equal texts";
    m->AddItem(u"apple"_qs, true);
    m->AddItem(u"APP"_qs, true);
    m->AutoSort();
    EXPECT_EQ(Texts(*m), (QStringList { u"A"_qs, u"APP"_qs, u"apple"_qs, u"b"_qs, u"c"_qs })) << "a prefix first";
}

TEST(OrvListModel, SeekNearSkipsTheMarkupAtARowsStart)
{
    auto m = Model(200, 100);
    FixedRows(*m, 30);
    // Row 1 begins with a code followed by six digits, row 2 with two codes in a row, and row 3
    // with a code followed directly by its text.
    for (const char* s : { "cherry", "~C00A000apple", "~B~Ibanana", "~Cgrapefruit", "Apricot" })
        m->AddItem(QString::fromLatin1(s), true);
    AddRows(*m, 5, u"zz"_qs);
    // IndexOf compares the whole text without regard to case, while SeekNear asks only for its
    // beginning.
    EXPECT_EQ(m->IndexOf(u"CHERRY"_qs), 0);
    EXPECT_EQ(m->IndexOf(u"cher"_qs), -1);
    EXPECT_EQ(m->SeekNear(u"ap"_qs), 4) << "without the markup the codes are text";
    m->SetUseSpecText(true);
    struct Case {
        const char* sought;
        int row;
    };
    // "ap" now finds row 1 before row 4, as its code is passed over. "ru" occurs only inside a
    // word, and "cherry!" is longer than the row it resembles, so neither is found.
    const Case cases[] = { { "AP", 1 }, { "ban", 2 }, { "gr", 3 }, { "ru", -1 }, { "cherry!", -1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sought);
        EXPECT_EQ(m->SeekNear(QString::fromLatin1(c.sought)), c.row);
    }
    EXPECT_EQ(m->SeekNear(u"zz"_qs), 5);
    EXPECT_EQ(m->ScrollSeekNear(u"zz"_qs), 5);
    EXPECT_EQ(m->Origin().y(), 150) << "out of view, it scrolls to the top";
    EXPECT_EQ(m->ItemIndex(), -1) << "and is not selected";
    // Row 8 spans 240 to 270 and the view 150 to 250. A row partly on view counts as visible here,
    // whereas selecting a row brings all of it in.
    EXPECT_EQ(m->ScrollSeekNear(u"zz3"_qs), 8);
    EXPECT_EQ(m->Origin().y(), 150) << "a visible row scrolls nothing";
}

TEST(OrvListModel, TextFormOfTheRows)
{
    struct Case {
        const char* name;
        QString text;
        QStringList rows;
    };
    const Case cases[] = {
        { "blank keeps the rows", u"  \r\n "_qs, { u"old"_qs } },
        { "empty keeps the rows", QString(), { u"old"_qs } },
        { "two lines", u"one\r\ntwo"_qs, { u"one"_qs, u"two"_qs } },
        { "any line break, empty lines kept", u"a\nb\r\rc\r\n"_qs, { u"a"_qs, u"b"_qs, QString(), u"c"_qs } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Model();
        m->AddItem(u"old"_qs, true);
        m->SetText(c.text);
        EXPECT_EQ(Texts(*m), c.rows);
        EXPECT_EQ(m->Text(), c.rows.join(u"\r\n"_qs));
    }
    auto m = Model();
    // Even with updates off, SetText does a layout of its own when the rows are in: one report,
    // and the third row at 2 * 44.
    m->SetEnableUpdated(false);
    int layouts = 0;
    m->OnScrollbarUpdate = [&](QObject*, int, int, bool) { ++layouts; };
    m->SetText(u"1\n2\n3"_qs);
    EXPECT_EQ(layouts, 1) << "laid out once";
    EXPECT_EQ(m->GetListItem(2)->y, 88);
}

TEST(OrvListModel, RowOperationsIgnoreIndexesOutsideTheRows)
{
    auto m = Model();
    AddRows(*m, 3);
    m->SetItemIndex(2);
    EXPECT_EQ(m->GetItem(5), QString());
    EXPECT_EQ(m->GetItemData(-1), 0);
    EXPECT_EQ(m->GetItemObject(3), nullptr);
    EXPECT_EQ(m->GetListItem(3), nullptr);
    EXPECT_TRUE(m->GetItemRect(-1).isNull());
    // Wrong indexes, including a target just past the last row, must leave the texts, their order
    // and the current row as they were.
    m->SetItem(7, u"x"_qs);
    m->MoveItem(0, 3);
    m->DeleteItem(3);
    EXPECT_EQ(Texts(*m), (QStringList { u"row 0"_qs, u"row 1"_qs, u"row 2"_qs }));
    EXPECT_EQ(m->ItemIndex(), 2);

    m->MoveItem(0, 2);
    EXPECT_EQ(Texts(*m), (QStringList { u"row 1"_qs, u"row 2"_qs, u"row 0"_qs }));
    // Deleting a row here leaves no row current, although rows remain.
    m->DeleteItem(0);
    EXPECT_EQ(m->ItemIndex(), -1);
    EXPECT_EQ(m->AddItemData(u"d"_qs, 42)->Data, 42);
    EXPECT_EQ(m->GetItemData(2), 42);
    m->SetOrgY(30);
    m->Clear();
    EXPECT_EQ(m->Count(), 0);
    EXPECT_EQ(m->MaxHeight(), 0);
    EXPECT_EQ(m->Origin(), QPointF(0, 0));
}

TEST(OrvListModel, PicturesStayAroundTheViewAfterTrimming)
{
    auto m = Model(200, 440);
    AddRows(*m, 1000);
    Painted(*m);
    // Ten rows of 44 fill the view of 440 exactly; row 10 begins on its lower edge and is drawn as
    // well.
    EXPECT_EQ(Pictures(*m), 11) << "the rows on view and the one cut at the bottom";
    EXPECT_TRUE(m->NeedCheckCache());
    // The surface is sized in device pixels and serves one row at a time, so its height does not
    // grow with the view.
    EXPECT_EQ(m->DibCanvas()->CanvasHeight(), RoundHalfEven(44 * m->DibCanvas()->ScaleFactor()))
        << "the surface is one row high";

    // Steps of one view height paint everything from row 386 to past row 520, which is more on
    // either side of row 454 than trimming may keep.
    for (int y = 17000; y <= 23000; y += 440) {
        m->SetOrgY(float(y));
        Painted(*m);
    }
    m->SetOrgY(20000);
    const int first = 20000 / 44;
    Painted(*m);
    const int before = Pictures(*m);
    m->TrimCaches();
    EXPECT_FALSE(m->NeedCheckCache());
    // The first row on view is 454. Trimming keeps rows 405 to 503, which is 49 on either side of
    // it, and the two checks cover everything outside.
    EXPECT_EQ(Pictures(*m, 0, first - 50), 0);
    EXPECT_EQ(Pictures(*m, first - 50 + 100, 999), 0);
    EXPECT_EQ(Pictures(*m), Pictures(*m, first - 49, first + 49)) << "49 above the first row in view";
    EXPECT_GT(Pictures(*m, first - 49, first - 1), 40);
    EXPECT_LT(Pictures(*m), before);

    m->UpdateControl();
    EXPECT_EQ(Pictures(*m), 0) << "a layout drops every picture";
    Painted(*m);
    m->SetVisible(false);
    EXPECT_EQ(Pictures(*m), 0) << "and so does hiding";
}

// A row taller than the drawing surface's largest side keeps a picture of what the surface holds,
// not a blank one of the row's whole stated size.
TEST(OrvListModel, ARowPictureStopsAtTheSurface)
{
    auto m = Model(200, 440);
    FixedRows(*m, 300000);
    AddRows(*m, 2);
    Painted(*m);
    // The row claims 300000 logical pixels, while no side of the surface goes past 4096, so the
    // picture's height has to come from the surface.
    const QImage* picture = m->GetListItem(0)->Bitmap();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->height(), m->DibCanvas()->CanvasHeight());
    EXPECT_LE(picture->height(), 4096);
}

TEST(OrvListModel, RowsLookAsTheirStateSays)
{
    auto m = Model(300, 200);
    QFont font(u"DejaVu Sans"_qs);
    // Large bold strokes have pixels that are wholly covered, so the exact colour can be found
    // inside the letters.
    font.setPointSizeF(24);
    font.setBold(true);
    m->SetFont(font);
    // Colours are numbers with red in the lowest byte: 0x0000C0 is the red that the checks below
    // look for as (0xC0, 0, 0).
    m->SetTextColor(0x0000C0);
    FixedRows(*m, 50);
    m->AddItem(u"HHHH"_qs, true);
    m->AddItem(u"HHHH"_qs, true)->Color = 0x00FFFF;
    // Index 2 equals the number of rows at this point, so inserting there appends.
    m->InsertItem(u"HHHH"_qs, 2, true);
    m->AddItem(u"---"_qs, true)->TextColor = 0x008000;
    // The list's colour changes once the rows exist. Row 1 follows it to dark blue, while the
    // inserted row 2 keeps the red it took before.
    m->SetTextColor(0x800000);
    m->SetItemIndex(0);
    const QImage image = Painted(*m);
    SaveShot(image, u"orvlist-model-rows"_qs);

    const QColor bar(0x00, 0x6C, 0xCB);
    // The part from 250 to 290 is clear of text and shows the row's fill alone; the text begins at
    // 30, after the number.
    EXPECT_TRUE(Shows(image, QRectF(250, 5, 40, 20), bar, 0)) << "the selected row's bar";
    EXPECT_TRUE(Shows(image, QRectF(30, 5, 120, 40), Qt::white, 0)) << "its text in HighTextColor";
    EXPECT_TRUE(Shows(image, QRectF(0, 5, 30, 40), Qt::white, 0)) << "its number in HighNumberColor";
    EXPECT_TRUE(Shows(image, QRectF(250, 55, 40, 20), QColor(0xFF, 0xFF, 0x00), 0)) << "the second row's own colour";
    EXPECT_TRUE(Shows(image, QRectF(30, 55, 120, 40), QColor(0x00, 0x00, 0x80))) << "follows the list's colour";
    EXPECT_TRUE(Shows(image, QRectF(0, 55, 30, 40), QColor(0x80, 0x00, 0x00))) << "the number in NumberColor";
    EXPECT_TRUE(Shows(image, QRectF(30, 105, 120, 40), QColor(0xC0, 0x00, 0x00))) << "kept the colour at insertion";
    EXPECT_TRUE(Shows(image, QRectF(100, 151, 100, 5), QColor(0x00, 0x80, 0x00), 8))
        << "the separator's line, 8 high with a measuring handler";
    // The rows of 50 put this strip at the lower edge of row 2, just above the separator at 150.
    EXPECT_TRUE(Shows(image, QRectF(200, 148, 90, 2), QColor(0xB0, 0xDA, 0xF2), 8)) << "lines between rows";

    m->GetListItem(1)->Enabled = false;
    m->SetDisableOpacity(0.25f);
    const QImage dimmed = Painted(*m);
    const QColor c = dimmed.pixelColor(int(270 * dimmed.devicePixelRatio()), int(60 * dimmed.devicePixelRatio()));
    // Yellow has no blue and white has 255, so blue shows the mix: a quarter of yellow over white
    // takes away 64 and leaves 191.
    EXPECT_NEAR(c.blue(), 255 - 64, 3) << "a disabled row at a quarter of its opacity";
}
