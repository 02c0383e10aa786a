// Re-layout after edits: a seeded run of edits as the editor makes them (typing, breaks,
// deletions within and across paragraphs, format and paragraph changes, a floating object moved),
// each followed by its re-layout routine, leaves the same lines as the same document laid out
// afresh.
#include "LayoutTestSupport.h"
#include "ObjectTestSupport.h"

#include "richtext/engine/EditorObjects.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace layout_test;

namespace {

// Chooses the glyph source in Setup: the fixed test format with DIB fonts, or Times New Roman from
// the platform.
enum class TFonts { Bitmap, Platform };

// Holds one document that is only ever re-laid out piecemeal after its first full layout. Edit
// changes the buffers directly and then calls the matching re-layout routine; Difference stores
// the document, loads it into a fresh one with the same Setup and lays that out in full. The seed
// fixes the text, the formats and the run of edits, so a failing step can be repeated.
class TEditSession {
public:
    TEditSession(std::uint32_t seed, TFonts fonts)
        : Random(seed)
        , Fonts(fonts)
    {
        // Setup comes before Build, which derives its character formats from the default format
        // set there. Build lays nothing out, so the full layout follows it.
        Setup(*Doc);
        Build();
        Doc->CalculateLines();
    }

    // One random edit and its re-layout; what it did.
    std::string Edit()
    {
        TEditorProcessor& doc = *Doc;
        TEditorLines& lines = doc.Lines();
        const auto len = [&] { return doc.TextLength(); };
        // Pick(13) gives 0 to 12: three numbers type a character, two change a paragraph, and 12
        // falls to the default case.
        switch (Pick(13)) {
        case 0:
        case 1:
        case 2: { // a typed character, mostly letters
            const std::uint32_t p = Place();
            const QString ch = QString(QChar(u"abcdefghijklm  \t"[Pick(16)]));
            // The line is looked up before the buffer changes, while the places in the text and
            // the line list still agree.
            const int line = lines.GetLinePos(p);
            // Typed text takes the format of the character before it, or of the first character at
            // the start of the text.
            BufferOf(doc).InsertChar(ch, doc.EditorBuffer().FormatAt(p > 0 ? p - 1 : 0), p);
            doc.RelayoutAfterEdit(line, 1);
            return "type at " + std::to_string(p);
        }
        case 3: { // a typed word
            const std::uint32_t p = Place();
            const QString word = QString(int(1 + Pick(9)), QChar(u'w')) + u' ';
            const int line = lines.GetLinePos(p);
            BufferOf(doc).InsertChar(word, doc.EditorBuffer().FormatAt(p > 0 ? p - 1 : 0), p);
            // The second argument is the change in length: here 2 to 10, for one to nine letters
            // and the blank. Deletions pass it as a negative number.
            doc.RelayoutAfterEdit(line, int(word.size()));
            return "type a word at " + std::to_string(p);
        }
        case 4: { // Delete at the caret
            const std::uint32_t p = Place();
            // Deleting one half of a CR LF pair would leave a broken paragraph mark, so single
            // deletions stop at breaks; joining paragraphs is an edit of its own.
            if (p >= len() || IsLineBreakChar(doc.CharAt(p)))
                return "nothing to delete";
            const int line = lines.GetLinePos(p);
            BufferOf(doc).DeleteChar(p, 1);
            doc.RelayoutAfterEdit(line, -1);
            return "delete at " + std::to_string(p);
        }
        case 5: { // Backspace: the character before the caret, reported with the caret's line
            const std::uint32_t p = Place();
            if (p == 0 || IsLineBreakChar(doc.CharAt(p - 1)))
                return "nothing to take back";
            // If the caret stands at the start of a wrapped line, the deleted character belongs to
            // the line above, so the re-layout has to cope with a change just before the line it
            // is given.
            const int line = lines.GetLinePos(p);
            BufferOf(doc).DeleteChar(p - 1, 1);
            doc.RelayoutAfterEdit(line, -1);
            return "backspace at " + std::to_string(p);
        }
        case 6: { // Backspace after a paragraph break joins two paragraphs
            std::vector<std::uint32_t> starts;
            // A break takes two characters, so no paragraph after the first can start before 2.
            // Running up to len() itself includes an empty last paragraph.
            for (std::uint32_t i = 2; i <= len(); ++i)
                if (doc.CharAt(i - 1) == chLF)
                    starts.push_back(i);
            if (starts.empty())
                return "no break";
            const std::uint32_t p = starts[Pick(int(starts.size()))];
            const int line = lines.GetLinePos(p);
            BufferOf(doc).DeleteChar(p - 2, 2);
            doc.RelayoutAfterEdit(line, -2);
            return "join at " + std::to_string(p);
        }
        case 7: { // Enter: a break with the paragraph's own word
            const std::uint32_t p = Place();
            // Has to be read before InsertBuffer moves the text.
            const std::uint16_t word = doc.Paragraphs().GetParaWord(p);
            const int line = lines.GetLinePos(p);
            BufferOf(doc).InsertBuffer(p, 2);
            BufferOf(doc).TextBuffer()[p] = chCR;
            BufferOf(doc).TextBuffer()[p + 1] = chLF;
            // A paragraph's word is spread over the format bytes of its break: the format number
            // under CR, the alignment under LF. A word of 0x0102 stores 2 and then 1.
            BufferOf(doc).FormatBuffer()[p] = std::uint8_t(word & 0xFF);
            BufferOf(doc).FormatBuffer()[p + 1] = std::uint8_t(word >> 8);
            doc.RelayoutFromLine(line);
            return "break at " + std::to_string(p);
        }
        case 8: { // a range deleted, across paragraphs as it falls
            std::uint32_t a = Place();
            std::uint32_t b = Place();
            if (a > b)
                std::swap(a, b);
            // The cap can put the end between a CR and its LF, though Place never does, so the
            // loop below steps back until the pair stays whole.
            b = std::min(b, a + 80);
            while (b > a && b < len() && doc.CharAt(b - 1) == chCR)
                --b;
            if (a == b)
                return "empty range";
            // The format byte under a placeholder is the object's ID. Objects go first, because
            // the IDs are lost with the text, and an object left behind would have no placeholder.
            for (std::uint32_t i = a; i < b; ++i)
                if (doc.CharAt(i) == chObject)
                    doc.Objects().DeleteObject(doc.FormatBuffer()[i]);
            int line = lines.GetLinePos(a);
            BufferOf(doc).DeleteBuffer(a, b - a);
            doc.RelayoutFromLine(line);
            return "delete " + std::to_string(a) + " to " + std::to_string(b);
        }
        case 9: { // a character format over a range
            std::uint32_t a = Place();
            const std::uint32_t b = std::min(len(), a + 1 + std::uint32_t(Pick(30)));
            // SetFormatChars is given the last character of the range, so b - 1 here, while the
            // range runs up to b.
            doc.Fonts().SetFormatChars(a, b - 1, Formats[Pick(int(Formats.size()))]);
            doc.RelayoutRange(a, b);
            return "format " + std::to_string(a) + " to " + std::to_string(b);
        }
        case 10:
        case 11: { // a paragraph's alignment or format
            const std::uint32_t p = Place();
            if (Pick(2) == 0)
                doc.Paragraphs().SetParaAlign(p, std::uint8_t(Pick(4)));
            else
                doc.Paragraphs().SetParaAttr(p, std::uint8_t(Pick(doc.Paragraphs().Count())));
            // Alignment and format hold for the whole paragraph, so all its lines are laid out
            // again, wherever p falls in it.
            doc.RelayoutRange(doc.Paragraphs().StartParaIndex(p), doc.Paragraphs().EndOfParaIndex(p));
            return "paragraph at " + std::to_string(p);
        }
        default: { // the floating box moved to another line
            TObjectItem* box = FloatingBox();
            if (!box)
                return "no box";
            const int from = lines.GetLinePos(box->Info.oiAnchorAt);
            const int to = int(Pick(lines.Count()));
            // The anchor in the text and the stored height are changed together, so that both name
            // the start of the target line.
            box->Info.oiAnchorAt = lines.At(to);
            box->Info.oiPosition = std::int32_t(lines.AbsPosition(to));
            doc.RelayoutFromLine(std::max(std::min(from, to) - 1, 0));
            return "box to line " + std::to_string(to);
        }
        }
    }

