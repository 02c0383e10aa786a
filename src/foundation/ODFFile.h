#pragma once
// An open table file: the current record in a buffer, typed access to its fields by name, moves
// through an optional record filter and index, appends and inserts, and the memo file beside it.

#include "foundation/ODFDate.h"
#include "foundation/ODFField.h"
#include "foundation/MemoFile.h"
#include "foundation/ODFFormat.h"
#include "foundation/OpenTables.h"
#include "foundation/RecordSource.h"
#include "foundation/Result.h"
#include "platform/FileMap.h"
#include "platform/FileStream.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

class QIODevice;
class TMemoCache;
class TODFFilter;
class TODFFormula;
class TODFIndex;
struct TIdxRec;
struct TIdxRecNum;
struct TIdxWideRec;

// Access codes of TODFFile::Create: bit 1 asks for writing; bits 4 to 6 carry a share request.
inline constexpr std::uint16_t odfReadOnly = 0;
inline constexpr std::uint16_t odfReadWrite = 2;
inline constexpr std::uint16_t odfShareExclusive = 0x10;
inline constexpr std::uint16_t odfShareDenyWrite = 0x20;
inline constexpr std::uint16_t odfShareDenyRead = 0x30;
inline constexpr std::uint16_t odfShareDenyNone = 0x40;

// Options of IndexOn, a set of bits.
enum TIndexOption : unsigned {
    idxo_CaseSensitive = 1,
    idxo_Advanced = 2,
};
using TIndexOptions = unsigned;

class TODFFile;

// The tie of a relation: pArea is the table this table drives, pRelate this table's field that
// drives it, pField this table's key field when another table drives this one.
struct TODFRelation {
    TODFFile* pArea { nullptr };
    TStructItem* pRelate { nullptr };
    TStructItem* pField { nullptr };
};

using TStringIndexEvent = std::function<void(TODFFile& sender, const QString& fieldName, TIdxRec& rec)>;
using TWideStringIndexEvent = std::function<void(TODFFile& sender, const QString& fieldName, TIdxWideRec& rec)>;
using TNumberIndexEvent = std::function<void(TODFFile& sender, const QString& fieldName, TIdxRecNum& rec)>;
using TStrCompEvent = std::function<void(TODFFile& sender, const QString& st1, const QString& st2, int& result)>;
// The bytes on which a text comparison event keeps the plain order of 8-bit keys: byte by byte
// with a to z as capitals, a key that is a prefix of the other first. Two keys whose bytes are
// all marked, up to their first difference (or the longer one's byte after the shorter one's
// end), compare as that order says; a seek then compares them itself and asks the event about
// the others only. Byte 0 is never marked.
using TPlainKeyBytes = std::array<bool, 256>;
using TStrNearCompEvent
    = std::function<void(TODFFile& sender, const QString& st1, const QString& st2, int len, int& result)>;
using TProgressEvent = std::function<void(TODFFile& sender, std::uint32_t position)>;
// Progress of a whole-table operation (packing, copying, compaction); may be empty.
using TODFProcessingViewProc = std::function<void(std::int32_t currentPos, std::int32_t maxPosition)>;

class TODFFile final : public TRecordSource {
public:
    // Never null. A table that cannot be opened or created, or is no table, has State -1; one
    // whose memo file is missing has State -2. Both refuse every operation.
    static std::unique_ptr<TODFFile> Create(const QString& fileName, std::uint16_t accessCode);
    // A table starting at byte position of a larger file, opened for reading only; fails with
    // the reason the table did not open (State -1 or -2).
    [[nodiscard]] static Result<std::unique_ptr<TODFFile>> OpenInFile(const QString& fileName, qint64 position);
    // A new empty table (replacing any file of that name) with the given fields, and its memo
    // file when a field is a memo field.
    static std::unique_ptr<TODFFile> CreateNew(const QString& fileName, std::unique_ptr<TODFStructure> structure);
    // Writes back the current record, any held-back appends and the header.
    ~TODFFile() override;

    TODFFile(const TODFFile&) = delete;
    TODFFile& operator=(const TODFFile&) = delete;

