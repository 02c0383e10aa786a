/*
 * Holds scripts as text, converts them to and from their stored 8-bit form, and keeps the
 * variables, procedures and run state that scripts work with. Source text becomes a script through
 * ParseMacroText, which asks the engine given to SetMacroEngine or else a built-in one that just
 * keeps the text, so loading and saving need no interpreter. The size check uses the same encoder
 * as the writer, so both see the same bytes. Variable lists take a new generation number when
 * variables come or go, and a TVarSlot notes where it found a name.
 */
#include "scene/model/Macro.h"

#include "foundation/ByteStream.h"
#include "foundation/Cp1252.h"
#include "foundation/GeneralTypes.h"
#include "foundation/VietTables.h"
#include "scene/model/AttrText.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"

#include <QStringList>

#include <algorithm>
#include <atomic>

namespace {

// Used while no engine is set. Blank text gives null, so callers must take a null list as having
// no script, not as an error.
class TTextKeepingEngine : public IMacroEngine {
public:
    std::unique_ptr<TMacroList> Parse(const QString& source, int) override
    {
        if (source.trimmed().isEmpty())
            return nullptr;
        return std::make_unique<TMacroList>(source);
    }
};

TTextKeepingEngine& defaultEngine()
{
    static TTextKeepingEngine engine;
    return engine;
}

// Not owned: the engine must outlive its use here, and setting null brings the built-in one back.
IMacroEngine* gEngine = nullptr;

// Each character as one byte; characters above 255 were escaped before.
QByteArray narrow(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes += char(c.unicode() & 0xFF);
    return bytes;
}

// The stored 8-bit form: a literal "&#" would read back as a reference and lose characters, so
// its "&" is itself written as one.
QByteArray storedBytes(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The text "x&#9" becomes "x&#38##9": the "&" turns into a reference and the "#" follows
        // as itself. A lone "&" stays as it is.
        if (text[i] == u'&' && i + 1 < text.size() && text[i + 1] == u'#')
            escaped += QStringLiteral("&#38#");
        else
            escaped += text[i];
    }
    // The references for wide characters are made after the escaping above; the other way round,
    // their own "&#" would be escaped too.
    return narrow(EncodeCharRefs(escaped));
}

} // namespace

QString TMacroList::Decode(int) const { return FSource; }

// The copy is made from the text by the engine now set, so it can be null for blank text. The
// scene and object given to Prepare are not carried over.
std::unique_ptr<TMacroList> TMacroList::Clone() const
{
    return ParseMacroText(Decode());
}

std::unique_ptr<TMacroList> TMacroList::Joined(const TMacroList& next) const
{
    // The line break keeps the last line of this script from running into the first line of the
    // next.
    return ParseMacroText(Decode() + QStringLiteral("\r\n") + next.Decode());
}

void TMacroList::Prepare(TDGScene* scene, TDGObjBase* obj)
{
    FScene = scene;
    FObject = obj;
}

// A list that only keeps its text has nothing to run.
void TMacroList::Execute(TDGObjBase*, int) { }

void TMacroList::ExecuteCustom(TDGObjBase*, TVariableList&) { }

void TMacroList::Write(TByteWriter& f, std::uint8_t kind) const
{
    f.u8(kind);
    WriteCountedText(f, Decode());
}

void SetMacroEngine(IMacroEngine* engine) { gEngine = engine; }

IMacroEngine& MacroEngine() { return gEngine ? *gEngine : defaultEngine(); }

std::unique_ptr<TMacroList> ParseMacroText(const QString& source, int mode)
{
    return MacroEngine().Parse(source, mode);
}

void PrepareMacroList(TDGScene* scene, TDGObjBase* obj, TMacroList* script)
{
    if (script)
        script->Prepare(scene, obj);
}

