#include "PropertyTableTestSupport.h"
#include "foundation/ByteStream.h"
#include "scene/model/AniModel.h"
#include "scene/model/ObjBase.h"
#include "scene/model/Scene.h"

#include <gtest/gtest.h>

namespace {

QByteArray recordOf(const TDGObjBase& obj)
{
    TByteWriter w;
    obj.Write(w);
    return w.take();
}

// Reads a record the way the scene reader does: image ID and kind first, then the body.
std::unique_ptr<TDGObjBase> readBack(const QByteArray& record, Result<bool>* result = nullptr)
{
    TByteReader r(record);
    const std::int16_t id = r.i16();
    const std::uint8_t style = r.u8();
    auto obj = std::make_unique<TDGObjBase>();
    Result<bool> read = obj->Read(nullptr, nullptr, r, SceneVersion9);
    obj->SetDibID(id);
    obj->SetStyle(style);
    if (result)
        *result = read;
    return obj;
}

} // namespace

TEST(ObjBase, FreshObjectWritesTheBaseKeysInOrder)
{
    const TDGObjBase obj;
    const QString expected = QStringLiteral(
        "Name:Noname\rText:\rParent:\rX:0.00\rY:0.00\rOX:0\rOY:0\rWidth:0\rHeight:0\rFlipX:1\rFlipY:1\r"
        "Opacity:100\rVisible:1\rLevel:0\rCollided:0\rNegCollide:1\rCollideObj:\rActive:1\rFloated:0\r"
        "Sensitive:0\rLocked:0\rContainer:0\rTag:0\rTagFloat:0.00\rHotCursor:1\rIgnoreClick:1\r"
        "HotColor:$00FFFFFF\rShowHottrack:1\rDragRgn:0.00,0.00,0.00,0.00\rAutoFront:0\rOwnTransform:0\r"
        "AutoDragDrop:0\rFloatID:0\r");
    EXPECT_EQ(obj.GetAttributesText(), expected);
}

TEST(ObjBase, RecordRoundTripKeepsEveryKeyAndWideCharacters)
{
    TDGObjBase obj;
    obj.SetAttributesText(QStringLiteral(
        "Name:B\u00f3ng \u0111\u1ecf\rText:a:b\rParent:Tree\rX:12.5\rY:-3\rOX:2\rOY:3\rWidth:40\rHeight:30\r"
        "FlipX:-1\rFlipY:-1\rOpacity:55\rVisible:0\rLevel:4\rCollided:1\rNegCollide:0\rCollideObj:Wall\r"
        "Active:0\rFloated:1\rSensitive:1\rLocked:1\rContainer:1\rTag:-7\rTagFloat:2.25\rHotCursor:3\r"
        "IgnoreClick:0\rHotColor:$00102030\rShowHottrack:0\rDragRgn:1.00,2.00,300.00,400.00\rAutoFront:1\r"
        "OwnTransform:1\rAutoDragDrop:1\rFloatID:9\rAnimation:A;XPos;1;0.00;100.00;0;10;0;0;0;0;\r"));
    obj.SetDibID(3);
    obj.SetStyle(1);
    const QString text = obj.GetAttributesText();
    Result<bool> result = true;
    const auto back = readBack(recordOf(obj), &result);
    ASSERT_TRUE(result.ok()) << result.error().Text.toStdString();
    EXPECT_EQ(back->GetAttributesText(), text);
    EXPECT_EQ(back->ObjName(), u"B\u00f3ng \u0111\u1ecf");
    EXPECT_EQ(back->Info(), u"a:b");
    EXPECT_EQ(back->DibID(), 3);
    EXPECT_EQ(back->Style(), 1);
    EXPECT_FALSE(back->DesignVisible());
    EXPECT_EQ(back->GetAnimationsCount(), 1);
    EXPECT_EQ(back->LocalRect(), QRectF(12.5, -3, 40, 30));
}

TEST(ObjBase, TextLinesStoreTheirValuesAsTheyStand)
{
    TDGObjBase obj;
    obj.SetAttributesText(QStringLiteral("Visible:0\rtext:lower\rno colon\r\r"));
    EXPECT_FALSE(obj.Visible());
    EXPECT_EQ(obj.Info(), QString());
    obj.SetAttributesText(QStringLiteral("Visible:\nFlipX:-5\r\nOpacity:x\rHotCursor:?\rLevel:nine"));
    EXPECT_TRUE(obj.Visible());
    EXPECT_EQ(obj.FlipX(), -5);
    EXPECT_EQ(obj.Transparent(), 100);
    EXPECT_EQ(obj.HotCursor(), 0);
}