    // 0 ready; -1 not open; -2 memo file missing.
    int State() const { return odfState; }
    // The last error the table met: why it did not open, why a write failed, which record or memo
    // is damaged; Code None when it met none.
    const TError& LastError() const { return FLastError; }
    // Ends the error state that a failed held-back write leaves (see AppendBlank) and forgets the
    // last error.
    void ClearError();

    // Records and cursor. Logical numbers go through the filter (while UseFilter) and the index.
    void Go(std::uint32_t n);
    void GoWithoutUpdate(std::uint32_t n);
    std::uint32_t RecnoWithouFilter(std::uint32_t position) const;
    // Appended records (and the memos saved into them) are held back in a run that reaches the
    // files every 64 KB, when the table moves to another record, at Flush and at closing. A run
    // sets its room on the disk aside as it grows, so a full disk or a file-size limit makes the
    // AppendBlank (or SaveToMemo) that meets it answer false. The files always agree with their
    // headers. Should a held-back write fail all the same (a record written back, a run), it is
    // undone whole and the table keeps the error: Flush and every writing call answer false,
    // and LastError names it, until ClearError.
    bool AppendBlank();
    // Opens a blank record before the current one; the attached index, or a filter in memory,
    // is shifted to follow the records that moved. Refused while an index or filter that cannot
    // be changed is attached. The bytes that move are first kept in a note beside the table, so
    // that the next open puts back a table whose insert was cut off.
    bool InsertBlank();
    void Remove();
    // Writes back the current record, held-back appends and the header; false on a write error.
    // A record whose write fails goes back to what the disk holds: the change is not tried again.
    bool Flush();
    // The records the file counts now: appends still held back are not among them.
    std::uint32_t StoredReccount() const { return inRun() ? FRunFirst - 1 : FullReccount(); }
    std::uint8_t* GetRowBuffer(std::uint32_t& size);

    // Fields of the current record, by name (A to Z matched without regard to case).
    TStructItem* GetStructOfName(QStringView name) const;
    bool FieldExists(QStringView name) const { return GetStructOfName(name) != nullptr; }
    QByteArray GetFs(QStringView name) const;
    QString GetFu(QStringView name) const;
    std::uint8_t GetFc(QStringView name) const;
    std::uint8_t GetFb(QStringView name) const;
    std::uint16_t GetFw(QStringView name) const;
    std::int16_t GetFi(QStringView name) const;
    std::int32_t GetFl(QStringView name) const;
    double GetFr(QStringView name) const;
    double GetFe(QStringView name) const;
    bool GetFlog(QStringView name) const;
    TODFDate GetFd(QStringView name) const;
    TMemoField GetFm(QStringView name) const;
    void SetFs(QStringView name, QByteArrayView value);
    void SetFu(QStringView name, QStringView value);
    void SetFc(QStringView name, std::uint8_t value);
    void SetFb(QStringView name, std::uint8_t value);
    void SetFw(QStringView name, std::uint16_t value);
    void SetFi(QStringView name, std::int16_t value);
    void SetFl(QStringView name, std::int32_t value);
    // False, and the field unchanged, when the value does not fit the 6-byte real.
    bool SetFr(QStringView name, double value);
    void SetFe(QStringView name, double value);
    void SetFlog(QStringView name, bool value);
    void SetFd(QStringView name, const TODFDate& value);
    void SetFm(QStringView name, const TMemoField& value);
    QVariant GetValue(QStringView name) const;
    bool SetValue(QStringView name, const QVariant& value);
    QString GetStringValue(QStringView name) const;
    void SetStringValue(QStringView name, const QString& text);

