/*
 * Checks where the main window puts its references panel, caption bar parts, popups and side menu
 * as its size changes, by sending clicks, keys and wheel events and reading back the geometry. A
 * test opens the window, acts on it, and lets the layout catch up with settle() before it
 * measures. Slides run on a test clock, so TClock::Advance decides how far one has come: 100 ms
 * catches the panel midway, 250 ms has it in place, and the side menu gets 300 ms. Module
 * factories that a test replaces are set before open().
 */
#include "HubTestSupport.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/FormParts.h"
#include "controls/OrvListControl.h"
#include "imaging/OrvResourceFile.h"
#include "platform/ui/DimLayer.h"
#include "platform/ui/MultiView.h"

#include <QTest>
#include <QWheelEvent>

namespace {

using HubLayout = HubTest;

TEST_F(HubLayout, TheReferencesPanelDocksOnlyOnAWideWindow)
{
    open();
    struct Case {
        const char* name;
        QSize size;
        QSize client;     // after the window's minimum
        bool docked;
        float panelWidth;
    };
    const Case cases[] = {
        { "too small", QSize(700, 500), QSize(800, 600), false, 258 },
        { "narrow", QSize(1300, 800), QSize(1300, 800), false, 258 },
        { "wide", QSize(1400, 800), QSize(1400, 800), true, 258 },
        { "wider", QSize(1600, 900), QSize(1600, 900), true, 300 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hub->resize(c.size);
        settle();
        EXPECT_EQ(Hub->size(), c.client);
        const int w = c.client.width();
        EXPECT_EQ(Hub->CanShowReference(), c.docked);
        // The three buttons go by one condition: a docked panel leaves FullscreenButton alone, an
        // undocked one shows ShowRefButton together with Fullscreen2Button.
        EXPECT_EQ(Hub->ShowRefButton()->isHidden(), c.docked);
        EXPECT_EQ(Hub->FullscreenButton()->isHidden(), !c.docked);
        EXPECT_EQ(Hub->Fullscreen2Button()->isHidden(), c.docked);
        EXPECT_FLOAT_EQ(Hub->ReferencesPanel()->Width(), c.panelWidth);
        // Docked at 1400 the panel starts at 1400 - 258 = 1142; undocked at 1300 it starts at
        // 1300, so none of it is in view.
        EXPECT_FLOAT_EQ(Hub->ReferencesPanel()->Position().x(), c.docked ? w - c.panelWidth : float(w));
        EXPECT_EQ(Hub->ContentArea()->width(), c.docked ? w - int(c.panelWidth) : w);
        // The header is 2 wider than the panel and starts 1 to the right of it, so when docked its
        // right end runs 3 past the window's edge.
        EXPECT_FLOAT_EQ(Hub->ReferencesHeader()->Width(), c.panelWidth + 2);
        EXPECT_FLOAT_EQ(Hub->ReferencesHeader()->Position().x(), Hub->ReferencesPanel()->Position().x() + 1);
        EXPECT_EQ(Hub->ReferencesHeader()->isVisible(), c.docked);
        // The start screen fills the content area.
        EXPECT_EQ(Hub->CurrentScreen()->geometry(), Hub->ContentArea()->rect());
    }
}

TEST_F(HubLayout, AScreenCanHideThePanelAndTheNextScreenGetsItBack)
{
    open(QSize(1600, 900));
    switchTo(2);
    Hub->ShowReferences(false);
    EXPECT_TRUE(Hub->RefHiding());
    EXPECT_FALSE(Hub->ShowRefButton()->isHidden());
    EXPECT_FLOAT_EQ(Hub->ReferencesPanel()->Position().x(), 1600);
    EXPECT_EQ(Hub->ContentArea()->width(), 1600);
    // Asking again changes nothing; a resize keeps the request.
    Hub->ShowReferences(false);
    // At 1500 there is still room to dock, so the layout must put the panel at the new right edge
    // because of the screen's request, not for lack of space.
    Hub->resize(1500, 900);
    settle();
    EXPECT_FLOAT_EQ(Hub->ReferencesPanel()->Position().x(), 1500);
    EXPECT_EQ(Hub->ContentArea()->width(), 1500);
    switchTo(3);
    EXPECT_FALSE(Hub->RefHiding());
    EXPECT_TRUE(Hub->ShowRefButton()->isHidden());
    // The panel is 258 wide here, not the 300 it has at 1600, so it starts at 1242 and the content
    // area gets the same 1242.
    EXPECT_FLOAT_EQ(Hub->ReferencesPanel()->Position().x(), 1500 - 258);
    EXPECT_EQ(Hub->ContentArea()->width(), 1500 - 258);
}

TEST_F(HubLayout, OnANarrowWindowThePanelSlidesOverTheContent)
{
    open(QSize(1200, 800));
    EXPECT_FALSE(Hub->ShowRefButton()->isHidden());
    QTest::mouseClick(Hub->ShowRefButton(), Qt::LeftButton);
    // Shorter than the slide, so the panel is caught between 1200, where it began, and 942, where
    // it comes to rest.
    TClock::Advance(100);
    const float midway = Hub->ReferencesPanel()->Position().x();
    EXPECT_LT(midway, 1200);
    EXPECT_GT(midway, 1200 - 258);
    EXPECT_FLOAT_EQ(Hub->ReferencesHeader()->Position().x(), midway + 1);
    TClock::Advance(150);
    EXPECT_FLOAT_EQ(Hub->ReferencesPanel()->Position().x(), 1200 - 258);
    EXPECT_TRUE(Hub->ReferencesHeader()->isVisible());
    EXPECT_EQ(Hub->ContentArea()->width(), 1200) << "the panel lies over the content";
    QTest::mouseClick(Hub->ShowRefButton(), Qt::LeftButton);
    TClock::Advance(250);
    EXPECT_FLOAT_EQ(Hub->ReferencesPanel()->Position().x(), 1200);
}

TEST_F(HubLayout, SettingsOpenInThePanelAndGoBack)
{
    open(QSize(1200, 800));
    // The panel is out of view at this width, so showing the settings has to slide it in as well,
    // or they would open beyond the window's edge.
    Hub->ShowSettings(2);
    TClock::Advance(250);
    settle();
    EXPECT_FLOAT_EQ(Hub->ReferencesPanel()->Position().x(), 1200 - 258) << "the panel slid in";
    ASSERT_NE(Hub->Settings(), nullptr);
    EXPECT_TRUE(Hub->SettingsLayout()->isVisible());
    EXPECT_FALSE(Hub->ReferencesHeader()->isVisible());
    EXPECT_EQ(Hub->Settings()->geometry(), Hub->SettingsLayout()->rect());
    // The placeholder's one button leaves it.
    auto* back = Hub->Settings()->findChild<TDexButton*>();
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_TRUE(Hub->SettingsLayout()->isHidden());
    EXPECT_TRUE(Hub->ReferencesHeader()->isVisible());
    // A look-up that forces the panel open shows the dictionary again.
    Hub->cmdSettingsClick();
    // The settings were opened again just above because the back button had hidden them; otherwise
    // the two checks below would already hold before the look-up ran.
    Hub->SearchEDic(u"house"_qs, 0, false, false, true);
    EXPECT_TRUE(Hub->SettingsLayout()->isHidden());
    EXPECT_TRUE(Hub->ReferencesHeader()->isVisible());
}

// A panel that knows one headword, as the dictionaries do.
class THeadwordPanel : public TKyReferencePlaceholder {
public:
    using TKyReferencePlaceholder::TKyReferencePlaceholder;
    // Gives the headword for one inflected form and an empty string for any other word. The answer
    // differs from the question, so a hub that merely echoed the word would be caught.
    QString SearchEDic(const QString& AWord, int, bool, bool, bool) override
    {
        return AWord == u"houses" ? u"house"_qs : QString();
    }
};

TEST_F(HubLayout, ALookUpAnswersTheHeadwordThePanelShows)
{
    // Set before open(), because the hub makes its references panel while it is being set up.
    ShellModules().ReferencePanel = [](QWidget* owner, TScreenContext&) { return new THeadwordPanel(owner); };
    open(QSize(1200, 800));
    EXPECT_EQ(Hub->SearchEDic(u"houses"_qs, 0, true, true, true), u"house");
    EXPECT_EQ(Hub->SearchEDic(u"xyzzy"_qs, 0, true, true, true), QString());
}

TEST_F(HubLayout, TheTablesMenuAndItsPopups)
{
    open(QSize(1600, 900));
    // QTest hands this click straight to the button widget, so it arrives even when the popup
    // layer lies over the button, as it does when the loop below clicks it again.
    QTest::mouseClick(Hub->TablesButton(), Qt::LeftButton);
    QWidget* layer = Hub->PopupLayer();
    TOrvListControl* menu = Hub->TablesMenu();
    ASSERT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->geometry(), QRect(0, 0, 1600, 900));
    ASSERT_EQ(menu->Count(), 3);
    EXPECT_EQ(menu->GetItem(2), u"Chemical Elements");
    // Right-aligned under the button.
    const QPoint corner = Hub->TablesButton()->mapTo(Hub, QPoint(Hub->TablesButton()->width(), Hub->TablesButton()->height()));
    // QRect::topRight() names the last pixel inside the rectangle, one short of its edge, hence
    // the added 1 before it is compared with the button's bottom right corner.
    EXPECT_EQ(menu->geometry().topRight() + QPoint(1, 0), corner);

    struct Case {
        int row;
        const char* title;
    };
    // The rows are taken out of order on one window, so the later ones find popups left by the
    // earlier ones, which must be hidden when the new popup opens.
    for (const Case& c : { Case { 0, "Irregular Verbs" }, Case { 2, "Chemical Elements" }, Case { 1, "Measurements" } }) {
        SCOPED_TRACE(c.title);
        QTest::mouseClick(Hub->TablesButton(), Qt::LeftButton);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->GetItemRect(c.row).center().toPoint());
        QWidget* popup = Hub->TablePopup(c.row);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_TRUE(menu->isHidden());
        for (int k = 0; k < 3; ++k) {
            if (k != c.row && Hub->TablePopup(k)) {
                EXPECT_TRUE(Hub->TablePopup(k)->isHidden());
            }
        }
        // Row 0 hangs from the button's bottom edge and ends at the window's right edge, whose
        // last pixel column is 1599. The other two end where the docked panel starts, at 1600 -
        // 300 = 1300, and so leave the panel uncovered.
        if (c.row == 0) {
            EXPECT_EQ(popup->geometry().right(), 1600 - 1);
            EXPECT_EQ(popup->y(), corner.y());
        } else {
            EXPECT_EQ(popup->geometry().right() + 1, int(Hub->ReferencesPanel()->Position().x()));
            EXPECT_EQ(popup->y(), 50);
        }
    }
    // A click beside the popups closes them; so does a resize.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(20, 600));
    EXPECT_TRUE(layer->isHidden());
    QTest::mouseClick(Hub->TablesButton(), Qt::LeftButton);
    Hub->resize(1500, 900);
    settle();
    EXPECT_TRUE(layer->isHidden());
}

