/*
 * Takes script texts through parsing into TMacroItem lines, writing back with Decode, storing and
 * reading as bytes, cloning, and binding to a scene with Prepare; no script is executed here.
 * Parsing fills the text fields and a source line number, and Prepare then adds formulas, object
 * pointers and property codes while the text must stay recoverable. Decode numbers the lines
 * besides returning their text, so it matters whether LineIndex is checked before or after it.
 */
#include "foundation/ByteStream.h"
#include "scene/model/AttrText.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"
#include "scene/scripting/MacroCommands.h"
#include "scene/scripting/MacroEngine.h"
#include "scene/scripting/MacroLines.h"
#include "scene/scripting/ScriptValues.h"

#include "imaging/DGContext.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Keeps only the script, so null means either a blank text or a syntax error. Tests that must tell
// the two apart call ParseMacroScriptText, whose result carries the error.
std::unique_ptr<TMacroScript> parse(const QString& text, bool brackets = false)
{
    return ParseMacroScript(text, brackets);
}

} // namespace

// Lookup by name ignores case but needs the whole word: `PLAYFRAMESEX` gives 119, while `Shows`
// gives 0, the answer for no command.
TEST(MacroCommands, NamesAndCodesAreOneTable)
{
    EXPECT_EQ(MacroCommandOfName(u"show"), 1);
    EXPECT_EQ(MacroCommandOfName(u"PLAYFRAMESEX"), 119);
    EXPECT_EQ(MacroCommandOfName(u"Set"), mcSet);
    EXPECT_EQ(MacroCommandOfName(u"DoThread"), mcDoThread);
    EXPECT_EQ(MacroCommandOfName(u"Shows"), 0);
    EXPECT_EQ(MacroCommandOfName(u""), 0);
    // Each code must survive the trip through its name, so a name listed twice or a code without a
    // name fails here with the code printed.
    for (int code = 1; code <= MacroCommandCount; ++code)
        EXPECT_EQ(MacroCommandOfName(MacroCommandName(code)), code) << code;
    // A code without an entry gives an empty name. Since the empty name maps to 0, the loop above
    // could not pass if MacroCommandCount reached 120.
    EXPECT_EQ(MacroCommandName(120), QString());
}

