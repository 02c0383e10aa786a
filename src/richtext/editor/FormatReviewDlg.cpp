/*
 * Shows a document's character and paragraph formats in one list and lets the user add, modify,
 * remove or merge them. ShowFormatReview builds the dialog, hands it the editor's own tables and
 * opens it; edits go straight into those tables, and the caller hears of them through numbered
 * task events. The list holds the character formats first and the paragraph formats after them, so
 * nearly every method turns a row into a table index by comparing it with CharCount. Each change
 * ends in FillList, which rebuilds the rows, the description and the button states together. The
 * font and paragraph dialogs answer through callbacks, which test the dialog and its table again
 * before touching them.
 */
#include "richtext/editor/FormatReviewDlg.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DialogLook.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "imaging/DibCanvas.h"
#include "platform/ui/ModalDialog.h"
#include "richtext/editor/FontDialog.h"
#include "richtext/editor/FormatRows.h"
#include "richtext/editor/ParaDialog.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/editor/FEPublicResources.h"

#include <QPointer>

namespace {

constexpr float kWidth = 600;
constexpr float kHeight = 640;
constexpr float kListLeft = 8;
constexpr float kListTop = 74;
constexpr float kListWidth = 400;
constexpr float kListHeight = 300;
// 8 + 400 + 12 = 420, which leaves the buttons a width of 600 - 420 - 8 = 172.
constexpr float kButtonsLeft = kListLeft + kListWidth + 12;
constexpr int kCharRowMinimum = 24;
constexpr int kParaRowHeight = 52;

} // namespace

TFEFormatDlg::TFEFormatDlg(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
              | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("FEFormatDlg"));
    setWindowTitle(QStringLiteral("REVIEW FORMATS"));
    BuildForm();
}

TFEFormatDlg::~TFEFormatDlg()
{
    // The list's handlers read the tables, which may go before the list's last repaint.
    FFonts = nullptr;
    FParas = nullptr;
}

// Creates the controls only; the list stays empty until SetFormatTables, which needs the caption,
// list and buttons made here.
void TFEFormatDlg::BuildForm()
{
    setFixedSize(int(kWidth), int(kHeight));
    TAdvPanel* strip = dialoglook::MakeFrame(this, QStringLiteral("~BREVIEW FORMATS~B"), kWidth, kHeight, &FLbCaption);

    dialoglook::MakeCaption(this, QStringLiteral("Formats:"), QRectF(kListLeft, 44, 200, 26));
    TAdvPanel* box = dialoglook::MakePanel(this, dialoglook::FieldFill,
        QRectF(kListLeft, kListTop, kListWidth, kListHeight), AllSides);
    FListFormats = new TOrvListControl(box);
    formatrows::StyleFormatList(*FListFormats);
    FListFormats->SetBounds(1, 1, kListWidth - 2, kListHeight - 2);
    FListFormats->SetAutoLineHeight(false);
    FListFormats->SetOnMeasureItem([this](QObject*, int index, TOrvListItem*, int& h) { MeasureRow(index, h); });
    FListFormats->SetOnDrawItem([this](QObject*, TDibCanvas& canvas, int index, TOrvListItem* p, bool selected) {
        DrawRow(canvas, index, p, selected);
    });
    // Covers a selection changed in the list itself; FillList makes the same two calls on its own.
    FListFormats->SetOnChanged([this](QObject*) {
        ShowDescription();
        UpdateButtons();
    });
    // A double click does not pass through the MODIFY button, so cmdModifyClick has to test
    // FCanModify itself.
    FListFormats->OnDblClick = [this](TControl*) { cmdModifyClick(); };

    const auto button = [this](const QString& text, int row, void (TFEFormatDlg::*click)()) {
        // Rows are 50 apart and buttons 42 high, so 8 stays free between them; row 4 starts at 74
        // + 200 = 274.
        TDexButton* b = dialoglook::MakeButton(this, text, QRectF(kButtonsLeft, kListTop + 50 * float(row), kWidth - kButtonsLeft - 8, 42));
        b->OnClick = [this, click](TControl*) { (this->*click)(); };
        return b;
    };
    FCmdNewFont = button(QStringLiteral("NEW CHARACTER"), 0, &TFEFormatDlg::cmdNewFontClick);
    FCmdNewPara = button(QStringLiteral("NEW PARAGRAPH"), 1, &TFEFormatDlg::cmdNewParaClick);
    FCmdModify = button(QStringLiteral("MODIFY"), 2, &TFEFormatDlg::cmdModifyClick);
    FCmdRemove = button(QStringLiteral("REMOVE"), 3, &TFEFormatDlg::cmdRemoveClick);
    FCmdCompact = button(QStringLiteral("COMPACT"), 4, &TFEFormatDlg::cmdCompactClick);

    // The heading sits at y 380 and the description at 408, which takes the height left above the
    // button strip.
    dialoglook::MakeCaption(this, QStringLiteral("Descriptions"), QRectF(kListLeft, kListTop + kListHeight + 6, 200, 26));
    // The descriptions are format text of our own making (bold headings).
    FLbDesc = dialoglook::MakeCaption(this, QString(),
        QRectF(kListLeft + 4, kListTop + kListHeight + 34, kWidth - 2 * kListLeft - 8, kHeight - kListTop - kListHeight - 34 - dialoglook::ButtonStripHeight - 4));
    FLbDesc->setObjectName(QStringLiteral("lbDesc"));
    FLbDesc->SetWordWrap(true);
    FLbDesc->SetVertTextAlign(TTextAlign::Leading);

    FCmdClose = dialoglook::MakeButton(strip, QStringLiteral("CLOSE"), QRectF(kWidth - 196, 7, 89, 44));
    FCmdApply = dialoglook::MakeButton(strip, QStringLiteral("APPLY"), QRectF(kWidth - 97, 7, 89, 44));
    FCmdClose->OnClick = [this](TControl*) { cmdCloseClick(); };
    FCmdApply->OnClick = [this](TControl*) { cmdApplyClick(); };
}