    // Memo fields of the current record. SaveToMemo: 0 on success, -1 on failure.
    int SaveToMemo(QStringView name, std::span<const std::byte> data, std::uint8_t contentCode);
    int SaveToMemo(QStringView name, const QByteArray& data, std::uint8_t contentCode);
    // The memo's data, or a null array for nothing. size: untouched when the table is not ready
    // or the field is no memo field, else the number of data bytes (0 for nothing).
    QByteArray ReadFromMemo(QStringView name, std::uint32_t& size);
    // The memo's data copied to a stream or into a file (replaced only when the whole memo was
    // written), and its length; 0 for an empty memo.
    [[nodiscard]] Result<std::uint32_t> ReadMemoToStream(QIODevice* stream, QStringView name);
    [[nodiscard]] Result<std::uint32_t> ReadMemoToFile(const QString& fileName, QStringView name);
    bool DeleteMemo(QStringView name);
    bool MemoExists() const;
    bool IsMemoContiguous(QStringView name);
    qint64 MemoPositionInFile(QStringView name);
    // Where the memo's data lies whole in one file, for readers that take it in place: that file
    // (the table itself when packed, else its memo file), the data's position and its length.
    // False for a table that is not ready, an empty memo or one chained over several blocks.
    bool MemoInPlace(QStringView name, QString& fileName, qint64& position, std::uint32_t& length);
    void SetMemoFile(const QString& path);

    // Filter and index.
    void SetFilterTo(const QString& fileName);
    void SetFilterTo(std::unique_ptr<TODFFilter> filter);
    // 0 when the index was built and attached, -1 otherwise.
    int IndexOn(QStringView fieldName, const QString& indexFile, TIndexOptions options);
    void SetIndex(const QString& indexFile, bool inMemory);
    void SetInFileIndex(const QString& fileName, qint64 position);
    void RemoveIndex();
    QString IndexFieldname() const;
    int GetIndexFieldType() const;

    // Properties.
    const TODFHeader& Header() const { return odfHeader; }
    QString AliasName() const { return odfAlias; }
    QString ODFName() const override;
    // The open table file; held-back appends are written first.
    QIODevice* ODFStream();
    bool Deleted() const;
    void setDeleted(bool deleted);
    int FieldCount() const;
    std::uint32_t Position() const { return CurrentRecord; }
    std::uint32_t RecNo() const { return ready() ? FPosition : 0; }
    void setRecNo(std::uint32_t n) { Go(n); }
    std::uint32_t Reccount() const;
    std::uint32_t FullReccount() const;
    // A packed table answers whether its records are in the order of an index.
    bool Indexing() const { return FArchived ? odaHeader.hdaIndexed == 1 : odfIndexer != nullptr; }
    bool UseFilter() const { return FUseFilter; }
    void setUseFilter(bool use) { FUseFilter = use; }
    std::uint32_t FileSize() const;
    bool ReadOnly() const { return (odfMode & odfReadWrite) == 0; }
    std::uint32_t Version() const { return odfHeader.hdDatabaseVersion; }
    void setVersion(std::uint32_t version) { odfHeader.hdDatabaseVersion = version; }
    bool Archived() const { return FArchived; }
    TStructItem* Fields(int index) const;
    QString FieldNames(int index) const;
    bool FieldEnabled(QStringView name) const;
    void setFieldEnabled(QStringView name, bool enabled);
    int FieldIndexOfName(const QString& name) const override;
    // The records as the formula evaluator reads them.
    const TStructItem* SourceField(int index) const override { return Fields(index); }
    std::uint32_t SourceRecNo() const override { return RecNo(); }
    std::uint32_t SourceReccount() const override { return Reccount(); }
    void SourceGo(std::uint32_t n) override { Go(n); }

    // Packed tables (ODFFileArchive.cpp).
    const TODAHeader& ArchiveHeader() const { return odaHeader; }
    // Writes the packed read-only form of this table, replacing any file of that name: the used
    // fields, then every record in the order the table presents it (through its filter and
    // index), memos inside. progress, when set, hears of each record. False, and no file
    // written, when the table is not ready, is packed itself, has a used field of an unknown
    // type, or when the file cannot be written.
    bool CreateArchive(const QString& fileName, const TODFProcessingViewProc& progress = {});