TEST(MacroLines, StatementsParseIntoTheirFields)
{
    struct Case {
        const char* name;
        QString text;
        int command;
        // Fields given as `{}` are expected to be empty, so a row also checks that nothing spills
        // into a field its statement does not use.
        QString lineName, p1, p2, comment;
    };
    // In `SetXPos Ball MAX(1, 2), 3` the comma inside the parentheses does not split, so
    // Parameter1 is `MAX(1,2)` and Parameter2 is `3`. `NULL` leaves Name empty and the next
    // operand still lands in Parameter1. `Case` and `Do` keep their whole list in Parameter1. A
    // trailing comment keeps the space before it, while a line that is only a comment has command
    // 0 and its text in Name, not in Comment.
    const Case cases[] = {
        { "assignment", u"$Score := $Score + 1"_qs, mcSet, u"$Score"_qs, u"$Score+1"_qs, {}, {} },
        { "command case", u"show   ball"_qs, 1, u"ball"_qs, {}, {}, {} },
        { "null operand", u"PlaySound NULL 3, 7"_qs, 16, {}, u"3"_qs, u"7"_qs, {} },
        { "comma in call", u"SetXPos Ball MAX(1, 2), 3"_qs, 9, u"Ball"_qs, u"MAX(1,2)"_qs, u"3"_qs, {} },
        { "comma in quotes", u"AddItem L \"a, b\""_qs, 82, u"L"_qs, u"\"a, b\""_qs, {}, {} },
        { "trailing comment", u"Ball.XPos := 10 // move"_qs, mcSet, u"Ball.XPos"_qs, u"10"_qs, {}, u" // move"_qs },
        { "comment mark in quotes", u"AddItem L \"http://a\" // c"_qs, 82, u"L"_qs, u"\"http://a\""_qs, {}, u" // c"_qs },
        { "for", u"For $i = 1 to $n + 1"_qs, mcFor, u"$i"_qs, u"1"_qs, u"$n+1"_qs, {} },
        { "var adds $", u"Var n number"_qs, mcVar, u"$n"_qs, u"Number"_qs, {}, {} },
        { "case", u"Case 1, 5 ,7"_qs, mcCase, {}, u"1,5,7"_qs, {}, {} },
        { "do", u"Do Move 10, \"a b\""_qs, mcDo, u"Move"_qs, u"10,\"a b\""_qs, {}, {} },
        { "if keeps its formula", u"If $a <= 3"_qs, mcIf, {}, u"$a<=3"_qs, {}, {} },
        { "no operands", u"EndIf whatever"_qs, mcEndIf, {}, {}, {}, {} },
        { "select", u"Select $ApplicationID"_qs, mcSelect, u"$ApplicationID"_qs, {}, {}, {} },
        { "comment line", u"//  a   note"_qs, 0, u"// a note"_qs, {}, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = parse(c.text);
        // The ASSERTs guard the access to item 0 below. A failing one leaves the whole test, so
        // later rows are then not tried.
        ASSERT_TRUE(script);
        ASSERT_EQ(script->Count(), 1);
        const TMacroItem& line = *script->GetItem(0);
        EXPECT_EQ(line.Command, c.command);
        EXPECT_EQ(line.Name, c.lineName);
        EXPECT_EQ(line.Parameter1, c.p1);
        EXPECT_EQ(line.Parameter2, c.p2);
        EXPECT_EQ(line.Comment, c.comment);
        // The source line, which the log names until Decode numbers the lines.
        EXPECT_EQ(line.LineIndex, 1);
    }
}

// One bad statement costs the whole script: in the first row the valid `Show A` is lost together
// with `Jump B`.
TEST(MacroLines, SyntaxErrorsFailTheWholeScriptAtTheirLine)
{
    struct Case {
        const char* name;
        QString text;
        int line;
    };
    const Case cases[] = {
        { "unknown word", u"Show A\r\nJump B"_qs, 2 },
        { "TO in capitals", u"For $i = 1 TO 3"_qs, 1 },
        { "for without $", u"For i = 1 to 3"_qs, 1 },
        { "for without =", u"For $i 1 to 3"_qs, 1 },
        { "bad type", u"Var $n Integer"_qs, 1 },
        { "var without type", u"Var $n"_qs, 1 },
        { "trailing comma", u"SetXPos Ball 10,"_qs, 1 },
        { "unbalanced operand", u"SetXPos Ball (1"_qs, 1 },
        { "do without name", u"Do"_qs, 1 },
        { "continued statement", u"Show A\n\nSetXPos B 1 +;\n2,"_qs, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse(c.text), nullptr);
        const auto parsed = ParseMacroScriptText(c.text, false);
        ASSERT_FALSE(parsed);
        // Offset carries a source line number here, counted from 1, and the message has to open
        // with the same number.
        EXPECT_EQ(parsed.error().Offset, c.line);
        EXPECT_TRUE(parsed.error().Text.startsWith(QStringLiteral("line %1, column 1:").arg(c.line))) << parsed.error().Text.toStdString();
    }
}

TEST(MacroLines, LinesJoinAndBlankTextsGiveNoScript)
{
    // A `;` at the end of a line joins the next line to it, so three source lines give two
    // statements. After the last statement there is nothing to join and the `;` is dropped, which
    // leaves the name `Ball`.
    auto script = parse(u"Ball.XPos := 10 +;\r\n  5\r\nShow Ball;"_qs);
    ASSERT_TRUE(script);
    ASSERT_EQ(script->Count(), 2);
    EXPECT_EQ(script->GetItem(0)->Parameter1, u"10+5");
    EXPECT_EQ(script->GetItem(1)->Name, u"Ball");

    // A blank text is a success that holds null, unlike a syntax error, which is a failed result.
    const auto blank = ParseMacroScriptText(u"\r\n   \n\r"_qs, false);
    ASSERT_TRUE(blank);
    EXPECT_EQ(*blank, nullptr);
    EXPECT_EQ(parse(QString()), nullptr);
}

// With the flag off, an open bracket in a condition passes; with it on, the script is refused,
// though brackets inside quotes do not count. Splitting operands is stricter by itself: `SetXPos
// Ball (1` fails even with the flag off.
TEST(MacroLines, BracketCheckIsAskedFor)
{
    EXPECT_TRUE(parse(u"If (1"_qs));
    EXPECT_FALSE(parse(u"If (1"_qs, true));
    EXPECT_TRUE(parse(u"Log \"(\""_qs, true));
}

TEST(MacroLines, DecodeWritesTheSourceBackIndented)
{
    struct Case {
        const char* name;
        QString source;
        QString decoded;
    };
    // `Case` sits one level of two spaces inside its `Select` and its body two levels, while
    // `Else` returns to the level of its `If`. Lines are joined with CR LF and none follows the
    // last. A `For` start of `a+to` or `to` is written with no space before that `to`, which
    // leaves a single ` to ` at which the text can be split.
    const Case cases[] = {
        { "assignment", u"$Score:=$Score+1"_qs, u"$Score := $Score + 1"_qs },
        { "comment kept", u"Ball.XPos := 10 // move"_qs, u"Ball.XPos := 10 // move"_qs },
        { "operators", u"If $a<=3 & $b>\"x+y\""_qs, u"If $a <= 3 & $b > \"x+y\""_qs },
        { "negative first", u"$a := -1"_qs, u"$a := -1"_qs },
        { "if else", u"If 1\nShow A\nElse\nHide A\nEndIf"_qs, u"If 1\r\n  Show A\r\nElse\r\n  Hide A\r\nEndIf"_qs },
        { "select", u"Select $n\nCase 1\nShow A\nCase 2,3\nEndSelect"_qs,
            u"Select $n\r\n  Case 1\r\n    Show A\r\n  Case 2, 3\r\nEndSelect"_qs },
        { "for", u"For $i=1 to 5\nSetXPos NULL $i,2\nEndFor"_qs, u"For $i = 1 to 5\r\n  SetXPos NULL $i, 2\r\nEndFor"_qs },
        { "declarations", u"Var $n String\nDo Move 1,2"_qs, u"Var $n String\r\nDo Move 1, 2"_qs },
        // The parser drops one final ";", so a statement ending in one is written with two.
        { "final semicolon", u"$s := ;;"_qs, u"$s := ;;"_qs },
        // ": =" compacts to ":=", which must not come back as an assignment.
        { "colon before equals", u"For $j = 1 to s: =n"_qs, u"For $j = 1 to s : = n"_qs },
        { "for start ending in to", u"For $i = a +to to 3"_qs, u"For $i = a+to to 3"_qs },
        { "for start being to", u"For $i=t  o to 3"_qs, u"For $i =to to 3"_qs },
        { "set command", u"Set X\u00a0 y"_qs, u"X := y"_qs },
        { "no-break space before a comment", u"Log $s\u00a0/\u00a0// c"_qs, u"Log $s\u00a0 /\u00a0// c"_qs },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = parse(c.source);
        ASSERT_TRUE(script);
        EXPECT_EQ(script->Decode(0), c.decoded);
        // The text written back reads as the same script.
        auto again = parse(script->Decode(0));
        ASSERT_TRUE(again);
        // The second decode is held against the same text, so decoding must settle after one round
        // and add no further spaces, indentation or semicolons.
        EXPECT_EQ(again->Decode(0), c.decoded);
    }
}

TEST(MacroLines, DecodeNumbersTheLinesForTheLog)
{
    auto script = parse(u"Show A\nHide A"_qs);
    ASSERT_TRUE(script);
    // Called for its numbering alone: the lines go from their source numbers 1 and 2 to 7 and 8,
    // and the returned text is dropped.
    script->Decode(7);
    EXPECT_EQ(script->GetItem(0)->LineIndex, 7);
    EXPECT_EQ(script->GetItem(1)->LineIndex, 8);
}

TEST(MacroLines, StoredFormReadsBackAndAnEmptyTextIsNoScript)
{
    InstallMacroEngine();
    // A literal "&#" is no reference to undo.
    auto script = parse(u"If $a > 1\nLog \"h\u00e9 \u1ea1 &#65#\"\nEndIf"_qs);
    ASSERT_TRUE(script);
    TByteWriter w;
    script->Write(w, 7);
    const QByteArray bytes = w.take();
    TByteReader r(bytes);
    // The number given to Write comes out as the first byte. ReadMacroList expects that byte to be
    // taken already, so the caller reads it first.
    EXPECT_EQ(r.u8(), 7);
    Result<std::unique_ptr<TMacroList>> back = ReadMacroList(r);
    ASSERT_TRUE(back.ok());
    ASSERT_TRUE(back.value());
    EXPECT_EQ(back.value()->Decode(), script->Decode(0));
    // Read lines name their source lines in the log before any view numbers them.
    TByteReader fresh(bytes);
    EXPECT_EQ(fresh.u8(), 7);
    // The bytes are read a second time because decoding can renumber lines, and this check wants
    // them as the reader left them.
    Result<std::unique_ptr<TMacroList>> read = ReadMacroList(fresh);
    ASSERT_TRUE(read.ok());
    auto* lines = dynamic_cast<TMacroScript*>(read.value().get());
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->GetItem(1)->LineIndex, 2);

    // The length is passed because the literal holds zero bytes; built from the bare pointer, the
    // array would end at the first of them.
    const QByteArray empty("\x01\x00\x00", 3);
    TByteReader e(empty);
    Result<std::unique_ptr<TMacroList>> none = ReadMacroList(e);
    ASSERT_TRUE(none.ok());
    // Success with no script is a valid outcome, so a caller has to test the value as well as
    // ok().
    EXPECT_EQ(none.value(), nullptr);
}

