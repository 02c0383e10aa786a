#pragma once
// Building demo documents in a document state without a window: formats found or added in its
// tables, and the text written run by run with its format bytes; and a document packed as a
// lesson memo stores it.

#include "foundation/GeneralTypes.h"
#include "richtext/engine/CharFormat.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/ParagraphItem.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>

// The index of a character format of that face, size, attributes and colour (0x00BBGGRR).
inline std::uint8_t LessonFormat(TEditorInfo& doc, const char16_t* face, int points, std::uint8_t attr, std::uint32_t color)
{
    TCharFormat f = doc.eiFonts->GetFormatItem(0)->Format();
    f.SetFaceName(face);
    f.ftHeight = std::int16_t(points);
    f.ftAttr = attr;
    f.ftColor = color;
    return std::uint8_t(doc.eiFonts->SearchFont(f));
}

// A new paragraph format made from format 0 and changed by edit.
template <class TEdit>
std::uint8_t LessonParagraph(TEditorInfo& doc, TEdit edit)
{
    TParaFormat p = doc.eiParas->GetFormatItem(0)->Format();
    edit(p);
    // Added outright: before any text uses them, AppendFormat would reuse one for the next.
    doc.eiParas->Add(TParagraphItem::InitFrom(p));
    return std::uint8_t(doc.eiParas->Count() - 1);
}

inline std::uint8_t LessonParagraph(TEditorInfo& doc, std::uint8_t align, double leftIndent, std::uint16_t after)
{
    return LessonParagraph(doc, [&](TParaFormat& p) {
        p.ptAlign = align;
        p.ptIndent.inLeft = leftIndent;
        p.ptAfter = after;
    });
}

// The document's text, built run by run, each with its format byte; a paragraph ends with its
// format and alignment.
class TLessonText {
public:
    explicit TLessonText(TEditorInfo& doc) : FDoc(doc) { }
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

// The document stream compressed, as a lesson memo (style 10) holds it; empty when it fails.
inline QByteArray PackedLessonDocument(TEditorInfo& doc)
{
    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::WriteOnly);
    if (!doc.eiBuffers->SaveToStream(&buffer) || stream.isEmpty())
        return {};
    return ZCompressBuffer(stream);
}
