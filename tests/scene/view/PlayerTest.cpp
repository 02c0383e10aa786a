#include "SceneTestSupport.h"

#include "imaging/DibCanvas.h"
#include "platform/ui/Clock.h"
#include "scene/view/Player.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

// Scene files of the tests: each a 200 x 100 scene with one drawing object named after the scene
// whose step script logs "<name> step".
class Player : public ::testing::Test {
protected:
    TTraceEngine Scripts;
    QTemporaryDir Dir;
    TDGPlayer P;

    void SetUp() override { TClock::UseManualTime(); }
    void TearDown() override { TClock::UseRealTime(); }

    QString path(const QString& file) const { return Dir.filePath(file); }
    // The scene NAME.gmf; extra sets scripts before it is saved.
    QString makeScene(const QString& name, const std::function<void(TDGScene&, TDGObjBase&)>& extra = {},
        const QString& step = {})
    {
        auto scene = NewScene();
        scene->SetDibAttr(200, 100);
        scene->SetViewTo(200, 100);
        TDGObjDraw* obj = AddDraw(*scene, name, 0, 0, 200, 100);
        obj->SetAttributesText(u"IgnoreClick:0\r"_qs);
        obj->SetMacro(evOnAction, ParseMacroText(step.isEmpty() ? name + u" step"_qs : step));
        if (extra)
            extra(*scene, *obj);
        const QString file = path(name + u".gmf"_qs);
        EXPECT_TRUE(scene->SaveToFile(file));
        return file;
    }
    int steps(const QString& name) const { return int(Scripts.Trace.count(name + u" step@7"_qs)); }
    // The trace without the event values.
    QStringList names() const
    {
        QStringList out;
        for (const QString& line : Scripts.Trace)
            out << line.section(u'(', 0, 0);
        return out;
    }
};

} // namespace

TEST_F(Player, TheTimerRunsAFrameEvery30msUnlessPaused)
{
    int finished = 0;
    P.OnFinishInit = [&finished](TDGPlayer*) { ++finished; };
    ASSERT_EQ(P.LoadFromFile(makeScene(u"Main"_qs)), 0);
    EXPECT_EQ(P.FileExtension(), u".gmf");
    EXPECT_FALSE(P.Active());
    TClock::Advance(90);
    EXPECT_EQ(steps(u"Main"_qs), 0);
    P.SetActive(true);
    EXPECT_EQ(finished, 1);
    TClock::Advance(90);
    EXPECT_EQ(steps(u"Main"_qs), 3);
    P.Pause();
    TClock::Advance(60);
    EXPECT_EQ(steps(u"Main"_qs), 3);
    P.Clean();
    P.Resume();
    TClock::Advance(30);
    EXPECT_EQ(steps(u"Main"_qs), 4);
    // Resume and Clean when not paused change nothing.
    P.Resume();
    P.Clean();
    EXPECT_FALSE(P.Pausing());
    EXPECT_NE(AlphaOf(*P.MainScene()->Canvas()->Context(), 100, 50), 0); // drawn into the main picture
    P.SetActive(false);
    EXPECT_FALSE(P.FrameTimer().Enabled());

    // A script's ProcessLoop: the first call runs a frame, a second within 30 ms does not.
    P.ProcessLoop();
    EXPECT_EQ(steps(u"Main"_qs), 5);
    TClock::Advance(20);
    P.ProcessLoop();
    EXPECT_EQ(steps(u"Main"_qs), 5);
    TClock::Advance(30);
    P.ProcessLoop();
    EXPECT_EQ(steps(u"Main"_qs), 6);
}

