#include "SceneTestSupport.h"

#include "DemoSounds.h"
#include "platform/audio/SoundTestSupport.h"
#include "scene/model/Dialog.h"
#include "scene/model/SoundEntry.h"
#include "scene/model/SoundManager.h"
#include "scene/runtime/SceneRuntime.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

// The property codes scripts use.
enum : int { pInterval = 91, pText = 131, pItemIndex = 165, pCount = 169, pPausing = 176, pItemTag = 398 };

QByteArray tone(double seconds) { return WavePcm16(ToneSamples(seconds, 440, 44100, 1, 0.3), 44100, 1); }

// A scene with one dialogue object "Talk" of the given lines ("sound TAB OnPlay TAB OnFinish")
// and interval, saved and loaded so that it plays; sounds is the number of tones in its table.
class Dialog : public ::testing::Test {
protected:
    TDiskSoundEngine Engine;
    TTraceEngine Scripts;
    QTemporaryDir Dir;
    std::unique_ptr<TDGScene> Scene;
    TDGDibContext Ctx { 20, 20 };
    TDGObjDialog* Talk { nullptr };

    void load(const QStringList& lines, int interval, int sounds = 0)
    {
        auto build = NewScene();
        for (int i = 0; i < sounds; ++i)
            build->AddSound(tone(0.05))->SoundName = QStringLiteral("Line%1").arg(i);
        auto owned = std::make_unique<TDGObjDialog>();
        owned->SetObjName(u"Talk"_qs);
        owned->SetMacro(evOnEnd, ParseMacroText(u"end"_qs));
        build->AddObject(std::move(owned));
        QString text = QStringLiteral("Interval:%1\r").arg(interval);
        for (const QString& line : lines)
            text += u"Record:"_qs + line + u'\r';
        build->GetObject(0)->SetAttributesText(text);
        Scene = Loaded(*build, Dir.filePath(u"d.gmf"_qs));
        TSceneRuntime(*Scene).BeforePlay();
        Talk = dynamic_cast<TDGObjDialog*>(Scene->GetObjectName(u"Talk"_qs));
        ASSERT_TRUE(Talk);
    }
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            TSceneRuntime(*Scene).DoAction(&Ctx);
    }
    // Lets the queued tones run out; the next tick reports their end.
    static void hear() { TDiskSoundEngine::Render(44100 / 10); }
    static QStringList silentLines(int n)
    {
        QStringList lines;
        for (int i = 0; i < n; ++i)
            lines << QStringLiteral("-1\tp%1\tf%1").arg(i);
        return lines;
    }
};

} // namespace

TEST_F(Dialog, PlaysTheRangeCutToTheLinesThenEndsOnce)
{
    load(silentLines(5), 1);
    Talk->Play(2, 99);
    tick(6);
    EXPECT_EQ(Scripts.Trace,
        (QStringList { u"p2@0"_qs, u"f2@0"_qs, u"p3@0"_qs, u"f3@0"_qs, u"p4@0"_qs, u"f4@0"_qs, u"end@3"_qs }));
    EXPECT_FALSE(Talk->Active());
    EXPECT_EQ(Talk->CurrentItem(), -1);
}

TEST_F(Dialog, ARangeEndingBeforeItStartsEndsOnTheFirstTick)
{
    load(silentLines(5), 10);
    Talk->Play(3, 1);
    EXPECT_TRUE(Talk->Active());
    tick();
    EXPECT_EQ(Scripts.Trace, (QStringList { u"end@3"_qs }));
    EXPECT_FALSE(Talk->Active());
}

TEST_F(Dialog, SilentLinesWithoutIntervalAllRunInOneTick)
{
    load(silentLines(3), 0);
    Talk->SetActive(true);
    tick();
    EXPECT_EQ(Scripts.Trace.size(), 7);
    EXPECT_EQ(Scripts.Trace.last(), u"end@3");
    // No lines: switching on changes nothing.
    load({}, 0);
    Talk->SetActive(true);
    EXPECT_FALSE(Talk->Active());
    Talk->Play(0, 3);
    EXPECT_FALSE(Talk->Active());
}

TEST_F(Dialog, ASpokenLineHoldsTheCountdownUntilItsSoundEnds)
{
    // Line 1 names a sound the scene does not have: it is silent, not waited for.
    load({ u"0\tp0\tf0"_qs, u"7\tp1\tf1"_qs, u"1\tp2\tf2"_qs }, 2, 2);
    Talk->SetActive(true);
    tick();
    EXPECT_EQ(Scripts.Trace, (QStringList { u"p0@0"_qs }));
    EXPECT_TRUE(Talk->Speaking());
    ASSERT_EQ(Scene->SoundManager().Count(), 1);
    EXPECT_EQ(Scene->SoundManager().Item(0)->EventID, 0u);
    // Pausing holds the countdown, not the sound: its end still arrives.
    Talk->SetValue(pPausing, 1, QString(), nullptr);
    tick(5);
    EXPECT_EQ(Scripts.Trace.size(), 1);
    hear();
    tick(5);
    EXPECT_EQ(Scripts.Trace, (QStringList { u"p0@0"_qs, u"f0@0"_qs }));
    EXPECT_FALSE(Talk->Speaking());
    Talk->SetValue(pPausing, 0, QString(), nullptr);
    tick(2);
    EXPECT_EQ(Scripts.Trace.mid(2), (QStringList { u"p1@0"_qs, u"f1@0"_qs }));
    tick(2);
    EXPECT_EQ(Scripts.Trace.last(), u"p2@0");
    ASSERT_EQ(Scene->SoundManager().Count(), 1);
    EXPECT_EQ(Scene->SoundManager().Item(0)->EventID, 2u);
    // Switched off during a line: the sound stops and that line's OnFinish does not run.
    Talk->SetActive(false);
    EXPECT_EQ(Scene->SoundManager().Count(), 0);
    hear();
    tick(3);
    EXPECT_EQ(Scripts.Trace.last(), u"p2@0");
}

