/*
 * Plays scenes without a window: it runs their action and draw steps, feeds them presses, keys and
 * touches, and checks pixels, positions and the trace of scripts that ran. A test fills Build,
 * calls ready() to get a copy that went through a file and BeforePlay, and then works on that
 * copy. The runtime and router objects are made anew for nearly each call, so what carries over
 * between steps lives in the scene. Trace entries are the script's text and an event number, as in
 * "A@7"; a script starting with "?" records two values instead.
 */
#include "SceneTestSupport.h"

#include "imaging/DibCanvas.h"
#include "scene/model/AniModel.h"
#include "scene/model/Multitouch.h"
#include "scene/runtime/SceneRuntime.h"
#include "scene/runtime/SceneInputRouter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

// A group that counts its drawing steps.
class TCountingGroup : public TGroup {
public:
    // Paints nothing and does not call the base class, so the count is the only sign of a drawing
    // step.
    void Draw(TDGDibContext*) override { ++Draws; }
    int Draws { 0 };
};

// An object that wants keys, as a text field does.
class TKeyTaker : public TDGObjDraw {
public:
    bool GetKeyNeeded() const override { return true; }
    bool GetControlKeysNeeded() const override { return true; }
};

// Members are destroyed in reverse order, so the scenes go first, and the script engine and the
// folder outlive them. Ctx has the size that SetUp gives the view, so drawing and view coordinates
// match.
class SceneFrame : public ::testing::Test {
protected:
    TTraceEngine Scripts;
    QTemporaryDir Dir;
    std::unique_ptr<TDGScene> Build = NewScene();
    std::unique_ptr<TDGScene> Scene;
    TDGDibContext Ctx { 200, 100 };

    void SetUp() override { Build->SetViewTo(200, 100); }
    // Later changes to Build do not reach the returned scene. Calling this again replaces Scene
    // and leaves references and object pointers from the first call dangling.
    TDGScene& ready()
    {
        Scene = Loaded(*Build, Dir.filePath(u"f.gmf"_qs));
        TSceneRuntime(*Scene).BeforePlay();
        return *Scene;
    }
    // Needs ready() first, as Scene is null until then. It finds the loaded object, not the one
    // that AddDraw returned for Build.
    TDGObjBase* obj(const char16_t* name) { return Scene->GetObjectName(QString::fromUtf16(name)); }
};

} // namespace

TEST_F(SceneFrame, HiddenObjectsTakeNoPartInTheStep)
{
    for (const char16_t* name : { u"A", u"B", u"C" }) {
        TDGObjDraw* o = AddDraw(*Build, QString::fromUtf16(name), 0, 0, 10, 10);
        o->SetMacro(evOnAction, ParseMacroText(QString::fromUtf16(name)));
        // Width goes from 10 to 100 in 10 steps, so one step adds 90 / 10 = 9 and gives 19. The
        // hidden B keeps its 10.
        o->AddAnimationFromText(u"Grow;Width;1;10.00;100.00;0;10;0;0;0;0;"_qs);
    }
    Build->GetObject(1)->SetAttributesText(u"Visible:0\r"_qs);
    TDGScene& scene = ready();
    TSceneRuntime(scene).DoAction(&Ctx);
    EXPECT_EQ(Scripts.Trace, (QStringList { u"A@7"_qs, u"C@7"_qs }));
    EXPECT_EQ(obj(u"A")->Width(), 19);
    EXPECT_EQ(obj(u"B")->Width(), 10);
}

TEST_F(SceneFrame, AnObjectDeletedInItsOwnStepIsDrawnThatFrame)
{
    TDGObjDraw* o = AddDraw(*Build, u"Gone"_qs, 0, 0, 10, 10);
    o->SetMacro(evOnAction, ParseMacroText(u"delete"_qs));
    TDGScene& scene = ready();
    // A reference that becomes empty when its object is destroyed. A plain pointer could not be
    // tested after the second step.
    const TObjRef gone(obj(u"Gone"));
    TSceneRuntime(scene).DoAction(&Ctx);
    ASSERT_TRUE(gone);
    // Cleared so that the alpha read below can only come from this draw.
    Ctx.Clear();
    TSceneRuntime(scene).DoDraw(&Ctx);
    EXPECT_EQ(AlphaOf(Ctx, 5, 5), 255);
    // The deletion asked for in the first step takes effect in this one, after the object had its
    // last frame.
    TSceneRuntime(scene).DoAction(&Ctx);
    EXPECT_FALSE(gone);
    EXPECT_EQ(scene.GetObjectCount(), 0);
}

