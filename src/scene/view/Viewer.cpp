/*
 * Hosts a player inside a widget: a scene is loaded into it, mouse, touch and key input is passed
 * to it, and the main scene's picture is painted from it. The player is made on the first load,
 * and until then the calls that forward to it do nothing or return a neutral value. Loading comes
 * before Play, which hands the viewer's handlers to the player before starting it; Close takes
 * most of them back and keeps the player for a later load. FVKScroll is shared by painting and
 * input: it shifts the picture clear of the on-screen keyboard, and pointer positions are
 * corrected by the same amount.
 */
#include "scene/view/Viewer.h"

#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/GestureRecognizer.h"
#include "controls/OnScreenKeyboard.h"
#include "foundation/PathAlias.h"
#include "platform/LocalTime.h"
#include "imaging/DGContext.h"
#include "imaging/DibCanvas.h"
#include "platform/SaveFile.h"
#include "platform/VirtualKeys.h"
#include "platform/ui/Clock.h"
#include "scene/view/EngineResources.h"
#include "scene/model/ObjBase.h"
#include "scene/view/Player.h"
#include "scene/model/Scene.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QWindow>

namespace {

// Width of the strips at the left and right borders where a press that the scene does not take
// acts as an arrow key; see MouseDown.
constexpr int kEdge = 88;
// KeyDown tests these codes before anything reaches the player: the back key turns into GoBack,
// and the volume keys are left unhandled.
constexpr int kBackKey = 137;
constexpr int kVolumeDown = 174;
constexpr int kVolumeUp = 175;

// Qt's keys as the original platform's codes, with the two the table does not name.
int virtualKeyOf(int qtKey, TShiftState shift)
{
    switch (qtKey) {
    case Qt::Key_Back: return kBackKey;
    case Qt::Key_VolumeDown: return kVolumeDown;
    case Qt::Key_VolumeUp: return kVolumeUp;
    default: break;
    }
    // Shift is the one modifier passed to the lookup; Ctrl and Alt do not change the code that
    // comes back.
    Qt::KeyboardModifiers modifiers;
    if (shift.testFlag(TShiftFlag::Shift))
        modifiers |= Qt::ShiftModifier;
    return VirtualKeyFromQtKey(qtKey, modifiers);
}

} // namespace

// Gives the scenes' own key number, the one that SetKeyState and the key buttons use. 0 means the
// key has none, so callers test the result before using it; such a key can still reach the player
// through KeyPress or KeyDown.
int KeyIDOfVirtualKey(int vk)
{
    switch (vk) {
    case vkLeft: return 1;
    case vkRight: return 2;
    case vkUp: return 3;
    case vkDown: return 4;
    case vkSpace: return 5;
    case vkReturn: return 6;
    case vkEscape: return 7;
    case vkControl: return 8;
    case vkShift: return 9;
    case vkMenu: return 10;
    default: return 0;
    }
}

// Builds one of two faces: keys 1 to 4, 8 and 9 use a picture from the engine resources, and the
// rest, or a key whose picture is null, get a coloured face with text. No press handlers are set
// here; BindKeyButtons attaches them to the buttons assigned to the viewer.
TDexButton* CreateKeyButton(QWidget* parent, int KeyID)
{
    auto* button = new TDexButton(parent);
    TZevraResource& res = GetEngineResource();
    TDEXImage* image = nullptr;
    switch (KeyID) {
    case 1: image = res.dexKeyLeft; break;
    case 2: image = res.dexKeyRight; break;
    case 3: image = res.dexKeyUp; break;
    case 4: image = res.dexKeyDown; break;
    case 8: image = res.dexKeyCtrl; break;
    case 9: image = res.dexShift; break;
    default: break;
    }
    button->SetFill(true);
    button->SetOutline(true);
    if (image) {
        button->SetImage(image);
        // The screens size the key buttons to their row, and the pictures are not square: each
        // face is the picture fitted into the button in its own proportions, centred, dimmed while
        // pressed, instead of the picture at its own size in the top left corner.
        button->SetGlyphLayout(TPicButtonLayout::blTop);
        button->SetOwnerDraw(true);
        button->OnDrawItem = [](TDexButton* sender, QPainter& canvas, std::uint8_t state) {
            const TDEXImage* picture = sender->Image();
            if (!picture || picture->Width() <= 0 || picture->Height() <= 0)
                return;
            // For example, a 40 by 40 picture on a 100 by 60 face is fitted to 60 by 60 and starts
            // at x 20, y 0.
            const QSizeF face = QSizeF(sender->Width(), sender->Height()) * sender->ContentScale();
            const QSizeF fitted = QSizeF(picture->Width(), picture->Height()).scaled(face, Qt::KeepAspectRatio);
            const QRectF target(
                QPointF((face.width() - fitted.width()) / 2, (face.height() - fitted.height()) / 2), fitted);
            // A disabled button is dimmed just like a pressed one.
            const bool dimmed = state == std::uint8_t(TDexButtonState::Pressed)
                || state == std::uint8_t(TDexButtonState::Disabled);
            picture->DrawInRect(canvas, target, dimmed ? 60 : 100, 0, 1, 1);
        };
        return button;
    }
    // A key without its own picture is drawn in the key pictures' colours, so the row looks alike.
    TDexButtonColorSettings* colors = button->Colors();
    colors->SetBackColor(0x4C403A);
    colors->SetOutlineColor(0x28201C);
    colors->SetHighlightColor(0x70625A);
    colors->SetHighOutlineColor(0x28201C);
    colors->SetTextNormal(0xFFFFFF);
    colors->SetTextPressed(0xFFFFFF);
    colors->SetTextHot(0xFFFFFF);
    button->SetXRadius(8);
    button->SetYRadius(8);
    TButtonTextSettings text = button->TextSettings();
    text.Size = 14;
    text.Bold = true;
    button->SetTextSettings(text);
    // Key 5 is labelled by name, the others by number, so key 6 shows "6".
    button->SetText(KeyID == 5 ? QStringLiteral("Space") : QString::number(KeyID));
    return button;
}

