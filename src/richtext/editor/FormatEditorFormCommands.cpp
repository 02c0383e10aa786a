/*
 * Wires the editor form's toolbar, colour and border boxes, ruler, search bars and file dialogs to
 * the editor in FDocument. Commands go one way: a control's handler opens or closes a tool panel
 * and calls the editor. State comes back through OnUpdateState into EditorStateUpdated, which sets
 * pressed and enabled flags and the ruler; the bullet and border handlers later read those pressed
 * flags to decide what to do. File dialogs and quick pickers do their work in callbacks, so the
 * methods that open them hand back or show a window rather than a result.
 */
#include "richtext/editor/FormatEditorForm.h"

#include "controls/AdvPanel.h"
#include "controls/DFComboBox.h"
#include "controls/DexButton.h"
#include "controls/OrvComboColorBox.h"
#include "controls/DibEdit.h"
#include "controls/OrvListControl.h"
#include "controls/OrvListModel.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/Popup.h"
#include "richtext/editor/FastFormatFrm.h"
#include "richtext/editor/FindFrm.h"
#include "richtext/editor/FormatEditor.h"
#include "richtext/editor/Ruler.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/LinePainter.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>

namespace {

// Object kinds the insert buttons ask for.
constexpr int kInsertImage = 2;
constexpr int kInsertSound = 4;
constexpr int kInsertCaption = 7;
constexpr int kInsertDrawing = 8;
constexpr int kInsertTextbox = 10;
constexpr int kInsertEquation = 12;

// An edge matches the chosen style alone or with the box mark.
bool EdgeMatches(const TBorderEdge& edge, int style, std::uint32_t color)
{
    // The colour has to match too, so an edge of the right style in another colour counts as no
    // match and leaves its button up.
    return (edge.beStyle == style || edge.beStyle == (style | BorderBoxMark)) && edge.beColor == color;
}

// The open or save dialog for documents or templates, with its title, filter and default suffix.
QFileDialog* MakeFileDialog(QWidget* parent, bool tpl, bool save)
{
    const QString kind = tpl ? QStringLiteral("Template") : QStringLiteral("Document");
    auto* dialog = new QFileDialog(parent, (save ? QStringLiteral("Save ") : QStringLiteral("Load ")) + kind, QString(),
        tpl ? QStringLiteral("Template files (*.itf)") : QStringLiteral("Document files (*.etf)"));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Loading needs a file that is already there, while a save may name a new one.
    if (!save)
        dialog->setFileMode(QFileDialog::ExistingFile);
    // Qt adds this suffix to a name typed without one, so "letter" becomes "letter.etf" for a
    // document.
    dialog->setDefaultSuffix(tpl ? QStringLiteral("itf") : QStringLiteral("etf"));
    return dialog;
}

} // namespace

void TFormatEditorForm::ConnectEditor()
{
    FDocument->OnMouseDown = [this](TControl*, Qt::MouseButton, TShiftState, float, float) { CloseToolPanels(); };
    // The form occupies the editor's only OnUpdateState slot and passes the event on after the
    // toolbar is up to date. Assigning another handler straight to the editor would cut off
    // EditorStateUpdated.
    FDocument->OnUpdateState = [this](QObject*, TEditorState* State) {
        EditorStateUpdated(*State);
        if (FOnUpdateState)
            FOnUpdateState(this, State);
    };
    // The ruler and the editor feed each other: a drag on the ruler becomes a paragraph command
    // here, and EditorStateUpdated writes the paragraph's indent and tabs back.
    FRuler->OnIndentChange = [this](QObject*) { FDocument->ApplyIndent(FRuler->Indent()); };
    FRuler->OnTabChange = [this](QObject*) { FDocument->ApplyTab(FRuler->Tabs()); };
}

