/*
 * Checks the bookkeeping of a scene: its list of objects, the picture, sound and procedure tables,
 * and next to them the runtime handle table and the blinking caret. A scene test builds a fresh
 * scene, fills it through the helper that hands objects over and keeps a plain pointer, then
 * compares whole name lists, so a wrong position shows as well as a missing object. Deletions,
 * insertions and some moves are only queued when asked for and take effect in the matching Apply
 * call, so the tests look at the scene both before and after that call.
 */
#include "SceneTestSupport.h"

#include "scene/model/DibEntry.h"
#include "scene/model/SoundEntry.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

// Any style other than GroupStyle gives a TPicture; the value itself is not passed on to the
// object.
TDGObjBase* add(TDGScene& scene, const QString& name, std::uint8_t style = PictureStyle)
{
    std::unique_ptr<TDGObjBase> obj;
    if (style == GroupStyle)
        obj = std::make_unique<TGroup>();
    else
        obj = std::make_unique<TPicture>();
    obj->SetObjName(name);
    // The pointer has to be taken before the move, which leaves obj empty. The scene owns the
    // object from then on, so the pointer is good only until the scene frees it.
    TDGObjBase* raw = obj.get();
    scene.AddObject(std::move(obj));
    return raw;
}

QStringList names(const TObjectList& list)
{
    QStringList n;
    for (const auto& o : list)
        n << o->ObjName();
    return n;
}

} // namespace

// The number at the end of the asked name is dropped before counting: Ball_07 becomes Ball, _01
// and _02 are taken, so the answer is Ball_03 and not Ball_08. A name without a number starts at
// _01 even when no object has it yet.
TEST(SceneModel, DuplicateNamesCountFromTheBaseName)
{
    auto scene = NewScene();
    add(*scene, u"Ball_01"_qs);
    add(*scene, u"Ball_02"_qs);
    EXPECT_EQ(scene->GetDuplicateName(u"Ball_07"_qs), u"Ball_03");
    EXPECT_EQ(scene->GetDuplicateName(u"Tree"_qs), u"Tree_01");
}

TEST(SceneModel, ADoubleDeletionFreesOnceAtTheNextStep)
{
    auto scene = NewScene();
    TDGObjBase* ball = add(*scene, u"Ball"_qs);
    ball->SetValue(16, 1, QString(), nullptr);
    scene->SetFocus(ball);
    ASSERT_EQ(scene->FocusedObj(), ball);
    int deleted = 0;
    ball->FOnDeleted = [&deleted](TDGObjBase*) { ++deleted; };
    // Made while the object still lives; it has to turn false once the object is freed, which a
    // plain pointer could not show.
    const TObjRef ref(ball);
    scene->DeleteThis(ball);
    scene->DeleteThis(ball);
    // Between the request and ApplyDeletions the object is already out of reach for focus and name
    // lookup, yet it still counts in the list. Code that walks the list in this state still meets
    // it.
    EXPECT_EQ(scene->FocusedObj(), nullptr);
    EXPECT_EQ(scene->GetObjectName(u"ball"_qs), nullptr);
    EXPECT_EQ(scene->GetObjectCount(), 1);
    scene->ApplyDeletions();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(scene->GetObjectCount(), 0);
    EXPECT_FALSE(ref);
    // The flag outlasts the call that freed the object and drops only at the next ApplyDeletions,
    // which has nothing left to free.
    EXPECT_TRUE(scene->HasDeletedObjects());
    scene->ApplyDeletions();
    EXPECT_FALSE(scene->HasDeletedObjects());
}

