/*
 * Checks what a scene offers to scripts, sprites, labels and its host: queued sounds, sound files,
 * frame ranges, the search for the object underneath, cursors, buffers and text images. Small
 * object kinds defined here record what the interfaces ask of them, so no full kind is needed.
 * Tests that depend on a scene being ready to play save one and load it again, and from then on
 * they must use the loaded scene's own objects. Host events are plain callbacks; where none is
 * set, the test expects an empty result.
 */
#include "SceneTestSupport.h"

#include "DemoSounds.h"
#include "platform/audio/SoundTestSupport.h"
#include "scene/model/KindInterfaces.h"
#include "scene/model/SoundEntry.h"
#include "scene/model/SoundManager.h"
#include "scene/runtime/SceneRuntime.h"
#include "scene/runtime/SceneSoundFront.h"
#include "scene/runtime/ScenePen.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

QByteArray tone(double seconds) { return WavePcm16(ToneSamples(seconds, 440, 44100, 1, 0.3), 44100, 1); }

// A sprite whose frames run from SourceFrame on, as the sprite kind's range does.
class TSprite : public TDGObjBase, public IDGFramePlayer {
public:
    TSprite() { SetStyle(12); }
    void SetPlayFrom(int Frame) override { From = Frame; }
    void SetPlayTo(int Frame) override { To = Frame; }
    void Replay() override { ++Replays; }
    int CurrentFrame() const override { return Current; }
    int SourceFrame() const override { return Source; }
    // Current starts at 4, so a range that begins at the current frame is easy to tell from the
    // counted ones.
    int From { 0 }, To { 0 }, Replays { 0 }, Current { 4 }, Source { 0 };
};

// A label: text in a platform font.
class TLabel : public TDGObjBase, public IDGTextObject {
public:
    TLabel() { SetStyle(30); }
    TSceneTextFont TextFont() const override
    {
        TSceneTextFont f;
        f.Size = 20;
        return f;
    }
    TDibFont* DibFont() const override { return nullptr; }
};

template <class T>
T* add(TDGScene& scene, std::unique_ptr<T> obj)
{
    // Keeps the concrete type, so a test can reach the fields of its own kind after the scene has
    // taken the object.
    T* raw = obj.get();
    scene.AddObject(std::move(obj));
    return raw;
}

} // namespace

TEST(SceneServices, QueuedSoundsStartLastFirstAtTheStepsEndWithTheVolumeAsked)
{
    TDiskSoundEngine engine;
    QTemporaryDir dir;
    auto build = NewScene();
    for (int i = 0; i < 3; ++i)
        build->AddSound(tone(0.2));
    AddDraw(*build, u"Ball"_qs, 0, 0, 4, 4);
    auto scene = Loaded(*build, dir.filePath(u"s.gmf"_qs));
    // Looked up in the loaded scene: the object built above belongs to the other one.
    TDGObjBase* ball = scene->GetObjectName(u"Ball"_qs);
    TDGDibContext ctx(10, 10);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(TSceneSoundFront(*scene).PlaySoundItem(i, ball, std::uint32_t(i + 1)));
    // The table has entries 0 to 2, so index 3 is refused and queues nothing.
    EXPECT_FALSE(TSceneSoundFront(*scene).PlaySoundItem(3, ball, 9));
    // Nothing sounds yet, so the volume has to wait with the queue. Though given for ID 1, it
    // reaches all three sounds.
    TSceneSoundFront(*scene).SetSoundVolume(ball, 1, 150);
    EXPECT_EQ(scene->SoundManager().Count(), 0);
    TSceneRuntime(*scene).DoAction(&ctx);
    ASSERT_EQ(scene->SoundManager().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        // IDs 1, 2, 3 were queued in that order and start in reverse: item 0 has ID 3 and item 2
        // has ID 1.
        EXPECT_EQ(scene->SoundManager().Item(i)->EventID, std::uint32_t(3 - i));
        EXPECT_EQ(scene->SoundManager().Item(i)->Volume(), 150);
    }
    EXPECT_TRUE(ball->Sounding());
}

