#pragma once
// What the scene core holds of the script language: event scripts (TMacroList), variables,
// procedures and function results, with their stream forms. The core never parses or runs a
// script itself: the script language installs its engine (SetMacroEngine), which makes the
// scripts and runs them. Until one is installed a script keeps its source text and runs nothing.

#include "foundation/Result.h"
#include "scene/model/SceneTypes.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <span>
#include <vector>

class TByteReader;
class TByteWriter;
class TDGScene;
class TDGObjBase;
class TVariableList;

// One event script.
class TMacroList {
public:
    explicit TMacroList(QString source) : FSource(std::move(source)) { }
    virtual ~TMacroList() = default;
    TMacroList(const TMacroList&) = delete;
    TMacroList& operator=(const TMacroList&) = delete;

    // The script's source text, its lines numbered from FirstLine for the log.
    QString Decode() const { return Decode(0); }
    virtual QString Decode(int FirstLine) const;
    // A new script holding a copy of each line; compiled formulas are not copied.
    virtual std::unique_ptr<TMacroList> Clone() const;
    // A new script of this one's lines followed by next's, each as it stands: joined as text, a
    // last line ending in ";" would take the first line of next into it.
    virtual std::unique_ptr<TMacroList> Joined(const TMacroList& next) const;
    // Binds the script to its scene and object and resolves its names and formulas.
    virtual void Prepare(TDGScene* scene, TDGObjBase* obj);
    // Runs the script for obj (none for scene scripts) as event kind; nothing while the script has
    // no scene or its scene is being designed.
    virtual void Execute(TDGObjBase* obj, int kind);
    // Runs it with exactly the given variables, which the caller reads back.
    virtual void ExecuteCustom(TDGObjBase* obj, TVariableList& vars);

    TDGScene* Scene() const { return FScene; }
    TDGObjBase* Object() const { return FObject.get(); }

    // The uint8 kind, a uint16 count n and n bytes: the source text, every character above 255
    // as "&#" code "#", one byte each, and a zero byte. A text past 65534 bytes is cut there, so
    // a save checks the scripts first (CheckStoredScripts).
    void Write(TByteWriter& f, std::uint8_t kind) const;

protected:
    QString FSource;
    TDGScene* FScene { nullptr };
    TObjRef FObject;
};

// Makes scripts from source text. The script language installs its own; the core's default keeps
// the text (a script that runs nothing).
class IMacroEngine {
public:
    virtual ~IMacroEngine() = default;
    // Null for an empty text or one that does not parse.
    virtual std::unique_ptr<TMacroList> Parse(const QString& source, int mode) = 0;
};

// Null restores the default engine. The engine is not owned.
void SetMacroEngine(IMacroEngine* engine);
IMacroEngine& MacroEngine();

std::unique_ptr<TMacroList> ParseMacroText(const QString& source, int mode = 0);
// Binds script to scene and obj (nothing for a null script).
void PrepareMacroList(TDGScene* scene, TDGObjBase* obj, TMacroList* script);
// The stream form after the kind byte: uint16 n, then n bytes of text up to a zero byte with the
// "&#" escapes decoded; null for n = 0 or a text that does not parse. Fails when the bytes run
// past the data.
[[nodiscard]] Result<std::unique_ptr<TMacroList>> ReadMacroList(TByteReader& f);
// The same text form without a script around it: the counted 8-bit string of the stream forms.
[[nodiscard]] Result<QString> ReadCountedText(TByteReader& f);
void WriteCountedText(TByteWriter& f, const QString& text);
// The bytes of text in the counted form, its zero byte not counted.
qsizetype StoredTextSize(const QString& text);
// Fails, naming the object and the event, when any script or procedure body of the scene is
// longer than its stored form holds.
[[nodiscard]] Result<void> CheckStoredScripts(TDGScene& scene);
// Bytes widened to the characters of their codes, with the "&#" escapes decoded.
QString DecodeEightBitText(std::span<const std::byte> bytes);
// The scene's log line: the script line, ": " and the text in double quotes, or without a text the
// number with two decimals.
void MacroLog(TDGScene* scene, const QString& text, double number = 0);

// ---- Variables ----------------------------------------------------------------------------------