// Keeps plain pointers to the caller's tables without owning them, so they must stay alive while
// the dialog uses them. Call it after construction; it also fills the list.
void TFEFormatDlg::SetFormatTables(
    TEditorFonts* AFonts, TEditorParagraphs* AParas, TEditorDocumentType ADocType, TEditorOptions AOptions)
{
    FFonts = AFonts;
    FParas = AParas;
    FDocumentType = ADocType;
    FDocOptions = AOptions;
    const bool noModify = (AOptions & EditorOption(eoNoModify)) != 0;
    // A template's formats belong to the template, not to the document that uses it.
    FCanModify = ADocType != dtUseTemplate && !noModify;
    FLbCaption->SetText(FCanModify ? QStringLiteral("~BREVIEW FORMATS~B") : QStringLiteral("Review Formats"));
    // Apply depends on eoNoModify alone: a document that uses a template cannot edit formats here
    // but can still apply.
    FCmdApply->setEnabled(!noModify);
    FCmdRemove->setVisible(ADocType == dtNormal || ADocType == dtTemplate);
    FCmdCompact->setVisible(ADocType == dtNormal);
    FillList(0);
}

// Zero without a character table, so every row then counts as a paragraph row and FFonts is not
// read through.
int TFEFormatDlg::CharCount() const { return FFonts ? FFonts->Count() : 0; }

// Rebuilds all rows, characters before paragraphs. The row arithmetic in the other methods relies
// on this order.
void TFEFormatDlg::FillList(int Select)
{
    FListFormats->SetEnableUpdate(false);
    FListFormats->Clear();
    if (FFonts)
        for (int i = 0; i < FFonts->Count(); ++i)
            FListFormats->AddItemObject(QString::number(i), FFonts->GetFormatItem(i));
    if (FParas)
        for (int i = 0; i < FParas->Count(); ++i)
            FListFormats->AddItemObject(QString::number(i), FParas->GetFormatItem(i));
    FListFormats->SetEnableUpdate(true);
    // A row past the end falls back to the last one: 7 in a list of 5 selects 4, and an empty list
    // gives -1, no selection.
    FListFormats->SetItemIndex(Select < FListFormats->Count() ? Select : FListFormats->Count() - 1);
    ShowDescription();
    UpdateButtons();
}

// Packs the table and the index into one number: with 3 character formats, row 1 gives 1 and row 5
// gives ParagraphBase + 2. No selection gives -1.
int TFEFormatDlg::SelFormat() const
{
    const int row = FListFormats->ItemIndex();
    if (row < 0)
        return -1;
    const int chars = CharCount();
    return row < chars ? row : ParagraphBase + (row - chars);
}

void TFEFormatDlg::SetSelFormat(int Value)
{
    // Inverse of SelFormat: with 3 character formats, ParagraphBase + 2 leads back to row 5.
    FListFormats->SetItemIndex(Value >= ParagraphBase ? CharCount() + Value - ParagraphBase : Value);
}

void TFEFormatDlg::ShowDescription()
{
    const int row = FListFormats->ItemIndex();
    const int chars = CharCount();
    // Stays empty when no row is selected, which clears the label.
    QString text;
    if (row >= 0 && row < chars)
        text = FFonts->GetFormatItem(row)->EnglishDescription();
    else if (row >= chars && FParas && row - chars < FParas->Count())
        text = FParas->GetFormatItem(row - chars)->EnglishDescription();
    FLbDesc->SetText(text);
}

