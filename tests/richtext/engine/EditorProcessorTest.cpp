// The layout engine: its defaults, the font hook of its control, the whole-document layout at
// once and in the background.
#include "LayoutTestSupport.h"
#include "ObjectTestSupport.h"

#include "platform/ui/Clock.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/LineCalculator.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace layout_test;

namespace {

// 150 paragraphs of two lines each.
QString LongText()
{
    QString text;
    for (int i = 0; i < 150; ++i) {
        if (i)
            text += QStringLiteral("\r\n");
        text += QStringLiteral("aaaaaaaaaa bbbbbbbbbb");
    }
    return text;
}

// What a line list holds, line by line, to compare two layouts.
struct TLineSummary {
    std::uint32_t At;
    int Height;
    int Width;
    std::int64_t Top;
    int Length;
    friend bool operator==(const TLineSummary&, const TLineSummary&) = default;
};

// Holds plain values, so a summary can still be compared after the next layout has cleared the
// line list.
std::vector<TLineSummary> Summary(TEditorLines& lines)
{
    std::vector<TLineSummary> s;
    for (int i = 0; i < lines.Count(); ++i)
        s.push_back({ lines.At(i), lines.Items(i)->Height(), lines.Items(i)->Width(), lines.AbsPosition(i),
            lines.Items(i)->TextLength() });
    return s;
}

// Manual time for the background layout's timer, given back at the end.
class TManualTime {
public:
    // Tied to the object's lifetime, so real time also comes back when a failed ASSERT leaves the
    // test early.
    TManualTime() { TClock::UseManualTime(); }
    ~TManualTime() { TClock::UseRealTime(); }
    void Ticks(int n)
    {
        // Events are handled after each single step, so a layout running in the background gets
        // one turn per tick. Tests count on this: two ticks lay out two steps of lines.
        for (int i = 0; i < n; ++i) {
            TClock::Advance(1);
            QCoreApplication::processEvents();
        }
    }
};

} // namespace

TEST(EditorProcessor, DefaultsAndOptions)
{
    TRecordingControl control;
    // The column width comes from the control, cut to 321, and not from the 300 pixel rectangle.
    control.ControlWidth = 321.4f;
    TEditorProcessor engine(&control, QRectF(0, 0, 300, 200));
    EXPECT_EQ(engine.Parent(), &control);
    EXPECT_EQ(engine.Options(), EditorOption(eoWithHotspot) | EditorOption(eoExpert) | EditorOption(eoObjectClick)
            | EditorOption(eoAutoStrokeQuote));
    EXPECT_EQ(engine.ColumnWidth(), 321);
    EXPECT_TRUE(engine.ShowObject());
    EXPECT_TRUE(engine.EnableFitObjs());
    EXPECT_EQ(engine.GetDefaultCharFormat().FaceName(), u"Times New Roman");
    EXPECT_EQ(engine.GetDefaultCharFormat().ftHeight, 14);
    // SetOptions replaces the whole set, so naming eoNoModify alone switches eoExpert off.
    engine.SetOptions(EditorOption(eoNoModify));
    EXPECT_FALSE(engine.eiExpert());
    engine.SetOptions(EditorOption(eoExpert));
    EXPECT_TRUE(engine.eiExpert());

    // A document that uses a template keeps its format 0.
    engine.SetEditorType(dtUseTemplate);
    engine.SetDefaultCharFormat(FixedFormat());
    EXPECT_EQ(engine.Fonts().GetFormatItem(0)->Format().FaceName(), u"Times New Roman");
    engine.SetEditorType(dtNormal);
    engine.SetDefaultCharFormat(FixedFormat());
    EXPECT_EQ(engine.Fonts().GetFormatItem(0)->Format().FaceName(), canvas_test::kFace);
}

