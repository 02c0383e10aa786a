// The vocabulary games of the demo content, written by contentgen's builder and read back from
// their files as the viewer reads them, played through the host's calls.
#include "DemoGames.h"

#include "imaging/DGContext.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/objects/SceneObjects.h"
#include "scene/scripting/MacroEngine.h"
#include "scene/scripting/MacroLines.h"
#include "scene/runtime/SceneRuntime.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each line is word:meaning\number. The meaning of the third line holds a backslash itself, so the
// number has to be split off at the last one: "a\b" and 3.
const QString kWords = u"apple:qu\u1ea3 t\u00e1o\\1\r\nbook:quy\u1ec3n s\u00e1ch\\2\r\ncat:a\\b\\3"_qs;

// Asked lists the sound numbers in the order the scene requested them. The scene's handlers keep a
// pointer to this struct, so it lives on the heap and keeps its address when play returns it.
struct TPlayedGame {
    std::unique_ptr<TDGScene> Scene;
    QList<int> Asked;
    QStringList Log;
};

// The game built, saved and loaded into a scene that plays, with the host's word text and start
// handed over.
std::unique_ptr<TPlayedGame> play(const QString& name, const QString& words = kWords)
{
    InstallMacroEngine();
    RegisterSceneObjectKinds();
    QString error;
    std::unique_ptr<TDGScene> built = BuildGameScene(QStringLiteral(CONTENT_DIR), name, error);
    // ASSERT_TRUE can't be used in a function that returns a value, so a failed build is recorded
    // here and null is returned; each test then stops on that null.
    EXPECT_TRUE(built) << error.toStdString();
    if (!built)
        return nullptr;
    QTemporaryDir dir;
    const QString file = dir.filePath(name + u".gmf"_qs);
    EXPECT_TRUE(built->SaveToFile(file));
    auto game = std::make_unique<TPlayedGame>();
    game->Scene = std::make_unique<TDGScene>(TCanvasQuality::HighPerformance);
    TDGScene& scene = *game->Scene;
    EXPECT_TRUE(scene.LoadFromFile(file));
    // The handlers are set before BeforePlay, so whatever the start logs or requests is recorded
    // too.
    scene.Events().OnLog = [g = game.get()](TDGScene*, const QString& text) { g->Log << text; };
    scene.Events().OnRequireBuffer = [g = game.get()](TDGScene*, std::int32_t id, std::int32_t data, QByteArray& buffer) {
        // Only requests with id 1 are answered and noted; for others false says that there is no
        // buffer.
        if (id != 1)
            return false;
        g->Asked << data;
        // The bytes are filled with the requested number, so buffers for different small numbers
        // differ.
        buffer = QByteArray(16, char(data));
        return true;
    };
    scene.SetPlaying(true);
    TSceneRuntime(scene).BeforePlay();
    // The words go in before the last call, so that they are there when the game starts.
    scene.SetAppString(2, words);
    scene.SetAppData(1, 0);
    return game;
}

// A missing variable reads as -1, which no count expected here can be mistaken for. The const_cast
// is only there to reach ScriptHost; nothing is changed.
double global(const TDGScene& scene, const QString& name)
{
    const TVariableItem* v = const_cast<TDGScene&>(scene).ScriptHost().GlobalVars().GetVar(name);
    return v ? v->Value : -1;
}

QString text(TDGScene& scene, const QString& name)
{
    TDGObjBase* obj = scene.GetObjectName(name);
    // A missing object gives "(none)" and so can't pass for one with an empty text.
    return obj ? obj->Info() : u"(none)"_qs;
}

// Runs the click macro directly, without a mouse position or a check that the object is visible. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void click(TDGScene& scene, const QString& name)
{
    TDGObjBase* obj = scene.GetObjectName(name);
    ASSERT_TRUE(obj) << name.toStdString();
    ASSERT_TRUE(obj->Macro(evOnClick));
    obj->Macro(evOnClick)->Execute(obj, evOnClick);
}

// The script runs once per character, with the event text and the character code set anew before
// each run. Backspace and Enter go the same way, as "\b" (8) and "\r" (13).
void type(TDGScene& scene, const QString& keys)
{
    for (const QChar key : keys) {
        scene.ScriptHost().SetEventText(key);
        scene.ScriptHost().SetEventValue1(key.unicode());
        scene.ScriptHost().Script(sevKeyPressed)->Execute(nullptr, sevKeyPressed);
    }
}

} // namespace