void TFEFormatDlg::UpdateButtons()
{
    const int row = FListFormats->ItemIndex();
    const int chars = CharCount();
    // Each table must keep at least one format, so the last character or paragraph entry cannot be
    // removed even when the other table has many.
    bool removable = false;
    if (row >= 0 && row < chars)
        removable = chars > 1;
    else if (row >= chars && FParas)
        removable = FParas->Count() > 1;
    FCmdRemove->setEnabled(removable);
    FCmdModify->setEnabled(FCanModify && row >= 0);
    // A character's format byte keeps seven bits for the index (the eighth is the mark), and the
    // paragraph table holds as many: a full table takes no new format.
    FCmdNewFont->setEnabled(FCanModify && FFonts && FFonts->Count() < TEditorFonts::MaxFormats);
    FCmdNewPara->setEnabled(FCanModify && FParas && FParas->Count() < TEditorParagraphs::MaxFormats);
}

// Without a handler the task is dropped silently; the dialog itself works on.
void TFEFormatDlg::RaiseEvent(int ATask)
{
    if (FOnEvent)
        FOnEvent(this, ATask);
}

void TFEFormatDlg::MeasureRow(int Index, int& h)
{
    const int chars = CharCount();
    // Paragraph rows have a fixed height; a character row is measured from its own format, with 24
    // as the minimum.
    int height = kParaRowHeight;
    if (Index < chars)
        height = formatrows::CharRowHeight(*FFonts->GetFormatItem(Index), kCharRowMinimum);
    // The list adds 4 to what it is given.
    h = height - 4;
}

void TFEFormatDlg::DrawRow(TDibCanvas& ACanvas, int Index, TOrvListItem* p, bool ASelected)
{
    // Spans the full item width, not just the text, so the selection mark covers the whole row.
    const QRectF row(p->x, p->y, FListFormats->ListModel()->ItemWidth(), p->Height);
    const int chars = CharCount();
    QPainter* painter = ACanvas.Canvas();
    // Picture 0 marks a character row and picture 1 a paragraph row; the numbers beside them start
    // from 0 in each table.
    TDEXImage* badges = FEPublicResources()->dexIDs;
    if (Index < chars) {
        if (painter)
            badges->Draw(*painter, float(row.left()) + 2, float(row.top()) + 2, 0, 1.0f, ACanvas.ScaleFactor());
        formatrows::DrawNumber(ACanvas, row, Index, 50, 2);
        formatrows::DrawFaceName(ACanvas, row, *FFonts->GetFormatItem(Index), 54, 1);
    } else if (FParas && Index - chars < FParas->Count()) {
        if (painter)
            badges->Draw(*painter, float(row.left()) + 2, float(row.top()) + 2, 1, 1.0f, ACanvas.ScaleFactor());
        formatrows::DrawNumberCentred(ACanvas, row, Index - chars, 40, 26);
        formatrows::DrawParagraph(ACanvas, row.adjusted(40 + 2, 2, -2, -2), *FParas->GetFormatItem(Index - chars), FWidth);
    }
    // Drawn last so that it lies over the row's content.
    if (ASelected)
        formatrows::DrawSelection(ACanvas, row);
}

// Opens the font or paragraph dialog on the selected format; the table entry changes only when
// that dialog calls back.
void TFEFormatDlg::cmdModifyClick()
{
    const int row = FListFormats->ItemIndex();
    const int chars = CharCount();
    if (!FCanModify || row < 0)
        return;
    // The callback may run after this dialog is gone. It also carries the row number instead of
    // the item, and checks it against the table's current size.
    QPointer<TFEFormatDlg> self(this);
    if (row < chars) {
        TFontItem* item = FFonts->GetFormatItem(row);
        ShowFontDialog(item->Format(), QString(), [self, row](QObject* Sender) {
            auto* dialog = dynamic_cast<TFontDialog*>(Sender);
            if (!self || !dialog || !self->FFonts || row >= self->FFonts->Count())
                return;
            self->FFonts->GetFormatItem(row)->ResetFont(dialog->Format());
            // A new font can change the row's height and description, so the whole list is rebuilt
            // on the same row.
            self->FillList(row);
            self->FListFormats->setFocus();
            self->RaiseEvent(TaskChanged);
        }, FFonts->EditorInfo.eiUseDibFont());
        return;
    }
    const int k = row - chars;
    // Works on a copy, so clearing the alignment for the dialog leaves the table's entry as it is
    // until SetFormat.
    TParaFormat format = FParas->GetFormatItem(k)->Format();
    format.ptAlign = 0;
    ShowParaDialog(format, 0, [self, k](QObject* Sender) {
        auto* dialog = dynamic_cast<TParaDialog*>(Sender);
        if (!self || !dialog || !self->FParas || k >= self->FParas->Count())
            return;
        self->FParas->GetFormatItem(k)->SetFormat(dialog->ParaFormat());
        // The row is worked out from the current character count, since k counts within the
        // paragraph table only.
        self->FillList(self->CharCount() + k);
        self->RaiseEvent(TaskChanged);
    });
}

