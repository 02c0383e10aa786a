#pragma once
// One answer row of the question editor: a check box that marks the correct answer, a growing
// edit for the answer's text and a remove button.

#include "modules/exams/QASpelling.h"

#include <QString>
#include <QWidget>

#include <functional>

class TDEXBitmap;
class TDEXImage;
class TDexButton;
class TDFCheckbox;
class TMultilineDibEdit;
class TScreenContext;

using TQATextWrongSpelling = std::function<void(QObject* Sender, const QString& AMessage)>;

class TQAGUIAnsControl : public QWidget {
public:
    // 511 x 50, captioned "Answer 1:".
    TQAGUIAnsControl(QWidget* AOwner, TScreenContext& AContext);
    ~TQAGUIAnsControl() override;

    // Lent, not owned: the check box's two images and the remove button's glyph.
    void SetImage(TDEXImage* APic, const TDEXBitmap* ARemove);
    // The check box's group becomes the decimal Value, so that rows of one question act as radios.
    void SetGroupIndex(int Value);

    // Read trimmed; written as given.
    QString Text() const;
    void SetText(const QString& Value);
    bool IsChecked() const;
    void SetIsChecked(bool Value);
    int Number() const { return FNumber; }
    void SetNumber(int Value);
    // Focus in the edit with the caret after its text.
    void FocusEdit();

    std::function<void(QObject* Sender)> OnContentResize;
    std::function<void(QObject* Sender)> OnChanged;
    std::function<void(QObject* Sender)> OnRemove;
    std::function<void(QObject* Sender)> OnNextItem;
    TQATextWrongSpelling OnSpelling;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();
    void EditResized();
    void KeyPressed(QChar& ch);
    void EditChanged();
    // The word that ends at pos, looked up; the result goes out through OnSpelling.
    void CheckWordAt(int pos);
    void EditDblClick();

    TScreenContext& FContext;
    TDFCheckbox* ckAnswer { nullptr };
    TMultilineDibEdit* edContent { nullptr };
    TDexButton* cmdRemove { nullptr };
    int FNumber { 1 };
    bool FMending { false };
};
