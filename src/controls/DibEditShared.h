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
#include "imaging/WrappedText.h"
#include "platform/ui/Caret.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextInput.h"

#include <QFont>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

enum class TEditCharCase { Normal, Lower, Upper };

// The prompt of an empty box: grey that still reads at 4.5 : 1 on the default fill (0xE0E0E0).
// The colours are RGB (0x00BBGGRR).
inline constexpr std::uint32_t kEditPromptColor = 0x5E5E5E;

// The caret stands this far right of the boundary between two characters, in the gap that the
// letters leave, so that it never sits on the ink of the letter before it.
inline constexpr float kEditCaretGap = 1.0f;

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

// The line under an input method's composition, from x0 to x1 at the baseline of a line whose top
// is lineTop (logical units), so that it reads as not yet committed.
void DrawPreeditLine(TDibCanvas& dc, float x0, float x1, float lineTop, std::uint32_t color);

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

// Which road an edit takes: each box gives every road its rules (filter, case, length limit, room).
enum class TEditPath {
    Typing,  // a typed key; the key handler has filtered and cased it already
    Paste,
    Service, // the on-screen keyboard or an input method typing into the text service
    Preedit, // an input method's composition, shown at the caret until it is committed
    SetText,
    Code,    // Replace, AddText, a case change: taken as given, no change event
    Restore, // a cancelled composition gives back what it replaced
    Delete,
};

// What an insertion goes through before it lands, in this order: control characters, case,
// filter, then MaxLength and the box's room shorten it (never the present text).
enum class TEditControls {
    Keep,
    Drop,    // every character below 32 goes
    Flatten, // CR and TAB become spaces, LF goes, then the rest below 32
    Lines,   // TAB and other controls become spaces, LF goes, CR becomes CR LF
    Spaces,  // as Lines, but CR becomes a space
};
enum class TEditCase { Keep, PerChar, Locale };
enum class TEditNotify { IfChanged, Always, Never };

struct TEditRules {
    TEditControls Controls { TEditControls::Keep };
    TEditCase Case { TEditCase::Keep };
    bool Filter { false };
    bool Limit { false };
    bool Fit { false };
    TEditNotify Notify { TEditNotify::IfChanged };
    // Refused in a read-only box.
    bool UserEdit { false };
};

// The rules of the roads that are alike in both boxes: code, restoring and deleting.
TEditRules CommonEditRules(TEditPath path);

// The most characters, 0 ... n, of an insertion that still fit: fits(k) must hold for every k up
// to the answer and for none above it.
int LargestFitting(int n, const std::function<bool(int)>& fits);

// The difference between two texts as one replaced range, placed so that the insertion ends at
// caret where equal characters leave a choice.
struct TEditDiff {
    int Start { 0 };
    int Removed { 0 };
    QString Inserted;
};
TEditDiff EditDiff(const QString& before, const QString& after, int caret);

// What both boxes hold: the text, caret position, selection and composition, frame look, font,
// alignment, margin, colours, prompt, filter, read-only state, drawing surface and handles. Every change of the text
// goes through ReplaceRange; each box redraws through RefreshContent and lays itself out again in
// TextChanged; FrameChanged is where they differ for fill and stroke.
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
    const QFont& Font() const { return FFont; }
    bool UseDibFont() const { return FUseDibFont; }
    // Changing the case converts the ASCII letters of the present text.
    void SetCharCase(TEditCharCase value);
    std::uint32_t HighlightColor() const { return FHighlight; }
    void SetHighlightColor(std::uint32_t value) { FHighlight = value; }
    TTextAlign Alignment() const { return FAlignment; }
    int Margin() const { return FMargin; }
    void SetMargin(int value);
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
    void SetSelStart(int value);
    void SetSelLength(int value);
    // The input method's composition inside the text: its start and length, or (-1, 0).
    QPoint Preedit() const { return QPoint(FPreeditStart, FPreeditLength); }
    // Null before they are made.
    TSelectionControl* StartSelector() const { return FStartSelector; }
    TSelectionControl* EndSelector() const { return FEndSelector; }
    TMagnifierGlass* Glass() const { return FGlass; }

    // The one way the text changes: length characters at start give way to text, run through
    // path's rules, and the caret goes to caretAfter within what was inserted (beyond it counts
    // on from its end). A CR LF pair is never split. The text service, the layout, the scroll
    // position and the picture follow, and the change is raised once. True when the text changed.
    bool ReplaceRange(int start, int length, const QString& text, int caretAfter, TEditPath path);

    // IDibCanvasControl.
    QString GetText() const override { return FText; }

    // IVirtualKeyboardControl.
    void SetKeyboardType(TVirtualKeyboardType value) override { FKeyboardType = value; }
    TVirtualKeyboardType GetKeyboardType() const override { return FKeyboardType; }
    void SetReturnKeyType(TReturnKeyType value) override { FReturnKeyType = value; }
    TReturnKeyType GetReturnKeyType() const override { return FReturnKeyType; }
    bool IsPassword() const override { return false; }

    // ITextActions.
    void DeleteSelection() override;
    void CutToClipboard() override;
    void PasteFromClipboard() override;
    void SelectAll() override;
    void SelectWord() override;
    void ResetSelection() override { EndSelection(); }
    void Replace(int AStartPos, int ALength, const QString& AStr) override;

    // ITextInput.
    TTextService* GetTextService() override { return FTextService.get(); }
    void StartIMEInput() override;
    void EndIMEInput() override;
    void IMEStateUpdated() override;
    QString GetSelection() override;
    TSelectionBounds GetSelectionBounds() override;
    QSizeF GetSelectionPointSize() override { return QSizeF(1, 0); }
    bool HasText() override { return !FText.isEmpty(); }

    // After every edit.
    std::function<void(TControl* sender)> OnChange;
    // A typed character, before the box takes it: the handler may change it or set it to 0.
    std::function<void(TControl* sender, QChar& ch)> OnKeyPressed;

