#pragma once
// The panel in which the learner answers one question of a questioner: the question (with its
// picture), a multi-line answer box, OK (store the answer and hide) and Cancel (only hide).

#include "controls/ExerciseModel.h"
#include "platform/ui/Control.h"

#include <QFont>

class QLabel;
class TDexButton;
class TExerQuestionItem;
class TFxLabel;
class TMultilineDibEdit;

class TExerciseAnswer : public TControl {
public:
    explicit TExerciseAnswer(QWidget* AOwner = nullptr);

    void SetFont(const QFont& Value, bool AUseDibFont);
    void SetTextColor(TColor Value);
    TExerQuestionItem* Question() const { return FQues; }
    void SetQuestion(TExerQuestionItem* Value);
    void OK();
    void Cancel();

    TMultilineDibEdit* AnswerBox() const { return edAnswer; }
    TFxLabel* QuestionLabel() const { return lbQuestion; }
    TDexButton* OKButton() const { return cmdOK; }
    TDexButton* CancelButton() const { return cmdCancel; }
    // The left column's width, 0 while it is hidden.
    int PictureColumnWidth() const;

protected:
    void Resize() override;
    void Paint(QPainter& painter) override;

private:
    void Arrange();

    TExerQuestionItem* FQues { nullptr };
    QLabel* FImage { nullptr };
    TFxLabel* lbQuesTitle { nullptr };
    TFxLabel* lbAnsTitle { nullptr };
    TFxLabel* lbQuestion { nullptr };
    TMultilineDibEdit* edAnswer { nullptr };
    TDexButton* cmdOK { nullptr };
    TDexButton* cmdCancel { nullptr };
    int FLeftWidth { 0 };
    int FTopHeight { 50 };
};
