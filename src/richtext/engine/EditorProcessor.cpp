/*
 * Runs the whole-document layout and links the document's state to its control. PrepareLayout
 * primes the shared current-line record, then LayOutNextLine fills it line after line, moving the
 * index and y on, until tmEndOfDoc is set. A layout at once ends inside CalculateLines, a
 * background one in CalculationDone; both reset the view state and refresh the cached height.
 * Document changes arrive through the listener set in the constructor, and LayOutChange picks the
 * narrowest re-layout for them. The control may be null, so each call to it is guarded.
 */
#include "richtext/engine/EditorProcessor.h"

#include "platform/Rounding.h"
#include "richtext/engine/EditorHost.h"
#include "richtext/engine/DocViewColumn.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/Justification.h"
#include "richtext/engine/LineCalculator.h"
#include "richtext/engine/LineLayout.h"
#include "richtext/engine/ParagraphItem.h"

#include <algorithm>

TEditorProcessor::TEditorProcessor(TEditorHost* AEditor, const QRectF& boundRect)
    : TEditorInfo(AEditor ? AEditor->HostObject() : nullptr, boundRect)
    , FParent(AEditor)
{
    // This fills only the member; the font table takes it later, through SetDefaultCharFormat or
    // ResetFormatTables.
    FDefaultCharFormat.SetFaceName(u"Times New Roman");
    FDefaultCharFormat.ftHeight = 14;
    FDefaultParaFormat = TParagraphItem::DefaultFormat();
    Fonts().SetOnCreateFont(
        [this](QObject* Sender, TCharFormat* AFormat, TFontItem* AFontItem) { DoCreateFont(Sender, AFormat, AFontItem); });
    FEditStyle = EditorOption(eoWithHotspot) | EditorOption(eoExpert) | EditorOption(eoObjectClick)
        | EditorOption(eoAutoStrokeQuote);
    FColumnWidth = AEditor ? RoundHalfEven(AEditor->HostWidth()) : 0;
    FColumnList = std::make_unique<TDocViewColumnList>();
    // The layout is the first to follow the document's changes.
    Listen([this](const TDocumentChange& C) { LayOutChange(C); });
}

TEditorProcessor::~TEditorProcessor()
{
    // The calculator was given this engine and the address of FKeepCalculatingLines, so it goes
    // first, while both still exist.
    StopLineCalculation();
    FColumnList->Clear();
    FColumnList.reset();
    FCurrentHotspot = nullptr;
}

void TEditorProcessor::RepaintParent()
{
    if (FParent)
        FParent->RefreshContent();
}

QByteArray TEditorProcessor::ObjectGetData(const TObjectInfo& Info)
{
    return FParent ? FParent->QueryObjectData(Info) : QByteArray();
}

void TEditorProcessor::ObjectClick(TObjectItem* Obj, int X, int Y)
{
    if (FParent)
        FParent->ObjectClicked(Obj, X, Y);
}

void TEditorProcessor::SetOptions(TEditorOptions Value)
{
    if (Value == FEditStyle)
        return;
    FEditStyle = Value;
    SetExpert((Value & EditorOption(eoExpert)) != 0);
}

void TEditorProcessor::SetDefaultCharFormat(const TCharFormat& fc)
{
    FDefaultCharFormat = fc;
    // With a template the new default is only remembered; the document's own font table stays as
    // it is.
    if (eiEditorType() == dtUseTemplate)
        return;
    Fonts().SetDefaultFormat(fc);
    Fonts().RecreateFonts();
}

void TEditorProcessor::SetDefaultParaFormat(const TParaFormat& fc)
{
    FDefaultParaFormat = fc;
    // The item is used without a null check, which relies on format 0 always being in the table.
    if (eiEditorType() != dtUseTemplate)
        Paragraphs().GetFormatItem(0)->SetFormat(fc);
}

char16_t TEditorProcessor::CharAt(std::uint32_t idx) const
{
    return EditorBuffer().CharAt(idx);
}

std::uint8_t TEditorProcessor::FormatAt(std::uint32_t idx) const
{
    return EditorBuffer().FormatAt(idx);
}

