// The built-in functions on variables by name, on files by path, on the scene's data tables and on
// the table files of table objects.
#include "scene/scripting/FormulaFunctionTable.h"

#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "scene/model/AttrText.h"
#include "scene/model/DataTable.h"
#include "scene/model/Database.h"
#include "scene/model/Macro.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Lets script formulas reach variables, files and tables through one signature: a function reads
// its arguments from TCallArgs, puts the result in Value, st or obj, and returns the kind that
// tells which of them counts. Number is the common exit for numeric results, so a numeric function
// given bad arguments yields a plain number instead of stopping the script. Helpers turn an
// argument into a variable, a data table or an open table file, with null for no match, and the
// functions test that before they act. kFunctions ties the script names to the functions, and
// VariableFileTableFunctions hands the table out.
std::uint8_t Number(double& Value, double v)
{
    Value = v;
    return vtNumber;
}

// -- Variables by name --

TVariableList* GlobalVars(const TCallArgs& a) { return a.Scene() ? &a.Scene()->ScriptHost().GlobalVars() : nullptr; }
// Null has two sources here, a call without a scene and a host without application variables;
// NamedVar accepts a null list, so callers need no test of their own.
TVariableList* AppVars(const TCallArgs& a) { return a.Scene() ? a.Scene()->ScriptHost().AppVars() : nullptr; }

// The variable named by the first argument of a one-argument call; null for none or a non-text.
TVariableItem* NamedVar(TVariableList* list, const TArg& name)
{
    return list && name.IsText() ? list->GetVar(name.Text) : nullptr;
}

// The list is a template argument, so one body serves both the application and the global
// variables. A missing scene, a non-text name and an unknown name all give 0.
template <TVariableList* (*List)(const TCallArgs&)>
std::uint8_t VarExists(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    return Number(Value, NamedVar(List(a), a.First()) ? 1 : 0);
}

std::uint8_t fnGetAppVarInt(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TVariableItem* v = NamedVar(AppVars(a), a.First());
    // The stored number is returned unrounded, so 2.5 stays 2.5. A text or object variable gives
    // 0, as does an unknown name.
    return Number(Value, v && v->VarType == vtNumber ? v->Value : 0);
}

std::uint8_t fnGetGlobalVarInt(const TCallArgs& a, double& Value, QString&, TDGObjBase*& obj)
{
    TVariableItem* v = NamedVar(GlobalVars(a), a.First());
    // Unlike the application variant, a global variable may hand back an object. The kind must
    // then be vtObject, with obj set and Value holding the object's number.
    if (v && v->VarType == vtObject) {
        obj = v->ObjValue.get();
        Value = ObjectNumber(obj);
        return vtObject;
    }
    return Number(Value, v && v->VarType == vtNumber ? v->Value : 0);
}

template <TVariableList* (*List)(const TCallArgs&)>
std::uint8_t VarText(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    const TArg name = a.First();
    if (!name.IsText()) {
        st.clear();
        return vtText;
    }
    TVariableItem* v = NamedVar(List(a), name);
    // A name without a text variable falls back to the name itself: GETGLOBALVARSTR("Title") gives
    // "Title" when no such variable exists or when it holds a number.
    st = v && v->VarType == vtText ? v->StValue : name.Text;
    return vtText;
}

// Assigns to an existing variable and never creates one. The result 1 means that the variable was
// found; a value whose kind does not fit leaves it unchanged and still gives 1.
template <TVariableList* (*List)(const TCallArgs&)>
std::uint8_t SetVar(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    if (a.Count() < 2)
        return Number(Value, 0);
    const TArg name = a.Eval(0);
    TVariableItem* var = NamedVar(List(a), name);
    if (!var)
        return Number(Value, 0);
    // Evaluated only once the variable is known, so a call with an unknown name does not run the
    // formula of its second argument.
    const TArg v = a.Eval(1);
    if (v.IsNumber() && var->VarType == vtNumber)
        var->Value = v.Value;
    else if (v.IsText() && var->VarType == vtText)
        var->StValue = v.Text;
    else if (v.Kind == vtObject && (var->VarType == vtObject || var->VarType == vtNumber)) {
        // A number variable turns into an object variable here. After that the number branch above
        // no longer matches it, so SETGLOBALVAR with a plain number leaves the object in place.
        var->VarType = vtObject;
        var->ObjValue = v.Obj;
        var->Value = ObjectNumber(v.Obj);
    }
    return Number(Value, 1);
}

