#pragma once
// The answer widgets that exercises place over their own text: typed answers, ticks and choices.
// A widget is no widget of the window: it has a rectangle in content coordinates, draws itself on
// the exercise's surface, checks the learner's answer and shows the right one. Only while the
// learner edits one does the host put a real edit box (or drop-down) over it; the widget hands its
// text to that box and takes it back when the box goes. The model's widget list routes presses to
// the widgets and asks the host to open and remove those boxes.

#include "controls/DEXImage.h"
#include "controls/ExerciseModel.h"
#include "imaging/WrappedText.h"
#include "platform/ui/Control.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IDibCanvasControl;
class TDibCanvas;
class TExerciseCommonEdit;
class TExerciseEditList;

enum class TExerciseStatus : std::uint8_t { exNormal, exAnswered, exWrong };
enum class TExerciseCheckMode : std::uint8_t { cmNormal, cmOption, cmThreeState };

using TExerciseEditNotify = std::function<void(TExerciseCommonEdit* Sender)>;
using TExerciseEditDeleteControlEvent = std::function<void(TExerciseEditList* Sender, TExerciseCommonEdit* item)>;

// Which box a host opens over a widget.
inline constexpr std::uint8_t ExerciseStyleEdit = 1;
inline constexpr std::uint8_t ExerciseStyleMemo = 2;
inline constexpr std::uint8_t ExerciseStyleCheck = 3;
inline constexpr std::uint8_t ExerciseStyleList = 5;

// A typed answer: the base of every widget.
class TExerciseCommonEdit {
public:
    explicit TExerciseCommonEdit(const QRectF& ARegion);
    virtual ~TExerciseCommonEdit() = default;
    TExerciseCommonEdit(const TExerciseCommonEdit&) = delete;
    TExerciseCommonEdit& operator=(const TExerciseCommonEdit&) = delete;

    QRectF Region;
    TColor NormalColor { 0x02945000 };
    TColor AnswerColor { 0x028000A6 };
    TColor WrongColor { 0x020000D0 };
    int Tag { 0 };
    // Hidden widgets take no presses.
    bool Visible { true };
    TTextAlign Alignment { TTextAlign::Leading };
    // The box over the widget while it is edited; not owned.
    QPointer<QWidget> Control;
    TExerciseEditNotify OnClick;
    TExerciseEditNotify OnRepaint;

    std::uint8_t Style() const { return FStyle; }
    TExerciseStatus Status() const { return FStatus; }
    // Alternatives are separated by "\".
    QString Answer() const { return FAnswer; }
    TColor Color() const { return FCurrentColor; }
    bool ReadOnly() const { return FReadOnly; }
    // 1 while the widget counts in the mark, 0 once its answer was shown.
    std::uint8_t Mark() const { return FMark; }
    bool RequireControl() const { return FRequireControl; }
    bool UseFormatText() const { return FUseFormatText; }
    void SetUseFormatText(bool Value) { FUseFormatText = Value; }
    QString Text() const { return FCurrentText; }
    void SetText(const QString& Value) { DoSetText(Value); }
    // The width of the text last drawn.
    float TextWidth() const { return FTextWidth; }

    virtual void ContentChanged();
    virtual void SetStyle(std::uint8_t Value);
    // exNormal: normal colour, editable; exAnswered: answer colour, read-only; exWrong: wrong
    // colour.
    virtual void SetStatus(TExerciseStatus Value);
    virtual void SetAnswer(const QString& Value);
    // A new text goes on to an open edit box.
    virtual void DoSetText(const QString& Value);
    virtual void SetReadOnly(bool Value);
    virtual void SetColor(TColor Value);
    // Shows the first alternative and stops counting the widget.
    virtual void DoAnswer();
    // True when the text matches an alternative; the widget is read-only afterwards.
    virtual bool Check();
    virtual void Reset();
    virtual void DrawContent(TDibCanvas& Canvas, const QPointF& AOrigin);
    // Content coordinates; true when the widget takes the press.
    virtual bool MouseDown(TShiftState Shift, float X, float Y);
    virtual bool MouseMove(TShiftState Shift, float X, float Y);
    virtual bool MouseUp(TShiftState Shift, float X, float Y);
    // The box is going: its text becomes the widget's.
    virtual void ControlDestroying(IDibCanvasControl* AControl);
    // The text does not fit, so even a read-only widget opens a box to scroll through it.
    virtual bool NeedScrolling() const;

    // Takes the text back from the open edit box; the box stays.
    void DestroyControl();
    void Repaint();
    void PushTextToControl();

protected:
    bool HitsRegion(float X, float Y) const;

    TExerciseStatus FStatus { TExerciseStatus::exNormal };
    std::uint8_t FStyle { ExerciseStyleEdit };
    bool FReadOnly { false };
    QString FCurrentText;
    QString FAnswer;
    std::uint8_t FMark { 1 };
    TColor FCurrentColor { 0x02945000 };
    bool FRequireControl { true };
    float FTextWidth { 0 };
    bool FUseFormatText { false };
};