TEST_F(HubLayout, ThePopupDictionarySitsLeftOfThePanel)
{
    QPointer<QWidget> subDict;
    std::function<void(QWidget*)> show;
    // Stands in for the dictionary manager and keeps the callback the hub passes to it, so that
    // the test can offer a popup itself. It has to be in place before open().
    ShellModules().DictManager = [&](QObject*, std::function<void(QWidget*)> AShow) { show = std::move(AShow); };
    open(QSize(1600, 900));
    ASSERT_TRUE(show);
    subDict = new QWidget(Hub);
    subDict->resize(320, 400);
    subDict->hide();
    show(subDict);
    EXPECT_EQ(subDict->parentWidget(), Hub->MainArea());
    EXPECT_TRUE(subDict->isVisible());
    // The docked panel starts at 1300, so a popup 320 wide covers x from 980 to 1299.
    EXPECT_EQ(subDict->geometry().right() + 1, int(Hub->ReferencesPanel()->Position().x()));
    EXPECT_EQ(subDict->y(), (Hub->MainArea()->height() - 400) / 2);
    Hub->resize(1500, 900);
    settle();
    EXPECT_TRUE(subDict->isHidden());
}

} // namespace

namespace {

// What the caption bar shows, by name, in its own coordinates and clipped to it.
std::vector<std::pair<const char*, QRectF>> CaptionParts(TKyhubFrm* hub)
{
    QWidget* bar = hub->CaptionBar();
    const std::pair<const char*, QWidget*> parts[] = {
        { "menu", hub->MenuButton() },
        { "picture", hub->CaptionPicture() },
        { "title", hub->TaskTitle() },
        { "show references", hub->ShowRefButton() },
        { "full screen", hub->FullscreenButton() },
        { "full screen 2", hub->Fullscreen2Button() },
        { "references header", hub->ReferencesHeader() },
    };
    std::vector<std::pair<const char*, QRectF>> shown;
    for (const auto& [name, w] : parts) {
        if (w->isHidden())
            continue;
        // A part that lies outside the bar leaves an empty rectangle and is dropped. With a window
        // 800 wide and the panel out, the header starts at 801, so it would be left out here even
        // if it were not hidden.
        const QRectF r = QRectF(w->geometry()).intersected(bar->rect());
        if (!r.isEmpty())
            shown.emplace_back(name, r);
    }
    return shown;
}

void ExpectNoOverlap(TKyhubFrm* hub)
{
    const auto parts = CaptionParts(hub);
    // Takes each pair once. QRectF::intersects is false for rectangles that merely share an edge,
    // so parts may stand side by side without a gap.
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i].second.intersects(parts[j].second))
                << parts[i].first << " lies on " << parts[j].first;
    // The header's own buttons stay inside it, so nothing that misses the header covers them.
    for (QWidget* w : { static_cast<QWidget*>(hub->SettingsButton()), static_cast<QWidget*>(hub->TablesButton()) })
        EXPECT_TRUE(hub->ReferencesHeader()->rect().contains(w->geometry()));
}

} // namespace

