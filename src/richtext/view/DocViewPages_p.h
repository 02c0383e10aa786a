#pragma once
// The page images of page mode made ahead of a turn (DocViewPages.cpp), with what painting each
// left in the engine for hit tests.

#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

class TEditorInfo;

// What painting a page leaves behind that hit tests read afterwards: the lines painted (marked
// visible) and where each object was drawn.
struct TPageDrawState {
    struct TObjectPlace {
        int X { 0 };
        int Y { 0 };
        int OriginX { 0 };
        int OriginY { 0 };
        bool Drawn { false };
    };
    int FirstLine { 0 };
    int LastLine { -1 };
    std::vector<TObjectPlace> Objects;

    // The state as the page from line First was just painted.
    static TPageDrawState Capture(TEditorInfo& Info, int First);
    void Apply(TEditorInfo& Info) const;
};

// What a page image shows besides the layout (a new layout drops every image): a changed
// highlight or size makes an image made earlier stale.
struct TPageStamp {
    QSize Size;
    float Scale { 1 };
    std::int32_t HighStart { 0 };
    std::int32_t HighEnd { 0 };
    std::uint8_t HighStyle { 0 };
    std::uint32_t HighColor { 0 };
    bool operator==(const TPageStamp&) const = default;
};

struct TPreparedPage {
    int Page { 0 };
    std::unique_ptr<QImage> Bitmap;
    TPageStamp Stamp;
    TPageDrawState State;
};