TEST(SceneServices, SoundFilesAreLookedForInTheScenesThenTheDataFolder)
{
    TDiskSoundEngine engine;
    QTemporaryDir dir;
    QFile bell(dir.filePath(u"Bell.wav"_qs));
    ASSERT_TRUE(bell.open(QIODevice::WriteOnly));
    bell.write(tone(0.1));
    bell.close();
    auto scene = NewScene();
    scene->SetHostScenePath(dir.filePath(u"nowhere/"_qs));
    scene->SetHostDataPath(dir.path() + u'/');
    // The folder part of the Windows path is dropped and only Bell.wav is looked for. The scene
    // folder does not exist, so the file can come only from the data folder.
    TSceneSoundFront(*scene).PlaySoundFile(u"C:\\Sounds\\Bell.wav"_qs, false, nullptr, 1);
    EXPECT_EQ(scene->SoundManager().Count(), 1);
    TSceneSoundFront(*scene).PlaySoundFile(u"Gong.wav"_qs, false, nullptr, 2);
    // A file found in neither folder adds no item, so the count stays at the bell's.
    EXPECT_EQ(scene->SoundManager().Count(), 1);
}

TEST(SceneServices, FramesCountFromTheSpritesFirstFrame)
{
    auto scene = NewScene();
    TSprite* sprite = add(*scene, std::make_unique<TSprite>());
    sprite->Source = 11;
    IDGRangePlayer* player = sprite;
    // Frame 1 is the sprite's first frame, 11, so 2 becomes 11 + 2 - 1 = 12 and 5 becomes 15.
    player->PlayFramesEx(2, 5);
    EXPECT_EQ(sprite->From, 12);
    EXPECT_EQ(sprite->To, 15);
    // A start of 0 means the current frame, taken as it is without the offset; an end of 0 gives
    // the first frame, 11.
    player->PlayFramesEx(0, 0);
    EXPECT_EQ(sprite->From, 4); // the current frame
    EXPECT_EQ(sprite->To, 11);
    // A source frame of 0 counts as 1, so the end becomes 1 and not 0.
    sprite->Source = 0;
    player->PlayFramesEx(0, 0);
    EXPECT_EQ(sprite->From, 4);
    EXPECT_EQ(sprite->To, 1);
    EXPECT_EQ(sprite->Replays, 3);
    // Another kind plays nothing.
    EXPECT_EQ(dynamic_cast<IDGRangePlayer*>(AddDraw(*scene, u"D"_qs, 0, 0, 2, 2)), nullptr);
}

TEST(SceneServices, TheObjectBelowIsTheOneOverlappedMostTheNearerOnATie)
{
    auto scene = NewScene();
    TDGObjDraw* a = AddDraw(*scene, u"A"_qs, 0, 0, 10, 10);
    TDGObjDraw* b = AddDraw(*scene, u"B"_qs, 5, 0, 10, 10);
    TDGObjDraw* top = AddDraw(*scene, u"Top"_qs, 3, 0, 10, 10);
    EXPECT_EQ(scene->SearchObjBelow(top), nullptr); // neither takes drops
    // Overlap alone is not enough: an object is considered only once it is marked as a container.
    for (TDGObjDraw* container : { a, b })
        container->SetAttributesText(u"Container:1\r"_qs);
    // Top covers x 3 to 13, A 0 to 10 and B 5 to 15, all ten high: 7 x 10 shared with A, 8 x 10
    // with B.
    EXPECT_EQ(scene->SearchObjBelow(top), b); // 80 against 70
    top->SetXPos(2);
    EXPECT_EQ(scene->SearchObjBelow(top), a); // 80 against 70
    b->SetXPos(6);
    top->SetXPos(3);
    EXPECT_EQ(scene->SearchObjBelow(top), b); // 70 each: the nearer
    // A is the lowest in the list. B and Top overlap it, but they lie above it and do not count.
    EXPECT_EQ(scene->SearchObjBelow(a), nullptr);
    top->SetXPos(40);
    EXPECT_EQ(scene->SearchObjBelow(top), nullptr);
}

