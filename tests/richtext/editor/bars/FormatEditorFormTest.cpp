// The editor form on screen: the toolbar on each side with its panels sliding out beside it, a
// second click closing a panel, the file commands and dialogs, the template mode's quick pickers,
// the find and replace bars, and the editor's state shown on the buttons and the ruler.
#include "richtext/editor/FormatEditorForm.h"

#include "EditorTestSupport.h"
#include "UiTestSupport.h"
#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/OrvComboColorBox.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Popup.h"
#include "richtext/editor/FastFormatFrm.h"
#include "richtext/editor/FindFrm.h"
#include "richtext/editor/FormatEditor.h"
#include "richtext/editor/Ruler.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/ParagraphItem.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <climits>
#include <vector>

#include <gtest/gtest.h>

namespace {

class FormOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        TClock::UseManualTime();
        Form = std::make_unique<TFormatEditorForm>();
        // The positions expected in the tests follow from this size. With a toolbar 48 wide on the
        // right, for example, the document area ends at 480 - 48 = 432.
        Form->SetBounds(0, 0, 480, 520);
        ASSERT_TRUE(ShowAndActivate(Form.get()));
    }
    void TearDown() override
    {
        // Any dialog a test left open is rejected and flushed before the form goes, so none
        // carries over into the next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                dialog->reject();
        editor_test::FlushDeletes();
        Form.reset();
        TClock::UseRealTime();
    }
    // A click on a toolbar or panel button, then the slide's time.
    void Click(TControl* button)
    {
        editor_test::TapCentre(button);
        TClock::Advance(1000);
    }
    // The widget must be a descendant of the form, as mapTo() requires. QRectF is used on purpose:
    // its right() is left plus width, while QRect's is one less, so two touching widgets have
    // equal edges here.
    QRectF InForm(const QWidget* w) const { return QRectF(w->mapTo(Form.get(), QPoint(0, 0)), QSizeF(w->size())); }
    QImage Shot(const QString& name)
    {
        const QImage image = Form->grab().toImage();
        SaveShot(image, name);
        return image;
    }

    std::unique_ptr<TFormatEditorForm> Form;
};

// One form goes through all four sides, so each pass has to close its panel again before the
// toolbar moves.
TEST_F(FormOnScreen, EachToolbarSideOpensItsPanelsBesideIt)
{
    struct Case {
        const char* name;
        TEditorToolbarAlign align;
    };
    for (const Case c : { Case { "right", etaRight }, Case { "bottom", etaBottom }, Case { "top", etaTop },
             Case { "left", etaLeft } }) {
        SCOPED_TRACE(c.name);
        Form->SetToolbarAlign(c.align);
        const QRectF bar = InForm(Form->toolbarMain);
        // Along a vertical toolbar the length is the form's height, 520; along a horizontal one it
        // is the width, 480. The checks below swap their axes by this flag.
        const bool vertical = c.align == etaRight || c.align == etaLeft;
        EXPECT_EQ(vertical ? bar.width() : bar.height(), 48);
        EXPECT_EQ(vertical ? bar.height() : bar.width(), vertical ? 520 : 480);
        switch (c.align) {
        case etaRight: EXPECT_EQ(bar.left(), 480 - 48); break;
        case etaBottom: EXPECT_EQ(bar.top(), 520 - 48); break;
        // Left and top share this case, as both toolbars start at the form's corner.
        default: EXPECT_EQ(bar.topLeft(), QPointF(0, 0)); break;
        }
        // The buttons run along the toolbar 44 apart from 2.
        const QRectF edit = InForm(Form->cmdEdit);
        // Edit is the second button, so it starts one step after the first: 2 + 44 = 46.
        EXPECT_EQ(vertical ? edit.top() : edit.left(), 2 + 44);

        Click(Form->cmdEdit);
        ASSERT_TRUE(Form->toolEdit->isVisible());
        const QRectF panel = InForm(Form->toolEdit);
        // The panel touches the toolbar's inner edge. On the right, for instance, the panel's
        // right side lies at 432, where the toolbar begins.
        switch (c.align) {
        case etaRight: EXPECT_EQ(panel.right(), bar.left()); break;
        case etaLeft: EXPECT_EQ(panel.left(), bar.right()); break;
        case etaBottom: EXPECT_EQ(panel.bottom(), bar.top()); break;
        case etaTop: EXPECT_EQ(panel.top(), bar.bottom()); break;
        }
        // Lined up with its button across the toolbar.
        EXPECT_EQ(vertical ? panel.top() : panel.left(), vertical ? edit.top() : edit.left());
        Shot(QStringLiteral("form-edit-panel-%1").arg(QLatin1String(c.name)));
        Click(Form->cmdEdit);
        EXPECT_FALSE(Form->toolEdit->isVisible());
    }
}

