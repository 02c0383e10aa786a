/*
 * Animation models are ticked by hand, and the values they hand to their process callback are
 * compared with worked sequences. The later tests wrap a model in an animator, which is configured
 * by a semicolon-separated data text and writes the values to a named property of an object. Data
 * flows from the text into the model's settings, then through start and ticks to the callback or
 * the property. Settings come before the start, since starting already delivers the first value.
 */
#include "scene/model/AniModel.h"
#include "scene/model/ObjBase.h"
#include "imaging/DGContext.h"
#include "scene/model/Scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TRun {
    std::vector<float> values;
    int finishes { 0 };
};

// Both callbacks hold a reference to run, so it has to stay alive for as long as the model is
// ticked. Attach before Start, or the value that Start reports is lost.
void attach(TAnimationModel& m, TRun& run)
{
    m.FOnProcess = [&run](TAnimationModel*, float v) { run.values.push_back(v); };
    m.FOnFinish = [&run](TAnimationModel*) { ++run.finishes; };
}

// With a duration of 10 and ticks of 1, each tick moves the value by 10. The curve is left at its
// default, which the expected values show to be linear.
TAnimationModel linear0to100()
{
    TAnimationModel m;
    m.SetStartValue(0);
    m.SetStopValue(100);
    m.SetDuration(10);
    return m;
}

} // namespace

TEST(AniModel, LinearRunAppliesEveryTenthAndFinishesOnce)
{
    TAnimationModel m = linear0to100();
    TRun run;
    attach(m, run);
    m.Start();
    // Start reports 0 and ten ticks report 10 to 100. Ticks 11 and 12 come after the end and must
    // add neither a value nor a second finish.
    for (int i = 0; i < 12; ++i)
        m.ProcessTick(0, 1);
    EXPECT_EQ(run.values, (std::vector<float> { 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 }));
    EXPECT_EQ(run.finishes, 1);
    EXPECT_FALSE(m.Running());
}

TEST(AniModel, LoopWithoutReverseNeverShowsTheStopValue)
{
    TAnimationModel m = linear0to100();
    m.SetLoop(true);
    TRun run;
    attach(m, run);
    m.Start();
    for (int i = 0; i < 20; ++i)
        m.ProcessTick(0, 1);
    EXPECT_EQ(run.values.size(), 21u);
    // Index 9 holds 90 and index 10 holds 0 again: the tick that would reach 100 wraps to the
    // start value instead.
    for (std::size_t i = 0; i < run.values.size(); ++i)
        EXPECT_EQ(run.values[i], float((i % 10) * 10)) << i;
    EXPECT_EQ(run.finishes, 0);
}

TEST(AniModel, AutoReverseRunsBackOnceAndRestoresTheDirection)
{
    TAnimationModel m = linear0to100();
    m.SetAutoReverse(true);
    TRun run;
    attach(m, run);
    m.Start();
    for (int i = 0; i < 25; ++i)
        m.ProcessTick(0, 1);
    // One value from Start, ten up and ten back make 21, so the last five of the 25 ticks add
    // nothing. The peak is at index 10, and the whole round trip counts as one finish.
    ASSERT_EQ(run.values.size(), 21u);
    EXPECT_EQ(run.values[10], 100);
    EXPECT_EQ(run.values[20], 0);
    EXPECT_EQ(run.finishes, 1);
    EXPECT_FALSE(m.Inverse());
}

TEST(AniModel, SettersKeepTheirRanges)
{
    TAnimationModel m;
    m.SetDuration(3);
    EXPECT_EQ(m.Duration(), 5u);
    m.SetDuration(0);
    EXPECT_EQ(m.Duration(), 5u);
    m.SetInterpolationIndex(3);
    // An index out of range is ignored rather than clamped: 11 leaves the 3 set before it, not the
    // highest curve, 10.
    m.SetInterpolationIndex(11);
    m.SetAnimationTypeIndex(2);
    m.SetAnimationTypeIndex(3);
    EXPECT_EQ(m.GetInterpolationIndex(), 3);
    EXPECT_EQ(m.GetAnimationTypeIndex(), 2);

    // A duration read from a data text is raised the same way.
    TDGAnimator source(nullptr, u"S;XPos;0;0.00;1.00;0;1;0;0;0;0;"_qs);
    EXPECT_EQ(source.Model().Duration(), 5u);
    TAnimationModel copy;
    copy.Assign(source.Model());
    EXPECT_EQ(copy.Duration(), 5u);
}

TEST(AniModel, EachCurveAgainstThePublishedEquations)
{
    // Robert Penner's easing equations at t = 0.5 (amplitude 1, period 0.3, overshoot 1.70158).
    const double half[11][3] = {
        { 0.5, 0.5, 0.5 },
        { 0.25, 0.75, 0.5 },
        { 0.125, 0.875, 0.5 },
        { 0.0625, 0.9375, 0.5 },
        { 0.03125, 0.96875, 0.5 },
        { 0.2928932, 0.7071068, 0.5 },
        { 0.03125, 0.96875, 0.5 },
        { 0.1339746, 0.8660254, 0.5 },
        { -0.015625, 1.015625, 0.5 },
        { -0.0876975, 1.0876975, 0.5 },
        { 0.234375, 0.765625, 0.5 },
    };
    // Rows of the table are interpolation indexes and columns are type indexes. With a duration of
    // 10, the fifth tick is t = 0.5, so values[5] is compared with half[i][type]. Some rows leave
    // the range 0 to 1, such as 1.0876975, so values between the ends must not be clamped to start
    // and stop.
    for (int i = 0; i <= 10; ++i) {
        for (int type = 0; type <= 2; ++type) {
            SCOPED_TRACE(::testing::Message() << "interpolation " << i << " type " << type);
            TAnimationModel m;
            m.SetDuration(10);
            m.SetInterpolationIndex(i);
            m.SetAnimationTypeIndex(type);
            m.SetStartValue(0);
            m.SetStopValue(1);
            TRun run;
            attach(m, run);
            m.Start();
            for (int t = 0; t < 10; ++t)
                m.ProcessTick(0, 1);
            ASSERT_EQ(run.values.size(), 11u);
            EXPECT_NEAR(run.values[0], 0, 1e-6);
            EXPECT_NEAR(run.values[10], 1, 1e-6);
            // Qt's exponential curves sit 0.001 off Penner's between the ends.
            EXPECT_NEAR(run.values[5], half[i][type], 1.5e-3);
        }
    }
}