TDGViewer::TDGViewer(QWidget* parent)
    : TControl(parent)
{
    SetBounds(0, 0, 640, 400);
    SetCanFocus(true);
    // Keys reach a widget only while it has the focus, so the viewer takes it by click as well as
    // by Tab.
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt does not deliver touch events to the widget.
    setAttribute(Qt::WA_AcceptTouchEvents);
    // The three touch handlers use FPlayer unchecked. HandleMultiTouch, which passes touches on to
    // the manager, first makes sure that there is an active player.
    FTouchManager.SetOnItemDown([this](TDGTouchItem* item) { TouchItemDown(item); });
    FTouchManager.SetOnItemMove([this](TDGTouchItem* item) { TouchItemMove(item); });
    FTouchManager.SetOnItemUp([this](TDGTouchItem* item) { TouchItemUp(item); });
}

// The player loses its viewer before it is closed, so closing cannot call back into a control that
// is being destroyed. It is freed here, while the viewer's members that its handlers use still
// exist.
TDGViewer::~TDGViewer()
{
    if (FPlayer) {
        FPlayer->SetViewer(nullptr);
        FPlayer->Close();
        FPlayer.reset();
    }
}

// Makes the player once; later calls keep the existing one with its scenes. The three handlers set
// here are not among those that Close removes, so they need no rebinding.
void TDGViewer::CreatePlayer()
{
    if (FPlayer)
        return;
    FPlayer = std::make_unique<TDGPlayer>();
    FPlayer->SetViewer(this);
    FPlayer->OnFocusChanged = [this](TDGPlayer*, TDGObjBase* focused) { FocusChanged(focused); };
    FPlayer->OnFinishInit = [this](TDGPlayer*) {
        update();
        if (OnFinishInit)
            OnFinishInit(this);
    };
    FPlayer->OnError = [this](TDGPlayer*, std::int32_t code, const QString& msg) { RaiseError(code, msg); };
}

void TDGViewer::RaiseError(std::int32_t Code, const QString& Msg)
{
    if (OnError)
        OnError(this, Code, Msg);
}

// The key buttons are brought up to date first, so the owner's OnLoaded handler already finds them
// matching the new scene.
void TDGViewer::PlayerLoaded(const QString& ASceneFile)
{
    UpdateKeyButtons();
    if (OnLoaded)
        OnLoaded(this, ASceneFile);
}

// Binds only what loading itself needs; the other handlers follow in Play. A missing file gives
// false without raising OnError, though the player has been made by then.
bool TDGViewer::LoadFromFile(const QString& AFile)
{
    CreatePlayer();
    if (!QFileInfo::exists(AFile))
        return false;
    FPlayer->SetExerciseBitmaps(BitmapCheck, BitmapQA, BitmapConnect, BitmapWrong);
    FPlayer->OnPrepareLoad = OnPrepareLoad;
    FPlayer->OnLoaded = [this](TDGPlayer*, const QString& file) { PlayerLoaded(file); };
    const bool loaded = FPlayer->LoadFromFile(AFile) == 0;
    // Repeated here because a failed load may not have reached PlayerLoaded; the buttons then
    // follow whatever scripts the main scene has now.
    UpdateKeyButtons();
    return loaded;
}

