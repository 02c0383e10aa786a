/*
 * Reads and writes the paragraph-format record field by field and keeps its table of tab stops in
 * order. Each Read takes the fields in the sequence in which its Write puts them, and nested
 * records go through their own pair, so a change on one side must be made on the other or the
 * later fields shift. The tab routines share one rule: set stops stand first, ascending, and
 * automatic stops fill the rest of the table.
 */
#include "richtext/engine/ParaFormat.h"

#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "platform/Rounding.h"

#include <algorithm>

namespace {

constexpr double kTabStep = 0.5;

// The half inch after a stop, counted from the half inch nearest to it.
double NextAutomaticPosition(double after)
{
    // A stop at 0.6 is 1.2 steps, rounds to 1 and gives 1.0; one at 0.9 rounds to 2 and gives 1.5.
    // The result thus lies 0.25 to 0.75 inch past the stop and never on it.
    return (RoundHalfEvenF(after / kTabStep) + 1) * kTabStep;
}

TTab AutomaticTab(double position)
{
    return TTab { position, 0, 0, 1 };
}

} // namespace

TTab TTab::Read(TByteReader& r)
{
    TTab t;
    t.tbPosition = r.f64();
    t.tbAlign = r.u8();
    t.tbLeader = r.u8();
    t.tbDefault = r.u8();
    return t;
}

void TTab::Write(TByteWriter& w) const
{
    w.f64(tbPosition);
    w.u8(tbAlign);
    w.u8(tbLeader);
    w.u8(tbDefault);
}

TIndent TIndent::Read(TByteReader& r)
{
    TIndent i;
    i.inFirst = r.f64();
    i.inLeft = r.f64();
    i.inRight = r.f64();
    return i;
}

void TIndent::Write(TByteWriter& w) const
{
    w.f64(inFirst);
    w.f64(inLeft);
    w.f64(inRight);
}

TBorderEdge TBorderEdge::Read(TByteReader& r)
{
    TBorderEdge e;
    e.beStyle = r.u8();
    e.beSpace = r.f64();
    e.beColor = r.u32();
    return e;
}

void TBorderEdge::Write(TByteWriter& w) const
{
    w.u8(beStyle);
    w.f64(beSpace);
    w.u32(beColor);
}

TBorder TBorder::Read(TByteReader& r)
{
    TBorder b;
    b.btLeft = TBorderEdge::Read(r);
    b.btTop = TBorderEdge::Read(r);
    b.btRight = TBorderEdge::Read(r);
    b.btBottom = TBorderEdge::Read(r);
    return b;
}

void TBorder::Write(TByteWriter& w) const
{
    btLeft.Write(w);
    btTop.Write(w);
    btRight.Write(w);
    btBottom.Write(w);
}

bool TBorder::HasLine() const
{
    // The whole style byte is tested, so an edge that carries only a mark in its high bits counts
    // too.
    return btLeft.beStyle != 0 || btTop.beStyle != 0 || btRight.beStyle != 0 || btBottom.beStyle != 0;
}

TBullet TBullet::Read(TByteReader& r)
{
    TBullet b;
    b.blPresent = r.u8();
    r.bytes(b.blFaceName.data(), b.blFaceName.size());
    b.blChar = r.u8();
    b.blSize = r.i16();
    b.blColor = r.u32();
    b.blHanging = r.u8();
    b.blIndent = r.f64();
    return b;
}

void TBullet::Write(TByteWriter& w) const
{
    w.u8(blPresent);
    w.bytes(blFaceName.data(), blFaceName.size());
    w.u8(blChar);
    w.i16(blSize);
    w.u32(blColor);
    w.u8(blHanging);
    w.f64(blIndent);
}

QString TBullet::FaceName() const
{
    return AnsiArrayToString(std::span<const std::uint8_t>(blFaceName));
}

void TBullet::SetFaceName(QStringView name)
{
    // Clearing all 51 bytes first drops the tail of a longer earlier name, which the defaulted
    // comparison of TBullet would otherwise see. The limit of 50 keeps the last byte for the
    // terminator.
    blFaceName.fill(0);
    StringToAnsiArray(name, blFaceName, FaceNameSize - 1);
}

TParaFormat TParaFormat::Read(TByteReader& r)
{
    TParaFormat p;
    p.ptIndent = TIndent::Read(r);
    p.ptAlign = r.u8();
    p.ptBorder = TBorder::Read(r);
    p.ptShading = r.u32();
    p.ptBullet = TBullet::Read(r);
    for (TTab& t : p.ptTabs)
        t = TTab::Read(r);
    p.ptBefore = r.u16();
    p.ptAfter = r.u16();
    p.ptLineSpacing = r.u32();
    p.ptReserved = r.i32();
    return p;
}

void TParaFormat::Write(TByteWriter& w) const
{
    ptIndent.Write(w);
    w.u8(ptAlign);
    ptBorder.Write(w);
    w.u32(ptShading);
    ptBullet.Write(w);
    for (const TTab& t : ptTabs)
        t.Write(w);
    w.u16(ptBefore);
    w.u16(ptAfter);
    w.u32(ptLineSpacing);
    w.i32(ptReserved);
}

