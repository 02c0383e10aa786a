#pragma once
// The process-wide list of open tables: 40 slots that give each open table its alias "A" + slot
// and let formulas name a field of another open table. GUI thread only; the list owns no table.

#include <QString>

// What the list needs of a table; the table class implements it.
class TOpenTable {
public:
    virtual ~TOpenTable() = default;
    // The file name without folder and without everything from its first ".".
    virtual QString ODFName() const = 0;
    // 0-based index of the field of that name, compared ASCII case-insensitively; -1 when none.
    virtual int FieldIndexOfName(const QString& name) const = 0;
};

constexpr int kOpenTableSlots = 40;

// Puts the table into the first empty slot and returns its number (1 to 40); 0 when every slot
// is taken or table is null, and the table is then not listed.
int RegisterOpenTable(TOpenTable* table);
// Empties the slot that holds the table; nothing when it is not listed.
void UnregisterOpenTable(TOpenTable* table);
// The alias of a table in that slot: "A" and the slot number ("A0" for an unlisted table).
QString OpenTableAlias(int slot);
// Resolves "Field" or "Table.Field": the table part picks another open table by the digits it
// holds or else by its name, and replaces table when it finds one. Returns the 0-based field
// index in the referenced table, -1 when it has no such field (or there is no table).
int ResolveFieldReference(const QString& reference, TOpenTable*& table);
