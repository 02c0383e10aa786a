#pragma once
// The scene's one value: a number (also a date or a truth value), a text or an object, with the
// conversions the language's rules use. Formulas, commands and the property codes all pass it.

#include "scene/model/SceneTypes.h"

#include <QString>

#include <cstdint>

// What a formula, a function, a command or a property read gives. All four fields are read by
// some rule: an object also carries its number, and a text result may leave a number behind, so
// the fields are kept apart rather than in a union. A number never builds a text (a null QString
// is a pointer). Obj is only valid while the evaluation that made it runs; store a TObjRef to keep
// it.
struct TScriptValue {
    std::uint8_t Kind { vtNone };
    double Value { 0 };
    QString Text;
    TDGObjBase* Obj { nullptr };

    static TScriptValue OfNumber(double v, std::uint8_t kind = vtNumber) { return { kind, v, {}, nullptr }; }
    static TScriptValue OfText(QString t) { return { vtText, 0, std::move(t), nullptr }; }
    static TScriptValue OfObject(TDGObjBase* o) { return { vtObject, ObjectNumber(o), {}, o }; }

    // Dates and truth values are numbers to every operator and function.
    bool IsNumber() const { return Kind == vtNumber || Kind == vtDate || Kind == vtLogical; }
    bool IsText() const { return Kind == vtText; }
    bool IsObject() const { return Kind == vtObject; }
    // A text reads as 0 where a number is needed, a number as the empty text where a text is.
    double Num() const { return IsNumber() ? Value : 0; }
    const QString& Str() const
    {
        static const QString none;
        return IsText() ? Text : none;
    }
    // The number a variable or parameter takes: an object gives its number, a text 0.
    double AsNumber() const { return IsObject() ? ObjectNumber(Obj) : Num(); }
    // Back to clear: kind none, 0, the null text, no object.
    void Clear()
    {
        Kind = vtNone;
        Value = 0;
        Text = QString();
        Obj = nullptr;
    }
};
