// The designer surface on screen, driven by synthetic keys and mouse events: typed characters as
// symbols and text runs, command keys, scrolling to keep the caret in sight, Enter in the edit
// box, the double click and the long press, and inserting while a run is being typed.
#include "EquationTestSupport.h"
#include "UiTestSupport.h"

#include "controls/DibEdit.h"
#include "equations/EQFractions.h"
#include "equations/EQSymbolChar.h"
#include "richtext/editor/EquationDesigner.h"
#include "platform/ui/Caret.h"
#include "platform/ui/Clock.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

using eq_test::TEquationFixture;

namespace {

// Shows a designer of 300 by 120 in a slightly larger form and sends it keys and clicks. The
// widths and scroll distances expected in the tests follow from that 300.
class DesignerOnScreen : public TEquationFixture {
protected:
    void SetUp() override
    {
        TEquationFixture::SetUp();
        Form.resize(320, 140);
        Designer = new TEquationDesigner(&Form);
        Designer->SetBounds(0, 0, 300, 120);
        // A named font and a fixed size keep the widths of the elements from following the
        // platform's default font.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(14);
        Designer->SetFont(font);
        // Keys go to the application's focus widget, and there is none until the form's window is
        // active.
        ASSERT_TRUE(ShowAndActivate(&Form));
        Designer->setFocus();
        QApplication::processEvents();
    }

    TEquation& Root() const { return *Designer->Equation(); }
    // Goes to whichever widget has the focus: the designer at first, and the edit box once a
    // letter has opened it. One sequence of calls can therefore cross from one to the other, as it
    // does for a user. The character has to be in Latin-1.
    void Type(QChar c, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1(), mods);
    }
    void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    // The caret's place on the control.
    float CaretX() const { return float(Designer->Caret().Pos().x()); }
    // Mouse events are sent to the form's window, so a point on the designer is first mapped to
    // the form.
    QPoint At(QPointF p) const { return Designer->mapTo(&Form, p.toPoint()); }
    bool EditShown() const { return !Designer->EditBox()->isHidden(); }

    QWidget Form;
    TEquationDesigner* Designer { nullptr };
};

} // namespace

TEST_F(DesignerOnScreen, TypedSignsBecomeSymbolsOfTheSymbolFont)
{
    struct Case {
        char typed;
        int code;
    };
    // Only # and * change their code, to 185 and 180. The others keep their character code, such
    // as 43 for +.
    const Case cases[] = { { ' ', 32 }, { '#', 185 }, { '%', 37 }, { '*', 180 }, { '+', 43 }, { '-', 45 }, { '/', 47 },
        { ':', 58 }, { '<', 60 }, { '=', 61 }, { '>', 62 }, { '~', 126 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const TEquation empty;
        // Each case starts from an empty equation, so the single element found afterwards comes
        // from this key.
        Designer->SetEquation(&empty);
        Type(QChar::fromLatin1(c.typed));
        ASSERT_EQ(Root().Count(), 1);
        const auto* symbol = dynamic_cast<const TEQSymbolChar*>(Root().Items(0));
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->CharCode(), c.code);
        EXPECT_FALSE(EditShown());
    }
}

TEST_F(DesignerOnScreen, ALetterOpensTheEditBoxHoldingItAndTypingGoesOn)
{
    Type(u'a');
    ASSERT_EQ(Root().Count(), 1);
    EXPECT_EQ(Root().Items(0)->ItemStyle(), 1);
    EXPECT_EQ(Root().Items(0)->GetExpression(), u"a");
    ASSERT_TRUE(EditShown());
    TDibEdit* box = Designer->EditBox();
    EXPECT_EQ(box->Text(), u"a");
    // With nothing selected, the next key adds to the run. A selected "a" would be replaced by it.
    EXPECT_EQ(box->SelLength(), 0);
    EXPECT_EQ(box->SelStart(), 1) << "the caret after the character";
    // The focus has to move to the box, since Type() sends the following keys to the focus widget.
    EXPECT_TRUE(box->hasFocus());
    // What follows goes into the box and the run, and the box grows with the run.
    const float width = box->Width();
    Type(u'b');
    Type(u'*');
    // Inside a run the * stays a plain character, while the same key typed on the designer makes a
    // symbol.
    EXPECT_EQ(Root().Items(0)->GetExpression(), u"ab*");
    EXPECT_EQ(Root().Count(), 1);
    EXPECT_GT(box->Width(), width);
    EXPECT_GE(box->Width(), Root().Items(0)->Rect().width());
}

