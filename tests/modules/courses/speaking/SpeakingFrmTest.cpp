/*
 * Tests the conversation hub, its phrase and instruction pages, and the phrase markup beneath
 * them. The markup tests parse, measure and draw lines on plain canvases and look for dark pixels
 * at known columns, without a page. The page tests use a clock moved by hand, so loading waits and
 * slides finish exactly when a test advances the time. Widths are chosen around the points where
 * the layout changes, since the same page docks its list or its columns when wide and slides them
 * when narrow.
 */
#include "modules/courses/speaking/SpeakingFrm.h"
#include "ChildOf.h"

#include "SpeakTestSupport.h"
#include "UiTestSupport.h"
#include "audio/SoundTestSupport.h"
#include "controls/DexButton.h"
#include "controls/OrvListControl.h"
#include "imaging/DibCanvas.h"
#include "modules/courses/speaking/DialogList.h"
#include "modules/courses/speaking/PhraseLines.h"
#include "modules/courses/speaking/SpeakInsFrm.h"
#include "modules/courses/speaking/SpeakMoreDlgFrm.h"
#include "modules/courses/speaking/SpeakPhraseFrm.h"
#include "platform/ui/Clock.h"
#include "richtext/view/DocumentView.h"
#include "shell/ConfigFile.h"
#include "shell/SoundPlayer.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(PhraseLines, TheMarkupReadsLabelSoundBreaksAndMargin)
{
    // The marks are read in the order label, sound, margin. A mark without its closing partner is
    // dropped and its content stays in the text: "#Alone" gives "Alone" with no label. A sound
    // that is no number still counts as a sound, with the value 0. The doubled backslashes put a
    // real backslash and n in the line, which the parser turns into a line break.
    const struct {
        const char* line;
        bool empty;
        const char* label;
        bool hasSound;
        int sound;
        bool left;
        const char* text;
    } cases[] = {
        { "#A#@12@Hello\\nWorld", false, "A", true, 12, false, "Hello\r\nWorld" },
        { "|From the margin", false, "", false, 0, true, "From the margin" },
        { "#A#|left", false, "A", false, 0, true, "left" },
        { "#Alone", false, "", false, 0, false, "Alone" },
        { "@12 one mark", false, "", false, 0, false, "12 one mark" },
        { "@x@Not a number", false, "", true, 0, false, "Not a number" },
        { "Ends with a break\\n", false, "", false, 0, false, "Ends with a break\r\n" },
        { "@@", false, "", true, 0, false, "" },
        { "", true, "", false, 0, false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const TPhraseLine l = ParsePhraseLine(QString::fromLatin1(c.line));
        EXPECT_EQ(l.Empty, c.empty);
        EXPECT_EQ(l.Label, QString::fromLatin1(c.label));
        // The expected flag is worked out from the label column: an empty string there means no
        // label.
        EXPECT_EQ(l.HasLabel, *c.label != 0);
        EXPECT_EQ(l.HasSound, c.hasSound);
        EXPECT_EQ(l.Sound, c.sound);
        EXPECT_EQ(l.FromLeft, c.left);
        EXPECT_EQ(l.Text, QString::fromLatin1(c.text));
    }
    // Codes 146 and 133 are the Windows-1252 apostrophe and ellipsis and must come out as their
    // Unicode characters. The blank line in the middle is kept as an empty entry, while the final
    // line end adds none, so there are three entries.
    EXPECT_EQ(PhraseContentLines(QStringLiteral("It") + QChar(146) + QStringLiteral("s") + QChar(133) + QStringLiteral("\r\n\r\nb\r\n")),
        QStringList({ QStringLiteral("It’s…"), QString(), QStringLiteral("b") }));
}

// The leftmost column of AImage whose pixel in the rows is darker than the paper, or -1.
int FirstInk(const QImage& AImage, int ATop, int ABottom, int AFrom = 0, int ATo = -1)
{
    const int to = ATo < 0 ? AImage.width() : ATo;
    // Columns form the outer loop, so the first hit is the leftmost one whatever its row. The
    // alpha test is needed because a fully transparent pixel reads as black and would otherwise
    // count as ink.
    for (int x = AFrom; x < to; ++x)
        for (int y = std::max(0, ATop); y < std::min(ABottom, AImage.height()); ++y)
            if (qAlpha(AImage.pixel(x, y)) > 100 && qGray(AImage.pixel(x, y)) < 140)
                return x;
    return -1;
}

TEST(PhraseLines, ALineIsMeasuredAndDrawnWhereItsMarksSay)
{
    TDibCanvas canvas;
    canvas.SetScaleFactor(2);
    // The measurements below are compared with the heights that RenderPhraseContent works out
    // itself, so both need the same font and scale.
    SetPhraseFont(canvas);
    const float one = MeasurePhraseLine(canvas, ParsePhraseLine(QStringLiteral("Hello")));
    const float two = MeasurePhraseLine(canvas, ParsePhraseLine(QStringLiteral("Hello\\nWorld")));
    EXPECT_GT(two, one + canvas.LineHeight() / 2) << "the break makes a second line";
    // A blank line still takes 16 units, which keeps the gap between groups of phrases.
    EXPECT_FLOAT_EQ(MeasurePhraseLine(canvas, ParsePhraseLine(QString())), 16);
    const float sound = MeasurePhraseLine(canvas, ParsePhraseLine(QStringLiteral("#A#@12@Hello\\nWorld")));
    // A line with a sound is at least 54 units high even if its text needs less.
    EXPECT_GE(sound, 48 + 6);

    std::vector<std::tuple<float, float, int>> buttons;
    std::vector<std::unique_ptr<TDibCanvas>> strips;
    const float total = RenderPhraseContent(strips, 2, QStringLiteral("#A#@12@Hello\\nWorld\r\n|Margin"),
        [&](float x, float y, int n) { buttons.emplace_back(x, y, n); });
    ASSERT_EQ(strips.size(), 1u);
    // The heights simply add up, with no extra space between lines. The 8 units beyond the total
    // appear only in the height of the image.
    EXPECT_FLOAT_EQ(total, sound + MeasurePhraseLine(canvas, ParsePhraseLine(QStringLiteral("|Margin"))));
    ASSERT_EQ(buttons.size(), 1u);
    // The callback receives the button's position on the page and the number between the @ marks,
    // here 12.
    EXPECT_EQ(buttons[0], std::make_tuple(42.0f, 2.0f, 12));
    const QImage* image = strips[0]->Bitmap();
    ASSERT_TRUE(image);
    // Sizes double at scale 2, so 1090 pixels are 545 logical units.
    EXPECT_EQ(image->width(), 1090);
    EXPECT_EQ(image->height(), int(std::lround(2 * (total + 8))));
    const int firstRowBottom = int(2 * sound);
    // The label ends by x = 36; the text starts at x = 95, the margin line at x = 5.
    const int label = FirstInk(*image, 4, firstRowBottom, 0, 2 * 40);
    EXPECT_GE(label, 0);
    // Pixels 76 to 187 must be free of ink. That is the space between label and text, where the
    // button at x = 42 goes.
    EXPECT_EQ(FirstInk(*image, 4, firstRowBottom, 2 * 38, 2 * 94), -1);
    EXPECT_NEAR(FirstInk(*image, 4, firstRowBottom, 2 * 94), 2 * 95, 6);
    EXPECT_NEAR(FirstInk(*image, firstRowBottom + 2, image->height()), 2 * 5, 6);
}

// A page taller than one surface holds is drawn in strips: its last lines are drawn, and each
// sound button stands once, where its line is on the whole page.
TEST(PhraseLines, APageTallerThanOneSurfaceIsDrawnWholeInStrips)
{
    QString content;
    const int count = 80;
    for (int i = 1; i <= count; ++i)
        content += QStringLiteral("#%1#@%1@Phrase number %1\r\n").arg(i);
    std::vector<std::tuple<float, float, int>> buttons;
    std::vector<std::unique_ptr<TDibCanvas>> strips;
    const float total = RenderPhraseContent(strips, 2, content, [&](float x, float y, int n) { buttons.emplace_back(x, y, n); });
    // Makes sure the content really spills into a third strip. Otherwise the checks below would
    // prove nothing about strips.
    ASSERT_GT(total + 8, 2 * PhraseStripHeight);
    ASSERT_EQ(strips.size(), 3u);
    ASSERT_EQ(buttons.size(), std::size_t(count));
    // An average serves as the line height because all the lines have the same form: one label,
    // one sound and one row of text.
    const float step = total / count;
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::get<2>(buttons[std::size_t(i)]), i + 1);
        // Positions run on over the whole page. If they restarted at the top of each strip, the
        // buttons of the second and third strip would fail here.
        EXPECT_NEAR(std::get<1>(buttons[std::size_t(i)]), i * step + 2, 0.01);
    }
    for (std::size_t k = 0; k < strips.size(); ++k) {
        SCOPED_TRACE(k);
        const QImage* image = strips[k]->Bitmap();
        ASSERT_TRUE(image);
        // Each strip is full height except the last, which gets what remains of the total plus 8.
        const float h = std::min(PhraseStripHeight, total + 8 - float(k) * PhraseStripHeight);
        EXPECT_EQ(image->height(), int(std::lround(2 * h)));
    }
    // The last line's text, near the bottom of the last strip.
    const QImage* last = strips.back()->Bitmap();
    // The last line's top on the page, less the two full strips above it, gives its place in the
    // third strip, doubled into pixels.
    const int lastTop = int(2 * ((count - 1) * step - 2 * PhraseStripHeight));
    EXPECT_NEAR(FirstInk(*last, lastTop, lastTop + int(2 * step), 2 * 94), 2 * 95, 6);
}