    // Where the layout of this document and of a fresh copy of it part, or empty.
    std::string Difference()
    {
        TEditorProcessor fresh(nullptr, QRectF(0, 0, Width, 2000));
        // Scale, fonts and width have to match those of the edited document, or the lines would
        // differ for reasons that have nothing to do with re-layout.
        Setup(fresh);
        const QByteArray data = Doc->EditorBuffer().GetData();
        if (!fresh.LoadData(BytesOf(data)))
            return "the document did not load";
        fresh.CalculateLines();
        TEditorLines& a = Doc->Lines();
        TEditorLines& b = fresh.Lines();
        std::ostringstream out;
        if (a.Count() != b.Count())
            out << "lines " << a.Count() << " against " << b.Count() << "; ";
        if (a.DocumentHeight() != b.DocumentHeight() || Doc->DocumentHeight() != fresh.DocumentHeight())
            out << "height " << a.DocumentHeight() << " against " << b.DocumentHeight() << "; ";
        // Runs to the shorter of the two lists, as a difference in count is already noted above.
        for (int i = 0; i < std::min(a.Count(), b.Count()); ++i) {
            const TLineItem& x = *a.Items(i);
            const TLineItem& y = *b.Items(i);
            const TLineInfo& p = x.LineInfo;
            const TLineInfo& q = y.LineInfo;
            // Each document has its own paragraph items, so their addresses cannot be compared;
            // their numbers in the list can. An item not in the list gives -1.
            const auto paraIndex = [](TEditorProcessor& d, const TParagraphItem* item) {
                for (int k = 0; k < d.Paragraphs().Count(); ++k)
                    if (d.Paragraphs().GetFormatItem(k) == item)
                        return k;
                return -1;
            };
            std::string fields;
            // Gathers the names of the groups that differ, so that one message shows everything
            // wrong with a line.
            const auto check = [&fields](bool ok, const char* name) {
                if (!ok)
                    fields += std::string(" ") + name;
            };
            check(a.At(i) == b.At(i) && a.AbsPosition(i) == b.AbsPosition(i), "place");
            check(x.Width() == y.Width() && x.LineHeight() == y.LineHeight() && x.TextHeight() == y.TextHeight()
                    && x.Baseline() == y.Baseline() && x.Region() == y.Region() && x.TextLength() == y.TextLength(),
                "metrics");
            check(paraIndex(*Doc, x.Paragraph) == paraIndex(fresh, y.Paragraph), "paragraph");
            check(p.tmLeft == q.tmLeft && p.tmLength == q.tmLength && p.tmAlignment == q.tmAlignment, "left");
            check(p.tmFirstLine == q.tmFirstLine && p.tmBreakPara == q.tmBreakPara, "ends");
            // The justification width is compared only when the line has breaks to widen; without
            // them the two values may differ.
            check(p.tmBreakCount == q.tmBreakCount && (p.tmBreakCount == 0 || p.tmJustifyWidth == q.tmJustifyWidth),
                "justification");
            check(p.tmRegion == q.tmRegion && p.tmParaRegion == q.tmParaRegion && p.tmLeftIndent == q.tmLeftIndent
                    && p.tmBkgndRegion == q.tmBkgndRegion,
                "regions");
            check(p.tmTopBorder == q.tmTopBorder && p.tmBottomBorder == q.tmBottomBorder
                    && p.tmSamePrevPara == q.tmSamePrevPara && p.tmSameNextPara == q.tmSameNextPara,
                "borders");
            // A kept line's stored start is its start when it was laid out; the list gives the present one.
            a.GetLineInfoEx(i, 0);
            // GetLineInfoEx leaves its result in the document's current line record, so the record
            // is read right after the call.
            check(Doc->eiCurrentLine().tmIndex == a.At(i), "record start");
            const bool same = fields.empty();
            if (!same) {
                out << "line " << i << ": at " << a.At(i) << "/" << b.At(i) << " y " << a.AbsPosition(i) << "/"
                    << b.AbsPosition(i) << " width " << x.Width() << "/" << y.Width() << " height " << x.Height()
                    << "/" << y.Height() << " length " << x.TextLength() << "/" << y.TextLength() << ";" << fields;
                // One wrong line usually shifts those after it, so only the first is reported.
                break;
            }
        }
        for (int k = 0; k < Doc->Objects().Count(); ++k) {
            const TObjectItem* o = Doc->Objects().GetObject(k);
            // Objects are matched by their number in the list. The fresh document may hold fewer,
            // hence the test for null; inline objects are passed over here.
            const TObjectItem* f = fresh.Objects().GetObject(k);
            if (o->Floated() && (!f || o->Position() != f->Position()))
                out << "box at " << o->Position() << " against " << (f ? f->Position() : -1) << "; ";
        }
        return out.str();
    }

