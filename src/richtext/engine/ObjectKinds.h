#pragma once
// The object kinds by their code: reading a stream record, and making an object from a head
// that comes without data (the text form).

#include "foundation/Result.h"
#include "richtext/engine/ObjectItem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class TEditorInfo;

// 1, 5 and 10 (pictures), 3, 6, 7, 9 and 257.
bool IsKnownObjectStyle(std::uint16_t style);

// A record is its head and oiSize bytes, except that a linked picture or sound stores no data.
std::uint64_t ObjectRecordLength(const TObjectInfo& AInfo);

struct TObjectRecord {
    // Null for a record of an unknown kind, which is skipped by its length.
    std::unique_ptr<TObjectItem> Object;
    // The offset just after the record.
    std::size_t Next { 0 };
};

// The record at Index, bound to AInfo. Refused when its head or its data runs past Buffer, or
// its kind's data does not fit the record.
Result<TObjectRecord> ReadObjectRecord(TEditorInfo* AInfo, std::span<const std::byte> Buffer, std::size_t Index);

// An object of a known kind made from a head alone: pictures and sounds ask the host for their
// data, the other kinds start empty. Null for an unknown kind.
std::unique_ptr<TObjectItem> CreateObjectFromInfo(TEditorInfo* AInfo, const TObjectInfo& AHead);
