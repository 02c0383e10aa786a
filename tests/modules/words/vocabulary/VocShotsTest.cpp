// What the hub and the notebook screen show, saved through KY_TEST_SHOTS at the run's scale: the
// instructions wide and narrow, the notebook with words and its settings panel open.
#include "VocScreenSupport.h"

#include "platform/ui/MultiView.h"
#include "shell/ConfigFile.h"

namespace {

class VocShots : public VocScreen {
protected:
    void shot(const QString& name)
    {
        settle();
        const QImage image = Hub->grab().toImage();
        EXPECT_NEAR(image.devicePixelRatio(), ExpectedScale(), 0.01);
        SaveShot(image, name + QStringLiteral("@%1x").arg(ExpectedScale()));
    }
};

} // namespace

TEST_F(VocShots, TheInstructionsWideAndNarrow)
{
    open(QSize(1280, 800));
    shot(QStringLiteral("voc-instructions-wide"));
    Hub->resize(760, 800);
    advance(10);
    shot(QStringLiteral("voc-instructions-narrow"));
}

TEST_F(VocShots, TheNotebookWithItsWordsAndItsSettings)
{
    // contentgen's demo notebook as the working one.
    QDir().mkpath(userFile(""));
    for (const char* file : { "Demo.odf", "Demo.odm" })
        ASSERT_TRUE(QFile::copy(QStringLiteral(DEMO_DATA "/../User/") + file, userFile(file)));
    ASSERT_TRUE(WriteConfigString(configFile(), "VocabularyFilename", "Demo"));
    storeNotebook("Travel words", {});
    openNotebook(QSize(1024, 768));
    auto* screen = dynamic_cast<TKyVocUserFrm*>(Vocab->CurrentChild());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Words().size(), 4u);
    shot(QStringLiteral("voc-notebook"));
    screen->cmdMonthClick();
    EXPECT_GE(screen->Words().size(), 4u);
    shot(QStringLiteral("voc-notebook-month"));
    screen->cmdSettingsClick();
    advance(600);
    screen->cmdDownClick();
    shot(QStringLiteral("voc-notebook-settings"));
    screen->cmdNewFileClick();
    shot(QStringLiteral("voc-notebook-newfile"));
    screen->cmdNewCancelClick();
    screen->SettingsPanel()->HideMaster();
    advance(600);
    Hub->resize(640, 720);
    advance(10);
    shot(QStringLiteral("voc-notebook-narrow"));
}
