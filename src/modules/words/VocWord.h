#pragma once
// One word of a notebook held in memory: the word, its meaning, its record, and its pronunciation
// sound from the English-Vietnamese dictionary, read from its volume or fetched from the server
// off the GUI thread when first asked for.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class TBassSoundPlayer;
class TDictManager;

class TKyVocWord {
public:
    // Asks the dictionary manager (English-Vietnamese made current) whether the word has a sound
    // and whether its volume is at hand; no sound data yet. Without a manager the word is silent.
    TKyVocWord(TDictManager* ADict, const QString& AWord, const QString& AMeaning, std::int32_t ARec);

    // New texts: the sound flags are asked again, except that a word without a sound position
    // counts as ready; the sound data goes.
    void ResetWord(const QString& AWord, const QString& AMeaning);
    // Both texts equal without regard to case.
    bool IsThisWord(const QString& AWord, const QString& AMeaning) const;
    // Only for a word with a sound and no data yet: reads it from its volume at once, or starts
    // its fetch; a failed read or fetch leaves no data.
    void LoadSound();
    // Stops the player and plays a fresh copy of the sound; false without sound data or when
    // the player refused it. A sound still to come is played when it comes, unless another word
    // has been spoken since.
    bool Speak(TBassSoundPlayer& player);
    // A fresh copy of the sound data (empty without any yet), owned by the caller; starts the
    // fetch of a sound not yet at hand.
    QByteArray ReadSound();
    bool SoundFetching() const { return FFetching; }

    QString VocWord;
    QString VocMeaning;
    std::int32_t RecordIndex { 0 };
    bool HasSound { false };
    bool SoundReady { false };
    QByteArray SoundBuffer;
    std::uint32_t SoundSize() const { return std::uint32_t(SoundBuffer.size()); }

private:
    // The flags from the manager; ASoundless is what a word without a sound position gets.
    void AskSound(bool ASoundless);
    void SoundArrived(const QByteArray& ASound);
    bool PlayOn(TBassSoundPlayer& player);

    // The fetch's answers go to this object; a new one drops those for the word before.
    QPointer<TDictManager> FDict;
    std::unique_ptr<QObject> FAnswers { std::make_unique<QObject>() };
    bool FFetching { false };
    // The Speak that waits for the fetch (0 for none) and its player.
    std::uint64_t FSpeakTicket { 0 };
    QPointer<TBassSoundPlayer> FSpeakPlayer;
};
