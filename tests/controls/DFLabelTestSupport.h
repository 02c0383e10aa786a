#pragma once
// Fixtures of the label and check-box tests: a generated fixed-width bitmap face "Label Test"
// registered with a fresh global font manager (sizes 10 and 20, regular and bold; the 20 faces
// are the 10 faces at twice the pixels, so both come out the same in logical units), and a reader
// of the glyph blocks a drawing shows.

#include "FixedFontTestSupport.h"

#include "imaging/DibFontPackage.h"

#include <QFont>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace label_test {

inline const QString kFace = QStringLiteral("Label Test");
// At size 10 a glyph cell is 6 x 14 (8 x 14 bold) with ink in columns 0 ... cell - 2 and rows
// 2 ... 9; the space is blank.
inline constexpr int kAdvance = 6;
inline constexpr int kBoldAdvance = 8;
inline constexpr int kCellH = 14;
inline constexpr int kInkTop = 2;
inline constexpr int kInkBottom = 9;

// A face whose cells are k times the size-10 cells.
inline QByteArray FaceBytes(int advance, int k)
{
    const int cellW = advance * k;
    return fixed_font::GridFontBytes(kFace, 10 * k, cellW, kCellH * k, 10 * k,
        QRect(0, kInkTop * k, cellW - k, (kInkBottom + 1 - kInkTop) * k), true);
}

// Registers the face for the fixture's lifetime; controls that use it must be gone before.
class TLabelFonts : public fixed_font::TRegisteredFonts {
public:
    TLabelFonts()
        : TRegisteredFonts({ { QStringLiteral("label.dfp"),
              BuildDibFontPackage(kFace,
                  { { 10, false, false, FaceBytes(kAdvance, 1) }, { 10, true, false, FaceBytes(kBoldAdvance, 1) },
                      { 20, false, false, FaceBytes(kAdvance, 2) }, { 20, true, false, FaceBytes(kBoldAdvance, 2) } }) } })
    {
    }
};

inline QFont Face(int points = 10, bool bold = false)
{
    QFont f(kFace);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Ink: a covering pixel that is not light (the ground is white or transparent).
inline bool Inked(const QImage& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return false;
    const QRgb p = image.pixel(x, y);
    return qAlpha(p) > 127 && std::min({ qRed(p), qGreen(p), qBlue(p) }) < 128;
}

// The glyph blocks within the rows of band: where each starts and how wide it is, and the first
// and last row with ink (-1 for none).
struct TInk {
    std::vector<int> Starts;
    std::vector<int> Widths;
    int Top { -1 };
    int Bottom { -1 };
};

inline TInk ReadInk(const QImage& image, const QRect& band)
{
    TInk ink;
    const auto columnInked = [&](int x) {
        for (int y = band.top(); y <= band.bottom(); ++y)
            if (Inked(image, x, y))
                return true;
        return false;
    };
    for (int x = band.left(); x <= band.right();) {
        if (!columnInked(x)) {
            ++x;
            continue;
        }
        ink.Starts.push_back(x);
        const int start = x;
        while (x <= band.right() && columnInked(x))
            ++x;
        ink.Widths.push_back(x - start);
    }
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (Inked(image, x, y)) {
                if (ink.Top < 0)
                    ink.Top = y;
                ink.Bottom = y;
                break;
            }
    return ink;
}

// n glyph starts from x every step.
inline std::vector<int> Every(int x, int step, int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(x + i * step);
    return v;
}

} // namespace label_test
