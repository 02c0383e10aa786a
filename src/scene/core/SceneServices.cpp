// The services that object kinds and scripts reach through the scene: the sound queue, frame
// playing, lists and tables, text in an object's font, the host's buffers, queries and cursors.
// Each picks the object kind that can do the job; for any other kind it does nothing and answers
// empty, 0 or -1.
#include "scene/core/Scene.h"

#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DGContext.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibFont.h"
#include "imaging/DibObject.h"
#include "imaging/ReadMemoDibObject.h"
#include "platform/Rounding.h"
#include "scene/core/Database.h"
#include "scene/core/DibEntry.h"
#include "scene/core/Dialog.h"
#include "scene/core/KindInterfaces.h"
#include "scene/core/ObjBase.h"
#include "scene/core/SoundEntry.h"
#include "scene/core/SoundManager.h"


#include <cmath>

namespace {

// Casts across to an interface that the object's class may implement. A null object and an object
// without the interface both give null, so the callers need no null check of their own.
template <class I>
I* kind(TDGObjBase* obj)
{
    return dynamic_cast<I*>(obj);
}

// Builds the Qt font for a scene font record. A size of 0 or less falls back to 12 points. The
// underline needs both the record's flag and the caller's consent, which the drawing methods give
// for style 30 alone.
QFont fontOf(const TSceneTextFont& f, bool underline)
{
    QFont font(f.Name);
    font.setPointSizeF(f.Size > 0 ? f.Size : 12);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(underline && f.Underline);
    return font;
}

} // namespace

// ---- Sounds -------------------------------------------------------------------------------------

bool TDGScene::QueueSound(int Index, TDGObjBase* ObjOwner, std::uint32_t aid)
{
    // An index without an entry adds nothing to the queue and answers false. Nothing is played
    // here: the request is appended with its owner and aid, in the order of the calls.
    TSoundEntry* entry = GetSoundEntry(Index);
    if (!entry)
        return false;
    FSounds.push_back(TSoundItem { ObjOwner, aid, entry });
    return true;
}

// ---- Frames -------------------------------------------------------------------------------------

void TDGScene::PlayFrames(TDGObjBase* obj, int start, int stop)
{
    if (!obj)
        return;
    // These two styles never reach the dialog branch: one that offers no frame player is left
    // alone.
    if (obj->Style() == 12 || obj->Style() == 26) {
        if (auto* player = kind<IDGFramePlayer>(obj)) {
            // A start of 0 or less keeps the current frame and a stop of 0 or less means frame 1.
            // With the player at frame 7, a call with (0, 0) sets the range 7 to 1. Both ends are
            // set before the replay.
            player->SetPlayFrom(start <= 0 ? player->CurrentFrame() : start);
            player->SetPlayTo(stop <= 0 ? 1 : stop);
            player->Replay();
        }
    } else if (auto* dialog = dynamic_cast<TDGObjDialog*>(obj)) {
        // The dialog gets start and stop as they came, without the replacements made for players.
        dialog->Play(start, stop);
    }
}

// Plays a range given relative to the sprite's own first frame. Objects of another style, and
// players whose source frame is 0 or less, go through PlayFrames with the numbers unchanged; a
// null object ends there too.
void TDGScene::PlayFramesEx(TDGObjBase* obj, int start, int stop)
{
    auto* player = obj && obj->Style() == 12 ? kind<IDGFramePlayer>(obj) : nullptr;
    if (!player || player->SourceFrame() <= 0) {
        PlayFrames(obj, start, stop);
        return;
    }
    // The sprite counts from the first frame of its range.
    const int base = player->SourceFrame() - 1;
    // With a source frame of 11 the base is 10, so frames 1 to 5 become 11 to 15, and a stop of 0
    // becomes 11. The current frame is used without the base because it is the player's own
    // number, not a relative one.
    player->SetPlayFrom(start <= 0 ? player->CurrentFrame() : start + base);
    player->SetPlayTo((stop <= 0 ? 1 : stop) + base);
    player->Replay();
}

// ---- Lists and tables ---------------------------------------------------------------------------

QString TDGScene::GetItemText(TDGObjBase* obj, int idx) const
{
    // The dialog is asked first, so a dialog that also offered an item list would still answer
    // through its own method. GetItemData keeps the same order, so text and data of an index come
    // from the same source.
    if (auto* dialog = dynamic_cast<TDGObjDialog*>(obj))
        return dialog->GetItemText(idx);
    if (auto* list = kind<IDGItemList>(obj))
        return list->GetItemText(idx);
    return {};
}

