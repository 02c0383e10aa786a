// The format review, the paragraph format dialog, the quick tools and the fast format pickers as a
// user sees them, on a demo grammar lesson's formats: captions whole, the rows' numbers and badges
// readable on their ground, the sketches showing the format, the tool glyphs on the callout.
#include "EditorLook.h"
#include "EditorTestSupport.h"

#include "controls/AdvPanel.h"
#include "controls/CalloutPanel.h"
#include "controls/FxLabel.h"
#include "controls/DexButton.h"
#include "controls/OrvListControl.h"
#include "equations/SymbolObject.h"
#include "foundation/ODFObj.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/editor/FastFormatFrm.h"
#include "richtext/editor/FormatReviewDlg.h"
#include "richtext/editor/ParaDialog.h"
#include "richtext/editor/QuickToolFrm.h"
#include "richtext/view/DocumentView.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace look;

// Loads a demo grammar lesson into a view before each test, so the dialogs are tried on real
// format tables. Doc() gives the engine that owns those tables.
class LookFormats : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(TDemoContent::Get(), nullptr);
        TClock::UseManualTime();
        // The setting needs the folder, not the file, hence path() of the file's info. It is made
        // before the lesson is loaded, so symbols in the lesson can find their table.
        SetSymbolTableFolder(QFileInfo(TDemoContent::Get()->Path(QStringLiteral("Symbols.oda"))).path());
        Lesson.resize(600, 800);
        // The view is created with Lesson as its parent, so the fixture keeps a plain pointer and
        // does not delete it.
        View = new TDocumentView(&Lesson);
        View->SetBounds(0, 0, 600, 800);
        Table.SetFilename(TDemoContent::Get()->Path(QStringLiteral("Grammars.oda")));
        // The file name has to be set before the table is activated, and the table has to be
        // active before the lesson is read from it.
        Table.SetActive(true);
        ASSERT_TRUE(LoadEditorFromMemo(&Table, 1, View, QStringLiteral("Content")));
        // A load may succeed and still bring no text, which would leave the later checks with
        // nothing to show, so the length is checked too.
        ASSERT_GT(View->TextLength(), 0) << "the demo lesson loads";
    }
    void TearDown() override
    {
        editor_test::FlushDeletes();
        // The symbol folder is not held by the fixture and would stay set for later tests unless
        // it were put back here.
        SetSymbolTableFolder(QString());
        TClock::UseRealTime();
    }
    TEditorInfo& Doc() { return View->Engine(); }

    QWidget Lesson;
    TDocumentView* View { nullptr };
    TODFObj Table;
};

// Moves a row's rectangle from the list's coordinates to the window's, where the shots are
// measured. For a list at (20, 50), a row at (0, 48) comes out at (20, 98).
QRectF RowInWindow(TOrvListControl* list, int row)
{
    return list->GetItemRect(row).translated(InWindow(list).topLeft());
}

} // namespace