struct TVariableItem {
    QString Name;
    std::uint8_t VarType { vtNone };
    double Value { 0 };
    QString StValue;
    TObjRef ObjValue;
    // Given anew each time a list takes the item in, never twice, so a slot bound to the item
    // tells with one compare whether it still holds that variable.
    std::uint64_t Serial { 0 };
};

class TVariableList {
public:
    TVariableList() : FGeneration(NextGeneration()) { }
    TVariableList(TVariableList&& other) noexcept;
    TVariableList& operator=(TVariableList&& other) noexcept;

    int Count() const { return int(FList.size()); }
    TVariableItem* GetItem(int index) const;
    void Add(std::unique_ptr<TVariableItem> item)
    {
        FGeneration = item->Serial = NextGeneration();
        FList.push_back(std::move(item));
    }
    // The name is kept exactly as given.
    TVariableItem* AddVar(const QString& name, std::uint8_t type, double value = 0, const QString& text = {},
        TDGObjBase* obj = nullptr);
    // "$" put in front when missing; compared without regard to ASCII letter case.
    TVariableItem* GetVar(const QString& name) const;
    void FreeAll()
    {
        FList.clear();
        FGeneration = NextGeneration();
    }
    // Empties the list but keeps its variables' storage for the next AddVar, so a list used for
    // call after call stops allocating.
    void Recycle();
    // Keeps the first count variables, as they are and with their serials, and takes the rest out
    // as Recycle does: a call made again in the list of the last one keeps its parameters' slots.
    void KeepFirst(int count);
    // Changes whenever a variable is added or removed; no two lists ever share a value, so a
    // lookup remembered with it cannot be mistaken for one in another list at the same address.
    std::uint64_t Generation() const { return FGeneration; }
    // The newest variable's serial, 0 when empty. Lists only append and empty, so it names what
    // a list holds: two lists with the same one hold the same variables.
    std::uint64_t LastSerial() const { return FList.empty() ? 0 : FList.back()->Serial; }
    // The variable at index, null past the end; for slots, which check it themselves.
    TVariableItem* At(std::size_t index) const { return index < FList.size() ? FList[index].get() : nullptr; }

private:
    friend class TVarSlot;
    static std::uint64_t NextGeneration();

    std::vector<std::unique_ptr<TVariableItem>> FList;
    std::vector<std::unique_ptr<TVariableItem>> FSpare;
    std::uint64_t FGeneration;
};

// A name's variable found once in a script's local, scene and application lists (in that order)
// and kept as a slot: the list it came from, its index there and its serial. A read checks the
// slot with a compare or two and looks the name up again only when the variable there is another
// (the list was rebuilt or is a new run's) or when a list before it grew, as a new local may
// hide a scene variable of the same name.
class TVarSlot {
public:
    TVariableItem* Find(const QString& name, const TVariableList* local, const TVariableList* global,
        const TVariableList* app) const
    {
        const bool sameName = name.constData() == FName.constData() && name.size() == FName.size();
        if (sameName) [[likely]] {
            switch (FOwner) {
            case kLocal:
                if (TVariableItem* v = local ? local->At(FIndex) : nullptr; v && v->Serial == FSerial)
                    return v;
                break;
            case kGlobal:
                if (TVariableItem* v = global ? global->At(FIndex) : nullptr;
                    v && v->Serial == FSerial && lastOf(local) == FLocalLast)
                    return v;
                break;
            case kApp:
                if (TVariableItem* v = app ? app->At(FIndex) : nullptr;
                    v && v->Serial == FSerial && lastOf(local) == FLocalLast && lastOf(global) == FGlobalLast)
                    return v;
                break;
            case kMissing:
                if (lastOf(local) == FLocalLast && lastOf(global) == FGlobalLast && lastOf(app) == FAppLast
                    && (local || global || app))
                    return nullptr;
                break;
            default:
                break;
            }
        }
        return Bind(name, local, global, app);
    }

private:
    enum TOwner : std::uint8_t { kUnbound, kLocal, kGlobal, kApp, kMissing };
    static std::uint64_t lastOf(const TVariableList* list) { return list ? list->LastSerial() : 0; }
    TVariableItem* Bind(const QString& name, const TVariableList* local, const TVariableList* global,
        const TVariableList* app) const;