// Needs both the alias and a start scene name. Without either it returns false before a player is
// made.
bool TDGViewer::OpenFile()
{
    if (!Alias || StartSceneName.isEmpty())
        return false;
    CreatePlayer();
    return LoadFromFile(Alias->GetFullPath(StartSceneName));
}

// Copies the viewer's handlers as they are at this moment, so one assigned during play takes
// effect at the next Play. OnSceneClosed and OnLoaded are exceptions: their wrappers look up the
// viewer's handler at the time of the call.
void TDGViewer::BindPlayerEvents()
{
    FPlayer->SetUseDibCursor(FUseDibCursor);
    FPlayer->SetExerciseBitmaps(BitmapCheck, BitmapQA, BitmapConnect, BitmapWrong);
    FPlayer->SetOnLog(OnLog);
    FPlayer->OnPrepareLoad = OnPrepareLoad;
    FPlayer->OnUserEvent = OnUserEvent;
    FPlayer->OnStringEvent = OnStringEvent;
    FPlayer->OnSceneClosed = [this](TDGViewer*) {
        if (OnSceneClosed)
            OnSceneClosed(this);
    };
    FPlayer->OnRequireBuffer = OnRequireBuffer;
    FPlayer->OnQueryValue = OnQueryValue;
    FPlayer->OnQueryString = OnQueryString;
    FPlayer->OnLoaded = [this](TDGPlayer*, const QString& file) { PlayerLoaded(file); };
    // When the focused object moves while the keyboard is up, the scroll is worked out again so
    // that the object stays clear of it.
    FPlayer->OnFocusedObjMoved = [this](TDGScene*) {
        if (IsOnScreenKeyboardVisible())
            KeyboardShown(GetOnScreenKeyboardBounds());
    };
}

// Handlers are bound before the player is started, so events raised by the start itself already
// arrive. Binding on every Play also restores what Close removed.
void TDGViewer::Play()
{
    if (!FPlayer)
        return;
    BindPlayerEvents();
    BindKeyButtons();
    FPlayer->SetActive(true);
}

void TDGViewer::Stop()
{
    if (FPlayer)
        FPlayer->SetActive(false);
}

void TDGViewer::Pause()
{
    if (FPlayer)
        FPlayer->Pause();
}

void TDGViewer::Resume()
{
    if (!FPlayer)
        return;
    FPlayer->Resume();
    // Paints at once instead of waiting for the event loop, as update() would.
    repaint();
}

void TDGViewer::Clean()
{
    if (FPlayer)
        FPlayer->Clean();
}

// The handlers are removed before the player closes, so the closing raises none of them,
// OnSceneClosed included. The player object remains and can load again.
void TDGViewer::Close()
{
    if (!FPlayer)
        return;
    FPlayer->SetOnLog(nullptr);
    FPlayer->OnPrepareLoad = nullptr;
    FPlayer->OnLoaded = nullptr;
    FPlayer->OnUserEvent = nullptr;
    FPlayer->OnStringEvent = nullptr;
    FPlayer->OnSceneClosed = nullptr;
    FPlayer->OnRequireBuffer = nullptr;
    FPlayer->OnFocusedObjMoved = nullptr;
    FPlayer->Close();
}

// The test for y() != 0 also ends the recursion: move() leads to moveEvent, which calls FitTop
// again, this time with y at 0.
void TDGViewer::FitTop()
{
    if (ForceFitTop && FitAligned && y() != 0)
        move(x(), 0);
}

// The platform keyboard's state is reported only while that keyboard is in use; a custom one is
// left to the owner's handlers.
void TDGViewer::NotifyKeyboard()
{
    if (!UseCustomKeyboard)
        NotifyOnScreenKeyboardState();
}

void TDGViewer::CheckResize()
{
    if (FPlayer)
        FPlayer->ControlResize();
    FitTop();
    NotifyKeyboard();
}

void TDGViewer::Resize()
{
    TControl::Resize();
    if (FPlayer)
        FPlayer->ControlResize();
    FitTop();
    NotifyKeyboard();
}

void TDGViewer::moveEvent(QMoveEvent* event)
{
    TControl::moveEvent(event);
    FitTop();
    // Comes after FitTop, so the player works from the corrected position.
    if (FPlayer)
        FPlayer->ResetVisibleBounding();
}

void TDGViewer::showEvent(QShowEvent* event)
{
    TControl::showEvent(event);
    // The first showing stands for the form having loaded the control.
    if (FLoaded)
        return;
    // Set before the scene is opened, so a showing that happens during the load, or any later one,
    // does not start it again.
    FLoaded = true;
    if (AutoPlay && OpenFile())
        Play();
}

// ---- Forwarding ---------------------------------------------------------------------------------

