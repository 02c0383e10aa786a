#pragma once
// Index file of a table: the record numbers of the table in the order of one field, built from a
// key file, opened read-only (also inside a larger file) or loaded whole into memory.

#include "foundation/ODFDate.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QBuffer;
class QIODevice;
class TFileStream;

// Key entries of the key file that TODFFile::IndexOn writes and TODFIndex::Create sorts: the
// record number, then the key. Each kind has an Encode/Decode pair to its fixed byte size
// (little-endian, packed); a Decode of fewer bytes leaves the missing fields zero.
struct TIdxRec {
    std::uint32_t Position { 0 };
    std::array<std::uint8_t, 256> Contents {}; // 8-bit text, zero-terminated
};
struct TIdxRecNum {
    std::uint32_t Position { 0 };
    std::array<std::uint8_t, 6> Value {}; // 6-byte real
};
struct TIdxDateRec {
    std::uint32_t Position { 0 };
    TODFDate Date;
};
struct TIdxWideRec {
    std::uint32_t Position { 0 };
    std::array<char16_t, 256> Contents {}; // UTF-16 text, zero-terminated
};

constexpr int kIdxRecSize = 260, kIdxRecNumSize = 10, kIdxDateRecSize = 8, kIdxWideRecSize = 516;

QByteArray EncodeIdxRec(const TIdxRec& rec);
TIdxRec DecodeIdxRec(const QByteArray& bytes);
QByteArray EncodeIdxRecNum(const TIdxRecNum& rec);
TIdxRecNum DecodeIdxRecNum(const QByteArray& bytes);
QByteArray EncodeIdxDateRec(const TIdxDateRec& rec);
TIdxDateRec DecodeIdxDateRec(const QByteArray& bytes);
QByteArray EncodeIdxWideRec(const TIdxWideRec& rec);
TIdxWideRec DecodeIdxWideRec(const QByteArray& bytes);

// Entry size of a key kind: 260, 10, 8, 260, 516, 516 for kinds 0 to 5; 0 for an unknown kind.
int IdxEntrySize(std::uint8_t recType);

// The 23-byte header of the current form; an old 15-byte header is held in the same shape.
struct TIndexInfo {
    std::uint32_t idxVersion { 0 };
    std::array<std::uint8_t, 11> idxFieldName {};
    std::uint32_t idxCount { 0 };
    std::uint8_t idxCaseSensitive { 0 };
    std::uint8_t idxAdvanced { 0 };
    std::uint8_t idxReserved1 { 0 };
    std::uint8_t idxReserved2 { 0 };
};

// Memory bounds of the sort inside Create: keys are sorted in memory in runs of at most RunBytes,
// and at most FanIn runs are merged at once. Tests pass small bounds to force runs and passes.
struct TIndexSortLimits {
    std::size_t RunBytes { std::size_t(64) << 20 };
    int FanIn { 64 };
};

class TODFIndex {
public:
    // Builds the index file AName from the first MaxRec entries of the key file ATemp; null when
    // a file cannot be opened, created or written, when the key file is shorter than MaxRec
    // entries or RecType is unknown. The key file is left as it was; the caller deletes it.
    static std::unique_ptr<TODFIndex> Create(const QString& AField, const QString& AName, const QString& ATemp,
        std::uint32_t MaxRec, std::uint8_t RecType, bool CaseSensitive);
    static std::unique_ptr<TODFIndex> Create(const QString& AField, const QString& AName, const QString& ATemp,
        std::uint32_t MaxRec, std::uint8_t RecType, bool CaseSensitive, const TIndexSortLimits& limits);
    // As Create, from a key list: per entry a u32 record number, a u16 key length and the key's
    // bytes (a text without its zero, a UTF-16 text's units without the zero unit, the 6 bytes
    // of a number, the 4 of a date). IndexOn writes its keys so.
    static std::unique_ptr<TODFIndex> CreateFromKeyList(const QString& AField, const QString& AName,
        const QString& AKeys, std::uint32_t MaxRec, std::uint8_t RecType, bool CaseSensitive,
        const TIndexSortLimits& limits = TIndexSortLimits());
    // Read-only and shared. Fails when the file cannot be opened; a cut header or a count beyond
    // the entries still opens, marked Damaged.
    [[nodiscard]] static Result<std::unique_ptr<TODFIndex>> Open(const QString& AName);
    // The whole file in memory; insertions and removals change only that copy. Fails when the
    // file cannot be read.
    [[nodiscard]] static Result<std::unique_ptr<TODFIndex>> Load(const QString& AName);
    // An index inside a larger file, its header at AtPosition; read-only. Fails as Open does, and
    // for a start outside the file.
    [[nodiscard]] static Result<std::unique_ptr<TODFIndex>> OpenSub(const QString& AName, qint64 AtPosition);
    // What a table holds for an index whose file failed to open: an all-zero header, Count 0,
    // read-only, so the table shows no records through it.
    static std::unique_ptr<TODFIndex> Empty();
    virtual ~TODFIndex();

