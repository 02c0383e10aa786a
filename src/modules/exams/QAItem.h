#pragma once
// One question of a running normal exam: where it comes from and the group it belongs to.

#include <cstdint>

class TKyQAItem {
public:
    TKyQAItem(std::uint32_t ARecIndex, std::uint32_t AReqIndex, bool AHasPassage)
        : recIndex(ARecIndex)
        , reqIndex(AReqIndex)
        , hasPassage(AHasPassage)
    {
    }

    // Library run: the record; exam-file run: the 1-based position of its item.
    std::uint32_t recIndex { 0 };
    // Library run: the record whose Request belongs to the question; exam-file run: 0.
    std::uint32_t reqIndex { 0 };
    // The question is one of a group of its record or item.
    bool hasPassage { false };
    // 0-based positions in the exam of the group's first and last question; 0 outside a group.
    std::int32_t passageFrom { 0 };
    std::int32_t passageTo { 0 };
};
