// The stored forms of the kinds beyond running text: every kind round trips in the three forms
// with its declared size; own fields stand in their stored order; the text form reads flags by
// each kind's rule; damaged styles and counts take their fallbacks.
#include "EquationTestSupport.h"
#include "KindSheet.h"

#include "equations/EQAccents.h"
#include "equations/EQArrows.h"
#include "equations/EQFences.h"
#include "equations/EQFractions.h"
#include "equations/EquationKinds.h"
#include "equations/EquationTree.h"
#include "foundation/ByteStream.h"

#include <functional>
#include <map>
#include <set>

using eq_test::TEquationFixture;
using eq_test::BufferForm;
using eq_test::StreamForm;
using eq_test::TextForm;
using eq_test::TextRun;

namespace {

// Bytes each kind declares for its own fields (after the common record and the rows).
const std::map<int, std::uint32_t> OwnBytes = { { 2, 0 }, { 3, 4 }, { 4, 7 }, { 11, 3 }, { 12, 3 }, { 17, 0 },
    { 18, 3 }, { 24, 8 }, { 25, 1 }, { 27, 2 }, { 32, 13 }, { 35, 3 }, { 36, 4 }, { 37, 1 }, { 38, 5 }, { 45, 8 },
    { 47, 4 } };

// Visits an element before the rows below it. An element's own Items are rows again, hence the
// recursion per row, so kinds nested inside a sample are reached as well as the outermost one.
void ForEachItem(TEquation& row, const std::function<void(TEquationItem&)>& f)
{
    for (int i = 0; i < row.Count(); ++i) {
        TEquationItem& e = *row.Items(i);
        f(e);
        for (int j = 0; j < e.Count(); ++j)
            ForEachItem(*e.Items(j), f);
    }
}

// Elements that store a string: the text run and its two old variants.
int TextRuns(TEquation& row)
{
    int n = 0;
    // The comparison adds 1 or 0. Runs in nested rows count too, because the total has to match
    // the spare bytes of the entire block.
    ForEachItem(row, [&](TEquationItem& e) { n += e.ItemStyle() == 1 || e.ItemStyle() == 19 || e.ItemStyle() == 21; });
    return n;
}

// A text form of one element of a three-row kind with empty rows, then its own fields as numbers.
QString WrapText(int code, std::initializer_list<int> fields)
{
    // Numbers get a three-digit length in front, so kind 11 becomes 00211 and a field of -1
    // becomes 002-1. The 0013 announces three rows, and the twelve characters after it are three
    // empty ones.
    QString s = QStringLiteral("0011") + QStringLiteral("%1%2").arg(QString::number(code).size(), 3, 10, QLatin1Char('0')).arg(code)
        + QStringLiteral("00100010") + QStringLiteral("0013") + QStringLiteral("001000100010");
    for (int v : fields)
        s += QStringLiteral("%1%2").arg(QString::number(v).size(), 3, 10, QLatin1Char('0')).arg(v);
    return s;
}

std::unique_ptr<TEquation> Imported(const QString& text)
{
    auto row = std::make_unique<TEquation>();
    int index = 0;
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. After
    // a failed import the row is still returned, with the failure recorded.
    EXPECT_TRUE(row->ImportFrom(text, index)) << row->LastError().Text.toStdString();
    // The index has to land exactly at the end; a kind that reads one field too few would
    // otherwise go unnoticed.
    EXPECT_EQ(index, text.size());
    return row;
}

} // namespace

class EquationKindsFormats : public TEquationFixture { };

