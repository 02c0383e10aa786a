#pragma once
// The modal "REVIEW FORMATS" dialog: every character and paragraph format of a document, each
// with a sample and a description, to modify, add, remove, compact, or apply to the selection.
// It works on the document's own tables and reports each change through OnEvent.

#include "richtext/engine/EditorTypes.h"

#include <QDialog>

#include <functional>

class QObject;
class TDexButton;
class TDibCanvas;
class TEditorFonts;
class TEditorInfo;
class TEditorParagraphs;
class TFxLabel;
class TOrvListControl;
class TOrvListItem;

// ATask: 1 closed without applying, 2 apply SelFormat to the selection, 3 the tables changed.
using TEditorFormatChangedEvent = std::function<void(QObject* Sender, int ATask)>;

class TFEFormatDlg : public QDialog {
public:
    static constexpr int ResultApply = 1;
    static constexpr int ResultClose = 2;
    static constexpr int TaskClosed = 1;
    static constexpr int TaskApply = 2;
    static constexpr int TaskChanged = 3;
    // SelFormat of a paragraph format: this plus its index.
    static constexpr int ParagraphBase = 256;
    // The width the paragraph miniatures stand for.
    static constexpr int SampleWidth = 200;

    explicit TFEFormatDlg(QWidget* AOwner = nullptr);
    ~TFEFormatDlg() override;

    // Borrows the two tables (they outlive the dialog) and fills the list.
    void SetFormatTables(TEditorFonts* AFonts, TEditorParagraphs* AParas, TEditorDocumentType ADocType,
        TEditorOptions AOptions);
    // The selected row's character format index, or ParagraphBase + its paragraph format index;
    // -1 with no row selected.
    int SelFormat() const;
    void SetSelFormat(int Value);

    const TEditorFormatChangedEvent& OnEvent() const { return FOnEvent; }
    void SetOnEvent(TEditorFormatChangedEvent Value) { FOnEvent = std::move(Value); }

    TOrvListControl* ListFormats() const { return FListFormats; }
    TFxLabel* lbDesc() const { return FLbDesc; }
    TFxLabel* lbCaption() const { return FLbCaption; }
    TDexButton* cmdNewFont() const { return FCmdNewFont; }
    TDexButton* cmdNewPara() const { return FCmdNewPara; }
    TDexButton* cmdModify() const { return FCmdModify; }
    TDexButton* cmdApply() const { return FCmdApply; }
    TDexButton* cmdRemove() const { return FCmdRemove; }
    TDexButton* cmdCompact() const { return FCmdCompact; }
    TDexButton* cmdClose() const { return FCmdClose; }

    // The buttons' actions, as a tap runs them.
    void cmdModifyClick();
    void cmdNewFontClick();
    void cmdNewParaClick();
    void cmdRemoveClick();
    void cmdCompactClick();
    void cmdApplyClick();
    void cmdCloseClick();

private:
    void BuildForm();
    // Rows for every format of both tables, the row Select chosen (none below 0).
    void FillList(int Select);
    int CharCount() const;
    void ShowDescription();
    void UpdateButtons();
    void RaiseEvent(int ATask);
    void MeasureRow(int Index, int& h);
    void DrawRow(TDibCanvas& ACanvas, int Index, TOrvListItem* p, bool ASelected);

    TOrvListControl* FListFormats { nullptr };
    TFxLabel* FLbDesc { nullptr };
    TFxLabel* FLbCaption { nullptr };
    TDexButton* FCmdNewFont { nullptr };
    TDexButton* FCmdNewPara { nullptr };
    TDexButton* FCmdModify { nullptr };
    TDexButton* FCmdApply { nullptr };
    TDexButton* FCmdRemove { nullptr };
    TDexButton* FCmdCompact { nullptr };
    TDexButton* FCmdClose { nullptr };

    TEditorFonts* FFonts { nullptr };
    TEditorParagraphs* FParas { nullptr };
    int FWidth { SampleWidth };
    TEditorDocumentType FDocumentType { dtNormal };
    TEditorOptions FDocOptions { 0 };
    // Modify and the two "new" buttons, by the document's kind and options.
    bool FCanModify { true };
    TEditorFormatChangedEvent FOnEvent;
};

// Opens the dialog (modal, over the active window) on the document's tables, with the control's
// options; AEvent hears every change, the apply and the close. The tables must outlive it.
void ShowFormatReview(TEditorInfo& AEditor, TEditorOptions AOptions, TEditorFormatChangedEvent AEvent);
