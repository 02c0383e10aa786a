#pragma once
// Element kinds drawn about a stretched glyph between two rows: the arrow with a text above and
// below (24) and its variant with a bar across the tail (45), and the brace under an expression
// with a label below it (36).

#include "equations/EQFractions.h"

// Row 0 the text above, row 1 the text below; text style 0 hides both. Arrow style 2 points left,
// 3 both ways, any other right.
class TEQArrow : public TEQFraction {
public:
    explicit TEQArrow(TItemOrigin AOrigin = TItemOrigin::Created);
    std::int32_t TextStyle() const { return FTextStyle; }
    void SetTextStyle(std::int32_t Value) { FTextStyle = Value; }
    std::int32_t ArrowStyle() const { return FArrowStyle; }
    void SetArrowStyle(std::int32_t Value) { FArrowStyle = Value; }
    // Both texts are set at three quarters of the size.
    void SetFontSize(float Value) override;
    void ArrangeChildren(TDibCanvas& ACanvas) override;
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;
    // The arrow head's width and half its height, in logical units, from the last layout.
    float ArrowHeadWidth() const { return FArrowHeadWidth; }
    float ArrowHeadHeight() const { return FArrowHeadHeight; }

protected:
    void OwnFields(TEqFields& AFields) override;
    // The gap between the arrow and its texts, and the tail bar's thickness.
    float Gap() const { return FFontSize / 20; }
    // The length the texts leave the shaft: at least 32 when they are narrower than the head.
    double TextSpan() const;

    std::int32_t FTextStyle { 1 };
    std::int32_t FArrowStyle { 1 };
    float FArrowHeadWidth { 6 };
    float FArrowHeadHeight { 0 };
};

class TEQArrowEx : public TEQArrow {
public:
    explicit TEQArrowEx(TItemOrigin AOrigin = TItemOrigin::Created);
    void Paint(TDibCanvas& ACanvas) override;
};

// Row 0 the expression, row 1 the label under the brace. Text style 0 shows the brace alone on
// the base line, 1 the expression over it, 2 the label under it, 3 both.
class TEQHorzBracket : public TEQFraction {
public:
    explicit TEQHorzBracket(TItemOrigin AOrigin = TItemOrigin::Created);
    std::int32_t TextStyle() const { return FTextStyle; }
    void SetTextStyle(std::int32_t Value) { FTextStyle = Value; }
    void ArrangeChildren(TDibCanvas& ACanvas) override;
    void Calculate(TDibCanvas& ACanvas) override;
    void Paint(TDibCanvas& ACanvas) override;
    QRectF RectBracket() const { return FRectBracket; }

protected:
    void OwnFields(TEqFields& AFields) override;
    void MoveOwnGeometry(QPointF D) override { FRectBracket.translate(D); }

    std::int32_t FTextStyle { 1 };
    QRectF FRectBracket;
    float FBracketHeight { 0 };
};
