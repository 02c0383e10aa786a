#pragma once
// The records of one laid-out line: the engine's current-line record and the copy each line keeps.
// Positions are layout pixels at 96 per inch.

#include "foundation/IntRect.h"

#include <cstdint>

// A line's own limits after wrapping round floating objects.
struct TLineRegion {
    std::int16_t Left { 0 };
    std::int16_t Right { 0 };
    std::int16_t MoreHeight { 0 }; // extra space above a line pushed below a floating object
    friend bool operator==(const TLineRegion&, const TLineRegion&) = default;
};

struct TLineInfo {
    std::int32_t tmLeft { 0 };          // where the text starts after alignment
    std::int32_t tmRight { 0 };         // reached after the last character when last painted
    std::uint16_t tmWidth { 0 };
    std::uint16_t tmHeight { 0 };       // text height after spacing, plus paragraph and border space
    std::uint16_t tmBaseline { 0 };
    std::uint16_t tmTextHeight { 0 };   // after line spacing, before paragraph spacing
    bool tmBreakPara { false };
    bool tmEndOfDoc { false };
    std::uint16_t tmLength { 0 };       // characters shown, the paragraph break not counted
    bool tmFirstLine { false };
    std::uint32_t tmIndex { 0 };        // while laying out: the next line's start; stored: this one's
    TIntRect tmParaRegion;              // the paragraph's extent (shading, border box)
    TIntRect tmRegion;                  // the text area: bounds minus indents, plus the 5-pixel inset
    bool tmWrapping { false };
    TLineRegion tmLineRegion;
    std::int32_t tmLeftIndent { 0 };    // where continuation lines start
    bool tmEraseBackground { false };
    TIntRect tmBkgndRegion;
    std::uint8_t tmAlignment { 0 };     // 0 left, 1 centre, 2 right, 3 justify
    bool tmTopBorder { false };         // joined with the previous paragraph into one box
    bool tmBottomBorder { false };      // joined with the next one
    bool tmSamePrevPara { false };
    bool tmSameNextPara { false };
    std::int32_t tmWindowPosition { 0 };
    std::int32_t tmDocPosition { 0 };
    std::uint16_t tmBreakCount { 0 };   // blanks that receive justification space
    std::int32_t tmJustifyWidth { 0 };
    friend bool operator==(const TLineInfo&, const TLineInfo&) = default;
};