    TFixedDoc Doc { Width, 2000 };

private:
    // Both documents use this width, since the line breaks depend on it.
    static constexpr int Width = 200;

    // Gives 0 to n - 1, and 0 for an n below 1, which avoids a remainder by zero. The standard
    // fixes the sequence of mt19937 but not that of its distributions, so a plain remainder keeps
    // the numbers the same with every library. Each call advances the generator: one more or one
    // fewer changes everything that follows for that seed.
    std::uint32_t Pick(int n) { return std::uint32_t(Random() % std::uint32_t(std::max(n, 1))); }

    // A caret place: never between a CR and its LF.
    std::uint32_t Place()
    {
        // The end of the text is a valid place, hence the + 1. A place right after a CR moves back
        // before it.
        const std::uint32_t length = Doc->TextLength();
        std::uint32_t p = Pick(int(length) + 1);
        if (p > 0 && Doc->CharAt(p - 1) == chCR)
            --p;
        return p;
    }

    TObjectItem* FloatingBox()
    {
        for (int k = 0; k < Doc->Objects().Count(); ++k)
            if (Doc->Objects().GetObject(k)->Floated())
                return Doc->Objects().GetObject(k);
        return nullptr;
    }

    // Applied to the edited document and to each fresh one, before any text is there.
    void Setup(TEditorProcessor& doc) const
    {
        doc.SetScale(1);
        doc.SetUseDibFont(Fonts == TFonts::Bitmap);
        doc.SetEnableFitObjs(false);
        TCharFormat f = FixedFormat();
        if (Fonts == TFonts::Platform) {
            f.SetFaceName(u"Times New Roman");
            f.ftHeight = 11;
        }
        doc.SetDefaultCharFormat(f);
    }

