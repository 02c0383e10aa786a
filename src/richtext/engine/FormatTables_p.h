#pragma once
// Private to the engine's tables: the stream form of a section, and the compaction the two
// format tables share.

#include "foundation/ByteStream.h"
#include "foundation/StreamOps.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QIODevice>

#include <cstddef>
#include <span>

// Writes what write puts into a byte writer to the stream, whole or not at all.
template <typename Write>
bool WriteSection(QIODevice& stream, Write write)
{
    TByteWriter w;
    write(w);
    return WriteExact(stream, w.data().constData(), w.data().size());
}

// Reads the next size bytes of the stream and hands them to read as a block; a stream that ends
// first fails where the section began, and read's own failure passes up.
template <typename Read>
[[nodiscard]] Result<void> ReadSection(QIODevice& stream, std::size_t size, Read read)
{
    const qint64 at = stream.pos();
    QByteArray bytes(qsizetype(size), '\0');
    if (!ReadExact(stream, bytes.data(), bytes.size()))
        return Result<void>::Fail(TReadError::Truncated, at, QStringLiteral("the stream ends inside a format table"));
    return read(std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size()))));
}

// From the last format down, one equal to another hands its references to the first such format
// and goes; then those no text uses go. One format always remains.
template <typename Table, typename Equal, typename Replace, typename Used>
void RemoveSameFormats(Table& table, Equal equal, Replace replace, Used used)
{
    if (table.Count() < 2)
        return;
    for (int n = table.Count() - 1; n >= 0; --n) {
        if (n >= table.Count())
            continue;
        for (int other = 0; other < table.Count(); ++other) {
            if (other != n && equal(other, n)) {
                replace(n, other);
                if (table.Count() > 1)
                    table.DeleteFormat(n);
                break;
            }
        }
    }
    for (int n = table.Count() - 1; n >= 0; --n)
        if (table.Count() > 1 && !used(n))
            table.DeleteFormat(n);
}
