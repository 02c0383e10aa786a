/*
 * Exercises a label mainly through its properties, which can be set by attribute text, by numbered
 * codes or by setters, and the three do not follow the same rules: text lines store some values
 * that the codes clamp. Further tests cover copying, saving and loading, scaling under the mouse,
 * and the turning and moving done by Action. Tests that need a font or a parent use TFontScene,
 * the others a bare label. The last three hand the label type to shared property checks.
 */
#include "LabelTestSupport.h"
#include "scene/model/PropertyTableTestSupport.h"

#include "imaging/DibObject.h"
#include "scene/model/AttrText.h"

#include <cmath>

using namespace labeltest;

namespace {

// GetValue returns the kind of the property and fills the matching output. Checking the kind makes
// a code that holds text fail with its number instead of passing as 0.
double numberOf(const TDGObjBase& obj, int code)
{
    double n = 0;
    QString t;
    TDGObjBase* o = nullptr;
    EXPECT_EQ(obj.GetValue(code, n, t, o), vtNumber) << code;
    return n;
}

// The counterpart of numberOf for text properties; a code of another kind is reported as a
// failure.
QString textOf(const TDGObjBase& obj, int code)
{
    double n = 0;
    QString t;
    TDGObjBase* o = nullptr;
    EXPECT_EQ(obj.GetValue(code, n, t, o), vtText) << code;
    return t;
}

} // namespace

