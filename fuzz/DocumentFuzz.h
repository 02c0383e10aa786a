#pragma once
// Shared by the document readers' fuzz targets. The application, the leak checker's note on
// fontconfig and the equation model come from the equation targets' environment (documents embed
// equations). What every document a reader accepted must survive: written again it reads back,
// and from the second writing on it writes back byte for byte; its objects fit, draw and copy.
#include "EquationFuzz.h"

#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorObjects.h"

#include <QImage>
#include <QPainter>
#include <QRectF>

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

// The text as UTF-8 carries it: a lone surrogate becomes "?".
inline QString AsUtf8(QStringView text)
{
    return QString::fromUtf8(text.toUtf8());
}

// The document written, read and written again: the second and third writings agree, and the
// text survives both.
inline void CheckRoundTrip(TEditorInfo& doc)
{
    const QByteArray first = doc.eiBuffers->GetData();
    Check(std::uint32_t(first.size()) >= doc.eiBuffers->DocumentDataSize());
    auto second = NewDocument();
    second->eiEditorType = doc.eiEditorType;
    Check(bool(second->eiBuffers->LoadData(Bytes(first))));
    if (!HasStrayBreak(doc.eiBuffers->Text()))
        Check(second->eiBuffers->Text() == AsUtf8(doc.eiBuffers->Text()));
    const QByteArray again = second->eiBuffers->GetData();
    auto third = NewDocument();
    third->eiEditorType = doc.eiEditorType;
    Check(bool(third->eiBuffers->LoadData(Bytes(again))));
    Check(third->eiBuffers->GetData() == again);
}

// The objects fitted, drawn on a small picture and copied into another document.
inline void UseObjects(TEditorInfo& doc)
{
    doc.eiScale = 1;
    doc.eiObjects->FitObjects();
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    for (const auto& obj : doc.eiObjects->Items())
        obj->DrawObject(p, 4, 30, false);
    auto other = NewDocument();
    for (const auto& obj : doc.eiObjects->Items())
        other->eiObjects->NewObjectFrom(obj.get());
}

} // namespace doc_fuzz

