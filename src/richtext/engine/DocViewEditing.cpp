// The document view's highlight, marks, find and replace, and the editing interface through
// which screens build and trim documents in code. None of the editing calls lays out unless it
// says so; the host calls Refresh when it is done.

#include "richtext/engine/DocumentView.h"

#include "richtext/engine/DocumentMarks.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/ImageObj.h"
#include "richtext/engine/ReplaceAll.h"

#include <QPainter>

#include <algorithm>

namespace {

// The format bytes of a CR and LF hold the paragraph format and alignment, as InsertParaBreak sets
// them, so ReplaceWith must not write a character format over them.
bool IsMarkable(char16_t c)
{
    return !IsLineBreakChar(c);
}

} // namespace

void TDocumentView::SetHighlight(std::uint32_t HighStart, std::uint32_t HighEnd, bool AScrollInView)
{
    FInfo->FCurrentHotspot = nullptr;
    if (FPageMode)
        HighlightPageRange(HighStart, HighEnd);
    else
        FInfo->SetHighlight(std::int32_t(HighStart), std::int32_t(HighEnd), AScrollInView);
}

void TDocumentView::HighlightChanged()
{
    // Cleared before the test, so an empty highlight or page mode leaves no old rectangles behind.
    FHighlighting.Clear();
    // Page mode shows the highlight in the page image itself.
    if (!FPageMode && FInfo->eiHighStart != FInfo->eiHighEnd)
        RangeToRects(FInfo->eiHighStart, FInfo->eiHighEnd + 1, FHighlighting);
    FireRepaint();
}

// Puts the two ends in order, cuts them to the text and stores them in the engine directly. An
// empty range is stored as 0 and 0 wherever it lay, so 30 to 30 simply removes the highlight.
void TDocumentView::HighlightPageRange(std::uint32_t AStart, std::uint32_t AEnd)
{
    if (AStart > AEnd)
        std::swap(AStart, AEnd);
    AStart = std::min(AStart, FInfo->TextLength());
    AEnd = std::min(AEnd, FInfo->TextLength());
    FInfo->eiHighStart = AStart == AEnd ? 0 : std::int32_t(AStart);
    FInfo->eiHighEnd = AStart == AEnd ? 0 : std::int32_t(AEnd);
    // The page is turned only for a range that is not empty and lies on another page; otherwise
    // redrawing the current one is enough.
    const int p = PageOfRange(int(AStart), int(AEnd));
    if (p == FCurrentPage || AStart == AEnd)
        RefreshContent();
    else
        SetPageIndex(p);
}

void TDocumentView::MarkRange(std::uint32_t AStart, std::uint32_t AEnd)
{
    FInfo->MarkRange(AStart, AEnd);
    RefreshContent();
}

void TDocumentView::UnMarkRange(std::uint32_t AStart, std::uint32_t AEnd)
{
    FInfo->UnMarkRange(AStart, AEnd);
    RefreshContent();
}

void TDocumentView::ClearMarks()
{
    FInfo->ClearMarks();
    RefreshContent();
}

// Rebuilds the rectangles of all marks from the mark list, by page or by column layout according
// to the mode. They are a copy, so they do not follow later changes to the marks until this runs
// again.
void TDocumentView::UpdateMarkViewer()
{
    FMarkViewer.Clear();
    TDocumentSelection one;
    for (int i = 0; i < FMarks->Count(); ++i) {
        const TDocumentMarkInfo& m = FMarks->Items(i)->Info;
        if (FPageMode)
            PageRangeToRects(m.miStart, m.miEnd, one);
        else
            RangeToRects(m.miStart, m.miEnd, one);
        for (int r = 0; r < one.Count(); ++r)
            FMarkViewer.AddRect(one.Rect(r));
    }
}

void TDocumentView::DrawMarks(QPainter& ACanvas, const TDocumentMarks& MarkList, std::uint32_t AColor)
{
    for (int i = 0; i < MarkList.Count(); ++i) {
        const TDocumentMarkInfo& m = MarkList.Items(i)->Info;
        DrawMarkRange(ACanvas, m.miStart, m.miEnd, AColor);
    }
}

