#pragma once
// The modal "PARAGRAPH FORMAT" dialog: indents and alignment, spacing, shading, borders, tab stops
// and bullet of one paragraph format, on six pages, with a live sketch of the paragraph. It edits
// a copy; ShowParaDialog hands the result to a callback on OK.

#include "controls/ExerciseModel.h"
#include "equations/PathData.h"
#include "richtext/engine/ParaFormat.h"

#include <QDialog>

#include <array>
#include <memory>
#include <vector>

class QPainter;
class TAdvPanel;
class TAdvSpinBox;
class TDexButton;
class TDibCanvas;
class TFxLabel;
class TOrvComboColorBox;
class TOrvListControl;
class TOrvListItem;

class TParaDialog : public QDialog {
public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;
    // The sketches draw this many pixels per inch.
    static constexpr float PixelsPerInch = 24;

    enum TPage { pgIndents, pgSpacing, pgShading, pgBorders, pgTabs, pgBullet };
    enum TSide : std::uint8_t { sdNone, sdLeft, sdTop, sdRight, sdBottom };

    explicit TParaDialog(QWidget* AOwner = nullptr);
    ~TParaDialog() override;

    // The edited copy; the callback reads it.
    const TParaFormat& ParaFormat() const { return FPara; }
    // Takes the whole record and fills every page from it.
    void SetParaFormat(const TParaFormat& Value);
    // 0 left, 1 centre, 2 right, 3 justify: the pressed alignment button.
    int Alignment() const;
    void SetAlignment(int Value);
    int Prealignment() const { return FPrevAlign; }
    void SetPrealignment(int Value) { FPrevAlign = std::uint8_t(Value); }
    // The side chosen in the border sketch.
    TSide BorderSelecting() const { return TSide(FBorderSelecting); }
    const TNotifyEvent& OnEvent() const { return FOnEvent; }
    void SetOnEvent(TNotifyEvent Value) { FOnEvent = std::move(Value); }

    // The form's components.
    TDexButton* PageButton(TPage Page) const { return FPageButtons[std::size_t(Page)]; }
    QWidget* PageLayout(TPage Page) const { return FPages[std::size_t(Page)]; }
    TAdvSpinBox* edLeft() const { return FEdLeft; }
    TAdvSpinBox* edRight() const { return FEdRight; }
    // (none), First line, Hanging.
    TDexButton* SpecialButton(int i) const { return FSpecial[std::size_t(i)]; }
    TAdvSpinBox* edSpecAt() const { return FEdSpecAt; }
    TDexButton* AlignButton(int i) const { return FAlign[std::size_t(i)]; }
    TAdvSpinBox* edBefore() const { return FEdBefore; }
    TAdvSpinBox* edAfter() const { return FEdAfter; }
    TOrvListControl* listLineSpacing() const { return FListLineSpacing; }
    TAdvSpinBox* edLineAt() const { return FEdLineAt; }
    TFxLabel* lbLineAt() const { return FLbLineAt; }
    TFxLabel* lbLineUnit() const { return FLbLineUnit; }
    TAdvPanel* tableShading() const { return FTableShading; }
    TAdvPanel* Shading() const { return FShading; }
    TDexButton* cmdMoreColors() const { return FCmdMoreColors; }
    // Left, top, right, bottom (in TSide order less one).
    TDexButton* SideButton(TSide Side) const { return FSides[std::size_t(Side - 1)]; }
    TDexButton* cmdBdNone() const { return FBdNone; }
    TDexButton* cmdBdBox() const { return FBdBox; }
    TDexButton* cmdBdShadow() const { return FBdShadow; }
    TOrvListControl* listBdStyles() const { return FListBdStyles; }
    TOrvComboColorBox* cbBorderColor() const { return FCbBorderColor; }
    TAdvSpinBox* edBdDistance() const { return FEdBdDistance; }
    TAdvPanel* bdPreview() const { return FBdPreview; }
    // The two marks at the ends of the chosen side.
    QWidget* SideIndicator(int i) const { return FIndicators[std::size_t(i)]; }
    TAdvSpinBox* edTabPos() const { return FEdTabPos; }
    TDexButton* TabStyleButton(int i) const { return FTabStyle[std::size_t(i)]; }
    TDexButton* TabLeaderButton(int i) const { return FTabLeader[std::size_t(i)]; }
    TOrvListControl* listTabs() const { return FListTabs; }
    TDexButton* cmdTabSet() const { return FCmdTabSet; }
    TDexButton* cmdTabClear() const { return FCmdTabClear; }
    TDexButton* cmdTabClearAll() const { return FCmdTabClearAll; }
    TOrvListControl* listBullets() const { return FListBullets; }
    TAdvSpinBox* edBulletSize() const { return FEdBulletSize; }
    TOrvComboColorBox* cbBulletColor() const { return FCbBulletColor; }
    TAdvSpinBox* edBulletIndent() const { return FEdBulletIndent; }
    TDexButton* swHanging() const { return FSwHanging; }
    TDexButton* cmdBulletRemove() const { return FCmdBulletRemove; }
    TAdvPanel* Preview() const { return FPreview; }
    TDexButton* cmdOK() const { return FCmdOK; }
    TDexButton* cmdCancel() const { return FCmdCancel; }

