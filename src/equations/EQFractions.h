#pragma once
// Element kinds of fractions, roots and big operators: the fraction (2), the mixed number (17),
// the root with an optional index (3), and the big operators with limits above and below (18:
// sum, product, union, intersection) with the integral (4) and the multiple integral (32). Root and operator signs are glyphs of
// the symbol table stretched to the height of what they stand before.

#include "equations/Equation.h"
#include "equations/PathData.h"

#include <QSizeF>

#include <optional>

class TEQFraction : public TEquationItem {
public:
    explicit TEQFraction(TItemOrigin AOrigin = TItemOrigin::Created);
    TEquationItem* AddNumerator(std::unique_ptr<TEquationItem> AItem) { return AddToRow(0, std::move(AItem)); }
    TEquationItem* AddDenomerator(std::unique_ptr<TEquationItem> AItem) { return AddToRow(1, std::move(AItem)); }
    // The rows are placed by the layout.
    void SetBasePoint(QPointF Value) override { FBasePoint = Value; }
    void ArrangeChildren(TDibCanvas& ACanvas) override;
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;

protected:
    // The height at which fraction bars and arrows lie: a third of the baseline above the base line.
    float AxisY(const TDibCanvas& ACanvas) const;
    // Rows 0 and 1 take the element's whole width for hit tests and the caret.
    void SpanRowBounds();
    // Rows 0 and 1, each that holds something.
    void PaintRows(TDibCanvas& ACanvas);
};

// A whole number before a fraction: rows 0 numerator, 1 denominator, 2 the whole number.
class TEQFractionEx : public TEquationItem {
public:
    explicit TEQFractionEx(TItemOrigin AOrigin = TItemOrigin::Created);
    TEquationItem* AddNumerator(std::unique_ptr<TEquationItem> AItem) { return AddToRow(0, std::move(AItem)); }
    TEquationItem* AddDenomerator(std::unique_ptr<TEquationItem> AItem) { return AddToRow(1, std::move(AItem)); }
    TEquationItem* AddNumber(std::unique_ptr<TEquationItem> AItem) { return AddToRow(2, std::move(AItem)); }
    void SetBasePoint(QPointF Value) override { FBasePoint = Value; }
    void ArrangeChildren(TDibCanvas& ACanvas) override;
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;

private:
    // The bar's thickness and the gap beside it, in logical units.
    float BarWidth() const { return FFontSize / 200 * 10; }
};

// Rows 0 the radicand, 1 the index; style 0 is a square root, above 0 a root with its index.
class TEQSquareRoot : public TEquationItem {
public:
    explicit TEQSquareRoot(TItemOrigin AOrigin = TItemOrigin::Created);
    std::int32_t Style() const { return FStyle; }
    void SetStyle(std::int32_t Value) { FStyle = Value; }
    TEquationItem* Add(std::unique_ptr<TEquationItem> AItem) { return AddToRow(0, std::move(AItem)); }
    TEquationItem* AddExponent(std::unique_ptr<TEquationItem> AItem) { return AddToRow(1, std::move(AItem)); }
    TEquationItem* Insert(int index, std::unique_ptr<TEquationItem> AItem);
    void Delete(int index);
    void SetBasePoint(QPointF Value) override { FBasePoint = Value; }
    // Drops the cached sign; the rows get their sizes during layout.
    void SetFontSize(float Value) override;
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;
    QSizeF SymbolSize() const { return FSymbolSize; }

protected:
    void OwnFields(TEqFields& AFields) override;
    void MoveOwnGeometry(QPointF D) override;

private:
    void LoadSymbol();
    // The sign stretched over the radicand.
    void PaintSign(TDibCanvas& ACanvas);

    std::int32_t FStyle { 0 };
    QRectF FRectText;
    QSizeF FSymbolSize;
    std::optional<TPathData> FSymbol;
    QPointF FSymbolPos;
    float FScaleFactor { 2 };
};

