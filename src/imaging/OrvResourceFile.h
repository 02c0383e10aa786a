#pragma once
// Reader of a resource pack: one read-only file of up to 1000 numbered items, DEX images with
// nine-patch margins and named data blocks, kept open for the reader's whole life.

#include "foundation/Result.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class QIODevice;
class TByteWriter;
class TDibObject;
class TFileStream;

inline constexpr std::uint32_t kResourceFileID = 44470;
inline constexpr std::uint32_t kResourceFileOldID = 44469;
inline constexpr std::uint16_t kResourceHeaderSize = 9012;
inline constexpr int kResourceMaxCount = 1000;
inline constexpr std::size_t kResourceEntrySize = 9;
// A data item starts with its name: 40 characters and a zero byte.
inline constexpr std::uint32_t kResourceNameSize = 41;
// A current-version image is followed by one skipped byte and four i32 margins.
inline constexpr std::uint32_t kResourceImageTrailer = 17;

// One entry of the item table. Kinds 0 and 1 are DEX images, every other kind a data item.
struct TResourceInfo {
    bool IsImage() const { return Style <= 1; }

    std::uint32_t Position { 0 };
    std::uint32_t Size { 0 };
    std::uint8_t Style { 0 };
};

struct TResourceFileHeader {
    std::uint32_t ID { 0 };
    std::uint16_t StructSize { 0 };
    std::uint32_t FileSize { 0 };
    std::uint16_t ResourceCount { 0 };
    // Entry k of the pack (k = 1 ... 1000) is Resources[k - 1].
    std::array<TResourceInfo, kResourceMaxCount> Resources {};
};

// The header from the first 9012 bytes of data: refused for an unknown ID or an item count
// above 1000. The file length is checked by the caller.
Result<TResourceFileHeader> ReadResourceFileHeader(std::span<const std::byte> data);
void WriteResourceFileHeader(TByteWriter& w, const TResourceFileHeader& header);

class TOrvResourceFile {
public:
    // Opens the file for reading and validates it; an invalid pack keeps no file and answers
    // every query with nothing.
    explicit TOrvResourceFile(const QString& AFile);
    ~TOrvResourceFile();
    TOrvResourceFile(const TOrvResourceFile&) = delete;
    TOrvResourceFile& operator=(const TOrvResourceFile&) = delete;

    // True when the file has the pack's ID, a matching file size and a legal header.
    static bool IsValidResourceFile(const QString& AFile);

    bool IsValid() const { return FFile != nullptr; }
    bool OldVersion() const { return FOldVersion; }
    int Count() const { return IsValid() ? FHeader.ResourceCount : 0; }
    const TResourceFileHeader& Header() const { return FHeader; }
    // Entry Index (1 ... 1000); a zero entry for an invalid pack or an index outside.
    TResourceInfo GetResources(int Index) const;

    // Image item ID as a new object with its margins; empty when its data is not DEX. Null for
    // an invalid pack, an ID outside 1 ... Count, a data item or data outside the file.
    std::unique_ptr<TDibObject> GetDibObject(int ID);
    // The bitmap of GetDibObject(ID); null when there is none.
    QImage GetBitmap(int ID);
    // The content of data item ID, its name stored in AName and its length in ADataSize. Null for
    // an invalid pack or ID, an entry of 41 bytes or less, or data past the end of the file; AName
    // is then unchanged and ADataSize 0.
    QByteArray GetResourceData(int ID, QString& AName, std::uint32_t* ADataSize = nullptr);
    // The pack's own stream at the content of data item ID, or null. The stream stays the pack's
    // and the next query moves it.
    QIODevice* GetResourceDataStream(int ID);

private:
    bool InRange(int ID) const { return IsValid() && ID >= 1 && ID <= FHeader.ResourceCount; }

    bool FOldVersion { false };
    TResourceFileHeader FHeader;
    std::unique_ptr<TFileStream> FFile;
};

// A bitmap decoded from an image file held in memory, in any format Qt's codecs read; null when
// it cannot be decoded.
QImage BitmapFromBuffer(std::span<const std::byte> buffer);
