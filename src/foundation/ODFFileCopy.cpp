// Whole-table operations of TODFFile: an empty table of the same fields, copying records field by
// field with conversion, compaction, and the raw bytes of the table.
#include "foundation/ODFFile.h"

#include "foundation/Cp1252.h"
#include "foundation/MemoFile.h"
#include "foundation/ODFFile_p.h"
#include "foundation/ODFFilter.h"
#include "foundation/ODFIndex.h"
#include "foundation/StreamOps.h"
#include "platform/FileStream.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

QString At(const QString& file, const QString& text)
{
    return file + QStringLiteral(": ") + text;
}

// Compaction reads and writes the record area in pieces of this size.
constexpr qint64 CompactChunkBytes = 1024 * 1024;

bool IsNumberType(std::uint8_t type)
{
    return (type >= ftByte && type <= ftReal) || type == ftDouble;
}

// The low 64 bits of v rounded to the nearest integer, halves to the even one (nearbyint in the
// default rounding mode), so that a number too wide for its field keeps its low bytes.
std::uint64_t RoundedLowBits(double v)
{
    const double r = std::nearbyint(v);
    if (!std::isfinite(r))
        return 0;
    // Exact: a double this large is an integer, and fmod of integers loses nothing.
    const double m = std::fmod(r, 18446744073709551616.0);
    return m < 0 ? std::uint64_t(0) - std::uint64_t(-m) : std::uint64_t(m);
}

void StoreNumber(TStructItem& to, double v)
{
    switch (to.FieldType()) {
    case ftByte: to.setFb(std::uint8_t(RoundedLowBits(v))); break;
    case ftWord: to.setFw(std::uint16_t(RoundedLowBits(v))); break;
    case ftInteger: to.setFi(std::int16_t(std::uint16_t(RoundedLowBits(v)))); break;
    case ftLongInt: to.setFl(std::int32_t(std::uint32_t(RoundedLowBits(v)))); break;
    // A value beyond the 6-byte real's range leaves the field zero.
    case ftReal: to.setFr(v); break;
    case ftDouble: to.setFe(v); break;
    default: break;
    }
}

// Stores the value of from into to by the two types; memo fields are copied by the caller.
void CopyValue(const TStructItem& from, TStructItem& to)
{
    const std::uint8_t s = from.FieldType();
    const std::uint8_t d = to.FieldType();
    switch (s) {
    case ftString:
        // fc and fw of a text field read its first byte or code unit.
        if (d == ftString)
            to.setFs(from.fs());
        else if (d == ftUnicode)
            to.setFu(QString::fromLatin1(from.fs().left(255)));
        else if (d == ftChar)
            to.setFc(from.fc());
        else if (IsNumberType(d))
            StoreNumber(to, from.fc());
        break;
    case ftChar:
        if (d == ftChar)
            to.setFc(from.fc());
        else if (IsNumberType(d))
            StoreNumber(to, from.fc());
        break;
    case ftUnicode:
        if (d == ftUnicode)
            to.setFu(from.fu());
        else if (d == ftString)
            to.setFs(EncodeCp1252(from.fu().left(255)));
        else if (d == ftChar)
            to.setFc(from.fc());
        else if (IsNumberType(d))
            StoreNumber(to, from.fw());
        break;
    case ftLogical:
        if (d == ftLogical)
            to.setFlog(from.flog());
        break;
    case ftDate:
        if (d == ftDate)
            to.setFd(from.fd());
        break;
    default:
        if (IsNumberType(s) && IsNumberType(d))
            StoreNumber(to, from.GetDataValue());
        break;
    }
}

struct TFieldPair {
    TStructItem* To { nullptr };
    const TStructItem* From { nullptr };
};

struct TMemoCopy {
    QString Field;
    QByteArray Data;
    std::uint8_t Style { 0 };
};

// A QByteArray of n bytes, or an empty one when memory runs out.
QByteArray Allocate(qint64 n)
{
    try {
        return QByteArray(qsizetype(n), '\0');
    } catch (const std::bad_alloc&) {
        return QByteArray();
    }
}

// n bytes of stream from position, of which only the first available exist: the rest are zeros.
QByteArray ReadBytes(QIODevice& stream, qint64 position, qint64 n, qint64 available)
{
    QByteArray bytes = Allocate(n);
    if (bytes.size() != n)
        return QByteArray();
    available = std::clamp<qint64>(available, 0, n);
    if (available > 0 && (!stream.seek(position) || !ReadExact(stream, bytes.data(), available)))
        return QByteArray();
    return bytes;
}

bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.absoluteFilePath() == fb.absoluteFilePath())
        return true;
    const QString ca = fa.canonicalFilePath();
    return !ca.isEmpty() && ca == fb.canonicalFilePath();
}

} // namespace

// ---- Structure and record copies

bool TODFFile::isOwnFile(const QString& fileName, bool withMemo) const
{
    const QString target = QFileInfo(fileName).absoluteFilePath();
    const auto ours = [this](const QString& f) { return SameFile(f, odfFileName) || SameFile(f, odfMemoFile); };
    return ours(target) || (withMemo && ours(MemoPathOf(target)));
}

bool TODFFile::CopyStructureTo(const QString& fileName)
{
    if (!ready())
        return false;
    auto structure = std::make_unique<TODFStructure>();
    for (int i = 0; i < odfStructure->Count(); ++i) {
        const TStructItem* item = odfStructure->GetItem(i);
        if (item->UsedField() && !structure->AddItem(TStructItem::CreateFrom(item->FieldInfo())))
            return false;
    }
    structure->UpdatePosition();
    // Creating the copy replaces any file of its name: never this table's own.
    if (isOwnFile(fileName, structure->HasMemo()))
        return false;
    return CreateNew(fileName, std::move(structure))->State() == 0;
}

// Appends a copy of each record that source presents (its live ones only, or all) to this table.
bool TODFFile::copyRecordsFrom(TODFFile& source, TCopyRecords which, const TODFProcessingViewProc& progress)
{
    if (!writable())
        return false;
    std::vector<TFieldPair> pairs;
    for (int i = 0; i < odfStructure->Count(); ++i) {
        TStructItem* to = odfStructure->GetItem(i);
        if (const TStructItem* from = source.GetStructOfName(to->Fieldname()))
            pairs.push_back({ to, from });
    }

    const std::uint32_t count = source.Reccount();
    std::vector<std::uint8_t> bytes;
    std::vector<TMemoCopy> memos;
    for (std::uint32_t n = 1; n <= count; ++n) {
        source.Go(n);
        // A position whose filter or index entry names no record leaves the previous record
        // in the buffer, which must not be copied twice.
        const bool loaded = source.FPosition == n && source.CurrentRecord != 0;
        if (loaded && (which == TCopyRecords::All || !source.Deleted())) {
            // The values are taken before the append, which clears the buffer they lie in when
            // the source is this table.
            bytes = source.odfBuffer;
            memos.clear();
            for (const TFieldPair& p : pairs) {
                if (p.From->FieldType() != ftMemo || p.To->FieldType() != ftMemo)
                    continue;
                std::uint32_t size = 0;
                QByteArray data = source.ReadFromMemo(p.From->Fieldname(), size);
                if (size != 0)
                    memos.push_back({ p.To->Fieldname(), std::move(data), p.From->fm().mfStyle });
            }
            if (!AppendBlank())
                return false;
            for (const TFieldPair& p : pairs) {
                TStructItem from(*p.From);
                from.SetBuffer(bytes.data());
                CopyValue(from, *p.To);
            }
            for (const TMemoCopy& m : memos)
                if (SaveToMemo(m.Field, m.Data, m.Style) != 0)
                    return false;
        }
        if (progress)
            progress(std::int32_t(n), std::int32_t(count));
    }
    return true;
}

bool TODFFile::AppendFrom(TODFFile& source, const TODFProcessingViewProc& progress)
{
    return copyRecordsFrom(source, TCopyRecords::Live, progress);
}

bool TODFFile::CopyTo(const QString& fileName, const TODFProcessingViewProc& progress)
{
    if (!ready() || !CopyStructureTo(fileName))
        return false;
    auto copy = Create(fileName, odfReadWrite);
    if (copy->State() != 0)
        return false;
    const bool copied = copy->copyRecordsFrom(*this, TCopyRecords::All, progress);
    return copy->Flush() && copied;
}

// ---- Compaction
//
// The live records go into a copy beside the table, which is opened and checked as a table before
// anything else changes. A note beside the table then names the memo chains of the deleted
// records, the copy is renamed over the table (one atomic step), and only then are the chains
// freed and the note removed. A kill before the rename leaves the old table; after it, the
// compacted one, and the next open frees what the note names. A failure before the rename removes
// the copy and the note, so the table and its memo file stay as they were, and the table keeps
// working on its open stream.

