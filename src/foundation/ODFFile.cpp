#include "foundation/ODFFile.h"

#include "foundation/ByteStream.h"
#include "foundation/Cp1252.h"
#include "foundation/MemoFile.h"
#include "foundation/ODFFile_p.h"
#include "foundation/ODFFilter.h"
#include "foundation/ODFFormula.h"
#include "foundation/ODFIndex.h"
#include "foundation/StreamOps.h"
#include "platform/FileStream.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

// The byte layout of the table file stands with its reader, in ODFFormat.cpp.
//
// Two things here go beyond one record at a time, for speed, and both are kept coherent with
// every write this table and any other opener makes:
// - Records are read from a read-only shared map of the file, which shows every opener's writes
//   the moment they are made, with no system call per record. The table takes in the records
//   that another opener appends when the record count in the header on disk grows past its own,
//   and maps the file again when its records run past the map. Another opener may also cut the
//   file shorter: a read of a page the file no longer holds fails (the record reads as zeros and
//   the table says why) instead of ending the program.
// - Appended records are held back in a run: they live in memory, and the memo file (when a memo
//   is saved into one of them) stays open exclusively with its changes cached. The run is written
//   at 64 KB of records or 1 MB of memo pages, when the table moves to a record outside the run,
//   by Flush, ODFStream, InsertBlank, Remove, DeleteMemo, SetMemoFile, by the table's
//   destruction, and before any other table of the program opens a table or memo file. The run
//   sets its room aside on the disk as it grows, so a full disk is met by the call that adds to
//   it. Records are written before the header that counts them, and memo data before the records
//   that point at it, so the files agree after every write, also when the program dies (a run not
//   yet written is then lost whole). A run that fails to be written all the same is undone in both
//   files; its records are gone from the table and the table keeps the error until the caller
//   clears it.

