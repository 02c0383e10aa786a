#pragma once
// The matcher exercise: two columns of texts or pictures with a band between them. The learner
// drags from the connector at the right of a left item to the connector at the left of a right
// item, and a line joins them; marking counts the left items joined to their expected partner.
//
// Its content text: the left items one a non-empty line, "\", then a line of partners ("2,3,1":
// the n-th entry is the 1-based right partner of the n-th left item), then the right items one a
// non-empty line.

#include "controls/DEXImage.h"
#include "exercises/ExerciseKinds.h"
#include "exercises/ScrollingExercise.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TExerMatchItem {
public:
    void SetContent(const QString& st, int AAns);
    // A single space stands for the text; the picture keeps its devicePixelRatio.
    void SetPicContent(const QImage& ADib, int AAns);

    QString Sentence;
    QImage Pic;
    float FHeight { 0 };
    float FTextHeight { 0 };
    QRectF FRegion;
    // Empty without button images.
    QRectF FButtonRgn;
    // A left item's expected right partner, 0-based; -1 (or below) for none.
    int FCorrect { -1 };
    // The right item a left item is joined to, -1 for none.
    int FCurrentConnect { -1 };
};

class TExerciseMatcherModel : public TScrollingExerciseModel {
public:
    explicit TExerciseMatcherModel(const QRectF& ARegion);

    // An empty text changes nothing; one without "\" empties the exercise.
    void SetDataText(const QString& AText);
    // AAns: the 0-based right partner.
    void AddLeftItem(const QString& st, std::uint16_t AAns);
    void AddRightItem(const QString& st);
    void AddLeftPicItem(const QImage& ADib, std::uint16_t AAns);
    void AddRighPictItem(const QImage& ADib);
    // The right column in a random order; the expected partners follow, the joinings do not.
    void Shuffle();
    int LeftCount() const { return int(FLeftList.size()); }
    int RightCount() const { return int(FRightList.size()); }
    const TExerMatchItem* LeftItem(int Index) const;
    TExerMatchItem* LeftItem(int Index);
    const TExerMatchItem* RightItem(int Index) const;
    TExerMatchItem* RightItem(int Index);

    // View coordinates.
    void MouseDown(TShiftState Shift, float X, float Y);
    // Not dragging: whether the point is on a left connector.
    bool MouseMove(TShiftState Shift, float X, float Y);
    void MouseUp(TShiftState Shift, float X, float Y);
    bool Dragging() const { return IsLeftDown; }

    bool AutoShuffle() const { return FAutoShuffle; }
    void SetAutoShuffle(bool Value) { FAutoShuffle = Value; }
    // Images 0 a free connector, 1 a joined one; lent.
    TDEXImage* ButtonBitmap() const { return FMarkBm; }
    void SetButtonBitmap(TDEXImage* Value);
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value);
    TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TColor Value) { FHighlightColor = Value; }
    int BetweenSpace() const { return FSpace; }
    void SetBetweenSpace(int Value);
    // Below 0 becomes 0 (automatic), 1 ... 79 becomes 80.
    void SetFixedLeftWidth(int Value);
    void SetFixedRightWidth(int Value);
    // Low 16 bits the fixed left width, high 16 bits the right one, taken as they are.
    void SetOption(std::uint32_t Value);
    float LeftWidth() const { return FLeftWidth; }
    float RightWidth() const { return FRightWidth; }
    int CurrentIndex() const { return FCurrentIndex; }
    int RightCurrentIndex() const { return FRightCurrentIndex; }
    // The least row height of the last layout.
    int MinRowHeight() const { return FMinH; }

    TExerciseMeasureItem OnMeasureItem;
    TExerciseDrawItem OnDrawItem;

    void FontChanged() override;
    void DrawControl(TDibCanvas& ACanvas) override;
    int GetExerciseHeight() const override { return FMaxHeight + RequestHeight(); }
    void UpdateControl() override;
    void Hint() override;
    void ReDo() override;
    float Done() override;
    void Answer() override;
    bool CanDone() const override;

private:
    void Added();
    void ComputeWidths();
    void SelectLeft(int Index);
    QPointF LeftAnchor(const TExerMatchItem& p) const;
    QPointF RightAnchor(const TExerMatchItem& p) const;
    int ImageWidth() const;
    int ImageHeight() const;
    void DrawJoin(TDibCanvas& ACanvas, QPointF a, QPointF b, TColor color) const;
    void DrawItem(TDibCanvas& ACanvas, const TExerMatchItem& p, bool selected, bool left);

    std::vector<std::unique_ptr<TExerMatchItem>> FLeftList;
    std::vector<std::unique_ptr<TExerMatchItem>> FRightList;
    int FSpace { 80 };
    TWatchedImage FMarkBm;
    int FCurrentIndex { -1 };
    int FRightCurrentIndex { -1 };
    QPointF StartPoint;
    QPointF EndPoint;
    TColor FLineColor { 16763428 };
    TColor FHighlightColor { 15914676 };
    int FFixedLeftWidth { 0 };
    int FFixedRightWidth { 0 };
    int FMaxHeight { 0 };
    bool IsLeftDown { false };
    float FLeftWidth { 0 };
    float FRightWidth { 0 };
    bool FAutoShuffle { false };
    int FMinH { 24 };
};

class TExerciseMatcher : public TScrollingExerciseControl {
public:
    explicit TExerciseMatcher(QWidget* AOwner = nullptr);

    TExerciseMatcherModel* MatcherModel() const { return static_cast<TExerciseMatcherModel*>(Model()); }

    void SetDataText(const QString& AText) { MatcherModel()->SetDataText(AText); }
    void Shuffle() { MatcherModel()->Shuffle(); }
    void SetOption(std::uint32_t Value) { MatcherModel()->SetOption(Value); }
    void SetOnMeasureItem(TExerciseMeasureItem Value) { MatcherModel()->OnMeasureItem = exercises::WithSender(this, std::move(Value)); }
    void SetOnDrawItem(TExerciseDrawItem Value) { MatcherModel()->OnDrawItem = exercises::WithSender(this, std::move(Value)); }

protected:
    // A line being dragged does not pan the content as well.
    bool CanPan() const override;
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
};
