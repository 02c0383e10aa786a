// Output:
//   value kind=number|text|date|logical|object|none TEXT   (--formula; an object by its name)
//   var NAME kind=K TEXT                                   (--script: the run's own variables)
//   global NAME kind=K TEXT                                (--script: the scene's, in their order)
//   log TEXT                                               (each line the run logged)
// A script that does not parse gets one line on stderr and exit status 1.
#include "ScriptRun.h"

#include "../EscapedText.h"

#include "imaging/DGContext.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/scripting/Formula.h"
#include "scene/scripting/MacroEngine.h"
#include "scene/scripting/MacroLines.h"

#include <QFile>
#include <QStringList>

#include <charconv>
#include <cstdio>
#include <memory>

namespace {

void Print(const QByteArray& line) { std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout); }

QByteArray KindName(std::uint8_t kind)
{
    switch (kind) {
    case vtNumber: return "number";
    case vtText: return "text";
    case vtDate: return "date";
    case vtLogical: return "logical";
    case vtObject: return "object";
    default: return "none";
    }
}

QByteArray ValueText(std::uint8_t kind, double value, const QString& text, const TDGObjBase* obj)
{
    switch (kind) {
    case vtText: return EscapedText(text);
    case vtObject: return obj ? EscapedText(obj->ObjName()) : QByteArray("nil");
    case vtNone: return {};
    default: {
        // The shortest text that reads back as the same double.
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        return QByteArray(buffer, qsizetype(end - buffer));
    }
    }
}

// An empty scene whose scripts run although it does not play, their Log lines kept. Its roots
// are fixed empty, so a script run here deletes and writes nothing.
struct TEmptyScene {
    TEmptyScene()
    {
        InstallMacroEngine();
        Scene.SetEnableExecuteCode(true);
        Scene.SetDebugging(true);
        Scene.FixRoots();
        Scene.Events().OnLog = [this](TDGScene*, const QString& line) { Log << line; };
    }
    void PrintLog() const
    {
        for (const QString& line : Log)
            Print("log " + EscapedText(line) + "\n");
    }
    TDGScene Scene { TCanvasQuality::HighQuality };
    QStringList Log;
};

void PrintVars(const char* what, const TVariableList& vars)
{
    for (int i = 0; i < vars.Count(); ++i) {
        const TVariableItem* v = vars.GetItem(i);
        Print(QByteArray(what) + " " + EscapedText(v->Name) + " kind=" + KindName(v->VarType) + " "
            + ValueText(v->VarType, v->Value, v->StValue, v->ObjValue.get()) + "\n");
    }
}

} // namespace

int DumpFormula(const QString& text)
{
    TEmptyScene empty;
    std::unique_ptr<TFormula> formula = ParseFormula(text);
    if (!formula) {
        std::fprintf(stderr, "scenedump: no formula\n");
        return 1;
    }
    formula->Prepare(&empty.Scene);
    TVariableList vars;
    double value = 0;
    QString st;
    TDGObjBase* obj = nullptr;
    const std::uint8_t kind = GetFormulaValue(&empty.Scene, nullptr, &vars, formula.get(), value, st, obj);
    Print("value kind=" + KindName(kind) + " " + ValueText(kind, value, st, obj) + "\n");
    empty.PrintLog();
    return 0;
}

int DumpScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "scenedump: cannot open %s\n", qPrintable(path));
        return 1;
    }
    const QString text = QString::fromUtf8(file.readAll());
    TEmptyScene empty;
    std::unique_ptr<TMacroScript> script = ParseMacroScript(text, false);
    if (!script) {
        std::fprintf(stderr, "scenedump: %s is no script\n", qPrintable(path));
        return 1;
    }
    // The log names lines as the script's author counts them.
    script->Decode(1);
    script->Prepare(&empty.Scene, nullptr);
    TVariableList vars;
    script->ExecuteCustom(nullptr, vars);
    PrintVars("var", vars);
    PrintVars("global", empty.Scene.ScriptHost().GlobalVars());
    empty.PrintLog();
    return 0;
}
