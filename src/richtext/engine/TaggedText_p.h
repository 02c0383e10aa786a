#pragma once
// Private to the buffer's stream code: text being read before it replaces the document's, and
// the UTF-8 form of the tagged text in the stream.

#include "richtext/engine/EditorBuffer.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <span>
#include <vector>

struct TEditorBuffer::TParsedText {
    // Capacity positions, zero-filled.
    void Reset(std::uint32_t capacity)
    {
        Text.assign(capacity, 0);
        Format.assign(capacity, 0);
        At = 0;
    }
    // Stores at the next position; nothing beyond the capacity.
    void Put(char16_t c, std::uint8_t f)
    {
        if (At < Text.size()) {
            Text[At] = c;
            Format[At] = f;
            ++At;
        }
    }

    std::vector<char16_t> Text;
    std::vector<std::uint8_t> Format;
    std::size_t At { 0 };
};

// The text section: the form in UTF-8 and a zero byte; empty for an empty form.
QByteArray TaggedUtf8(const QString& form);
// The form in a text section, up to its zero byte.
QString TaggedFromUtf8(std::span<const std::byte> section);
