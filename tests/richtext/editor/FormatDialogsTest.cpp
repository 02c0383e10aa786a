// The format review, the paragraph format dialog, the quick tools and the fast format pickers,
// driven as a user drives them: taps on rows and buttons, OK and CANCEL through the show routines.
#include "richtext/editor/FastFormatFrm.h"
#include "richtext/editor/FontDialog.h"
#include "richtext/editor/FormatReviewDlg.h"
#include "richtext/editor/ParaDialog.h"
#include "richtext/editor/QuickToolFrm.h"

#include "EditorTestSupport.h"
#include "ObjectTestSupport.h"

#include "controls/AdvPanel.h"
#include "controls/AdvSpinBox.h"
#include "controls/CalloutPanel.h"
#include "controls/FxLabel.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "equations/SymbolObject.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorParagraphs.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

using namespace editor_test;

// Builds a character format from a face, a height in points and attribute bits. The attr argument
// is stored whole in ftAttr, so a format with two attributes needs both bits combined by the
// caller.
TCharFormat Face(const char16_t* face, int points, std::uint8_t attr = 0)
{
    TCharFormat f;
    f.SetFaceName(face);
    f.ftHeight = std::int16_t(points);
    f.ftAttr = attr;
    f.ftScale = 100;
    return f;
}

// A document of four character formats and three paragraph formats.
std::unique_ptr<TEditorInfo> SampleDocument()
{
    // A new document already holds one character and one paragraph format, so three additions make
    // four and two make three. Character format 1 is Sans bold at 20 points, 2 is Serif italic at
    // 12 and 3 is Mono at 10; the tests below rely on these indexes.
    auto doc = std::make_unique<TEditorInfo>(nullptr, QRectF(0, 0, 600, 800));
    doc->Fonts().AddFontFormat(Face(u"DejaVu Sans", 20, caBold));
    doc->Fonts().AddFontFormat(Face(u"DejaVu Serif", 12, caItalic));
    doc->Fonts().AddFontFormat(Face(u"DejaVu Sans Mono", 10));
    for (const double left : { 0.5, 1.0 }) {
        // Each added format starts as a copy of paragraph format 0, so it differs from it in the
        // left indent alone: format 1 has 0.5 and format 2 has 1.0.
        TParaFormat p = doc->Paragraphs().GetFormatItem(0)->Format();
        p.ptIndent.inLeft = left;
        doc->Paragraphs().Add(TParagraphItem::InitFrom(p));
    }
    return doc;
}

// Shared setting for the tests: a shown and active host window for the child frames, the glyph
// table folder that fills the bullet list, and a clock moved by hand.
class FormatUi : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder is set once, before a test builds a dialog, because the bullet rows are read
        // from the glyph table found there. It outlives the fixture objects, so TearDownTestSuite
        // clears it again.
        ASSERT_FALSE(GlyphTableFolder().isEmpty());
        SetSymbolTableFolder(GlyphTableFolder());
    }
    static void TearDownTestSuite()
    {
        SetSymbolTableFolder(QString());
    }
    void SetUp() override
    {
        // Manual time starts before the host is shown and ends in TearDown, so the picker test can
        // step the clock with TClock::Advance instead of waiting.
        TClock::UseManualTime();
        Host.resize(900, 700);
        ASSERT_TRUE(ShowAndActivate(&Host));
    }
    void TearDown() override
    {
        // Closed dialogs are deleted later, not at the moment they close. Flushing here destroys
        // those a test has left pending, so that they don't live on into the next test.
        FlushDeletes();
        TClock::UseRealTime();
    }

    QWidget Host;
};


// Finds the open window of type T and waits until it is exposed, since a tap needs a window that
// is on screen. Returns null when there is none, so callers check the result before using it. A
// window that isn't exposed in time is recorded as a failure but still returned.
template <typename T>
T* Opened()
{
    T* w = OpenWindow<T>();
    if (w)
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return w;
}

} // namespace

// Format review --------------------------------------------------------------------------------------

