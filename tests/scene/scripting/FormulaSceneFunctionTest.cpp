// The built-in functions that reach the scene: objects, geometry, the host, variables by name,
// files by path and data tables.
#include "FormulaTestSupport.h"

#include "scene/model/DataTable.h"
#include "scene/model/ObjectKinds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace formulatest;

// Runs formulas against the fixture's scene, which holds Ball and Box, and checks both the answer
// and what the call left behind in the scene, the variable lists, the disk or a table. Calls
// within a test run in order and build on each other: a variable set by one row is read by the
// next, and table rows shift as others are added or removed. Handlers, paths and lists are given
// to the scene before the formulas that need them.
TEST_F(FormulaScene, ObjectsOfTheScene)
{
    // Names are matched without regard to case. A name that is not found still gives the object
    // kind, with a null object that compares equal to 0.
    TResult r = Eval(u"GETOBJECT(\"ball\")"_qs);
    EXPECT_EQ(r.Kind, vtObject);
    EXPECT_EQ(r.Obj, Ball);
    r = Eval(u"GETOBJECT(\"nothere\")"_qs);
    EXPECT_EQ(r.Kind, vtObject);
    EXPECT_EQ(r.Obj, nullptr);
    EXPECT_EQ(Eval(u"GETOBJECT(\"nothere\")=0"_qs).Value, 1);
    // No property follows a call: the "." after ")" is skipped and XPos joins with no operator.
    EXPECT_EQ(Eval(u"GETOBJECT(\"Box\").XPos"_qs).Obj, Box);

    // Both 0 and an empty text stand for the scene itself, while a name that is not found counts
    // 0.
    EXPECT_EQ(Eval(u"GETOBJCOUNT(0)"_qs).Value, 2);
    EXPECT_EQ(Eval(u"GETOBJCOUNT(\"\")"_qs).Value, 2);
    EXPECT_EQ(Eval(u"GETOBJCOUNT(\"nothere\")"_qs).Value, 0);
    EXPECT_EQ(Eval(u"GETOBJCOUNT(Ball)"_qs).Value, 0); // no list of its own
    // Objects are numbered from 1 in the scene's order; a number past the last gives a null
    // object, still of the object kind.
    EXPECT_EQ(Eval(u"GETOBJECTOF(0,1)"_qs).Obj, Ball);
    EXPECT_EQ(Eval(u"GETOBJECTOF(\"\",2)"_qs).Obj, Box);
    r = Eval(u"GETOBJECTOF(0,3)"_qs);
    EXPECT_EQ(r.Kind, vtObject);
    EXPECT_EQ(r.Obj, nullptr);

    // While the scene is being designed no object is made, so the mode is switched off again
    // before the call that should succeed.
    Scene.SetDesigning(true);
    EXPECT_EQ(Eval(u"NEWOBJECTFROM(Ball)"_qs).Obj, nullptr);
    Scene.SetDesigning(false);
    RegisterObjectKind(PlainObjectKind<TDGObjBase>(Ball->Style(), false));
    r = Eval(u"NEWOBJECTFROM(Ball)"_qs);
    // The test stops on null here, since a null would pass the next check as "not Ball".
    ASSERT_TRUE(r.Obj);
    EXPECT_NE(r.Obj, Ball);
    // The new object also becomes the scene's current one.
    EXPECT_EQ(Scene.CurrentObj().get(), r.Obj);

    // For SETANIMATEVALUE, -1 means the first argument is no object and 0 that the object has no
    // such animation. GETANIMATEVALUE answers -1 for the missing animation.
    EXPECT_EQ(Eval(u"SETANIMATEVALUE(7,\"a\",\"Duration\",1)"_qs).Value, -1);
    EXPECT_EQ(Eval(u"SETANIMATEVALUE(Ball,\"none\",\"Duration\",1)"_qs).Value, 0);
    EXPECT_EQ(Eval(u"GETANIMATEVALUE(Ball,\"none\",\"Duration\")"_qs).Value, -1);
}