// Each test creates its own page as a local, so the page is gone before TearDown puts the clock
// back and before the engine and program are destroyed.
class SpeakHub : public ::testing::Test {
protected:
    void SetUp() override
    {
        TClock::UseManualTime();
    }
    void TearDown() override
    {
        // The clock is shared by the whole test program, so leaving it in manual mode would stall
        // tests that run later and wait for real time.
        TClock::UseRealTime();
    }
    void Shot(QWidget& w, const QString& name)
    {
        SaveShot(w.grab().toImage(), QStringLiteral("speaking-%1-%2x").arg(name).arg(ExpectedScale()));
    }

    TDiskSoundEngine engine { EOutput::Held, 20 };
    TSpeakProgram program;
};

TEST_F(SpeakHub, PhrasePagesListHeadingsAndPlayTheirSounds)
{
    auto page = std::make_unique<TKySpeakPhraseFrm>(nullptr, program.Context);
    page->resize(1100, 700);
    page->show();
    TOrvListControl* list = ChildOf<TOrvListControl>(*page, "listContent");
    ASSERT_GE(list->Count(), 20);
    EXPECT_FALSE(list->GetListItem(0)->Enabled) << "a heading row";
    EXPECT_TRUE(list->GetListItem(0)->Content.startsWith(QStringLiteral("  GẶP GỠ")));
    EXPECT_TRUE(list->GetListItem(1)->Enabled);
    // The default row 1 shows the first page.
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_TRUE(ChildOf<QLabel>(*page, "lbTitle")->text().startsWith(QStringLiteral("GREETINGS")));
    ASSERT_EQ(page->Buttons().size(), 10u);
    EXPECT_EQ(page->Buttons()[0].Tag, 1);
    EXPECT_EQ(page->Buttons()[9].Tag, 10);
    EXPECT_TRUE(page->ListDocked());
    Shot(*page, QStringLiteral("phrases"));

    QTest::mouseClick(page->Buttons()[2].Button, Qt::LeftButton);
    ASSERT_TRUE(page->Player->Playing());
    // The third button was clicked and the first is checked, so the lock applies beyond the button
    // that started the sound.
    EXPECT_FALSE(page->Buttons()[0].Button->isEnabled()) << "disabled while the sound plays";
    page->Player->Stop();
    EXPECT_TRUE(page->Buttons()[0].Button->isEnabled());

    list->SetItemIndex(3);
    // The fallback of -1 differs from the expected 3, so a value that was not written cannot pass.
    EXPECT_EQ(ReadConfigInt(program.Data->ConfigFilename, QStringLiteral("SpeakPhraseIndex"), -1), 3);
    page->RenderPhrase(QString());
    // An empty page keeps a paper 624 high instead of shrinking to nothing, and the old buttons
    // are removed.
    EXPECT_EQ(ChildOf<QWidget>(*page, "panPaper")->height(), 624);
    EXPECT_TRUE(page->Buttons().empty());
}