std::uint32_t TEditorProcessor::ComputeDocumentHeight() const
{
    // The two heights are compared in 64 bits and only then brought into 32: lines ending at 500
    // with a floating object reaching 620 give 620.
    return ClampToRange<std::uint32_t>(std::max<std::int64_t>(Lines().DocumentHeight(), Objects().GetObjsHeight()));
}

// Copies the format into a helper, lets the control's handler change it, and copies it back into
// AFormat. The index, em size and em font name only inform the handler: changes to them are not
// read back.
void TEditorProcessor::DoCreateFont(QObject* Sender, TCharFormat* AFormat, TFontItem* AFontItem)
{
    (void)Sender;
    if (!FParent || !FParent->OnCreateFont() || !AFormat)
        return;
    TCharFormat& f = *AFormat;
    TCharFormatHelper h;
    h.ftFaceName = f.FaceName();
    h.ftHeight = f.ftHeight;
    h.ftBold = f.Bold();
    h.ftItalic = f.Italic();
    h.ftColor = f.ftColor;
    h.ftShadow = f.ftShadow;
    h.ftShadColor = f.ftShadColor;
    h.ftScale = f.ftScale;
    h.ftScript = f.ftScript;
    h.ftUnderline = f.ftUnderline;
    h.ftUnderlineColor = f.ftUnderlineColor;
    h.ftStrikethrough = f.ftStrikethrough;
    h.ftStrikeColor = f.ftStrikeColor;
    h.ftIndex = f.ftReserved;
    // Without a font item the format's own height and face name stand in.
    h.ftEmSize = AFontItem ? AFontItem->EmSize() : f.ftHeight;
    h.ftEmFontname = AFontItem ? AFontItem->EmFontname() : h.ftFaceName;
    FParent->OnCreateFont()(FParent->HostObject(), h);
    f.SetFaceName(h.ftFaceName);
    f.ftHeight = h.ftHeight;
    // The attribute byte is rebuilt from the two flags alone, so no other bit of the old value
    // survives.
    f.ftAttr = std::uint8_t((h.ftBold ? caBold : 0) | (h.ftItalic ? caItalic : 0));
    f.ftColor = h.ftColor;
    f.ftShadow = h.ftShadow;
    f.ftShadColor = h.ftShadColor;
    f.ftScale = h.ftScale;
    f.ftScript = h.ftScript;
    f.ftUnderline = h.ftUnderline;
    f.ftUnderlineColor = h.ftUnderlineColor;
    f.ftStrikethrough = h.ftStrikethrough;
    f.ftStrikeColor = h.ftStrikeColor;
}

// Whole-document layout ------------------------------------------------------------------------

void TEditorProcessor::PrepareLayout()
{
    FChangedBand.reset();
    SetJustifySpacing(0, 0, 1);
    Objects().ResetObjects();
    SetFitting(FEnableFitObjs);
    if (eiFitting())
        Objects().FitObjects();
    Lines().Clear();
    // A flag left set by an earlier layout would end the loop in CalculateLines before its first
    // line.
    eiCurrentLine().tmEndOfDoc = false;
    // Acts as if a paragraph had just ended, so the first line starts a new one and the walk may
    // begin with a null Para.
    eiCurrentLine().tmBreakPara = true;
    eiCurrentLine().tmFirstLine = true;
    Objects().InvalidPositionObjects();
}

std::unique_ptr<TLineItem> TEditorProcessor::LayOutNextLine(std::uint32_t& Idx, std::int64_t& AbsY,
    TParagraphItem*& Para)
{
    TLineInfo& line = eiCurrentLine();
    SetCurrentParaInfo(Idx, Para, *this);
    // Taken after the paragraph's state is set but before the line is measured, so a second pass
    // starts from the same record as the first.
    const TLineInfo saved = line;
    CalculateLine(AbsY, Idx, Para, *this);
    // A floating object anchored in the line is placed at its top first; the line is laid out
    // again beside it.
    if (Objects().UpdateFloatedPositionAt(Idx, line.tmLength, ClampToRange<std::int32_t>(AbsY))) {
        line = saved;
        CalculateLine(AbsY, Idx, Para, *this);
    }
    // The item needs the line's own start, so it is made before Idx moves on.
    auto item = TLineItem::CreateFrom(Idx, line);
    item->Paragraph = Para;
    // With AbsY 100, MoreHeight 4 and tmHeight 16, the next line starts at 120.
    AbsY += line.tmLineRegion.MoreHeight + line.tmHeight;
    Idx = line.tmIndex;
    return item;
}

