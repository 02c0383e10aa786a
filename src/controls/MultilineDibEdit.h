#pragma once
// The program's multi-line text box: it word-wraps its text into lines, scrolls them by whole
// lines with a thin bar on its right, can grow its height to its content, and edits with keys,
// the pointer, the clipboard, input methods and the on-screen keyboard through its text service.

#include "controls/AdvPanel.h"
#include "controls/DibEdit.h"
#include "controls/DibEditMagnifier.h"
#include "controls/SelectionControl.h"
#include "foundation/DataStringList.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibCanvasControl.h"
#include "imaging/WrappedText.h"
#include "platform/ui/Caret.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextInput.h"

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QScrollBar;

class TMultilineDibEdit : public TControl,
                          public IDibCanvasControl,
                          public IVirtualKeyboardControl,
                          public ITextActions,
                          public ITextInput {
public:
    // 200 x 75 units.
    explicit TMultilineDibEdit(QWidget* parent = nullptr);
    ~TMultilineDibEdit() override;

    // The rectangle's own look. Colours of fill and stroke are alpha colours (0xAARRGGBB).
    const TPanelFill& Fill() const { return FFill; }
    void SetFill(const TPanelFill& value);
    const TPanelStroke& Stroke() const { return FStroke; }
    void SetStroke(const TPanelStroke& value);
    float XRadius() const { return FXRadius; }
    void SetXRadius(float value);
    float YRadius() const { return FYRadius; }
    void SetYRadius(float value);
    TCorners Corners() const { return FCorners; }
    void SetCorners(TCorners value);
    TCornerType CornerType() const { return FCornerType; }
    void SetCornerType(TCornerType value);
    TSides Sides() const { return FSides; }
    void SetSides(TSides value);

    // Stored colours below are RGB (0x00BBGGRR).
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& value);
    std::uint32_t TextColor() const { return FTextColor; }
    void SetTextColor(std::uint32_t value);
    bool UseDibFont() const { return FUseDibFont; }
    void SetUseDibFont(bool value);
    // Changing it converts the ASCII letters of the present text.
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase value);
    // The characters allowed (Backspace and Return included); empty allows all.
    QString FilterChar() const { return FFilterChar; }
    void SetFilterChar(const QString& value);
    std::uint32_t HighlightColor() const { return FHighlight; }
    void SetHighlightColor(std::uint32_t value) { FHighlight = value; }
    // Limits pasted and service text, not typing; 0 or less: no limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value) { FMaxLength = value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    TTextAlign Alignment() const { return FAlignment; }
    void SetAlignment(TTextAlign value);
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    bool DrawDots() const { return FDrawDots; }
    void SetDrawDots(bool value);
    std::uint32_t DotsColor() const { return FDotColor; }
    void SetDotsColor(std::uint32_t value);
    TVirtualKeyboardType KeyboardType() const { return FKeyboardType; }
    TReturnKeyType ReturnKeyType() const { return FReturnKeyType; }
    // Return inserts a line break, and the text may grow beyond the box.
    bool EnableEnterKey() const { return FEnableEnterKey; }
    void SetEnableEnterKey(bool value) { FEnableEnterKey = value; }
    // Line height in points (or units with LineHeightByPixel); 0 takes the font's.
    int LineHeightPts() const { return FLineHeight; }
    void SetLineHeightPts(int value);
    bool LineHeightByPixel() const { return FByPixel; }
    void SetLineHeightByPixel(bool value);
    // The line pitch in units.
    float LineHeightPx() const;
    TAlphaColor CaretColor() const;
    void SetCaretColor(TAlphaColor value);
    QString PromptText() const { return FPromptText; }
    void SetPromptText(const QString& value);
    std::uint32_t PromptColor() const { return FPromptColor; }
    void SetPromptColor(std::uint32_t value);
    // The height follows the content.
    bool AutoSize() const { return FAutoResize; }
    void SetAutoSize(bool value) { FAutoResize = value; }

    TDibCanvas* DibCanvas() const { return FDibCanvas.get(); }
    QString Text() const { return FText; }
    int SelStart() const;
    void SetSelStart(int value);
    int SelLength() const;
    void SetSelLength(int value);
    QString SelText() const;
    int TopLine() const { return FTopLine; }
    void SetTopLine(int value);

    // The displayed lines: each one's text (with its CR LF) and, as data, its start offset.
    const TDataStringList& Lines() const { return FLines; }
    int CaretPosition() const { return FCharPos; }
    // Caret x from the margin and y from the top of the box.
    QPoint CaretPoint() const { return FCaretPos; }
    bool Selecting() const { return FSelecting; }
    TCaret& Caret() { return *FCaret; }
    QScrollBar* ScrollBar() const { return FScrollbar; }
    TSelectionControl* StartSelector() const { return FStartSelector; }
    TSelectionControl* EndSelector() const { return FEndSelector; }
    TMagnifierGlass* Glass() const { return FGlass; }

    void Refresh();
    void RefreshContent();
    // Nothing is re-broken or redrawn.
    void SetDibFont(TDibFont* dfont, float AScale);
    // The height of the text broken for ARegion; the box's lines are those until the next Rewrap.
    int CalculateContentHeight(const QRectF& ARegion);

    // IDibCanvasControl.
    QImage* GetBitmap() override;
    QString GetText() const override { return FText; }
    void SetText(const QString& value) override;

    // IVirtualKeyboardControl.
    void SetKeyboardType(TVirtualKeyboardType value) override { FKeyboardType = value; }
    TVirtualKeyboardType GetKeyboardType() const override { return FKeyboardType; }
    void SetReturnKeyType(TReturnKeyType value) override { FReturnKeyType = value; }
    TReturnKeyType GetReturnKeyType() const override { return FReturnKeyType; }
    bool IsPassword() const override { return false; }

    // ITextActions.
    void DeleteSelection() override;
    void CopyToClipboard() override;
    void CutToClipboard() override;
    void PasteFromClipboard() override;
    void SelectAll() override;
    void SelectWord() override;
    void ResetSelection() override;
    void GoToTextEnd() override;
    void GoToTextBegin() override;
    void Replace(int AStartPos, int ALength, const QString& AStr) override;

    // ITextInput.
    TTextService* GetTextService() override { return FTextService.get(); }
    QPointF GetTargetClausePointF() override;
    void StartIMEInput() override;
    void EndIMEInput() override;
    void IMEStateUpdated() override;
    QString GetSelection() override { return SelText(); }
    QRectF GetSelectionRect() override;
    TSelectionBounds GetSelectionBounds() override;
    QSizeF GetSelectionPointSize() override { return QSizeF(1, 0); }
    bool HasText() override { return !FText.isEmpty(); }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    std::function<void(TControl* sender)> OnChange;
    // A typed character, before the box takes it: the handler may change it or set it to 0.
    std::function<void(TControl* sender, QChar& ch)> OnKeyPressed;
    // The box changed its own height to its content.
    std::function<void(TControl* sender)> OnContentResize;

