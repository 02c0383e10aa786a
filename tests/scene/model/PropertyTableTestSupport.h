#pragma once
// Checks any kind's property table against what the object does: every property that code and
// the record both reach reads the same by code, in its line of the property text and after the
// record is read back; a record read and written again is the same bytes; a write by code moves
// the object exactly where its row says it raises the move.

#include "foundation/ByteStream.h"
#include "scene/model/ObjBase.h"
#include "scene/model/PropertyTable.h"

#include <gtest/gtest.h>

#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace proptest {

using TMake = std::function<std::unique_ptr<TDGObjBase>()>;

// The rows of the chain, the kind's own first, each code once (as the look-up finds them).
inline std::vector<const TPropRow*> RowsOf(const TPropertyTable& table)
{
    std::vector<const TPropRow*> rows;
    QHash<int, bool> seen;
    for (const TPropertyTable* t = &table; t; t = t->Parent())
        for (const TPropRow& row : t->Rows())
            if (row.Code != 0 && !seen.contains(row.Code)) {
                seen.insert(row.Code, true);
                rows.push_back(&row);
            }
    return rows;
}

inline TScriptValue ByCode(const TDGObjBase& obj, int code)
{
    TScriptValue v;
    v.Kind = obj.GetValue(code, v.Value, v.Text, v.Obj);
    return v;
}

// A value the row does not hold yet, inside the ranges setters keep, and apart from the values
// of the other rows, so that a row reaching another's field shows.
inline TScriptValue Other(const TPropRow& row, const TScriptValue& now)
{
    const int step = row.Code % 7 + 1;
    switch (row.Format) {
    case TAttrFormat::Bool: return TScriptValue::OfNumber(now.Value != 0 ? 0.0 : 1.0);
    case TAttrFormat::Int: return TScriptValue::OfNumber(now.Value > 50 ? now.Value - step : now.Value + step);
    case TAttrFormat::Single:
    case TAttrFormat::Double: return TScriptValue::OfNumber(now.Value + 0.25 * step);
    case TAttrFormat::Color: return TScriptValue::OfNumber(double(0x100000 + row.Code));
    case TAttrFormat::Text:
    case TAttrFormat::Lines: break;
    }
    return TScriptValue::OfText(QStringLiteral("t%1").arg(row.Code));
}

inline QByteArray RecordOf(const TDGObjBase& obj)
{
    TByteWriter w;
    obj.Write(w);
    return w.take();
}

// Reads a record as the scene reader does: image ID and kind first, then the body.
inline std::unique_ptr<TDGObjBase> ReadBack(const TMake& make, const QByteArray& record)
{
    TByteReader r(record);
    const std::int16_t id = r.i16();
    const std::uint8_t style = r.u8();
    auto obj = make();
    Result<bool> read = obj->Read(nullptr, nullptr, r, SceneVersion9);
    EXPECT_TRUE(read.ok());
    obj->SetDibID(id);
    obj->SetStyle(style);
    return obj;
}

inline QHash<QString, QString> LinesOf(const QString& text)
{
    QHash<QString, QString> lines;
    for (const QString& line : text.split(u'\r', Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0 && !lines.contains(line.left(colon)))
            lines.insert(line.left(colon), line.mid(colon + 1));
    }
    return lines;
}

inline void ExpectSame(const TPropRow& row, const TScriptValue& a, const TScriptValue& b)
{
    EXPECT_EQ(a.Kind, b.Kind);
    EXPECT_EQ(a.Text, b.Text);
    // The text keeps two decimals.
    const bool decimals = row.Format == TAttrFormat::Single || row.Format == TAttrFormat::Double;
    EXPECT_NEAR(a.Value, b.Value, decimals ? 0.005 : 0);
}

// The base's codes whose setters reshape what the test writes: the flips keep a sign, the origin
// stays inside the size, path moving and the path index need a path, and the container and drop
// names are one name read by the container flag.
inline const std::vector<int> BaseReshaped { 10, 11, 12, 13, 219, 363, 430, 431 };

inline std::vector<int> With(std::vector<int> codes, std::initializer_list<int> more)
{
    codes.insert(codes.end(), more);
    return codes;
}

