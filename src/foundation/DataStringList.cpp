/*
 * Keeps strings and their numbers together in one vector and compares them through a single
 * collator, so linear search, binary search and sorting agree on what is equal. Find relies on the
 * order that Sort leaves. Adding, replacing or exchanging items and changing the case mode do not
 * restore that order, so Sort has to run again before Find.
 */
#include "foundation/DataStringList.h"

#include <QLocale>

#include <utility>

TDataStringList::TDataStringList()
    : FCollator(QLocale())
{
    FCollator.setCaseSensitivity(Qt::CaseInsensitive);
}

QString TDataStringList::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        return {};
    return List[std::size_t(Index)].valueString;
}

void TDataStringList::setItems(int Index, const QString& s)
{
    if (Index >= 0 && Index < Count())
        List[std::size_t(Index)].valueString = s;
}

std::int32_t TDataStringList::Data(int Index) const
{
    if (Index < 0 || Index >= Count())
        return 0;
    return List[std::size_t(Index)].valueData;
}

void TDataStringList::setData(int Index, std::int32_t data)
{
    if (Index >= 0 && Index < Count())
        List[std::size_t(Index)].valueData = data;
}

void TDataStringList::setCaseSensitive(bool caseSensitive)
{
    // The flag only reports the mode while the collator applies it, so both must change together.
    FCaseSensitive = caseSensitive;
    FCollator.setCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

QString TDataStringList::Text() const
{
    QString text;
    for (const TDataStringItem& item : List) {
        // The test looks at the text so far, not at the index: "", "a", "" gives "a" CR LF, which
        // setText reads back as the single line "a".
        if (!text.isEmpty())
            text += u"\r\n";
        text += item.valueString;
    }
    return text;
}

void TDataStringList::setText(QStringView text)
{
    // The view must not point into a string of this list, since clearing may release it.
    Clear();
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype start = i;
        while (i < text.size() && text[i] != u'\r' && text[i] != u'\n')
            ++i;
        Add(text.sliced(start, i - start).toString());
        // Testing CR and then LF takes the pair as one break, while LF CR counts as two and yields
        // an empty line between them.
        if (i < text.size() && text[i] == u'\r')
            ++i;
        if (i < text.size() && text[i] == u'\n')
            ++i;
    }
}

void TDataStringList::AddData(const QString& st, std::int32_t data)
{
    List.push_back({ st, data });
}

void TDataStringList::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        List.erase(List.begin() + Index);
}

void TDataStringList::ExchangeItems(int Index1, int Index2)
{
    if (Index1 < 0 || Index1 >= Count() || Index2 < 0 || Index2 >= Count())
        return;
    std::swap(List[std::size_t(Index1)], List[std::size_t(Index2)]);
}

int TDataStringList::IndexOf(QStringView st) const
{
    for (int i = 0; i < Count(); ++i)
        if (compare(List[std::size_t(i)].valueString, st) == 0)
            return i;
    return -1;
}

bool TDataStringList::Find(QStringView S, int& Index) const
{
    bool found = false;
    int lo = 0;
    // An empty list gives -1 here, so the loop is skipped and Index becomes 0.
    int hi = Count() - 1;
    while (hi >= lo) {
        const int mid = lo + (hi - lo) / 2;
        const int c = compare(List[std::size_t(mid)].valueString, S);
        if (c < 0) {
            lo = mid + 1;
        } else {
            // A match still moves hi down, to reach the first of several equals: in a, b, b, c a
            // search for b hits 1, then 0, and ends with lo = 1.
            hi = mid - 1;
            if (c == 0)
                found = true;
        }
    }
    Index = lo;
    return found;
}

void TDataStringList::Sort()
{
    if (Count() > 1)
        quickSort(0, Count() - 1);
}

// The partition follows the pivot item as it is exchanged, so equal strings end where this exact
// scheme puts them. The two parts are independent, so recursing into the smaller one and looping
// over the larger gives the same order with a stack depth of log n.
void TDataStringList::quickSort(int L, int R)
{
    const auto text = [this](int i) -> const QString& { return List[std::size_t(i)].valueString; };
    while (L < R) {
        int I = L;
        int J = R;
        int P = L + (R - L) / 2;
        do {
            // The bounds keep both scans inside the part whatever the comparison returns.
            while (I < R && compare(text(I), text(P)) < 0)
                ++I;
            while (J > L && compare(text(J), text(P)) > 0)
                --J;
            if (I <= J) {
                if (I != J)
                    ExchangeItems(I, J);
                // P is an index, not a copy of the string: sorting "b", "a" starts with P = 0 and
                // the exchange moves the pivot to 1.
                if (P == I)
                    P = J;
                else if (P == J)
                    P = I;
                ++I;
                --J;
            }
        } while (I <= J);
        if (J - L < R - I) {
            if (L < J)
                quickSort(L, J);
            L = I;
        } else {
            if (I < R)
                quickSort(I, R);
            R = J;
        }
    }
}

void TDataStringList::Assign(const TDataStringList* Source)
{
    // Clearing first, as the copy does, would empty a list assigned to itself.
    if (Source == this)
        return;
    Clear();
    if (!Source)
        return;
    // The setter is used so that the collator follows the copied flag.
    setCaseSensitive(Source->FCaseSensitive);
    List = Source->List;
}
