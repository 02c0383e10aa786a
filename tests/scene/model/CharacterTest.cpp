#include "SceneTestSupport.h"

#include "DemoCharacter.h"
#include "GuiTestSupport.h"
#include "foundation/ByteStream.h"
#include "scene/model/DibCharacter.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace scenetest;

// Lists print as their texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << '"' << list.join(u"\", \""_qs).toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

struct TFrameSpec {
    std::uint32_t Ticks { 1 };
    std::int32_t Dx { 0 };
    std::int32_t Dy { 0 };
};

struct TGestureSpec {
    QString Name;
    std::uint8_t Style { 0 };
    bool Returnable { false };
    QString Prev;
    QString Next;
    std::vector<TFrameSpec> Frames;
};

QByteArray name16(const QString& name)
{
    QByteArray b = name.toLatin1();
    b.resize(16, '\0');
    return b;
}

// A version 1 character file written field by field: 10 x 20 frames, each its own image.
QByteArray characterFile(const std::vector<TGestureSpec>& gestures, std::uint32_t version = 0x10000)
{
    const QByteArray image = Picture(10, 20)->SaveDexToBytes(100);
    std::vector<QByteArray> records;
    for (const TGestureSpec& g : gestures) {
        TByteWriter r;
        r.u8(g.Style);
        r.bytes(name16(g.Prev));
        r.bytes(name16(g.Next));
        r.u16(std::uint16_t(g.Frames.size()));
        for (const TFrameSpec& f : g.Frames) {
            r.u32(f.Ticks);
            r.i32(f.Dx);
            r.i32(f.Dy);
            r.bytes(image);
        }
        r.u32(3); // a trailing block of 3 bytes, skipped
        r.bytes(QByteArray("xyz"));
        records.push_back(r.take());
    }
    const std::uint32_t directoryEnd = CharHeaderSize + CharEntrySize * std::uint32_t(gestures.size());
    std::uint32_t size = directoryEnd;
    for (const QByteArray& r : records)
        size += std::uint32_t(r.size());
    TByteWriter f;
    f.bytes(name16(u"DibCharacter"_qs));
    f.u32(version);
    f.bytes(name16(u"Tester"_qs));
    f.u32(size);
    f.i32(10);
    f.i32(20);
    f.u32(0);
    f.u16(std::uint16_t(gestures.size()));
    std::uint32_t address = directoryEnd;
    for (std::size_t i = 0; i < gestures.size(); ++i) {
        f.bytes(name16(gestures[i].Name));
        f.u32(address);
        f.u8(gestures[i].Returnable ? 1 : 0);
        address += std::uint32_t(records[i].size());
    }
    for (const QByteArray& r : records)
        f.bytes(r);
    return f.take();
}

std::vector<TFrameSpec> frames(int n, std::uint32_t ticks = 1, std::int32_t dx = 0)
{
    return std::vector<TFrameSpec>(std::size_t(n), TFrameSpec { ticks, dx, 0 });
}

class Character : public ::testing::Test {
protected:
    TDibCharacter Char;
    QStringList Notes;

    bool load(const QByteArray& bytes)
    {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        Char.OnNotify = [this](TDibCharacter*, int code) {
            if (code != 2)
                Notes << QString::number(code);
        };
        return Char.LoadFromDevice(std::move(buffer));
    }
    // The drawn frame's number after each of n ticks, "g:i" with the gesture's name.
    QStringList run(int n)
    {
        QStringList drawn;
        for (int i = 0; i < n; ++i) {
            Char.DoAction();
            const TGesture* g = Char.CurrentGesture();
            drawn << (g && g->FDrawing ? QStringLiteral("%1:%2").arg(g->GestureName).arg(g->FDrawing->FIndex) : u"-"_qs);
        }
        return drawn;
    }
    static QStringList seq(const QString& gesture, std::initializer_list<int> indexes)
    {
        QStringList out;
        for (int i : indexes)
            out << QStringLiteral("%1:%2").arg(gesture).arg(i);
        return out;
    }
};

const TGestureSpec kRest { u"RestPose"_qs, 2, false, {}, {}, frames(1) };

} // namespace

