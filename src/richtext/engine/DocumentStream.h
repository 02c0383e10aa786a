#pragma once
// The document stream's 23-byte header and its identifiers: the one storage form of a document
// (memo fields, ".etf" documents, ".itf" templates, undo snapshots) and, in the older layout with
// the current identifier, the private clipboard block. The byte layout stands in
// DocumentStream.cpp.

#include "foundation/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>

class TByteReader;
class TByteWriter;

// From the document state's eiEditorType() 0, 1 and 2.
inline constexpr std::uint16_t StreamNormal = 0x0701;
inline constexpr std::uint16_t StreamUseTemplate = 0x0702;
inline constexpr std::uint16_t StreamTemplate = 0x0703;

// The name under which the private clipboard block travels.
inline constexpr char EditorClipboardFormat[] = "com.orvfeclipboard";
// The MIME type that carries it on the system clipboard.
inline constexpr char EditorClipboardMimeType[] = "application/x-com.orvfeclipboard";

struct TDocumentHeader {
    static constexpr std::size_t Size = 23;

    static TDocumentHeader Read(TByteReader& r);
    void Write(TByteWriter& w) const;

    std::uint16_t Identifier { StreamNormal };
    // 2 x the text's length + 2: its UTF-16 bytes with the terminator.
    std::uint32_t TextBytes { 2 };
    // The UTF-8 text section (current layout) or the coded format bytes (older layout).
    std::uint32_t SectionBytes { 0 };
    std::uint16_t CharFormats { 0 };
    std::uint16_t ParaFormats { 0 };
    std::uint32_t TextOffset { 0 };
    std::uint32_t ObjectCount { 0 };
    std::uint8_t HasLinks { 0 };
};

struct TStreamKind {
    // 1793, 1794 or 1795.
    std::uint16_t Identifier { 0 };
    // 0x05xx and 0x06xx: raw UTF-16 text and run-length coded format bytes.
    bool OldLayout { false };
};

// The kind of a stored identifier; an error for one that is no document stream.
Result<TStreamKind> StreamKindOf(std::uint16_t identifier);

// The offset of the text section: 23 + 84 x character formats + 722 x paragraph formats.
std::uint32_t StreamTextOffset(std::uint16_t charFormats, std::uint16_t paraFormats);