TBorderEdge DefaultBorderEdge()
{
    return TBorderEdge { 0, 2.0, 0 };
}

TBullet DefaultBullet()
{
    TBullet b;
    b.SetFaceName(u"Symbol");
    b.blChar = 183;
    b.blHanging = 1;
    b.blIndent = 0.3;
    return b;
}

TParaFormat DefaultParaFormat()
{
    // Fields not set below keep their zero initialisers; for ptLineSpacing that is lsSingle with
    // amount 0. Shading has to be set, because 0 is a colour and not the mark for none.
    TParaFormat p;
    p.ptAlign = 3;
    p.ptBorder = TBorder { DefaultBorderEdge(), DefaultBorderEdge(), DefaultBorderEdge(), DefaultBorderEdge() };
    p.ptShading = NoShading;
    p.ptBullet = DefaultBullet();
    ResetTabStops(p.ptTabs);
    return p;
}

bool SameTabPosition(double A, double B)
{
    // Compared in thousandths of an inch: 1.0001 and 1.0004 both round to 1000 and are one stop,
    // while 1.0004 and 1.0006 are two.
    return RoundHalfEvenF(A * 1000) == RoundHalfEvenF(B * 1000);
}

void ResetTabStops(TTabArray& Tabs)
{
    // The first entry lands at 0 and the last, entry 50, at 25 inches.
    for (int i = 0; i < TabCount; ++i)
        Tabs[std::size_t(i)] = AutomaticTab(i * kTabStep);
}

int SetTabCount(const TTabArray& Tabs)
{
    int n = 0;
    // The bound matters when all 51 stops are set and no automatic one ends the search; the count
    // is then 51.
    while (n < TabCount && !Tabs[std::size_t(n)].tbDefault)
        ++n;
    return n;
}

int AddTabStop(TTabArray& Tabs, double Position, std::uint8_t Align, std::uint8_t Leader)
{
    const int set = SetTabCount(Tabs);
    // A set stop at the same place is overwritten where it stands, so nothing shifts and the
    // automatic stops stay as they are.
    for (int k = 0; k < set; ++k) {
        TTab& t = Tabs[std::size_t(k)];
        if (SameTabPosition(t.tbPosition, Position)) {
            t = TTab { Position, Align, Leader, 0 };
            return k;
        }
    }

    int i = 0;
    // Stopping at the last index keeps i valid in a full table; the new stop then costs the stop
    // in the last entry.
    while (i < TabCount - 1 && !Tabs[std::size_t(i)].tbDefault && Tabs[std::size_t(i)].tbPosition < Position)
        ++i;
    // Runs from the end down so that each entry is copied before it is overwritten.
    for (int k = TabCount - 1; k > i; --k)
        Tabs[std::size_t(k)] = Tabs[std::size_t(k - 1)];
    Tabs[std::size_t(i)] = TTab { Position, Align, Leader, 0 };

    int j = i + 1;
    while (j < TabCount && !Tabs[std::size_t(j)].tbDefault)
        ++j;
    if (j < TabCount) {
        // Automatic stops are laid out afresh behind the last set one. Adding 1.2 to a reset table
        // puts it in entry 0, and the automatic stops then run 1.5, 2.0 and so on up to 26.0 in
        // entry 50.
        const double b = NextAutomaticPosition(Tabs[std::size_t(j - 1)].tbPosition);
        for (int k = j; k < TabCount; ++k)
            Tabs[std::size_t(k)].tbPosition = b + (k - j) * kTabStep;
    }
    return i;
}

void DeleteTabStop(TTabArray& Tabs, double Position)
{
    // The search covers automatic entries as well as set ones; a position that matches none leaves
    // the table unchanged.
    int found = 0;
    while (found < TabCount && !SameTabPosition(Tabs[std::size_t(found)].tbPosition, Position))
        ++found;
    if (found == TabCount)
        return;
    for (int k = found; k < TabCount - 1; ++k)
        Tabs[std::size_t(k)] = Tabs[std::size_t(k + 1)];
    // The shift leaves the last entry free, and it is filled from the one before it.
    Tabs[TabCount - 1] = AutomaticTab(NextAutomaticPosition(Tabs[TabCount - 2].tbPosition));
    // Once the last set stop is gone the row starts again at 0. Deleting the lone 1.2 of the
    // example in AddTabStop would otherwise leave automatic stops beginning at 1.5.
    if (std::all_of(Tabs.begin(), Tabs.end(), [](const TTab& t) { return t.tbDefault != 0; }))
        ResetTabStops(Tabs);
}

double LineSpacingMultiple(std::uint16_t Amount)
{
    if (Amount > 10)
        return Amount / 10.0;
    if (Amount == 0 || Amount == 10)
        return 1.0;
    return Amount;
}
