#pragma once
// The entries of the two English dictionaries as documents: one document is written with the
// heading, the meanings and the closing lines, then cut into the three memos of a record by the
// dictionary manager's own heading and closing routines.

#include "DictTable.h"
#include "EVWordList.h"

#include <QString>

#include <memory>

class TEditorInfo;
class TWordNet;

class TDictEntryWriter {
public:
    // The formats of template item (320 or 323).
    explicit TDictEntryWriter(int item);
    ~TDictEntryWriter();

    // The record of an English-Vietnamese entry; stored is its pronunciation in stored letters.
    TDictRecord EnglishVietnamese(const TEVEntry& entry, const QString& stored, const QStringList& forms);
    // The record of an English-English entry from WordNet; ipa is shown as it is.
    TDictRecord EnglishEnglish(const TWordNet& wordnet, const QString& word, const QString& ipa, const QStringList& forms);

private:
    void Begin();
    // Cuts the document into the record's heading, meanings and closing memos.
    void Finish(TDictRecord& record);

    int FItem;
    std::unique_ptr<TEditorInfo> FEntry;
    std::unique_ptr<TEditorInfo> FHeader;
    std::unique_ptr<TEditorInfo> FFooter;
};