TEST_F(Player, TasksOpenAndCloseTheSubSceneAndPassData)
{
    makeScene(u"Sub"_qs, [](TDGScene& s, TDGObjBase&) { s.ScriptHost().SetScript(sevApp, ParseMacroText(u"?sub app"_qs)); });
    // The main scene asks for the sub scene by a name with another extension, every frame.
    const QString main = makeScene(u"Main"_qs, [](TDGScene& s, TDGObjBase&) { s.ScriptHost().SetScript(sevApp, ParseMacroText(u"?main app"_qs)); },
        u"task 2 Sub.txt"_qs);
    ASSERT_EQ(P.LoadFromFile(main), 0);
    P.SetActive(true);
    TClock::Advance(30);
    EXPECT_TRUE(P.SubScene()->SceneFilename().endsWith(u"Sub.gmf"));
    EXPECT_TRUE(P.ModalSub());
    EXPECT_TRUE(P.SubScene()->Playing());
    const auto loadedSub = P.SubScene()->GetObjectName(u"Sub"_qs);
    ASSERT_TRUE(loadedSub);
    // The same file again does nothing.
    TClock::Advance(30);
    EXPECT_EQ(P.SubScene()->GetObjectName(u"Sub"_qs), loadedSub);
    EXPECT_EQ(steps(u"Sub"_qs), 1);
    EXPECT_EQ(P.Tasks().Count(), 0);

    // Data tasks reach either scene from either.
    Scripts.Trace.clear();
    P.MainScene()->Events().OnSceneTask(P.MainScene(), 7, 4, 5, QString());
    P.SubScene()->Events().OnSceneTask(P.SubScene(), 8, 2, 0, u"word"_qs);
    EXPECT_EQ(P.Tasks().Count(), 2);
    EXPECT_EQ(P.Tasks().Items(1)->FTaskData, u"word");
    EXPECT_EQ(P.Tasks().Items(5), nullptr);
    P.DoFrame();
    EXPECT_TRUE(Scripts.Trace.contains(u"sub app(4,5)"_qs));
    EXPECT_TRUE(Scripts.Trace.contains(u"main app(2,0)"_qs));

    // ClearSubScene raised by the sub scene's own step takes effect within that frame.
    P.SubScene()->GetObjectName(u"Sub"_qs)->SetMacro(evOnAction, ParseMacroText(u"task 3"_qs));
    P.SubScene()->GetObjectName(u"Sub"_qs)->BindMacros();
    P.MainScene()->GetObjectName(u"Main"_qs)->SetMacro(evOnAction, ParseMacroText(u"Main step"_qs));
    P.MainScene()->GetObjectName(u"Main"_qs)->BindMacros();
    P.DoFrame();
    EXPECT_EQ(P.SubScene()->GetObjectCount(), 0);
    EXPECT_TRUE(P.SubScene()->SceneFilename().isEmpty());
    EXPECT_FALSE(P.ModalSub());
    // Raised by the main scene, it empties the sub scene at once.
    P.MainScene()->Events().OnSceneTask(P.MainScene(), 2, 0, 0, u"Sub"_qs);
    P.DoFrame();
    ASSERT_EQ(P.SubScene()->GetObjectCount(), 1);
    P.MainScene()->Events().OnSceneTask(P.MainScene(), 3, 0, 0, QString());
    EXPECT_EQ(P.SubScene()->GetObjectCount(), 0);
}

TEST_F(Player, LoadSceneResolvesItsNameAndRestarts)
{
    const QString main = makeScene(u"Main"_qs);
    makeScene(u"Other"_qs);
    ASSERT_EQ(P.LoadFromFile(main), 0);
    EXPECT_EQ(P.ResolveSceneFile(u"C:\\Games\\Other.txt"_qs), path(u"Other.gmf"_qs));
    EXPECT_EQ(P.ResolveSceneFile(path(u"Other"_qs)), path(u"Other.gmf"_qs));
    QStringList loaded, closed;
    bool allow = true;
    P.OnLoaded = [&loaded](TDGPlayer*, const QString& file) { loaded << file; };
    P.OnPrepareLoad = [&allow](TDGPlayer*, const QString&, bool& canLoad) { canLoad = allow; };
    P.SetActive(true);
    allow = false;
    P.MainScene()->Events().OnSceneTask(P.MainScene(), 1, 0, 0, u"Other"_qs);
    P.DoFrame();
    EXPECT_TRUE(P.MainScene()->GetObjectName(u"Main"_qs));
    EXPECT_TRUE(P.Active());
    allow = true;
    P.MainScene()->Events().OnSceneTask(P.MainScene(), 1, 0, 0, u"Other"_qs);
    P.DoFrame();
    EXPECT_TRUE(P.MainScene()->GetObjectName(u"Other"_qs));
    EXPECT_EQ(loaded, (QStringList { path(u"Other.gmf"_qs) }));
    EXPECT_TRUE(P.Active());
    TClock::Advance(30);
    EXPECT_EQ(steps(u"Other"_qs), 1);
    // A scene that is not there leaves the player stopped.
    P.MainScene()->Events().OnSceneTask(P.MainScene(), 1, 0, 0, u"Missing"_qs);
    P.DoFrame();
    EXPECT_FALSE(P.Active());
    EXPECT_EQ(P.LoadFromFile(path(u"Missing.gmf"_qs)), -1);
}

