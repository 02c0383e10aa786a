// The character format dialog, the hyperlink popup and the key customiser as a user sees them:
// captions whole, the sample in the format's colour with its decoration, bitmap faces in their
// sizes, and the dialogs' switch pictures.
#include "LookSupport.h"

#include "EditorLook.h"
#include "EditorTestSupport.h"

#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "controls/PopupManager.h"
#include "platform/FontMapping.h"
#include "richtext/editor/CustomizeFrm.h"
#include "richtext/editor/FontDialog.h"
#include "richtext/editor/HyperlinkFrm.h"
#include "richtext/engine/EditorKeyboard.h"
#include "richtext/editor/FEPublicResources.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace look;

// Shared set-up for the dialog shots. The clock is manual from SetUp to TearDown, so nothing timed
// by it moves unless a test advances it.
class LookEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body but still run TearDown, so the
        // clock goes back to real time either way.
        ASSERT_NE(TDemoContent::Get(), nullptr);
        TClock::UseManualTime();
    }
    void TearDown() override
    {
        // Pending deletions run while the clock is still manual; real time returns only after
        // them.
        editor_test::FlushDeletes();
        TClock::UseRealTime();
    }
};

} // namespace

TEST_F(LookEditor, TheCharacterFormatDialogShowsTheSampleInItsFormat)
{
    TFontDialog dialog;
    TCharFormat f;
    f.SetFaceName(u"DejaVu Serif");
    f.ftHeight = 20;
    // Format colours are laid out 0x00BBGGRR while QColor takes red first, so 0x0000B0 is looked
    // for as QColor(0xB0, 0, 0) and 0xC06000 as QColor(0, 0x60, 0xC0).
    f.ftColor = 0x0000B0; // dark red
    f.ftUnderline = 1;
    f.ftUnderlineColor = 0xC06000; // blue
    dialog.SetFormat(f);
    dialog.SetPreviewText(QStringLiteral("Tiếng Việt có dấu"));
    ASSERT_TRUE(ShowAndActivate(&dialog));
    const QImage shot = Shoot(dialog, QStringLiteral("look-font-dialog"));
    look::ExpectCaptionsWhole(dialog);

    // The rectangle is in the window's logical units. PixelsNear takes it as it is, while
    // InkColumns and Darkest below get it multiplied by the shot's pixel ratio.
    const QRectF preview = InWindow(dialog.Preview());
    EXPECT_GT(PixelsNear(shot, preview, QColor(0xB0, 0, 0)), 100) << "the sample in the format's colour";
    EXPECT_GT(PixelsNear(shot, preview, QColor(0, 0x60, 0xC0)), 20) << "its underline in the underline colour";
    // The sample stands in the middle: its ink as far from the left edge as from the right.
    const double s = shot.devicePixelRatio();
    // Two units are cut from each side so that an edge drawn there does not count as ink.
    const QRectF inside = preview.adjusted(2, 2, -2, -2);
    // The result type is made for rows, but here Top and Bottom hold the first and last inked
    // column, in device pixels.
    const TInkRows columns = InkColumns(shot, QRectF(inside.topLeft() * s, inside.size() * s).toRect(), 100);
    ASSERT_FALSE(columns.Empty());
    // Dividing by s brings the columns back to logical units. With a preview from 100 to 300 and
    // ink from 150 to 245 the margins are 50 and 55, and their difference of 5 is within the 12
    // allowed.
    EXPECT_NEAR(columns.Top / s - preview.left(), preview.right() - columns.Bottom / s, 12);
    // The family list's rows read on their dark ground.
    const QRectF row = dialog.FontList()->GetItemRect(0).translated(InWindow(dialog.FontList()).topLeft());
    // GetItemRect answers in the list's own coordinates, so the row was first moved by the list's
    // place in the window. The darkest pixel of the row stands for its ground and is set against
    // the light text colour.
    EXPECT_GE(Contrast(Darkest(shot, QRectF(row.topLeft() * s, row.size() * s).toRect()), QColor(0xF5, 0xF5, 0xF5)), 4.5);

    // Each underline row shows its style's sample in light grey.
    for (const int style : { 2, 5, 7 }) {
        // Names the underline row in a failure message, since the three passes share the same
        // check.
        SCOPED_TRACE(style);
        const QRectF sample = dialog.UnderlineList()->GetItemRect(style).translated(InWindow(dialog.UnderlineList()).topLeft());
        EXPECT_GT(PixelsNear(shot, sample, QColor(0xDD, 0xDD, 0xDD), 40), 10);
    }

    editor_test::TapCentre(dialog.cmdEffects());
    editor_test::TapCentre(dialog.ScriptButton(1));
    editor_test::TapCentre(dialog.StrikeButton(1));
    Shoot(dialog, QStringLiteral("look-font-dialog-effects"));
    look::ExpectCaptionsWhole(dialog);
    // A pressed option reads as pressed: its face is the blue of the pressed state.
    const QImage pressed = dialog.ScriptButton(1)->grab().toImage();
    // The point lies a twelfth of the width from the left at mid height, clear of a caption in the
    // middle: a button 96 pixels wide is read at x = 8.
    const QColor face = pressed.pixelColor(pressed.width() / 12, pressed.height() / 2);
    EXPECT_GT(face.blue(), face.red() + 40) << qPrintable(face.name());
}

