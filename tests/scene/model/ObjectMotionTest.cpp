/*
 * Drives scene objects through moves, collisions, drags, drops, paths and visibility changes, and
 * checks both where they end up and which scripts ran, in what order. The fixture holds one trace
 * engine and one scene; a test adds objects, attaches scripts, acts on an object and compares the
 * trace with the expected lines. The trace keeps what earlier actions logged, so several tests
 * clear it before the step they want to see alone. Tables of cases that need untouched objects
 * build a new scene for each case.
 */
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

class ObjectMotion : public ::testing::Test {
protected:
    // Declared before the scene, so it is constructed first and destroyed after the scene.
    TTraceEngine Scripts;
    std::unique_ptr<TDGScene> Scene = NewScene();

    // Words after a leading ? are logged with two event values, as moved(2,0); plain words are
    // logged with a number after @, as click@1. Binding comes after SetMacro, so that it covers
    // the macro just set.
    void script(TDGObjBase* obj, int kind, const QString& text)
    {
        obj->SetMacro(kind, ParseMacroText(text));
        obj->BindMacros();
    }
};

} // namespace

TEST_F(ObjectMotion, AMoveToTheSamePlaceDoesNothing)
{
    TDGObjDraw* a = AddDraw(*Scene, u"A"_qs, 10, 10, 20, 20);
    script(a, evOnMove, u"?moved"_qs);
    int hooks = 0;
    a->FOnMoved = [&hooks](TDGObjBase*) { ++hooks; };
    // Both calls name the place the object already has, so neither script nor hook may run. The
    // later move to 12 reports the change, 12 - 10 = 2, not the new position.
    a->SetXPos(10);
    a->SetPosition(10, 10);
    EXPECT_TRUE(Scripts.Trace.isEmpty());
    EXPECT_EQ(hooks, 0);
    a->SetXPos(12);
    EXPECT_EQ(Scripts.Trace, (QStringList { u"moved(2,0)"_qs }));
    EXPECT_EQ(hooks, 1);
}

TEST_F(ObjectMotion, ChildrenFollowTheirParentOneAxisAtATime)
{
    TDGObjDraw* parent = AddDraw(*Scene, u"Parent"_qs, 0, 0, 20, 20);
    TDGObjDraw* child = AddDraw(*Scene, u"Child"_qs, 50, 50, 10, 10);
    child->SetParentObjName(u"Parent"_qs);
    script(child, evOnMove, u"?child"_qs);
    // The child moves by the parent's change: 50 + 5 = 55 and 50 - 3 = 47. This one call gives the
    // child two move events, x first.
    parent->SetPosition(5, -3);
    EXPECT_EQ(child->XPos(), 55);
    EXPECT_EQ(child->YPos(), 47);
    EXPECT_TRUE(child->ParentSetPos());
    EXPECT_EQ(Scripts.Trace, (QStringList { u"child(5,0)"_qs, u"child(0,-3)"_qs }));
}

TEST_F(ObjectMotion, AParentLoopIsRefused)
{
    TDGObjDraw* a = AddDraw(*Scene, u"A"_qs, 0, 0, 10, 10);
    TDGObjDraw* b = AddDraw(*Scene, u"B"_qs, 20, 0, 10, 10);
    b->SetParentObjName(u"A"_qs);
    // This would close a circle of A and B, so the setter refuses it and the parent name stays
    // empty.
    a->SetParentObjName(u"B"_qs);
    EXPECT_EQ(a->ParentObjName(), QString());
    // From a record the names are taken as they stand; linking them before play refuses the loop.
    a->SetAttributesText(u"Parent:B\r"_qs);
    Scene->ResetParents();
    // If both links stood, each move would be passed round between the two. Moving b to 40 must
    // leave a at 5.
    a->SetXPos(5);
    b->SetXPos(40);
    EXPECT_EQ(a->XPos(), 5);
    EXPECT_TRUE(a->Children().empty() || b->Children().empty());
}

