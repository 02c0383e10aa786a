#pragma once
// The modal "CHARACTER FORMAT" dialog: family, style, size, colour, underline, strikethrough and
// script position of one character format, with a live sample, over the system's font families or
// the registered bitmap faces. It edits a copy; ShowFontDialog hands the result to a callback.

#include "controls/ExerciseModel.h"
#include "richtext/engine/CharFormat.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>

class TAdvPanel;
class TDexButton;
class TDibCanvas;
class TDibEdit;
class TFxLabel;
class TOrvComboColorBox;
class TOrvListItem;
class TOrvListControl;

class TFontDialog : public QDialog {
public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;
    // The sizes offered with the system's families.
    static constexpr std::array<int, 19> StandardSizes { 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 42, 48,
        54, 60, 72 };
    // Size rows are padded to this width with leading blanks, so that they sort as numbers.
    static constexpr int SizeTextWidth = 8;

    // Filled from the system's families, on "Times New Roman" 12, showing the FONT page.
    explicit TFontDialog(QWidget* AOwner = nullptr);
    ~TFontDialog() override;

    // The edited copy; the callback reads it.
    const TCharFormat& Format() const { return FFormat; }
    // Takes the whole record and fills the controls from it.
    void SetFormat(const TCharFormat& AFormat);
    // The caller's sample text; a non-empty one is drawn from now on in place of the family name.
    void SetPreviewText(const QString& Value);
    // What the sample shows now.
    const QString& PreviewText() const { return FPreviewText; }
    // Lists the registered bitmap faces and their sizes instead of the system's families.
    bool UseDibFont() const { return FUseDibFont; }
    void SetUseDibFont(bool Value);
    // Runs on APPLY with the dialog as Sender, before it closes.
    const TNotifyEvent& OnEvent() const { return FEvent; }
    void SetOnEvent(TNotifyEvent Value) { FEvent = std::move(Value); }

    // The form's components.
    TOrvListControl* FontList() const { return FFontList; }
    TDibEdit* SearchBox1() const { return FSearchBox1; }
    TOrvListControl* StyleList() const { return FStyleList; }
    TControl* SizeHeader() const { return FSizeHeader; }
    TDibEdit* edSize() const { return FEdSize; }
    TOrvListControl* SizeList() const { return FSizeList; }
    TOrvListControl* UnderlineList() const { return FUnderlineList; }
    TOrvComboColorBox* cbFontColor() const { return FCbFontColor; }
    TOrvComboColorBox* cbUColor() const { return FCbUColor; }
    TFxLabel* lbUColor() const { return FLbUColor; }
    TOrvComboColorBox* cbStrikeColor() const { return FCbStrikeColor; }
    TFxLabel* lbStrikeColor() const { return FLbStrikeColor; }
    // (None), Strikethrough, Double Strikethrough.
    TDexButton* StrikeButton(int i) const { return FStrike[std::size_t(i)]; }
    // Normal, Superscript, Subscript.
    TDexButton* ScriptButton(int i) const { return FScript[std::size_t(i)]; }
    TDexButton* cmdFonts() const { return FCmdFonts; }
    TDexButton* cmdEffects() const { return FCmdEffects; }
    QWidget* panFont() const { return FPanFont; }
    QWidget* panEffects() const { return FPanEffects; }
    TAdvPanel* Preview() const { return FPreview; }
    const TDibCanvas& PreviewCanvas() const { return *FDibCanvas; }
    TDexButton* cmdOK() const { return FCmdOK; }
    TDexButton* cmdCancel() const { return FCmdCancel; }

private:
    // The form (FontDialogForm.cpp).
    void BuildForm();
    void BuildFontPage();
    void BuildEffectsPage();
    TOrvListControl* MakeList(QWidget* parent, const QRectF& frame, float headerHeight, const QString& caption,
        TControl** header);
    void FormCreate();

    void LoadFamilies();
    void FillSizes(const QStringList& sizes);
    void SelectSizeRow();
    void ShowPage(bool fonts);
    void EnableDecorationColors();
    void UpdatePreviewFont();
    void DrawPreview();
    void FormatChanged();

    // Handlers.
    void FontListChanged();
    void SearchBox1ChangeTracking();
    void StyleListChanged();
    void SizeListMouseClicked(float X, float Y);
    void edSizeChange();
    void UnderlineListChanged();
    void UnderlineListDrawItem(TDibCanvas& ACanvas, int Index, TOrvListItem* p, bool ASelected);
    void StrikeClick(int i);
    void ScriptClick(int i);
    void cmdOKClick();
    void cmdCancelClick();

    TOrvListControl* FFontList { nullptr };
    TDibEdit* FSearchBox1 { nullptr };
    TControl* FFamilyHeader { nullptr };
    TOrvListControl* FStyleList { nullptr };
    TControl* FSizeHeader { nullptr };
    TDibEdit* FEdSize { nullptr };
    TOrvListControl* FSizeList { nullptr };
    TOrvListControl* FUnderlineList { nullptr };
    TOrvComboColorBox* FCbFontColor { nullptr };
    TOrvComboColorBox* FCbUColor { nullptr };
    TFxLabel* FLbUColor { nullptr };
    TOrvComboColorBox* FCbStrikeColor { nullptr };
    TFxLabel* FLbStrikeColor { nullptr };
    std::array<TDexButton*, 3> FStrike {};
    std::array<TDexButton*, 3> FScript {};
    TDexButton* FCmdFonts { nullptr };
    TDexButton* FCmdEffects { nullptr };
    QWidget* FPanFont { nullptr };
    QWidget* FPanEffects { nullptr };
    TAdvPanel* FPreview { nullptr };
    TDexButton* FCmdOK { nullptr };
    TDexButton* FCmdCancel { nullptr };

    TCharFormat FFormat;
    bool FUseDibFont { false };
    QString FDefaultPreviewText;
    QString FPreviewText;
    std::unique_ptr<TDibCanvas> FDibCanvas;
    // Off from creation to the end of FormCreate and while SetFormat fills the controls: the
    // controls' handlers then write nothing back.
    bool FEnableUpdate { false };
    TNotifyEvent FEvent;
};

// Opens the dialog (modal, over the active window) on a copy of AFormat, with APreviewText as the
// sample (the family name when empty), over the bitmap faces when AUseDibFont. AEvent runs only on
// APPLY, with the dialog as Sender, before the dialog closes and is freed.
void ShowFontDialog(const TCharFormat& AFormat, const QString& APreviewText, TNotifyEvent AEvent, bool AUseDibFont);

// Family names sorted ignoring case, without names that differ only in letter case.
QStringList SortedFamilyNames(QStringList names);
