#pragma once
// The drawing object (style 1): one image of the scene's image table, once or repeated in a row
// or a column with a gap, with a margin-reduced rectangle for collisions; with AutoDie it gives
// its image back to the scene while it is out of the view.

#include "foundation/IntRect.h"
#include "scene/model/ObjBase.h"

struct TPropRow;

class TDGObjDraw : public TDGObjBase {
public:
    TDGObjDraw();

    void CopyFrom(const TDGObjBase& Source) override;
    const TPropertyTable& Properties() const override;
    void Draw(TDGDibContext* ADib) override;
    void Action(TDGDibContext* ADib) override;
    QRectF CollidedRect() const override;
    bool PtInObject(float X, float Y) override;
    bool IsSolidAt(float X, float Y) override;
    void ReleaseResource() override;
    // One copy with its top left at At.
    void DrawOriginDib(TDGDibContext* ADib, QPointF At);

    bool AutoDie() const { return FAutoDie; }
    void SetAutoDie(bool Value) { FAutoDie = Value; }
    int RepeatTime() const { return FRepeat; }
    void SetRepeatTime(int Value);
    int Spacing() const { return FRepSpace; }
    void SetSpacing(int Value) { FRepSpace = Value; }
    int Orientation() const { return FOrient; }
    void SetOrientation(int Value);
    const TIntRect& Margins() const { return FCollideRect; }

private:
    void UpdateRepeatSize();
    // The row of one margin, code and record.
    template <int TIntRect::*Side>
    static TPropRow MarginRow(int Code, const char16_t* Key);

    bool FAutoDie { false };
    std::int16_t FRepeat { 1 };
    std::int32_t FRepSpace { 0 };
    std::uint8_t FOrient { 0 };
    TIntRect FCollideRect;
};