TEST_F(Character, RefusesFilesThatAreNotWhatTheyClaim)
{
    const QByteArray good = characterFile({ kRest });
    ASSERT_TRUE(load(good));
    struct TCase {
        const char* Why;
        QByteArray Bytes;
    };
    QByteArray wrongId = good;
    wrongId[0] = 'd';
    QByteArray longer = good + QByteArray(4, '\0');
    QByteArray tooManyEntries = good;
    tooManyEntries[52] = char(200); // the directory would run past the file
    std::vector<TCase> cases {
        { "identifier", wrongId },
        { "major 4", characterFile({ kRest }, 0x40000) },
        { "minor 1", characterFile({ kRest }, 0x10001) },
        { "size field", longer },
        { "entries past the file", tooManyEntries },
        { "header cut", good.left(30) },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        TDibCharacter other;
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(c.Bytes);
        buffer->open(QIODevice::ReadOnly);
        EXPECT_FALSE(other.LoadFromDevice(std::move(buffer)));
        EXPECT_FALSE(other.Active());
        EXPECT_EQ(other.GestureCount(), 0);
        EXPECT_EQ(other.CurrentGesture(), nullptr);
    }
    // A gesture whose frames run past the file, or whose image does not decode, does not play.
    TGestureSpec wave { u"Wave"_qs, 0, false, {}, {}, frames(2) };
    QByteArray cut = characterFile({ kRest, wave });
    const int record = 35 + 2 * (12 + int(Picture(10, 20)->SaveDexToBytes(100).size())) + 7;
    const int waveAt = int(cut.size()) - record;
    cut[waveAt + 34] = char(0xFF); // frame count 0xFF02
    ASSERT_TRUE(load(cut));
    Char.Play(u"Wave"_qs, false);
    EXPECT_FALSE(Char.Playing());
    QByteArray broken = characterFile({ kRest, wave });
    broken[waveAt + 35 + 12] = 'Z'; // the first frame's image
    ASSERT_TRUE(load(broken));
    Char.Play(u"wave"_qs, false);
    EXPECT_FALSE(Char.Playing());
    EXPECT_TRUE(Char.Active());
    QTemporaryDir dir;
    EXPECT_FALSE(Char.LoadFromFile(dir.filePath(u"none.chr"_qs)));
}

TEST_F(Character, FramesAreHeldForTheirTicksOrOneTickAtMinimumSpeed)
{
    TGestureSpec nod { u"Nod"_qs, 0, false, {}, {}, { { 3, 0, 0 }, { 1, 0, 0 }, { 0, 0, 0 } } };
    ASSERT_TRUE(load(characterFile({ kRest, nod })));
    EXPECT_EQ(Char.Width(), 10);
    EXPECT_EQ(Char.GestureCount(), 2);
    EXPECT_EQ(Char.GetGestureStyle(0), 2);
    Char.Play(u"Nod"_qs, false);
    ASSERT_TRUE(Char.Playing());
    EXPECT_EQ(Char.CurrentCommand(), u"Nod");
    // The last frame of a gesture played once ends it in the tick it is reached.
    EXPECT_EQ(run(6), seq(u"Nod"_qs, { 1, 1, 1, 2 }) << u"RestPose:1"_qs << u"RestPose:1"_qs);
    EXPECT_FALSE(Char.Playing());
    EXPECT_EQ(Notes, (QStringList { u"1"_qs }));
    Char.SetMinimumSpeed(true);
    Char.Play(u"NOD"_qs, false);
    EXPECT_EQ(run(3), seq(u"Nod"_qs, { 1, 2 }) << u"RestPose:1"_qs);
}

TEST_F(Character, StylesGoBackAndForthOrLoop)
{
    TGestureSpec swing { u"Swing"_qs, 1, false, {}, {}, frames(4) };
    TGestureSpec spin { u"Spin"_qs, 2, false, {}, {}, frames(4) };
    ASSERT_TRUE(load(characterFile({ kRest, swing, spin })));
    Char.Play(u"Swing"_qs, false);
    EXPECT_TRUE(Char.IsRepeating());
    EXPECT_EQ(run(10), seq(u"Swing"_qs, { 1, 2, 3, 4, 4, 3, 2, 1, 1, 2 }));
    Char.ForcePlay(u"Spin"_qs);
    EXPECT_EQ(run(6), seq(u"Spin"_qs, { 1, 2, 3, 4, 1, 2 }));
    // A gesture that cannot return gives way at once.
    Char.Play(u"RestPose"_qs, false);
    EXPECT_EQ(Char.CurrentCommand(), u"RestPose");
    EXPECT_EQ(run(1), (QStringList { u"RestPose:1"_qs }));
}