TEST(ObjBase, DamagedRecordsFailWithoutReadingPastTheData)
{
    TDGObjBase obj;
    obj.SetMacro(evOnClick, ParseMacroText(QStringLiteral("Log \"clicked\"")));
    const QByteArray good = recordOf(obj);
    // Every cut through the record is a clean failure.
    for (int cut = 3; cut < good.size(); ++cut) {
        SCOPED_TRACE(cut);
        Result<bool> result = true;
        readBack(good.left(cut), &result);
        EXPECT_FALSE(result.ok());
    }
    // A script count that says more than the record holds.
    QByteArray more = good;
    more[3] = char(9);
    Result<bool> result = true;
    readBack(more, &result);
    EXPECT_FALSE(result.ok());
    // A text without its zero byte ends after its bytes.
    TByteWriter w;
    w.i16(-1);
    w.u8(0);
    w.u16(0);
    w.u16(6);
    w.bytes("Tag:12", 6);
    const auto back = readBack(w.take(), &result);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(back->Tag(), 12);
}

TEST(ObjBase, ScriptsOfKindsNobodyTakesAreReadAndDropped)
{
    TByteWriter w;
    w.i16(-1);
    w.u8(0);
    w.u16(3);
    const auto script = [&w](int kind, const char* text) {
        w.u8(std::uint8_t(kind));
        WriteCountedText(w, QString::fromLatin1(text));
    };
    script(15, "dropped");
    script(evOnClick, "first");
    script(evOnClick, "second");
    w.u16(9);
    w.bytes("Tag:5\r", 6);
    w.zeros(3);
    Result<bool> result = true;
    const auto obj = readBack(w.take(), &result);
    ASSERT_TRUE(result.ok());
    ASSERT_TRUE(obj->Macro(evOnClick));
    EXPECT_EQ(obj->Macro(evOnClick)->Decode(), u"second");
    EXPECT_EQ(obj->GetAssignedMacroCount(), 1);
    EXPECT_EQ(obj->Tag(), 5);
}

TEST(ObjBase, ScriptsAreWrittenInRecordOrder)
{
    TDGObjBase obj;
    obj.SetMacro(evOnTransform, ParseMacroText(QStringLiteral("t")));
    obj.SetMacro(evOnClick, ParseMacroText(QStringLiteral("c")));
    obj.SetMacro(evOnProc, ParseMacroText(QStringLiteral("p \u4e2d")));
    const QByteArray record = recordOf(obj);
    TByteReader r(record);
    r.skip(3);
    ASSERT_EQ(r.u16(), 3);
    std::vector<int> kinds;
    for (int i = 0; i < 3; ++i) {
        kinds.push_back(r.u8());
        ASSERT_TRUE(ReadCountedText(r).ok());
    }
    EXPECT_EQ(kinds, (std::vector<int> { evOnProc, evOnClick, evOnTransform }));
    const auto back = readBack(recordOf(obj));
    EXPECT_EQ(back->Macro(evOnProc)->Decode(), u"p \u4e2d");
}

TEST(ObjBase, ObjectValuesKeepTheirTypeOnlyWithTheirOwnNumber)
{
    TDGObjBase obj;
    TDGObjBase other;
    double n = 0;
    QString t;
    TDGObjBase* o = nullptr;

    obj.SetValue(82, 3, QString(), &other);
    EXPECT_EQ(obj.GetValue(82, n, t, o), vtObject);
    EXPECT_EQ(o, &other);
    obj.SetValue(82, 3, QString(), nullptr);
    EXPECT_EQ(obj.GetValue(82, n, t, o), vtNumber);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(o, &other); // a tag without an object leaves the slot alone

    obj.SetValue(157, ObjectNumber(&other), QString(), &other);
    EXPECT_EQ(obj.GetValue(157, n, t, o), vtObject);
    EXPECT_EQ(o, &other);
    obj.SetValue(157, 3, QString(), &other);
    EXPECT_EQ(obj.GetValue(157, n, t, o), vtNumber);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(o, &other); // a store hands back what it holds, its number aside
    obj.SetValue(158, 3, QString(), nullptr);
    EXPECT_EQ(obj.GetValue(158, n, t, o), vtNumber);
    EXPECT_EQ(o, nullptr); // and writes the slot when it holds none

    // A freed object is no longer held.
    {
        TDGObjBase gone;
        obj.SetValue(157, ObjectNumber(&gone), QString(), &gone);
    }
    EXPECT_EQ(obj.GetValue(157, n, t, o), vtNumber);
    EXPECT_EQ(o, nullptr);
}

