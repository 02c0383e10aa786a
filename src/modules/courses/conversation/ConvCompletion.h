#pragma once
// The third page of the advanced conversations: ten free-writing exercises a chapter, lettered
// A to J, whose answers go into the learner's own table and come back into the blanks whenever
// the exercise is opened again. The answer on view is stored when another letter or chapter is
// chosen and when the page goes.

#include <QWidget>

#include <functional>
#include <vector>

class TScreenContext;
class QLabel;
class TDEXImage;
class TDexButton;
class TDocumentView;
class TExerciseFilling;
class TODFObj;

class TKyConvCompleteFrm : public QWidget {
public:
    TKyConvCompleteFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TKyConvCompleteFrm() override;

    // The chapter table component (closed) and the chapter's record.
    void LoadChapter(TODFObj* AChapters, int AtRecord);
    // Exercise letter AIndex (0 is A) of the chapter on view.
    void ChooseExercise(int AIndex);
    void FrameResize();

    int CompleteIndex() const { return FCompleteIndex; }
    int CompleteRecno() const { return FCompleteRecno; }
    const std::vector<TDexButton*>& CompleteButtons() const { return FCompleteButtons; }

    TODFObj* odfComplete { nullptr };
    TODFObj* odfUser { nullptr };
    // Where the page's error messages go; by default the main window's message box.
    std::function<void(const QString& AMessage)> OnMessage;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void EnsureUserTable();
    void SaveAnswer(int N);
    void Message(const QString& AText);
    void FreeButtons();

    std::vector<TDexButton*> FCompleteButtons;
    int FCompleteIndex { 0 };
    int FCompleteRecno { 0 };
    TScreenContext& FContext;

    TDocumentView* docRequest { nullptr };
    QWidget* panBottom { nullptr };
    QLabel* lbNote { nullptr };
    QWidget* layoutMain { nullptr };
    QWidget* layoutButtons { nullptr };
    TExerciseFilling* Filler { nullptr };
    TDEXImage* dexButton { nullptr };
};
