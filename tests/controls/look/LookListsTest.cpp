// The table list and the picture browser over the demo tables, in the demo font: a cut row says so
// with "…", and a selected picture's caption still reads.
#include "LookSupport.h"

#include "controls/ImageBrowser.h"
#include "controls/ODFList.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFObj.h"
#include "imaging/DibCanvas.h"
#include "imaging/WrappedText.h"
#include "platform/ui/Clock.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace look;

// The list is made only 70 units wide so that words in 22 point Charter have to be cut.
TEST(LookLists, ACutRowEndsInAnEllipsis)
{
    TDemoContent* content = TDemoContent::Get();
    ASSERT_NE(content, nullptr);
    QWidget form;
    WhiteGround(form);
    form.resize(200, 260);
    TODFObj table;
    table.SetFilename(content->Path(QStringLiteral("DemoWords.odf")));
    table.SetActive(true);
    ASSERT_TRUE(table.Active());
    auto* list = new TODFList(&form);
    list->SetBounds(10, 10, 70, 240);
    list->SetItemHeight(36);
    list->SetFont(Charter());
    list->SetUseDibFont(true);
    list->SetODF(&table);
    list->SetFieldname(QStringLiteral("Word"));
    ASSERT_TRUE(ShowAndActivate(&form));
    const QImage shot = Shoot(form, QStringLiteral("look-table-list"));
    // The rows' text keeps clear of the list's right edge (it is cut before it, with "…").
    const double dpr = shot.devicePixelRatio();
    // A visible scroll bar takes its width from the text, so the strip to check moves left with
    // it. Without a bar the strip is the list's last unit, x = 10 + 70 - 1 = 79; at a ratio of 2
    // that is pixel columns 158 and 159.
    const int bar = list->ScrollBar()->isHidden() ? 0 : list->ScrollBar()->width();
    // Below the first row, which the list shows selected in its highlight.
    const QRect edge(int((10 + 70 - bar - 1) * dpr), int((10 + 36) * dpr), int(dpr), int(200 * dpr));
    // Only pixels with a grey below 80 count as ink, so paler shades at the edge do not fail the
    // test.
    const TInkRows ink = InkColumns(shot, edge, 80);
    EXPECT_TRUE(ink.Empty()) << "text runs into the list's right edge";
    // An empty list would pass the edge check too, so this makes sure that rows were really drawn.
    EXPECT_GT(InkRows(shot, QRect(int(10 * dpr), int(10 * dpr), int(50 * dpr), int(240 * dpr)), 80).Height(), 0);
}

TEST(LookLists, ElidedTextFitsAndSaysItGoesOn)
{
    ASSERT_NE(TDemoContent::Get(), nullptr);
    TDibCanvas canvas(TCanvasQuality::HighQuality);
    // The font has to be set before the table of cases is built, since two of its widths are
    // measured on this canvas.
    canvas.SetFont(Charter());
    canvas.SetUseDibFont(true);
    const QString text = QStringLiteral("học hành chăm chỉ");
    const struct {
        const char* name;
        float width;
        bool cut;
    } cases[] = { { "room for all", 1000, false }, { "half of it", canvas.TextWidth(text) / 2, true },
        { "room for the dots alone", canvas.TextWidth(u"…"), true } };
    // Each result must fit the width it was given, and ends in "…" exactly when something was cut.
    // The last case leaves room for the ellipsis and nothing else, so no letter may stay beside
    // it; in the first the text must come back unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = ElideText(canvas, text, c.width);
        EXPECT_LE(canvas.TextWidth(shown), c.width);
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), c.cut);
        if (!c.cut)
            EXPECT_EQ(shown, text);
    }
}

TEST(LookLists, ASelectedPicturesCaptionReads)
{
    TDemoContent* content = TDemoContent::Get();
    ASSERT_NE(content, nullptr);
    TClock::UseManualTime();
    QWidget form;
    WhiteGround(form);
    form.resize(340, 200);
    TODFObj table;
    table.SetFilename(content->Path(QStringLiteral("DemoPictures.odf")));
    auto* browser = new TOrvImageODFBrowser(&form);
    browser->SetBounds(10, 10, 320, 180);
    browser->SetCellSize(QSize(150, 150));
    browser->SetFont(Charter());
    browser->SetUseDibFont(true);
    browser->SetDatabase(&table);
    browser->SetFieldname(QStringLiteral("Picture"));
    browser->SetTextFieldname(QStringLiteral("Word"));
    browser->Refresh();
    ASSERT_GE(browser->Count(), 2u);
    ASSERT_TRUE(ShowAndActivate(&form));
    // Two kinds of time are at work. The queue is moved on by steps of 10 ms on the manual clock,
    // at most 400 of them, while a load in progress is waited for in real time with the event loop
    // running, up to 5 seconds each.
    for (int tick = 0; tick < 400 && (browser->QueuedCount() > 0 || browser->Loading()); ++tick) {
        TClock::Advance(10);
        if (browser->Loading())
            ASSERT_TRUE(QTest::qWaitFor([&] { return !browser->Loading(); }, 5000));
    }
    TClock::Advance(10);
    // The caption rectangle below is worked out for the first cell, at the browser's top left
    // corner, so index 0 has to be the selected one.
    browser->SetSelIndex(0);
    browser->update();
    const QImage shot = Shoot(form, QStringLiteral("look-image-browser"));
    // The picture is already taken and the checks that follow only read it, so the shared clock
    // can go back before any of them fails.
    TClock::UseRealTime();
    // The caption's ink against the ground of the selected cell beside it.
    const double dpr = shot.devicePixelRatio();
    // The browser starts at 10 and a cell is 150 units, so the cell ends at 160. The rectangle
    // covers x from 18 to 152 and y from 130 to 156, inside the cell's lower edge.
    const QRect caption(int((10 + 8) * dpr), int((10 + 150 - 30) * dpr), int(134 * dpr), int(26 * dpr));
    QColor darkest(Qt::white);
    QColor ground;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x = caption.left(); x <= caption.right(); ++x)
            if (shot.pixelColor(x, y).lightness() < darkest.lightness())
                darkest = shot.pixelColor(x, y);
    // The corner pixel stands for the ground, which holds as long as no letter of the caption
    // reaches the rectangle's top left corner.
    ground = shot.pixelColor(caption.left(), caption.top());
    EXPECT_GE(ContrastRatio(darkest.rgb() & 0xFFFFFF, ground.rgb() & 0xFFFFFF), 4.5)
        << qPrintable(darkest.name()) << " on " << qPrintable(ground.name());
}

} // namespace
