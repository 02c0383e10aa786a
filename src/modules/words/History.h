#pragma once
// The back history of a dictionary screen: the entries it left, newest last, at most 50.

#include <QString>

#include <cstdint>
#include <deque>

struct TKyWordItem {
    QString TheWord;
    std::int32_t Data { 0 };
};

class TKyHistory {
public:
    static constexpr int MaxItems = 50;

    // Appends an item; the oldest goes when more than MaxItems would remain.
    TKyWordItem& AddItem(const QString& ASt, std::int32_t DicID);
    // The newest item's Data, its text in ASt; it is removed. 0 and an empty text when empty.
    std::int32_t RemoveLast(QString& ASt);
    // The oldest item's Data; it is removed. 0 when empty.
    std::int32_t RemoveFirst();
    int GetCount() const { return int(FItems.size()); }

private:
    std::deque<TKyWordItem> FItems;
};