// -- Files by path --

QString PlatformPath(QString path)
{
    // The path was passed by value, so the replacement does not alter the script's own text:
    // "a\b.txt" becomes "a/b.txt" in the copy alone.
    return path.replace(u'\\', u'/');
}

std::uint8_t fnFileExists(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    // -1 tells a missing or non-text path apart from 0, which means that no file is there. A
    // folder also gives 0, since isFile is false for it.
    if (a.Count() < 1 || !a.Typed("s", v))
        return Number(Value, -1);
    return Number(Value, QFileInfo(PlatformPath(v[0].Text)).isFile() ? 1 : 0);
}

// Scripts come with scene files from outside: they may delete only files in the scene's root or
// the user's (or below them), never anywhere else on the machine.
bool MayDelete(TDGScene& scene, const QString& file)
{
    if (scene.MayWriteFile(file))
        return true;
    MacroLog(&scene, QStringLiteral("FILEDELETE outside the scene's folders: ") + file);
    return false;
}

std::uint8_t fnFileDelete(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (!a.Scene() || a.Count() < 1 || !a.Typed("s", v))
        return Number(Value, 0);
    // Paths written for the original platform name their folders with backslashes, as for FILEEXISTS.
    const QString file = PlatformPath(v[0].Text);
    // The existence test comes first, so a missing file or a folder gives 0 without a log line;
    // only a refused existing file is logged. The permission test and the removal use the same
    // converted path.
    if (!QFileInfo(file).isFile() || !MayDelete(*a.Scene(), file))
        return Number(Value, 0);
    return Number(Value, QFile::remove(file) ? 1 : 0);
}

// -- Data tables --

TDGObjDataTable* DataTableOf(const TArg& a)
{
    return a.Kind == vtObject ? dynamic_cast<TDGObjDataTable*>(a.Obj) : nullptr;
}

bool IsColumn(const TArg& a) { return a.IsNumber() || a.IsText(); }

// The table of the first argument and the column of the second, for a call of at least count
// arguments; the arguments after a failed one are not evaluated.
bool TableAndColumn(const TCallArgs& a, int count, TDGObjDataTable*& table, TArg& col)
{
    // The count is tested before anything is evaluated. On false, table may already be set,
    // because the column can fail after it, so callers must go by the result and not by the
    // pointer.
    if (a.Count() < count || !(table = DataTableOf(a.Eval(0))))
        return false;
    col = a.Eval(1);
    return IsColumn(col);
}

std::uint8_t fnGetTableData(const TCallArgs& a, double& Value, QString& st, TDGObjBase*&)
{
    TDGObjDataTable* table = nullptr;
    TArg col;
    if (!TableAndColumn(a, 3, table, col))
        return Number(Value, 0);
    const TArg row = a.Eval(2);
    if (!row.IsNumber())
        return Number(Value, 0);
    // Rows and numeric columns round halves to the even neighbour: 2.5 reads row 2 and 3.5 reads
    // row 4.
    const int r = NearInt(row.Value);
    // GetData fills Value or st and returns the kind, which is passed on as this function's own.
    return col.IsText() ? table->GetData(col.Text, r, Value, st) : table->GetData(NearInt(col.Value), r, Value, st);
}

