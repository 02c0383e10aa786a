/*
 * Pins the byte layout of a stored paragraph format and the rules of its tab table. One test fills
 * a record, stores it, checks offsets and reads it back; most of the others start from
 * ResetTabStops and change the table through AddTabStop and DeleteTabStop. Set stops stand first
 * in ascending order, and automatic stops half an inch apart fill the rest of the 51 places.
 */
#include "EngineTestSupport.h"

#include "richtext/engine/ParaFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

std::vector<double> Positions(const TTabArray& tabs)
{
    std::vector<double> p;
    for (const TTab& t : tabs)
        p.push_back(t.tbPosition);
    return p;
}

// Multiples of 0.5 are exact in binary, so these lists can be compared with a table by plain
// equality.
std::vector<double> Steps(double from, int count)
{
    std::vector<double> p;
    for (int i = 0; i < count; ++i)
        p.push_back(from + 0.5 * i);
    return p;
}

TEST(ParaFormatTest, TheRecordIsStoredAtItsOffsetsAndReadsBackByteForByte)
{
    TParaFormat p = DefaultParaFormat();
    p.ptIndent = TIndent { -0.25, 1.5, 0.75 };
    p.ptAlign = 2;
    p.ptBorder.btTop = TBorderEdge { 0x13, 4.5, 0x0000FF };
    p.ptShading = 0xEEDDCC;
    p.ptBullet.blPresent = 1;
    p.ptBullet.blSize = -4;
    AddTabStop(p.ptTabs, 1.25, 1, 2);
    p.ptBefore = 6;
    p.ptAfter = 12;
    p.ptLineSpacing = lsMultiple | (15u << 16);
    p.ptReserved = -1;
    const QByteArray b = Stored(p);
    // Indents take 24 bytes, alignment 1, borders 52, shading 4 and the bullet 68, which puts the
    // tabs at 149; 51 stops of 11 bytes reach 710, and the last 12 bytes make 722.
    ASSERT_EQ(b.size(), 722);
    const auto* u = reinterpret_cast<const std::uint8_t*>(b.constData());
    // The packed record puts doubles at odd offsets such as 39 and 149, so the bytes are copied
    // out instead of read through a double pointer, which would be misaligned.
    const auto f64At = [&](int at) {
        double v;
        std::memcpy(&v, u + at, 8);
        return v;
    };
    EXPECT_EQ(f64At(0), -0.25);
    EXPECT_EQ(f64At(8), 1.5);
    EXPECT_EQ(u[24], 2);
    EXPECT_EQ(u[25 + 13], 0x13);         // top edge style
    EXPECT_EQ(f64At(25 + 13 + 1), 4.5);  // its space
    EXPECT_EQ(LoadU32(u + 77), 0xEEDDCCu);
    EXPECT_EQ(u[81], 1);                 // bullet present
    EXPECT_EQ(QByteArray(b.constData() + 82, 7), QByteArray("Symbol\0", 7));
    EXPECT_EQ(u[81 + 52], 183);
    EXPECT_EQ(std::int16_t(LoadU16(u + 81 + 53)), -4);
    EXPECT_EQ(u[81 + 59], 1);             // hanging
    EXPECT_EQ(f64At(81 + 60), 0.3);
    EXPECT_EQ(f64At(149), 1.25);          // first tab stop
    EXPECT_EQ(u[149 + 8], 1);
    EXPECT_EQ(u[149 + 9], 2);
    EXPECT_EQ(u[149 + 10], 0);            // set, not automatic
    // The set stop took the first place, so the second one, 11 bytes on, is automatic.
    EXPECT_EQ(u[149 + 11 + 10], 1);
    EXPECT_EQ(LoadU16(u + 710), 6);
    EXPECT_EQ(LoadU16(u + 712), 12);
    // The low half holds the kind of spacing and the high half its amount, here 15.
    EXPECT_EQ(LoadU32(u + 714), 5u | (15u << 16));
    EXPECT_EQ(std::int32_t(LoadU32(u + 718)), -1);

    TByteReader r(b);
    const TParaFormat back = TParaFormat::Read(r);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(back, p);
    EXPECT_EQ(Stored(back), b);
}

TEST(ParaFormatTest, TheDefaultFormat)
{
    const TParaFormat p = DefaultParaFormat();
    EXPECT_EQ(p.ptAlign, 3);
    EXPECT_EQ(p.ptShading, NoShading);
    EXPECT_EQ(p.ptBorder.btLeft.beSpace, 2.0);
    EXPECT_FALSE(p.ptBorder.HasLine());
    EXPECT_EQ(p.ptBullet.blPresent, 0);
    EXPECT_EQ(p.ptBullet.FaceName(), u"Symbol");
    EXPECT_EQ(p.ptBullet.blChar, 183);
    EXPECT_EQ(p.ptBullet.blHanging, 1);
    EXPECT_EQ(p.ptBullet.blIndent, 0.3);
    EXPECT_EQ(Positions(p.ptTabs), Steps(0, 51));
    EXPECT_EQ(SetTabCount(p.ptTabs), 0);
}