    // Handlers, as the controls run them.
    void ShowPage(TPage Page);
    void SpecialClick(int i);
    void edSpecAtChange();
    void edLeftChange();
    void edRightChange();
    void listLineSpacingChanged();
    void edLineAtChange();
    void ShadingColorClick(std::uint32_t ARGB);
    void cmdMoreColorsClick();
    // A press in the border sketch at (X, Y) of bdPreview.
    void bdPreviewMouseDown(float X, float Y);
    void listBdStylesChanged();
    void SideButtonClick(TSide Side);
    void cmdBdNoneClick();
    void PresetClick(std::uint8_t Mark);
    void listTabsChanged();
    void cmdTabSetClick();
    void cmdTabClearClick();
    void cmdTabClearAllClick();
    void listBulletsChanged();
    void cmdBulletRemoveClick();
    void cmdOKClick();
    void cmdCancelClick();

    // The sketches, drawn in the form's logical units onto a painter of that size.
    void PaintParagraphSketch(QPainter& Canvas, const QRectF& Bounds);
    void PaintBorderSketch(QPainter& Canvas, const QRectF& Bounds);

private:
    // The form (ParaDialogForm.cpp).
    void BuildForm();
    void BuildIndentsPage(QWidget* page);
    void BuildSpacingPage(QWidget* page);
    void BuildShadingPage(QWidget* page);
    void BuildBordersPage(QWidget* page);
    void BuildTabsPage(QWidget* page);
    void BuildBulletPage(QWidget* page);
    void FormCreate();
    void FillBullets();

    void ShowSpecialAt(bool visible, double value);
    void ShowLineAt(int row);
    void EncodeLineSpacing();
    void FillTabs();
    // Borders (ParaDialogBorders.cpp).
    TBorderEdge& Edge(TSide Side);
    void LoadBorders();
    void ShowSide(TSide Side);
    void ControlsToEdge(TBorderEdge& e);
    void SyncNoneButton();
    int TabStyle() const;
    int TabLeader() const;
    void LoadBullet();
    void BulletChanged();
    void Changed();

    std::array<TDexButton*, 6> FPageButtons {};
    std::array<QWidget*, 6> FPages {};
    TAdvSpinBox* FEdLeft { nullptr };
    TAdvSpinBox* FEdRight { nullptr };
    std::array<TDexButton*, 3> FSpecial {};
    TFxLabel* FLbSpecAt { nullptr };
    TAdvSpinBox* FEdSpecAt { nullptr };
    TFxLabel* FLbSpecUnit { nullptr };
    std::array<TDexButton*, 4> FAlign {};
    TAdvSpinBox* FEdBefore { nullptr };
    TAdvSpinBox* FEdAfter { nullptr };
    TOrvListControl* FListLineSpacing { nullptr };
    TFxLabel* FLbLineAt { nullptr };
    TAdvSpinBox* FEdLineAt { nullptr };
    TFxLabel* FLbLineUnit { nullptr };
    TAdvPanel* FTableShading { nullptr };
    TAdvPanel* FShading { nullptr };
    TDexButton* FCmdMoreColors { nullptr };
    std::array<TDexButton*, 4> FSides {};
    TDexButton* FBdNone { nullptr };
    TDexButton* FBdBox { nullptr };
    TDexButton* FBdShadow { nullptr };
    TOrvListControl* FListBdStyles { nullptr };
    TOrvComboColorBox* FCbBorderColor { nullptr };
    TAdvSpinBox* FEdBdDistance { nullptr };
    TAdvPanel* FBdPreview { nullptr };
    std::array<QWidget*, 2> FIndicators {};
    TAdvSpinBox* FEdTabPos { nullptr };
    std::array<TDexButton*, 5> FTabStyle {};
    std::array<TDexButton*, 4> FTabLeader {};
    TOrvListControl* FListTabs { nullptr };
    TDexButton* FCmdTabSet { nullptr };
    TDexButton* FCmdTabClear { nullptr };
    TDexButton* FCmdTabClearAll { nullptr };
    TOrvListControl* FListBullets { nullptr };
    TAdvSpinBox* FEdBulletSize { nullptr };
    TOrvComboColorBox* FCbBulletColor { nullptr };
    TAdvSpinBox* FEdBulletIndent { nullptr };
    TDexButton* FSwHanging { nullptr };
    TDexButton* FCmdBulletRemove { nullptr };
    TAdvPanel* FPreview { nullptr };
    TDexButton* FCmdOK { nullptr };
    TDexButton* FCmdCancel { nullptr };

    TParaFormat FPara;
    // Off while SetParaFormat fills the controls (and until the form is made): the handlers then
    // write nothing back.
    bool FEnableUpdate { false };
    std::uint8_t FPrevAlign { 0 };
    std::uint8_t FBorderSelecting { sdNone };
    // One glyph per row of the bullet list, in the list surface's units.
    std::vector<TPathData> FBullets;
    TNotifyEvent FOnEvent;
};

// Opens the dialog (modal, over the active window) on a copy of AFormat with AAlignment's button
// pressed; AEvent runs only on OK, with the dialog as Sender, before it closes and is freed.
void ShowParaDialog(const TParaFormat& AFormat, int AAlignment, TNotifyEvent AEvent);
