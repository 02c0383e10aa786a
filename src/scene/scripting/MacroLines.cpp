/*
 * Turns script source into one item per statement, binds the items to a scene and writes them back
 * as text. The source is cut into statements, each parsed into a command, an operand word and up
 * to two formula texts. Parsing needs no scene; binding later resolves the operand and prepares
 * the formulas, and can be repeated because a line remembers its operand as parsed. Writing back
 * uses the stored texts, so the parser and DecodeLine have to change together. The compiled
 * program is derived from the lines and is dropped or rebuilt when they change.
 */
#include "scene/scripting/MacroLines.h"

#include "scene/model/ObjBase.h"
#include "scene/model/PropNames.h"
#include "scene/model/Scene.h"
#include "scene/scripting/Formula.h"
#include "scene/scripting/MacroCommands.h"
#include "scene/scripting/ScriptProgram.h"
#include "scene/scripting/ScriptValues.h"

#include <QStringList>

namespace {

// An operand after one of these words is accepted but not stored, so writing the line back drops
// it. A trailing comment is kept.
bool isNoOperandCommand(int c)
{
    switch (c) {
    case mcEndIf: case mcEndFor: case mcEndWhile: case mcBreak: case mcElse: case mcEndSelect: case mcCaseElse:
    case mcClearSubScene: case mcRepeat: case mcScenePause: case mcSceneResume: case mcInvalidate:
    case mcShowCursor: case mcHideCursor: case mcProcessLoop:
        return true;
    default:
        return false;
    }
}

// Each takes its whole operand as one formula: a comma does not split it, and Parameter2 stays
// empty.
bool isConditionCommand(int c)
{
    return c == mcIf || c == mcWhile || c == mcUntil || c == mcLoadScene || c == mcLoadSubScene;
}

bool isDeclaration(int c) { return c == mcVar || c == mcGlobal || c == mcAppVar; }

// Brackets outside double quotes close in order and all close.
bool bracketsBalance(const QString& text)
{
    // Comparing totals alone would accept ")(", so the scan also fails as soon as the depth falls
    // below 0.
    int depth = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'(')
            ++depth;
        else if (!quoted && c == u')' && --depth < 0)
            return false;
    }
    return depth == 0;
}

// The first comma outside double quotes and brackets; -1 when none.
qsizetype topLevelComma(const QString& text)
{
    // A comma inside a call belongs to that call, so only depth 0 counts: in "Max(1,2),3" the
    // result is 8, not 5. The caller checks the bracket balance first, since a bracket left open
    // would hide the commas after it.
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == u',' && depth == 0)
            return i;
    }
    return -1;
}

// The first "//" outside double quotes; -1 when none.
qsizetype commentStart(const QString& text)
{
    // Stopping one short of the end keeps text[i + 1] valid; an empty text skips the loop and
    // gives -1.
    bool quoted = false;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'"')
            quoted = !quoted;
        else if (!quoted && text[i] == u'/' && text[i + 1] == u'/')
            return i;
    }
    return -1;
}

QString removeAllSpaces(QString text) { return text.remove(u' '); }

std::unique_ptr<TFormula> prepareFormula(TDGScene* scene, const QString& text)
{
    // A null from ParseFormula is passed on to the caller. Without a scene the formula is parsed
    // but left unprepared.
    std::unique_ptr<TFormula> formula = ParseFormula(text);
    if (formula && scene)
        formula->Prepare(scene);
    return formula;
}

QString typeWordOf(const QString& word)
{
    // Gives each type one fixed spelling, which a declaration keeps in Parameter1 and DecodeLine
    // writes. An empty result makes the parser refuse the line.
    switch (VarTypeOfName(word)) {
    case vtNumber: return QStringLiteral("Number");
    case vtText: return QStringLiteral("String");
    case vtObject: return QStringLiteral("Object");
    default: return {};
    }
}

} // namespace

