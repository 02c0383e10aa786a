#pragma once
// Element kinds of running text: the text run (1) and its overlined (21) and hatted (19) old
// variants, the boxed row (44), superscript (8) and subscript (9) rows, the vector arrow accent
// (39, read also as 13) and the hat accent (43).

#include "equations/Equation.h"

class TEQSimpleExpression : public TEquationItem {
public:
    explicit TEQSimpleExpression(TItemOrigin AOrigin = TItemOrigin::Created);
    QString GetExpression() const override { return FExpr; }
    // Stores the text with "'" as U+2019 and "-" as U+2013.
    void SetExpression(const QString& Value) override;
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;

protected:
    void OwnFields(TEqFields& AFields) override;
    // Measures as a text run without touching FSpace.
    void CalculateText(TDibCanvas& ACanvas);
    void PaintText(TDibCanvas& ACanvas, const QRectF& ARect);

    QString FExpr;
};

// A text run with a line over it.
class TEQSimpleValue : public TEQSimpleExpression {
public:
    explicit TEQSimpleValue(TItemOrigin AOrigin = TItemOrigin::Created);
    QRectF TextRect() const { return FTextRect; }
    void Paint(TDibCanvas& ACanvas) override;

protected:
    void OwnFields(TEqFields& AFields) override;
    void MoveOwnGeometry(QPointF D) override { FTextRect.translate(D); }

    QRectF FTextRect;
    std::int32_t FStyle { 1 };
};

// A text run with a hat over it.
class TEQSimpleAngle : public TEQSimpleExpression {
public:
    explicit TEQSimpleAngle(TItemOrigin AOrigin = TItemOrigin::Created);
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;
};

// A row in a box; style 1 makes the box square.
class TEQSimpleRect : public TEquationItem {
public:
    explicit TEQSimpleRect(TItemOrigin AOrigin = TItemOrigin::Created);
    std::int32_t Style() const { return FStyle; }
    void SetStyle(std::int32_t Value) { FStyle = Value; }
    TEquationItem* Add(std::unique_ptr<TEquationItem> AItem) { return AddToRow(0, std::move(AItem)); }
    void SetFontSize(float Value) override;
    void SetBasePoint(QPointF Value) override;
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;

protected:
    void OwnFields(TEqFields& AFields) override;

    std::int32_t FStyle { 0 };
};

class TEQSimpleSuperscript : public TEquationItem {
public:
    explicit TEQSimpleSuperscript(TItemOrigin AOrigin = TItemOrigin::Created);
    TEquationItem* Add(std::unique_ptr<TEquationItem> AItem) { return AddToRow(0, std::move(AItem)); }
    // The script row gets its size during layout.
    void SetFontSize(float Value) override { StoreFontSize(Value); }
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;

protected:
    // Where the script row's base line lies below (positive) or above the element's.
    virtual float ScriptShift(TDibCanvas& ACanvas) const;
};

class TEQSimpleSubscript : public TEQSimpleSuperscript {
public:
    explicit TEQSimpleSubscript(TItemOrigin AOrigin = TItemOrigin::Created);

protected:
    float ScriptShift(TDibCanvas& ACanvas) const override;
};

// A row with an arrow over it and an optional superscript beside the arrow.
class TEQSimpleVectorEx : public TEquationItem {
public:
    explicit TEQSimpleVectorEx(TItemOrigin AOrigin = TItemOrigin::Created);
    std::int32_t Style() const { return FStyle; }
    void SetStyle(std::int32_t Value) { FStyle = Value; }
    std::uint8_t Super() const { return FSuper; }
    void SetSuper(std::uint8_t Value) { FSuper = Value; }
    TEquationItem* Add(std::unique_ptr<TEquationItem> AItem) { return AddToRow(0, std::move(AItem)); }
    TEquationItem* Add1(std::unique_ptr<TEquationItem> AItem) { return AddToRow(1, std::move(AItem)); }
    void SetFontSize(float Value) override;
    void SetBasePoint(QPointF Value) override { FBasePoint = Value; }
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;

protected:
    void OwnFields(TEqFields& AFields) override;

    std::int32_t FStyle { 1 };
    std::uint8_t FSuper { 0 };
    std::int32_t FArcHeight { 1 };
};

// A row with a hat over it.
class TEQSimpleAngleEx : public TEquationItem {
public:
    explicit TEQSimpleAngleEx(TItemOrigin AOrigin = TItemOrigin::Created);
    TEquationItem* Add(std::unique_ptr<TEquationItem> AItem) { return AddToRow(0, std::move(AItem)); }
    void SetFontSize(float Value) override;
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;
};
