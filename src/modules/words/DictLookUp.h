#pragma once
// The look-up steps that both English dictionary screens share, over the manager's current
// dictionary: the homonym walk of a look-up, the pass over entries marked to be passed over, the
// section a stemmed look-up scrolls to, and the English-Vietnamese sound of an English-English
// headword. Every walk stops at the table's last record.

#include <QString>

#include <cstdint>

class TDictManager;
class TODFObj;

enum class TDictLanguage { EnglishVietnamese, EnglishEnglish };

// DoSearchDic of AWord and the entry holding its meanings; with ID above 0, the entry of AWord
// whose "Ord" is ID when it has one, else the first. 0 when nothing is found; AStyle receives
// DoSearchDic's style.
std::int32_t DictLookUp(TDictManager& AManager, const QString& AWord, std::int32_t ID, std::int32_t* AStyle);
// From ANum, the next entries of its headword while the one reached has bit 29 of "Attributes";
// the entry where that stops.
std::int32_t SkipPassedOver(TODFObj& ADic, std::int32_t ANum);
// The word-class heading that a look-up found through stemming rule (style - 1) scrolls to:
// verb forms and comparative or superlative forms; empty for any other style.
QString StemmedSection(std::int32_t AStyle, TDictLanguage ALanguage);
// The "SoundPos" of AWord in the English-Vietnamese dictionary: the first of its entries with a
// sound; 0 when none.
std::int32_t SoundPosFromEV(TODFObj& AEVDic, const QString& AWord);
// The homonym number ("Ord") of AWord's first entry that is a verb, for a look-up that asks for
// the verb of a word that is also a noun ("bear"); 0 when AWord has no such entry.
std::int32_t VerbHomonym(TODFObj& AEVDic, const QString& AWord);
