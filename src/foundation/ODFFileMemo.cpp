// The memo fields of TODFFile, and the write cache through which it changes the memo file.
#include "foundation/ODFFile.h"

#include "foundation/MemoFile.h"
#include "foundation/ODFFile_p.h"
#include "foundation/StreamOps.h"
#include "platform/FileStream.h"

#include <QFileDevice>
#include <QSaveFile>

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

TMemoCache::TMemoCache(std::unique_ptr<QFileDevice> file)
    : FFile(std::move(file))
{
    FFileSize = FSettledSize = FSize = FFile->size();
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
    return FFile->seek(position) && ReadExact(*FFile, out, n);
}

bool TMemoCache::writeFile(qint64 position, const char* data, qint64 n)
{
    return FFile->seek(position) && WriteExact(*FFile, data, n);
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
    else if (start < FSettledSize && !FOriginals.contains(index))
        FOriginals.emplace(index, bytes.left(std::min(PageSize, FSettledSize - start)));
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
        std::memcpy(bytes.data() + offset, data + done, std::size_t(part));
        done += part;
        FSize = std::max(FSize, at + part);
    }
    return size;
}

bool TMemoCache::writePages(bool pastOldEnd)
{
    QByteArray run;
    qint64 runStart = -1;
    const auto flushRun = [&] {
        const bool ok = runStart < 0 || writeFile(runStart, run.constData(), run.size());
        run.clear();
        runStart = -1;
        return ok;
    };
    for (const auto& [index, bytes] : FPages) {
        const qint64 start = index * PageSize;
        if ((start >= FFileSize) != pastOldEnd)
            continue;
        if (runStart >= 0 && runStart + run.size() != start && !flushRun())
            return false;
        if (runStart < 0)
            runStart = start;
        run.append(bytes.constData(), std::min(PageSize, FSize - start));
    }
    return flushRun();
}

bool TMemoCache::Commit()
{
    if (FPages.empty())
        return true;
    FWritten = true;
    // New room first and the pages that point into it (the header among them) last, so a
    // program that dies half way leaves unused blocks at the end rather than pointers to nothing.
    if (!writePages(true) || !writePages(false)) {
        Rollback();
        return false;
    }
    GiveBack(FPages);
    FFileSize = FSize;
    return true;
}

bool TMemoCache::Rollback()
{
    GiveBack(FPages);
    bool ok = true;
    if (FWritten) {
        for (const auto& [index, bytes] : FOriginals)
            ok = writeFile(index * PageSize, bytes.constData(), bytes.size()) && ok;
        ok = FFile->resize(FSettledSize) && ok;
    }
    FOriginals.clear();
    FFileSize = FSize = FSettledSize;
    FWritten = false;
    return ok;
}

void TMemoCache::Settle()
{
    FOriginals.clear();
    FSettledSize = FFileSize;
    FWritten = false;
}

// ---- Memo fields of TODFFile

TStructItem* TODFFile::memoField(QStringView name) const
{
    TStructItem* item = GetStructOfName(name);
    return item && item->FieldType() == ftMemo ? item : nullptr;
}

// The memo file for writing, opened without sharing. A record held back in a run keeps using the
// run's session; any other record gets a cache of its own (in single) for this one call.
TMemoCache* TODFFile::memoWriter(std::unique_ptr<TMemoCache>& single)
{
    const bool inSession = inRun() && CurrentRecord >= FRunFirst;
    if (inSession && FMemoSession)
        return FMemoSession.get();
    // Records on disk only ever point at memos on disk.
    if (!inSession && !commitRun())
        return nullptr;
    CommitOtherRuns(this);
    auto file = std::make_unique<TFileStream>(odfMemoFile, EFileOpen::ReadWrite, EFileShare::Exclusive);
    if (!file->isOpen())
        return nullptr;
    auto cache = std::make_unique<TMemoCache>(std::move(file));
    if (inSession) {
        FMemoSession = std::move(cache);
        return FMemoSession.get();
    }
    single = std::move(cache);
    return single.get();
}

bool TODFFile::finishMemoWrite(std::unique_ptr<TMemoCache>& single)
{
    if (!single)
        return true;
    const bool ok = single->Commit();
    if (ok)
        single->Settle();
    single.reset();
    return ok;
}