QString NormalizeMacroSpaces(const QString& Text)
{
    // Trimming first lets the parser rely on the command word starting at index 0. Only the space
    // character is collapsed: a tab inside the line stays, and the parser does not split words at
    // it.
    const QString text = Text.trimmed();
    QString out;
    out.reserve(text.size());
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        if (!quoted && c == u' ' && out.endsWith(u' '))
            continue;
        out += c;
    }
    return out;
}

QString FormatFormulaText(const QString& Text)
{
    QString out;
    out.reserve(Text.size() + 8);
    bool quoted = false;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c == u'"')
            quoted = !quoted;
        if (quoted || c == u'"') {
            out += c;
            continue;
        }
        // The neighbours keep two-character comparisons whole. In "a<=b" the "<" sees the "="
        // after it and leaves out its right space, then the "=" sees the "<" before it and leaves
        // out its left one, giving "a <= b".
        const QChar next = i + 1 < Text.size() ? Text[i + 1] : QChar();
        const QChar prev = i > 0 ? Text[i - 1] : QChar();
        switch (c.unicode()) {
        case u'#': case u'%': case u'&': case u'*': case u'+': case u'/': case u'|': case u'~': case u'-':
            // An operator that opens the text stays bare: "-5+a" becomes "-5 + a".
            if (i == 0)
                out += c;
            else
                out += u' ' + QString(c) + u' ';
            break;
        case u',':
            out += QStringLiteral(", ");
            break;
        case u':':
            // Never ":=": a line holding one outside quotes reads back as an assignment.
            out += QStringLiteral(" : ");
            break;
        case u'<': case u'>':
            out += next == u'=' ? QString(u' ') + c : QString(u' ') + c + u' ';
            break;
        case u'=':
            out += prev == u':' || prev == u'<' || prev == u'>' ? QStringLiteral("= ") : QStringLiteral(" = ");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// ---- TMacroItem ---------------------------------------------------------------------------------

TMacroItem::TMacroItem() = default;
TMacroItem::~TMacroItem() = default;

void TMacroItem::CopyFrom(const TMacroItem& Source)
{
    FOriginName = Source.FOriginName;
    FProc = Source.FProc;
    Command = Source.Command;
    Name = Source.Name;
    Parameter1 = Source.Parameter1;
    Parameter2 = Source.Parameter2;
    Obj0 = Source.Obj0;
    StObj0 = Source.StObj0;
    objStyle0 = Source.objStyle0;
    Fnc0 = Source.Fnc0;
    // Formulas are owned by one line, and those the target held belong to its former texts, so
    // they are dropped.
    Formula1.reset();
    Formula2.reset();
    Fieldname = Source.Fieldname;
    Comment = Source.Comment;
    // Binding may have cut Name from "$a.x" to "$a". The copy needs the uncut operand too, or its
    // own binding would start from the short one.
    FUnboundName = Source.FUnboundName;
    FHasUnboundName = Source.FHasUnboundName;
    FInertLog = Source.FInertLog;
    // A copy runs the same source lines, and its log names them.
    LineIndex = Source.LineIndex;
}

std::unique_ptr<TMacroItem> ParseMacroLine(const QString& Text, bool BracketCheck)
{
    auto item = std::make_unique<TMacroItem>();
    QString text = NormalizeMacroSpaces(Text);
    // A line that is all comment keeps the command mcNone and its whole text in Name, where
    // Analyze and DecodeLine look for it.
    if (text.size() > 1 && text.startsWith(u"//")) {
        item->Name = item->FOriginName = text;
        return item;
    }
    if (BracketCheck && !bracketsBalance(text))
        return nullptr;
    // A "//" inside double quotes is text: cutting there only ever left an unclosed string.
    if (const qsizetype at = commentStart(text); at >= 0) {
        // Any white space before the mark goes with the comment: written back, a statement ends
        // trimmed of it.
        qsizetype end = at;
        while (end > 0 && text[end - 1].isSpace())
            --end;
        item->Comment = text.mid(end);
        text.truncate(end);
    }
    // Sought before the command word, because an assignment has none: "$a := 5" gives Name "$a"
    // and Parameter1 "5".
    if (const qsizetype at = text.indexOf(u":="); at >= 0) {
        item->Command = mcSet;
        item->Name = item->FOriginName = text.left(at).trimmed();
        item->Parameter1 = text.mid(at + 2).trimmed();
        return item;
    }
    // "Show A" splits at index 4 into "Show" and "A". A word that stands alone gets an empty
    // operand, and the branches below decide whether that is allowed.
    const qsizetype space = text.indexOf(u' ');
    const QString word = space < 0 ? text : text.left(space);
    const QString operand = space < 0 ? QString() : text.mid(space + 1);
    const int command = MacroCommandOfName(word);
    if (command == 0)
        return nullptr;
    item->Command = std::uint16_t(command);
    if (isConditionCommand(command) || command == mcLog) {
        item->Parameter1 = operand;
    } else if (isNoOperandCommand(command)) {
    } else if (command == mcFor) {
        // "$i=1 to 10" has its "=" at 2, which leaves the range "1 to 10"; " to " is found at 1,
        // so the bounds are "1" and "10". The match needs lower case and a space on both sides.
        // The loop variable must carry its "$", unlike in a declaration, where it is added.
        const qsizetype eq = operand.indexOf(u'=');
        if (eq < 0)
            return nullptr;
        item->Name = operand.left(eq).trimmed();
        if (!item->Name.startsWith(u'$'))
            return nullptr;
        const QString range = operand.mid(eq + 1);
        const qsizetype to = range.indexOf(u" to ");
        if (to < 0)
            return nullptr;
        item->Parameter1 = range.left(to).trimmed();
        item->Parameter2 = range.mid(to + 4).trimmed();
    } else if (command == mcSelect || command == mcFreeData || command == mcFreeArray) {
        item->Name = item->FOriginName = operand.trimmed();
    } else if (command == mcCase) {
        item->Parameter1 = removeAllSpaces(operand);
    } else if (isDeclaration(command)) {
        // Without a space there is no type word, and the line is refused. "Var a Number" gives
        // Name "$a" and Parameter1 "Number".
        const qsizetype gap = operand.indexOf(u' ');
        if (gap <= 0)
            return nullptr;
        QString name = operand.left(gap);
        if (!name.startsWith(u'$'))
            name.prepend(u'$');
        item->Parameter1 = typeWordOf(operand.mid(gap + 1).trimmed());
        if (item->Parameter1.isEmpty())
            return nullptr;
        item->Name = item->FOriginName = name;
    } else if (command == mcDo || command == mcDoThread) {
        // Only the first space splits, so the argument list stays one text: "Do P 1,2" gives Name
        // "P" and Parameter1 "1,2". Analyze turns that list into a formula.
        const qsizetype gap = operand.indexOf(u' ');
        item->Name = item->FOriginName = gap < 0 ? operand : operand.left(gap);
        if (item->Name.isEmpty())
            return nullptr;
        item->Parameter1 = gap < 0 ? QString() : operand.mid(gap + 1).trimmed();
    } else {
        const qsizetype gap = operand.indexOf(u' ');
        QString object = gap < 0 ? operand : operand.left(gap);
        // "Set A b" is written back as "A := b", whose name reads trimmed.
        if (command == mcSet)
            object = object.trimmed();
        item->FOriginName = object;
        // An empty Name stands for no object. A command written without an operand ends up the
        // same way, so DecodeLine writes "NULL" for both.
        item->Name = object.compare(u"NULL", Qt::CaseInsensitive) == 0 ? QString() : object;
        if (gap >= 0) {
            const QString rest = operand.mid(gap + 1).trimmed();
            // Checked even when BracketCheck is off, because the comma search depends on a correct
            // depth. With "Max(1,2),3" the split gives "Max(1,2)" and "3". Further commas stay in
            // Parameter2, and a comma with nothing after it is refused.
            if (!bracketsBalance(rest))
                return nullptr;
            const qsizetype comma = topLevelComma(rest);
            if (comma < 0) {
                item->Parameter1 = rest;
            } else {
                item->Parameter1 = rest.left(comma).trimmed();
                item->Parameter2 = rest.mid(comma + 1).trimmed();
                if (item->Parameter2.isEmpty())
                    return nullptr;
            }
        }
    }
    return item;
}

Result<std::unique_ptr<TMacroScript>> ParseMacroScriptText(const QString& Text, bool BracketCheck)
{
    auto script = std::make_unique<TMacroScript>();
    // "\r\n" has to be replaced before a lone "\r", or each Windows line end would become two
    // breaks and the line numbers would run ahead.
    const QStringList lines = QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .replace(u'\r', u'\n')
                                  .split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype first = i;
        QString statement = lines[i].trimmed();
        // A line ending in ";" goes on with the next line, joined without a space.
        while (statement.endsWith(u';')) {
            statement.chop(1);
            if (i + 1 >= lines.size())
                break;
            statement += lines[++i].trimmed();
        }
        // Blank lines, and lines that held nothing but ";", make no item, yet they still count in
        // the line numbers.
        if (statement.trimmed().isEmpty())
            continue;
        std::unique_ptr<TMacroItem> item = ParseMacroLine(statement, BracketCheck);
        // One bad statement refuses the whole script: the items parsed so far are released with
        // it.
        if (!item) {
            const QString& start = lines[first];
            qsizetype column = 0;
            while (column < start.size() && start[column].isSpace())
                ++column;
            return TError { TReadError::Refused, std::int64_t(i) + 1,
                QStringLiteral("line %1, column %2: no statement of the language").arg(i + 1).arg(column + 1) };
        }
        // The log names the line of the source until Decode numbers the lines for a view.
        item->LineIndex = int(first) + 1;
        // Spaces are stripped only now because ParseMacroLine still needs them, for example to
        // find " to " in a For. A case list already lost its spaces there.
        if (item->Command != mcCase)
            item->Parameter1 = StripFormulaSpaces(item->Parameter1);
        item->Parameter2 = StripFormulaSpaces(item->Parameter2);
        script->Add(std::move(item));
    }
    // A success that holds a null pointer, so a caller has to test the pointer as well as the
    // result.
    if (script->Count() == 0)
        return std::unique_ptr<TMacroScript>();
    return script;
}

