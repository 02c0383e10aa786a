// The colour dialog on screen: its numeric, alpha and hexadecimal fields kept in agreement after
// each kind of edit, the value field's two digit orders, the picker, bar and level buttons, the
// pages the colour writers choose, and OK and Cancel through ShowColorDialog.
#include "controls/ColorEditor.h"

#include "UiTestSupport.h"

#include "controls/AdvSpinBox.h"
#include "controls/ColorCtrls.h"
#include "controls/ColorEditor_p.h"
#include "controls/ColorSelectorFrm.h"
#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "foundation/GeneralTypes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The tests drive the real window: Click sends mouse events through the dialog's window handle,
// while key events go straight to the field. ExpectFieldsAgree is then the shared check that an
// edit in one field reached the others.
class ColorEditorOnScreen : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ShowAndActivate(&Dialog)); }

    QWindow* Window() { return Dialog.windowHandle(); }
    QPoint At(const QWidget* w, QPointF local) { return w->mapTo(&Dialog, local.toPoint()); }
    void Click(const QWidget* w, QPointF local) { QTest::mouseClick(Window(), Qt::LeftButton, {}, At(w, local)); }
    // Replaces the value field's text by typing, as the user does.
    void TypeValue(const QString& digits)
    {
        // The click gives the field focus, and End drops any selection and puts the caret last, so
        // each Backspace removes one character and the loop ends. No Return follows: the tests
        // expect the dialog to take the text as it is typed.
        Click(Dialog.edValue(), { 40, 15 });
        QTest::keyClick(Dialog.edValue(), Qt::Key_End);
        while (!Dialog.edValue()->Text().isEmpty())
            QTest::keyClick(Dialog.edValue(), Qt::Key_Backspace);
        QTest::keyClicks(Dialog.edValue(), digits);
    }
    // Types a number into a spin box and commits it with Return.
    void TypeField(TAdvSpinBox* box, int value)
    {
        auto* edit = box->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        box->setFocus();
        // With the old number selected, the first digit typed replaces it, so 200 typed over 51
        // does not become 51200.
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(value));
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Every field shows the dialog's colour.
    void ExpectFieldsAgree()
    {
        // SelColor is 0xAARRGGBB: for 0xC0336699 the fields read red 51, green 102, blue 153 and
        // alpha 192.
        const std::uint32_t c = Dialog.SelColor();
        EXPECT_EQ(Dialog.edRed()->Value(), double((c >> 16) & 0xFF));
        EXPECT_EQ(Dialog.edGreen()->Value(), double((c >> 8) & 0xFF));
        EXPECT_EQ(Dialog.edBlue()->Value(), double(c & 0xFF));
        EXPECT_EQ(Dialog.edAlpha()->Value(), double(c >> 24));
        // The bar holds alpha as a fraction of 1 and has to stand on a whole step of 255: a bar
        // set to 0.5 is expected back at 128 / 255, about 0.502.
        EXPECT_NEAR(Dialog.AlphaTrackBar1()->Value(), (c >> 24) / 255.0, 1e-9);
        int h = 0;
        int l = 0;
        int s = 0;
        // The results come in the order hue, luminance, saturation, which differs from the hue,
        // saturation, luminance order of HSLtoRGB's arguments.
        RGBToHLS(Dialog.SelRGBColor(), h, l, s);
        EXPECT_EQ(Dialog.edHue()->Value(), double(h));
        EXPECT_EQ(Dialog.edSat()->Value(), double(s));
        EXPECT_EQ(Dialog.edLum()->Value(), double(l));
        // Eight digits with leading zeros, so this check fits a dialog with alpha in use; without
        // alpha the field shows six digits in the reverse colour order.
        EXPECT_EQ(Dialog.edValue()->Text(), QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0')).toUpper());
        EXPECT_EQ(Dialog.colorNew()->Color(), c);
    }

    TColorEditor Dialog;
};

} // namespace

TEST_F(ColorEditorOnScreen, OpensOnBlackWithTheDesignedFields)
{
    EXPECT_EQ(Dialog.size(), QSize(540, 540));
    EXPECT_EQ(Dialog.SelColor(), 0xFF000000u);
    EXPECT_EQ(Dialog.TabControl1()->ActiveTab(), Dialog.tabStandard());
    EXPECT_EQ(Dialog.edValue()->Text(), QString()) << "the value field stays empty until a colour is set";
    EXPECT_EQ(Dialog.edAlpha()->Value(), 255.0);
    EXPECT_EQ(Dialog.edRed()->Value(), 0.0);
    Dialog.SetSelColor(0xFF000000);
    EXPECT_EQ(Dialog.edValue()->Text(), QString()) << "an equal colour changes nothing";
    SaveShot(Dialog.grab().toImage(), QStringLiteral("color-editor"));
}

