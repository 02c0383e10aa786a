/*
 * Steps an animated cursor through a two-frame strip from the shared engine resources and checks
 * when its frame changes, then checks the pixel size and cell count of several built-in pictures.
 */
#include "imaging/DGContext.h"
#include "imaging/DEXBitmap.h"
#include "imaging/DibObject.h"
#include "scene/runtime/DibCursor.h"
#include "scene/view/EngineResources.h"

#include "controls/DEXImage.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

TEST(Cursor, StripFramesAlternateAtTheirSpeed)
{
    TZevraResource& res = GetEngineResource();
    TDibObject* hot = res.dexCursorHot->DEXBitmap()->DEX();
    ASSERT_TRUE(hot);
    EXPECT_EQ(hot->Width(), 84);
    EXPECT_EQ(hot->Height(), 42);
    // Two frames across the 84-pixel strip give the 42-pixel frame width expected below.
    TDibCursorInfoItem info { hot, 2, 8, 7, 4 };
    TDibCursor cursor;
    cursor.SetCursor(&info);
    EXPECT_EQ(cursor.FrameWidth(), 42);
    EXPECT_EQ(cursor.FrameHeight(), 42);
    TDGDibContext ctx(100, 100);
    std::vector<int> frames;
    for (int i = 0; i < 24; ++i) {
        cursor.Action(&ctx);
        // Recorded after the step, so frames[i] is the state after i + 1 calls: the eighth call
        // turns to frame 1 and the sixteenth returns to frame 0.
        frames.push_back(cursor.CurrentFrame());
    }
    EXPECT_EQ(std::count(frames.begin(), frames.begin() + 7, 0), 7);
    EXPECT_EQ(frames[7], 1);
    EXPECT_EQ(frames[15], 0);
    // A strip of no frames is one frame of the whole image.
    TDibCursorInfoItem none { hot, 0, 1, 0, 0 };
    // Reusing the stepped cursor also shows that a new item replaces the old frame width, 42
    // becoming 84.
    cursor.SetCursor(&none);
    EXPECT_EQ(cursor.FrameWidth(), 84);
    cursor.Action(&ctx);
    EXPECT_EQ(cursor.CurrentFrame(), 0);
    // The engine's pictures keep their sizes and cells.
    struct Case {
        TDEXImage* image;
        int w, h, cells;
    } const cases[] = { { res.dexBack, 100, 100, 1 }, { res.dexCursorNormal, 42, 42, 1 }, { res.dexStar, 20, 20, 1 },
        { res.dexKeyUp, 47, 66, 1 }, { res.dexKeyLeft, 67, 47, 1 }, { res.dexKeyCtrl, 66, 65, 1 },
        { res.dexCursorHot, 84, 42, 2 } };
    for (const Case& c : cases) {
        EXPECT_EQ(c.image->DEXBitmap()->DEX()->Width(), c.w);
        EXPECT_EQ(c.image->DEXBitmap()->DEX()->Height(), c.h);
        EXPECT_EQ(c.image->Count(), c.cells);
    }
}
