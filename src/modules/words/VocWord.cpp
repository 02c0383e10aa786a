#include "modules/words/VocWord.h"

#include "modules/words/DictManager.h"
#include "shell/SoundPlayer.h"

TKyVocWord::TKyVocWord(const QString& AWord, const QString& AMeaning, std::int32_t ARec)
    : VocWord(AWord)
    , VocMeaning(AMeaning)
    , RecordIndex(ARec)
{
    AskSound(false);
}

void TKyVocWord::AskSound(bool ASoundless)
{
    HasSound = false;
    SoundReady = ASoundless;
    TDictManager* manager = DictManager();
    if (!manager)
        return;
    manager->SetDicDatabase(manager->odfEVDic);
    HasSound = manager->WordHasSound(VocWord);
    const std::int32_t pos = manager->SoundPosOfWord(VocWord);
    SoundReady = pos > 0 ? manager->SoundReady(pos) : ASoundless;
}

void TKyVocWord::ResetWord(const QString& AWord, const QString& AMeaning)
{
    VocWord = AWord;
    VocMeaning = AMeaning;
    AskSound(true);
    SoundBuffer.clear();
}

bool TKyVocWord::IsThisWord(const QString& AWord, const QString& AMeaning) const
{
    return AWord.compare(VocWord, Qt::CaseInsensitive) == 0 && AMeaning.compare(VocMeaning, Qt::CaseInsensitive) == 0;
}

void TKyVocWord::LoadSound()
{
    TDictManager* manager = DictManager();
    if (!HasSound || !manager)
        return;
    manager->SetDicDatabase(manager->odfEVDic);
    SoundBuffer = manager->GetWordSound(VocWord);
}

bool TKyVocWord::Speak(TBassSoundPlayer& player)
{
    player.Stop();
    if (SoundBuffer.isEmpty())
        LoadSound();
    if (SoundBuffer.isEmpty())
        return false;
    // The player keeps its own copy; ours stays for the next time.
    if (!player.OpenMemory(QByteArray(SoundBuffer.constData(), SoundBuffer.size())))
        return false;
    player.Play();
    return true;
}

QByteArray TKyVocWord::ReadSound()
{
    if (SoundBuffer.isEmpty())
        LoadSound();
    return QByteArray(SoundBuffer.constData(), SoundBuffer.size());
}