TEST_F(ColorEditorOnScreen, EveryEditKeepsTheFieldsInAgreement)
{
    Dialog.SetSelColor(0xC0336699);
    EXPECT_EQ(Dialog.colorOld()->Color(), 0xC0336699u);
    ExpectFieldsAgree();

    TypeField(Dialog.edRed(), 200);
    EXPECT_EQ(Dialog.SelColor(), 0xC0C86699u) << "red changes alone, alpha from the bar";
    ExpectFieldsAgree();

    // Read before the edit, because afterwards the fields show the hue and saturation of the new,
    // rounded colour, which can differ from the ones it was made from.
    const double hue = Dialog.edHue()->Value();
    const double sat = Dialog.edSat()->Value();
    TypeField(Dialog.edLum(), 40);
    // HSLtoRGB returns an opaque colour; the mask drops that FF and the dialog's alpha C0 goes in.
    EXPECT_EQ(Dialog.SelColor(), (HSLtoRGB(hue / 255.0f, sat / 255.0f, 40 / 255.0f) & 0xFFFFFF) | 0xC0000000u)
        << "the colour of the three fields";
    ExpectFieldsAgree();

    TypeField(Dialog.edAlpha(), 17);
    EXPECT_EQ(Dialog.SelColor() >> 24, 17u);
    ExpectFieldsAgree();

    Dialog.AlphaTrackBar1()->SetValue(0.5);
    EXPECT_EQ(Dialog.SelColor() >> 24, 128u) << "near(0.5 x 255) rounds the half to even";
    ExpectFieldsAgree();

    Dialog.TabControl1()->SetActiveTab(Dialog.tabCustom());
    Click(Dialog.ColorPicker(), { 101, 56 });
    EXPECT_EQ(Dialog.SelColor(), (HSLtoRGB(100 / 255.0f, 199 / 255.0f, 128 / 255.0f) & 0xFFFFFF) | 0x80000000u)
        << "hue x - 1, saturation 255 - y, alpha from the bar";
    ExpectFieldsAgree();
    // The marker is offset by 9 from the colour's point: x is hue - 9 and y is (255 - saturation)
    // - 9. For hue 100 and saturation 199 that is (91, 47).
    EXPECT_EQ(Dialog.imgPick()->Position(), QPointF(Dialog.edHue()->Value() - 9, 246 - Dialog.edSat()->Value()));

    TypeValue(QStringLiteral("FF123456"));
    EXPECT_EQ(Dialog.SelColor(), 0xFF123456u);
    ExpectFieldsAgree();
    EXPECT_EQ(Dialog.colorOld()->Color(), 0xFF123456u) << "a typed value shows in both swatches";
}

TEST_F(ColorEditorOnScreen, ValueFieldReadsItsDigitsWithAndWithoutAlpha)
{
    TypeValue(QStringLiteral("80FF0000"));
    EXPECT_EQ(Dialog.SelColor(), 0x80FF0000u) << "half-transparent red";
    EXPECT_EQ(Dialog.edAlpha()->Value(), 128.0);
    TypeValue(QString());
    EXPECT_EQ(Dialog.SelColor(), 0xFF000000u) << "an empty field is opaque black";
    // Nine digits need 33 bits. The outcome is the same opaque black as for an empty field, not
    // the colour of the first eight digits.
    TypeValue(QStringLiteral("1FFFFFFFF"));
    EXPECT_EQ(Dialog.SelColor(), 0xFF000000u) << "more than 32 bits do not convert";

    Dialog.SetUseAlpha(false);
    EXPECT_TRUE(Dialog.AlphaTrackBar1()->isHidden());
    EXPECT_EQ(Dialog.ltCurrent()->y(), Dialog.edAlpha()->y());
    TypeValue(QStringLiteral("FF0000"));
    EXPECT_EQ(Dialog.SelColor(), 0xFF0000FFu) << "blue, green, red: FF0000 is blue";
    // SelRGBColor keeps red in the low byte, so full blue is 0xFF0000 here and 0xFF0000FF in
    // SelColor.
    EXPECT_EQ(Dialog.SelRGBColor(), 0xFF0000u);
    Dialog.SetSelColor(0xFFFF8000);
    EXPECT_EQ(Dialog.edValue()->Text(), QStringLiteral("0080FF")) << "opaque orange without alpha";
    Dialog.SetUseAlpha(true);
    // Setting the current colour again changes nothing, so a neighbouring colour goes in first to
    // make the second call rewrite the text in the order with alpha.
    Dialog.SetSelColor(0xFFFF8001);
    Dialog.SetSelColor(0xFFFF8000);
    EXPECT_EQ(Dialog.edValue()->Text(), QStringLiteral("FFFF8000"));
}

