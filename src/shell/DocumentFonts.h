#pragma once
// How the program's screens show rich-text documents: the faces documents name become the
// program's own, every font is DocumentFontOffset points larger, and paragraphs are rescaled to
// match, with 0.2 line more than their stored spacing.

#include "shell/Common.h"

#include <QString>

#include <cstdint>

struct TParaFormat;
class TParagraphItem;

// The program's face for a face a document names (ASCII case ignored); other faces stay.
QString DocumentFontFace(const QString& AFaceName);

// The font hook of every document view: TFormat is the view's font record, with ftFaceName,
// ftHeight (the size drawn) and ftEmSize (the size stored).
template <class TFormat>
void AdjustDocumentFont(TFormat& AFormat)
{
    AFormat.ftFaceName = DocumentFontFace(AFormat.ftFaceName);
    AFormat.ftHeight = std::uint16_t(AFormat.ftEmSize + DocumentFontOffset);
}

// The stored spacing (kind in the low word, value in the high word) as a multiple, 0.2 line
// more, written into AFormat as kind 5 with ten times the factor.
void SetDocumentLineSpacing(TParaFormat& AFormat, std::uint32_t AEmLineSpacing);

// One paragraph format rescaled from the format stored in the document.
void ScaleDocumentParagraph(TParagraphItem& AItem);
// The same with the screen's own factor for indents, spacings and tabs.
void ScaleDocumentParagraph(TParagraphItem& AItem, double AFactor);

// Every paragraph of a document view (GetParagraphCount, GetParaFormat), from the view's
// re-layout event.
template <class TView>
void ScaleDocumentParagraphs(TView& AView)
{
    const int count = AView.GetParagraphCount();
    for (int i = 0; i < count; ++i) {
        if (TParagraphItem* item = AView.GetParaFormat(i))
            ScaleDocumentParagraph(*item);
    }
}
template <class TView>
void ScaleDocumentParagraphs(TView& AView, double AFactor)
{
    const int count = AView.GetParagraphCount();
    for (int i = 0; i < count; ++i) {
        if (TParagraphItem* item = AView.GetParaFormat(i))
            ScaleDocumentParagraph(*item, AFactor);
    }
}