TEST_F(DesignerOnScreen, ACommandKeyWithACharacterInsertsNothing)
{
    // A letter, a sign and a space cover the two ways a typed character can insert something. As
    // nothing is inserted, the equation stays empty from one pass to the next and needs no reset.
    for (char c : { 'a', '*', ' ' }) {
        SCOPED_TRACE(c);
        Type(QChar::fromLatin1(c), Qt::ControlModifier);
        EXPECT_EQ(Root().Count(), 0);
        EXPECT_FALSE(EditShown());
    }
}

TEST_F(DesignerOnScreen, BackspaceAndDeleteRemoveAroundTheCaret)
{
    for (char c : { '+', '-', '=' })
        Type(QChar::fromLatin1(c));
    ASSERT_EQ(Root().Count(), 3);
    // The caret goes from 3 to 2, so Backspace takes the minus at index 1 and the equals sign
    // moves down into its place. Home and Delete then take the plus, which leaves the equals sign
    // alone.
    Key(Qt::Key_Left);
    Key(Qt::Key_Backspace);
    ASSERT_EQ(Root().Count(), 2);
    EXPECT_EQ(static_cast<TEQSymbolChar*>(Root().Items(1))->CharCode(), 61) << "the one before the caret went";
    Key(Qt::Key_Home);
    Key(Qt::Key_Delete);
    ASSERT_EQ(Root().Count(), 1);
    EXPECT_EQ(static_cast<TEQSymbolChar*>(Root().Items(0))->CharCode(), 61);
}

