#pragma once
// The dialogue practice page: one speaking dialogue with its title, picture, characters and text,
// played whole or line by line; and the role practice, in which the learner takes a role, speaks
// its lines while the others play, and then hears the conversation with their own voice.
//
// Layouts, each change made by the handler named:
//   text --cmdPracticeClick--> chooser --ChooseRole--> perform/starting
//   perform/starting --cmdStartPracticeClick--> perform/recording --OnFinished--> perform/replay
//   chooser --cmdBack1Click--> text; cmdRedoClick and cmdStopPracticeClick --> chooser
//   anywhere --cmdBack2Click / ClosePractice (also before each load)--> text

#include "foundation/Result.h"
#include "platform/ui/Control.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class TScreenContext;
class TRolePractice;
class QIODevice;
class QLabel;
class TBassSoundPlayer;
class TDEXImage;
class TDFCheckbox;
class TDexButton;
class TDexPicture;
class TDexSwitch;
class TDialogSoundItem;
class TDialogSounds;
class TDibObject;
class TDocumentView;
class TFxLabel;
class TODFObj;
class TOrvImageViewControl;
class TProgressBar;
struct TDialogSoundInfo;
class TKySpeakPracticeFrm;

// The level meter of a role practice: the empty picture at half its pixel size and over it the
// lit one from the bottom up to the peak (0 ... 1).
void PaintLevelMeter(QPainter& ACanvas, const QImage& AEmpty, const QImage& ALit, double APeak);

// A role button of the chooser: the role's character picture, painted by the page.
class TSpeakRoleButton : public TControl {
public:
    TSpeakRoleButton(TKySpeakPracticeFrm* APage, QWidget* AParent, int ATag);
    const int Tag;

protected:
    void Paint(QPainter& painter) override;

private:
    TKySpeakPracticeFrm* FPage;
};

class TKySpeakPracticeFrm : public QWidget {
public:
    TKySpeakPracticeFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TKySpeakPracticeFrm() override;

    // A speaking dialogue file from the stream's position; false, with only the playback stopped
    // and the practice closed, when the stream holds none.
    [[nodiscard]] Result<void> LoadDataFromStream(QIODevice* AStream);
    // Record N of an open dialogue table.
    void LoadFromDatabase(TODFObj* ATable, int N);
    void ClosePractice();

    QString Title() const { return FTitle; }
    bool ForceStop() const { return FForceStop; }
    TDialogSounds* Dialog { nullptr };

    std::function<void(QObject* Sender)> FOnShowList;

    // Handlers, public so that the tests can reach each step.
    void cmdPlayClick();
    void cmdStopClick();
    void cmdPracticeClick();
    void cmdBack1Click();
    void ChooseRole(int ATag);
    void cmdStartPracticeClick();
    void cmdStopPracticeClick();
    void cmdReplayClick();
    void cmdStopReplayClick();
    void cmdRedoClick();
    void cmdBack2Click();
    void DocHyperLink(int AData);

    TBassSoundPlayer* NotifyRepeat { nullptr };

    // Painting of the owner-drawn parts.
    void PaintRoleButton(TSpeakRoleButton& AButton, QPainter& ACanvas);
    void PaintCallout(QPainter& ACanvas);
    void PaintMeter(QPainter& ACanvas);
    const QImage& MeterEmpty() const { return FMeterEmpty; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadImages();
    void BindDialog();
    void ShowRoles();
    void AddSegmentLinks();
    void SetCharacterOpacity(float AOpacity);
    void SetCharacterLabelOpacity(float AOpacity);
    void ClearHighlight();
    void ArrangeLayouts();
    void DocMouseDown(Qt::MouseButton AButton, bool ACtrl, float X, float Y);
    void DocTextClick();
    void DialogNotify(const TDialogSoundInfo& AInfo);
    void DialogStop();
    void DialogShowText(TDialogSoundItem* AItem);
    void DialogCharacterEvent(int AID);
    void NotifyRepeatStopped();
    void SetLineText(int AStart, int ALen, bool AShowText);

    QString FTitle;
    std::unique_ptr<TRolePractice> FRole;
    std::unique_ptr<TDibObject> FCalloutDib;
    QImage FMeterEmpty;
    QImage FMeterColor;
    bool FForceStop { false };
    // The notification sound before a repeat is under way.
    bool FRepeatPending { false };
    TScreenContext& FContext;

    // The parts.
    QWidget* layoutTop { nullptr };
    QWidget* panTitle { nullptr };
    TDexButton* cmdShowList { nullptr };
    TFxLabel* lbTitle { nullptr };
    QWidget* panDark { nullptr };
    QWidget* panPicture { nullptr };
    TOrvImageViewControl* Picture { nullptr };
    TDexPicture* Char1 { nullptr };
    TDexPicture* Char2 { nullptr };
    TDexPicture* Char3 { nullptr };
    TFxLabel* lbChar1 { nullptr };
    TFxLabel* lbChar2 { nullptr };
    TFxLabel* lbChar3 { nullptr };
    TDexButton* cmdPlay { nullptr };
    TDexButton* cmdStop { nullptr };
    TDFCheckbox* ckRepeat { nullptr };
    QWidget* AdvPanel1 { nullptr };
    QWidget* layoutText { nullptr };
    TDocumentView* Doc { nullptr };
    TDexButton* cmdPractice { nullptr };
    QLabel* lbSoundNormal { nullptr };
    QLabel* lbNoRecord { nullptr };
    QWidget* layoutChooser { nullptr };
    TDexButton* cmdBack1 { nullptr };
    QLabel* lbChoose { nullptr };
    TSpeakRoleButton* Person1 { nullptr };
    TSpeakRoleButton* Person2 { nullptr };
    TSpeakRoleButton* Person3 { nullptr };
    TFxLabel* lbPerson1 { nullptr };
    TFxLabel* lbPerson2 { nullptr };
    TFxLabel* lbPerson3 { nullptr };
    QLabel* lbShowText { nullptr };
    TDexSwitch* ckShowText { nullptr };
    QWidget* layoutPerform { nullptr };
    TDexButton* cmdBack2 { nullptr };
    QWidget* panMeter { nullptr };
    QWidget* layoutStarting { nullptr };
    TDexButton* cmdStartPractice { nullptr };
    TFxLabel* lbStartNote { nullptr };
    QLabel* lbMicNote { nullptr };
    QWidget* layoutRecording { nullptr };
    TDexPicture* picCurrentChar { nullptr };
    TFxLabel* lbCurrentChar { nullptr };
    QWidget* panCallout { nullptr };
    QLabel* lbText { nullptr };
    TDexPicture* picState { nullptr };
    QLabel* lbSilent { nullptr };
    QWidget* ltNormalize { nullptr };
    TProgressBar* pbNormalize { nullptr };
    TDexButton* cmdStopPractice { nullptr };
    QWidget* layoutReplay { nullptr };
    TDexButton* cmdReplay { nullptr };
    TDexButton* cmdStopReplay { nullptr };
    TDexButton* cmdRedo { nullptr };
    TDEXImage* dexChars { nullptr };
    TDEXImage* dexRecState { nullptr };
    TDEXImage* dexRepeat { nullptr };
};