// Style 1: a single-line gap, optionally dotted or one character.
class TExerciseEdit : public TExerciseCommonEdit {
public:
    explicit TExerciseEdit(const QRectF& ARegion);

    bool DrawDots { false };
    TColor DotColor { 12486196 };
    bool OneChar { false };

    void DrawContent(TDibCanvas& Canvas, const QPointF& AOrigin) override;
    bool NeedScrolling() const override;
};

// Style 2: a word-wrapped text.
class TExerciseMultilineEdit : public TExerciseCommonEdit {
public:
    explicit TExerciseMultilineEdit(const QRectF& ARegion);

    // 0: the font's own line height.
    int LineHeightPts { 0 };

    void DrawContent(TDibCanvas& Canvas, const QPointF& AOrigin) override;
};

// Style 3: a tick; its answer is the tick value as a number, and option ticks of one GroupID
// form a radio group.
class TExerciseCheck : public TExerciseCommonEdit {
public:
    explicit TExerciseCheck(const QRectF& ARegion);

    // 0 empty, 1 first mark, 2 second mark.
    std::uint8_t CheckValue() const { return FCheck; }
    void SetCheckValue(std::uint8_t Value) { FCheck = Value; }
    TExerciseCheckMode Mode { TExerciseCheckMode::cmNormal };
    int GroupID { 0 };
    // Images 0 empty, 1 first mark, 2 second mark, 3 the wrong mark (2 in option mode); lent.
    QPointer<TDEXImage> CheckBitmap;
    // The correction box of this tick, shown while the value is 2; a widget of the same list.
    TExerciseEdit* RepairBox { nullptr };

    void DoAnswer() override;
    bool Check() override;
    void Reset() override;
    void DrawContent(TDibCanvas& Canvas, const QPointF& AOrigin) override;
    bool MouseDown(TShiftState Shift, float X, float Y) override;

private:
    void SelectOption();
    void UpdateRepairBox();

    std::uint8_t FCheck { 0 };
};

// Style 5: a choice among items, its answer the item marked with a leading "`".
class TExerciseList : public TExerciseCommonEdit {
public:
    explicit TExerciseList(const QRectF& ARegion);

    QStringList& Items() { return FItems; }
    const QStringList& Items() const { return FItems; }
    // Adds the "\"-separated pieces as items; the first marked one is the answer.
    void SetItemText(const QString& Value);

    void DoAnswer() override;
    // Exact, letter case included.
    bool Check() override;
    void DrawContent(TDibCanvas& Canvas, const QPointF& AOrigin) override;

private:
    QStringList FItems;
};

// The widgets of one exercise, owned; which one is edited, and the radio groups of ticks.
class TExerciseEditList {
public:
    TExerciseEditList() = default;
    ~TExerciseEditList();
    TExerciseEditList(const TExerciseEditList&) = delete;
    TExerciseEditList& operator=(const TExerciseEditList&) = delete;

    int Count() const { return int(FList.size()); }
    // Null outside 0 ... Count - 1.
    const TExerciseCommonEdit* GetItems(int Index) const;
    TExerciseCommonEdit* GetItems(int Index);
    // The list owns the widget from now on; returns it.
    TExerciseCommonEdit* Add(std::unique_ptr<TExerciseCommonEdit> item);
    template <typename T> T* Add(std::unique_ptr<T> item)
    {
        T* p = item.get();
        Add(std::unique_ptr<TExerciseCommonEdit>(std::move(item)));
        return p;
    }
    // Asks the host to remove every widget's box, then frees the widgets.
    void Clear();

    TExerciseCommonEdit* ActiveItem() const { return FCurrentItem; }
    // The old widget takes its text back and its box goes; the new one gets a box.
    void SetCurrent(TExerciseCommonEdit* Value);
    void DestroyCurrentControl() { SetCurrent(nullptr); }
    void DrawContent(TDibCanvas& Canvas, const QPointF& AOrigin);
    // Content coordinates; true when a widget took the input.
    bool MouseDown(TShiftState Shift, float X, float Y);
    bool MouseMove(TShiftState Shift, float X, float Y);
    bool MouseUp(TShiftState Shift, float X, float Y);
    // Shows the answer of the widget being edited.
    bool DoHint();

    // The host places a box over the widget (by its Style), sets its Control and focuses it.
    TExerciseEditDeleteControlEvent OnCreateControl;
    // The host removes or hides the widget's box; its text was taken back before.
    TExerciseEditDeleteControlEvent OnDeleteControl;
    std::function<void(TExerciseEditList* Sender)> OnRepaint;

private:
    void ItemClicked(TExerciseCommonEdit* Sender);
    void DeleteControlOf(TExerciseCommonEdit* item);

    std::vector<std::unique_ptr<TExerciseCommonEdit>> FList;
    TExerciseCommonEdit* FMouseDownItem { nullptr };
    TExerciseCommonEdit* FCurrentItem { nullptr };
    bool FMouseDowned { false };
};
