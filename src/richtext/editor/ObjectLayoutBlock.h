#pragma once
// The layout controls the object dialogs share: "Floating:" with its float options ("Align:"
// Left / Right, "Wrap text:") and the "~BMargins" block of four spin boxes in points. The dialog
// that owns the block copies a record in and out through it.

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class TAdvSpinBox;
class TDexButton;
class TDexSwitch;
class TFxLabel;
struct TCharFormat;
struct TObjectInfo;

// Which of the controls a dialog has: the picture and sound dialogs all of them; the text box and
// drawing their position page (no "Floating:", they always float); the caption the margins only.
enum class TLayoutBlockKind { Floating, Position, MarginsOnly };

class TObjectLayoutBlock : public QWidget {
public:
    static constexpr float BlockWidth = 300;

    TObjectLayoutBlock(QWidget* parent, QPointF at, TLayoutBlockKind kind, const QString& group);

    // Shows the record's switches, align button (Left unless oiLayout is 1; for the position
    // page, other values press neither) and margins, and applies the visibility rule.
    void ShowInfo(const TObjectInfo& info);
    // The margins, and what the kind has of floating, wrap and layout.
    void WriteInfo(TObjectInfo& info) const;
    void WriteMargins(TObjectInfo& info) const;
    // Float options while floating; margins while floating and wrapping (the position page:
    // always, or by "Wrap text:" when the margins follow wrap).
    void UpdateVisibility();
    // The position page of a drawing hides its margins while "Wrap text:" is off.
    void SetMarginsFollowWrap(bool value);

    TDexSwitch* ckFloating() const { return FFloating; }
    QWidget* ltFloatOptions() const { return FFloatOptions; }
    TDexButton* cmdLeft() const { return FLeft; }
    TDexButton* cmdRight() const { return FRight; }
    TDexSwitch* ckWrap() const { return FWrap; }
    QWidget* MarginBlock() const { return FMargins; }
    // Left, Top, Right, Bottom.
    TAdvSpinBox* Margin(int i) const { return FMargin[std::size_t(i)]; }

    // Any control changed by the user or by ShowInfo.
    std::function<void()> OnChange;

private:
    void Changed();

    TLayoutBlockKind FKind;
    bool FMarginsFollowWrap { false };
    TDexSwitch* FFloating { nullptr };
    QWidget* FFloatOptions { nullptr };
    TDexButton* FLeft { nullptr };
    TDexButton* FRight { nullptr };
    TDexSwitch* FWrap { nullptr };
    QWidget* FMargins { nullptr };
    std::array<TAdvSpinBox*, 4> FMargin {};
};

// A new floating, wrapping, left-aligned object's record of that kind and data size, margins 2.
TObjectInfo NewFloatingObjectInfo(std::uint16_t style, std::uint32_t size);
// The character format a new caption or text box starts with: "Times New Roman" at that size,
// the grey shadow colour and full width.
TCharFormat NewObjectCharFormat(std::int16_t height);

// A switch with the editor's switch pictures and a caption at its left, at (x, y) in parent.
TDexSwitch* MakeObjectSwitch(QWidget* parent, const QString& caption, float x, float y, float captionWidth = 110,
    TFxLabel** label = nullptr);
// A spin box in the dialogs' look.
TAdvSpinBox* MakeObjectSpinBox(QWidget* parent, const QRectF& bounds, double min, double max, double value);

// The "SIZE & POSITION" page of the text box and drawing dialogs: "~BSize" with "Width:" and
// "Height:", "~BPosition" with the align buttons and "Wrap text:", and the margins.
class TSizePositionPage : public QWidget {
public:
    TSizePositionPage(QWidget* parent, const QRectF& bounds);

    // Wrap text, width, height, position button and margins from the record.
    void ShowInfo(const TObjectInfo& info);
    // What OK writes: no name, not linked, floating, wrap, margins, the rounded size, the layout
    // (0 when "Left" is pressed, else 1) and oiData 0.
    void WriteInfo(TObjectInfo& info) const;

    TAdvSpinBox* edWidth() const { return FWidth; }
    TAdvSpinBox* edHeight() const { return FHeight; }
    TObjectLayoutBlock* LayoutBlock() const { return FBlock; }

private:
    TAdvSpinBox* FWidth { nullptr };
    TAdvSpinBox* FHeight { nullptr };
    TObjectLayoutBlock* FBlock { nullptr };
};