std::uint8_t fnSetTableData(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TDGObjDataTable* table = nullptr;
    TArg col;
    if (!TableAndColumn(a, 4, table, col))
        return Number(Value, 0);
    const TArg row = a.Eval(2);
    if (!row.IsNumber())
        return Number(Value, 0);
    const TArg v = a.Eval(3);
    const int r = NearInt(row.Value);
    // The table gets both forms of the value; for anything but a number the numeric form is 0 and
    // the text carries the content.
    const double number = v.IsNumber() ? v.Value : 0;
    return Number(Value, col.IsText() ? table->SetData(col.Text, r, number, v.Str())
                                      : table->SetData(NearInt(col.Value), r, number, v.Str()));
}

std::uint8_t fnTableDataNewRow(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TDGObjDataTable* table = a.Count() >= 1 ? DataTableOf(a.Eval(0)) : nullptr;
    return Number(Value, table ? table->AddNewRow() : 0);
}

std::uint8_t fnTableDataInsertRow(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() < 2 || !a.Typed("on", v))
        return Number(Value, 0);
    // The pattern's "o" accepts any object, so whether it is a data table has to be tested
    // separately.
    TDGObjDataTable* table = DataTableOf(v[0]);
    // A row outside 1 ... count + 1 inserts nothing and gives 0.
    return Number(Value, table ? table->InsertNewRowAt(NearInt(v[1].Value)) : 0);
}

std::uint8_t fnTableDataDeleteRow(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() < 2 || !a.Typed("on", v))
        return Number(Value, 0);
    TDGObjDataTable* table = DataTableOf(v[0]);
    return Number(Value, table ? table->DeleteRow(NearInt(v[1].Value)) : 0);
}

std::uint8_t fnTableDataClear(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    if (TDGObjDataTable* table = a.Count() >= 1 ? DataTableOf(a.Eval(0)) : nullptr)
        table->ClearData();
    // The result is 0 whether or not a table was cleared.
    return Number(Value, 0);
}

std::uint8_t fnIndexOf(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TDGObjDataTable* table = nullptr;
    TArg col;
    if (!TableAndColumn(a, 3, table, col))
        return Number(Value, 0);
    const TArg v = a.Eval(2);
    // The search key is a text, so a number is first written out by FloatToAttr.
    const QString key = v.IsNumber() ? FloatToAttr(v.Value) : v.Str();
    if (col.IsText())
        return Number(Value, table->IndexOf(col.Text, key));
    // A column number below 1 matches nothing; the least int must not wrap on the way.
    const int c = NearInt(col.Value);
    // Column 1 becomes index 0, while 0 and -5 both become -1. GETTABLEDATA and SETTABLEDATA pass
    // their column number on without this shift.
    return Number(Value, table->IndexOf(c >= 1 ? c - 1 : -1, key));
}

// -- Table files of table objects --

// The open table file of a table object; null otherwise.
TODFFile* OpenTableOf(const TArg& a)
{
    // Each step guards the next: the argument must be an object, of the table kind, with a
    // component that is active. Callers thus treat a closed table like a wrong argument.
    auto* odf = a.Kind == vtObject ? dynamic_cast<TDGObjODF*>(a.Obj) : nullptr;
    TODFObj* component = odf ? odf->ODF() : nullptr;
    return component && component->Active() ? component->ODF() : nullptr;
}

// The index key field's types: an 8-bit text and a UTF-16 text.
constexpr int kAnsiKey = 0;
constexpr int kUnicodeKey = 11;

std::uint8_t fnSeek(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    // The table file functions demand the exact number of arguments, whereas the data table
    // functions above accept extra ones.
    if (a.Count() != 2 || !a.Typed("o?", v))
        return Number(Value, 0);
    TODFFile* table = OpenTableOf(v[0]);
    if (!table)
        return Number(Value, 0);
    const QString key = v[1].Str();
    switch (table->GetIndexFieldType()) {
    case kAnsiKey: {
        // An 8-bit key ends at its first zero character and holds at most 255 characters.
        const qsizetype zero = key.indexOf(QChar(0));
        // A key of 300 characters without a zero is cut to 255; one with a zero at index 2 keeps
        // its first 2 characters.
        return Number(Value, table->Seek(key.left(std::min<qsizetype>(zero < 0 ? key.size() : zero, 255))));
    }
    // The QStringView selects the other Seek overload, for UTF-16 keys, and passes the key whole,
    // zeros included.
    case kUnicodeKey: return Number(Value, table->Seek(QStringView(key)));
    default: return Number(Value, 0);
    }
}