TEST_F(SpeakHub, PhraseRowsShowTheirBulletsAndATallPageIsDrawnToItsEnd)
{
    auto page = std::make_unique<TKySpeakPhraseFrm>(nullptr, program.Context);
    page->resize(1100, 700);
    ASSERT_TRUE(ShowAndActivate(page.get()));
    TOrvListControl* list = ChildOf<TOrvListControl>(*page, "listContent");
    ASSERT_GE(list->Count(), 3);
    // A phrase row (row 2: not the selected one) carries its bullet in the indent before its text.
    const QImage rows = list->grab().toImage();
    const QRectF row = list->GetItemRect(2);
    // The background is sampled near the left edge at half height, so the ink counts below do not
    // depend on a fixed colour.
    const QColor ground = LogicalPixel(rows, row.left() + 2, row.center().y());
    const int indent = list->GetListItem(2)->Indent;
    EXPECT_GT(indent, 8);
    EXPECT_GT(InkIn(rows, QRect(int(row.left()) + 2, int(row.top()) + 2, indent - 4, int(row.height()) - 4), ground), 10);
    EXPECT_EQ(InkIn(rows, QRect(int(row.left()), int(row.top()), 2, int(row.height())), ground), 0) << "a bullet cut by the edge";

    QString content;
    const int count = 80;
    for (int i = 1; i <= count; ++i)
        content += QStringLiteral("#%1#@%1@Phrase number %1\r\n").arg(i);
    page->RenderPhrase(content);
    // The 80 new buttons replace those of the page shown at the start, so none of the old ones may
    // be left over.
    ASSERT_EQ(page->Buttons().size(), std::size_t(count));
    ASSERT_GT(page->Strips().size(), 1u);
    // The distance between two neighbouring buttons gives the line height as it was laid out on
    // the page.
    const float step = float(page->Buttons()[1].Button->y() - page->Buttons()[0].Button->y());
    // The last phrase's text is on the paper, far below what one surface holds.
    const QImage paper = ChildOf<QWidget>(*page, "panPaper")->grab().toImage();
    // The last line lies 79 steps below the first, counted from the point where the page starts
    // its drawing.
    const double top = page->Origin().y() + (count - 1) * step;
    ASSERT_GT(top, 2 * PhraseStripHeight);
    // The paper colour is taken 300 to the right of the origin and 2 above the lower edge of the
    // last line, away from its letters.
    const QColor sheet = LogicalPixel(paper, page->Origin().x() + 300, top + step - 2);
    // Starts 95 to the right of the origin, the column where the text of a line with label and
    // sound begins.
    EXPECT_GT(InkIn(paper, QRect(int(page->Origin().x()) + 95, int(top), 300, int(step)), sheet), 20);
    EXPECT_GE(ChildOf<QWidget>(*page, "panPaper")->height(), int(top + step));
    ChildOf<QScrollArea>(*page, "Content")->verticalScrollBar()->setValue(ChildOf<QScrollArea>(*page, "Content")->verticalScrollBar()->maximum());
    Shot(*page, QStringLiteral("phrases-tall-page-end"));
}

