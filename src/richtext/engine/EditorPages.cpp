#include "richtext/engine/EditorPages.h"

void TEditorPages::Add(std::unique_ptr<TPageItem> item)
{
    if (item)
        FList.push_back(std::move(item));
}

void TEditorPages::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        FList.erase(FList.begin() + Index);
}

TPageItem* TEditorPages::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FList[std::size_t(Index)].get();
}