void TFormatEditorForm::ConnectCommands()
{
    const auto on = [](TDexButton* button, std::function<void()> action) {
        button->OnClick = [action = std::move(action)](TControl*) { action(); };
    };
    TFormatEditor* doc = FDocument;

    on(cmdFile, [this] { ShowToolPanel(toolFile); });
    on(cmdEdit, [this, doc] {
        // Read from the engine at the moment of the click, so the panel opens with Copy matching
        // the current selection.
        cmdCopy->setEnabled(doc->Engine().eiSelecting());
        ShowToolPanel(toolEdit);
    });
    on(cmdFont, [this] {
        // With dtUseTemplate the user picks a whole format already in the document's table instead
        // of changing single attributes, so the picker replaces the font panel.
        if (FDocumentType == dtUseTemplate) {
            CloseToolPanels();
            OpenQuickPicker(true);
        } else {
            ShowToolPanel(toolFont);
        }
    });
    on(cmdPara, [this, doc] {
        CloseToolPanels();
        if (FDocumentType == dtUseTemplate)
            OpenQuickPicker(false);
        else
            doc->FormatPara();
    });
    on(cmdAlignment, [this] { ShowToolPanel(toolAligns); });
    // The pressed state decides between adding and removing: pressed gives the paragraphs a
    // bullet, released takes it away.
    on(cmdBullet, [this, doc] { doc->ApplyBulletFast(cmdBullet->IsPressed()); });
    cbShading->OnChange = [doc](TOrvComboColorBox* box) { doc->ApplyShading(AlphaColorToRGB(box->Color())); };
    cbShading->OnClick = [this](TControl*) { CloseToolPanels(); };
    on(cmdBorders, [this] { ShowToolPanel(toolBorder); });
    on(cmdModifyFormat, [doc] { doc->ModifyFormat(); });
    // The same button serves two panels, chosen on each click by whether an object is selected at
    // that moment.
    on(cmdObjects, [this, doc] { ShowToolPanel(doc->GetSelectedObject() ? toolModifyObj : toolObjects); });

    on(cmdNew, [doc] { doc->NewDocument(); });
    on(cmdOpen, [this] { OpenDocumentDialog(); });
    on(cmdSave, [this] {
        if (FOnSave)
            FOnSave(this);
    });
    // A host's FOnSaveAs handler takes the place of the form's own save dialog, which opens only
    // when no handler is set.
    on(cmdSaveAs, [this] {
        if (FOnSaveAs)
            FOnSaveAs(this);
        else
            SaveDocumentDialog();
    });

    // A bar opens below the toolbar's panels: the edit panel that opened it slides away, or it
    // would cover the bar's boxes and buttons.
    on(cmdReplace, [this] {
        CloseToolPanels();
        // Only one of the two bars is shown. The other is hidden before LayoutDocumentArea, so the
        // layout sees the final visibility, and the focus moves last so that typing lands in the
        // search box.
        FFinder->hide();
        FReplacer->show();
        LayoutDocumentArea();
        FReplacer->edText()->setFocus(Qt::OtherFocusReason);
    });
    on(cmdFind, [this] {
        CloseToolPanels();
        FReplacer->hide();
        FFinder->show();
        LayoutDocumentArea();
        FFinder->edText()->setFocus(Qt::OtherFocusReason);
    });
    on(cmdSelectAll, [doc] { doc->SelectAll(); });
    on(cmdClear, [doc] { doc->DeleteBlock(); });
    on(cmdPaste, [doc] { doc->EditPaste(); });
    on(cmdCopy, [doc] { doc->EditCopy(); });

    cbFontColor->OnChange = [doc](TOrvComboColorBox* box) { doc->ApplyFontColor(AlphaColorToRGB(box->Color())); };
    // Subscript and superscript share one field, ftScript, so setting one removes the other. The
    // partner button is let up here to match.
    on(cmdSubscript, [this, doc] {
        doc->ToggleStyle(6);
        cmdSuperscript->SetIsPressed(false);
    });
    on(cmdSuperscript, [this, doc] {
        doc->ToggleStyle(5);
        cmdSubscript->SetIsPressed(false);
    });
    // The numbers are style codes shared with StyleIsSet and SetStyle. ToggleStyle decides from
    // the text's or typing format, not from the button's pressed state.
    on(cmdUnderline, [doc] { doc->ToggleStyle(2); });
    on(cmdItalic, [doc] { doc->ToggleStyle(1); });
    on(cmdBold, [doc] { doc->ToggleStyle(0); });
    on(cmdFontFormat, [this, doc] {
        CloseToolPanels();
        doc->FormatFont();
    });

    // These codes follow the order of the aligns array in EditorStateUpdated; changing one without
    // the other would light the wrong button.
    on(cmdJustify, [doc] { doc->SetAlignment(3); });
    on(cmdRight, [doc] { doc->SetAlignment(2); });
    on(cmdCenter, [doc] { doc->SetAlignment(1); });
    on(cmdLeft, [doc] { doc->SetAlignment(0); });

    // The button is captured by value because BorderClicked tells the commands apart by comparing
    // pointers.
    for (TDexButton* b : { cmdBdNone, cmdBox, cmdBdRight, cmdBdLeft, cmdBdBottom, cmdBdTop })
        on(b, [this, b] { BorderClicked(b); });
    cbBdStyles->SetOnDrawItem([this](QObject*, TDibCanvas& canvas, int index, TOrvListItem* item, bool selected) {
        QRectF r;
        if (cbBdStyles->IsComboboxCanvas(&canvas)) {
            // The closed box gets a sample from x 4 to 20 short of its right edge: a width of 120
            // gives 4 to 100.
            r = QRectF(4, 0, cbBdStyles->Width() - 24, cbBdStyles->Height());
        } else {
            TOrvListModel& model = *cbBdStyles->ListBox()->ListModel();
            // A list row is highlighted over its full width first; only then is the rectangle
            // narrowed by 6 on each side for the sample.
            r = QRectF(item->x, item->y, model.ItemWidth(), item->Height);
            if (selected)
                canvas.FillRect(r, model.HighlightBarColor(), 1.0f);
            r.adjust(6, 0, -6, 0);
        }
        QPainter& painter = *canvas.Canvas();
        // Save and restore keep the black pen from leaking into whatever the canvas draws next.
        painter.save();
        painter.setPen(Qt::black);
        DrawBorderStyleSample(painter, index, r, canvas.ScaleFactor());
        painter.restore();
    });

    const std::pair<TDexButton*, int> inserts[] = { { cmdEquation, kInsertEquation }, { cmdCaption, kInsertCaption },
        { cmdTextbox, kInsertTextbox }, { cmdDrawing, kInsertDrawing }, { cmdSound, kInsertSound },
        { cmdImage, kInsertImage } };
    // The init-capture copies kind out of the structured binding, which a lambda cannot capture by
    // plain name before C++20. The copy also outlives the local array.
    for (const auto& [button, kind] : inserts)
        on(button, [this, doc, kind = kind] {
            CloseToolPanels();
            doc->InsertObjectOf(kind);
        });
    on(cmdDelete, [doc] { doc->DeleteSelectedObject(); });
    // The selected object is looked up on each click, not when the handlers are wired, so these
    // act on whatever is selected then.
    on(cmdDown, [doc] { doc->MoveObjDown(doc->GetSelectedObject()); });
    on(cmdUp, [doc] { doc->MoveObjUp(doc->GetSelectedObject()); });
    on(cmdToBack, [doc] { doc->SendObjToBack(doc->GetSelectedObject()); });
    on(cmdToFront, [doc] { doc->BringObjTofront(doc->GetSelectedObject()); });
    on(cmdModifyObj, [doc] { doc->ModifySelectedObject(); });
}

