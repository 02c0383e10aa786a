#pragma once
// The one main window of the learning program. It hosts one module screen at a time in its
// content area, chosen by task ID from the side menu, the start screen, the screens themselves
// (ViewTask) or a back swipe on the title; it offers the screens its services (message boxes,
// the references panel, settings, the tables) and hands over to the updater when a new version
// exists.
//
// Task switch:
//   idle --menu row clicked (toolListMouseClicked)--> dimmed, menu closing
//   dimmed --MultiView1Hidden--> TaskSelected
//   ViewTask, the back swipe, the caption picture --> TaskSelected
//   TaskSelected --same task, ID 20 or QueryClose false--> idle
//   TaskSelected --CloseCurrentTask, Waiting armed--> closing ("Loading . . ." shown)
//   closing --WaitingTimer: ShowTask--> idle

#include "platform/ui/Timer.h"
#include "shell/MessageFrm.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QShortcut;
class TAdvPanel;
class TDEXImage;
class TDexButton;
class TDexPicture;
class TDimLayer;
class TFloatAnimation;
class TKyChildFrm;
class TObjectItem;
class TKyReferencePanel;
class TKySettingsPanel;
class TKyStartFrm;
class TMultiView;
class TOrvListControl;
class TScreenContext;
class TTaskTitle;

class TKyhubFrm : public QWidget {
public:
    // FormCreate: the window and its parts, caption bar transparent, references panel hidden.
    explicit TKyhubFrm(QWidget* parent = nullptr);
    ~TKyhubFrm() override;

    // The start-up sequence, called once by the splash: iLabel receives the progress texts,
    // FOnDone is called with the window when it is ready.
    void Setup(QLabel* iLabel, const std::function<void(QObject* sender)>& FOnDone);

    // Switches to a task; 20 shows the about box without a switch.
    void TaskSelected(int ID);
    // Pushes the current task on the back history, then TaskSelected.
    void ViewTask(int ID);
    // Back to the start screen, unless a switch is under way, it is current or the menu is open.
    void ShowStarter();
    // The about box, modal; afterwards the current screen is enabled at full opacity.
    void ShowAbout();
    // Rebuilds the side menu after listening courses came or went, and drops the courses from the
    // back history, whose IDs no longer name the same courses.
    void ListeningsChanged();

    // Services of the window, each returning at once.
    void MessageDialog(const QString& AMessage, int ADialogType, TMsgDlgButtons AButtons);
    void MessageDialog(const QString& AMessage, int ADialogType, TMsgDlgButtons AButtons,
        TCloseDialogProc ACloseDialogProc);
    void ShowMessage(const QString& AMsg);
    // Passes everything to the references frame; the result is always empty.
    QString SearchEDic(const QString& AWord, int ID, bool Inform, bool AAutoSpeak, bool AForceShow);
    void ShowReferences(bool AShow);
    void ShowSettings(int APart);
    // The advanced grammar screen at unit UnitNum, item "A" = 0, "B" = 1, ...
    void LoadGrammarUnit(int UnitNum, const QString& Part);
    void KillFocus();
    void PrepareCheckingNewVersion();
    // Called by screens; they have no effect.
    void BrowseWeb(const QString&) { }
    void ShowHelpIndex(int) { }
    void ShowHelpCode(const QString&) { }
    void HideIllustration() { }

    // Ends the program without asking the current screen: the hand-over to the updater, a kill
    // or the session's end. The screens store their places as main deletes the window.
    void Terminate();
    // Runs in Terminate's place; Terminate quits the application when it is unset.
    std::function<void()> OnTerminate;

    // What every screen and panel the window makes is given.
    TScreenContext& Context() const { return *FContext; }

    // The window's state and parts, for the screens' own code and the tests.
    int CurrentTaskID() const { return FCurrentTaskID; }
    TKyChildFrm* CurrentScreen() const;
    TKyStartFrm* Starter() const;
    const QList<int>& History() const { return FHistory; }
    bool Switching() const { return Waiting.Enabled(); }
    int Orientation() const { return FOrientation; }
    bool CanShowReference() const { return FCanShowReference; }
    bool RefHiding() const { return FRefHiding; }
    QWidget* ContentArea() const { return layoutContent; }
    QWidget* MainArea() const { return layoutMain; }
    TAdvPanel* ReferencesPanel() const { return panRef; }
    TAdvPanel* ReferencesHeader() const { return panReferences; }
    QLabel* LoadingLabel() const { return lbLoading; }
    QWidget* TaskTitle() const;
    QString TaskTitleText() const;
    TAdvPanel* CaptionBar() const { return panCaption; }
    TDexPicture* CaptionPicture() const { return picCaption; }
    TDexButton* MenuButton() const { return cmdMenu; }
    TDexButton* ShowRefButton() const { return cmdShowRef; }
    TDexButton* FullscreenButton() const { return cmdFullscreen; }
    TDexButton* Fullscreen2Button() const { return cmdFullscreen2; }
    TDexButton* SettingsButton() const { return cmdSettings; }
    TDexButton* TablesButton() const { return cmdTables; }
    TMultiView* SideMenu() const { return MultiView1; }
    TOrvListControl* TaskList() const { return toolList; }
    TOrvListControl* TablesMenu() const { return menuTables; }
    QWidget* PopupLayer() const;
    TKyMessageFrm* MessageBox() const { return FMessageBox; }
    TKyReferencePanel* References() const { return FReferences; }
    TKySettingsPanel* Settings() const { return FSettings; }
    QWidget* SettingsLayout() const { return ltSettings; }
    QWidget* TablePopup(int AKind) const;
    QWidget* SubDict() const { return FSubDict; }