// Undoes a failed change made through a cache of a single call. (Through the run's session the
// whole run goes instead: nobody can vouch for the half of it that was done.)
static void UndoMemoChange(std::unique_ptr<TMemoCache>& single)
{
    if (single) {
        single->Rollback();
        single.reset();
    }
}

int TODFFile::SaveToMemo(QStringView name, std::span<const std::byte> data, std::uint8_t contentCode)
{
    if (!writable())
        return -1;
    TStructItem* item = memoField(name);
    if (!item || data.size() > std::numeric_limits<std::uint32_t>::max() - 2 * MemoBlockHeaderSize)
        return -1;
    std::unique_ptr<TMemoCache> single;
    TMemoCache* memo = memoWriter(single);
    if (!memo)
        return -1;
    // The memo layer refuses a memo that would take the file past 4 GB before it changes
    // anything; checking here keeps a rewrite from freeing the old chain first.
    if (quint64(memo->size()) + data.size() + MemoBlockHeaderSize > std::numeric_limits<std::uint32_t>::max()) {
        UndoMemoChange(single);
        return -1;
    }
    const TMemoField old = item->fm();
    std::uint32_t occupied = 0;
    const std::uint32_t first = old.mfStyle != 0 && old.mfPosition != 0
        ? RewriteMemo(*memo, old.mfPosition, data, occupied)
        : WriteMemo(*memo, data, occupied);
    if (first == 0) {
        if (single)
            UndoMemoChange(single);
        else
            dropRun();
        return -1;
    }
    item->setFm(TMemoField { contentCode, 0, first, occupied });
    if (single) {
        if (finishMemoWrite(single))
            return 0;
        item->setFm(old);
        return -1;
    }
    if (FMemoSession->PendingBytes() >= 1024 * 1024) {
        writeBack();
        if (!commitRun())
            return -1;
    }
    return 0;
}

int TODFFile::SaveToMemo(QStringView name, const QByteArray& data, std::uint8_t contentCode)
{
    return SaveToMemo(name, std::as_bytes(std::span(data.constData(), std::size_t(data.size()))), contentCode);
}

bool TODFFile::freeMemoOf(TStructItem& item)
{
    std::unique_ptr<TMemoCache> single;
    TMemoCache* memo = memoWriter(single);
    if (!memo)
        return false;
    const TMemoField m = item.fm();
    if (m.mfStyle != 0 && m.mfPosition != 0) {
        if (!FreeMemo(*memo, m.mfPosition)) {
            if (single)
                UndoMemoChange(single);
            else
                dropRun();
            return false;
        }
    }
    if (!finishMemoWrite(single))
        return false;
    item.setFm(TMemoField {});
    return true;
}

bool TODFFile::DeleteMemo(QStringView name)
{
    if (!writable())
        return false;
    TStructItem* item = memoField(name);
    return item && freeMemoOf(*item);
}

std::unique_ptr<TFileStream> TODFFile::openMemoForReading()
{
    CommitOtherRuns(this);
    auto file = std::make_unique<TFileStream>(odfMemoFile, EFileOpen::Read, EFileShare::DenyNone);
    if (!file->isOpen())
        return nullptr;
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
    std::uint32_t length = 0;
    if (FMemoSession) {
        length = ReadMemo(*FMemoSession, m.mfPosition, m.mfSize, data);
    } else if (auto file = openMemoForReading()) {
        length = ReadMemo(*file, m.mfPosition, m.mfSize, data);
    }
    size = length;
    return length != 0 ? data : QByteArray();
}

std::uint32_t TODFFile::ReadMemoToStream(QIODevice* stream, QStringView name)
{
    if (!ready() || !stream)
        return 0;
    const TStructItem* item = memoField(name);
    if (!item)
        return 0;
    const TMemoField m = item->fm();
    if (m.mfStyle == 0 || m.mfPosition == 0)
        return 0;
    if (FArchived)
        return copyPackedMemo(m, *stream);
    if (FMemoSession)
        return CopyMemoToStream(*FMemoSession, m.mfPosition, m.mfSize, *stream);
    auto file = openMemoForReading();
    return file ? CopyMemoToStream(*file, m.mfPosition, m.mfSize, *stream) : 0;
}

std::uint32_t TODFFile::ReadMemoToFile(const QString& fileName, QStringView name)
{
    if (!ready() || !memoField(name))
        return 0;
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly))
        return 0;
    const std::uint32_t n = ReadMemoToStream(&out, name);
    return out.commit() ? n : 0;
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
