#pragma once
// A kind's properties declared once, one row each: its property code, its line in the property
// text of the object record, how that line is written and read, how the code reads and writes it,
// what a write by code raises and whether a copy takes it. The object base answers the property
// codes (SetValue, GetValue), the property text, the record and the copy from the rows of its
// kind's table, whose own rows come first and whose parent's rows follow.
//
// A field row (Field) writes straight into a member; a row with a setter (Via) calls it, as
// scripts expect its clamps and notices. Reading a record or a property text and copying store the
// value only (Restore, Copy): they raise no event.

#include "platform/Rounding.h"
#include "scene/model/AttrText.h"
#include "scene/model/PropNames.h"
#include "scene/model/SceneTypes.h"
#include "scene/model/SceneValue.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <type_traits>
#include <vector>

class TDGObjBase;

// How a row's line of the property text is written and read.
enum class TAttrFormat : std::uint8_t {
    Bool,   // "1" / "0"
    Int,    // decimal; a line that is no number reads as the row's default
    Single, // two decimals, read at single precision
    Double, // two decimals
    Color,  // "$00BBGGRR"
    Text,   // as it stands (the row's getter may give a composed text, a rectangle for one)
    Lines,  // the getter gives whole lines of its own (the animators)
};

// What a write by code raises besides storing the value.
enum class TPropEffect : std::uint8_t {
    None,   // nothing: the value waits for its next use
    Redraw, // the kind renders again (its Changed), when the value changed
    Move,   // the move: children follow, OnMove runs, collisions and the bounds are refreshed
};

// What a copy does with the row.
enum class TPropCopy : std::uint8_t { Take, Zero, Skip };

using TPropGet = TScriptValue (*)(const TDGObjBase&);
using TPropSet = void (*)(TDGObjBase&, const TScriptValue&);
using TPropCopyFn = void (*)(TDGObjBase&, const TDGObjBase&);

struct TPropRow {
    int Code { 0 };                  // 0: reached through the property text only
    const char16_t* Key { nullptr }; // none: not in the record
    TAttrFormat Format { TAttrFormat::Text };
    double Default { 0 };            // what an Int, Single or Double line that is no number reads as
    TPropEffect Effect { TPropEffect::None };
    int ListAt { -1 };               // place in the kind's property list; -1: not listed
    TPropGet Get { nullptr };        // none: written by code only (reads as 0)
    TPropSet Set { nullptr };        // by code; none: read only
    TPropSet Restore { nullptr };    // from the record's text: the value only
    TPropCopyFn Copy { nullptr };    // none: the copy leaves it as the fresh object has it
    bool TableRaises { false };      // a field row: the table raises Effect; a setter raises its own
    bool HandsObj { false };         // a read hands back Obj even when it is none (the stores)

    TPropRow Listed(int At) const
    {
        TPropRow r = *this;
        r.ListAt = At;
        return r;
    }
    TPropRow Raises(TPropEffect E) const
    {
        TPropRow r = *this;
        r.Effect = E;
        return r;
    }
    TPropRow ReadOnly() const
    {
        TPropRow r = *this;
        r.Set = nullptr;
        return r;
    }
    TPropRow WriteOnly() const
    {
        TPropRow r = *this;
        r.Get = nullptr;
        return r;
    }
    TPropRow HandsObject() const
    {
        TPropRow r = *this;
        r.HandsObj = true;
        return r;
    }
    TPropRow NotCopied() const
    {
        TPropRow r = *this;
        r.Copy = nullptr;
        return r;
    }
    // A setter of the kind (bool, int, float, double, colour or text argument) for writes by code.
    template <auto Setter>
    TPropRow Via() const;
    // Own functions of the kind (captureless lambdas taking the kind) for any of the four roads.
    template <class T, auto F>
    TPropRow OnGet() const;
    template <class T, auto F>
    TPropRow OnSet() const;
    template <class T, auto F>
    TPropRow OnRestore() const;
    template <class T, auto F>
    TPropRow OnCopy() const;
};

// A kind's rows with the rows of the kind it extends.
class TPropertyTable {
public:
    explicit TPropertyTable(std::vector<TPropRow> Rows, const TPropertyTable* Parent = nullptr);
    // The code look-up points into the rows.
    TPropertyTable(const TPropertyTable&) = delete;
    TPropertyTable& operator=(const TPropertyTable&) = delete;

    const std::vector<TPropRow>& Rows() const { return FRows; }
    const TPropertyTable* Parent() const { return FParent; }
    // The row of Code or Key, own rows first; none when no table of the chain has it.
    const TPropRow* RowOfCode(int Code) const;
    const TPropRow* RowOfKey(QStringView Key) const;

