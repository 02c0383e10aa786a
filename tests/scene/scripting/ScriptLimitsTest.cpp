// Hostile and heavy scripts: each limit of the run state holds, the run stops with a log line
// naming its object and event, and the scene goes on.
#include "ScriptSceneSupport.h"

#include "platform/ui/Clock.h"
#include "scene/view/Player.h"
#include "scene/model/SceneTestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>

using namespace scripttest;

namespace {

// The run state is back at rest and a plain script runs again.
void expectAtRest(TScriptScene& t)
{
    const TScriptState& state = t.Scene.ScriptHost().RunState();
    EXPECT_EQ(state.Depth, 0);
    EXPECT_EQ(state.Runs, 0);
    TVariableList vars;
    t.RunWith(u"$after := 7"_qs, vars);
    EXPECT_EQ(TScriptScene::Number(vars, u"$after"_qs), 7);
}

// Manual time that the scene's log moves on by StepMs a line, so a script's own Log lines make
// its time pass.
class TLoggedTime {
public:
    TLoggedTime(TScriptScene& t, qint64 StepMs)
    {
        TClock::UseManualTime();
        t.Scene.SetDebugging(true);
        t.Scene.Events().OnLog = [&t, StepMs](TDGScene*, const QString& text) {
            t.Log << text;
            TClock::Advance(StepMs);
        };
    }
    ~TLoggedTime() { TClock::UseRealTime(); }
};

} // namespace

TEST(ScriptLimits, RunsNestedPastTheDepthStopAndTheSceneGoesOn)
{
    struct Case {
        const char* name;
        QString onClick;
        const char16_t* logged;
    };
    QString fors;
    for (int i = 0; i < 20000; ++i)
        fors += u"For $i = 1 to 2\n"_qs;
    for (int i = 0; i < 20000; ++i)
        fors += u"EndFor\n"_qs;
    const Case cases[] = {
        { "a click script calling itself", u"\nCallOnClick THIS\nCallOnClick THIS"_qs, u"2: \"Too many nested runs (Ball OnClick)" },
        { "20,000 nested For run with Execute", u"Execute NULL $text"_qs, u"Too many nested blocks" },
        { "Execute of itself", u"Execute THIS $text2"_qs, u"Too many nested runs" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptScene t;
        TCountingObject* ball = t.Add(u"Ball"_qs);
        t.Scene.ScriptHost().GlobalVars().AddVar(u"$text"_qs, vtText, 0, fors);
        t.Scene.ScriptHost().GlobalVars().AddVar(u"$text2"_qs, vtText, 0, u"Execute THIS $text2"_qs);
        ball->SetMacro(evOnClick, t.Bind(c.onClick + u"\nSetXPos THIS 5"_qs, ball));
        ball->Macro(evOnClick)->Execute(ball, evOnClick);
        ASSERT_EQ(t.Log.size(), 1);
        EXPECT_TRUE(t.Log.first().contains(QString::fromUtf16(c.logged))) << t.Log.first().toStdString();
        // The whole run stopped, its first activation too.
        EXPECT_EQ(ball->XPos(), 0);
        expectAtRest(t);
    }
}

TEST(ScriptLimits, ALoopStopsOnceItsTimeSinceTheLastFrameIsUp)
{
    TScriptScene t;
    TLoggedTime time(t, 5);
    TVariableList vars;
    // Three lines a turn, 5 ms a turn: the clock, read every 1,024 lines, is past 1 s at the first read.
    t.RunWith(u"While 1\nLog 1\nEndWhile\n$after := 1"_qs, vars);
    ASSERT_GE(t.Log.size(), 2);
    EXPECT_EQ(t.Log.size() - 1, 1024 / 3);
    EXPECT_TRUE(t.Log.last().contains(u"Script stopped after 1000 ms (scene "_qs)) << t.Log.last().toStdString();
    EXPECT_TRUE(std::isnan(TScriptScene::Number(vars, u"$after"_qs)));
    // The next run has its own second.
    t.Log.clear();
    t.RunWith(u"For $i = 1 to 100\nLog $i\nEndFor\n$after := 2"_qs, vars);
    EXPECT_EQ(t.Log.size(), 100);
    EXPECT_EQ(TScriptScene::Number(vars, u"$after"_qs), 2);
}

TEST(ScriptLimits, DeclarationsInALoopAddNoSecondName)
{
    TScriptScene t;
    TVariableList vars;
    t.RunWith(u"For $k = 1 to 50\nVar $x Number\n$x := $x + $k\nEndFor"_qs, vars);
    EXPECT_EQ(vars.Count(), 2);
    EXPECT_EQ(TScriptScene::Number(vars, u"$x"_qs), 1275);
}

// With a player: ProcessLoop runs a nested frame at most one deep, at most once per interval
// counted from the last nested frame, and objects buried meanwhile stay until the run ends.
class ScriptFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        TClock::UseManualTime();
        InstallMacroEngine();
    }
    void TearDown() override { TClock::UseRealTime(); }

    struct TScripted {
        QString Name;
        int Kind;
        QString Script;
    };
    // The player plays a scene of one drawing object NAME with script for event kind.
    TDGScene& Play(const QString& name, int kind, const QString& script) { return Play({ { name, kind, script } }); }
    // The same with a drawing object for each, in z-order.
    TDGScene& Play(const std::vector<TScripted>& objects)
    {
        auto scene = scenetest::NewScene();
        scene->SetDibAttr(100, 100);
        scene->SetViewTo(100, 100);
        for (const TScripted& o : objects)
            scenetest::AddDraw(*scene, o.Name, 0, 0, 10, 10)->SetMacro(o.Kind, ParseMacroText(o.Script));
        const QString file = Dir.filePath(objects.front().Name + u".gmf"_qs);
        EXPECT_TRUE(scene->SaveToFile(file));
        EXPECT_EQ(P.LoadFromFile(file), 0);
        P.SetActive(true);
        TDGScene& s = *P.MainScene();
        s.Events().OnLog = [this](TDGScene*, const QString& text) {
            Log << text;
            TClock::Advance(LogMs);
        };
        return s;
    }
    TDGObjBase* Object(const QString& name) { return P.MainScene()->GetObjectName(name); }

    QTemporaryDir Dir;
    TDGPlayer P;
    QStringList Log;
    qint64 LogMs { 0 };
};

