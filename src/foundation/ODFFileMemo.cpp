// The memo fields of TODFFile, and the write cache through which it changes the memo file.
#include "foundation/ODFFile.h"

#include "foundation/MemoFile.h"
#include "foundation/ODFFile_p.h"
#include "foundation/StreamOps.h"
#include "platform/FileStream.h"
#include "platform/SaveFile.h"


#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

// ---- TMemoCache

namespace {

// Pages of caches that are gone, for the next cache: a run of appends makes and drops one cache
// after another, and fresh pages would have to be faulted in every time.
std::vector<QByteArray>& SparePages()
{
    thread_local std::vector<QByteArray> spare;
    return spare;
}

void GiveBack(std::map<qint64, QByteArray>& pages)
{
    auto& spare = SparePages();
    for (auto& [index, bytes] : pages)
        if (spare.size() < 512 && bytes.size() > 0)
            spare.push_back(std::move(bytes));
    pages.clear();
}

} // namespace

TMemoCache::TMemoCache(std::unique_ptr<TFileStream> file, TUndo undo)
    : FFile(std::move(file)), FUndo(undo)
{
    FFileSize = FSettledSize = FSize = FReserved = FFile->size();
    open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

TMemoCache::~TMemoCache()
{
    GiveBack(FPages);
    close();
}

bool TMemoCache::seek(qint64 pos)
{
    return pos >= 0 && QIODevice::seek(pos);
}

bool TMemoCache::readFile(qint64 position, char* out, qint64 n)
{
    return FFile->ReadAt(position, out, n) == n;
}

bool TMemoCache::writeFile(qint64 position, const char* data, qint64 n)
{
    return FFile->seek(position) && WriteExact(*FFile, data, n);
}

bool TMemoCache::ReserveTo(qint64 end, qint64 ahead)
{
    if (end <= FReserved)
        return true;
    const qint64 from = std::max(FReserved, FFileSize);
    if (ahead > 0 && FFile->Reserve(from, end + ahead - from)) {
        FReserved = end + ahead;
        return true;
    }
    if (!FFile->Reserve(from, end - from)) {
        setErrorString(FFile->errorString());
        return false;
    }
    FReserved = end;
    return true;
}

qint64 TMemoCache::readData(char* data, qint64 maxSize)
{
    const qint64 start = pos();
    if (start >= FSize || maxSize <= 0)
        return 0;
    const qint64 n = std::min(maxSize, FSize - start);
    qint64 done = 0;
    while (done < n) {
        const qint64 at = start + done;
        const qint64 index = at / PageSize;
        const auto dirty = FPages.lower_bound(index);
        if (dirty != FPages.end() && dirty->first == index) {
            const qint64 offset = at - index * PageSize;
            const qint64 part = std::min(n - done, PageSize - offset);
            std::memcpy(data + done, dirty->second.constData() + offset, std::size_t(part));
            done += part;
            continue;
        }
        // Clean bytes up to the next changed page come from the file in one read; bytes past
        // the file's end that no write has reached read as zeros.
        const qint64 cleanEnd = dirty == FPages.end() ? start + n : std::min(start + n, dirty->first * PageSize);
        const qint64 fromFile = std::max<qint64>(0, std::min(cleanEnd, FFileSize) - at);
        if (fromFile > 0 && !readFile(at, data + done, fromFile))
            return -1;
        std::memset(data + done + fromFile, 0, std::size_t(cleanEnd - at - fromFile));
        done = cleanEnd - start;
    }
    return n;
}

QByteArray& TMemoCache::page(qint64 index)
{
    auto it = FPages.find(index);
    if (it != FPages.end())
        return it->second;
    const qint64 start = index * PageSize;
    QByteArray bytes;
    if (auto& spare = SparePages(); !spare.empty()) {
        bytes = std::move(spare.back());
        spare.pop_back();
        bytes.fill('\0');
    } else {
        bytes = QByteArray(PageSize, '\0');
    }
    const qint64 inFile = std::clamp<qint64>(FFileSize - start, 0, PageSize);
    if (inFile > 0 && !readFile(start, bytes.data(), inFile))
        bytes.clear();
    return FPages.emplace(index, std::move(bytes)).first->second;
}

qint64 TMemoCache::writeData(const char* data, qint64 size)
{
    const qint64 start = pos();
    qint64 done = 0;
    while (done < size) {
        const qint64 at = start + done;
        const qint64 index = at / PageSize;
        const qint64 offset = at - index * PageSize;
        const qint64 part = std::min(size - done, PageSize - offset);
        QByteArray& bytes = page(index);
        if (bytes.isEmpty()) {
            FPages.erase(index);
            return done > 0 ? done : -1;
        }
        // Only the bytes the write covers, and only inside the settled file, are kept for an undo.
        if (FUndo == TUndo::Keep && at < FSettledSize)
            FUndoLog.push_back({ at, QByteArray(bytes.constData() + offset, qsizetype(std::min(part, FSettledSize - at))) });
        std::memcpy(bytes.data() + offset, data + done, std::size_t(part));
        done += part;
        FSize = std::max(FSize, at + part);
    }
    return size;
}

// The changed bytes before the old end, the highest run of adjacent pages first.
bool TMemoCache::writeInside()
{
    std::vector<const std::pair<const qint64, QByteArray>*> group;
    QByteArray run;
    const auto flush = [&] {
        if (group.empty())
            return true;
        // group holds adjacent pages from the highest down.
        const qint64 start = group.back()->first * PageSize;
        run.clear();
        for (auto p = group.rbegin(); p != group.rend(); ++p) {
            const qint64 at = (*p)->first * PageSize;
            run.append((*p)->second.constData(), std::min(PageSize, FFileSize - at));
        }
        group.clear();
        return writeFile(start, run.constData(), run.size());
    };
    for (auto it = FPages.rbegin(); it != FPages.rend(); ++it) {
        if (it->first * PageSize >= FFileSize)
            continue;
        if (!group.empty() && group.back()->first != it->first + 1 && !flush())
            return false;
        group.push_back(&*it);
    }
    return flush();
}

bool TMemoCache::Commit()
{
    if (FPages.empty())
        return true;
    FWritten = true;
    bool ok = true;
    if (FSize > FFileSize) {
        QByteArray tail(FSize - FFileSize, '\0');
        for (qint64 at = FFileSize; at < FSize;) {
            const qint64 index = at / PageSize;
            const qint64 offset = at - index * PageSize;
            const qint64 part = std::min(FSize - at, PageSize - offset);
            if (const auto it = FPages.find(index); it != FPages.end())
                std::memcpy(tail.data() + (at - FFileSize), it->second.constData() + offset, std::size_t(part));
            at += part;
        }
        ok = writeFile(FFileSize, tail.constData(), tail.size());
    }
    ok = ok && writeInside();
    if (!ok) {
        setErrorString(FFile->errorString());
        Rollback();
        return false;
    }
    GiveBack(FPages);
    FFileSize = FSize;
    FReserved = std::max(FReserved, FFileSize);
    return true;
}

bool TMemoCache::Rollback()
{
    GiveBack(FPages);
    bool ok = true;
    if (FUndo == TUndo::Keep) {
        if (FWritten) {
            for (auto it = FUndoLog.rbegin(); it != FUndoLog.rend(); ++it)
                ok = writeFile(it->Position, it->Before.constData(), it->Before.size()) && ok;
            ok = FFile->resize(FSettledSize) && ok;
        }
        FFileSize = FSettledSize;
    } else {
        // Without undo whatever reached the file stays; the cache follows the file.
        FFileSize = std::max<qint64>(FFile->size(), 0);
    }
    FUndoLog.clear();
    FSize = FFileSize;
    FWritten = false;
    return ok;
}

void TMemoCache::Settle()
{
    FUndoLog.clear();
    FSettledSize = FFileSize;
    FWritten = false;
}

// ---- Memo fields of TODFFile
//
// A record on disk never points at memo data that is not on disk, nor at freed blocks: a new memo
// goes to free or new room and is written, then the record's reference is written, and only then
// is the old chain freed. A kill between any two steps leaves the record with its old memo or its
// new one, at worst with a chain that nobody points at left in use. Records held back in a run
// reach the disk after the memo data they point at, so their memos change in the run's cache.

namespace {

constexpr qint64 RunMemoBytes = 1024 * 1024;

} // namespace

TStructItem* TODFFile::memoField(QStringView name) const
{
    TStructItem* item = GetStructOfName(name);
    return item && item->FieldType() == ftMemo ? item : nullptr;
}

// The memo file for writing, opened without sharing. A record held back in a run keeps using the
// run's session; any other record gets a cache of its own (in single) for this one call.
TMemoCache* TODFFile::memoWriter(std::unique_ptr<TMemoCache>& single, bool undo)
{
    const bool inSession = inRun() && CurrentRecord >= FRunFirst;
    if (inSession && FMemoSession)
        return FMemoSession.get();
    // Records on disk only ever point at memos on disk.
    if (!inSession && !commitRun())
        return nullptr;
    CommitOtherRuns(this);
    auto file = std::make_unique<TFileStream>(odfMemoFile, EFileOpen::ReadWrite, EFileShare::Exclusive);
    if (!file->isOpen()) {
        fail(TReadError::Io, 0, odfMemoFile + QStringLiteral(": the memo file cannot be opened for writing: ")
            + file->errorString());
        return nullptr;
    }
    // The hint belongs to one memo file; a file made anew (or another one) starts afresh.
    const std::uint64_t identity = file->Identity();
    if (identity != FMemoHintOf) {
        FMemoHint = TMemoFreeHint {};
        FMemoHintOf = identity;
    }
    auto cache = std::make_unique<TMemoCache>(std::move(file), undo ? TMemoCache::TUndo::Keep : TMemoCache::TUndo::None);
    if (inSession) {
        FMemoSession = std::move(cache);
        return FMemoSession.get();
    }
    single = std::move(cache);
    return single.get();
}

// Room on the disk for a memo of n bytes written through memo: a write goes at most n + 12 bytes
// past the file's end. A run sets aside room for more than one memo at a time.
bool TODFFile::reserveMemo(TMemoCache& memo, std::size_t n)
{
    const qint64 end = memo.size() + qint64(n) + MemoBlockHeaderSize;
    if (memo.ReserveTo(end, &memo == FMemoSession.get() ? RunMemoBytes : 0))
        return true;
    fail(TReadError::Io, end, odfMemoFile + QStringLiteral(": no room on the disk for the memo: ") + memo.errorString());
    return false;
}

// Commits a single call's cache and makes its state final; false (and the table's error) when the
// memo file could not be written.
bool TODFFile::commitMemo(TMemoCache& memo)
{
    if (!memo.Commit()) {
        fail(TReadError::Io, 0, odfMemoFile + QStringLiteral(": the memo file could not be written: ") + memo.errorString());
        return false;
    }
    memo.Settle();
    return true;
}

// Frees chains of the memo file through memo; false when a chain could not be freed (it then stays
// in use: nothing points at it any more, so that loses only room).
bool TODFFile::freeChains(TMemoCache& memo, std::span<const std::uint32_t> chains)
{
    bool ok = true;
    for (const std::uint32_t first : chains)
        ok = FreeMemo(memo, first, &FMemoHint) && ok;
    if (!ok)
        fail(TReadError::Io, 0, odfMemoFile + QStringLiteral(": a freed memo stays in use: ") + memo.errorString());
    return ok;
}

int TODFFile::SaveToMemo(QStringView name, std::span<const std::byte> data, std::uint8_t contentCode)
{
    if (!canWrite())
        return -1;
    TStructItem* item = memoField(name);
    // Without a current record the reference would reach no record, and the memo be lost.
    if (!item || CurrentRecord == 0 || data.size() > std::numeric_limits<std::uint32_t>::max() - 2 * MemoBlockHeaderSize)
        return -1;
    std::unique_ptr<TMemoCache> single;
    TMemoCache* memo = memoWriter(single);
    if (!memo)
        return -1;
    // The memo layer refuses a memo that would take the file past 4 GB before it changes
    // anything.
    if (quint64(memo->size()) + data.size() + MemoBlockHeaderSize > std::numeric_limits<std::uint32_t>::max()
        || !reserveMemo(*memo, data.size()))
        return -1;
    const TMemoField old = item->fm();
    const bool hadOld = old.mfStyle != 0 && old.mfPosition != 0;
    std::uint32_t occupied = 0;
    const std::uint32_t first = WriteMemo(*memo, data, occupied, &FMemoHint);
    if (first == 0) {
        if (single) {
            single->Rollback();
            fail(TReadError::Io, 0, odfMemoFile + QStringLiteral(": the memo could not be written"));
        } else {
            dropRun();
            failWrite(odfMemoFile + QStringLiteral(": the memo of a held-back record could not be written"));
        }
        return -1;
    }
    const TMemoField now { contentCode, 0, first, occupied };

    if (!single) {
        // Held back: no record on disk points at either chain yet.
        if (hadOld && !FreeMemo(*memo, old.mfPosition, &FMemoHint)) {
            dropRun();
            failWrite(odfMemoFile + QStringLiteral(": the memo of a held-back record could not be written"));
            return -1;
        }
        item->setFm(now);
        if (FMemoSession->PendingBytes() >= RunMemoBytes) {
            writeBack();
            if (!commitRun())
                return -1;
        }
        return 0;
    }

    if (!commitMemo(*single))
        return -1;
    item->setFm(now);
    if (!writeRecordNow()) {
        // The record is back as the disk holds it, with the old reference.
        const std::uint32_t orphan[] { first };
        if (freeChains(*single, orphan))
            commitMemo(*single);
        return -1;
    }
    if (hadOld) {
        const std::uint32_t chain[] { old.mfPosition };
        if (freeChains(*single, chain))
            commitMemo(*single);
    }
    return 0;
}

int TODFFile::SaveToMemo(QStringView name, const QByteArray& data, std::uint8_t contentCode)
{
    return SaveToMemo(name, std::as_bytes(std::span(data.constData(), std::size_t(data.size()))), contentCode);
}

bool TODFFile::DeleteMemo(QStringView name)
{
    if (!canWrite())
        return false;
    TStructItem* item = memoField(name);
    if (!item)
        return false;
    std::unique_ptr<TMemoCache> single;
    TMemoCache* memo = memoWriter(single);
    if (!memo)
        return false;
    const TMemoField old = item->fm();
    const bool hadOld = old.mfStyle != 0 && old.mfPosition != 0;
    item->setFm(TMemoField {});
    if (!single) {
        if (hadOld && !FreeMemo(*memo, old.mfPosition, &FMemoHint)) {
            dropRun();
            failWrite(odfMemoFile + QStringLiteral(": the memo of a held-back record could not be freed"));
            return false;
        }
        return true;
    }
    // The record lets go of the chain on disk before the chain is freed.
    if (CurrentRecord != 0 && !(old == TMemoField {}) && !writeRecordNow())
        return false;
    if (hadOld) {
        const std::uint32_t chain[] { old.mfPosition };
        if (freeChains(*single, chain))
            commitMemo(*single);
    }
    return true;
}

std::unique_ptr<TFileStream> TODFFile::openMemoForReading()
{
    CommitOtherRuns(this);
    auto file = std::make_unique<TFileStream>(odfMemoFile, EFileOpen::Read, EFileShare::DenyNone);
    if (!file->isOpen()) {
        fail(TReadError::Io, 0, odfMemoFile + QStringLiteral(": ") + file->errorString());
        return nullptr;
    }
    return file;
}

QByteArray TODFFile::ReadFromMemo(QStringView name, std::uint32_t& size)
{
    if (!ready())
        return QByteArray();
    const TStructItem* item = memoField(name);
    if (!item)
        return QByteArray();
    const TMemoField m = item->fm();
    size = 0;
    if (!m.HasData())
        return QByteArray();
    if (FArchived) {
        QByteArray data = packedMemo(m);
        size = std::uint32_t(data.size());
        return data;
    }
    QByteArray data;
    std::unique_ptr<TFileStream> file;
    QIODevice* memo = FMemoSession.get();
    if (!memo && (file = openMemoForReading()))
        memo = file.get();
    if (!memo)
        return QByteArray();
    const auto length = ReadMemo(*memo, m.mfPosition, m.mfSize, data);
    if (!length) {
        FLastError = length.error();
        return QByteArray();
    }
    size = *length;
    return size != 0 ? data : QByteArray();
}

Result<std::uint32_t> TODFFile::copyMemo(const TMemoField& m, QIODevice& stream)
{
    if (FArchived) {
        const std::uint32_t n = copyPackedMemo(m, stream);
        if (n == 0 && packedMemoLength(m) != 0)
            return Result<std::uint32_t>::Fail(TReadError::Io, 0, QStringLiteral("the packed memo cannot be copied"));
        return n;
    }
    std::unique_ptr<TFileStream> file;
    QIODevice* memo = FMemoSession.get();
    if (!memo && (file = openMemoForReading()))
        memo = file.get();
    if (!memo)
        return FLastError;
    auto n = CopyMemoToStream(*memo, m.mfPosition, m.mfSize, stream);
    if (!n)
        FLastError = n.error();
    return n;
}

Result<std::uint32_t> TODFFile::ReadMemoToStream(QIODevice* stream, QStringView name)
{
    if (!stream)
        return Result<std::uint32_t>::Fail(TReadError::Refused, 0, QStringLiteral("no stream to copy the memo to"));
    const TStructItem* item = KY_TRY(memoFieldToCopy(name));
    const TMemoField m = item->fm();
    if (m.mfStyle == 0 || m.mfPosition == 0)
        return 0u;
    return copyMemo(m, *stream);
}

Result<std::uint32_t> TODFFile::ReadMemoToFile(const QString& fileName, QStringView name)
{
    const TStructItem* item = KY_TRY(memoFieldToCopy(name));
    TSaveFile out(fileName);
    if (!out.Open())
        return Result<std::uint32_t>::Fail(TReadError::Io, 0, fileName + QStringLiteral(": ") + out.errorString());
    // An empty memo makes an empty file; a memo that cannot be read leaves the old file alone.
    const TMemoField m = item->fm();
    std::uint32_t n = 0;
    if (m.mfStyle != 0 && m.mfPosition != 0)
        n = KY_TRY(copyMemo(m, out));
    if (!out.Commit())
        return Result<std::uint32_t>::Fail(TReadError::Io, 0, fileName + QStringLiteral(": ") + out.errorString());
    return n;
}

Result<const TStructItem*> TODFFile::memoFieldToCopy(QStringView name) const
{
    if (!ready())
        return Result<const TStructItem*>::Fail(TReadError::Refused, 0, QStringLiteral("the table is not open"));
    if (const TStructItem* item = memoField(name))
        return item;
    return Result<const TStructItem*>::Fail(TReadError::Refused, 0, name.toString() + QStringLiteral(" is no memo field"));
}

bool TODFFile::MemoExists() const
{
    return ready() && odfStructure->HasMemo();
}

bool TODFFile::IsMemoContiguous(QStringView name)
{
    if (!ready())
        return false;
    const TStructItem* item = memoField(name);
    if (!item || !item->fm().HasData())
        return false;
    // A packed table keeps each memo's data in one piece.
    if (FArchived)
        return true;
    const TMemoField m = item->fm();
    if (FMemoSession)
        return MemoIsContiguous(*FMemoSession, m.mfPosition, m.mfSize);
    auto file = openMemoForReading();
    return file && MemoIsContiguous(*file, m.mfPosition, m.mfSize);
}

qint64 TODFFile::MemoPositionInFile(QStringView name)
{
    if (!ready())
        return -1;
    const TStructItem* item = memoField(name);
    if (!item || !item->fm().HasData())
        return -1;
    // In a packed table the reference points at the data itself.
    if (FArchived)
        return qint64(item->fm().mfPosition);
    return qint64(MemoDataPosition(item->fm().mfPosition));
}

bool TODFFile::MemoInPlace(QStringView name, QString& fileName, qint64& position, std::uint32_t& length)
{
    if (!ready())
        return false;
    const TStructItem* item = memoField(name);
    if (!item || !item->fm().HasData())
        return false;
    const TMemoField m = item->fm();
    if (FArchived) {
        const std::uint32_t n = packedMemoLength(m);
        if (n == 0 || qint64(n) > FPackedFileSize - qint64(m.mfPosition))
            return false;
        fileName = odfFileName;
        position = m.mfPosition;
        length = n;
        return true;
    }
    // Held-back memos reach the file first, so that the data is there to be read in place.
    if (!commitRun())
        return false;
    auto file = openMemoForReading();
    const std::uint32_t n = file ? ContiguousMemoLength(*file, m.mfPosition, m.mfSize) : 0;
    if (n == 0)
        return false;
    fileName = odfMemoFile;
    position = MemoDataPosition(m.mfPosition);
    length = n;
    return true;
}

void TODFFile::SetMemoFile(const QString& path)
{
    // A run's session belongs to the old memo file.
    commitRun();
    odfMemoFile = path;
}
