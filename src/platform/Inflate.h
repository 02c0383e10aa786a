#pragma once
// Our own raw inflater, for Deflate and for Deflate64 (zip method 9), which zlib's inflate does
// not read: a 64 KiB window, length code 285 with 16 extra bits, distance codes 30 and 31.
// It pulls its input and pushes its output in chunks, so an entry of any size streams through.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <span>

enum class EInflateFormat { Deflate, Deflate64 };

enum class EInflateStatus {
    Ok,         // the final block ended
    Truncated,  // the input ended before the final block did
    BadData,    // a bad block type, code table, code or distance
    TooLarge,   // the content would pass the limit
    SinkFailed, // the output callback refused
};

struct TInflateResult {
    EInflateStatus Status { EInflateStatus::Ok };
    // Bytes handed to the output.
    qint64 Written { 0 };
    QString Text;

    bool Ok() const { return Status == EInflateStatus::Ok; }
};

// Gives the next piece of input; an empty span at its end.
using TInflateInput = std::function<std::span<const std::byte>()>;
// Takes decoded bytes; false stops the inflater (SinkFailed).
using TInflateOutput = std::function<bool(std::span<const std::byte>)>;

// Decodes one raw deflate stream (no zlib or gzip wrapper). Bytes after its final block are
// left unread or ignored. Output past maxSize bytes is refused with TooLarge.
TInflateResult InflateStream(EInflateFormat format, const TInflateInput& input, const TInflateOutput& output,
    qint64 maxSize);

// The same over a whole buffer in memory; out holds the content, empty unless the result is Ok.
TInflateResult InflateBuffer(EInflateFormat format, std::span<const std::byte> data, QByteArray& out,
    qint64 maxSize);
