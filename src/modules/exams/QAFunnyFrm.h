#pragma once
// The game-style exam run: one question at a time on a sheet of paper. The question fades in, its
// answers fly up one after another with a pop, the user clicks one, the battery's lid opens, a
// green (right) or red (wrong) block drops in and the lid closes; the battery fills green from the
// bottom and red from the top. No time limit; only questions that stand alone are used.
//
//   creating --StartRun: ShowQuestion(0), or Finish when there is none--> question fading in
//   fading in --aniQuestionFinish--> answers flying in (clicks off)
//   flying in --aniAnswerFinish of the last--> waiting for a click
//   waiting --ckAnswerClick--> lid opening --aniLidFinish--> block falling
//   falling --aniBlockFinish--> lid closing --aniLidFinish--> next question, or Finish
//   any --cmdRedoClick--> released, OnNewQA

#include "modules/exams/ExamFile.h"
#include "modules/exams/QARun.h"

#include <QString>

#include <array>
#include <memory>

class QGraphicsOpacityEffect;
class QPainter;
class QScrollArea;
class TAdvPanel;
class TBassSoundPlayer;
class TDEXImage;
class TDFCheckbox;
class TDexButton;
class TDexPicture;
class TDexSwitch;
class TDibObject;
class TFloatAnimation;
class TFxLabel;
class TODFObj;
class TProgressBar;
class TQAExerciseControl;
class TQARunPane;
class TQATurnedPicture;

inline constexpr int QAFunnyAnswerBoxes = 6;

class TKyQAFunnyFrm : public TKyQARunFrm {
public:
    TKyQAFunnyFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TKyQAFunnyFrm() override;

    void CreateFromOptions(const TQAOptions& AOptions) override;

    void SetStandardLibrary(int ALevel);
    void SetUserLibrary(const QString& AFileName);
    void BuildFromLibrary(int ATotal);
    void BuildFromFile(const QString& AFileName);
    void StartRun();
    void ShowQuestion(int Index);

    // Handlers, public so that the tests can reach each transition.
    void aniQuestionFinish();
    void aniAnswerFinish();
    void ckAnswerClick(int ATag);
    void aniLidFinish();
    void aniBlockFinish();
    void cmdRedoClick();

    // The run's state and parts, for the tests.
    int Total() const { return FTotal; }
    int Mark() const { return FMark; }
    int WrongCount() const { return FWrongCount; }
    int Current() const { return CurrentIndex; }
    int AnswerCount() const { return FAnswerCount; }
    bool QAFromFile() const { return FQAFromFile; }
    bool Finished() const { return FFinished; }
    // The 1-based answer of the question that box i shows.
    int AnswerTag(int i) const { return FAnswerTags[std::size_t(i)]; }
    std::array<TDFCheckbox*, QAFunnyAnswerBoxes> AnswerLabels {};
    std::array<TFloatAnimation*, QAFunnyAnswerBoxes> AnswerAnis {};
    std::array<TBassSoundPlayer*, QAFunnyAnswerBoxes> PopSounds {};
    TBassSoundPlayer* soundCorrect { nullptr };
    TBassSoundPlayer* soundWrong { nullptr };

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void BuildResult();
    void BuildMain();
    void TakeContent(const QString& AContent, int ATotal);
    void UpdateBattery();
    void Finish();
    void LayoutFrame();
    void ContainerResize();
    void PlaySound(TBassSoundPlayer* APlayer);
    void EnableAnswers(bool AEnable);
    void RunLid(bool AOpen);

    std::unique_ptr<TDibObject> FBackground;
    std::unique_ptr<TDibObject> FPaper;
    std::unique_ptr<TDibObject> FGreen;
    std::unique_ptr<TDibObject> FRed;
    std::unique_ptr<TDibObject> FBattery;
    std::unique_ptr<TQAItemList> QAFileItems;
    std::unique_ptr<TODFObj> Data;
    TDEXImage* dexRight { nullptr };
    TDEXImage* dexWrong { nullptr };
    TDEXImage* dexBlock { nullptr };
    TDEXImage* dexNumber { nullptr };
    TDEXImage* dexDecoration { nullptr };
    TDexPicture* picDecoration { nullptr };
    TAdvPanel* panTop { nullptr };
    TAdvPanel* panResult { nullptr };
    QWidget* FContent { nullptr };
    QGraphicsOpacityEffect* FQuestionOpacity { nullptr };
    QGraphicsOpacityEffect* FFinishOpacity { nullptr };
    QString FLibrary;
    bool FQAFromFile { false };
    bool FFinished { false };
    bool FLidOpening { false };
    bool FAccepting { false };
    int FMark { 0 };
    int FWrongCount { 0 };
    int FTotal { 0 };
    int FAnswerCount { 0 };
    int AnswerShowIndex { 0 };
    int CurrentIndex { 0 };
    std::array<int, QAFunnyAnswerBoxes> FAnswerTags {};
    std::array<float, QAFunnyAnswerBoxes> FAnswerY {};
    // TClock's milliseconds when the run started.
    qint64 StartingTime { 0 };

    TQAExerciseControl* QAExercises { nullptr };
    TFxLabel* lbLevel { nullptr };
    TFxLabel* lbTotal { nullptr };
    TFxLabel* lbQuestion { nullptr };
    TFxLabel* lbNumber { nullptr };
    TFxLabel* lbMark { nullptr };
    TFxLabel* lbFinishInfo { nullptr };
    TFxLabel* lbFinishResult { nullptr };
    TDexButton* cmdRedo { nullptr };
    TDexSwitch* swSound { nullptr };
    TDexPicture* picBlock { nullptr };
    TDexPicture* picNumber { nullptr };
    TQATurnedPicture* picLid { nullptr };
    TQARunPane* panBattery { nullptr };
    TQARunPane* panGreen { nullptr };
    TQARunPane* panRed { nullptr };
    TQARunPane* ltMain { nullptr };
    TQARunPane* ltPaper { nullptr };
    TQARunPane* ltCreating { nullptr };
    QWidget* ltFinish { nullptr };
    QScrollArea* Container { nullptr };
    TProgressBar* progressBarMaking { nullptr };
    TFloatAnimation* aniQuestion { nullptr };
    TFloatAnimation* aniLid { nullptr };
    TFloatAnimation* aniBlock { nullptr };
    TFloatAnimation* aniFinish { nullptr };
};