std::unique_ptr<TMacroScript> ParseMacroScript(const QString& Text, bool BracketCheck)
{
    // Null here means either a syntax error or a text without statements; a caller that must tell
    // them apart uses ParseMacroScriptText.
    Result<std::unique_ptr<TMacroScript>> script = ParseMacroScriptText(Text, BracketCheck);
    return script ? std::move(script).value() : nullptr;
}

// ---- Binding ------------------------------------------------------------------------------------

void TMacroItem::ResolveObjectWord(const QString& Word, TDGObjBase* Obj)
{
    // THIS is fixed to the object given at binding, while CURRENT stores only its style. A name
    // that is not found also leaves Obj0 null, so objStyle0 is what tells the two apart.
    if (Word.compare(u"THIS", Qt::CaseInsensitive) == 0) {
        Obj0 = Obj;
        objStyle0 = osThis;
    } else if (Word.compare(u"CURRENT", Qt::CaseInsensitive) == 0) {
        Obj0 = nullptr;
        objStyle0 = osCurrent;
    } else {
        Obj0 = FParent ? FParent->GetObjectName(Word) : nullptr;
        objStyle0 = osNamed;
    }
}

void TMacroItem::SetPropertyName(const QString& Property)
{
    // The "$" marks a field addressed by name: in "A.$f" the name "f" goes to Fieldname and Fnc0
    // holds the shared field code. Any other word becomes its property code.
    if (Property.startsWith(u'$')) {
        Fieldname = Property.mid(1);
        Fnc0 = FncODFField;
    } else {
        Fnc0 = std::int16_t(PropIDOfName(Property));
    }
}

