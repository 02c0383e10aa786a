// The demo games that contentgen writes, played from the notebook's learning page with the real
// script engine: each shows its words and asks the notebook for a word's sound. Saved through
// KY_TEST_SHOTS at the run's scale.
#include "VocScreenFixture.h"

#include "UiTestSupport.h"

#include "modules/words/VocWord.h"
#include "scene/model/Macro.h"
#include "scene/model/ObjBase.h"
#include "scene/view/Player.h"
#include "scene/model/Scene.h"
#include "scene/view/Viewer.h"
#include "scene/objects/SceneObjects.h"
#include "scene/scripting/MacroEngine.h"

namespace {

// Each test gets the real script engine and the scene object kinds on top of the offline notebook.
// The helpers look into a running game from outside, by the names its script variables and objects
// carry, so renaming one in a demo game means changing it here too.
class VocGameScenes : public OfflineVocScreen {
protected:
    // The engine and the object kinds are in place before a test opens the notebook, because the
    // games it starts rely on both.
    void SetUp() override
    {
        OfflineVocScreen::SetUp();
        InstallMacroEngine();
        RegisterSceneObjectKinds();
    }
    void TearDown() override
    {
        // The engine is taken away before the base fixture ends, the reverse of the order in
        // SetUp.
        SetMacroEngine(nullptr);
        OfflineVocScreen::TearDown();
    }

    // The run state's last date is set before the notebook opens, so that it starts on the day of
    // the words. The result may be null, so the tests assert it first.
    TKyVocUserFrm* openWith(const std::vector<TStored>& words)
    {
        storeNotebook("user", words);
        double day = 0;
        EncodeDate(2026, 11, 3, day);
        runState<TVocRunState>().LastVocDate = day;
        return openNotebook();
    }

    // Null while the viewer has no player. Ask again after starting another game, as the pointer
    // belongs to the game that was playing.
    static TDGScene* scene(TKyVocUserFrm* screen)
    {
        TDGPlayer* player = screen->GamePlayer()->Player();
        return player ? player->MainScene() : nullptr;
    }
    static double global(TDGScene* scene, const char* name)
    {
        const TVariableItem* v = scene->ScriptHost().GlobalVars().GetVar(QString::fromLatin1(name));
        // -1 stands for a variable the scene does not have, which keeps it apart from a real 0,
        // such as $Sound before a word is said.
        return v ? v->Value : -1;
    }
    static QString text(TDGScene* scene, const char* name)
    {
        TDGObjBase* obj = scene->GetObjectName(QString::fromLatin1(name));
        // A missing object gives a text of its own, so a failed comparison tells it from an object
        // with an empty text.
        return obj ? obj->Info() : QStringLiteral("(none)");
    }
    // A click at a point of the 1280 x 600 game scene, through the viewer that shows it.
    static void clickScene(TKyVocUserFrm* screen, QPointF at)
    {
        TDGViewer* viewer = screen->GamePlayer();
        // On a viewer 640 wide and 300 high, the scene point (450, 110) becomes the pixel (225,
        // 55).
        click(viewer, QPoint(int(at.x() * viewer->width() / 1280), int(at.y() * viewer->height() / 600)));
    }
    void shot(const QString& name)
    {
        settle();
        SaveShot(Host->grab().toImage(), name + QStringLiteral("@%1x").arg(ExpectedScale()));
    }
};

// Must stay the same day as the one openWith encodes, or the stored words would not be those of
// the day shown.
constexpr TODFDate kDay { 2026, 11, 3 };

} // namespace

TEST_F(VocGameScenes, EachDemoGamePlaysFromTheNotebookAndAsksForASound)
{
    TKyVocUserFrm* screen = openWith({ { "apple", "quả táo", kDay }, { "book", "quyển sách", kDay },
        { "cat", "con mèo", kDay }, { "dog", "con chó", kDay }, { "egg", "quả trứng", kDay },
        { "fish", "con cá", kDay } });
    ASSERT_NE(screen, nullptr);
    for (const auto& w : screen->Words()) {
        // Both the flag and some bytes are set by hand, so each word has a sound to give when a
        // game asks for it.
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
        // Five steps of 40 ms let the game's script start and fill its scene before anything is
        // read from it.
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
            // The point lies 40 below the top of the first row of tiles, which starts at 70.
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
        // Going back to the input page stops the game, so the next round starts with nothing
        // playing.
        click(screen->InputButton());
        EXPECT_FALSE(screen->GamePlayer()->Playing());
    }
}