// Reads a 16-bit count and that many bytes. The count includes the closing zero: 4 and then "abc"
// with its zero give "abc". A count of 0 is an empty text, not an error. Errors carry the position
// where the count began.
Result<QString> ReadCountedText(TByteReader& f)
{
    const std::size_t start = f.position();
    const std::uint16_t n = f.u16();
    if (f.failed())
        return TError { TReadError::Truncated, std::int64_t(start), QStringLiteral("text count past the data") };
    if (n == 0)
        return QString();
    const auto bytes = f.span(n);
    if (f.failed())
        return TError { TReadError::Truncated, std::int64_t(start), QStringLiteral("text of %1 bytes past the data").arg(n) };
    // The text ends at its first zero byte; whatever follows within the count has been read from
    // the stream but is dropped.
    std::size_t length = 0;
    while (length < bytes.size() && bytes[length] != std::byte { 0 })
        ++length;
    return DecodeEightBitText(bytes.first(length));
}

QString DecodeEightBitText(std::span<const std::byte> bytes)
{
    // Each byte is the character of its code; only texts holding "&#" have escapes to undo.
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    return text.contains(u"&#") ? DecodeCharRefs(text) : text;
}

// The size without the count and the closing zero. It can exceed the number of characters, since a
// character written as a reference takes several bytes.
qsizetype StoredTextSize(const QString& text)
{
    return storedBytes(text).size();
}

namespace {

// A missing script passes, and so does one exactly at the limit.
Result<void> checkStored(const TMacroList* script, const QString& owner, const QString& event)
{
    if (!script)
        return {};
    const qsizetype size = StoredTextSize(script->Decode());
    const int limit = TScriptLimits {}.MaxStoredText;
    if (size <= limit)
        return {};
    return TError { TReadError::Refused, 0,
        QStringLiteral("the %1 script of %2 is %3 bytes, more than %4").arg(event, owner).arg(size).arg(limit) };
}

// Walks the event scripts, then the class events, which count from 1, and then the members of a
// group by calling itself. The first script that is too long ends the walk.
Result<void> checkObjects(const TObjectList& list)
{
    for (const auto& obj : list) {
        for (int kind = 1; kind < 100; ++kind)
            KY_TRY(checkStored(obj->Macro(kind), obj->ObjName(), EventKindName(kind)));
        for (int i = 1; i <= obj->GetCustomMacroCount(); ++i)
            KY_TRY(checkStored(obj->GetCustomMacroIndex(i), obj->ObjName(), QStringLiteral("class event %1").arg(i)));
        if (const TObjectList* members = obj->ObjectList())
            KY_TRY(checkObjects(*members));
    }
    return {};
}

} // namespace

// Changes nothing in the scene. WriteCountedText cuts a text over 65534 bytes without reporting
// it, whereas this check names the first script over the limit, so it is of use before a save.
Result<void> CheckStoredScripts(TDGScene& scene)
{
    // A kind without a slot gives null here and is passed over.
    for (int kind = 1; kind <= 62; ++kind)
        if (std::unique_ptr<TMacroList>* slot = scene.ScriptHost().ScriptSlot(kind))
            KY_TRY(checkStored(slot->get(), QStringLiteral("the scene"), QStringLiteral("kind %1").arg(kind)));
    for (int i = 0; i < scene.ScriptHost().Procedures().Count(); ++i) {
        const TProcedureInfo* proc = scene.ScriptHost().Procedures().GetItem(i);
        KY_TRY(checkStored(proc->piMacro.get(), QStringLiteral("the scene"), proc->piName));
    }
    return checkObjects(scene.Objects());
}

void WriteCountedText(TByteWriter& f, const QString& text)
{
    QByteArray bytes = storedBytes(text);
    // The count is 16 bits wide and holds the zero byte too.
    if (bytes.size() > 65534)
        bytes.truncate(65534);
    // "abc" is written as the count 4, three bytes and a zero. The longest text, 65534 bytes,
    // gives 65535, the largest count that 16 bits hold.
    f.u16(std::uint16_t(bytes.size() + 1));
    f.bytes(bytes);
    f.u8(0);
}

