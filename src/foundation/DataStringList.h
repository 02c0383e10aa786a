#pragma once
// A light list of strings, each with a signed 32-bit data value, searched and sorted by the user
// locale's comparison with or without case. GUI thread only.

#include <QCollator>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

struct TDataStringItem {
    QString valueString;
    std::int32_t valueData { 0 };
};

class TDataStringList {
public:
    TDataStringList();

    int Count() const { return int(List.size()); }
    // Reading outside 0 ... Count - 1 gives an empty string or 0; writing there is ignored.
    QString Items(int Index) const;
    void setItems(int Index, const QString& s);
    std::int32_t Data(int Index) const;
    void setData(int Index, std::int32_t data);
    bool CaseSensitive() const { return FCaseSensitive; }
    void setCaseSensitive(bool caseSensitive);

    // The strings joined by CR LF; strings before the first non-empty one leave no empty lines.
    QString Text() const;
    // Clears, then appends each line (split at CR LF, CR or LF) with data 0.
    void setText(QStringView text);

    void Clear() { List.clear(); }
    // Both append without keeping any order.
    void Add(const QString& s) { AddData(s, 0); }
    void AddData(const QString& st, std::int32_t data);
    // Ignored outside 0 ... Count - 1.
    void Delete(int Index);
    // Swaps the strings and data values of two items; ignored unless both lie in the list.
    void ExchangeItems(int Index1, int Index2);

    // Searching and sorting compare by the locale, with case only when CaseSensitive.
    // The first index whose string compares equal, -1 for none (linear search).
    int IndexOf(QStringView st) const;
    bool Contains(QStringView S) const { return IndexOf(S) >= 0; }
    // Binary search of a list sorted by the same comparison. Index receives the position of the
    // first equal string when found, else where S would be inserted.
    bool Find(QStringView S, int& Index) const;
    // Quicksort by the comparison; not stable.
    void Sort();

    // Copies the case mode and every string with its data value. Null (a source that is no data
    // string list) leaves the list empty; assigning the list to itself changes nothing.
    void Assign(const TDataStringList* Source);

private:
    int compare(QStringView a, QStringView b) const { return FCollator.compare(a, b); }
    void quickSort(int L, int R);

    std::vector<TDataStringItem> List;
    bool FCaseSensitive { false };
    QCollator FCollator;
};