namespace {

// The colour of the game at a point of its 1280 x 600 scene, as the viewer draws it now.
QColor sceneColour(TKyVocUserFrm* screen, QPointF at)
{
    TDGViewer* viewer = screen->GamePlayer();
    return LogicalPixel(viewer->grab().toImage(), at.x() * viewer->width() / 1280, at.y() * viewer->height() / 600);
}

bool visible(TDGScene* scene, const QString& name)
{
    TDGObjBase* obj = scene->GetObjectName(name);
    // A hidden object and a name the scene does not have both give false; only true shows that the
    // object is there.
    return obj && obj->Visible();
}

} // namespace

TEST_F(VocGameScenes, TheMatchingGameShowsThePickedWordAndAWrongPair)
{
    TKyVocUserFrm* screen = openWith({ { "apple", "quả táo", kDay }, { "book", "quyển sách", kDay },
        { "cat", "con mèo", kDay }, { "dog", "con chó", kDay }, { "egg", "quả trứng", kDay } });
    ASSERT_NE(screen, nullptr);
    for (const auto& w : screen->Words())
        w->SoundReady = true;
    click(screen->MatchButton());
    for (int frame = 0; frame < 5; ++frame)
        advance(40);
    TDGScene* played = scene(screen);
    ASSERT_NE(played, nullptr);
    const TVariableItem* order = played->ScriptHost().GlobalVars().GetVar(QStringLiteral("$Order"));
    ASSERT_NE(order, nullptr);
    // Meaning tile i holds the meaning of the word in the place the i-th number of the order names.
    int pair = 0, other = 0;
    // The numbers are single digits, one character apart, so the i-th stands at (i - 1) * 2. If
    // they read 2, 0, 1, 4, 3, tile 2 has the 0 and becomes the pair of the first word, while
    // other is overwritten on each miss and ends as 5. More than ten words would break this
    // reading.
    for (int i = 1; i <= 5; ++i)
        (order->StValue.mid((i - 1) * 2, 1).toInt() == 0 ? pair : other) = i;
    // Tiles count from 1, so a 0 left here means that no such tile was found.
    ASSERT_GT(pair, 0);
    ASSERT_GT(other, 0);
    // Rows are 100 apart: row 1 starts at 70, row 3 at 270.
    const auto tileTop = [](int row) { return 70.0 + 100 * (row - 1); };
    // A point of the tile that no text covers: its left margin.
    const QPointF word(292, tileTop(1) + 34);
    const QPointF wrongMeaning(672, tileTop(other) + 34);
    // Taken before any click, so the gold seen later at the same point is a change made by the
    // pick.
    const QColor before = sceneColour(screen, word);
    EXPECT_GT(before.blue(), before.red()) << "a word tile is pale blue";
    for (int i = 1; i <= 5; ++i) {
        EXPECT_FALSE(visible(played, QStringLiteral("Picked%1").arg(i)));
        EXPECT_FALSE(visible(played, QStringLiteral("Wrong%1").arg(i)));
    }

    clickScene(screen, QPointF(450, tileTop(1) + 40));
    advance(40);
    EXPECT_TRUE(visible(played, QStringLiteral("Picked1")));
    const QColor picked = sceneColour(screen, word);
    EXPECT_GT(picked.red(), 230);
    EXPECT_LT(picked.blue(), 190) << "the picked word's tile turns gold";
    shot(QStringLiteral("vocgame-matching-picked"));

    // The first word is still picked, so this click on a meaning that is not its own completes a
    // wrong pair.
    clickScene(screen, QPointF(830, tileTop(other) + 40));
    advance(40);
    EXPECT_TRUE(visible(played, QStringLiteral("Wrong%1").arg(other)));
    EXPECT_TRUE(visible(played, QStringLiteral("Picked1"))) << "the word stays picked for another try";
    const QColor wrong = sceneColour(screen, wrongMeaning);
    EXPECT_GT(wrong.red() - wrong.blue(), 20) << "the wrong meaning turns red";
    EXPECT_EQ(text(played, "WordText1"), "apple");
    shot(QStringLiteral("vocgame-matching-wrong"));

    // The pair takes both tiles and every sign away.
    clickScene(screen, QPointF(830, tileTop(pair) + 40));
    advance(40);
    EXPECT_FALSE(visible(played, QStringLiteral("Word1")));
    EXPECT_FALSE(visible(played, QStringLiteral("Picked1")));
    EXPECT_FALSE(visible(played, QStringLiteral("Wrong%1").arg(other)));
}

