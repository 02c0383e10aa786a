// Record filters, indexes and inserting records in TODFFile.
#include "foundation/ODFFile.h"

#include "foundation/ByteStream.h"
#include "foundation/ODFFilter.h"
#include "foundation/ODFIndex.h"
#include "foundation/Real48.h"
#include "foundation/StreamOps.h"
#include "platform/FileStream.h"
#include "platform/TempFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Key kinds of the key file.
constexpr std::uint8_t KeyText = 0, KeyNumber = 1, KeyDate = 2, KeyTextAdvanced = 3, KeyWide = 4,
                       KeyWideAdvanced = 5;

std::uint8_t KeyKindOf(std::uint8_t fieldType, bool advanced)
{
    switch (fieldType) {
    case ftString:
    case ftChar:
    case ftMemo:
        return advanced ? KeyTextAdvanced : KeyText;
    case ftDate:
        return KeyDate;
    case ftUnicode:
        return advanced ? KeyWideAdvanced : KeyWide;
    default:
        return KeyNumber;
    }
}

// A double as a number key; one beyond the 6-byte real's range sorts as its largest magnitude.
TReal48 NumberKey(double v)
{
    if (std::isnan(v))
        return {};
    if (const auto r = DoubleToReal48(v))
        return *r;
    return v > 0 ? TReal48 { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F } : TReal48 { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
}

bool IsMemoryFilter(const TODFFilter& filter)
{
    return qobject_cast<QBuffer*>(filter.Handle()) != nullptr;
}

} // namespace

// ---- Filter

void TODFFile::SetFilterTo(const QString& fileName)
{
    if (!ready())
        return;
    writeBack();
    odfFilter.reset();
    if (!fileName.isEmpty()) {
        auto filter = TODFFilter::Open(fileName);
        if (filter)
            odfFilter = std::move(filter).value();
        else
            fail(filter.error().Code, filter.error().Offset, filter.error().Text);
    }
    positionAtOne();
}

void TODFFile::SetFilterTo(std::unique_ptr<TODFFilter> filter)
{
    if (!ready())
        return;
    writeBack();
    odfFilter = std::move(filter);
    positionAtOne();
}

// ---- Index

void TODFFile::SetIndex(const QString& indexFile, bool inMemory)
{
    if (!ready())
        return;
    writeBack();
    odfIndexer.reset();
    attachIndex(inMemory ? TODFIndex::Load(indexFile) : TODFIndex::Open(indexFile));
    FIndexChangeable = inMemory;
    reportDamagedIndex(indexFile);
    FIndexFieldType = GetIndexFieldType();
    positionAtOne();
}

void TODFFile::SetInFileIndex(const QString& fileName, qint64 position)
{
    if (!ready())
        return;
    writeBack();
    odfIndexer.reset();
    attachIndex(TODFIndex::OpenSub(fileName, position));
    FIndexChangeable = false;
    reportDamagedIndex(fileName);
    FIndexFieldType = GetIndexFieldType();
    positionAtOne();
}

// An index that cannot be opened still orders the table, by nothing: it shows no records.
void TODFFile::attachIndex(Result<std::unique_ptr<TODFIndex>> index)
{
    if (index) {
        odfIndexer = std::move(index).value();
        return;
    }
    fail(index.error().Code, index.error().Offset, index.error().Text);
    odfIndexer = TODFIndex::Empty();
}

void TODFFile::reportDamagedIndex(const QString& indexFile)
{
    if (odfIndexer && odfIndexer->Damaged())
        fail(TReadError::Inconsistent, 0, indexFile + QStringLiteral(": the index counts more entries than its file holds; "
            "only the %1 it holds count").arg(odfIndexer->Count()));
}

void TODFFile::RemoveIndex()
{
    if (!ready())
        return;
    odfIndexer.reset();
    FIndexChangeable = false;
}

// An attached index orders the records, and names the key, before a packed table's own order.
QString TODFFile::IndexFieldname() const
{
    if (odfIndexer)
        return odfIndexer->FieldName();
    if (FArchived && odaHeader.hdaIndexed == 1)
        return ODAIndexFieldName(odaHeader);
    return QString();
}

int TODFFile::GetIndexFieldType() const
{
    const QString name = IndexFieldname();
    if (name.isEmpty())
        return -1;
    const TStructItem* item = GetStructOfName(name);
    return item ? item->FieldType() : -1;
}

