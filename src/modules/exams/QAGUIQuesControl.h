#pragma once
// One multiple-choice question of a library record being edited: the question in a small
// rich-text editor with bold, italic and underline, and a column of answer rows. It reads and
// writes one entry of the question content text.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "modules/exams/QAGUIAnsControl.h"

class TDEXBitmap;
class TDEXImage;
class TDexButton;
class TFormatEditor;
class TScreenContext;
class TQAAddMoreLine;

class TQAGUIQuesControl : public QWidget {
public:
    // 430 x 222, no rows, the remove button hidden.
    TQAGUIQuesControl(QWidget* AOwner, TScreenContext& AContext);
    ~TQAGUIQuesControl() override;

    // Lent, not owned. AChecks and ADelete go to every new row; AAdd is not used.
    void SetImages(TDEXImage* AChecks, const TDEXBitmap* ADelete, const TDEXBitmap* ABold, const TDEXBitmap* AItalic,
        const TDEXBitmap* AUnderline, const TDEXBitmap* AImport, const TDEXBitmap* AAdd);

    // The question area at its least height and four empty rows.
    void NewQuestion();
    // The question from markup, one row per non-empty answer line (trimmed) after the rows
    // present, row ACorrectIdx checked when there is one.
    void SetDataText(const QString& AQuestion, const QString& AAnswers, int ACorrectIdx);
    // One entry of the content text.
    QString GetDataText() const;
    // 1-based, the first checked row; 0 when none is.
    int GetCorrectAnswer() const;
    bool IsValidQuestion() const;
    // Every row has text (true without rows).
    bool IsValidAnswers() const;
    // The first line is the question, every later non-empty line an answer, and empty rows up to
    // three; nothing for an empty text.
    void ImportFromText(const QString& AText);
    void Rearrange();

    int QuestionIndex() const { return FQuesIndex; }
    void SetQuestionIndex(int Value);
    bool CanRemove() const { return FCanRemove; }
    void SetCanRemove(bool Value);
    int AnswerCount() const { return int(FAnswers.size()); }

    std::function<void(QObject* Sender)> OnContentResize;
    std::function<void(QObject* Sender)> OnChanged;
    std::function<void(QObject* Sender)> OnRemove;
    std::function<void(QObject* Sender)> OnImport;
    TQATextWrongSpelling OnSpelling;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TQAGUIAnsControl* AddAnswer(const QString& Value);
    void RemoveAnswer(TQAGUIAnsControl* ARow);
    void FocusNextAnswer(TQAGUIAnsControl* ARow);
    void ClearAnswers();
    void ArrangeAnswers();
    void SetMarkupText(TFormatEditor& AEditor, const QString& AText);
    void AddMoreClick();
    void QuestionChanged();
    void QuestionHeightChanged(int H);
    void UpdateStyleButtons();
    // Bits 0, 1 and 2 of the attributes at the caret: bold, italic, underline.
    void SetStyleButtons(std::uint8_t attr);
    void SetQuestionHeight(int AHeight);
    void PaintRules(QPainter& APainter);

    TScreenContext& FContext;
    QWidget* ltQuestion { nullptr };
    QWidget* ltQuesTop { nullptr };
    TDexButton* cmdRemove { nullptr };
    TDexButton* cmdBold { nullptr };
    TDexButton* cmdItalic { nullptr };
    TDexButton* cmdUnderline { nullptr };
    TFormatEditor* docQuestion { nullptr };
    TDexButton* cmdImport { nullptr };
    TQAAddMoreLine* AddMore { nullptr };
    std::vector<TQAGUIAnsControl*> FAnswers;
    int FCurrentHeight { 0 };
    int FCurrentWidth { 0 };
    std::int32_t FQuesIndex { 0 };
    bool FCanRemove { false };
    TDEXImage* dexChecks { nullptr };
    const TDEXBitmap* dexDelete { nullptr };
    bool FUpdating { false };
    bool FMending { false };
};