void TFEFormatDlg::cmdNewFontClick()
{
    // Same limit as in UpdateButtons; the callback tests it once more because the table may have
    // filled up meanwhile.
    if (!FCanModify || !FFonts || FFonts->Count() >= TEditorFonts::MaxFormats)
        return;
    TCharFormat format;
    format.SetFaceName(u"Arial");
    format.ftHeight = 12;
    format.ftScale = 100;
    QPointer<TFEFormatDlg> self(this);
    ShowFontDialog(format, QString(), [self](QObject* Sender) {
        auto* dialog = dynamic_cast<TFontDialog*>(Sender);
        if (!self || !dialog || !self->FFonts || self->FFonts->Count() >= TEditorFonts::MaxFormats)
            return;
        TEditorFonts& fonts = *self->FFonts;
        auto item = TFontItem::InitFrom(dialog->Format());
        // The item needs the table's editor info and font callback before ReCreateFont, and it is
        // moved into the table only once its font is made.
        item->EditorInfo = &fonts.EditorInfo;
        item->FOnCreateFont = fonts.OnCreateFont();
        item->ReCreateFont();
        fonts.Add(std::move(item));
        // The new row follows the last character row.
        self->FillList(fonts.Count() - 1);
    }, FFonts->EditorInfo.eiUseDibFont());
}

void TFEFormatDlg::cmdNewParaClick()
{
    if (!FCanModify || !FParas || FParas->Count() >= TEditorParagraphs::MaxFormats)
        return;
    TParaFormat format = TParagraphItem::DefaultFormat();
    format.ptAlign = 0;
    QPointer<TFEFormatDlg> self(this);
    ShowParaDialog(format, 0, [self](QObject* Sender) {
        auto* dialog = dynamic_cast<TParaDialog*>(Sender);
        if (!self || !dialog || !self->FParas || self->FParas->Count() >= TEditorParagraphs::MaxFormats)
            return;
        self->FParas->Add(TParagraphItem::InitFrom(dialog->ParaFormat()));
        // The list still has its old count here, which is the new last row: 3 character and 2
        // paragraph formats give row 5 of the coming 6.
        self->FillList(self->FListFormats->Count());
    });
}

// Removes the selected entry from its table. The counts are tested again here, so the last format
// of either kind stays.
void TFEFormatDlg::cmdRemoveClick()
{
    const int row = FListFormats->ItemIndex();
    const int chars = CharCount();
    if (row < 0)
        return;
    if (row < chars) {
        if (chars <= 1)
            return;
        FFonts->DeleteFormat(row);
    } else {
        if (!FParas || FParas->Count() <= 1)
            return;
        FParas->DeleteFormat(row - chars);
    }
    // The rows renumber with the table; the one after takes the place.
    FillList(std::min(row, FListFormats->Count() - 2));
    // Sent after the table and the list agree again, so a handler that asks for the selection gets
    // a current row.
    RaiseEvent(TaskChanged);
}

// Merging equal formats renumbers the rows, so the old selection means nothing afterwards and the
// first row is selected.
void TFEFormatDlg::cmdCompactClick()
{
    if (FFonts)
        FFonts->RemoveSames();
    if (FParas)
        FParas->RemoveSames();
    FillList(0);
    RaiseEvent(TaskChanged);
}

void TFEFormatDlg::cmdApplyClick()
{
    if (FDocOptions & EditorOption(eoNoModify))
        return;
    // The event goes out before done, so the handler runs while the dialog and its selection still
    // exist.
    RaiseEvent(TaskApply);
    done(ResultApply);
}

// Reports closing through its own task and result, so the caller can tell it from Apply; edits
// already made in the tables are not undone.
void TFEFormatDlg::cmdCloseClick()
{
    RaiseEvent(TaskClosed);
    done(ResultClose);
}

void ShowFormatReview(TEditorInfo& AEditor, TEditorOptions AOptions, TEditorFormatChangedEvent AEvent)
{
    auto* dialog = new TFEFormatDlg(nullptr);
    dialog->SetOnEvent(std::move(AEvent));
    // The dialog gets the editor's live tables, not copies, so the editor must outlast the
    // dialog's use of them.
    dialog->SetFormatTables(&AEditor.Fonts(), &AEditor.Paragraphs(), AEditor.eiEditorType(), AOptions);
    OpenModal(dialog, nullptr);
}