TEST_F(FormOnScreen, ASecondClickClosesAndAnotherButtonSwapsPanels)
{
    Click(Form->cmdFile);
    EXPECT_TRUE(Form->IsPanelOpen(Form->toolFile));
    // A single click does both jobs, sliding the file panel out and the alignment panel in; the
    // second that Click() adds to the clock covers both slides.
    Click(Form->cmdAlignment);
    EXPECT_FALSE(Form->toolFile->isVisible()) << "the open panel slid back out";
    EXPECT_TRUE(Form->toolAligns->isVisible());
    Click(Form->cmdAlignment);
    EXPECT_FALSE(Form->toolAligns->isVisible());
    EXPECT_FALSE(Form->IsPanelOpen(Form->toolAligns));
}

TEST_F(FormOnScreen, ResizingHidesThePanelsAtOnce)
{
    Click(Form->cmdBorders);
    ASSERT_TRUE(Form->toolBorder->isVisible());
    // The clock is not advanced after this call, so a panel that slid away would still be visible.
    // It has to be hidden directly.
    Form->SetBounds(0, 0, 500, 520);
    EXPECT_FALSE(Form->toolBorder->isVisible());
    // The toolbar keeps its width and follows the new right edge: 500 - 48 = 452.
    EXPECT_EQ(InForm(Form->toolbarMain).left(), 500 - 48);
}

TEST_F(FormOnScreen, SaveWithoutHandlerDoesNothingAndSaveAsOpensTheDialog)
{
    Click(Form->cmdFile);
    Click(Form->cmdSave);
    EXPECT_EQ(editor_test::OpenWindow<QFileDialog>(), nullptr);
    int saves = 0;
    // The sender is the form and not the button that was clicked, so an owner can tell its forms
    // apart.
    Form->SetOnSave([&](QObject* sender) {
        ++saves;
        EXPECT_EQ(sender, Form.get());
    });
    Click(Form->cmdSave);
    EXPECT_EQ(saves, 1);

    // With no handler set, Save As falls back to the form's own dialog, whereas Save does nothing.
    Click(Form->cmdSaveAs);
    auto* dialog = editor_test::OpenWindow<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Save Document");
    EXPECT_EQ(dialog->nameFilters(), QStringList { u"Document files (*.etf)"_qs });
    EXPECT_EQ(dialog->defaultSuffix(), u"etf");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    // The dialog has to be gone before the second part, which expects to find none open.
    dialog->reject();
    editor_test::FlushDeletes();

    int saveAs = 0;
    // Once a handler is set it takes the place of the dialog: the same click now calls it and
    // opens nothing.
    Form->SetOnSaveAs([&](QObject*) { ++saveAs; });
    Click(Form->cmdSaveAs);
    EXPECT_EQ(saveAs, 1);
    EXPECT_EQ(editor_test::OpenWindow<QFileDialog>(), nullptr);
}

TEST_F(FormOnScreen, FileDialogsFollowTheDocumentType)
{
    struct Case {
        TEditorDocumentType type;
        const char* open;
        const char* save;
        const char* filter;
        const char* suffix;
    };
    // A document based on a template uses the same captions and extension as a normal one; only
    // editing the template itself changes them.
    for (const Case c : { Case { dtNormal, "Load Document", "Save Document", "Document files (*.etf)", "etf" },
             Case { dtUseTemplate, "Load Document", "Save Document", "Document files (*.etf)", "etf" },
             Case { dtTemplate, "Load Template", "Save Template", "Template files (*.itf)", "itf" } }) {
        SCOPED_TRACE(c.open);
        Form->SetDocumentType(c.type);
        for (QFileDialog* dialog : { Form->OpenDocumentDialog(), Form->SaveDocumentDialog() }) {
            // Both dialogs go through the same checks, and the accept mode tells which caption
            // belongs to the one at hand.
            const bool open = dialog->acceptMode() == QFileDialog::AcceptOpen;
            EXPECT_EQ(dialog->windowTitle(), QLatin1String(open ? c.open : c.save));
            EXPECT_EQ(dialog->nameFilters(), QStringList { QLatin1String(c.filter) });
            EXPECT_EQ(dialog->defaultSuffix(), QLatin1String(c.suffix));
            dialog->reject();
        }
        // Closed dialogs are cleared away before the type changes, so the next pass does not meet
        // one set up for the previous type.
        editor_test::FlushDeletes();
    }
}