// The key entry of the current record; empty when it is a blank text key that is left out.
void TODFFile::buildKey(TStructItem& item, std::uint8_t kind, QByteArray& entry)
{
    entry.clear();
    const QString name = item.Fieldname();
    switch (kind) {
    case KeyText:
    case KeyTextAdvanced: {
        TIdxRec rec;
        rec.Position = CurrentRecord;
        if (item.FieldType() == ftString) {
            const QByteArray text = item.fs().left(255);
            std::copy(text.begin(), text.end(), rec.Contents.begin());
        } else if (item.FieldType() == ftChar) {
            rec.Contents[0] = item.fc();
        }
        if (OnStringIndex)
            OnStringIndex(*this, name, rec);
        if (!idxRemoveBlank || rec.Contents[0] != 0)
            entry = EncodeIdxRec(rec);
        break;
    }
    case KeyNumber: {
        TIdxRecNum rec;
        rec.Position = CurrentRecord;
        double v = 0;
        switch (item.FieldType()) {
        case ftByte: v = item.fb(); break;
        case ftWord: v = item.fw(); break;
        case ftInteger: v = item.fi(); break;
        case ftLongInt: v = item.fl(); break;
        case ftReal: v = item.fr(); break;
        case ftDouble: v = item.fe(); break;
        // True sorts before false.
        case ftLogical: v = item.flog() ? 0 : 1; break;
        default: break;
        }
        rec.Value = NumberKey(v);
        if (OnNumberIndex)
            OnNumberIndex(*this, name, rec);
        entry = EncodeIdxRecNum(rec);
        break;
    }
    case KeyDate:
        entry = EncodeIdxDateRec(TIdxDateRec { CurrentRecord, item.fd() });
        break;
    default: {
        TIdxWideRec rec;
        rec.Position = CurrentRecord;
        const QString text = item.fu().left(255);
        std::copy(text.utf16(), text.utf16() + text.size(), rec.Contents.begin());
        if (OnWideIndex)
            OnWideIndex(*this, name, rec);
        if (!idxRemoveBlank || rec.Contents[0] != 0)
            entry = EncodeIdxWideRec(rec);
        break;
    }
    }
}

int TODFFile::IndexOn(QStringView fieldName, const QString& indexFile, TIndexOptions options)
{
    if (!ready())
        return -1;
    TStructItem* item = GetStructOfName(fieldName);
    if (!item)
        return -1;
    writeBack();
    odfIndexer.reset();
    odfFilter.reset();
    FIndexChangeable = false;
    const std::uint8_t kind = KeyKindOf(item->FieldType(), (options & idxo_Advanced) != 0);

    // A name of its own in the temporary folder, so that two programs building indexes at once
    // do not write into one key file. It holds each key with its record number and no more.
    QTemporaryFile keys(QDir(TempFolder()).filePath(QStringLiteral("odfXXXXXX")));
    bool ok = keys.open();
    std::uint32_t written = 0;
    QByteArray entry;
    QByteArray block;
    const auto put = [&](std::uint32_t record, const std::uint8_t* key, std::size_t n) {
        std::uint8_t head[6];
        StoreU32(head, record);
        StoreU16(head + 4, std::uint16_t(n));
        block.append(reinterpret_cast<const char*>(head), 6);
        block.append(reinterpret_cast<const char*>(key), qsizetype(n));
        ++written;
        if (block.size() >= (1 << 20)) {
            ok = keys.write(block) == block.size();
            block.clear();
        }
    };
    // A text field without an event gives its bytes up to the first zero straight from the record.
    const bool plainText = kind == KeyText || kind == KeyTextAdvanced ? item->FieldType() == ftString && !OnStringIndex : false;
    const std::size_t rs = odfHeader.hdfRecSize;
    const std::uint32_t perPiece = std::uint32_t(std::max<std::size_t>(1, (std::size_t(1) << 20) / std::max<std::size_t>(rs, 1)));
    std::vector<std::uint8_t> piece;
    for (std::uint32_t first = 1; ok && first <= odfHeader.hdfRecNum;) {
        const std::uint32_t last = first + std::min(perPiece - 1, odfHeader.hdfRecNum - first);
        // Records on disk are read a piece at a time; held-back and packed ones one by one.
        const bool inPieces = !FArchived && !(inRun() && last >= FRunFirst);
        if (inPieces) {
            piece.resize(std::size_t(last - first + 1) * rs);
            const qint64 got = odfHandle->ReadAt(recordOffset(first), piece.data(), qint64(piece.size()));
            // What the file lacks reads as zeros, as loadRecord gives it.
            if (got < qint64(piece.size()))
                std::memset(piece.data() + std::max<qint64>(got, 0), 0, piece.size() - std::size_t(std::max<qint64>(got, 0)));
        }
        for (std::uint32_t n = first; ok && n <= last; ++n) {
            CurrentRecord = n;
            if (inPieces)
                std::memcpy(odfBuffer.data(), piece.data() + std::size_t(n - first) * rs, rs);
            else
                loadRecord();
            if (plainText) {
                const std::uint8_t* text = item->FieldInfo().fiBuffer;
                const std::size_t width = std::min<std::size_t>(item->FieldLength(), 255);
                const std::size_t length = text ? std::size_t(std::find(text, text + width, 0) - text) : 0;
                if (!idxRemoveBlank || length > 0)
                    put(n, text, length);
                continue;
            }
            buildKey(*item, kind, entry);
            if (entry.isEmpty())
                continue;
            const auto* e = reinterpret_cast<const std::uint8_t*>(entry.constData());
            std::size_t length = std::size_t(entry.size()) - 4;
            if (kind == KeyText || kind == KeyTextAdvanced)
                length = std::size_t(std::find(e + 4, e + 4 + length, 0) - (e + 4));
            else if (kind == KeyWide || kind == KeyWideAdvanced) {
                std::size_t units = 0;
                while (units < 256 && LoadU16(e + 4 + 2 * units) != 0)
                    ++units;
                length = 2 * units;
            }
            put(n, e + 4, length);
        }
        first = last + 1;
    }
    if (ok && !block.isEmpty())
        ok = keys.write(block) == block.size();
    ok = ok && keys.flush();
    std::unique_ptr<TODFIndex> index;
    if (ok)
        index = TODFIndex::CreateFromKeyList(item->Fieldname(), indexFile, keys.fileName(), written, kind,
            (options & idxo_CaseSensitive) != 0);
    keys.remove();
    odfIndexer = std::move(index);
    FIndexChangeable = odfIndexer != nullptr;
    positionAtOne();
    FIndexFieldType = GetIndexFieldType();
    return odfIndexer ? 0 : -1;
}

