// The line list: navigation by character and by y, paragraphs, the stored records, and the
// pending offsets that move the lines below an edit.
#include "LayoutTestSupport.h"
#include "ObjectTestSupport.h"

#include "richtext/engine/EditorObjects.h"

#include <gtest/gtest.h>

#include <random>

using namespace layout_test;

namespace {

// Lines of the given heights, each starting ten characters after the one before.
void AddLines(TEditorLines& lines, const std::vector<int>& heights)
{
    // Starts grow by 10 whatever the height: heights 10 and 20 give starts 0 and 10 and tops 0 and
    // 10, and a third line starts at 20 but has its top at 30.
    for (std::size_t i = 0; i < heights.size(); ++i)
        lines.Add(std::make_unique<TLineItem>(std::uint32_t(i * 10), 50, heights[i], nullptr));
}

} // namespace

TEST(EditorLines, AnEmptyListAnswersWithoutLines)
{
    auto doc = NewDocument();
    TEditorLines& lines = doc->Lines();
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(lines.GetItems(0), nullptr);
    EXPECT_EQ(lines.GetLineAtPoint(0), 0);
    // With no line to take, the top line becomes -1, and the point query that answered 0 before
    // this call answers -1 after it.
    lines.SetTopLine(0);
    EXPECT_EQ(lines.TopLine(), -1);
    EXPECT_EQ(lines.GetLineAtPoint(0), -1);
    EXPECT_EQ(lines.GetLineAtPoint(5), -1);
    EXPECT_EQ(lines.DocumentHeight(), 0u);
    EXPECT_TRUE(lines.IsParaEnd(0));
    EXPECT_EQ(doc->GetLinePos(7), 0);
    EXPECT_EQ(doc->AbsTopLinePos(), 0);
}

TEST(EditorLines, AnUnmeasuredLineCountsSixteen)
{
    auto doc = NewDocument();
    TLineRegion region { 5, 95, 4 };
    // Height 0 means not measured, and 16 is used in its place; the region's last value adds 4,
    // which makes 20. The width comes from the region, 95 - 5 = 90, not from the 40 passed here.
    doc->Lines().Add(std::make_unique<TLineItem>(0, 40, 0, &region));
    const TLineItem& line = *doc->Lines().Items(0);
    EXPECT_EQ(line.Height(), 20);
    EXPECT_EQ(line.LineHeight(), 16);
    EXPECT_EQ(line.TextHeight(), 16);
    EXPECT_EQ(line.LineWidth(), 90);
    EXPECT_EQ(doc->Lines().DocumentHeight(), 20u);
}

TEST(EditorLines, LinesByCharacterAndByY)
{
    auto doc = NewDocument();
    TEditorLines& lines = doc->Lines();
    AddLines(lines, { 10, 20, 10, 30 });
    // Tops 0, 10, 30, 40; bottoms 10, 30, 40, 70.
    struct Case {
        std::uint32_t index;
        int line;
    };
    for (const Case c : { Case { 0, 0 }, Case { 9, 0 }, Case { 10, 1 }, Case { 35, 3 }, Case { 5000, 3 } })
        EXPECT_EQ(lines.GetLinePos(c.index), c.line) << c.index;
    struct YCase {
        std::int64_t y;
        int line;
    };
    // A y on a boundary belongs to the line above it.
    for (const YCase c : { YCase { -3, 0 }, YCase { 0, 0 }, YCase { 10, 0 }, YCase { 11, 1 }, YCase { 30, 1 },
             YCase { 31, 2 }, YCase { 70, 3 }, YCase { 900, 3 } })
        EXPECT_EQ(lines.GetLineAtAbsPos(c.y), c.line) << c.y;

    lines.SetTopLine(2);
    EXPECT_EQ(lines.AbsTopLinePos(), 30);
    EXPECT_EQ(lines.GetLineOnWindow(3), 10);
    EXPECT_EQ(lines.GetLineOnWindow(0), -30);
    for (const YCase c : { YCase { 0, 2 }, YCase { 5, 2 }, YCase { 10, 2 }, YCase { 11, 3 }, YCase { 41, -1 },
             YCase { -1, 1 }, YCase { -20, 0 }, YCase { -21, 0 }, YCase { -30, -1 } })
        EXPECT_EQ(lines.GetLineAtPoint(int(c.y)), c.line) << c.y;
}

