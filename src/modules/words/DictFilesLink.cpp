/*
 * Forwards the calls to the dictionary manager, which is asked for anew through FManager each
 * time, so a manager created or gone later is noticed. Without one, queries answer false or 0 and
 * commands do nothing.
 */
#include "modules/words/DictFilesLink.h"

#include "foundation/ODFObj.h"
#include "modules/words/DictManager.h"

TDictFilesLink::TDictFilesLink(TDictManager* (*AManager)())
    : FManager(AManager)
{
}

void TDictFilesLink::CheckDataAvailable()
{
    if (TDictManager* m = FManager())
        m->CheckDataAvailable();
}

bool TDictFilesLink::GetSoundAvailable(int Index) const
{
    const TDictManager* m = FManager();
    return m && m->GetSoundAvailable(Index);
}

bool TDictFilesLink::PicturesAvailable() const
{
    const TDictManager* m = FManager();
    return m && m->PicturesAvailable();
}

qint64 TDictFilesLink::SoundFileSizes(int Index) const
{
    const TDictManager* m = FManager();
    return m ? m->SoundFileSizes(Index) : 0;
}

qint64 TDictFilesLink::PicturesFileSize() const
{
    const TDictManager* m = FManager();
    return m ? m->GetPicturesFileSize() : 0;
}

void TDictFilesLink::CloseSound(int Index)
{
    TDictManager* m = FManager();
    // Index counts from 1 and the array from 0, so volume 2 is odfSounds[1]. The range test must
    // come before the array is read.
    if (m && Index >= 1 && Index <= SoundVolumeCount && m->odfSounds[std::size_t(Index - 1)])
        m->odfSounds[std::size_t(Index - 1)]->SetActive(false);
}

void TDictFilesLink::ClosePictures()
{
    TDictManager* m = FManager();
    if (m && m->odfPictures)
        m->odfPictures->SetActive(false);
}
