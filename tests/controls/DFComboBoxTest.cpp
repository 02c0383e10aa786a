// The bitmap-font combo box on screen: ItemIndex limits, choosing in the drop-down by tap and by
// keys, the list built from the items (or later, with EnableUpdate off), the drop-down's size,
// the face's sides, icons, a handler that draws the face, and how face and drop-down look.
#include "controls/DFComboBox.h"

#include "ControlsTestSupport.h"

#include "controls/CustomPopup.h"
#include "controls/DEXImage.h"
#include "controls/OrvListControl.h"
#include "imaging/DibObject.h"
#include "platform/ui/Clock.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// Three items, so the valid indexes run from 0 to 2. The tests below rely on this count and on the
// order: index 1 is "chuối", index 2 is "xoài".
const QStringList kFruits = { u"táo"_qs, u"chuối"_qs, u"xoài"_qs };

class DFComboBoxOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The switch is static and outlives the fixture, so TearDown has to undo it for whatever
        // test runs next.
        TClock::UseManualTime();
        Host.resize(400, 320);
        // Host is the parent and deletes the box; Host itself goes with the fixture, after
        // TearDown.
        Box = new TDFComboBox(&Host);
        Box->SetBounds(20, 20, 120, 28);
        Box->SetItems(kFruits);
        // Connected after SetItems, so Changes counts only what happens once the box has its
        // items.
        Box->OnChanged = [this](TDFComboBox* s) {
            EXPECT_EQ(s, Box);
            ++Changes;
        };
        ASSERT_TRUE(ShowAndActivate(&Host));
    }
    void TearDown() override { TClock::UseRealTime(); }

    void ClickBox()
    {
        // Under manual time nothing else here moves the clock, so without this step successive
        // clicks would fall at the same TClock reading.
        TClock::Advance(1000);
        QTest::mouseClick(Host.windowHandle(), Qt::LeftButton, {}, Box->mapTo(&Host, QPoint(30, 14)));
    }
    // Needs an open drop-down. The popup is a window of its own, so the row's centre is mapped
    // from the list to the popup, not to Host, and the click goes to the popup's window handle.
    void ClickRow(int row)
    {
        TClock::Advance(1000);
        TOrvListControl* list = Box->ListBox();
        const QPoint at = list->mapTo(Box->Popup(), list->GetItemRect(row).center().toPoint());
        QTest::mouseClick(Box->Popup()->windowHandle(), Qt::LeftButton, {}, at);
    }
    bool Open() const { return Box->Popup()->IsOpen(); }
    QImage Face(const QString& shot = {}) { return RenderAtScale(*Box, shot); }

    QWidget Host;
    TDFComboBox* Box { nullptr };
    int Changes { 0 };
};

} // namespace

TEST_F(DFComboBoxOnScreen, ItemIndexIsLimitedToTheItemsAndFiresNothing)
{
    EXPECT_EQ(Box->ItemIndex(), -1);
    EXPECT_EQ(Box->ListBox()->Count(), 3);
    // Past the end is limited to the last item: 10 becomes 3 - 1 = 2. Below, -1 is kept as it is
    // and means that nothing is chosen.
    Box->SetItemIndex(10);
    EXPECT_EQ(Box->ItemIndex(), 2);
    EXPECT_EQ(Box->Text(), u"xoài"_qs);
    EXPECT_EQ(Box->ListBox()->ItemIndex(), 2) << "the list follows";
    Box->SetItemIndex(-1);
    EXPECT_EQ(Box->Text(), QString());
    // Setting the index from code is silent; OnChanged is left to choices made by the user, as the
    // next two tests show.
    EXPECT_EQ(Changes, 0);
    Box->SetText(u"tự do"_qs);
    EXPECT_EQ(Box->GetText(), u"tự do"_qs) << "shown without looking it up";
    EXPECT_EQ(Box->ItemIndex(), -1);
    ASSERT_NE(Box->GetBitmap(), nullptr);
    EXPECT_FALSE(Box->GetBitmap()->isNull());
}

TEST_F(DFComboBoxOnScreen, ChoosingAnotherRowFiresOnceAndTheSameOneCloses)
{
    ClickBox();
    ASSERT_TRUE(Open());
    // The popup's place and its window handle are used next, so the test waits until the window
    // system shows it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Box->Popup()));
    EXPECT_GE(Box->Popup()->y(), Box->mapToGlobal(QPoint(0, Box->height())).y()) << "below the box";
    ClickRow(1);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Box->ItemIndex(), 1);
    EXPECT_EQ(Box->Text(), u"chuối"_qs);
    EXPECT_EQ(Changes, 1);

    ClickBox();
    ASSERT_TRUE(Open());
    ClickRow(1);
    EXPECT_FALSE(Open()) << "choosing the current row closes the drop-down";
    EXPECT_EQ(Changes, 1) << "without a change";
    ClickBox();
    ASSERT_TRUE(Open());
    // DropDown toggles. The size test further down uses the same call to close the list between
    // its cases.
    Box->DropDown();
    EXPECT_FALSE(Open()) << "a second drop-down closes it";
}