// Separates what is shown from what is stored: the list selects the substitute family, yet
// Format() must still hand back the requested name, or opening the dialog would rewrite the
// document's face.
TEST_F(LookEditor, AFaceThisSystemLacksShowsTheFamilyItIsDrawnWith)
{
    // The editor's default face is a Windows one; the list has the free family that draws it.
    TFontDialog dialog;
    TCharFormat f;
    f.SetFaceName(u"Times New Roman");
    f.ftHeight = 12;
    dialog.SetFormat(f);
    ASSERT_TRUE(ShowAndActivate(&dialog));
    Shoot(dialog, QStringLiteral("look-font-dialog-mapped"));
    TOrvListControl* list = dialog.FontList();
    // This has to stop the test, because the index is passed to GetItem and GetItemRect below and
    // -1 names no row.
    ASSERT_GE(list->ItemIndex(), 0) << "a row is chosen";
    // The expected name comes from the same mapping function, so the test does not depend on which
    // substitute family is installed. The row text is trimmed because rows may carry padding.
    EXPECT_EQ(list->GetItem(list->ItemIndex()).trimmed(), MapFontFamily(QStringLiteral("Times New Roman")));
    // Both rectangles are in the list's coordinates, so no translation is needed here.
    EXPECT_TRUE(QRectF(list->rect()).intersects(list->GetItemRect(list->ItemIndex()))) << "and in view";
    EXPECT_EQ(dialog.Format().FaceName(), QStringLiteral("Times New Roman")) << "the format keeps its face";
}

TEST_F(LookEditor, WithBitmapFacesTheDialogOffersTheDemoFaceInItsSizes)
{
    TFontDialog dialog;
    dialog.SetUseDibFont(true);
    TCharFormat f;
    f.SetFaceName(u"Charter");
    f.ftHeight = 11;
    dialog.SetFormat(f);
    dialog.SetPreviewText(QStringLiteral("Học tiếng Anh"));
    ASSERT_TRUE(ShowAndActivate(&dialog));
    const QImage shot = Shoot(dialog, QStringLiteral("look-font-dialog-bitmap"));
    look::ExpectCaptionsWhole(dialog);
    EXPECT_GE(dialog.FontList()->IndexOf(QStringLiteral("Charter")), 0);
    ASSERT_GE(dialog.SizeList()->Count(), 1);
    // The row text is compared whole, leading spaces included; a change of the padding fails here
    // as well as a change of the size.
    EXPECT_EQ(dialog.SizeList()->GetItem(0), QStringLiteral("      11")) << "the 22-pixel face at the sample's scale of 2";
    EXPECT_EQ(dialog.Format().ftHeight, 11);
    const QRectF preview = InWindow(dialog.Preview());
    // The wide tolerance of 90 also counts dark grey edge pixels, so thin strokes still reach the
    // count.
    EXPECT_GT(PixelsNear(shot, preview, QColor(0, 0, 0), 90), 20) << "the sample is drawn in the bitmap face";
}

