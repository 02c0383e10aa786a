#pragma once
// Element kinds of marks over a text and of styled symbols: the arc over a text (47, read also as
// 20), the value with stacked bars and an optional superscript (38), and the two symbols whose
// glyph a style number picks: the special arrow (25) and the sign (37).

#include "equations/EQSymbolChar.h"
#include "equations/Equation.h"

// An arc over row 0; style 1 ends it in an arrow head.
class TEQSimpleArcEx : public TEquationItem {
public:
    explicit TEQSimpleArcEx(TItemOrigin AOrigin = TItemOrigin::Created);
    std::int32_t Style() const { return FStyle; }
    void SetStyle(std::int32_t Value) { FStyle = Value; }
    TEquationItem* Add(std::unique_ptr<TEquationItem> AItem) { return AddToRow(0, std::move(AItem)); }
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;

protected:
    void OwnFields(TEqFields& AFields) override;

    std::int32_t FStyle { 0 };
};

// Row 0 under Style bars (a repeating decimal), row 1 a superscript shown when Superscript is not 0.
class TEQSimpleValueEx : public TEquationItem {
public:
    explicit TEQSimpleValueEx(TItemOrigin AOrigin = TItemOrigin::Created);
    std::int32_t Style() const { return FStyle; }
    void SetStyle(std::int32_t Value) { FStyle = Value; }
    std::uint8_t Superscript() const { return FSuper; }
    void SetSuperscript(std::uint8_t Value) { FSuper = Value; }
    TEquationItem* Add(std::unique_ptr<TEquationItem> AItem) { return AddToRow(0, std::move(AItem)); }
    TEquationItem* Add1(std::unique_ptr<TEquationItem> AItem) { return AddToRow(1, std::move(AItem)); }
    // The rows get their sizes during layout.
    void SetFontSize(float Value) override { StoreFontSize(Value); }
    void SetBasePoint(QPointF Value) override { FBasePoint = Value; }
    void ArrangeChildren(TDibCanvas& ACanvas) override;
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;

protected:
    void OwnFields(TEqFields& AFields) override;

    std::int32_t FStyle { 1 };
    std::uint8_t FSuper { 0 };
};

// A symbol whose glyph its style picks among the special arrows; it stores the style alone.
class TEQSpecialArrow : public TEQSymbolChar {
public:
    explicit TEQSpecialArrow(TItemOrigin AOrigin = TItemOrigin::Created);
    std::uint8_t Style() const { return FStyle; }
    void SetStyle(std::uint8_t Value);

    static int GlyphOfStyle(std::uint8_t AStyle);
    // Arrows and signs stand between what they relate.
    bool IsOperator() const override { return true; }

protected:
    void UpdateCharID() override;
    void CharFields(TEqFields& AFields) override;

    std::uint8_t FStyle { 1 };
};

// The same among the signs (circled operators, therefore, because, ...).
class TEQSign : public TEQSpecialArrow {
public:
    explicit TEQSign(TItemOrigin AOrigin = TItemOrigin::Created);

    static int GlyphOfStyle(std::uint8_t AStyle);

protected:
    void UpdateCharID() override;
};