TEST_F(ScriptFrames, AFrameScriptsProcessLoopNestsOneFrameOnly)
{
    TDGScene& S = Play(u"Ticker"_qs, evOnAction, u"@Value1 := @Value1 + 1\nProcessLoop"_qs);
    const int value = S.ScriptHost().GlobalValue(1);
    const long long before = S.ScriptHost().RunState().Frames;
    TClock::Advance(30);
    EXPECT_EQ(S.ScriptHost().RunState().Frames - before, 2);
    EXPECT_EQ(S.ScriptHost().GlobalValue(1) - value, 2);
    EXPECT_EQ(S.ScriptHost().RunState().Depth, 0);
    EXPECT_EQ(S.ScriptHost().RunState().Runs, 0);
}

// The scripts of one frame share its second: the second object's loop, which alone would end,
// stops at its first look at the clock since the first object used the time up.
TEST_F(ScriptFrames, TheScriptsOfAFrameShareItsSecond)
{
    TDGScene& S = Play({ { u"First"_qs, evOnAction, u"For $i = 1 to 300\nLog $i\nEndFor"_qs },
        { u"Second"_qs, evOnAction, u"For $i = 1 to 2000\n@Value1 := $i\nEndFor"_qs } });
    P.FrameTimer().SetEnabled(false);
    S.SetDebugging(true);
    for (int i = 0; i < S.GetObjectCount(); ++i)
        S.GetObject(i)->Macro(evOnAction)->Prepare(&S, S.GetObject(i));
    LogMs = 5;
    P.DoFrame();
    ASSERT_EQ(Log.size(), 301);
    EXPECT_TRUE(Log.last().contains(u"Script stopped after 1000 ms (Second OnAction)"_qs)) << Log.last().toStdString();
    EXPECT_LT(S.ScriptHost().GlobalValue(1), 1024);
    // A run outside frames has a second of its own.
    S.ScriptHost().SetGlobalValue(1, 0);
    S.GetObject(1)->Macro(evOnAction)->Execute(S.GetObject(1), evOnAction);
    EXPECT_EQ(S.ScriptHost().GlobalValue(1), 2000);
}

TEST_F(ScriptFrames, ProcessLoopAskedOftenGetsAFrameEachInterval)
{
    TDGScene& S = Play(u"Loop"_qs, evOnClick, u"For $i = 1 to 10\nProcessLoop\nLog $i\nEndFor"_qs);
    S.SetDebugging(true);
    TDGObjBase* loop = Object(u"Loop"_qs);
    ASSERT_TRUE(loop);
    loop->Macro(evOnClick)->Prepare(&S, loop);
    LogMs = 10;
    P.FrameTimer().SetEnabled(false);
    const long long before = S.ScriptHost().RunState().Frames;
    loop->Macro(evOnClick)->Execute(loop, evOnClick);
    ASSERT_EQ(Log.size(), 10);
    // At 0, 30, 60 and 90 ms: the interval counts from the last nested frame, not the last ask.
    EXPECT_EQ(S.ScriptHost().RunState().Frames - before, 4);
}

TEST_F(ScriptFrames, AnObjectBuriedBeforeProcessLoopStaysUntilTheRunEnds)
{
    TDGScene& S = Play(u"Ball"_qs, evOnClick, u"Bury THIS\nProcessLoop\nSetXPos THIS 5\n@Value1 := THIS.XPos"_qs);
    P.FrameTimer().SetEnabled(false);
    TDGObjBase* ball = S.GetObject(0);
    ASSERT_TRUE(ball);
    const int count = S.GetObjectCount();
    ball->Macro(evOnClick)->Execute(ball, evOnClick);
    EXPECT_EQ(S.ScriptHost().GlobalValue(1), 5);
    EXPECT_EQ(S.GetObjectCount(), count);
    P.DoFrame();
    EXPECT_EQ(S.GetObjectCount(), count - 1);
}