TEST_F(Character, AReturnableGesturePlaysBackThenHandsOverToItsNext)
{
    TGestureSpec wave { u"Wave"_qs, 0, true, {}, u"Bow"_qs, frames(3) };
    TGestureSpec bow { u"Bow"_qs, 0, false, {}, {}, frames(2) };
    ASSERT_TRUE(load(characterFile({ kRest, wave, bow })));
    Char.Play(u"Wave"_qs, false);
    Char.Play(u"wave"_qs, false); // the current one: nothing
    // Forwards, backwards (its first frame is where it ends), then its next gesture.
    EXPECT_EQ(run(9),
        seq(u"Wave"_qs, { 1, 2, 3, 3, 2 }) << seq(u"Bow"_qs, { 1, 1 }) << u"RestPose:1"_qs << u"RestPose:1"_qs);
    EXPECT_EQ(Notes, (QStringList { u"1"_qs, u"1"_qs }));
    // Stopped while it plays, it returns first and the asked gesture follows.
    Char.Play(u"Wave"_qs, false);
    run(2);
    Char.Play(u"Bow"_qs, false);
    EXPECT_EQ(Char.Commands(), (QStringList { u"Bow"_qs }));
    EXPECT_EQ(run(4), seq(u"Wave"_qs, { 3, 2 }) << seq(u"Bow"_qs, { 1, 1 }));
}

TEST_F(Character, AQueueSkipsLeadingRestPoses)
{
    TGestureSpec wave { u"Wave"_qs, 0, false, {}, {}, frames(1) };
    TGestureSpec hop { u"Hop"_qs, 0, false, {}, {}, frames(1) };
    ASSERT_TRUE(load(characterFile({ kRest, wave, hop })));
    Char.Play(u"RestPose"_qs, true); // the current command: nothing
    EXPECT_FALSE(Char.Playing());
    EXPECT_TRUE(Char.Commands().isEmpty());
    Char.Play(u"Wave"_qs, true);
    ASSERT_TRUE(Char.Playing());
    for (const char16_t* name : { u"RestPose", u"restpose", u"Nope", u"Hop" })
        Char.Play(QString::fromUtf16(name), true);
    EXPECT_EQ(Char.Commands().size(), 4);
    // Wave ends: the rest poses are dropped, Nope is not in the file, Hop waits its turn.
    run(1);
    EXPECT_EQ(Char.Commands(), (QStringList { u"Hop"_qs }));
    run(1);
    EXPECT_EQ(Char.CurrentCommand(), u"Hop");
    // Only rest poses left: the first of them plays.
    Char.Play(u"RestPose"_qs, true);
    Char.Play(u"RestPose"_qs, true);
    run(1);
    EXPECT_EQ(Char.CurrentCommand(), u"RestPose");
    EXPECT_TRUE(Char.Commands().isEmpty());
}

TEST_F(Character, AWalkStopsAtTheBoundary)
{
    TGestureSpec walk { u"Walk"_qs, 2, false, {}, {}, frames(2, 1, 4) };
    ASSERT_TRUE(load(characterFile({ kRest, walk })));
    Char.SetXPos(100);
    Char.SetBoundary(90);
    Char.SetScaleX(0.5f);
    Char.Play(u"Walk"_qs, false);
    Char.SetFlipX(-3);
    EXPECT_EQ(Char.FlipX(), -1);
    // Walking right past a boundary to the left of the figure: the first move already crosses.
    run(3);
    EXPECT_EQ(Char.XPos(), 100);
    EXPECT_EQ(Notes, (QStringList { u"3"_qs }));
    TGestureSpec back { u"Back"_qs, 2, false, {}, {}, frames(2, 1, -4) };
    ASSERT_TRUE(load(characterFile({ kRest, back })));
    Notes.clear();
    Char.SetXPos(100);
    Char.Play(u"Back"_qs, false);
    run(12);
    EXPECT_EQ(Char.XPos(), 90); // 2 a step from 100 down to 90; the next step would cross
    EXPECT_EQ(Notes.first(), u"3");
}

TEST_F(Character, ScalesAreClampedAndFollowEachOther)
{
    Char.SetScaleX(0);
    EXPECT_FLOAT_EQ(Char.ScaleX(), 0.01f);
    EXPECT_FLOAT_EQ(Char.ScaleY(), 0.01f);
    Char.SetScaleY(7);
    EXPECT_FLOAT_EQ(Char.ScaleX(), 5);
    Char.SetProportional(false);
    Char.SetScaleX(2);
    EXPECT_FLOAT_EQ(Char.ScaleY(), 5);
    Char.SetProportional(true);
    EXPECT_FLOAT_EQ(Char.ScaleY(), 2);
}