// An imported scene's OnInit runs before the scene's own, line for line: its last line ending in
// ";" (a comment here) does not take the first line of the scene's into it.
TEST(MacroLines, AnImportedInitScriptKeepsItsLastLineApart)
{
    InstallMacroEngine();
    QTemporaryDir dir;
    TDGScene other(TCanvasQuality::HighQuality);
    // The parser drops one of the two final semicolons, so the comment is kept as ` // three;`.
    // Joined as plain text, that last `;` would pull in the next line.
    other.ScriptHost().SetScript(sevInit, ParseMacroText(u"$a := 1\r\n$c := 3 // three;;"_qs));
    ASSERT_TRUE(other.SaveToFile(dir.filePath(u"Other.gmf"_qs)));
    TDGScene main(TCanvasQuality::HighQuality);
    main.ScriptHost().SetScript(sevInit, ParseMacroText(u"$b := 2"_qs));
    main.SetSceneToImport(u"Other"_qs);
    // The import is named without folder or extension, and `Other.gmf` lies next to `Main.gmf` in
    // the temporary folder.
    ASSERT_TRUE(main.SaveToFile(dir.filePath(u"Main.gmf"_qs)));

    TDGScene back(TCanvasQuality::HighQuality);
    ASSERT_TRUE(back.LoadFromFile(dir.filePath(u"Main.gmf"_qs)));
    const auto* init = dynamic_cast<const TMacroScript*>(back.ScriptHost().Script(sevInit));
    ASSERT_TRUE(init);
    ASSERT_EQ(init->Count(), 3);
    EXPECT_TRUE(init->GetItem(1)->Comment.endsWith(u"three;"));
    EXPECT_EQ(init->GetItem(2)->Name, u"$b");
    // The scene's own line was the first of its script; after the two imported lines it is
    // numbered 3, so the count runs on across the merged script.
    EXPECT_EQ(init->GetItem(2)->LineIndex, 3);
}