TEST(EditorLines, LineNumbersAboveSixteenBits)
{
    auto doc = NewDocument();
    TEditorLines& lines = doc->Lines();
    // The first line is 2 high and the others 1, so line k has its top at k + 1. That keeps line
    // numbers and positions apart: a mix-up of the two, or a number cut to 16 bits, gives a wrong
    // answer.
    lines.Add(std::make_unique<TLineItem>(0, 0, 2, nullptr));
    for (int i = 1; i < 70000; ++i)
        lines.Add(std::make_unique<TLineItem>(std::uint32_t(i), 0, 1, nullptr));
    EXPECT_EQ(lines.GetLineOnWindow(69999), 70000);
    EXPECT_EQ(lines.GetLinePos(68000), 68000);
    lines.SetTopLine(69999);
    EXPECT_EQ(lines.GetLineOnWindow(0), -70000);
    EXPECT_EQ(lines.GetLineOnWindow(1), -69998);
}

// Edits move the lines below them by pending offsets: every read must agree with a list that
// moves them at once.
TEST(EditorLines, PendingOffsetsReadAsIfAppliedAtOnce)
{
    auto doc = NewDocument();
    TEditorLines& lines = doc->Lines();
    // Holds plain starts and heights. Tops are summed afresh at each check, so no offset can hide
    // in the model.
    struct TModel {
        std::int64_t At;
        int Height;
    };
    std::vector<TModel> model;
    for (int i = 0; i < 40; ++i) {
        model.push_back({ i * 10, 10 + i % 3 });
        lines.Add(std::make_unique<TLineItem>(std::uint32_t(i * 10), 30, model.back().Height, nullptr));
    }
    // The fixed seed gives the same steps on each run, so a failure at a given step can be
    // repeated.
    std::mt19937 random(7);
    for (int step = 0; step < 600; ++step) {
        const int n = int(model.size());
        const int i = int(random() % std::uint32_t(n));
        switch (random() % 4) {
        case 0: { // A line laid out again with another height.
            TLineInfo info;
            info.tmHeight = std::uint16_t(5 + random() % 30);
            // The start passed is the one the line already has, so only the height changes and the
            // lines below must move by the difference.
            lines.SetInfo(i, std::uint32_t(model[std::size_t(i)].At), info);
            model[std::size_t(i)].Height = info.tmHeight;
            break;
        }
        case 1: { // The starts below move.
            const int delta = int(random() % 7) + 1;
            // The shift includes line i itself, which is why the model's loop begins at i.
            lines.ShiftStarts(i, delta);
            for (int k = i; k < n; ++k)
                model[std::size_t(k)].At += delta;
            break;
        }
        default: { // Some lines give way to others.
            const int count = std::min(int(random() % 3), n - i);
            const int inserted = int(random() % 3);
            // Keeps at least two lines, so the remainder by n above stays defined. The break
            // leaves the switch, not the loop, and the checks below still run.
            if (n - count + inserted < 2)
                break;
            std::vector<std::unique_ptr<TLineItem>> fresh;
            std::vector<TModel> added;
            const std::int64_t from = model[std::size_t(i)].At;
            for (int k = 0; k < inserted; ++k) {
                // Starts may repeat: with count 0, the first new line and the old line i both
                // begin at "from". The checks read by line number, so they do not need rising
                // starts.
                added.push_back({ from + k, 7 + k });
                fresh.push_back(std::make_unique<TLineItem>(std::uint32_t(from + k), 30, 7 + k, nullptr));
            }
            lines.Replace(i, count, std::move(fresh));
            model.erase(model.begin() + i, model.begin() + i + count);
            model.insert(model.begin() + i, added.begin(), added.end());
            break;
        }
        }
        ASSERT_EQ(lines.Count(), int(model.size()));
        std::int64_t y = 0;
        for (int k = 0; k < lines.Count(); ++k) {
            ASSERT_EQ(lines.At(k), model[std::size_t(k)].At) << "step " << step << " line " << k;
            ASSERT_EQ(lines.AbsPosition(k), y) << "step " << step << " line " << k;
            y += model[std::size_t(k)].Height;
        }
        ASSERT_EQ(lines.DocumentHeight(), std::uint32_t(y));
    }
}

