#pragma once
// Animation frames of a DEX image: each frame is a cell of the picture placed inside a larger
// nominal frame, and the list is stored behind the image blocks of DEX data.

#include "foundation/Result.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QIODevice;
class TByteReader;
class TByteWriter;

class TDexFrameItem {
public:
    // Stored size: 34 bytes, plus the name in UTF-16 with one zero character when it is not empty.
    std::int32_t DataSize() const;
    // flipOffset = OriginSize - Offset - Size per axis: where the picture sits when mirrored.
    void CalculateFlip();

    // The stored form; each returns DataSize(), or 0 when the target is too short or fails.
    std::int32_t WriteToBuffer(std::span<std::byte> buf) const;
    std::int32_t WriteToStream(QIODevice& f) const;
    // Reads one frame and ends with CalculateFlip; 0 when the data ends first (buf is then left
    // where it was, and the item unchanged).
    std::int32_t ReadFromBuffer(std::span<const std::byte>& buf);
    std::int32_t ReadFromStream(QIODevice& f);

    // The stored form through a byte reader or writer; Read fails when the data ends before the
    // frame does, and r is then left where it was.
    void Write(TByteWriter& w) const;
    [[nodiscard]] Result<void> Read(TByteReader& r);

    QPoint Position;
    QPoint Offset;
    QSize Size { 0, 0 };
    QSize OriginSize { 0, 0 };
    QPoint flipOffset;
    QString Name;
};

class TDexFrameList {
public:
    TDexFrameList() = default;
    TDexFrameList(const TDexFrameList& other) { Assign(other); }
    TDexFrameList& operator=(const TDexFrameList& other);

    // The frame, or nullptr when index is out of range.
    TDexFrameItem* Frames(int index) const;
    int Count() const { return int(FList.size()); }
    void Clear() { FList.clear(); }

    void AddFrameInfo(QPoint pos, QPoint ofs, QSize size, QSize originSize, const QString& name);
    void Assign(const TDexFrameList& list);
    // Every position, offset and size component and the nominal size become round(v * scale),
    // halves to even.
    void Scale(float scale);

    // Stored size: the 20-byte head plus the frames' DataSize().
    std::int32_t DataSize() const;
    // The stored form; each returns DataSize(), 0 when the target is too short or fails.
    std::int32_t SaveToBuffer(std::span<std::byte> buf) const;
    std::int32_t SaveToStream(QIODevice& f) const;
    // Clears the list and reads it; 0 when the head is wrong (buf then stays at the list's start).
    // Frames past the end of the data are not read; buf ends behind the last complete frame.
    std::int32_t LoadFromBuffer(std::span<const std::byte>& buf);
    std::int32_t LoadFromStream(QIODevice& f);

    void Write(TByteWriter& w) const;

    std::int32_t FWidth { 0 };
    std::int32_t FHeight { 0 };
    std::vector<std::unique_ptr<TDexFrameItem>> FList;
};
