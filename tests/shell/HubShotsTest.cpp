// The main window as a person sees it, saved through KY_TEST_SHOTS at the run's scale: the start
// screen, the side menu, a message box and the about box; each picture is also checked for the
// colours that make it readable.
#include "HubTestSupport.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "platform/ui/MultiView.h"
#include "shell/AboutFrm.h"
#include "shell/StartFrm.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

using HubShots = HubTest;

QString ShotName(const char* name)
{
    return QStringLiteral("%1-x%2").arg(QLatin1StringView(name)).arg(ExpectedScale());
}

// The share of pixels in a logical rectangle that pass the test.
template <class F>
double Share(const QImage& shot, const QRect& r, F test)
{
    int n = 0;
    int all = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            ++all;
            n += test(LogicalPixel(shot, x, y));
        }
    }
    return all ? double(n) / all : 0;
}

bool Light(QColor c) { return c.lightness() > 200; }

TEST_F(HubShots, TheStartScreenAndTheSideMenu)
{
    Courses.Names = { u"Daily Talk"_qs, u"Travel"_qs };
    open(QSize(1600, 900));
    const QImage start = Hub->grab().toImage();
    EXPECT_NEAR(start.devicePixelRatio(), ExpectedScale(), 0.01);
    SaveShot(start, ShotName("hub-start"));
    // The caption bar's blue, the docked references panel's light grey.
    EXPECT_EQ(LogicalPixel(start, 700, 2), QColor(0x19, 0x5B, 0x80));
    EXPECT_EQ(LogicalPixel(start, 1600 - 2, 800), QColor(0xF4, 0xF5, 0xF6));
    // The grammar panel's heading reads white on its blue.
    const QRectF grammar = Hub->Starter()->PanelBounds("panGrammar");
    EXPECT_GT(Share(start, QRect(int(grammar.x()) + 10, int(grammar.y()) + 50 + 8, 120, 20), Light), 0.05);

    Hub->MenuButton()->OnClick(Hub->MenuButton());
    TClock::Advance(300);
    settle();
    const QImage menu = Hub->grab().toImage();
    SaveShot(menu, ShotName("hub-side-menu"));
    // The menu lies over a darkened content area.
    EXPECT_LT(LogicalPixel(menu, 1000, 700).lightness(), LogicalPixel(start, 1000, 700).lightness());
}

TEST_F(HubShots, TheMainWindowFromItsNarrowestWidthUp)
{
    for (const QSize size : { QSize(800, 600), QSize(1024, 768), QSize(1320, 800), QSize(1920, 1030) }) {
        SCOPED_TRACE(size.width());
        open(size);
        const QByteArray width = QByteArray::number(size.width());
        const QImage start = Hub->grab().toImage();
        SaveShot(start, ShotName(("hub-start-" + width).constData()));
        EXPECT_EQ(LogicalPixel(start, 600, 2), QColor(0x19, 0x5B, 0x80));
        if (!Hub->ShowRefButton()->isHidden()) {
            // The references panel slid over the content, its header beside the caption's buttons.
            Hub->cmdShowRefClick();
            TClock::Advance(250);
            settle();
            const QImage refs = Hub->grab().toImage();
            SaveShot(refs, ShotName(("hub-references-" + width).constData()));
            // The header's light grey right of the caption's buttons.
            EXPECT_EQ(LogicalPixel(refs, size.width() - 258 + 4, 46), QColor(0xB2, 0xBB, 0xBF));
        }
        Hub->MenuButton()->OnClick(Hub->MenuButton());
        TClock::Advance(300);
        settle();
        SaveShot(Hub->grab().toImage(), ShotName(("hub-side-menu-" + width).constData()));
        delete Hub.data();
        Data.reset();
    }
}

TEST_F(HubShots, TheQuickTipsCardOnATallScreen)
{
    open(QSize(900, 1100));
    TKyStartFrm* start = Hub->Starter();
    EXPECT_EQ(start->ArrangeOrient(), 1);
    start->ShowQuickTips();
    TClock::Advance(600);
    settle();
    const QImage tips = Hub->grab().toImage();
    SaveShot(tips, ShotName("hub-start-tips"));
    // The card's dark text on its pale yellow.
    const QRectF card = start->TipCard()->BoundsRect().translated(start->mapTo(Hub, QPoint(0, 0)));
    EXPECT_EQ(LogicalPixel(tips, int(card.x()) + 4, int(card.center().y())), QColor(0xFC, 0xFF, 0xDE));
    EXPECT_GT(Share(tips, QRect(int(card.x()) + 10, int(card.y()) + 46, 280, 24), [](QColor c) { return c.lightness() < 90; }), 0.02);
}

TEST_F(HubShots, AModulePlaceholder)
{
    ShellModules().Screens[3] = [](QWidget* owner, TScreenContext&) { return new TKyPlaceholderFrm(owner, u"Grammar for Advancers"_qs); };
    open(QSize(1400, 800));
    switchTo(3);
    const QImage shot = Hub->grab().toImage();
    SaveShot(shot, ShotName("hub-placeholder"));
    EXPECT_EQ(Hub->TaskTitleText(), u"GRAMMAR FOR ADVANCERS");
    // Dark title and line on the placeholder's light frame.
    EXPECT_GT(Share(shot, QRect(400, 380, 320, 60), [](QColor c) { return c.lightness() < 100; }), 0.02);
}

TEST_F(HubShots, AMessageBox)
{
    open(QSize(1024, 768));
    ShowMessageDialog(u"Bạn có muốn lưu bài làm trước khi thoát không?\nNếu không lưu, các câu trả lời sẽ mất."_qs,
        mtConfirmation, mbYes | mbNo | mbCancel);
    settle();
    const QImage box = Hub->grab().toImage();
    SaveShot(box, ShotName("hub-message-box"));
    EXPECT_EQ(LogicalPixel(box, 512, 384 - 60).rgb() & 0xFFFFFF, QColor(Qt::white).rgb() & 0xFFFFFF);
}

TEST_F(HubShots, TheAboutBox)
{
    open(QSize(1024, 768));
    QImage about;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = dynamic_cast<TKyAboutFrm*>(QApplication::activeModalWidget())) {
            about = box->grab().toImage();
            box->done(1);
        }
    });
    watch.start();
    Hub->ShowAbout();
    for (int i = 0; i < 200 && about.isNull(); ++i)
        QTest::qWait(10);
    watch.stop();
    ASSERT_FALSE(about.isNull());
    SaveShot(about, ShotName("hub-about"));
    EXPECT_EQ(LogicalPixel(about, 5, 470), QColor(0x06, 0x1B, 0x2A));
}

} // namespace