TEST(SceneServices, HostExchanges)
{
    TTraceEngine scripts;
    QTemporaryDir dir;
    auto build = NewScene();
    build->AddDib(Picture(8, 8), u"Arrow"_qs);
    build->ScriptHost().SetScript(sevApp, ParseMacroText(u"?app\nev2=7.6"_qs));
    auto scene = Loaded(*build, dir.filePath(u"h.gmf"_qs));
    TSceneRuntime(*scene).BeforePlay();
    // The script sees 3 and 4 as its event values and sets the second to 7.6; the host gets that
    // value back rounded, 8.
    EXPECT_EQ(scene->SetAppDataEx(3, 4), 8);
    EXPECT_EQ(scripts.Trace, (QStringList { u"app(3,4)"_qs }));
    scene->ScriptHost().SetScript(sevApp, nullptr);
    EXPECT_EQ(scene->SetAppDataEx(3, 4), 0);
    // This scene was neither loaded nor prepared for play, so its script does not run: the answer
    // is 0 and the trace keeps its single line.
    auto notReady = NewScene();
    notReady->ScriptHost().SetScript(sevApp, ParseMacroText(u"?app"_qs));
    EXPECT_EQ(notReady->SetAppDataEx(1, 1), 0);
    EXPECT_EQ(scripts.Trace.size(), 1);

    int added = 0;
    scene->Events().OnCRSAdd = [&added](TDGScene*, TDibObject*, int, int, int, int, std::int32_t& id) {
        ++added;
        id = 5;
    };
    // There is no picture 7, so the call fails before the host is asked, as the counter shows.
    EXPECT_EQ(scene->AddCursor(7, 1, 1, 0, 0), -1);
    EXPECT_EQ(added, 0);
    // The result is the ID the host wrote through the reference.
    EXPECT_EQ(scene->AddCursor(0, 1, 1, 0, 0), 5);
    EXPECT_EQ(scene->CursorCount(), 2);
    EXPECT_TRUE(scene->CursorVisible());
    EXPECT_EQ(scene->QueryString(u"anything"_qs), QString());
    EXPECT_EQ(scene->RequireBuffer(1, 2), 0);
    scene->Events().OnRequireBuffer = [](TDGScene*, std::int32_t, std::int32_t, QByteArray& buffer) {
        buffer = QByteArray("bytes");
        return true;
    };
    const std::int32_t handle = scene->RequireBuffer(1, 2);
    EXPECT_NE(handle, 0);
}

TEST(SceneServices, PenAndTextInAnObjectsFont)
{
    auto scene = NewScene();
    TDGObjDraw* other = AddDraw(*scene, u"D"_qs, 0, 0, 2, 2);
    TScenePen(*scene).SetGraphAttr(other, 0xff00ff00, 0);
    // A width of 0 is raised to 1.
    EXPECT_EQ(scene->Pen().Width, 1);
    EXPECT_EQ(scene->Pen().Color, 0xff00ff00u);
    EXPECT_EQ(dynamic_cast<IDGItemSource*>(other), nullptr);
    // An object that supplies no text font measures as 0 instead of failing.
    EXPECT_EQ(scene->DATextWidth(other, u"Hi"_qs), 0);

    TLabel* label = add(*scene, std::make_unique<TLabel>());
    const int inner = scene->DATextWidth(label, u"Hi"_qs);
    const int outer = scene->DATextWidth(label, u" Hi "_qs);
    EXPECT_GT(inner, 0);
    EXPECT_GT(outer, inner);
    std::unique_ptr<TDibObject> dib = scene->CreateDibFromText(label, u"Hi"_qs, 0xff000000);
    ASSERT_TRUE(dib);
    // The image is as large as the text with a space on either side, so its width equals that of "
    // Hi " and not of "Hi".
    EXPECT_EQ(dib->Width(), outer);
    EXPECT_EQ(dib->Height(), scene->DATextHeight(label, u" Hi "_qs));
    // The text is drawn between the two spaces: ink, with clear columns at both ends.
    const QImage& image = *dib->Image();
    auto columnInked = [&image](int x) {
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
        return false;
    };
    EXPECT_FALSE(columnInked(0));
    EXPECT_FALSE(columnInked(image.width() - 1));
    bool inked = false;
    for (int x = 0; x < image.width(); ++x)
        inked = inked || columnInked(x);
    EXPECT_TRUE(inked);
}
