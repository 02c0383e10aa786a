/*
 * Holds the state of one document and ties its tables together: the constructor builds them, and
 * position, length and buffer queries are handed on to the table that has the answer. Caret and
 * selection are cursor objects listed in FCursors, so one loop over that list can bring them back
 * inside the text. Edits reach the outside through Report, which calls the listeners in the order
 * they registered. AdjustHighlight does the same work for the highlight, which is a plain pair of
 * indices and not a cursor.
 */
#include "richtext/engine/EditorInfo.h"

#include "foundation/GeneralTypes.h"
#include "platform/Rounding.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorPages.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/ParagraphItem.h"

#include <QRectF>

#include <algorithm>

// The tables receive a reference or pointer to this object while it is still being built, so their
// constructors can't rely on tables created further down.
TEditorInfo::TEditorInfo(QObject* AEditor, const QRectF& boundRect)
    : FDocument(AEditor)
    , FScale(DefaultCanvasScale)
{
    FBuffers = std::make_unique<TEditorBuffer>(*this);
    FFonts = std::make_unique<TEditorFonts>(*this);
    FParas = std::make_unique<TEditorParagraphs>(*this);
    FObjects = std::make_unique<TEditorObjects>(*this);
    FLines = std::make_unique<TEditorLines>(*this);
    FLinks = std::make_unique<THyperLinks>(this);
    FPages = std::make_unique<TEditorPages>(this);
    FCaret = std::make_unique<TDocumentCursor>(*this);
    FSelection = std::make_unique<TDocumentCursor>(*this);
    // Each edge is rounded separately, so the width can differ from the rounded width: edges 0.6
    // and 10.4 become 1 and 10, which gives 9.
    FBoundRect = TIntRect { RoundHalfEven(boundRect.left()), RoundHalfEven(boundRect.top()),
                            RoundHalfEven(boundRect.right()), RoundHalfEven(boundRect.bottom()) };
    FFonts->CreateDefaultFont();
    FParas->CreateDefaultPara();
    // Read from paragraph format 0, so it has to follow CreateDefaultPara.
    FLastBullet = FParas->GetFormatItem(0)->Format().ptBullet;
}

// The document's own two cursors are released before the loop, which then deals with those held
// elsewhere, and all of this happens while the tables still exist.
TEditorInfo::~TEditorInfo()
{
    FListeners.clear();
    FCaret.reset();
    FSelection.reset();
    // A cursor that outlives its document points nowhere and stays at 0.
    for (TDocumentCursor* cursor : FCursors)
        cursor->Detach();
    FCursors.clear();
    FBuffers.reset();
    FFonts.reset();
    FParas.reset();
    FObjects.reset();
    FLines.reset();
    FLinks.reset();
    FPages.reset();
    FDocument = nullptr;
}

QByteArray TEditorInfo::ObjectGetData(const TObjectInfo&)
{
    return {};
}

int TEditorInfo::GetLinePos(std::uint32_t Idx) const
{
    return FLines->GetLinePos(Idx);
}

std::int64_t TEditorInfo::GetAbsPosition(int AtLine) const
{
    return FLines->AbsPosition(AtLine);
}

std::int64_t TEditorInfo::AbsTopLinePos() const
{
    return FLines->AbsTopLinePos();
}

void TEditorInfo::ObjectClick(TObjectItem*, int, int)
{
}

TCharFormat TEditorInfo::GetDefaultCharFormat() const
{
    TCharFormat f;
    f.SetFaceName(u"Times New Roman");
    f.ftHeight = 14;
    return f;
}

TParaFormat TEditorInfo::GetDefaultParaFormat() const
{
    return TParagraphItem::DefaultFormat();
}

const char16_t* TEditorInfo::TextBuffer() const
{
    return FBuffers->TextBuffer();
}

const std::uint8_t* TEditorInfo::FormatBuffer() const
{
    return FBuffers->FormatBuffer();
}

std::uint32_t TEditorInfo::TextLength() const
{
    return FBuffers->TextLength();
}

void TEditorInfo::SetMarkDrawing(std::uint8_t State, std::uint32_t Color)
{
    FState = State;
    FStateColor = Color;
}