TEST_F(SceneFrame, FadesCoverTheViewStepByStep)
{
    TDGScene& scene = ready();
    scene.ScriptHost().SetScript(sevFadeOut, ParseMacroText(u"faded"_qs));
    // The script was set after ready(), so it has to be prepared by hand; scripts put into Build
    // need no such call here.
    PrepareMacroList(&scene, nullptr, scene.ScriptHost().Script(sevFadeOut));
    scene.FadeOut(20, 0);
    std::vector<int> cover;
    for (int i = 0; i < 7; ++i) {
        Ctx.Clear();
        TSceneRuntime(scene).DoDraw(&Ctx);
        // Turns alpha into percent, rounding with the 127: 51 gives 5227 / 255 = 20.
        cover.push_back((AlphaOf(Ctx, 100, 50) * 100 + 127) / 255);
        if (i == 3) {
            EXPECT_TRUE(Scripts.Trace.isEmpty());
        }
    }
    // The first draw still shows 0, and the cover grows by 20 with the next ones. Draws five, six
    // and seven run the script, hence three entries.
    EXPECT_EQ(cover, (std::vector<int> { 0, 20, 40, 60, 80, 100, 100 }));
    EXPECT_EQ(Scripts.Trace.size(), 3); // from the fifth step on
    scene.FadeIn(25, 0xFFFFFF);
    cover.clear();
    for (int i = 0; i < 5; ++i) {
        Ctx.Clear();
        TSceneRuntime(scene).DoDraw(&Ctx);
        cover.push_back((AlphaOf(Ctx, 100, 50) * 100 + 127) / 255);
    }
    EXPECT_EQ(cover, (std::vector<int> { 100, 75, 50, 25, 0 }));
}

TEST_F(SceneFrame, OnlyContainersAreDrawnOutsideTheView)
{
    TDGScene& scene = ready();
    // Added to the loaded scene because a file could not bring back a class that exists only in
    // this test.
    auto group = std::make_unique<TCountingGroup>();
    group->SetPosition(1000, 1000);
    group->UpdateLocalRect();
    TCountingGroup* g = group.get();
    scene.AddObject(std::move(group));
    AddDraw(scene, u"Far"_qs, 1000, 1000, 10, 10);
    AddDraw(scene, u"Near"_qs, 0, 0, 10, 10);
    Ctx.Clear();
    TSceneRuntime(scene).DoDraw(&Ctx);
    EXPECT_EQ(g->Draws, 1);
    EXPECT_EQ(AlphaOf(Ctx, 5, 5), 255);
}

TEST_F(SceneFrame, MagnifiedPicturesCoverTheView)
{
    TDGScene& scene = ready();
    scene.SetZoom(2);
    scene.SetZoomCenter(QPointF(0, 0));
    EXPECT_EQ(scene.CalculateDrawRect(), QRectF(0, 0, 400, 200));
    // The centre stays where it is on the screen: 200 - 200 * 2 = -200 and 100 - 100 * 2 = -100
    // give the origin.
    scene.SetZoomCenter(QPointF(200, 100));
    EXPECT_EQ(scene.CalculateDrawRect(), QRectF(-200, -100, 400, 200));
    EXPECT_EQ(scene.ZoomOrg(), QPointF(-200, -100));
    // Zoom does not go below 1, and at 1 the picture fills the view exactly again.
    scene.SetZoom(0.5f);
    EXPECT_EQ(scene.Zoom(), 1);
    EXPECT_EQ(scene.CalculateDrawRect(), QRectF(0, 0, 200, 100));
    scene.ScriptHost().SetScript(sevResize, ParseMacroText(u"resized"_qs));
    PrepareMacroList(&scene, nullptr, scene.ScriptHost().Script(sevResize));
    // Setting the size the view already has is no resize, so the script must not run until the
    // width becomes 300.
    scene.SetViewTo(200, 100);
    EXPECT_EQ(Scripts.Trace.size(), 0);
    scene.SetViewTo(300, 100);
    EXPECT_EQ(Scripts.Trace.size(), 1);
}

