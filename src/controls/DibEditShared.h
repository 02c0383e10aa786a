#pragma once
// What the single-line and the multi-line edit boxes have in common: word separators, the ASCII
// case change of their text, their framed background, and the selection handles and magnifier
// that stand in the window above the box; and the base class holding their shared properties.

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DibEditMagnifier.h"
#include "controls/SelectionControl.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibCanvasControl.h"
#include "platform/ui/Caret.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextInput.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

enum class TEditCharCase { Normal, Lower, Upper };

// Word moves and selection stop at spaces, no-break spaces and Unicode space, line and paragraph
// separators; CR and LF are none.
bool IsEditSeparator(QChar c);

// The word that holds pos, or the one just before it: its first index and its length; a length
// of 0 when there is none.
QPoint EditWordAround(const QString& text, int pos);

// Only ASCII letters change; typed characters get full Unicode casing elsewhere.
void ChangeAsciiCase(QString& text, TEditCharCase value);

// The box's fill and outline. A stroke thicker than the box collapses the box to a line of the
// stroke; the stored thickness is never touched. wholeUnitStroke draws a full outline with its
// width rounded to whole units.
struct TEditFrameLook {
    const TPanelFill& Fill;
    const TPanelStroke& Stroke;
    float XRadius;
    float YRadius;
    TCorners Corners;
    TCornerType CornerType;
    TSides Sides;
};
void DrawEditBackground(TDibCanvas& dc, const QRectF& box, const TEditFrameLook& look, bool wholeUnitStroke);

// The two selection handles and the magnifier of one box. They are children of the window, not
// of the box, so that they can stand outside it.
struct TEditHandles {
    QPointer<TSelectionControl>& Start;
    QPointer<TSelectionControl>& End;
    QPointer<TMagnifierGlass>& Glass;
};

// What the handles tell their box.
struct TEditHandleEvents {
    std::function<void()> Changed;
    std::function<void(bool& continueMove)> StartMoving;
    std::function<void()> StartTracked;
    std::function<void()> EndTracked;
};

QWidget* EditOverlayParent(const QWidget* box);
QPointF EditOverlayOffset(const QWidget* box);
void DeleteEditHandles(const TEditHandles& h);
// Makes them on first need and moves them into the present window; true when all three exist.
bool EnsureEditHandles(TControl* box, TDibCanvas* canvas, const TEditHandles& h, const TEditHandleEvents& events);
// The handles may move from half a handle left of the box to half a handle right of it, and from
// above its top to below its bottom.
void UpdateEditHandleBounds(TControl* box, const TEditHandles& h);
// A handle at local, shown only where it meets the box.
void PlaceEditHandle(TControl* box, TSelectionControl* handle, const QPointF& local);

