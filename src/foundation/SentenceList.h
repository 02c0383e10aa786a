#pragma once
// Sentences of a text tied to the stretches of a recording that speak them: which sentence plays at
// a time, which one is shown at a text position, and the small binary block they are stored in.

#include "foundation/Result.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QIODevice;
class TODFObj;

// One sentence: a time range in the sound (milliseconds) and a character range in the text.
class TWaveSentence {
public:
    // Bytes of one stored sentence.
    static constexpr std::size_t GetSize() { return 13; }

    // Built from the stored bytes; fails when the stream ends or the block is shorter than one
    // sentence.
    [[nodiscard]] static Result<std::unique_ptr<TWaveSentence>> Read(QIODevice& f);
    [[nodiscard]] static Result<std::unique_ptr<TWaveSentence>> ReadMem(std::span<const std::byte> p);

    // False when the device fails to take all 13 bytes, or the block is too short.
    bool Write(QIODevice& f) const;
    bool WriteMem(std::span<std::byte> p) const;

    // Playing at ATime: a non-empty time range that holds ATime, both ends included.
    bool InTime(std::uint32_t ATime) const;

    std::uint32_t WaveStart { 0 };
    std::uint32_t WaveEnd { 0 };
    std::uint16_t TextStart { 0 };
    std::uint16_t TextLen { 0 };
    bool Used { true };
    QString Content; // free text for the caller; never stored
};

// An ordered list of sentences that owns them: removing or deleting a sentence frees it.
class TSentenceList {
public:
    // The first word of the stored form.
    static constexpr std::uint32_t Magic = 0xDCA0;

    int Count() const { return int(FList.size()); }
    // Null outside 0 ... Count - 1.
    TWaveSentence* Items(int Index) const;
    // Bytes of the stored form: 13 per sentence and an 8-byte head.
    std::size_t Size() const { return 8 + TWaveSentence::GetSize() * FList.size(); }

    void Clear() { FList.clear(); }
    // Appends; the list owns the sentence from then on. A null pointer is not added.
    void Add(std::unique_ptr<TWaveSentence> p);
    int IndexOf(const TWaveSentence* p) const;
    // Both free the sentence; an index outside the list or a sentence not in it changes nothing.
    void DeleteItem(int idx);
    void RemoveItem(const TWaveSentence* p);

    // Look-ups walk the list in order and give the first match, or null.
    TWaveSentence* ItemInTime(std::uint32_t ATime) const;
    // The sentence that starts at ATime rounded down to a multiple of 100 ms.
    TWaveSentence* ItemAtTime(std::uint32_t ATime) const;
    // The sentence whose text range TextStart ... TextStart + TextLen holds APos.
    TWaveSentence* ItemAtText(int APos) const;
    // As ItemAtText, and for a position in the gap between two sentences the one after the gap.
    TWaveSentence* WaveOfText(int APos) const;

    // Loading empties the list first and says why it stopped short. A block without the magic word
    // leaves it empty; a stream that ends early keeps the sentences read so far; a memory block
    // shorter than its count claims loads nothing.
    bool SaveToStream(QIODevice& f) const;
    Result<void> LoadFromStream(QIODevice& f);
    // Replaces the file only when the whole list was written; false otherwise.
    bool SaveToFile(const QString& APath) const;
    // Fails, with the list unchanged, when the file cannot be opened; otherwise as LoadFromStream.
    Result<void> LoadFromFile(const QString& APath);
    // Buf must hold Size() bytes; false, with nothing written, when it is shorter.
    bool SaveToMemory(std::span<std::byte> Buf) const;
    Result<void> LoadFromMemory(std::span<const std::byte> Buf);
    // Loads from the memo field AField of the component's current record; an inactive component
    // or an empty memo leaves the list as it was, which is no failure.
    Result<void> LoadFromODFMemo(TODFObj* ODF, const QString& AField);

    // Walking from the last sentence to the first, deletes each one whose time range holds that of
    // another sentence still in the list; of two equal ranges the later one goes.
    void Optimize();

private:
    std::vector<std::unique_ptr<TWaveSentence>> FList;
};
