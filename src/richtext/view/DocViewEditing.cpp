// The document view's highlight, marks, find and replace, and the editing interface through
// which screens build and trim documents in code. None of the editing calls lays out unless it
// says so; the host calls Refresh when it is done.

#include "richtext/view/DocumentView.h"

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

// ReplaceWith asks this before setting a format byte, so that line break characters keep theirs.
bool IsMarkable(char16_t c)
{
    return !IsLineBreakChar(c);
}

} // namespace

// In page mode AScrollInView has no effect: the page holding the range is shown in any case.
void TDocumentView::SetHighlight(std::uint32_t HighStart, std::uint32_t HighEnd, bool AScrollInView)
{
    FInfo->SetCurrentHotspot(nullptr);
    if (FPageMode)
        HighlightPageRange(HighStart, HighEnd);
    else
        FInfo->SetHighlight(std::int32_t(HighStart), std::int32_t(HighEnd), AScrollInView);
}

void TDocumentView::HighlightChanged()
{
    // Equal ends mean no highlight; the old rectangles still go and the view is still repainted.
    FHighlighting.Clear();
    // Page mode shows the highlight in the page image itself.
    if (!FPageMode && FInfo->eiHighStart() != FInfo->eiHighEnd())
        RangeToRects(FInfo->eiHighStart(), FInfo->eiHighEnd() + 1, FHighlighting);
    FireRepaint();
}

