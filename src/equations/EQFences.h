#pragma once
// Element kinds that wrap one expression (row 0) and may carry a superscript (row 1) and a
// subscript (row 2): brackets (11), vertical bars for an absolute value or a norm (12), the
// evaluation bar on the right (27) and an operator with limits such as lim, min or max (35).

#include "equations/Equation.h"
#include "equations/SymbolObject.h"

#include <memory>

// Base of the four: three rows, placed by their own layout.
class TEQWrapItem : public TEquationItem {
public:
    explicit TEQWrapItem(TItemOrigin AOrigin);
    bool HasSuper() const { return FSuper; }
    void SetHasSuper(bool Value) { FSuper = Value; }
    bool HasSub() const { return FSub; }
    void SetHasSub(bool Value) { FSub = Value; }
    TEquationItem* Add(std::unique_ptr<TEquationItem> AItem) { return AddToRow(0, std::move(AItem)); }
    TEquationItem* AddSuper(std::unique_ptr<TEquationItem> AItem) { return AddToRow(1, std::move(AItem)); }
    TEquationItem* AddSub(std::unique_ptr<TEquationItem> AItem) { return AddToRow(2, std::move(AItem)); }
    void SetBasePoint(QPointF Value) override { FBasePoint = Value; }
    void Paint(TDibCanvas& ACanvas) override;

protected:
    // Sets the scripts beside the rectangle's right edge R, as scripts of the whole: each shown
    // row that holds elements grows the rectangle upwards (downwards) and to the right.
    void PlaceScripts(TDibCanvas& ACanvas, double R);
    // Row 0, then each script row whose flag is set.
    void PaintRows(TDibCanvas& ACanvas);

    bool FSuper { false };
    bool FSub { false };
};

// Style 1 "( )", 2 "[ ]", 3 "{ }", 4 "[ )", 5 "( ]", any other the angle brackets.
class TEQFence : public TEQWrapItem {
public:
    explicit TEQFence(TItemOrigin AOrigin = TItemOrigin::Created);
    std::uint8_t FenceStyle() const { return FFenceStyle; }
    void SetFenceStyle(std::uint8_t Value);
    std::uint8_t LeftChar() const { return FLCharCode; }
    std::uint8_t RightChar() const { return FRCharCode; }
    // The glyph number of a bracket character; 140 "(" for one without its own.
    static int GlyphOfBracket(std::uint8_t ACode);
    // Drops the bracket glyphs, rebuilt at the next layout.
    void SetFontSize(float Value) override;
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;

protected:
    void OwnFields(TEqFields& AFields) override;

private:
    void LoadSymbols();
    // Fills the bracket's glyph fitted into the device rectangle r.
    void DrawBracket(TDibCanvas& ACanvas, const TSymbolObject& ASymbol, std::uint8_t ACode, const QRectF& r);

    std::uint8_t FFenceStyle { 1 };
    std::uint8_t FLCharCode { 40 };
    std::uint8_t FRCharCode { 41 };
    std::unique_ptr<TSymbolObject> FLeftSymbol;
    std::unique_ptr<TSymbolObject> FRightSymbol;
    float FScaleFactor { 2 };
};

// NumClass bars on each side: 1 an absolute value, 2 a norm.
class TEQAbsolute : public TEQWrapItem {
public:
    explicit TEQAbsolute(TItemOrigin AOrigin = TItemOrigin::Created);
    std::uint8_t NumClass() const { return FNumClass; }
    // 0 becomes 1.
    void SetNumClass(std::uint8_t Value);
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;

protected:
    void OwnFields(TEqFields& AFields) override;

private:
    // Room the bars take on each side.
    float BarsWidth() const { return FNumClass * (DefaultLineWidth() + DefaultCharSpace()); }

    std::uint8_t FNumClass { 1 };
};

// A bar on the right of the expression with the limits of an evaluation beside it.
class TEQRightIntegral : public TEQWrapItem {
public:
    explicit TEQRightIntegral(TItemOrigin AOrigin = TItemOrigin::Created);
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;

protected:
    void OwnFields(TEqFields& AFields) override;
};

// An operator in row 0 with limits centred above and below it (align 0), beside it on the right
// (1) or before it, right-aligned (2).
class TEQMinMax : public TEQWrapItem {
public:
    explicit TEQMinMax(TItemOrigin AOrigin = TItemOrigin::Created);
    std::uint8_t Align() const { return FAlign; }
    void SetAlign(std::uint8_t Value) { FAlign = Value; }
    void Calculate(TDibCanvas& ACanvas) override;

protected:
    void OwnFields(TEqFields& AFields) override;

private:
    std::uint8_t FAlign { 0 };
};
