/*
 * Finds dictionary records among homonyms, which are neighbouring records with the same "Word".
 * The functions start from a search result or a given record and walk forward while the word stays
 * the same, choosing by order number, attribute flags or sound position. StemmedSection stands
 * apart and turns a search style into a section name.
 */
#include "modules/words/DictLookUp.h"

#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "modules/words/DictKeys.h"
#include "modules/words/DictManager.h"

namespace {

bool SameWord(TODFFile& table, std::uint32_t r, const QString& word)
{
    // This moves the table's current record to r, so callers must go back before reading another
    // one.
    table.Go(r);
    return CompareText(table.GetStringValue(u"Word"), word) == 0;
}

} // namespace

std::int32_t DictLookUp(TDictManager& AManager, const QString& AWord, std::int32_t ID, std::int32_t* AStyle)
{
    const std::int32_t found = AManager.DoSearchDic(AWord, AStyle);
    // DoSearchDic's result is not yet a record number; FindWordAt turns it into one.
    if (found <= 0)
        return 0;
    const std::int32_t num = AManager.FindWordAt(found);
    TODFFile* table = AManager.DicDatabase() ? AManager.DicDatabase()->ODF() : nullptr;
    if (num <= 0 || ID <= 0 || !table)
        return std::max(num, 0);
    // The homonyms of a headword follow each other; one past the last is another word or the end.
    // The walk runs even from the entry shown: a link in a first entry may name the second.
    const std::uint32_t count = table->Reccount();
    for (std::uint32_t r = std::uint32_t(num); r <= count && SameWord(*table, r, AWord); ++r) {
        if (std::int32_t(table->GetFb(u"Ord")) == ID)
            return std::int32_t(r);
    }
    // No homonym carries this ID, so the entry first found stands.
    return num;
}

std::int32_t SkipPassedOver(TODFObj& ADic, std::int32_t ANum)
{
    TODFFile* table = ADic.ODF();
    if (!table || ANum < 1)
        return ANum;
    const std::uint32_t count = table->Reccount();
    auto r = std::uint32_t(ANum);
    table->Go(r);
    const QString word = table->GetStringValue(u"Word");
    while (r < count) {
        table->Go(r);
        // With records 10 and 11 flagged and 12 not, all of one word, 10 leads to 12. The last
        // homonym is returned even when flagged, and r < count keeps r + 1 within the table.
        if ((std::uint32_t(table->GetFl(u"Attributes")) & dict_attr::PassOver) == 0 || !SameWord(*table, r + 1, word))
            break;
        ++r;
    }
    return std::int32_t(r);
}

QString StemmedSection(std::int32_t AStyle, TDictLanguage ALanguage)
{
    // Styles are one above their rule: 6 to 12 give the verb, 14 to 21 the adjective, and others
    // an empty string.
    const std::int32_t rule = AStyle - 1;
    const bool ev = ALanguage == TDictLanguage::EnglishVietnamese;
    if (rule >= 5 && rule <= 11)
        return ev ? QStringLiteral("động từ") : QStringLiteral("verb");
    if (rule >= 13 && rule <= 20)
        return ev ? QStringLiteral("tính từ") : QStringLiteral("adjective");
    return QString();
}

std::int32_t SoundPosFromEV(TODFObj& AEVDic, const QString& AWord)
{
    AEVDic.SetActive(true);
    TODFFile* table = AEVDic.ODF();
    if (!AEVDic.Active() || !table)
        return 0;
    std::uint32_t r = table->Seek(AWord);
    if (r == 0)
        return 0;
    const std::uint32_t count = table->Reccount();
    table->Go(r);
    while (r < count && table->GetFl(u"SoundPos") == 0) {
        if (CompareText(table->GetStringValue(u"Word"), AWord) != 0)
            break;
        table->Go(++r);
    }
    // The walk may have stopped on the next word's record, whose sound must not be taken, so the
    // word is compared again.
    return CompareText(table->GetStringValue(u"Word"), AWord) == 0 ? table->GetFl(u"SoundPos") : 0;
}

std::int32_t VerbHomonym(TODFObj& AEVDic, const QString& AWord)
{
    AEVDic.SetActive(true);
    TODFFile* table = AEVDic.ODF();
    if (!AEVDic.Active() || !table || AWord.isEmpty())
        return 0;
    const std::uint32_t count = table->Reccount();
    for (std::uint32_t r = table->Seek(AWord); r >= 1 && r <= count && SameWord(*table, r, AWord); ++r) {
        // The result is the homonym's "Ord", the field DictLookUp matches with its ID, and not a
        // record number.
        if ((std::uint32_t(table->GetFl(u"Attributes")) & dict_attr::Verb) != 0)
            return std::int32_t(table->GetFb(u"Ord"));
    }
    return 0;
}
