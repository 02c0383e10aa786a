// The demo games that contentgen writes, played from the notebook's learning page with the real
// script engine: each shows its words and asks the notebook for a word's sound. Saved through
// KY_TEST_SHOTS at the run's scale.
#include "VocScreenSupport.h"

#include "UiTestSupport.h"

#include "modules/words/VocWord.h"
#include "scene/core/Macro.h"
#include "scene/core/ObjBase.h"
#include "scene/core/Player.h"
#include "scene/core/Scene.h"
#include "scene/core/Viewer.h"
#include "scene/objects/SceneObjects.h"
#include "scene/scripting/MacroEngine.h"

namespace {

class VocGameScenes : public OfflineVocScreen {
protected:
    void SetUp() override
    {
        OfflineVocScreen::SetUp();
        InstallMacroEngine();
        RegisterSceneObjectKinds();
    }
    void TearDown() override
    {
        SetMacroEngine(nullptr);
        OfflineVocScreen::TearDown();
    }

    TKyVocUserFrm* openWith(const std::vector<TStored>& words)
    {
        storeNotebook("user", words);
        double day = 0;
        EncodeDate(2026, 11, 3, day);
        VocRunState().LastVocDate = day;
        return openNotebook();
    }

    static TDGScene* scene(TKyVocUserFrm* screen)
    {
        TDGPlayer* player = screen->GamePlayer()->Player();
        return player ? player->MainScene() : nullptr;
    }
    static double global(TDGScene* scene, const char* name)
    {
        const TVariableItem* v = scene->GlobalVarList.GetVar(QString::fromLatin1(name));
        return v ? v->Value : -1;
    }
    static QString text(TDGScene* scene, const char* name)
    {
        TDGObjBase* obj = scene->GetObjectName(QString::fromLatin1(name));
        return obj ? obj->Info() : QStringLiteral("(none)");
    }
    // A click at a point of the 1280 x 600 game scene, through the viewer that shows it.
    static void clickScene(TKyVocUserFrm* screen, QPointF at)
    {
        TDGViewer* viewer = screen->GamePlayer();
        click(viewer, QPoint(int(at.x() * viewer->width() / 1280), int(at.y() * viewer->height() / 600)));
    }
    void shot(const QString& name)
    {
        settle();
        SaveShot(Hub->grab().toImage(), name + QStringLiteral("@%1x").arg(ExpectedScale()));
    }
};

constexpr TODFDate kDay { 2026, 11, 3 };

} // namespace

TEST_F(VocGameScenes, EachDemoGamePlaysFromTheNotebookAndAsksForASound)
{
    TKyVocUserFrm* screen = openWith({ { "apple", "quả táo", kDay }, { "book", "quyển sách", kDay },
        { "cat", "con mèo", kDay }, { "dog", "con chó", kDay }, { "egg", "quả trứng", kDay },
        { "fish", "con cá", kDay } });
    ASSERT_NE(screen, nullptr);
    for (const auto& w : screen->Words()) {
        w->SoundReady = true;
        w->SoundBuffer = QByteArray(64, 'x');
    }
    struct Game {
        const char* name;
        QWidget* button;
    } games[] = { { "learning", screen->LearnButton() }, { "matching", screen->MatchButton() },
        { "retyping", screen->RetypeButton() } };
    for (const Game& game : games) {
        SCOPED_TRACE(game.name);
        click(game.button);
        for (int frame = 0; frame < 5; ++frame)
            advance(40);
        TDGScene* played = scene(screen);
        ASSERT_NE(played, nullptr);
        ASSERT_TRUE(screen->GamePlayer()->Playing());
        EXPECT_EQ(global(played, "$Count"), 6);
        if (game.button == screen->MatchButton()) {
            // A pair game says a word when its tile is picked: the first word's tile.
            EXPECT_EQ(global(played, "$Sound"), 0);
            EXPECT_EQ(text(played, "WordText1"), "apple");
            clickScene(screen, QPointF(450, 110));
            advance(40);
        }
        // The notebook answered with the first word's sound, which the scene now holds.
        EXPECT_GT(global(played, "$Sound"), 0);
        if (game.button == screen->LearnButton()) {
            EXPECT_EQ(text(played, "CardWord"), "apple");
            EXPECT_EQ(text(played, "CardMeaning"), "quả táo");
        } else if (game.button == screen->RetypeButton()) {
            EXPECT_EQ(text(played, "Hint"), "quả táo");
        }
        shot(QStringLiteral("vocgame-") + QLatin1StringView(game.name));
        click(screen->InputButton());
        EXPECT_FALSE(screen->GamePlayer()->Playing());
    }
}