namespace {

constexpr qsizetype RunBytes = 64 * 1024;
// Where hdfRecNum lies in the header of the current form and in the older 28-byte one.
constexpr qint64 RecNumAt = 16;
constexpr qint64 RecNumAtV2 = 19;
constexpr qint64 RunMemoBytes = 1024 * 1024;

QString At(const QString& file, const QString& text)
{
    return file + QStringLiteral(": ") + text;
}

// Tables holding a run, so that another table of the program can have them written first.
// Tables live on the GUI thread, as the list of open tables does.
std::vector<TODFFile*>& PendingRuns()
{
    static std::vector<TODFFile*> tables;
    return tables;
}

// The general number format: up to 15 significant digits, fixed notation from 0.00001 up to 15
// digits before the point, else a mantissa with "E" and the exponent; the system's decimal point.
QString GeneralNumber(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (v == 0)
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    const char* e = std::strchr(buf, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    QString digits;
    QString suffix;
    if (exponent >= -5 && exponent < 15) {
        std::snprintf(buf, sizeof buf, "%.*f", std::max(0, 14 - exponent), v);
        digits = QString::fromLatin1(buf);
    } else {
        digits = QString::fromLatin1(buf, int(e - buf));
        suffix = u'E' + QString::number(exponent);
    }
    if (digits.contains(u'.')) {
        while (digits.endsWith(u'0'))
            digits.chop(1);
        if (digits.endsWith(u'.'))
            digits.chop(1);
    }
    digits.replace(u'.', QLocale::system().decimalPoint());
    return digits + suffix;
}

} // namespace

TODFFile::TODFFile() = default;

std::unique_ptr<TODFFile> TODFFile::Create(const QString& fileName, std::uint16_t accessCode)
{
    CommitOtherRuns(nullptr);
    std::unique_ptr<TODFFile> table(new TODFFile);
    table->openExisting(fileName, 0, accessCode, false);
    return table;
}

Result<std::unique_ptr<TODFFile>> TODFFile::OpenInFile(const QString& fileName, qint64 position)
{
    CommitOtherRuns(nullptr);
    std::unique_ptr<TODFFile> table(new TODFFile);
    table->openExisting(fileName, position, odfReadOnly, true);
    if (table->State() != 0)
        return table->LastError();
    return table;
}

void TODFFile::openExisting(const QString& fileName, qint64 position, std::uint16_t mode, bool inFile)
{
    odfFileName = QFileInfo(fileName).absoluteFilePath();
    odfMemoFile = MemoPathOf(odfFileName);
    odfMode = mode;
    odfState = -1;

    const EFileOpen how = ReadOnly() ? EFileOpen::Read : EFileOpen::ReadWrite;
    const EFileShare share = inFile ? EFileShare::DenyNone : ShareOf(mode);
    // A change to the table and another file that was cut off is finished or undone first.
    if (!inFile && !ReadOnly())
        recoverFromNote();
    odfHandle = std::make_unique<TFileStream>(odfFileName, how, share);
    const auto refuse = [this](TReadError code, qint64 offset, const QString& text) {
        FLastError = TError { code, offset, At(odfFileName, text) };
        FMap.Unmap();
        odfHandle.reset();
    };
    if (!odfHandle->isOpen())
        return refuse(TReadError::Io, 0, odfHandle->errorString());
    const qint64 size = odfHandle->size();
    if (position < 0 || position > size)
        return refuse(TReadError::Truncated, position, QStringLiteral("the table would start past the end of the file"));
    const qint64 headBytes = std::min<qint64>(size - position, qint64(ODFMaxHeadSize));
    QByteArray head(headBytes, Qt::Uninitialized);
    qint64 got = 0;
    if (!odfHandle->seek(position) || !ReadExact(*odfHandle, head.data(), headBytes, &got))
        return refuse(TReadError::Io, position, odfHandle->errorString());
    const auto layout = ReadTableLayout(std::as_bytes(std::span(head.constData(), std::size_t(head.size()))),
        std::uint64_t(size - position), inFile ? TODFLayoutRead::Ordinary : TODFLayoutRead::ByStyle);
    if (!layout)
        return refuse(layout.error().Code, position + layout.error().Offset,
            QStringLiteral("not a table: ") + layout.error().Text);
    // A table inside a larger file is always read as an ordinary one.
    const bool packed = !inFile && layout->Packed();

    odfVersion = layout->Version;
    odfHeader = layout->Header;
    odfOldHeader = layout->OldHeader;
    FTableStart = position;
    FDataOffset = position + odfHeader.hdfOffset;
    FHeaderOnDisk = head.left(odfHeader.hdStructSize);

    odfBuffer.assign(odfHeader.hdfRecSize, 0);
    odfTempBuffer.assign(odfHeader.hdfRecSize, 0);
    odfStructure = std::make_unique<TODFStructure>();
    for (const TODFField& field : layout->Fields) {
        if (!odfStructure->AddItem(std::make_unique<TStructItem>(TFieldInfo { field, nullptr, true }))) {
            odfStructure.reset();
            return refuse(TReadError::BadHeader, position + ODFHeaderSize, QStringLiteral("a field descriptor is damaged"));
        }
    }
    odfStructure->SetBuffer(odfBuffer.data());
    if (packed && !openPacked(size)) {
        odfStructure.reset();
        const TError why = FLastError;
        return refuse(why.Code, why.Offset, why.Text);
    }

    odfState = 0;
    // A packed table holds its memos itself.
    if (odfHeader.hdfHasMemo && !FArchived && !QFileInfo::exists(odfMemoFile)) {
        odfState = -2;
        FLastError = TError { TReadError::Io, 0, At(odfMemoFile, QStringLiteral("the memo file is missing")) };
    }
    if (FArchived) {
        FIndexFieldType = GetIndexFieldType();
        FPackedKey = odaHeader.hdaIndexed == 1 ? GetStructOfName(IndexFieldname()) : nullptr;
        // Read at the first seek: a big dictionary's keys would cost every opening a sweep of
        // the file, and a table opened at start-up may not be searched for a while.
        FPackedKeys.clear();
        FPackedTree.clear();
    }
    if (ready() && odfHeader.hdfRecNum > 0) {
        CurrentRecord = 1;
        loadRecord();
    }
    odfTempBuffer = odfBuffer;
    FPosition = CurrentRecord;
    takeSlot();
}

std::unique_ptr<TODFFile> TODFFile::CreateNew(const QString& fileName, std::unique_ptr<TODFStructure> structure)
{
    CommitOtherRuns(nullptr);
    std::unique_ptr<TODFFile> table(new TODFFile);
    TODFFile& t = *table;
    t.odfFileName = QFileInfo(fileName).absoluteFilePath();
    t.odfMemoFile = MemoPathOf(t.odfFileName);
    t.odfState = -1;
    if (!structure)
        return table;

    // Positions are the caller's job, but a structure whose positions point outside its record
    // would point the fields outside the buffer; laying them out again is harmless otherwise.
    structure->UpdatePosition();
    TODFHeader& h = t.odfHeader;
    h = TODFHeader {};
    h.hdfRecSize = structure->RecordSize();
    h.hdfOffset = std::uint16_t(ODFHeaderSize + std::size_t(structure->Size()));
    h.hdfHasMemo = structure->HasMemo() ? ODFHasMemoFlag : 0;
    t.odfVersion = 3;
    t.odfStructure = std::move(structure);
    t.odfBuffer.assign(h.hdfRecSize, 0);
    t.odfTempBuffer.assign(h.hdfRecSize, 0);
    t.odfStructure->SetBuffer(t.odfBuffer.data());
    t.FDataOffset = h.hdfOffset;

    t.odfHandle = std::make_unique<TFileStream>(t.odfFileName, EFileOpen::Create, EFileShare::DenyNone);
    if (!t.odfHandle->isOpen()) {
        t.FLastError = TError { TReadError::Io, 0, At(t.odfFileName, t.odfHandle->errorString()) };
        t.odfHandle.reset();
        return table;
    }
    std::vector<TODFField> fields;
    for (int i = 0; i < t.odfStructure->Count(); ++i)
        fields.push_back(t.odfStructure->GetItem(i)->FieldInfo().fiField);
    const QByteArray head = WriteTableHead(h, fields);
    if (!t.odfHandle->seek(0) || !WriteExact(*t.odfHandle, head.constData(), head.size())) {
        t.FLastError = TError { TReadError::Io, 0, At(t.odfFileName, t.odfHandle->errorString()) };
        t.odfHandle.reset();
        return table;
    }
    t.FHeaderOnDisk = head.left(qsizetype(ODFHeaderSize));
    t.odfMode = odfReadWrite;
    t.odfState = 0;
    if (h.hdfHasMemo && !CreateMemoFile(t.odfMemoFile)) {
        t.odfState = -2;
        t.FLastError = TError { TReadError::Io, 0, At(t.odfMemoFile, QStringLiteral("the memo file could not be made")) };
    }
    t.takeSlot();
    return table;
}

void TODFFile::takeSlot()
{
    FSlot = RegisterOpenTable(this);
    odfAlias = OpenTableAlias(FSlot);
}

TODFFile::~TODFFile()
{
    dropRelations();
    if (writable()) {
        writeBack();
        commitRun();
        writeHeaderNow();
    }
    dropRun();
    odfFilter.reset();
    odfIndexer.reset();
    FMap.Unmap();
    odfHandle.reset();
    if (FSlot != 0)
        UnregisterOpenTable(this);
}

qint64 TODFFile::recordOffset(std::uint32_t n) const
{
    return FDataOffset + qint64(n - 1) * odfHeader.hdfRecSize;
}

// ---- Records and cursor

std::uint32_t TODFFile::physicalOf(std::uint32_t logical) const
{
    std::uint32_t m = logical;
    if (FUseFilter && odfFilter)
        m = odfFilter->RecordAt(m);
    const std::uint32_t r = odfIndexer ? odfIndexer->RecordAt(m) : m;
    // Entries of a damaged index or filter may name records the table does not have.
    return r <= odfHeader.hdfRecNum ? r : 0;
}

void TODFFile::loadRecord()
{
    if (!readRecord(CurrentRecord, odfBuffer.data()))
        fail(TReadError::Inconsistent, 0,
            QStringLiteral("record %1 is damaged or past the end of the file; it reads as zeros").arg(CurrentRecord));
    if (!ReadOnly())
        odfTempBuffer = odfBuffer;
}

bool TODFFile::readRecord(std::uint32_t n, std::uint8_t* out)
{
    if (FArchived)
        return readPackedRecord(n, out);
    const std::size_t rs = odfHeader.hdfRecSize;
    if (inRun() && n >= FRunFirst) {
        std::memcpy(out, FRunRecords.constData() + std::size_t(n - FRunFirst) * rs, rs);
        return true;
    }
    if (readAt(recordOffset(n), out, qint64(rs)))
        return true;
    // The file got shorter under us (another opener): the record reads as zeros.
    std::memset(out, 0, rs);
    return false;
}

bool TODFFile::readAt(qint64 at, void* out, qint64 n) const
{
    if (at >= 0 && n <= FMap.Length() - at)
        return FMap.Read(at, out, n);
    if (remapTo(at + n))
        return FMap.Read(at, out, n);
    if (FMap.Mapped() || !odfHandle)
        return false;
    return odfHandle->ReadAt(at, out, n) == n;
}

// Maps the file as it is now, with room to grow into, when it reaches end; false when it does
// not, or when the system will not map it (then reads go by pread, and mapping is not tried again).
bool TODFFile::remapTo(qint64 end) const
{
    if (FMapRefused || !odfHandle || !odfHandle->isOpen())
        return false;
    const qint64 size = odfHandle->size();
    if (end > size)
        return false;
    // Appends by this table or another one reach past the file's end soon; mapping that room now
    // spares a new map for each run of them. The pages past the end are never touched.
    constexpr qint64 page = 4096;
    const qint64 length = (size + std::max<qint64>(size / 4, qint64(1) << 20) + page - 1) / page * page;
    if (!FMap.Map(odfHandle->handle(), length)) {
        FMapRefused = true;
        return false;
    }
    return true;
}

void TODFFile::seeAppends() const
{
    if (!ready() || FArchived || inRun() || !odfHandle)
        return;
    if (!PendingRuns().empty())
        commitRunsOnThisFile();
    std::uint8_t bytes[4];
    const qint64 at = FTableStart + (odfVersion == 3 ? RecNumAt : RecNumAtV2);
    // A walk over the table asks for the count at every record: a load from the map in place of
    // a copy.
    struct TCount {
        qint64 At;
        std::uint8_t* Out;
        void operator()(const std::uint8_t* base) const { std::memcpy(Out, base + At, 4); }
    } load { at, bytes };
    const bool mapped = at >= 0 && at <= FMap.Length() - 4;
    if (mapped ? !FMap.Guarded(load) : !readAt(at, bytes, 4))
        return;
    const std::uint32_t count = LoadU32(bytes);
    if (count <= odfHeader.hdfRecNum)
        return;
    odfHeader.hdfRecNum = count;
    // The header on disk counts them already: closing need not write it for that.
    if (FHeaderOnDisk.size() >= at - FTableStart + 4)
        std::memcpy(FHeaderOnDisk.data() + (at - FTableStart), bytes, 4);
}

bool TODFFile::writeBack()
{
    if (!writable() || CurrentRecord == 0 || CurrentRecord > odfHeader.hdfRecNum)
        return true;
    const std::size_t rs = odfBuffer.size();
    if (std::memcmp(odfBuffer.data(), odfTempBuffer.data(), rs) == 0)
        return true;
    if (inRun() && CurrentRecord >= FRunFirst) {
        std::memcpy(FRunRecords.data() + std::size_t(CurrentRecord - FRunFirst) * rs, odfBuffer.data(), rs);
    } else {
        if (!odfHandle->seek(recordOffset(CurrentRecord))
            || !WriteExact(*odfHandle, reinterpret_cast<const char*>(odfBuffer.data()), qint64(rs))) {
            failWrite(At(odfFileName, QStringLiteral("record %1 could not be written: ").arg(CurrentRecord)
                + odfHandle->errorString()));
            forgetUnstored();
            return false;
        }
    }
    odfTempBuffer = odfBuffer;
    return true;
}

// The current record on disk, now: the memo writers hand the record its new reference before they
// free the old chain. The whole record goes in the one write, so that fields changed beside the
// memo (a word with its meaning) reach the disk together or not at all.
bool TODFFile::writeRecordNow()
{
    if (!odfHandle->seek(recordOffset(CurrentRecord))
        || !WriteExact(*odfHandle, reinterpret_cast<const char*>(odfBuffer.data()), qint64(odfBuffer.size()))) {
        fail(TReadError::Io, recordOffset(CurrentRecord),
            At(odfFileName, QStringLiteral("record %1 could not be written: ").arg(CurrentRecord) + odfHandle->errorString()));
        forgetUnstored();
        return false;
    }
    odfTempBuffer = odfBuffer;
    return true;
}

// A record write that failed was reported as failed, so the change must not reach the disk later
// (at the next write-back or at closing): the record goes back to the bytes the disk holds, and a
// deletion in it no longer counts.
void TODFFile::forgetUnstored()
{
    const bool deleted = odfBuffer[0] != 0;
    const bool stored = odfTempBuffer[0] != 0;
    if (deleted && !stored && odfHeader.hdfDeleteds > 0)
        --odfHeader.hdfDeleteds;
    else if (!deleted && stored && odfHeader.hdfDeleteds < odfHeader.hdfRecNum)
        ++odfHeader.hdfDeleteds;
    odfBuffer = odfTempBuffer;
}

QByteArray TODFFile::headerBytes() const
{
    if (odfVersion == 3)
        return WriteHeader(odfHeader);
    TODFHeaderV2 old = odfOldHeader;
    old.hdfDeleteds = odfHeader.hdfDeleteds;
    old.hdfRecNum = odfHeader.hdfRecNum;
    return WriteHeader(old);
}

// Writes the header as it stands; the caller makes sure it counts only records on disk. An
// unchanged header is not written, so closing a table does not undo another opener's appends.
bool TODFFile::writeHeaderNow()
{
    if (!writable())
        return false;
    const QByteArray bytes = headerBytes();
    if (bytes == FHeaderOnDisk)
        return true;
    if (!odfHandle->seek(FTableStart) || !WriteExact(*odfHandle, bytes.constData(), bytes.size())) {
        FHeaderOnDisk.clear();
        fail(TReadError::Io, FTableStart, At(odfFileName, QStringLiteral("the header could not be written: ") + odfHandle->errorString()));
        return false;
    }
    FHeaderOnDisk = bytes;
    return true;
}

void TODFFile::fail(TReadError code, qint64 offset, const QString& text)
{
    FLastError = TError { code, offset, text };
}

void TODFFile::failWrite(const QString& text)
{
    FWriteFailed = true;
    fail(TReadError::Io, 0, text);
}

void TODFFile::ClearError()
{
    FWriteFailed = false;
    FLastError = TError {};
}

void TODFFile::positionAtOne()
{
    FPosition = 1;
    CurrentRecord = physicalOf(1);
    if (CurrentRecord != 0)
        loadRecord();
}

// A move to another record, the step every walk over the table takes: the checks that cost
// nothing come first.
bool TODFFile::canGo(std::uint32_t n) const
{
    if (!ready() || n == 0)
        return false;
    if (n <= odfHeader.hdfRecNum)
        return true;
    seeAppends();
    return n <= std::max(odfHeader.hdfRecNum, Reccount());
}

void TODFFile::probe(std::uint32_t n)
{
    if (canGo(n))
        moveTo(n);
}

void TODFFile::moveTo(std::uint32_t n)
{
    FPosition = n;
    if (writable())
        writeBack();
    CurrentRecord = odfFilter || odfIndexer ? physicalOf(n) : (n <= odfHeader.hdfRecNum ? n : 0);
    if (inRun())
        leaveRun();
    if (CurrentRecord != 0)
        loadRecord();
}

void TODFFile::Go(std::uint32_t n)
{
    if (!canGo(n))
        return;
    moveTo(n);
    if (CurrentRecord != 0)
        moveRelated();
}

void TODFFile::GoWithoutUpdate(std::uint32_t n)
{
    if (!canGo(n))
        return;
    FPosition = n;
    CurrentRecord = physicalOf(n);
    leaveRun();
    if (CurrentRecord != 0)
        loadRecord();
}

// Moving away from the records of a run ends it, so that a program that appends a record and
// goes on to others does not keep it (and the memo file) to itself.
void TODFFile::leaveRun()
{
    if (inRun() && CurrentRecord < FRunFirst)
        commitRun();
}

std::uint32_t TODFFile::RecnoWithouFilter(std::uint32_t position) const
{
    if (!ready())
        return 0;
    return odfFilter ? odfFilter->RecordAt(position) : position;
}

bool TODFFile::AppendBlank()
{
    if (!canWrite() || odfHeader.hdfRecNum == std::numeric_limits<std::uint32_t>::max())
        return false;
    if (!writeBack())
        return false;
    if (!inRun()) {
        // After the records another opener appended, not over them.
        seeAppends();
        startRun();
    }
    if (!reserveRecords(odfHeader.hdfRecNum + 1)) {
        if (FRunRecords.isEmpty())
            dropRun();
        return false;
    }
    const std::size_t rs = odfBuffer.size();
    FRunRecords.append(qsizetype(rs), '\0');
    ++odfHeader.hdfRecNum;
    std::fill(odfBuffer.begin(), odfBuffer.end(), 0);
    std::fill(odfTempBuffer.begin(), odfTempBuffer.end(), 0);
    CurrentRecord = odfHeader.hdfRecNum;
    FPosition = CurrentRecord;
    if (FRunRecords.size() >= RunBytes || (FMemoSession && FMemoSession->PendingBytes() >= RunMemoBytes))
        return commitRun();
    return true;
}

void TODFFile::Remove()
{
    // Without a current record the buffer holds an earlier record's bytes, whose memos are
    // still in use by that record.
    if (!canWrite() || CurrentRecord == 0)
        return;
    if (!writeBack() || !commitRun() || CurrentRecord == 0 || FWriteFailed)
        return;
    // The record goes to the disk deleted and without its memos before their chains are freed.
    std::vector<std::uint32_t> chains;
    for (int i = 0; i < odfStructure->Count(); ++i) {
        if (TStructItem* item = odfStructure->GetItem(i); item->FieldType() == ftMemo) {
            const TMemoField m = item->fm();
            if (m.mfStyle != 0 && m.mfPosition != 0)
                chains.push_back(m.mfPosition);
            item->setFm(TMemoField {});
        }
    }
    setDeleted(true);
    if (!writeBack())
        return;
    if (!chains.empty()) {
        std::unique_ptr<TMemoCache> memo;
        if (memoWriter(memo) && freeChains(*memo, chains))
            commitMemo(*memo);
    }
    if (odfIndexer) {
        // The index entry of the current record: through the filter when one is in use.
        const std::uint32_t m = FUseFilter && odfFilter ? odfFilter->RecordAt(FPosition) : FPosition;
        if (m != 0)
            odfIndexer->RemoveAt(m);
    }
    Go(1);
}

bool TODFFile::Flush()
{
    if (!ready())
        return false;
    if (ReadOnly() || FArchived)
        return true;
    bool ok = writeBack();
    ok = commitRun() && ok;
    ok = writeHeaderNow() && ok;
    return ok && !FWriteFailed;
}

std::uint8_t* TODFFile::GetRowBuffer(std::uint32_t& size)
{
    if (!ready()) {
        size = 0;
        return nullptr;
    }
    size = std::uint32_t(odfBuffer.size());
    return odfBuffer.data();
}

// ---- Held-back appends

void TODFFile::startRun()
{
    FRunFirst = odfHeader.hdfRecNum + 1;
    // Room for a whole run at once: growing by doubling would move it, and past 128 KB each
    // growth is a fresh mapping to fault in.
    FRunRecords.resize(0);
    FRunRecords.reserve(RunBytes + odfHeader.hdfRecSize);
    FRunFileSize = odfHandle->size();
    FRunReserved = std::max(FRunFileSize, recordOffset(FRunFirst));
    FRunDeleteds = odfHeader.hdfDeleteds;
    PendingRuns().push_back(this);
}

// Room on the disk for the run's records up to record last: for a whole run at once when the disk
// has it, else for just that record.
bool TODFFile::reserveRecords(std::uint32_t last)
{
    const qint64 end = recordOffset(last + 1);
    if (end <= FRunReserved)
        return true;
    const qint64 whole = recordOffset(FRunFirst) + RunBytes + qint64(odfHeader.hdfRecSize);
    if (whole > end && odfHandle->Reserve(FRunReserved, whole - FRunReserved)) {
        FRunReserved = whole;
        return true;
    }
    if (odfHandle->Reserve(FRunReserved, end - FRunReserved)) {
        FRunReserved = end;
        return true;
    }
    fail(TReadError::Io, end, At(odfFileName, QStringLiteral("no room on the disk for record %1: ").arg(last)
        + odfHandle->errorString()));
    return false;
}

bool TODFFile::commitRun()
{
    if (!inRun())
        return true;
    QString why;
    bool ok = !FMemoSession || FMemoSession->Commit();
    if (!ok)
        why = odfMemoFile + QStringLiteral(": ") + FMemoSession->errorString();
    if (ok && !moveRunPastOthers()) {
        ok = false;
        why = At(odfFileName, QStringLiteral("the table holds too many records"));
    }
    if (ok) {
        ok = odfHandle->seek(recordOffset(FRunFirst))
            && WriteExact(*odfHandle, FRunRecords.constData(), FRunRecords.size()) && writeHeaderNow();
        if (!ok) {
            why = At(odfFileName, odfHandle->errorString());
            odfHandle->resize(FRunFileSize);
        }
    }
    if (!ok) {
        const std::uint32_t first = FRunFirst;
        const std::uint32_t last = odfHeader.hdfRecNum;
        dropRun();
        // The header on disk may be the one that failed half way; put back the old one.
        writeHeaderNow();
        failWrite(QStringLiteral("the appended records %1 to %2 could not be written, and are gone: ").arg(first).arg(last) + why);
        return false;
    }
    if (FMemoSession)
        FMemoSession->Settle();
    FMemoSession.reset();
    FRunFirst = 0;
    FRunRecords.resize(0); // keeps its room for the next run
    std::erase(PendingRuns(), this);
    return true;
}

// Another process may have appended since the run began: the run goes after those records rather
// than over them, and the current record moves with it. False when the numbers would overflow.
bool TODFFile::moveRunPastOthers()
{
    std::uint8_t bytes[4];
    const qint64 at = FTableStart + (odfVersion == 3 ? RecNumAt : RecNumAtV2);
    if (!readAt(at, bytes, 4))
        return true; // the write that follows reports the trouble
    const std::uint32_t count = LoadU32(bytes);
    if (count < FRunFirst)
        return true;
    const std::uint32_t shift = count - (FRunFirst - 1);
    if (odfHeader.hdfRecNum > std::numeric_limits<std::uint32_t>::max() - shift)
        return false;
    const std::uint32_t oldFirst = FRunFirst;
    FRunFirst += shift;
    odfHeader.hdfRecNum += shift;
    if (CurrentRecord >= oldFirst)
        CurrentRecord += shift;
    if (FPosition >= oldFirst)
        FPosition += shift;
    // A failed write must not cut the other process's records off again.
    FRunFileSize = std::max(FRunFileSize, odfHandle->Length());
    return true;
}

// Tables of this program holding a run on the same file write it first, so that this one counts
// those records and appends after them instead of over them.
void TODFFile::commitRunsOnThisFile() const
{
    if (PendingRuns().empty() || !odfHandle)
        return;
    const std::uint64_t file = odfHandle->Identity();
    const std::vector<TODFFile*> tables = PendingRuns();
    for (TODFFile* table : tables)
        if (table != this && table->odfHandle && table->FTableStart == FTableStart
            && table->odfHandle->Identity() == file)
            table->commitRun();
}

// Undoes a run that is not (or not wholly) written: the memo file as it was, the records gone.
void TODFFile::dropRun()
{
    if (FMemoSession) {
        FMemoSession->Rollback();
        FMemoSession.reset();
    }
    if (!inRun())
        return;
    odfHeader.hdfRecNum = FRunFirst - 1;
    odfHeader.hdfDeleteds = FRunDeleteds;
    if (CurrentRecord >= FRunFirst) {
        CurrentRecord = 0;
        FPosition = 0;
    }
    FRunFirst = 0;
    FRunRecords.clear();
    std::erase(PendingRuns(), this);
}

void TODFFile::CommitOtherRuns(const TODFFile* except)
{
    const std::vector<TODFFile*> tables = PendingRuns();
    for (TODFFile* table : tables)
        if (table != except)
            table->commitRun();
}

// ---- Fields

TStructItem* TODFFile::GetStructOfName(QStringView name) const
{
    if (!ready())
        return nullptr;
    return odfStructure->GetStructOfName(name);
}

QByteArray TODFFile::GetFs(QStringView name) const
{
    const TStructItem* item = GetStructOfName(name);
    return item ? item->fs() : QByteArray();
}

QString TODFFile::GetFu(QStringView name) const
{
    const TStructItem* item = GetStructOfName(name);
    return item ? item->fu() : QString();
}

std::uint8_t TODFFile::GetFc(QStringView name) const
{
    const TStructItem* item = GetStructOfName(name);
    return item ? item->fc() : 0;
}

std::uint8_t TODFFile::GetFb(QStringView name) const
{
    const TStructItem* item = GetStructOfName(name);
    return item ? item->fb() : 0;
}

std::uint16_t TODFFile::GetFw(QStringView name) const
{
    const TStructItem* item = GetStructOfName(name);
    return item ? item->fw() : 0;
}

std::int16_t TODFFile::GetFi(QStringView name) const
{
    const TStructItem* item = GetStructOfName(name);
    return item ? item->fi() : 0;
}

std::int32_t TODFFile::GetFl(QStringView name) const
{
    const TStructItem* item = GetStructOfName(name);
    return item ? item->fl() : 0;
}

double TODFFile::GetFr(QStringView name) const
{
    const TStructItem* item = GetStructOfName(name);
    return item ? item->fr() : 0.0;
}

double TODFFile::GetFe(QStringView name) const
{
    const TStructItem* item = GetStructOfName(name);
    return item ? item->fe() : 0.0;
}

bool TODFFile::GetFlog(QStringView name) const
{
    const TStructItem* item = GetStructOfName(name);
    return item && item->flog();
}

TODFDate TODFFile::GetFd(QStringView name) const
{
    const TStructItem* item = GetStructOfName(name);
    return item ? item->fd() : TODFDate {};
}

TMemoField TODFFile::GetFm(QStringView name) const
{
    const TStructItem* item = GetStructOfName(name);
    return item ? item->fm() : TMemoField {};
}

void TODFFile::SetFs(QStringView name, QByteArrayView value)
{
    if (TStructItem* item = GetStructOfName(name))
        item->setFs(value);
}

void TODFFile::SetFu(QStringView name, QStringView value)
{
    if (TStructItem* item = GetStructOfName(name))
        item->setFu(value);
}

void TODFFile::SetFc(QStringView name, std::uint8_t value)
{
    if (TStructItem* item = GetStructOfName(name))
        item->setFc(value);
}

void TODFFile::SetFb(QStringView name, std::uint8_t value)
{
    if (TStructItem* item = GetStructOfName(name))
        item->setFb(value);
}

void TODFFile::SetFw(QStringView name, std::uint16_t value)
{
    if (TStructItem* item = GetStructOfName(name))
        item->setFw(value);
}

void TODFFile::SetFi(QStringView name, std::int16_t value)
{
    if (TStructItem* item = GetStructOfName(name))
        item->setFi(value);
}

void TODFFile::SetFl(QStringView name, std::int32_t value)
{
    if (TStructItem* item = GetStructOfName(name))
        item->setFl(value);
}

bool TODFFile::SetFr(QStringView name, double value)
{
    TStructItem* item = GetStructOfName(name);
    return item && item->setFr(value);
}

void TODFFile::SetFe(QStringView name, double value)
{
    if (TStructItem* item = GetStructOfName(name))
        item->setFe(value);
}

void TODFFile::SetFlog(QStringView name, bool value)
{
    if (TStructItem* item = GetStructOfName(name))
        item->setFlog(value);
}

void TODFFile::SetFd(QStringView name, const TODFDate& value)
{
    if (TStructItem* item = GetStructOfName(name))
        item->setFd(value);
}

void TODFFile::SetFm(QStringView name, const TMemoField& value)
{
    if (TStructItem* item = GetStructOfName(name))
        item->setFm(value);
}

QVariant TODFFile::GetValue(QStringView name) const
{
    const TStructItem* item = GetStructOfName(name);
    return item ? item->Value() : QVariant(0);
}

bool TODFFile::SetValue(QStringView name, const QVariant& value)
{
    TStructItem* item = GetStructOfName(name);
    return item && item->setValue(value);
}

QString TODFFile::GetStringValue(QStringView name) const
{
    const TStructItem* item = GetStructOfName(name);
    if (!item)
        return QString();
    switch (item->FieldType()) {
    case ftString:
        return WidenTypographic(item->FieldInfo().fiBuffer, item->FieldLength());
    case ftChar:
        return QString(QChar(char16_t(item->fc())));
    case ftByte:
        return QString::number(item->fb());
    case ftWord:
        return QString::number(item->fw());
    case ftInteger:
        return QString::number(item->fi());
    case ftLongInt:
        return QString::number(item->fl());
    case ftReal:
        return GeneralNumber(item->fr());
    case ftDouble:
        return GeneralNumber(item->fe());
    case ftLogical:
        return item->flog() ? QStringLiteral("True") : QStringLiteral("False");
    case ftMemo:
        return QStringLiteral("Memo Data");
    case ftUnicode:
        return item->fu();
    default:
        return QString();
    }
}

void TODFFile::SetStringValue(QStringView name, const QString& text)
{
    TStructItem* item = GetStructOfName(name);
    if (item && (item->FieldType() == ftString || item->FieldType() == ftUnicode))
        item->SetDataString(text);
}

// ---- Properties

QString TODFFile::ODFName() const
{
    const QString name = QFileInfo(odfFileName).fileName();
    const qsizetype dot = name.indexOf(u'.');
    return dot >= 0 ? name.left(dot) : name;
}

QIODevice* TODFFile::ODFStream()
{
    // Whoever reads the stream must find every record the table counts.
    commitRun();
    return odfHandle.get();
}

bool TODFFile::Deleted() const
{
    return ready() && !FArchived && odfBuffer[0] != 0;
}

void TODFFile::setDeleted(bool deleted)
{
    // Without a current record there is nothing to count; any non-zero flag already counts as
    // deleted, so it is not counted twice.
    if (!writable() || CurrentRecord == 0 || (odfBuffer[0] != 0) == deleted)
        return;
    odfBuffer[0] = deleted ? 1 : 0;
    if (deleted) {
        if (odfHeader.hdfDeleteds < odfHeader.hdfRecNum)
            ++odfHeader.hdfDeleteds;
    } else if (odfHeader.hdfDeleteds > 0) {
        --odfHeader.hdfDeleteds;
    }
}

int TODFFile::FieldCount() const
{
    return ready() ? odfStructure->Count() : 0;
}

std::uint32_t TODFFile::Reccount() const
{
    if (!ready())
        return 0;
    if (FUseFilter && odfFilter)
        return odfFilter->Header().ftiQuantity;
    if (odfIndexer)
        return odfIndexer->Count();
    seeAppends();
    return odfHeader.hdfRecNum;
}

std::uint32_t TODFFile::FullReccount() const
{
    if (!ready())
        return 0;
    seeAppends();
    return odfHeader.hdfRecNum;
}

std::uint32_t TODFFile::FileSize() const
{
    if (!odfHandle)
        return 0;
    qint64 size = odfHandle->size();
    if (inRun())
        size = std::max(size, recordOffset(odfHeader.hdfRecNum + 1));
    return std::uint32_t(std::min<qint64>(size, std::numeric_limits<std::uint32_t>::max()));
}

TStructItem* TODFFile::Fields(int index) const
{
    return ready() ? odfStructure->GetItem(index) : nullptr;
}

QString TODFFile::FieldNames(int index) const
{
    const TStructItem* item = Fields(index);
    return item ? item->Fieldname() : QString();
}

bool TODFFile::FieldEnabled(QStringView name) const
{
    const TStructItem* item = GetStructOfName(name);
    return item && item->UsedField();
}

void TODFFile::setFieldEnabled(QStringView name, bool enabled)
{
    if (TStructItem* item = GetStructOfName(name))
        item->setUsedField(enabled);
}

int TODFFile::FieldIndexOfName(const QString& name) const
{
    const TStructItem* item = GetStructOfName(name);
    return item ? odfStructure->IndexOf(item) : -1;
}