TEST_F(Player, TheStackingOrderDecidesWhoGetsInputFirst)
{
    const auto scripts = [](TDGScene& s, TDGObjBase& obj) {
        const QString name = obj.ObjName();
        obj.SetMacro(evOnMouseDown, ParseMacroText(u"?"_qs + name + u" down"_qs));
        s.ScriptHost().SetScript(sevKeyPressed, ParseMacroText(u"?"_qs + name + u" key"_qs));
        s.ScriptHost().SetScript(sevGoBack, ParseMacroText(u"?"_qs + name + u" back"_qs));
    };
    makeScene(u"Sub"_qs, scripts);
    ASSERT_EQ(P.LoadFromFile(makeScene(u"Main"_qs, scripts)), 0);
    P.SetActive(true);
    P.MainScene()->Events().OnSceneTask(P.MainScene(), 2, 0, 0, u"Sub"_qs);
    P.DoFrame();
    ASSERT_TRUE(P.ModalSub());
    Scripts.Trace.clear();
    // A modal sub scene over the main one: it takes the press; keys go to it first.
    EXPECT_TRUE(P.GestureDown(QPointF(50, 50)));
    P.GestureUp(QPointF(50, 50), TMouseGestureInfo());
    P.KeyPress(u'a');
    EXPECT_EQ(names(), (QStringList { u"Sub down"_qs, u"Sub key"_qs, u"Main key"_qs }));
    // The main scene's OnGoBack comes first.
    Scripts.Trace.clear();
    EXPECT_TRUE(P.CanGoBack());
    P.GoBack();
    EXPECT_EQ(names(), (QStringList { u"Main back"_qs }));
    // With the sub scene below, the main scene takes presses first and is drawn over it.
    P.MainScene()->SetSubSceneBelow(true);
    Scripts.Trace.clear();
    EXPECT_TRUE(P.GestureDown(QPointF(50, 50)));
    ASSERT_FALSE(Scripts.Trace.isEmpty());
    EXPECT_EQ(names().first(), u"Main down");
    // A cursor asked for by the sub scene is not added.
    std::int32_t id = -7;
    P.SubScene()->Events().OnCRSAdd = P.MainScene()->Events().OnCRSAdd;
    P.SubScene()->Events().OnCRSAdd(P.SubScene(), P.MainScene()->GetDib(0), 1, 1, 0, 0, id);
    EXPECT_EQ(id, -7);
    EXPECT_EQ(P.CursorCount(), 2);
    EXPECT_EQ(P.MainScene()->AddCursor(0, 2, 0, 1, 1), 2);
    EXPECT_EQ(P.CursorCount(), 3);
    EXPECT_EQ(P.MainScene()->CursorCount(), 3);
    P.SelectCursor(2);
    EXPECT_EQ(P.DibCursorID(), 2);
    // Closing the main scene restores the two built-in cursors.
    P.MainScene()->CloseScene();
    EXPECT_EQ(P.CursorCount(), 2);
    EXPECT_EQ(P.DibCursorID(), 0);
}

TEST_F(Player, ApplicationVariablesPathsAndClose)
{
    P.AppVars().AddVar(u"$Name"_qs, vtText);
    P.AppVars().AddVar(u"$Score"_qs, vtNumber);
    P.SetAppVar(u"Name"_qs, u"Lan"_qs);
    P.SetAppVar(u"Name"_qs, 3.0f); // a text variable takes no number
    P.SetAppVar(u"Score"_qs, 7.5f);
    P.SetAppVar(u"Score"_qs, u"x"_qs);
    P.SetAppVar(u"Missing"_qs, 1.0f);
    EXPECT_EQ(P.AppVars().GetVar(u"Name"_qs)->StValue, u"Lan");
    EXPECT_EQ(P.AppVars().GetVar(u"Name"_qs)->Value, 0);
    EXPECT_EQ(P.AppVars().GetVar(u"Score"_qs)->Value, 7.5);
    EXPECT_EQ(P.MainScene()->ScriptHost().AppVars(), &P.AppVars());
    EXPECT_EQ(P.SubScene()->ScriptHost().AppVars(), &P.AppVars());
    P.SetDataPath(u"C:\\Data"_qs);
    EXPECT_EQ(P.DataPath(), u"C:/Data/");
    EXPECT_EQ(P.SubScene()->DataPath(), u"C:/Data/");
    P.SetCharacterPath(u"chars"_qs);
    EXPECT_EQ(P.MainScene()->CharacterPath(), u"chars/");
    // Without a host the scale stays as it was.
    EXPECT_EQ(P.SceneScale(), QSizeF(1, 1));
    ASSERT_EQ(P.LoadFromFile(makeScene(u"Main"_qs)), 0);
    P.SetActive(true);
    P.MainScene()->Events().OnSceneTask(P.MainScene(), 4, 0, 0, QString());
    P.Close();
    EXPECT_FALSE(P.Active());
    EXPECT_EQ(P.Tasks().Count(), 0);
    EXPECT_EQ(P.AppVars().Count(), 0);
    EXPECT_EQ(P.CursorCount(), 0);
    EXPECT_EQ(P.MainScene()->GetObjectCount(), 0);
    TClock::Advance(60);
    P.DoFrame(); // nothing is drawn without a cursor
}