TEST_F(ScriptFrames, ASceneLoadedInANestedFrameWaitsUntilTheRunEnds)
{
    auto other = scenetest::NewScene();
    other->SetDibAttr(100, 100);
    scenetest::AddDraw(*other, u"Other"_qs, 0, 0, 10, 10);
    const QString otherFile = Dir.filePath(u"Other.gmf"_qs);
    ASSERT_TRUE(other->SaveToFile(otherFile));
    TDGScene& S = Play(u"Ball"_qs, evOnClick,
        u"LoadScene \""_qs + otherFile + u"\"\nProcessLoop\nSetXPos THIS 5\n@Value1 := THIS.XPos"_qs);
    P.FrameTimer().SetEnabled(false);
    TDGObjBase* ball = S.GetObject(0);
    ball->Macro(evOnClick)->Execute(ball, evOnClick);
    EXPECT_EQ(S.ScriptHost().GlobalValue(1), 5);
    EXPECT_TRUE(S.GetObjectName(u"Ball"_qs));
    TClock::Advance(30);
    P.DoFrame();
    EXPECT_TRUE(P.MainScene()->GetObjectName(u"Other"_qs));
}

// The stored form counts its bytes in 16 bits: a longer script fails the save, naming its object
// and event, where it was cut silently before.
TEST(ScriptLimits, ASaveFailsOnAScriptPastItsStoredSize)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        int bytes;
        bool saves;
    };
    // "Log " and a quoted text; the "ă" is stored as the six bytes "&#259#".
    const Case cases[] = { { "at the limit", 65534, true }, { "one past", 65535, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptScene t;
        TCountingObject* ball = t.Add(u"Ball"_qs);
        t.Scene.ApplyAdditions();
        const QString text = u"Log \"ă"_qs + QString(c.bytes - 4 - 6 - 2, u'x') + u'"';
        ASSERT_EQ(StoredTextSize(text), c.bytes);
        ball->SetMacro(evOnClick, t.Bind(text, ball));
        ASSERT_EQ(StoredTextSize(ball->Macro(evOnClick)->Decode()), c.bytes);
        const QString file = dir.filePath(QString::fromLatin1(c.name) + u".gmf"_qs);
        EXPECT_EQ(t.Scene.SaveToFile(file), c.saves);
        if (!c.saves) {
            EXPECT_TRUE(t.Scene.LastError().Text.contains(u"OnClick script of Ball"_qs)) << t.Scene.LastError().Text.toStdString();
            EXPECT_FALSE(QFileInfo::exists(file));
        }
    }
}

// Random, RND, SHUFFLESTR and RNDNUMBERS draw from the one generator of the scene's script
// state, so a seed gives the same draws again.
TEST(ScriptState, TheScenesGeneratorRepeatsFromItsSeed)
{
    TScriptScene t;
    const QString script = u"Random $r 1, 1000000\n$s := RND(1, 1000000)\n$t := SHUFFLESTR(\"abcdefghij\")\n"
                           u"$u := RNDNUMBERS(1, 1000, 5)"_qs;
    const auto draw = [&](std::uint64_t seed) {
        t.Scene.ScriptHost().RunState().Seed(seed);
        TVariableList vars;
        vars.AddVar(u"$r"_qs, vtNumber);
        t.RunWith(script, vars);
        return QStringList { QString::number(TScriptScene::Number(vars, u"$r"_qs)),
            QString::number(TScriptScene::Number(vars, u"$s"_qs)), vars.GetVar(u"$t"_qs)->StValue,
            vars.GetVar(u"$u"_qs)->StValue };
    };
    const QStringList first = draw(7);
    EXPECT_EQ(draw(7), first);
    EXPECT_NE(draw(8), first);
}

// The time values of the scripts read the program's clock, which the test sets.
TEST(ScriptState, TimeValuesReadTheProgramsClock)
{
    TScriptScene t;
    TClock::UseManualTime(QTime(13, 45, 10, 250));
    TVariableList vars;
    t.RunWith(u"$h := @Hour\n$m := @Minute\n$s := @Second\n$ms := @Milisecond\n$d := TODAY()\n$n := NOW()"_qs, vars);
    TClock::Advance(1000);
    t.RunWith(u"$s2 := @Second"_qs, vars);
    TClock::UseRealTime();
    EXPECT_EQ(TScriptScene::Number(vars, u"$h"_qs), 13);
    EXPECT_EQ(TScriptScene::Number(vars, u"$m"_qs), 45);
    EXPECT_EQ(TScriptScene::Number(vars, u"$s"_qs), 10);
    EXPECT_EQ(TScriptScene::Number(vars, u"$ms"_qs), 250);
    EXPECT_EQ(TScriptScene::Number(vars, u"$s2"_qs), 11);
    const double day = double(QDate(1899, 12, 30).daysTo(TClock::ManualDay()));
    EXPECT_EQ(TScriptScene::Number(vars, u"$d"_qs), day);
    EXPECT_NEAR(TScriptScene::Number(vars, u"$n"_qs), day + (13 * 3600 + 45 * 60 + 10.25) / 86400, 1e-6);
}
