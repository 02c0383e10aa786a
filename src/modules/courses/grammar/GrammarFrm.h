#pragma once
// The advanced grammar screen (task 3): a unit of "Grammars.oda" with or without its
// translations, chosen from a picture menu of chapters and units ("GramMenu.oda"); links to other
// units at a lettered part with a back history; the unit's exercises of "GramExer.oda" with a
// score badge each; and an index of articles ("GramSeek.oda") that tells where a topic is
// treated. The unit shown is kept under the settings key "Grammar".
//
// Pages: document --cmdExercises--> exercises --cmdBackView--> document
//        document --cmdFind--> index --cmdFindBack, Escape, a reference row--> document
// Opening a unit (LoadUnitRecord) always ends on the document page.

#include "shell/ChildFrm.h"
#include "shell/MessageFrm.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TScreenContext;
class QLabel;
class TActivityIndicator;
class TAdvPanel;
class TCalloutPanel;
class TDEXImage;
class TDexButton;
class TDexPicture;
class TDexSwitch;
class TDibCanvas;
class TDibEdit;
class TDibObject;
class TDimLayer;
class TDocumentView;
class TExerResultItem;
class TExerciseHolder;
class TFloatAnimation;
class TFxLabel;
class TGrammarSlidingList;
class TLastUnitInfo;
class TODFObj;
class TOrvListControl;
class TOrvListItem;
class TTrackerControl;

class TKyGrammarFrm : public TKyChildFrm {
public:
    TKyGrammarFrm(QWidget* AOwner, TScreenContext& AContext);
    // Writes the unit shown under "Grammar".
    ~TKyGrammarFrm() override;

    // Opens the unit numbered Num at part item (-1: none); Stored puts the position left into
    // the back history first. Nothing happens for a number no record carries.
    void LoadUnitNum(int Num, int item, bool Stored);
    void LoadUnitRecord(int u, int r, int p, bool Stored);
    void GetTips(QStringList& AList) override;
    bool KeyboardShown(const QRectF& VKBounds, float& NeedScrollHeight) override;
    void KeyboardHidden() override;

    // Handlers, public so that the tests reach each step.
    void cmdBackClick();
    void MainMenuHottrack(const QString& AID);
    void UnitsMenuHottrack(const QString& AID);
    void cmdListBackClick();
    void DocHyperLink(const QString& ATarget);
    void SetHideTranslations(bool AHide);
    void cmdExercisesClick();
    void cmdBackViewClick();
    void QAButtonClick(int AButton);
    void cmdDoneClick();
    void cmdAnswersClick();
    void cmdHintClick();
    void cmdRedoClick();
    void ShowFindPage();
    void HideFindPage();
    void cmdFindBackClick();
    void OpenFindRow(int ARow);
    void edArticleChange();
    void cmdHelpClick();
    void ShowUnitList();
    void HideUnitList();

    // Messages go here when set (the tests), else to the main window.
    std::function<void(const QString& AMessage, int AType, TMsgDlgButtons AButtons)> OnMessage;

    // State, for the tests; they find a part by its object name.
    int CurrentUnit { -1 };
    int UnitRecord() const { return FUnitRecord; }
    const QString& UnitTitleText() const { return UnitTitle; }
    int HistoryCount() const { return int(FHistory.size()); }
    bool ExerciseLoaded() const { return FExerciseLoaded; }
    int ExerciseCount() const;
    int CurrentExer { 0 };
    TFloatAnimation* MarkAnimation() const { return aniMarkPath.get(); }
    TGrammarSlidingList& SlidingList() const { return *FList; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateParts();
    void LoadPictures();
    void CreateResultBadges();
    void LoadMainMenu();
    void RestoreLastUnit();
    void PushHistory();
    void ResetExercises();
    void SetTranslationSpacing();
    void OpenMenuUnit(int r);
    void LoadExercises(int r);
    void ShowExercise(int n);
    void UpdateExerciseButtons();
    void PlaceActionButtons();
    void AnimateMark(float s);
    void LayoutExercisePage();
    void LayoutDocPage();
    void FillArticleList();
    void ExpandArticle(int i);
    void CollapseArticle(int i);
    void ArticleListKey(int& key);
    void DrawFindRow(TDibCanvas& ACanvas, int AIndex, TOrvListItem& p, bool ASelected);
    void Message(const QString& AText);
    TODFObj* OpenTable(const QString& AName);

    std::unique_ptr<TDibObject> FBkObj;
    std::vector<std::unique_ptr<TLastUnitInfo>> FHistory;
    int FUnitRecord { 0 };
    QString UnitTitle;
    bool FExerciseLoaded { false };
    std::uint32_t FExerStartAt { 0 };
    std::vector<TExerResultItem*> FResults;
    std::vector<TDexButton*> QAButtons;
    float FKeyboardHeight { 0 };
    bool FHideTranslations { false };
    std::unique_ptr<TGrammarSlidingList> FList;

    TAdvPanel* panList { nullptr };
    TDexButton* cmdFind { nullptr };
    TDexButton* cmdListBack { nullptr };
    TTrackerControl* mainMenu { nullptr };
    TTrackerControl* UnitsMenu { nullptr };
    TDexPicture* picDeco { nullptr };
    TAdvPanel* panMain { nullptr };
    TDexButton* cmdShowList { nullptr };
    TFxLabel* lbUnitTitle { nullptr };
    TDexButton* cmdHelp { nullptr };
    QWidget* layoutDoc { nullptr };
    TDocumentView* Doc { nullptr };
    QWidget* panDocBar { nullptr };
    TDexButton* cmdBack { nullptr };
    TDexButton* cmdExercises { nullptr };
    TDexSwitch* swTranslations { nullptr };
    QLabel* lbTranslations { nullptr };
    QWidget* layoutExers { nullptr };
    TDexButton* cmdBackView { nullptr };
    TAdvPanel* panQA { nullptr };
    TExerciseHolder* QAExers { nullptr };
    TDexButton* cmdDone { nullptr };
    TDexButton* cmdAnswers { nullptr };
    TDexButton* cmdHint { nullptr };
    TDexButton* cmdRedo { nullptr };
    TFxLabel* lbMark { nullptr };
    QWidget* panResults { nullptr };
    TDexPicture* picResultTitle { nullptr };
    QWidget* panQAButtons { nullptr };
    TActivityIndicator* AniIndicator1 { nullptr };
    QWidget* layoutFind { nullptr };
    TDexButton* cmdFindBack { nullptr };
    TDibEdit* edArticle { nullptr };
    TDexButton* cmdGoTo { nullptr };
    TOrvListControl* ListFind { nullptr };
    TDimLayer* Shadow { nullptr };
    QWidget* ltPopups { nullptr };
    TCalloutPanel* CalloutHelp { nullptr };
    TCalloutPanel* CalloutHelpExers { nullptr };
    std::unique_ptr<TFloatAnimation> aniMarkPath;

    TDEXImage* dexDeco { nullptr };
    TDEXImage* dexExerTitle { nullptr };
    TDEXImage* dexResultTitle { nullptr };
    TDEXImage* dexResult { nullptr };
    TDEXImage* dexQAButtons { nullptr };
    TDEXImage* dexChecks { nullptr };
    TDEXImage* dexQAs { nullptr };
    TDEXImage* dexWrong { nullptr };
    TDEXImage* dexFind { nullptr };
    TDEXImage* dexSwitch { nullptr };
    TScreenContext& FContext;
};