TEST(MacroLines, ACopyKeepsTheLinesButNotTheFormulas)
{
    TDGScene scene(TCanvasQuality::HighPerformance);
    auto script = parse(u"$a := 1 + 2 // c"_qs);
    ASSERT_TRUE(script);
    script->Prepare(&scene, nullptr);
    ASSERT_TRUE(script->GetItem(0)->Formula1);
    std::unique_ptr<TMacroList> copy = script->Clone();
    auto* lines = dynamic_cast<TMacroScript*>(copy.get());
    ASSERT_TRUE(lines);
    // The copy comes back unbound: text and comment are there, but Prepare has to be called on it
    // before it has formulas of its own.
    EXPECT_EQ(lines->GetItem(0)->Formula1, nullptr);
    EXPECT_EQ(lines->GetItem(0)->Comment, u" // c");
    EXPECT_EQ(lines->Decode(0), script->Decode(0));

    // A copy's lines name the same source lines in the log as the lines it copies.
    auto spaced = parse(u"Show A\n\nHide A"_qs);
    ASSERT_TRUE(spaced);
    std::unique_ptr<TMacroList> spacedCopy = spaced->Clone();
    auto* copied = dynamic_cast<TMacroScript*>(spacedCopy.get());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->GetItem(0)->LineIndex, 1);
    EXPECT_EQ(copied->GetItem(1)->LineIndex, 3);
}

