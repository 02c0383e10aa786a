// The focus as a keyboard user sees it: Tab walks a form's boxes, buttons, check boxes and lists
// and each shows a ring while it holds the focus, the list round its current row; a press hides
// it again, and a focused button answers Space and Enter as a click.
#include "controls/DFCheckbox.h"
#include "controls/DialogLook.h"
#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/FocusRing.h"
#include "controls/OrvListControl.h"

#include "ControlsTestSupport.h"

#include "platform/ui/Clock.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class FocusRing : public ::testing::Test {
protected:
    void SetUp() override
    {
        TClock::UseManualTime();
        Form.resize(360, 240);
        Form.setAutoFillBackground(true);
        QPalette pal = Form.palette();
        pal.setColor(QPalette::Window, Qt::white);
        Form.setPalette(pal);
        Edit = new TDibEdit(&Form);
        Edit->SetBounds(10, 10, 150, 28);
        Button = new TDexButton(&Form);
        Button->SetBounds(10, 50, 80, 30);
        Button->SetText(QStringLiteral("OK"));
        Button->OnClick = [this](TControl*) { ++Clicks; };
        Check = new TDFCheckbox(&Form);
        Check->SetBounds(10, 92, 120, 22);
        Check->SetText(QStringLiteral("Sound"));
        List = new TOrvListControl(&Form);
        List->SetBounds(180, 10, 160, 200);
        List->SetEnableUpdate(false);
        for (const char* row : { "one", "two", "three" })
            List->AddItem(QString::fromLatin1(row), false);
        List->SetEnableUpdate(true);
        List->SetItemIndex(1);
        ASSERT_TRUE(ShowAndActivate(&Form));
    }
    void TearDown() override { TClock::UseRealTime(); }

    void Press(TControl* c, QPointF local)
    {
        TClock::Advance(1000);
        QTest::mouseClick(Form.windowHandle(), Qt::LeftButton, {}, c->mapTo(&Form, local.toPoint()));
    }
    // Tab as the window gets it: from the widget that has the focus.
    void Tab()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // The ring's band on a control's left edge, halfway down rect (the control's own coordinates).
    bool RingAt(const QImage& shot, TControl* c, QRectF rect) const
    {
        const QPointF p = c->mapTo(&Form, QPoint(0, 0)) + QPointF(rect.left() + 1, rect.center().y());
        const QColor seen = LogicalPixel(shot, p.x(), p.y());
        const QColor band = QColor::fromRgba(focusring::BandColor);
        return qAbs(seen.red() - band.red()) + qAbs(seen.green() - band.green()) + qAbs(seen.blue() - band.blue()) < 60;
    }
    bool RingOn(const QImage& shot, TControl* c) const { return RingAt(shot, c, c->LocalRect()); }
    QImage Shot(const QString& name = {}) { return RenderAtScale(Form, name); }

    QWidget Form;
    TDibEdit* Edit { nullptr };
    TDexButton* Button { nullptr };
    TDFCheckbox* Check { nullptr };
    TOrvListControl* List { nullptr };
    int Clicks { 0 };
};

TEST_F(FocusRing, TabShowsTheFocusOnEachKindInTurn)
{
    Press(Edit, QPointF(20, 14));
    ASSERT_TRUE(Edit->hasFocus());
    QImage shot = Shot();
    EXPECT_FALSE(RingOn(shot, Edit)) << "a box focused by a press shows its caret, not the ring";

    struct Step {
        const char* name;
        TControl* control;
    };
    const Step steps[] = { { "button", Button }, { "check box", Check }, { "list", List } };
    TControl* before = Edit;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Tab();
        ASSERT_TRUE(step.control->hasFocus());
        shot = Shot(QStringLiteral("focus-ring-%1").arg(QString::fromLatin1(step.name).replace(u' ', u'-')));
        if (step.control == List)
            EXPECT_TRUE(RingAt(shot, List, List->GetItemRect(1))) << "round the current row";
        else
            EXPECT_TRUE(RingOn(shot, step.control));
        EXPECT_FALSE(RingOn(shot, before)) << "the control left behind drops its ring";
        before = step.control;
    }
    // Shift+Tab comes back, and Tab into a box by the keyboard shows the ring there too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Check->hasFocus());
    Edit->setFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(RingOn(Shot(QStringLiteral("focus-ring-box")), Edit));

    // A press on the focused list keeps the focus there but hides the ring.
    List->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(RingAt(Shot(), List, List->GetItemRect(1)));
    Press(List, List->GetItemRect(2).center());
    EXPECT_TRUE(List->hasFocus());
    EXPECT_FALSE(RingAt(Shot(), List, List->GetItemRect(List->ItemIndex())));
}

TEST_F(FocusRing, ButtonTakesSpaceAndEnterAndAPressLeavesTheFocusWhereItWas)
{
    Press(Edit, QPointF(20, 14));
    Press(Button, QPointF(40, 15));
    EXPECT_EQ(Clicks, 1);
    EXPECT_TRUE(Edit->hasFocus()) << "the box being typed in keeps the focus";

    Tab();
    ASSERT_TRUE(Button->hasFocus());
    QTest::keyClick(Button, Qt::Key_Space);
    QTest::keyClick(Button, Qt::Key_Return);
    EXPECT_EQ(Clicks, 3);
    Button->setEnabled(false);
    EXPECT_FALSE(Button->hasFocus());
    QTest::keyClick(&Form, Qt::Key_Space);
    EXPECT_EQ(Clicks, 3);
}

// On the dialogs' dark look the band melts into the form, so the white inner line must show.
TEST_F(FocusRing, TheRingReadsOnTheDarkDialogLook)
{
    QWidget dark;
    dark.resize(200, 100);
    dialoglook::MakePanel(&dark, dialoglook::FormFill, QRectF(0, 0, 200, 100));
    TDexButton* ok = dialoglook::MakeButton(&dark, QStringLiteral("OK"), QRectF(20, 20, 100, 36));
    auto* field = new TDibEdit(&dark);
    field->SetBounds(20, 62, 150, 28);
    dialoglook::StyleField(*field);
    ASSERT_TRUE(ShowAndActivate(&dark));
    const auto innerLine = [&](TControl* c) {
        const QPointF p = c->mapTo(&dark, QPoint(0, 0)) + QPointF(2.5, c->Height() / 2);
        return qGray(LogicalPixel(RenderAtScale(dark), p.x(), p.y()).rgb());
    };
    // The window's activation gave the button the focus unseen; Tab moves it to the field and on.
    ASSERT_TRUE(ok->hasFocus());
    EXPECT_LT(innerLine(ok), 200) << "no ring before a key was pressed";
    int clicks = 0;
    ok->OnClick = [&](TControl*) { ++clicks; };
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(clicks, 0) << "Enter clicks no button the user cannot see focused";
    field->setFocus(Qt::TabFocusReason);
    for (TControl* c : { static_cast<TControl*>(field), static_cast<TControl*>(ok) }) {
        SCOPED_TRACE(c == ok ? "button" : "field");
        ASSERT_TRUE(c->hasFocus());
        RenderAtScale(dark, QStringLiteral("focus-ring-dark-%1").arg(c == ok ? u"button" : u"field"));
        EXPECT_GT(innerLine(c), 200) << "a light line inside the band";
        QTest::keyClick(c, Qt::Key_Tab);
    }
}

} // namespace
