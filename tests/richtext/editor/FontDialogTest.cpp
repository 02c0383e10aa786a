// The character format dialog driven as a user drives it: taps on list rows and buttons, typing in
// its fields, APPLY and CANCEL through the show routine, and the sizes of bitmap faces.
#include "richtext/editor/FontDialog.h"

#include "EditorTestSupport.h"
#include "FixedFontTestSupport.h"

#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "controls/OrvComboColorBox.h"
#include "imaging/DibCanvas.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

using namespace editor_test;

// A bold 14-point "DejaVu Sans" format with every field set, so a field the dialog drops shows.
TCharFormat BoldFormat()
{
    TCharFormat f;
    f.SetFaceName(u"DejaVu Sans");
    f.ftHeight = 14;
    f.ftAttr = caBold;
    f.ftColor = 0x203040;
    f.ftShadow = 2;
    f.ftShadColor = 0x445566;
    // A fresh dialog starts with a scale of 100, so 90 shows up in a whole-record comparison if
    // the dialog resets the scale instead of carrying it through.
    f.ftScale = 90;
    f.ftUnderlineColor = 0x0000FF;
    f.ftStrikeColor = 0x00FF00;
    f.ftReserved = 7;
    return f;
}

// The first row whose text matches once its blanks are trimmed, or -1. The trimming matters for
// the size list, which can pad its numbers on the left. TapRow does not check for -1, so a text
// passed straight on to it must be in the list.
int RowOf(TOrvListControl* list, const QString& text)
{
    for (int i = 0; i < list->Count(); ++i)
        if (list->GetItem(i).trimmed() == text)
            return i;
    return -1;
}

// Runs each test under the manual gesture clock that Tap moves on. Dialogs are freed by deferred
// deletion, so the teardown delivers those events before the next test looks for open windows.
class FontDialogOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        TClock::UseManualTime();
        Host.resize(700, 700);
        // A fatal failure here makes the framework skip the test body, but TearDown still runs and
        // puts the real clock back.
        ASSERT_TRUE(ShowAndActivate(&Host));
    }
    void TearDown() override
    {
        // Pending dialogs are destroyed while the clock is still manual; only then does real time
        // return.
        FlushDeletes();
        TClock::UseRealTime();
    }

    QWidget Host;
};

} // namespace

TEST_F(FontDialogOnScreen, ApplyHandsTheCallbackTheChangedCopyAndCancelNeverCalls)
{
    // Both passes make the same taps and differ only in the last button, so a change leaking out
    // of a cancelled dialog would show against the same expectations.
    for (const bool apply : { true, false }) {
        SCOPED_TRACE(apply ? "APPLY" : "CANCEL");
        const TCharFormat original = BoldFormat();
        TCharFormat caller = original;
        int calls = 0;
        TCharFormat got;
        bool openDuringCall = false;
        ShowFontDialog(
            caller, QStringLiteral("Xin chào"),
            [&](QObject* sender) {
                ++calls;
                auto* dialog = dynamic_cast<TFontDialog*>(sender);
                // Inside the lambda ASSERT leaves only the lambda. With a wrong sender the call is
                // still counted, but got keeps its default values and the test goes on.
                ASSERT_NE(dialog, nullptr);
                got = dialog->Format();
                openDuringCall = dialog->isVisible();
            },
            false);
        // The guarded pointer turns null when the dialog is destroyed, which is how the end of the
        // loop can check the deletion without touching freed memory.
        QPointer<TFontDialog> dialog = OpenWindow<TFontDialog>();
        ASSERT_FALSE(dialog.isNull());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_EQ(dialog->PreviewText(), QStringLiteral("Xin chào"));
        EXPECT_EQ(dialog->StyleList()->ItemIndex(), 1);
        EXPECT_EQ(dialog->edSize()->Text(), QStringLiteral("14"));

        // The style row replaces the attribute instead of adding to it, so the expected result is
        // caItalic alone and not bold italic.
        TapRow(dialog->StyleList(), 2); // "Italic" on a bold format
        TapRow(dialog->UnderlineList(), 3);
        TapRow(dialog->SizeList(), RowOf(dialog->SizeList(), QStringLiteral("18")));
        // The lists are tapped before this switch and the script and strikethrough buttons after
        // it, because the effects panel takes the place of panFont and a tap needs its target on
        // screen.
        TapCentre(dialog->cmdEffects());
        ASSERT_TRUE(dialog->panEffects()->isVisible());
        EXPECT_TRUE(dialog->panFont()->isHidden());
        TapCentre(dialog->ScriptButton(1));
        TapCentre(dialog->StrikeButton(2));
        EXPECT_EQ(calls, 0) << "nothing is reported before APPLY";

        TapCentre(apply ? dialog->cmdOK() : dialog->cmdCancel());
        EXPECT_EQ(calls, apply ? 1 : 0);
        EXPECT_TRUE(caller == original) << "the caller's record is never touched";
        if (apply) {
            EXPECT_TRUE(openDuringCall) << "the callback runs while the dialog is open";
            // Starts from the original record, so every field not named below (face, scale,
            // shadow, colours, ftReserved) must come back from the dialog unchanged.
            TCharFormat expected = original;
            expected.ftAttr = caItalic;
            expected.ftUnderline = 3;
            expected.ftHeight = 18;
            expected.ftScript = 1;
            expected.ftStrikethrough = 2;
            EXPECT_TRUE(got == expected) << "attr " << int(got.ftAttr) << " height " << got.ftHeight << " underline "
                                         << got.ftUnderline << " script " << got.ftScript << " strike "
                                         << got.ftStrikethrough << " face " << got.FaceName().toStdString();
        }
        FlushDeletes();
        EXPECT_TRUE(dialog.isNull()) << "the dialog is freed once closed";
        // Counted again after the deletion, so a report sent while the dialog is being destroyed
        // would be caught too.
        EXPECT_EQ(calls, apply ? 1 : 0);
    }
}