TEST(SceneModel, QueuedInsertionsLandAboveTheirAnchor)
{
    auto scene = NewScene();
    TDGObjBase* a = add(*scene, u"A"_qs);
    add(*scene, u"B"_qs);
    TDGObjBase* top = add(*scene, u"C"_qs);
    auto* group = static_cast<TGroup*>(add(*scene, u"G"_qs, GroupStyle));
    auto member = std::make_unique<TPicture>();
    member->SetObjName(u"M1"_qs);
    // The members go straight into the group's list, past AddObject, so their link back to the
    // group has to be set by hand. Z below gets its link from the insertion instead.
    member->SetGroup(group);
    TDGObjBase* m1 = member.get();
    group->Members.push_back(std::move(member));
    auto last = std::make_unique<TPicture>();
    last->SetObjName(u"M2"_qs);
    last->SetGroup(group);
    group->Members.push_back(std::move(last));

    auto x = std::make_unique<TPicture>();
    x->SetObjName(u"X"_qs);
    scene->InsertObjectAbove(a, std::move(x));
    auto y = std::make_unique<TPicture>();
    y->SetObjName(u"Y"_qs);
    scene->InsertObjectAbove(top, std::move(y));
    auto z = std::make_unique<TPicture>();
    z->SetObjName(u"Z"_qs);
    scene->InsertObjectAbove(m1, std::move(z));
    auto w = std::make_unique<TPicture>();
    w->SetObjName(u"W"_qs);
    // W's anchor is deleted before the queue is worked off. With deletions applied first, W finds
    // no anchor and lands nowhere, which is why it is missing from both expected lists.
    TDGObjBase* gone = add(*scene, u"Gone"_qs);
    scene->InsertObjectAbove(gone, std::move(w));
    scene->DeleteThis(gone);
    // The five are A, B, C, G and Gone: members of a group do not count, nor do the four queued
    // insertions.
    EXPECT_EQ(scene->GetObjectCount(), 5); // always queued
    scene->ApplyDeletions();
    scene->ApplyAdditions();
    EXPECT_EQ(names(scene->Objects()), (QStringList { u"A"_qs, u"X"_qs, u"B"_qs, u"C"_qs, u"Y"_qs, u"G"_qs }));
    EXPECT_EQ(names(group->Members), (QStringList { u"M1"_qs, u"Z"_qs, u"M2"_qs }));
    EXPECT_EQ(group->Members[1]->Group(), group);
    // The lookup reaches into groups and ignores case.
    EXPECT_EQ(scene->GetObjectName(u"z"_qs), group->Members[1].get());
}

TEST(SceneModel, ZOrderChangesAtTheEnds)
{
    auto scene = NewScene();
    TDGObjBase* a = add(*scene, u"A"_qs);
    TDGObjBase* b = add(*scene, u"B"_qs);
    TDGObjBase* c = add(*scene, u"C"_qs);
    // The list runs from back to front. A stays first and C last here, and both of these requests
    // leave the order as it was.
    scene->MoveAbove(a, c);
    EXPECT_EQ(names(scene->Objects()), (QStringList { u"A"_qs, u"B"_qs, u"C"_qs }));
    scene->MoveBelow(c, a);
    EXPECT_EQ(names(scene->Objects()), (QStringList { u"A"_qs, u"B"_qs, u"C"_qs }));
    // This one does change the list: A leaves the first place and goes directly before C, giving
    // B, A, C.
    scene->MoveAbove(c, a);
    EXPECT_EQ(names(scene->Objects()), (QStringList { u"B"_qs, u"A"_qs, u"C"_qs }));
    scene->BringToFront(b);
    EXPECT_EQ(names(scene->Objects()), (QStringList { u"A"_qs, u"C"_qs, u"B"_qs }));
    // PrepareMove only records the request, so the list must still read A, C, B until
    // ApplyMoveRequests carries out both and gives B, C, A.
    scene->PrepareMove(1, b, nullptr);
    scene->PrepareMove(3, c, c);
    EXPECT_EQ(names(scene->Objects()), (QStringList { u"A"_qs, u"C"_qs, u"B"_qs }));
    scene->ApplyMoveRequests();
    EXPECT_EQ(names(scene->Objects()), (QStringList { u"B"_qs, u"C"_qs, u"A"_qs }));
    // While designing, SendToBack leaves the list alone: A stays last.
    scene->SetDesigning(true);
    scene->SendToBack(a);
    EXPECT_EQ(names(scene->Objects()), (QStringList { u"B"_qs, u"C"_qs, u"A"_qs }));
}