// The kind byte that TMacroList::Write puts first is not read here, so the caller must have taken
// it already. An empty text is a success with a null list.
Result<std::unique_ptr<TMacroList>> ReadMacroList(TByteReader& f)
{
    const QString text = KY_TRY(ReadCountedText(f));
    if (text.isEmpty())
        return std::unique_ptr<TMacroList>();
    return ParseMacroText(text);
}

void MacroLog(TDGScene* scene, const QString& text, double number)
{
    if (!scene || !scene->Events().OnLog)
        return;
    const QString line = QString::number(ScriptStateOf(scene).CurrentLine) + QStringLiteral(": ");
    scene->Events().OnLog(scene, text.isEmpty() ? line + FloatToAttr(number) : line + u'"' + text + u'"');
}

// ---- Variables ----------------------------------------------------------------------------------

std::uint64_t TVariableList::NextGeneration()
{
    // One counter serves all lists, so two lists do not share a number even when one is built
    // where another stood. The first number given is 1.
    static std::atomic<std::uint64_t> counter { 0 };
    return ++counter;
}

// The variables stay where they are in memory, so pointers to them remain good, but they now
// belong to this list. Both lists have changed, so both take a new generation. The spare items
// stay with the other list.
TVariableList::TVariableList(TVariableList&& other) noexcept
    : FList(std::move(other.FList)), FGeneration(NextGeneration())
{
    other.FList.clear();
    other.FGeneration = NextGeneration();
}

TVariableList& TVariableList::operator=(TVariableList&& other) noexcept
{
    // Without this test, moving a list onto itself would end by clearing it.
    if (this != &other) {
        FList = std::move(other.FList);
        FGeneration = NextGeneration();
        other.FList.clear();
        other.FGeneration = NextGeneration();
    }
    return *this;
}

// Empties the list but keeps its items for AddVar to use again. A pointer got earlier from GetVar
// or AddVar must not be used afterwards, since its item may soon hold another variable.
void TVariableList::Recycle()
{
    FSpare.reserve(FSpare.size() + FList.size());
    for (auto& item : FList) {
        // Drops what the variable held now rather than when the storage is reused.
        item->StValue = QString();
        item->ObjValue = {};
        FSpare.push_back(std::move(item));
    }
    FList.clear();
    FGeneration = NextGeneration();
}

// With five variables, a count of 3 moves those at indexes 3 and 4 to the spares. A negative
// count, or one that covers the whole list, changes nothing, not even the generation.
void TVariableList::KeepFirst(int count)
{
    if (count < 0 || std::size_t(count) >= FList.size())
        return;
    for (std::size_t i = std::size_t(count); i < FList.size(); ++i) {
        FList[i]->StValue = QString();
        FList[i]->ObjValue = {};
        FSpare.push_back(std::move(FList[i]));
    }
    FList.resize(std::size_t(count));
    FGeneration = NextGeneration();
}

TVariableItem* TVariableList::GetItem(int index) const
{
    return index >= 0 && index < Count() ? FList[std::size_t(index)].get() : nullptr;
}

// Does not look for a variable of the same name; when there are two, GetVar finds the earlier one.
// The pointer returned stays good while the list grows, because the list holds pointers and not
// the items themselves.
TVariableItem* TVariableList::AddVar(const QString& name, std::uint8_t type, double value, const QString& text,
    TDGObjBase* obj)
{
    std::unique_ptr<TVariableItem> item;
    if (FSpare.empty()) {
        item = std::make_unique<TVariableItem>();
    } else {
        item = std::move(FSpare.back());
        FSpare.pop_back();
    }
    // A spare item still has its old name, type and value, so each field is set anew.
    item->Name = name;
    item->VarType = type;
    item->Value = value;
    item->StValue = text;
    item->ObjValue = obj;
    // One count serves both: the list changed by taking in this variable.
    FGeneration = item->Serial = NextGeneration();
    FList.push_back(std::move(item));
    return FList.back().get();
}