// Halves round to the even number: 1.25 / 0.5 is 2.5, which rounds to 2, so the automatic stops go
// on from 1.5, while 1.75 / 0.5 is 3.5, which rounds to 4 and gives 2.5.
TEST(ParaFormatTest, AddingAStopRenumbersTheAutomaticOnesAfterIt)
{
    struct Case {
        double position;
        double firstAutomatic;
    };
    // After a stop at x the automatic ones start at the half inch after round(x / 0.5) * 0.5.
    for (const Case c : { Case { 1.75, 2.5 }, Case { 1.25, 1.5 }, Case { 1.2, 1.5 }, Case { 1.3, 2.0 } }) {
        SCOPED_TRACE(c.position);
        TTabArray tabs;
        ResetTabStops(tabs);
        EXPECT_EQ(AddTabStop(tabs, c.position, 0, 0), 0);
        EXPECT_EQ(tabs[0].tbPosition, c.position);
        EXPECT_EQ(tabs[0].tbDefault, 0);
        std::vector<double> expected { c.position };
        const auto rest = Steps(c.firstAutomatic, 50);
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(Positions(tabs), expected);
    }
}

TEST(ParaFormatTest, AStopAtASetPositionIsReplacedButAnAutomaticOneIsNot)
{
    TTabArray tabs;
    ResetTabStops(tabs);
    AddTabStop(tabs, 1.0, 0, 0);
    AddTabStop(tabs, 3.0, 0, 0);
    // 1.0001 counts as the same place as 1.0, so the stop is overwritten with the new position,
    // alignment and leader, and the count stays at 2.
    EXPECT_EQ(AddTabStop(tabs, 1.0001, 2, 1), 0);
    EXPECT_EQ(tabs[0].tbPosition, 1.0001);
    EXPECT_EQ(tabs[0].tbAlign, 2);
    EXPECT_EQ(tabs[0].tbLeader, 1);
    EXPECT_EQ(SetTabCount(tabs), 2);
    // 3.5 is automatic now; a set stop goes in before it.
    EXPECT_EQ(tabs[2].tbPosition, 3.5);
    EXPECT_EQ(AddTabStop(tabs, 3.5, 0, 0), 2);
    EXPECT_EQ(SetTabCount(tabs), 3);
    EXPECT_EQ(tabs[3].tbPosition, 4.0);
    EXPECT_EQ(AddTabStop(tabs, 2.0, 0, 0), 1) << "in order among the set stops";
    EXPECT_EQ(tabs[2].tbPosition, 3.0);
}

TEST(ParaFormatTest, DeletingTheOnlySetStopResetsTheTable)
{
    TTabArray tabs;
    ResetTabStops(tabs);
    AddTabStop(tabs, 1.75, 0, 0);
    DeleteTabStop(tabs, 1.7501);
    EXPECT_EQ(Positions(tabs), Steps(0, 51));
    EXPECT_EQ(SetTabCount(tabs), 0);

    AddTabStop(tabs, 1.0, 0, 0);
    AddTabStop(tabs, 2.0, 0, 0);
    DeleteTabStop(tabs, 1.0);
    EXPECT_EQ(SetTabCount(tabs), 1);
    EXPECT_EQ(tabs[0].tbPosition, 2.0);
    EXPECT_EQ(tabs[1].tbPosition, 2.5) << "the automatic stops are not renumbered";
    // Before the deletion the last automatic stop was 26.5; the others move up one place and 27.0
    // fills the freed end, so the table stays full.
    EXPECT_EQ(tabs[50].tbPosition, 27.0);
    EXPECT_EQ(tabs[50].tbDefault, 1);
    const TTabArray before = tabs;
    DeleteTabStop(tabs, 99.0);
    EXPECT_EQ(Positions(tabs), Positions(before));
}

TEST(ParaFormatTest, TabArithmeticStaysDefinedForStoredNonsense)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TTabArray tabs;
    ResetTabStops(tabs);
    // No result is expected of these four calls, only that they return: no whole number can stand
    // for such a position divided by 0.5.
    AddTabStop(tabs, 1e300, 0, 0);
    AddTabStop(tabs, inf, 0, 0);
    AddTabStop(tabs, nan, 0, 0);
    DeleteTabStop(tabs, nan);
    EXPECT_TRUE(SameTabPosition(1e300, 1e300));
    // The tolerance lies between 0.0004 and 0.002.
    EXPECT_FALSE(SameTabPosition(1.0, 1.002));
    EXPECT_TRUE(SameTabPosition(1.0, 1.0004));
}

} // namespace