    // The property text of the chain, the parent's lines first.
    void WriteText(const TDGObjBase& Obj, QString& Text) const;
    // Stores a line's value; false for a key no row has.
    bool ReadLine(TDGObjBase& Obj, QStringView Key, const QString& Value) const;
    // A write by code through the row's setter, then its effect for a field row; false for a code
    // no row has or a read-only one.
    bool SetByCode(TDGObjBase& Obj, int Code, const TScriptValue& Value) const;
    // Every own row with a copy takes its value from Source, of this table's kind; each kind's
    // CopyFrom copies its own rows, as the base's does.
    void CopyRows(TDGObjBase& Obj, const TDGObjBase& Source) const;
    // The listed codes of the chain, the parent's first.
    void ListCodes(TPropList& List) const;

    // The line of Row for Obj, as WriteText writes it (without key and line end for one-line rows).
    static QString TextOf(const TPropRow& Row, const TDGObjBase& Obj);
    static TScriptValue ValueOfLine(const TPropRow& Row, const QString& Value);

private:
    std::vector<TPropRow> FRows;
    const TPropertyTable* FParent { nullptr };
    std::vector<const TPropRow*> FByCode;
    QHash<QStringView, int> FByKey;
    std::vector<int> FListed;
};

// ---- Row makers ---------------------------------------------------------------------------------

namespace prop_detail {

template <class C, class F>
C classOf(F C::*);
template <class C, class F>
F typeOf(F C::*);
template <class C, class R, class A>
C setterClass(R (C::*)(A));
template <class C, class R, class A>
std::decay_t<A> setterArg(R (C::*)(A));

template <class F>
TScriptValue toValue(const F& v)
{
    if constexpr (std::is_same_v<F, QString>)
        return TScriptValue::OfText(v);
    else
        return TScriptValue::OfNumber(double(v));
}

// What a script's value becomes in a field: whole numbers rounded halves to even.
template <class F>
F fromValue(const TScriptValue& v)
{
    if constexpr (std::is_same_v<F, QString>)
        return v.Text;
    else if constexpr (std::is_same_v<F, bool>)
        return v.Value != 0;
    else if constexpr (std::is_floating_point_v<F>)
        return F(v.Value);
    else
        return F(RoundHalfEven(v.Value));
}

template <auto M>
TScriptValue getField(const TDGObjBase& o)
{
    using C = decltype(classOf(M));
    return toValue(static_cast<const C&>(o).*M);
}

template <auto M>
void setField(TDGObjBase& o, const TScriptValue& v)
{
    using C = decltype(classOf(M));
    using F = decltype(typeOf(M));
    static_cast<C&>(o).*M = fromValue<F>(v);
}

template <auto M>
void copyField(TDGObjBase& o, const TDGObjBase& s)
{
    using C = decltype(classOf(M));
    static_cast<C&>(o).*M = static_cast<const C&>(s).*M;
}

template <auto M>
void zeroField(TDGObjBase& o, const TDGObjBase&)
{
    using C = decltype(classOf(M));
    using F = decltype(typeOf(M));
    static_cast<C&>(o).*M = F {};
}

template <auto S>
void callSetter(TDGObjBase& o, const TScriptValue& v)
{
    using C = decltype(setterClass(S));
    using A = decltype(setterArg(S));
    (static_cast<C&>(o).*S)(fromValue<A>(v));
}

template <auto M, int Edge>
TScriptValue getEdge(const TDGObjBase& o)
{
    using C = decltype(classOf(M));
    const QRectF& r = static_cast<const C&>(o).*M;
    return TScriptValue::OfNumber(Edge == 0 ? r.left() : Edge == 1 ? r.top() : Edge == 2 ? r.right() : r.bottom());
}

template <auto M, int Edge, bool SinglePrecision>
void setEdge(TDGObjBase& o, const TScriptValue& v)
{
    using C = decltype(classOf(M));
    QRectF& r = static_cast<C&>(o).*M;
    const double x = SinglePrecision ? double(float(v.Value)) : v.Value;
    if constexpr (Edge == 0)
        r.setLeft(x);
    else if constexpr (Edge == 1)
        r.setTop(x);
    else if constexpr (Edge == 2)
        r.setRight(x);
    else
        r.setBottom(x);
}

template <auto M>
TScriptValue getRectText(const TDGObjBase& o)
{
    using C = decltype(classOf(M));
    return TScriptValue::OfText(RectFToAttr(static_cast<const C&>(o).*M));
}

template <auto M>
void setRectText(TDGObjBase& o, const TScriptValue& v)
{
    using C = decltype(classOf(M));
    static_cast<C&>(o).*M = AttrToRectF(v.Text);
}

template <auto M, int Axis>
TScriptValue getAxis(const TDGObjBase& o)
{
    using C = decltype(classOf(M));
    const QPointF& p = static_cast<const C&>(o).*M;
    return TScriptValue::OfNumber(Axis == 0 ? p.x() : p.y());
}

template <auto M, int Axis, bool SinglePrecision>
void setAxis(TDGObjBase& o, const TScriptValue& v)
{
    using C = decltype(classOf(M));
    QPointF& p = static_cast<C&>(o).*M;
    const double x = SinglePrecision ? double(float(v.Value)) : v.Value;
    if constexpr (Axis == 0)
        p.setX(x);
    else
        p.setY(x);
}

template <auto M, int Axis>
void copyAxis(TDGObjBase& o, const TDGObjBase& s)
{
    using C = decltype(classOf(M));
    QPointF& p = static_cast<C&>(o).*M;
    const QPointF& q = static_cast<const C&>(s).*M;
    if constexpr (Axis == 0)
        p.setX(q.x());
    else
        p.setY(q.y());
}

template <class T, auto F>
TScriptValue callGet(const TDGObjBase& o) { return F(static_cast<const T&>(o)); }
template <class T, auto F>
void callSet(TDGObjBase& o, const TScriptValue& v) { F(static_cast<T&>(o), v); }
template <class T, auto F>
void callCopy(TDGObjBase& o, const TDGObjBase& s) { F(static_cast<T&>(o), static_cast<const T&>(s)); }

} // namespace prop_detail

