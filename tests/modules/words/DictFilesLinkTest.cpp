/*
 * Runs one TDictFilesLink first without a manager and then with a live one, checking what it
 * reports and which tables it closes. The link holds a function, not a manager, so it meets the
 * new manager as soon as GManager is set. Sizes come from the release file, while availability
 * also needs the file itself.
 */
#include "modules/words/DictFilesLink.h"

#include "DictTestSupport.h"
#include "SoundVolumes.h"

#include "foundation/ODFObj.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TDictManager* GManager = nullptr;
TDictManager* TestManager() { return GManager; }

TEST(DictFilesLink, TellsTheSettingsWhatTheManagerHas)
{
    TTestDictionary d({ Entry("apple") });
    ASSERT_TRUE(d.Written) << qPrintable(d.Error);
    TDictFilesLink link(&TestManager);
    // No manager: nothing is present and nothing breaks.
    link.CheckDataAvailable();
    link.CloseSound(2);
    EXPECT_FALSE(link.GetSoundAvailable(2));
    EXPECT_EQ(link.SoundFileSizes(2), 0);

    GManager = d.Manager.get();
    const QString volume = d.DataFolder() + u"/EDS02.oda"_qs;
    QString error;
    ASSERT_TRUE(WriteSoundVolume(volume, d.WorkFolder(), { QByteArray("sound one"), QByteArray("sound two") }, error));
    TDictReleaseSizes sizes {};
    // The link numbers this volume 2, but the sizes and odfSounds hold it at index 1.
    sizes[1] = QFileInfo(volume).size();
    // A size is listed but no picture file is written, so the size is reported while availability
    // stays false.
    sizes[IllustrationsReleaseItem] = 1234;
    ASSERT_TRUE(WriteDictRelease(d.DataFolder() + u'/' + DictReleaseFile, sizes, error));
    link.CheckDataAvailable();
    EXPECT_TRUE(link.GetSoundAvailable(2));
    EXPECT_FALSE(link.GetSoundAvailable(3));
    EXPECT_EQ(link.SoundFileSizes(2), sizes[1]);
    EXPECT_FALSE(link.PicturesAvailable());
    EXPECT_EQ(link.PicturesFileSize(), 1234);

    // Closing frees the file for a delete or a replacement.
    TODFObj* table = d.Manager->odfSounds[1];
    table->SetActive(true);
    ASSERT_TRUE(table->Active());
    link.CloseSound(2);
    EXPECT_FALSE(table->Active());
    d.Manager->odfPictures->SetActive(true);
    link.ClosePictures();
    EXPECT_FALSE(d.Manager->odfPictures->Active());
    GManager = nullptr;
}

} // namespace