void TMacroItem::Analyze(TDGObjBase* Obj)
{
    // Results of an earlier binding go first, since several paths below return without setting
    // them.
    Obj0 = nullptr;
    FSceneValue.reset();
    // Starts again from the operand as parsed. Without this, "$a.x", cut to "$a" by the first
    // binding, would bind as the plain variable at the second and lose its property. A Name
    // changed after the first binding is overwritten here.
    if (FHasUnboundName)
        Name = FUnboundName;
    FUnboundName = Name;
    FHasUnboundName = true;
    // An inert Log carries mcNone, so the flag is what lets a later binding recognise it. Without
    // a scene the line counts as not debugging.
    if (Command == mcLog || FInertLog) {
        FInertLog = !(FParent && FParent->Debugging());
        Command = FInertLog ? mcNone : mcLog;
    }
    // A comment has nothing to bind, and Parameter1 of a declaration is a type word, not a
    // formula.
    if (Name.startsWith(u"//") || isDeclaration(Command))
        return;
    if (Command == mcDo || Command == mcDoThread) {
        FProc = FParent ? FParent->ScriptHost().Procedures().GetProc(Name) : nullptr;
        // Looked up anew at each binding. The old argument formula is dropped first, so none is
        // left over when the procedure is no longer found.
        Formula1.reset();
        Formula2.reset();
        // Wrapping makes the list one call that the formula parser can read: "1,2" becomes
        // "Proc(1,2)". Without arguments Formula1 stays null.
        if (FProc && !Parameter1.trimmed().isEmpty())
            Formula1 = prepareFormula(FParent, QStringLiteral("Proc(") + Parameter1 + u')');
        return;
    }
    // A case list is not a single formula, so its text stays in Parameter1 unprepared.
    Formula1 = Parameter1.isEmpty() || Command == mcCase ? nullptr : prepareFormula(FParent, Parameter1);
    Formula2 = Parameter2.isEmpty() ? nullptr : prepareFormula(FParent, Parameter2);
    // A Log has formulas but no operand word. The inert one arrives here as mcNone, with its
    // formula prepared like that of an active one.
    if (Command == mcLog || Command == mcNone)
        return;
    if (Name.isEmpty()) {
        Fnc0 = 0;
    } else if (Name.startsWith(u'$')) {
        objStyle0 = osVariable;
        // "$a.x" is cut to the variable "$a" and the property "x". The property has to be copied
        // out before Name is truncated.
        const qsizetype point = Name.indexOf(u'.');
        if (point < 0) {
            Fnc0 = FncVariable;
        } else {
            const QString property = Name.mid(point + 1);
            Name.truncate(point);
            SetPropertyName(property);
        }
    } else if (Name.startsWith(u'@')) {
        Fnc0 = std::int16_t(PropIDOfName(Name));
        if (Command == mcSelect)
            FSceneValue = prepareFormula(FParent, Name);
    } else if (const qsizetype point = Name.indexOf(u'.'); point < 0) {
        // A bare word is the object itself, so the code 0 says that no property is addressed.
        ResolveObjectWord(Name, Obj);
        Fnc0 = 0;
    } else {
        // The first point splits: "A.b" gives the object "A" and the property "b", with spaces
        // around either part ignored.
        ResolveObjectWord(Name.left(point).trimmed(), Obj);
        SetPropertyName(Name.mid(point + 1).trimmed());
    }
}