std::int32_t TDGScene::GetItemData(TDGObjBase* obj, int idx) const
{
    if (auto* dialog = dynamic_cast<TDGObjDialog*>(obj))
        return dialog->GetItemData(idx);
    if (auto* list = kind<IDGItemList>(obj))
        return list->GetItemData(idx);
    return 0;
}

// Icons belong to list boxes alone; a plain item list gets -1 here although GetItemText can read
// it.
int TDGScene::GetItemIcon(TDGObjBase* obj, int idx) const
{
    auto* box = kind<IDGListBox>(obj);
    return box ? box->GetItemIconIndex(idx) : -1;
}

int TDGScene::GetItemTrailIcon(TDGObjBase* obj, int idx) const
{
    auto* box = kind<IDGListBox>(obj);
    return box ? box->GetItemTrailIconIndex(idx) : -1;
}

// The first matching interface wins and the rest are skipped, so the order counts for an object
// that offers several.
void TDGScene::executeClear(TDGObjBase* Obj)
{
    // Tested ahead of the general item list: a list box that matched there first would be cleared
    // without the UpdateControl call.
    if (auto* box = kind<IDGListBox>(Obj)) {
        box->Clear();
        box->UpdateControl();
    } else if (auto* mover = kind<IDGPathMover>(Obj)) {
        mover->Clear();
    } else if (auto* holder = kind<IDGExerciseHolder>(Obj)) {
        holder->Clear();
    } else if (auto* pen = kind<IDGPenTarget>(Obj)) {
        pen->Clear();
    } else if (auto* emitter = kind<IDGParticleEmitter>(Obj)) {
        emitter->ClearAll();
    } else if (auto* list = kind<IDGItemList>(Obj)) {
        list->Clear();
    } else if (auto* player = kind<IDGSoundPlayer>(Obj)) {
        player->Close();
    }
}

void TDGScene::executeDeleteItem(TDGObjBase* Obj, int Index)
{
    if (auto* list = kind<IDGItemList>(Obj))
        list->DeleteItem(Index);
}

void TDGScene::executeAddItem(TDGObjBase* Obj, const QString& AText, std::int32_t AData)
{
    if (auto* list = kind<IDGItemList>(Obj))
        list->AddItem(AText, AData);
}

void TDGScene::executeSort(TDGObjBase* Obj)
{
    if (auto* box = kind<IDGListBox>(Obj))
        box->Sort();
}

void TDGScene::executeEnableItem(TDGObjBase* Obj, const QString& itemName, bool AEnabled)
{
    if (auto* tracker = kind<IDGTracker>(Obj))
        tracker->EnableItem(itemName, AEnabled);
}

// Follows the scene object to its file object and on to the table itself. A wrong kind, or a null
// at either step, gives null.
static TODFFile* openTable(TDGObjBase* Obj)
{
    auto* odf = dynamic_cast<TDGObjODF*>(Obj);
    return odf && odf->ODF() ? odf->ODF()->ODF() : nullptr;
}

void TDGScene::executeAppendBlank(TDGObjBase* Obj)
{
    // The table is tested before Obj is used: a null Obj has no table, so the Active call is never
    // reached with it. Blank records are added through active objects only, while executeFlush
    // works on inactive ones as well.
    if (TODFFile* table = openTable(Obj); table && Obj->Active())
        table->AppendBlank();
}

void TDGScene::executeInsertBlank(TDGObjBase* Obj)
{
    if (TODFFile* table = openTable(Obj); table && Obj->Active())
        table->InsertBlank();
}

void TDGScene::executeFlush(TDGObjBase* Obj)
{
    if (TODFFile* table = openTable(Obj))
        table->Flush();
}

std::uint8_t TDGScene::GetODFFieldInfo(TDGObjBase* obj, const QString& AName, double& Value, QString& SValue) const
{
    // Both results are reset first, so a caller that ignores the return value reads 0 and an empty
    // text, not leftovers, when the object is no table.
    Value = 0;
    SValue.clear();
    auto* odf = dynamic_cast<TDGObjODF*>(obj);
    return odf ? odf->GetField(AName, Value, SValue) : 0;
}

void TDGScene::SetODFFieldInfo(TDGObjBase* obj, const QString& AName, std::int32_t IValue, const QString& SValue)
{
    if (auto* odf = dynamic_cast<TDGObjODF*>(obj))
        odf->SetField(AName, IValue, SValue);
}

// ---- Text ---------------------------------------------------------------------------------------