TEST_F(FormatUi, ReviewApplyPassesTheCharacterIndexOrTwoHundredFiftySixPlusTheParagraph)
{
    auto doc = SampleDocument();
    struct Case {
        const char* name;
        // The rows list the four character formats first, then the paragraph formats. Row 5 is
        // therefore paragraph format 5 - 4 = 1, which SelFormat reports as 256 + 1 = 257.
        int row;
        int expected;
    } cases[] = { { "character row 3", 3, 3 }, { "paragraph row 1", 5, 257 }, { "first row", 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> tasks;
        // SelFormat uses -1 for no choice, so a start value of -2 shows when the callback did not
        // run or its sender was not the review dialog.
        int selected = -2;
        ShowFormatReview(*doc, 0, [&](QObject* sender, int task) {
            tasks.push_back(task);
            // The selection is read inside the callback, while the dialog still exists; after
            // FlushDeletes below it is gone.
            if (auto* dlg = dynamic_cast<TFEFormatDlg*>(sender))
                selected = dlg->SelFormat();
        });
        // A QPointer turns null when its object is destroyed, which lets the test see at the end
        // of the pass that APPLY has closed and deleted the dialog.
        QPointer<TFEFormatDlg> dlg = Opened<TFEFormatDlg>();
        ASSERT_FALSE(dlg.isNull());
        EXPECT_EQ(dlg->ListFormats()->Count(), 4 + 3);
        EXPECT_EQ(dlg->ListFormats()->ItemIndex(), 0) << "row 0 is chosen at opening";
        EXPECT_FALSE(dlg->lbDesc()->Text().isEmpty()) << "with its description";
        TapRow(dlg->ListFormats(), c.row);
        TapCentre(dlg->cmdApply());
        // The whole list is compared, so this also checks that by now APPLY has raised no
        // TaskClosed of its own.
        EXPECT_EQ(tasks, std::vector<int>({ TFEFormatDlg::TaskApply }));
        EXPECT_EQ(selected, c.expected);
        FlushDeletes();
        EXPECT_TRUE(dlg.isNull());
    }
    std::vector<int> tasks;
    ShowFormatReview(*doc, 0, [&](QObject*, int task) { tasks.push_back(task); });
    QPointer<TFEFormatDlg> dlg = Opened<TFEFormatDlg>();
    ASSERT_FALSE(dlg.isNull());
    TapCentre(dlg->cmdClose());
    EXPECT_EQ(tasks, std::vector<int>({ TFEFormatDlg::TaskClosed }));
}

TEST_F(FormatUi, ReviewButtonsFollowTheDocumentKindAndOptions)
{
    auto doc = SampleDocument();
    struct Case {
        const char* name;
        TEditorDocumentType type;
        TEditorOptions options;
        // One flag, modify, stands for three buttons: Modify, New Font and New Paragraph are
        // enabled together. A document using a template may still apply formats, while eoNoModify
        // blocks applying too but leaves Remove and Compact showing.
        bool modify, apply, remove, compact;
        const char* title;
    } cases[] = {
        { "normal", dtNormal, 0, true, true, true, true, "~BREVIEW FORMATS~B" },
        { "uses a template", dtUseTemplate, 0, false, true, false, false, "Review Formats" },
        { "template", dtTemplate, 0, true, true, true, false, "~BREVIEW FORMATS~B" },
        { "no modify", dtNormal, EditorOption(eoNoModify), false, false, true, true, "Review Formats" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFEFormatDlg dlg;
        dlg.SetFormatTables(&doc->Fonts(), &doc->Paragraphs(), c.type, c.options);
        EXPECT_EQ(dlg.cmdModify()->isEnabled(), c.modify);
        EXPECT_EQ(dlg.cmdNewFont()->isEnabled(), c.modify);
        EXPECT_EQ(dlg.cmdNewPara()->isEnabled(), c.modify);
        EXPECT_EQ(dlg.cmdApply()->isEnabled(), c.apply);
        // The dialog is not shown in this test, so isVisible would be false for all its buttons.
        // isHidden tells whether a button was hidden by the dialog's own rules.
        EXPECT_EQ(!dlg.cmdRemove()->isHidden(), c.remove);
        EXPECT_EQ(!dlg.cmdCompact()->isHidden(), c.compact);
        // The title goes with the modify flag: capitals between ~B marks where formats may be
        // changed, plain text where they may not.
        EXPECT_EQ(dlg.lbCaption()->Text(), QString::fromLatin1(c.title));
    }
}

TEST_F(FormatUi, ReviewRemovesAFormatRenumbersTheRowsAndKeepsTheLastOne)
{
    auto doc = std::make_unique<TEditorInfo>(nullptr, QRectF(0, 0, 600, 800));
    // With the format the document starts with, this gives two character rows and one paragraph
    // row, hence the three rows expected below.
    doc->Fonts().AddFontFormat(Face(u"DejaVu Serif", 12));
    std::vector<int> tasks;
    TFEFormatDlg dlg;
    dlg.SetOnEvent([&](QObject*, int task) { tasks.push_back(task); });
    dlg.SetFormatTables(&doc->Fonts(), &doc->Paragraphs(), dtNormal, 0);
    ASSERT_EQ(dlg.ListFormats()->Count(), 3);
    // ParagraphBase plus 0 is the first paragraph format, the single one in this document.
    dlg.SetSelFormat(TFEFormatDlg::ParagraphBase);
    EXPECT_FALSE(dlg.cmdRemove()->isEnabled()) << "the only paragraph format stays";
    // The handler is called directly because a disabled button would not pass on a tap. It has to
    // refuse by itself, and without an event: the task list below holds just the one TaskChanged
    // of the later removal.
    dlg.cmdRemoveClick();
    EXPECT_EQ(doc->Paragraphs().Count(), 1);
    dlg.SetSelFormat(0);
    ASSERT_TRUE(dlg.cmdRemove()->isEnabled());
    dlg.cmdRemoveClick();
    EXPECT_EQ(tasks, std::vector<int>({ TFEFormatDlg::TaskChanged }));
    ASSERT_EQ(doc->Fonts().Count(), 1);
    // Removing index 0 moves the following formats down by one, so the Serif format that was index
    // 1 is now index 0.
    EXPECT_EQ(doc->Fonts().GetFormatItem(0)->Format().FaceName(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(dlg.ListFormats()->Count(), 2) << "the rows follow the table";
    EXPECT_EQ(dlg.SelFormat(), 0) << "the next format takes the removed one's row";
    EXPECT_FALSE(dlg.cmdRemove()->isEnabled()) << "now the last character format";
}

TEST_F(FormatUi, ReviewOffersNoNewFormatOnceATableHoldsOneHundredTwentyEight)
{
    auto doc = std::make_unique<TEditorInfo>(nullptr, QRectF(0, 0, 600, 800));
    // The height grows with the count, from 8 + 1 = 9 up to 8 + 127 = 135, so no two of the added
    // formats are alike. A full table uses indexes 0 to 127, which fit in seven bits; the next
    // index, 128, is 0x80.
    while (doc->Fonts().Count() < TEditorFonts::MaxFormats)
        doc->Fonts().Add(TFontItem::InitFrom(Face(u"DejaVu Sans", 8 + doc->Fonts().Count())));
    TFEFormatDlg dlg;
    dlg.SetFormatTables(&doc->Fonts(), &doc->Paragraphs(), dtNormal, 0);
    EXPECT_FALSE(dlg.cmdNewFont()->isEnabled()) << "a 129th format would reach the mark bit";
    EXPECT_TRUE(dlg.cmdNewPara()->isEnabled());
    // Calling the handler past its disabled button checks that the limit also holds there: no font
    // dialog may open.
    dlg.cmdNewFontClick();
    EXPECT_EQ(OpenWindow<TFontDialog>(), nullptr);
    while (doc->Paragraphs().Count() < TEditorParagraphs::MaxFormats)
        doc->Paragraphs().Add(TParagraphItem::InitFrom(TParagraphItem::DefaultFormat()));
    // The paragraph table was filled behind the dialog's back, so the tables are handed over again
    // to make it work out its buttons anew. The identical paragraph formats all count towards the
    // limit.
    dlg.SetFormatTables(&doc->Fonts(), &doc->Paragraphs(), dtNormal, 0);
    EXPECT_FALSE(dlg.cmdNewPara()->isEnabled());
}

TEST_F(FormatUi, ReviewModifiesAndAddsFormatsThroughTheFormatDialogs)
{
    auto doc = SampleDocument();
    std::vector<int> tasks;
    ShowFormatReview(*doc, 0, [&](QObject*, int task) { tasks.push_back(task); });
    QPointer<TFEFormatDlg> dlg = Opened<TFEFormatDlg>();
    ASSERT_FALSE(dlg.isNull());

    // Row 2 is the Serif format, which starts out italic. Choosing the Bold style replaces the
    // attribute instead of adding to it, so ftAttr ends as exactly caBold.
    TapRow(dlg->ListFormats(), 2);
    TapCentre(dlg->cmdModify());
    TFontDialog* font = Opened<TFontDialog>();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Format().FaceName(), QStringLiteral("DejaVu Serif"));
    TapRow(font->StyleList(), 1); // Bold
    TapCentre(font->cmdOK());
    // The accepted font dialog is flushed away before the next one is opened. The plain pointer
    // font must not be used again until it is assigned anew.
    FlushDeletes();
    EXPECT_EQ(doc->Fonts().GetFormatItem(2)->Format().ftAttr, caBold);
    EXPECT_EQ(tasks, std::vector<int>({ TFEFormatDlg::TaskChanged }));
    EXPECT_EQ(dlg->ListFormats()->ItemIndex(), 2) << "the row stays chosen";
    EXPECT_TRUE(dlg->lbDesc()->Text().contains(QStringLiteral("Bold"), Qt::CaseInsensitive))
        << dlg->lbDesc()->Text().toStdString();

    TapCentre(dlg->cmdNewFont());
    font = Opened<TFontDialog>();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Format().FaceName(), QStringLiteral("Arial"));
    EXPECT_EQ(font->Format().ftHeight, 12);
    TapCentre(font->cmdOK());
    FlushDeletes();
    ASSERT_EQ(doc->Fonts().Count(), 5);
    // The new character format gets index 4, directly after 0 to 3, and pushes the paragraph rows
    // down by one.
    EXPECT_EQ(dlg->SelFormat(), 4) << "the new row follows the last character row";
    EXPECT_EQ(tasks.size(), 1u) << "a new format raises no event";

    // With five character rows now, paragraph format 2 is at row 5 + 2 = 7. Its left indent of 1.0
    // confirms that the dialog opened on the right format.
    TapRow(dlg->ListFormats(), 5 + 2);
    TapCentre(dlg->cmdModify());
    TParaDialog* para = Opened<TParaDialog>();
    ASSERT_NE(para, nullptr);
    EXPECT_DOUBLE_EQ(para->ParaFormat().ptIndent.inLeft, 1.0);
    EXPECT_EQ(para->ParaFormat().ptAlign, 0) << "opened with alignment 0";
    para->edRight()->SetValue(0.5);
    TapCentre(para->cmdOK());
    FlushDeletes();
    EXPECT_DOUBLE_EQ(doc->Paragraphs().GetFormatItem(2)->Format().ptIndent.inRight, 0.5);
    EXPECT_EQ(tasks.back(), TFEFormatDlg::TaskChanged);

    TapCentre(dlg->cmdNewPara());
    para = Opened<TParaDialog>();
    ASSERT_NE(para, nullptr);
    TapCentre(para->cmdCancel());
    FlushDeletes();
    // Still the three formats of the sample: New Paragraph adds its format on OK, not when its
    // dialog opens.
    EXPECT_EQ(doc->Paragraphs().Count(), 3) << "CANCEL adds nothing";
    TapCentre(dlg->cmdClose());
}

// Paragraph format dialog ----------------------------------------------------------------------------

TEST_F(FormatUi, ParagraphOkHandsTheCallbackTheChangedCopyAndCancelNeverCalls)
{
    for (const bool ok : { true, false }) {
        SCOPED_TRACE(ok ? "OK" : "CANCEL");
        TParaFormat original = TParagraphItem::DefaultFormat();
        original.ptIndent.inLeft = 0.5;
        int calls = 0;
        TParaFormat got;
        // Both alignment and open start at values that the OK case must change, so they also prove
        // that the callback got as far as reading the dialog.
        int alignment = -1;
        bool open = false;
        ShowParaDialog(original, 2, [&](QObject* sender) {
            ++calls;
            auto* d = dynamic_cast<TParaDialog*>(sender);
            ASSERT_NE(d, nullptr);
            got = d->ParaFormat();
            alignment = d->Alignment();
            // The callback runs before the dialog closes, so a receiver can still read the format
            // and the alignment from it.
            open = d->isVisible();
        });
        QPointer<TParaDialog> d = Opened<TParaDialog>();
        ASSERT_FALSE(d.isNull());
        // The second argument of ShowParaDialog is the alignment shown at opening. It is separate
        // from the format's own ptAlign and decides which align button is pressed.
        EXPECT_EQ(d->Prealignment(), 2);
        EXPECT_TRUE(d->AlignButton(2)->IsPressed());
        EXPECT_TRUE(d->PageLayout(TParaDialog::pgIndents)->isVisible());
        // One tap has to change two results, Alignment() and ptAlign in the format; both are
        // expected to be 1 after OK.
        TapCentre(d->AlignButton(1));
        TapCentre(d->PageButton(TParaDialog::pgSpacing));
        EXPECT_TRUE(d->PageLayout(TParaDialog::pgIndents)->isHidden());
        d->edBefore()->SetValue(12);
        TapCentre(ok ? d->cmdOK() : d->cmdCancel());
        EXPECT_EQ(calls, ok ? 1 : 0);
        if (ok) {
            EXPECT_TRUE(open);
            EXPECT_EQ(alignment, 1);
            EXPECT_EQ(got.ptAlign, 1);
            EXPECT_EQ(got.ptBefore, 12);
            // The left indent was not touched in the dialog, so it must come back as it was passed
            // in.
            EXPECT_DOUBLE_EQ(got.ptIndent.inLeft, 0.5);
        }
        FlushDeletes();
        EXPECT_TRUE(d.isNull());
    }
}

TEST_F(FormatUi, ParagraphSpecialIndentsFollowTheirRules)
{
    TParaDialog d;
    TParaFormat f = TParagraphItem::DefaultFormat();
    f.ptIndent.inLeft = 0.1;
    f.ptBullet.blPresent = 1;
    f.ptBullet.blHanging = 1;
    d.SetParaFormat(f);
    // A hanging bullet in the loaded format doesn't press the hanging button by itself: the dialog
    // opens at (none), with the amount box hidden.
    EXPECT_TRUE(d.SpecialButton(0)->IsPressed());
    EXPECT_TRUE(d.edSpecAt()->isHidden());

    // The dialog isn't shown, so the test plays both halves of a tap: it presses the button, then
    // calls the click handler. Without a previous amount the indent starts at 0.3.
    d.SpecialButton(1)->SetIsPressed(true);
    d.SpecialClick(1);
    EXPECT_DOUBLE_EQ(d.ParaFormat().ptIndent.inFirst, 0.3);
    EXPECT_EQ(d.ParaFormat().ptBullet.blHanging, 0) << "a first-line indent clears the bullet's hanging";
    EXPECT_FALSE(d.edSpecAt()->isHidden());

    d.SpecialButton(2)->SetIsPressed(true);
    d.SpecialClick(2);
    // A hanging indent is stored as a negative first-line indent. The first line starts at left
    // plus first, so with left still at 0.1 it would start at 0.1 - 0.3 = -0.2, outside the
    // margin; raising left to 0.3 brings it to 0.
    EXPECT_DOUBLE_EQ(d.ParaFormat().ptIndent.inFirst, -0.3);
    EXPECT_DOUBLE_EQ(d.ParaFormat().ptIndent.inLeft, 0.3) << "a hanging 0.3 raises the left indent of 0.1";
    EXPECT_DOUBLE_EQ(d.edLeft()->Value(), 0.3);
    d.edSpecAt()->SetValue(0.8);
    EXPECT_DOUBLE_EQ(d.ParaFormat().ptIndent.inFirst, -0.8);
    EXPECT_DOUBLE_EQ(d.ParaFormat().ptIndent.inLeft, 0.8);
    // 0.2 is below the hanging amount of 0.8, so the entry is lifted back to 0.8 in the format.
    d.edLeft()->SetValue(0.2);
    EXPECT_DOUBLE_EQ(d.ParaFormat().ptIndent.inLeft, 0.8) << "the left indent stays above the hanging amount";

    d.edSpecAt()->SetValue(0);
    EXPECT_TRUE(d.SpecialButton(0)->IsPressed()) << "an amount of 0 is no special indent";
    EXPECT_DOUBLE_EQ(d.ParaFormat().ptIndent.inFirst, 0);
    EXPECT_EQ(d.ParaFormat().ptBullet.blPresent, 0) << "(none) removes the bullet";
    // With the hanging amount gone, the lower limit of the left indent is 0 again. The box must
    // show the corrected value as well as the format.
    d.edLeft()->SetValue(-2);
    EXPECT_DOUBLE_EQ(d.ParaFormat().ptIndent.inLeft, 0) << "a negative left indent becomes 0";
    EXPECT_DOUBLE_EQ(d.edLeft()->Value(), 0);
}

TEST_F(FormatUi, ParagraphLineSpacingIsWrittenAndReadBackPerRow)
{
    struct Case {
        const char* name;
        int row;
        double amount;
        // The low 16 bits hold the row and the high 16 bits the amount: exactly 20 points is 20 *
        // 65536 + 4 = 1310724. A multiple is stored in tenths, so 1.5 becomes 15 in the high part.
        // The first three rows have no amount.
        std::uint32_t stored;
        double shown;
    } cases[] = {
        { "single", 0, 0, 0, 0 },
        { "one and a half", 1, 0, 1, 0 },
        { "double", 2, 0, 2, 0 },
        { "at least 14 points", 3, 14, 14u << 16 | 3, 14 },
        { "exactly 20 points", 4, 20, 20u << 16 | 4, 20 },
        { "multiple 1.5", 5, 1.5, 15u << 16 | 5, 1.5 },
        // Tenths: one time reads back as one, not as ten times.
        { "multiple 1", 5, 1, 10u << 16 | 5, 1 },
        { "multiple 3", 5, 3, 30u << 16 | 5, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TParaDialog d;
        d.SetParaFormat(TParagraphItem::DefaultFormat());
        // Choosing a row writes the format at once, and the amount box appears for rows 3 to 5.
        // The row therefore comes first and the amount second.
        d.listLineSpacing()->SetItemIndex(c.row);
        EXPECT_EQ(d.edLineAt()->isHidden(), c.row < 3);
        if (c.row >= 3)
            d.edLineAt()->SetValue(c.amount);
        EXPECT_EQ(d.ParaFormat().ptLineSpacing, c.stored);
        // A second dialog that knows nothing but the stored number proves the way back. Its unit
        // reads "times" for the multiple row and "points" for the others, even where the amount is
        // hidden.
        TParaDialog again;
        again.SetParaFormat(d.ParaFormat());
        EXPECT_EQ(again.listLineSpacing()->ItemIndex(), c.row);
        if (c.row >= 3)
            EXPECT_DOUBLE_EQ(again.edLineAt()->Value(), c.shown);
        EXPECT_EQ(again.lbLineUnit()->Text(), c.row == 5 ? QStringLiteral("times") : QStringLiteral("points"));
    }
    // A whole multiple from an older document reads as it is.
    TParaFormat old = TParagraphItem::DefaultFormat();
    // Here the high part is 3 itself, where the dialog now writes 30 for the same spacing. Both
    // must read as 3, so the reader can't simply divide by ten.
    old.ptLineSpacing = 3u << 16 | 5;
    TParaDialog d;
    d.SetParaFormat(old);
    EXPECT_DOUBLE_EQ(d.edLineAt()->Value(), 3);
    // The amount of the multiple is not carried over as points: 3 times would otherwise turn into
    // exactly 3 points.
    d.listLineSpacing()->SetItemIndex(4);
    EXPECT_EQ(d.lbLineAt()->Text(), QStringLiteral("Exact:"));
    EXPECT_EQ(d.ParaFormat().ptLineSpacing, 12u << 16 | 4) << "a new row starts at 12 points";
}

TEST_F(FormatUi, ParagraphBorderPresetsAndSides)
{
    TParaDialog d;
    d.SetParaFormat(TParagraphItem::DefaultFormat());
    // Taps need laid-out widgets, so unlike most of the paragraph tests this one shows the dialog.
    ASSERT_TRUE(ShowAndActivate(&d));
    TapCentre(d.PageButton(TParaDialog::pgBorders));
    EXPECT_TRUE(d.cmdBdNone()->IsPressed());
    // Rows count from 0 and styles from 1, so row 8 is style 9.
    d.listBdStyles()->SetItemIndex(8); // style 9
    TapCentre(d.cmdBdBox());
    const TBorder& b = d.ParaFormat().ptBorder;
    // The box preset adds the mark 0x10 to each side's style: 0x10 + 9 = 0x19 for left and top.
    // Right and bottom take the style one higher, 0x10 + 10 = 0x1A.
    EXPECT_EQ(b.btLeft.beStyle, 0x19);
    EXPECT_EQ(b.btTop.beStyle, 0x19);
    EXPECT_EQ(b.btRight.beStyle, 0x1A);
    EXPECT_EQ(b.btBottom.beStyle, 0x1A);
    for (auto side : { TParaDialog::sdLeft, TParaDialog::sdTop, TParaDialog::sdRight, TParaDialog::sdBottom })
        EXPECT_TRUE(d.SideButton(side)->IsPressed());
    EXPECT_FALSE(d.cmdBdNone()->IsPressed());

    TapCentre(d.cmdBdBox());
    EXPECT_EQ(d.ParaFormat().ptBorder.btLeft.beStyle, 9) << "released, the marks go and the styles stay";
    EXPECT_EQ(d.ParaFormat().ptBorder.btBottom.beStyle, 10);
    EXPECT_TRUE(d.SideButton(TParaDialog::sdRight)->IsPressed());

    // A press in the middle of the sketch chooses no side; one near the left edge the left side.
    QWidget* sketch = d.bdPreview();
    Tap(sketch, QPointF(sketch->width() / 2.0, sketch->height() / 2.0));
    EXPECT_EQ(d.BorderSelecting(), TParaDialog::sdNone);
    EXPECT_TRUE(d.SideIndicator(0)->isHidden());
    // The point is 27 pixels in from the left and half way down, so the left side is near while
    // top and bottom are far.
    Tap(sketch, QPointF(4 + 20 + 3, sketch->height() / 2.0));
    EXPECT_EQ(d.BorderSelecting(), TParaDialog::sdLeft);
    EXPECT_FALSE(d.SideIndicator(0)->isHidden());
    d.listBdStyles()->SetItemIndex(2);
    EXPECT_EQ(d.ParaFormat().ptBorder.btLeft.beStyle, 3) << "a style row sets the chosen side";

    // The Top button is still pressed from the box preset, so this tap releases it.
    TapCentre(d.SideButton(TParaDialog::sdTop));
    EXPECT_EQ(d.ParaFormat().ptBorder.btTop.beStyle, 0) << "a released side has no line";
    TapCentre(d.cmdBdNone());
    EXPECT_EQ(d.ParaFormat().ptBorder.btLeft.beStyle, 0);
    EXPECT_FALSE(d.SideButton(TParaDialog::sdRight)->IsPressed());

    // Loading: a shadow mark presses Shadow; the style row comes from the first side with a line.
    TParaFormat f = TParagraphItem::DefaultFormat();
    // The mark and the style share one number, and loading has to separate them: the mark presses
    // Shadow, the remaining 4 chooses row 3. Top is the one side with a line, so the style and the
    // distance of 6 must come from there.
    f.ptBorder.btTop.beStyle = BorderShadowMark | 4;
    f.ptBorder.btTop.beSpace = 6;
    TParaDialog loaded;
    loaded.SetParaFormat(f);
    EXPECT_TRUE(loaded.cmdBdShadow()->IsPressed());
    EXPECT_FALSE(loaded.cmdBdBox()->IsPressed());
    EXPECT_TRUE(loaded.SideButton(TParaDialog::sdTop)->IsPressed());
    EXPECT_FALSE(loaded.SideButton(TParaDialog::sdLeft)->IsPressed());
    EXPECT_EQ(loaded.listBdStyles()->ItemIndex(), 3);
    EXPECT_DOUBLE_EQ(loaded.edBdDistance()->Value(), 6);
}

TEST_F(FormatUi, ParagraphTabStopsAreSetClearedAndReset)
{
    TParaDialog d;
    d.SetParaFormat(TParagraphItem::DefaultFormat());
    d.edTabPos()->SetValue(1.5);
    d.TabStyleButton(2)->SetIsPressed(true);
    d.TabLeaderButton(1)->SetIsPressed(true);
    d.cmdTabSetClick();
    // Set second but with the smaller position, this stop must come first: the list is kept in
    // order of position, not of entry.
    d.edTabPos()->SetValue(0.5);
    d.cmdTabSetClick();
    // Setting a stop puts the position box back to 0, and a position of 0 adds nothing, so the
    // count stays at two.
    d.cmdTabSetClick(); // at 0: not set
    ASSERT_EQ(d.listTabs()->Count(), 2);
    EXPECT_EQ(d.listTabs()->GetItem(0), QStringLiteral("0.50"));
    EXPECT_EQ(d.listTabs()->GetItem(1), QStringLiteral("1.50"));
    // Index 1 is the stop at 1.5, the one set while style 2 and leader 1 were pressed; both must
    // have moved along with it when the stop at 0.5 went in front.
    const TTab& t = d.ParaFormat().ptTabs[1];
    EXPECT_EQ(t.tbAlign, 2);
    EXPECT_EQ(t.tbLeader, 1);

    // The position typed here matches an existing stop, yet Clear goes by the chosen row and not
    // by the box.
    d.edTabPos()->SetValue(1.5);
    d.cmdTabClearClick();
    EXPECT_EQ(d.listTabs()->Count(), 2) << "Clear without a chosen row does nothing";
    // Choosing a row loads its stop into the controls, the position as well as the style button.
    d.listTabs()->SetItemIndex(1);
    EXPECT_DOUBLE_EQ(d.edTabPos()->Value(), 1.5);
    EXPECT_TRUE(d.TabStyleButton(2)->IsPressed());
    d.cmdTabClearClick();
    ASSERT_EQ(d.listTabs()->Count(), 1);
    EXPECT_EQ(d.listTabs()->GetItem(0), QStringLiteral("0.50"));
    d.cmdTabClearAllClick();
    EXPECT_EQ(d.listTabs()->Count(), 0);
    EXPECT_EQ(SetTabCount(d.ParaFormat().ptTabs), 0);
}

TEST_F(FormatUi, ParagraphBulletsComeFromTheGlyphTable)
{
    TParaDialog d;
    // The list is filled when the dialog is built, from the folder set in SetUpTestSuite. The
    // check is fatal because the steps below choose rows by number.
    ASSERT_GE(d.listBullets()->Count(), 20) << "the glyph table's bullet rows";
    EXPECT_EQ(d.listBullets()->GetItemData(0), 1);
    TParaFormat f = TParagraphItem::DefaultFormat();
    f.ptBullet.blPresent = 1;
    f.ptBullet.blChar = 250; // beyond the glyph table
    // A stored size of 0 stands for no size given; the box shows 10 for it.
    f.ptBullet.blSize = 0;
    d.SetParaFormat(f);
    EXPECT_EQ(d.listBullets()->ItemIndex(), 0) << "a symbol not in the list chooses the first row";
    EXPECT_DOUBLE_EQ(d.edBulletSize()->Value(), 10);
    EXPECT_TRUE(d.cmdBulletRemove()->isEnabled());

    f.ptBullet.blPresent = 0;
    d.SetParaFormat(f);
    EXPECT_EQ(d.listBullets()->ItemIndex(), -1);
    EXPECT_FALSE(d.cmdBulletRemove()->isEnabled());
    // The indent is entered before the row because choosing the row is what applies the bullet.
    // Row 3 holds symbol 4, as the symbols count from 1, and the left indent rises to the 0.5
    // entered here.
    d.edBulletIndent()->SetValue(0.5);
    d.listBullets()->SetItemIndex(3);
    EXPECT_EQ(d.ParaFormat().ptBullet.blChar, 4);
    EXPECT_EQ(d.ParaFormat().ptBullet.blPresent, 1);
    EXPECT_DOUBLE_EQ(d.ParaFormat().ptIndent.inLeft, 0.5) << "the left indent makes room for the bullet";
    EXPECT_TRUE(d.SpecialButton(2)->IsPressed()) << "a hanging bullet shows as a hanging indent";
    d.cmdBulletRemoveClick();
    EXPECT_EQ(d.ParaFormat().ptBullet.blPresent, 0);
    EXPECT_FALSE(d.cmdBulletRemove()->isEnabled());
}

// Quick tools and pickers ---------------------------------------------------------------------------

TEST_F(FormatUi, QuickToolsReportTheirTasksAndClearTheDocumentWithoutASelection)
{
    TFEQuickToolFrm tools(&Host);
    std::vector<int> got;
    tools.SetOnTask([&](QObject* sender, int task) {
        EXPECT_EQ(sender, &tools);
        got.push_back(task);
    });
    tools.move(20, 20);
    tools.show();
    EXPECT_FALSE(tools.IsSelectingMode());
    // The frame takes the size of the panel it shows, and changes it when ShowSelected brings up
    // the other panel.
    EXPECT_EQ(tools.size(), tools.ToolNormal()->size());
    for (int i = 0; i < 10; ++i)
        TapCentre(tools.NormalButton(i));
    // The codes come in button order. The two panels differ in the buttons 0, 1 and 5: 13, 15 and
    // 144 here against 12, 13 and 14 when selecting.
    EXPECT_EQ(got, std::vector<int>({ 13, 15, 2, 3, 5, 144, 24, 25, 26, 27 }));

    got.clear();
    tools.ShowSelected();
    EXPECT_TRUE(tools.IsSelectingMode());
    EXPECT_EQ(tools.size(), tools.ToolSelected()->size());
    for (int i = 0; i < 10; ++i)
        TapCentre(tools.SelectedButton(i));
    EXPECT_EQ(got, std::vector<int>({ 12, 13, 2, 3, 5, 14, 24, 25, 26, 27 }));

    EXPECT_EQ(tools.ToolSelected()->CalloutPosition(), TCalloutPosition::Bottom);
    // True turns the callout's pointer from the bottom to the top edge, so the buttons have to
    // shift down to leave it room.
    tools.SetToolPosition(true);
    EXPECT_EQ(tools.ToolSelected()->CalloutPosition(), TCalloutPosition::Top);
    EXPECT_GT(tools.Layout1()->y(), 0) << "the buttons move below the pointer";
}

TEST_F(FormatUi, FastPickersListTheFormatsAndApplyOnADoubleClick)
{
    auto doc = SampleDocument();
    TFastFontFrm fonts(&Host);
    TFastParaFrm paras(&Host);
    for (TFastFormatFrm* picker : { static_cast<TFastFormatFrm*>(&fonts), static_cast<TFastFormatFrm*>(&paras) }) {
        SCOPED_TRACE(picker->objectName().toStdString());
        int applied = 0;
        int chosen = -2;
        // The choice is read inside the callback, at the moment of applying. The start value of -2
        // tells a callback that didn't run from one that found no row chosen, which is -1.
        picker->SetOnApply([&](QObject*) {
            ++applied;
            chosen = picker->SelFormat();
        });
        picker->UpdateFromDoc(*doc);
        picker->show();
        EXPECT_EQ(picker->ListFormats()->Count(), picker == &fonts ? 4 : 3);
        EXPECT_EQ(picker->SelFormat(), -1);
        EXPECT_TRUE(picker->lbDesc()->Text().isEmpty());
        TClock::Advance(1000);
        // The click goes to the native window, so the point is mapted into window coordinates. It
        // lies 3 pixels above the list's bottom edge, below the last row; on a row it would choose
        // that row. The picker still raises its event, so a receiver must check for -1.
        QTest::mouseDClick(picker->window()->windowHandle(), Qt::LeftButton, {},
            picker->ListFormats()->mapTo(picker->window(), QPoint(5, picker->ListFormats()->height() - 3)));
        EXPECT_EQ(applied, 1);
        EXPECT_EQ(chosen, -1) << "with no row chosen nothing is to be applied";
        TapRow(picker->ListFormats(), 1);
        EXPECT_EQ(picker->SelFormat(), 1);
        EXPECT_FALSE(picker->lbDesc()->Text().isEmpty());
        // Even with an unchanged document a refresh drops the choice, so a caller has to read
        // SelFormat before updating.
        picker->UpdateFromDoc(*doc);
        EXPECT_EQ(picker->SelFormat(), -1);
        EXPECT_TRUE(picker->lbDesc()->Text().isEmpty()) << "refreshed, the description is empty again";
        // Both pickers are children of the same host, so the first is hidden before the second is
        // shown and clicked.
        picker->hide();
    }
    // Character rows are as high as their format's line.
    TFastFontFrm tall(&Host);
    tall.UpdateFromDoc(*doc);
    // Row 1 is the 20 point format and row 3 the 10 point one, so the rows must differ in height.
    EXPECT_GT(tall.ListFormats()->GetItemRect(1).height(), tall.ListFormats()->GetItemRect(3).height());
}