// ---- Source text --------------------------------------------------------------------------------

QString TMacroItem::DecodeLine() const
{
    // Has to come before the mcNone test: an inert Log has that command too, and its text would be
    // lost because only Name is written there.
    if (FInertLog)
        return (MacroCommandName(mcLog) + u' ' + FormatFormulaText(Parameter1)).trimmed() + Comment;
    if (Command == mcNone)
        return (Name.trimmed() + Comment);
    QString text = MacroCommandName(Command);
    if (isConditionCommand(Command) || Command == mcCase || Command == mcLog) {
        text += u' ' + FormatFormulaText(Parameter1);
    } else if (isNoOperandCommand(Command)) {
    } else if (Command == mcFor) {
        // The bounds part at the first " to " after the "=": the start is written spaced where that
        // still parts after it, else compact, else straight after the "=".
        const auto partsAfter = [](const QString& head) { return (head + QStringLiteral(" to ")).indexOf(u" to ") == head.size(); };
        // For the start "to+1" the spaced form " = to + 1" already contains " to " at index 2, so
        // " = to+1" is used. For the start "to" that fails as well, and only " =to" puts the first
        // " to " behind it.
        QString head = QStringLiteral(" = ") + FormatFormulaText(Parameter1);
        if (!partsAfter(head))
            head = QStringLiteral(" = ") + Parameter1;
        if (!partsAfter(head))
            head = QStringLiteral(" =") + Parameter1;
        text += u' ' + Name + head + QStringLiteral(" to ") + FormatFormulaText(Parameter2);
    } else if (Command == mcSet) {
        // Uses FOriginName because binding may have cut Name, which would turn "$a.x := 5" into
        // "$a := 5".
        text = FOriginName + QStringLiteral(" := ") + FormatFormulaText(Parameter1);
    } else if (Command == mcSelect || Command == mcFreeData || Command == mcFreeArray) {
        text += u' ' + FOriginName;
    } else if (isDeclaration(Command) || Command == mcDo || Command == mcDoThread) {
        // Name is still complete for these commands, since Analyze returns before it cuts an
        // operand.
        text += u' ' + Name + u' ' + FormatFormulaText(Parameter1);
    } else {
        // The operand word as written: binding cuts a "$" operand to its variable.
        text += u' ' + (FOriginName.isEmpty() || Name.isEmpty() ? QStringLiteral("NULL") : FOriginName);
        // The space is written even when only the second formula exists. "A , b" reads back with
        // the object "A", whereas "A, b" would make "A," the object word.
        if (!Parameter1.isEmpty() || !Parameter2.isEmpty())
            text += u' ' + FormatFormulaText(Parameter1);
        if (!Parameter2.isEmpty())
            text += QStringLiteral(", ") + FormatFormulaText(Parameter2);
    }
    // Comment includes the white space that stood before its "//", so it is added after the
    // trimming and needs no separator.
    return text.trimmed() + Comment;
}

