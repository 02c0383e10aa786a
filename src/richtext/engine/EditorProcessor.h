#pragma once
// The layout engine behind both rich-text controls: the document state with its options, default
// formats and the font hook of its control, and the layout of the whole document, either at once
// or a few lines at a time in the background while the document view paginates. It listens to
// the document's changes and lays out again from the changed line only.

#include "richtext/engine/EditorInfo.h"

#include <QRectF>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

class TDocViewColumnList;
class TEditorHost;
class TEditorLines;
class TFELineCalculator;
class TFontItem;
class TLineItem;
class TLinkItem;
class TParagraphItem;

class TEditorProcessor : public TEditorInfo {
public:
    // AEditor may be null (a document laid out without a window).
    TEditorProcessor(TEditorHost* AEditor, const QRectF& boundRect);
    // A background layout stops before the engine goes.
    ~TEditorProcessor() override;

    void RepaintParent() override;
    QByteArray ObjectGetData(const TObjectInfo& Info) override;
    void ObjectClick(TObjectItem* Obj, int X, int Y) override;
    TCharFormat GetDefaultCharFormat() const override { return FDefaultCharFormat; }
    TParaFormat GetDefaultParaFormat() const override { return FDefaultParaFormat; }

    TEditorHost* Parent() const { return FParent; }

    TEditorOptions Options() const { return FEditStyle; }
    // eiExpert follows eoExpert.
    void SetOptions(TEditorOptions Value);
    // Unless the document uses a template, format 0 of its table takes it too.
    void SetDefaultCharFormat(const TCharFormat& fc);
    void SetDefaultParaFormat(const TParaFormat& fc);
    char16_t CharAt(std::uint32_t idx) const;
    // The character format at idx, without the mark bit.
    std::uint8_t FormatAt(std::uint32_t idx) const;
    const TCharFormat& DefaultCharFormat() const { return FDefaultCharFormat; }
    const TParaFormat& DefaultParaFormat() const { return FDefaultParaFormat; }
    // The caret's line.
    int CurrentLine() const { return FCurrentLine; }
    void SetCurrentLine(int Value) { FCurrentLine = Value; }
    std::uint32_t DocumentHeight() const { return FDocHeight; }
    // The lines' height, or the bottom of the lowest floating object when that lies lower.
    std::uint32_t ComputeDocumentHeight() const;

    // Lays out the whole document: at once, or in the background while the control's
    // JustRepaginating is set (OnFinishLoading tells when it is done). A layout still running
    // stops first.
    void CalculateLines();
    // A background layout is running.
    bool Calculating() const;
    // The font table's hook: the control's OnCreateFont sees and may change each format before
    // its font is built.
    void DoCreateFont(QObject* Sender, TCharFormat* AFormat, TFontItem* AFontItem);

    // Re-layout after a change (EditorRelayout.cpp), which the engine runs for each change the
    // document reports. Each lays out again from the line before the edited one (from the
    // paragraph's start when its format changed) and keeps the old lines from where the layout
    // meets them again.
    // Delta characters were inserted (deleted, when negative) in line Line.
    void RelayoutAfterEdit(int Line, int Delta);
    // Everything from Line to the end of the document.
    void RelayoutFromLine(int Line);
    // The formats of AFrom ... ATo - 1 changed; the text's length did not.
    void RelayoutRange(std::uint32_t AFrom, std::uint32_t ATo);
    // The document band (document y, Bottom excluded) outside which a re-layout left every line
    // where it was, drawn as before: what a control must paint again, the lines laid out and one
    // more each side. Set for the refresh that ends a re-layout and gone after it, so any other
    // refresh repaints everything.
    struct TChangedBand {
        std::int64_t Top { 0 };
        std::int64_t Bottom { std::numeric_limits<std::int64_t>::max() };
    };
    const std::optional<TChangedBand>& ChangedBand() const { return FChangedBand; }

