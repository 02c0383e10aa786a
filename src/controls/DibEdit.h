#pragma once
// The program's single-line text box: it paints its fill, outline, text, prompt, selection and
// guide line into a drawing surface of its own (platform or bitmap font) and takes keys, the
// pointer, the clipboard, input methods and the on-screen keyboard through its text service.

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DibEditMagnifier.h"
#include "controls/SelectionControl.h"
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

enum class TEditCharCase { Normal, Lower, Upper };

class TCustomDibEdit : public TControl,
                       public IDibCanvasControl,
                       public IVirtualKeyboardControl,
                       public ICaret,
                       public ITextActions,
                       public ITextInput {
public:
    // 100 x 25 units; the handles and the magnifier are made at once.
    explicit TCustomDibEdit(QWidget* parent = nullptr);
    ~TCustomDibEdit() override;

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
    QString PromptText() const { return FPromptText; }
    void SetPromptText(const QString& value);
    std::uint32_t PromptColor() const { return FPromptColor; }
    void SetPromptColor(std::uint32_t value);
    // Changing it converts the ASCII letters of the present text.
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase value);
    // The characters allowed; empty allows all.
    QString FilterChar() const { return FFilterChar; }
    void SetFilterChar(const QString& value);
    std::uint32_t HighlightColor() const { return FHighlight; }
    void SetHighlightColor(std::uint32_t value) { FHighlight = value; }
    // 0 or less: no limit. The present text is not cut.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value) { FMaxLength = value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    QString Text() const { return FBuffer; }
    TTextAlign Alignment() const { return FAlignment; }
    void SetAlignment(TTextAlign value);
    TTextAlign VertAlignment() const { return FVertAlign; }
    void SetVertAlignment(TTextAlign value);
    // One character, centred.
    bool OneChar() const { return FOneChar; }
    void SetOneChar(bool value);
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    bool DrawDots() const { return FDrawDots; }
    void SetDrawDots(bool value);
    std::uint32_t DotsColor() const { return FDotColor; }
    void SetDotsColor(std::uint32_t value);
    TAlphaColor CaretColor() const;
    void SetCaretColor(TAlphaColor value);
    // The width follows the text.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value) { FAutoSize = value; }
    // Everything is selected when the focus arrives.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }

    // The selection's first position and length, or the caret and 0.
    int SelStart() const;
    void SetSelStart(int value);
    int SelLength() const;
    void SetSelLength(int value);

    TDibCanvas* DibCanvas() const { return FDibCanvas.get(); }
    // Where the caret and the text stand: the caret position, its x from the left margin, the
    // text's scroll offset and its largest useful value, and whether a selection exists.
    int CaretPosition() const { return FCharPos; }
    int CaretX() const { return XPos; }
    int ScrollOrigin() const { return XOrg; }
    int ScrollRange() const { return FScrollRange; }
    bool Selecting() const { return FSelecting; }
    TCaret& Caret() { return *FCaret; }
    // Null before they are made.
    TSelectionControl* StartSelector() const { return FStartSelector; }
    TSelectionControl* EndSelector() const { return FEndSelector; }
    TMagnifierGlass* Glass() const { return FGlass; }

    // Inserts st at the caret without moving it, filtering, redrawing or notifying.
    void AddText(const QString& st);
    void EndUpdate() override;

    // IDibCanvasControl.
    QImage* GetBitmap() override;
    QString GetText() const override { return FBuffer; }
    void SetText(const QString& value) override;

    // IVirtualKeyboardControl.
    void SetKeyboardType(TVirtualKeyboardType value) override { FKeyboardType = value; }
    TVirtualKeyboardType GetKeyboardType() const override { return FKeyboardType; }
    void SetReturnKeyType(TReturnKeyType value) override { FReturnKeyType = value; }
    TReturnKeyType GetReturnKeyType() const override { return FReturnKeyType; }
    bool IsPassword() const override { return false; }

    // ICaret.
    TCaret* GetObject() override { return FCaret.get(); }
    void ShowCaret() override;
    void HideCaret() override;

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
    QString GetSelection() override;
    QRectF GetSelectionRect() override;
    TSelectionBounds GetSelectionBounds() override;
    QSizeF GetSelectionPointSize() override { return QSizeF(1, 0); }
    bool HasText() override { return !FBuffer.isEmpty(); }

    // Qt's input-method protocol, answered from the text service.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // After every edit.
    std::function<void(TControl* sender)> OnChange;
    // A typed character, before the box takes it: the handler may change it or set it to 0.
    std::function<void(TControl* sender, QChar& ch)> OnKeyPressed;

