// The services that object kinds and scripts reach through the scene: the sound queue, text in
// an object's font, the host's buffers, queries and cursors. A text service picks the kind that
// has a font; for any other kind it does nothing and answers 0. The kinds' own services (lists,
// tables, frames) are reached on the kind through its interfaces (KindInterfaces.h).
#include "scene/model/Scene.h"

#include "foundation/ODFFile.h"
#include "imaging/DGContext.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibFont.h"
#include "imaging/DibObject.h"
#include "imaging/ReadMemoDibObject.h"
#include "platform/Rounding.h"
#include "scene/model/DibEntry.h"
#include "scene/model/KindInterfaces.h"
#include "scene/model/ObjBase.h"
#include "scene/model/SoundEntry.h"
#include "scene/model/SoundManager.h"


#include <cmath>

namespace {

template <class I>
I* kind(TDGObjBase* obj)
{
    // A null object also gives null here, so the text services need no null check of their own
    // before asking for a kind.
    return dynamic_cast<I*>(obj);
}

QFont fontOf(const TSceneTextFont& f, bool underline)
{
    QFont font(f.Name);
    // Qt accepts only point sizes above 0, so a missing or negative size becomes 12 points.
    font.setPointSizeF(f.Size > 0 ? f.Size : 12);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    // The font's own underline shows only when the caller allows it, which the drawing code does
    // for Style 30 alone.
    font.setUnderline(underline && f.Underline);
    return font;
}

} // namespace

// ---- Sounds -------------------------------------------------------------------------------------

bool TDGScene::QueueSound(int Index, TDGObjBase* ObjOwner, std::uint32_t aid)
{
    TSoundEntry* entry = GetSoundEntry(Index);
    if (!entry)
        return false;
    // Nothing plays yet. The owner is held as a TObjRef and reads as none once freed, but the
    // entry is a plain pointer, so it must outlive its place in the queue.
    FSounds.push_back(TSoundItem { ObjOwner, aid, entry });
    return true;
}

// ---- Text ---------------------------------------------------------------------------------------

void TDGScene::DATextOut(TDGObjBase* Obj, int X, int Y, const QString& AText)
{
    if (auto* text = kind<IDGTextObject>(Obj)) {
        const TSceneTextFont f = text->TextFont();
        FCanvas->SetUseDibFont(false);
        FCanvas->SetFont(fontOf(f, Obj->Style() == 30));
        FCanvas->SetTextColor(f.Color);
        FCanvas->TextOut(float(X), float(Y), AText);
    } else if (auto* dibFont = kind<IDGDibFontObject>(Obj)) {
        Obj->SetActive(true);
        TDibFont* font = dibFont->DibFont();
        QPainter* canvas = FCanvas->Canvas();
        if (!font || !canvas)
            return;
        // CreateDibFromText changes colour, outline and shadow on the font the object hands out,
        // so they are all set again before the text is written.
        font->SetFontColor(dibFont->FontColor());
        font->SetOutline(dibFont->Outline());
        font->SetOutlineColor(dibFont->OutColor());
        font->SetShadow(dibFont->Shadow());
        font->SetShadowColor(dibFont->ShadColor());
        font->WriteText(float(X), float(Y), AText.constData(), int(AText.size()), canvas);
    }
}