TEST_F(VocGameScenes, TheRetypingGamesCaretFollowsTheTextAndAWrongWordStaysSignedUntilTheNextKey)
{
    TKyVocUserFrm* screen = openWith({ { "apple", "quả táo", kDay }, { "book", "quyển sách", kDay },
        { "cat", "con mèo", kDay }, { "dog", "con chó", kDay }, { "egg", "quả trứng", kDay } });
    ASSERT_NE(screen, nullptr);
    for (const auto& w : screen->Words())
        w->SoundReady = true;
    click(screen->RetypeButton());
    for (int frame = 0; frame < 5; ++frame)
        advance(40);
    TDGScene* played = scene(screen);
    ASSERT_NE(played, nullptr);
    TDGViewer* viewer = screen->GamePlayer();
    viewer->setFocus();
    EXPECT_EQ(text(played, "Typed"), "|") << "the caret waits at the start";
    EXPECT_FALSE(visible(played, QStringLiteral("Wrong")));
    // The clock moves once, after the last key, so the game has to keep several keys that arrive
    // within one frame. The characters must be Latin-1.
    const auto type = [&](const QString& keys) {
        for (QChar c : keys)
            QTest::keyClick(viewer, c.toLatin1());
        advance(40);
    };
    type(QStringLiteral("apx"));
    EXPECT_EQ(text(played, "Typed"), "apx|");
    // Backspace takes the x before the caret and leaves the caret sign at the end.
    QTest::keyClick(viewer, Qt::Key_Backspace);
    advance(40);
    EXPECT_EQ(text(played, "Typed"), "ap|");
    QTest::keyClick(viewer, Qt::Key_Return);
    advance(40);
    // The wrong try stays, in red and without its caret, under the sign.
    EXPECT_EQ(text(played, "Typed"), "ap");
    EXPECT_TRUE(visible(played, QStringLiteral("Wrong")));
    EXPECT_EQ(text(played, "Hint"), "quả táo") << "the same word is asked again";
    const QImage drawn = viewer->grab().toImage();
    int red = 0;
    const double sx = viewer->width() / 1280.0, sy = viewer->height() / 600.0;
    // Every second scene unit is sampled, 45 rows of 103 points. Letters cover little of that
    // area, so a few red points are enough.
    for (int y = 260; y < 350; y += 2)
        for (int x = 395; x < 600; x += 2) {
            const QColor c = LogicalPixel(drawn, x * sx, y * sy);
            // The condition counts as 1 or 0.
            red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
    EXPECT_GT(red, 10) << "the wrong word is drawn red";
    shot(QStringLiteral("vocgame-retyping-wrong"));

    // The next key starts a new try.
    type(QStringLiteral("a"));
    // The rejected "ap" is dropped, not continued; otherwise this would read "apa|".
    EXPECT_EQ(text(played, "Typed"), "a|");
    EXPECT_FALSE(visible(played, QStringLiteral("Wrong")));
    // Together with the "a" already typed this makes "apple", so Return now moves on to the second
    // word.
    type(QStringLiteral("pple"));
    QTest::keyClick(viewer, Qt::Key_Return);
    advance(40);
    EXPECT_EQ(text(played, "Hint"), "quyển sách");
    EXPECT_EQ(text(played, "Typed"), "|");
}