    // Selection, highlight, marks and find (EditorSelection.cpp). Each change reaches the control
    // through its operations.
    // A caret move from ASt to AEnd, extending the selection when IsShift.
    void SelectKey(std::uint32_t ASt, std::uint32_t AEnd, bool IsShift);
    // Selects [AStart, AEnd) and scrolls it into view; equal ends drop the selection.
    void SetSelText(std::uint32_t AStart, std::uint32_t AEnd);
    // The selected characters (objects as blanks); an LF follows a CR taken last.
    QString GetSelText() const;
    void SetHighlightStyle(std::uint8_t AStyle, std::uint32_t AColor);
    // Both ends included, in either order; equal ends clear it.
    void SetHighlight(std::int32_t HighStart, std::int32_t HighEnd, bool AScrollInView);
    void HighlightWordAt(std::uint32_t idx);
    QString GetHighlightText() const;
    // Both format tables back to one default entry each (an emptied or new document).
    void ResetFormatTables();
    // Empties the text, its objects, links and lines; the format tables are reset too unless
    // KeepFormats (a document that uses a template keeps them).
    void ClearContent(bool KeepFormats);
    void MarkRange(std::uint32_t AStart, std::uint32_t AEnd);
    void UnMarkRange(std::uint32_t AStart, std::uint32_t AEnd);
    void ClearMarks();
    void MarkWordAt(std::uint32_t idx);
    void UnMarkWordAt(std::uint32_t idx);
    void SetMarkType(std::uint8_t AType, std::uint32_t AColor);
    // The next paragraph of paragraph format Format from APos (-1: from the caret or selection),
    // selected when found.
    bool FindPara(std::int32_t APos, std::uint8_t Format);
    // The next run whose whole format byte is FormatID; its start, or -1.
    std::int32_t FindFormat(std::int32_t StartFind, std::uint8_t FormatID, bool IsShow, QString& FindBuf);
    // The next occurrence of FindStr from AStart (-1: from the caret or selection); its index, or -1.
    std::int32_t Find(std::int32_t AStart, const QString& FindStr, std::int32_t FormatID, TEditorFindOptions AOptions,
        bool IsShow);
    // The first index from From where Pattern matches Text, -1 for none; with WholeWord only
    // between word-break characters.
    static std::int32_t FindTextPos(QStringView Text, QStringView Pattern, bool WholeWord, std::int32_t From = 0);

    // The hyperlink under the pointer, not owned: the one copy both controls keep.
    TLinkItem* CurrentHotspot() const { return FCurrentHotspot; }
    void SetCurrentHotspot(TLinkItem* Value) { FCurrentHotspot = Value; }
    bool ShowObject() const { return FShowObject; }
    void SetShowObject(bool Value) { FShowObject = Value; }
    bool EnableFitObjs() const { return FEnableFitObjs; }
    void SetEnableFitObjs(bool Value) { FEnableFitObjs = Value; }
    std::int32_t ColumnWidth() const { return FColumnWidth; }
    // Cleared by the control to end a background layout.
    bool KeepCalculatingLines() const { return FKeepCalculatingLines; }
    void StopCalculatingLines() { FKeepCalculatingLines = false; }

protected:
    void DropHighlight() override;

private:
    friend class TFELineCalculator;

    // The layout's part in a change the document reports.
    void LayOutChange(const TDocumentChange& C);

    // What both ways of laying out do first: objects reset and fitted, lines cleared, the walk
    // at the document's start.
    void PrepareLayout();
    // Lays out the line at Idx, placing the floating objects anchored in it; Idx and AbsY move
    // on to the next line.
    std::unique_ptr<TLineItem> LayOutNextLine(std::uint32_t& Idx, std::int64_t& AbsY, TParagraphItem*& Para);
    // The end of a background layout.
    void CalculationDone();
    void StopLineCalculation();

    // EditorRelayout.cpp.
    int FirstLineToRelayout(int Line);
    // Line Index ends by cutting a word that goes on in the next line.
    bool EndsInsideWord(int Index) const;
    bool ParagraphStateChanged(int Index);
    // Lays out from line First; with SyncFrom 0 or more, stops where a laid line equals an old
    // line starting at or after SyncFrom, moved by Delta characters.
    void Relayout(int First, std::int64_t Delta, std::int64_t SyncFrom);
    bool FloatingObjectFrom(std::uint32_t Anchor) const;
    bool FloatsKeepAt(std::int64_t NewTop, std::int64_t OldTop) const;
    void FinishRelayout();

    TEditorOptions FEditStyle { 0 };
    TCharFormat FDefaultCharFormat;
    TParaFormat FDefaultParaFormat;
    std::int32_t FCurrentLine { 0 };
    std::int32_t FOriginX { 0 };
    bool FShowObject { true };
    bool FEnableFitObjs { true };
    std::int32_t FColumnWidth { 0 };
    std::unique_ptr<TDocViewColumnList> FColumnList;
    TLinkItem* FCurrentHotspot { nullptr };
    std::uint32_t FDocHeight { 0 };
    bool FKeepCalculatingLines { false };
    TEditorHost* FParent { nullptr };
    std::unique_ptr<TFELineCalculator> FLineCalculator;
    std::optional<TChangedBand> FChangedBand;
};
