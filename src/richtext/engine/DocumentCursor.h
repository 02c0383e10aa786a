#pragma once
// A place in a document that the document keeps on its text through every edit, as a text
// cursor in a text document: a position and an anchor, the other end of a selection (equal to
// the position when nothing is selected). Every move is held inside the text, and every change
// of the text moves it by the change's Follow rule; a whole load keeps it inside the new text.

#include <cstdint>

class TEditorInfo;

class TDocumentCursor {
public:
    enum TMoveMode { MoveAnchor, KeepAnchor };

    // Follows Doc from now until it or the document goes.
    explicit TDocumentCursor(TEditorInfo& Doc);
    ~TDocumentCursor();
    TDocumentCursor(const TDocumentCursor&) = delete;
    TDocumentCursor& operator=(const TDocumentCursor&) = delete;

    std::uint32_t Position() const { return FPosition; }
    std::uint32_t Anchor() const { return FAnchor; }
    bool HasSelection() const { return FPosition != FAnchor; }
    std::uint32_t Low() const { return FAnchor < FPosition ? FAnchor : FPosition; }
    std::uint32_t High() const { return FAnchor < FPosition ? FPosition : FAnchor; }

    // Moves to At (held at the end of the text); the anchor comes along unless kept.
    void SetPosition(std::uint32_t At, TMoveMode Mode = MoveAnchor);
    // The anchor at AAnchor and the position at APosition, both held inside the text.
    void Select(std::uint32_t AAnchor, std::uint32_t APosition);
    // The anchor back on the position: nothing selected.
    void ClearSelection() { FAnchor = FPosition; }
    // The anchor at the lower end, the position at the higher.
    void Order() { Moved(High(), Low()); }

private:
    friend class TEditorInfo;
    // The document's side: an edit moved both ends, or the document went away.
    void Moved(std::uint32_t APosition, std::uint32_t AAnchor);
    void Detach() { FDoc = nullptr; }
    std::uint32_t Limit() const;

    TEditorInfo* FDoc { nullptr };
    std::uint32_t FPosition { 0 };
    std::uint32_t FAnchor { 0 };
};