// Rows 0 the body, 1 the upper limit, 2 the lower limit, before them a sign picked by a
// Symbol-font character code. Never stored by itself.
class TEQTripleElementItem : public TEquationItem {
public:
    explicit TEQTripleElementItem(TItemOrigin AOrigin = TItemOrigin::Created);
    std::uint8_t CharCode() const { return FCharCode; }
    void SetCharCode(std::uint8_t Value);
    int CharID() const { return FCharID; }
    bool HasSuper() const { return FSuper; }
    void SetHasSuper(bool Value) { FSuper = Value; }
    bool HasSub() const { return FSub; }
    void SetHasSub(bool Value) { FSub = Value; }
    TEquationItem* AddMainExpr(std::unique_ptr<TEquationItem> AItem) { return AddToRow(0, std::move(AItem)); }
    TEquationItem* AddSuperExpr(std::unique_ptr<TEquationItem> AItem) { return AddToRow(1, std::move(AItem)); }
    TEquationItem* AddSubExpr(std::unique_ptr<TEquationItem> AItem) { return AddToRow(2, std::move(AItem)); }
    void SetBasePoint(QPointF Value) override { FBasePoint = Value; }
    void SetFontSize(float Value) override;
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;
    // Whether a sign is loaded; without one nothing is drawn.
    bool HasSymbol() const { return FSymbol.has_value(); }
    QSizeF SymbolSize() const { return FSymbolSize; }

    // The glyph number of a big operator's character code; 0 for a code without one.
    static int GlyphOfCharCode(std::uint8_t ACode);

protected:
    void MoveOwnGeometry(QPointF D) override { FSymbolPos += D; }
    void UpdateCharID() { FCharID = GlyphOfCharCode(FCharCode); }
    void LoadSymbol();
    // Sets the sign's size from the loaded outline and moves it to start at (0, 0).
    virtual void MeasureSymbol();
    // Fills the sign stretched to the body.
    virtual void PaintSymbol(TDibCanvas& ACanvas);
    // The sign reshaped by its points against R (device pixels), as the code's glyph wants it.
    TPathData StretchedSymbol(const QRectF& R) const;
    // The body's region grown at top and bottom by what the sign's height exceeds it.
    QRectF SignRect(const QRectF& ABody) const;
    // Where the sign is drawn: left of the body, in device pixels.
    QRectF SymbolDeviceRect(const TDibCanvas& ACanvas) const;

    std::uint8_t FCharCode { 0 };
    int FCharID { 0 };
    bool FSuper { false };
    bool FSub { false };
    std::optional<TPathData> FSymbol;
    QSizeF FSymbolSize;
    QPointF FSymbolPos;
    float FScaleFactor { 2 };
};

class TEQTripleExpression : public TEQTripleElementItem {
public:
    explicit TEQTripleExpression(TItemOrigin AOrigin = TItemOrigin::Created);

protected:
    void OwnFields(TEqFields& AFields) override;
    void FieldsRead() override;
};

// An integral sign whose two limits are both shown (style above 0) or both hidden.
class TEQIntegral : public TEQTripleExpression {
public:
    explicit TEQIntegral(TItemOrigin AOrigin = TItemOrigin::Created);
    std::int32_t Style() const { return FStyle; }
    void SetStyle(std::int32_t Value);

protected:
    void OwnFields(TEqFields& AFields) override;
    void FieldsRead() override;
    virtual void UpdateStyle();

    std::int32_t FStyle { 0 };
};

// Two or more integral signs side by side; its own flags show or hide the limits.
class TEQMultiIntegral : public TEQIntegral {
public:
    explicit TEQMultiIntegral(TItemOrigin AOrigin = TItemOrigin::Created);
    std::int32_t LevelCount() const { return FLevelCount; }
    // 0 or below becomes 1; above 255, 255.
    void SetLevelCount(std::int32_t Value);

protected:
    void OwnFields(TEqFields& AFields) override;
    void FieldsRead() override;
    void UpdateStyle() override { }
    void MeasureSymbol() override;
    void PaintSymbol(TDibCanvas& ACanvas) override;

    std::int32_t FLevelCount { 2 };
};
