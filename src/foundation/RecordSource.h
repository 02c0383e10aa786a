#pragma once
// What a formula needs of the table it reads: the fields of the current record by index, the
// records, and moving between them. The table class implements it, so the formula evaluator
// needs no table of its own.

#include "foundation/OpenTables.h"

#include <cstdint>

class TStructItem;

class TRecordSource : public TOpenTable {
public:
    // The field at a 0-based index of the current record; null outside the fields.
    virtual const TStructItem* SourceField(int index) const = 0;
    // The logical number of the current record, and how many records there are.
    virtual std::uint32_t SourceRecNo() const = 0;
    virtual std::uint32_t SourceReccount() const = 0;
    // Moves to a logical record, as a move of the table's own does.
    virtual void SourceGo(std::uint32_t n) = 0;
};