TEST_F(FormulaScene, GeometryAndHost)
{
    // A rectangle holds its left and top edges but not its right one: 0,0 is inside, and a point
    // at x = 10 is outside a right edge of 10. Angles start from the vertical, so a line running
    // right is at 90. For the missing image entry 99, ADDCURSOR gives -1 but REPLACECURSOR gives
    // back its cursor number, 4.
    struct Case {
        const char16_t* Text;
        double Value;
        std::uint8_t Kind;
    } const cases[] = {
        { u"PTINRECT(10,10,0,0,10,20)", 0, vtLogical },
        { u"PTINRECT(0,0,0,0,10,20)", 1, vtLogical },
        { u"PTINRECT(0,0)", 0, vtLogical },
        { u"LINELENGTH(0,0,3,4)", 5, vtNumber },
        { u"ANGLEOFLINE(0,0,10,0)", 90, vtNumber },
        { u"CURSORCOUNT()", 2, vtNumber },
        { u"CURSORVISIBLE()", 1, vtNumber },
        { u"ADDCURSOR(1,2)", -1, vtNumber },
        { u"ADDCURSOR(99,1,1,0,0)", -1, vtNumber }, // no such image entry
        { u"REPLACECURSOR(4,99,1,1,0,0)", 4, vtNumber },
        { u"QUERYVALUE(\"speed\")", 0, vtNumber },
        { u"ITEMS(Ball,1)=\"\"", 1, vtLogical },
        { u"ITEMICON(Ball,1)", 0, vtNumber },
        { u"DIBTEXTWIDTH()", 0, vtNumber },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Text).toStdString());
        const TResult r = Eval(QString::fromUtf16(c.Text));
        EXPECT_EQ(r.Kind, c.Kind);
        EXPECT_DOUBLE_EQ(r.Value, c.Value);
    }
    // The point comes back as two lines of text. At 90 it lies to the right, so X reaches the edge
    // at 10 and Y stays 5.
    EXPECT_EQ(Eval(u"ENDLINEPOINTOFANGLE(90,5,5,0,0,10,10)"_qs).Text, u"X=10\r\nY=5");

    // The handlers are set only after the table above, whose QUERYVALUE row expects the 0 given
    // when nobody answers.
    Scene.Events().OnQueryValue = [](TDGScene*, const QString& id, float& v) { v = id == u"speed" ? 3 : 0; };
    Scene.Events().OnQueryString = [](TDGScene*, const QString& id, QString& v) { v = id + u"!"_qs; };
    Scene.Events().OnRequireBuffer = [](TDGScene*, std::int32_t id, std::int32_t data, QByteArray& buffer) {
        buffer = QByteArray::number(id + data);
        // The handler's result decides, not the bytes: for id 0 it fills the buffer with "3" but
        // returns false, and the formula gives 0.
        return id > 0;
    };
    EXPECT_EQ(Eval(u"QUERYVALUE(\"speed\")"_qs).Value, 3);
    EXPECT_EQ(Eval(u"QUERYSTRING(\"who\")"_qs).Text, u"who!");
    // The formula gives a number under which the scene keeps the bytes, here the text of 2 + 3.
    const double handle = Eval(u"REQUIREBUFFER(2,3)"_qs).Value;
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(Scene.ObjManagement().GetData(int(handle)));
    EXPECT_EQ(Scene.ObjManagement().GetData(int(handle))->Buffer(), "5");
    EXPECT_EQ(Eval(u"REQUIREBUFFER(0,3)"_qs).Value, 0);
}