TEST(GameScenes, LearningReadsTheWordsAndSaysTheCardsItShows)
{
    auto game = play(u"Learning"_qs);
    ASSERT_TRUE(game);
    TDGScene& scene = *game->Scene;
    EXPECT_EQ(global(scene, u"$Count"_qs), 3);
    EXPECT_EQ(game->Asked, QList<int> { 1 });
    // With three words the cards go 1, 2, 3 and round to 1, which is "apple". Prev from there
    // wraps back to 3, "cat".
    click(scene, u"Next"_qs);
    click(scene, u"Next"_qs);
    click(scene, u"Next"_qs);
    EXPECT_EQ(text(scene, u"CardWord"_qs), u"apple");
    click(scene, u"Prev"_qs);
    EXPECT_EQ(text(scene, u"CardWord"_qs), u"cat");
    EXPECT_EQ(text(scene, u"CardMeaning"_qs), u"a\\b");
    click(scene, u"Speaker"_qs);
    // The start asks for 1, the three Next clicks for 2, 3 and 1, Prev for 3, and Speaker for the
    // shown card's 3 once more.
    EXPECT_EQ(game->Asked, (QList<int> { 1, 2, 3, 1, 3, 3 }));
    // Each new sound frees the one before: one blob is held.
    EXPECT_EQ(scene.ObjManagement().Count(), 1);
    EXPECT_TRUE(game->Log.isEmpty()) << game->Log.join(u'\n').toStdString();
}

TEST(GameScenes, ALongWordTextIsReadWholeAcrossItsPieces)
{
    QStringList lines;
    // Row r carries the number r + 1000, so a row that was lost, split or shifted shows up as a
    // wrong number.
    for (int i = 1; i <= 700; ++i)
        lines << QStringLiteral("word%1:ngh\u0129a s\u1ed1 %1\\%2").arg(i).arg(i + 1000);
    auto game = play(u"Learning"_qs, lines.join(u"\r\n"_qs));
    ASSERT_TRUE(game);
    TDGScene& scene = *game->Scene;
    EXPECT_EQ(global(scene, u"$Count"_qs), 700);
    QStringList seen;
    scene.Events().OnStringEvent = [&](TDGScene*, TDGObjBase*, std::int32_t row, const QString& text) {
        seen << QString::number(row) + u' ' + text;
    };
    // The loop raises a string only for a row whose number is wrong, and the line after it raises
    // the last meaning. One entry in the list therefore means that all 700 rows were right. A row
    // is cut before its columns are read.
    ExecuteMacroText(&scene, nullptr,
        u"For $r = 1 to 700\nDo CutWord $r\nIf VAL(GETTABLEDATA(GETOBJECT(\"Words\"), \"Number\", $r)) # ($r + 1000)\n"
        u"RaiseString NULL $r, GETTABLEDATA(GETOBJECT(\"Words\"), \"Word\", $r)\nEndIf\nEndFor\n"
        u"RaiseString NULL 700, GETTABLEDATA(GETOBJECT(\"Words\"), \"Meaning\", 700)"_qs);
    EXPECT_EQ(seen, QStringList { u"700 ngh\u0129a s\u1ed1 700"_qs });
}

TEST(GameScenes, LinesWithoutAWordAndANumberAreLeftOutAndARowIsCutOnce)
{
    auto game = play(u"Learning"_qs, u"apple:x\\1\r\nno colon\\2\r\nnoslash:y\r\n\r\n:\\4\r\nbook:z\\5"_qs);
    ASSERT_TRUE(game);
    TDGScene& scene = *game->Scene;
    // Three of the six lines stay: a line needs both the colon and the backslash, but the word may
    // be empty, as in ":\4".
    EXPECT_EQ(global(scene, u"$Count"_qs), 3);
    QStringList seen;
    scene.Events().OnStringEvent = [&](TDGScene*, TDGObjBase*, std::int32_t, const QString& text) { seen << text; };
    // Cutting a row again finds its line emptied and keeps what the first cut gave.
    ExecuteMacroText(&scene, nullptr,
        u"For $r = 2 to 3\nDo CutWord $r\nDo CutWord $r\n$t := GETOBJECT(\"Words\")\n"
        u"RaiseString NULL 0, GETTABLEDATA($t, 1, $r) + \"|\" + GETTABLEDATA($t, 2, $r) + \"|\" + GETTABLEDATA($t, 3, $r) + \"|\" + GETTABLEDATA($t, 4, $r)\nEndFor"_qs);
    // Row 2 is the line ":\4", with an empty word and meaning but its number 4. The fourth column
    // is empty in both rows after the cut.
    EXPECT_EQ(seen, (QStringList { u"||4|"_qs, u"book|z|5|"_qs }));
    EXPECT_TRUE(game->Log.isEmpty()) << game->Log.join(u'\n').toStdString();
}