TEST_F(SceneFrame, PressesReachTheTopmostObjectThatTakesThem)
{
    // Both objects cover the same square, so only their order decides; the one added last lies on
    // top.
    for (const char16_t* name : { u"Low", u"High" }) {
        TDGObjDraw* o = AddDraw(*Build, QString::fromUtf16(name), 10, 10, 50, 50);
        o->SetMacro(evOnMouseDown, ParseMacroText(QString::fromUtf16(name)));
        o->SetMacro(evOnMouseWheel, ParseMacroText(u"wheel "_qs + QString::fromUtf16(name)));
        o->SetSensitive(true);
    }
    Build->ScriptHost().SetScript(sevMouseDown, ParseMacroText(u"?scene"_qs));
    TDGScene& scene = ready();
    EXPECT_TRUE(TSceneInputRouter(scene).MouseDown(20, 20));
    EXPECT_EQ(Scripts.Trace, (QStringList { u"High@4"_qs }));
    EXPECT_EQ(scene.MouseDownObj(), obj(u"High"));
    // High now lets presses through to Low, although it is still visible and still on top.
    obj(u"High")->SetIgnoreClick(true);
    Scripts.Trace.clear();
    EXPECT_TRUE(TSceneInputRouter(scene).MouseDown(20, 20));
    EXPECT_EQ(Scripts.Trace, (QStringList { u"Low@4"_qs }));
    // An inactive object takes the wheel but no press; a hidden one nothing.
    obj(u"Low")->SetActive(false);
    Scripts.Trace.clear();
    // With no object left to take the press, the scene's own script runs, yet the result is false.
    EXPECT_FALSE(TSceneInputRouter(scene).MouseDown(20, 20));
    EXPECT_EQ(Scripts.Trace, (QStringList { u"scene(20,20)"_qs }));
    obj(u"High")->SetVisible(false);
    EXPECT_TRUE(TSceneInputRouter(scene).MouseWheel(120, 20, 20));
    EXPECT_EQ(Scripts.Trace.last(), u"wheel Low@21");
    // The wheel's delta reaches the script as the text of the event.
    EXPECT_EQ(scene.ScriptHost().Event().Text, u"120");
    // Paused: nothing at all.
    scene.SetPaused(true);
    Scripts.Trace.clear();
    EXPECT_FALSE(TSceneInputRouter(scene).MouseWheel(120, 20, 20));
    EXPECT_TRUE(Scripts.Trace.isEmpty());
}

TEST_F(SceneFrame, ZoomMapsPressesBack)
{
    // (60, 30) on the screen is ((60 + 100) / 2, (30 + 50) / 2) in the scene.
    TDGObjDraw* o = AddDraw(*Build, u"Target"_qs, 78, 38, 4, 4);
    o->SetSensitive(true);
    TDGScene& scene = ready();
    scene.SetZoom(2);
    scene.SetZoomOrg(QPointF(-100, -50));
    EXPECT_TRUE(TSceneInputRouter(scene).MouseDown(60, 30));
    scene.SetZoom(1);
    EXPECT_FALSE(TSceneInputRouter(scene).MouseDown(60, 30));
}

TEST_F(SceneFrame, VirtualKeysRunTheirScriptsInTheStep)
{
    Build->ScriptHost().SetScript(3, ParseMacroText(u"down3"_qs));
    Build->ScriptHost().SetScript(13, ParseMacroText(u"up3"_qs));
    Build->ScriptHost().SetScript(6, ParseMacroText(u"down6"_qs));
    TDGScene& scene = ready();
    scene.SetKeyState(3, true);
    // A held key runs its script in each step, five times here. The release runs once, so the
    // second step after it adds nothing.
    for (int i = 0; i < 5; ++i)
        TSceneRuntime(scene).DoAction(&Ctx);
    scene.SetKeyState(3, false);
    TSceneRuntime(scene).DoAction(&Ctx);
    TSceneRuntime(scene).DoAction(&Ctx);
    EXPECT_EQ(Scripts.Trace.count(u"down3@0"_qs), 5);
    EXPECT_EQ(Scripts.Trace.count(u"up3@0"_qs), 1);
    EXPECT_EQ(Scripts.Trace.last(), u"up3@0");
    scene.SetKeyState(11, true); // no such key
    // A sub scene runs only enter and escape.
    scene.SetThisIsSubScene(true);
    Scripts.Trace.clear();
    scene.SetKeyState(3, true);
    scene.SetKeyState(6, true);
    TSceneRuntime(scene).DoAction(&Ctx);
    EXPECT_EQ(Scripts.Trace, (QStringList { u"down6@0"_qs }));
    // Called directly, the key event runs its script at once and without the sub scene's limit.
    TSceneInputRouter(scene).PerformKeyEvent(3, true);
    EXPECT_EQ(Scripts.Trace.last(), u"down3@0");
}