TEST_F(FormOnScreen, TemplateDocumentsGetTheQuickPickers)
{
    Form->SetDocumentType(dtUseTemplate);
    // The list type is spelled out because the controls are of different classes and the common
    // base cannot be deduced.
    for (QWidget* w : std::initializer_list<QWidget*> { Form->cmdBullet, Form->cmdBorders, Form->cmdModifyFormat, Form->cbShading })
        EXPECT_FALSE(w->isVisible());
    // The toolbar closes up over the hidden controls.
    EXPECT_EQ(InForm(Form->cmdObjects).top(), 2 + 5 * 44);

    // The same button that opens the font panel in a normal document must leave that panel shut
    // and open the picker instead.
    Click(Form->cmdFont);
    EXPECT_FALSE(Form->toolFont->isVisible());
    ASSERT_NE(Form->FontPopup(), nullptr);
    EXPECT_TRUE(Form->FontPopup()->IsOpen());
    EXPECT_EQ(Form->FontPopup()->width(), TFastFormatFrm::PopupWidth);
    // The picker is as tall as the whole form.
    EXPECT_EQ(Form->FontPopup()->height(), 520);
    // Beside the toolbar, on the side away from it.
    EXPECT_EQ(Form->mapFromGlobal(Form->FontPopup()->pos()).x(), 480 - 48 - TFastFormatFrm::PopupWidth);
    Form->FontPopup()->ClosePopup();

    Click(Form->cmdPara);
    ASSERT_NE(Form->ParaPopup(), nullptr);
    EXPECT_TRUE(Form->ParaPopup()->IsOpen());
    Form->ParaPopup()->ClosePopup();

    // Switching back must undo both effects: the hidden controls return and the Font button opens
    // its panel again.
    Form->SetDocumentType(dtNormal);
    EXPECT_TRUE(Form->cmdBullet->isVisible());
    Click(Form->cmdFont);
    EXPECT_TRUE(Form->toolFont->isVisible());
}

TEST_F(FormOnScreen, FindAndReplaceButtonsSwapTheBars)
{
    Click(Form->cmdEdit);
    Click(Form->cmdFind);
    EXPECT_TRUE(Form->Finder()->isVisible());
    EXPECT_FALSE(Form->Replacer()->isVisible());
    EXPECT_TRUE(Form->Finder()->edText()->hasFocus());
    // The bar's lower edge and the ruler's upper edge are the same line, with no gap and no
    // overlap.
    EXPECT_EQ(InForm(Form->Ruler()).top(), InForm(Form->Finder()).bottom()) << "the bar pushes the ruler down";
    // The edit panel slides away, or it would cover the bar's boxes and buttons.
    EXPECT_FALSE(Form->IsPanelOpen(Form->toolEdit));
    EXPECT_FALSE(Form->toolEdit->isVisible());
    Shot(QStringLiteral("form-find-bar"));
    // The edit panel has to be opened again, because choosing Find closed it.
    Click(Form->cmdEdit);
    Click(Form->cmdReplace);
    EXPECT_FALSE(Form->IsPanelOpen(Form->toolEdit));
    EXPECT_FALSE(Form->Finder()->isVisible());
    EXPECT_TRUE(Form->Replacer()->isVisible());
    // The replace bar must work on the form's own document, or its commands would go nowhere.
    EXPECT_EQ(Form->Replacer()->Document(), Form->Document());
    Shot(QStringLiteral("form-replace-bar"));
    Click(Form->Replacer()->cmdClose());
    EXPECT_FALSE(Form->Replacer()->isVisible());
}