namespace {

// The name without its "$", as GetVar compares it.
QStringView bareName(const QString& name)
{
    return !name.isEmpty() && name.front() == u'$' ? QStringView(name).mid(1) : QStringView(name);
}

bool namedAs(const QString& n, QStringView wanted)
{
    // The size test also ensures that the stored name has a first character to look at. A stored
    // name without "$" does not match at all, while "$Score" matches the wanted "score".
    if (n.size() != wanted.size() + 1 || n.front() != u'$')
        return false;
    // Most names of a script differ in their first letter.
    if (!wanted.isEmpty() && FoldAscii(n[1].unicode()) != FoldAscii(wanted[0].unicode()))
        return false;
    return SameTextAscii(QStringView(n).mid(1), wanted);
}

} // namespace

TVariableItem* TVariableList::GetVar(const QString& name) const
{
    // Looked up on every use of a variable: the name without its "$" is compared in place.
    const QStringView wanted = bareName(name);
    for (const auto& item : FList)
        if (namedAs(item->Name, wanted))
            return item.get();
    return nullptr;
}

// Searches the local, the global and then the application's variables, so a local one hides others
// of its name. A null list is skipped. The place and serial of the match are kept in the slot.
TVariableItem* TVarSlot::Bind(const QString& name, const TVariableList* local, const TVariableList* global,
    const TVariableList* app) const
{
    // A fresh list of a run asks with the same name again: keeping it costs no count changes.
    if (name.constData() != FName.constData() || name.size() != FName.size())
        FName = name;
    // All three marks are taken before the search, so they are also set when the name is found
    // early or not at all.
    FLocalLast = lastOf(local);
    FGlobalLast = lastOf(global);
    FAppLast = lastOf(app);
    const TVariableList* lists[] = { local, global, app };
    const TOwner owners[] = { kLocal, kGlobal, kApp };
    const QStringView wanted = bareName(name);
    for (int l = 0; l < 3; ++l) {
        if (!lists[l])
            continue;
        const auto& items = lists[l]->FList;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!namedAs(items[i]->Name, wanted))
                continue;
            FOwner = owners[l];
            FIndex = std::uint32_t(i);
            FSerial = items[i]->Serial;
            return items[i].get();
        }
    }
    // A miss is recorded as well, in place of the owner left by an earlier search.
    FOwner = kMissing;
    return nullptr;
}

// ---- Procedures ---------------------------------------------------------------------------------

Result<bool> TProcedureInfo::Read(TByteReader& f)
{
    // The byte 254 that Write puts first must already have been read by the caller. On an error
    // the fields read so far keep their new values.
    piName = KY_TRY(ReadCountedText(f));
    const std::uint16_t count = f.u16();
    piParams.clear();
    // The stream is tested on each turn, so a damaged count stops at the end of the data instead
    // of running up to 65535 times.
    for (int i = 0; i < count && f.ok(); ++i) {
        const QString param = KY_TRY(ReadCountedText(f));
        piParams.push_back(TProcedureParam { param, f.u8() });
    }
    piReturnType = f.u8();
    if (f.failed())
        return TError { TReadError::Truncated, std::int64_t(f.position()), QStringLiteral("procedure past the data") };
    piMacro = ParseMacroText(KY_TRY(ReadCountedText(f)), 1);
    return true;
}

void TProcedureInfo::Write(TByteWriter& f) const
{
    f.u8(254);
    WriteCountedText(f, piName);
    f.u16(std::uint16_t(piParams.size()));
    for (const TProcedureParam& p : piParams) {
        WriteCountedText(f, p.Name);
        f.u8(p.Type);
    }
    f.u8(piReturnType);
    // A procedure without a script is stored as one space. The built-in engine gives null for
    // blank text, so it comes back without a script.
    WriteCountedText(f, piMacro ? piMacro->Decode() : QStringLiteral(" "));
}

