#pragma once
// Shared by the document readers' fuzz targets. The application, the leak checker's note on
// fontconfig and the equation model come from the equation targets' environment (documents embed
// equations). What every document a reader accepted must survive: written again it reads back,
// and from the second writing on it writes back byte for byte; its objects fit, draw and copy.
#include "EquationFuzz.h"

#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorProcessor.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QStringDecoder>

#include <memory>
#include <span>

namespace doc_fuzz {

using eq_fuzz::Check;

inline void Environment()
{
    eq_fuzz::Environment();
}

inline std::span<const std::byte> Bytes(const QByteArray& b)
{
    return std::as_bytes(std::span(b.constData(), std::size_t(b.size())));
}

inline std::unique_ptr<TEditorInfo> NewDocument()
{
    return std::make_unique<TEditorInfo>(nullptr, QRectF(0, 0, 300, 200));
}

// A private clipboard block pasted at the caret through the document's road.
inline Result<std::uint32_t> Paste(TEditorInfo& doc, std::span<const std::byte> block)
{
    Result<std::uint32_t> pasted = 0u;
    const std::uint32_t at = doc.eiIndex();
    doc.ReplaceRangeWith(at, at, [&](TEditorBuffer& buffer, std::uint32_t) {
        pasted = buffer.InsertDataFrom(block);
        return pasted ? *pasted : 0u;
    });
    return pasted;
}

// A CR without its LF, or an LF alone: the tagged form writes every CR as a paragraph break.
inline bool HasStrayBreak(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'))
            return true;
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            return true;
    }
    return false;
}

// The text as the stream's UTF-8 section carries it: a lone surrogate becomes "?". A leading
// U+FEFF is kept: the section always starts with a format tag, so the reader never takes the
// character for a byte-order mark, and neither may this copy.
inline QString AsUtf8(QStringView text)
{
    return QStringDecoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom).decode(text.toUtf8());
}

// The document written, read and written again: the second and third writings agree, and the
// text survives both.
inline void CheckRoundTrip(TEditorInfo& doc)
{
    const QByteArray first = doc.EditorBuffer().GetData();
    Check(std::uint32_t(first.size()) >= doc.EditorBuffer().DocumentDataSize());
    auto second = NewDocument();
    second->SetEditorType(doc.eiEditorType());
    Check(bool(second->LoadData(Bytes(first))));
    if (!HasStrayBreak(doc.EditorBuffer().Text()))
        Check(second->EditorBuffer().Text() == AsUtf8(doc.EditorBuffer().Text()));
    const QByteArray again = second->EditorBuffer().GetData();
    auto third = NewDocument();
    third->SetEditorType(doc.eiEditorType());
    Check(bool(third->LoadData(Bytes(again))));
    Check(third->EditorBuffer().GetData() == again);
}

// The objects fitted, drawn on a small picture and copied into another document.
inline void UseObjects(TEditorInfo& doc)
{
    doc.SetScale(1);
    doc.Objects().FitObjects();
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    for (const auto& obj : doc.Objects().Items())
        obj->DrawObject(p, 4, 30, false);
    auto other = NewDocument();
    for (const auto& obj : doc.Objects().Items())
        other->Objects().NewObjectFrom(obj.get());
}

} // namespace doc_fuzz