TEST_F(DFComboBoxOnScreen, KeysMoveTheListWhileItIsOpenAndEnterAcceptsIt)
{
    Box->setFocus();
    QTest::keyClick(Box, Qt::Key_Down);
    ASSERT_TRUE(Open()) << "the down arrow drops the list down";
    // The key that opened the list moved nothing in it: from no current row, two presses go -1, 0,
    // 1.
    QTest::keyClick(Box->ListBox(), Qt::Key_Down);
    QTest::keyClick(Box->ListBox(), Qt::Key_Down);
    EXPECT_TRUE(Open()) << "still open";
    EXPECT_EQ(Box->ListBox()->ItemIndex(), 1);
    // While the list is open its index is only a proposal. The box keeps its own index, and stays
    // silent, until the choice is accepted.
    EXPECT_EQ(Box->ItemIndex(), -1);
    EXPECT_EQ(Changes, 0);
    // Sent to the popup instead of the list, the key still moves the list's row, here from 1 to 0.
    QTest::keyClick(Box->Popup(), Qt::Key_Up);
    EXPECT_EQ(Box->ListBox()->ItemIndex(), 0);
    // End goes to the last row, 2, and Return carries that index over to the box, which is the
    // first change counted.
    QTest::keyClick(Box->ListBox(), Qt::Key_End);
    QTest::keyClick(Box->ListBox(), Qt::Key_Return);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Box->ItemIndex(), 2);
    EXPECT_EQ(Changes, 1);

    QTest::keyClick(Box, Qt::Key_Down);
    ASSERT_TRUE(Open());
    QTest::keyClick(Box->ListBox(), Qt::Key_Escape);
    EXPECT_FALSE(Open()) << "Escape closes it";
    EXPECT_EQ(Changes, 1);
}

TEST_F(DFComboBoxOnScreen, WithEnableUpdateOffTheListWaits)
{
    // The box takes the new items, but its list keeps the three old rows. Turning updates on again
    // rebuilds the list without another SetItems: 3 + 2 = 5 rows, the last at index 4.
    Box->SetEnableUpdate(false);
    Box->SetItems(kFruits + QStringList { u"cam"_qs, u"nho"_qs });
    EXPECT_EQ(Box->ListBox()->Count(), 3);
    Box->SetEnableUpdate(true);
    EXPECT_EQ(Box->ListBox()->Count(), 5);
    EXPECT_EQ(Box->ListBox()->GetItem(4), u"nho"_qs);
}