// Takes the names and types in the list's order but not the values. Null leaves the procedure
// without parameters.
void TProcedureInfo::AssignParams(const TVariableList* Vars)
{
    piParams.clear();
    if (!Vars)
        return;
    for (int i = 0; i < Vars->Count(); ++i)
        piParams.push_back(TProcedureParam { Vars->GetItem(i)->Name, Vars->GetItem(i)->VarType });
}

void TProcedureInfo::AssignMacro(const TMacroList* Script)
{
    // A clone, so the procedure owns its script and the caller keeps the one passed in.
    piMacro = Script ? Script->Clone() : nullptr;
}

namespace {

QString typeWord(std::uint8_t type) { return type == vtText ? QStringLiteral("String") : QStringLiteral("Number"); }

// "Sub Name (x Number)" or "Function Name (s String) : Number"; marked, with the drawing surface's
// marks around the keyword, the name and the type words.
QString declarationText(const TProcedureInfo& proc, bool marked)
{
    const auto type = [marked](std::uint8_t t) {
        return marked ? QStringLiteral("~I") + typeWord(t) + QStringLiteral("~i") : typeWord(t);
    };
    // A return type of 0 is what makes a procedure a Sub, here and in GetFunc and Decode.
    const QString keyword = proc.piReturnType == 0 ? QStringLiteral("Sub") : QStringLiteral("Function");
    QString text = marked ? QStringLiteral("~M") + keyword + QStringLiteral("~m ~B") + proc.piName + QStringLiteral("~b")
                          : keyword + u' ' + proc.piName;
    // Without parameters the brackets are left out. The unmarked text has the form that
    // MakeProcedure reads, such as "Function Add ($a Number) : Number".
    if (!proc.piParams.empty()) {
        QStringList params;
        for (const TProcedureParam& p : proc.piParams)
            params << p.Name + u' ' + type(p.Type);
        text += QStringLiteral(" (") + params.join(QStringLiteral(", ")) + u')';
    }
    if (proc.piReturnType != 0)
        text += QStringLiteral(" : ") + type(proc.piReturnType);
    return text;
}

} // namespace

QString TProcedureInfo::GetDeclaration() const
{
    return declarationText(*this, false);
}

QString TProcedureInfo::GetFormatDeclaration() const
{
    return declarationText(*this, true);
}

QString TProcedureInfo::Decode(int FirstLine) const
{
    // The declaration takes the first line, so the body is numbered from the next one.
    QString body = piMacro ? piMacro->Decode(FirstLine + 1) : QStringLiteral(" ");
    body.replace(u'\n', QStringLiteral("\n  "));
    return GetDeclaration() + QStringLiteral("\r\n  ") + body + QStringLiteral("\r\n")
        + (piReturnType == 0 ? QStringLiteral("EndSub") : QStringLiteral("EndFunction"));
}

TProcedureInfo* TProcedureList::GetItem(int index) const
{
    return index >= 0 && index < Count() ? FList[std::size_t(index)].get() : nullptr;
}

