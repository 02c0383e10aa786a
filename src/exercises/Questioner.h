#pragma once
// The questioner: a picture with numbered buttons on it; button "n" opens question n, which the
// learner answers in the answer panel. Marking compares each answer with the question's accepted
// answers through the answer normaliser. The picture may carry every complex item kind too.

#include "exercises/ComplexControl.h"
#include "exercises/PicMatch.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QIODevice;
class TExerciseAnswer;

class TExerQuestionItem {
public:
    void AddAnswer(const QString& p) { Answers.append(p); }
    void AddPicture(QImage APic) { Picture = std::move(APic); }
    // No picture when the file cannot be read.
    void AddPictureFromFile(const QString& AFile);
    std::uint32_t GetDataSize() const;
    void WriteToBuffer(TByteWriter& w) const;
    // One record at the reader's position; a record that overruns the data fails the reader.
    static std::unique_ptr<TExerQuestionItem> ReadFromBuffer(TByteReader& r);
    // CurrentAnswer is one of the accepted answers; an empty one never is.
    bool Check() const;

    int ItemIndex { 0 };
    QString Question;
    QStringList Answers;
    QString CurrentAnswer;
    QImage Picture;
    std::uint32_t QuesSound { 0 };
    std::uint32_t AnsSound { 0 };
};

class TExerQuestionList {
public:
    int Count() const { return int(FList.size()); }
    void Add(std::unique_ptr<TExerQuestionItem> item);
    void Delete(int index);
    void Clear() { FList.clear(); }
    TExerQuestionItem* GetQuestion(int Index) const;
    std::uint32_t GetDataSize() const;
    QByteArray SaveToBuffer() const;
    bool SaveToStream(QIODevice& f) const;
    // Both clear the list first and number the questions 1, 2, ...; a failure (and an empty list)
    // for data that does not hold the records it counts.
    Result<void> LoadFromBuffer(std::span<const std::byte> buf);
    Result<void> LoadFromStream(QIODevice& f);
    bool SaveToFile(const QString& AFile) const;
    Result<void> LoadFromFile(const QString& AFile);

private:
    std::vector<std::unique_ptr<TExerQuestionItem>> FList;
};

using TExerQuestionClick = std::function<void(QObject* Sender, TExerQuestionItem* AQues)>;

class TExerQuestionerModel : public TExerComplexModel {
public:
    explicit TExerQuestionerModel(const QRectF& ARegion);
    ~TExerQuestionerModel() override;

    TExerQuestionList& Questions() { return FQuestions; }
    int QuestionCount() const { return FQuestions.Count(); }
    TExerQuestionItem* GetQuestion(int Index) const { return FQuestions.GetQuestion(Index); }
    TExerPicMatchButton* AddButton(int x, int y, const QString& AText);
    void RemoveButton(TExerPicMatchButton* p) { FButtons.Remove(p); }
    void DeleteButton(int index) { FButtons.Delete(index); }
    TExerPicMatchButton* GetButton(int Index) const { return FButtons.Get(Index); }
    int ButtonCount() const { return FButtons.Count(); }
    TExerPicMatchButton* FindButtonAt(float X, float Y) const { return FButtons.FindAt(X, Y); }
    // Owned; every button shows it.
    TDibObject* QuestionDib() const { return FQuesDib.get(); }
    void SetQuestionDib(std::unique_ptr<TDibObject> Value);
    int QuesDibFrameCount() const;
    void SetQuesDibFrameCount(int Value);
    QByteArray GetQuestionBuffer() const { return FQuestions.SaveToBuffer(); }
    // A failure leaves the list empty and is kept as LastError.
    Result<void> SetQuestionBuffer(std::span<const std::byte> Buf);
    void SetWrongBitmap(TDEXImage* Value);
    bool OldVersion() const { return FOldVersion; }

    QFont ButtonFont;
    TColor ButtonTextColor { 0x00FFFFFF };
    TExerQuestionClick OnClick;

    void ClearAll() override;
    QByteArray GetDataBuffer(std::uint16_t Quality) const override;
    Result<void> SetDataBuffer(std::span<const std::byte> Buf) override;
    bool MouseDown(TShiftState Shift, float X, float Y) override;
    int MouseMove(TShiftState Shift, float X, float Y) override;
    bool MouseUp(TShiftState Shift, float X, float Y) override;
    void DrawControl(TDibCanvas& ACanvas) override;
    void Hint() override { }
    void ReDo() override;
    float Done() override;
    void Answer() override;

private:
    // The question a button's name numbers, null for a name that numbers none.
    TExerQuestionItem* QuestionOf(const TExerPicMatchButton& p) const;

    bool FOldVersion { false };
    TExerQuestionList FQuestions;
    std::unique_ptr<TDibObject> FQuesDib;
    TExerButtonList FButtons;
    QPointer<TDEXImage> FWrongBitmap;
    int FFrameCount { 1 };
};

namespace exercises {

// The version 3 buffer; empty without a picture or a button picture.
QByteArray WriteQuestionerBuffer(const TLargeImage* Picture, int Scale, const TDibObject* ButtonPicture,
    TColor ButtonTextColor, const std::vector<TComplexItemRecord>& Items,
    const std::vector<TExerPicMatchButton*>& Buttons, const TExerQuestionList& Questions, std::uint16_t Quality);

} // namespace exercises

class TExerciseQuestioner : public TExerciseCustomComplex {
public:
    explicit TExerciseQuestioner(QWidget* AOwner = nullptr);

    TExerQuestionerModel* QuestionerModel() const { return static_cast<TExerQuestionerModel*>(Model()); }
    Result<void> SetDataBuffer(std::span<const std::byte> Buf) override { return ComplexModel()->SetDataBuffer(Buf); }
    TExerciseAnswer* Answerer() const { return FAnswerer; }
    Qt::CursorShape ButtonCursor { Qt::PointingHandCursor };
    // A host that answers the questions itself; without one the answer panel opens.
    TExerQuestionClick OnQuestionClick;

protected:
    void ModelMouseMove(TShiftState Shift, float X, float Y) override;
    void Paint(QPainter& painter) override;
    void Resize() override;

private:
    void QuestionClicked(TExerQuestionItem* AQues);

    TExerciseAnswer* FAnswerer { nullptr };
};