TEST_F(Character, PredecessorLoopsAndSetRebuildsDuringPlayAreSafe)
{
    // A and B lead into each other: starting A goes back to B and stops at the repeat.
    TGestureSpec a { u"A"_qs, 0, false, u"B"_qs, {}, frames(2) };
    TGestureSpec b { u"B"_qs, 0, false, u"A"_qs, {}, frames(2) };
    TGestureSpec lead { u"Lead"_qs, 0, false, {}, u"Follow"_qs, frames(1) };
    TGestureSpec follow { u"Follow"_qs, 2, false, u"Lead"_qs, {}, frames(3) };
    ASSERT_TRUE(load(characterFile({ kRest, a, b, lead, follow })));
    Char.Play(u"A"_qs, false);
    ASSERT_TRUE(Char.Playing());
    EXPECT_EQ(Char.CurrentCommand(), u"B");
    // Entered through its predecessor, which hands over to it.
    Char.ForcePlay(u"Follow"_qs);
    EXPECT_EQ(Char.CurrentCommand(), u"Lead");
    Char.CreatePermanetGestures(u"Follow, Nothing"_qs);
    EXPECT_EQ(Char.PermanentCount(), 2); // Follow and its predecessor
    EXPECT_EQ(run(1), (QStringList { u"Follow:1"_qs }));
    // The playing member of the permanent set outlives the set it left.
    Char.CreatePermanetGestures(QString());
    EXPECT_EQ(Char.PermanentCount(), 0);
    EXPECT_EQ(run(3), seq(u"Follow"_qs, { 1, 2, 3 }));
    // Closed, only what is in memory plays.
    Char.CreatePermanetGestures(u"Lead"_qs);
    EXPECT_EQ(Char.PermanentCount(), 2);
    Char.Close();
    Char.ForcePlay(u"A"_qs);
    EXPECT_EQ(Char.CurrentCommand(), u"Follow");
    Char.ForcePlay(u"Lead"_qs);
    EXPECT_EQ(Char.CurrentCommand(), u"Lead");
    EXPECT_EQ(run(1), (QStringList { u"Follow:1"_qs })); // Lead's one frame ends it, its next plays
}

TEST_F(Character, TheGardenerWavesWalksAndNodsOnItsFrameSheets)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Gardener.chr"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(DemoCharacterFile());
    file.close();
    ASSERT_TRUE(Char.LoadFromFile(path));
    EXPECT_EQ(Char.Header().cfhVersion, 3u << 16);
    EXPECT_EQ(Char.GestureCount(), 4);
    EXPECT_EQ(Char.GetGestureInfo(3)->giName, u"Nod");
    EXPECT_TRUE(Char.GetGestureInfo(3)->giEnableReturn);
    EXPECT_EQ(Char.GetGestureInfo(1)->NextGes, u"RestPose");
    // Frame-local hit test: the body is solid, the corner clear.
    EXPECT_GT(Char.AlphaAt(60, 90), 0);
    EXPECT_EQ(Char.AlphaAt(2, 2), 0);

    TDGDibContext ctx(520, 220);
    const auto shot = [&](const QString& name) {
        ctx.Clear();
        ctx.BeginScene();
        Char.Draw(10, 10, &ctx);
        Char.SetScaleX(0.5f);
        Char.SetAngle(20);
        Char.Draw(160, 60, &ctx);
        Char.SetAngle(0);
        Char.SetFlipX(-1);
        Char.SetScaleX(1);
        Char.Draw(260, 10, &ctx);
        Char.SetFlipX(1);
        ctx.EndScene();
        SaveShot(*ctx.Bitmap(), name);
    };
    Char.Play(u"Wave"_qs, false);
    for (int tick = 0; tick < 12; ++tick)
        Char.DoAction();
    shot(u"character-wave"_qs);
    EXPECT_GT(AlphaOf(ctx, 60, 100), 0);
    EXPECT_GT(AlphaOf(ctx, 320, 100), 0); // the mirrored one
    // The walk moves the figure by 6 a frame once its three ticks have run.
    Char.SetBoundary(10000);
    Char.SetXPos(0);
    Char.ForcePlay(u"Walk"_qs);
    for (int tick = 0; tick < 13; ++tick)
        Char.DoAction();
    EXPECT_EQ(Char.XPos(), 24);
    shot(u"character-walk"_qs);
    // The nod returns: forwards, then back to the rest pose.
    Char.ForcePlay(u"Nod"_qs);
    int ticks = 0;
    while (Char.Playing() && ticks < 100) {
        Char.DoAction();
        ++ticks;
    }
    EXPECT_FALSE(Char.Playing());
    EXPECT_GT(ticks, 12);
}
