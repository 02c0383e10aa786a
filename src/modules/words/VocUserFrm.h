#pragma once
// The hub's notebook screen, "YOUR VOCABULARY": the words of the working notebook stored on one
// day or in one month, and a settings side panel that lists, creates, chooses and deletes the
// user's notebooks. Its class operations let other screens append words to the working notebook
// without the screen.

#include "modules/words/VocChildFrm.h"

#include <QString>

#include <memory>
#include <vector>

class TAdvPanel;
class TDEXImage;
class TDexButton;
class TDibEdit;
class TFxLabel;
class TKyVocWord;
class TMultiView;
class TODFObj;
class TOrvListControl;

// What the notebook screen keeps for the rest of the run (never in the settings file).
struct TVocRunState {
    double LastVocDate { 0 };
    bool LastVocMonthMode { false };
    QString LastStickers;
};
TVocRunState& VocRunState();

class TKyVocUserFrm : public TKyVocChildFrm {
public:
    explicit TKyVocUserFrm(QWidget* AOwner = nullptr);
    // Keeps the run state.
    ~TKyVocUserFrm() override;

    // "VocabularyFilename" of the settings file; "user" without one.
    static QString GetVocabularyFilename();
    // The full path of notebook AName ("user" when empty) in the user folder, created there when
    // no file of that name exists.
    static QString PrepareVocFile(const QString& AName);
    // The working notebook opened for appending, owned by the caller, who appends its words
    // dated today, flushes, closes and frees it; freeing syncs the notebook to the disk. Null,
    // after the error box, when it cannot be opened or is no notebook (nothing is written then).
    // The next notebook screen starts on today's date with an empty sticker board.
    static TODFObj* PrepareAddVocabulary();

    void Setup() override;
    void ActiveChanged(bool OnOff) override;

    void ListVocabularyFiles();
    void OpenVocabularyFile();
    void LoadDayWords();
    void LoadMonthWords();
    void FillWordList();
    // Appends a word dated today to the working notebook and commits it; false, after the error
    // box, when it could not be stored.
    bool AddWord(const QString& AWord, const QString& AMeaning);

    void cmdUpClick();
    void cmdDownClick();
    void cmdNewFileClick();
    void edFileChange();
    void cmdNewOKClick();
    void cmdNewCancelClick();
    void ListFilesChanged();
    void cmdSelFileClick();
    void cmdDelFileClick();
    void cmdSettingsClick();
    void cmdMonthClick();

    // For the tests.
    QString Filename() const { return FFilename; }
    double CurrentDate() const { return FCurrentDate; }
    bool MonthMode() const { return FMonth; }
    const std::vector<std::unique_ptr<TKyVocWord>>& Words() const { return FWordList; }
    TODFObj* Notebook() const { return odfVoc; }
    TOrvListControl* WordList() const { return ListVocs; }
    TOrvListControl* FileList() const { return ListFiles; }
    TFxLabel* FilenameLabel() const { return lbFilename; }
    TFxLabel* CountLabel() const { return lbCount; }
    TFxLabel* DateTitle() const { return lbDateTitle; }
    TDexButton* SelFileButton() const { return cmdSelFile; }
    TDexButton* DelFileButton() const { return cmdDelFile; }
    TDexButton* NewFileButton() const { return cmdNewFile; }
    TDexButton* NewOKButton() const { return cmdNewOK; }
    TDexButton* NewCancelButton() const { return cmdNewCancel; }
    TDexButton* SettingsButton() const { return cmdSettings; }
    TDexButton* MonthButton() const { return cmdMonth; }
    TDibEdit* FileEdit() const { return edFile; }
    TAdvPanel* FilesBlock() const { return layoutFiles; }
    TAdvPanel* CreateFileBlock() const { return layoutCreateFile; }
    TMultiView* SettingsPanel() const { return popupSettings; }
    void SetCurrentDate(double ADate) { FCurrentDate = ADate; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildInputPage();
    void BuildSettings();
    void LoadPictures();
    void LoadWords(bool AMonth);
    void UpdateDateTitle();
    void ArrangeInput();
    void ArrangeSettings();
    QString UserPath(const QString& AFile) const;
    QString SelectedFileName() const;

    QString FFilename;
    TODFObj* odfVoc { nullptr };
    std::vector<std::unique_ptr<TKyVocWord>> FWordList;
    double FCurrentDate { 0 };
    bool FMonth { false };
    bool FFilesExpanded { false };

    TDEXImage* dexIcons { nullptr };
    TDexButton* cmdSettings { nullptr };
    QWidget* layoutTasks { nullptr };
    TDexButton* cmdInput { nullptr };
    TDexButton* cmdLearn { nullptr };
    TDexButton* cmdMatch { nullptr };
    TDexButton* cmdRetype { nullptr };
    TAdvPanel* panBackground { nullptr };
    QWidget* layoutInput { nullptr };
    TAdvPanel* panWords { nullptr };
    TFxLabel* lbDateTitle { nullptr };
    TFxLabel* lbTotal { nullptr };
    TFxLabel* lbCount { nullptr };
    TDexButton* cmdStickAll { nullptr };
    TDexButton* cmdMonth { nullptr };
    TOrvListControl* ListVocs { nullptr };
    TDexButton* cmdDelWord { nullptr };
    TDexButton* cmdStick { nullptr };
    TAdvPanel* Calendar { nullptr };
    TAdvPanel* StickerBoard { nullptr };
    TAdvPanel* WordBoard { nullptr };

    TMultiView* popupSettings { nullptr };
    QWidget* panSettings { nullptr };
    TFxLabel* lbSettings { nullptr };
    TAdvPanel* layoutFiles { nullptr };
    TFxLabel* lbWorking { nullptr };
    TFxLabel* lbFilename { nullptr };
    TDexButton* cmdUp { nullptr };
    TDexButton* cmdDown { nullptr };
    TFxLabel* lbExplain { nullptr };
    TDexButton* cmdNewFile { nullptr };
    TFxLabel* lbStored { nullptr };
    TOrvListControl* ListFiles { nullptr };
    TDexButton* cmdSelFile { nullptr };
    TDexButton* cmdDelFile { nullptr };
    TAdvPanel* layoutCreateFile { nullptr };
    TFxLabel* lbCreate { nullptr };
    TFxLabel* lbFileLabel { nullptr };
    TDibEdit* edFile { nullptr };
    TDexButton* cmdNewOK { nullptr };
    TDexButton* cmdNewCancel { nullptr };
    TAdvPanel* layoutDates { nullptr };
    TAdvPanel* layoutAutoRead { nullptr };
};