// ---- Inserting

// Whether the entries that name moved records can follow them: a built or loaded index can be
// changed, a filter only while it lives in memory. A filter over an index holds index positions,
// which an insert does not move.
bool TODFFile::canShiftEntries() const
{
    if (odfIndexer)
        return FIndexChangeable;
    return !odfFilter || odfFilter->FState() != 0 || IsMemoryFilter(*odfFilter);
}

bool TODFFile::shiftEntries(std::uint32_t from, const QByteArray* indexFile)
{
    if (odfIndexer)
        return odfIndexer->ShiftRecords(from, indexFile);
    if (odfFilter && odfFilter->FState() == 0) {
        const auto moved = [from](std::uint32_t r) {
            return r >= from && r != std::numeric_limits<std::uint32_t>::max();
        };
        auto shifted = TODFFilter::CreateMemory();
        const std::uint32_t count = odfFilter->Header().ftiQuantity;
        for (std::uint32_t i = 1; i <= count; ++i) {
            const std::uint32_t r = odfFilter->RecordAt(i);
            shifted->Write(moved(r) ? r + 1 : r);
        }
        shifted->Finish();
        odfFilter = std::move(shifted);
    }
    return true;
}

// The records from the current one on move up by one in place. What moves, the header and a
// built index file are kept first in a note, which the next open puts back should the insert be
// cut off; the note goes once everything stands.
bool TODFFile::InsertBlank()
{
    if (!canWrite() || !writeBack() || !commitRun())
        return false;
    // Without a current record the gap would open inside the descriptors: the blank record
    // goes to the end instead.
    if (CurrentRecord == 0)
        return AppendBlank();
    if (odfHeader.hdfRecNum == std::numeric_limits<std::uint32_t>::max() || !canShiftEntries())
        return false;
    const std::uint32_t at = CurrentRecord;
    const qint64 rs = odfHeader.hdfRecSize;
    const qint64 from = recordOffset(at);
    const qint64 oldSize = odfHandle->size();
    const auto refuse = [&](const QString& why) {
        fail(TReadError::Io, from, odfFileName + QStringLiteral(": no record could be inserted: ") + why);
        return false;
    };
    if (oldSize < from)
        return refuse(QStringLiteral("the file is shorter than its records"));
    // The blank record and the records that move after it, written as one; read in place after
    // the room for the blank, so that they are not copied again.
    QByteArray shifted(qsizetype(rs + oldSize - from), Qt::Uninitialized);
    std::memset(shifted.data(), 0, std::size_t(rs));
    const QByteArrayView moved(shifted.constData() + rs, shifted.size() - rs);
    if (odfHandle->ReadAt(from, shifted.data() + rs, moved.size()) != moved.size())
        return refuse(odfHandle->errorString());
    const QString indexFile = odfIndexer ? odfIndexer->FileName() : QString();
    QByteArray index;
    if (!indexFile.isEmpty()) {
        QFile f(indexFile);
        if (!f.open(QIODevice::ReadOnly))
            return refuse(f.errorString());
        index = f.readAll();
    }
    const QByteArray header = headerBytes();
    if (!odfHandle->Reserve(oldSize, rs))
        return refuse(odfHandle->errorString());
    const QByteArray head = InsertNoteHead(from, oldSize, header, moved.size());
    if (!writeNote(NoteInsert, 1, { head, moved, InsertNoteIndex(indexFile, index) }))
        return false;

    ++odfHeader.hdfRecNum;
    bool ok = odfHandle->seek(from) && WriteExact(*odfHandle, shifted.constData(), shifted.size()) && writeHeaderNow();
    ok = ok && shiftEntries(at, indexFile.isEmpty() ? nullptr : &index);
    if (!ok) {
        const QString why = odfHandle->errorString();
        --odfHeader.hdfRecNum;
        // The note says how it was; it stays should putting that back fail too.
        if (undoInsert(InsertNotePayload(from, oldSize, header, moved, indexFile, index)))
            RemoveFile(notePath());
        FHeaderOnDisk = header;
        if (odfIndexer)
            odfIndexer->Reread();
        return refuse(why);
    }
    RemoveFile(notePath());
    std::fill(odfBuffer.begin(), odfBuffer.end(), 0);
    std::fill(odfTempBuffer.begin(), odfTempBuffer.end(), 0);
    return true;
}