bool TODFFile::writeCompacted(const QString& fileName, const TODFProcessingViewProc& progress,
    std::uint32_t& count, std::vector<std::uint32_t>& freed)
{
    // The descriptors stay as they are: the records are copied byte for byte.
    std::vector<TODFField> fields;
    std::vector<std::size_t> memoAt;
    for (int i = 0; i < odfStructure->Count(); ++i) {
        const TODFField& f = odfStructure->GetItem(i)->FieldInfo().fiField;
        fields.push_back(f);
        if (f.ofType == ftMemo)
            memoAt.push_back(f.ofPosition);
    }
    const std::size_t offset = ODFHeaderSize + ODFFieldSize * fields.size();
    if (offset > ODFMaxHeadSize)
        return false; // an older table with more fields than the current form can describe

    TODFHeader h = odfHeader;
    h.hdVersion = ODFVersion3;
    h.hdStructSize = std::uint16_t(ODFHeaderSize);
    h.hdfDeleteds = 0;
    h.hdfRecNum = 0;
    h.hdfOffset = std::uint16_t(offset);
    // An older table's style word is no style; as style 1 the table would read as packed.
    if (h.hdfStyle == ODFStylePacked)
        h.hdfStyle = 0;

    TFileStream out(fileName, EFileOpen::Create, EFileShare::DenyNone);
    if (!out.isOpen())
        return false;
    const QByteArray head = WriteTableHead(h, fields);
    if (!WriteExact(out, head.constData(), head.size()))
        return false;

    // Memos that live records still point at are never freed, should a deleted record share one.
    std::vector<std::uint32_t> kept;
    const std::size_t rs = odfHeader.hdfRecSize;
    const std::uint32_t total = odfHeader.hdfRecNum;
    const auto perChunk = std::uint32_t(std::max<qint64>(1, CompactChunkBytes / qint64(rs)));
    QByteArray chunk = Allocate(qint64(std::min(perChunk, std::max<std::uint32_t>(total, 1))) * qint64(rs));
    if (chunk.isEmpty())
        return false;
    count = 0;
    for (std::uint32_t first = 1; first <= total;) {
        const std::uint32_t n = std::min(perChunk, total - first + 1);
        auto* bytes = reinterpret_cast<std::uint8_t*>(chunk.data());
        if (!odfHandle->seek(recordOffset(first)) || !ReadExact(*odfHandle, chunk.data(), qint64(n) * qint64(rs)))
            return false;
        // Live records move down over the deleted ones inside the piece.
        std::size_t live = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t record = first + i;
            std::uint8_t* rec = bytes + std::size_t(i) * rs;
            const bool deleted = rec[0] != 0;
            for (const std::size_t at : memoAt) {
                const TMemoField m = TMemoField::Load(rec + at);
                if (deleted && m.mfStyle != 0 && m.mfPosition != 0)
                    freed.push_back(m.mfPosition);
                else if (!deleted && m.mfPosition != 0)
                    kept.push_back(m.mfPosition);
            }
            if (!deleted) {
                if (live != i)
                    std::memmove(bytes + live * rs, rec, rs);
                ++live;
            }
            if (progress)
                progress(std::int32_t(record), std::int32_t(total));
        }
        if (!WriteExact(out, chunk.constData(), qint64(live * rs)))
            return false;
        count += std::uint32_t(live);
        first += n;
    }

    h.hdfRecNum = count;
    const QByteArray header = WriteHeader(h);
    if (!out.seek(0) || !WriteExact(out, header.constData(), header.size()))
        return false;
    out.close();

    std::sort(kept.begin(), kept.end());
    std::sort(freed.begin(), freed.end());
    freed.erase(std::unique(freed.begin(), freed.end()), freed.end());
    std::erase_if(freed, [&](std::uint32_t p) { return std::binary_search(kept.begin(), kept.end(), p); });
    return true;
}

// The compacted file opened as this table opens its file, once it reads back as a table of this
// table's fields and the given number of records.
std::unique_ptr<TFileStream> TODFFile::openCompacted(const QString& fileName, std::uint32_t count,
    TODFTableLayout& layout)
{
    auto stream = std::make_unique<TFileStream>(fileName, EFileOpen::ReadWrite, ShareOf(odfMode));
    if (!stream->isOpen())
        return nullptr;
    const qint64 size = stream->size();
    const QByteArray head = ReadBytes(*stream, 0, std::min<qint64>(size, ODFMaxHeadSize), size);
    const auto read = ReadTableLayout(std::as_bytes(std::span(head.constData(), std::size_t(head.size()))),
        std::uint64_t(size), TODFLayoutRead::ByStyle);
    if (!read || read->Version != 3 || read->Packed() || read->Header.hdfRecNum != count
        || read->Header.hdfRecSize != odfHeader.hdfRecSize || int(read->Fields.size()) != odfStructure->Count())
        return nullptr;
    for (int i = 0; i < odfStructure->Count(); ++i)
        if (!(read->Fields[std::size_t(i)] == odfStructure->GetItem(i)->FieldInfo().fiField))
            return nullptr;
    layout = *read;
    return stream;
}

