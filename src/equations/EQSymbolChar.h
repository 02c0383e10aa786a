#pragma once
// The symbol element (kind 10, read also as 42): a character code of the Symbol font drawn as a
// glyph of the symbol table, loaded at the device size of the surface it is laid out on.

#include "equations/Equation.h"
#include "equations/SymbolObject.h"

#include <memory>

class TEQSymbolChar : public TEquationItem {
public:
    explicit TEQSymbolChar(TItemOrigin AOrigin = TItemOrigin::Created);

    std::uint8_t CharCode() const { return FCharCode; }
    void SetCharCode(std::uint8_t Value);
    int CharID() const { return FCharID; }
    bool LockPosition() const { return FLockPosition; }
    void SetLockPosition(bool Value) { FLockPosition = Value; }
    const TSymbolObject* Symbol() const { return FSymbol.get(); }

    void SetFontSize(float Value) override;
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;
    // The glyph's width in logical units, 0 without a glyph.
    float GetSymbolWidth() const;

    // The glyph number of a Symbol-font character code; 0 for a code without one.
    static int GlyphOfCharCode(std::uint8_t ACode);
    // Operators, relations and arrows of the Symbol font: their glyph stands in the middle of
    // its room, half the spacing before it, so that it keeps clear of a script before it.
    static bool IsOperatorCode(std::uint8_t ACode);
    virtual bool IsOperator() const { return IsOperatorCode(FCharCode); }

protected:
    // Chooses FCharID; kinds that pick their glyph by another field override it.
    virtual void UpdateCharID();
    // The fields a symbol stores after the common record; subclasses store others.
    virtual void CharFields(TEqFields& AFields);
    void OwnFields(TEqFields& AFields) final { CharFields(AFields); }
    void FieldsRead() override { UpdateCharID(); }
    void LoadSymbol();

    std::unique_ptr<TSymbolObject> FSymbol;
    std::uint8_t FCharCode { 32 };
    float FScaleFactor { 2 };
    std::int32_t FFontHeight { 16 };
    bool FLockFontSize { true };
    std::uint16_t FScale { 0 };
    bool FLockPosition { false };
    int FCharID { 0 };
};