    // About twenty paragraphs of words in three character formats and five paragraph formats
    // (indented, spaced, boxed, tabbed), an inline box and a floating one.
    void Build()
    {
        TEditorProcessor& doc = *Doc;
        TCharFormat base = doc.Fonts().GetFormatItem(0)->Format();
        // Format 0 is the default; with the bold and italic variants below, this list holds the
        // numbers that go into the format bytes.
        Formats.push_back(0);
        for (const std::uint8_t attr : { caBold, caItalic }) {
            TCharFormat f = base;
            f.ftAttr = attr;
            Formats.push_back(std::uint8_t(doc.Fonts().SearchFont(f)));
        }
        std::vector<std::uint8_t> paras { 0 };
        paras.push_back(AddParaFormat(doc, [](TParaFormat& p) {
            p.ptIndent.inLeft = 0.2;
            p.ptIndent.inFirst = 0.3;
        }));
        paras.push_back(AddParaFormat(doc, [](TParaFormat& p) {
            p.ptLineSpacing = lsOneAndHalf;
            p.ptBefore = 4;
            p.ptAfter = 6;
        }));
        paras.push_back(AddParaFormat(doc, [](TParaFormat& p) {
            for (TBorderEdge* e : { &p.ptBorder.btLeft, &p.ptBorder.btTop, &p.ptBorder.btRight, &p.ptBorder.btBottom })
                e->beStyle = 1 | BorderBoxMark;
        }));
        paras.push_back(AddParaFormat(doc, [](TParaFormat& p) {
            ResetTabStops(p.ptTabs);
            AddTabStop(p.ptTabs, 0.6, 0, 0);
            AddTabStop(p.ptTabs, 1.5, 2, 1);
        }));
        QString text;
        // Grows in step with the text, one byte for each character, and ends with two more for the
        // format and alignment of the last paragraph, which has no break to carry them.
        std::vector<std::uint8_t> bytes;
        std::vector<std::pair<std::uint8_t, std::uint8_t>> words;
        for (int p = 0; p < 20; ++p) {
            if (p > 0) {
                text += u"\r\n";
                // The bytes of a break start at zero; the loop at the end of Build gives each
                // paragraph its format and alignment.
                bytes.push_back(0);
                bytes.push_back(0);
            }
            const int n = int(2 + Pick(14));
            for (int w = 0; w < n; ++w) {
                const std::uint8_t format = Formats[Pick(int(Formats.size()))];
                // Paragraphs 3, 10 and 17 get words of up to 40 letters, so that cut words come up
                // too.
                const int letters = int(1 + Pick(p % 7 == 3 ? 40 : 9));
                for (int k = 0; k < letters; ++k) {
                    text += QChar(u'a' + char16_t(Pick(26)));
                    bytes.push_back(format);
                }
                // Paragraphs 4, 9, 14 and 19 have a tab after every second word.
                const char16_t gap = p % 5 == 4 && w % 2 == 1 ? u'\t' : u' ';
                if (w + 1 < n) {
                    text += QChar(gap);
                    bytes.push_back(format);
                }
            }
            if (p == 6) {
                text += QChar(chObject);
                bytes.push_back(0);
            }
        }
        bytes.push_back(0);
        bytes.push_back(0);
        BufferOf(doc).Clear();
        BufferOf(doc).AddFormatText(text, bytes);
        // A fatal assertion needs a function returning void and leaves only that function, so a
        // failure here ends Build but not the constructor.
        ASSERT_TRUE(doc.Objects().AddNewObject(PlainBox(&doc, 20, 25, false)));
        // The inline box is added first, so it is object 0; its ID under the placeholder ties it
        // to its place in the text.
        BufferOf(doc).FormatBuffer()[text.indexOf(QChar(chObject))] = doc.Objects().GetObject(0)->ID();
        ASSERT_TRUE(doc.Objects().AddNewObject(PlainBox(&doc, 50, 45, true, 0, 0)));
        // The floating box has no placeholder. It is anchored at the start of a paragraph: the + 2
        // steps over the break found from character 300 on.
        doc.Objects().GetObject(1)->Info.oiAnchorAt = std::uint32_t(text.indexOf(u"\r\n", 300) + 2);
        std::uint32_t at = 0;
        for (int p = 0; p < 20; ++p) {
            UsePara(doc, at, paras[Pick(int(paras.size()))], std::uint8_t(Pick(4)));
            // The end of a paragraph includes its break, so one further is the start of the next.
            at = doc.Paragraphs().EndOfParaIndex(at) + 1;
        }
    }