void TDGViewer::SetAppData(std::int32_t ID, std::int32_t Value)
{
    // A value set while there is no player is dropped, not kept for later, so the player has to
    // exist before this and the setters below are called.
    if (FPlayer)
        FPlayer->SetAppData(ID, Value);
}

void TDGViewer::SetAppString(std::int32_t ID, const QString& Value)
{
    if (FPlayer)
        FPlayer->SetAppString(ID, Value);
}

void TDGViewer::SetSubAppData(std::int32_t ID, std::int32_t Value)
{
    if (FPlayer)
        FPlayer->SetSubAppData(ID, Value);
}

void TDGViewer::SetSubAppString(std::int32_t ID, const QString& Value)
{
    if (FPlayer)
        FPlayer->SetSubAppString(ID, Value);
}

std::int32_t TDGViewer::SetAppDataEx(std::int32_t AppID, std::int32_t AppValue)
{
    // Without a player the answer is 0, which a caller cannot tell from a real 0.
    return FPlayer ? FPlayer->SetAppDataEx(AppID, AppValue) : 0;
}

void TDGViewer::SetDataPath(const QString& Value)
{
    if (FPlayer)
        FPlayer->SetDataPath(Value);
}

void TDGViewer::SetScenePath(const QString& APath)
{
    if (FPlayer)
        FPlayer->SetScenePath(APath);
}

void TDGViewer::SetCharacterPath(const QString& APath)
{
    if (FPlayer)
        FPlayer->SetCharacterPath(APath);
}

void TDGViewer::SetUserPath(const QString& APath)
{
    if (FPlayer)
        FPlayer->SetUserPath(APath);
}

// Unlike the forwarded settings above, this one is remembered: it may be set before the player
// exists, and BindPlayerEvents applies it at Play.
void TDGViewer::SetUseDibCursor(bool Value)
{
    FUseDibCursor = Value;
    if (FPlayer)
        FPlayer->SetUseDibCursor(Value);
}

void TDGViewer::GoBack()
{
    if (FPlayer)
        FPlayer->GoBack();
}

bool TDGViewer::CanGoBack() const { return FPlayer && FPlayer->CanGoBack(); }

void TDGViewer::KillFocus()
{
    if (!FPlayer)
        return;
    FPlayer->MainScene()->SetFocus(nullptr);
    FPlayer->SubScene()->SetFocus(nullptr);
}

// The flag handed to OnLoading means finished, not busy: false here at the start of the wait, true
// in HideWaiting.
void TDGViewer::ShowWaiting()
{
    if (OnLoading)
        OnLoading(this, false);
}

void TDGViewer::HideWaiting()
{
    if (OnLoading)
        OnLoading(this, true);
}

void TDGViewer::LoadingProgress(std::int32_t Max, std::int32_t Position)
{
    if (OnLoadingProgress)
        OnLoadingProgress(this, Max, Position);
}

bool TDGViewer::Playing() const { return FPlayer && FPlayer->Active(); }

bool TDGViewer::Pausing() const { return FPlayer && FPlayer->Pausing(); }

int TDGViewer::ViewWidth() const { return FPlayer ? FPlayer->MainScene()->ViewWidth() : 0; }

int TDGViewer::ViewHeight() const { return FPlayer ? FPlayer->MainScene()->ViewHeight() : 0; }

bool TDGViewer::AutoCheckFileSecurity() const { return FPlayer && FPlayer->AutoCheckFileSecurity(); }

void TDGViewer::SetAutoCheckFileSecurity(bool Value)
{
    if (FPlayer)
        FPlayer->SetAutoCheckFileSecurity(Value);
}

// ---- Painting -----------------------------------------------------------------------------------

bool TDGViewer::FillsAtOwnSize() const
{
    // True when the picture would land on the control pixel for pixel: no keyboard scroll, zoom 1,
    // equal size and equal pixel ratio. A 640 by 400 canvas in a control 641 wide fails, and the
    // picture is then stretched instead.
    if (!FPlayer || !FVKScroll.isNull())
        return false;
    TDGScene* scene = FPlayer->MainScene();
    const TDibCanvas* canvas = scene->Canvas();
    return canvas && canvas->Context() && scene->Zoom() == 1 && canvas->CanvasWidth() == width()
        && canvas->CanvasHeight() == height() && canvas->PixelRatio() == devicePixelRatioF();
}

bool TDGViewer::TakesFramesDirectly() const
{
    // A repaint of a control that is not on screen paints nothing, and the frame would be lost.
    const QWidget* top = window();
    const QWindow* handle = top ? top->windowHandle() : nullptr;
    // An exposed window is not enough, as the control may be clipped away entirely, hence the
    // visible region. The opacity test matches the one in Paint, which does not draw a frame
    // directly under an opacity.
    return isVisible() && updatesEnabled() && handle && handle->isExposed() && !visibleRegion().isEmpty()
        && AbsoluteOpacity() >= 1 && FillsAtOwnSize();
}

