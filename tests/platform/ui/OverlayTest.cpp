/*
 * Checks what lies over a form: a popup, a modal dialog, a dimming layer and a container's
 * opacity. The fixture shows a white form with two controls that count their presses, so a test
 * can tell whether a press reached what lies below. Presses on the form go in at its window, and
 * the drawing tests grab the form and compare a pixel with a blend worked out by hand.
 */
#include "platform/ui/DimLayer.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/Popup.h"

#include "platform/ui/Control.h"

#include "UiTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class TPressCounter : public TControl {
public:
    using TControl::TControl;
    int Downs { 0 };

protected:
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override
    {
        ++Downs;
        TControl::MouseDown(button, shift, x, y);
    }
};

class OverlayOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.resize(300, 200);
        Form.setAutoFillBackground(true);
        QPalette pal = Form.palette();
        pal.setColor(QPalette::Window, Qt::white);
        Form.setPalette(pal);
        // The form owns both controls as their parent, so the fixture keeps plain pointers and
        // deletes nothing.
        Target = new TPressCounter(&Form);
        Target->SetBounds(20, 20, 80, 24);
        Elsewhere = new TPressCounter(&Form);
        Elsewhere->SetBounds(200, 150, 60, 30);
        // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on a
        // visible, active form.
        ASSERT_TRUE(ShowAndActivate(&Form));
    }
    // A press sent to the window is routed by Qt as a real one would be, so a popup or a layer can
    // take it before the control underneath. The handle is there once the form has been shown.
    QWindow* Window() { return Form.windowHandle(); }

    QWidget Form;
    TPressCounter* Target { nullptr };
    TPressCounter* Elsewhere { nullptr };
};

} // namespace

TEST_F(OverlayOnScreen, PopupOpensBelowItsTargetAndClosesOnAPressOutside)
{
    TPopup popup(Target);
    popup.SetPlacementTarget(Target);
    popup.resize(120, 60);
    int opened = 0;
    int closed = 0;
    popup.OnPopup = [&](TPopup*) { ++opened; };
    popup.OnClosePopup = [&](TPopup*) { ++closed; };

    popup.Popup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_EQ(QApplication::activePopupWidget(), &popup);
    // 24 is the target's height, so the popup's top left corner meets the target's bottom left
    // one.
    EXPECT_EQ(popup.pos(), Target->mapToGlobal(QPoint(0, 24)));
    EXPECT_EQ(opened, 1);

    // The point lies in Elsewhere, which covers x 200 to 260 and y 150 to 180, and so outside both
    // the target and the popup.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(230, 165));
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup.testAttribute(Qt::WA_NoMouseReplay)) << "a press elsewhere may go on to what it fell on";
}

TEST_F(OverlayOnScreen, PressOnTheTargetOnlyClosesThePopup)
{
    TPopup popup(Target);
    popup.SetPlacementTarget(Target);
    popup.resize(120, 60);
    popup.Popup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));

    // The point lies in the target, which starts at 20, 20 and is 80 by 24.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_FALSE(popup.IsOpen());
    // Where the platform replays the press that closed a popup (X11 does, the offscreen platform
    // does not), the target must not get it, or a drop-down button would open its popup again.
    EXPECT_TRUE(popup.testAttribute(Qt::WA_NoMouseReplay));
    EXPECT_EQ(Target->Downs, 0);

    popup.Popup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    popup.ClosePopup();
    // The delay of 500 ms sets this press apart in time from the earlier click on the same point.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(30, 30), 500);
    EXPECT_EQ(Target->Downs, 1) << "with the popup closed the target gets its presses";
}

TEST_F(OverlayOnScreen, ModalDialogCallbackGetsItsResultAndTheDialogGoes)
{
    struct Case {
        const char* name;
        bool ok;
        int expected;
    };
    for (const Case c : { Case { "OK", true, QDialog::Accepted }, Case { "Cancel", false, QDialog::Rejected } }) {
        SCOPED_TRACE(c.name);
        // The dialog is expected to take the active window as its parent, so the form must be
        // active again before each case.
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
        auto* dialog = new QDialog;
        auto* okButton = new QPushButton(QStringLiteral("OK"), dialog);
        QObject::connect(okButton, &QPushButton::clicked, dialog, &QDialog::accept);
        // Turns null by itself when the dialog is deleted, so it can be asked after the raw
        // pointer has become invalid.
        QPointer<QDialog> alive(dialog);
        int calls = 0;
        int result = -1;
        OpenModal(dialog, [&](int r) {
            ++calls;
            result = r;
        });
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->parentWidget(), &Form) << "placed over the active window";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_EQ(calls, 0) << "open() does not wait for the dialog";

        if (c.ok)
            QTest::mouseClick(okButton, Qt::LeftButton);
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(result, c.expected);
        // A deletion put off with deleteLater() waits for the event loop, which this test does not
        // return to, so the pending ones are carried out here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
    }
}

TEST_F(OverlayOnScreen, DimLayerCoversItsParentAndTakesItsPresses)
{
    TDimLayer layer(&Form);
    layer.SetColor(Qt::black);
    layer.SetOpacity(0.6f);
    layer.show();
    int clicks = 0;
    layer.OnClick = [&](TDimLayer*) { ++clicks; };
    EXPECT_EQ(layer.geometry(), Form.rect());

    Form.resize(320, 240);
    // The layer has to follow its parent's new size without being told.
    EXPECT_EQ(layer.geometry(), QRect(0, 0, 320, 240));
    auto* later = new TPressCounter(&Form); // added after the layer, yet under it
    later->SetBounds(220, 155, 20, 20);
    later->show();
    QImage shot = Form.grab().toImage();
    SaveShot(shot, QStringLiteral("dim-layer"));
    // The point 10, 10 is clear of the controls, so it shows the form's white through the layer
    // alone: 255 times 0.4 is 102.
    const QColor c = shot.pixelColor(int(10 * shot.devicePixelRatio()), int(10 * shot.devicePixelRatio()));
    EXPECT_NEAR(c.red(), 102, 2) << "black at 0.6 over white";

    // The point lies in Elsewhere and also in the control added later, so one press shows that
    // neither gets it.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(230, 165));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Elsewhere->Downs, 0) << "nothing under the layer reacts";
    EXPECT_EQ(later->Downs, 0);
}

TEST_F(OverlayOnScreen, ContainerOpacityDimsEverythingInIt)
{
    auto* content = new QWidget(&Form);
    content->setGeometry(0, 0, 300, 200);
    content->setAutoFillBackground(true);
    QPalette pal = content->palette();
    pal.setColor(QPalette::Window, Qt::black);
    content->setPalette(pal);
    content->show();

    SetContainerOpacity(content, 0.2f);
    EXPECT_FLOAT_EQ(ContainerOpacity(content), 0.2f);
    QImage shot = Form.grab().toImage();
    SaveShot(shot, QStringLiteral("container-opacity"));
    // A fifth of black over white leaves 255 times 0.8, which is 204.
    EXPECT_NEAR(shot.pixelColor(5, 5).red(), 204, 3) << "black content at 0.2 over white";

    SetContainerOpacity(content, 1.0f);
    // Full opacity must take the graphics effect away again, not leave one set to 1.
    EXPECT_EQ(content->graphicsEffect(), nullptr);
    EXPECT_FLOAT_EQ(ContainerOpacity(content), 1.0f);
}
