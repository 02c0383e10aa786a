// The note a table leaves beside itself while it changes more than one place at once
// (compaction: the table file and the memo file; inserting: the moved records, the header and the
// index), read by the next writable open, which finishes or undoes the change.
//
// Note file "~odf-NAME.note" beside the table NAME, little-endian:
//
//   offset  size  field
//   0       8     "ODFNOTE1"
//   8       4     kind: 1 compaction, 2 insert
//   12      4     step: compaction 1 copying, 2 moving in; insert 1
//   16      8     payload length L
//   24      L     payload
//   24 + L  4     CRC-32 (zlib's) of the bytes before it
//
//   compaction payload: u32 count, count u32 first blocks of the memo chains to free
//   insert payload: u64 where the records move from, u64 the file's old length, u32 n + n header
//                   bytes, u64 n + n bytes that moved, u16 n + n bytes UTF-8 index file name,
//                   u64 n + n bytes of the index file as it was
//
// A note that does not read back whole was cut off while it was written, before anything it
// names had changed. The copy of a compaction is "~odf-NAME.new": both names are the table's own,
// so a leftover under them is provably this table's.
#include "foundation/ODFFile.h"

#include "foundation/ByteStream.h"
#include "foundation/MemoFile.h"
#include "foundation/ODFFile_p.h"
#include "foundation/StreamOps.h"
#include "platform/FileStream.h"

#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr char NoteMagic[8] = { 'O', 'D', 'F', 'N', 'O', 'T', 'E', '1' };

// An insert's note holds the records that move, so its sum runs over much of the table: zlib's
// CRC-32 sums many bytes at a time. It goes on from sum over the next bytes.
std::uint32_t Checksum(std::uint32_t sum, const char* data, qsizetype n)
{
    uLong crc = sum;
    for (qsizetype done = 0; done < n;) {
        const uInt part = uInt(std::min<qsizetype>(n - done, qsizetype(1) << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data + done), part);
        done += part;
    }
    return std::uint32_t(crc);
}

struct TNote {
    std::uint32_t Kind { 0 };
    std::uint32_t Step { 0 };
    QByteArray Payload;
};

std::span<const std::byte> Bytes(const QByteArray& b)
{
    return std::as_bytes(std::span(b.constData(), std::size_t(b.size())));
}

std::optional<TNote> ReadNote(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray all = f.readAll();
    TByteReader r(Bytes(all));
    char magic[8] {};
    r.bytes(magic, 8);
    TNote note;
    note.Kind = r.u32();
    note.Step = r.u32();
    const std::uint64_t length = r.u64();
    if (!r.ok() || std::memcmp(magic, NoteMagic, 8) != 0 || length != std::uint64_t(all.size()) - 28 || all.size() < 28)
        return TNote {};
    note.Payload = all.mid(24, qsizetype(length));
    const QByteArray sum = all.right(4);
    TByteReader tail(Bytes(sum));
    if (tail.u32() != Checksum(0, all.constData(), all.size() - 4))
        return TNote {};
    return note;
}

// The payload comes in pieces, written one after the other: an insert's moved records are not
// copied again for the note.
bool WriteNote(const QString& path, std::uint32_t kind, std::uint32_t step, std::initializer_list<QByteArrayView> payload)
{
    qsizetype length = 0;
    for (const QByteArrayView piece : payload)
        length += piece.size();
    TByteWriter w;
    w.bytes(NoteMagic, 8);
    w.u32(kind);
    w.u32(step);
    w.u64(std::uint64_t(length));
    const QByteArray head = w.take();
    std::uint32_t crc = Checksum(0, head.constData(), head.size());
    for (const QByteArrayView piece : payload)
        crc = Checksum(crc, piece.data(), piece.size());
    TByteWriter sum;
    sum.u32(crc);
    const QByteArray tail = sum.take();
    TFileStream f(path, EFileOpen::Create, EFileShare::DenyNone);
    if (!f.isOpen() || !WriteExact(f, head.constData(), head.size()))
        return false;
    for (const QByteArrayView piece : payload)
        if (!piece.isEmpty() && !WriteExact(f, piece.data(), piece.size()))
            return false;
    return WriteExact(f, tail.constData(), tail.size());
}

// Puts a file's bytes from at on back as they were and cuts it to length.
bool PutBack(const QString& path, qint64 at, const QByteArray& bytes, qint64 length)
{
    TFileStream f(path, EFileOpen::ReadWrite, EFileShare::DenyNone);
    return f.isOpen() && f.seek(at) && WriteExact(f, bytes.constData(), bytes.size()) && f.resize(length);
}

} // namespace

QString TODFFile::notePath() const
{
    const QFileInfo info(odfFileName);
    return info.absolutePath() + QStringLiteral("/~odf-") + info.fileName() + QStringLiteral(".note");
}