    // Handlers, public so that the tests can reach each transition.
    void toolListMouseClicked();
    void MultiView1StartShowing();
    void MultiView1Hidden();
    void WaitingTimer();
    void timeCheckUpgradeTimer();
    void cmdShowRefClick();
    void cmdSettingsClick();
    void cmdTablesClick();
    void menuTablesMouseClicked(int ARow);
    void cmdFullscreenClick();
    void SubDictShown(QWidget* ASubDict);
    // Shows the picture object obj with its word and sound in the illustration window, made on
    // first use; Idx is not used.
    void ShowIllustration(int Idx, TObjectItem* obj, const QString& AWord, std::int32_t ASound);
    QWidget* IllustrationWindow() const;
    void AppEvent(Qt::ApplicationState AState);
    void FormVirtualKeyboardShown(const QRect& ABounds);
    void FormVirtualKeyboardHidden(const QRect& ABounds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab from the current screen or the references panel walks the screen's own controls first,
    // then the panel's, then the window's bars.
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TTaskTitle;

    void BuildScreenContext();
    void LoadMainBitmaps();
    void BuildMainMenu();
    void CreateReferencesPanel();
    void ReferencesDictShown(bool AOpen);
    void SettingsGoBack();
    void ShowTask(int ID);
    void CloseCurrentTask();
    void SetCurrentTask(TKyChildFrm* AFrame);
    TKyChildFrm* CreateListeningScreen(int Index);
    void PushHistory();
    void ChangeOrientation(int Value);
    void FormResize();
    static int ReferencesWidth(int AClientWidth);
    void PlaceReferencesPanel(int X, int W);
    void panCaptionResize();
    void LayoutCaptionButtons();
    void ShowFullscreenGlyphs();
    void FormActivate(bool AActive);
    void PlaceTablePopup(QWidget* APopup, int AKind);
    void ShowTablePopup(int AKind);
    void PresentMessageBox();
    void lbTaskTitleSwiped();
    void HandOverToUpdater();
    bool SettingsShown() const;

    std::unique_ptr<TScreenContext> FContext;
    QWidget* scaleLayout { nullptr };
    QWidget* layoutMain { nullptr };
    QWidget* layoutContent { nullptr };
    QLabel* lbLoading { nullptr };
    TAdvPanel* panRef { nullptr };
    std::unique_ptr<TFloatAnimation> aniRef;
    QWidget* ltSettings { nullptr };
    TAdvPanel* panCaption { nullptr };
    TDexPicture* picCaption { nullptr };
    TDexButton* cmdMenu { nullptr };
    TTaskTitle* lbTaskTitle { nullptr };
    TAdvPanel* panReferences { nullptr };
    TDexPicture* DexPicture1 { nullptr };
    TDexButton* cmdSettings { nullptr };
    TDexButton* cmdTables { nullptr };
    TDexButton* cmdShowRef { nullptr };
    TDexButton* cmdFullscreen { nullptr };
    TDexButton* cmdFullscreen2 { nullptr };
    TDimLayer* ltPopups { nullptr };
    TOrvListControl* menuTables { nullptr };
    TMultiView* MultiView1 { nullptr };
    TOrvListControl* toolList { nullptr };
    QShortcut* FMenuEscape { nullptr };
    TTimer Waiting;
    TTimer timeCheckUpgrade;
    TDEXImage* dexToolIcons { nullptr };
    TDEXImage* dexDicTitle { nullptr };
    TDEXImage* dexTables { nullptr };
    TDEXImage* dexCaption { nullptr };
    // The glyphs of going full screen (item 27) and of going back (item 260).
    QPointer<TDEXImage> FEnterFullscreen;
    QPointer<TDEXImage> FLeaveFullscreen;

    QList<int> FHistory;
    bool FCanShowReference { false };
    bool FRefHiding { false };
    QPointer<TKyChildFrm> FChildWin;
    QPointer<TKyStartFrm> FStarter;
    int FCurrentTaskID { 0 };
    int FToShowTaskID { -1 };
    TKySettingsPanel* FSettings { nullptr };
    TKyReferencePanel* FReferences { nullptr };
    QWidget* FTablePopups[3] {};
    TKyMessageFrm* FMessageBox { nullptr };
    QPointer<QWidget> FSubDict;
    QPointer<QWidget> FShowPic;
    int FOrientation { 1 };
    // The unit the grammar screen opens once the switch to it has made it.
    int FPendingGrammarUnit { -1 };
    int FPendingGrammarItem { 0 };
    bool FTerminating { false };
    bool FSetupDone { false };
};

// The main window of the running program, while one exists.
TKyhubFrm* KyhubFrm();