TEST_F(FormOnScreen, EditorStateShowsOnTheButtonsAndTheRuler)
{
    // The state is made up by hand and handed to the form as the editor would report it, so the
    // display is tested without editing any text.
    TEditorState state;
    // 1 is bold and 2 is italic, so both buttons light up while Underline stays off.
    state.stateCharFormat.ftAttr = 1 | 2;
    state.stateCharFormat.ftScript = -1;
    state.stateAlignment = 2;
    state.stateParaFormat.ptIndent = TIndent { 0.25, 0.5, 0.75 };
    ResetTabStops(state.stateParaFormat.ptTabs);
    AddTabStop(state.stateParaFormat.ptTabs, 1.5, 1, 0);
    // The top edge has line style 1 with the box mark added to the same byte. The form has to set
    // the mark aside when it compares styles, or the button would not show as pressed.
    state.stateParaFormat.ptBorder.btTop = TBorderEdge { std::uint8_t(1 | BorderBoxMark), 2, 0 };
    // Style 2 is not the chosen line style, so the Left button stays up.
    state.stateParaFormat.ptBorder.btLeft = TBorderEdge { 2, 2, 0 };
    // A selection enables Copy, and having nothing to paste disables Paste.
    state.stateSelecting = true;
    state.statePastable = false;
    int reported = 0;
    // The form passes the report on to its owner with itself as sender, although it received it
    // with the editor as sender.
    Form->SetOnUpdateState([&](QObject* sender, TEditorState*) {
        ++reported;
        EXPECT_EQ(sender, Form.get());
    });
    // Calls the form's handler directly; everything checked below results from this single call.
    Form->Document()->OnUpdateState(Form->Document(), &state);

    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(Form->cmdBold->IsPressed());
    EXPECT_TRUE(Form->cmdItalic->IsPressed());
    EXPECT_FALSE(Form->cmdUnderline->IsPressed());
    EXPECT_TRUE(Form->cmdSubscript->IsPressed());
    EXPECT_FALSE(Form->cmdSuperscript->IsPressed());
    EXPECT_TRUE(Form->cmdRight->IsPressed());
    EXPECT_EQ(Form->GlyphOf(Form->cmdAlignment), 27);
    EXPECT_TRUE(Form->cmdBdTop->IsPressed()) << "style 1 with the box mark, black";
    EXPECT_FALSE(Form->cmdBdLeft->IsPressed()) << "another line style";
    // Glyph 33 stands for a paragraph with edges, whichever style they have.
    EXPECT_EQ(Form->GlyphOf(Form->cmdBorders), 33);
    EXPECT_TRUE(Form->cmdCopy->isEnabled());
    EXPECT_FALSE(Form->cmdPaste->isEnabled());
    EXPECT_EQ(Form->Ruler()->Indent(), state.stateParaFormat.ptIndent);
    EXPECT_EQ(Form->Ruler()->Tabs(), state.stateParaFormat.ptTabs);
    Click(Form->cmdFont);
    Shot(QStringLiteral("form-font-panel"));
}

TEST_F(FormOnScreen, TheBulletButtonsBulletIsAsLargeAsTheText)
{
    TFormatEditor* editor = Form->Document();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("Xanh"));
    // Taken before the bullet is added, so the difference afterwards is just the shift of the
    // text.
    const double caretX = editor->Caret().Pos().x();
    Click(Form->cmdBullet);
    TEditorProcessor& doc = *editor->EditorInfo();
    // Paragraph 0 holds only the index of its format; the format itself is looked up in the
    // paragraph list.
    const TParaFormat& f = doc.Paragraphs().GetFormatItem(doc.Paragraphs().GetParaAttr(0))->Format();
    ASSERT_TRUE(f.ptBullet.blPresent);
    // The indent is in inches, so it is multiplied by 96 for pixels: an inLeft of 0.25 would move
    // the caret by 24. One pixel is allowed for rounding.
    EXPECT_NEAR(editor->Caret().Pos().x() - caretX, f.ptIndent.inLeft * 96, 1) << "the caret moves with its text";
    const QImage image = Shot(QStringLiteral("form-bullet"));
    // The first inked columns of the line are the bullet, the next the capital X: the bullet
    // stands at least a third of the X's height, as a lesson's 12-point bullet does.
    const double dpr = image.devicePixelRatio();
    const QRectF logical = InForm(editor);
    // The image is in device pixels and the widget's place in logical ones. At a ratio of 2 a left
    // edge of 16 becomes column 32.
    const QRect area(QPointF(logical.topLeft() * dpr).toPoint(), QSizeF(logical.size() * dpr).toSize());
    // Only the first line is scanned, or ink from further down would be counted in the heights.
    const int lineBottom = area.top() + int(doc.Lines().GetItems(0)->Height() * dpr);
    // Holds the rows that ink covers, both ends included. The starting values make the first min
    // and max take the real row, and a bottom of -1 means that no ink was found.
    struct TInk {
        int top { INT_MAX }, bottom { -1 };
    };
    std::vector<TInk> runs;
    bool inRun = false;
    // Goes through the columns from left to right and joins neighbouring inked ones into runs. It
    // stops as soon as a third run begins, and by then the first two are complete.
    for (int x = area.left(); x < area.right() && runs.size() < 3; ++x) {
        TInk column;
        // A pixel darker than middle grey counts as ink. Rows are visited downwards, so the first
        // inked one stays as top and the last becomes bottom.
        for (int y = area.top(); y < lineBottom; ++y)
            if (qGray(image.pixel(x, y)) < 128)
                column = TInk { std::min(column.top, y), y };
        // An empty column ends the current run. Ink in columns 10 to 14 and again from 20 to 30
        // therefore gives two runs.
        if (column.bottom < 0) {
            inRun = false;
            continue;
        }
        if (!inRun)
            runs.push_back(column);
        inRun = true;
        // Widens the run to take in this column; for a run just begun it changes nothing.
        runs.back() = TInk { std::min(runs.back().top, column.top), std::max(runs.back().bottom, column.bottom) };
    }
    // Both the bullet and the X are needed, as runs[0] and runs[1] are read next.
    ASSERT_GE(runs.size(), 2u);
    // Both rows are included, hence the + 1: rows 5 to 8 are four pixels high.
    const int bulletHeight = runs[0].bottom - runs[0].top + 1;
    const int textHeight = runs[1].bottom - runs[1].top + 1;
    // The one-third rule in whole numbers, with no rounding: for an X 12 high the bullet needs at
    // least 4.
    EXPECT_GE(3 * bulletHeight, textHeight) << bulletHeight << " against " << textHeight;
}

