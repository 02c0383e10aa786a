#pragma once
// The normal exam run: the questions drawn from a library or read from an exam file, shown in one
// multiple-choice list under the exam's request, with the passage of the questions in view beside
// them (or behind a button when the frame is narrow), a clock against the allowed minutes, and
// DONE, ANSWER and Redo.
//
//   creating --CreateFromOptions: BuildFromLibrary / BuildFromFile, StartRun--> running
//   running --Timer1Timer (5 minutes left)--> blinking (Timer2 swaps the clock's frames)
//   running, blinking --cmdDoneClick, Timer1Timer at 0 (Finish)--> finished
//   finished --cmdAnswerClick--> answers shown
//   any --cmdRedoClick--> released, OnNewQA

#include "modules/exams/ExamFile.h"
#include "modules/exams/QAItem.h"
#include "modules/exams/QARun.h"
#include "platform/ui/Timer.h"

#include <QString>

#include <memory>
#include <vector>

class QPainter;
class TAdvPanel;
class TControl;
class TDEXImage;
class TDexButton;
class TDexPicture;
class TDibObject;
class TDocumentView;
class TFloatAnimation;
class TFxLabel;
class TODFObj;
class TProgressBar;
class TQATurnedPicture;
class TQAExerciseControl;
class TQAPassageView;
class TQARunPane;
struct TQABuiltExam;

class TKyQANormalFrm : public TKyQARunFrm {
public:
    TKyQANormalFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TKyQANormalFrm() override;

    void CreateFromOptions(const TQAOptions& AOptions) override;

    void SetStandardLibrary(int ALevel);
    void SetUserLibrary(const QString& AFileName);
    void SetTimeToDo(int AMinutes);
    void BuildFromLibrary(int ATotal);
    void BuildFromFile(const QString& AFileName);
    void StartRun();

    // Handlers, public so that the tests can reach each transition.
    void QAExercisesTopChange();
    void cmdPassageClick();
    void cmdClosePassageClick();
    void Timer1Timer();
    void Timer2Timer();
    void cmdDoneClick();
    void cmdAnswerClick();
    void cmdRedoClick();
    // A text click in a passage: a selection of 1 to 30 characters is looked up.
    void PassageTextClick(TDocumentView& ADoc);
    // Ctrl, Command or the right button, or a long press: the word under the point is spoken.
    void PassageSpeak(TDocumentView& ADoc, const QPointF& APoint);

    // The run's state and parts, for the tests.
    const std::vector<std::unique_ptr<TKyQAItem>>& QAItems() const { return FQAItems; }
    int Total() const { return FTotal; }
    bool QAFromFile() const { return FQAFromFile; }
    bool PassageExists() const { return FPassageExists; }
    bool PassageCanShow() const { return FPassageCanShow; }
    int PassageIndex() const { return FPassageIndex; }
    int DoingTime() const { return FDoingTime; }
    int RemainTime() const { return FRemainTime; }
    int ColumnWidth() const { return FColumnWidth; }
    float HandAngle() const;
    int ClockFrame() const;
    const TTimer& Timer1() const { return FTimer1; }
    const TTimer& Timer2() const { return FTimer2; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void BuildTop();
    void BuildPassage();
    void BuildCovers();
    void TakeExam(const TQABuiltExam& AExam);
    // A question whose request differs from the one before it opens with that request.
    void ShowGroupRequests();
    void ShowTotal();
    void LayoutFrame();
    void UpdatePassage();
    void SizePassageContent();
    void LoadPassage(const TKyQAItem& AItem);
    void Finish();
    void ltRightPainting(QPainter& ACanvas);

    std::unique_ptr<TDibObject> FBackground;
    std::unique_ptr<TDibObject> FGutter;
    std::unique_ptr<TDibObject> FPen;
    std::vector<std::unique_ptr<TKyQAItem>> FQAItems;
    std::unique_ptr<TQAItemList> FQAFileItems;
    std::unique_ptr<TODFObj> Data;
    TDEXImage* dexClock { nullptr };
    TDEXImage* dexTicks { nullptr };
    TDEXImage* dexGlyphs[5] {};
    TFloatAnimation* aniResult { nullptr };
    TAdvPanel* panTop { nullptr };
    TTimer FTimer1;
    TTimer FTimer2;
    QString FLibrary;
    bool FQAFromFile { false };
    bool FPassageExists { false };
    bool FPassageCanShow { true };
    bool FTopChangeConnected { false };
    bool FFinished { false };
    int FPassageIndex { 0 };
    int FTotal { 0 };
    int FColumnWidth { 0 };
    std::uint16_t FDoingTime { 0 };
    std::uint16_t FRemainTime { 0 };
    // TClock's milliseconds when the run started: the minutes count on the monotonic clock, so
    // midnight and clock changes do not disturb them.
    qint64 StartTime { 0 };

    TQAExerciseControl* QAExercises { nullptr };
    TFxLabel* lbLevel { nullptr };
    TFxLabel* lbTotal { nullptr };
    TFxLabel* lbTime { nullptr };
    TFxLabel* lbResult { nullptr };
    TFxLabel* lbPassageTitle { nullptr };
    TFxLabel* lbFullTitle { nullptr };
    TDexButton* cmdRedo { nullptr };
    TDexButton* cmdDone { nullptr };
    TDexButton* cmdAnswer { nullptr };
    TDexButton* cmdPassage { nullptr };
    TDexButton* cmdClosePassage { nullptr };
    TDocumentView* docRequest { nullptr };
    TQAPassageView* docPassage { nullptr };
    TQAPassageView* docFullPassage { nullptr };
    QWidget* ltQA { nullptr };
    QWidget* ltRequest { nullptr };
    QWidget* ltButtons { nullptr };
    QWidget* ltPassage { nullptr };
    QWidget* ltPassageContent { nullptr };
    TControl* ltRight { nullptr };
    TQARunPane* ltCreating { nullptr };
    TQARunPane* ltFullPassage { nullptr };
    TProgressBar* progressBarMaking { nullptr };
    TDexPicture* Clock { nullptr };
    TQATurnedPicture* ClockHand { nullptr };
};
