#pragma once
// A record filter: the list of record positions that a table presents, in a filter file or
// in memory, written once in order and then read by entry number.

#include "platform/Result.h"

#include <QString>

#include <cstdint>
#include <memory>

class QIODevice;

// The 6-byte header of a filter.
struct TFilterInfo {
    std::uint16_t ftiID { 0 };
    std::uint32_t ftiQuantity { 0 };
};

class TODFFilter {
public:
    static constexpr std::uint16_t FilterID = 0xDCBF;

    // A new filter for writing, in a file (replacing any of that name) or in memory; unusable
    // (FState -1) when the file cannot be made.
    static std::unique_ptr<TODFFilter> Create(const QString& path);
    static std::unique_ptr<TODFFilter> CreateMemory();
    // A filter for reading, from a file opened read-only and shared, or from a seekable stream
    // already open for reading, which it takes over; fails when the stream cannot be had or
    // fails the header and length check.
    [[nodiscard]] static Result<std::unique_ptr<TODFFilter>> Open(const QString& path);
    [[nodiscard]] static Result<std::unique_ptr<TODFFilter>> Open(std::unique_ptr<QIODevice> stream);

    // A filter being written gets its header completed here, even without Finish.
    virtual ~TODFFilter();

    TODFFilter(const TODFFilter&) = delete;
    TODFFilter& operator=(const TODFFilter&) = delete;

    // Appends a position; only on a usable filter being written.
    void Write(std::uint32_t position);
    // Puts the number of written entries into the header.
    void Finish();
    // Entry i, counted from 1; 0 outside 1..Header().ftiQuantity or on an unusable filter.
    virtual std::uint32_t RecordAt(std::uint32_t i) const;

    std::uint32_t Count() const { return FCount; }
    std::uint8_t FMode() const { return FWriting ? 1 : 0; }
    int FState() const { return FUsable ? 0 : -1; }
    const TFilterInfo& Header() const { return FHeader; }
    QIODevice* Handle() const { return FHandle.get(); }

protected:
    TODFFilter() = default;

private:
    static std::unique_ptr<TODFFilter> Begin(std::unique_ptr<QIODevice> stream);
    bool WriteHeader();

    std::unique_ptr<QIODevice> FHandle;
    TFilterInfo FHeader;
    std::uint32_t FCount { 0 };
    bool FWriting { false };
    bool FUsable { false };
};
