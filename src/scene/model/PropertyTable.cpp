/*
 * Turns a kind's declared rows into lookups by code and by key, and runs reads, writes, text and
 * copies through the function pointers of the row found. The code lookup is flattened over the
 * parent chain at construction, while the key lookup walks the chain on each call. Both refer to
 * rows in place, so a parent must be complete before its child is built and must outlive it.
 */
#include "scene/model/PropertyTable.h"

#include "scene/model/AttrText.h"
#include "scene/model/ObjBase.h"

#include <algorithm>

TPropertyTable::TPropertyTable(std::vector<TPropRow> Rows, const TPropertyTable* Parent)
    : FRows(std::move(Rows))
    , FParent(Parent)
{
    // Every script read of a property looks its row up: one slot per code, the chain resolved.
    FByCode = FParent ? FParent->FByCode : std::vector<const TPropRow*>(std::size_t(PropNameCount) + 1, nullptr);
    // Own rows overwrite the slots copied from the parent. Going backwards lets the first of
    // several own rows with the same code win.
    for (int i = int(FRows.size()) - 1; i >= 0; --i) {
        const TPropRow& row = FRows[std::size_t(i)];
        if (row.Code >= 1 && row.Code <= PropNameCount)
            FByCode[std::size_t(row.Code)] = &row;
    }
    for (int i = 0; i < int(FRows.size()); ++i) {
        const TPropRow& row = FRows[std::size_t(i)];
        if (row.Key)
            FByKey.insert(QStringView(row.Key), i);
        if (row.ListAt >= 0 && row.Code != 0)
            FListed.push_back(i);
    }
    // Rows with equal ListAt keep their declared order.
    std::stable_sort(FListed.begin(), FListed.end(),
        [this](int a, int b) { return FRows[std::size_t(a)].ListAt < FRows[std::size_t(b)].ListAt; });
}

const TPropRow* TPropertyTable::RowOfCode(int Code) const
{
    return Code >= 1 && Code <= PropNameCount ? FByCode[std::size_t(Code)] : nullptr;
}

// Matches the key exactly, including case, unlike PropIDOfName.
const TPropRow* TPropertyTable::RowOfKey(QStringView Key) const
{
    for (const TPropertyTable* t = this; t; t = t->FParent)
        if (const auto it = t->FByKey.constFind(Key); it != t->FByKey.cend())
            return &t->FRows[std::size_t(*it)];
    return nullptr;
}

QString TPropertyTable::TextOf(const TPropRow& Row, const TDGObjBase& Obj)
{
    // Get is called unchecked, so each row with a Key needs a getter.
    const TScriptValue v = Row.Get(Obj);
    switch (Row.Format) {
    case TAttrFormat::Bool: return BoolToAttr(v.Value != 0);
    case TAttrFormat::Int: return QString::number(qlonglong(v.Value));
    case TAttrFormat::Single:
    case TAttrFormat::Double: return FloatToAttr(v.Value);
    case TAttrFormat::Color: return ColorToAttr(std::uint32_t(v.Value));
    case TAttrFormat::Text:
    case TAttrFormat::Lines: return v.Text;
    }
    return {};
}

TScriptValue TPropertyTable::ValueOfLine(const TPropRow& Row, const QString& Value)
{
    switch (Row.Format) {
    case TAttrFormat::Bool: return TScriptValue::OfNumber(double(AttrToBool(Value)));
    case TAttrFormat::Int: return TScriptValue::OfNumber(double(AttrToIntDef(Value, int(Row.Default))));
    case TAttrFormat::Single: return TScriptValue::OfNumber(double(AttrToSingleDef(Value, float(Row.Default))));
    case TAttrFormat::Double: return TScriptValue::OfNumber(AttrToFloatDef(Value, Row.Default));
    case TAttrFormat::Color: return TScriptValue::OfNumber(double(AttrToColor(Value)));
    case TAttrFormat::Text:
    case TAttrFormat::Lines: break;
    }
    return TScriptValue::OfText(Value);
}

void TPropertyTable::WriteText(const TDGObjBase& Obj, QString& Text) const
{
    if (FParent)
        FParent->WriteText(Obj, Text);
    for (const TPropRow& row : FRows) {
        if (!row.Key)
            continue;
        // The getter's text already holds whole lines, so no key is added.
        if (row.Format == TAttrFormat::Lines)
            Text += TextOf(row, Obj);
        else
            AppendAttrLine(Text, row.Key, TextOf(row, Obj));
    }
}

bool TPropertyTable::ReadLine(TDGObjBase& Obj, QStringView Key, const QString& Value) const
{
    const TPropRow* row = RowOfKey(Key);
    // An own row without Restore also hides a parent's row of the same key.
    if (!row || !row->Restore)
        return false;
    row->Restore(Obj, ValueOfLine(*row, Value));
    return true;
}

bool TPropertyTable::SetByCode(TDGObjBase& Obj, int Code, const TScriptValue& Value) const
{
    const TPropRow* row = RowOfCode(Code);
    if (!row || !row->Set)
        return false;
    if (!row->TableRaises || row->Effect != TPropEffect::Redraw || !row->Get) {
        row->Set(Obj, Value);
        return true;
    }
    // Compares what the getter returns, not the value passed in: writing 2.4 to an int field
    // holding 2 stores 2 again and raises nothing.
    const TScriptValue before = row->Get(Obj);
    row->Set(Obj, Value);
    const TScriptValue after = row->Get(Obj);
    if (before.Value != after.Value || before.Text != after.Text)
        Obj.Changed();
    return true;
}

void TPropertyTable::CopyRows(TDGObjBase& Obj, const TDGObjBase& Source) const
{
    for (const TPropRow& row : FRows)
        if (row.Copy)
            row.Copy(Obj, Source);
}

void TPropertyTable::ListCodes(TPropList& List) const
{
    if (FParent)
        FParent->ListCodes(List);
    // Codes are not merged with the parent's: one listed by both appears twice.
    for (const int i : FListed)
        AddPropName(List, FRows[std::size_t(i)].Code);
}
