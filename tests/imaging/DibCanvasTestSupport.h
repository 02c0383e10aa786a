#pragma once
// Fixtures of the drawing-surface tests: the application object that platform fonts need, a
// generated fixed-width bitmap font registered with the font manager (one glyph width per style,
// so widths tell styles apart), and a reader that turns drawn glyph blocks back into text lines.

#include "FixedFontTestSupport.h"

#include "imaging/DibCanvas.h"
#include "imaging/DibFontPackage.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace canvas_test {

// Platform fonts need the application object. The tests' environment makes it when no one has
// and deletes it at the end, which also lets the font database go before the leak check.
class TGuiAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { EnsureApp(); }
    void TearDown() override
    {
        delete FApp;
        FApp = nullptr;
    }
    static void EnsureApp()
    {
        if (QGuiApplication::instance())
            return;
        static int argc = 1;
        static char name[] = "imaging_tests";
        static char* argv[] = { name, nullptr };
        FApp = new QGuiApplication(argc, argv);
    }

private:
    static inline QGuiApplication* FApp { nullptr };
};

inline void EnsureGuiApp()
{
    TGuiAppEnvironment::EnsureApp();
}

// Glyph cells of the fixed font: every glyph but the space is an ink block of (cell width - 1)
// columns on rows 2 ... 9, so glyphs drawn side by side stay one pixel apart.
inline constexpr int kCellH = 14;
inline constexpr int kBaseline = 10;
inline constexpr int kInkTop = 2;
inline constexpr int kInkBottom = 9;
// Cell widths by style; the "Symbol" face is wider still.
inline constexpr int kRegularW = 6;
inline constexpr int kBoldW = 8;
inline constexpr int kItalicW = 7;
inline constexpr int kBoldItalicW = 9;
inline constexpr int kSymbolW = 10;
inline const QString kFace = QStringLiteral("Fixed Test");

inline QByteArray FixedFontBytes(int cellW)
{
    return fixed_font::GridFontBytes(kFace, 20, cellW, kCellH, kBaseline, QRect(0, kInkTop, cellW - 1, kInkBottom - kInkTop + 1));
}

// The fixed and Symbol packages; the application object is made first, so the font manager
// starts after it.
inline std::vector<std::pair<QString, QByteArray>> FixedPackages()
{
    EnsureGuiApp();
    return { { QStringLiteral("fixed.dfp"),
                 BuildDibFontPackage(kFace,
                     { { 20, false, false, FixedFontBytes(kRegularW) }, { 20, true, false, FixedFontBytes(kBoldW) },
                         { 20, false, true, FixedFontBytes(kItalicW) }, { 20, true, true, FixedFontBytes(kBoldItalicW) } }) },
        { QStringLiteral("symbol.dfp"),
            BuildDibFontPackage(QStringLiteral("Symbol"), { { 20, false, false, FixedFontBytes(kSymbolW) } }) } };
}

// Registers the fixed face (four styles) and a one-style "Symbol" face with a fresh global font
// manager for the fixture's lifetime. Surfaces must be gone before it ends.
class TFixedFonts : public fixed_font::TRegisteredFonts {
public:
    TFixedFonts()
        : TRegisteredFonts(FixedPackages())
    {
    }
};

// A surface of w x h device pixels at scale s drawing in the fixed face at 10 points.
inline std::unique_ptr<TDibCanvas> FixedCanvas(int w, int h, float s)
{
    auto c = std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality);
    c->SetScaleFactor(s);
    c->SetCanvasSize(w, h);
    QFont f(kFace);
    f.setPointSizeF(10);
    c->SetFont(f);
    c->SetUseDibFont(true);
    c->Bitmap()->fill(Qt::transparent);
    return c;
}

// One glyph block found in a drawn line.
struct TInkRun {
    int X { 0 };
    int Width { 0 };
    // Lowest row with ink, from the line's top.
    int Bottom { 0 };
    bool Underlined { false };
    QRgb Color { 0 };
};

inline bool Inked(const QImage& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qAlpha(image.pixel(x, y)) > 127;
}

// The glyph blocks of the line whose top is at row `top`. Its first row is left out: the
// underline of the line above reaches into it.
inline std::vector<TInkRun> InkRuns(const QImage& image, int top)
{
    std::vector<TInkRun> runs;
    const auto columnInked = [&](int x) {
        for (int y = top + 1; y < top + kCellH - 2; ++y)
            if (Inked(image, x, y))
                return true;
        return false;
    };
    for (int x = 0; x < image.width();) {
        if (!columnInked(x)) {
            ++x;
            continue;
        }
        TInkRun run;
        run.X = x;
        while (x < image.width() && columnInked(x))
            ++x;
        run.Width = x - run.X;
        for (int y = top + 1; y < top + kCellH - 2; ++y)
            for (int cx = run.X; cx < x; ++cx)
                if (Inked(image, cx, y))
                    run.Bottom = y - top;
        run.Underlined = Inked(image, run.X, top + kCellH - 1);
        const int mid = run.X + run.Width / 2;
        for (int y = top + kInkTop; y <= top + kInkBottom; ++y)
            if (Inked(image, mid, y)) {
                run.Color = image.pixel(mid, y);
                break;
            }
        runs.push_back(run);
    }
    return runs;
}

// A line as text: one letter per glyph by its width ("r" regular, "b" bold, "i" italic, "x" bold
// italic, "y" the Symbol face; upper case when underlined), "^" and "_" for superscript and
// subscript glyphs, one blank for every gap wider than the pixel between glyphs, and the first
// glyph's x in front ("12:rr rrr"). Empty for a line without ink.
inline std::string LineText(const QImage& image, int top)
{
    const std::vector<TInkRun> runs = InkRuns(image, top);
    if (runs.empty())
        return {};
    std::string s = std::to_string(runs.front().X) + ":";
    int end = runs.front().X;
    for (const TInkRun& r : runs) {
        if (r.X - end > 1)
            s += ' ';
        char c = '?';
        if (r.Bottom <= kInkBottom - 2)
            c = '^';
        else if (r.Bottom >= kInkBottom + 2)
            c = '_';
        else if (r.Width == kRegularW - 1)
            c = 'r';
        else if (r.Width == kBoldW - 1)
            c = 'b';
        else if (r.Width == kItalicW - 1)
            c = 'i';
        else if (r.Width == kBoldItalicW - 1)
            c = 'x';
        else if (r.Width == kSymbolW - 1)
            c = 'y';
        if (r.Underlined && c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        s += c;
        end = r.X + r.Width;
    }
    return s;
}

// Every line of a drawing whose lines are kCellH pixels tall from row `top`, up to the first line
// without ink.
inline std::vector<std::string> Lines(const QImage& image, int top = 0)
{
    std::vector<std::string> lines;
    for (int y = top; y + kCellH <= image.height(); y += kCellH) {
        std::string line = LineText(image, y);
        if (line.empty())
            break;
        lines.push_back(line);
    }
    return lines;
}

using fixed_font::SaveShot;

} // namespace canvas_test