// Width and height share one function so that both choose the font by the same rules. An object
// without a font, or a null one, measures 0.
static int measure(TDGScene& scene, TDibCanvas& canvas, TDGObjBase* Obj, const QString& AText, bool width)
{
    if (auto* text = kind<IDGTextObject>(Obj)) {
        const TSceneTextFont f = text->TextFont();
        if (f.UseDibFont) {
            TDibFont* font = text->DibFont();
            if (!font) {
                // The font may not exist yet: DibFontChanged gives the object a chance to provide
                // it, and it is asked for once more before the answer falls back to 0.
                Obj->DibFontChanged();
                font = text->DibFont();
            }
            if (!font)
                return 0;
            return RoundHalfEven(width ? font->TextWidth(AText) : font->TextHeight());
        }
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

// Measures the text, draws it on a surface of that size and hands the bitmap to a new image. Only
// a null object gives a null result; an object that has no font still gets an image object, from a
// 1 by 1 surface on which nothing is drawn.
std::unique_ptr<TDibObject> TDGScene::CreateDibFromText(TDGObjBase* obj, const QString& st, std::uint32_t AColor)
{
    if (!obj)
        return nullptr;
    // The spaces are measured as well as drawn, so they leave a margin on both sides: "AB" is
    // handled as four characters.
    const QString text = u' ' + st + u' ';
    // A measure of 0 is raised to 1 so that the context never gets an empty size.
    const int w = std::max(1, DATextWidth(obj, text));
    const int h = std::max(1, DATextHeight(obj, text));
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
            // AColor takes the place of the object's own colour, here and in the branch below.
            surface.SetTextColor(AColor);
            surface.TextOut(0, 0, text);
        } else if (auto* dibFont = kind<IDGDibFontObject>(obj)) {
            obj->SetActive(true);
            if (TDibFont* font = dibFont->DibFont(); font && surface.Canvas()) {
                // Outline and shadow would bring in other colours and reach beyond the measured
                // text. They stay off on the font afterwards; DATextOut sets them anew.
                font->SetOutline(false);
                font->SetShadow(false);
                font->SetFontColor(AColor);
                font->WriteText(0, 0, text.constData(), int(text.size()), surface.Canvas());
            }
        }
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
    if (!FEvents.OnRequireBuffer)
        return 0;
    QByteArray buffer;
    // A null buffer counts as a refusal, but an empty one that is not null is still stored. The
    // answer 0 therefore covers no handler, a handler that declines and a null buffer.
    if (!FEvents.OnRequireBuffer(this, ID, Data, buffer) || buffer.isNull())
        return 0;
    return FObjManagement.AddDataFromBuffer(std::move(buffer));
}

QString TDGScene::QueryString(const QString& ID)
{
    // The value is set up before the call, so with no handler, or one that leaves it alone, the
    // answer is a null text; QueryValue gives 0 in the same way.
    QString value;
    if (FEvents.OnQueryString)
        FEvents.OnQueryString(this, ID, value);
    return value;
}

float TDGScene::QueryValue(const QString& ID)
{
    float value = 0;
    if (FEvents.OnQueryValue)
        FEvents.OnQueryValue(this, ID, value);
    return value;
}

void TDGScene::SetAppData(std::int32_t AppID, std::int32_t AppValue)
{
    TMacroList* onApp = FScriptHost.Script(sevApp);
    if (!FSceneReady || !onApp)
        return;
    FScriptHost.SetEventValues(AppID, AppValue);
    // SetEventValues leaves the text alone, so without this the script would still see the text of
    // an earlier SetAppString or key event.
    FScriptHost.SetEventText(QString());
    onApp->Execute(nullptr, sevApp);
}

std::int32_t TDGScene::SetAppDataEx(std::int32_t AppID, std::int32_t AppValue)
{
    // SetAppData does nothing in these cases, and Value2 would then still hold the number of some
    // earlier event.
    if (!FSceneReady || !FScriptHost.Script(sevApp))
        return 0;
    SetAppData(AppID, AppValue);
    // Value2 serves both ways: it carries AppValue into the script and the answer out. With
    // AppValue 7 and a script that leaves it unchanged, the result is 7.
    return RoundHalfEven(FScriptHost.Event().Value2);
}

void TDGScene::SetAppString(std::int32_t AppID, const QString& AppStr)
{
    TMacroList* onApp = FScriptHost.Script(sevApp);
    if (!FSceneReady || !onApp)
        return;
    // Value2 is set to 0 so that no number from an earlier event reaches the script along with the
    // text.
    FScriptHost.SetEventValues(AppID, 0);
    FScriptHost.SetEventText(AppStr);
    onApp->Execute(nullptr, sevApp);
}

void TDGScene::GoBack()
{
    if (TMacroList* onGoBack = FScriptHost.Script(sevGoBack))
        onGoBack->Execute(nullptr, sevGoBack);
}

void TDGScene::OnOffCursor(bool AVisible)
{
    if (FEvents.OnCRSShow)
        FEvents.OnCRSShow(this, AVisible);
}

bool TDGScene::CursorVisible()
{
    // Without a handler the cursor counts as visible, but a handler that sets nothing gives false.
    if (!FEvents.OnCRSVisible)
        return true;
    bool visible = false;
    FEvents.OnCRSVisible(this, visible);
    return visible;
}

std::int32_t TDGScene::CursorCount()
{
    // The same split as in CursorVisible: 2 without a handler, 0 from a handler that sets nothing.
    if (!FEvents.OnCRSCount)
        return 2;
    std::int32_t count = 0;
    FEvents.OnCRSCount(this, count);
    return count;
}

std::int32_t TDGScene::AddCursor(int DibID, int AFrameCount, int ASpeed, int AHotX, int AHotY)
{
    TDibObject* image = GetDib(DibID);
    if (!image)
        return -1;
    // The id stays -1 unless the handler assigns one, so callers see the same answer for a missing
    // image, a missing handler and a handler that gives no id.
    std::int32_t id = -1;
    if (FEvents.OnCRSAdd)
        FEvents.OnCRSAdd(this, image, AFrameCount, ASpeed, AHotX, AHotY, id);
    return id;
}

void TDGScene::ReplaceCursor(int ID, int DibID, int AFrameCount, int ASpeed, int AHotX, int AHotY)
{
    TDibObject* image = GetDib(DibID);
    if (image && FEvents.OnCRSReplace)
        FEvents.OnCRSReplace(this, ID, image, AFrameCount, ASpeed, AHotX, AHotY);
}

bool TDGScene::LoadDibMemoToEntry(TODFFile* AODF, const QString& AField, int aid)
{
    // The entry must exist already, as this only replaces an image. It is checked first so that no
    // memo is read in vain.
    if (!AODF || !GetDibEntry(aid))
        return false;
    std::uint32_t size = 0;
    std::unique_ptr<TDibObject> dib = DibObjectFromMemoBlock(AODF->ReadFromMemo(AField, size));
    // The old image is replaced only after a new one has been decoded and found not empty, so a
    // failed load leaves the entry as it was.
    if (!dib || dib->IsEmpty())
        return false;
    ReplaceDibEntry(aid, std::move(dib));
    return true;
}