TEST_F(SpeakHub, AStoredIndexOnAHeadingOrPastTheEndShowsNothing)
{
    // Index 0 is a heading and 999 lies past the end. Neither falls back to row 1, the choice made
    // when nothing is stored.
    for (int stored : { 0, 999 }) {
        SCOPED_TRACE(stored);
        // Written before the page is created, because the page takes up the stored index without
        // being told to.
        WriteConfigInt(program.Data->ConfigFilename, QStringLiteral("SpeakPhraseIndex"), stored);
        TKySpeakPhraseFrm page(nullptr, program.Context);
        page.resize(900, 600);
        EXPECT_EQ(ChildOf<TOrvListControl>(page, "listContent")->ItemIndex(), -1);
        EXPECT_TRUE(page.Buttons().empty());
        EXPECT_TRUE(ChildOf<QLabel>(page, "lbTitle")->text().isEmpty());
    }
}

TEST_F(SpeakHub, TheListDocksPast994AndSlidesInOtherwise)
{
    TKySpeakPhraseFrm page(nullptr, program.Context);
    TDexButton lent;
    page.SetShowListButton(&lent);
    page.show();
    // 995 is the narrowest width that docks the list and 994 the widest that does not, so the pair
    // pins the limit exactly. The page is already shown, which lets isVisible give a meaningful
    // answer.
    page.resize(995, 600);
    EXPECT_TRUE(page.ListDocked());
    EXPECT_TRUE(ChildOf<QWidget>(page, "panList")->isVisible());
    EXPECT_EQ(ChildOf<QScrollArea>(page, "Content")->x(), PhraseListWidth);
    EXPECT_TRUE(lent.isHidden());
    page.resize(994, 600);
    EXPECT_FALSE(page.ListDocked());
    EXPECT_TRUE(ChildOf<QWidget>(page, "panList")->isHidden());
    EXPECT_EQ(ChildOf<QScrollArea>(page, "Content")->geometry(), QRect(0, 0, 994, 600));
    EXPECT_FALSE(lent.isHidden());
    // The lent button slides the list in; choosing a row slides it out.
    lent.OnClick(&lent);
    TClock::Advance(300);
    EXPECT_TRUE(ChildOf<QWidget>(page, "panList")->isVisible());
    EXPECT_EQ(ChildOf<QWidget>(page, "panList")->x(), 0);
    Shot(page, QStringLiteral("phrases-narrow"));
    ChildOf<TOrvListControl>(page, "listContent")->SetItemIndex(2);
    TClock::Advance(300);
    EXPECT_TRUE(ChildOf<QWidget>(page, "panList")->isHidden());
}

