#pragma once
// A document state without a control, and short ways to fill its text and read its bytes.

#include "foundation/ByteStream.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorInfo.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <memory>
#include <span>
#include <vector>

// The buffer as the document's own roads write it, for tests that build a document byte by byte.
struct TEditorInfoTestPeer {
    static TEditorBuffer& Buffer(TEditorInfo& info) { return info.Buffer(); }
};

inline TEditorBuffer& BufferOf(TEditorInfo& info)
{
    return TEditorInfoTestPeer::Buffer(info);
}

inline std::unique_ptr<TEditorInfo> NewDocument(const QRectF& bounds = QRectF(0, 0, 600, 800))
{
    return std::make_unique<TEditorInfo>(nullptr, bounds);
}

// Replaces the text; every character gets format byte 0. The lines follow at the next layout.
inline void SetText(TEditorInfo& info, QStringView text)
{
    BufferOf(info).Clear();
    BufferOf(info).InsertChar(text, 0, 0);
    info.DeferLayout();
}

inline QString TextOf(const TEditorInfo& info)
{
    return info.EditorBuffer().Text().toString();
}

// The format bytes of the text (without the terminator's two).
inline std::vector<int> FormatsOf(const TEditorInfo& info)
{
    const std::uint8_t* f = info.FormatBuffer();
    return std::vector<int>(f, f + info.TextLength());
}

inline std::span<const std::byte> BytesOf(const QByteArray& b)
{
    return std::as_bytes(std::span(b.constData(), std::size_t(b.size())));
}

template <typename T>
QByteArray Stored(const T& value)
{
    TByteWriter w;
    value.Write(w);
    return w.take();
}
