#pragma once
// Building demo documents in a document state without a window: formats found or added in its
// tables, and the text written run by run with its format bytes; and a document packed as a
// lesson memo stores it.

#include "foundation/GeneralTypes.h"
#include "richtext/engine/CharFormat.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/ParagraphItem.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// The index of a character format of that face, size, attributes and colour (0x00BBGGRR).
inline std::uint8_t LessonFormat(TEditorInfo& doc, const char16_t* face, int points, std::uint8_t attr, std::uint32_t color)
{
    TCharFormat f = doc.Fonts().GetFormatItem(0)->Format();
    f.SetFaceName(face);
    f.ftHeight = std::int16_t(points);
    f.ftAttr = attr;
    f.ftColor = color;
    return std::uint8_t(doc.Fonts().SearchFont(f));
}

// A new paragraph format made from format 0 and changed by edit.
template <class TEdit>
std::uint8_t LessonParagraph(TEditorInfo& doc, TEdit edit)
{
    TParaFormat p = doc.Paragraphs().GetFormatItem(0)->Format();
    edit(p);
    // Added outright: before any text uses them, AppendFormat would reuse one for the next.
    doc.Paragraphs().Add(TParagraphItem::InitFrom(p));
    return std::uint8_t(doc.Paragraphs().Count() - 1);
}

inline std::uint8_t LessonParagraph(TEditorInfo& doc, std::uint8_t align, double leftIndent, std::uint16_t after)
{
    return LessonParagraph(doc, [&](TParaFormat& p) {
        p.ptAlign = align;
        p.ptIndent.inLeft = leftIndent;
        p.ptAfter = after;
    });
}

// A document's text built run by run, each with its format byte; a paragraph ends with its
// format and alignment, the last one at the end of the text. Paragraph and Finish keep the
// format of the paragraph under way, so that a writer names it where the paragraph starts.
class TDocumentText {
public:
    explicit TDocumentText(TEditorInfo& doc) : FDoc(doc) { }
    void Run(const QString& text, std::uint8_t format)
    {
        const std::uint32_t end = FDoc.TextLength();
        FDoc.ReplaceRange(end, end, text, format);
    }
    // A run that is a link. The links are set when the document ends: text inserted at a link's
    // end joins the link, so one set at once would swallow the text after it and the next link
    // would replace it.
    void Link(const QString& text, std::uint8_t format, const QString& target, int data)
    {
        const auto start = std::int32_t(FDoc.TextLength());
        Run(text, format);
        FLinks.push_back({ start, std::int32_t(FDoc.TextLength()), target, data });
    }
    void Object(std::uint8_t id)
    {
        const std::uint32_t end = FDoc.TextLength();
        FDoc.InsertObjectMark(end, end, id);
    }
    void EndParagraph(std::uint8_t para, std::uint8_t align)
    {
        const std::uint32_t at = FDoc.TextLength();
        FDoc.InsertBreak(at, at, std::uint16_t(align << 8 | para));
    }
    void EndDocument(std::uint8_t para, std::uint8_t align)
    {
        const std::uint32_t end = FDoc.TextLength();
        FDoc.ChangeFormats(end, end, [&](TEditorBuffer& buffer) {
            buffer.SetFormatByte(end, para);
            buffer.SetFormatByte(end + 1, align);
        });
        for (const TPendingLink& l : FLinks)
            FDoc.Links().SetHyperLinkAt(l.start, l.end, l.target, l.data, u"");
        FLinks.clear();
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
    struct TPendingLink {
        std::int32_t start;
        std::int32_t end;
        QString target;
        int data;
    };
    TEditorInfo& FDoc;
    std::vector<TPendingLink> FLinks;
    bool FOpen { false };
    std::uint8_t FPara { 0 };
    std::uint8_t FAlign { 0 };
};

// The document stream compressed, as a lesson memo (style 10) holds it; empty when it fails.
inline QByteArray PackedLessonDocument(TEditorInfo& doc)
{
    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::WriteOnly);
    if (!doc.EditorBuffer().SaveToStream(&buffer) || stream.isEmpty())
        return {};
    return ZCompressBuffer(stream);
}