// A picture that is behind is either bypassed, by drawing the frame straight through this painter,
// or brought up to date and then stretched. A current picture goes to the stretching at once.
void TDGViewer::Paint(QPainter& painter)
{
    if (!FPlayer)
        return;
    // Moved to a screen of another scale, the picture is made anew at that scale for the next frame.
    if (FPlayer->MainScene()->PixelRatio() != devicePixelRatioF())
        FPlayer->ControlResize();
    if (FPlayer->PictureBehind()) {
        // Drawn object by object under an opacity, overlapping parts would show through each other.
        if (painter.opacity() >= 1 && FillsAtOwnSize()) {
            FPlayer->DrawFrameOn(painter);
            return;
        }
        FPlayer->UpdatePicture();
    }
    // Fetched only after UpdatePicture, so the stretched drawing shows the latest frame. The
    // scroll passed as its offset is the one that the input handlers subtract.
    TDibCanvas* canvas = FPlayer->MainScene()->Canvas();
    if (canvas)
        // The painter already carries the control's absolute opacity.
        canvas->DrawStretchOn(&painter, float(FVKScroll.width()), float(FVKScroll.height()), Width(), Height(), 1.0f);
}

// ---- Mouse and touch ----------------------------------------------------------------------------

void TDGViewer::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    // With multi-touch on, the player is fed by the touch handlers; passing the mouse on as well
    // could report one press twice.
    if (FMultiTouchEnabled)
        return;
    // From control to picture coordinates: with the picture raised by 60 the scroll is -60, and a
    // press at y 200 means 260 in the picture.
    y -= float(FVKScroll.height());
    TControl::MouseDown(button, shift, x, y);
    // Stays false for the second press of a double click, so MouseUp ignores its release; DblClick
    // reports the double click to the player instead.
    FLeftDown = false;
    if (shift.testFlag(TShiftFlag::Double))
        return;
    // GestureDown stands before AutoNavigate in the test because the scene must get the press even
    // when navigation is off. In a control 640 wide, an untaken press at x below 88 holds key 1
    // and one beyond 552 holds key 2. FNavigating records which, since the pointer may be
    // elsewhere when it is released.
    if (FPlayer && !FPlayer->GestureDown(QPointF(x, y)) && AutoNavigate) {
        if (x < kEdge) {
            FPlayer->SetKeyState(1, true);
            FNavigating = 1;
        } else if (x > Width() - kEdge) {
            FPlayer->SetKeyState(2, true);
            FNavigating = 2;
        }
    }
    GlobalGestureRecognizer().MouseDown(x, y);
    FLeftDown = true;
}

void TDGViewer::MouseMove(TShiftState shift, float x, float y)
{
    if (FMultiTouchEnabled)
        return;
    y -= float(FVKScroll.height());
    TControl::MouseMove(shift, x, y);
    if (FPlayer)
        FPlayer->GestureMove(QPointF(x, y));
    GlobalGestureRecognizer().MouseMove(x, y);
}

void TDGViewer::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    if (FMultiTouchEnabled)
        return;
    y -= float(FVKScroll.height());
    TControl::MouseUp(button, shift, x, y);
    if (shift.testFlag(TShiftFlag::Double) || !FLeftDown)
        return;
    FLeftDown = false;
    TGestureRecognizer& gestures = GlobalGestureRecognizer();
    // The recognizer has to see the release first; the swipe flags, velocities and tap read below
    // are the results for the finished gesture.
    gestures.MouseUp(x, y);
    TMouseGestureInfo info;
    info.SwipingX = gestures.SwipedX();
    info.SwipingY = gestures.SwipedY();
    info.VelocityX = float(gestures.VelocityX());
    info.VelocityY = float(gestures.VelocityY());
    info.JustTapped = gestures.JustTapped();
    if (!FPlayer)
        return;
    FPlayer->GestureUp(QPointF(x, y), info);
    if (FNavigating == 1)
        FPlayer->SetKeyState(1, false);
    else if (FNavigating == 2)
        FPlayer->SetKeyState(2, false);
    // A fast swipe up and sideways jumps that way.
    if (AutoNavigate && info.SwipingX && info.SwipingY && info.VelocityY < 0) {
        // Sends the same key pairs as the jump buttons: velocities of -500 across and -800 down
        // give keys 1 and 3, while 500 across gives 2 and 3.
        FPlayer->PerformKeyEvent(info.VelocityX < 0 ? 1 : 2, true);
        FPlayer->PerformKeyEvent(3, true);
    }
}

