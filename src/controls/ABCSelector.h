#pragma once
// A narrow strip of letters beside an alphabetical word list: a click reports the letter and, when
// enabled, the strip then offers the two-letter beginnings that may follow it, so a second click
// narrows the jump. English A to Z, or the Vietnamese alphabet with the second letters each first
// letter allows.

#include "controls/AdvPanel.h"
#include "controls/ExerciseModel.h"

#include <QSizeF>
#include <QString>

#include <functional>

class TDexButton;
class TOrvListControl;

class TABCSelector : public TAdvPanel {
public:
    using TCharClickEvent = std::function<void(TABCSelector* Sender, const QString& AText)>;
    using TNotify = std::function<void(TABCSelector* Sender)>;

    // 32 x 100, no border; the single letters of the English alphabet.
    explicit TABCSelector(QWidget* AOwner = nullptr);

    static QSizeF GetDefaultSize() { return QSizeF(32, 100); }

    TColor TextColor() const { return FTextColor; }
    void SetTextColor(TColor Value);
    float TextSize() const { return FTextSize; }
    void SetTextSize(float Value);
    // The extender button at the bottom.
    bool UseExtent() const { return FUseExent; }
    void SetUseExtent(bool Value);
    // A click on a single letter opens the two-letter level.
    bool EnableDoubleChar { true };
    // Light button images, for dark panels.
    bool LightButtons() const { return FLightButtons; }
    void SetLightButtons(bool Value);
    bool Vietnamese() const { return FVietnamese; }
    // Back to the single letters of the new alphabet.
    void SetVietnamese(bool Value);
    // The two-letter level is shown.
    bool DoubleChar() const { return FDoubleChar; }

    TOrvListControl* ABCList() const { return FABC; }
    TDexButton* BackButton() const { return FABCBack; }
    TDexButton* Extender() const { return FExtender; }

    // Hides the back button and shows the single letters again.
    void ShowSingleChar();

    // The clicked letter or pair, in lower case.
    TCharClickEvent OnCharClick;
    // The extender button was clicked.
    TNotify OnExtent;

protected:
    void FillChanged() override;
    void Resize() override;

private:
    void CreateParts();
    void FillSingleChars();
    void FillDoubleChars(const QString& First);
    void LetterClicked();
    void TakeFillColor();
    void PlaceParts();

    TDexButton* FABCBack { nullptr };
    TDexButton* FExtender { nullptr };
    TOrvListControl* FABC { nullptr };
    TColor FTextColor { 0 };
    float FTextSize { 12 };
    bool FUseExent { false };
    bool FDoubleChar { false };
    bool FLightButtons { false };
    bool FVietnamese { false };
};