    // Shares the asked name's characters, so they cannot change in place while kept here.
    mutable QString FName;
    mutable TOwner FOwner { kUnbound };
    mutable std::uint32_t FIndex { 0 };
    mutable std::uint64_t FSerial { 0 };
    // What the lists searched before the owner held when the slot was bound.
    mutable std::uint64_t FLocalLast { 0 };
    mutable std::uint64_t FGlobalLast { 0 };
    mutable std::uint64_t FAppLast { 0 };
};

// ---- Procedures ---------------------------------------------------------------------------------

struct TProcedureParam {
    QString Name;
    std::uint8_t Type { vtNumber };
};

class TProcedureInfo {
public:
    QString piName;
    std::vector<TProcedureParam> piParams;
    // 0 for a Sub, 2 or 3 for a Function returning a number or a text.
    std::uint8_t piReturnType { 0 };
    std::unique_ptr<TMacroList> piMacro;

    // Nothing frees the parameters; otherwise they become the names and types of Vars.
    void AssignParams(const TVariableList* Vars);
    // A copy of Script's lines as the body (none for no script).
    void AssignMacro(const TMacroList* Script);
    // "Sub Name ($x Number)" or "Function Name ($s String) : Number".
    QString GetDeclaration() const;
    // The same with the drawing surface's marks: keyword, name and type words set off.
    QString GetFormatDeclaration() const;
    // The declaration, the body indented by two spaces, and "EndSub" or "EndFunction".
    QString Decode(int FirstLine) const;

    // The record after its kind byte: name, parameters, return type, body text.
    [[nodiscard]] Result<bool> Read(TByteReader& f);
    // The kind byte 254 and the record; a procedure without a body writes a single space.
    void Write(TByteWriter& f) const;
};

class TProcedureList {
public:
    int Count() const { return int(FList.size()); }
    TProcedureInfo* GetItem(int index) const;
    void Add(std::unique_ptr<TProcedureInfo> proc) { FList.push_back(std::move(proc)); }
    // First by name without regard to case; null when none.
    TProcedureInfo* GetProc(const QString& name) const;
    // The same among functions only.
    TProcedureInfo* GetFunc(const QString& name) const;
    int IndexOf(const TProcedureInfo* proc) const;
    // Removes and frees proc; nothing for null.
    void DeleteProc(TProcedureInfo* proc);
    // Each procedure of Other replaces the parameters and body of this list's one of that name,
    // or is appended as a copy.
    void ReplaceProcedures(const TProcedureList& Other);
    void FreeAll() { FList.clear(); }
    // "Sub Name(x Number, y String)" or "Function Name(...) : Number"; null when refused.
    std::unique_ptr<TProcedureInfo> MakeProcedure(const QString& declaration) const;
    TProcedureInfo* AddProcedure(const QString& declaration);
    TProcedureInfo* InsertProcedure(const QString& declaration, int index);
    // Every procedure's record in list order.
    void Write(TByteWriter& f) const;

private:
    std::vector<std::unique_ptr<TProcedureInfo>> FList;
};

// One entry of the scene's stack of user-function results.
struct TUserFunctionResultInfo {
    std::uint8_t ufReturnType { 0 };
    double ufValue { 0 };
    QString ufStValue;
    TObjRef ufObjValue;
};

// ---- Run state ----------------------------------------------------------------------------------

// Every limit a script run holds to. A scene's scripts are outside input: past any of these the
// run stops with a log line and the scene goes on.
struct TScriptLimits {
    // One count over nested runs: Call commands, Execute, event scripts run from a script,
    // ProcessLoop, procedures, user functions, For and Case bodies and formula brackets.
    int MaxDepth { 200 };
    // Lines of one run between two frames.
    long long MaxLines { 10'000'000 };
    // Lines between two reads of the clock; a power of two.
    int ClockEvery { 1024 };
    // Milliseconds the runs of a frame may take since it began (a run outside frames: since its
    // start).
    long long MaxRunMs { 1000 };
    // Bracket levels of one formula.
    static constexpr int MaxBrackets = 50;
    // Blocks of each kind (If, While, Repeat) one activation holds open at once.
    static constexpr int MaxOpenBlocks = 20;
    // Characters of a text built from a count (SPACE, REPLICATE, LEADSTR), and of one joined by
    // "+" or REPLACE: no script asks for more memory than exists or holds the program with a line.
    static constexpr qsizetype MaxFunctionText = qsizetype(1) << 16;
    static constexpr qsizetype MaxJoinedText = qsizetype(1) << 20;
    // Bytes of a stored script text, its zero byte not counted: the count is 16 bits wide.
    static constexpr int MaxStoredText = 65534;
    // ProcessLoop runs a nested frame at most this often.
    long long NestedFrameMs { 30 };
};