// List rows count from 0 and line styles from 1. Row 0 gives style 1, and rows 8 and 9 give 9 and
// 10, the shadowed boxes of ModifyBorder.
int TFormatEditorForm::ChosenLineStyle() const { return cbBdStyles->ItemIndex() + 1; }

void TFormatEditorForm::BorderClicked(TDexButton* Button)
{
    // Command 0 removes the whole border, which is what cmdBdNone gets by matching none of the
    // tests below.
    int command = 0;
    if (Button == cmdBdTop)
        command = 3;
    else if (Button == cmdBdBottom)
        command = 4;
    else if (Button == cmdBdLeft)
        command = 1;
    else if (Button == cmdBdRight)
        command = 2;
    else if (Button == cmdBox)
        command = 5;
    // Only the four single edges toggle. The box button draws its border whatever its pressed
    // state, and command 0 ignores the style.
    const bool edge = command >= 1 && command <= 4;
    // An edge button just let up takes its edge away.
    const int style = edge && !Button->IsPressed() ? 0 : ChosenLineStyle();
    // For example, letting up cmdBdTop sends command 3 with style 0, which blanks the top edge and
    // leaves the other three.
    FDocument->ModifyBorder(command, style, AlphaColorToRGB(cbBdColor->Color()));
}

// Runs on each state report from the editor, both from caret moves it reports and from
// ReportFormatState after a command, and changes only the controls, not the document.
void TFormatEditorForm::EditorStateUpdated(TEditorState& State)
{
    const TCharFormat& f = State.stateCharFormat;
    cmdBold->SetIsPressed((f.ftAttr & 1) != 0);
    cmdItalic->SetIsPressed((f.ftAttr & 2) != 0);
    cmdUnderline->SetIsPressed(f.ftUnderline != 0);
    cmdSuperscript->SetIsPressed(f.ftScript > 0);
    cmdSubscript->SetIsPressed(f.ftScript < 0);
    TDexButton* aligns[] = { cmdLeft, cmdCenter, cmdRight, cmdJustify };
    // The value indexes a four-entry array, so anything above 3 is brought down to 3, justified.
    FCurrentAlignment = std::min<int>(State.stateAlignment, 3);
    aligns[FCurrentAlignment]->SetIsPressed(true);
    cmdAlignment->update();

    const TParaFormat& p = State.stateParaFormat;
    cmdBullet->SetIsPressed(p.ptBullet.blPresent != 0);
    // An edge button answers whether its edge has the style and colour now chosen in the boxes,
    // not whether an edge exists. A top edge of style 3 leaves cmdBdTop up while style 1 is
    // chosen.
    const int style = ChosenLineStyle();
    const std::uint32_t color = AlphaColorToRGB(cbBdColor->Color());
    const std::pair<TDexButton*, const TBorderEdge*> edges[] = { { cmdBdTop, &p.ptBorder.btTop },
        { cmdBdBottom, &p.ptBorder.btBottom }, { cmdBdLeft, &p.ptBorder.btLeft }, { cmdBdRight, &p.ptBorder.btRight } };
    bool any = false;
    for (const auto& [button, edge] : edges) {
        const bool on = EdgeMatches(*edge, style, color);
        button->SetIsPressed(on);
        any = any || on;
    }
    // Becomes 1 as soon as one edge matches, and is set before the button is asked to repaint.
    FCurrentBoderStyle = any ? 1 : 0;
    cmdBorders->update();
    FRuler->SetIndent(p.ptIndent);
    FRuler->SetTabs(p.ptTabs);
    cmdCopy->setEnabled(State.stateSelecting);
    cmdPaste->setEnabled(State.statePastable);
}