TEST_F(SpeakHub, InstructionsStandInTwoColumnsOrSlideInOne)
{
    TKySpeakInsFrm page(nullptr, program.Context);
    page.show();
    page.resize(800, 600);
    EXPECT_TRUE(page.DisplayBoth());
    // Two equal columns with a gap of 20: (800 - 20) / 2 = 390, so the second starts at 410.
    EXPECT_EQ(ChildOf<QWidget>(page, "layoutInstruction")->geometry(), QRect(0, 0, 390, 600));
    EXPECT_EQ(ChildOf<QWidget>(page, "layoutTips")->geometry(), QRect(410, 0, 390, 600));
    EXPECT_TRUE(ChildOf<TDocumentView>(page, "docInstruction")->GetText(0, 200).contains(QStringLiteral("Luyện nói")));
    EXPECT_TRUE(ChildOf<TDocumentView>(page, "docTips")->GetText(0, 200).contains(QStringLiteral("quy tắc")));
    Shot(page, QStringLiteral("instructions"));
    page.HeadingClick(1);
    EXPECT_EQ(page.CurrentDoc(), 0) << "nothing with two columns";

    page.resize(720, 600);
    EXPECT_FALSE(page.DisplayBoth());
    // In one column the open text gets 600 - 72 = 528, and the other part waits below it with 72
    // showing.
    EXPECT_EQ(ChildOf<QWidget>(page, "layoutInstruction")->geometry(), QRect(0, 0, 720, 528));
    EXPECT_EQ(ChildOf<QWidget>(page, "layoutTips")->y(), 528);
    page.HeadingClick(1);
    TClock::Advance(300);
    EXPECT_EQ(page.CurrentDoc(), 1);
    // The two parts swap places: the tips move from 528 to 0 and the instructions from 0 to 528.
    EXPECT_EQ(ChildOf<QWidget>(page, "layoutTips")->y(), 0);
    EXPECT_EQ(ChildOf<QWidget>(page, "layoutInstruction")->y(), 528);
    Shot(page, QStringLiteral("instructions-narrow"));
}

TEST_F(SpeakHub, TheHubOpensEachPageAfterItsWait)
{
    TKySpeakingFrm hub(nullptr, program.Context);
    hub.resize(1280, 720);
    hub.show();
    EXPECT_EQ(hub.Title, QStringLiteral("Basic Conversations"));
    EXPECT_TRUE(ChildOf<TAdvPanel>(hub, "panLoading")->isVisible());
    // The first page opens without a click, but only once 100 ms have passed. Until then the
    // loading panel covers the wait.
    TClock::Advance(100);
    EXPECT_TRUE(dynamic_cast<TKySpeakInsFrm*>(hub.CurrentChild()));
    EXPECT_FALSE(ChildOf<TDexButton>(hub, "cmdInstructions")->isEnabled());
    EXPECT_TRUE(ChildOf<TAdvPanel>(hub, "panLoading")->isHidden());
    Shot(hub, QStringLiteral("hub"));

    hub.OpenPage(TKySpeakingFrm::spPhrases);
    // The old page is gone as soon as another is asked for, so CurrentChild is null until the wait
    // is over and callers must allow for that.
    EXPECT_EQ(hub.CurrentChild(), nullptr);
    TClock::Advance(100);
    auto* phrases = dynamic_cast<TKySpeakPhraseFrm*>(hub.CurrentChild());
    ASSERT_TRUE(phrases);
    EXPECT_TRUE(ChildOf<TDexButton>(hub, "cmdShowList")->isHidden()) << "the list is docked at this width";
    // 900 lies below the docking limit of 994, so the hub's list button appears. Resizing the hub
    // alone has to reach the phrase page.
    hub.resize(900, 600);
    EXPECT_FALSE(ChildOf<TDexButton>(hub, "cmdShowList")->isHidden());
    Shot(hub, QStringLiteral("hub-phrases"));

    hub.OpenPage(TKySpeakingFrm::spDialogs);
    TClock::Advance(100);
    EXPECT_TRUE(dynamic_cast<TKySpeakMoreDlgFrm*>(hub.CurrentChild()));
    // The button was showing for the phrase page at this same width, so it must be withdrawn when
    // that page goes.
    EXPECT_TRUE(ChildOf<TDexButton>(hub, "cmdShowList")->isHidden());
    EXPECT_FALSE(ChildOf<TDexButton>(hub, "cmdServerDialogs")->isEnabled());
    EXPECT_TRUE(ChildOf<TDexButton>(hub, "cmdPhrases")->isEnabled());
}

} // namespace