std::uint8_t fnFind(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() != 2 || !a.Typed("os", v))
        return Number(Value, 0);
    TODFFile* table = OpenTableOf(v[0]);
    return Number(Value, table ? table->Find(v[1].Text) : 0);
}

std::uint8_t fnGetMemoData(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (!a.Scene() || a.Count() != 2 || !a.Typed("os", v))
        return Number(Value, 0);
    TODFFile* table = OpenTableOf(v[0]);
    if (!table)
        return Number(Value, 0);
    std::uint32_t size = 0;
    // The script receives the number under which the scene's object management keeps the data, the
    // same kind of number that the PlaySoundData and FreeData commands take. The size is needed
    // only to call ReadFromMemo.
    return Number(Value, a.Scene()->ObjManagement().AddDataFromBuffer(table->ReadFromMemo(v[1].Text, size)));
}

std::uint8_t fnGetMemoSize(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() != 2 || !a.Typed("os", v))
        return Number(Value, 0);
    TODFFile* table = OpenTableOf(v[0]);
    return Number(Value, table ? table->GetFm(v[1].Text).mfSize : 0);
}

std::uint8_t fnLoadMemoDibToEntry(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (!a.Scene() || a.Count() != 3 || !a.Typed("osn", v))
        return Number(Value, 0);
    TODFFile* table = OpenTableOf(v[0]);
    return Number(Value, table && a.Scene()->LoadDibMemoToEntry(table, v[1].Text, NearInt(v[2].Value)) ? 1 : 0);
}

std::uint8_t fnCreateNewODFFrom(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() != 2 || !a.Typed("os", v) || !OpenTableOf(v[0]))
        return Number(Value, 0);
    // The cast needs no check, because OpenTableOf has already found this object to be a
    // TDGObjODF.
    return Number(Value, static_cast<TDGObjODF*>(v[0].Obj)->CreateNewODF(v[1].Text) ? 1 : 0);
}

// The variable functions appear once per list, as two instances of the same template.
const TFunctionEntry kFunctions[] = {
    { u"APPVAREXISTS", VarExists<AppVars> },
    { u"GLOBALVAREXISTS", VarExists<GlobalVars> },
    { u"GETAPPVARINT", fnGetAppVarInt },
    { u"GETGLOBALVARINT", fnGetGlobalVarInt },
    { u"GETAPPVARSTR", VarText<AppVars> },
    { u"GETGLOBALVARSTR", VarText<GlobalVars> },
    { u"SETAPPVAR", SetVar<AppVars> },
    { u"SETGLOBALVAR", SetVar<GlobalVars> },
    { u"FILEEXISTS", fnFileExists },
    { u"FILEDELETE", fnFileDelete },
    { u"GETTABLEDATA", fnGetTableData },
    { u"SETTABLEDATA", fnSetTableData },
    { u"TABLEDATANEWROW", fnTableDataNewRow },
    { u"TABLEDATAINSERTROW", fnTableDataInsertRow },
    { u"TABLEDATADELETEROW", fnTableDataDeleteRow },
    { u"TABLEDATACLEAR", fnTableDataClear },
    { u"INDEXOF", fnIndexOf },
    { u"SEEK", fnSeek },
    { u"FIND", fnFind },
    { u"GETMEMODATA", fnGetMemoData },
    { u"GETMEMOSIZE", fnGetMemoSize },
    { u"LOADMEMODIBTOENTRY", fnLoadMemoDibToEntry },
    { u"CREATENEWODFFROM", fnCreateNewODFFrom },
};

} // namespace

// The span refers to a static array, so it stays valid and the caller owns nothing.
std::span<const TFunctionEntry> VariableFileTableFunctions()
{
    return kFunctions;
}
