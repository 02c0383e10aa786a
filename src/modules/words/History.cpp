/*
 * Adds items at the back and removes them from either end, dropping the front one on overflow.
 */
#include "modules/words/History.h"

TKyWordItem& TKyHistory::AddItem(const QString& ASt, std::int32_t DicID)
{
    FItems.push_back({ ASt, DicID });
    if (FItems.size() > std::size_t(MaxItems))
        FItems.pop_front();
    // MaxItems is above 0, so the item dropped is never the one just added.
    return FItems.back();
}

std::int32_t TKyHistory::RemoveLast(QString& ASt)
{
    ASt.clear();
    if (FItems.empty())
        return 0;
    const TKyWordItem item = FItems.back();
    FItems.pop_back();
    ASt = item.TheWord;
    return item.Data;
}

std::int32_t TKyHistory::RemoveFirst()
{
    if (FItems.empty())
        return 0;
    const std::int32_t data = FItems.front().Data;
    FItems.pop_front();
    return data;
}