// Code, text and record agree for every property of Make's kind: what code writes, code reads
// (but for the codes whose setters reshape every value the test writes), the property text shows
// and the record keeps. The kind's reader may set some codes itself: with those the record read
// back writes the same bytes from then on.
inline void ExpectCodeTextAndRecordAgree(const TMake& make, const std::vector<int>& reshaped,
    const std::vector<int>& setByReader = {})
{
    const auto has = [](const std::vector<int>& codes, int code) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    const auto obj = make();
    const std::vector<const TPropRow*> rows = RowsOf(obj->Properties());
    for (const TPropRow* row : rows) {
        if (!row->Set || !row->Get)
            continue;
        SCOPED_TRACE(PropNameOfID(row->Code).toStdString());
        const TScriptValue v = Other(*row, ByCode(*obj, row->Code));
        obj->SetValue(row->Code, v.Value, v.Text, nullptr);
        if (!has(reshaped, row->Code)) {
            EXPECT_EQ(ByCode(*obj, row->Code).Text, v.Text);
            EXPECT_FLOAT_EQ(float(ByCode(*obj, row->Code).Value), float(v.Value));
        }
    }
    const QHash<QString, QString> lines = LinesOf(obj->GetAttributesText());
    const QByteArray record = RecordOf(*obj);
    const auto back = ReadBack(make, record);
    int checked = 0;
    for (const TPropRow* row : rows) {
        if (!row->Key || !row->Get)
            continue;
        SCOPED_TRACE(PropNameOfID(row->Code).toStdString());
        const TScriptValue byCode = ByCode(*obj, row->Code);
        ASSERT_TRUE(lines.contains(QString::fromUtf16(row->Key)));
        ExpectSame(*row, TPropertyTable::ValueOfLine(*row, lines.value(QString::fromUtf16(row->Key))), byCode);
        if (!has(setByReader, row->Code))
            ExpectSame(*row, ByCode(*back, row->Code), byCode);
        ++checked;
    }
    EXPECT_GT(checked, 0);
    if (setByReader.empty())
        EXPECT_EQ(RecordOf(*back), record);
    else
        EXPECT_EQ(RecordOf(*ReadBack(make, RecordOf(*back))), RecordOf(*back));
}

// Where a write by code raises the move, and nowhere else.
inline void ExpectMovesWhereTheRowsSay(const TMake& make)
{
    for (const TPropRow* row : RowsOf(make()->Properties())) {
        if (!row->Set)
            continue;
        SCOPED_TRACE(PropNameOfID(row->Code).toStdString());
        auto obj = make();
        // A path of two points, not followed, so the path index has somewhere to go.
        obj->PathObject().CreateLinear(0, 0, 40, 0, 20);
        int moves = 0;
        obj->FOnMoved = [&moves](TDGObjBase*) { ++moves; };
        const TScriptValue now = row->Get ? ByCode(*obj, row->Code) : TScriptValue {};
        const TScriptValue v = Other(*row, now);
        obj->SetValue(row->Code, v.Value, v.Text, nullptr);
        EXPECT_EQ(moves > 0, row->Effect == TPropEffect::Move);
    }
}

// Kind T counted each time it renders again (Changed).
template <class T>
struct TCountedChanges : T {
    void Changed() override
    {
        ++Changes;
        T::Changed();
    }
    int Changes { 0 };
};

// A field row that says Redraw renders once for a new value and not for the value it holds.
template <class T>
void ExpectRedrawsWhereTheRowsSay()
{
    for (const TPropRow* row : RowsOf(T().Properties())) {
        if (!row->Set || !row->Get || !row->TableRaises)
            continue;
        SCOPED_TRACE(PropNameOfID(row->Code).toStdString());
        TCountedChanges<T> obj;
        const TScriptValue now = ByCode(obj, row->Code);
        obj.SetValue(row->Code, now.Value, now.Text, nullptr);
        EXPECT_EQ(obj.Changes, 0);
        const TScriptValue v = Other(*row, now);
        obj.SetValue(row->Code, v.Value, v.Text, nullptr);
        EXPECT_EQ(obj.Changes, row->Effect == TPropEffect::Redraw ? 1 : 0);
    }
}

} // namespace proptest
