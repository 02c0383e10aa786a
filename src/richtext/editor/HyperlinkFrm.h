#pragma once
// The "HYPERLINK" frame on the popup stack, in which the user sets, changes or removes the link of
// the selected text: its target text and its number. Not modal: it answers through its event and
// releases itself when one of its buttons is pressed.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class TAdvPanel;
class TAdvSpinBox;
class TDFLabel;
class TDexButton;
class TDibEdit;
class TFloatAnimation;

// ARemove: REMOVE was pressed (the links of the selection go); else OK (set Text and Data).
using THyperlinkFormEvent = std::function<void(QObject* Sender, bool ARemove)>;

class THyperlinkFrm : public QWidget {
public:
    explicit THyperlinkFrm(QWidget* AOwner = nullptr);
    // Takes the frame off the popup stack.
    ~THyperlinkFrm() override;

    // The link target or command text.
    QString Text() const;
    // The link's number: the field's value truncated to a whole number.
    int Data() const;
    const THyperlinkFormEvent& OnEvent() const { return FEvent; }
    void SetOnEvent(THyperlinkFormEvent Value) { FEvent = std::move(Value); }

    TDFLabel* lbDisplay() const { return FLbDisplay; }
    TDibEdit* edText() const { return FEdText; }
    TAdvSpinBox* edData() const { return FEdData; }
    TDexButton* cmdOK() const { return FCmdOK; }
    TDexButton* cmdCancel() const { return FCmdCancel; }
    TDexButton* cmdRemove() const { return FCmdRemove; }
    // What slides in when the frame is resized.
    QWidget* Layout() const { return FLayout; }
    const TFloatAnimation& Animation() const { return *FAni; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Answer(bool remove);
    void Release();

    TAdvPanel* FBackground { nullptr };
    QWidget* FLayout { nullptr };
    TDFLabel* FLbDisplay { nullptr };
    TDibEdit* FEdText { nullptr };
    TAdvSpinBox* FEdData { nullptr };
    TDexButton* FCmdOK { nullptr };
    TDexButton* FCmdCancel { nullptr };
    TDexButton* FCmdRemove { nullptr };
    std::unique_ptr<TFloatAnimation> FAni;
    // Once a button has answered, the frame only waits to be released.
    bool FReleasing { false };
    THyperlinkFormEvent FEvent;
};

// Pushes a new frame onto the popup stack showing ADisplayText, with ALinkText and ALinkNumber to
// edit; AEvent runs once, for OK or REMOVE, before the frame is released.
void ShowHyperlinkPopup(const QString& ADisplayText, const QString& ALinkText, int ALinkNumber, THyperlinkFormEvent AEvent);
