#pragma once
// Marked words of a document, as the spelling check leaves them: bit 7 of an ordinary
// character's format byte. Paragraph breaks, object placeholders and the terminator are never
// marked. Each change asks the document's control to repaint.

#include <cstdint>

class TEditorInfo;

// The one writer of the mark bits, which the document lets set them in place.
class TTextMarks {
public:
    static void Set(TEditorInfo& AInfo, std::uint32_t AStart, std::uint32_t AEnd, bool AOn);
};

// Every ordinary character from AStart to AEnd, both included (the ends in either order).
void MarkRange(TEditorInfo& AInfo, std::uint32_t AStart, std::uint32_t AEnd);
void UnMarkRange(TEditorInfo& AInfo, std::uint32_t AStart, std::uint32_t AEnd);
// Clears the mark of every character from 0 to the text length.
void ClearMarks(TEditorInfo& AInfo);
// The word around idx (the buffer's GetWordRangeAt); nothing for an empty text, an index beyond
// the text or no word there.
void MarkWordAt(TEditorInfo& AInfo, std::uint32_t idx);
void UnMarkWordAt(TEditorInfo& AInfo, std::uint32_t idx);
// Whether character idx carries the mark.
bool IsMarkedAt(const TEditorInfo& AInfo, std::uint32_t idx);