TEST_F(Dialog, LinesKeepTheirSoundsWhenEntriesGoOrComeIn)
{
    load({ u"2\tp\tf"_qs, u"0"_qs, u"-1"_qs }, 1, 3);
    Scene->RemoveSound(1);
    EXPECT_EQ(Talk->GetItemData(0), 1);
    EXPECT_EQ(Talk->GetItemText(0), u"Line2");
    EXPECT_EQ(Talk->GetItemData(1), 0);
    EXPECT_EQ(Talk->GetItemData(2), -1);
    EXPECT_EQ(Talk->GetItemData(3), -1);
    Talk->SetItemText(1, u"line2"_qs);
    EXPECT_EQ(Talk->GetItemData(1), 1);
    Talk->SetItemData(1, 5); // no such sound
    EXPECT_EQ(Talk->GetItemData(1), 1);
    // Scripts read the lines as items; they have no icons.
    EXPECT_EQ(dynamic_cast<IDGListBox*>(Talk), nullptr);
    EXPECT_EQ(dynamic_cast<IDGItemSource*>(Talk)->GetItemText(0), u"Line2");

    // Imported into a scene that holds five sounds, sound 3 becomes 8; no sound stays none.
    auto other = NewScene();
    auto owned = std::make_unique<TDGObjDialog>();
    owned->SetObjName(u"Imported"_qs);
    owned->SetAttributesText(u"Record:3\ta\tb\rRecord:-1\r"_qs);
    other->AddObject(std::move(owned));
    ASSERT_TRUE(other->SaveToFile(Dir.filePath(u"Other.gmf"_qs)));
    auto main = NewScene();
    for (int i = 0; i < 5; ++i)
        main->AddSound(tone(0.01));
    main->SetSceneToImport(u"Other"_qs);
    ASSERT_TRUE(main->SaveToFile(Dir.filePath(u"Main.gmf"_qs)));
    auto back = NewScene();
    ASSERT_TRUE(back->LoadFromFile(Dir.filePath(u"Main.gmf"_qs)));
    auto* imported = dynamic_cast<TDGObjDialog*>(back->GetObjectName(u"Imported"_qs));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->GetItemData(0), 8);
    EXPECT_EQ(imported->GetItemData(1), -1);
}

TEST_F(Dialog, TextFormAndProperties)
{
    load({ u"1\tsay\r\nhello\tdone"_qs.replace(u"\r\n"_qs, QString(QChar(27))), u"x\ty"_qs, QString() }, -3, 2);
    ASSERT_EQ(Talk->ActionCount(), 2); // an empty record is no line
    EXPECT_EQ(Talk->GetActions(0)->OnPlay, u"say\r\nhello");
    EXPECT_EQ(Talk->GetActions(1)->SoundID, 0); // not a number
    EXPECT_EQ(Talk->Interval(), -3);
    const QString text = Talk->GetAttributesText();
    EXPECT_TRUE(text.contains(u"Record:1\tsay"_qs + QChar(27) + u"hello\tdone\r"_qs));
    EXPECT_FALSE(text.contains(u'\n'));
    Talk->SetValue(pInterval, -4, QString(), nullptr);
    EXPECT_EQ(Talk->Interval(), 0);
    Talk->SetValue(pItemIndex, 1, QString(), nullptr);
    Talk->SetValue(pItemTag, 77, QString(), nullptr);
    double v = 0;
    QString s;
    TDGObjBase* o = nullptr;
    EXPECT_EQ(Talk->GetValue(pItemTag, v, s, o), vtNumber);
    EXPECT_EQ(v, 77);
    Talk->SetValue(pItemIndex, 9, QString(), nullptr);
    Talk->SetValue(pItemTag, 5, QString(), nullptr);
    Talk->GetValue(pItemTag, v, s, o);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(Talk->GetValue(pText, v, s, o), vtText);
    EXPECT_EQ(s, QString());
    Talk->GetValue(pCount, v, s, o);
    EXPECT_EQ(v, 2);
    // A copy takes the lines but not their tags, and starts on line 0.
    TDGObjDialog copy;
    copy.CopyFrom(*Talk);
    EXPECT_EQ(copy.ActionCount(), 2);
    EXPECT_EQ(copy.GetActions(1)->Tag, 0);
    copy.GetValue(pItemIndex, v, s, o);
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(copy.Active());
}
