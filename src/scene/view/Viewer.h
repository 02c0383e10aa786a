#pragma once
// The control through which a screen shows and plays a scene: it owns a player, paints the main
// scene's picture stretched over itself, feeds the player with mouse, touch, wheel and key input,
// links on-screen key buttons to the scene's key states, shows a keyboard for objects that take
// text and lifts the picture above it, and passes the scene's host events on.

#include "platform/ui/Control.h"
#include "scene/model/Multitouch.h"
#include "scene/model/SceneTypes.h"

#include <QPointer>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class TDEXImage;
class TDexButton;
class TDGObjBase;
class TDGPlayer;
class TDGScene;
class TPathAlias;

class TDGViewer : public TControl {
public:
    explicit TDGViewer(QWidget* parent = nullptr);
    ~TDGViewer() override;

    // False for a file that does not exist or a scene that does not load; the scene does not
    // start playing.
    bool LoadFromFile(const QString& AFile);
    // StartSceneName in the alias's folder.
    bool OpenFile();
    void Play();
    void Stop();
    void Pause();
    void Resume();
    void Clean();
    void Close();
    void CheckResize();
    void CreatePlayer();

    void SetAppData(std::int32_t ID, std::int32_t Value);
    void SetAppString(std::int32_t ID, const QString& Value);
    void SetSubAppData(std::int32_t ID, std::int32_t Value);
    void SetSubAppString(std::int32_t ID, const QString& Value);
    std::int32_t SetAppDataEx(std::int32_t AppID, std::int32_t AppValue);
    void SetDataPath(const QString& Value);
    void SetScenePath(const QString& APath);
    void SetCharacterPath(const QString& APath);
    void SetUserPath(const QString& APath);
    void GoBack();
    bool CanGoBack() const;
    void KillFocus();
    void ShowWaiting();
    void HideWaiting();
    void LoadingProgress(std::int32_t Max, std::int32_t Position);
    void KeyboardShown(const QRect& VKBounds);
    void KeyboardHidden();
    void HandleMultiTouch(const QList<QPointF>& Touches, TTouchAction Action);
    // The main scene's picture as a JPEG of quality 90 in the pictures folder, named after AName
    // with the date and time; the file name written, empty when it could not be (OnError says why).
    QString Snapshot(const QString& AName);
    // The folder snapshots go to; empty means the platform's pictures folder.
    QString SnapshotFolder;
    // What UpdateKeyButtons does after every load.
    void UpdateKeyButtons();

    TDGPlayer* Player() const { return FPlayer.get(); }
    // Whether the player's frames may go straight onto this control's window: it shows, unlifted
    // and opaque, and the main scene fills it unzoomed at its own size and scale.
    bool TakesFramesDirectly() const;
    bool Playing() const;
    bool Pausing() const;
    int ViewWidth() const;
    int ViewHeight() const;
    bool AutoCheckFileSecurity() const;
    void SetAutoCheckFileSecurity(bool Value);
    bool UseDibCursor() const { return FUseDibCursor; }
    void SetUseDibCursor(bool Value);
    bool MultiTouchEnabled() const { return FMultiTouchEnabled; }
    void SetMultiTouchEnabled(bool Value);
    QSizeF VKScroll() const { return FVKScroll; }
    TDGToucManager& TouchManager() { return FTouchManager; }

    TPathAlias* Alias { nullptr };
    QString StartSceneName;
    bool AutoPlay { false };
    bool AutoNavigate { false };
    bool ForceFitTop { true };
    // The host lays the viewer out to fit its parent keeping the scene's proportions; with
    // ForceFitTop it then stays at the parent's top.
    bool FitAligned { false };
    bool UseCustomKeyboard { false };
    QPointer<TDexButton> controlSpace, controlLeft, controlRight, controlUp, controlDown, controlCtrl, controlShift,
        controlJumpLeft, controlJumpRight;
    QPointer<TDEXImage> BitmapCheck, BitmapQA, BitmapConnect, BitmapWrong;
    // The key held by the last edge press: 0 none, 1 left, 2 right.
    int Navigating() const { return FNavigating; }

    std::function<void(TDGScene* Sender, const QString& Text)> OnLog;
    std::function<void(TDGPlayer* Sender, const QString& ASceneFile, bool& canLoad)> OnPrepareLoad;
    std::function<void(TDGViewer* Sender, const QString& ASceneFile)> OnLoaded;
    std::function<void(TDGScene* Sender, TDGObjBase* Obj, std::int32_t APara1, std::int32_t APara2)> OnUserEvent;
    std::function<void(TDGScene* Sender, TDGObjBase* Obj, std::int32_t APara1, const QString& AText)> OnStringEvent;
    std::function<void(TDGViewer* Sender)> OnSceneClosed;
    std::function<void(TDGViewer* Sender, bool Finished)> OnLoading;
    std::function<void(TDGViewer* Sender, std::int32_t Max, std::int32_t Position)> OnLoadingProgress;
    std::function<void(TDGViewer* Sender)> OnFinishInit;
    std::function<bool(TDGScene* Sender, std::int32_t ID, std::int32_t Data, QByteArray& buffer)> OnRequireBuffer;
    std::function<void(TDGScene* Sender, const QString& ID, float& AValue)> OnQueryValue;
    std::function<void(TDGScene* Sender, const QString& ID, QString& AValue)> OnQueryString;
    std::function<void(TDGViewer* Sender, bool IsNumber)> OnCustomKeyboardShow;
    std::function<void(TDGViewer* Sender)> OnCustomKeyboardHide;
    std::function<void(TDGViewer* Sender, std::int32_t ErrorCode, const QString& Msg)> OnError;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void Paint(QPainter& painter) override;
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void DblClick() override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    void MouseLeave() override;
    void KeyDown(int& key, QChar& keyChar, TShiftState shift) override;
    void KeyUp(int& key, QChar& keyChar, TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;
    void Resize() override;

private:
    void BindPlayerEvents();
    void BindKeyButtons();
    void PlayerLoaded(const QString& ASceneFile);
    void FocusChanged(TDGObjBase* focused);
    void ShowKeyboard(int Kind);
    bool KeyboardWanted() const;
    void FitTop();
    void NotifyKeyboard();
    void TouchItemDown(TDGTouchItem* item);
    void TouchItemMove(TDGTouchItem* item);
    void TouchItemUp(TDGTouchItem* item);
    void RaiseError(std::int32_t Code, const QString& Msg);
    bool FillsAtOwnSize() const;

    TDGToucManager FTouchManager;
    bool FMultiTouchEnabled { false };
    std::unique_ptr<TDGPlayer> FPlayer;
    int FNavigating { 0 };
    bool FLeftDown { false };
    bool FUseDibCursor { false };
    QSizeF FVKScroll { 0, 0 };
    bool FLoaded { false };
};

// The key state (1 ... 10) a virtual-key code stands for, 0 for none.
int KeyIDOfVirtualKey(int vk);

// An on-screen key button for key KeyID (1 left, 2 right, 3 up, 4 down, 5 space, 8 ctrl, 9
// shift) with the engine's picture of that key, or its name as the caption.
TDexButton* CreateKeyButton(QWidget* parent, int KeyID);
