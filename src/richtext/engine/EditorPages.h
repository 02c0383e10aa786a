#pragma once
// The pages of a paginated document, in order; the layout's pagination fills it.

#include <cstdint>
#include <memory>
#include <vector>

class TEditorInfo;

struct TPageItem {
    std::uint16_t AtLine { 0 }; // the page's first line
    std::int32_t Index { 0 };   // the character where the page starts
};

class TEditorPages {
public:
    explicit TEditorPages(TEditorInfo* AInfo = nullptr) : EditorInfo(AInfo) { }

    // The list owns what it is given.
    void Add(std::unique_ptr<TPageItem> item);
    void Delete(int Index);
    void Clear() { FList.clear(); }
    int Count() const { return int(FList.size()); }
    // Null out of range.
    TPageItem* Items(int Index) const;

    TEditorInfo* EditorInfo { nullptr };

private:
    std::vector<std::unique_ptr<TPageItem>> FList;
};
