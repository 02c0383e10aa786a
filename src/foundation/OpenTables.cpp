#include "foundation/OpenTables.h"

#include "foundation/GeneralTypes.h"

#include <array>

namespace {

std::array<TOpenTable*, kOpenTableSlots>& Slots()
{
    static std::array<TOpenTable*, kOpenTableSlots> entries {};
    return entries;
}

// Every character that is not a digit reads as "0", so "A3" and "Words3" are both slot 3.
// A number above the last slot, however long, counts as 0.
int SlotOfTablePart(QStringView part)
{
    int n = 0;
    for (QChar c : part) {
        const int digit = c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
        n = n * 10 + digit;
        if (n > kOpenTableSlots)
            return 0;
    }
    return n;
}

} // namespace

int RegisterOpenTable(TOpenTable* table)
{
    if (!table)
        return 0;
    auto& entries = Slots();
    for (int i = 0; i < kOpenTableSlots; ++i) {
        if (!entries[i]) {
            entries[i] = table;
            return i + 1;
        }
    }
    return 0;
}

void UnregisterOpenTable(TOpenTable* table)
{
    if (!table)
        return;
    // Every slot that holds it, so a table listed twice leaves no dangling entry once freed.
    for (TOpenTable*& slot : Slots())
        if (slot == table)
            slot = nullptr;
}

QString OpenTableAlias(int slot)
{
    return u'A' + QString::number(slot);
}

int ResolveFieldReference(const QString& reference, TOpenTable*& table)
{
    const qsizetype dot = reference.indexOf(u'.');
    QStringView fieldName = reference;
    if (dot >= 0) {
        const QStringView tablePart = QStringView(reference).left(dot);
        fieldName = QStringView(reference).mid(dot + 1);
        const auto& entries = Slots();
        int slot = SlotOfTablePart(tablePart);
        if (slot == 0) {
            for (int i = 0; i < kOpenTableSlots; ++i) {
                if (entries[i] && SameTextAscii(entries[i]->ODFName(), tablePart)) {
                    slot = i + 1;
                    break;
                }
            }
        }
        if (slot > 0 && entries[slot - 1])
            table = entries[slot - 1];
    }
    return table ? table->FieldIndexOfName(fieldName.toString()) : -1;
}