TEST(GameScenes, MatchingShowsARoundAndTakesAwayAMatchedPair)
{
    auto game = play(u"Matching"_qs);
    ASSERT_TRUE(game);
    TDGScene& scene = *game->Scene;
    EXPECT_EQ(global(scene, u"$Left"_qs), 3);
    EXPECT_TRUE(scene.GetObjectName(u"Word3"_qs)->Visible());
    EXPECT_FALSE(scene.GetObjectName(u"Word4"_qs)->Visible());
    // A short round shows just the meanings of its words, each on the tile its place gives.
    QStringList meanings;
    // The board has five places; with three words the others must hide both the tile and its text.
    for (int i = 1; i <= 5; ++i) {
        const QString n = QString::number(i);
        EXPECT_EQ(scene.GetObjectName(u"Meaning"_qs + n)->Visible(), scene.GetObjectName(u"MeaningText"_qs + n)->Visible());
        if (scene.GetObjectName(u"MeaningText"_qs + n)->Visible())
            meanings << text(scene, u"MeaningText"_qs + n);
    }
    // The tiles' order is not fixed, so the texts are sorted. The sort goes by character code,
    // which puts the "y" of the one before the accented letter of the other.
    meanings.sort();
    EXPECT_EQ(meanings, (QStringList { u"a\\b"_qs, u"quy\u1ec3n s\u00e1ch"_qs, u"qu\u1ea3 t\u00e1o"_qs }));
    EXPECT_EQ(text(scene, u"WordText2"_qs), u"book");
    click(scene, u"Word2"_qs);
    EXPECT_EQ(game->Asked, QList<int> { 2 });
    // The meaning tile that shows word 2's meaning is the one whose place in the order is 2.
    const TVariableItem* order = scene.ScriptHost().GlobalVars().GetVar(u"$Order"_qs);
    ASSERT_TRUE(order);
    int tile = 0;
    // Each tile has two characters in the order text, the first a digit counted from 0. Tile 3
    // reads the character at index 4, and a "1" there means word 2. A missing character reads as
    // 0, thus word 1, and is not taken for a match.
    for (int i = 1; i <= 5; ++i)
        if (order->StValue.mid((i - 1) * 2, 1).toInt() + 1 == 2)
            tile = i;
    ASSERT_GT(tile, 0) << order->StValue.toStdString();
    click(scene, u"Meaning"_qs + QString::number(tile));
    EXPECT_FALSE(scene.GetObjectName(u"Word2"_qs)->Visible());
    // The pair leaves the board as a whole: both texts go, and the count falls from 3 to 2.
    EXPECT_EQ(global(scene, u"$Left"_qs), 2);
    EXPECT_FALSE(scene.GetObjectName(u"WordText2"_qs)->Visible());
    EXPECT_FALSE(scene.GetObjectName(u"MeaningText"_qs + QString::number(tile))->Visible());
    EXPECT_TRUE(game->Log.isEmpty()) << game->Log.join(u'\n').toStdString();
}

TEST(GameScenes, RetypingGoesOnWhenTheTypedWordIsRight)
{
    auto game = play(u"Retyping"_qs);
    ASSERT_TRUE(game);
    TDGScene& scene = *game->Scene;
    EXPECT_EQ(game->Asked, QList<int> { 1 });
    EXPECT_EQ(text(scene, u"Hint"_qs), u"qu\u1ea3 t\u00e1o");
    // The caret stands after the typed text.
    type(scene, u"ap"_qs);
    EXPECT_EQ(text(scene, u"Typed"_qs), u"ap|");
    // Two backspaces empty the text again, so the next try starts from nothing.
    type(scene, u"\b\b"_qs);
    type(scene, u"aple\r"_qs);
    EXPECT_EQ(global(scene, u"$Current"_qs), 1);
    EXPECT_EQ(text(scene, u"Typed"_qs), u"aple") << "a wrong word stays until the next key";
    // The first key replaces the wrong word instead of adding to it, and the capital letter does
    // not count as a mistake.
    type(scene, u"Apple\r"_qs);
    EXPECT_EQ(global(scene, u"$Current"_qs), 2);
    EXPECT_EQ(text(scene, u"Typed"_qs), u"|");
    EXPECT_EQ(text(scene, u"Hint"_qs), u"quy\u1ec3n s\u00e1ch");
    // The backspace removes the x, which leaves "bOOK "; letter case and the space at the end
    // don't matter.
    type(scene, u"bx\bOOK \r"_qs);
    EXPECT_EQ(global(scene, u"$Current"_qs), 3);
    // The second 1 comes from the wrong try. A right word asks only for the next one, or 2 would
    // be listed twice as well.
    EXPECT_EQ(game->Asked, (QList<int> { 1, 1, 2, 3 }));
    EXPECT_TRUE(game->Log.isEmpty()) << game->Log.join(u'\n').toStdString();
}