QString TODFFile::compactCopyPath() const
{
    const QFileInfo info(odfFileName);
    return info.absolutePath() + QStringLiteral("/~odf-") + info.fileName() + QStringLiteral(".new");
}

bool TODFFile::writeNote(std::uint32_t kind, std::uint32_t step, std::initializer_list<QByteArrayView> payload)
{
    if (WriteNote(notePath(), kind, step, payload))
        return true;
    fail(TReadError::Io, 0, notePath() + QStringLiteral(": the note of the change could not be written"));
    RemoveFile(notePath());
    return false;
}

QByteArray TODFFile::CompactNotePayload(std::span<const std::uint32_t> chains)
{
    TByteWriter w;
    w.u32(std::uint32_t(chains.size()));
    for (const std::uint32_t c : chains)
        w.u32(c);
    return w.take();
}

void TODFFile::recoverFromNote()
{
    const QString note = notePath();
    const QString copy = compactCopyPath();
    const std::optional<TNote> read = ReadNote(note);
    bool done = true;
    if (!read) {
        // No change was under way; a copy without a note is a compaction's own leftover.
    } else if (read->Kind == NoteCompaction && read->Step == StepMovingIn && !QFileInfo::exists(copy)) {
        // The copy is the table now: the deleted records' memos are freed, as the compaction
        // would have done next.
        done = finishCompaction(read->Payload);
    } else if (read->Kind == NoteInsert) {
        done = undoInsert(read->Payload);
    }
    // Any other note (a compaction that had not moved its copy in, one cut off while it was
    // written) leaves the table as it was.
    if (QFileInfo::exists(copy))
        RemoveFile(copy);
    if (done && read)
        RemoveFile(note);
}

bool TODFFile::finishCompaction(const QByteArray& payload)
{
    TByteReader r(Bytes(payload));
    const std::uint32_t count = r.u32();
    if (!r.ok() || std::uint64_t(count) * 4 > r.remaining())
        return true; // a damaged note names nothing to free
    std::vector<std::uint32_t> chains(count);
    for (std::uint32_t& c : chains)
        c = r.u32();
    auto file = std::make_unique<TFileStream>(odfMemoFile, EFileOpen::ReadWrite, EFileShare::Exclusive);
    if (!file->isOpen())
        return !QFileInfo::exists(odfMemoFile);
    TMemoCache memo(std::move(file), TMemoCache::TUndo::None);
    // A chain freed already (the freeing was cut off half way) ends at its first free block.
    bool ok = true;
    for (const std::uint32_t c : chains) {
        ok = FreeMemo(memo, c, &FMemoHint) && ok;
        if (memo.PendingBytes() >= CompactMemoPendingBytes)
            ok = memo.Commit() && ok;
    }
    return memo.Commit() && ok;
}

QByteArray TODFFile::InsertNotePayload(qint64 from, qint64 oldSize, const QByteArray& header, QByteArrayView moved,
    const QString& indexFile, const QByteArray& index)
{
    QByteArray payload = InsertNoteHead(from, oldSize, header, moved.size());
    payload.append(moved);
    payload.append(InsertNoteIndex(indexFile, index));
    return payload;
}

QByteArray TODFFile::InsertNoteHead(qint64 from, qint64 oldSize, const QByteArray& header, qint64 moved)
{
    TByteWriter w;
    w.u64(std::uint64_t(from));
    w.u64(std::uint64_t(oldSize));
    w.u32(std::uint32_t(header.size()));
    w.bytes(header);
    w.u64(std::uint64_t(moved));
    return w.take();
}

QByteArray TODFFile::InsertNoteIndex(const QString& indexFile, const QByteArray& index)
{
    TByteWriter w;
    const QByteArray name = indexFile.toUtf8();
    w.u16(std::uint16_t(name.size()));
    w.bytes(name);
    w.u64(std::uint64_t(index.size()));
    w.bytes(index);
    return w.take();
}

bool TODFFile::undoInsert(const QByteArray& payload)
{
    TByteReader r(Bytes(payload));
    bool whole = true;
    const auto take = [&r, &whole](std::uint64_t n) {
        if (n > r.remaining()) {
            whole = false;
            return QByteArray();
        }
        const auto bytes = r.span(std::size_t(n));
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    };
    const auto from = qint64(r.u64());
    const auto oldSize = qint64(r.u64());
    const QByteArray header = take(r.u32());
    const QByteArray moved = take(r.u64());
    const QString indexFile = QString::fromUtf8(take(r.u16()));
    const QByteArray index = take(r.u64());
    if (!r.ok() || !whole || from < 0 || oldSize < from)
        return true; // a damaged note: nothing it says can be trusted
    bool ok = PutBack(odfFileName, from, moved, oldSize) && PutBack(odfFileName, FTableStart, header, oldSize);
    if (!indexFile.isEmpty())
        ok = PutBack(indexFile, 0, index, index.size()) && ok;
    return ok;
}