void TDGScene::DATextOut(TDGObjBase* Obj, int X, int Y, const QString& AText)
{
    if (auto* text = kind<IDGTextObject>(Obj)) {
        const TSceneTextFont f = text->TextFont();
        // FCanvas is shared, and its font mode, font and colour stay as set here. Each drawing
        // therefore sets all three itself instead of relying on what an earlier call left.
        FCanvas->SetUseDibFont(false);
        FCanvas->SetFont(fontOf(f, Obj->Style() == 30));
        FCanvas->SetTextColor(f.Color);
        FCanvas->TextOut(float(X), float(Y), AText);
    } else if (auto* dibFont = kind<IDGDibFontObject>(Obj)) {
        // The object is switched on before its font is asked for, here, in measure and in
        // CreateDibFromText, and it stays on afterwards.
        Obj->SetActive(true);
        TDibFont* font = dibFont->DibFont();
        QPainter* canvas = FCanvas->Canvas();
        if (!font || !canvas)
            return;
        // The look is copied from the object before every drawing, because CreateDibFromText
        // changes the colour, outline and shadow of the font it gets and does not put them back.
        font->SetFontColor(dibFont->FontColor());
        font->SetOutline(dibFont->Outline());
        font->SetOutlineColor(dibFont->OutColor());
        font->SetShadow(dibFont->Shadow());
        font->SetShadowColor(dibFont->ShadColor());
        font->WriteText(float(X), float(Y), AText.constData(), int(AText.size()), canvas);
    }
}

// Shared by DATextWidth and DATextHeight, so both choose the font in the same way; width selects
// which of the two is returned. Halves round to the even number: 10.5 gives 10 and 11.5 gives 12.
static int measure(TDGScene& scene, TDibCanvas& canvas, TDGObjBase* Obj, const QString& AText, bool width)
{
    if (auto* text = kind<IDGTextObject>(Obj)) {
        const TSceneTextFont f = text->TextFont();
        if (f.UseDibFont) {
            TDibFont* font = text->DibFont();
            if (!font) {
                // A missing font gets one chance: the object is told that its font changed and is
                // then asked again. If there is still none, the size is 0.
                Obj->DibFontChanged();
                font = text->DibFont();
            }
            if (!font)
                return 0;
            return RoundHalfEven(width ? font->TextWidth(AText) : font->TextHeight());
        }
        // Measuring also changes the font of the shared canvas. The underline is left out here,
        // whatever the style.
        canvas.SetUseDibFont(false);
        canvas.SetFont(fontOf(f, false));
        return RoundHalfEven(width ? canvas.TextWidth(AText) : canvas.TextHeight());
    }
    if (auto* dibFont = kind<IDGDibFontObject>(Obj)) {
        Obj->SetActive(true);
        TDibFont* font = dibFont->DibFont();
        if (!font)
            return 0;
        return RoundHalfEven(width ? font->TextWidth(AText) : font->TextHeight());
    }
    (void)scene;
    return 0;
}

int TDGScene::DATextWidth(TDGObjBase* Obj, const QString& AText) { return measure(*this, *FCanvas, Obj, AText, true); }

int TDGScene::DATextHeight(TDGObjBase* Obj, const QString& AText) { return measure(*this, *FCanvas, Obj, AText, false); }

std::unique_ptr<TDibObject> TDGScene::CreateDibFromText(TDGObjBase* obj, const QString& st, std::uint32_t AColor)
{
    if (!obj)
        return nullptr;
    // The added spaces are measured and drawn with the text, so they leave a margin on both sides.
    const QString text = u' ' + st + u' ';
    // A text without a measurable size still gets a picture of at least 1 by 1; an object with no
    // text font ends up with such a cleared picture.
    const int w = std::max(1, DATextWidth(obj, text));
    const int h = std::max(1, DATextHeight(obj, text));
    // Declared before the surface that points to it, so it is destroyed after the surface.
    TDGDibContext ctx(w, h, TCanvasQuality::HighQuality);
    TDibCanvas surface(TCanvasQuality::HighQuality);
    surface.SetCanvasContext(&ctx);
    surface.SetScaleFactor(1);
    surface.Clear();
    if (surface.BeginScene()) {
        if (auto* t = kind<IDGTextObject>(obj)) {
            const TSceneTextFont f = t->TextFont();
            surface.SetUseDibFont(false);
            surface.SetFont(fontOf(f, obj->Style() == 30));
            surface.SetTextColor(AColor);
            surface.TextOut(0, 0, text);
        } else if (auto* dibFont = kind<IDGDibFontObject>(obj)) {
            obj->SetActive(true);
            if (TDibFont* font = dibFont->DibFont(); font && surface.Canvas()) {
                // Outline and shadow are switched off and AColor replaces the object's own colour,
                // so the picture shows plain letters.
                font->SetOutline(false);
                font->SetShadow(false);
                font->SetFontColor(AColor);
                font->WriteText(0, 0, text.constData(), int(text.size()), surface.Canvas());
            }
        }
        // The scene is closed before the bitmap is read below.
        surface.EndScene();
    }
    auto dib = std::make_unique<TDibObject>();
    if (ctx.Bitmap())
        dib->AssignBitmap(*ctx.Bitmap());
    return dib;
}