// What both boxes hold: the text, caret position and selection, frame look, colours, prompt,
// filter, read-only state, drawing surface and handles. Each box redraws through RefreshContent;
// FrameChanged is where they differ for fill and stroke.
class TDibEditBase : public TControl,
                     public IDibCanvasControl,
                     public IVirtualKeyboardControl,
                     public ITextActions,
                     public ITextInput {
public:
    explicit TDibEditBase(QWidget* parent = nullptr);
    ~TDibEditBase() override;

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
    std::uint32_t TextColor() const { return FTextColor; }
    void SetTextColor(std::uint32_t value);
    QString PromptText() const { return FPromptText; }
    void SetPromptText(const QString& value);
    std::uint32_t PromptColor() const { return FPromptColor; }
    void SetPromptColor(std::uint32_t value);
    // The characters allowed; empty allows all.
    QString FilterChar() const { return FFilterChar; }
    void SetFilterChar(const QString& value);
    // 0 or less: no limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value) { FMaxLength = value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    bool DrawDots() const { return FDrawDots; }
    void SetDrawDots(bool value);
    std::uint32_t DotsColor() const { return FDotColor; }
    void SetDotsColor(std::uint32_t value);
    TAlphaColor CaretColor() const;
    void SetCaretColor(TAlphaColor value);

    QString Text() const { return FText; }
    TEditCharCase CharCase() const { return FCharCase; }
    TDibCanvas* DibCanvas() const { return FDibCanvas.get(); }
    int CaretPosition() const { return FCharPos; }
    bool Selecting() const { return FSelecting; }
    // The selection's first position and length, or the caret and 0.
    int SelStart() const { return FSelecting ? FSelected.x() : FCharPos; }
    int SelLength() const { return FSelecting ? std::abs(FSelected.y() - FSelected.x()) : 0; }
    virtual void SetSelStart(int value) = 0;
    virtual void SetSelLength(int value) = 0;
    // Null before they are made.
    TSelectionControl* StartSelector() const { return FStartSelector; }
    TSelectionControl* EndSelector() const { return FEndSelector; }
    TMagnifierGlass* Glass() const { return FGlass; }

    // IDibCanvasControl.
    QString GetText() const override { return FText; }

    // IVirtualKeyboardControl.
    void SetKeyboardType(TVirtualKeyboardType value) override { FKeyboardType = value; }
    TVirtualKeyboardType GetKeyboardType() const override { return FKeyboardType; }
    void SetReturnKeyType(TReturnKeyType value) override { FReturnKeyType = value; }
    TReturnKeyType GetReturnKeyType() const override { return FReturnKeyType; }
    bool IsPassword() const override { return false; }

    // ITextActions.
    void SelectAll() override;
    void SelectWord() override;
    void ResetSelection() override { EndSelection(); }

    // ITextInput.
    TTextService* GetTextService() override { return FTextService.get(); }
    TSelectionBounds GetSelectionBounds() override;
    QSizeF GetSelectionPointSize() override { return QSizeF(1, 0); }
    bool HasText() override { return !FText.isEmpty(); }

    // After every edit.
    std::function<void(TControl* sender)> OnChange;
    // A typed character, before the box takes it: the handler may change it or set it to 0.
    std::function<void(TControl* sender, QChar& ch)> OnKeyPressed;

protected:
    virtual void RefreshContent() = 0;
    // After a change of fill or stroke.
    virtual void FrameChanged() { RefreshContent(); }
    virtual void SyncServiceText() = 0;
    // The selection flag; each box shows or hides its caret with it.
    virtual void SetSelecting(bool value) = 0;
    // What the handles tell the box.
    virtual void HandleChanged() = 0;
    virtual void HandleStartMoving(bool& continueMove) = 0;
    virtual void StartHandleTracked() = 0;
    virtual void EndHandleTracked() = 0;

    void EndSelection();
    // Typed and composed text gets full Unicode casing.
    QChar InCharCase(QChar c) const;
    // The service's text with its composition, in the box's case.
    QString ServiceTextInCharCase() const;

    // Text from the input method replaces a selection, as a typed key does.
    void inputMethodEvent(QInputMethodEvent* event) override;

    TEditHandles Handles() { return { FStartSelector, FEndSelector, FGlass }; }
    // Made on first need, in the window, so that they can stand outside the box.
    bool EnsureHandles();
    QWidget* OverlayParent() const { return EditOverlayParent(this); }
    QPointF OverlayOffset() const { return EditOverlayOffset(this); }
    void UpdateHandleBounds() { UpdateEditHandleBounds(this, Handles()); }
    TEditFrameLook FrameLook() const { return { FFill, FStroke, FXRadius, FYRadius, FCorners, FCornerType, FSides }; }

    std::unique_ptr<TTextService> FTextService;
    std::unique_ptr<TCaret> FCaret;
    std::unique_ptr<TDibCanvas> FDibCanvas;
    QString FText;
    TEditCharCase FCharCase { TEditCharCase::Normal };
    int FCharPos { 0 };
    // X: the anchor where the selection began; Y: its moving end.
    QPoint FSelected;
    bool FSelecting { false };
    QPointer<TSelectionControl> FStartSelector;
    QPointer<TSelectionControl> FEndSelector;
    QPointer<TMagnifierGlass> FGlass;
    TVirtualKeyboardType FKeyboardType { TVirtualKeyboardType::Alphabet };
    TReturnKeyType FReturnKeyType { TReturnKeyType::Default };
    std::uint32_t FTextColor { 0 };
    QString FPromptText;
    std::uint32_t FPromptColor { 0xC0C0C0 };
    QString FFilterChar;
    int FMaxLength { 0 };
    bool FReadOnly { false };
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