    // Seek, find and relations (ODFFileSeek.cpp).
    const TODFRelation& Relation() const { return odfRelation; }
    // The seeks binary-search the logical records in the order of the index, or of a packed
    // table's own order, which also give the key field and its case and advanced flags. The
    // cursor ends where the probes leave it, and the tables this one drives follow it.
    // Seek: the logical number found, 0 for none and without a key. A seek that finds nothing
    // ends on the last record; one without a key does not move.
    std::uint32_t Seek(const QByteArray& key); // 8-bit text, up to its first zero
    std::uint32_t Seek(QStringView key);       // UTF-16 text
    // By the key field's type: 8-bit for an 8-bit text key, UTF-16 for a UTF-16 key, else 0.
    std::uint32_t Seek(const QString& text);
    // Numbers within half a unit of the key match (rounded halves to even).
    std::uint32_t Seek(double key);
    // A date-time value, told apart from a number by its type.
    struct TDateTimeKey {
        double Value { 0 };
    };
    std::uint32_t Seek(TDateTimeKey key);
    // As Seek of an 8-bit text, comparing without regard to case; the cursor stays on the last
    // record examined.
    std::uint32_t ISeek(const QByteArray& key);
    // The first record whose key starts with the text; otherwise the last position examined
    // (0 on an empty table); -1 for an empty text or a key field of another type. The 8-bit
    // forms give -1 without a key, the UTF-16 form 0. The cursor stays on the last record examined.
    std::int32_t SeekNear(const QByteArray& key);
    std::int32_t SeekNear(QStringView key);
    std::int32_t SeekNear(const QString& text);
    // As SeekNear, with the stored keys' spaces and punctuation left out (StrNearCompEx).
    std::int32_t ISeekNear(const QByteArray& key);
    // Gives the physical record Reccount + 1 an index entry where the text belongs among the
    // keys; the position of that entry, or -1 without an index that can take it.
    std::int32_t UpdateStrIndex(const QString& text);
    // The first logical record on which the formula is a number or truth value above 0, and
    // then the next one; 0 when there is none. The cursor stays on the last record evaluated.
    std::uint32_t Find(const QString& expression);
    std::uint32_t FindNext();
    // Sets the field to the replacement formula's value on every record where the condition
    // (when not empty) is not 0; the number of records changed. Only for a table opened with
    // access code 2 exactly, and only when the replacement's kind suits the field.
    std::uint32_t Replace(QStringView fieldName, const QString& replacement, const QString& condition);
    // Makes the field of that name in this table drive the same field of other: when this table
    // goes to a record, other goes to the record with the matching key. Without other or name
    // the relation is cleared (true). False when either table lacks the field, the types differ,
    // or other drives this table already, directly or through others.
    bool SetRelation(TODFFile* other, QStringView fieldName);

    // Copy and compaction (ODFFileCopy.cpp).
    // Compact's result when the new file could not be written, opened or moved into place, or
    // the memos of the deleted records could not be freed: the table and its memo file are then
    // as they were, and the table stays open on them.
    static constexpr int CompactCopyFailed = -6;
    // Creates an empty table with this table's used fields, laid out again without the others
    // (and its memo file when a memo field is among them). False when it cannot be created, and
    // when the name is this table's own file or memo file.
    bool CopyStructureTo(const QString& fileName);
    // Appends the live records of source (in the order it presents them) to this table, each
    // field taking the source field of the same name, converted by type. Nothing, and false,
    // when this table is not ready or read-only; false when an append or a memo write fails,
    // the records appended before it staying. source may be this table.
    bool AppendFrom(TODFFile& source, const TODFProcessingViewProc& progress = {});
    // Writes a new table with the used fields and every record the table presents, deleted ones
    // coming out live. False when the table is not ready, the copy cannot be created, or
    // writing it fails.
    bool CopyTo(const QString& fileName, const TODFProcessingViewProc& progress = {});
    // Removes the deleted records for good and frees their memos; an older table comes out in
    // the current form. 0 done, -1 not ready, -3 read-only or packed, -5 no deleted record,
    // CompactCopyFailed. Done, the table stands at its first record with the filter and the
    // index dropped, as they named the records by their old numbers.
    int Compact(const TODFProcessingViewProc& progress = {});
    // The table's header, descriptors and the bytes of its first record (zeros where the file
    // has none); empty without an open stream.
    QByteArray GetMetaData();
    // The table file's bytes (for a table inside a larger file, its own); empty without an open
    // stream or when they cannot be read.
    QByteArray GetWholeFile();