TEST_F(FontDialogOnScreen, DecorationColoursAreEnabledOnlyWithTheirDecoration)
{
    TFontDialog dialog;
    TCharFormat f = BoldFormat();
    // BoldFormat leaves underline and strikethrough at their defaults. Setting only the underline
    // makes one colour box start enabled and the other disabled.
    f.ftUnderline = 2;
    dialog.SetFormat(f);
    ASSERT_TRUE(ShowAndActivate(&dialog));
    EXPECT_TRUE(dialog.cbUColor()->isEnabled());
    EXPECT_FALSE(dialog.cbStrikeColor()->isEnabled()) << "no strikethrough in the format";
    EXPECT_FALSE(dialog.lbStrikeColor()->isEnabled());

    struct Case {
        int row;
        bool enabled;
    };
    // The row number is the ftUnderline value itself. From the initial 2 the steps go to 0, 5, 0
    // and 14, so the colour box is switched off twice and on twice. TapRow scrolls a row such as
    // 14 into view when needed.
    for (const Case c : { Case { 0, false }, Case { 5, true }, Case { 0, false }, Case { 14, true } }) {
        SCOPED_TRACE(c.row);
        TapRow(dialog.UnderlineList(), c.row);
        EXPECT_EQ(dialog.Format().ftUnderline, c.row);
        EXPECT_EQ(dialog.cbUColor()->isEnabled(), c.enabled);
        EXPECT_EQ(dialog.lbUColor()->isEnabled(), c.enabled);
    }
    TapCentre(dialog.cmdEffects());
    // The button number is likewise the ftStrikethrough value; the order 1, 0, 2 covers switching
    // on, off and on again.
    for (const int strike : { 1, 0, 2 }) {
        SCOPED_TRACE(strike);
        TapCentre(dialog.StrikeButton(strike));
        EXPECT_EQ(dialog.Format().ftStrikethrough, strike);
        EXPECT_EQ(dialog.cbStrikeColor()->isEnabled(), strike != 0);
        EXPECT_EQ(dialog.lbStrikeColor()->isEnabled(), strike != 0);
    }
    EXPECT_EQ(dialog.Format().ftUnderlineColor, 0x0000FFu) << "colours are kept while switched off";
}

// The style row is the low two bits of ftAttr: 0x0B is 1011 in binary and gives row 3, 0x09 is
// 1001 and gives row 1. Reading a format keeps the higher bits, while a tap on a row overwrites
// the whole attribute.
TEST_F(FontDialogOnScreen, StyleRowsReplaceTheAttributeAndSetFormatPicksTheRowByItsTwoBits)
{
    TFontDialog dialog;
    struct Case {
        std::uint8_t attr;
        int row;
    };
    // A link's mark (bit 3) does not make a bold italic link "Italic".
    for (const Case c : { Case { 0, 0 }, Case { 1, 1 }, Case { 2, 2 }, Case { 3, 3 }, Case { 0x0B, 3 }, Case { 0x09, 1 } }) {
        SCOPED_TRACE(int(c.attr));
        TCharFormat f = BoldFormat();
        f.ftAttr = c.attr;
        dialog.SetFormat(f);
        EXPECT_EQ(dialog.StyleList()->ItemIndex(), c.row);
        EXPECT_EQ(dialog.Format().ftAttr, c.attr) << "filling the controls writes nothing back";
    }
    // Filling the controls works on a hidden dialog, but taps go through the window handle, so the
    // dialog must be shown from here on.
    ASSERT_TRUE(ShowAndActivate(&dialog));
    // The last case left the attribute at 0x09. The first tap must give exactly 2, not 0x0A, which
    // shows that bit 3 goes with the old value.
    for (const int row : { 2, 3, 0, 1 }) {
        SCOPED_TRACE(row);
        TapRow(dialog.StyleList(), row);
        EXPECT_EQ(dialog.Format().ftAttr, row);
    }
}