    std::mt19937 Random;
    TFonts Fonts;
    std::vector<std::uint8_t> Formats;
};

} // namespace

class RelayoutEqualsFullLayout : public ::testing::TestWithParam<std::tuple<std::uint32_t, TFonts>> { };

TEST_P(RelayoutEqualsFullLayout, AfterEveryEdit)
{
    TEditSession session(std::get<0>(GetParam()), std::get<1>(GetParam()));
    // Shows that storing, loading and laying out agree by themselves, so that a later difference
    // can be put down to an edit.
    ASSERT_EQ(session.Difference(), "") << "before any edit";
    // The edits build on one another: lines kept through many re-layouts are compared, not just
    // those of a single edit. The first difference ends the test, since later steps would start
    // from a wrong layout.
    for (int step = 0; step < 150; ++step) {
        const std::string edit = session.Edit();
        const std::string difference = session.Difference();
        ASSERT_EQ(difference, "") << "step " << step << ": " << edit;
    }
}

// Each seed gives another document and another run of edits: three with bitmap glyphs, two with
// the platform's.
INSTANTIATE_TEST_SUITE_P(Seeds, RelayoutEqualsFullLayout,
    ::testing::Values(std::make_tuple(1u, TFonts::Bitmap), std::make_tuple(2u, TFonts::Bitmap),
        std::make_tuple(3u, TFonts::Bitmap), std::make_tuple(4u, TFonts::Platform),
        std::make_tuple(5u, TFonts::Platform)));