    // Events, called only when set.
    TStringIndexEvent OnStringIndex;
    TWideStringIndexEvent OnWideIndex;
    TNumberIndexEvent OnNumberIndex;
    TStrCompEvent OnStrComp;
    // OnStrComp's plain keys, lent by whoever sets the event and set with it; none when null.
    const TPlainKeyBytes* StrCompPlainBytes { nullptr };
    TStrNearCompEvent OnStrNearComp;
    TProgressEvent OnProgress;

    // IndexOn leaves out records whose text key is empty.
    bool idxRemoveBlank { false };

private:
    TODFFile();
    void openExisting(const QString& fileName, qint64 position, std::uint16_t mode, bool inFile);
    void takeSlot();
    bool ready() const { return odfState == 0; }
    bool writable() const { return ready() && !ReadOnly() && !FArchived; }
    // Writable and not in the error state of a failed held-back write.
    bool canWrite() const { return writable() && !FWriteFailed; }
    void fail(TReadError code, qint64 offset, const QString& text);
    void failWrite(const QString& text);
    // Takes in the records that another opener appended: the record count of the header on disk
    // has grown past the table's own. Logically a look, so also from the const counts.
    void seeAppends() const;
    bool canGo(std::uint32_t n) const;
    // n bytes of the file at position at: from the map, mapped again when the file has grown
    // past it; by a positioned read where the file cannot be mapped. False when the file does
    // not hold them (another opener may have cut it shorter).
    bool readAt(qint64 at, void* out, qint64 n) const;
    bool remapTo(qint64 end) const;
    TStructItem* memoField(QStringView name) const;
    qint64 recordOffset(std::uint32_t n) const;

    // Records (ODFFile.cpp).
    std::uint32_t physicalOf(std::uint32_t logical) const;
    void loadRecord();
    bool readRecord(std::uint32_t n, std::uint8_t* out);
    bool writeBack();
    bool writeRecordNow();
    void forgetUnstored();
    QByteArray headerBytes() const;
    bool writeHeaderNow();
    void positionAtOne();

    // Held-back appends (ODFFile.cpp).
    bool inRun() const { return FRunFirst != 0; }
    void startRun();
    bool reserveRecords(std::uint32_t last);
    void leaveRun();
    bool commitRun();
    void dropRun();
    static void CommitOtherRuns(const TODFFile* except);
    void commitRunsOnThisFile() const;
    bool moveRunPastOthers();

    // Memo file (ODFFileMemo.cpp).
    TMemoCache* memoWriter(std::unique_ptr<TMemoCache>& single, bool undo = true);
    bool reserveMemo(TMemoCache& memo, std::size_t n);
    bool commitMemo(TMemoCache& memo);
    bool freeChains(TMemoCache& memo, std::span<const std::uint32_t> chains);
    std::unique_ptr<TFileStream> openMemoForReading();
    // The memo's data copied to stream, and its length; fails when a stream failed or the chain
    // is damaged past reading, and LastError then says why too.
    Result<std::uint32_t> copyMemo(const TMemoField& m, QIODevice& stream);
    // The memo field of a ready table.
    Result<const TStructItem*> memoFieldToCopy(QStringView name) const;

    // Notes of a change to more than one place, read at opening (ODFFileNote.cpp).
    static constexpr std::uint32_t NoteCompaction = 1, NoteInsert = 2;
    static constexpr std::uint32_t StepCopying = 1, StepMovingIn = 2;
    static constexpr qint64 CompactMemoPendingBytes = qint64(16) << 20;
    QString notePath() const;
    QString compactCopyPath() const;
    // The payload in pieces, written as one.
    bool writeNote(std::uint32_t kind, std::uint32_t step, std::initializer_list<QByteArrayView> payload);
    static QByteArray CompactNotePayload(std::span<const std::uint32_t> chains);
    static QByteArray InsertNotePayload(qint64 from, qint64 oldSize, const QByteArray& header, QByteArrayView moved,
        const QString& indexFile, const QByteArray& index);
    // The pieces of an insert's payload before and after the moved bytes.
    static QByteArray InsertNoteHead(qint64 from, qint64 oldSize, const QByteArray& header, qint64 moved);
    static QByteArray InsertNoteIndex(const QString& indexFile, const QByteArray& index);
    void recoverFromNote();
    bool finishCompaction(const QByteArray& payload);
    bool undoInsert(const QByteArray& payload);