TEST_F(FormulaScene, VariablesByName)
{
    Scene.ScriptHost().GlobalVars().AddVar(u"$n"_qs, vtNumber, 4);
    Scene.ScriptHost().GlobalVars().AddVar(u"$t"_qs, vtText, 0, u"old"_qs);
    // The list is local and the scene is handed its address, so it must be taken back before the
    // test returns.
    TVariableList app;
    app.AddVar(u"$a"_qs, vtNumber, 9);
    app.AddVar(u"$s"_qs, vtText, 0, u"hello"_qs);

    // GETAPPVARSTR gives back the name it was asked for when it finds no text variable, even with
    // no list set.
    EXPECT_EQ(Eval(u"GETAPPVARSTR(\"nosuchvar\")"_qs).Text, u"nosuchvar"); // no list at all
    Scene.ScriptHost().SetAppVars(&app);
    // The order of the rows matters, as SETAPPVAR changes the list for those after it. Setting 5
    // gives 1 + 5 = 6; setting "x" on the number variable also answers 1 but leaves the 5, so the
    // sum is 6 again. An unknown name answers 0. Names work with or without the "$".
    struct Case {
        const char16_t* Text;
        double Value;
        const char16_t* Result;
    } const cases[] = {
        { u"APPVAREXISTS(\"a\")", 1, u"" },
        { u"APPVAREXISTS(\"$s\")", 1, u"" },
        { u"APPVAREXISTS(\"n\")", 0, u"" },
        { u"GLOBALVAREXISTS(\"n\")", 1, u"" },
        { u"GLOBALVAREXISTS(5)", 0, u"" },
        { u"GETAPPVARINT(\"a\")", 9, u"" },
        { u"GETAPPVARINT(\"s\")", 0, u"" },
        { u"GETAPPVARINT(\"nosuchvar\")", 0, u"" },
        { u"GETAPPVARSTR(\"s\")", 0, u"hello" },
        { u"GETAPPVARSTR(\"a\")", 0, u"a" },
        { u"GETAPPVARSTR(\"nosuchvar\")", 0, u"nosuchvar" },
        { u"GETGLOBALVARINT(\"n\")", 4, u"" },
        { u"SETAPPVAR(\"a\",5)+GETAPPVARINT(\"a\")", 6, u"" },
        { u"SETAPPVAR(\"a\",\"x\")+GETAPPVARINT(\"a\")", 6, u"" },
        { u"SETAPPVAR(\"nosuchvar\",1)", 0, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Text).toStdString());
        const TResult r = Eval(QString::fromUtf16(c.Text));
        EXPECT_EQ(r.Value, c.Value);
        EXPECT_EQ(r.Text, QString::fromUtf16(c.Result));
    }
    // An object turns a number variable into an object variable; a text variable takes none.
    EXPECT_EQ(Eval(u"SETGLOBALVAR(\"n\",GETOBJECT(\"Ball\"))"_qs).Value, 1);
    EXPECT_EQ(Scene.ScriptHost().GlobalVars().GetVar(u"n"_qs)->VarType, vtObject);
    TResult r = Eval(u"GETGLOBALVARINT(\"n\")"_qs);
    // Despite its name the function now gives the object, as the variable's kind has changed.
    EXPECT_EQ(r.Kind, vtObject);
    EXPECT_EQ(r.Obj, Ball);
    // The answer is 1 even though the text variable keeps its kind and its text, so 1 means that
    // the variable was found.
    EXPECT_EQ(Eval(u"SETGLOBALVAR(\"t\",GETOBJECT(\"Ball\"))"_qs).Value, 1);
    EXPECT_EQ(Scene.ScriptHost().GlobalVars().GetVar(u"t"_qs)->VarType, vtText);
    EXPECT_EQ(Scene.ScriptHost().GlobalVars().GetVar(u"t"_qs)->StValue, u"old");
    Scene.ScriptHost().SetAppVars(nullptr);
}

TEST_F(FormulaScene, FilesByPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir(u"scene"_qs);
    const QString inside = dir.path() + u"/scene/old.txt"_qs;
    const QString outside = dir.path() + u"/keep.txt"_qs;
    // Each file is closed as its QFile goes out of scope, before a formula tries to delete it.
    for (const QString& f : { inside, outside }) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Scene.SetHostScenePath(dir.path() + u"/scene/"_qs);

    // A missing argument or one that is no text gives -1, apart from the 0 for a file that is not
    // there.
    EXPECT_EQ(Eval(u"FILEEXISTS()"_qs).Value, -1);
    EXPECT_EQ(Eval(u"FILEEXISTS(1)"_qs).Value, -1);
    QString backslashed = outside;
    backslashed.replace(u'/', u'\\');
    EXPECT_EQ(Eval(u"FILEEXISTS(\""_qs + backslashed + u"\")"_qs).Value, 1);
    EXPECT_EQ(Eval(u"FILEEXISTS(\""_qs + outside + u"x\")"_qs).Value, 0);

    // A file outside the scene's and the user's folders stays.
    EXPECT_EQ(Eval(u"FILEDELETE(\""_qs + outside + u"\")"_qs).Value, 0);
    // The disk is checked as well, since an answer of 0 alone would not show that the file is
    // still there.
    EXPECT_TRUE(QFile::exists(outside));
    // This path begins with the scene's folder but leads out of it through "..", so comparing the
    // beginning of the text would not be enough.
    EXPECT_EQ(Eval(u"FILEDELETE(\""_qs + dir.path() + u"/scene/../keep.txt\")"_qs).Value, 0);
    EXPECT_TRUE(QFile::exists(outside));
    QString insideBackslashed = inside;
    insideBackslashed.replace(u'/', u'\\');
    EXPECT_EQ(Eval(u"FILEDELETE(\""_qs + insideBackslashed + u"\")"_qs).Value, 1);
    EXPECT_FALSE(QFile::exists(inside));
    EXPECT_EQ(Eval(u"FILEDELETE(\""_qs + inside + u"\")"_qs).Value, 0);
}