TEST(EditorProcessor, TheControlsFontHookSeesAndChangesEachFormat)
{
    TRecordingControl control;
    TEditorProcessor engine(&control, QRectF(0, 0, 300, 200));
    TCharFormat f;
    f.SetFaceName(u"Arial");
    f.ftHeight = 11;
    f.ftAttr = caBold | caItalic | caHotLink;
    f.ftUnderline = 3;
    // Adds the format as a second table entry, which is why the hook is called twice below.
    const int index = engine.Fonts().SearchFont(f);
    std::vector<TCharFormatHelper> seen;
    QObject* sender = nullptr;
    control.SetOnCreateFont([&](QObject* s, TCharFormatHelper& h) {
        sender = s;
        // A copy taken before the changes, so the test can look at what the engine asked for as
        // well as at what came of it.
        seen.push_back(h);
        h.ftBold = false;
        h.ftFaceName = QStringLiteral("DejaVu Sans");
        h.ftHeight = 30;
        // The index is not the hook's to choose: the changed format is still found at its old
        // index afterwards.
        h.ftIndex = 99;
    });
    engine.Fonts().RecreateFonts();
    EXPECT_EQ(sender, static_cast<QObject*>(&control));
    ASSERT_EQ(seen.size(), 2u);
    const TCharFormatHelper& asked = seen[1];
    EXPECT_EQ(asked.ftFaceName, u"Arial");
    EXPECT_TRUE(asked.ftBold);
    EXPECT_TRUE(asked.ftItalic);
    EXPECT_EQ(asked.ftUnderline, 3);
    EXPECT_EQ(asked.ftEmSize, 11);
    EXPECT_EQ(asked.ftEmFontname, u"Arial");
    const TCharFormat& now = engine.Fonts().GetFormatItem(index)->Format();
    // Bold goes, italic stays, and every other attribute bit is cleared.
    EXPECT_EQ(now.ftAttr, caItalic);
    EXPECT_EQ(now.FaceName(), u"DejaVu Sans");
    EXPECT_EQ(now.ftHeight, 30);
    EXPECT_EQ(now.ftUnderline, 3);
    EXPECT_EQ(engine.Fonts().GetFormatItem(index)->LayoutFont().family(), u"DejaVu Sans");
}

TEST(EditorProcessor, ALayoutAtOnceRestoresTheCaretThroughTheControl)
{
    TRecordingControl control;
    TFixedDoc doc(100, 400, &control);
    SetText(*doc, u"aaaaaaaaaa bbbbbbbbbb\r\ncc");
    doc->Caret().SetPosition(5);
    doc->Selection().Select(2, 5);
    doc.Lines().SetTopLine(3);
    doc->CalculateLines();
    // The first paragraph wraps after the blank at 10, and its CR LF is at 21 and 22, which puts
    // "cc" at 23.
    EXPECT_EQ(doc.Starts(), "0 11 23");
    // The engine goes to 0 and hands the old position 5 to the control. This control only records
    // the request, so the index stays at 0.
    EXPECT_EQ(doc->eiIndex(), 0u);
    EXPECT_EQ(control.Carets, (std::vector<int> { 5 }));
    EXPECT_FALSE(doc->eiSelecting());
    EXPECT_EQ(doc.Lines().TopLine(), 0);
    EXPECT_EQ(control.Scrollbars, 1);
    EXPECT_EQ(control.Repaginations, 1);
    EXPECT_EQ(doc->DocumentHeight(), std::uint32_t(3 * kLineH));
    // A floating object that reaches lower than the text makes the document taller.
    doc->SetEnableFitObjs(false);
    ASSERT_TRUE(doc->Objects().AddNewObject(PlainBox(doc.Doc.get(), 20, 100, true, 0, 0)));
    // Position 23 starts the third line, whose top is two line heights down. The object reaches
    // its full height below that, further than the line itself.
    doc->Objects().GetObject(0)->Info.oiAnchorAt = 23;
    doc->CalculateLines();
    EXPECT_EQ(doc->DocumentHeight(), std::uint32_t(2 * kLineH + doc->Objects().GetObject(0)->Height()));
}

