/*
 * Checks the start screen's layout, wheel scrolling, module buttons, tips card, text contrast,
 * icons and instructions. Most tests call alone(), which puts the screen into a bare window of a
 * given size; two call open() instead, because they need the Hub to switch between tasks. Both
 * lean on fixture members, and a test that builds several screens in a loop drops Window and then
 * Data at the end of a round. Time moves through TClock::Advance, so delays are stepped over
 * rather than waited for, and results are read from the screen's accessors, from widget geometry
 * or from grabbed images.
 */
#include "HubTestSupport.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/FxLabel.h"
#include "foundation/ODFObj.h"
#include "imaging/OrvResourceFile.h"
#include "richtext/view/DocumentView.h"
#include "shell/Common.h"
#include "shell/ScreenContext.h"
#include "shell/StartFrm.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cmath>

namespace {

// Fixture for the start screen, with Data, Hub, open() and switchTo() taken from HubTest. The
// screen is a child of Window, so the pointer that alone() returns dangles as soon as Window is
// reset.
class StartScreen : public HubTest {
protected:
    // The start screen alone in a window of its own of that size.
    TKyStartFrm* alone(QSize size)
    {
        // The data set stands and is set up before the screen is constructed. This assignment also
        // destroys the previous data set, while Window would still hold the previous screen, so a
        // test that calls alone() again has to reset Window first.
        Data = std::make_unique<TKyDataObj>(nullptr, ProgramFolderWith(FDir));
        Data->Setup();
        Window = std::make_unique<QWidget>();
        Window->resize(size);
        auto* start = new TKyStartFrm(Window.get(), Context);
        // ASSERT_TRUE needs a function that returns void. This one returns the screen, so a failed
        // activation is recorded and the test goes on.
        EXPECT_TRUE(ShowAndActivate(Window.get()));
        settle();
        return start;
    }
    void TearDown() override
    {
        // The screen goes with its window before the base class clears its own state; the other
        // order could leave a living screen over things already taken down.
        Window.reset();
        HubTest::TearDown();
    }
    TScreenContext Context;
    std::unique_ptr<QWidget> Window;
};

// The names that Panel() and PanelBounds() take. The overlap check below compares these entries by
// pointer, which works because both of its loops walk this one array.
const char* const kPanels[] = { "panInstructions", "panGrammar", "panVocabulary", "panListenings", "panSpeaking",
    "panReading", "panWriting", "panTestYourself", "panTools" };

TEST_F(StartScreen, TheColumnsFillTheHeightWhereTheyFitAndFlowIntoRowsWhereTheyDoNot)
{
    struct Case {
        const char* name;
        QSize size;
        // 0 stands for the columns and 1 for the rows; the box inside the Listenings panel has to
        // report the same value as the screen.
        std::uint8_t orient;
        bool vertical;
        // The instructions' bounds: the columns' top and height, or the rows' first.
        QRectF instructions;
    };
    const Case cases[] = {
        // 1920 x 1080 beside the docked references: the columns fit with narrower margins and grow
        // to their tallest, centred.
        { "full HD", QSize(1620, 980), 0, false, { 7, 90, 250, 808 } },
        { "wide, 700 high", QSize(1700, 700), 0, false, { 16, 16, 250, 676 } },
        // Lower than the columns need: they keep what their texts need and scroll down.
        { "wide, 520 high", QSize(1700, 520), 0, true, {} },
        { "1024 wide", QSize(1024, 718), 1, true, {} },
        { "800 wide", QSize(800, 550), 1, true, {} },
        { "tall", QSize(600, 900), 1, true, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKyStartFrm* start = alone(c.size);
        EXPECT_EQ(start->ArrangeOrient(), c.orient);
        EXPECT_EQ(dynamic_cast<TKyListeningBoxPlaceholder*>(start->Listenings())->Orient(), c.orient);
        EXPECT_FALSE(start->ScrollsHorizontally()) << "no panel waits behind a sideways scroll";
        EXPECT_EQ(start->ScrollsVertically(), c.vertical);
        // A case without exact bounds holds a default QRectF, which counts as empty, so the
        // comparison is left out for it.
        if (!c.instructions.isEmpty()) {
            EXPECT_EQ(start->PanelBounds("panInstructions"), c.instructions);
        }
        // Measured on the viewport and not on the window, since a vertical scroll bar can take
        // part of the window's width.
        const int viewport = start->Container()->viewport()->width();
        for (const char* name : kPanels) {
            SCOPED_TRACE(name);
            const QRectF r = start->PanelBounds(name);
            EXPECT_GE(r.left(), 0);
            EXPECT_LE(r.right(), viewport);
            if (c.orient == 0) {
                // The hundredth absorbs rounding in the sum of top and height. A panel may end
                // above the foot of the instructions, but not below it.
                EXPECT_LE(r.bottom(), start->PanelBounds("panInstructions").bottom() + 0.01) << "one column height";
            }
            for (const char* other : kPanels) {
                // A pointer comparison is enough to keep a panel from being tested against itself,
                // where it would always intersect.
                if (other != name)
                    EXPECT_FALSE(r.intersects(start->PanelBounds(other))) << other;
            }
            // Every description and button inside its panel: none is cut at the panel's foot.
            for (const QWidget* child : start->Panel(name)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // QRect::bottom() is the last row inside the rectangle, hence the 1: a child at y
                // 10 with height 20 has bottom() 29 and ends at 30. The panel's height may be
                // fractional and is rounded up, as 30.4 to 31, before the two are compared.
                if (!child->isHidden())
                    EXPECT_LE(child->geometry().bottom() + 1, int(std::ceil(r.height()))) << child->objectName().toStdString();
            }
        }
        // The empty space runs past the last panel.
        EXPECT_GT(start->Container()->widget()->height(), int(start->PanelBounds("panTools").bottom()));
        // The left side is in the panel's coordinates, so equality means that the box starts at 0,
        // 0 and fills the panel completely.
        EXPECT_EQ(start->Listenings()->geometry(), start->Panel("panListenings")->rect());
        // Window before Data, so that the screen is gone before the data set; the next alone()
        // would otherwise replace Data under a living screen.
        Window.reset();
        Data.reset();
    }
}

TEST_F(StartScreen, TheArrangementStandsWhenTheCoursesAreAskedForHalfASecondLater)
{
    TKyStartFrm* start = alone(QSize(1620, 980));
    QWidget* content = start->Container()->widget();
    // Positions are mapped to the content widget, so a nested widget that moves with its parent
    // shows up as well. A widget created or deleted in between changes the length of the list and
    // fails the comparison too.
    const auto geometries = [&] {
        std::vector<QRect> all;
        for (const QWidget* w : content->findChildren<QWidget*>())
            all.push_back(QRect(w->mapTo(content, QPoint(0, 0)), w->size()));
        return all;
    };
    const std::vector<QRect> first = geometries();
    const QImage shown = content->grab().toImage();
    TClock::Advance(500);
    settle();
    EXPECT_EQ(geometries(), first);
    // The pixels are compared besides the rectangles, because a changed text or picture can leave
    // the geometry as it was.
    EXPECT_EQ(content->grab().toImage(), shown);
}

TEST_F(StartScreen, TheWheelScrollsTheRowsDownByAScreensWorthInAFewNotches)
{
    TKyStartFrm* start = alone(QSize(1024, 718));
    QScrollBar* bar = start->Container()->verticalScrollBar();
    // Guards the check at the end: with a shorter range the bar could stop at its maximum, and a
    // small value would say nothing about the size of a notch.
    ASSERT_GT(bar->maximum(), 600);
    QWidget* viewport = start->Container()->viewport();
    // An angle delta of 120 is one notch of a common mouse wheel, and the negative sign turns it
    // towards the user, which scrolls down. The pixel delta stays empty, as it does for a plain
    // wheel.
    QWheelEvent down(QPointF(500, 300), viewport->mapToGlobal(QPointF(500, 300)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &down);
    // The value is read after 250 ms on the test clock, so the movement may be spread over that
    // time and still has to cover 100 pixels by its end.
    TClock::Advance(250);
    EXPECT_GE(bar->value(), 100);
}

TEST_F(StartScreen, ModuleButtonsAskTheWindowForTheirTask)
{
    open(QSize(1600, 900));
    TKyStartFrm* start = Hub->Starter();
    for (int task : { 14, 3, 2, 15, 16, 6, 4, 5, 10, 12, 9, 8, 17 }) {
        SCOPED_TRACE(task);
        // The click of the round before left the window on another task, so each round first
        // returns to task 0, the start screen.
        switchTo(0);
        TDexButton* button = start->ModuleButton(task);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->Image()->IsEmpty());
        // Scrolled into view before the click, as a user would.
        start->Container()->ensureWidgetVisible(button);
        // The point is given in the button's own coordinates, near its top left corner rather than
        // at its centre.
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
    // The timer has to run already here; otherwise the check that leaving the screen stops it
    // would pass without proving anything.
    ASSERT_TRUE(start->QuickTipsTimer().Enabled());
    // Five seconds pass on the start screen before it is left. If they still counted after the
    // return, the card would open 6 s later instead of 11 s.
    TClock::Advance(5000);
    switchTo(2);
    EXPECT_FALSE(start->QuickTipsTimer().Enabled());
    TClock::Advance(20000);
    EXPECT_TRUE(start->QuickTipsLayer()->isHidden());
    switchTo(0);
    // 10,800 ms stops just short of the eleventh second and the 200 ms below complete 11,000, so
    // the opening is pinned to that last step.
    TClock::Advance(10800);
    EXPECT_TRUE(start->QuickTipsLayer()->isHidden()) << "not 6 s after coming back, and not before the eleventh tick";
    TClock::Advance(200);
    ASSERT_TRUE(start->QuickTipsLayer()->isVisible());
    EXPECT_TRUE(start->HasShowedQuickTips());
    EXPECT_FALSE(start->TipLabel()->text().isEmpty());
    // The card rises from below the screen to its middle.
    EXPECT_TRUE(start->TipAnimating());
    // Lets the rise finish before the position is measured; the line above has just established
    // that the card is still moving.
    TClock::Advance(600);
    const QRectF card = start->TipCard()->BoundsRect();
    EXPECT_NEAR(card.center().y(), start->height() / 2.0, 1);
    EXPECT_NEAR(card.center().x(), start->width() / 2.0, 1);
    EXPECT_FLOAT_EQ(float(card.width()), 320);
    // The card's height follows its text: the label is wrapped at 304, which is 16 less than the
    // card's 320, and 36 + 39 + 32 = 107 is added. A text 60 high gives a card of 167.
    EXPECT_EQ(card.height(), start->TipLabel()->heightForWidth(304) + 36 + 39 + 32);

    // The next tip is another, placed at once; closing leaves the button that opens it again.
    const QString first = start->TipLabel()->text();
    QTest::mouseClick(start->TipNextButton(), Qt::LeftButton);
    EXPECT_NE(start->TipLabel()->text(), first);
    // The clock has not moved since the click, so a card that slid to its new place would not be
    // centred yet.
    EXPECT_NEAR(start->TipCard()->BoundsRect().center().y(), start->height() / 2.0, 1);
    QTest::mouseClick(start->TipCloseButton(), Qt::LeftButton);
    EXPECT_TRUE(start->QuickTipsLayer()->isHidden());
    EXPECT_FALSE(start->QuickTipsButton()->isHidden());
    // It opens by itself only once a run.
    switchTo(2);
    switchTo(0);
    // 15 s is well past the 11 s that opened the card the first time, so a timer started again by
    // the return would have shown it by now.
    TClock::Advance(15000);
    EXPECT_TRUE(start->QuickTipsLayer()->isHidden());
    EXPECT_FALSE(start->QuickTipsTimer().Enabled());
}

TEST_F(StartScreen, AResizeTakesTheCardAwayAndAnEmptyTipChangesNothing)
{
    TKyStartFrm* start = alone(QSize(1000, 700));
    // Opens the card directly, without the eleven seconds on the timer; the 600 ms after it let
    // the card come to rest.
    start->ShowQuickTips();
    TClock::Advance(600);
    const QString text = start->TipLabel()->text();
    const float height = start->TipCard()->Height();
    ASSERT_FALSE(text.isEmpty());
    // Tips.oda runs out for this cycle only when every tip was shown; without a table none comes.
    Data->odfTips->SetFilename(u"none.oda"_qs);
    Data->FQuickTipsList.clear();
    // With no further tip to be had, the click handler has to leave the text and the card's height
    // alone, rather than blank the label or shrink the card.
    start->cmdTipNextClick();
    EXPECT_EQ(start->TipLabel()->text(), text);
    EXPECT_FLOAT_EQ(start->TipCard()->Height(), height);
    // The width alone changes, and that has to be enough to take the card away.
    Window->resize(1100, 700);
    settle();
    EXPECT_TRUE(start->QuickTipsLayer()->isHidden());
    EXPECT_TRUE(start->QuickTipsButton()->isHidden()) << "a resize does not offer the button";
}

// Relative luminance of an sRGB colour, from 0 for black to 1 for white. The channels are made
// linear before they are weighted, because the stored values are not proportional to light: a
// channel of 0.5 counts as about 0.21.
double RelativeLuminance(QColor c)
{
    const auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

// The brightest pixel of a picture inside a logical rectangle.
QColor Brightest(const QImage& shot, const QRectF& logical)
{
    // A grab on a scaled display has more pixels than the widget has logical units. At a ratio of
    // 2 the rectangle 10, 20, 30 x 40 becomes 20, 40, 60 x 80. Fractions are rounded outwards and
    // the result is cut to the image, so pixelColor() is not asked for a point outside. A
    // rectangle that misses the image gives black.
    const double s = shot.devicePixelRatio();
    const QRect r = QRectF(logical.topLeft() * s, logical.size() * s).toAlignedRect().intersected(shot.rect());
    QColor best(Qt::black);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (RelativeLuminance(c) > RelativeLuminance(best))
                best = c;
        }
    return best;
}

TEST_F(StartScreen, TheDescriptionsReadAtFourAndAHalfToOneOnTheirPanels)
{
    // The lowest start screen the window allows is 550 high (600 less the caption bar).
    for (const QSize size : { QSize(1000, 700), QSize(1000, 550), QSize(600, 900) }) {
        // Packs both sides into one number for the trace: 1000 x 550 reads as 10000550.
        SCOPED_TRACE(size.width() * 10000 + size.height());
        TKyStartFrm* start = alone(size);
        // The whole content, with and without its descriptions: the second gives their ground.
        QWidget* content = start->Container()->widget();
        // Collects the labels whose object names start with "lb". The list is kept, because the
        // same labels are hidden for the second picture and measured afterwards.
        std::vector<TFxLabel*> labels;
        for (QWidget* w : content->findChildren<QWidget*>())
            if (auto* l = dynamic_cast<TFxLabel*>(w); l && l->objectName().startsWith(u"lb"))
                labels.push_back(l);
        // Without a minimum, a renamed set of labels would leave the list empty and the test would
        // pass without measuring anything.
        ASSERT_GE(labels.size(), 12u);
        // grab() renders the whole content widget, including what is scrolled out of view, so
        // labels further down are measured too.
        const QImage with = content->grab().toImage();
        SaveShot(with, QStringLiteral("start-content-%1x%2-x%3").arg(size.width()).arg(size.height()).arg(ExpectedScale()));
        for (TFxLabel* l : labels)
            l->hide();
        const QImage without = content->grab().toImage();
        for (TFxLabel* l : labels) {
            SCOPED_TRACE(l->objectName().toStdString());
            // Both pictures are taken by now, so showing the label again does not alter what is
            // measured.
            l->show();
            const QRectF r(l->mapTo(content, QPoint(0, 0)), l->size());
            const double ink = RelativeLuminance(Brightest(with, r));
            // The brightest ground pixel is the hardest one for light text, so a faint picture
            // behind a label counts at its worst spot.
            const double ground = RelativeLuminance(Brightest(without, r));
            // White text has luminance 1: on a ground of 0.18 the ratio is 1.05 / 0.23 = 4.57 and
            // passes, on 0.19 it is 1.05 / 0.24 = 4.38 and fails.
            EXPECT_GE((ink + 0.05) / (ground + 0.05), 4.5);
        }
        Window.reset();
        Data.reset();
    }
}

TEST_F(StartScreen, TheFaintPicturesLieBelowThePanelsControls)
{
    for (const QSize size : { QSize(1000, 700), QSize(1000, 550), QSize(600, 900), QSize(1600, 900), QSize(1700, 700) }) {
        SCOPED_TRACE(size.width() * 10000 + size.height());
        TKyStartFrm* start = alone(size);
        for (const char* name : { "panVocabulary", "panReading", "panTestYourself", "panWriting" }) {
            SCOPED_TRACE(name);
            const QRectF picture = start->DecorationBounds(name);
            // A panel may have no room for its picture; then there is nothing that could collide
            // with its controls.
            if (picture.isEmpty())
                continue;
            for (const QWidget* child : start->Panel(name)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // The writing panel's picture is a child of its own.
                if (child->isHidden() || dynamic_cast<const TDexPicture*>(child))
                    continue;
                // Rectangles that share nothing but an edge do not intersect: a control that ends
                // at 100 and a picture that starts at 100 pass.
                EXPECT_FALSE(QRectF(child->geometry()).intersects(picture)) << child->objectName().toStdString();
            }
        }
        // Landscape columns leave room for every one of them; the portrait rows keep the panels
        // at their preferred heights, which their controls fill.
        if (start->ArrangeOrient() == 0 && size.height() >= 700) {
            for (const char* name : { "panVocabulary", "panReading", "panTestYourself", "panWriting" })
                EXPECT_GE(start->DecorationBounds(name).height(), 40) << name;
        }
        Window.reset();
        Data.reset();
    }
}

TEST_F(StartScreen, TheAboutButtonSitsInTheTipsBarAndTheScrollBarUnderTheColumns)
{
    for (const QSize size : { QSize(1024, 718), QSize(800, 550), QSize(1000, 600), QSize(600, 900) }) {
        SCOPED_TRACE(size.width() * 10000 + size.height());
        TKyStartFrm* start = alone(size);
        TDexButton* about = start->AboutButton();
        QWidget* bar = about->parentWidget();
        ASSERT_TRUE(about->isVisible());
        EXPECT_TRUE(bar->rect().contains(about->geometry()));
        // Opening and hiding the card is what brings up the button that opens it again; its place
        // is then compared with that of the About button.
        start->ShowQuickTips();
        start->HideQuickTips();
        ASSERT_TRUE(start->QuickTipsButton()->isVisible());
        EXPECT_FALSE(start->QuickTipsButton()->geometry().intersects(about->geometry()));
        // Nothing of the columns lies under the horizontal scroll bar.
        if (start->ArrangeOrient() == 0 && size.height() >= 522) {
            const int viewport = start->Container()->viewport()->height();
            for (const char* name : { "panInstructions", "panGrammar", "panVocabulary", "panListenings", "panSpeaking",
                     "panReading", "panWriting", "panTestYourself", "panTools" })
                EXPECT_LE(start->PanelBounds(name).bottom(), viewport) << name;
        }
        Window.reset();
        Data.reset();
    }
}

TEST_F(StartScreen, TheMoviesIconIsAFilmStripInTheMenuAndOnItsButton)
{
    Data = std::make_unique<TKyDataObj>(nullptr, ProgramFolderWith(FDir));
    // Declared after Data is filled and freed at the end of the test, so the pack does not outlive
    // the data set it was opened from.
    const std::unique_ptr<TOrvResourceFile> pack = Data->OpenResourceFile();
    // The menu's strip (white glyphs, cell 16 of 48 x 48) and the button's normal face.
    const QImage strip = pack->GetBitmap(2);
    const QImage button = pack->GetBitmap(316);
    ASSERT_FALSE(strip.isNull());
    ASSERT_FALSE(button.isNull());
    struct Case {
        const char* name;
        QImage glyph;
    };
    // Cell 16 starts at x = 16 * 48 = 768. The button's face is the 88 x 88 square at the left end
    // of its bitmap.
    const Case cases[] = {
        { "menu icon", strip.copy(16 * 48, 0, 48, 48) },
        { "start-screen button", button.copy(0, 0, 88, 88) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Inside the white strip's extent, its holes and frames show the ground.
        QRect extent;
        // Builds the bounding box of the nearly white, nearly opaque pixels by uniting squares of
        // one pixel; uniting with the null rectangle at the start yields just the first square.
        for (int y = 0; y < c.glyph.height(); ++y)
            for (int x = 0; x < c.glyph.width(); ++x)
                if (c.glyph.pixelColor(x, y).lightness() > 240 && c.glyph.pixelColor(x, y).alpha() > 240)
                    extent = extent.united(QRect(x, y, 1, 1));
        // Also keeps the area below from being zero when no white pixel was found.
        ASSERT_GT(extent.width(), 20);
        int ground = 0;
        // Counts pixels in the box that are either clearly darker than white or nearly
        // transparent. In a box of 40 x 30 = 1,200 pixels more than 240 of them are needed.
        for (int y = extent.top(); y <= extent.bottom(); ++y)
            for (int x = extent.left(); x <= extent.right(); ++x)
                ground += c.glyph.pixelColor(x, y).lightness() < 200 || c.glyph.pixelColor(x, y).alpha() < 60;
        EXPECT_GT(double(ground) / (extent.width() * extent.height()), 0.2) << "not a blank white box";
    }
}

} // namespace

TEST_F(StartScreen, TheInstructionsShowRecordSixOfTheHelpTable)
{
    TKyStartFrm* start = alone(QSize(1600, 900));
    auto* doc = start->findChild<TDocumentView*>(QStringLiteral("docInstructions"));
    ASSERT_NE(doc, nullptr);
    // The view hands out its text as 16-bit units with a separate length, so the string is built
    // from both and does not depend on a terminating zero.
    const QString text(reinterpret_cast<const QChar*>(doc->TextBuffer()), doc->TextLength());
    EXPECT_TRUE(text.startsWith(QString::fromUtf16(u"H\u01B0\u1EDBng d\u1EABn s\u1EED d\u1EE5ng"))) << qPrintable(text.left(40));
    EXPECT_FLOAT_EQ(doc->Opacity(), 0.8f);
    // The view's font hook: every size the stored one plus the offset.
    EXPECT_EQ(doc->GetFontFormat(doc->GetFormatID(0)).ftHeight, 13 + DocumentFontOffset);
    // The text could be loaded and still not be laid out; chunks show that the view has made
    // something of it.
    EXPECT_FALSE(doc->Chunks().empty());
}