protected:
    // A typed character (8 for Backspace, 13 for Return).
    virtual void DoKeyPress(QChar ch, TShiftState shift);
    void DoChange();

    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    void DblClick() override;
    void KeyDown(int& key, QChar& keyChar, TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;
    void Resize() override;
    void Paint(QPainter& painter) override;
    // The box's painting replaces the event: OnPaint is never called.
    void DoPaint(QPainter& painter) override;

    void inputMethodEvent(QInputMethodEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Lines and geometry (MultilineDibEdit.cpp).
    void Rewrap();
    bool FitsBox(const QString& text);
    int FittingLength(int at, const QString& s);
    int LineOfChar(int p) const;
    int LineStart(int i) const { return FLines.Data(i); }
    float AlignOffset(float lineWidth) const;
    QPoint CaretPointOf(int p);
    void ScrollToCaret();
    void PlaceCaret();
    void ShowCaret();
    void HideCaret();
    void UpdateScrollbar();
    void FontChanged();
    int CharIndexAt(float x, float y);
    void SetCaretFromPoint(float x, float y);
    void PanBy(int dy);

    // Editing (MultilineDibEdit.cpp).
    void InsertAtCaret(const QString& s);
    void TypeChar(QChar c);
    void DeleteBackward();
    void DeleteForward();
    void DeleteKey(bool cut);
    int LineEndColumn(int line) const;
    void MoveCaretTo(int pos, bool extend);
    void CaretLeft(bool extend, bool byWord);
    void CaretRight(bool extend, bool byWord);
    void CaretHome(bool extend, bool whole);
    void CaretEnd(bool extend, bool whole);
    void CaretUp(bool extend);
    void CaretDown(bool extend);
    int PrevWordStart() const;
    int NextWordStart() const;
    void SelectRange(int a, int b);
    void EndSelection();
    void SetSelecting(bool value);
    void SelectWordAtCaret();

    // Drawing, pointer and handles (MultilineDibEditView.cpp).
    void ResizeCanvas();
    void RenderContent();
    void DrawBackground();
    void DrawLine(float y, const QString& s);
    void DrawSelection();
    void DrawGuideLines();
    void BeginDragSelection(float x, float y);
    void ExtendDragSelection(float x, float y);
    void ShowMagnifier();
    bool EnsureHandles();
    QWidget* OverlayParent() const;
    QPointF OverlayOffset() const;
    void UpdateHandleBounds();
    void UpdateHandles();
    void HandleStartMoving(bool& continueMove);
    void StartHandleTracked();
    void EndHandleTracked();
    void HandleChanged();

    // Clipboard and text service (MultilineDibEditInput.cpp).
    QString SanitizePaste(const QString& s) const;
    QString ServiceFilter(const QString& s) const;
    void SyncServiceText();
    void SyncServiceSelection();

    std::unique_ptr<TTextService> FTextService;
    std::unique_ptr<TCaret> FCaret;
    QFont FFont;
    std::uint32_t FTextColor { 0 };
    bool FUseDibFont { false };
    std::unique_ptr<TDibCanvas> FDibCanvas;
    TEditCharCase FCharCase { TEditCharCase::Normal };
    QString FFilterChar;
    TTextAlign FAlignment { TTextAlign::Leading };
    QString FText;
    QString FPromptText;
    std::uint32_t FPromptColor { 0xC0C0C0 };
    TDataStringList FLines;
    int FMargin { 4 };
    int FTopLine { 0 };
    int FCharPos { 0 };
    QPoint FCaretPos;
    // X: the anchor where the selection began; Y: its moving end.
    QPoint FSelected;
    bool FSelecting { false };
    QPointer<TSelectionControl> FStartSelector;
    QPointer<TSelectionControl> FEndSelector;
    QPointer<TMagnifierGlass> FGlass;
    float FOldMouseY { 0 };
    bool FPanning { false };
    std::uint32_t FHighlight { 0xFEB658 };
    int FLineHeight { 0 };
    bool FByPixel { false };
    bool FEnableEnterKey { true };
    bool FAutoResize { false };
    bool FResizeByAutoSize { false };
    bool FIsLeftDown { false };
    bool FReadOnly { false };
    TVirtualKeyboardType FKeyboardType { TVirtualKeyboardType::Alphabet };
    TReturnKeyType FReturnKeyType { TReturnKeyType::Default };
    int FMaxLength { 0 };
    bool FDrawDots { false };
    std::uint32_t FDotColor { 0xBE8634 };
    QScrollBar* FScrollbar { nullptr };
    // Set while the box itself moves the bar, so that the bar's signal does not echo back.
    bool FSettingScrollbar { false };

    TPanelFill FFill;
    TPanelStroke FStroke;
    float FXRadius { 0 };
    float FYRadius { 0 };
    TCorners FCorners { AllCorners };
    TCornerType FCornerType { TCornerType::Round };
    TSides FSides { AllSides };
};