QFileDialog* TFormatEditorForm::OpenDocumentDialog()
{
    // Fixed when the dialog opens, so the chosen file is loaded as the kind whose filter the user
    // saw.
    const bool tpl = FDocumentType == dtTemplate;
    QFileDialog* dialog = MakeFileDialog(this, tpl, false);
    OpenModal(dialog, [this, dialog, tpl](int result) {
        if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return;
        const QString file = dialog->selectedFiles().constFirst();
        // What does not load leaves the document as it was.
        if (tpl) {
            FDocument->LoadTemplate(file);
            return;
        }
        // The editor has said why where the user must hear it; its reason is for the tools.
        (void)FDocument->LoadDocument(file);
    });
    return dialog;
}

// Both kinds are written by the same SaveDocument call; the document type only changes the
// dialog's title, filter and suffix.
QFileDialog* TFormatEditorForm::SaveDocumentDialog()
{
    QFileDialog* dialog = MakeFileDialog(this, FDocumentType == dtTemplate, true);
    OpenModal(dialog, [this, dialog](int result) {
        if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return;
        const QString file = dialog->selectedFiles().constFirst();
        const Result<void> saved = FDocument->SaveDocument(file);
        if (saved)
            return;
        // The user chose where to save: a failed save must not pass for a saved one.
        auto* box = new QMessageBox(QMessageBox::Warning, QString(),
            QStringLiteral("The document could not be saved to %1.\n%2")
                .arg(QDir::toNativeSeparators(file), saved.error().Text),
            QMessageBox::Ok, this);
        // The message needs no answer, so it is opened without a result handler.
        OpenModal(box, nullptr);
    });
    return dialog;
}

