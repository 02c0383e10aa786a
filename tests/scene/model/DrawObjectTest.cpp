#include "SceneTestSupport.h"

#include "imaging/DibCanvas.h"
#include "scene/model/DibEntry.h"
#include "scene/model/External.h"
#include "scene/runtime/SceneRuntime.h"


#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace scenetest;

TEST(DrawObject, RepeatedCopiesWithTheirGaps)
{
    auto scene = NewScene();
    TDGObjDraw* fence = AddDraw(*scene, u"Fence"_qs, 10, 0, 40, 20);
    fence->SetSpacing(5);
    fence->SetRepeatTime(3);
    EXPECT_EQ(fence->Width(), 135);
    EXPECT_EQ(fence->Height(), 20);
    TDGDibContext ctx(200, 40);
    scene->SetViewTo(200, 40);
    fence->Draw(&ctx);
    for (const int x : { 10, 49, 55, 100, 139 })
        EXPECT_EQ(AlphaOf(ctx, x, 5), 255) << x;
    for (const int x : { 51, 96, 146 })
        EXPECT_EQ(AlphaOf(ctx, x, 5), 0) << x;
    EXPECT_TRUE(fence->PtInObject(12, 5));
    EXPECT_FALSE(fence->PtInObject(52, 5)); // in a gap
    EXPECT_TRUE(fence->PtInObject(100, 5));
    fence->SetRepeatTime(0);
    EXPECT_EQ(fence->RepeatTime(), 1);
    EXPECT_EQ(fence->Width(), 40);
    fence->SetAttributesText(u"Repeat:x\rOrient:y\r"_qs);
    EXPECT_EQ(fence->RepeatTime(), 1);
    EXPECT_EQ(fence->Orientation(), 10);
}

// A column of copies lands below the object, which keeps its position through the drawing.
TEST(DrawObject, RepeatedCopiesInAColumnLeaveThePositionAlone)
{
    auto scene = NewScene();
    TDGObjDraw* post = AddDraw(*scene, u"Post"_qs, 3, 2, 10, 8);
    post->SetSpacing(4);
    post->SetRepeatTime(3);
    post->SetOrientation(10);
    ASSERT_EQ(post->Orientation(), 10);
    EXPECT_EQ(post->Height(), 36); // each copy with its gap
    TDGDibContext ctx(40, 60);
    scene->SetViewTo(40, 60);
    post->Draw(&ctx);
    for (const int y : { 2, 9, 14, 21, 26, 33 })
        EXPECT_EQ(AlphaOf(ctx, 5, y), 255) << y;
    for (const int y : { 11, 23, 35 })
        EXPECT_EQ(AlphaOf(ctx, 5, y), 0) << y;
    EXPECT_EQ(AlphaOf(ctx, 14, 5), 0);
    EXPECT_EQ(post->XPos(), 3);
    EXPECT_EQ(post->YPos(), 2);
}

TEST(DrawObject, MarginsShrinkTheCollisionRectangle)
{
    auto scene = NewScene();
    TDGObjDraw* box = AddDraw(*scene, u"Box"_qs, 0, 0, 100, 50);
    for (const auto& [code, value] : std::vector<std::pair<int, int>> { { 422, 10 }, { 423, 5 }, { 424, 10 }, { 425, 5 } })
        box->SetValue(code, value, QString(), nullptr);
    EXPECT_EQ(box->CollidedRect(), QRectF(QPointF(10, 5), QPointF(90, 45)));
    TDGObjDraw copy;
    copy.CopyFrom(*box);
    EXPECT_EQ(copy.Margins(), box->Margins());
    EXPECT_EQ(copy.Style(), 1);
}

TEST(DrawObject, AutoDieGivesTheImageBackOutOfViewAndReadsItAgain)
{
    QTemporaryDir dir;
    auto build = NewScene();
    build->SetViewTo(100, 100);
    build->AddDib(Picture(20, 20), u"p"_qs);
    build->GetDibEntry(0)->LoadWhenUsed = true;
    auto obj = std::make_unique<TDGObjDraw>();
    obj->SetDibID(0);
    obj->SetAutoDie(true);
    obj->SetAttributesText(u"Name:Leaf\rWidth:20\rHeight:20\rX:10\rY:10\r"_qs);
    build->AddObject(std::move(obj));
    auto scene = Loaded(*build, dir.filePath(u"leaf.gmf"_qs));
    TDGObjBase* leaf = scene->GetObjectName(u"Leaf"_qs);
    TDGDibContext ctx(100, 100);
    TSceneRuntime(*scene).DoDraw(&ctx);
    EXPECT_NE(leaf->DibObject(), nullptr);
    EXPECT_NE(scene->GetDibEntry(0)->Dib(), nullptr);
    scene->Scroll(nullptr, 0, 0);
    scene->SetDibAttr(1000, 1000);
    scene->Scroll(nullptr, 500, 0);
    TSceneRuntime(*scene).DoDraw(&ctx);
    EXPECT_EQ(leaf->DibObject(), nullptr);
    EXPECT_EQ(scene->GetDibEntry(0)->Dib(), nullptr);
    scene->Scroll(nullptr, -500, 0);
    ctx.Clear();
    TSceneRuntime(*scene).DoDraw(&ctx);
    EXPECT_NE(leaf->DibObject(), nullptr);
    EXPECT_EQ(AlphaOf(ctx, 15, 15), 255);
}

TEST(ExternalObject, TheHostDrawsItAndAnswersItsPresses)
{
    auto scene = NewScene();
    auto ext = std::make_unique<TDGObjExternal>();
    ext->SetNameID(7);
    ext->SetSize(30, 30);
    ext->SetPosition(10, 10);
    ext->SetSensitive(true);
    TDGObjExternal* raw = ext.get();
    scene->AddObject(std::move(ext));
    scene->SetViewTo(100, 100);
    QStringList tasks;
    scene->Events().OnTask = [&tasks](TDGScene*, TAnimatorTask, std::int16_t id, TDGObjBase*) { tasks << QString::number(id); };
    TDGDibContext ctx(100, 100);
    TSceneRuntime(*scene).DoDraw(&ctx);
    EXPECT_EQ(tasks, (QStringList { u"7"_qs }));
    EXPECT_FALSE(raw->MouseDown(15, 15)); // no host handler: never claimed
    QStringList events;
    scene->Events().OnMouseEvent = [&events](TDGScene*, TMouseTask task, std::int16_t id, TDGObjBase*, bool& processed) {
        events << QStringLiteral("%1:%2").arg(int(task)).arg(id);
        processed = task == TMouseTask::mtDown;
    };
    EXPECT_TRUE(raw->MouseDown(15, 15));
    EXPECT_FALSE(raw->MouseMove(15, 16)); // entered: over, not processed
    EXPECT_FALSE(raw->MouseMove(15, 17));
    EXPECT_FALSE(raw->MouseMove(80, 80));
    EXPECT_EQ(events, (QStringList { u"1:7"_qs, u"3:7"_qs, u"0:7"_qs, u"4:7"_qs }));
    TDGObjExternal copy;
    copy.CopyFrom(*raw);
    EXPECT_EQ(copy.NameID(), 7);
    EXPECT_TRUE(copy.GetAttributesText().endsWith(u"NameID:7\r"));
}
