#pragma once
// The multi-column checks exercise: a header of column captions over numbered rows, each a
// statement with one mark cell per answer column. In the options style the learner picks one cell
// a row; in the checks styles every cell is marked yes or no. Marking counts the rows whose every
// cell is the expected one.
//
// Its content text: the captions on the first line, separated by TAB; then one row a line: an
// answer code ("0" a cell expected cleared, any other character a cell expected checked), "\" and
// the statement.

#include "controls/DEXImage.h"
#include "exercises/ExerciseKinds.h"
#include "exercises/ScrollingExercise.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

enum class TExerciseMultiCheckStyle : std::uint8_t { mcOptions, mcChecks, mcThreeStates };

// The most answer cells a row holds; a longer code is cut there.
inline constexpr int MultiCheckMaxCells = 51;

class TExerMultiCheckItem {
public:
    // Sets Answer and the number of cells from the code before the first "\", then Reset.
    void SetContent(const QString& st);
    // Options: cell i chosen, the others cleared. Checks: cell i toggles.
    void CheckItem(int i);
    // Every cell as expected; a row without cells is right.
    bool Check() const;
    void Hint();
    void Reset();
    int MaxAnswer() const { return FMaxAnswer; }

    QString Sentence;
    // The statement's area in content coordinates, the gap below the row included.
    QRectF Region;
    float TextHeight { 0 };
    // 0 none, 1 checked, 2 cleared.
    std::array<std::uint8_t, MultiCheckMaxCells> Status {};
    // 1 or 2.
    std::array<std::uint8_t, MultiCheckMaxCells> Answer {};
    TExerciseMultiCheckStyle Style { TExerciseMultiCheckStyle::mcOptions };

private:
    int FMaxAnswer { 0 };
};

class TExerMultiCheckModel : public TScrollingExerciseModel {
public:
    explicit TExerMultiCheckModel(const QRectF& ARegion);

    // Rows take the model's present Style.
    void SetDataText(const QString& AText);
    int Count() const { return int(FData.size()); }
    const TExerMultiCheckItem* GetItem(int Index) const;
    TExerMultiCheckItem* GetItem(int Index);
    const QStringList& Header() const { return FHeader; }
    // View coordinates.
    void MouseDown(TShiftState Shift, float X, float Y);

    int ItemDistance() const { return FItemDis; }
    void SetItemDistance(int Value);
    bool DisplayLine() const { return FDisplayLine; }
    void SetDisplayLine(bool Value);
    TExerciseMultiCheckStyle Style() const { return FStyle; }
    void SetStyle(TExerciseMultiCheckStyle Value) { FStyle = Value; }
    // Images 0 empty, 1 checked, 2 cleared, 3 the wrong sign; lent.
    TDEXImage* BitmapCheck() const { return FCheckBitmap; }
    void SetBitmapCheck(TDEXImage* Value);
    // Images 0 free, 1 chosen, 2 the wrong sign; lent.
    TDEXImage* BitmapQA() const { return FQABitmap; }
    void SetBitmapQA(TDEXImage* Value);
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value);
    TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TColor Value) { FHighlightColor = Value; }
    TColor NumberColor() const { return FNumColor; }
    void SetNumberColor(TColor Value);
    const QFont& HeaderFont() const { return FHeaderFont; }
    void SetHeaderFont(const QFont& Value);
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor Value);
    TColor HeaderTextColor() const { return FHeaderTextColor; }
    void SetHeaderTextColor(TColor Value);
    float HeaderHeight() const { return FHeaderHeight; }
    int ColumnWidth() const { return FColumnWidth; }
    float SentenceWidth() const { return FSentenceWidth; }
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

private:
    const TDEXImage* CellImages() const;
    QSizeF CellSize() const;
    void LayoutHeader();
    void RenderHeader();

    float FHeaderHeight { 16 };
    QStringList FHeader;
    QFont FHeaderFont;
    TColor FHeaderTextColor { 16777215 };
    TColor FHeaderColor { 6316128 };
    QImage FHeaderBitmap;
    int FColumnWidth { 30 };
    float FSentenceWidth { 100 };
    int FItemDis { 2 };
    std::vector<std::unique_ptr<TExerMultiCheckItem>> FData;
    int FCurItem { -1 };
    TWatchedImage FCheckBitmap;
    TWatchedImage FQABitmap;
    TColor FNumColor { 128 };
    bool FDisplayLine { true };
    TColor FLineColor { 16763428 };
    TColor FHighlightColor { 15914676 };
    int FIndent { 22 };
    TExerciseMultiCheckStyle FStyle { TExerciseMultiCheckStyle::mcOptions };
};

class TExerciseMultiChecker : public TScrollingExerciseControl {
public:
    explicit TExerciseMultiChecker(QWidget* AOwner = nullptr);

    TExerMultiCheckModel* MultiCheckModel() const { return static_cast<TExerMultiCheckModel*>(Model()); }
    void SetDataText(const QString& AText) { MultiCheckModel()->SetDataText(AText); }
    void SetOnMeasureItem(TExerciseMeasureItem Value) { MultiCheckModel()->OnMeasureItem = exercises::WithSender(this, std::move(Value)); }
    void SetOnDrawItem(TExerciseDrawItem Value) { MultiCheckModel()->OnDrawItem = exercises::WithSender(this, std::move(Value)); }

protected:
    // A completed click, not the press, marks a cell.
    void DoMouseClicked(TShiftState Shift, float X, float Y) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
};