TEST(EditorProcessor, ABackgroundLayoutEqualsOneDoneAtOnce)
{
    TRecordingControl control;
    TFixedDoc doc(100, 400, &control);
    SetText(*doc, LongText());
    doc->CalculateLines();
    const std::vector<TLineSummary> whole = Summary(doc.Lines());
    ASSERT_EQ(whole.size(), 300u);

    TManualTime time;
    int finished = 0;
    control.SetOnFinishLoading([&](TEditorProcessor* sender) {
        EXPECT_EQ(sender, doc.Doc.get());
        ++finished;
    });
    // With this set, CalculateLines only empties the list and starts a run; the lines come in
    // later ticks.
    control.SetJustRepaginating(true);
    doc->Caret().SetPosition(9);
    doc->CalculateLines();
    EXPECT_TRUE(doc->Calculating());
    EXPECT_EQ(doc.Lines().Count(), 0);
    time.Ticks(1);
    EXPECT_EQ(doc.Lines().Count(), TFELineCalculator::LinesPerStep);
    // A step is 40 lines, so 300 lines need eight steps, and 20 more ticks leave room to show that
    // the finish is reported only once.
    time.Ticks(20);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(doc->Calculating());
    EXPECT_EQ(Summary(doc.Lines()), whole);
    EXPECT_EQ(doc->eiIndex(), 0u);
    EXPECT_EQ(control.Repaginations, 2);
    EXPECT_EQ(doc->DocumentHeight(), std::uint32_t(300 * kLineH));
}

TEST(EditorProcessor, ABackgroundLayoutStoppedHalfWayKeepsItsLines)
{
    TRecordingControl control;
    TFixedDoc doc(100, 400, &control);
    SetText(*doc, LongText());
    TManualTime time;
    int finished = 0;
    control.SetOnFinishLoading([&](TEditorProcessor*) { ++finished; });
    control.SetJustRepaginating(true);
    doc->CalculateLines();
    time.Ticks(2);
    // Stopping counts as a finish and is reported once. The 80 lines of the two steps stay, and
    // later ticks add nothing.
    doc->StopCalculatingLines();
    time.Ticks(5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(doc.Lines().Count(), 2 * TFELineCalculator::LinesPerStep);
    // The lines laid out are complete records.
    EXPECT_EQ(doc.Lines().AbsPosition(79), 79 * kLineH);
    EXPECT_EQ(doc.Lines().Items(79)->LineInfo.tmIndex, doc.Lines().At(79));
    // The height is the lines', not the last document's.
    EXPECT_EQ(doc->DocumentHeight(), std::uint32_t(80 * kLineH));
    time.Ticks(5);
    EXPECT_EQ(finished, 1);
}

TEST(EditorProcessor, ABackgroundLayoutRestartedOrDroppedMeanwhileStaysClean)
{
    TRecordingControl control;
    // Declared outside the block below, like the control, so the ticks after it run with the
    // engine already gone.
    TManualTime time;
    int finished = 0;
    control.SetOnFinishLoading([&](TEditorProcessor*) { ++finished; });
    control.SetJustRepaginating(true);
    {
        TFixedDoc doc(100, 400, &control);
        SetText(*doc, LongText());
        doc->CalculateLines();
        time.Ticks(2);
        // A new layout stops the first: one list, one finish.
        doc->CalculateLines();
        time.Ticks(30);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(doc.Lines().Count(), 300);

        // A finish that starts another layout from its handler.
        int again = 1;
        control.SetOnFinishLoading([&](TEditorProcessor* engine) {
            ++finished;
            // Only the first finish starts another run. That makes two more finishes and a total
            // of three; without the counter the handler would restart for ever.
            if (again-- > 0)
                engine->CalculateLines();
        });
        doc->CalculateLines();
        time.Ticks(30);
        EXPECT_EQ(finished, 3);
        EXPECT_EQ(doc.Lines().Count(), 300);

        // The engine goes while its layout runs.
        doc->CalculateLines();
        // Two of the eight steps are done when the block ends. The ticks that follow must neither
        // reach the destroyed engine nor report a finish.
        time.Ticks(2);
    }
    time.Ticks(30);
    EXPECT_EQ(finished, 3);

    // The finish's handler frees the engine.
    auto doc = std::make_unique<TFixedDoc>(100, 400, &control);
    // The first star gives the helper held by the pointer, the second the helper's engine.
    SetText(**doc, u"short");
    control.SetOnFinishLoading([&](TEditorProcessor* engine) {
        EXPECT_EQ(engine, doc->Doc.get());
        ++finished;
        // From here the parameter points to a destroyed engine, so this has to be the handler's
        // last step, and the code that called it must not use the engine's members on return.
        doc.reset();
    });
    (*doc)->CalculateLines();
    time.Ticks(3);
    EXPECT_EQ(finished, 4);
    EXPECT_EQ(doc, nullptr);
}
