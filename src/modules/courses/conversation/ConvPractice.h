#pragma once
// The role practice of a dialogue of the advanced conversations: the learner takes a role, the
// others play from the recording and the learner's turns are recorded, with a level meter, the
// turn's text (or dots), the speaker's picture, a warning when nothing is heard, and at the end
// a replay with the learner's voice. The dialogue's sounds and text are lent by the dialogues
// page; this page only reacts to the sounds' events.
//
//   chooser --ChooseRole--> perform/starting (microphone test) --cmdStartPracticeClick-->
//   perform/recording --OnNormalize--> normalising --OnFinished--> perform/replay; cmdRedoClick, cmdStopPracticeClick --> chooser
//   anywhere --cmdBackClick / ClosePractice--> hidden

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class TScreenContext;
class QLabel;
class TDEXImage;
class TDexButton;
class TDexPicture;
class TDexSwitch;
class TDialogSoundItem;
class TDialogSounds;
class TDibObject;
class TDocumentView;
class TFxLabel;
class TProgressBar;
class TRolePractice;
class TKyConvPracticeFrm;

// A role button: the role's character picture, painted by the page.
class TConvRoleButton : public QWidget {
public:
    TConvRoleButton(TKyConvPracticeFrm* APage, QWidget* AParent);
    int Tag { 0 };
    QString Caption;
    bool Pressed() const { return FPressed; }
    bool Hot() const { return FHot; }
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    TKyConvPracticeFrm* FPage;
    bool FPressed { false };
    bool FHot { false };
};

class TKyConvPracticeFrm : public QWidget {
public:
    TKyConvPracticeFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TKyConvPracticeFrm() override;

    void SetChars(TDEXImage* AChars);
    // A new practice of the dialogue whose button caption is AName.
    void PreparePractice(const QString& AName);
    // Stops testing and practising and hides the page; ANotify raises OnClosed.
    void ClosePractice(bool ANotify);

    // Borrowed from the dialogues page.
    TDialogSounds* Dialog { nullptr };
    TDocumentView* Document { nullptr };
    std::function<void(QObject* Sender)> OnClosed;

    // Handlers, public so that the tests reach each step.
    void ChooseRole(TConvRoleButton* AButton);
    void cmdStartPracticeClick();
    void cmdStopPracticeClick();
    void cmdReplayClick();
    void cmdStopReplayClick();
    void cmdRedoClick();
    void cmdBackClick();
    void DialogShowText(TDialogSoundItem* AItem);
    void DialogCharacterEvent(int AID);
    void DialogFinished();
    void PaintRoleButton(TConvRoleButton& AButton, QPainter& APainter);
    void PaintCallout(QPainter& APainter);
    void PaintMeter(QPainter& APainter);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BindDialog();
    void SetLineText(int AStart, int ALen, bool AShow);
    void Arrange();

    std::unique_ptr<TRolePractice> FRole;
    std::unique_ptr<TDibObject> FCalloutDib;
    QImage FMeterEmpty;
    QImage FMeterColor;
    TScreenContext& FContext;

    TDEXImage* dexChars { nullptr };
    QWidget* panTitle { nullptr };
    TDexButton* cmdBack { nullptr };
    TFxLabel* lbTitle { nullptr };
    TFxLabel* lbChosen { nullptr };
    QWidget* layoutChooser { nullptr };
    QLabel* lbChoose { nullptr };
    TConvRoleButton* Person1 { nullptr };
    TConvRoleButton* Person2 { nullptr };
    TConvRoleButton* Person3 { nullptr };
    TFxLabel* lbShowText { nullptr };
    TDexSwitch* ckShowText { nullptr };
    QWidget* layoutPerform { nullptr };
    QWidget* layoutRecording { nullptr };
    QWidget* panCallout { nullptr };
    QLabel* lbText { nullptr };
    TDexPicture* picState { nullptr };
    QLabel* lbSilent { nullptr };
    TDexPicture* picCurrentChar { nullptr };
    TDexButton* cmdStopPractice { nullptr };
    TFxLabel* lbCurrentChar { nullptr };
    QWidget* layoutStarting { nullptr };
    TDexButton* cmdStartPractice { nullptr };
    TFxLabel* lbStartNote { nullptr };
    QLabel* lbMicNote { nullptr };
    QWidget* layoutReplay { nullptr };
    TDexButton* cmdReplay { nullptr };
    TDexButton* cmdStopReplay { nullptr };
    TDexButton* cmdRedo { nullptr };
    QWidget* panMeter { nullptr };
    // Shown while the recordings are made louder after the last turn.
    QWidget* ltNormalize { nullptr };
    TProgressBar* pbNormalize { nullptr };
    TDEXImage* dexRecState { nullptr };
};