TEST_F(FormulaScene, DataTables)
{
    auto owned = std::make_unique<TDGObjDataTable>();
    // The scene takes ownership below; this plain pointer is kept to read the table directly
    // afterwards.
    TDGObjDataTable* table = owned.get();
    table->SetObjName(u"Words"_qs);
    // The first line describes the columns: 1 is Score, holding numbers, and 2 is Word, holding
    // texts. Two rows follow, 12.5 with "cat" and then "x" with no score.
    table->SetTable(u"\\1=0:Score\\2=1:Word\r\n\\1=12.5\\2=cat\r\n\\2=x\r\n"_qs);
    Scene.AddObject(std::move(owned));

    TResult r = Eval(u"GETTABLEDATA(Words,\"word\",1)"_qs);
    EXPECT_EQ(r.Kind, vtText);
    EXPECT_EQ(r.Text, u"cat");
    r = Eval(u"GETTABLEDATA(Words,1,1)"_qs);
    EXPECT_EQ(r.Kind, vtNumber);
    EXPECT_EQ(r.Value, 12.5);
    // A row past the end gives no kind, while an object that is no table, or a row given as text,
    // gives the number kind.
    EXPECT_EQ(Eval(u"GETTABLEDATA(Words,1,9)"_qs).Kind, vtNone);
    EXPECT_EQ(Eval(u"GETTABLEDATA(Ball,1,1)"_qs).Kind, vtNumber);
    EXPECT_EQ(Eval(u"GETTABLEDATA(Words,1,\"1\")"_qs).Kind, vtNumber);
    // Row and column numbers far outside any table find nothing.
    EXPECT_EQ(Eval(u"GETTABLEDATA(Words,1,-99999999999)"_qs).Kind, vtNone);
    EXPECT_EQ(Eval(u"INDEXOF(Words,-99999999999,12.5)"_qs).Value, 0);
    EXPECT_EQ(Eval(u"INDEXOF(Words,0,12.5)"_qs).Value, 0);

    EXPECT_EQ(Eval(u"SETTABLEDATA(Words,\"Word\",1,\"dog\")"_qs).Value, 1);
    EXPECT_EQ(Eval(u"GETTABLEDATA(Words,2,1)"_qs).Text, u"dog");
    EXPECT_EQ(Eval(u"SETTABLEDATA(Words,1,9,1)"_qs).Value, 0);
    // The table had two rows, so the new one is 3, and the next lines write and find a score
    // there.
    EXPECT_EQ(Eval(u"TABLEDATANEWROW(Words)"_qs).Value, 3);
    EXPECT_EQ(Eval(u"SETTABLEDATA(Words,1,3,2)"_qs).Value, 1);
    EXPECT_EQ(Eval(u"INDEXOF(Words,1,2)"_qs).Value, 3);
    // In a number column a text is compared by its value, so "2.00" finds 2; in a text column case
    // is ignored.
    EXPECT_EQ(Eval(u"INDEXOF(Words,1,\"2.00\")"_qs).Value, 3);
    EXPECT_EQ(Eval(u"INDEXOF(Words,\"word\",\"DOG\")"_qs).Value, 1);
    EXPECT_EQ(Eval(u"TABLEDATAINSERTROW(Words,1)"_qs).Value, 1);
    // The row put in at 1 pushes "dog" from row 1 to row 2.
    EXPECT_EQ(Eval(u"INDEXOF(Words,\"word\",\"dog\")"_qs).Value, 2);
    EXPECT_EQ(Eval(u"TABLEDATAINSERTROW(Words,99)"_qs).Value, 0);
    // Two rows at first, one appended and one inserted; the failed insert at 99 added none.
    EXPECT_EQ(table->RowCount(), 4);
    EXPECT_EQ(Eval(u"TABLEDATADELETEROW(Words,1)"_qs).Value, 1);
    EXPECT_EQ(Eval(u"TABLEDATADELETEROW(Words,99)"_qs).Value, 0);
    // Clearing answers 0 even when it works, so the row count has to show it.
    EXPECT_EQ(Eval(u"TABLEDATACLEAR(Words)"_qs).Value, 0);
    EXPECT_EQ(table->RowCount(), 0);
    // Table-file functions need an open table object.
    EXPECT_EQ(Eval(u"SEEK(Words,\"x\")+FIND(Ball,\"1\")+GETMEMOSIZE(Words,\"Pic\")"_qs).Value, 0);
}