int TODFFile::Compact(const TODFProcessingViewProc& progress)
{
    if (!ready())
        return -1;
    if (ReadOnly() || FArchived)
        return -3;
    if (odfHeader.hdfDeleteds == 0)
        return -5;
    if (FWriteFailed || !Flush())
        return CompactCopyFailed;
    for (int i = 0; i < odfStructure->Count(); ++i)
        odfStructure->GetItem(i)->setUsedField(true);
    // What an earlier compaction of this table left undone is done first.
    recoverFromNote();

    const QString copy = compactCopyPath();
    const auto giveUp = [&](const QString& why) {
        RemoveFile(copy);
        RemoveFile(notePath());
        fail(TReadError::Io, 0, At(odfFileName, QStringLiteral("compaction failed: ") + why));
        return CompactCopyFailed;
    };
    // The note comes first, so that a copy left by a kill is always named by one.
    if (!writeNote(NoteCompaction, StepCopying, {}))
        return giveUp(QStringLiteral("the note could not be written"));
    std::uint32_t count = 0;
    std::vector<std::uint32_t> freed;
    if (!writeCompacted(copy, progress, count, freed))
        return giveUp(QStringLiteral("the copy could not be written"));
    QFile::setPermissions(copy, QFileInfo(odfFileName).permissions());
    TODFTableLayout layout;
    std::unique_ptr<TFileStream> stream = openCompacted(copy, count, layout);
    if (!stream)
        return giveUp(QStringLiteral("the copy does not read back"));
    if (!writeNote(NoteCompaction, StepMovingIn, { CompactNotePayload(freed) }))
        return giveUp(QStringLiteral("the note could not be written"));
    if (const Result<void> renamed = RenameFile(copy, odfFileName); !renamed) {
        stream.reset();
        return giveUp(renamed.error().Text);
    }

    // From here on the copy is the table.
    FMap.Unmap();
    odfHandle = std::move(stream);
    odfVersion = 3;
    odfHeader = layout.Header;
    FTableStart = 0;
    FDataOffset = odfHeader.hdfOffset;
    FHeaderOnDisk = WriteHeader(odfHeader);
    CurrentRecord = 0;
    FPosition = 0;
    std::fill(odfBuffer.begin(), odfBuffer.end(), 0);
    std::fill(odfTempBuffer.begin(), odfTempBuffer.end(), 0);
    odfFilter.reset();
    odfIndexer.reset();
    FIndexChangeable = false;
    FIndexFieldType = -1;

    // The deleted records' memos, freed in pieces so that memory stays bounded; should that fail,
    // the note stays and the next open frees them.
    bool freedAll = true;
    if (!freed.empty()) {
        std::unique_ptr<TMemoCache> memo;
        freedAll = memoWriter(memo, false) != nullptr;
        for (std::size_t i = 0; freedAll && i < freed.size(); ++i) {
            freedAll = FreeMemo(*memo, freed[i], &FMemoHint);
            if (freedAll && memo->PendingBytes() >= CompactMemoPendingBytes)
                freedAll = memo->Commit();
        }
        freedAll = freedAll && memo->Commit();
    }
    if (freedAll)
        RemoveFile(notePath());
    else
        fail(TReadError::Io, 0, At(odfMemoFile, QStringLiteral("the memos of the deleted records are freed at the next open")));
    Go(1);
    return 0;
}

// ---- Raw bytes

QByteArray TODFFile::GetMetaData()
{
    if (!odfHandle || !odfHandle->isOpen())
        return QByteArray();
    // The file must hold the records and the header the table counts.
    if (writable())
        commitRun();
    const qint64 n = qint64(odfHeader.hdfOffset) + odfHeader.hdfRecSize;
    return ReadBytes(*odfHandle, FTableStart, n, odfHandle->size() - FTableStart);
}

QByteArray TODFFile::GetWholeFile()
{
    if (!odfHandle || !odfHandle->isOpen())
        return QByteArray();
    if (writable())
        commitRun();
    const qint64 size = odfHandle->size();
    // A table inside a larger file ends with its last record.
    const qint64 end = FTableStart == 0 ? size : std::min(size, recordOffset(odfHeader.hdfRecNum + 1));
    const qint64 n = end - FTableStart;
    return n > 0 ? ReadBytes(*odfHandle, FTableStart, n, n) : QByteArray();
}