protected:
    // Edits inside one batch raise their change once, when the batch ends.
    class TEditBatch {
    public:
        explicit TEditBatch(TDibEditBase& box);
        ~TEditBatch();
        TEditBatch(const TEditBatch&) = delete;
        TEditBatch& operator=(const TEditBatch&) = delete;

    private:
        TDibEditBase& FBox;
    };

    // A typed character (8 for Backspace, 13 for Return).
    virtual void DoKeyPress(QChar ch, TShiftState shift) = 0;
    virtual TEditRules EditRules(TEditPath path) const = 0;
    // How many characters of ins fit the box when they replace length characters at start.
    virtual int FitInsertion(int start, int length, const QString& ins) = 0;
    // After the text changed: the box lays itself out again (auto size, scroll range, lines).
    virtual void TextChanged() = 0;
    virtual void ScrollToCaret() = 0;
    virtual void PlaceCaret() = 0;
    virtual void DoChange();
    virtual void RefreshContent() = 0;
    // After a change of fill or stroke.
    virtual void FrameChanged() { RefreshContent(); }
    // The selection flag; each box shows or hides its caret with it.
    virtual void SetSelecting(bool value) = 0;
    // Where a handle stands for the selection end at pos, in local units.
    virtual QPointF HandlePoint(int pos, bool start) = 0;
    virtual void StartHandleTracked() = 0;
    virtual void EndHandleTracked() = 0;

    void DeleteBackward();
    void DeleteForward();
    void DeleteKey(bool cut);
    // The keys both boxes give the same meaning: Shift+Insert and Ctrl+V paste, Delete deletes
    // (Shift+Delete cuts), Ctrl+C copies. False for any other key, C without Ctrl among them.
    bool ClipboardKey(int key, TShiftState shift);
    // Whether the filter judges Backspace and Return as well.
    enum class TKeyFilter { SparesControls, AppliesToAll };
    // A typed character as the box takes it: none in a read-only box, with Ctrl held, when
    // OnKeyPressed clears it or when the filter lacks it; otherwise in the box's case.
    QChar TypedChar(QChar ch, TShiftState shift, TKeyFilter filter);
    void SelectRange(int a, int b);
    void EndSelection();
    // The service's copy: the text without the composition, the caret at the composition.
    void SyncService();
    void SyncServiceCaret();
    void SyncServiceSelection();
    void UpdateHandles();
    void HandleStartMoving(bool& continueMove);
    void HandleChanged();
    // Typed and composed text gets full Unicode casing.
    QChar InCharCase(QChar c) const;
    // The selection, ordered and clamped to the text.
    QPoint SelectionRange() const;

    // The surface stretched onto the box, and the caret over it.
    void Paint(QPainter& painter) override;
    // The box's painting replaces the event: OnPaint is never called.
    void DoPaint(QPainter& painter) override;
    // Text from the input method replaces a selection, as a typed key does.
    void inputMethodEvent(QInputMethodEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // The handles live in the window, so hiding the box or a panel round it must hide them too.
    void hideEvent(QHideEvent* event) override;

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
    QFont FFont;
    bool FUseDibFont { false };
    TTextAlign FAlignment { TTextAlign::Leading };
    int FMargin { 4 };
    std::uint32_t FHighlight { 0x805000 };
    QString FText;
    TEditCharCase FCharCase { TEditCharCase::Normal };
    int FCharPos { 0 };
    // X: the anchor where the selection began; Y: its moving end.
    QPoint FSelected;
    bool FSelecting { false };
    // The composition in FText, and what it replaced (given back when it is cancelled).
    int FPreeditStart { -1 };
    int FPreeditLength { 0 };
    QString FPreeditReplaced;
    QPointer<TSelectionControl> FStartSelector;
    QPointer<TSelectionControl> FEndSelector;
    QPointer<TMagnifierGlass> FGlass;
    TVirtualKeyboardType FKeyboardType { TVirtualKeyboardType::Alphabet };
    TReturnKeyType FReturnKeyType { TReturnKeyType::Default };
    std::uint32_t FTextColor { 0 };
    QString FPromptText;
    std::uint32_t FPromptColor { kEditPromptColor };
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

private:
    QString PrepareInsertion(const QString& text, const TEditRules& rules) const;
    void RaiseChange();

    int FEditDepth { 0 };
    bool FChangePending { false };
};