TEST(Animator, DataTextRoundTripAndPartialTexts)
{
    TDGAnimator a(nullptr, u"A;XPos;1;0.00;100.00;0;10;0;0;0;0;"_qs);
    EXPECT_EQ(a.GetDataString(), u"A;XPos;1;0.00;100.00;0;10;0;0;0;0;");
    TDGAnimator b(nullptr, u"N;Opacity;1;2.50;3.75;1;20;1;1;2;8;"_qs);
    EXPECT_EQ(b.GetDataString(), u"N;Opacity;1;2.50;3.75;1;20;1;1;2;8;");
    // A text with three fields replaces just those three; the other eight keep their earlier
    // values.
    b.SetDataString(u"M;Width;0"_qs);
    EXPECT_EQ(b.GetDataString(), u"M;Width;0;2.50;3.75;1;20;1;1;2;8;");
    // Unreadable numbers fall back to fixed values, not to the earlier ones: start and stop become
    // 0.00 and the duration becomes 10, although it was 20. The out-of-range 7 and 99 leave the
    // earlier 2 and 8 in place.
    b.SetDataString(u"M;Width;0;x;;1;abc;0;0;7;99;"_qs);
    EXPECT_EQ(b.GetDataString(), u"M;Width;0;0.00;0.00;1;10;0;0;2;8;");
    EXPECT_EQ(b.GetValueString(u"Speed"_qs), -1);
    EXPECT_FALSE(b.SetValueString(u"Speed"_qs, 1));
    // Names match without regard to case, and 12.5 reads back as 12 because the duration is a
    // whole number.
    EXPECT_TRUE(b.SetValueString(u"duration"_qs, 12.5));
    EXPECT_EQ(b.GetValueString(u"Duration"_qs), 12);
    TDGAnimator fresh(nullptr);
    EXPECT_EQ(fresh.AnimationName(), u"Nonamed");
    EXPECT_FALSE(fresh.Active());
}

TEST(Animator, DrivesItsPropertyWithTheScrollOffset)
{
    TDGScene scene(TCanvasQuality::HighQuality);
    auto owned = std::make_unique<TDGObjBase>();
    // The scene takes ownership in AddObject, so this plain pointer is good only while the scene
    // lives.
    TDGObjBase* obj = owned.get();
    scene.AddObject(std::move(owned));
    scene.SetDibAttr(100, 0);
    scene.SetPositionX(-50);
    obj->SetXPos(30);
    TDGAnimator* a = obj->AddAnimation();
    a->SetDataString(u"Slide;XPos;0;0.00;100.00;0;10;0;0;0;0;"_qs);
    a->SetActive(true);
    EXPECT_TRUE(a->Model().Running());
    EXPECT_EQ(obj->XPos(), -50); // start value 0 plus the scroll offset
    // Each call advances the animator by one tick. Ten of them reach the stop value, 100 - 50 =
    // 50, and finishing also clears Active.
    for (int i = 0; i < 10; ++i)
        obj->AutoAnimations();
    EXPECT_EQ(obj->XPos(), 50);
    EXPECT_FALSE(a->Active());

    // Starting from the current value takes the position less the scroll offset.
    obj->SetXPos(30);
    // The sixth field, now 1, makes the run start from the current position, overriding the 0.00
    // in the text: 30 - (-50) = 80. Adding the offset back gives 30, so the object does not jump.
    a->SetDataString(u"Slide;XPos;0;0.00;100.00;1;10;0;0;0;0;"_qs);
    a->SetActive(true);
    EXPECT_EQ(a->Model().StartValue(), 80);
    EXPECT_EQ(obj->XPos(), 30);
}

TEST(Animator, EmptyPropertyIsSwitchedOffAtPlay)
{
    TDGScene scene(TCanvasQuality::HighQuality);
    auto owned = std::make_unique<TDGObjBase>();
    TDGObjBase* obj = owned.get();
    scene.AddObject(std::move(owned));
    TDGAnimator* empty = obj->AddAnimation();
    empty->SetDataString(u"E;;1;0;1;0;10;0;0;0;0;"_qs);
    TDGAnimator* named = obj->AddAnimation();
    named->SetDataString(u"N;YPos;1;0;40;0;10;0;0;0;0;"_qs);
    // Both texts carry the active flag, so it is BeforePlay that tells them apart: the animator
    // without a property loses the flag, and the named one starts.
    obj->BeforePlay();
    EXPECT_FALSE(empty->Active());
    EXPECT_TRUE(named->Active());
    EXPECT_TRUE(named->Model().Running());
    // Without a scene an animator counts as designed: switching it on starts nothing.
    TDGObjBase loose;
    TDGAnimator* idle = loose.AddAnimation();
    idle->SetPropertyName(u"XPos"_qs);
    idle->SetActive(true);
    EXPECT_FALSE(idle->Model().Running());
}