void TDGViewer::DblClick()
{
    TControl::DblClick();
    if (FPlayer && !FMultiTouchEnabled)
        FPlayer->DoubleClick();
}

void TDGViewer::MouseWheel(TShiftState shift, int wheelDelta, bool& handled)
{
    TControl::MouseWheel(shift, wheelDelta, handled);
    if (FPlayer)
        FPlayer->MouseWheel(wheelDelta);
}

void TDGViewer::MouseLeave()
{
    TControl::MouseLeave();
    if (FPlayer)
        FPlayer->DoMouseLeave();
}

// When switched off, the touch manager is told directly, because HandleMultiTouch passes it no
// further events with which to end the touches it holds.
void TDGViewer::SetMultiTouchEnabled(bool Value)
{
    FMultiTouchEnabled = Value;
    if (!Value)
        FTouchManager.DisableTouches();
}

void TDGViewer::HandleMultiTouch(const QList<QPointF>& Touches, TTouchAction Action)
{
    if (FMultiTouchEnabled && FPlayer && FPlayer->Active())
        FTouchManager.TouchEvent(Touches, Action);
}

// The touch location is in screen coordinates, so it is made local and then corrected by the
// keyboard scroll, as for the mouse. Only the first finger feeds the gesture recognizer, which
// follows a single pointer; the player gets every finger.
void TDGViewer::TouchItemDown(TDGTouchItem* item)
{
    QPointF p = ScreenToLocal(item->Location);
    p.ry() -= FVKScroll.height();
    FPlayer->TouchDown(*item, p);
    if (item->FirstFinger)
        GlobalGestureRecognizer().MouseDown(float(p.x()), float(p.y()));
}

void TDGViewer::TouchItemMove(TDGTouchItem* item)
{
    QPointF p = ScreenToLocal(item->Location);
    p.ry() -= FVKScroll.height();
    FPlayer->TouchMove(*item, p);
    if (item->FirstFinger)
        GlobalGestureRecognizer().MouseMove(float(p.x()), float(p.y()));
}

void TDGViewer::TouchItemUp(TDGTouchItem* item)
{
    QPointF p = ScreenToLocal(item->Location);
    p.ry() -= FVKScroll.height();
    // Filled from the recognizer for the first finger only; the others are released with the info
    // as constructed.
    TMouseGestureInfo info;
    if (item->FirstFinger) {
        TGestureRecognizer& gestures = GlobalGestureRecognizer();
        gestures.MouseUp(float(p.x()), float(p.y()));
        info.SwipingX = gestures.SwipedX();
        info.SwipingY = gestures.SwipedY();
        info.VelocityX = float(gestures.VelocityX());
        info.VelocityY = float(gestures.VelocityY());
        info.JustTapped = gestures.JustTapped();
    }
    FPlayer->TouchUp(*item, p, info);
}

// ---- Keys ---------------------------------------------------------------------------------------

void TDGViewer::KeyDown(int& key, QChar& keyChar, TShiftState shift)
{
    // Handled keys leave with key and keyChar cleared. Volume keys, and keys other than back that
    // arrive without a player, keep their values for the caller.
    int vk = virtualKeyOf(key, shift);
    if (vk == kBackKey) {
        GoBack();
        key = 0;
        keyChar = QChar();
        return;
    }
    if (!FPlayer || vk == kVolumeDown || vk == kVolumeUp)
        return;
    // A key with a character goes to the player as typed text. Backspace and Return without one
    // are sent as the control characters 8 and 13, and the remaining keys go as key codes.
    if (!keyChar.isNull()) {
        FPlayer->KeyPress(keyChar);
        // Typed text is matched to a key number too: the space is set to its key code so that the
        // lookup below finds 5.
        if (keyChar == u' ')
            vk = vkSpace;
    } else if (vk == vkBack || vk == vkReturn) {
        FPlayer->KeyPress(QChar(char16_t(vk)));
    } else {
        FPlayer->KeyDown(std::uint16_t(vk), int(shift.toInt()));
    }
    // Done besides the typing or key call above, so Left both reaches KeyDown and holds key 1
    // until KeyUp releases it.
    if (const int id = KeyIDOfVirtualKey(vk))
        FPlayer->SetKeyState(id, true);
    key = 0;
    keyChar = QChar();
}

void TDGViewer::KeyUp(int& key, QChar& keyChar, TShiftState shift)
{
    if (!FPlayer)
        return;
    int vk = virtualKeyOf(key, shift);
    // Mirrors KeyDown, so the key 5 that a space pressed is released again.
    if (keyChar == u' ')
        vk = vkSpace;
    if (const int id = KeyIDOfVirtualKey(vk))
        FPlayer->SetKeyState(id, false);
    // Releasing the Ctrl key also releases a ctrl button that stays pressed, so the button does
    // not show a key that is no longer held.
    if (vk == vkControl && controlCtrl)
        controlCtrl->SetIsPressed(false);
    key = 0;
    keyChar = QChar();
}