// Takes the ends in either order and clips them to the text: in a text of 100, the range 120 to 80
// becomes 80 to 100. A range wholly beyond the text, such as 150 to 200, shrinks to 100 and 100
// and is stored as 0 and 0, which is no highlight.
void TDocumentView::HighlightPageRange(std::uint32_t AStart, std::uint32_t AEnd)
{
    if (AStart > AEnd)
        std::swap(AStart, AEnd);
    AStart = std::min(AStart, FInfo->TextLength());
    AEnd = std::min(AEnd, FInfo->TextLength());
    FInfo->SetHighlightRange(AStart == AEnd ? 0 : std::int32_t(AStart), AStart == AEnd ? 0 : std::int32_t(AEnd));
    const int p = PageOfRange(int(AStart), int(AEnd));
    // An empty range never turns the page; it only redraws the present one without the old
    // highlight.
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

// Collects the rectangles of every mark into one list. They are positions worked out now, so this
// has to run again after the marks or the layout change.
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

void TDocumentView::DrawMarkRange(QPainter& ACanvas, int AStart, int AEnd, std::uint32_t AColor)
{
    TEditorLines& lines = FInfo->Lines();
    if (lines.Count() == 0)
        return;
    if (AStart > AEnd)
        std::swap(AStart, AEnd);
    const int top = lines.TopLine();
    // The maximum keeps a negative start from turning into a huge unsigned index.
    int L = lines.GetLinePos(std::uint32_t(std::max(AStart, 0)));
    int p = AStart;
    // A range that begins above the first shown line is drawn from that line on: with a top line
    // starting at 500, the range 450 to 520 is drawn from 500.
    if (AStart < int(lines.At(top))) {
        L = top;
        p = int(lines.At(top));
    } else {
        L = std::min(std::max(L, top), lines.Count() - 1);
    }
    // The callback's k is the column the rectangle falls in. With columns 300 wide and a view
    // origin of -100, column 2 is drawn 500 to the right.
    ForEachRangeRect(L, p, AEnd, [&](const QRectF& r, int k) {
        SetCanvasOffset(ACanvas, float(k * FColumnWidth + ViewOrigin().x()), 0);
        FillMarkRect(ACanvas, r, AColor);
    });
    // Puts the canvas offset back, so that later drawing is not shifted by the last column.
    SetCanvasOffset(ACanvas, 0, 0);
}

void TDocumentView::FillMarkRect(QPainter& ACanvas, const QRectF& Rect, std::uint32_t AColor)
{
    // Rect is measured from the top line, so the line's distance from the view's origin is added
    // before scaling. With the top line at 1000, the origin at 990 and scale 2, a rectangle top of
    // 5 lands at 30.
    const float t = float(FInfo->Lines().AbsTopLinePos() - ViewOrigin().y());
    const float s = FInfo->eiScale();
    ACanvas.save();
    // Full painter opacity leaves the transparency to the alpha in AColor alone.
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

// Works on the selection in one of three ways: a text replaces it, an empty text with a format
// only reformats it, and an empty text without a format deletes it. Nothing happens without a
// selection.
void TDocumentView::ReplaceWith(const QString& AText, const TCharFormat* Format)
{
    if (!FInfo->eiSelecting())
        return;
    const std::uint32_t idx = FInfo->SelectionLow();
    const std::uint32_t end = std::min(FInfo->SelectionHigh(), FInfo->TextLength());
    const auto n = std::uint32_t(AText.size());
    // The replaced text's own format, read before it goes.
    const std::uint8_t here = FInfo->FormatAt(idx);
    DeferUnlessUpdating();
    if (n > 0) {
        const std::uint8_t byte = Format ? std::uint8_t(FInfo->Fonts().GetFormat(here, *Format)) : here;
        FInfo->ReplaceRange(idx, end, AText, byte);
    } else if (Format) {
        const auto byte = std::uint8_t(FInfo->Fonts().GetFormat(here, *Format));
        FInfo->ChangeFormats(idx, end, [&](TEditorBuffer& buffer) {
            // The end is exclusive here, and the text length does not change in this branch.
            for (std::uint32_t i = idx; i < end; ++i)
                if (IsMarkable(buffer.CharAt(i)))
                    buffer.SetFormatByte(i, byte);
        });
    } else {
        FInfo->ReplaceRange(idx, end, {}, 0);
    }
    // Leaves the new text selected: 10 to 15 replaced by three characters selects 10 to 13. With
    // an empty AText the selection collapses to idx, even if the text was only reformatted.
    FInfo->SetSelText(idx, idx + n);
}

// First half of a pair around an edit. While updates are off it postpones the layout, and
// LayOutIfDeferred afterwards leaves it postponed; ReplaceAll uses this to make many edits with
// one layout.
void TDocumentView::DeferUnlessUpdating()
{
    if (!FEnabledUpdate)
        FInfo->DeferLayout();
}

// Both conditions matter: with updates off the layout stays pending, and without a pending one
// there is nothing to recalculate.
void TDocumentView::LayOutIfDeferred()
{
    if (FEnabledUpdate && FInfo->LayoutDeferred())
        FInfo->CalculateLines();
}

int TDocumentView::ReplaceAll(const QString& AText, int FFormat, const QString& ARepText, const TCharFormat* FRepFormat,
    TEditorFindOptions FOptions)
{
    // An empty search text is let through only when a replacement format is given.
    if (AText.isEmpty() && !FRepFormat)
        return 0;
    // One layout at the end, not one per replacement.
    const bool updating = FEnabledUpdate;
    FEnabledUpdate = false;
    const int count = ReplaceEachFound(*FInfo, AText, FFormat, ARepText, FRepFormat != nullptr, FOptions,
        [&] { ReplaceWith(ARepText, FRepFormat); });
    // The earlier value is restored rather than true, so a caller that had already switched
    // updates off finds them still off.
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

// The building operations change the text without laying it out: the caller lays the document
// out once at the end.
void TDocumentView::AppendFormatText(const QString& st, std::uint8_t FormatID)
{
    const std::uint32_t end = FInfo->TextLength();
    FInfo->DeferLayout();
    // The caret moves to the end because InsertParaBreak and AppendImageFromBitmap insert at the
    // caret, not at the end of the text.
    FInfo->Caret().SetPosition(end);
    FInfo->ReplaceRange(end, end, st, FormatID);
}

void TDocumentView::AppendParaBreakFormat(std::uint8_t Alignment, std::uint8_t ID)
{
    // The alignment goes into the high byte and the ID into the low one: alignment 2 with ID 5
    // gives 517. The break lands at the caret.
    InsertParaBreak(std::uint16_t(Alignment * 256 + ID));
}

void TDocumentView::InsertParaBreak(std::uint16_t Value)
{
    const std::uint32_t at = std::min(FInfo->eiIndex(), FInfo->TextLength());
    FInfo->DeferLayout();
    FInfo->InsertBreak(at, at, Value);
}

// The object is registered first because its placeholder in the text needs its ID, which is read
// only after AddNewObject has accepted it. The image goes in at the caret.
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
    // The plain pointer outlives the move: from AddNewObject on, the object list owns the image.
    // If that call refuses it, the pointer is not used again.
    TObjectItem* obj = image.get();
    if (!obj || !FInfo->Objects().AddNewObject(std::move(image)))
        return;
    FInfo->Objects().FitObjects();
    const std::uint32_t at = std::min(FInfo->eiIndex(), FInfo->TextLength());
    FInfo->DeferLayout();
    // 0 means no placeholder went in, so the object is taken out again and none is left without a
    // place in the text.
    if (FInfo->InsertObjectMark(at, at, obj->ID()) == 0) {
        FInfo->Objects().DeleteObject(obj->ID());
        return;
    }
    FInfo->SetCurrentLine(FInfo->GetLinePos(FInfo->eiIndex()));
}

// Always uses format 0 and leaves the selection alone, unlike InsertText, which deletes it first.
void TDocumentView::InsertPureText(const QString& st)
{
    if (st.isEmpty())
        return;
    const std::uint32_t at = std::min(FInfo->eiIndex(), FInfo->TextLength());
    FInfo->DeferLayout();
    FInfo->ReplaceRange(at, at, st, 0);
}

void TDocumentView::InsertText(const QString& st)
{
    InsertTextAs(st, -1);
}

void TDocumentView::InsertFormatText(const QString& st, std::uint8_t FormatID)
{
    InsertTextAs(st, FormatID);
}

// A Format of -1 means the text takes the format of what stands before the caret; any other value
// is used as given.
void TDocumentView::InsertTextAs(const QString& st, int Format)
{
    // Comes before the caret is read, since the deletion moves it.
    DeleteSelection();
    const std::uint32_t caret = std::min(FInfo->eiIndex(), FInfo->TextLength());
    if (Format == -1) {
        std::uint32_t i = caret > 0 ? caret - 1 : 0;
        const TEditorBuffer& buffer = FInfo->EditorBuffer();
        // Steps back over breaks and object placeholders to a character whose format can be used.
        // For "ab" and a two-character break with the caret at 4, i goes 3, 2, 1 and stops at "b".
        while (i > 0 && (buffer.CharAt(i) == chCR || buffer.CharAt(i) == chLF || buffer.CharAt(i) == chObject))
            --i;
        // Until a format has been remembered, format 0 is taken whatever stands before the caret.
        // The remembered one serves when the search ends on an object at the very start.
        if (FDefFontID < 0)
            Format = 0;
        else if (i == 0 && buffer.CharAt(0) == chObject)
            Format = FDefFontID;
        else
            Format = FInfo->FormatAt(i);
        // Only a format chosen here is remembered; one passed in by the caller does not change it.
        FDefFontID = Format;
    }
    // The highlight stays on its text whichever format the insertion takes; the lines are laid
    // out again from the changed one.
    DeferUnlessUpdating();
    // The count is compared after the edit to learn whether the layout has already refreshed the
    // view.
    const int refreshes = FRefreshes;
    FInfo->ReplaceRange(caret, caret, st, std::uint8_t(Format));
    LayOutIfDeferred();
    // The layout refreshed what it changed; a second refresh would repaint everything.
    if (refreshes == FRefreshes)
        RefreshContent();
}

void TDocumentView::Delete(std::uint32_t AStart, std::uint32_t AEnd)
{
    TEditorProcessor& e = *FInfo;
    if (AStart > AEnd)
        std::swap(AStart, AEnd);
    // The end is clipped first and the start then held to it, so a range beyond the text becomes
    // empty: in a text of 50, 60 to 80 becomes 50 to 50.
    AEnd = std::min(AEnd, e.TextLength());
    AStart = std::min(AStart, AEnd);
    TEditorLines& lines = e.Lines();
    // Looked up before the text changes, while the lines still match it.
    const int L = lines.GetLinePos(AStart);
    // Also decided beforehand, as the length is needed from before the deletion. A document that
    // was already empty does not count.
    const bool emptied = AStart == 0 && AEnd == e.TextLength() && AEnd > 0;
    // An emptied document starts again from the default formats, laid out whole.
    if (emptied && FDocumentType != dtUseTemplate)
        e.DeferLayout();
    else
        DeferUnlessUpdating();
    const int refreshes = FRefreshes;
    e.ReplaceRange(AStart, AEnd, {}, 0);
    // A deletion that begins above the first shown line moves the view up to it, as the old top
    // line may have gone.
    if (L < lines.TopLine())
        lines.SetTopLine(L);
    if (e.TextLength() == 0 && FDocumentType != dtUseTemplate)
        e.ResetFormatTables();
    // The caret, current line and selection are set before the layout runs, so none of them points
    // into deleted text by then.
    e.Caret().SetPosition(AStart);
    e.SetCurrentLine(e.GetLinePos(AStart));
    e.Selection().ClearSelection();
    LayOutIfDeferred();
    UpdateCaret();
    if (refreshes == FRefreshes)
        RefreshContent();
}

void TDocumentView::DeleteSelection()
{
    // Delete puts the two ends in order, so the direction of the selection does not matter.
    if (FInfo->eiSelecting())
        Delete(FInfo->eiSelStart(), FInfo->eiSelEnd());
}

void TDocumentView::DeleteParagraphs(std::uint8_t FormatID)
{
    DeferUnlessUpdating();
    FInfo->DeleteParagraphs(FormatID);
    LayOutIfDeferred();
    RefreshContent();
}

void TDocumentView::DeleteDoubleSpaceParagraphs()
{
    DeferUnlessUpdating();
    FInfo->DeleteDoubleSpaceParagraphs();
    LayOutIfDeferred();
    RefreshContent();
}

void TDocumentView::AddHyperLink(int AStart, int AEnd, const QString& AText, int AData)
{
    FInfo->Links().SetHyperLinkAt(AStart, AEnd, AText, std::int16_t(AData), {});
}

// A comment is kept as a hyperlink with an empty link text and the comment as the last argument,
// so it lives in the same Links() collection as the links from AddHyperLink.
void TDocumentView::InsertComment(std::uint32_t AStart, std::uint32_t AEnd, std::int16_t AData, const QString& AText)
{
    FInfo->Links().SetHyperLinkAt(std::int32_t(AStart), std::int32_t(AEnd), {}, AData, AText);
}

void TDocumentView::RemoveComment(std::uint32_t AStart, std::uint32_t AEnd)
{
    FInfo->Links().RemoveAt(AStart, AEnd);
}

// Goes from the text to an object ID and from there to the placeholder's index; -1 comes back if
// either step finds nothing.
int TDocumentView::SearchObjectOfText(const QString& AText) const
{
    const int id = FInfo->Objects().ObjectOfTextIndex(AText);
    if (id < 0)
        return -1;
    const std::int64_t at = FInfo->Objects().IndexOf(std::uint8_t(id));
    return at < 0 ? -1 : int(at);
}

// objID belongs to doc, while the result belongs to this document, so the two may differ. 0 means
// doc has no such object.
std::uint8_t TDocumentView::AddObjectFrom(const TDocumentView& doc, std::uint8_t objID)
{
    const TObjectItem* obj = doc.Engine().Objects().FindObjectByID(objID);
    return obj ? FInfo->Objects().NewObjectFrom(obj) : 0;
}