TEST(ColorEditor, TextToColourConversions)
{
    struct Case {
        const char* name;
        QString text;
        bool alpha;
        bool ok;
        std::uint32_t color;
    };
    // A number without alpha digits gets none added: decimal 255 is 0x000000FF, with alpha 0. In
    // the RGB reader red is the low byte, so $FF0000 is blue while clRed is 0x0000FF.
    const Case cases[] = {
        { "hex alpha colour", QStringLiteral("$80FF0000"), true, true, 0x80FF0000u },
        { "hash as dollar", QStringLiteral("#FF00FF00"), true, true, 0xFF00FF00u },
        { "named alpha colour", QStringLiteral("claRed"), true, true, 0xFFFF0000u },
        { "decimal", QStringLiteral("255"), true, true, 255u },
        { "empty digits", QStringLiteral("$"), true, false, 0 },
        { "too long", QStringLiteral("$123456789"), true, false, 0 },
        { "no colour", QStringLiteral("banana"), true, false, 0 },
        { "RGB hex is blue-green-red", QStringLiteral("$FF0000"), false, true, 0xFF0000u },
        { "named RGB colour", QStringLiteral("clRed"), false, true, 0x0000FFu },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t color = 0;
        EXPECT_EQ(c.alpha ? StringToAlphaColor(c.text, color) : StringToColor(c.text, color), c.ok);
        EXPECT_EQ(color, c.color);
    }
}

TEST_F(ColorEditorOnScreen, RGBWriterChoosesThePageAndPickerStaysOnIt)
{
    const std::uint32_t standard = Dialog.ColorTable1()->ColorAt(37);
    // Starts on the other page, so that the move to the standard page is seen to come from the
    // writer.
    Dialog.TabControl1()->SetActiveTab(Dialog.tabCustom());
    Dialog.SetSelRGBColor(MakeRGBColor((standard >> 16) & 0xFF, (standard >> 8) & 0xFF, standard & 0xFF));
    EXPECT_EQ(Dialog.TabControl1()->ActiveTab(), Dialog.tabStandard());
    // The table repeats some colours and the search returns the first, so the index is compared
    // with the search and not with 37.
    EXPECT_EQ(Dialog.ColorTable1()->ColorIndex(), Dialog.ColorTable1()->SearchColor(standard));
    EXPECT_EQ(Dialog.AlphaTrackBar1()->Value(), 1.0);
    Dialog.SetSelRGBColor(MakeRGBColor(1, 2, 250));
    EXPECT_EQ(Dialog.TabControl1()->ActiveTab(), Dialog.tabCustom());

    // No picker colour at luminance 128 is a standard colour, but greys on the bar are: the
    // dialog still stays on the custom page.
    Dialog.SetSelColor(0xFF777777);
    // Grey 777777 has saturation 0, so clicks on the bar give greys. The loop looks from the top
    // for one the table holds; white at y 0, luminance 255, already qualifies, as the table
    // contains FFFFFFFF.
    int hit = -1;
    for (int y = 0; y < 256 && hit < 0; ++y)
        if (Dialog.ColorTable1()->SearchColor(HSLtoRGB(0, 0, (255 - y) / 255.0f)) >= 0)
            hit = y;
    ASSERT_GE(hit, 0) << "some grey is a standard colour";
    Click(Dialog.ColorBar(), { 10, double(hit) });
    EXPECT_GE(Dialog.ColorTable1()->SearchColor(Dialog.SelColor()), 0);
    EXPECT_EQ(Dialog.TabControl1()->ActiveTab(), Dialog.tabCustom());
    Click(Dialog.ColorPicker(), { 1, 0 });
    EXPECT_EQ(Dialog.SelColor(), HSLtoRGB(0, 1, 128 / 255.0f)) << "a press at the top left: hue 0, saturation 255";
    EXPECT_EQ(Dialog.TabControl1()->ActiveTab(), Dialog.tabCustom());

    // A click in the standard table takes its colour.
    Dialog.TabControl1()->SetActiveTab(Dialog.tabStandard());
    Click(Dialog.ColorTable1(), Dialog.ColorTable1()->CellRect(37).center());
    EXPECT_EQ(Dialog.SelColor(), standard);
    ExpectFieldsAgree();
}

