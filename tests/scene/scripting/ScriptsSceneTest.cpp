// The demo content's "Scripts.gmf", written by contentgen's builder, played in the viewer: each
// button clicked with the mouse shows what its script made on the line below the buttons.
#include "DemoScripts.h"
#include "UiTestSupport.h"
#include "platform/ui/Clock.h"
#include "scene/model/ObjBase.h"
#include "scene/view/Player.h"
#include "scene/model/Scene.h"
#include "scene/view/Viewer.h"
#include "scene/objects/SceneObjects.h"
#include "scene/scripting/MacroEngine.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class ScriptsScene : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QWidget Form;
    TDGViewer* View { nullptr };

    void SetUp() override
    {
        InstallMacroEngine();
        RegisterSceneObjectKinds();
        TClock::UseManualTime();
        QString error;
        std::unique_ptr<TDGScene> scene = BuildScriptsScene(QStringLiteral(CONTENT_DIR), error);
        ASSERT_TRUE(scene) << error.toStdString();
        ASSERT_TRUE(scene->SaveToFile(Dir.filePath(u"Scripts.gmf"_qs)));
        // The scene's own size, so a point of the widget is the same point of the scene.
        Form.resize(960, 540);
        View = new TDGViewer(&Form);
        View->SetBounds(0, 0, 960, 540);
        ASSERT_TRUE(ShowAndActivate(&Form));
        ASSERT_TRUE(View->LoadFromFile(Dir.filePath(u"Scripts.gmf"_qs)));
        View->Play();
        frames(2);
    }
    void TearDown() override
    {
        if (View)
            View->Close();
        TClock::UseRealTime();
    }
    TDGScene& scene() const { return *View->Player()->MainScene(); }
    static void frames(int n)
    {
        TClock::Advance(30 * n);
        QApplication::processEvents();
    }
    QString output() const
    {
        TDGObjBase* out = scene().GetObjectName(u"Output"_qs);
        return out ? out->Info() : u"(none)"_qs;
    }
    // A click in the middle of the named button, as a user makes it.
    void click(const QString& name)
    {
        TDGObjBase* button = scene().GetObjectName(name);
        ASSERT_TRUE(button) << name.toStdString();
        const QPoint at(int(button->XPos() + button->Width() / 2), int(button->YPos() + button->Height() / 2));
        QTest::mouseClick(View, Qt::LeftButton, {}, at);
        frames(2);
    }
};

} // namespace

TEST_F(ScriptsScene, EachButtonShowsWhatItsScriptMade)
{
    EXPECT_EQ(output(), u"Press a button.");
    const QImage before = View->grab().toImage();
    SaveShot(before, QStringLiteral("scripts-start-x%1").arg(ExpectedScale()));
    struct Case {
        const char16_t* button;
        const char16_t* shown;
    } const cases[] = {
        { u"TimesTable", u"7\u00A0x\u00A01\u00A0=\u00A07,  7\u00A0x\u00A02\u00A0=\u00A014,  7\u00A0x\u00A03\u00A0=\u00A021,  "
                         u"7\u00A0x\u00A04\u00A0=\u00A028,  7\u00A0x\u00A05\u00A0=\u00A035,  7\u00A0x\u00A06\u00A0=\u00A042,  "
                         u"7\u00A0x\u00A07\u00A0=\u00A049,  7\u00A0x\u00A08\u00A0=\u00A056,  7\u00A0x\u00A09\u00A0=\u00A063" },
        { u"Menu", u"Menu: apple" },
        { u"Menu", u"Menu: banana" },
        { u"Menu", u"Menu: cherry" },
        { u"Menu", u"Menu: apple" },
        { u"Factorial", u"1 x 2 x 3 x 4 x 5 x 6 = 720" },
        // The counter's body runs after the click's own line, which it overwrites.
        { u"Counter", u"Counted 1" },
        { u"Counter", u"Counted 2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.button).toStdString());
        click(QString::fromUtf16(c.button));
        EXPECT_EQ(output(), QString::fromUtf16(c.shown));
        if (c.button == cases[0].button)
            SaveShot(View->grab().toImage(), QStringLiteral("scripts-times-table-x%1").arg(ExpectedScale()));
    }
    // The line is drawn: the output's area (40 ... 920 by 280 ... 480) holds ink it did not hold
    // before in the same place.
    const QImage after = View->grab().toImage();
    SaveShot(after, QStringLiteral("scripts-counter-x%1").arg(ExpectedScale()));
    EXPECT_NE(after, before);
    const QColor back(0xFF, 0xF8, 0xE8);
    EXPECT_GT(InkIn(after, QRect(40, 280, 880, 200), back), 50);
    // The buttons bear their captions: white letters on the blue plate.
    int white = 0;
    for (int x = 60; x < 220; x += 2)
        white += LogicalPixel(after, x, 170).lightness() > 230;
    EXPECT_GT(white, 3);
}