TEST_F(HubLayout, NothingInTheCaptionBarOverlapsAtAnyWidth)
{
    open(QSize(800, 600));
    // The close pairs sit on the layout's breaks: at 1319 the panel still slides over the content
    // and at 1320 it docks, while 1500, where the panel is 258 wide, is followed by 1501 on the
    // way to the 300 it has at 1600.
    for (int width : { 800, 900, 1024, 1200, 1319, 1320, 1400, 1500, 1501, 1600, 1920 }) {
        SCOPED_TRACE(width);
        Hub->resize(width, 700);
        settle();
        {
            SCOPED_TRACE("as the width leaves it");
            ExpectNoOverlap(Hub);
        }
        if (!Hub->ShowRefButton()->isHidden()) {
            // The panel slides over the content: midway and when it is in.
            Hub->cmdShowRefClick();
            TClock::Advance(100);
            {
                SCOPED_TRACE("panel sliding in");
                ExpectNoOverlap(Hub);
            }
            TClock::Advance(150);
            EXPECT_FLOAT_EQ(Hub->ReferencesPanel()->Position().x(), float(width - Hub->ReferencesPanel()->Width()));
            {
                SCOPED_TRACE("panel slid in");
                ExpectNoOverlap(Hub);
            }
            Hub->cmdShowRefClick();
            TClock::Advance(250);
        }
        Hub->ShowReferences(false);
        {
            SCOPED_TRACE("panel hidden by a screen");
            ExpectNoOverlap(Hub);
        }
        // A request to hide the panel outlives a resize, so without this the wider windows that
        // follow would be checked with the panel out.
        Hub->ShowReferences(true);
    }
}

