#include "HubTestSupport.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "foundation/ODFObj.h"
#include "richtext/view/DocumentView.h"
#include "shell/Common.h"
#include "shell/StartFrm.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

class StartScreen : public HubTest {
protected:
    // The start screen alone in a window of its own of that size.
    TKyStartFrm* alone(QSize size)
    {
        Data = std::make_unique<TKyDataObj>(nullptr, ProgramFolderWith(FDir));
        Data->Setup();
        Window = std::make_unique<QWidget>();
        Window->resize(size);
        auto* start = new TKyStartFrm(Window.get());
        EXPECT_TRUE(ShowAndActivate(Window.get()));
        settle();
        return start;
    }
    void TearDown() override
    {
        Window.reset();
        HubTest::TearDown();
    }
    std::unique_ptr<QWidget> Window;
};

TEST_F(StartScreen, TheArrangementsFollowTheScreensProportions)
{
    struct TBounds {
        const char* panel;
        QRectF r;
    };
    struct Case {
        const char* name;
        QSize size;
        std::uint8_t orient;
        bool horizontal, vertical;
        std::vector<TBounds> bounds;
    };
    const Case cases[] = {
        { "wide, taller than 632", QSize(1000, 700), 0, true, false,
            { { "panInstructions", { 16, 50, 250, 608 } }, { "panGrammar", { 274, 50, 240, 374.5 } },
                { "panVocabulary", { 274, 432.5, 240, 225.5 } }, { "panListenings", { 522, 50, 348, 608 } },
                { "panSpeaking", { 878, 50, 240, 359.5 } }, { "panReading", { 878, 417.5, 240, 240.5 } },
                { "panWriting", { 1126, 50, 240, 278.5 } }, { "panTestYourself", { 1126, 336.5, 240, 321.5 } },
                { "panTools", { 1374, 50, 248, 608 } } } },
        { "wide, 520 high", QSize(1000, 520), 0, true, false,
            { { "panInstructions", { 16, 16, 250, 498 } }, { "panGrammar", { 274, 16, 240, 319.5 } },
                { "panWriting", { 1126, 16, 240, 223.5 } }, { "panTestYourself", { 1126, 247.5, 240, 266.5 } } } },
        { "tall", QSize(600, 900), 1, false, true,
            { { "panGrammar", { 344, 16, 240, 315 } }, { "panVocabulary", { 344, 339, 240, 158 } },
                { "panInstructions", { 16, 16, 320, 481 } }, { "panListenings", { 16, 505, 568, 300 } },
                { "panSpeaking", { 16, 813, 280, 312 } }, { "panReading", { 304, 813, 280, 312 } },
                { "panWriting", { 16, 1133, 280, 240 } }, { "panTestYourself", { 304, 1133, 280, 240 } },
                { "panTools", { 16, 1381, 568, 280 } } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKyStartFrm* start = alone(c.size);
        EXPECT_EQ(start->ArrangeOrient(), c.orient);
        EXPECT_EQ(dynamic_cast<TKyListeningBoxPlaceholder*>(start->Listenings())->Orient(), c.orient);
        for (const TBounds& b : c.bounds) {
            SCOPED_TRACE(b.panel);
            EXPECT_EQ(start->PanelBounds(b.panel), b.r);
        }
        EXPECT_EQ(start->ScrollsHorizontally(), c.horizontal);
        EXPECT_EQ(start->ScrollsVertically(), c.vertical);
        // The empty space runs past the last panel.
        const QSize content = start->Container()->widget()->size();
        if (c.orient == 0) {
            EXPECT_GT(content.width(), int(start->PanelBounds("panTools").right()));
        } else {
            EXPECT_GT(content.height(), int(start->PanelBounds("panTools").bottom()));
        }
        EXPECT_EQ(start->Listenings()->geometry(), start->Panel("panListenings")->rect());
        Window.reset();
        Data.reset();
    }
}

TEST_F(StartScreen, AtA520HighScreenTheSpeakingColumnKeepsItsBounds)
{
    TKyStartFrm* start = alone(QSize(1000, 700));
    const QRectF speaking = start->PanelBounds("panSpeaking");
    Window->resize(1000, 520);
    settle();
    EXPECT_EQ(start->PanelBounds("panSpeaking"), speaking) << "490 is not more than 312 + 185 + 8";
    EXPECT_EQ(start->PanelBounds("panWriting"), QRectF(1126, 16, 240, 223.5));
}

TEST_F(StartScreen, TheWheelScrollsSidewaysWhenTheBoxOnlyScrollsSideways)
{
    TKyStartFrm* start = alone(QSize(1000, 700));
    QScrollBar* bar = start->Container()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    QWidget* viewport = start->Container()->viewport();
    QWheelEvent down(QPointF(500, 300), viewport->mapToGlobal(QPointF(500, 300)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &down);
    TClock::Advance(250);
    EXPECT_EQ(bar->value(), 120);
    // With Shift the wheel goes on to the box's own handling.
    QWheelEvent shifted(QPointF(500, 300), viewport->mapToGlobal(QPointF(500, 300)), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &shifted);
    TClock::Advance(250);
    EXPECT_NE(bar->value(), 0);
}

TEST_F(StartScreen, ModuleButtonsAskTheWindowForTheirTask)
{
    open(QSize(1600, 900));
    TKyStartFrm* start = Hub->Starter();
    for (int task : { 14, 3, 2, 15, 16, 6, 4, 5, 10, 12, 9, 8, 17 }) {
        SCOPED_TRACE(task);
        switchTo(0);
        TDexButton* button = start->ModuleButton(task);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->Image()->IsEmpty());
        // Scrolled into view before the click, as a user would.
        start->Container()->ensureWidgetVisible(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
        TClock::Advance(100);
        settle();
        EXPECT_EQ(Hub->CurrentTaskID(), task);
    }
}

TEST_F(StartScreen, TheTipsCardOpensElevenSecondsAfterTheScreenBecameCurrent)
{
    open(QSize(1600, 900));
    TKyStartFrm* start = Hub->Starter();
    ASSERT_TRUE(start->QuickTipsTimer().Enabled());
    TClock::Advance(5000);
    switchTo(2);
    EXPECT_FALSE(start->QuickTipsTimer().Enabled());
    TClock::Advance(20000);
    EXPECT_TRUE(start->QuickTipsLayer()->isHidden());
    switchTo(0);
    TClock::Advance(10800);
    EXPECT_TRUE(start->QuickTipsLayer()->isHidden()) << "not 6 s after coming back, and not before the eleventh tick";
    TClock::Advance(200);
    ASSERT_TRUE(start->QuickTipsLayer()->isVisible());
    EXPECT_TRUE(start->HasShowedQuickTips());
    EXPECT_FALSE(start->TipLabel()->text().isEmpty());
    // The card rises from below the screen to its middle.
    EXPECT_TRUE(start->TipAnimating());
    TClock::Advance(600);
    const QRectF card = start->TipCard()->BoundsRect();
    EXPECT_NEAR(card.center().y(), start->height() / 2.0, 1);
    EXPECT_NEAR(card.center().x(), start->width() / 2.0, 1);
    EXPECT_FLOAT_EQ(float(card.width()), 320);
    EXPECT_EQ(card.height(), start->TipLabel()->heightForWidth(304) + 36 + 39 + 32);

    // The next tip is another, placed at once; closing leaves the button that opens it again.
    const QString first = start->TipLabel()->text();
    QTest::mouseClick(start->TipNextButton(), Qt::LeftButton);
    EXPECT_NE(start->TipLabel()->text(), first);
    EXPECT_NEAR(start->TipCard()->BoundsRect().center().y(), start->height() / 2.0, 1);
    QTest::mouseClick(start->TipCloseButton(), Qt::LeftButton);
    EXPECT_TRUE(start->QuickTipsLayer()->isHidden());
    EXPECT_FALSE(start->QuickTipsButton()->isHidden());
    // It opens by itself only once a run.
    switchTo(2);
    switchTo(0);
    TClock::Advance(15000);
    EXPECT_TRUE(start->QuickTipsLayer()->isHidden());
    EXPECT_FALSE(start->QuickTipsTimer().Enabled());
}

TEST_F(StartScreen, AResizeTakesTheCardAwayAndAnEmptyTipChangesNothing)
{
    TKyStartFrm* start = alone(QSize(1000, 700));
    start->ShowQuickTips();
    TClock::Advance(600);
    const QString text = start->TipLabel()->text();
    const float height = start->TipCard()->Height();
    ASSERT_FALSE(text.isEmpty());
    // Tips.oda runs out for this cycle only when every tip was shown; without a table none comes.
    Data->odfTips->SetFilename(u"none.oda"_qs);
    Data->FQuickTipsList.clear();
    start->cmdTipNextClick();
    EXPECT_EQ(start->TipLabel()->text(), text);
    EXPECT_FLOAT_EQ(start->TipCard()->Height(), height);
    Window->resize(1100, 700);
    settle();
    EXPECT_TRUE(start->QuickTipsLayer()->isHidden());
    EXPECT_TRUE(start->QuickTipsButton()->isHidden()) << "a resize does not offer the button";
}

} // namespace

TEST_F(StartScreen, TheInstructionsShowRecordSixOfTheHelpTable)
{
    TKyStartFrm* start = alone(QSize(1600, 900));
    auto* doc = start->findChild<TDocumentView*>(QStringLiteral("docInstructions"));
    ASSERT_NE(doc, nullptr);
    const QString text(reinterpret_cast<const QChar*>(doc->TextBuffer()), doc->TextLength());
    EXPECT_TRUE(text.startsWith(QString::fromUtf16(u"H\u01B0\u1EDBng d\u1EABn s\u1EED d\u1EE5ng"))) << qPrintable(text.left(40));
    EXPECT_FLOAT_EQ(doc->Opacity(), 0.8f);
    // The view's font hook: every size the stored one plus the offset.
    EXPECT_EQ(doc->GetFontFormat(doc->GetFormatID(0)).ftHeight, 13 + DocumentFontOffset);
    EXPECT_FALSE(doc->Chunks().empty());
}