// Fills the part of a range from the top line onwards, column by column; the ends may come in
// either order.
void TDocumentView::DrawMarkRange(QPainter& ACanvas, int AStart, int AEnd, std::uint32_t AColor)
{
    TEditorLines& lines = FInfo->Lines();
    if (lines.Count() == 0)
        return;
    if (AStart > AEnd)
        std::swap(AStart, AEnd);
    const int top = lines.TopLine();
    int L = lines.GetLinePos(std::uint32_t(std::max(AStart, 0)));
    int p = AStart;
    // A mark that begins above the view starts at the top line instead: with the top line at
    // character 500, a mark from 450 to 600 is drawn from 500.
    if (AStart < int(lines.At(top))) {
        L = top;
        p = int(lines.At(top));
    } else {
        L = std::min(std::max(L, top), lines.Count() - 1);
    }
    ForEachRangeRect(L, p, AEnd, [&](const QRectF& r, int k) {
        // The canvas is moved to column k for each rectangle: with columns 400 wide and the view's
        // origin at 0, column 2 starts at 800. The offset is set back to 0 after the loop so that
        // later drawing is not shifted.
        SetCanvasOffset(ACanvas, float(k * FColumnWidth + FViewPortOrg.x()), 0);
        FillMarkRect(ACanvas, r, AColor);
    });
    SetCanvasOffset(ACanvas, 0, 0);
}

// The vertical shift is added before scaling: a top of 10 with a shift of 20 at scale 2 lands at
// 60. Opacity is set to 1 so that only the alpha in AColor makes the mark translucent, and restore
// brings back the painter's state.
void TDocumentView::FillMarkRect(QPainter& ACanvas, const QRectF& Rect, std::uint32_t AColor)
{
    const float t = float(FInfo->Lines().AbsTopLinePos() - FViewPortOrg.y());
    const float s = FInfo->eiScale;
    ACanvas.save();
    ACanvas.setOpacity(1);
    ACanvas.fillRect(QRectF(QPointF(Rect.left() * s, (Rect.top() + t) * s), QPointF(Rect.right() * s, (Rect.bottom() + t) * s)),
        QColor::fromRgba(AColor));
    ACanvas.restore();
}

int TDocumentView::Find(int AStart, const QString& FindStr, int FormatID, TEditorFindOptions AOptions, bool IsShow)
{
    return FInfo->Find(AStart, FindStr, FormatID, AOptions, IsShow);
}

int TDocumentView::FindFormat(int StartFind, std::uint8_t FormatID, bool IsShow, QString& FindBuf)
{
    return FInfo->FindFormat(StartFind, FormatID, IsShow, FindBuf);
}

bool TDocumentView::FindPara(int APos, std::uint8_t Format)
{
    return FInfo->FindPara(APos, Format);
}

// Acts on the selection in one of three ways: new text replaces it, a format without text restyles
// it in place, and neither deletes it. Without a selection nothing happens.
void TDocumentView::ReplaceWith(const QString& AText, const TCharFormat* Format)
{
    if (!FInfo->eiSelecting)
        return;
    const std::uint32_t idx = FInfo->SelectionLow();
    const std::uint32_t end = std::min(FInfo->SelectionHigh(), FInfo->TextLength());
    const auto n = std::uint32_t(AText.size());
    // The replaced text's own format, read before it goes.
    const std::uint8_t here = FInfo->FormatAt(idx);
    if (n > 0) {
        const std::uint8_t byte = Format ? std::uint8_t(FInfo->eiFonts->GetFormat(here, *Format)) : here;
        DeleteSelection();
        FInfo->eiBuffers->InsertChar(AText, byte, idx);
    } else if (Format) {
        const auto byte = std::uint8_t(FInfo->eiFonts->GetFormat(here, *Format));
        TEditorBuffer& buffer = *FInfo->eiBuffers;
        for (std::uint32_t i = idx; i < end; ++i)
            if (IsMarkable(buffer.CharAt(i)))
                buffer.SetFormatByte(i, byte);
    } else {
        DeleteSelection();
    }
    // Covers the new text: 3 characters put at 10 give 10 to 13. Without new text both ends are
    // idx, also after a mere change of format.
    FInfo->SetSelText(idx, idx + n);
}

int TDocumentView::ReplaceAll(const QString& AText, int FFormat, const QString& ARepText, const TCharFormat* FRepFormat,
    TEditorFindOptions FOptions)
{
    // An empty search text is accepted only together with a replacement format.
    if (AText.isEmpty() && !FRepFormat)
        return 0;
    // One layout at the end, not one per replacement.
    const bool updating = FEnabledUpdate;
    // Delete, which ReplaceWith reaches through DeleteSelection, skips its line calculation while
    // this is false.
    FEnabledUpdate = false;
    const int count = ReplaceEachFound(*FInfo, AText, FFormat, ARepText, FRepFormat != nullptr, FOptions,
        [&] { ReplaceWith(ARepText, FRepFormat); });
    // The saved value is put back rather than true, so a caller that had switched updating off
    // keeps it off.
    FEnabledUpdate = updating;
    Refresh();
    return count;
}

void TDocumentView::AppendText(const QString& st, int FormatID)
{
    if (st.isEmpty())
        return;
    AppendFormatText(st, std::uint8_t(FormatID));
}

