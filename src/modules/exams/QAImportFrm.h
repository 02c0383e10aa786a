#pragma once
// The library editor's import page: a pasted multiple-choice test in a rich-text editor, checked
// question by question on Import (a fault selects its line), marked by the Format command, and
// spell-checked through the dictionary manager.

#include "modules/exams/QASpelling.h"

#include <QWidget>

#include <functional>

class QSpinBox;
class TDexButton;
class TFormatEditor;
class TFxLabel;
class TProgressBar;
class TScreenContext;

class TQAImportFrm : public QWidget {
public:
    TQAImportFrm(QWidget* AOwner, TScreenContext& AContext);

    TFormatEditor* Editor() const { return docContent; }
    // The editor's text as the owner reads it in OnImport.
    QString ContentText() const;
    int AnswersPerQuestion() const;

    // The text checked sound; the editor is cleared after the handler returns.
    std::function<void(QObject* Sender)> OnImport;
    std::function<void(QObject* Sender)> OnCancel;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void cmdImportClick();
    void cmdFormatClick();
    void cmdSpellingClick();
    // Rewrites the editor's text with markers, the markers in their own format.
    void FormatContent();
    void Arrange();

    TScreenContext& FContext;
    TFormatEditor* docContent { nullptr };
    TFxLabel* lbHelp { nullptr };
    TDexButton* cmdImport { nullptr };
    TDexButton* cmdCancel { nullptr };
    TDexButton* cmdSpelling { nullptr };
    QWidget* grpFormat { nullptr };
    TFxLabel* lbAutoFormat { nullptr };
    TFxLabel* lbAnswers { nullptr };
    QSpinBox* edAnswers { nullptr };
    TDexButton* cmdFormat { nullptr };
    QWidget* panSpelling { nullptr };
    TFxLabel* lbSpelling { nullptr };
    TProgressBar* prgSpelling { nullptr };
};
