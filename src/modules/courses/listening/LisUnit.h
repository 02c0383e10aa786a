#pragma once
// The page of a listening course that plays one unit on the course's skin: the part and task
// buttons, the task's exercise with its sound, player controls and the line that is spoken lit
// up, the audio script, the translation, extra exercises opened from links, and the unit's word
// list, which goes into the learner's vocabulary notebook.

#include "modules/courses/listening/LisGUI.h"
#include "shell/MessageFrm.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QScrollArea;
class TAdvPanel;
class TBassSoundPlayer;
class TDEXImage;
class TDexPicture;
class TDocumentView;
class TExerciseHolder;
class TFloatAnimation;
class TFxLabel;
class TListeningUnitItem;
class TODFObj;
class TOrvListControl;
class TPathAlias;
class TScreenContext;
class TSentenceList;
class TWaveSentence;

class TKyLisUnitFrm : public TKyLisInterface {
public:
    TKyLisUnitFrm(QWidget* AOwner, TScreenContext& AContext);
    // Closes the unit as Back does, without OnReturn.
    ~TKyLisUnitFrm() override;

    // The course folder, where "Extra.oda" lies.
    void SetPath(const QString& APath);
    // Opens a unit of level ALevel (1 ... the level count).
    void SetUnit(int ALevel, const QString& AFile);
    bool KeyboardShown(const QRect& VKBounds);
    void KeyboardHidden();

    std::function<void(QObject* Sender)> OnReturn;
    // Handlers, public so that tests reach each step.
    void cmdBackClick();
    void cmdMainClick();
    void cmdScriptClick();
    void cmdPlayClick();
    void cmdStopClick();
    void cmdDoneClick();
    void cmdKeyClick();
    void cmdRedoClick();
    void cmdHelpClick();
    void cmdVocClick();
    void cmdCloseVocClick();
    void cmdCloseExtraClick();
    void cmdAddToVocClick();
    void PlayerPosition(qint64 APosition);
    void PlayerStop();
    // A link's text from an exercise; returns nothing, as the exercises' events do.
    void LinkClicked(const QString& AText);
    // The Ctrl keys of the page; true when handled.
    bool FrameKeyDown(int AKey, Qt::KeyboardModifiers AModifiers);
    void SelectPart(int AIndex);
    void SelectTask(int ATaskIndex);

    // The state, for the listening screen and tests.
    const TListeningUnitItem* UnitItem() const { return FUnitItem.get(); }
    int CurrentLevel() const { return FCurrentLevel; }
    QString Filename() const { return FFilename; }
    const std::vector<TDexButton*>& PartButtons() const { return PartButtonList; }
    const std::vector<TDexButton*>& TaskButtons() const { return TaskButtonList; }
    TDexButton* CurrentPartButton() const { return FCurrentPartButton; }
    TDexButton* CurrentTaskButton() const { return FCurrentTaskButton; }
    TExerciseHolder* CurrentHolder() const { return FCurrentHolder; }
    TBassSoundPlayer* SoundPlayer() const { return Player.get(); }
    TBassSoundPlayer* NameSpeaker() const { return Speaker.get(); }
    bool MediaUsed() const { return UseMedia; }
    const TWaveSentence* CurrentSentence() const { return FCurrSent; }
    const TSentenceList* Sentences() const { return FSents.get(); }
    int CurrentExtraIndex() const { return FCurrentExtraIndex; }
    const TDibObject* BookName() const { return FDibBookname.get(); }
    const TDibObject* PartName() const { return FDibPartName.get(); }

protected:
    void DoLoadButtons(TOrvResourceFile& APack) override;
    void DoArrange() override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TScreenContext& FContext;
    void BuildControls();
    void LoadUnit();
    void BuildPartButtons();
    void BuildTaskButtons(const std::vector<std::int32_t>& ATasks);
    void LayoutTaskButtons();
    void ShowTask(int V);
    void ShowAudioControls(bool AShow);
    void ShowView(bool AScript);
    void UpdateMarkButtons();
    void PlayRange(const QString& AText, int AStart, int AEnd);
    void ShowExtra(int AIndex);
    void FillWordList();
    void AddWordsToNotebook();
    void ScrollTasks(int ADelta);
    void CloseUnit();
    void Message(const QString& AMessage, int AType, TMsgDlgButtons AButtons, TCloseDialogProc AProc = {});
    void PlaceResult();

    QString FFilename;
    int FCurrentLevel { 1 };
    std::unique_ptr<TListeningUnitItem> FUnitItem;
    TDexButton* FCurrentPartButton { nullptr };
    TDexButton* FCurrentTaskButton { nullptr };
    std::vector<TDexButton*> PartButtonList;
    std::vector<TDexButton*> TaskButtonList;
    TExerciseHolder* FCurrentHolder { nullptr };
    bool UseMedia { false };
    std::unique_ptr<TSentenceList> FSents;
    const TWaveSentence* FCurrSent { nullptr };
    bool FForceStop { false };
    int FCurrentExtraIndex { 0 };

    TExerciseHolder* Content { nullptr };
    TAdvPanel* panResult { nullptr };
    TFxLabel* lbResult { nullptr };
    std::unique_ptr<TFloatAnimation> aniResult;
    QWidget* SubContent { nullptr };
    TAdvPanel* panScriptTitle { nullptr };
    TFxLabel* lbScriptTitle { nullptr };
    TExerciseHolder* SubHolder { nullptr };
    QScrollArea* boxTasks { nullptr };
    QWidget* FTaskRow { nullptr };
    std::unique_ptr<TFloatAnimation> FTaskScroll;
    TAdvPanel* panVocs { nullptr };
    TDexPicture* DexPicture1 { nullptr };
    TDexButton* cmdCloseVoc { nullptr };
    TOrvListControl* VocList { nullptr };
    TDexButton* cmdAddToVoc { nullptr };
    std::unique_ptr<TFloatAnimation> FloatAnimation1;
    std::unique_ptr<TFloatAnimation> FloatAnimation2;
    TAdvPanel* panExtra { nullptr };
    TAdvPanel* panExtraTop { nullptr };
    TDexButton* cmdCloseExtra { nullptr };
    TExerciseHolder* ExtraContent { nullptr };
    std::unique_ptr<TFloatAnimation> aniExtra;
    TAdvPanel* panTrans { nullptr };
    TDexButton* cmdTransClose { nullptr };
    TDocumentView* docTrans { nullptr };
    TDEXImage* dexExerCheck { nullptr };
    TDEXImage* dexExerConnect { nullptr };
    TDEXImage* dexExerQA { nullptr };
    TDEXImage* dexWrong { nullptr };
    TDEXImage* dexVocCaption { nullptr };
    std::unique_ptr<TBassSoundPlayer> Player;
    std::unique_ptr<TBassSoundPlayer> Speaker;
    TPathAlias* PathAlias1 { nullptr };
    TODFObj* odfExtra { nullptr };
    // The media bar was moved by the program, not by the learner.
    bool FBarMovedByProgram { false };
};