TEST(EditorLines, ParagraphsOfALaidOutDocument)
{
    TFixedDoc doc;
    // Paragraphs of two lines, one line and two lines.
    doc.Lay(u"aaaaaaaaaa bbbbbbbbbb\r\ncc\r\ndddddddddd eeeeeeeeee");
    TEditorLines& lines = doc.Lines();
    // The first line holds ten letters and the blank, so the next starts at 11. Ten letters with
    // CR LF lead to 23, "cc" with CR LF to 27, and eleven more characters to 38.
    ASSERT_EQ(doc.Starts(), "0 11 23 27 38");
    const bool paraEnds[] = { false, true, true, false, true };
    const bool firsts[] = { true, false, true, true, false };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines.IsParaEnd(i), paraEnds[i]) << i;
        EXPECT_EQ(lines.IsFirstLine(i), firsts[i]) << i;
        EXPECT_EQ(lines.Items(i)->LineInfo.tmFirstLine, firsts[i]) << i;
        EXPECT_EQ(lines.Items(i)->LineInfo.tmIndex, lines.At(i)) << i;
    }
    EXPECT_EQ(lines.StartOfParaFrom(1), 0);
    EXPECT_EQ(lines.StartOfParaFrom(4), 3);
    EXPECT_EQ(lines.StartOfParaFrom(0), 0);
    // The start of the last line of the paragraph after the one holding the line.
    EXPECT_EQ(lines.GetNextPara(0), 23u);
    EXPECT_EQ(lines.GetNextPara(2), 38u);
    EXPECT_EQ(lines.GetNextPara(4), doc->TextLength());
    EXPECT_EQ(lines.GetNextPara(9), doc->TextLength());
    EXPECT_EQ(lines.GetLineLength(0), 11);
    EXPECT_EQ(lines.GetLineLength(1), 10);
    EXPECT_EQ(lines.GetLineLength(4), 10);

    // Three 14-pixel lines reach the bottom of a 40-high area.
    TIntRect bound = doc->eiBoundRect();
    bound.Bottom = 40;
    doc->SetBoundRect(bound);
    lines.UpdateBottomLine();
    EXPECT_EQ(lines.BottomLine(), 2);
    lines.SetBottomLineItem(lines.Items(3));
    EXPECT_EQ(lines.BottomLine(), 3);

    // Returns the format of the line's paragraph and, as a side effect, fills eiCurrentLine as if
    // the line's top were at 100.
    TParagraphItem* para = lines.GetLineInfoEx(1, 100);
    EXPECT_EQ(para, doc->Paragraphs().GetFormatItem(0));
    EXPECT_EQ(doc->eiCurrentLine().tmParaRegion.Top, 100);
    EXPECT_EQ(doc->eiCurrentLine().tmBkgndRegion.Bottom, 100 + kLineH);
    EXPECT_EQ(doc->eiCurrentLine().tmIndex, 11u);
}

TEST(EditorLines, UpdateLineLaysOneLineOutInPlace)
{
    TFixedDoc doc;
    doc->SetEnableFitObjs(false);
    // The literal is split after \x01 because the letters "bb" are hex digits and would be read as
    // part of the escape.
    SetText(*doc, u"aaaaaaaaaa bb\x01" u"bb\r\ncc");
    ASSERT_TRUE(doc->Objects().AddNewObject(PlainBox(doc.Doc.get(), 6, 5, false)));
    TObjectItem& box = *doc->Objects().GetObject(0);
    // The placeholder is character 13, after eleven characters of the first line and "bb". Its
    // format byte must name the object before the lines are calculated.
    BufferOf(*doc).FormatBuffer()[13] = box.ID();
    doc->CalculateLines();
    TEditorLines& lines = doc.Lines();
    ASSERT_EQ(doc.Starts(), "0 11 18");
    // The object in the second line grows: that line is laid out again, the line below moves.
    box.Info.oiHeight = 30;
    lines.SetTopLine(1);
    EXPECT_EQ(lines.UpdateLine(1), doc->Paragraphs().GetFormatItem(0));
    const int height = lines.Items(1)->Height();
    EXPECT_GE(height, 30);
    EXPECT_EQ(lines.AbsPosition(2), kLineH + height);
    EXPECT_EQ(lines.DocumentHeight(), std::uint32_t(2 * kLineH + height));
    EXPECT_EQ(doc->eiCurrentLine().tmWindowPosition, height);
    EXPECT_EQ(doc->eiCurrentLine().tmDocPosition, kLineH + height);
}

TEST(EditorLines, AlignmentInfoReachesLinesWhollyInTheRange)
{
    TFixedDoc doc;
    doc.Lay(u"abc\r\ndef");
    // The format bytes say right; the record follows when the lines are stored again.
    doc->Paragraphs().SetParaAlign(5, 2);
    doc.Lines().UpdateAlignmentInfo(5, 8, 2);
    EXPECT_EQ(doc.Lines().Items(1)->LineInfo.tmAlignment, 2);
    EXPECT_EQ(doc.Lines().Items(1)->xLeft(), 95 - 18);
    EXPECT_EQ(doc.Lines().Items(0)->LineInfo.tmAlignment, 0);
}