TEST(SceneModel, CopiesGoDirectlyAboveTheirModel)
{
    auto scene = NewScene();
    TDGObjBase* a = add(*scene, u"A"_qs);
    add(*scene, u"B"_qs);
    TDGObjBase* copy = scene->NewFrom(a);
    ASSERT_TRUE(copy);
    EXPECT_EQ(names(scene->Objects()), (QStringList { u"A"_qs, u"A_copy"_qs, u"B"_qs }));
    EXPECT_EQ(scene->CurrentObj().get(), copy);
    EXPECT_EQ(copy->Scene(), scene.get());
    TDGObjBase plain; // style 0, which no test registers
    EXPECT_EQ(scene->NewFrom(&plain), nullptr);
    // A failed copy also clears the current object, so the copy made before does not remain
    // current.
    EXPECT_EQ(scene->CurrentObj().get(), nullptr);
}

TEST(SceneModel, ImagesLoadOnceAndReplacedOnesSurviveClean)
{
    auto scene = NewScene();
    // AddDib returns the entry's place in the table, here 0 and then 1; the removals further down
    // rely on these numbers.
    const int first = scene->AddDib(Picture(10, 10), u"a"_qs);
    const int second = scene->AddDib(Picture(20, 20), u"b"_qs);
    TDGObjBase* obj = add(*scene, u"P"_qs);
    obj->SetDibID(std::int16_t(second));
    scene->AssignDibToObject(obj, second);
    // Setting the ID the object already has must not cost it the image assigned just before.
    obj->SetDibID(std::int16_t(second));
    EXPECT_EQ(obj->DibObject(), scene->GetDib(second));
    EXPECT_EQ(obj->Width(), 20);
    EXPECT_EQ(scene->GetDib(99), nullptr);
    scene->ReplaceDibEntry(first, Picture(5, 5));
    EXPECT_TRUE(scene->GetDibEntry(first)->HasReplaced());
    scene->Clean();
    EXPECT_NE(scene->GetDib(first), nullptr);
    // Images put in at run time have no place in a file to come back from: they stay too.
    EXPECT_NE(scene->GetDib(second), nullptr);
    // Removing an entry drops it from the objects that drew it and moves the later IDs.
    scene->AssignDibToObject(obj, second);
    // The object draws entry 1. With entry 0 gone its ID has to follow to 0, or it would point
    // past the end of the table while its image is still there.
    scene->RemoveDib(first);
    EXPECT_EQ(obj->DibID(), 0);
    EXPECT_EQ(obj->DibObject(), scene->GetDib(0));
    // Now its own entry goes: the image pointer becomes null and the ID -1, since 0 would be a
    // valid entry.
    scene->RemoveDib(0);
    EXPECT_EQ(obj->DibObject(), nullptr);
    EXPECT_EQ(obj->DibID(), -1);
}

TEST(SceneModel, RemovingASoundShiftsLaterEntriesAndTellsContainers)
{
    auto scene = NewScene();
    for (const char* n : { "zero", "one", "two", "three" })
        scene->AddSound(QByteArray(n))->SoundName = QString::fromLatin1(n);
    auto* group = static_cast<TGroup*>(add(*scene, u"G"_qs, GroupStyle));
    scene->RemoveSound(2);
    EXPECT_EQ(scene->GetSoundCount(), 3);
    EXPECT_EQ(scene->GetSoundEntry(2)->SoundName, u"three");
    // The group's SoundRemoved override logs the index it is told, so exactly one call with 2 is
    // expected.
    EXPECT_EQ(group->Removed, (QList<int> { 2 }));
    // The result is an index, found without regard to case, or -1 when no entry has the name.
    // "three" has moved from 3 to 2.
    EXPECT_EQ(scene->GetSoundName(u"THREE"_qs), 2);
    EXPECT_EQ(scene->GetSoundName(u"two"_qs), -1);
    // Up from the first place and down from the last have nowhere to go and change nothing. Only
    // the move after them swaps "zero" with "one".
    scene->MoveSoundItemUp(0);
    scene->MoveSoundItemDown(2);
    EXPECT_EQ(scene->GetSoundEntry(0)->SoundName, u"zero");
    scene->MoveSoundItemDown(0);
    EXPECT_EQ(scene->GetSoundEntry(0)->SoundName, u"one");
}

