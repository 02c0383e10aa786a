// The garden of the demo content, stepped and drawn as a player would; its frames go to
// KY_TEST_SHOTS.
#include "SceneTestSupport.h"

#include "DemoScenes.h"
#include "GuiTestSupport.h"
#include "imaging/DibCanvas.h"
#include "platform/audio/SoundTestSupport.h"
#include "scene/model/Database.h"
#include "scene/model/DataTable.h"
#include "scene/model/Dialog.h"
#include "scene/model/SoundEntry.h"
#include "scene/model/SoundManager.h"
#include "scene/runtime/SceneRuntime.h"
#include "scene/runtime/SceneInputRouter.h"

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
    ASSERT_EQ(garden->GetObjectCount(), 19);
    EXPECT_EQ(garden->ViewWidth(), 1280);
    QStringList tasks;
    garden->Events().OnTask = [&tasks](TDGScene*, TAnimatorTask, std::int16_t id, TDGObjBase*) { tasks << QString::number(id); };
    garden->SetPlaying(true);
    TSceneRuntime(*garden).BeforePlay();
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
        TSceneRuntime(*garden).DoAction(ctx);
        ctx->Clear();
        ctx->BeginScene();
        TSceneRuntime(*garden).DoDraw(ctx);
        ctx->EndScene();
        if (frame % 45 == 0)
            SaveShot(*ctx->Bitmap(), QStringLiteral("garden-frame-%1").arg(frame));
    }
    // Nothing but the keys moves the bee.
    EXPECT_EQ(garden->GetObjectName(u"bee"_qs)->XPos(), beeStart);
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
    ASSERT_TRUE(TSceneInputRouter(*garden).MouseDown(apple->XPos() + 32, apple->YPos() + 40));
    EXPECT_EQ(garden->GetObject(garden->GetObjectCount() - 1), apple); // to the front when pressed
    TSceneInputRouter(*garden).MouseMove(basket->XPos() + 90, basket->YPos() + 80);
    EXPECT_EQ(garden->HotContainer(), basket);
    ctx->Clear();
    TSceneRuntime(*garden).DoDraw(ctx);
    SaveShot(*ctx->Bitmap(), u"garden-drag"_qs);
    TSceneInputRouter(*garden).MouseUp(basket->XPos() + 90, basket->YPos() + 80, release);
    EXPECT_EQ(basket->DragDropName(), u"Apple");
    EXPECT_EQ(apple->XPos(), basket->XPos() + (basket->Width() - apple->Width()) / 2.0f);
    ctx->Clear();
    TSceneRuntime(*garden).DoDraw(ctx);
    SaveShot(*ctx->Bitmap(), u"garden-dropped"_qs);
}

TEST(Garden, TheGuideSpeaksItsLinesTheBeeHumsAndTheTablesAreRead)
{
    TDiskSoundEngine engine;
    TTraceEngine scripts;
    QString error;
    std::unique_ptr<TDGScene> built = BuildGardenScene(QStringLiteral(CONTENT_DIR), error);
    ASSERT_TRUE(built) << error.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(WriteGardenTable(QStringLiteral(CONTENT_DIR), dir.path(), error)) << error.toStdString();
    auto garden = Loaded(*built, dir.filePath(u"Garden.gmf"_qs));
    // One line's sound stays in memory after loading; the others are read when they play.
    ASSERT_EQ(garden->GetSoundCount(), 4);
    EXPECT_FALSE(garden->GetSoundEntry(0)->Buffer.isEmpty());
    EXPECT_TRUE(garden->GetSoundEntry(1)->Buffer.isEmpty());
    TSceneRuntime(*garden).BeforePlay();
    // OnInit opens the board and starts the guide; the rest of the trace is the dialogue's.
    EXPECT_EQ(scripts.Trace, (QStringList { u"LoadSubScene \"GardenSign\"@32"_qs, u"Active Guide@32"_qs }));
    scripts.Trace.clear();
    TDGDibContext* ctx = garden->Canvas()->Context();

    auto* guide = dynamic_cast<TDGObjDialog*>(garden->GetObjectName(u"Guide"_qs));
    ASSERT_TRUE(guide);
    ASSERT_EQ(guide->ActionCount(), 3);
    EXPECT_EQ(guide->GetItemText(1), u"Flowers");
    guide->SetActive(true);
    QStringList spoken;
    for (int tick = 0; tick < 3000 && guide->Active(); ++tick) {
        TSceneRuntime(*garden).DoAction(ctx);
        if (guide->Speaking()) {
            if (spoken.isEmpty() || spoken.last() != guide->GetItemText(guide->CurrentItem()))
                spoken << guide->GetItemText(guide->CurrentItem());
            TDiskSoundEngine::Render(44100 * 30 / 1000);
        }
    }
    EXPECT_FALSE(guide->Active());
    EXPECT_EQ(spoken, (QStringList { u"Hello"_qs, u"Flowers"_qs, u"Bye"_qs }));
    EXPECT_EQ(scripts.Trace,
        (QStringList { u"Show Sun@0"_qs, u"Active FlowerLate@0"_qs, u"Hide Bird@0"_qs, u"SetData NULL 1,0@3"_qs }));

    // A click on the bee queues its hum, which starts at the end of the step.
    scripts.Trace.clear();
    TDGObjBase* bee = garden->GetObjectName(u"Bee"_qs);
    TMouseGestureInfo release;
    ASSERT_TRUE(TSceneInputRouter(*garden).MouseDown(bee->XPos() + 30, bee->YPos() + 25));
    TSceneInputRouter(*garden).MouseUp(bee->XPos() + 30, bee->YPos() + 25, release);
    EXPECT_EQ(scripts.Trace, (QStringList { u"sound Buzz"_qs }));
    EXPECT_EQ(garden->SoundManager().Count(), 0);
    TSceneRuntime(*garden).DoAction(ctx);
    ASSERT_EQ(garden->SoundManager().Count(), 1);
    EXPECT_TRUE(bee->Sounding());

    // The scene's own table of scores and the word table beside the scene file.
    TDGObjBase* scores = garden->GetObjectName(u"Scores"_qs);
    double v = 0;
    QString s;
    ASSERT_TRUE(dynamic_cast<TDGObjDataTable*>(scores));
    EXPECT_EQ(static_cast<TDGObjDataTable*>(scores)->GetData(u"score"_qs, 2, v, s), vtNumber);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(static_cast<TDGObjDataTable*>(scores)->IndexOf(u"Word"_qs, u"BEE"_qs), 3);
    TDGObjBase* words = garden->GetObjectName(u"Words"_qs);
    words->SetActive(true);
    ASSERT_TRUE(words->Active());
    auto* table = dynamic_cast<IDGTableFile*>(words);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetField(u"Word"_qs, v, s), vtText);
    EXPECT_EQ(s, u"apple");
    EXPECT_EQ(table->GetField(u"Meaning"_qs, v, s), vtText);
    EXPECT_EQ(s, u"quả táo");
    table->AppendBlank(); // read only: nothing is written
    TDGObjBase* none = nullptr;
    words->GetValue(151, v, s, none); // Reccount
    EXPECT_EQ(v, 6);
}
