#pragma once
// The multiple-choice exercise: a scrolling list of numbered questions, each with its answers and
// a tick box left of every answer. The learner ticks one answer a question; marking counts the
// questions whose ticked answer is the right one. The exam screens keep a whole test run in one
// such control and read its questions back.
//
// The questions travel as the Q&A content text: fields each ended by "\", in threes: the question,
// the 1-based number of the right answer, the answers one a line. A part after the last "\" is
// ignored.

#include "controls/DEXImage.h"
#include "controls/ExerciseControl.h"
#include "controls/ExerciseModel.h"
#include "exercises/ExerciseKinds.h"
#include "platform/ui/Timer.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TQAExerciseModel;

class TQAAnswerItem {
public:
    explicit TQAAnswerItem(const QString& AText)
        : Content(AText)
    {
    }

    QString Content;
    // The measured width of the text, set by the layout.
    float Width { 0 };
    // The height the text took when drawn; centres the tick box.
    float TextHeight { 0 };
    // Content coordinates, set by the layout.
    QRectF Region;
    // The tick box's hit rectangle, set when the question is drawn (the whole Region without
    // tick-box images).
    QRectF CheckRegion;
};

class TQAQuestionItem {
public:
    explicit TQAQuestionItem(TQAExerciseModel* AParent);
    TQAQuestionItem(const TQAQuestionItem&) = delete;
    TQAQuestionItem& operator=(const TQAQuestionItem&) = delete;

    // Leading and trailing line breaks go.
    void SetQuestion(const QString& AQues);
    // Replaces the answers by the non-empty lines of ABuf; Correct := AAns.
    void SetAnswers(const QString& ABuf, std::uint16_t AAns);
    void AddAnswerItem(const QString& AAns);
    // A copy; its devicePixelRatio is its scale.
    void AddPicture(const QImage& APic);
    const QImage& Picture() const { return FPic; }
    // Lays the question out with its top at Y; returns its height.
    float CalcRect(TDibCanvas& ACanvas, float Y, int AIndent, int AWidth);
    // Paints the question's picture (text, answers, number, separator); ARender draws into it.
    // The model renders a question when it first comes into view after a layout.
    void Render(TDibCanvas& ACanvas, TDibCanvas& ARender, int AIndent);
    // The picture and the tick boxes on the model's surface.
    void Draw(TDibCanvas& ACanvas, int AIndent);
    // Content coordinates: ticks the answer whose box holds the point; Rt is the part to redraw.
    bool MouseDown(float X, float Y, QRectF& Rt);
    // CurrentSelect + 1 = Correct; IsWrong becomes the opposite.
    bool IsCorrect();
    void Hint();
    const QImage* CacheBitmap() const { return FCacheBm.isNull() ? nullptr : &FCacheBm; }
    bool Hinted() const { return FHinted; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value) { FSelected = Value; }

    QString Question;
    std::vector<std::unique_ptr<TQAAnswerItem>> Answers;
    // 1-based; 0 is none.
    std::uint16_t Correct { 0 };
    // 0-based, -1 for none.
    int CurrentSelect { -1 };
    QRectF Region;
    bool IsWrong { false };
    // The learner's pick that marking found wrong, still signed so once the right answer shows;
    // -1 for none.
    int WrongSelect { -1 };
    // The number shown in front of the question.
    int ItemIndex { 0 };
    TQAExerciseModel* Parent { nullptr };

private:
    friend class TQAExerciseModel;
    // The least row advance of the answers.
    int FHeight { 16 };
    bool FHinted { false };
    QImage FPic;
    bool FSelected { false };
    QImage FCacheBm;
};

class TQAExerciseModel : public TExerciseModel {
public:
    explicit TQAExerciseModel(const QRectF& ARegion);
    ~TQAExerciseModel() override;

    // Parses a Q&A content text into new questions; esDoing, nothing ticked.
    void SetDataText(const QString& AText);
    // A question with answers from the lines of AAns; laid out when updates are on.
    TQAQuestionItem* AddItem(const QString& AQues, const QString& AAns, std::uint16_t Checked);
    const TQAQuestionItem* GetItem(int Index) const;
    TQAQuestionItem* GetItem(int Index);
    int Count() const { return int(FData.size()); }
    // The exam screens' read-back: empty texts and 0 for an index outside the questions or answers.
    QString QuestionText(int Index) const;
    int AnswerCount(int Index) const;
    QString AnswerText(int Index, int AIndex) const;
    int CorrectAnswer(int Index) const;
    // The questions under the top and the bottom of the view; -1 where there is none.
    void GetItemsInView(int& idxTop, int& idxBottom) const;
    // View coordinates; true when an answer was ticked.
    bool MouseDown(float X, float Y, TShiftState Shift);
    void ChangeOrigin(int Delta);
    // Runs a pending layout at once, for hosts that read the geometry before it fires.
    void LayoutNow();
    bool LayoutPending() const { return FWaitUpdate.Enabled(); }