TEST_F(ColorEditorOnScreen, BarAndLevelsSnapTheColour)
{
    Dialog.SetSelColor(0xFF336699);
    Dialog.TabControl1()->SetActiveTab(Dialog.tabCustom());
    const double hue = Dialog.edHue()->Value();
    const double sat = Dialog.edSat()->Value();
    Click(Dialog.ColorBar(), { 10, 55 });
    EXPECT_EQ(Dialog.edLum()->Value(), 200.0);
    EXPECT_EQ(Dialog.SelColor(), (HSLtoRGB(hue / 255.0f, sat / 255.0f, 200 / 255.0f) & 0xFFFFFF) | 0xFF000000u)
        << "hue and saturation come from the fields";
    EXPECT_EQ(Dialog.edHue()->Value(), hue);
    EXPECT_EQ(Dialog.edRed()->Value(), double((Dialog.SelColor() >> 16) & 0xFF));
    Click(Dialog.ColorBar(), { 10, 0 });
    EXPECT_EQ(Dialog.edLum()->Value(), 255.0) << "the top of the bar is full luminance";

    coloreditor::TLevelRadioButton* level16 = Dialog.opLevel(4);
    Click(level16, { 10, 15 });
    EXPECT_TRUE(level16->IsChecked());
    EXPECT_FALSE(Dialog.opLevel(0)->IsChecked()) << "one button of the group at a time";
    EXPECT_EQ(Dialog.Level(), 16);
    // Whole blocks of 16 count: 100 div 16 = 6 gives hue 95, and 50 div 16 = 3 gives saturation 13
    // x 16 - 1 = 207.
    Click(Dialog.ColorPicker(), { 100, 50 });
    // Hue 16 x (100 div 16) - 1, saturation (16 - 50 div 16) x 16 - 1.
    EXPECT_EQ(Dialog.SelColor(), (HSLtoRGB(95 / 255.0f, 207 / 255.0f, 128 / 255.0f) & 0xFFFFFF) | 0xFF000000u);
    // 195 div 16 = 12, so the bar gives 192; unlike the picker it takes no 1 off.
    Click(Dialog.ColorBar(), { 10, 60 });
    EXPECT_EQ(Dialog.edLum()->Value(), 192.0) << "16 x ((255 - 60) div 16)";
}

TEST_F(ColorEditorOnScreen, WheelTurnsThePages)
{
    const QPoint p = At(Dialog.TabControl1(), { 180, 410 });
    QWheelEvent down(p, Dialog.mapToGlobal(p), {}, { 0, -120 }, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    // The event goes straight to the tab control and is handled before sendEvent returns, so the
    // index can be read at once.
    QApplication::sendEvent(Dialog.TabControl1(), &down);
    EXPECT_EQ(Dialog.TabControl1()->TabIndex(), 1);
    QWheelEvent up(p, Dialog.mapToGlobal(p), {}, { 0, 120 }, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Dialog.TabControl1(), &up);
    EXPECT_EQ(Dialog.TabControl1()->TabIndex(), 0);
}

namespace {

// ShowColorDialog's dialog, once it is open.
TColorEditor* OpenEditor()
{
    // The host is a top-level widget too, hence the cast. The visibility test skips an editor that
    // is closed but not yet freed; null means none is open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* editor = dynamic_cast<TColorEditor*>(w); editor && editor->isVisible())
            return editor;
    return nullptr;
}

} // namespace

TEST(ColorDialog, OKReportsOnceBeforeClosingAndCancelNever)
{
    struct Case {
        const char* name;
        bool ok;
    };
    for (const Case c : { Case { "OK", true }, Case { "Cancel", false } }) {
        SCOPED_TRACE(c.name);
        QWidget host;
        host.resize(600, 600);
        ASSERT_TRUE(ShowAndActivate(&host));
        int calls = 0;
        std::uint32_t chosen = 0;
        bool openDuringCall = false;
        // ShowColorDialog returns while the dialog is still open, so the callback writes through
        // references to locals that have to outlive it; each pass ends with the dialog freed. The
        // last argument turns alpha off.
        ShowColorDialog(
            0xFF204080,
            [&](QObject* sender) {
                ++calls;
                auto* editor = dynamic_cast<TColorEditor*>(sender);
                ASSERT_NE(editor, nullptr);
                chosen = editor->SelColor();
                openDuringCall = editor->isVisible();
            },
            false);
        QPointer<TColorEditor> editor = OpenEditor();
        ASSERT_FALSE(editor.isNull());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
        EXPECT_TRUE(editor->AlphaTrackBar1()->isHidden());
        EXPECT_EQ(editor->colorOld()->Color(), 0xFF204080u);
        EXPECT_EQ(editor->edValue()->Text(), QStringLiteral("804020"));
        TDexButton* button = c.ok ? editor->cmdOK() : editor->cmdCancel();
        QTest::mouseClick(editor->windowHandle(), Qt::LeftButton, {}, button->mapTo(editor, QPoint(40, 20)));
        EXPECT_EQ(calls, c.ok ? 1 : 0);
        if (c.ok) {
            EXPECT_EQ(chosen, 0xFF204080u);
            EXPECT_TRUE(openDuringCall) << "the callback runs before the dialog closes";
        }
        // With no event loop running, Qt holds a deferred delete back, so it is sent explicitly
        // here.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(editor.isNull()) << "the dialog is freed once closed";
        // Checked again because closing and freeing must not call back either.
        EXPECT_EQ(calls, c.ok ? 1 : 0);
    }
}