// A body that DoThread left for later, with its own copy of the script: a scene loaded in the
// meantime frees the procedure it came from.
struct TBackgroundRun {
    TDGScene* Scene { nullptr };
    TObjRef Obj;
    std::unique_ptr<TMacroList> Body;
    std::unique_ptr<TVariableList> Params;
};

// The arguments of the event a run answers, as the scene held them when the run began: an event
// raised inside the run (a move the script made) has its own and leaves these alone.
struct TEventArgs {
    double Value1 { 0 };
    double Value2 { 0 };
    double Value3 { 0 };
    QString Text;
    TObjRef Object;
};

// One live run: an event's script, or a procedure's or function's body, which goes on with the
// arguments of the run that called it.
struct TActivation {
    TObjRef Obj;
    int Kind { -1 };
    TVariableList* Locals { nullptr };
    TEventArgs Event;
    // The activation whose Event this one reads and writes: its own place, or for a body its
    // caller's, so a call copies no arguments.
    std::size_t EventOf { 0 };
    // The caller's line, the log's again once this run ends.
    int ReturnLine { 0 };
};

// The state of one player's script runs (the main scene holds it, its sub scene shares it): the
// limits, the one depth count, the stack of live runs, the lines and time of the run, the line
// being run for the log, the DoThread queue and the generator behind the scripts' random numbers.
class TScriptState {
public:
    TScriptLimits Limits;
    // Nesting levels entered now, and runs live now (the outermost ends at 0).
    int Depth { 0 };
    int Runs { 0 };
    long long Lines { 0 };
    // When the run's time started: the frame's start for a run inside a frame, else the
    // outermost run's own start.
    long long BudgetStartMs { 0 };
    // Set by the player at each frame it runs.
    long long FrameMs { -1 };
    long long Frames { 0 };
    // A limit was passed: every live run unwinds.
    bool Stopped { false };
    // The player runs a frame now: a run started in it has the time since the frame began.
    bool InFrame { false };
    bool InNestedFrame { false };
    bool Draining { false };
    // Runs scripts with the line-by-line runner the compiled one replaced; only the differential
    // fuzz target sets it, to compare the two.
    bool LegacyRunner { false };
    int CurrentLine { 0 };
    // The object and event of the innermost run, named by the stop's log line.
    TObjRef RunObject;
    int RunKind { -1 };
    std::deque<TBackgroundRun> Background;
    // The live runs, innermost last.
    std::vector<TActivation> Activations;
    // Parameter and local lists of ended calls, kept for the next call to reuse; held by each
    // call too, so a call outlived by its scene gives its list back to no freed state.
    std::shared_ptr<std::vector<std::unique_ptr<TVariableList>>> SpareLocals {
        std::make_shared<std::vector<std::unique_ptr<TVariableList>>>()
    };
    // The frame stacks of ended runs, kept by the machine for the next ones (its own type).
    std::shared_ptr<void> SpareFrames;
    // Scripts and object kinds draw from it; tests seed it.
    std::mt19937_64 Random { std::random_device {}() };

    // A real in [0, 1).
    double RandomReal();
    void Seed(std::uint64_t seed) { Random.seed(seed); }
    // Drops the DoThread bodies left for scene, which is being freed or emptied for another.
    void ForgetBackground(const TDGScene* scene);
    // Stops every live run with a log line naming the object, the event and the line.
    void Stop(TDGScene* scene, const QString& why);
    // The innermost run's event arguments; the scene's own outside runs.
    TEventArgs EventArgs(const TDGScene* scene) const;
    // What a script writes to an event value reaches both the scene, where the host that raised
    // the event reads it, and the run's own copy.
    TEventArgs* LiveEventArgs() { return Activations.empty() ? nullptr : &Activations[Activations.back().EventOf].Event; }
};

// The state of the player that plays scene.
TScriptState& ScriptStateOf(TDGScene* scene);
const TScriptState& ScriptStateOf(const TDGScene* scene);
// "OnClick", "OnAction", ... for an object event kind; "event N" for any other.
QString EventKindName(int kind);