TEST_F(LookFormats, TheReviewListsTheLessonsFormatsWithBadgesAndNumbers)
{
    TFEFormatDlg dialog;
    // The dialog gets the addresses of the lesson's own tables; they belong to the fixture's view,
    // which outlives the dialog.
    dialog.SetFormatTables(&Doc().Fonts(), &Doc().Paragraphs(), dtNormal, 0);
    ASSERT_TRUE(ShowAndActivate(&dialog));
    const QImage shot = Shoot(dialog, QStringLiteral("look-format-review"));
    ExpectCaptionsWhole(dialog);
    const double s = shot.devicePixelRatio();
    const QRectF first = RowInWindow(dialog.ListFormats(), 0);
    EXPECT_GT(PixelsNear(shot, QRectF(first.left() + 2, first.top() + 2, 20, 20), QColor(0x1E, 0x78, 0xD2)), 40)
        << "the character badge";
    // The strip starts at 22, just where the badge square ends (2 + 20), so the badge's colour
    // cannot pass for the number's ink.
    const QRectF numberArea(first.left() + 22, first.top() + 2, 30, first.height() - 4);
    EXPECT_GE(Contrast(Darkest(shot, QRectF(numberArea.topLeft() * s, numberArea.size() * s).toRect()), Qt::white), 7.0)
        << "the number reads black on white";
    // Character formats come first in the list and paragraph formats follow, so the number of
    // fonts is the index of the first paragraph row.
    const int para = Doc().Fonts().Count();
    const QRectF paraRow = RowInWindow(dialog.ListFormats(), para);
    // The badge is checked only when its row lies wholly inside the list. With many fonts the row
    // is scrolled out, the pixels there belong to something else, and the check is passed over.
    if (paraRow.bottom() < InWindow(dialog.ListFormats()).bottom())
        EXPECT_GT(PixelsNear(shot, QRectF(paraRow.left() + 2, paraRow.top() + 2, 20, 20), QColor(0x2E, 0x9E, 0x5B)), 40)
            << "the paragraph badge";
    // The selected row's outline: a darker edge than the white inside.
    EXPECT_LT(LogicalPixel(shot, first.left() + 100, first.top() + 0.5).lightness(), 240);

    // One selection number serves both kinds of format; paragraph formats are told apart by the
    // added ParagraphBase, so this is paragraph format 1.
    dialog.SetSelFormat(TFEFormatDlg::ParagraphBase + 1);
    Shoot(dialog, QStringLiteral("look-format-review-paragraph"));
    ExpectCaptionsWhole(dialog);
}

TEST_F(LookFormats, TheParagraphDialogSketchesItsFormatOnEveryPage)
{
    // The lesson's last paragraph format is the starting point, which needs a table with at least
    // one entry; the fields set below replace what the sketch is checked for.
    TParaFormat f = Doc().Paragraphs().GetFormatItem(Doc().Paragraphs().Count() - 1)->Format();
    f.ptIndent.inLeft = 1.0;
    // A negative first-line indent hangs the line: it starts at 1.0 - 0.5 = 0.5, left of the lines
    // that follow.
    f.ptIndent.inFirst = -0.5;
    f.ptShading = 0xCCFFFF; // light yellow
    f.ptBullet.blPresent = 1;
    f.ptBullet.blChar = 1;
    f.ptBullet.blSize = 14;
    // Read as 0x00BBGGRR, this is QColor(0x20, 0x60, 0xC0), the value looked for in the preview;
    // the shading 0xCCFFFF likewise becomes QColor(0xFF, 0xFF, 0xCC).
    f.ptBullet.blColor = 0xC06020; // blue
    f.ptBullet.blHanging = 1;
    f.ptBorder.btLeft.beStyle = 3;
    f.ptBorder.btBottom.beStyle = 3;
    // The amount sits in the upper 16 bits and the rule in the lower ones. The shift binds tighter
    // than the bitwise or, so no brackets are needed.
    f.ptLineSpacing = 15u << 16 | lsMultiple;
    AddTabStop(f.ptTabs, 1.25, 0, 1);
    TParaDialog dialog;
    dialog.SetParaFormat(f);
    // Alignment is handed over by a call of its own, apart from the paragraph format.
    dialog.SetAlignment(3);
    ASSERT_TRUE(ShowAndActivate(&dialog));
    // The order must follow TParaDialog::TPage, because one index both opens the page and names
    // its shot.
    const char* names[] = { "indents", "spacing", "shading", "borders", "tabs", "bullet" };
    for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE(names[page]);
        editor_test::TapCentre(dialog.PageButton(TParaDialog::TPage(page)));
        const QImage shot = Shoot(dialog, QStringLiteral("look-para-dialog-%1").arg(QLatin1String(names[page])));
        ExpectCaptionsWhole(dialog);
        // The preview is measured again on each page, so a page switch that hides it or loses part
        // of the format fails under that page's name.
        const QRectF preview = InWindow(dialog.Preview());
        EXPECT_GT(PixelsNear(shot, preview, QColor(0xFF, 0xFF, 0xCC), 30), 1000) << "the shading";
        EXPECT_GT(PixelsNear(shot, preview, QColor(0x20, 0x60, 0xC0), 60), 10) << "the blue bullet";
        EXPECT_GT(PixelsNear(shot, preview, Qt::black, 30), 300) << "the text lines and borders";
        if (page == TParaDialog::pgBorders) {
            const QRectF sketch = InWindow(dialog.bdPreview());
            EXPECT_GT(PixelsNear(shot, sketch, Qt::white, 10), 4000) << "the border sketch's page";
            EXPECT_GT(PixelsNear(shot, sketch, Qt::black, 30), 200) << "its frame and the borders";
        }
        if (page == TParaDialog::pgBullet) {
            // The row's glyph is white even though the bullet in the format is blue; the list
            // draws its samples in its own colour.
            const QRectF row = RowInWindow(dialog.listBullets(), 3); // a black square
            EXPECT_GT(PixelsNear(shot, row, Qt::white, 30), 20) << "a white bullet glyph in its row";
        }
    }
}