TProcedureInfo* TProcedureList::GetProc(const QString& name) const
{
    for (const auto& p : FList)
        if (p->piName.compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

// Passes over Subs, so it can give null for a name that GetProc finds.
TProcedureInfo* TProcedureList::GetFunc(const QString& name) const
{
    for (const auto& p : FList)
        if (p->piReturnType != 0 && p->piName.compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

int TProcedureList::IndexOf(const TProcedureInfo* proc) const
{
    for (std::size_t i = 0; i < FList.size(); ++i)
        if (FList[i].get() == proc)
            return int(i);
    return -1;
}

// Frees the procedure, so the pointer passed in is dead afterwards. One that is not in this list
// is left alone.
void TProcedureList::DeleteProc(TProcedureInfo* proc)
{
    if (const int i = IndexOf(proc); i >= 0)
        FList.erase(FList.begin() + i);
}

// A procedure whose name is already here is updated in place, so its position and pointers to it
// stay good. New names go to the end, and procedures that Other does not have are kept.
void TProcedureList::ReplaceProcedures(const TProcedureList& Other)
{
    for (const auto& other : Other.FList) {
        if (TProcedureInfo* own = GetProc(other->piName)) {
            own->piName = other->piName;
            own->piParams = other->piParams;
            own->AssignMacro(other->piMacro.get());
            continue;
        }
        auto copy = std::make_unique<TProcedureInfo>();
        copy->piName = other->piName;
        copy->piReturnType = other->piReturnType;
        copy->piParams = other->piParams;
        copy->AssignMacro(other->piMacro.get());
        FList.push_back(std::move(copy));
    }
}

// Builds a procedure from its declaration without adding it; null means the text was refused.
// "Function Max(a Number, b Number) : Number" is split at the colon into the return type and
// "Max(a Number, b Number)", and then at the bracket into the name and the parameters $a and $b.
std::unique_ptr<TProcedureInfo> TProcedureList::MakeProcedure(const QString& declaration) const
{
    const QString text = declaration.trimmed();
    const qsizetype space = text.indexOf(u' ');
    if (space < 0)
        return nullptr;
    const QString word = text.left(space).toLower();
    auto proc = std::make_unique<TProcedureInfo>();
    QString rest = text.mid(space + 1);
    if (word == u"function") {
        const qsizetype colon = rest.indexOf(u':');
        if (colon < 0)
            return nullptr;
        const QString type = rest.mid(colon + 1).trimmed().toLower();
        if (type == u"string")
            proc->piReturnType = vtText;
        else if (type == u"number")
            proc->piReturnType = vtNumber;
        else
            return nullptr;
        rest = rest.left(colon).trimmed();
    } else if (word != u"sub") {
        return nullptr;
    }
    QString params;
    const qsizetype bracket = rest.indexOf(u'(');
    if (bracket >= 0) {
        // For a Sub the rest may still have blanks around it, so the bracket is looked up again in
        // the trimmed text.
        const QString trimmedRest = rest.trimmed();
        if (!trimmedRest.endsWith(u')'))
            return nullptr;
        proc->piName = rest.left(bracket).trimmed();
        params = trimmedRest.mid(trimmedRest.indexOf(u'(') + 1);
        params.chop(1);
    } else {
        proc->piName = rest.trimmed();
    }
    static const QString refused = QStringLiteral("!#$&*+,-./:;<>?@[]^_{}");
    if (proc->piName.isEmpty() || std::any_of(proc->piName.cbegin(), proc->piName.cend(),
                                      [](QChar c) { return refused.contains(c); }))
        return nullptr;
    // Case is ignored, so "max" is refused when "Max" exists.
    if (GetProc(proc->piName))
        return nullptr;
    const QStringList parts = params.split(u',');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString param = parts[i].trimmed();
        // Splitting an empty text gives one empty part, so this lets a declaration without
        // parameters through. It also allows one comma at the end; an empty part anywhere else is
        // refused below for having no space.
        if (param.isEmpty() && i == parts.size() - 1)
            continue;
        const qsizetype gap = param.indexOf(u' ');
        if (gap < 0)
            return nullptr;
        QString name = param.left(gap);
        // Variables are matched only by names that begin with "$", so a parameter gets one when it
        // was written without.
        if (!name.startsWith(u'$'))
            name.prepend(u'$');
        const QString type = param.mid(gap + 1).trimmed().toLower();
        if (type == u"string")
            proc->piParams.push_back(TProcedureParam { name, vtText });
        else if (type == u"number")
            proc->piParams.push_back(TProcedureParam { name, vtNumber });
        else
            return nullptr;
    }
    return proc;
}

TProcedureInfo* TProcedureList::AddProcedure(const QString& declaration)
{
    auto proc = MakeProcedure(declaration);
    if (!proc)
        return nullptr;
    FList.push_back(std::move(proc));
    return FList.back().get();
}

TProcedureInfo* TProcedureList::InsertProcedure(const QString& declaration, int index)
{
    auto proc = MakeProcedure(declaration);
    if (!proc)
        return nullptr;
    // A negative index inserts at the front and one past the end appends.
    index = std::clamp(index, 0, Count());
    FList.insert(FList.begin() + index, std::move(proc));
    return FList[std::size_t(index)].get();
}

// No count is written before the procedures; each one begins with its own byte 254.
void TProcedureList::Write(TByteWriter& f) const
{
    for (const auto& p : FList)
        p->Write(f);
}

// ---- Run state ----------------------------------------------------------------------------------

TScriptState& ScriptStateOf(TDGScene* scene)
{
    // A sub scene's scripts run under its player's, the main scene's, state.
    return scene->MainScene() ? scene->MainScene()->ScriptHost().RunState() : scene->ScriptHost().RunState();
}

// As above for a scene that is only read. Neither form accepts a null scene.
const TScriptState& ScriptStateOf(const TDGScene* scene)
{
    return scene->MainScene() ? scene->MainScene()->ScriptHost().RunState() : scene->ScriptHost().RunState();
}

TEventArgs TScriptState::EventArgs(const TDGScene* scene) const
{
    // EventOf is an index into the same stack, so the innermost activation can use the event of an
    // outer one. With nothing running, the event comes from the scene's host.
    if (!Activations.empty())
        return Activations[Activations.back().EventOf].Event;
    return scene->ScriptHost().Event();
}

double TScriptState::RandomReal()
{
    // 53 random bits, as many as a double holds.
    return double(Random() >> 11) * 0x1.0p-53;
}

// Leaves no background run holding a pointer to this scene.
void TScriptState::ForgetBackground(const TDGScene* scene)
{
    std::erase_if(Background, [scene](const TBackgroundRun& run) { return run.Scene == scene; });
}

void TScriptState::Stop(TDGScene* scene, const QString& why)
{
    // Only the first reason is logged; later calls change nothing while the flag is set.
    if (Stopped)
        return;
    Stopped = true;
    const TDGObjBase* obj = RunObject.get();
    // The object may be gone or may never have been set, and then the message names the scene
    // instead.
    const QString where = obj ? obj->ObjName() + u' ' + EventKindName(RunKind)
                              : QStringLiteral("scene ") + EventKindName(RunKind);
    MacroLog(scene, why + QStringLiteral(" (") + where + u')');
}

QString EventKindName(int kind)
{
    switch (kind) {
    case evOnClick: return QStringLiteral("OnClick");
    case evOnMove: return QStringLiteral("OnMove");
    case evOnEnd: return QStringLiteral("OnEnd");
    case evOnMouseDown: return QStringLiteral("OnMouseDown");
    case evOnMouseUp: return QStringLiteral("OnMouseUp");
    case evOnCollide: return QStringLiteral("OnCollide");
    case evOnAction: return QStringLiteral("OnAction");
    case evOnDrop: return QStringLiteral("OnDrop");
    case evOnSoundEnd: return QStringLiteral("OnSoundEnd");
    case evOnUser: return QStringLiteral("OnUser");
    case evOnProc: return QStringLiteral("OnProc");
    case evOnShow: return QStringLiteral("OnShow");
    case evOnHide: return QStringLiteral("OnHide");
    case evOnDraw: return QStringLiteral("OnDraw");
    case evOnMouseOver: return QStringLiteral("OnMouseOver");
    case evOnMouseLeave: return QStringLiteral("OnMouseLeave");
    case evOnMouseWheel: return QStringLiteral("OnMouseWheel");
    case evOnBeforeDraw: return QStringLiteral("OnBeforeDraw");
    case evOnDblClk: return QStringLiteral("OnDblClk");
    case evOnSwipe: return QStringLiteral("OnSwipe");
    case evOnTransform: return QStringLiteral("OnTransform");
    // A kind without a name of its own still gets a readable text, which checkObjects needs as it
    // goes through the numbers 1 to 99.
    default: return QStringLiteral("event %1").arg(kind);
    }
}