// ---- Host ---------------------------------------------------------------------------------------

std::int32_t TDGScene::RequireBuffer(std::int32_t ID, std::int32_t Data)
{
    if (!OnRequireBuffer)
        return 0;
    QByteArray buffer;
    // A null buffer counts as a refusal, but an empty buffer that is not null is still registered.
    if (!OnRequireBuffer(this, ID, Data, buffer) || buffer.isNull())
        return 0;
    return FObjManagement.AddDataFromBuffer(std::move(buffer));
}

QString TDGScene::QueryString(const QString& ID)
{
    QString value;
    if (OnQueryString)
        OnQueryString(this, ID, value);
    return value;
}

float TDGScene::QueryValue(const QString& ID)
{
    float value = 0;
    if (OnQueryValue)
        OnQueryValue(this, ID, value);
    return value;
}

void TDGScene::SetAppData(std::int32_t AppID, std::int32_t AppValue)
{
    if (!FSceneReady || !macroOnApp)
        return;
    // The macro is called without an object, so the event fields carry the message and must be
    // filled before Execute. The text is cleared so that one from an earlier SetAppString is not
    // seen.
    FEventValue1 = AppID;
    FEventValue2 = AppValue;
    FEventString.clear();
    macroOnApp->Execute(nullptr, sevApp);
}

std::int32_t TDGScene::SetAppDataEx(std::int32_t AppID, std::int32_t AppValue)
{
    // The test is repeated because SetAppData does not tell whether it ran; without it, the value
    // of an older event would be returned.
    if (!FSceneReady || !macroOnApp)
        return 0;
    SetAppData(AppID, AppValue);
    // The macro can answer by changing FEventValue2. If it leaves the field alone, AppValue itself
    // comes back.
    return RoundHalfEven(FEventValue2);
}

void TDGScene::SetAppString(std::int32_t AppID, const QString& AppStr)
{
    if (!FSceneReady || !macroOnApp)
        return;
    FEventValue1 = AppID;
    FEventValue2 = 0;
    FEventString = AppStr;
    macroOnApp->Execute(nullptr, sevApp);
}

void TDGScene::GoBack()
{
    // Unlike the application events, this one does not wait for FSceneReady.
    if (macroOnGoBack)
        macroOnGoBack->Execute(nullptr, sevGoBack);
}

void TDGScene::OnOffCursor(bool AVisible)
{
    if (OnCRSShow)
        OnCRSShow(this, AVisible);
}

bool TDGScene::CursorVisible()
{
    // Without a handler the cursor counts as visible, but a handler that leaves the variable alone
    // answers false. CursorCount works alike, with 2 and 0.
    if (!OnCRSVisible)
        return true;
    bool visible = false;
    OnCRSVisible(this, visible);
    return visible;
}

std::int32_t TDGScene::CursorCount()
{
    if (!OnCRSCount)
        return 2;
    std::int32_t count = 0;
    OnCRSCount(this, count);
    return count;
}

std::int32_t TDGScene::AddCursor(int DibID, int AFrameCount, int ASpeed, int AHotX, int AHotY)
{
    TDibObject* image = GetDib(DibID);
    if (!image)
        return -1;
    // The id stays -1 when no handler is set or the handler assigns none, the same answer as for a
    // missing picture.
    std::int32_t id = -1;
    if (OnCRSAdd)
        OnCRSAdd(this, image, AFrameCount, ASpeed, AHotX, AHotY, id);
    return id;
}

void TDGScene::ReplaceCursor(int ID, int DibID, int AFrameCount, int ASpeed, int AHotX, int AHotY)
{
    TDibObject* image = GetDib(DibID);
    if (image && OnCRSReplace)
        OnCRSReplace(this, ID, image, AFrameCount, ASpeed, AHotX, AHotY);
}

bool TDGScene::LoadDibMemoToEntry(TODFFile* AODF, const QString& AField, int aid)
{
    if (!AODF || !GetDibEntry(aid))
        return false;
    std::uint32_t size = 0;
    std::unique_ptr<TDibObject> dib = DibObjectFromMemoBlock(AODF->ReadFromMemo(AField, size));
    // The picture is read and checked before the entry is replaced, so a failed read leaves the
    // old picture in place.
    if (!dib || dib->IsEmpty())
        return false;
    ReplaceDibEntry(aid, std::move(dib));
    return true;
}