// ---- TMacroScript -------------------------------------------------------------------------------

TMacroScript::TMacroScript() : TMacroList(QString()) { }
TMacroScript::~TMacroScript() = default;

std::unique_ptr<TMacroList> TMacroScript::Clone() const
{
    // Only the lines are copied, without formulas or a compiled program, so the clone needs its
    // own Prepare before it runs.
    auto copy = std::make_unique<TMacroScript>();
    copy->Assign(this);
    return copy;
}

std::unique_ptr<TMacroList> TMacroScript::Joined(const TMacroList& next) const
{
    // Only another script has lines of this form to append; any other list is left to the base
    // class.
    const auto* tail = dynamic_cast<const TMacroScript*>(&next);
    if (!tail)
        return TMacroList::Joined(next);
    auto joined = std::make_unique<TMacroScript>();
    joined->Assign(this);
    // The log numbers the lines of next after this script's.
    const int offset = FList.empty() ? 0 : FList.back()->LineIndex;
    for (const auto& line : tail->FList) {
        auto copy = std::make_unique<TMacroItem>();
        copy->CopyFrom(*line);
        if (copy->LineIndex > 0)
            copy->LineIndex += offset;
        joined->Add(std::move(copy));
    }
    return joined;
}

void TMacroScript::Prepare(TDGScene* scene, TDGObjBase* obj)
{
    TMacroList::Prepare(scene, obj);
    Analyze(obj);
}