TEST_F(SceneFrame, FocusAndKeys)
{
    TDGScene& scene = ready();
    auto taker = std::make_unique<TKeyTaker>();
    TKeyTaker* field = taker.get();
    scene.AddObject(std::move(taker));
    int notices = 0;
    scene.Events().OnSetFocus = [&notices](TDGScene*) { ++notices; };
    field->SetActive(false);
    // An inactive object is refused the focus, but the notice is still sent.
    scene.SetFocus(field);
    EXPECT_EQ(scene.FocusedObj(), nullptr);
    EXPECT_EQ(notices, 1);
    field->SetActive(true);
    field->SetFocus();
    EXPECT_EQ(scene.FocusedObj(), field);
    EXPECT_TRUE(TSceneInputRouter(scene).KeyDown(65, 0));
    // Key 13 is not reported as taken, even while a field that wants control keys has the focus.
    EXPECT_FALSE(TSceneInputRouter(scene).KeyDown(13, 0));
    EXPECT_TRUE(TSceneInputRouter(scene).KeyPress(u'a'));
    field->SetVisible(false);
    EXPECT_EQ(scene.FocusedObj(), nullptr);
}

TEST_F(SceneFrame, ScrollingStaysBetweenZeroAndTheSceneSize)
{
    Build->SetDibAttr(1000, 300);
    TDGObjDraw* free = AddDraw(*Build, u"Free"_qs, 100, 10, 10, 10);
    TDGObjDraw* pinned = AddDraw(*Build, u"Pinned"_qs, 100, 10, 10, 10);
    pinned->SetAttributesText(u"Locked:1\r"_qs);
    (void)free;
    Build->ScriptHost().SetScript(sevScroll, ParseMacroText(u"?scrolled"_qs));
    TDGScene& scene = ready();
    // The position is the negative of the distance scrolled. 5000 is held at 1000 - 200 = 800,
    // which moves Free from 100 to -700; the locked object stays.
    scene.Scroll(nullptr, 5000, 50);
    EXPECT_EQ(scene.PositionX(), -800);
    EXPECT_EQ(scene.PositionY(), -50);
    EXPECT_EQ(obj(u"Free")->XPos(), -700);
    EXPECT_EQ(obj(u"Pinned")->XPos(), 100);
    EXPECT_EQ(Scripts.Trace.last(), u"scrolled(-800,-50)");
    // ScrollTo takes a distance from the start, not from the current position: -100, and Free at
    // 100 - 100 = 0.
    scene.ScrollTo(nullptr, 100, 0);
    EXPECT_EQ(scene.PositionX(), -100);
    EXPECT_EQ(obj(u"Free")->XPos(), 0);
    scene.SetPositionX(50);
    EXPECT_EQ(scene.PositionX(), 0);
    EXPECT_EQ(obj(u"Free")->XPos(), 100);
}

TEST_F(SceneFrame, TouchesTrackFiveFingers)
{
    TDGObjDraw* o = AddDraw(*Build, u"Pad"_qs, 0, 0, 100, 100);
    o->SetSensitive(true);
    o->SetMacro(evOnMouseDown, ParseMacroText(u"touched"_qs));
    TDGScene& scene = ready();
    TDGToucManager touches;
    int downs = 0;
    // The touch manager knows no scene. This handler passes a new finger to the router, which
    // notes the object under it in the item's Control.
    touches.SetOnItemDown([&](TDGTouchItem* item) {
        ++downs;
        TSceneInputRouter(scene).TouchDown(*item, item->Location);
    });
    QList<QPointF> six;
    for (int i = 0; i < 6; ++i)
        six << QPointF(10 + i, 10);
    // Six points are given but five are tracked, so the sixth causes no call of the handler.
    touches.TouchEvent(six, TTouchAction::Down);
    EXPECT_EQ(touches.TouchCount(), 5);
    EXPECT_EQ(downs, 5);
    EXPECT_EQ(touches.Item(0).Control.get(), obj(u"Pad"));
    // A second press of a finger that is down changes nothing.
    touches.Item(0).TouchDown(QPointF(50, 50));
    EXPECT_EQ(touches.Item(0).Location, QPointF(10, 10));
    // A hidden object gets no more of its finger.
    obj(u"Pad")->SetVisible(false);
    TMouseGestureInfo info;
    EXPECT_FALSE(TSceneInputRouter(scene).TouchUp(touches.Item(0), QPointF(10, 10), info));
    // A change in the number of touches releases every finger first.
    touches.TouchEvent({ QPointF(1, 1) }, TTouchAction::Move);
    EXPECT_EQ(touches.TouchCount(), 1);
    EXPECT_TRUE(touches.Item(0).Touched);
    EXPECT_FALSE(touches.Item(1).Touched);
}
