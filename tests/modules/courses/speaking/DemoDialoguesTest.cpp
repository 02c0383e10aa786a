/*
 * Loads the demo server's dialogues one after another into a single practice page and checks
 * lines, roles and sound against the document text. Since the page is reused, what one load leaves
 * behind would show in the checks of the next.
 */
#include "modules/courses/speaking/SpeakPracticeFrm.h"
#include "ChildOf.h"

#include "SpeakTestSupport.h"
#include "audio/SoundTestSupport.h"
#include "modules/courses/speaking/DialogSounds.h"
#include "shell/SoundPlayer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// contentgen's dialogues on the server: each one loads whole, its lines follow one another in the
// sound and each points at its own "Name: text" in the document.
TEST(DemoDialogues, EachLoadsWithItsLinesInOrder)
{
    TDiskSoundEngine engine;
    TSpeakProgram program;
    const QDir folder(QStringLiteral(DEMO_SERVER) + QStringLiteral("/Speaking"));
    const QStringList files = folder.entryList({ QStringLiteral("*.ksd") }, QDir::Files);
    ASSERT_EQ(files.size(), 6);
    TKySpeakPracticeFrm page(nullptr, program.Context);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(page.LoadDataFromStream(&f));
        const TDialogSounds& d = *page.Dialog;
        ASSERT_GE(d.Count(), 6);
        EXPECT_GE(d.RoleCount(), 2);
        EXPECT_LE(d.RoleCount(), 3);
        EXPECT_GT(d.SoundSize(), 0);
        // The third role button has to follow each dialogue, hidden for two roles and back again
        // for three.
        EXPECT_EQ(ChildOf<TSpeakRoleButton>(page, "Person3")->isHidden(), d.RoleCount() < 3);
        std::uint32_t last = 0;
        for (int i = 0; i < d.Count(); ++i) {
            const TDialogSoundInfo& info = d.Items(i)->FInfo;
            EXPECT_TRUE(d.Items(i)->IsValidSound());
            // A line may start where the one before it ended or later, but the two must not
            // overlap.
            EXPECT_GE(info.dsiSoundStart, last);
            last = info.dsiSoundEnd;
            // The title may carry a colon of its own, so it is dropped before one is added for the
            // comparison.
            const QString role = d.Items(i)->Title().remove(u':');
            EXPECT_TRUE(ChildOf<TDocumentView>(page, "Doc")->GetText(info.dsiTitleStart, info.dsiTitleLen).startsWith(role + QStringLiteral(": ")));
        }
        EXPECT_LE(last, d.Player()->Length() + 50) << "the last line ends inside the sound";
        EXPECT_TRUE(d.Player()->Ready());
    }
}