// A row on member M: read, written by code, restored and copied (or zeroed) as the field stands.
template <auto M>
TPropRow Field(int Code, const char16_t* Key, TAttrFormat Format, double Default = 0,
    TPropCopy Copy = TPropCopy::Take)
{
    TPropRow r;
    r.Code = Code;
    r.Key = Key;
    r.Format = Format;
    r.Default = Default;
    r.Get = &prop_detail::getField<M>;
    r.Set = &prop_detail::setField<M>;
    r.Restore = &prop_detail::setField<M>;
    r.TableRaises = true;
    r.Copy = Copy == TPropCopy::Take ? &prop_detail::copyField<M>
        : Copy == TPropCopy::Zero    ? &prop_detail::zeroField<M>
                                     : nullptr;
    return r;
}

// A code-only row on edge Edge (0 left, 1 top, 2 right, 3 bottom) of rectangle member M; the
// rectangle's own row keeps it in the record and copies it.
template <auto M, int Edge, bool SinglePrecision = false>
TPropRow RectEdge(int Code)
{
    TPropRow r;
    r.Code = Code;
    r.Format = TAttrFormat::Double;
    r.Get = &prop_detail::getEdge<M, Edge>;
    r.Set = &prop_detail::setEdge<M, Edge, SinglePrecision>;
    r.TableRaises = true;
    return r;
}

// The record's line of rectangle member M ("left,top,right,bottom"); code reaches its edges.
template <auto M>
TPropRow RectLine(const char16_t* Key)
{
    TPropRow r;
    r.Key = Key;
    r.Format = TAttrFormat::Text;
    r.Get = &prop_detail::getRectText<M>;
    r.Restore = &prop_detail::setRectText<M>;
    r.Copy = &prop_detail::copyField<M>;
    return r;
}

// A row on the x (Axis 0) or y part of point member M, copied part by part.
template <auto M, int Axis, bool SinglePrecision = false>
TPropRow PointPart(int Code, const char16_t* Key, TAttrFormat Format, double Default = 0,
    TPropCopy Copy = TPropCopy::Take)
{
    TPropRow r;
    r.Code = Code;
    r.Key = Key;
    r.Format = Format;
    r.Default = Default;
    r.Get = &prop_detail::getAxis<M, Axis>;
    r.Set = &prop_detail::setAxis<M, Axis, SinglePrecision>;
    r.Restore = &prop_detail::setAxis<M, Axis, SinglePrecision>;
    r.Copy = Copy == TPropCopy::Take ? &prop_detail::copyAxis<M, Axis> : nullptr;
    r.TableRaises = true;
    return r;
}

// A row of kind T that only its own functions reach (composed or computed values).
inline TPropRow Custom(int Code, const char16_t* Key, TAttrFormat Format, double Default = 0)
{
    TPropRow r;
    r.Code = Code;
    r.Key = Key;
    r.Format = Format;
    r.Default = Default;
    return r;
}

template <auto Setter>
TPropRow TPropRow::Via() const
{
    TPropRow r = *this;
    r.Set = &prop_detail::callSetter<Setter>;
    r.TableRaises = false;
    return r;
}

template <class T, auto F>
TPropRow TPropRow::OnGet() const
{
    TPropRow r = *this;
    r.Get = &prop_detail::callGet<T, F>;
    return r;
}

template <class T, auto F>
TPropRow TPropRow::OnSet() const
{
    TPropRow r = *this;
    r.Set = &prop_detail::callSet<T, F>;
    r.TableRaises = false;
    return r;
}

template <class T, auto F>
TPropRow TPropRow::OnRestore() const
{
    TPropRow r = *this;
    r.Restore = &prop_detail::callSet<T, F>;
    return r;
}

template <class T, auto F>
TPropRow TPropRow::OnCopy() const
{
    TPropRow r = *this;
    r.Copy = &prop_detail::callCopy<T, F>;
    return r;
}