// ---- Key buttons --------------------------------------------------------------------------------

void TDGViewer::BindKeyButtons()
{
    // Key2 is 0 for a button with one key. The entries point at the viewer's members so that the
    // ctrl button can be recognised by address further down.
    struct TBinding {
        QPointer<TDexButton>* Button;
        int Key1;
        int Key2;
    };
    const TBinding bindings[] = {
        { &controlSpace, 5, 0 }, { &controlLeft, 1, 0 }, { &controlRight, 2, 0 }, { &controlUp, 3, 0 },
        { &controlDown, 4, 0 }, { &controlCtrl, 8, 0 }, { &controlShift, 9, 0 }, { &controlJumpLeft, 1, 3 },
        { &controlJumpRight, 2, 3 },
    };
    for (const TBinding& b : bindings) {
        // Null when the owner has not assigned this button or it has been destroyed since.
        TDexButton* button = *b.Button;
        if (!button)
            continue;
        // Copied for the handlers, which outlive this table. They look up FPlayer at each press,
        // so a button can stay bound while there is no player.
        const int k1 = b.Key1, k2 = b.Key2;
        button->OnMouseDown = [this, k1, k2](TControl*, Qt::MouseButton, TShiftState, float, float) {
            if (!FPlayer)
                return;
            FPlayer->SetKeyState(k1, true);
            if (k2)
                FPlayer->SetKeyState(k2, true);
        };
        const bool ctrl = b.Button == &controlCtrl;
        button->OnMouseUp = [this, k1, k2, ctrl, button](TControl*, Qt::MouseButton, TShiftState, float, float) {
            if (!FPlayer)
                return;
            // A ctrl button that stays pressed keeps the key down.
            if (ctrl && button->StaysPressed() && button->IsPressed())
                return;
            FPlayer->SetKeyState(k1, false);
            if (k2)
                FPlayer->SetKeyState(k2, false);
        };
    }
}

// Shows a button only when the main scene has a script for its key, under the key's number or that
// number plus 10: the left button needs script 1 or 11. Scripts of the sub scene do not count.
void TDGViewer::UpdateKeyButtons()
{
    if (!FPlayer)
        return;
    TDGScene* scene = FPlayer->MainScene();
    const auto has = [scene](int key) {
        return scene->ScriptHost().Script(key) || scene->ScriptHost().Script(key + 10);
    };
    // A jump needs both scripts from the same group: for keys 1 and 3, scripts 1 and 3 or 11 and
    // 13 will do, but 1 and 13 will not.
    const auto both = [scene](int k1, int k2) {
        return (scene->ScriptHost().Script(k1) && scene->ScriptHost().Script(k2))
            || (scene->ScriptHost().Script(k1 + 10) && scene->ScriptHost().Script(k2 + 10));
    };
    const std::pair<QPointer<TDexButton>*, bool> shown[] = {
        { &controlSpace, has(5) }, { &controlLeft, has(1) }, { &controlRight, has(2) }, { &controlUp, has(3) },
        { &controlDown, has(4) }, { &controlCtrl, has(8) }, { &controlShift, has(9) },
        { &controlJumpLeft, both(1, 3) }, { &controlJumpRight, both(2, 3) },
    };
    for (const auto& [button, visible] : shown)
        if (*button)
            (*button)->setVisible(visible);
}

// ---- On-screen keyboard -------------------------------------------------------------------------

bool TDGViewer::KeyboardWanted() const { return UseCustomKeyboard || OnScreenKeyboardWanted(); }

// Kind 0 hides the keyboard, 1 asks for the ordinary one and 2 for the numeric one. A custom
// keyboard is shown or hidden by the owner's handlers, which get the numeric choice as a bool.
void TDGViewer::ShowKeyboard(int Kind)
{
    if (!UseCustomKeyboard) {
        if (Kind == 0)
            HideOnScreenKeyboard();
        else
            ShowOnScreenKeyboard(Kind);
    } else if (Kind == 0) {
        if (OnCustomKeyboardHide)
            OnCustomKeyboardHide(this);
    } else if (OnCustomKeyboardShow) {
        OnCustomKeyboardShow(this, Kind == 2);
    }
}

