/*
 * Finds out whether a word has a sound, gets the bytes on first need and plays them. LoadSound
 * asks the manager, SoundArrived stores the answer and PlayOn gives the player a copy. When the
 * answer is late, Speak leaves a ticket that SoundArrived compares with a counter shared by the
 * words, so just the latest request is heard.
 */
#include "modules/words/VocWord.h"

#include "modules/words/DictManager.h"
#include "shell/SoundPlayer.h"

namespace {

// The newest Speak of any word: a sound that comes later plays only for that one.
std::uint64_t LastSpeak = 0;

} // namespace

TKyVocWord::TKyVocWord(TDictManager* ADict, const QString& AWord, const QString& AMeaning, std::int32_t ARec)
    : VocWord(AWord)
    , VocMeaning(AMeaning)
    , RecordIndex(ARec)
    , FDict(ADict)
{
    AskSound(false);
}

void TKyVocWord::AskSound(bool ASoundless)
{
    HasSound = false;
    SoundReady = ASoundless;
    TDictManager* manager = FDict.data();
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
    FAnswers = std::make_unique<QObject>();
    // The answer that would have cleared this flag is dropped with the old receiver; left set, it
    // would keep LoadSound from fetching for the new word.
    FFetching = false;
    FSpeakTicket = 0;
}

bool TKyVocWord::IsThisWord(const QString& AWord, const QString& AMeaning) const
{
    return AWord.compare(VocWord, Qt::CaseInsensitive) == 0 && AMeaning.compare(VocMeaning, Qt::CaseInsensitive) == 0;
}

void TKyVocWord::LoadSound()
{
    TDictManager* manager = FDict.data();
    if (!HasSound || !manager || FFetching || !SoundBuffer.isEmpty())
        return;
    // Set before the request, because an answer given inside the call clears it; set afterwards it
    // would stay on and block later loads.
    FFetching = true;
    manager->SetDicDatabase(manager->odfEVDic);
    // From a present volume the answer comes at once.
    manager->FetchWordSound(VocWord, FAnswers.get(), [this](const QByteArray& sound) { SoundArrived(sound); });
}

void TKyVocWord::SoundArrived(const QByteArray& ASound)
{
    FFetching = false;
    SoundBuffer = ASound;
    // A word speaks with ticket 5, then another raises LastSpeak to 6: the first sound is still
    // stored on arrival, but stays silent.
    const bool waited = FSpeakTicket != 0 && FSpeakTicket == LastSpeak;
    FSpeakTicket = 0;
    if (waited && FSpeakPlayer)
        PlayOn(*FSpeakPlayer);
}

bool TKyVocWord::PlayOn(TBassSoundPlayer& player)
{
    if (SoundBuffer.isEmpty())
        return false;
    // The player keeps its own copy; ours stays for the next time.
    if (!player.OpenMemory(QByteArray(SoundBuffer.constData(), SoundBuffer.size())))
        return false;
    player.Play();
    return true;
}

bool TKyVocWord::Speak(TBassSoundPlayer& player)
{
    player.Stop();
    ++LastSpeak;
    FSpeakTicket = 0;
    LoadSound();
    if (FFetching) {
        // Set only after LoadSound returns: with a valid ticket already in place, an answer inside
        // that call would play the sound there and again below.
        FSpeakTicket = LastSpeak;
        FSpeakPlayer = &player;
        return false;
    }
    return PlayOn(player);
}

QByteArray TKyVocWord::ReadSound()
{
    LoadSound();
    return QByteArray(SoundBuffer.constData(), SoundBuffer.size());
}