TEST_F(HubLayout, OnANarrowWindowAClickOnTheGearOpensTheSettings)
{
    open(QSize(1024, 768));
    QTest::mouseClick(Hub->ShowRefButton(), Qt::LeftButton);
    TClock::Advance(250);
    settle();
    ASSERT_TRUE(Hub->ReferencesHeader()->isVisible());
    // Where a user clicks: whatever lies on top at the gear's middle takes the click.
    TDexButton* gear = Hub->SettingsButton();
    // The click goes to the window and not to the button, so the gear's middle has to be given in
    // window coordinates.
    const QPoint at = gear->mapTo(Hub, gear->rect().center());
    QTest::mouseClick(Hub->windowHandle(), Qt::LeftButton, {}, at);
    TClock::Advance(250);
    settle();
    EXPECT_FLOAT_EQ(Hub->ReferencesPanel()->Position().x(), 1024 - 258) << "the panel stays in";
    ASSERT_NE(Hub->Settings(), nullptr);
    EXPECT_TRUE(Hub->SettingsLayout()->isVisible());
    // And the tables button beside it opens the tables menu.
    QTest::mouseClick(Hub->Settings()->findChild<TDexButton*>(), Qt::LeftButton);
    TDexButton* tables = Hub->TablesButton();
    QTest::mouseClick(Hub->windowHandle(), Qt::LeftButton, {}, tables->mapTo(Hub, tables->rect().center()));
    EXPECT_TRUE(Hub->TablesMenu()->isVisible());
}