// Losing the focused object hides the keyboard, and one that takes keys shows it. An object that
// needs no keys leaves the keyboard as it is.
void TDGViewer::FocusChanged(TDGObjBase* focused)
{
    if (KeyboardWanted()) {
        if (!focused)
            ShowKeyboard(0);
        else if (focused->GetKeyNeeded())
            ShowKeyboard(focused->GetKeyNumbers() ? 2 : 1);
    }
    NotifyKeyboard();
}

// DoExit hides the keyboard, so when the control regains the focus it is brought back for the
// object still focused in the main scene.
void TDGViewer::DoEnter()
{
    TControl::DoEnter();
    if (!FPlayer)
        return;
    TDGObjBase* focused = FPlayer->MainScene()->FocusedObj();
    if (focused && OnScreenKeyboardWanted() && !IsOnScreenKeyboardVisible() && focused->GetKeyNeeded())
        ShowKeyboard(focused->GetKeyNumbers() ? 2 : 1);
}

void TDGViewer::DoExit()
{
    TControl::DoExit();
    HideOnScreenKeyboard();
}

// Measures the overlap on screen, since the keyboard's bounds are screen coordinates. The scroll
// starts from 0 each time, so an object no longer covered puts the picture back in place.
void TDGViewer::KeyboardShown(const QRect& VKBounds)
{
    if (!FPlayer)
        return;
    FVKScroll.setHeight(0);
    TDGObjBase* focused = FPlayer->MainScene()->FocusedObj();
    if (!focused || !hasFocus())
        return;
    const QSizeF scale = FPlayer->SceneScale();
    const QRectF r = focused->ObjRect();
    // Scene units are scaled to the control and then moved to the screen. An object ending at 300
    // under a scale of 1.5 ends at 450; in a control 100 down the screen that is 550, so a
    // keyboard starting at 500 gives a scroll of -50.
    const QPointF topLeft = LocalToScreen(QPointF(r.left() * scale.width(), r.top() * scale.height()));
    const QPointF bottomRight = LocalToScreen(QPointF(r.right() * scale.width(), r.bottom() * scale.height()));
    const QRect onScreen(topLeft.toPoint(), bottomRight.toPoint());
    if (onScreen.intersects(VKBounds))
        FVKScroll.setHeight(VKBounds.top() - onScreen.bottom());
    update();
}

void TDGViewer::KeyboardHidden()
{
    FVKScroll.setHeight(0);
    update();
}

// ---- Snapshots ----------------------------------------------------------------------------------

QString TDGViewer::Snapshot(const QString& AName)
{
    // Returns the path of the written file, or an empty string on failure. A missing player or an
    // empty picture fails silently; folder and saving errors are also reported through RaiseError.
    if (!FPlayer)
        return {};
    // Frames drawn straight onto the viewer leave the picture behind, so it is caught up before
    // being copied.
    FPlayer->UpdatePicture();
    const QImage* bitmap = FPlayer->MainScene()->Canvas()->Bitmap();
    if (!bitmap || bitmap->isNull())
        return {};
    const QString folder = SnapshotFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
        : SnapshotFolder;
    // A minimal system may have no pictures folder yet.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        RaiseError(0, QStringLiteral("Cannot make the pictures folder %1").arg(folder));
        return {};
    }
    const QDateTime now = LocalNow();
    // Backslashes are turned first so that a folder part is cut off on every platform:
    // scenes\park.one.dat gives park.one. The milliseconds in the time keep quick successive
    // snapshots apart.
    const QString base = QFileInfo(QString(AName).replace(u'\\', u'/')).completeBaseName();
    const QString name = base + now.toString(u"yyyyMMddHHmmsszzz"_qs) + u".jpg"_qs;
    const QString path = QDir(folder).filePath(name);
    // Encoded in memory first, so a failed encoding never touches the disk.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha: the picture is laid on black, as a screen shows it, at its full resolution.
    QImage opaque(bitmap->size(), QImage::Format_RGB32);
    // Both images need the same ratio for a pixel-for-pixel copy: at ratio 2, 1280 by 800 pixels
    // count as 640 by 400 in each. It has to be set before the painter opens on the image.
    opaque.setDevicePixelRatio(bitmap->devicePixelRatio());
    opaque.fill(Qt::black);
    {
        // The block ends the painter before the image is encoded.
        QPainter p(&opaque);
        p.drawImage(0, 0, *bitmap);
    }
    // A failed encoding is turned into the same result type as a failed write, so one check below
    // reports both.
    const Result<void> saved = opaque.save(&buffer, "JPG", 90) ? SaveWholeFile(path, jpeg)
                                                               : Result<void>::Fail(TReadError::Io, 0, QString());
    if (!saved) {
        RaiseError(0, QStringLiteral("Cannot save the snapshot %1: %2").arg(path, saved.error().Text));
        return {};
    }
    return path;
}