TEST_F(EquationKindsFormats, EveryKindRoundTripsInEveryFormWithItsDeclaredSize)
{
    std::set<int> seen;
    for (TKindSample& s : KindSamples()) {
        SCOPED_TRACE(s.Label.toStdString());
        TEquation& row = *s.Model->Equation();
        ASSERT_GT(row.Count(), 0);
        const QString tree = EquationTree(row);

        ForEachItem(row, [&](TEquationItem& e) {
            const auto own = OwnBytes.find(e.ItemStyle());
            // Kinds without an entry are skipped, among them the text run, whose size depends on
            // its string.
            if (own == OwnBytes.end())
                return;
            seen.insert(e.ItemStyle());
            std::uint32_t rows = 0;
            for (int i = 0; i < e.Count(); ++i)
                rows += e.Items(i)->GetObjectSize();
            // The 12 covers the two colours and the version word; the kind number is counted by
            // the row that holds the element. An element with rows adds 4 for the row count. A
            // fence with three empty rows gives 12 + 4 + 3 * 4 + 3 = 31.
            EXPECT_EQ(e.GetObjectSize(), 12 + (e.HasChildList() ? 4 + rows : 0) + own->second) << e.ItemStyle();
        });

        TEquation fromStream;
        const QByteArray stream = StreamForm(row);
        TByteReader in(stream);
        ASSERT_TRUE(fromStream.Read(in)) << fromStream.LastError().Text.toStdString();
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(EquationTree(fromStream), tree);

        // The buffer form ends two bytes a text run before the declared size.
        const QByteArray block = row.SaveToBuffer(QFont());
        ASSERT_EQ(std::uint32_t(block.size()), row.GetSize());
        // With two text runs in a sample, the elements end four bytes before the block does. The
        // 136 bytes in front belong to the font record, which BufferForm leaves out.
        EXPECT_EQ(BufferForm(row).size(), block.size() - 136 - 2 * TextRuns(row));
        TEquation fromBuffer;
        ASSERT_TRUE(fromBuffer.LoadFromBuffer(std::as_bytes(std::span(block.constData(), std::size_t(block.size()))), nullptr));
        EXPECT_EQ(EquationTree(fromBuffer), tree);

        // The text form drops only a square box's style.
        std::unique_ptr<TEquation> fromText = Imported(TextForm(row));
        if (s.Kind != 44) {
            EXPECT_EQ(EquationTree(*fromText), tree);
        }
    }
    // Without this loop, a kind that no sample contains would miss the size check silently.
    for (const auto& [code, bytes] : OwnBytes)
        EXPECT_TRUE(seen.count(code)) << "no sample holds kind " << code;
}