void TFormatEditorForm::OpenQuickPicker(bool Font)
{
    // A reference to the member pointer, so the popup created below is stored in the form and
    // reused the next time.
    TPopup*& popup = Font ? FFontPopup : FParaPopup;
    TFastFormatFrm* frame = nullptr;
    if (!popup) {
        popup = new TPopup(this);
        if (Font) {
            FFontPreview = new TFastFontFrm(popup);
            frame = FFontPreview;
        } else {
            FParaPreview = new TFastParaFrm(popup);
            frame = FParaPreview;
        }
        // Attached once, when the popup is built. It closes the popup before applying the format,
        // and a negative id means nothing was chosen.
        frame->SetOnApply([this, Font, frame](QObject*) {
            TPopup* open = Font ? FFontPopup : FParaPopup;
            open->ClosePopup();
            const int id = frame->SelFormat();
            if (id < 0)
                return;
            if (Font)
                FDocument->ApplyFontFast(id);
            else
                FDocument->ApplyParaFast(id);
        });
    }
    frame = Font ? static_cast<TFastFormatFrm*>(FFontPreview) : static_cast<TFastFormatFrm*>(FParaPreview);
    // The frame is reused, so its list is rebuilt from the document's present formats on each
    // opening.
    frame->UpdateFromDoc(FDocument->Engine());
    const int w = TFastFormatFrm::PopupWidth;
    const int h = int(Height());
    popup->resize(w, h);
    frame->setGeometry(0, 0, w, h);
    // Beside the button, on the side away from the toolbar.
    const TDexButton* button = Font ? cmdFont : cmdPara;
    // The button's position is relative to the toolbar; adding the toolbar's own gives form
    // coordinates.
    const QPointF at = toolbarMain->Position() + button->Position();
    QPointF local;
    switch (FAlignStyle) {
    case etaRight:
        // With the toolbar at x 700 and a popup 200 wide, the popup starts at 500 and ends against
        // the toolbar's left edge.
        local = QPointF(toolbarMain->Position().x() - w, 0);
        break;
    case etaLeft:
        local = QPointF(toolbarMain->BoundsRect().right(), 0);
        break;
    case etaBottom:
        local = QPointF(at.x(), toolbarMain->Position().y() - h);
        break;
    case etaTop:
        local = QPointF(at.x(), toolbarMain->BoundsRect().bottom());
        break;
    }
    // The move follows Popup so that the position worked out here is the one that stands,
    // converted from form to screen coordinates.
    popup->Popup();
    popup->move(mapToGlobal(local.toPoint()));
}

namespace {

// The form keeps the handler and hands it to the editor.
template <typename T>
void Hand(T& mine, T& editors, T value)
{
    // Copied first and moved second; the other way round the form would keep an emptied handler.
    mine = value;
    editors = std::move(value);
}

} // namespace

// This setter and those below replace the form's and the editor's copy together, and the editor
// then calls the host directly without passing through the form.
void TFormatEditorForm::SetOnChanged(TNotify Value) { Hand(FOnChanged, FDocument->OnChanged, std::move(Value)); }

void TFormatEditorForm::SetOnFormatChanged(TNotify Value)
{
    Hand(FOnFormatChanged, FDocument->OnFormatChanged, std::move(Value));
}

void TFormatEditorForm::SetOnHyperLink(TEditorHyperLinkEvent Value)
{
    Hand(FOnHyperLink, FDocument->OnHyperLink, std::move(Value));
}

void TFormatEditorForm::SetOnCommentClick(TEditorCommentEvent Value)
{
    Hand(FOnCommentClick, FDocument->OnCommentClick, std::move(Value));
}

void TFormatEditorForm::SetOnBreakChar(TEditorBreakCharEvent Value)
{
    Hand(FOnBreakChar, FDocument->OnBreakChar, std::move(Value));
}

void TFormatEditorForm::SetOnTextClick(TNotify Value) { Hand(FOnDocClick, FDocument->OnTextClick, std::move(Value)); }