protected:
    // A typed character (8 for Backspace, 13 for Return).
    virtual void DoKeyPress(QChar ch, TShiftState shift);
    virtual void DoChange();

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
    // Geometry and scrolling (DibEdit.cpp).
    float DrawingOffset(float textWidth) const;
    float CaretOffset(float textWidth) const;
    float PrefixWidth(int count);
    void ScrollToCaret();
    void PlaceCaret();
    void UpdateScrollRange();
    void ScrollBy(int d);
    void PanBy(int d);
    int CharIndexAt(float x);
    void SetCaretFromPoint(float x);
    int CharOffset(int i);
    void ApplyAutoSize();
    void FontChanged();
    QString SanitizeText(const QString& s);
    bool CharFits(QChar c);

    // Editing (DibEdit.cpp).
    void TypeChar(QChar c);
    void DeleteBackward();
    void DeleteForward();
    void DeleteKey(bool cut);
    void CaretLeft(bool extend, bool byWord);
    void CaretRight(bool extend, bool byWord);
    void CaretHome(bool extend);
    void CaretEnd(bool extend);
    void MoveCaretTo(int pos, bool extend);
    int PrevWordStart() const;
    int NextWordStart() const;
    void SelectRange(int a, int b);
    void EndSelection();
    // The selection flag; the caret is hidden for a while exactly while it is set.
    void SetSelecting(bool value);
    void SelectWordAtCaret();

    // Drawing (DibEditPaint.cpp).
    void RefreshContent();
    void ResizeCanvas();
    void RenderContent();
    void DrawBackground();
    float TextTop() const;

    // Pointer, handles and magnifier (DibEditPointer.cpp).
    void BeginDragSelection(float x);
    void ExtendDragSelection(float x);
    void ShowMagnifier();
    // Made on first need, in the window, so that they can stand outside the box.
    bool EnsureHandles();
    QWidget* OverlayParent() const;
    QPointF OverlayOffset() const;
    void UpdateHandleBounds();
    void UpdateHandles();
    void HandleStartMoving(bool& continueMove);
    void StartHandleTracked();
    void EndHandleTracked();
    void HandleChanged();

    // Text service (DibEditInput.cpp).
    void SyncServiceText();
    void SyncServiceSelection();
    void TakeServiceText();

    std::unique_ptr<TTextService> FTextService;
    std::unique_ptr<TCaret> FCaret;
    bool FNeedUpdate { false };
    QFont FFont;
    std::uint32_t FTextColor { 0 };
    bool FUseDibFont { false };
    std::unique_ptr<TDibCanvas> FDibCanvas;
    TTextAlign FAlignment { TTextAlign::Leading };
    TTextAlign FVertAlign { TTextAlign::Center };
    QString FBuffer;
    TEditCharCase FCharCase { TEditCharCase::Normal };
    QString FFilterChar;
    bool FOneChar { false };
    int FMaxLength { 0 };
    QString FPromptText;
    std::uint32_t FPromptColor { 0xC0C0C0 };
    bool FAutoSize { false };
    bool FAutoSelect { true };
    int FMargin { 4 };
    bool FReadOnly { false };
    bool FIsLeftDown { false };
    float FOldMouseX { 0 };
    bool FPanning { false };
    QPointer<TSelectionControl> FStartSelector;
    QPointer<TSelectionControl> FEndSelector;
    QPointer<TMagnifierGlass> FGlass;
    TVirtualKeyboardType FKeyboardType { TVirtualKeyboardType::Alphabet };
    TReturnKeyType FReturnKeyType { TReturnKeyType::Default };
    int XPos { 0 };
    int XOrg { 0 };
    int FScrollRange { 0 };
    int FCharPos { 0 };
    int FMaxCharWidth { 16 };
    // X: the anchor where the selection began; Y: its moving end.
    QPoint FSelected;
    bool FSelecting { false };
    std::uint32_t FHighlight { 0x805000 };
    bool FDrawDots { false };
    std::uint32_t FDotColor { 0xBE8634 };

    TPanelFill FFill;
    TPanelStroke FStroke;
    float FXRadius { 0 };
    float FYRadius { 0 };
    TCorners FCorners { AllCorners };
    TCornerType FCornerType { TCornerType::Round };
    TSides FSides { AllSides };
};

// The box placed on forms.
class TDibEdit : public TCustomDibEdit {
public:
    explicit TDibEdit(QWidget* parent = nullptr)
        : TCustomDibEdit(parent)
    {
    }
};