TEST_F(FormOnScreen, RulerAndEditorSitInTheDocumentArea)
{
    // With the toolbar on the right, the ruler takes the remaining 432 across the top and is 40
    // high.
    EXPECT_EQ(InForm(Form->Ruler()), QRectF(0, 0, 480 - 48, 40));
    // The editor starts after a left margin of 16 and below the ruler, so it measures 416 by 480.
    EXPECT_EQ(InForm(Form->Document()), QRectF(16, 40, 480 - 48 - 16, 520 - 40));
    // The ruler's zero lies 5 to the right of the editor's left margin: 16 + 5 = 21 here, and 30 +
    // 5 = 35 once the margin is 30.
    EXPECT_EQ(Form->Ruler()->LeftSpace(), 21);
    Form->SetLeftMargin(30);
    EXPECT_EQ(Form->Ruler()->LeftSpace(), 35);
    EXPECT_EQ(InForm(Form->Document()).left(), 30);
    // Hiding the ruler gives its 40 pixels to the editor, which moves up to the top.
    Form->SetShowRuler(false);
    EXPECT_FALSE(Form->Ruler()->isVisible());
    EXPECT_EQ(InForm(Form->Document()).top(), 0);
    // Without the document tasks the File button goes, and Edit moves up into the first place at
    // 2.
    Form->SetEnableDocTasks(false);
    EXPECT_FALSE(Form->cmdFile->isVisible());
    EXPECT_EQ(InForm(Form->cmdEdit).top(), 2);
}

} // namespace

// Stands outside the unnamed namespace but in the same source file, so the fixture can still be
// used by name.
TEST_F(FormOnScreen, AFailedSaveAsSaysSo)
{
    // A folder under a plain file cannot be made, not even by root.
    QTemporaryDir dir;
    // Opened and closed just to create an empty file. The dialog is then given a path that treats
    // this file as a folder, so the save fails whatever rights the user has.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The dialog is taken from the form and not made here, so its acceptance runs the form's own
    // saving code.
    QFileDialog* dialog = Form->SaveDocumentDialog();
    dialog->selectFile(dir.filePath(QStringLiteral("plain/no-documents-here.etf")));
    // Past the dialog's own checks of the chosen folder, as a rejected write would be.
    static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    auto* box = editor_test::OpenWindow<QMessageBox>();
    ASSERT_NE(box, nullptr) << "the failure reaches the user";
    // Only a part of the text is compared, which leaves the rest of the message free to change.
    EXPECT_TRUE(box->text().contains(u"could not be saved"));
    box->reject();
    editor_test::FlushDeletes();
}