TEST_F(FontDialogOnScreen, TheSampleShowsTheFamilyUntilTheCallerGivesAText)
{
    TFontDialog dialog;
    EXPECT_EQ(dialog.PreviewText(), QStringLiteral("Times New Roman")) << "the default format's face";
    EXPECT_EQ(dialog.Format().ftHeight, 12);
    EXPECT_EQ(dialog.Format().ftScale, 100);
    dialog.SetFormat(BoldFormat());
    EXPECT_EQ(dialog.PreviewText(), QStringLiteral("DejaVu Sans"));
    ASSERT_TRUE(ShowAndActivate(&dialog));
    // The test needs the DejaVu Sans and DejaVu Serif families installed; the assertion below
    // stops it when the second is not in the list.
    const int serif = RowOf(dialog.FontList(), QStringLiteral("DejaVu Serif"));
    ASSERT_GE(serif, 0);
    TapRow(dialog.FontList(), serif);
    EXPECT_EQ(dialog.PreviewText(), QStringLiteral("DejaVu Serif")) << "it follows each family chosen";
    EXPECT_EQ(dialog.Format().FaceName(), QStringLiteral("DejaVu Serif"));

    // A text given by the caller ends the following of the family: the next tap still changes the
    // face in the format, but the sample stays.
    dialog.SetPreviewText(QStringLiteral("Tiếng Việt"));
    TapRow(dialog.FontList(), RowOf(dialog.FontList(), QStringLiteral("DejaVu Sans")));
    EXPECT_EQ(dialog.PreviewText(), QStringLiteral("Tiếng Việt"));
    EXPECT_EQ(dialog.Format().FaceName(), QStringLiteral("DejaVu Sans"));
}

TEST_F(FontDialogOnScreen, SearchingSelectsTheFirstFamilyBeginningWithTheText)
{
    TFontDialog dialog;
    ASSERT_TRUE(ShowAndActivate(&dialog));
    dialog.SearchBox1()->setFocus();
    // Typed in lower case to show that the match ignores case. The selection also writes the
    // family found into the format, as the checks below read it from there.
    QTest::keyClicks(dialog.SearchBox1(), QStringLiteral("dejavu s"));
    const int row = dialog.FontList()->ItemIndex();
    ASSERT_GE(row, 0);
    EXPECT_TRUE(dialog.FontList()->GetItem(row).startsWith(QStringLiteral("DejaVu S"))) << dialog.FontList()->GetItem(row).toStdString();
    EXPECT_EQ(dialog.FontList()->SeekNear(QStringLiteral("dejavu s")), row);
    EXPECT_EQ(dialog.Format().FaceName(), dialog.FontList()->GetItem(row));
    // These keys are added to the text already in the box, so the search is now for "dejavu sqqq".
    // The row found earlier stays selected.
    QTest::keyClicks(dialog.SearchBox1(), QStringLiteral("qqq"));
    EXPECT_EQ(dialog.FontList()->ItemIndex(), row) << "no family begins so: nothing changes";
}

TEST_F(FontDialogOnScreen, ATypedSizeIsTakenAsANumberAndAnEmptyFieldAsTwelve)
{
    TFontDialog dialog;
    dialog.SetFormat(BoldFormat());
    ASSERT_TRUE(ShowAndActivate(&dialog));
    TDibEdit* size = dialog.edSize();
    size->setFocus();
    // The caret goes behind "14" first, so that the two backspaces empty the field.
    QTest::keyClick(size, Qt::Key_End);
    QTest::keyClick(size, Qt::Key_Backspace);
    QTest::keyClick(size, Qt::Key_Backspace);
    EXPECT_EQ(dialog.Format().ftHeight, 12) << "no number";
    QTest::keyClicks(size, QStringLiteral("2x6"));
    EXPECT_EQ(size->Text(), QStringLiteral("26")) << "digits only";
    EXPECT_EQ(dialog.Format().ftHeight, 26);
    // The field holds "26" and has room for two more digits, so the third 9 is refused and the
    // size becomes 2699.
    QTest::keyClicks(size, QStringLiteral("999"));
    EXPECT_EQ(size->Text(), QStringLiteral("2699")) << "four digits at most";
    EXPECT_EQ(dialog.Format().ftHeight, 2699);
}

