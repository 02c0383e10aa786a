#pragma once
// The entries of the two English dictionaries as documents: one document is written with the
// heading, the meanings and the closing lines, then cut into the three memos of a record by the
// dictionary manager's own heading and closing routines.

#include "DictTable.h"
#include "EVWordList.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TEditorInfo;
class TWordNet;

// What an entry shows besides its text: its illustration (a picture object whose id text is the
// illustration's number, its data the program's to supply) and sound objects for the words it
// names that have a pronunciation.
struct TEntryExtras {
    std::int32_t Picture { 0 };
    // The sound position of a word, 0 for none.
    std::function<std::int32_t(const QString& word)> SoundOf;
};

class TDictEntryWriter {
public:
    // The formats of template item (320 or 323).
    explicit TDictEntryWriter(int item);
    ~TDictEntryWriter();

    // The record of an English-Vietnamese entry; stored is its pronunciation in stored letters.
    TDictRecord EnglishVietnamese(const TEVEntry& entry, const QString& stored, const QStringList& forms,
        const TEntryExtras& extras = {});
    // The record of an English-English entry from WordNet's lemma ("_" between the words of a
    // multi-word one); ipa is shown as it is.
    TDictRecord EnglishEnglish(const TWordNet& wordnet, const QString& lemma, const QString& ipa, const QStringList& forms,
        const TEntryExtras& extras = {});

private:
    void Begin();
    // The entry's picture in a centred paragraph of its own.
    void Picture(class TDocumentText& t, std::int32_t number, std::uint8_t para);
    // A sound object after a word, when the word has a sound and the entry room for one more.
    void SoundAfter(class TDocumentText& t, const QString& word, const TEntryExtras& extras, std::uint8_t format);
    // Cuts the document into the record's heading, meanings and closing memos.
    void Finish(TDictRecord& record);

    int FItem;
    std::uint8_t FNextObject { 1 };
    std::unique_ptr<TEditorInfo> FEntry;
    std::unique_ptr<TEditorInfo> FHeader;
    std::unique_ptr<TEditorInfo> FFooter;
};
