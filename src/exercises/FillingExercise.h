#pragma once
// The filling exercise: a short marked-up text with gaps. The text is drawn line by line into the
// complex exercise's picture, and each gap becomes one or two answer items over it: a box to type
// into, a tick, an option, or a tick with a correction box. Everything else is the complex
// exercise's.
//
// Markup: "#gap#", "~label~", "`title`", "[bold]", "(coloured)", "{underlined}", "_" italic on and
// off, "|" back to the left edge, TAB to the next 48 units, CR a line break.

#include "exercises/ComplexControl.h"
#include "exercises/ComplexModel.h"

#include <QString>

#include <cstdint>

enum class TExerciseFillingType : std::uint8_t { efsNormal, efsNormalEx, efsRepair, efsCheck, efsOption, efs3States, efsBlank };

class TExerFillingModel : public TExerComplexModel {
public:
    explicit TExerFillingModel(const QRectF& ARegion);

    // The items are built at once; the picture at the next layout.
    void SetDataText(const QString& AText);
    QString Text() const { return FText; }
    TExerciseFillingType Style() const { return FStyle; }
    void SetStyle(TExerciseFillingType Value);
    std::uint8_t ExerciseStyle() const { return FExerStyle; }
    void SetExerciseStyle(std::uint8_t Value);
    // The typed text of every fill-in box, each followed by CR LF; and back.
    QString GetEditContents() const;
    void SetEditContents(const QString& st);

    void SetDotColor(TColor Value);
    int MinimumLineHeight { 0 };
    float LineMultiply { 1.0f };
    QString IndentFontname { QStringLiteral("Arial") };
    QString TitleFontname { QStringLiteral("Arial") };
    // The bold fonts of the line labels and of the titles, sized from the model font.
    QFont LabelFont() const;
    QFont TitleFont() const;
    TColor LabelColor { 0xFFA100 };
    TColor TitleColor { 0x162292 };
    TColor BoldColor { 0x9C5E22 };
    int LineHeight() const { return FLineHeight; }
    int Indent() const { return FIndent; }
    int MaxWidth() const { return FMaxWidth; }

    void FontChanged() override;
    void PrepareContext() override;
    void DrawControl(TDibCanvas& ACanvas) override;
    void VisibleChanged() override;
    int GetExerciseHeight() const override;
    int GetExerciseWidth() const override;
    void UpdateControl() override;

private:
    class TLayout;
    friend class TLayout;
    void BuildItems();
    int StyleForItems() const { return FExerStyle > 6 ? 0 : FExerStyle; }
    float AlternativesWidth(TDibCanvas& ACanvas, const QString& gap) const;
    int GapWidth(TDibCanvas& ACanvas, const QString& gap) const;
    int LabelMargin(TDibCanvas& ACanvas) const;
    void LayoutText();

    std::uint8_t FExerStyle { 0 };
    TExerciseFillingType FStyle { TExerciseFillingType::efsNormal };
    QString FText;
    int FLineHeight { 18 };
    int FIndent { 50 };
    float FBaseline { 0 };
    int FMaxWidth { 0 };
};

class TExerciseFilling : public TExerciseCustomComplex {
public:
    explicit TExerciseFilling(QWidget* AOwner = nullptr);

    TExerFillingModel* FillingModel() const { return static_cast<TExerFillingModel*>(Model()); }
    void SetDataText(const QString& AText) { FillingModel()->SetDataText(AText); }
    QString GetEditContents() const { return FillingModel()->GetEditContents(); }
    void SetEditContents(const QString& st) { FillingModel()->SetEditContents(st); }
};