TEST(ObjBase, PropertyCodesClampAndCouple)
{
    TDGObjBase obj;
    double n = 0;
    QString t;
    TDGObjBase* o = nullptr;
    struct Case {
        const char* name;
        int code;
        double value;
        int read;
        double expected;
    } const cases[] = {
        { "opacity below 0", 14, -3, 14, 0 },
        { "opacity above 100", 14, 250, 14, 100 },
        { "opacity wrapping to a negative int16", 14, 40000, 14, 0 },
        { "origin of width 0", 10, 5, 10, -1 },
        { "flip 0", 12, 0, 12, -1 },
        { "flip 7", 12, 7, 12, 1 },
        { "level halves to even", 2, 2.5, 2, 2 },
        { "width below 0", 7, -4, 7, 0 },
        { "write-only enable click", 116, 1, 116, 0 },
        { "read-only style", 200, 9, 200, 0 },
        { "unknown code", 9999, 1, 9999, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        obj.SetValue(c.code, c.value, QString(), nullptr);
        EXPECT_EQ(obj.GetValue(c.read, n, t, o), vtNumber);
        EXPECT_EQ(n, c.expected);
    }
    EXPECT_FALSE(obj.IgnoreClick()); // enabling the click event takes clicks

    TDGObjBase container;
    container.SetValue(132, 1, QString(), nullptr);
    container.SetValue(15, 1, QString(), nullptr);
    EXPECT_TRUE(container.FloatWhenClick());
    EXPECT_FALSE(container.Container());
    container.SetValue(132, 1, QString(), nullptr);
    EXPECT_TRUE(container.Container());
    EXPECT_FALSE(container.FloatWhenClick());

    obj.SetValue(135, 0, u"Ball"_qs, nullptr);
    EXPECT_EQ(obj.GetValue(135, n, t, o), vtText);
    EXPECT_EQ(t, u"Ball");
    obj.SetValue(5, 12.5, QString(), nullptr);
    EXPECT_EQ(obj.XPos(), 12.5f);
}

TEST(ObjBase, PropertyListFollowsItsOrder)
{
    TDGObjBase obj;
    TPropList list;
    obj.GetPropsToList(list);
    ASSERT_EQ(list.size(), 57u);
    EXPECT_EQ(list.front().Code, 200);
    EXPECT_EQ(list.front().Name, u"Style");
    EXPECT_EQ(list.back().Code, 431);
}

TEST(ObjBase, CopiesAreVisibleAndCarryNoRunState)
{
    TDGObjBase ball;
    ball.SetObjName(u"Ball"_qs);
    ball.SetAttributesText(QStringLiteral("Visible:0\rTag:4\rX:5\rAnimation:A;XPos;0;0.00;9.00;0;10;0;0;0;0;\r"));
    ball.SetValue(438, 0, u"text tag"_qs, nullptr);
    ball.SetValue(157, 2, QString(), nullptr);
    ball.SetMacro(evOnClick, ParseMacroText(u"x"_qs));
    TDGObjBase copy;
    copy.CopyFrom(ball);
    EXPECT_EQ(copy.ObjName(), u"Ball_copy");
    EXPECT_TRUE(copy.Visible());
    EXPECT_EQ(copy.Tag(), 4);
    EXPECT_EQ(copy.XPos(), 5);
    EXPECT_EQ(copy.Store1(), 0);
    double n = 0;
    QString t;
    TDGObjBase* o = nullptr;
    copy.GetValue(438, n, t, o);
    EXPECT_EQ(t, QString());
    ASSERT_TRUE(copy.Macro(evOnClick));
    EXPECT_NE(copy.Macro(evOnClick), ball.Macro(evOnClick));
    EXPECT_EQ(copy.GetAnimationsCount(), 1);
    EXPECT_EQ(copy.GetAnimations(0)->GetDataString(), ball.GetAnimations(0)->GetDataString());
    EXPECT_NE(copy.ObjectId(), ball.ObjectId());
}

TEST(ObjBase, CodeTextAndRecordAgreeForEveryProperty)
{
    proptest::ExpectCodeTextAndRecordAgree([] { return std::make_unique<TDGObjBase>(); }, proptest::BaseReshaped);
}

TEST(ObjBase, OnlyThePropertiesThatSayMoveRaiseTheMoveByCode)
{
    proptest::ExpectMovesWhereTheRowsSay([] { return std::make_unique<TDGObjBase>(); });
}

TEST(ObjBase, PositionWritesOtherThanMovesRaiseNoMove)
{
    struct Case {
        const char* name;
        std::function<void(TDGObjBase&)> write;
        bool moves;
        QPointF at;
    } const cases[] = {
        { "set by code", [](TDGObjBase& o) { o.SetValue(5, 30, {}, nullptr); }, true, { 30, 4 } },
        { "FX by code", [](TDGObjBase& o) { o.SetValue(119, 30, {}, nullptr); }, false, { 30, 4 } },
        { "position line", [](TDGObjBase& o) { o.SetAttributesText(u"X:30\rY:9\r"_qs); }, false, { 30, 9 } },
        { "scroll", [](TDGObjBase& o) { o.ChangePosition(QPointF(1, 2)); }, false, { 3, 6 } },
        { "scaling", [](TDGObjBase& o) { o.ScaleObject(2); }, false, { 4, 8 } },
        { "copy", [](TDGObjBase& o) {
             TDGObjBase source;
             source.SetAttributesText(u"X:7\rY:8\r"_qs);
             o.CopyFrom(source);
         }, false, { 7, 8 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDGObjBase obj;
        obj.SetPosition(2, 4);
        int moves = 0;
        obj.FOnMoved = [&moves](TDGObjBase*) { ++moves; };
        c.write(obj);
        EXPECT_EQ(moves > 0, c.moves);
        EXPECT_EQ(QPointF(obj.XPos(), obj.YPos()), c.at);
    }
}

TEST(ObjBase, ARecordReadAndWrittenAgainIsTheSameBytes)
{
    TDGObjBase obj;
    obj.SetAttributesText(u"Name:Ball\rX:1.25\rDragRgn:1.00,2.00,3.00,4.00\rHotColor:$00ABCDEF\rTag:-3\r"
                          u"Animation:A;XPos;1;0.00;100.00;0;10;0;0;0;0;\r"_qs);
    obj.SetMacro(evOnClick, ParseMacroText(u"x"_qs));
    const QByteArray record = recordOf(obj);
    EXPECT_EQ(recordOf(*readBack(record)), record);
}

TEST(ObjBase, NamesMatchWithoutCaseUnlessQueuedForDeletion)
{
    TDGObjBase obj;
    obj.SetObjName(u"Apple"_qs);
    EXPECT_EQ(obj.ObjOfName(u"APPLE"_qs), &obj);
    std::vector<TObjName> names;
    obj.GetObjNamesToList(u"pp"_qs, names);
    obj.GetObjNamesToList(u"Green apple tree"_qs, names);
    obj.GetObjNamesToList(QString(), names);
    EXPECT_EQ(names.size(), 2u);
    obj.SetWillDeleted(true);
    EXPECT_EQ(obj.ObjOfName(u"apple"_qs), nullptr);
}

TEST(ObjBase, AnimatorsByName)
{
    TDGObjBase obj;
    EXPECT_FALSE(obj.SetAnimationValue(QString(), u"Stop"_qs, 1));
    obj.AddAnimationFromText(u"A;XPos;0;0.00;10.00;0;10;0;0;0;0;"_qs);
    obj.AddAnimationFromText(u"B;YPos;0;0.00;10.00;0;10;0;0;0;0;"_qs);
    EXPECT_EQ(obj.GetAnimationValue(QString(), u"Stop"_qs), -1);
    EXPECT_EQ(obj.GetAnimationValue(u"b"_qs, u"Stop"_qs), 10);
    EXPECT_FALSE(obj.SetAnimationValue(u"A"_qs, u"Speed"_qs, 3));
    EXPECT_TRUE(obj.SetAnimationValue(QString(), u"Stop"_qs, 50));
    EXPECT_EQ(obj.GetAnimationValue(u"A"_qs, u"Stop"_qs), 50);
    EXPECT_EQ(obj.GetAnimationsText(),
        u"Animation:A;XPos;0;0.00;50.00;0;10;0;0;0;0;\rAnimation:B;YPos;0;0.00;50.00;0;10;0;0;0;0;\r");
    obj.RemoveAnimation(0);
    obj.RemoveAnimation(5);
    EXPECT_EQ(obj.GetAnimationsCount(), 1);
}