TEST(Label, PropertyTextReadsBackAndIsReadFromTheSceneFile)
{
    TFontScene fs;
    TDGObjLabel* label = fs.AddLabel(u"Hello"_qs, 10, 20, 80, 30);
    label->SetAttributesText(u"Fill:1\rFillColor:$00102030\rBorderSize:3\rRoundSize:5\rAngle:12.50\rRegion:1.00,2.00,300.00,200.00\r"
                             u"Value:2.50\rUseValue:1\rDecimalSepChar:;\rUseFraction:1\rSColor:$00000080\rAutoScale:1.50\r"_qs);
    // Taken before the scene is saved and loaded, so the comparison below covers every key the
    // label writes, not just those set here.
    const QString text = label->GetAttributesText();
    auto back = scenetest::Loaded(*fs.Scene, fs.Dir.filePath(u"label.gmf"_qs));
    auto* read = dynamic_cast<TDGObjLabel*>(back->GetObjectName(label->ObjName()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Style(), 30);
    EXPECT_EQ(read->GetAttributesText(), text);
    // With UseValue on, the number 2.50 is shown in place of "Hello", without its trailing zero
    // and with ";" as the decimal separator.
    EXPECT_EQ(read->GetDisplayText(), u"2;5"_qs);
    EXPECT_EQ(read->Region(), QRectF(QPointF(1, 2), QPointF(300, 200)));
    EXPECT_EQ(read->FillColor(), 0x102030u);
    // The loaded scene hands the label its font once every object is read.
    EXPECT_NE(read->DibFont(), nullptr);
}

TEST(Label, ACopyTakesTheSettingsAndRendersItsOwnImage)
{
    TFontScene fs;
    TDGObjLabel* label = fs.AddLabel(u"A longer text"_qs, 5, 6, 90, 20);
    label->SetFill(true);
    label->SetFillColor(0x00FF00);
    label->SetSensitive(true);
    label->SetMouseIn(true);
    // Declared after fs, so it is destroyed while its parent scene still exists.
    TDGObjLabel copy;
    copy.SetParent(fs.Scene.get());
    copy.CopyFrom(*label);
    EXPECT_EQ(copy.ObjName(), label->ObjName() + u"_copy"_qs);
    // The copy's name ends in "_copy"; giving it the original's name keeps that from making the
    // two attribute texts differ.
    copy.SetObjName(label->ObjName());
    EXPECT_EQ(copy.GetAttributesText(), label->GetAttributesText());
    EXPECT_EQ(copy.CurrentColor(), label->FontColor()); // not the hover colour
    // The text has 13 characters. A short text in a bitmap font can be drawn directly, without an
    // image, and there would be nothing to compare.
    ASSERT_NE(copy.TextImage(), nullptr);
    EXPECT_NE(copy.TextImage(), label->TextImage());
    // Row 18 lies below the single text line, 10 high at the top of the box, so the pixel shows
    // the fill alone.
    EXPECT_EQ(copy.TextImage()->Image()->pixel(45, 18), qRgb(0, 255, 0));
}

TEST(Label, PropertyLinesStoreWithoutClampsAndWithTheirDefaults)
{
    TDGObjLabel label;
    // BorderSize 15 and ScaleX 9 are kept as written, though the property codes would limit them
    // to 10 and 5. An unreadable number falls back to a default of its key, which need not be the
    // value of a fresh label: Angle becomes 1 instead of 0 and FontSize 10 instead of 14.
    label.SetAttributesText(u"BorderSize:15\rAngle:x\rScaleX:9\rFontSize:?\rSOpacity:?\rCenterX:no\rRoundSize:-4\rTag:7\r"_qs);
    EXPECT_EQ(label.BorderSize(), 15);
    EXPECT_EQ(label.Angle(), 1);
    EXPECT_EQ(label.ScaleX(), 9);
    EXPECT_EQ(label.FontSize(), 10);
    EXPECT_EQ(label.ShadowOpacity(), 75);
    EXPECT_EQ(label.GetCenterPos().x(), 0.5);
    EXPECT_EQ(label.RoundSize(), 0); // never negative, as its setter keeps it
    EXPECT_EQ(label.Tag(), 7);       // the base's key
    label.SetAttributesText(u"FontColor:$000000FF\r"_qs);
    EXPECT_EQ(label.CurrentColor(), 0x0000FFu); // "$00" blue green red
}

TEST(Label, PropertyCodesSetThroughTheSettersClamps)
{
    // The cases share one label, so what one row sets is still there for the next ones. Code 31
    // runs after code 34 and writes the same field, which is why 34 reads -3 once the loop is
    // done.
    TDGObjLabel label;
    struct Case {
        int code;
        double set;
        double expected;
    } cases[] = {
        { 141, 15, 10 },    // BorderSize clamps
        { 437, 1, 2 },      // LineWidth keeps 2 for anything below 2
        { 437, 4, 4 },
        { 216, 9, 5 },      // ScaleX
        { 217, 0, 0.01f },  // ScaleY
        { 272, -120, -89 }, // SkewDistance
        { 419, 140, 100 },  // ShadowOpacity
        { 441, -3, 0 },     // RoundSize
        { 96, 17.5, 18 },   // halves to even
        { 96, 16.5, 16 },
        { 34, 2.5, 2.5 },   // DAngle
        { 31, -3, -3 },     // AngleIncrease is DAngle too
        { 23, 500, 500 },   // RegionRight
        { 365, 7, 1 },      // Proportional
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        label.SetValue(c.code, c.set, {}, nullptr);
        // Both sides are narrowed to float, because limits such as 0.01f have no exact double
        // equal to the decimal.
        EXPECT_FLOAT_EQ(float(numberOf(label, c.code)), float(c.expected));
    }
    EXPECT_FLOAT_EQ(float(numberOf(label, 34)), -3);

    label.SetValue(206, 0, u";:"_qs, nullptr);
    EXPECT_EQ(textOf(label, 206), u";"_qs);
    // An empty separator is ignored and the earlier ";" stays; of the longer ";:" only the first
    // character was kept.
    label.SetValue(206, 0, QString(), nullptr);
    EXPECT_EQ(textOf(label, 206), u";"_qs);

    // Code 131 is the label's text, 99 turns on the display of the number and 97 is that number.
    // Showing 3.25 does not overwrite the stored words, so both can be read afterwards.
    label.SetValue(131, 0, u"words"_qs, nullptr);
    label.SetValue(99, 1, {}, nullptr);
    label.SetValue(97, 3.25, {}, nullptr);
    EXPECT_EQ(textOf(label, 131), u"words"_qs);
    EXPECT_EQ(label.GetDisplayText(), u"3;25"_qs);

    TPropList props;
    label.GetPropsToList(props);
    const auto has = [&](int code) {
        return std::any_of(props.begin(), props.end(), [&](const TPropEntry& e) { return e.Code == code; });
    };
    EXPECT_TRUE(has(437));
    EXPECT_FALSE(has(213));
    EXPECT_FALSE(has(241));
    EXPECT_EQ(props.back().Code, 437);
}

TEST(Label, ProportionalScaleFollowsAndPressScalesWhileHeld)
{
    TFontScene fs;
    TDGObjLabel* label = fs.AddLabel(u"Press me now"_qs, 0, 0, 100, 20);
    label->SetProportional(true);
    label->SetScaleX(2);
    EXPECT_EQ(label->ScaleY(), 2);
    // Brings both scales back to 1, as ScaleY follows while Proportional is on, so that the press
    // below starts from an unscaled label.
    label->SetScaleX(1);
    label->SetAutoScale(1.5f);
    label->SetSensitive(true);
    // The point is the centre of the 100 x 20 box and therefore inside it at either scale.
    EXPECT_TRUE(label->MouseDown(50, 10));
    EXPECT_EQ(label->ScaleX(), 1.5f);
    EXPECT_EQ(label->ScaleY(), 1.5f);
    TMouseGestureInfo g;
    label->MouseUp(50, 10, g);
    EXPECT_EQ(label->ScaleX(), 1);
}

TEST(Label, TurningRocksSpinsAndWraps)
{
    struct Case {
        // A rocking label turns back only after a step has passed a limit: with a limit of 5 and
        // steps of 2 it reaches 6, then goes to 4. Spinning up, the 36th step of 10 gives 0
        // instead of 360. Spinning down, -360 and -370 are both still seen, and 0 follows on the
        // 38th tick.
        const char* name;
        bool rocking;
        float min, max, delta;
        int ticks;
        std::vector<float> angles; // the last angles, oldest first
    } cases[] = {
        { "rocking", true, -5, 5, 2, 10, { 2, 4, 6, 4, 2, 0, -2, -4, -6, -4 } },
        { "limits equal: spins", true, 5, 5, 2, 3, { 2, 4, 6 } },
        { "spin up", false, -5, 5, 10, 37, { 350, 0, 10 } },
        { "spin down", false, -5, 5, -10, 38, { -360, -370, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new label for each case, because the angle and the direction of turning carry over
        // from tick to tick.
        TDGObjLabel label;
        label.SetRocking(c.rocking);
        label.SetMinAngle(c.min);
        label.SetMaxAngle(c.max);
        label.SetDAngle(c.delta);
        std::vector<float> seen;
        for (int i = 0; i < c.ticks; ++i) {
            label.Action(nullptr);
            seen.push_back(label.Angle());
        }
        // A case must not list more angles than it has ticks, or the start would lie before the
        // beginning of seen. The exact comparison works because all steps are whole numbers.
        const std::vector<float> last(seen.end() - qsizetype(c.angles.size()), seen.end());
        EXPECT_EQ(last, c.angles);
    }
}

TEST(Label, MovingBouncesOffItsRegionAndReversesItsTurn)
{
    TFontScene fs;
    // The region is compared with the label's position, not its right edge: at x = 94 the 30 wide
    // label already reaches 124, yet it goes on moving right.
    TDGObjLabel* label = fs.AddLabel(u"Hi"_qs, 94, 50, 30, 14);
    label->SetRegion(QRectF(QPointF(0, 0), QPointF(100, 100)));
    label->SetDx(3);
    label->SetDAngle(1);
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        label->Action(nullptr);
        xs.push_back(label->XPos());
    }
    // 100 is on the limit and does not count as outside; 103 does, so the step is reversed and the
    // next tick returns to 100. The turn changes sign at the same bounce.
    EXPECT_EQ(xs, (std::vector<float> { 97, 100, 103, 100 }));
    EXPECT_EQ(label->Dx(), -3);
    EXPECT_EQ(label->DAngle(), -1);
    // Scrolling the view takes the region along.
    label->ChangePosition(QPointF(-10, 0));
    EXPECT_EQ(label->Region().right(), 90);
}

TEST(Label, AFreshLabelWritesItsKeysAfterTheBasesInOrder)
{
    const TDGObjLabel label;
    // Key order, number formats and defaults are all fixed here, so a new or moved property needs
    // this text changed too.
    const QString own = QStringLiteral(
        "AlphaSens:0\rValue:0.00\rUseDibFont:0\rUseValue:0\rFontname:Arial\rFontSize:14\rBold:1\rItalic:0\r"
        "Underline:0\rFontColor:$00FFFFFF\rSelColor:$000000FF\rOutline:0\rOColor:$00FFFFFF\rShadow:0\r"
        "SColor:$00000000\rSOffset:2\rSOpacity:75\rAlign:1\rVAlign:0\rDecimalSepChar:.\rDX:0.00\rDY:0.00\r"
        "Region:0.00,0.00,640.00,400.00\rCenterX:0.50\rCenterY:0.50\rAngle:0.00\rDAngle:0.00\rRocking:0\r"
        "MinAngle:-5.00\rMaxAngle:5.00\rScaleX:1.00\rScaleY:1.00\rProportional:0\rSkew:0\rOrient:0\r"
        "SkewDis:0.00\rAutoSize:0\rWrapText:1\rFill:0\rFillColor:$00000000\rBorderSize:0\rBorderColor:$00FFFFFF\r"
        "RoundSize:0\rAutoScale:1.00\rUseFraction:0\rLineWidth:2\r");
    // The base's part comes from a fresh TDGObjBase, so new base keys do not disturb this test. As
    // std::string a mismatch is printed readably.
    EXPECT_EQ(label.GetAttributesText().toStdString(), (TDGObjBase().GetAttributesText() + own).toStdString());
}

// Code 206 is added to the base's list because a longer text given to it reads back cut, as ";:"
// does above.
TEST(Label, CodeTextAndRecordAgreeForEveryProperty)
{
    // The decimal separator keeps one character.
    proptest::ExpectCodeTextAndRecordAgree(
        [] { return std::make_unique<TDGObjLabel>(); }, proptest::With(proptest::BaseReshaped, { 206 }));
}

TEST(Label, OnlyThePropertiesThatSayMoveRaiseTheMoveByCode)
{
    proptest::ExpectMovesWhereTheRowsSay([] { return std::make_unique<TDGObjLabel>(); });
}

TEST(Label, PropertiesThatSayRedrawRenderOnlyForANewValue)
{
    proptest::ExpectRedrawsWhereTheRowsSay<TDGObjLabel>();
}