TEST_F(DFComboBoxOnScreen, TheDropDownIsAsHighAsItsRowsUpToListHeight)
{
    struct Case {
        const char* name;
        int items;
        bool defaultWidth;
        QSize size;
    };
    // The heights follow from rows of 44 and a frame of 1 on each side: one row gives 44 + 2 = 46,
    // two give 88 + 2 = 90. Ten rows would need 442 and are cut to 120. With DefaultWidth on, the
    // width is the box's own 120.
    const Case cases[] = {
        { "ten rows", 10, true, QSize(120, 120) },
        { "one short row", 1, true, QSize(120, 46) },
        { "its own width", 2, false, QSize(150, 90) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList items;
        for (int i = 0; i < c.items; ++i)
            items << QStringLiteral("mục %1").arg(i);
        Box->SetItems(items);
        Box->DefaultWidth = c.defaultWidth;
        Box->DropDown();
        ASSERT_TRUE(Open());
        EXPECT_EQ(Box->Popup()->size(), c.size);
        EXPECT_EQ(Box->ListBox()->geometry(), QRect(QPoint(1, 1), c.size - QSize(2, 2)));
        // Closes the list again; left open, the next case's DropDown would close it instead of
        // showing the new items.
        Box->DropDown();
    }
}

TEST_F(DFComboBoxOnScreen, MissingSidesLetTheFillReachTheEdge)
{
    Box->SetFill({ TBrushKind::Solid, 0xFFFFF0C0, {} });
    Box->SetStroke({ TBrushKind::Solid, 0xFF202080, 2 });
    const double s = ExpectedScale();
    // Takes logical coordinates and reads the device pixel they fall in, so the same points serve
    // at any screen scale.
    const auto at = [&](const QImage& image, double x, double y) { return image.pixelColor(int(x * s), int(y * s)); };
    Box->setFocus();
    const QImage focused = Face(u"dfcombo-focused"_qs);
    // The tint is 0.3 of the bar colour 0x006CCB plus 0.7 of the fill 0xFFF0C0. Red: 0.7 * 255 =
    // 178 (0xB2); green: 0.3 * 108 + 0.7 * 240 = 200 (0xC8); blue: 0.3 * 203 + 0.7 * 192 = 195
    // (0xC3).
    const QColor tinted = at(focused, 60, 14);
    EXPECT_NEAR(tinted.red(), 0xB2, 2) << "the bar colour over the face at 0.3";
    EXPECT_NEAR(tinted.green(), 0xC8, 2);
    EXPECT_NEAR(tinted.blue(), 0xC3, 2);
    // The focus tint would change the plain fill colour that the following shots compare exactly.
    Box->clearFocus();
    const QImage all = Face(u"dfcombo-face"_qs);
    EXPECT_EQ(at(all, 0.5, 14), QColor(0x20, 0x20, 0x80)) << "the left border";
    EXPECT_EQ(at(all, 60, 14), QColor(0xFF, 0xF0, 0xC0));

    Box->SetSides(TSide::Top | TSide::Right | TSide::Bottom);
    const QImage open = Face(u"dfcombo-no-left"_qs);
    EXPECT_EQ(at(open, 0.5, 14), QColor(0xFF, 0xF0, 0xC0)) << "no left border, the fill reaches the edge";
    EXPECT_EQ(at(open, 60, 2), QColor(0x20, 0x20, 0x80)) << "the top border";
    EXPECT_EQ(Box->ListPanel()->Stroke().Color, 0xFF202080u) << "the drop-down's frame takes the colour";
    EXPECT_EQ(Box->ListPanel()->Fill().Color, 0xFFFFF0C0u);
}

TEST_F(DFComboBoxOnScreen, IconsGoInTheRowsIndent)
{
    const auto icons = CellImages({ Qt::red, Qt::blue }, 20, 20);
    // A plain field, so assigning it triggers nothing; it is set before SetIcons so that the
    // indent checked below includes it.
    Box->IconMargin = 6;
    Box->SetIcons(icons.get());
    EXPECT_TRUE(Box->ListBox()->ShowNumber());
    EXPECT_FALSE(Box->ListBox()->AutoNumbering());
    EXPECT_EQ(Box->ListBox()->Indent(), 20 + 6);
    // Taking the icons away brings back automatic numbering and the indent of 4. It also detaches
    // the box from the image list, which is destroyed at the end of this test, before the box.
    Box->SetIcons(nullptr);
    EXPECT_FALSE(Box->ListBox()->ShowNumber());
    EXPECT_TRUE(Box->ListBox()->AutoNumbering());
    EXPECT_EQ(Box->ListBox()->Indent(), 4);
}

TEST_F(DFComboBoxOnScreen, AHandlerDrawsTheFaceAndTheRows)
{
    // One entry per call of the handler: whether the canvas is the face's, the row index, and the
    // top and height of the item passed in.
    std::vector<std::tuple<bool, int, int, int>> drawn;
    Box->SetOnDrawItem([&](QObject* s, TDibCanvas& c, int index, TOrvListItem* p, bool) {
        drawn.emplace_back(Box->IsComboboxCanvas(&c), index, p->y, p->Height);
        EXPECT_TRUE(s == Box || s == Box->ListBox());
    });
    // Drops whatever was drawn while the handler was being connected, so that the entries come
    // from SetItemIndex alone.
    drawn.clear();
    Box->SetItemIndex(1);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), std::make_tuple(true, 1, 0, 28)) << "a copy of the row at the top, as high as the box";
    drawn.clear();
    Box->DropDown();
    // Rendering into an image paints the popup at once, without waiting for the window system to
    // ask for it.
    QImage rows(Box->Popup()->size(), QImage::Format_ARGB32_Premultiplied);
    Box->Popup()->render(&rows);
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const auto& d) { return !std::get<0>(d); }))
        << "the rows are drawn on the list's surface";
}

TEST_F(DFComboBoxOnScreen, FaceAndDropDownAsTheUserSeesThem)
{
    Box->SetStroke({ TBrushKind::Solid, 0xFF8090A0, 1 });
    Box->SetFill({ TBrushKind::Solid, 0xFFFFFFFF, {} });
    Box->SetXRadius(4);
    Box->SetYRadius(4);
    Box->SetItems({ u"Tiếng Việt"_qs, u"English"_qs, u"Bảng chữ cái"_qs, u"Từ vựng"_qs, u"Ngữ pháp"_qs });
    Box->SetItemIndex(0);
    Face(u"dfcombo-text"_qs);
    Box->DropDown();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Box->Popup()));
    QTest::keyClick(Box->ListBox(), Qt::Key_Down);
    // Five rows of 44 make 220 in a list 118 high, so it could scroll; row 1 spans 44 to 88 and
    // fits, so the origin must stay at 0.
    EXPECT_EQ(Box->ListBox()->Origin().y(), 0) << "the current row was brought into view at the list's real size";
    const double s = ExpectedScale();
    const QImage drop = RenderAtScale(*Box->Popup(), u"dfcombo-dropdown"_qs);
    // Below the frame of 1, row 1 covers 45 to 89 in the popup, so y = 66 falls near its middle.
    EXPECT_EQ(drop.pixelColor(int(100 * s), int(66 * s)), QColor(0x00, 0x6C, 0xCB)) << "the second row is current";
}
