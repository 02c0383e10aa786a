/*
 * Ties each cursor to its document from construction to destruction, so that edits can reach it
 * through Moved. The setters clamp to the present text length, while Moved stores both ends as
 * handed over, without a check.
 */
#include "richtext/engine/DocumentCursor.h"

#include "richtext/engine/EditorInfo.h"

#include <algorithm>

TDocumentCursor::TDocumentCursor(TEditorInfo& Doc)
    : FDoc(&Doc)
{
    Doc.AddCursor(this);
}

TDocumentCursor::~TDocumentCursor()
{
    if (FDoc)
        FDoc->RemoveCursor(this);
}

std::uint32_t TDocumentCursor::Limit() const
{
    // With the document gone the limit is 0, so a later move lands at 0.
    return FDoc ? FDoc->TextLength() : 0;
}

void TDocumentCursor::SetPosition(std::uint32_t At, TMoveMode Mode)
{
    FPosition = std::min(At, Limit());
    if (Mode == MoveAnchor)
        FAnchor = FPosition;
    else
        FAnchor = std::min(FAnchor, Limit());
}

void TDocumentCursor::Select(std::uint32_t AAnchor, std::uint32_t APosition)
{
    const std::uint32_t limit = Limit();
    FAnchor = std::min(AAnchor, limit);
    FPosition = std::min(APosition, limit);
}

void TDocumentCursor::Moved(std::uint32_t APosition, std::uint32_t AAnchor)
{
    FPosition = APosition;
    FAnchor = AAnchor;
}