TEST_F(LookFormats, TheQuickToolsShowTheirGlyphsOnTheCallout)
{
    QWidget form;
    form.resize(400, 300);
    WhiteGround(form);
    auto* tools = new TFEQuickToolFrm(&form);
    tools->move(40, 40);
    ASSERT_TRUE(ShowAndActivate(&form));
    // The order matters: one tool frame serves both passes and is switched to its second palette
    // in the second pass, with no switch back.
    for (const bool selected : { false, true }) {
        SCOPED_TRACE(selected ? "selected" : "normal");
        if (selected)
            tools->ShowSelected();
        const QImage shot = Shoot(form, selected ? QStringLiteral("look-quick-tools-selected") : QStringLiteral("look-quick-tools"));
        // The two states have separate palettes and buttons, so both the area and the ten buttons
        // are picked by the state.
        const QRectF palette = InWindow(selected ? tools->ToolSelected() : tools->ToolNormal());
        EXPECT_GT(PixelsNear(shot, palette, QColor(0x48, 0x53, 0x64), 12), 500) << "the callout's fill";
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            const QRectF button = InWindow(selected ? tools->SelectedButton(i) : tools->NormalButton(i));
            // A low count is enough, since a glyph is a few thin strokes; an empty button on the
            // dark fill gives no white.
            EXPECT_GT(PixelsNear(shot, button, Qt::white, 40), 15) << "the glyph shows";
        }
    }
}

TEST_F(LookFormats, TheFastPickersShowTheLessonsFormats)
{
    QWidget form;
    form.resize(800, 500);
    WhiteGround(form);
    auto* fonts = new TFastFontFrm(&form);
    auto* paras = new TFastParaFrm(&form);
    fonts->move(10, 10);
    paras->move(400, 10);
    // Both pickers are filled from the same lesson before the form is shown, the one with
    // character formats and the other with paragraph formats.
    fonts->UpdateFromDoc(Doc());
    paras->UpdateFromDoc(Doc());
    ASSERT_TRUE(ShowAndActivate(&form));
    // Row 1 is tapped in each picker, which leaves row 0 unselected for the contrast check below.
    // The taps need the form to be showing.
    editor_test::TapRow(fonts->ListFormats(), 1);
    editor_test::TapRow(paras->ListFormats(), 1);
    const QImage shot = Shoot(form, QStringLiteral("look-fast-pickers"));
    ExpectCaptionsWhole(form);
    const double s = shot.devicePixelRatio();
    // The casts give both pointers the common base type that the braced list needs.
    for (TFastFormatFrm* picker : { static_cast<TFastFormatFrm*>(fonts), static_cast<TFastFormatFrm*>(paras) }) {
        SCOPED_TRACE(picker->objectName().toStdString());
        const QRectF row = RowInWindow(picker->ListFormats(), 0);
        // The height is capped at 18 so that a tall row is measured near its top only: a row of 40
        // gives min(36, 18) = 18, a row of 20 gives 16.
        const QRectF number(row.left() + 2, row.top() + 2, 28, std::min<qreal>(row.height() - 4, 18));
        EXPECT_GE(Contrast(Darkest(shot, QRectF(number.topLeft() * s, number.size() * s).toRect()), Qt::white), 7.0);
        EXPECT_FALSE(picker->lbDesc()->Text().isEmpty());
    }
}