// Typing in the middle of a long document lays out only a few lines: the lines below move by
// their pending offsets and keep their records.
TEST(Relayout, TypingLaysOutOnlyTheLinesThatChange)
{
    TFixedDoc doc;
    QString text;
    for (int i = 0; i < 100; ++i)
        text += (i ? QStringLiteral("\r\n") : QString()) + QStringLiteral("aaaaaaaaaa bbbbbbbbbb cc");
    doc.Lay(text);
    ASSERT_EQ(doc.Lines().Count(), 200);
    const TLineItem* below = doc.Lines().Items(150);
    const std::uint32_t at = doc.Lines().At(150);
    const std::int64_t y = doc.Lines().AbsPosition(150);
    // In the paragraph's first word: the lines of the paragraph change, the others only move.
    const std::uint32_t p = doc.Lines().At(100) + 3;
    BufferOf(*doc).InsertChar(u"xyz", 0, p);
    doc->RelayoutAfterEdit(100, 3);
    // The same address shows that the line's item was kept and not laid out anew.
    EXPECT_EQ(doc.Lines().Items(150), below);
    EXPECT_EQ(doc.Lines().At(150), at + 3);
    EXPECT_EQ(doc.Lines().AbsPosition(150), y);
    EXPECT_EQ(doc.Lines().Count(), 200);
    // More lines in the paragraph move everything below by as many lines.
    BufferOf(*doc).InsertChar(u" ddddddddd", 0, p);
    doc->RelayoutAfterEdit(100, 10);
    const int more = doc.Lines().Count() - 200;
    ASSERT_GT(more, 0);
    EXPECT_EQ(doc.Lines().Items(150 + more), below);
    // Both insertions count: 3 + 10.
    EXPECT_EQ(doc.Lines().At(150 + more), at + 13);
    EXPECT_EQ(doc.Lines().AbsPosition(150 + more), y + more * kLineH);
    // The kept record still holds the start from its own layout, 1950; asking through
    // GetLineInfoEx brings it up to date, 1963.
    EXPECT_EQ(doc.Lines().Items(150 + more)->LineInfo.tmIndex, at);
    doc.Lines().GetLineInfoEx(150 + more, 0);
    EXPECT_EQ(doc->eiCurrentLine().tmIndex, at + 13);
}

// Shortening the first word of a line lets the line above take it: the layout starts above the
// edited line.
TEST(Relayout, TheLineAboveTakesAWordThatNowFits)
{
    TFixedDoc doc;
    doc.Lay(u"aaaaaaaaaa bbbbbbbbbb\r\ncc");
    ASSERT_EQ(doc.Starts(), "0 11 23");
    BufferOf(*doc).DeleteChar(11, 6);
    doc->RelayoutAfterEdit(1, -6);
    EXPECT_EQ(doc.Starts(), "0 17");
    EXPECT_EQ(doc.Lines().Items(0)->Width(), 90);
    EXPECT_EQ(doc.Lines().AbsPosition(1), kLineH);
}

// A word too long for a line is cut; a blank typed into its second part lets the line above the
// cut take the word's first part, two lines above the edit.
TEST(Relayout, ABlankInACutWordReachesTheLineAboveTheCut)
{
    TFixedDoc doc;
    doc.Lay(u"The first quick brownparagraph of the test.");
    // The long word starts at 16 and is cut at 18, so "br" has a line to itself.
    ASSERT_EQ(doc.Starts(), "0 10 16 18 31");
    BufferOf(*doc).InsertChar(u" ", 0, 21);
    doc->RelayoutAfterEdit(doc.Lines().GetLinePos(21), 1);
    const std::string incremental = doc.Starts();
    doc->CalculateLines();
    EXPECT_EQ(incremental, doc.Starts());
    // Searching backwards from 0 can match only at the start, so this tests a prefix and leaves
    // the later lines open.
    EXPECT_EQ(incremental.rfind("0 10 22", 0), 0u) << "\"quick brown \" on the second line";
}
