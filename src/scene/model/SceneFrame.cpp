// The scene's play state: playing and paused, fades, the parents linked before play, the view
// size and the buffers the runtime draws into (its frame step is scene/runtime's).
#include "scene/model/Scene.h"

#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"
#include "scene/model/DibEntry.h"
#include "scene/model/ObjBase.h"
#include "scene/model/SoundEntry.h"
#include "scene/model/SoundManager.h"

#include <algorithm>

void TDGScene::FadeIn(int Delta, std::uint32_t AColor)
{
    // The sign of Delta carries the direction, so the caller's own sign is dropped: 5 and -5 both
    // store 5 here and -5 in FadeOut. Current starts at the opposite end for each, 0 here and 100
    // there.
    FFade.Delta = std::int16_t(std::abs(std::int16_t(Delta)));
    FFade.Color = AColor;
    FFade.Current = 0;
}

void TDGScene::FadeOut(int Delta, std::uint32_t AColor)
{
    FFade.Delta = std::int16_t(-std::abs(std::int16_t(Delta)));
    FFade.Color = AColor;
    FFade.Current = 100;
}

std::vector<TSoundItem> TDGScene::TakeQueuedSounds()
{
    // The queue is handed over whole, so each queued sound is taken once; a second call with
    // nothing queued in between gives an empty vector.
    std::vector<TSoundItem> queue = std::move(FSounds);
    FSounds.clear();
    return queue;
}

void TDGScene::ResetParents()
{
    // A lambda cannot name itself, so it receives itself as the first argument in order to descend
    // into nested object lists.
    const auto dropChildren = [](auto&& self, TObjectList& list) -> void {
        for (const auto& obj : list) {
            obj->ClearChildren();
            if (TObjectList* members = obj->GetObjectList())
                self(self, *members);
        }
    };
    // Old links are dropped through the whole tree before any new one is made. Clearing and
    // linking in a single pass could wipe children that an earlier object had just added.
    dropChildren(dropChildren, FObjList);
    ResetParentsOf(FObjList);
}

void TDGScene::ResetParentsOf(TObjectList& list)
{
    for (const auto& obj : list) {
        if (!obj->ParentObjName().isEmpty()) {
            // The lookup goes by name through the scene, so the parent may sit in another list
            // than the object; a name that finds nothing leaves the object unlinked.
            TDGObjBase* parent = GetObjectName(obj->ParentObjName());
            // A parent that is the object itself or one of its descendants would make every move
            // of the one move the other without end: it is refused.
            if (parent && !parent->IsSelfOrAncestor(obj.get()))
                parent->AddChild(obj.get());
        }
        if (TObjectList* members = obj->GetObjectList())
            ResetParentsOf(*members);
        obj->UpdateParentDistance();
    }
    // The distances are taken again once the entire list is linked, because an object early in the
    // list was measured before the later ones had their parents.
    for (const auto& obj : list)
        obj->UpdateParentDistance();
}

void TDGScene::SetPlaying(bool Value)
{
    FPlaying = Value;
    if (!Value)
        FSoundManager->StopAll();
}

void TDGScene::SetPaused(bool Value)
{
    FPaused = Value;
    if (Value)
        FSoundManager->Pause();
    else
        FSoundManager->Resume();
}

// Unlike SetPaused, this leaves FPaused as it was and passes the pause on to the scene's top-level
// objects.
void TDGScene::Pause()
{
    FSoundManager->Pause();
    for (const auto& obj : FObjList)
        obj->Pause();
}

void TDGScene::Resume()
{
    FSoundManager->Resume();
    for (const auto& obj : FObjList)
        obj->Resume();
}

void TDGScene::ResetVisibleBounding(const QRect& R)
{
    // The new bounds are stored first, so the resize script already runs against them.
    FVisibleBounds = R;
    RunSceneScript(FScriptHost.Script(sevResize), sevResize);
}

void TDGScene::WorkWith(TDGScene* Ani)
{
    if (!Ani)
        return;
    FSetAttr = false;
    FCanvas->SetCanvasContext(Ani->FCanvas->Context());
}

TDibCanvas* TDGScene::GetBufferCanvas()
{
    // The canvas is created on first use and kept, while its size and pixel ratio are matched to
    // the main canvas on every call. The scene owns it; callers only borrow the pointer.
    if (!FBufferCanvas) {
        FBufferCanvas = std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality);
        FBufferCanvas->SetScaleFactor(1);
    }
    FBufferCanvas->SetCanvasSize(FCanvas->CanvasWidth(), FCanvas->CanvasHeight(), FCanvas->PixelRatio());
    return FBufferCanvas.get();
}

QRectF TDGScene::CalculateDrawRect()
{
    // Without magnification the origin is reset and the plain view is returned. The size tests
    // also keep the divisions below from dividing by zero.
    if (FZoom <= 1 || FViewWidth <= 0 || FViewHeight <= 0) {
        FZoomOrg = QPointF(0, 0);
        return QRectF(0, 0, FViewWidth, FViewHeight);
    }
    const double w = FViewWidth * double(FZoom);
    const double h = FViewHeight * double(FZoom);
    // Places the picture so that the zoom centre stays where it is on screen. With a view 800
    // wide, zoom 2 and centre x 200, w is 1600 and left is 200 - 1600 × 0.25 = -200, so picture x
    // 200 is drawn at 2 × 200 - 200 = 200.
    double left = FZoomCenter.x() - w * (FZoomCenter.x() / FViewWidth);
    double top = FZoomCenter.y() - h * (FZoomCenter.y() / FViewHeight);
    // The magnified picture always covers the whole view.
    if (left > 0)
        left = 0;
    if (top > 0)
        top = 0;
    if (top + h < FViewHeight)
        top += FViewHeight - (top + h);
    if (left + w < FViewWidth)
        left += FViewWidth - (left + w);
    // ZoomMapped reads this origin to turn pointer positions back into scene positions, so it must
    // match the rectangle returned here.
    FZoomOrg = QPointF(left, top);
    return QRectF(left, top, w, h);
}

void TDGScene::ScaleScene(float AScale)
{
    for (const auto& obj : FObjList)
        obj->ScaleObject(AScale);
    for (const auto& entry : FDibEntries)
        entry->Scale(AScale);
    // Each size is rounded to a whole number by itself, so scaling by 0.5 and then by 2 need not
    // restore it: 25 becomes 12 or 13, then 24 or 26.
    FWidth = RoundHalfEven(FWidth * double(AScale));
    FHeight = RoundHalfEven(FHeight * double(AScale));
    FViewWidth = RoundHalfEven(FViewWidth * double(AScale));
    FViewHeight = RoundHalfEven(FViewHeight * double(AScale));
}