    // Index and filter (ODFFileIndex.cpp).
    bool canShiftEntries() const;
    void attachIndex(Result<std::unique_ptr<TODFIndex>> index);
    void reportDamagedIndex(const QString& indexFile);
    // indexFile: the attached index's file as just read, when there is one.
    bool shiftEntries(std::uint32_t from, const QByteArray* indexFile = nullptr);
    void buildKey(TStructItem& item, std::uint8_t kind, QByteArray& entry);

    // Seek, find and relations (ODFFileSeek.cpp).
    struct TSeekKey;
    bool seekKey(TSeekKey& key) const;
    // text holds no zero and a zero follows it.
    std::uint32_t seekText8(QByteArrayView text, bool ignoreCase);
    std::int32_t seekNear8(const QByteArray& key, bool loose);
    void probe(std::uint32_t n);
    // probe once canGo(n) has said yes.
    void moveTo(std::uint32_t n);
    void settle();
    void moveRelated();
    void followRelation(const TStructItem& driving);
    void dropRelations();
    void untie();
    class TKeyProbe;
    // For a search's later probes: the bytes at offset in logical record m, and what tells where
    // logical record m lies (its index entry, or its packed position), brought towards the cache.
    void prefetchKey(std::uint32_t m, std::size_t offset) const;
    void prefetchPlace(std::uint32_t m) const;
    // Whether FIndexTree serves a text seek by field now; made, with no node read yet, where it
    // would serve but is not at hand.
    bool readyIndexTree(const TStructItem& field);

    // Copy and compaction (ODFFileCopy.cpp).
    enum class TCopyRecords { Live, All };
    bool copyRecordsFrom(TODFFile& source, TCopyRecords which, const TODFProcessingViewProc& progress);
    bool isOwnFile(const QString& fileName, bool withMemo) const;
    bool writeCompacted(const QString& fileName, const TODFProcessingViewProc& progress, std::uint32_t& count,
        std::vector<std::uint32_t>& freed);
    std::unique_ptr<TFileStream> openCompacted(const QString& fileName, std::uint32_t count, TODFTableLayout& layout);

    // Packed tables (ODFFileArchive.cpp).
    bool openPacked(qint64 fileSize);
    // The first fieldCount used fields only, when a reader needs no more (a seek's key): then only
    // the bytes of those fields in out are set.
    bool readPackedRecord(std::uint32_t n, std::uint8_t* out, std::size_t fieldCount = SIZE_MAX);
    // How many used fields a packed record holds up to and including the one at that place; 0
    // when none lies there.
    std::size_t packedFieldsThrough(std::size_t offset) const;
    void readPackedKeys();
    void buildPackedTree();
    const std::uint8_t* packedBytes(qint64 at, qint64 count, qint64 limit, bool ahead);
    std::uint32_t packedMemoLength(const TMemoField& m) const;
    bool readPackedMemo(const TMemoField& m, char* out, qint64 n);
    QByteArray packedMemo(const TMemoField& m);
    std::uint32_t copyPackedMemo(const TMemoField& m, QIODevice& stream);