    bool AutoColumns() const { return FAutoColumns; }
    void SetAutoColumns(bool Value) { FAutoColumns = Value; }
    // Images 0 an empty box, 1 ticked, 2 ticked and wrong; lent.
    TDEXImage* CheckBitmap() const { return FCheckBitmap; }
    void SetCheckBitmap(TDEXImage* Value);
    int Indent() const { return FIndent; }
    void SetIndent(int Value);
    bool UseFormatText() const { return FUseFormatText; }
    void SetUseFormatText(bool Value);
    int NumberWidth() const { return FNumWidth; }
    void SetNumberWidth(int Value);
    TColor NumberColor() const { return FNumberColor; }
    void SetNumberColor(TColor Value);
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value);
    int StartNumber() const { return FStartNumber; }
    void SetStartNumber(int Value);
    bool AlwaysShowNumber() const { return FAlwaysShowNumber; }
    void SetAlwaysShowNumber(bool Value);
    float LineHeight() const { return FLineHeight; }
    int CurrentItem() const { return FCurrentItem; }
    bool HasChoosen() const { return FHasChoosen; }

    // Fired when the scroll position changed.
    TNotifyEvent OnTopChange;
    TExerciseMeasureItem OnMeasureItem;
    TExerciseDrawItem OnDrawItem;

    void SetOrigin(const QPointF& Value) override;
    void FontChanged() override;
    void UpdateScrollbar() override;
    void DrawControl(TDibCanvas& ACanvas) override;
    void RequestChanged() override;
    int GetExerciseHeight() const override { return FMaxHeight; }
    int GetExerciseWidth() const override;
    // Repaints at once and lays out 25 ms later, so that a burst of changes costs one layout.
    void UpdateControl() override;
    void Hint() override;
    void ReDo() override;
    float Done() override;
    void Answer() override;
    bool CanDone() const override;

private:
    friend class TQAQuestionItem;
    void DoLayout();
    int CheckWidth() const;
    int CheckHeight() const;
    int ComputeMaxHeight() const;

    TTimer FWaitUpdate;
    // Renders the questions' pictures.
    std::unique_ptr<TDibCanvas> FRender;
    bool FAutoColumns { true };
    TColor FNumberColor { 169532 };
    TColor FLineColor { 9474192 };
    int FStartNumber { 1 };
    float FLineHeight { 16 };
    int FMaxHeight { 0 };
    int FNumWidth { 25 };
    int FIndent { 50 };
    std::vector<std::unique_ptr<TQAQuestionItem>> FData;
    int FCurrentItem { -1 };
    TWatchedImage FCheckBitmap;
    bool FHasChoosen { false };
    bool FUseFormatText { true };
    bool FAlwaysShowNumber { false };
};

class TQAExerciseControl : public TExerciseControl {
public:
    explicit TQAExerciseControl(QWidget* AOwner = nullptr);

    static QSizeF GetDefaultSize() { return QSizeF(400, 300); }
    TQAExerciseModel* QAModel() const { return static_cast<TQAExerciseModel*>(Model()); }

    void SetDataText(const QString& AText) { QAModel()->SetDataText(AText); }
    TQAQuestionItem* AddItem(const QString& AQues, const QString& AAns, std::uint16_t Checked)
    {
        return QAModel()->AddItem(AQues, AAns, Checked);
    }
    const TQAQuestionItem* GetItem(int Index) const { return QAModel()->GetItem(Index); }
    TQAQuestionItem* GetItem(int Index) { return QAModel()->GetItem(Index); }
    void GetItemsInView(int& idxTop, int& idxBottom) const { QAModel()->GetItemsInView(idxTop, idxBottom); }
    int Count() const { return QAModel()->Count(); }
    void Clear() { SetDataText(QString()); }
    // The question's top to the top of the view, as far as the range allows.
    void ScrollToQuestion(int idx);
    // Questions AStart ... AEnd form the selected block.
    void SetSelectRange(int AStart, int AEnd);

    bool AutoColumns() const { return QAModel()->AutoColumns(); }
    void SetAutoColumns(bool Value) { QAModel()->SetAutoColumns(Value); }
    TDEXImage* CheckBitmap() const { return QAModel()->CheckBitmap(); }
    void SetCheckBitmap(TDEXImage* Value) { QAModel()->SetCheckBitmap(Value); }
    int Indent() const { return QAModel()->Indent(); }
    void SetIndent(int Value) { QAModel()->SetIndent(Value); }
    bool UseFormatText() const { return QAModel()->UseFormatText(); }
    void SetUseFormatText(bool Value) { QAModel()->SetUseFormatText(Value); }
    int NumberWidth() const { return QAModel()->NumberWidth(); }
    void SetNumberWidth(int Value) { QAModel()->SetNumberWidth(Value); }
    TColor NumberColor() const { return QAModel()->NumberColor(); }
    void SetNumberColor(TColor Value) { QAModel()->SetNumberColor(Value); }
    TColor LineColor() const { return QAModel()->LineColor(); }
    void SetLineColor(TColor Value) { QAModel()->SetLineColor(Value); }
    int StartNumber() const { return QAModel()->StartNumber(); }
    void SetStartNumber(int Value) { QAModel()->SetStartNumber(Value); }
    bool AlwaysShowNumber() const { return QAModel()->AlwaysShowNumber(); }
    void SetAlwaysShowNumber(bool Value) { QAModel()->SetAlwaysShowNumber(Value); }

    // Handlers get this control as Sender; null lets the model measure and draw by itself again.
    void SetOnMeasureItem(TExerciseMeasureItem Value) { QAModel()->OnMeasureItem = exercises::WithSender(this, std::move(Value)); }
    void SetOnDrawItem(TExerciseDrawItem Value) { QAModel()->OnDrawItem = exercises::WithSender(this, std::move(Value)); }
    TNotifyEvent OnTopChange;

protected:
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    void KeyDown(int& key, QChar& keyChar, TShiftState shift) override;
    void VertScrollChanged(QObject* Sender, int Value) override;
    void OriginChanged(QObject* Sender) override;
};