    // The record number in entry Pos (1-based); 0 outside 1..Count and for an entry that lies
    // beyond the end of a damaged file.
    std::uint32_t RecordAt(std::uint32_t Pos) const;
    // Brings entry Pos towards the cache where it is in memory already, for a search's later
    // probes; reads nothing from the file.
    void Prefetch(std::uint32_t Pos) const;
    // Reads all the entries of a file-backed index whose pages stay whole in memory, in a few
    // large reads, for a reader about to reach most of them; does nothing for any other index.
    void ReadAllPages() const;
    // Moves the cursor by Num entries, kept inside 0..Count - 1, and returns its record number.
    virtual std::uint32_t Skip(std::int64_t Num);
    // Both change nothing on an index opened read-only, or for a position outside the entries.
    void InsertAt(std::uint32_t APosition, std::uint32_t ARecNo);
    void RemoveAt(std::uint32_t APosition);
    // Every entry naming a record from `from` on names the next one, as after a record was
    // inserted before it: one pass over the entries. False when the index cannot be changed or
    // its file could not be written. file, when given, holds the index file's bytes as the
    // caller has just read them (for an insert's note), so that they are not read again.
    bool ShiftRecords(std::uint32_t from, const QByteArray* file = nullptr);
    // The file of an index built or opened from one; empty for one loaded into memory.
    QString FileName() const;
    // Reads the header again, as another writer may have changed it.
    void Reread();
    // The header counted more entries than the file holds; the count was cut to what it holds.
    bool Damaged() const { return FDamaged; }
    // Changes at every change of the entries, to a number that no index of this process has had,
    // so that what a reader derived from them can tell that it still holds.
    std::uint64_t Generation() const { return FPageGeneration; }

    QString FieldName() const;
    std::uint32_t Count() const { return FInfo.idxCount; }
    bool CaseSensitive() const { return FInfo.idxCaseSensitive != 0; }
    bool Advanced() const { return FInfo.idxAdvanced != 0; }
    const TIndexInfo& Info() const { return FInfo; }

    // Comparisons: negative, 0, positive. Each text ends at its first zero or after 256 units.
    static int StrCompEx(const std::uint8_t* s1, const std::uint8_t* s2);
    static int StrICompEx(const std::uint8_t* s1, const std::uint8_t* s2);
    static int ExStrComp(const std::uint8_t* s1, const std::uint8_t* s2);
    static int idxVietStrComp(const char16_t* w1, const char16_t* w2);
    static int idxVietStrIComp(const char16_t* w1, const char16_t* w2);

protected:
    TODFIndex() = default;

private:
    template <class Sort>
    static std::unique_ptr<TODFIndex> Build(const QString& AField, const QString& AName, const QString& ATemp,
        std::uint32_t MaxRec, std::uint8_t RecType, bool CaseSensitive, const TIndexSortLimits& limits,
        qint64 leastKeyBytes, Sort&& sort);

private:
    // A page of entries of a file-backed index, read whole: the probes that end a search lie
    // close together, and index order walks the entries in turn. The pages kept are direct-mapped
    // by number, up to 16 MB, so an index of up to four million entries stays whole once read.
    struct TEntryPage {
        static constexpr std::uint32_t Entries = 1024; // 4 KB
        std::uint32_t Number { 0 };     // entry page number + 1; 0 for none
        std::uint32_t Valid { 0 };      // bytes the file had of it
        std::uint64_t Generation { 0 }; // pages of an older generation were dropped
        std::unique_ptr<std::uint8_t[]> Bytes;
    };
    static constexpr std::size_t kEntryPages = 4096;

    void ReadHeader(qint64 start);
    bool WriteHeader();
    const TEntryPage& PageOf(std::uint32_t number) const;
    // Every change of the file drops the pages, before it is made.
    void DropPages();

    TIndexInfo FInfo;
    qint64 FOffset { 0 };        // stream position of entry 1
    qint64 FHeaderStart { 0 };   // stream position of the header
    std::uint32_t idxIndex { 0 }; // cursor of Skip, 0-based
    std::unique_ptr<QIODevice> idxHandle;
    QBuffer* FMemory { nullptr }; // idxHandle when loaded, for direct reads
    TFileStream* FFile { nullptr }; // idxHandle otherwise, for positioned reads
    mutable std::vector<TEntryPage> FPages; // made on first use
    static std::uint64_t NextGeneration();
    std::uint64_t FPageGeneration { NextGeneration() };
    bool MemoryIndex { false };
    bool FDamaged { false };
};

// Near comparisons of the table's near seek: Stored loses its spaces and punctuation, both are cut
// to len characters and compared ASCII case-insensitively.
int StrNearCompEx(const std::uint8_t* key, const std::uint8_t* stored, int len);
int WStrNearComp(const char16_t* a, const char16_t* b, int len);
