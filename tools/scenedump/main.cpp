// scenedump FILE: prints a scene file (".gmf") as lines, for people and for tests.
//
//   scene version=0x00090000 objects=2 images=3 sounds=2 scripts=5 sizex=1 sizey=0 notes=21
//         import=160 autodraw=0 digest=HEX                                   (one line)
//   import LIST                                         (only with an import list)
//   sizes scene=WxH view=WxH
//   image N position=P size=S loadonuse=0|1 external=0|1 name=NAME picture=WxH|none
//   sound N name=NAME style=S position=P size=S loadwhenused=0|1
//   script kind=K TEXT
//   procedure NAME params=$A:T,... return=T TEXT
//   object N id=I style=S name=NAME scripts=C
//     KEY:VALUE                                         (the object's property text, a line a key)
//     member N id=I style=S name=NAME scripts=C         (the members of a group, indented further)
//   cut AFTER=N TEXT                                    (the object section ended early)
//
// scenedump --formula TEXT and scenedump --script FILE run one on an empty scene (ScriptRun.cpp).
//
// Texts keep to their line (tab, LF, CR and backslash escaped). A file that is no scene file gets
// one line on stderr and exit status 1; wrong arguments status 2.
#include "../EscapedText.h"
#include "ScriptRun.h"

#include "foundation/ByteStream.h"
#include "imaging/DGContext.h"
#include "imaging/DibObject.h"
#include "scene/model/DibEntry.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/model/SoundEntry.h"
#include "scene/objects/SceneObjects.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

int Fail(const QByteArray& what)
{
    std::fprintf(stderr, "scenedump: %s\n", what.constData());
    return 1;
}

void Print(const QByteArray& line) { std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout); }

QByteArray Num(qint64 v) { return QByteArray::number(v); }

void PrintObject(const TDGObjBase& obj, int index, int depth)
{
    const QByteArray indent(2 * depth, ' ');
    Print(indent + (depth ? "member " : "object ") + Num(index) + " id=" + Num(obj.DibID()) + " style="
        + Num(obj.Style()) + " name=" + EscapedText(obj.ObjName()) + " scripts=" + Num(obj.GetAssignedMacroCount())
        + "\n");
    for (const QString& line : obj.GetAttributesText().split(u'\r', Qt::SkipEmptyParts))
        Print(indent + "  " + EscapedText(line) + "\n");
    if (const TObjectList* members = obj.ObjectList())
        for (std::size_t i = 0; i < members->size(); ++i)
            PrintObject(*(*members)[i], int(i), depth + 1);
}

} // namespace

int main(int argc, char** argv)
{
    const bool run = argc == 3 && (qstrcmp(argv[1], "--formula") == 0 || qstrcmp(argv[1], "--script") == 0);
    if (argc != 2 && !run) {
        std::fprintf(stderr, "usage: scenedump FILE | --formula TEXT | --script FILE\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (run) {
        const QString arg = QString::fromLocal8Bit(argv[2]);
        return qstrcmp(argv[1], "--formula") == 0 ? DumpFormula(arg) : DumpScript(arg);
    }
    RegisterSceneObjectKinds();
    const QString path = QString::fromLocal8Bit(argv[1]);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail("cannot open " + path.toLocal8Bit());
    const QByteArray head = file.read(45 + 152);
    file.close();

    TDGScene scene(TCanvasQuality::HighQuality);
    // A designed scene reads every picture and imports nothing: the dump shows the file itself.
    scene.SetDesigning(true);
    if (!scene.LoadFromFile(path))
        return Fail(scene.LastError().Text.toLocal8Bit());

    TByteReader r(head);
    r.skip(41);
    const std::int32_t version = r.i32();
    const std::int32_t objects = r.i32();
    r.skip(8);
    const std::uint32_t scripts = r.u32() & 0xFFFF;
    r.skip(4);
    const int sizeX = r.u8();
    const int sizeY = r.u8();
    const int notes = r.u16();
    const int import = r.u16();
    const int autodraw = r.u16();
    QByteArray digest;
    if (version == SceneVersion9) {
        digest = head.mid(45 + 28, 51);
        digest.truncate(digest.indexOf('\0') < 0 ? 50 : digest.indexOf('\0'));
    }
    Print("scene version=0x" + QByteArray::number(version, 16).rightJustified(8, '0') + " objects=" + Num(objects)
        + " images=" + Num(scene.GetDibCount()) + " sounds=" + Num(scene.GetSoundCount()) + " scripts=" + Num(scripts)
        + " sizex=" + Num(sizeX) + " sizey=" + Num(sizeY) + " notes=" + Num(notes) + " import=" + Num(import)
        + " autodraw=" + Num(autodraw) + " digest=" + (digest.isEmpty() ? QByteArray("-") : digest) + "\n");
    if (!scene.SceneToImport().isEmpty())
        Print("import " + EscapedText(scene.SceneToImport()) + "\n");
    Print("sizes scene=" + Num(scene.SceneWidth()) + "x" + Num(scene.SceneHeight()) + " view=" + Num(scene.ViewWidth())
        + "x" + Num(scene.ViewHeight()) + "\n");
    for (int i = 0; i < scene.GetDibCount(); ++i) {
        const TDibEntry* e = scene.GetDibEntry(i);
        const TDibObject* dib = e->Dib();
        Print("image " + Num(i) + " position=" + Num(e->Position) + " size=" + Num(e->Size) + " loadonuse="
            + Num(e->LoadWhenUsed) + " external=" + Num(e->StoredInFile) + " name=" + EscapedText(e->Filename)
            + " picture=" + (dib ? Num(dib->Width()) + "x" + Num(dib->Height()) : QByteArray("none")) + "\n");
    }
    for (int i = 0; i < scene.GetSoundCount(); ++i) {
        const TSoundEntry* s = scene.GetSoundEntry(i);
        Print("sound " + Num(i) + " name=" + EscapedText(s->SoundName) + " style=" + Num(s->SoundStyle) + " position="
            + Num(s->Position) + " size=" + Num(s->Size) + " loadwhenused=" + Num(s->LoadWhenUsed) + "\n");
    }
    for (int kind = 1; kind <= 62; ++kind)
        if (std::unique_ptr<TMacroList>* slot = scene.ScriptHost().ScriptSlot(kind); slot && *slot)
            Print("script kind=" + Num(kind) + " " + EscapedText((*slot)->Decode()) + "\n");
    for (int i = 0; i < scene.ScriptHost().Procedures().Count(); ++i) {
        const TProcedureInfo* p = scene.ScriptHost().Procedures().GetItem(i);
        QByteArray params;
        for (const TProcedureParam& param : p->piParams)
            params += (params.isEmpty() ? "" : ",") + EscapedText(param.Name) + ":" + Num(param.Type);
        Print("procedure " + EscapedText(p->piName) + " params=" + params + " return=" + Num(p->piReturnType) + " "
            + EscapedText(p->piMacro ? p->piMacro->Decode() : QString()) + "\n");
    }
    for (int i = 0; i < scene.GetObjectCount(); ++i)
        PrintObject(*scene.GetObject(i), i, 0);
    if (scene.GetObjectCount() < objects)
        Print("cut after=" + Num(scene.GetObjectCount()) + " " + EscapedText(scene.LastError().Text) + "\n");
    return 0;
}