void TDocumentView::AppendFormatText(const QString& st, std::uint8_t FormatID)
{
    // The caret goes to the end first and moves past the text only if the insertion succeeds, so
    // calls in a row append in order.
    FInfo->eiIndex = FInfo->TextLength();
    if (FInfo->eiBuffers->InsertChar(st, FormatID, FInfo->eiIndex))
        FInfo->eiIndex += std::uint32_t(st.size());
}

void TDocumentView::AppendParaBreakFormat(std::uint8_t Alignment, std::uint8_t ID)
{
    // Packs both values for InsertParaBreak: alignment 2 and format 5 give 517, which is split
    // there into 5 for the CR and 2 for the LF. The break goes in at the caret, not necessarily at
    // the end of the text.
    InsertParaBreak(std::uint16_t(Alignment * 256 + ID));
}

void TDocumentView::InsertParaBreak(std::uint16_t Value)
{
    TEditorBuffer& buffer = *FInfo->eiBuffers;
    const std::uint32_t at = std::min(FInfo->eiIndex, buffer.TextLength());
    if (!buffer.InsertChar(QStringView(u"\r\n"), 0, at))
        return;
    // Little-endian over the two bytes: the CR takes the paragraph format, the LF the alignment.
    buffer.SetFormatByte(at, std::uint8_t(Value & 0xFF));
    buffer.SetFormatByte(at + 1, std::uint8_t(Value >> 8));
    FInfo->eiIndex = at + 2;
}

void TDocumentView::AppendImageFromBitmap(const QImage& bm)
{
    TObjectInfo rec;
    rec.oiLink = false;
    rec.oiFloated = false;
    rec.oiLayout = 0;
    rec.oiData = 0;
    rec.oiMargins = TObjectMargins { 0.1, 0.1, 0.1, 0.1 };
    rec.oiWrapText = true;
    auto image = TImageObj::CreateFromBitmap(FInfo.get(), 0, rec, bm);
    // Kept because ownership moves to the object list in the next step, while the ID is still
    // needed for the text.
    TObjectItem* obj = image.get();
    if (!obj || !FInfo->eiObjects->AddNewObject(std::move(image)))
        return;
    FInfo->eiObjects->FitObjects();
    const std::uint32_t at = std::min(FInfo->eiIndex, FInfo->TextLength());
    // The placeholder's format byte carries the object's ID, which is how Delete finds the object
    // again. If the character cannot be inserted, the object is taken out of the list so that it
    // does not stay there without a place in the text.
    if (!FInfo->eiBuffers->InsertChar(QStringView(u"\x01"), obj->ID(), at)) {
        FInfo->eiObjects->DeleteObject(obj->ID());
        return;
    }
    FInfo->eiIndex = at + 1;
    FInfo->FCurrentLine = FInfo->GetLinePos(FInfo->eiIndex);
}

// Inserts at the caret with format 0. Unlike InsertText it leaves the selection alone and neither
// recalculates lines nor refreshes.
void TDocumentView::InsertPureText(const QString& st)
{
    if (st.isEmpty())
        return;
    const std::uint32_t at = std::min(FInfo->eiIndex, FInfo->TextLength());
    if (FInfo->eiBuffers->InsertChar(st, 0, at))
        FInfo->eiIndex = at + std::uint32_t(st.size());
}

void TDocumentView::InsertText(const QString& st)
{
    InsertTextAs(st, -1);
}

void TDocumentView::InsertFormatText(const QString& st, std::uint8_t FormatID)
{
    InsertTextAs(st, FormatID);
}

void TDocumentView::InsertTextAs(const QString& st, int Format)
{
    // Comes first because deleting moves the caret, which is read next.
    DeleteSelection();
    const std::uint32_t caret = std::min(FInfo->eiIndex, FInfo->TextLength());
    // The highlight stays on its text whichever format the insertion takes.
    FInfo->AdjustHighlight(std::int32_t(caret), std::int32_t(st.size()));
    if (Format == -1) {
        // Looks back from the caret past breaks and objects, whose format bytes are not character
        // formats. After "ab", CR, LF with the caret at 4, it stops at 1 and takes the format of
        // "b".
        std::uint32_t i = caret > 0 ? caret - 1 : 0;
        const TEditorBuffer& buffer = *FInfo->eiBuffers;
        while (i > 0 && (buffer.CharAt(i) == chCR || buffer.CharAt(i) == chLF || buffer.CharAt(i) == chObject))
            --i;
        // While FDefFontID is negative the text gets format 0. If only an object is found at the
        // very start, the last format used is taken again, since the byte there is an object ID.
        if (FDefFontID < 0)
            Format = 0;
        else if (i == 0 && buffer.CharAt(0) == chObject)
            Format = FDefFontID;
        else
            Format = FInfo->FormatAt(i);
        FDefFontID = Format;
    }
    if (FInfo->eiBuffers->InsertChar(st, std::uint8_t(Format), caret))
        FInfo->eiIndex = caret + std::uint32_t(st.size());
    if (FEnabledUpdate)
        FInfo->CalculateLines();
    RefreshContent();
}