TEST_F(HubLayout, TheMenuButtonAndEscapeCloseTheSideMenu)
{
    open(QSize(1024, 768));
    TMultiView* menu = Hub->SideMenu();
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        { "the menu button again", [&] { QTest::mouseClick(Hub->MenuButton(), Qt::LeftButton); } },
        { "Escape", [&] { QTest::keyClick(Hub->windowHandle(), Qt::Key_Escape); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(Hub->MenuButton(), Qt::LeftButton);
        TClock::Advance(300);
        ASSERT_TRUE(menu->IsShowed());
        c.close();
        TClock::Advance(300);
        settle();
        EXPECT_FALSE(menu->IsShowed());
        EXPECT_TRUE(menu->Shadow()->isHidden());
        EXPECT_EQ(Hub->CurrentTaskID(), 0) << "closing chooses nothing";
    }
    // Escape with the menu closed is the screens' own.
    QTest::keyClick(Hub->windowHandle(), Qt::Key_Escape);
    TClock::Advance(300);
    EXPECT_FALSE(menu->IsShowed());
}

TEST_F(HubLayout, AFewWheelNotchesTakeTheSideMenuToItsLastRow)
{
    open(QSize(800, 600));
    QTest::mouseClick(Hub->MenuButton(), Qt::LeftButton);
    TClock::Advance(300);
    settle();
    TOrvListControl* list = Hub->TaskList();
    ASSERT_TRUE(list->isVisible());
    const QImage top = list->grab().toImage();
    const QPoint at = list->rect().center();
    int notches = 0;
    // The limit of 40 keeps the loop finite should the list go on accepting. The refused notch
    // leaves the loop before the count goes up, so notches holds the number that were accepted.
    for (; notches < 40; ++notches) {
        // Through the window, as a person's wheel reaches the menu.
        QWheelEvent wheel(QPointF(at), QPointF(list->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        // An angle delta of -120 is one wheel notch down. The list is expected to accept it while
        // it can still scroll and to leave it unaccepted at its end.
        QCoreApplication::sendEvent(list, &wheel);
        if (!wheel.isAccepted())
            break;
    }
    settle();
    EXPECT_GT(notches, 1);
    EXPECT_LE(notches, 8);
    EXPECT_NE(list->grab().toImage(), top) << "the menu scrolled";
    // The last row stands in view.
    const int last = list->Count() - 1;
    EXPECT_EQ(list->GetItemAt(40, float(list->height() - 20)), last);
    SaveShot(Hub->grab().toImage(), QStringLiteral("hub-side-menu-scrolled-800-x%1").arg(ExpectedScale()));
}

TEST_F(HubLayout, TheFullScreenButtonsShowWhatAClickDoes)
{
    open(QSize(1024, 768));
    const std::unique_ptr<TOrvResourceFile> pack = Data->OpenResourceFile();
    TDEXImage enter;
    TDEXImage leave;
    LoadImageList(enter, *pack, 27);
    LoadImageList(leave, *pack, 260);
    // If the two glyphs were alike, the comparisons below would pass whichever one a button
    // showed, so the test stops here in that case.
    ASSERT_NE(enter.CreateNewBitmap(), leave.CreateNewBitmap());
    const auto shows = [](TDexButton* b, const TDEXImage& glyph) {
        return b->Image() && b->Image()->CreateNewBitmap() == glyph.CreateNewBitmap();
    };
    // Below 1320 the second button stands beside the panel's button; in a window both offer full screen.
    ASSERT_FALSE(Hub->Fullscreen2Button()->isHidden());
    EXPECT_TRUE(shows(Hub->Fullscreen2Button(), enter));
    EXPECT_TRUE(shows(Hub->FullscreenButton(), enter));
    // The same command goes both ways: this call enters full screen and the next one leaves it.
    // Both buttons must change, the hidden one too, because a change of width can bring it into
    // view.
    Hub->cmdFullscreenClick();
    settle();
    ASSERT_TRUE(Hub->isFullScreen());
    EXPECT_TRUE(shows(Hub->FullscreenButton(), leave));
    EXPECT_TRUE(shows(Hub->Fullscreen2Button(), leave));
    Hub->cmdFullscreenClick();
    settle();
    EXPECT_FALSE(Hub->isFullScreen());
    EXPECT_TRUE(shows(Hub->Fullscreen2Button(), enter));
}