QString TMacroScript::Decode(int FirstLine) const
{
    QString text;
    int level = 0;
    for (std::size_t i = 0; i < FList.size(); ++i) {
        const TMacroItem& line = *FList[i];
        // Each item is written as one line, even if its source was continued over several, so the
        // position gives the number.
        line.LineIndex = FirstLine + int(i);
        const int c = line.Command;
        // Closing words step back before they are written, so they line up with their opening
        // word; opening words indent only what follows them.
        if (c == mcEndIf || c == mcEndFor || c == mcEndWhile || c == mcUntil)
            level -= 2;
        else if (c == mcEndSelect)
            level -= 4;
        else if ((c == mcCase || c == mcCaseElse) && !(i > 0 && FList[i - 1]->Command == mcSelect))
            level -= 2;
        // Else is written one step out, but the level stays, so both branches of the If are
        // indented alike.
        const int indent = c == mcElse ? level - 2 : level;
        if (i > 0)
            text += QStringLiteral("\r\n");
        // More closing than opening words can push the level below 0; the limit keeps the number
        // of spaces valid.
        text += QString(std::max(indent, 0), u' ') + line.DecodeLine();
        // The parser drops a final ";" of the last line, so one that ends the script is doubled.
        if (i + 1 == FList.size() && text.endsWith(u';'))
            text += u';';
        if (c == mcIf || c == mcFor || c == mcWhile || c == mcSelect || c == mcCase || c == mcCaseElse
            || c == mcRepeat)
            level += 2;
    }
    return text;
}

void TMacroScript::Assign(const TMacroScript* Source)
{
    // Source has to be a different script: clearing comes first, so assigning a script to itself
    // would leave it empty.
    Clear();
    if (!Source)
        return;
    for (const auto& line : Source->FList) {
        auto copy = std::make_unique<TMacroItem>();
        copy->CopyFrom(*line);
        FList.push_back(std::move(copy));
    }
}

void TMacroScript::AddMacro(int ACommand, int, const QString& Para1, const QString& Para2)
{
    // The texts are stored as given, without the parser's space stripping. Name stays empty and
    // LineIndex stays -1.
    auto item = std::make_unique<TMacroItem>();
    item->Command = std::uint16_t(ACommand);
    item->Parameter1 = Para1;
    item->Parameter2 = Para2;
    Add(std::move(item));
}

void TMacroScript::Remove(int Index)
{
    // An index out of range removes nothing. The program is dropped because its entries are found
    // by line index, which shifts for the lines after the removed one.
    if (Index >= 0 && Index < Count())
        FList.erase(FList.begin() + Index);
    FProgram.reset();
}

void TMacroScript::Analyze(TDGObjBase* Obj)
{
    for (const auto& line : FList) {
        // Set before the line binds, because its name lookups and formulas go through FParent.
        line->FParent = FScene;
        line->Analyze(Obj);
    }
    // Rebuilt at each binding, since binding can change the commands themselves, as when a Log
    // turns inert.
    FProgram = std::make_shared<const TScriptProgram>(CompileScriptProgram(FList));
}

std::shared_ptr<const TScriptProgram> TMacroScript::Program() const
{
    // Compiles the lines as they stand and binds nothing; a line added since the last Analyze
    // still has no formulas.
    if (!FProgram)
        FProgram = std::make_shared<const TScriptProgram>(CompileScriptProgram(FList));
    return FProgram;
}

int TMacroScript::ForEnd(int Index) const
{
    // The local pointer keeps the program alive during the lookup. An index outside the script
    // also gives Count().
    const std::shared_ptr<const TScriptProgram> program = Program();
    return Index >= 0 && Index < Count() ? program->Ops[std::size_t(Index)].End : Count();
}