TEST(SceneModel, ProceduresByDeclaration)
{
    auto scene = NewScene();
    TProcedureInfo* move = scene->ScriptHost().Procedures().AddProcedure(u"Sub Move(x Number, y Number)"_qs);
    ASSERT_TRUE(move);
    ASSERT_EQ(move->piParams.size(), 2u);
    // Parameter names are stored with a leading $, whatever the declaration wrote.
    EXPECT_EQ(move->piParams[0].Name, u"$x");
    EXPECT_EQ(move->piReturnType, 0);
    EXPECT_EQ(scene->ScriptHost().Procedures().AddProcedure(u"Function Twice(n number) : number"_qs)->piReturnType, vtNumber);
    // Apart from its name this differs from the accepted Twice only in the missing return type.
    // Refused declarations yield null and add nothing, so the count after loading is 2: Move and
    // Twice.
    EXPECT_EQ(scene->ScriptHost().Procedures().AddProcedure(u"Function Thrice(n number)"_qs), nullptr);
    EXPECT_EQ(scene->ScriptHost().Procedures().AddProcedure(u"Sub my_proc"_qs), nullptr);
    EXPECT_EQ(scene->ScriptHost().Procedures().AddProcedure(u"Sub A(x Integer)"_qs), nullptr);
    EXPECT_EQ(scene->ScriptHost().Procedures().AddProcedure(u"sub MOVE"_qs), nullptr);
    TByteWriter w;
    scene->SaveProcsToStream(w);
    auto other = NewScene();
    const QByteArray bytes = w.take();
    TByteReader r(bytes);
    ASSERT_TRUE(other->LoadProcsFromStream(r).ok());
    ASSERT_EQ(other->ScriptHost().Procedures().Count(), 2);
    EXPECT_EQ(other->ScriptHost().Procedures().GetProc(u"twice"_qs)->piParams[0].Name, u"$n");
    EXPECT_EQ(other->ScriptHost().Procedures().GetItem(0)->piMacro, nullptr); // an empty body reads back as none
}

TEST(RuntimeHandles, NewHandlesCountFromTheTableSize)
{
    TDGObjectManager table;
    EXPECT_EQ(table.AddDataFromBuffer(QByteArray("a")), 1);
    EXPECT_EQ(table.AddDataFromBuffer(QByteArray("b")), 2);
    EXPECT_EQ(table.AddDataFromBuffer(QByteArray("c")), 3);
    // Empty data gets no entry, and 0 stands for that, so real handles begin at 1.
    EXPECT_EQ(table.AddDataFromBuffer(QByteArray()), 0);
    table.FreeData(2);
    // Handles 1 and 3 are left, so the count of 2 suggests 3; that is taken, and the next free one
    // is 4. The freed 2 is not handed out again here.
    EXPECT_EQ(table.AddDataFromBuffer(QByteArray("d")), 4);
    table.FreeData(3);
    // With 1 and 4 left the count suggests 3 again, and this time it is free.
    EXPECT_EQ(table.AddDataFromBuffer(QByteArray("e")), 3);
    EXPECT_EQ(table.GetData(4)->Buffer(), "d");
    EXPECT_EQ(table.GetData(9), nullptr);
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
}

TEST(Caret, BlinksTwelveFramesOnTwelveOff)
{
    TDibCaret caret;
    TDGObjBase owner;
    TDGDibContext ctx(40, 40);
    caret.ShowCaret(&owner, 10);
    int shown = 0;
    // Twenty-four draws cover one whole period, so the sum is 12 wherever in the period the caret
    // starts.
    for (int i = 0; i < 24; ++i) {
        caret.Draw(&ctx);
        shown += caret.Shown() ? 1 : 0;
    }
    EXPECT_EQ(shown, 12);
    // Without an owner nothing is drawn, whatever the phase.
    caret.ShowCaret(nullptr, 0);
    // The first loop may have left the caret in the picture. Without clearing, the pixel check
    // could not tell old drawing from new.
    ctx.Clear();
    for (int i = 0; i < 24; ++i)
        caret.Draw(&ctx);
    EXPECT_EQ(ctx.Bitmap()->pixel(0, 0), 0u);
}
