#pragma once
// The checker exercise: numbered statements (or pictures), each with a mark box at its right that
// a click cycles through its marks; marking counts the items whose mark is the expected one.
//
// Its content text is one item a non-empty line: the statement alone (no mark expected), or the
// expected mark, "\" and the statement.

#include "controls/DEXImage.h"
#include "exercises/ExerciseKinds.h"
#include "exercises/ScrollingExercise.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TExerCheckerItem {
public:
    // Splits a content line into Answer and Sentence.
    void SetContent(const QString& st);
    void SetPic(QImage APic) { Pic = std::move(APic); }

    QString Sentence;
    // A picture item's picture; its devicePixelRatio is its scale.
    QImage Pic;
    QRectF Region;
    QRectF ButtonRng;
    float TextHeight { 0 };
    // 0 none, 1 first mark, 2 second mark.
    std::uint8_t Status { 0 };
    std::uint8_t Answer { 0 };
};

class TExerciseCheckerModel : public TScrollingExerciseModel {
public:
    explicit TExerciseCheckerModel(const QRectF& ARegion);

    void SetDataText(const QString& AText);
    void AddItem(const QString& st, std::uint8_t Answer);
    void AddPicItem(QImage ADib, std::uint8_t Answer);
    int Count() const { return int(FData.size()); }
    const TExerCheckerItem* GetItem(int Index) const;
    TExerCheckerItem* GetItem(int Index);
    // View coordinates.
    void MouseDown(TShiftState Shift, float X, float Y);
    // True over a mark box (view coordinates).
    bool MouseMove(TShiftState Shift, float X, float Y) const;

    int ItemDistance() const { return FItemDis; }
    void SetItemDistance(int Value);
    int BoxSize() const { return FBoxSize; }
    void SetBoxSize(int Value);
    // 1 toggles none and 2; 3 cycles none, 1, 2; others cycle 1 and 2 after the first click.
    int StatusNumber() const { return FStatusNumber; }
    void SetStatusNumber(int Value);
    bool DisplayLine() const { return FDisplayLine; }
    void SetDisplayLine(bool Value);
    // Images 0 an empty box, 1 drawn for mark 2, 2 for mark 1, 3 the wrong sign; lent.
    TDEXImage* CheckBitmap() const { return FCheckBitmap; }
    void SetCheckBitmap(TDEXImage* Value);
    TColor NumberColor() const { return FNumColor; }
    void SetNumberColor(TColor Value);
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value);
    TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TColor Value) { FHighlightColor = Value; }
    int Indent() const { return FIndent; }
    int CurrentItem() const { return FCurItem; }

    TExerciseMeasureItem OnMeasureItem;
    TExerciseDrawItem OnDrawItem;

    void FontChanged() override;
    void DrawControl(TDibCanvas& ACanvas) override;
    int GetExerciseHeight() const override;
    void UpdateControl() override;
    void Hint() override;
    void ReDo() override;
    float Done() override;
    void Answer() override;
    bool CanDone() const override;

private:
    void Added();

    int FBoxSize { 30 };
    int FItemDis { 2 };
    std::vector<std::unique_ptr<TExerCheckerItem>> FData;
    int FCurItem { -1 };
    int FStatusNumber { 0 };
    TWatchedImage FCheckBitmap;
    TColor FNumColor { 128 };
    TColor FLineColor { 16763428 };
    TColor FHighlightColor { 15914676 };
    bool FDisplayLine { true };
    int FIndent { 25 };
};

class TExerciseChecker : public TScrollingExerciseControl {
public:
    explicit TExerciseChecker(QWidget* AOwner = nullptr);

    TExerciseCheckerModel* CheckerModel() const { return static_cast<TExerciseCheckerModel*>(Model()); }

    void SetDataText(const QString& AText) { CheckerModel()->SetDataText(AText); }
    void AddItem(const QString& st, std::uint8_t Answer) { CheckerModel()->AddItem(st, Answer); }
    void AddPicItem(QImage ADib, std::uint8_t Answer) { CheckerModel()->AddPicItem(std::move(ADib), Answer); }

    // Handlers get this control as Sender.
    void SetOnMeasureItem(TExerciseMeasureItem Value) { CheckerModel()->OnMeasureItem = exercises::WithSender(this, std::move(Value)); }
    void SetOnDrawItem(TExerciseDrawItem Value) { CheckerModel()->OnDrawItem = exercises::WithSender(this, std::move(Value)); }

protected:
    // A completed click, not the press, marks a box.
    void DoMouseClicked(TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
};