TEST_F(ObjectMotion, CollisionEdgesFollowTheMove)
{
    struct Case {
        const char* name;
        float dx, dy;
        // Edges add up as bits: 1 left, 2 top, 4 right, 8 bottom. A diagonal hit is 4 + 8 = 12 for
        // the mover.
        int mine, theirs;
    } const cases[] = {
        { "right", 5, 0, 4, 1 },
        { "down", 0, 5, 8, 2 },
        { "diagonal", 3, 4, 12, 3 },
        { "left", -5, 0, 1, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = NewScene();
        TDGObjDraw* mover = AddDraw(*scene, u"Mover"_qs, 0, 0, 10, 10);
        TDGObjDraw* wall = AddDraw(*scene, u"Wall"_qs, 0, 0, 10, 10);
        // Leaves a gap of 2 between the boxes on each axis that moves. The shift below is 2.6
        // times the case: 5 gives 13, and the diagonal gives 7.8 and 10.4, so the gap is crossed
        // every time.
        wall->SetPosition(c.dx > 0 ? 12 : c.dx < 0 ? -12 : 0, c.dy > 0 ? 12 : 0);
        wall->SetValue(3, 1, QString(), nullptr);
        TDGObjBase* hit = nullptr;
        const int edges = mover->Collide(c.dx * 2.6f, c.dy * 2.6f, hit);
        EXPECT_EQ(edges, c.mine);
        EXPECT_EQ(hit, wall);
        EXPECT_EQ(scene->ScriptHost().Event().Object.get(), mover);
        (void)c.theirs;
    }
}

TEST_F(ObjectMotion, CollideScriptsGetTheRenumberedEdges)
{
    TDGObjDraw* mover = AddDraw(*Scene, u"Mover"_qs, 0, 0, 10, 10);
    TDGObjDraw* wall = AddDraw(*Scene, u"Wall"_qs, 15, 15, 10, 10);
    wall->SetValue(3, 1, QString(), nullptr);
    mover->SetValue(3, 1, QString(), nullptr);
    mover->SetValue(402, 0, QString(), nullptr); // against every object
    script(mover, evOnCollide, u"?mine"_qs);
    script(wall, evOnCollide, u"?theirs"_qs);
    // The mover then covers 8 to 18 and the wall 15 to 25, an overlap of 3 on both axes. Scripts
    // get other numbers than Collide returns: right is 4 there and 2 here, top is 2 there and 4
    // here. The wall's script runs before the mover's.
    mover->SetPosition(8, 8);
    // The mover gets right + bottom (scripts: 2 + 8), the wall left + top (1 + 4).
    EXPECT_EQ(Scripts.Trace, (QStringList { u"theirs(0,5)"_qs, u"mine(0,10)"_qs }));
}

TEST_F(ObjectMotion, LevelsAndTheNamedObject)
{
    TDGObjDraw* mover = AddDraw(*Scene, u"Mover"_qs, 0, 0, 10, 10);
    // The two overlap from the start, 8 to 10, so the empty trace below is not a matter of
    // distance.
    TDGObjDraw* wall = AddDraw(*Scene, u"Wall"_qs, 8, 0, 10, 10);
    wall->SetValue(3, 1, QString(), nullptr);
    mover->SetValue(3, 1, QString(), nullptr);
    script(mover, evOnCollide, u"hit"_qs);
    // Only the collide object counts, and there is none.
    mover->SetXPos(1);
    EXPECT_TRUE(Scripts.Trace.isEmpty());
    // The name is matched without regard to case: wall finds Wall.
    mover->SetValue(403, 0, u"wall"_qs, nullptr);
    mover->SetXPos(2);
    EXPECT_EQ(Scripts.Trace.size(), 1);
    struct Case {
        int a, b;
        bool collide;
    } const cases[] = { { 1, 2, false }, { 0, 2, true }, { 3, 3, true } };
    // Equal values collide, and 0 on the mover meets a wall at 2, but 1 against 2 does not.
    for (const Case& c : cases) {
        mover->SetValue(2, c.a, QString(), nullptr);
        wall->SetValue(2, c.b, QString(), nullptr);
        TDGObjBase* hit = nullptr;
        EXPECT_EQ(mover->Collide(1, 0, hit) != 0, c.collide) << c.a << " " << c.b;
    }
}

TEST_F(ObjectMotion, DropTargetsNeedHalfTheSizeAndASolidPixel)
{
    TDGObjDraw* box = AddDraw(*Scene, u"Box"_qs, 0, 0, 100, 100);
    box->SetValue(132, 1, QString(), nullptr);
    TDGObjDraw* piece = AddDraw(*Scene, u"Piece"_qs, 81, 0, 40, 40);
    // 19 x 40 overlap: below half the width, but the full height.
    EXPECT_EQ(box->IntersectWith(piece, TIntRect { 81, 0, 121, 40 }), box);
    EXPECT_EQ(Scene->SearchObjBelow(piece), box);
    // Now the overlap is 19 x 19, below the 20 needed on both axes, so the box no longer takes the
    // piece. One axis reaching half was enough above.
    piece->SetPosition(81, 81);
    EXPECT_EQ(box->IntersectWith(piece, TIntRect { 81, 81, 121, 121 }), nullptr);
    EXPECT_EQ(Scene->SearchObjBelow(box), nullptr);
}

TEST_F(ObjectMotion, PathsStepOnePointPerFrame)
{
    TDGObjDraw* a = AddDraw(*Scene, u"A"_qs, 0, 0, 10, 10);
    script(a, evOnMove, u"?moved"_qs);
    // The points are 0, 1 and 2, so two frames reach the end and the third finds no point left.
    a->PathObject().CreateLinear(0, 0, 2, 0, 1);
    a->StartPathMoving();
    EXPECT_TRUE(a->PathMoving());
    EXPECT_EQ(a->XPos(), 0);
    TDGDibContext ctx(10, 10);
    a->Action(&ctx);
    EXPECT_EQ(a->XPos(), 1);
    a->Action(&ctx);
    EXPECT_EQ(a->XPos(), 2);
    // Cleared so that only the event of the ending shows: a move of 0,0 with Value3 at 1. The
    // path's points are gone by then.
    Scripts.Trace.clear();
    a->Action(&ctx);
    EXPECT_FALSE(a->PathMoving());
    EXPECT_EQ(a->PathObject().GetMaxPoint(), 0);
    EXPECT_EQ(Scripts.Trace, (QStringList { u"moved(0,0)"_qs }));
    EXPECT_EQ(Scene->ScriptHost().Event().Value3, 1);

    a->PathObject().CreateLinear(0, 0, 9, 0, 1);
    Scene->SetDibAttr(Scene->ViewWidth() + 100, Scene->SceneHeight());
    Scene->SetPositionX(-5);
    Scripts.Trace.clear();
    // Index 99 is past the ten points and lands on the last, x 9; the scene position of -5 makes
    // that 9 - 5 = 4. Asking for it again changes nothing, so no second event is logged.
    a->SetPathIndex(99);
    EXPECT_EQ(a->XPos(), 4);
    EXPECT_EQ(Scripts.Trace.size(), 1);
    a->SetPathIndex(99);
    EXPECT_EQ(Scripts.Trace.size(), 1);
    a->PathObject().Clear();
    a->SetPathMoving(true);
    EXPECT_FALSE(a->PathMoving());
}

TEST_F(ObjectMotion, PressClickReleaseInOrder)
{
    TDGObjDraw* a = AddDraw(*Scene, u"A"_qs, 10, 10, 20, 20);
    script(a, evOnMouseDown, u"?down"_qs);
    script(a, evOnClick, u"click"_qs);
    script(a, evOnMouseUp, u"?up"_qs);
    TMouseGestureInfo gesture;
    // Ignoring clicks by default: nothing.
    EXPECT_FALSE(a->MouseDown(15, 15));
    a->SetSensitive(true);
    EXPECT_TRUE(a->MouseDown(15, 15));
    EXPECT_TRUE(a->MouseUp(16, 17, gesture));
    // Scripts get the mouse position relative to the object's corner: 15 - 10 = 5 on the press, 16
    // - 10 = 6 and 17 - 10 = 7 on the release.
    EXPECT_EQ(Scripts.Trace, (QStringList { u"down(5,5)"_qs, u"click@1"_qs, u"up(6,7)"_qs }));
    Scripts.Trace.clear();
    a->MouseDown(15, 15);
    // A release outside still runs the up script, with 100 - 10 = 90, but there is no click and
    // the result is false.
    EXPECT_FALSE(a->MouseUp(100, 100, gesture));
    EXPECT_EQ(Scripts.Trace, (QStringList { u"down(5,5)"_qs, u"up(90,90)"_qs }));
    Scripts.Trace.clear();
    a->SetValue(116, 0, QString(), nullptr);
    a->MouseDown(15, 15);
    EXPECT_FALSE(a->MouseUp(15, 15, gesture));
    EXPECT_FALSE(Scripts.Trace.contains(u"click@1"_qs));
}

TEST_F(ObjectMotion, ASwipeTheScriptHandlesGoesNoFurther)
{
    TDGObjDraw* a = AddDraw(*Scene, u"A"_qs, 0, 0, 20, 20);
    a->SetSensitive(true);
    script(a, evOnSwipe, u"ev1=1"_qs);
    TMouseGestureInfo swipe;
    swipe.SwipingX = true;
    a->MouseDown(5, 5);
    // MouseUp can change the gesture it is handed. A script that leaves ev1 at 1 gets SwipingX
    // cleared, which tells the caller that the swipe is used up; with 0 the flag stays.
    a->MouseUp(5, 5, swipe);
    EXPECT_FALSE(swipe.SwipingX);
    script(a, evOnSwipe, u"ev1=0"_qs);
    swipe.SwipingX = true;
    a->MouseDown(5, 5);
    a->MouseUp(5, 5, swipe);
    EXPECT_TRUE(swipe.SwipingX);
}

TEST_F(ObjectMotion, DraggingKeepsToTheRegion)
{
    TDGObjDraw* a = AddDraw(*Scene, u"A"_qs, 0, 0, 30, 30);
    a->SetAttributesText(u"DragRgn:0,0,100,100\r"_qs);
    // The whole object has to fit, so the largest x is 100 - 30 = 70.
    a->DragTo(90, 10);
    EXPECT_EQ(a->XPos(), 70);
    a->DragTo(-10, 10);
    EXPECT_EQ(a->XPos(), 0);
    a->SetValue(15, 1, QString(), nullptr);
    // Once floated, the object holds the mouse capture, and a move centres it on the pointer: 50 -
    // 30 / 2 = 35.
    a->Float();
    EXPECT_EQ(Scene->CaptureMouseObj(), a);
    EXPECT_TRUE(a->MouseMove(50, 50));
    EXPECT_EQ(a->XPos(), 35);
}

TEST_F(ObjectMotion, DropsFollowTheFloatIDs)
{
    struct Case {
        const char* name;
        int containerID;
        bool automatic;
        bool centred;
    } const cases[] = { { "other number", 3, true, false }, { "any", 0, true, true }, { "same", 2, true, true },
        { "not automatic", 3, false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = NewScene();
        TDGObjDraw* basket = AddDraw(*scene, u"Basket"_qs, 100, 100, 60, 60);
        basket->SetValue(132, 1, QString(), nullptr);
        basket->SetValue(427, c.containerID, QString(), nullptr);
        basket->SetValue(426, c.automatic, QString(), nullptr);
        TDGObjDraw* held = AddDraw(*scene, u"Held"_qs, 0, 200, 20, 20);
        TDGObjDraw* apple = AddDraw(*scene, u"Apple"_qs, 10, 10, 20, 20);
        apple->SetValue(15, 1, QString(), nullptr);
        apple->SetValue(427, 2, QString(), nullptr);
        held->BeforePlay();
        apple->BeforePlay();
        basket->SetDropName(u"Held"_qs);
        TMouseGestureInfo gesture;
        // The rest means nothing without a press, so a failure here ends the whole test. The press
        // is 5 inside the apple's edge, and the drag keeps that distance: 130 - 5 = 125.
        ASSERT_TRUE(apple->MouseDown(15, 15));
        apple->MouseMove(130, 130);
        // The basket is the hot container in every case, even where it will refuse the apple; the
        // numbers only decide at the release.
        EXPECT_EQ(scene->HotContainer(), basket);
        apple->MouseUp(130, 130, gesture);
        EXPECT_EQ(scene->HotContainer(), nullptr);
        if (c.centred) {
            // Centred in the basket: 100 + (60 - 20) / 2 = 120.
            EXPECT_EQ(apple->XPos(), 120);
            EXPECT_EQ(basket->DragDropName(), u"Apple");
            EXPECT_EQ(held->XPos(), 0); // the one held before went back
            EXPECT_EQ(held->DragDropName(), QString());
        } else if (c.automatic) {
            EXPECT_EQ(apple->XPos(), 10); // refused: back to the start
        } else {
            EXPECT_EQ(apple->XPos(), 125); // stays where it was released
        }
    }
}

TEST_F(ObjectMotion, HidingAParentHidesTheChildrenFirst)
{
    TDGObjDraw* parent = AddDraw(*Scene, u"Parent"_qs, 0, 0, 10, 10);
    TDGObjDraw* child = AddDraw(*Scene, u"Child"_qs, 0, 0, 10, 10);
    child->SetParentObjName(u"Parent"_qs);
    script(parent, evOnHide, u"parent hidden"_qs);
    script(child, evOnHide, u"child hidden"_qs);
    script(parent, evOnShow, u"parent shown"_qs);
    script(child, evOnShow, u"child shown"_qs);
    // Only the parent is set. The child follows, and its script runs first both on hiding and on
    // showing.
    parent->SetVisible(false);
    parent->SetVisible(true);
    EXPECT_EQ(Scripts.Trace,
        (QStringList { u"child hidden@13"_qs, u"parent hidden@13"_qs, u"child shown@12"_qs, u"parent shown@12"_qs }));
}

TEST_F(ObjectMotion, HotTrackFramePulses)
{
    TDGObjDraw* box = AddDraw(*Scene, u"Box"_qs, 0, 0, 10, 10);
    std::vector<int> seen;
    TDGDibContext ctx(20, 20);
    for (int i = 0; i < 40; ++i) {
        // Read before drawing, so the first entry is the starting value. Each draw changes it by
        // 5, up to 85, down to 5 and up again, so a full swing takes 32 draws.
        seen.push_back(box->HotOpacity());
        box->DrawHottrack(&ctx);
    }
    const std::vector<int> expected { 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 80, 75, 70, 65, 60,
        55, 50, 45, 40, 35, 30, 25, 20, 15, 10, 5, 10, 15, 20, 25, 30, 35, 40, 45 };
    EXPECT_EQ(seen, expected);
}

TEST_F(ObjectMotion, SolidPixelsFollowTheMirror)
{
    auto dib = std::make_unique<TDibObject>(true);
    QImage image(4, 1, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is filled before the one solid pixel is set.
    image.fill(Qt::transparent);
    image.setPixel(1, 0, qRgba(255, 0, 0, 255));
    dib->AssignBitmap(image);
    dib->UpdateAlphaChannel();
    const int id = Scene->AddDib(std::move(dib), u"half"_qs);
    auto obj = std::make_unique<TDGObjBase>();
    obj->SetDibID(std::int16_t(id));
    // The scene takes ownership below, so the plain pointer has to be taken before the move.
    TDGObjBase* raw = obj.get();
    Scene->AddObject(std::move(obj));
    Scene->AssignDibToObject(raw, id);
    EXPECT_TRUE(raw->PtInObject(1, 0));
    EXPECT_FALSE(raw->PtInObject(3, 0));
    // Mirrored, a point maps to width - x, as the image's frame test maps it.
    raw->SetFlipX(-1);
    // The width is 4: point 1 maps to 3, which is transparent, and point 3 maps to 1, the solid
    // pixel.
    EXPECT_FALSE(raw->PtInObject(1, 0));
    EXPECT_TRUE(raw->PtInObject(3, 0));
}

namespace {

// A parent shrunk to nothing, as a scaling kind can be.
class TFlatParent : public TDGObjDraw {
public:
    QPointF GetScale() const override { return QPointF(0, 0); }
};

} // namespace

TEST_F(ObjectMotion, TransformsOfAFlatParentOrAnEmptyChildDivideByNothing)
{
    auto owned = std::make_unique<TFlatParent>();
    TFlatParent* parent = owned.get();
    parent->SetObjName(u"Flat"_qs);
    parent->SetSize(40, 40);
    Scene->AddObject(std::move(owned));
    TDGObjDraw* child = AddDraw(*Scene, u"Child"_qs, 100, 100, 10, 10);
    child->SetValue(417, 1, QString(), nullptr); // own transform
    child->SetParentObjName(u"Flat"_qs);
    parent->UpdateParentDistance();
    // Dividing by a scale of 0 would give infinity or NaN, and this check catches both.
    EXPECT_TRUE(std::isfinite(child->ParentDistance().x()));
    EXPECT_EQ(child->ParentDistance(), QPointF(20, 20));
    parent->TransformChildren();
    EXPECT_TRUE(std::isfinite(child->XPos()));
    child->SetSize(0, 0);
    child->SetValue(417, 0, QString(), nullptr);
    // Nothing is compared after this call; the test passes if it returns with a child of size 0.
    parent->UpdateChildCenters(); // no width or height to divide by
    SUCCEED();
}
