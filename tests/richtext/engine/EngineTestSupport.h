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

inline std::unique_ptr<TEditorInfo> NewDocument(const QRectF& bounds = QRectF(0, 0, 600, 800))
{
    return std::make_unique<TEditorInfo>(nullptr, bounds);
}

// Replaces the text; every character gets format byte 0.
inline void SetText(TEditorInfo& info, QStringView text)
{
    info.eiBuffers->Clear();
    info.eiBuffers->InsertChar(text, 0, 0);
}

inline QString TextOf(const TEditorInfo& info)
{
    return info.eiBuffers->Text().toString();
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
