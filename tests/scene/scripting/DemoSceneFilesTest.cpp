// Every scene file of the demo content, as contentgen writes it, reads and writes back the same
// bytes: a field the reader drops or the writer makes up shows here before a scene loses it.
#include "DemoGames.h"
#include "DemoScenes.h"
#include "DemoScripts.h"

#include "imaging/DGContext.h"
#include "scene/model/Scene.h"
#include "scene/objects/SceneObjects.h"
#include "scene/scripting/MacroEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The offset of the first byte where a and b differ, or -1.
qsizetype firstDifference(const QByteArray& a, const QByteArray& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? -1 : n;
}

} // namespace

TEST(DemoSceneFiles, EachReadsAndWritesBackByteForByte)
{
    InstallMacroEngine();
    RegisterSceneObjectKinds();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = QStringLiteral(CONTENT_DIR);
    QStringList made;
    QString error;
    ASSERT_TRUE(WriteEmptyScenes(dir.path(), made, error)) << error.toStdString();
    ASSERT_TRUE(WriteDemoScenes(source, dir.path(), made, error)) << error.toStdString();
    ASSERT_TRUE(WriteGameScenes(source, dir.path(), made, error)) << error.toStdString();
    ASSERT_TRUE(WriteScriptsScene(source, dir.path(), made, error)) << error.toStdString();
    QStringList scenes = made.filter(QStringLiteral(".gmf"));
    // Crossword, Garden, GardenSign, the three games and Scripts.
    ASSERT_EQ(scenes.size(), 7) << made.join(u' ').toStdString();
    QDir().mkpath(dir.filePath(u"again"_qs));
    for (const QString& path : scenes) {
        const QString name = QFileInfo(path).fileName();
        SCOPED_TRACE(name.toStdString());
        TDGScene scene(TCanvasQuality::HighQuality);
        ASSERT_TRUE(scene.LoadFromFile(path)) << scene.LastError().Text.toStdString();
        const QString again = dir.filePath(u"again/"_qs + name);
        ASSERT_TRUE(scene.SaveToFile(again)) << scene.LastError().Text.toStdString();
        const QByteArray written = bytesOf(path);
        const QByteArray back = bytesOf(again);
        ASSERT_FALSE(written.isEmpty());
        EXPECT_EQ(firstDifference(written, back), -1) << written.size() << " bytes written, " << back.size() << " read back";
    }
}
