#pragma once
// A document's text built run by run, each with its format byte; a paragraph ends with its
// format and alignment, the last one at the end of the text.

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

private:
    TEditorInfo& FDoc;
};