void TEditorInfo::SetHighlightDrawing(std::uint8_t Style, std::uint32_t Color)
{
    FHighlightStyle = Style;
    FHighColor = Color;
}

std::uint32_t TEditorInfo::eiIndex() const { return FCaret->Position(); }
bool TEditorInfo::eiSelecting() const { return FSelection->HasSelection(); }
// Start and end keep the direction of the selection, low and high do not: anchored at 12 and
// extended back to 5, it has start 12, end 5, low 5 and high 12.
std::uint32_t TEditorInfo::eiSelStart() const { return FSelection->Anchor(); }
std::uint32_t TEditorInfo::eiSelEnd() const { return FSelection->Position(); }
std::uint32_t TEditorInfo::SelectionLow() const { return FSelection->Low(); }
std::uint32_t TEditorInfo::SelectionHigh() const { return FSelection->High(); }

void TEditorInfo::Deselect()
{
    FSelection->SetPosition(FCaret->Position());
}

void TEditorInfo::RemoveCursor(TDocumentCursor* Cursor)
{
    std::erase(FCursors, Cursor);
}

// Both ends are clamped on their own. With 10 characters left, position 15 and anchor 4 become 10
// and 4; if both lay beyond the end they meet at 10 and nothing stays selected.
void TEditorInfo::HoldCursors()
{
    const std::uint32_t length = TextLength();
    for (TDocumentCursor* cursor : FCursors)
        cursor->Moved(std::min(cursor->FPosition, length), std::min(cursor->FAnchor, length));
}

void TEditorInfo::SetHighlightRange(std::int32_t AStart, std::int32_t AEnd)
{
    FHighStart = AStart;
    FHighEnd = AEnd;
}

// The format bytes in the text are not touched, so after this an index above 0 has no entry until
// the tables are filled again.
void TEditorInfo::ResetTables()
{
    FFonts->Clear();
    FParas->Clear();
    FFonts->CreateDefaultFont();
    FParas->CreateDefaultPara();
}

TEditorInfo::TListenerID TEditorInfo::Listen(TDocumentChangeListener Listener)
{
    const TListenerID id = FNextListener++;
    FListeners.emplace_back(id, std::move(Listener));
    return id;
}

void TEditorInfo::Unlisten(TListenerID ID)
{
    std::erase_if(FListeners, [ID](const auto& l) { return l.first == ID; });
}

// Because the round runs over a copy, a listener removed during it still hears this change, and
// one added during it hears only the next. Empty functions are skipped, since calling one would
// throw.
void TEditorInfo::Report(const TDocumentChange& C)
{
    // A listener may stop listening while it is told; the others are still told.
    const auto listeners = FListeners;
    for (const auto& [id, listener] : listeners)
        if (listener)
            listener(C);
}

void TEditorInfo::AdjustHighlight(std::int32_t idx, std::int32_t Delta)
{
    if (FHighStart == FHighEnd || idx > FHighEnd)
        return;
    // With 10 to 20 highlighted, deleting 5 characters at 3 gives 5 to 15. Deleting 5 at 8 takes
    // the second branch and gives 8 to 15.
    if (Delta < 0) {
        const std::int32_t count = -Delta;
        if (idx + count <= FHighStart) {
            // Wholly before the highlight: both ends move back.
            FHighStart = std::max(FHighStart - count, 0);
            FHighEnd = std::max(FHighEnd - count, 0);
        } else {
            // The deletion reaches the highlight: its start never moves before the deletion,
            // so characters that were not highlighted do not become so.
            FHighStart = std::min(FHighStart, idx);
            FHighEnd = std::max(FHighEnd - count, idx);
        }
        // A deletion that swallows the highlight ends here: 25 characters removed at 5 from a
        // highlight of 10 to 20 leave both ends at 5, which becomes the empty range 0, 0.
        if (FHighEnd <= FHighStart)
            FHighStart = FHighEnd = 0;
        return;
    }
    if (idx + Delta < FHighStart) {
        FHighStart += Delta;
        FHighEnd += Delta;
        return;
    }
    DropHighlight();
}