    bool FArchived { false };
    std::uint16_t odfVersion { 3 };
    mutable TODFHeader odfHeader; // its record count follows other openers' appends (seeAppends)
    TODFHeaderV2 odfOldHeader;
    std::uint16_t odfMode { 0 };
    QString odfFileName;
    QString odfMemoFile;
    std::unique_ptr<TFileStream> odfHandle;
    std::vector<std::uint8_t> odfBuffer;
    std::vector<std::uint8_t> odfTempBuffer;
    std::unique_ptr<TODFFilter> odfFilter;
    std::unique_ptr<TODFIndex> odfIndexer;
    bool FIndexChangeable { false }; // built or loaded into memory, so entries can be shifted
    QString odfAlias;
    int FSlot { 0 };
    int FIndexFieldType { -1 };
    qint64 FDataOffset { 0 };
    qint64 FTableStart { 0 }; // where the header lies in the file (OpenInFile)
    std::uint32_t CurrentRecord { 0 };
    std::uint32_t FPosition { 0 };
    bool FUseFilter { true };
    std::unique_ptr<TODFStructure> odfStructure;
    int odfState { 0 };
    TODAHeader odaHeader;      // packed tables only
    // Packed tables: where each record starts, and a read-ahead window over the file's bytes.
    std::vector<std::uint32_t> FPackedPositions;
    std::vector<TODFField> FPackedFields;
    TStructItem* FPackedKey { nullptr }; // the field of the records' order, when they have one
    // The bytes of FPackedKey of every record, up to their last that is not zero, in a slot of its
    // own: record n's at slot n - 1, its count first (PackedKeyLong, and then its first bytes, for a
    // key longer than a slot holds). A packed table never changes, so they are read once, at its
    // first seek, and its seeks compare them without reading a record, one slot a probe.
    static constexpr std::size_t PackedKeySlot = 16;
    static constexpr std::uint8_t PackedKeyLong = 0xFF;
    std::vector<std::uint8_t> FPackedKeys;
    // The same slots in the order a search meets them: the key of the middle record at node 1,
    // and the middles of the two halves of node k's range at nodes 2k and 2k + 1. The probes of a
    // search then go down one array, each level's few nodes next to each other, and the nodes
    // four levels below a probe are one short stretch to ask for ahead.
    struct alignas(64) TKeyLine {
        std::uint8_t Bytes[64];
    };
    static constexpr std::size_t KeysPerLine = sizeof(TKeyLine) / PackedKeySlot;
    std::vector<TKeyLine> FPackedTree;
    // The same kind of tree over an attached index's order, for its first levels only (at most
    // IndexTreeNodes nodes): for a large read-only table that others may not write, filled in as
    // text seeks read the keys of its nodes, and kept while the index's entries stay as they were
    // (IndexTreeOf, their generation). It tells a search which side to take; a key that agrees
    // with a node as far as the node holds it is read from its record.
    static constexpr std::size_t IndexTreeNodes = std::size_t(1) << 16;
    static constexpr std::uint8_t IndexTreeEmpty = 0xFE; // the count of a node not read yet
    std::vector<TKeyLine> FIndexTree;
    std::uint64_t FIndexTreeOf { 0 };
    std::uint32_t FIndexTreeCount { 0 };
    std::vector<std::uint8_t> FPackedWindow;
    qint64 FPackedWindowAt { 0 };
    qint64 FPackedFileSize { 0 }; // at opening; records and memos lie inside it
    std::uint32_t FPackedLastRead { 0 };
    TODFRelation odfRelation;
    std::vector<TODFFile*> FDrivers;           // tables whose relation drives this one; lent
    std::unique_ptr<TODFFormula> FFindingFormula; // the expression of the last Find
    std::uint32_t FFindingAt { 0 };
    mutable QByteArray FHeaderOnDisk; // the header bytes as last read or written, to skip needless writes

    // A read-only shared map of odfHandle's file: every read of a record or a packed table's
    // bytes comes from it, so it shows what any opener wrote without a system call.
    mutable TFileMap FMap;
    mutable bool FMapRefused { false }; // the system would not map the file; reads go by pread

    // A run of held-back appends: records FRunFirst..hdfRecNum live in FRunRecords only.
    std::uint32_t FRunFirst { 0 };
    QByteArray FRunRecords;
    qint64 FRunFileSize { 0 };
    std::uint32_t FRunDeleteds { 0 };
    std::unique_ptr<TMemoCache> FMemoSession; // the memo file, held exclusively during a run
    qint64 FRunReserved { 0 }; // room on the disk set aside for the run's records, up to here

    TError FLastError;
    bool FWriteFailed { false }; // a held-back write failed and the caller has not been told yet
    TMemoFreeHint FMemoHint;     // where free room in the memo file may start
    std::uint64_t FMemoHintOf { 0 }; // the memo file the hint belongs to
};