namespace {

QByteArray SizedFont(int size) { return fixed_font::GridFontBytes(QStringLiteral("Fixed Test"), size, 6, 14, 10, QRect(0, 2, 5, 8)); }

// "Fixed Test" in two packages, 20 and 48 device pixels in one and 16 in the other, so the sizes
// come unsorted; and "Other Face" at 22.
std::vector<std::pair<QString, QByteArray>> SizedPackages()
{
    return { { QStringLiteral("a.dfp"),
                 BuildDibFontPackage(QStringLiteral("Fixed Test"),
                     { { 20, false, false, SizedFont(20) }, { 48, false, false, SizedFont(48) } }) },
        { QStringLiteral("b.dfp"), BuildDibFontPackage(QStringLiteral("Fixed Test"), { { 16, false, false, SizedFont(16) } }) },
        { QStringLiteral("c.dfp"), BuildDibFontPackage(QStringLiteral("Other Face"), { { 22, false, false, SizedFont(22) } }) } };
}

} // namespace

TEST_F(FontDialogOnScreen, BitmapFacesListTheirSizesInOrderAndAMissingSizeTakesTheSmallest)
{
    fixed_font::TRegisteredFonts fonts(SizedPackages());
    {
        // The inner block destroys the dialog while the registered fonts still exist.
        TFontDialog dialog;
        dialog.SetUseDibFont(true);
        // The sizes expected below are device pixels divided by this scale, so the test stops here
        // if the canvas uses another one.
        ASSERT_EQ(dialog.PreviewCanvas().ScaleFactor(), DefaultCanvasScale);
        EXPECT_TRUE(dialog.edSize()->isHidden()) << "sizes come only from the list";
        EXPECT_EQ(dialog.SizeHeader()->Height(), 28);
        ASSERT_EQ(dialog.FontList()->Count(), 2) << "one row a face, sorted";
        EXPECT_EQ(dialog.FontList()->GetItem(0), QStringLiteral("Fixed Test"));
        EXPECT_EQ(dialog.FontList()->GetItem(1), QStringLiteral("Other Face"));

        struct Case {
            const char* name;
            std::int16_t height;
            std::int16_t taken;
            int row;
        };
        // Registered 20, 48 and 16 device pixels are 10, 24 and 8 at the surface's scale of 2.
        const Case cases[] = {
            { "registered", 10, 10, 1 },
            { "registered, largest", 24, 24, 2 },
            { "missing", 12, 8, 0 },
            { "missing, above all", 40, 8, 0 },
        };
        // A missing size takes the smallest one, not the nearest: 12 lies between 10 and 24 and
        // still becomes 8, and so does 40. The size taken is written back into the format, so it
        // can differ from the one passed in.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            TCharFormat f = BoldFormat();
            // BoldFormat names a face that is not among the registered bitmap fonts, so it is
            // replaced before the sizes are looked up.
            f.SetFaceName(u"Fixed Test");
            f.ftHeight = c.height;
            dialog.SetFormat(f);
            ASSERT_EQ(dialog.SizeList()->Count(), 3);
            // Padded to eight places, the texts sort as numbers: 8 before 10.
            EXPECT_EQ(dialog.SizeList()->GetItem(0), QStringLiteral("       8"));
            EXPECT_EQ(dialog.SizeList()->GetItem(1), QStringLiteral("      10"));
            EXPECT_EQ(dialog.SizeList()->GetItem(2), QStringLiteral("      24"));
            EXPECT_EQ(dialog.Format().ftHeight, c.taken);
            EXPECT_EQ(dialog.SizeList()->ItemIndex(), c.row);
        }
        ASSERT_TRUE(ShowAndActivate(&dialog));
        // The last case left the height at 8, which "Other Face" does not have. Choosing the face
        // therefore has to refill the size list and move the height to its one size.
        TapRow(dialog.FontList(), 1);
        EXPECT_EQ(dialog.SizeList()->Count(), 1);
        EXPECT_EQ(dialog.Format().ftHeight, 11) << "22 device pixels at scale 2";
        EXPECT_EQ(dialog.Format().FaceName(), QStringLiteral("Other Face"));
        dialog.SetUseDibFont(false);
        EXPECT_FALSE(dialog.edSize()->isHidden());
        EXPECT_EQ(dialog.SizeHeader()->Height(), 59);
        EXPECT_GT(dialog.FontList()->Count(), 2) << "the system's families again";
    }
}