TEST_F(DesignerOnScreen, TheCaretScrollsToTwoThirdsPastTheRightAndToTheEdgePastTheLeft)
{
    // Narrower than two thirds: no bar, no scrolling.
    Type(u'+');
    EXPECT_TRUE(Designer->Scrollbar()->isHidden());
    EXPECT_EQ(Designer->Origin().x(), 0);

    // Goes on until the equation is at least 900 wide, so it cannot fit the designer's 300 and
    // there is room to scroll.
    while (Root().Width() < 3 * Designer->Width())
        Type(u'+');
    ASSERT_FALSE(Designer->Scrollbar()->isHidden());
    Key(Qt::Key_Home);
    EXPECT_NEAR(CaretX(), 0, 1) << "past the left edge the caret lands on it";
    // Kept as the reference for the loop below, which stops at the first key that changes it.
    const float home = Designer->ScrollPosition();
    // Right until the caret passes the right edge once.
    while (Designer->ScrollPosition() == home && Designer->Model().CaretPos() < Root().Count())
        Key(Qt::Key_Right);
    // The loop also ends when the caret runs out of elements. This check tells that case from a
    // real scroll.
    ASSERT_GT(Designer->ScrollPosition(), home);
    // Two thirds of 300 is 200. Landing there instead of on the edge leaves a third of the width
    // free ahead of the caret.
    EXPECT_NEAR(CaretX(), Designer->Width() * 2 / 3, 1);
    EXPECT_EQ(Designer->Scrollbar()->value(), int(Designer->ScrollPosition())) << "the bar follows";

    // The wheel scrolls within the bar's range.
    QWheelEvent wheel(QPointF(50, 50), Designer->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    const float before = Designer->ScrollPosition();
    QApplication::sendEvent(Designer, &wheel);
    // A wheel step of 120 upwards scrolls back by 120, and not below 0 when less than that is
    // left.
    EXPECT_EQ(Designer->ScrollPosition(), std::max(0.0f, before - 120));
}

TEST_F(DesignerOnScreen, EnterMovesFromTheNumeratorToTheDenominatorThenOut)
{
    // Kind 2 is a fraction. Its item 0 is the numerator's row and item 1 the denominator's, and
    // the text runs lie inside those rows.
    Designer->AddItem(2);
    ASSERT_TRUE(EditShown());
    Type(u'x');
    auto* fraction = dynamic_cast<TEQFraction*>(Root().Items(0));
    ASSERT_NE(fraction, nullptr);
    EXPECT_EQ(fraction->Items(0)->Items(0)->GetExpression(), u"x");

    Key(Qt::Key_Return);
    ASSERT_TRUE(EditShown()) << "on to the denominator's run";
    TDibEdit* box = Designer->EditBox();
    EXPECT_EQ(Designer->Model().CurrentItem(), fraction->Items(1)->Items(0));
    EXPECT_EQ(box->Text(), u"2");
    // The selection is why the y replaces the "2" below instead of being added to it.
    EXPECT_EQ(box->SelLength(), 1) << "its whole text selected";
    Type(u'y');
    EXPECT_EQ(fraction->Items(1)->Items(0)->GetExpression(), u"y");

    Key(Qt::Key_Return);
    EXPECT_FALSE(EditShown()) << "from the last row out to the root";
    EXPECT_EQ(Designer->Model().CurrentRow(), &Root());
    // The hidden box must give the focus back, or further keys would not reach the designer.
    EXPECT_TRUE(Designer->hasFocus());
    EXPECT_TRUE(Designer->Caret().Visible());
}

TEST_F(DesignerOnScreen, InsertingWhileARunIsTypedKeepsTheRun)
{
    // The model empties the box for the new element's run: that is no edit of the old run.
    Type(u'a');
    ASSERT_TRUE(EditShown());
    Designer->AddItem(2);
    // The run and the new fraction. The fraction comes after the run and does not take its place.
    ASSERT_EQ(Root().Count(), 2);
    EXPECT_EQ(Root().Items(0)->GetExpression(), u"a");
    EXPECT_EQ(Designer->EditBox()->Text(), QString());
    EXPECT_TRUE(Designer->Model().CurrentItem()->GetExpression().isEmpty());
}

TEST_F(DesignerOnScreen, ADoubleClickOrALongPressOpensTheRunUnderIt)
{
    struct Case {
        const char* name;
        bool longPress;
    };
    for (const Case c : { Case { "double click", false }, Case { "long press", true } }) {
        SCOPED_TRACE(c.name);
        const TEquation empty;
        Designer->SetEquation(&empty);
        Type(u'a');
        Type(u'b');
        // Enter closes the box, so finding it open later can only come from the gesture.
        Key(Qt::Key_Return);
        ASSERT_FALSE(EditShown());
        const QPointF middle = Root().Items(0)->Rect().center();
        // Manual time starts only after the typing. No assertion between here and the return to
        // real time leaves the function, so a failed check cannot leave the clock stopped.
        TClock::UseManualTime();
        if (c.longPress) {
            QTest::mousePress(Form.windowHandle(), Qt::LeftButton, {}, At(middle));
            // The time passes with the button still down: the box has to open during the press,
            // before any release.
            TClock::Advance(700);
            EXPECT_TRUE(EditShown());
            QTest::mouseRelease(Form.windowHandle(), Qt::LeftButton, {}, At(middle));
        } else {
            QTest::mouseDClick(Form.windowHandle(), Qt::LeftButton, {}, At(middle));
        }
        TClock::UseRealTime();
        EXPECT_TRUE(EditShown()) << "the release is no click that would close it";
        EXPECT_EQ(Designer->EditBox()->Text(), u"ab");
        EXPECT_EQ(Designer->Model().CurrentItem(), Root().Items(0));
    }
}

TEST_F(DesignerOnScreen, AClickClosesTheBoxAndPlacesTheCaret)
{
    Type(u'+');
    Type(u'a');
    ASSERT_TRUE(EditShown());
    // Beside every element: the last one is current, the caret after it.
    QTest::mouseClick(Form.windowHandle(), Qt::LeftButton, {}, At(QPointF(Designer->Width() - 10, 20)));
    EXPECT_FALSE(EditShown());
    // Two elements, so position 2 is behind the last one, and the caret stands at that element's
    // right edge.
    EXPECT_EQ(Designer->Model().CaretPos(), 2);
    EXPECT_NEAR(CaretX(), Root().Items(1)->Rect().right(), 0.5);
    EXPECT_TRUE(Designer->Caret().Visible());
    EXPECT_FALSE(Designer->CaretLineVisible());
    // Without the focus the caret gives way to the faint caret line.
    Designer->clearFocus();
    EXPECT_FALSE(Designer->Caret().Visible());
    EXPECT_TRUE(Designer->CaretLineVisible());
    // The caret's position can still be read while it is hidden, and the line has to stand in the
    // same place.
    EXPECT_NEAR(Designer->CaretLineRect().left(), CaretX(), 0.01);
}

TEST_F(DesignerOnScreen, TypingPastTheRightEdgeKeepsTheBoxCaretInSight)
{
    Type(u'a');
    ASSERT_TRUE(EditShown());
    TDibEdit* box = Designer->EditBox();
    for (int i = 0; i < 40; ++i) {
        Type(u'm');
        // The box's place on the designer plus the caret's place in the box gives the caret in the
        // designer's coordinates. It is checked after each key, so a single step out of sight
        // fails and reports its index.
        const float caret = box->Position().x() + box->CaretX();
        ASSERT_GE(caret, 0) << i;
        ASSERT_LE(caret, Designer->Width()) << i;
    }
    // Shows that the text did outgrow the designer. Otherwise the checks in the loop would pass
    // without any scrolling.
    EXPECT_GT(Designer->ScrollPosition(), 0);
    EXPECT_EQ(Root().Items(0)->GetExpression().size(), 41);
}

TEST_F(DesignerOnScreen, DraggingScrollsAndItsReleaseIsNoClick)
{
    while (Root().Width() < 3 * Designer->Width())
        Type(u'+');
    Key(Qt::Key_Home);
    const float home = Designer->ScrollPosition();
    const int caretPos = Designer->Model().CaretPos();
    QTest::mousePress(Form.windowHandle(), Qt::LeftButton, {}, At(QPointF(200, 60)));
    QTest::mouseMove(Form.windowHandle(), At(QPointF(150, 60)));
    QTest::mouseMove(Form.windowHandle(), At(QPointF(120, 60)));
    // From 200 to 120 the pointer went 80 to the left, so the position grows by 80: both moves
    // count from the press.
    EXPECT_EQ(Designer->ScrollPosition(), home + 80) << "the equation follows the pointer";
    EXPECT_EQ(Designer->Scrollbar()->value(), int(home) + 80);
    // Dragging back past the start stops at it.
    QTest::mouseMove(Form.windowHandle(), At(QPointF(290, 60)));
    // At 290 the pointer is 90 to the right of the press, which asks for home - 90 and is held at
    // 0.
    EXPECT_EQ(Designer->ScrollPosition(), 0);
    QTest::mouseRelease(Form.windowHandle(), Qt::LeftButton, {}, At(QPointF(290, 60)));
    // A click would have moved the caret to the pointer, so an unchanged position shows that the
    // release was not taken for one.
    EXPECT_EQ(Designer->Model().CaretPos(), caretPos);
}
