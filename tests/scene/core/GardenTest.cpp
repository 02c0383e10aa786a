// The garden of the demo content, stepped and drawn as a player would; its frames go to
// KY_TEST_SHOTS.
#include "SceneTestSupport.h"

#include "DemoScenes.h"
#include "UiTestSupport.h"
#include "imaging/DibCanvas.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace scenetest;

TEST(Garden, StepsDrawsAndTakesTheAppleIntoTheBasket)
{
    QString error;
    std::unique_ptr<TDGScene> built = BuildGardenScene(QStringLiteral(CONTENT_DIR), error);
    ASSERT_TRUE(built) << error.toStdString();
    QTemporaryDir dir;
    auto garden = Loaded(*built, dir.filePath(u"Garden.gmf"_qs));
    ASSERT_EQ(garden->GetObjectCount(), 16);
    EXPECT_EQ(garden->ViewWidth(), 1280);
    QStringList tasks;
    garden->OnTask = [&tasks](TDGScene*, TAnimatorTask, std::int16_t id, TDGObjBase*) { tasks << QString::number(id); };
    garden->SetPlaying(true);
    garden->BeforePlay();
    // Two objects on paths: the leaf spirals down, the bee dances along a sine wave.
    TDGObjBase* bird = garden->GetObjectName(u"bird"_qs);
    bird->PathObject().CreateSineLine(-80, 110, 1300, 160, 30, 40, 4);
    bird->StartPathMoving();
    TDGObjBase* leaf = garden->GetObjectName(u"leaf"_qs);
    leaf->TurnAnimation(QString(), false);
    leaf->PathObject().CreateSineLine(180, 320, 230, 600, 25, 18, 2);
    leaf->StartPathMoving();

    TDGDibContext* ctx = garden->Canvas()->Context();
    ASSERT_EQ(ctx->Width(), 1280);
    const float beeStart = garden->GetObjectName(u"bee"_qs)->XPos();
    for (int frame = 0; frame <= 90; ++frame) {
        garden->DoAction(ctx);
        ctx->Clear();
        ctx->BeginScene();
        garden->DoDraw(ctx);
        ctx->EndScene();
        if (frame % 45 == 0)
            SaveShot(*ctx->Bitmap(), QStringLiteral("garden-frame-%1").arg(frame));
    }
    EXPECT_GT(garden->GetObjectName(u"bee"_qs)->XPos(), beeStart);
    EXPECT_GT(bird->XPos(), 100);
    EXPECT_GT(leaf->YPos(), 320);
    EXPECT_FALSE(tasks.isEmpty());
    EXPECT_EQ(tasks.first(), u"1");
    // The fence repeats its board along the ground.
    EXPECT_EQ(garden->GetObjectName(u"fence"_qs)->Width(), (48 + 8) * 23);
    EXPECT_EQ(AlphaOf(*ctx, 1270, 700), 255);

    // The apple is dragged into the basket and lands in its middle.
    TDGObjBase* apple = garden->GetObjectName(u"apple"_qs);
    TDGObjBase* basket = garden->GetObjectName(u"basket"_qs);
    TMouseGestureInfo release;
    ASSERT_TRUE(garden->MouseDown(apple->XPos() + 32, apple->YPos() + 40));
    EXPECT_EQ(garden->GetObject(garden->GetObjectCount() - 1), apple); // to the front when pressed
    garden->MouseMove(basket->XPos() + 90, basket->YPos() + 80);
    EXPECT_EQ(garden->HotContainer(), basket);
    ctx->Clear();
    garden->DoDraw(ctx);
    SaveShot(*ctx->Bitmap(), u"garden-drag"_qs);
    garden->MouseUp(basket->XPos() + 90, basket->YPos() + 80, release);
    EXPECT_EQ(basket->DragDropName(), u"Apple");
    EXPECT_EQ(apple->XPos(), basket->XPos() + (basket->Width() - apple->Width()) / 2.0f);
    ctx->Clear();
    garden->DoDraw(ctx);
    SaveShot(*ctx->Bitmap(), u"garden-dropped"_qs);
}