// Removes the text from AStart up to but not including AEnd, together with its objects, and leaves
// the caret at the start with no selection.
void TDocumentView::Delete(std::uint32_t AStart, std::uint32_t AEnd)
{
    TEditorProcessor& e = *FInfo;
    if (AStart > AEnd)
        std::swap(AStart, AEnd);
    AEnd = std::min(AEnd, e.TextLength());
    AStart = std::min(AStart, AEnd);
    const TEditorBuffer& buffer = *e.eiBuffers;
    std::vector<std::uint8_t> objects;
    // The IDs live in the format bytes of the placeholders, so they are collected before the text
    // goes.
    for (std::uint32_t i = AStart; i < AEnd; ++i)
        if (buffer.CharAt(i) == chObject)
            objects.push_back(buffer.FormatByte(i));
    for (std::uint8_t id : objects)
        e.eiObjects->DeleteObject(id);
    TEditorLines& lines = e.Lines();
    const int L = lines.GetLinePos(AStart);
    // At the deletion, not at the caret: the highlight follows the text that moved.
    e.AdjustHighlight(std::int32_t(AStart), std::int32_t(AStart) - std::int32_t(AEnd));
    e.eiBuffers->DeleteBuffer(AStart, AEnd - AStart);
    // If the deletion began above the view, the view moves up to that line, which was looked up
    // before the text changed.
    if (L < lines.TopLine())
        lines.SetTopLine(L);
    // An emptied document starts over with fresh format tables, except one of type dtUseTemplate,
    // which keeps its own.
    if (e.TextLength() == 0 && FDocumentType != dtUseTemplate) {
        e.ResetFormatTables();
    }
    e.eiIndex = AStart;
    e.FCurrentLine = e.GetLinePos(AStart);
    e.eiSelecting = false;
    if (FEnabledUpdate)
        e.CalculateLines();
    UpdateCaret();
    RefreshContent();
}

void TDocumentView::DeleteSelection()
{
    if (FInfo->eiSelecting)
        Delete(FInfo->eiSelStart, FInfo->eiSelEnd);
}

void TDocumentView::DeleteParagraphs(std::uint8_t FormatID)
{
    FInfo->eiBuffers->DeleteParas(FormatID);
    RefreshContent();
}

void TDocumentView::DeleteDoubleSpaceParagraphs()
{
    FInfo->eiBuffers->DeleteDoubleSpaceParas();
    RefreshContent();
}

void TDocumentView::AddHyperLink(int AStart, int AEnd, const QString& AText, int AData)
{
    // Links and comments share SetHyperLinkAt: a link fills the first text and leaves the last one
    // empty, a comment the reverse. AData is cut to 16 bits, so 70000 would be stored as 4464.
    FInfo->eiLinks->SetHyperLinkAt(AStart, AEnd, AText, std::int16_t(AData), {});
}

void TDocumentView::InsertComment(std::uint32_t AStart, std::uint32_t AEnd, std::int16_t AData, const QString& AText)
{
    FInfo->eiLinks->SetHyperLinkAt(std::int32_t(AStart), std::int32_t(AEnd), {}, AData, AText);
}

void TDocumentView::RemoveComment(std::uint32_t AStart, std::uint32_t AEnd)
{
    FInfo->eiLinks->RemoveAt(AStart, AEnd);
}

int TDocumentView::SearchObjectOfText(const QString& AText) const
{
    // Two lookups, from the text to an object ID and from the ID to its position; a negative
    // result from either gives -1.
    const int id = FInfo->eiObjects->ObjectOfTextIndex(AText);
    if (id < 0)
        return -1;
    const std::int64_t at = FInfo->eiObjects->IndexOf(std::uint8_t(id));
    return at < 0 ? -1 : int(at);
}

std::uint8_t TDocumentView::AddObjectFrom(const TDocumentView& doc, std::uint8_t objID)
{
    // An ID unknown to the other document gives 0. This call puts no placeholder into the text, so
    // the caller needs the returned ID to place the object.
    const TObjectItem* obj = doc.Engine().eiObjects->FindObjectByID(objID);
    return obj ? FInfo->eiObjects->NewObjectFrom(obj) : 0;
}
