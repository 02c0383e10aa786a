#pragma once
// One word of a notebook held in memory: the word, its meaning, its record, and its pronunciation
// sound from the English-Vietnamese dictionary, read when first asked for.

#include <QByteArray>
#include <QString>

#include <cstdint>

class TBassSoundPlayer;

class TKyVocWord {
public:
    // Asks the dictionary manager (English-Vietnamese made current) whether the word has a sound
    // and whether its volume is at hand; no sound data yet.
    TKyVocWord(const QString& AWord, const QString& AMeaning, std::int32_t ARec);

    // New texts: the sound flags are asked again, except that a word without a sound position
    // counts as ready; the sound data goes.
    void ResetWord(const QString& AWord, const QString& AMeaning);
    // Both texts equal without regard to case.
    bool IsThisWord(const QString& AWord, const QString& AMeaning) const;
    // Only for a word with a sound; a failed read leaves no data.
    void LoadSound();
    // Stops the player and plays a fresh copy of the sound; false without sound data or when
    // the player refused it.
    bool Speak(TBassSoundPlayer& player);
    // A fresh copy of the sound data (empty without any), owned by the caller.
    QByteArray ReadSound();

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
};