TEST(MacroLines, BindingResolvesOperandsAndStaysTheSameWhenRepeated)
{
    TDGScene scene(TCanvasQuality::HighPerformance);
    auto ball = std::make_unique<TDGObjBase>();
    ball->SetObjName(u"Ball"_qs);
    // Taken before the move, after which `ball` is empty. The scene holds the object from then on
    // and this pointer only serves comparisons.
    TDGObjBase* raw = ball.get();
    scene.AddObject(std::move(ball));
    auto script = parse(u"Ball.xpos := 1\n$v.DY := 2\nTable.$Word := 3\nthis.Visible := 0\nCurrent := 0\n$w := 1\n"
                        u"@Value1 := 2\nNoSuch.Height := 1"_qs);
    ASSERT_TRUE(script);
    // The second round binds lines that are already bound. Binding cuts `$v.DY` down to the name
    // `$v` and `Table.$Word` to the field `Word`, and repeating it must not lose the property or
    // field found the first time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        script->Prepare(&scene, raw);
        const TMacroItem* l = script->GetItem(0);
        EXPECT_EQ(l->Obj0.get(), raw);
        EXPECT_EQ(l->Fnc0, 5);
        l = script->GetItem(1);
        EXPECT_EQ(l->objStyle0, osVariable);
        EXPECT_EQ(l->Name, u"$v");
        EXPECT_EQ(l->Fnc0, 20);
        l = script->GetItem(2);
        EXPECT_EQ(l->Fnc0, FncODFField);
        EXPECT_EQ(l->Fieldname, u"Word");
        l = script->GetItem(3);
        EXPECT_EQ(l->objStyle0, osThis);
        EXPECT_EQ(l->Fnc0, 9);
        EXPECT_EQ(script->GetItem(4)->objStyle0, osCurrent);
        EXPECT_EQ(script->GetItem(5)->Fnc0, FncVariable);
        EXPECT_EQ(script->GetItem(6)->Fnc0, 78);
        // An unknown object name leaves a null object and does not make Prepare fail.
        EXPECT_EQ(script->GetItem(7)->Obj0.get(), nullptr);
    }
    // Name now holds only `$v`, yet the line must still be written with its property.
    EXPECT_EQ(script->GetItem(1)->DecodeLine(), u"$v.DY := 2");
}

TEST(MacroLines, ALogLineIsInertUnlessTheSceneDebugsAndKeepsItsText)
{
    TDGScene scene(TCanvasQuality::HighPerformance);
    auto script = parse(u"Log \"x\", 2 // note"_qs);
    ASSERT_TRUE(script);
    script->Prepare(&scene, nullptr);
    // Without debugging, Prepare replaces the command by mcNone, so decoding and cloning cannot
    // rely on Command alone to recognise a log line.
    EXPECT_EQ(script->GetItem(0)->Command, mcNone);
    // Saving a scene that played without debugging keeps its log lines.
    EXPECT_EQ(script->Decode(0), u"Log \"x\", 2 // note");
    EXPECT_EQ(script->Clone()->Decode(), u"Log \"x\", 2 // note");

    scene.SetDebugging(true);
    script->Prepare(&scene, nullptr);
    // Binding again with debugging on brings the command back, so the change to mcNone is not
    // final.
    EXPECT_EQ(script->GetItem(0)->Command, mcLog);
}

TEST(ScriptValues, TypeWordsAndDecimalTexts)
{
    EXPECT_EQ(VarTypeOfName(u"Object"), vtObject);
    EXPECT_EQ(VarTypeOfName(u"string"), vtText);
    EXPECT_EQ(VarTypeOfName(u"NUMBER"), vtNumber);
    EXPECT_EQ(VarTypeOfName(u"Integer"), vtNone);
    EXPECT_EQ(VarTypeOfResult(vtLogical), vtNumber);
    EXPECT_EQ(VarTypeOfResult(vtText), vtText);
    struct Case {
        double value;
        QString separator, text;
    };
    // The separator replaces the decimal point, and an empty one gives a comma. A third comes out
    // with 15 digits, a million without grouping or exponent, and 1e20 in exponent form.
    const Case cases[] = {
        { 2.5, u";"_qs, u"2;5"_qs },
        { 1e6, u"."_qs, u"1000000"_qs },
        { -0.25, {}, u"-0,25"_qs },
        { 1.0 / 3, u"."_qs, u"0.333333333333333"_qs },
        { 1e20, u","_qs, u"1E+20"_qs },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDecimalText(c.value, c.separator), c.text) << c.value;
}
