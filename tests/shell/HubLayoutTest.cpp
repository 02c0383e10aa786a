#include "HubTestSupport.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/OrvListControl.h"
#include "platform/ui/DimLayer.h"

#include <QTest>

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
        EXPECT_EQ(Hub->ShowRefButton()->isHidden(), c.docked);
        EXPECT_EQ(Hub->FullscreenButton()->isHidden(), !c.docked);
        EXPECT_EQ(Hub->Fullscreen2Button()->isHidden(), c.docked);
        EXPECT_FLOAT_EQ(Hub->ReferencesPanel()->Width(), c.panelWidth);
        EXPECT_FLOAT_EQ(Hub->ReferencesPanel()->Position().x(), c.docked ? w - c.panelWidth : float(w));
        EXPECT_EQ(Hub->ContentArea()->width(), c.docked ? w - int(c.panelWidth) : w);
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
    Hub->resize(1500, 900);
    settle();
    EXPECT_FLOAT_EQ(Hub->ReferencesPanel()->Position().x(), 1500);
    EXPECT_EQ(Hub->ContentArea()->width(), 1500);
    switchTo(3);
    EXPECT_FALSE(Hub->RefHiding());
    EXPECT_TRUE(Hub->ShowRefButton()->isHidden());
    EXPECT_FLOAT_EQ(Hub->ReferencesPanel()->Position().x(), 1500 - 258);
    EXPECT_EQ(Hub->ContentArea()->width(), 1500 - 258);
}

TEST_F(HubLayout, OnANarrowWindowThePanelSlidesOverTheContent)
{
    open(QSize(1200, 800));
    EXPECT_FALSE(Hub->ShowRefButton()->isHidden());
    QTest::mouseClick(Hub->ShowRefButton(), Qt::LeftButton);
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
    Hub->SearchEDic(u"house"_qs, 0, false, false, true);
    EXPECT_TRUE(Hub->SettingsLayout()->isHidden());
    EXPECT_TRUE(Hub->ReferencesHeader()->isVisible());
}

TEST_F(HubLayout, TheTablesMenuAndItsPopups)
{
    open(QSize(1600, 900));
    QTest::mouseClick(Hub->TablesButton(), Qt::LeftButton);
    QWidget* layer = Hub->PopupLayer();
    TOrvListControl* menu = Hub->TablesMenu();
    ASSERT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->geometry(), QRect(0, 0, 1600, 900));
    ASSERT_EQ(menu->Count(), 3);
    EXPECT_EQ(menu->GetItem(2), u"Chemical Elements");
    // Right-aligned under the button.
    const QPoint corner = Hub->TablesButton()->mapTo(Hub, QPoint(Hub->TablesButton()->width(), Hub->TablesButton()->height()));
    EXPECT_EQ(menu->geometry().topRight() + QPoint(1, 0), corner);

    struct Case {
        int row;
        const char* title;
    };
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
    ShellModules().DictManager = [&](QObject*, std::function<void(QWidget*)> AShow) { show = std::move(AShow); };
    open(QSize(1600, 900));
    ASSERT_TRUE(show);
    subDict = new QWidget(Hub);
    subDict->resize(320, 400);
    subDict->hide();
    show(subDict);
    EXPECT_EQ(subDict->parentWidget(), Hub->MainArea());
    EXPECT_TRUE(subDict->isVisible());
    EXPECT_EQ(subDict->geometry().right() + 1, int(Hub->ReferencesPanel()->Position().x()));
    EXPECT_EQ(subDict->y(), (Hub->MainArea()->height() - 400) / 2);
    Hub->resize(1500, 900);
    settle();
    EXPECT_TRUE(subDict->isHidden());
}

} // namespace
