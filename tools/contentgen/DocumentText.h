#pragma once
// A document's text built run by run, each with its format byte; a paragraph ends with its
// format and alignment, the last one at the end of the text. Paragraph and Finish keep the
// format of the paragraph under way, so that a writer names it where the paragraph starts.

#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorInfo.h"

#include <QString>
#include <QStringView>

#include <cstdint>

class TDocumentText {
public:
    explicit TDocumentText(TEditorInfo& doc) : FDoc(doc) { }
    void Run(const QString& text, std::uint8_t format)
    {
        FDoc.eiBuffers->InsertChar(text, format, FDoc.TextLength());
    }
    void Object(std::uint8_t id)
    {
        FDoc.eiBuffers->InsertChar(QStringView(u"\x01"), id, FDoc.TextLength());
    }
    void EndParagraph(std::uint8_t para, std::uint8_t align)
    {
        const std::uint32_t at = FDoc.TextLength();
        FDoc.eiBuffers->InsertChar(QStringView(u"\r\n"), 0, at);
        FDoc.eiBuffers->FormatBuffer()[at] = para;
        FDoc.eiBuffers->FormatBuffer()[at + 1] = align;
    }
    void EndDocument(std::uint8_t para, std::uint8_t align)
    {
        FDoc.eiBuffers->FormatBuffer()[FDoc.TextLength()] = para;
        FDoc.eiBuffers->FormatBuffer()[FDoc.TextLength() + 1] = align;
    }
    // Starts a paragraph of format para; the one before it ends with its own format.
    void Paragraph(std::uint8_t para, std::uint8_t align = 0)
    {
        if (FOpen)
            EndParagraph(FPara, FAlign);
        FOpen = true;
        FPara = para;
        FAlign = align;
    }
    // Ends the last paragraph started.
    void Finish() { EndDocument(FPara, FAlign); }

private:
    TEditorInfo& FDoc;
    bool FOpen { false };
    std::uint8_t FPara { 0 };
    std::uint8_t FAlign { 0 };
};
