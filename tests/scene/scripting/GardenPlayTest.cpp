// The garden of the demo content played in the viewer with its real scripts, as sceneview plays
// it: keys pressed on the viewer, the scene's own start, the objects its host draws.
#include "DemoScenes.h"
#include "HostDrawing.h"
#include "UiTestSupport.h"
#include "platform/audio/SoundTestSupport.h"
#include "platform/ui/Clock.h"
#include "scene/model/Dialog.h"
#include "scene/model/ObjBase.h"
#include "scene/view/Player.h"
#include "scene/model/Scene.h"
#include "scene/view/Viewer.h"
#include "scene/objects/SceneObjects.h"
#include "scene/scripting/MacroEngine.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The members are destroyed in reverse order, so Form goes first and deletes the viewer, its
// child, while the files and the sound engine still exist.
class GardenPlay : public ::testing::Test {
protected:
    TDiskSoundEngine Sound;
    QTemporaryDir Dir;
    QWidget Form;
    TDGViewer* View { nullptr };

    void SetUp() override
    {
        InstallMacroEngine();
        RegisterSceneObjectKinds();
        // From here time moves only through frames(), so the results don't depend on how fast the
        // machine runs.
        TClock::UseManualTime();
        QString error;
        // Both scenes are saved into one directory, though only Garden.gmf is opened by name
        // below.
        for (const auto& [build, name] : { std::pair { &BuildGardenScene, u"Garden.gmf" }, std::pair { &BuildGardenSignScene, u"GardenSign.gmf" } }) {
            std::unique_ptr<TDGScene> scene = build(QStringLiteral(CONTENT_DIR), error);
            ASSERT_TRUE(scene) << error.toStdString();
            ASSERT_TRUE(scene->SaveToFile(Dir.filePath(QString::fromUtf16(name))));
        }
        Form.resize(640, 400);
        View = new TDGViewer(&Form);
        View->SetBounds(0, 0, 640, 400);
        InstallHostDrawing(*View);
        ASSERT_TRUE(ShowAndActivate(&Form));
        ASSERT_TRUE(View->LoadFromFile(Dir.filePath(u"Garden.gmf"_qs)));
        View->Play();
        View->setFocus();
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT in SetUp, when the viewer may not have been
        // made yet.
        if (View)
            View->Close();
        TClock::UseRealTime();
    }
    TDGScene& garden() const { return *View->Player()->MainScene(); }
    // Frames of 30 ms.
    static void frames(int n) { TClock::Advance(30 * n); }
};

} // namespace

TEST_F(GardenPlay, TheArrowKeysFlyTheBeeAndItStaysWhereTheyLeaveIt)
{
    TDGObjBase* bee = garden().GetObjectName(u"Bee"_qs);
    ASSERT_TRUE(bee);
    frames(10);
    // Read after 10 frames (300 ms), for the check at the end that the bee has moved at all.
    const QPointF start(bee->XPos(), bee->YPos());
    struct Case {
        Qt::Key Key;
        QPointF Step;
    };
    // Y grows downward, so Up is the step -1.
    const Case cases[] = { { Qt::Key_Right, { 1, 0 } }, { Qt::Key_Up, { 0, -1 } }, { Qt::Key_Left, { -1, 0 } },
        { Qt::Key_Down, { 0, 1 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Key));
        const QPointF before(bee->XPos(), bee->YPos());
        QTest::keyPress(View, c.Key);
        frames(3);
        QTest::keyRelease(View, c.Key);
        const QPointF moved(bee->XPos(), bee->YPos());
        const QPointF d = moved - before;
        // The distance along the key's direction: for Up a move of (0, -24) gives 24. The next
        // line swaps the step's x and y and so picks the other axis, which must not change.
        EXPECT_GE(d.x() * c.Step.x() + d.y() * c.Step.y(), 20);
        EXPECT_EQ(d.x() * c.Step.y() + d.y() * c.Step.x(), 0); // only along the key's axis
        // Another 1.2 s without a key, in which the bee must not drift.
        frames(40);
        EXPECT_EQ(QPointF(bee->XPos(), bee->YPos()), moved);
    }
    SaveShot(View->grab().toImage(), QStringLiteral("garden-keys-x%1").arg(ExpectedScale()));
    // A held key stops at the garden's edge.
    QTest::keyPress(View, Qt::Key_Left);
    // Three seconds with the key held; the bee must stand at exactly 0 and not beyond.
    frames(100);
    QTest::keyRelease(View, Qt::Key_Left);
    EXPECT_EQ(bee->XPos(), 0);
    EXPECT_NE(start, QPointF(bee->XPos(), bee->YPos()));
}

TEST_F(GardenPlay, TheGuideBeginsToSpeakTheBoardComesDownAndTheSignIsDrawn)
{
    auto* guide = dynamic_cast<TDGObjDialog*>(garden().GetObjectName(u"Guide"_qs));
    // The cast gives null both for a missing object and for one of another kind.
    ASSERT_TRUE(guide);
    EXPECT_TRUE(guide->Active());
    frames(45);
    EXPECT_TRUE(guide->Speaking());
    EXPECT_EQ(guide->CurrentItem(), 0);
    EXPECT_EQ(View->Player()->SubScene()->GetObjectCount(), 1);
    const QImage shot = View->grab().toImage();
    SaveShot(shot, QStringLiteral("garden-sign-x%1").arg(ExpectedScale()));
    // The sign (scene 1080 ... 1260 by 700 ... 780) is a wooden plate over the grass, lettered.
    const QColor plate = LogicalPixel(shot, 1100 / 2.0, 708 / 2.0);
    // Red above green above blue is the brown of the wood; on grass green would lead.
    EXPECT_GT(plate.red(), plate.green() + 30);
    EXPECT_GT(plate.green(), plate.blue() + 20);
    int letters = 0;
    // Samples 80 points along the middle of the plate, one logical pixel apart, and counts those
    // with much blue as lettering.
    for (int x = 1090; x < 1250; x += 2)
        letters += LogicalPixel(shot, x / 2.0, 740 / 2.0).blue() > 180;
    EXPECT_GT(letters, 5);
}
