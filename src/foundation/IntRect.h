#pragma once
// An integer rectangle by its four edges, as the original's rectangles are stored.

// Right and Bottom lie just outside it.
struct TIntRect {
    int Left { 0 };
    int Top { 0 };
    int Right { 0 };
    int Bottom { 0 };
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    // Rectangles that only touch do not intersect.
    bool Intersects(const TIntRect& o) const { return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom; }
    friend bool operator==(const TIntRect&, const TIntRect&) = default;
};
