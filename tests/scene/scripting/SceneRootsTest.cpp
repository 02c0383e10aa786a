// The folders a loaded scene's scripts may reach: moved only within the roots the host fixed,
// and files deleted only in the scene's root and the user's.
#include "ScriptSceneSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace scripttest;

namespace {

// dir/data/game/Game.gmf (an empty scene), dir/data/other/, dir/user/, dir/outside/victim.txt,
// and dir/data/game/link, a link to dir/outside.
class SceneRoots : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        for (const char* sub : { "data/game/sub", "data/other", "user", "outside" })
            ASSERT_TRUE(QDir(Dir.path()).mkpath(QString::fromLatin1(sub)));
        for (const QString& f : { Path(u"outside/victim.txt"_qs), Path(u"data/other/old.txt"_qs), Path(u"user/old.txt"_qs) }) {
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QFile::link(Path(u"outside"_qs), Path(u"data/game/link"_qs)));
        TDGScene empty { TCanvasQuality::HighPerformance };
        ASSERT_TRUE(empty.SaveToFile(Path(u"data/game/Game.gmf"_qs)));
        // The host's folders, as a player gives them before it loads the scene.
        T.Scene.SetHostDataPath(Path(u"data"_qs));
        T.Scene.SetHostUserPath(Path(u"user"_qs));
        ASSERT_TRUE(T.Scene.LoadFromFile(Path(u"data/game/Game.gmf"_qs)));
        T.Scene.SetEnableExecuteCode(true);
    }

    QString Path(const QString& rel) const { return Dir.path() + u'/' + rel; }

    QTemporaryDir Dir;
    TScriptScene T;
};

} // namespace

TEST_F(SceneRoots, AHostileScriptMovesNoFolderOutAndDeletesNothingOutside)
{
    const QString dataPath = T.Scene.DataPath();
    const QString scenePath = T.Scene.ScenePath();
    std::unique_ptr<TMacroScript> script = T.Bind(QStringList {
        u"@DataPath := \""_qs + Dir.path() + u'"',
        u"@DataPath := \""_qs + Path(u"data/../outside"_qs) + u'"',
        u"@ScenePath := \"../outside\""_qs,
        u"@ScenePath := \"game/link\""_qs,
        u"@Value1 := FILEDELETE(\""_qs + Path(u"outside/victim.txt"_qs) + u"\")"_qs,
        u"@Value2 := FILEDELETE(\""_qs + Path(u"data/game/link/victim.txt"_qs) + u"\")"_qs,
    }.join(u'\n'));
    ASSERT_TRUE(script);
    // Numbered from 1, as the log counts the lines of a script shown to its author.
    script->Decode(1);
    script->Execute(nullptr, 0);
    EXPECT_TRUE(QFile::exists(Path(u"outside/victim.txt"_qs)));
    EXPECT_EQ(T.Scene.DataPath(), dataPath);
    EXPECT_EQ(T.Scene.ScenePath(), scenePath);
    EXPECT_EQ(T.Scene.ScriptHost().GlobalValue(1), 0);
    EXPECT_EQ(T.Scene.ScriptHost().GlobalValue(2), 0);
    // Each refusal is logged on its own line.
    ASSERT_EQ(T.Log.size(), 6) << T.Log.join(u'\n').toStdString();
    for (int line = 1; line <= 6; ++line)
        EXPECT_TRUE(T.Log[line - 1].startsWith(QString::number(line) + u": "_qs)) << T.Log[line - 1].toStdString();
}

TEST_F(SceneRoots, FoldersInsideARootAreTakenButWritesStayInTheScenesAndTheUsers)
{
    // The data root holds other/, so the scene folder may move there; the scene's root does not
    // move with it, so nothing there may be deleted.
    T.Run(QStringList {
        u"@ScenePath := \"other\""_qs,
        u"@Value1 := FILEDELETE(\""_qs + Path(u"data/other/old.txt"_qs) + u"\")"_qs,
        u"@Value2 := FILEDELETE(\""_qs + Path(u"user/old.txt"_qs) + u"\")"_qs,
        u"@DataPath := \""_qs + Path(u"data/game/sub"_qs) + u'"',
    }.join(u'\n'));
    EXPECT_EQ(QDir(T.Scene.ScenePath()).canonicalPath(), QDir(Path(u"data/other"_qs)).canonicalPath());
    EXPECT_EQ(QDir(T.Scene.DataPath()).canonicalPath(), QDir(Path(u"data/game/sub"_qs)).canonicalPath());
    EXPECT_EQ(T.Scene.ScriptHost().GlobalValue(1), 0);
    EXPECT_TRUE(QFile::exists(Path(u"data/other/old.txt"_qs)));
    EXPECT_EQ(T.Scene.ScriptHost().GlobalValue(2), 1);
    EXPECT_FALSE(QFile::exists(Path(u"user/old.txt"_qs)));
    EXPECT_EQ(T.Log.size(), 1) << T.Log.join(u'\n').toStdString();
}

TEST_F(SceneRoots, TheHostMovesTheScenesFolderWithItsRoot)
{
    EXPECT_FALSE(T.Scene.MayWriteFile(Path(u"outside/new.txt"_qs)));
    T.Scene.SetHostScenePath(Path(u"outside"_qs));
    EXPECT_EQ(T.Scene.ScenePath(), Path(u"outside/"_qs));
    EXPECT_TRUE(T.Scene.MayWriteFile(Path(u"outside/new.txt"_qs)));
    EXPECT_FALSE(T.Scene.MayWriteFile(Path(u"data/game/new.txt"_qs)));
}
