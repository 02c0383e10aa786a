// The options page as a person sees it, saved through KY_TEST_SHOTS at the run's scale: each of
// the four sources in the main window's content area at the window's narrowest width and a wide
// one, and the page alone in narrow frames; each time every part must lie inside its parent and
// every caption fit its box.
#include "ExamScreenSupport.h"
#include "ScreenTestSupport.h"
#include "ChildOf.h"

#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "platform/ui/Control.h"

#include <QFontMetricsF>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using OptionsShots = ExamScreen;

QString ShotName(const QString& name)
{
    return QStringLiteral("%1-x%2").arg(name).arg(ExpectedScale());
}

// Every shown part of the page lies inside its parent, and every caption's text fits its box.
void ExpectLaidOut(QWidget* page)
{
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(page) || w->parentWidget() == nullptr || qobject_cast<QScrollArea*>(w->parentWidget()))
            continue;
        if (w->parentWidget()->objectName() == QLatin1String("qt_scrollarea_viewport"))
            continue;
        const QRect inside = w->parentWidget()->rect();
        EXPECT_TRUE(inside.contains(w->geometry())) << w->metaObject()->className() << " " << w->objectName().toStdString()
                                                    << " at " << w->geometry().x() << "," << w->geometry().y() << " "
                                                    << w->width() << "x" << w->height() << " in " << inside.width() << "x"
                                                    << inside.height();
        if (auto* label = dynamic_cast<TFxLabel*>(w)) {
            const QSizeF text = label->GetTextSize();
            // A wrapped line is measured with the space it ends at.
            const double space = QFontMetricsF(label->Font()).horizontalAdvance(u' ');
            EXPECT_LE(text.width(), label->Width() + space + 1) << label->Text().toStdString();
            EXPECT_LE(text.height(), label->Height() + 1) << label->Text().toStdString();
        }
    }
}

void Show(TQAOptionsFrm* page, int option)
{
    page->SelectOption(option);
    if (option == 4) {
        ASSERT_TRUE(WaitUntil([&] { return ChildOf<TOrvListControl>(*page, "ServerList")->isVisible(); }));
    }
    if (option == 4 && ChildOf<TOrvListControl>(*page, "ServerList")->ItemIndex() < 0)
        ChildOf<TOrvListControl>(*page, "ServerList")->SetItemIndex(1);
    ExamScreen::settle();
    // Laying the page out at any size leaves the START buttons as the source wants them.
    if (option == 1) {
        EXPECT_TRUE(ChildOf<TDexButton>(*page, "cmdStartNormal")->isEnabled());
        EXPECT_TRUE(ChildOf<TDexButton>(*page, "cmdStartFunny")->isEnabled());
    }
}

TEST_F(OptionsShots, EverySourceInTheMainWindow)
{
    for (const QSize size : { QSize(800, 600), QSize(1280, 800) }) {
        SCOPED_TRACE(size.width());
        open(size);
        for (int option : { 1, 2, 3, 4 }) {
            SCOPED_TRACE(option);
            Show(Page, option);
            ExpectLaidOut(Page);
            SaveShot(Screen->grab().toImage(), ShotName(QStringLiteral("exam-options-%1-%2").arg(option).arg(size.width())));
        }
        close();
    }
}

TEST_F(OptionsShots, ThePageInNarrowFrames)
{
    for (const QSize size : { QSize(600, 480), QSize(420, 760) }) {
        SCOPED_TRACE(size.width());
        // The context outlives the page, as the window's does its screens.
        TTestScreenContext context(&Data());
        QWidget window;
        window.resize(size);
        auto* page = new TQAOptionsFrm(&window, context);
        page->setGeometry(window.rect());
        ASSERT_TRUE(ShowAndActivate(&window));
        for (int option : { 1, 4 }) {
            SCOPED_TRACE(option);
            Show(page, option);
            page->Container()->verticalScrollBar()->setValue(0);
            ExpectLaidOut(page);
            // Taller than the frame: the parts scroll, and the START bar stays in view.
            EXPECT_TRUE(ChildOf<TDexButton>(*page, "cmdStartNormal")->isVisible());
            EXPECT_LE(ChildOf<TDexButton>(*page, "cmdStartNormal")->mapTo(page, ChildOf<TDexButton>(*page, "cmdStartNormal")->rect().bottomRight()).y(), size.height());
            SaveShot(window.grab().toImage(), ShotName(QStringLiteral("exam-options-%1-%2").arg(option).arg(size.width())));
            page->Container()->verticalScrollBar()->setValue(page->Container()->verticalScrollBar()->maximum());
            settle();
            SaveShot(window.grab().toImage(), ShotName(QStringLiteral("exam-options-%1-%2-end").arg(option).arg(size.width())));
        }
    }
}

} // namespace
