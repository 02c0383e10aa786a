#pragma once
// One change of a document, as the document reports it to those who listen (its layout first,
// then the controls): Removed characters from From gave way to Inserted ones. A change of
// formats alone removes and inserts the same characters in place.

#include <cstdint>
#include <functional>

struct TDocumentChange {
    std::uint32_t From { 0 };
    std::uint32_t Removed { 0 };
    std::uint32_t Inserted { 0 };
    // A break or an object was removed or inserted, or the removal reached into the next
    // laid-out line: what follows may lie differently.
    bool Breaks { false };
    // Characters kept their places: only their formats changed, or as many were written over.
    bool FormatsOnly { false };

    std::int64_t Delta() const { return std::int64_t(Inserted) - std::int64_t(Removed); }
    // Where a position of the old text lies in the new: kept before From, at From + Inserted when
    // it lay inside what was removed, moved with the text after it.
    std::uint32_t Follow(std::uint32_t At) const
    {
        if (At < From || FormatsOnly)
            return At;
        if (At < From + Removed)
            return From + Inserted;
        return std::uint32_t(std::int64_t(At) + Delta());
    }
};

using TDocumentChangeListener = std::function<void(const TDocumentChange& Change)>;
