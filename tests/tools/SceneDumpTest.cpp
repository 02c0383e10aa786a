// Runs scenedump on scene files made here and compares what it prints.
#include "imaging/DGContext.h"
#include "imaging/DibObject.h"
#include "scene/model/DibEntry.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/model/SoundEntry.h"
#include "scene/objects/DibFontObj.h"
#include "scene/objects/Label.h"

#include "ToolRunSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void ensureApp()
{
    // Two tests call this, and Qt allows one application object at a time, so it is created on the
    // first call and kept. argc and argv are static because the application goes on using them.
    static int argc = 1;
    static char name[] = "scenedump_test";
    static char* argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
}

} // namespace

TEST(SceneDump, PrintsHeaderTablesAndObjects)
{
    ensureApp();
    QTemporaryDir dir;
    TDGScene scene(TCanvasQuality::HighQuality);
    scene.SetDibAttr(800, 600);
    scene.SetViewTo(400, 300);
    QImage image(6, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    auto dib = std::make_unique<TDibObject>();
    dib->AssignBitmap(image);
    scene.AddDib(std::move(dib), u"pic"_qs);
    scene.AddSound(QByteArray("RIFF"))->SoundName = u"bell ring"_qs;
    // This script and the procedure added next are counted together as scripts=2 in the header
    // line.
    scene.ScriptHost().SetScript(sevInit, ParseMacroText(u"Log \"hi\"\r\nEnd"_qs));
    scene.ScriptHost().Procedures().AddProcedure(u"Sub Move(x Number, t String)"_qs);
    auto obj = std::make_unique<TDGObjBase>();
    obj->SetObjName(u"Unknown kind"_qs);
    // No object reader in the tool knows this style, so the object can be saved but not read back.
    // It is there to produce the "cut" line.
    obj->SetStyle(250);
    scene.AddObject(std::move(obj));
    const QString file = dir.filePath(u"Demo.gmf"_qs);
    ASSERT_TRUE(scene.SaveToFile(file));

    const TRun run = RunTool(QStringLiteral(SCENEDUMP_PATH), { file });
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    const QList<QByteArray> lines = run.Out.split('\n');
    // The seven lines checked below end with a newline, and split adds an empty part after the
    // last one, which makes eight.
    ASSERT_GE(lines.size(), 8);
    // The comparison stops at "digest=", so its value is not fixed here. objects=1 is still
    // reported although that object cannot be read.
    EXPECT_TRUE(lines[0].startsWith("scene version=0x00090000 objects=1 images=1 sounds=1 scripts=2 sizex=0 sizey=0 "
                                    "notes=0 import=0 autodraw=0 digest="));
    EXPECT_EQ(lines[1], "sizes scene=800x600 view=400x300");
    EXPECT_TRUE(lines[2].startsWith("image 0 position="));
    EXPECT_TRUE(lines[2].endsWith(" loadonuse=0 external=0 name= picture=6x4")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("sound 0 name=bell ring style=1 position="));
    EXPECT_EQ(lines[4], "script kind=32 Log \"hi\"\\r\\nEnd");
    // The line break inside the script is printed as escapes, so a script of two lines stays on
    // one line of output.
    EXPECT_EQ(lines[5], "procedure Move params=$x:2,$t:3 return=0 ");
    // The parameters x and t are listed with a dollar sign in front, each followed by a number for
    // its type. "after=0" in the next line says that no object was read before the cut.
    EXPECT_TRUE(lines[6].startsWith("cut after=0 object of kind 250"));

    const TRun bad = RunTool(QStringLiteral(SCENEDUMP_PATH), { dir.filePath(u"none.gmf"_qs) });
    EXPECT_EQ(bad.Status, 1);
    EXPECT_TRUE(bad.Err.contains("scenedump: cannot open")) << bad.Err.toStdString();
    EXPECT_EQ(RunTool(QStringLiteral(SCENEDUMP_PATH), {}).Status, 2);
}

TEST(SceneDump, PrintsLabelsAndBitmapFontObjects)
{
    ensureApp();
    QTemporaryDir dir;
    TDGScene scene(TCanvasQuality::HighQuality);
    auto font = std::make_unique<TDGObjDibFont>();
    font->SetObjName(u"Big"_qs);
    scene.AddObject(std::move(font));
    auto label = std::make_unique<TDGObjLabel>();
    label->SetObjName(u"Word"_qs);
    label->SetInfo(u"apple"_qs);
    scene.AddObject(std::move(label));
    const QString file = dir.filePath(u"Labels.gmf"_qs);
    ASSERT_TRUE(scene.SaveToFile(file));

    const TRun run = RunTool(QStringLiteral(SCENEDUMP_PATH), { file });
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    // Objects are numbered in the order they were added. Neither was given an id, which the dump
    // shows as -1.
    EXPECT_TRUE(run.Out.contains("object 0 id=-1 style=40 name=Big scripts=0\n")) << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains("object 1 id=-1 style=30 name=Word scripts=0\n")) << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains("\n  Text:apple\n"));
    // No font is set on the label or the bitmap font, so this is a default that the dump prints
    // like any other property.
    EXPECT_TRUE(run.Out.contains("\n  Fontname:Arial\n"));
    // Without a "cut" line the object list was read to its end.
    EXPECT_FALSE(run.Out.contains("cut after="));
}

TEST(SceneDump, RunsAFormulaOrAScriptOnAnEmptyScene)
{
    QTemporaryDir dir;
    // The number case depends on precedence: 3 * 4 is taken first, giving 14 and not 20. An object
    // that is not found is a nil value with status 0, not an error.
    struct Case {
        const char* name;
        QString formula;
        QByteArray out;
    } const cases[] = {
        { "number", u"2 + 3 * 4"_qs, "value kind=number 14\n" },
        { "text", u"LEFT(\"kitten\", 3) + \"!\""_qs, "value kind=text kit!\n" },
        { "no such object", u"GETOBJECT(\"Ball\")"_qs, "value kind=object nil\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TRun run = RunTool(QStringLiteral(SCENEDUMP_PATH), { u"--formula"_qs, c.formula });
        EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out, c.out);
    }

    // The run's variables and what it logged, with the line that logged it.
    const QString file = dir.filePath(u"times.txt"_qs);
    QFile script(file);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("$sum := 0\nFor $i = 1 to 4\n$sum := $sum + $i * 3\nEndFor\n$who := \"cat\"\nLog $sum\n"
                 "@DataPath := \"/\"\n");
    script.close();
    const TRun run = RunTool(QStringLiteral(SCENEDUMP_PATH), { u"--script"_qs, file });
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains("var $sum kind=number 30\n")) << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains("var $who kind=text cat\n")) << run.Out.toStdString();
    // Log writes the number with two decimals, while the list of variables shows the same value as
    // 30.
    EXPECT_TRUE(run.Out.contains("log 6: 30.00\n")) << run.Out.toStdString();
    // The empty scene has no folders a script may move to.
    EXPECT_TRUE(run.Out.contains("log 7: \"DataPath outside the scene's folders: /\"\n")) << run.Out.toStdString();

    // A refused assignment inside a script leaves the status at 0, as above, but a script file
    // that cannot be found gives 1.
    const TRun missing = RunTool(QStringLiteral(SCENEDUMP_PATH), { u"--script"_qs, dir.filePath(u"none.txt"_qs) });
    EXPECT_EQ(missing.Status, 1);
}