TEST_F(LookEditor, ThePopupFramesReadOverTheForm)
{
    QWidget form;
    form.resize(800, 600);
    WhiteGround(form);
    // The form must be showing before a popup opens, because the shots below are taken of the form
    // and must have the popup in them.
    ASSERT_TRUE(ShowAndActivate(&form));
    PopupManager()->SetParent(nullptr);

    ShowHyperlinkPopup(QStringLiteral("từ điển Anh – Việt"), QStringLiteral("dict:hello"), 3, nullptr);
    // The cast gives null both when no popup is open and when another kind is, and the ASSERT
    // stops the test before the pointer is used.
    auto* link = dynamic_cast<THyperlinkFrm*>(PopupManager()->Current());
    ASSERT_NE(link, nullptr);
    // Time stands still under the manual clock, so it is moved on by hand before the picture is
    // taken.
    TClock::Advance(1000);
    Shoot(form, QStringLiteral("look-hyperlink"));
    look::ExpectCaptionsWhole(*link);
    editor_test::TapCentre(link->cmdCancel());
    // The cancelled frame is deleted here so that it is out of the way before the customiser opens
    // and Current() is asked again.
    editor_test::FlushDeletes();

    TEditorKeyboard keys;
    ShowKeyCustomizer(&keys);
    auto* keysFrame = dynamic_cast<TCustomizeFrm*>(PopupManager()->Current());
    ASSERT_NE(keysFrame, nullptr);
    editor_test::TapRow(keysFrame->ListCommands(), 7);
    // A command row is chosen first, then the key field takes the focus and receives Ctrl+B as a
    // real key event.
    keysFrame->edKey()->setFocus();
    QTest::keyClick(keysFrame->edKey(), Qt::Key_B, Qt::ControlModifier);
    Shoot(form, QStringLiteral("look-customizer"));
    look::ExpectCaptionsWhole(*keysFrame);
    editor_test::TapCentre(keysFrame->cmdClose());
}

TEST_F(LookEditor, TheSwitchPicturesShowOffAndOn)
{
    TDEXImage* switches = FEPublicResources()->dexSwitch;
    ASSERT_NE(switches, nullptr);
    // Pictures 0 and 1 are drawn below, so a wrong count ends the test before either is used.
    ASSERT_EQ(switches->Count(), 2);
    ASSERT_FALSE(switches->IsEmpty());
    const int w = switches->Width();
    const int h = switches->Height();
    EXPECT_EQ(w, 44);
    EXPECT_EQ(h, 24);
    const double s = ExpectedScale();
    // Room for both pictures with 4 units around and between them: 2 * 44 + 12 = 100 by 24 + 8 =
    // 32 logical units, which makes 200 by 64 pixels at a scale of 2.
    QImage sheet(QSize(2 * w + 12, h + 8) * s, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter works in logical units and the drawing positions need no
    // scaling.
    sheet.setDevicePixelRatio(s);
    sheet.fill(Qt::white);
    {
        // The inner block ends the painter before the sheet is saved and read.
        QPainter p(&sheet);
        switches->Draw(p, 4, 4, 0);
        // The second picture starts at 4 + 44 + 4 = 52.
        switches->Draw(p, w + 8, 4, 1);
    }
    SaveShot(sheet, QStringLiteral("look-switch-x%1").arg(s));
    // Off is grey, on is blue, each with its knob on its own side.
    const QColor off = LogicalPixel(sheet, 4 + w * 0.75, 4 + h / 2.0);
    const QColor on = LogicalPixel(sheet, w + 8 + w * 0.25, 4 + h / 2.0);
    EXPECT_LT(std::abs(off.red() - off.blue()), 20) << qPrintable(off.name());
    EXPECT_GT(on.blue(), on.red() + 80) << qPrintable(on.name());
    EXPECT_GT(LogicalPixel(sheet, 4 + w * 0.25, 4 + h / 2.0).lightness(), 240) << "the off knob at the left";
    EXPECT_GT(LogicalPixel(sheet, w + 8 + w * 0.75, 4 + h / 2.0).lightness(), 240) << "the on knob at the right";
}