TEST_F(EquationKindsFormats, OwnFieldsStandInTheirStoredOrder)
{
    struct Case {
        const char* Name;
        // A factory stands here because the table is const and a unique_ptr cannot be copied out
        // of it. Add takes ownership of what Make returns.
        std::function<std::unique_ptr<TEquationItem>()> Make;
        // Own fields come after the element's rows, and the row has no second element, so they are
        // the last bytes written and endsWith can find them.
        QByteArray Tail;
    };
    // The explicit lengths matter: most tails contain zero bytes, and a QByteArray built from the
    // literal alone would stop at the first one.
    const Case cases[] = {
        { "fence: style, super, sub",
            [] {
                auto e = std::make_unique<TEQFence>();
                e->SetFenceStyle(4);
                // The middle byte of the tail is 01 although nothing here sets the super flag: a
                // new fence starts with it on. The bars below start with it off and store 00.
                e->SetHasSub(false);
                return e;
            },
            QByteArray("\x04\x01\x00", 3) },
        { "bars: super, sub, count",
            [] {
                auto e = std::make_unique<TEQAbsolute>();
                e->SetHasSub(true);
                e->SetNumClass(2);
                return e;
            },
            QByteArray("\x00\x01\x02", 3) },
        { "min/max: super, sub, align",
            [] {
                auto e = std::make_unique<TEQMinMax>();
                e->SetHasSuper(true);
                e->SetAlign(2);
                return e;
            },
            QByteArray("\x01\x00\x02", 3) },
        { "multi-integral: the integral's trailer, then super, sub and the level count",
            [] {
                auto e = std::make_unique<TEQMultiIntegral>();
                // This one call shows up twice in the tail. F2 00 01 and four zero bytes are the
                // integral's seven, with sub in third place; then 00 01 gives the flags again and
                // 03 00 00 00 is the level count, 13 bytes in all.
                e->SetHasSub(true);
                e->SetLevelCount(3);
                return e;
            },
            QByteArray("\xF2\x00\x01\x00\x00\x00\x00\x00\x01\x03\x00\x00\x00", 13) },
        { "sum: code, super, sub",
            [] {
                auto e = std::make_unique<TEQTripleExpression>();
                e->SetCharCode(229);
                e->SetHasSuper(true);
                return e;
            },
            QByteArray("\xE5\x01\x00", 3) },
        { "sign: the style alone", [] {
             auto e = std::make_unique<TEQSign>();
             e->SetStyle(7);
             return e;
         }, QByteArray("\x07", 1) },
        { "arrow: text style, arrow style",
            [] {
                auto e = std::make_unique<TEQArrowEx>();
                // Both arrow styles are 32-bit values, low byte first, so 3 and 2 fill eight
                // bytes. The fence keeps its style in a single byte.
                e->SetTextStyle(3);
                e->SetArrowStyle(2);
                return e;
            },
            QByteArray("\x03\x00\x00\x00\x02\x00\x00\x00", 8) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TEquation row;
        row.Add(c.Make());
        EXPECT_TRUE(StreamForm(row).endsWith(c.Tail));
        EXPECT_TRUE(BufferForm(row).endsWith(c.Tail));
        TEquation back;
        const QByteArray stream = StreamForm(row);
        TByteReader in(stream);
        ASSERT_TRUE(back.Read(in));
        EXPECT_EQ(EquationTree(back), EquationTree(row));
    }
}

TEST_F(EquationKindsFormats, TheTextFormReadsFlagsByEachKindsRule)
{
    struct Case {
        const char* Name;
        QString Text;
        bool Super, Sub;
    };
    // In the first case the fence gets style 1, then -1 for super, which is not above 0 and reads
    // as false, then 2 for sub, which reads as true. For the bars the same -1 reads as true.
    const Case cases[] = {
        // The fence and the big operators take a flag above 0 as true; the others anything but 0.
        { "fence -1 and 2", WrapText(11, { 1, -1, 2 }), false, true },
        { "sum -1 and 3", WrapText(18, { 229, -1, 3 }), false, true },
        { "bars -1 and 0", WrapText(12, { -1, 0, 1 }), true, false },
        { "evaluation bar 0 and -4", WrapText(27, { 0, -4 }), false, true },
        { "min/max -1 and -1", WrapText(35, { -1, -1, 0 }), true, true },
        // The multi-integral's own flags win over the integral's, and over its style.
        { "multi-integral", WrapText(32, { 242, 1, 1, 1, -1, 0, 2 }), true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TEquation> row = Imported(c.Text);
        ASSERT_EQ(row->Count(), 1);
        TEquationItem* e = row->Items(0);
        // The flags are filled from whichever of the two base classes fits. Each case expects at
        // least one true flag, so an element of neither class fails the test.
        bool super = false;
        bool sub = false;
        if (auto* w = dynamic_cast<TEQWrapItem*>(e)) {
            super = w->HasSuper();
            sub = w->HasSub();
        } else if (auto* t = dynamic_cast<TEQTripleElementItem*>(e)) {
            super = t->HasSuper();
            sub = t->HasSub();
        }
        EXPECT_EQ(super, c.Super);
        EXPECT_EQ(sub, c.Sub);
    }
    // An integral's style decides its limits whatever its flags say.
    std::unique_ptr<TEquation> integral = Imported(WrapText(4, { 242, 1, 1, 0 }));
    auto* i = static_cast<TEQIntegral*>(integral->Items(0));
    EXPECT_FALSE(i->HasSuper());
    EXPECT_FALSE(i->HasSub());
    // A min/max alignment takes the value's low byte.
    std::unique_ptr<TEquation> minMax = Imported(WrapText(35, { 1, 1, 258 }));
    EXPECT_EQ(static_cast<TEQMinMax*>(minMax->Items(0))->Align(), 2);
}

TEST_F(EquationKindsFormats, StylesAndCountsOutsideTheirTablesTakeTheirFallbacks)
{
    // Styles 1 to 5 have pairs of their own, 4 and 5 with a different bracket on each side. Styles
    // 6 and 255 fall back to the pair of style 0.
    struct Fence {
        int Style;
        std::uint8_t Left, Right;
    } fences[] = { { 0, 225, 241 }, { 1, 40, 41 }, { 2, 91, 93 }, { 3, 123, 125 }, { 4, 91, 41 }, { 5, 40, 93 },
        { 6, 225, 241 }, { 255, 225, 241 } };
    for (const Fence& f : fences) {
        SCOPED_TRACE(f.Style);
        std::unique_ptr<TEquation> row = Imported(WrapText(11, { f.Style, 1, 1 }));
        auto* fence = static_cast<TEQFence*>(row->Items(0));
        EXPECT_EQ(fence->LeftChar(), f.Left);
        EXPECT_EQ(fence->RightChar(), f.Right);
    }
    EXPECT_EQ(TEQFence::GlyphOfBracket(225), 144);
    EXPECT_EQ(TEQFence::GlyphOfBracket(241), 145);
    // 7 is not one of the bracket codes above, and the lookup answers with 140 instead of failing.
    EXPECT_EQ(TEQFence::GlyphOfBracket(7), 140);

    // A stored bar count of 0, the last of the three numbers, is raised to 1.
    std::unique_ptr<TEquation> bars = Imported(WrapText(12, { 0, 0, 0 }));
    EXPECT_EQ(static_cast<TEQAbsolute*>(bars->Items(0))->NumClass(), 1);

    // The level count is held between 1 and 255, so a damaged number cannot ask for two billion
    // levels.
    for (auto [levels, kept] : { std::pair { 0, 1 }, std::pair { -5, 1 }, std::pair { 2000000000, 255 } }) {
        SCOPED_TRACE(levels);
        std::unique_ptr<TEquation> multi = Imported(WrapText(32, { 242, 0, 0, 0, 0, 0, levels }));
        EXPECT_EQ(static_cast<TEQMultiIntegral*>(multi->Items(0))->LevelCount(), kept);
    }
    TEQMultiIntegral m;
    // The lower bound also holds for direct calls of the setter, not just for imported text.
    m.SetLevelCount(-1);
    EXPECT_EQ(m.LevelCount(), 1);

    // A stored row count beyond the fraction's two rows adds an empty one; more rows than the
    // data can hold fail.
    const QString three = QStringLiteral("0011" "0012" "00100010" "0013") + QStringLiteral("001000100010");
    // Kind 2 has no fields of its own, so the text ends with its three empty rows.
    std::unique_ptr<TEquation> fraction = Imported(three);
    EXPECT_EQ(fraction->Items(0)->Count(), 3);
    TEquation damaged;
    int index = 0;
    // The row count announces 9999999 rows, and a single empty one follows.
    EXPECT_FALSE(damaged.ImportFrom(QStringLiteral("0011" "0012" "00100010" "0079999999" "0010"), index));
}

TEST_F(EquationKindsFormats, ReadOnlyArcCodeBecomesTheCurrentOne)
{
    // Kind 20 with one empty row and the style 1. The style carries over, while the old number is
    // gone after the import, so TextForm writes 47.
    std::unique_ptr<TEquation> row = Imported(QStringLiteral("0011" "00220" "00100010" "0011" "0010" "0011"));
    ASSERT_EQ(row->Count(), 1);
    EXPECT_EQ(row->Items(0)->ItemStyle(), 47);
    EXPECT_EQ(static_cast<TEQSimpleArcEx*>(row->Items(0))->Style(), 1);
    EXPECT_TRUE(TextForm(*row).startsWith(QStringLiteral("0011" "00247")));
    // The name lookup still takes the old code and answers with the class now used for it.
    EXPECT_STREQ(EquationKindName(20), "TEQSimpleArcEx");
}
