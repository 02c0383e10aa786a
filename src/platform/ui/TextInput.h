#pragma once
// Text input of the program's own edit boxes: the text service that input methods and the on-screen
// keyboard edit through, the interfaces an edit box implements, and the bridge from Qt's
// input-method protocol (QInputMethodEvent, inputMethodQuery) to them.

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cstdlib>

class QInputMethodEvent;
class QWidget;
class TCaret;

enum class TVirtualKeyboardType {
    Default,
    NumbersAndPunctuation,
    NumberPad,
    PhonePad,
    Alphabet,
    URL,
    NamePhonePad,
    EmailAddress,
    DecimalNumberPad,
};

enum class TReturnKeyType { Default, Done, Go, Next, Search, Send };

// The text-input service of one control: a copy of the control's text with a caret, the marked
// (pre-edit) text of an input-method composition, and a selection. Positions are character
// positions; a caret is (column, line), and the program's boxes keep the whole text on line 0.
class TTextService {
public:
    QString Text() const { return FText; }
    void SetText(const QString& text) { FText = text; }
    QPoint CaretPosition() const { return FCaret; }
    // The column is kept within 0 ... length of the text.
    void SetCaretPosition(const QPoint& caret);

    // The composition in progress, shown at the caret until it is committed.
    QString MarkedText() const { return FMarkedText; }
    void SetMarkedText(const QString& text) { FMarkedText = text; }
    // The text with the marked text inserted at the caret.
    QString CombinedText() const;
    // Position in the combined text where the input method's candidates belong.
    QPoint TargetClausePosition() const { return FTargetClause; }
    void SetTargetClausePosition(const QPoint& p) { FTargetClause = p; }
    bool IsComposing() const { return FComposing; }

    // The characters the control allows, for those who type into the service character by
    // character (the on-screen keyboard); empty allows all.
    QString FilterChar() const { return FFilterChar; }
    void SetFilterChar(const QString& chars) { FFilterChar = chars; }

    // A selection runs from the caret at BeginSelection to the caret at EndSelection.
    void BeginSelection();
    void EndSelection();
    bool HasSelection() const { return FSelectionEnd != FSelectionStart; }
    int SelectionStart() const { return std::min(FSelectionStart, FSelectionEnd); }
    int SelectionLength() const { return std::abs(FSelectionEnd - FSelectionStart); }

private:
    friend bool ApplyInputMethodEvent(QWidget* control, const QInputMethodEvent& event);

    QString FText;
    QString FMarkedText;
    QString FFilterChar;
    QPoint FCaret;
    QPoint FTargetClause;
    int FSelectionStart { 0 };
    int FSelectionEnd { 0 };
    bool FSelecting { false };
    bool FComposing { false };
};

// Selection bounds as (column, line) of its start and end.
struct TSelectionBounds {
    QPoint Start;
    QPoint End;
};

// Implemented by every own edit box. Input methods and the on-screen keyboard change the text of
// GetTextService and then call IMEStateUpdated, from which the box takes the text over.
class ITextInput {
public:
    virtual ~ITextInput() = default;
    virtual TTextService* GetTextService() = 0;
    // Where the input method shows its candidates, in absolute coordinates.
    virtual QPointF GetTargetClausePointF() = 0;
    virtual void StartIMEInput() = 0;
    virtual void EndIMEInput() = 0;
    virtual void IMEStateUpdated() = 0;
    virtual QString GetSelection() = 0;
    virtual QRectF GetSelectionRect() = 0;
    virtual TSelectionBounds GetSelectionBounds() = 0;
    virtual QSizeF GetSelectionPointSize() = 0;
    virtual bool HasText() = 0;
};

// Editing commands of an edit box, for callers that drive it from outside.
class ITextActions {
public:
    virtual ~ITextActions() = default;
    virtual void DeleteSelection() = 0;
    virtual void CopyToClipboard() = 0;
    virtual void CutToClipboard() = 0;
    virtual void PasteFromClipboard() = 0;
    virtual void SelectAll() = 0;
    virtual void SelectWord() = 0;
    virtual void ResetSelection() = 0;
    virtual void GoToTextEnd() = 0;
    virtual void GoToTextBegin() = 0;
    virtual void Replace(int startPos, int length, const QString& str) = 0;
};

// What an edit box asks of a virtual keyboard.
class IVirtualKeyboardControl {
public:
    virtual ~IVirtualKeyboardControl() = default;
    virtual void SetKeyboardType(TVirtualKeyboardType value) = 0;
    virtual TVirtualKeyboardType GetKeyboardType() const = 0;
    virtual void SetReturnKeyType(TReturnKeyType value) = 0;
    virtual TReturnKeyType GetReturnKeyType() const = 0;
    virtual bool IsPassword() const = 0;
};

// A control with a caret of its own.
class ICaret {
public:
    virtual ~ICaret() = default;
    virtual TCaret* GetObject() = 0;
    virtual void ShowCaret() = 0;
    virtual void HideCaret() = 0;
};

// The bridge from Qt's input-method protocol, for a control that implements ITextInput (anything
// else is left alone and gets false). A composition runs StartIMEInput, then the marked text
// follows each pre-edit string with IMEStateUpdated; its commit becomes the marked text for
// EndIMEInput, is then cleared, and IMEStateUpdated follows. A commit outside a composition is
// typed into the service's text at the caret (after the event's replacement range is removed),
// followed by IMEStateUpdated. A control calls this from inputMethodEvent.

// The commit reaches the control whole: its own entry point drops the characters its filter lacks
// and keeps the rest, as for every other road into its text.
bool ApplyInputMethodEvent(QWidget* control, const QInputMethodEvent& event);

// Answers inputMethodQuery for a control that implements ITextInput: the service's text, the
// control's selection, the caret's rectangle (caret, or the control's ICaret when null) and the
// keyboard settings of IVirtualKeyboardControl; an empty QVariant for what it cannot tell.
QVariant TextInputQuery(const QWidget* control, Qt::InputMethodQuery query, const TCaret* caret = nullptr);
