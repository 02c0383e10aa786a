/*
 * Reads and writes exact byte counts and opens or closes gaps inside a random-access stream. Both
 * gap functions check their arguments, move the tail in chunks through CopyChunk and end with a
 * seek to position. The direction of the move differs, so that no chunk overwrites bytes still to
 * be moved.
 */
#include "foundation/StreamOps.h"

#include <QBuffer>
#include <QFileDevice>

namespace {

constexpr qint64 kChunk = 1024;

// n must not exceed kChunk. The chunk is read completely before it is written, so source and
// target may overlap; both seeks are needed because reading and writing share one position.
bool CopyChunk(QIODevice& s, qint64 from, qint64 to, qint64 n)
{
    char buf[kChunk];
    return s.seek(from) && s.read(buf, n) == n && s.seek(to) && s.write(buf, n) == n;
}

bool WriteZeros(QIODevice& s, qint64 at, qint64 n)
{
    static const char zeros[kChunk] = {};
    if (!s.seek(at))
        return false;
    while (n > 0) {
        const qint64 part = qMin(n, kChunk);
        if (s.write(zeros, part) != part)
            return false;
        n -= part;
    }
    return true;
}

bool Movable(const QIODevice& s)
{
    return s.isReadable() && s.isWritable() && !s.isSequential();
}

// QIODevice has no way to shrink; the two kinds that tables live in do.
bool Truncate(QIODevice& s, qint64 size)
{
    if (auto* file = qobject_cast<QFileDevice*>(&s))
        return file->resize(size);
    if (auto* buffer = qobject_cast<QBuffer*>(&s)) {
        // This resizes the array beneath the buffer device and does not move the device's
        // position; StreamDeleteBytes seeks afterwards.
        buffer->buffer().resize(size);
        return true;
    }
    return false;
}

} // namespace

bool StreamInsertBytes(QIODevice& stream, qint64 position, qint64 count)
{
    const qint64 size = stream.size();
    // The last test keeps size + count from overflowing.
    if (!Movable(stream) || position < 0 || count < 0 || position > size || count > INT64_MAX - size)
        return false;
    if (count == 0)
        return stream.seek(position);
    // Grow first so every move below writes inside the stream, then move from the end backwards
    // so no byte is overwritten before it has been moved.
    if (!WriteZeros(stream, size, count))
        return false;
    // With size 3000, position 500 and count 10, the chunks moved start at 1976, 952 and 500, the
    // last one being 452 bytes long.
    for (qint64 end = size; end > position;) {
        const qint64 start = qMax(position, end - kChunk);
        if (!CopyChunk(stream, start, start + count, end - start))
            return false;
        end = start;
    }
    // Any part of the gap beyond the old end is still zero from the growth. With size 100,
    // position 90 and count 30 the gap is 90 to 119, and just 90 to 99 need clearing.
    return WriteZeros(stream, position, qMin(count, size - position)) && stream.seek(position);
}

bool StreamDeleteBytes(QIODevice& stream, qint64 position, qint64 count)
{
    const qint64 size = stream.size();
    if (!Movable(stream) || position < 0 || count < 0 || position > size || count > size - position)
        return false;
    if (count == 0)
        return stream.seek(position);
    // Runs forwards because each chunk moves towards the start.
    for (qint64 from = position + count; from < size; from += kChunk) {
        const qint64 n = qMin(kChunk, size - from);
        if (!CopyChunk(stream, from, from - count, n))
            return false;
    }
    // Shrinking comes last, since until the moves are done the tail still holds bytes to keep.
    return Truncate(stream, size - count) && stream.seek(position);
}

bool ReadExact(QIODevice& stream, char* out, qint64 n, qint64* got)
{
    qint64 done = 0;
    while (done < n) {
        const qint64 part = stream.read(out + done, n - done);
        if (part <= 0)
            break;
        done += part;
    }
    // Set on failure too, so a caller can tell an empty stream from a partial read.
    if (got)
        *got = done;
    return done == n;
}

bool WriteExact(QIODevice& stream, const char* data, qint64 n)
{
    while (n > 0) {
        const qint64 part = stream.write(data, n);
        // A write that takes 0 bytes counts as failure; otherwise the loop would not end.
        if (part <= 0)
            return false;
        data += part;
        n -= part;
    }
    return true;
}