void TEditorProcessor::CalculateLines()
{
    StopLineCalculation();
    LayoutDone();
    if (FParent && FParent->JustRepaginating()) {
        // Set before the calculator is made, since that receives the flag's address.
        FKeepCalculatingLines = true;
        FLineCalculator = std::make_unique<TFELineCalculator>(*this, &FKeepCalculatingLines);
        return;
    }
    // Kept because the caret is put at 0 below; the control, when there is one, gets it back
    // through SetCaretIndex.
    const std::uint32_t caret = eiIndex();
    PrepareLayout();
    std::uint32_t idx = 0;
    std::int64_t absY = 0;
    TParagraphItem* para = nullptr;
    while (!eiCurrentLine().tmEndOfDoc)
        Lines().Add(LayOutNextLine(idx, absY, para));

    Lines().SetTopLine(0);
    FCurrentLine = 0;
    FOriginX = 0;
    Caret().SetPosition(0);
    Deselect();
    // DocumentHeight() returns this cached value, so it is renewed before the control updates its
    // scroll bars.
    FDocHeight = ComputeDocumentHeight();
    if (FParent) {
        FParent->UpdateScrollbars();
        FParent->SetCaretIndex(int(caret));
    }
    Lines().UpdateBottomLine();
    Lines().UpdateYPosOfLines();
    Lines().StoreAllLinesInformation();
    if (FParent)
        FParent->RepaginatePages();
}

bool TEditorProcessor::Calculating() const
{
    // A calculator that has finished may still be held, so its existence alone does not mean a
    // layout is running.
    return FLineCalculator && FLineCalculator->Running();
}

void TEditorProcessor::StopLineCalculation()
{
    FLineCalculator.reset();
}

void TEditorProcessor::CalculationDone()
{
    Lines().SetTopLine(0);
    FCurrentLine = 0;
    FOriginX = 0;
    Caret().SetPosition(0);
    Deselect();
    Lines().UpdateYPosOfLines();
    Lines().StoreAllLinesInformation();
    // Kept in step with the lines, as after a layout done at once.
    FDocHeight = ComputeDocumentHeight();
    if (!FParent)
        return;
    FParent->RepaginatePages();
    // Called last, when lines, height and pages are all in place for the handler.
    if (FParent->OnFinishLoading())
        FParent->OnFinishLoading()(this);
}

void TEditorProcessor::ResetFormatTables()
{
    ResetTables();
    Fonts().SetDefaultFormat(FDefaultCharFormat);
}

void TEditorProcessor::ClearContent(bool KeepFormats)
{
    if (!KeepFormats)
        ResetFormatTables();
    Lines().Clear();
    ClearText();
    // The pointer is not owned and its link went with the text.
    FCurrentHotspot = nullptr;
}

void TEditorProcessor::DropHighlight()
{
    SetHighlight(0, 0, true);
}

void TEditorProcessor::LayOutChange(const TDocumentChange& C)
{
    // A link the change removed is no hot spot any longer.
    if (FCurrentHotspot && !Links().Holds(FCurrentHotspot))
        FCurrentHotspot = nullptr;
    // Comes after the hot spot check, because a removed link must be dropped even while layout is
    // put off.
    if (LayoutDeferred())
        return;
    // The line of the change's start is the same in the old lines and the new text.
    const int line = Lines().GetLinePos(C.From);
    // Formats changed at 10 with Inserted 5 cover 10 up to, not including, 15. Changed breaks lay
    // out everything to the end. Otherwise Delta lets old lines be kept: after deleting 3
    // characters, an old line starting at 40 is looked for at 37.
    if (C.FormatsOnly)
        RelayoutRange(C.From, C.From + C.Inserted);
    else if (C.Breaks)
        RelayoutFromLine(line);
    else
        RelayoutAfterEdit(line, int(C.Delta()));
}
