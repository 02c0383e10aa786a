// Bitmap-font drawing and measuring with the generated fixed-width font: glyph placement, tone
// marks, colours through the cache and its disk cache, outline, shadow, underline and strike
// passes, script scale, justification, single-line and wrapped layout and the word hit test.
#include "imaging/DibFont.h"

#include "DibFontTestFont.h"
#include "foundation/GeneralTypes.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace dibfont_test;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;

QImage Canvas(QSize size = QSize(120, 40))
{
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    return canvas;
}

float Write(TDibFont& font, QImage& canvas, float x, float y, const QString& text)
{
    QPainter p(&canvas);
    return font.WriteText(x, y, text.constData(), int(text.size()), &p);
}

float Draw(TDibFont& font, QImage& canvas, const QRectF& rt, const QString& text, TDibFontDrawTextOptions flags)
{
    QPainter p(&canvas);
    return font.DrawText(&p, rt, text.constData(), int(text.size()), flags);
}

// The ink block of a plain glyph whose cell starts at (x, y).
bool InkAt(const QImage& image, int x, int y, QRgb color = kBlack)
{
    for (int dy = 2; dy < 8; ++dy) {
        for (int dx = 1; dx < 5; ++dx) {
            if (image.pixel(x + dx, y + dy) != color)
                return false;
        }
    }
    return image.pixel(x, y + 2) != color && image.pixel(x + 5, y + 2) != color;
}

bool Blank(const QImage& image, const QRect& r)
{
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (image.pixel(x, y) != kWhite)
                return false;
        }
    }
    return true;
}

int MaxChannelDiff(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({ worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    }
    return worst;
}

constexpr std::uint32_t kRed = 0x0000FF;   // stored RGB 0x00BBGGRR
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0xFF0000;

} // namespace

TEST(DibFontDraw, GlyphsLandAtTheirPenPositions)
{
    auto font = MakeFixedFont();
    QImage canvas = Canvas();
    EXPECT_EQ(Write(*font, canvas, 10, 5, QStringLiteral("AB C")), 24.0f);
    EXPECT_TRUE(InkAt(canvas, 10, 5));
    EXPECT_TRUE(InkAt(canvas, 16, 5));
    EXPECT_TRUE(Blank(canvas, QRect(22, 5, 6, 10)));
    EXPECT_TRUE(InkAt(canvas, 28, 5));
    SaveShot(canvas, QStringLiteral("dibfont-fixed-plain"));

    // A fractional pen lands on the nearest pixel; control codes draw and advance nothing.
    QImage other = Canvas();
    EXPECT_EQ(Write(*font, other, 10.4f, 5, QStringLiteral("A\tB")), 12.0f);
    EXPECT_TRUE(InkAt(other, 10, 5));
    EXPECT_TRUE(InkAt(other, 16, 5));

    QPainter p(&canvas);
    EXPECT_EQ(font->WriteText(0, 0, QStringLiteral("AB").constData(), 0, &p), 0.0f);
    EXPECT_EQ(font->WriteText(0, 0, QStringLiteral("AB").constData(), 2, nullptr), 0.0f);
    EXPECT_EQ(font->DrawText(&p, QRectF(0, 0, 50, 50), QStringLiteral("AB").constData(), 0, dtoLeft), 0.0f);
    EXPECT_EQ(font->DrawText(nullptr, QRectF(0, 0, 50, 50), QStringLiteral("AB").constData(), 2, dtoLeft), 0.0f);
}

TEST(DibFontDraw, ToneMarksAreDrawnOverTheirBaseLetters)
{
    auto font = MakeFixedFont();
    QImage canvas = Canvas();
    // ấ: base â (glyph 194) and the acute (232) at (+1, -3) from the pen and the line top.
    const QString text = QStringLiteral("\u1EA5\u01B0");
    EXPECT_EQ(Write(*font, canvas, 10, 10, text), 12.0f);
    EXPECT_TRUE(InkAt(canvas, 10, 10));
    for (const QPoint& mark : { QPoint(13, 7), QPoint(14, 7), QPoint(13, 8), QPoint(14, 8) })
        EXPECT_EQ(canvas.pixel(mark), kBlack) << mark.x() << "," << mark.y();
    EXPECT_EQ(canvas.pixel(12, 7), kWhite);
    EXPECT_EQ(canvas.pixel(13, 9), kWhite);
    // ư (no tone) is its base glyph alone.
    EXPECT_TRUE(InkAt(canvas, 16, 10));
    EXPECT_EQ(canvas.pixel(19, 7), kWhite);
    EXPECT_EQ(font->CharWidth(0x1EA5), float(kCellW));
    SaveShot(canvas, QStringLiteral("dibfont-fixed-tone"));
}

TEST(DibFontDraw, ColoursComeFromTheCache)
{
    auto font = MakeFixedFont();
    EXPECT_EQ(font->ColorItemCount(), 1);
    auto colourOf = [&]() {
        QImage canvas = Canvas();
        Write(*font, canvas, 0, 0, QStringLiteral("A"));
        return canvas.pixel(2, 3);
    };
    // The first change recolours the loaded sheet in place.
    font->SetFontColor(kRed);
    EXPECT_EQ(font->ColorItemCount(), 1);
    EXPECT_EQ(font->ColorItem(0)->Color(), kRed);
    EXPECT_EQ(colourOf(), 0xFFFF0000u);
    // Later ones add entries, and known colours are found again.
    font->SetFontColor(kGreen);
    EXPECT_EQ(font->ColorItemCount(), 2);
    EXPECT_EQ(colourOf(), 0xFF00FF00u);
    font->SetFontColor(kRed);
    EXPECT_EQ(font->ColorItemCount(), 2);
    EXPECT_EQ(colourOf(), 0xFFFF0000u);
    EXPECT_EQ(font->ColorItem(1)->SpecName, QStringLiteral("FixedTest-10-1"));

    // Nine sheets at most: the tenth colour drops entry 0, and its colour is built again from
    // the new entry 0.
    for (std::uint32_t c = 1; c <= 8; ++c)
        font->SetFontColor(c * 0x10);
    EXPECT_EQ(font->ColorItemCount(), 9);
    EXPECT_EQ(font->ColorItem(0)->Color(), kGreen);
    font->SetFontColor(kRed);
    EXPECT_EQ(font->ColorItemCount(), 9);
    EXPECT_EQ(font->ColorItem(8)->Color(), kRed);
    EXPECT_EQ(colourOf(), 0xFFFF0000u);

    // ChangeColor recolours the current sheet and leaves the cache alone.
    font->ChangeColor(kBlue);
    EXPECT_EQ(font->FontColor(), kBlue);
    EXPECT_EQ(colourOf(), 0xFF0000FFu);
    EXPECT_EQ(font->ColorItemCount(), 9);

    // Clean keeps entry 0 (by now the colour 0x10) and its colour.
    font->Clean();
    EXPECT_EQ(font->ColorItemCount(), 1);
    EXPECT_EQ(font->FontColor(), 0x10u);
    EXPECT_EQ(colourOf(), 0xFF100000u);

    font->ClearCaches();
    EXPECT_EQ(font->ColorItemCount(), 0);
    QImage canvas = Canvas();
    EXPECT_EQ(Write(*font, canvas, 0, 0, QStringLiteral("A")), 0.0f);
    EXPECT_TRUE(Blank(canvas, canvas.rect()));
}

TEST(DibFontDraw, SameColourAfterLoadingEndsTheFirstChange)
{
    auto font = MakeFixedFont();
    font->SetFontColor(0);
    font->SetFontColor(kRed);
    EXPECT_EQ(font->ColorItemCount(), 2);
    EXPECT_EQ(font->ColorItem(0)->Color(), 0u);
    EXPECT_EQ(font->ColorItem(0)->Bitmap()->pixel(7, 2), kBlack);
}

TEST(DibFontDraw, DiskCacheSwapsSheetsOutAndBack)
{
    QTemporaryDir dir;
    auto font = MakeFixedFont();
    font->SetFontColor(kRed);
    font->SetFontColor(kGreen);
    font->SetFontColor(kBlue);
    ASSERT_EQ(font->ColorItemCount(), 3);
    // Another font of the same face and height would get the same cache file names: its files must not
    // overwrite these.
    auto twin = MakeFixedFont();
    twin->SetFontColor(kGreen);

    font->SaveCaches(dir.path());
    twin->SaveCaches(dir.path());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(font->ColorItem(i)->Bitmap(), nullptr);
        EXPECT_TRUE(QFile::exists(font->ColorItem(i)->CacheFile()));
    }
    // Nothing is drawn from a sheet that was swapped out.
    EXPECT_EQ(font->FontBitmap(), nullptr);
    QImage canvas = Canvas();
    EXPECT_EQ(Write(*font, canvas, 0, 0, QStringLiteral("A")), 0.0f);

    font->LoadCaches(dir.path());
    twin->LoadCaches(dir.path());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    ASSERT_NE(font->FontBitmap(), nullptr);
    // The current sheet agrees with the current colour again.
    Write(*font, canvas, 0, 0, QStringLiteral("A"));
    EXPECT_EQ(canvas.pixel(2, 3), 0xFF0000FFu);
    QImage twinCanvas = Canvas();
    Write(*twin, twinCanvas, 0, 0, QStringLiteral("A"));
    EXPECT_EQ(twinCanvas.pixel(2, 3), 0xFF00FF00u);
    EXPECT_EQ(font->ColorItem(0)->Bitmap()->pixel(7, 2), 0xFFFF0000u);

    // An entry freed while swapped out deletes its file.
    font->SaveCaches(dir.path());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    font.reset();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(DibFontDraw, OutlineAndShadowPasses)
{
    auto font = MakeFixedFont(true, true);
    font->SetOutline(true);
    font->SetShadow(true);
    font->SetOutlineColor(kGreen);
    font->SetShadowColor(kBlue);
    font->FShadX = 3;
    font->FShadY = 4;
    QImage canvas = Canvas();
    EXPECT_EQ(Write(*font, canvas, 10, 5, QStringLiteral("A")), 6.0f);
    SaveShot(canvas, QStringLiteral("dibfont-fixed-outline-shadow"));
    EXPECT_TRUE(InkAt(canvas, 10, 5));
    // The outline is the ink grown by one pixel, under the main ink.
    EXPECT_EQ(canvas.pixel(10, 6), 0xFF00FF00u);
    EXPECT_EQ(canvas.pixel(15, 13), 0xFF00FF00u);
    // The shadow is the ink moved by (3, 4), under both.
    EXPECT_EQ(canvas.pixel(17, 15), 0xFF0000FFu);
    EXPECT_EQ(canvas.pixel(18, 16), kWhite);

    // Shadow opacity is a share of the text opacity.
    font->ShadowOpacity = 50;
    QImage half = Canvas();
    Write(*font, half, 10, 5, QStringLiteral("A"));
    const QRgb p = half.pixel(17, 15);
    EXPECT_NEAR(qRed(p), 128, 2);
    EXPECT_EQ(qBlue(p), 255);

    // Switched off, the passes draw nothing.
    font->SetOutline(false);
    font->SetShadow(false);
    QImage plain = Canvas();
    Write(*font, plain, 10, 5, QStringLiteral("A"));
    EXPECT_EQ(plain.pixel(10, 6), kWhite);
    EXPECT_EQ(plain.pixel(17, 15), kWhite);
}

TEST(DibFontDraw, UnderlineAndStrikeThrough)
{
    auto font = MakeFixedFont();
    font->Underline = true;
    font->UnderlineStyle = 2;
    font->UnderlineColor = kRed;
    QImage canvas = Canvas();
    EXPECT_EQ(Write(*font, canvas, 10, 5, QStringLiteral("A B")), 18.0f);
    SaveShot(canvas, QStringLiteral("dibfont-fixed-underline"));
    // The underline runs from X over the advance, below Y + Baseline + 2.
    auto redRows = [](const QImage& image, int x) {
        std::vector<int> rows;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) == 0xFFFF0000u)
                rows.push_back(y);
        }
        return rows;
    };
    const std::vector<int> rows = redRows(canvas, 20);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_GE(rows[0], 5 + kBaseline + 2);
    EXPECT_LE(rows[0], 5 + kBaseline + 3);
    EXPECT_EQ(canvas.pixel(11, rows[0]), 0xFFFF0000u);
    EXPECT_EQ(canvas.pixel(27, rows[0]), 0xFFFF0000u);
    EXPECT_EQ(canvas.pixel(30, rows[0]), kWhite);

    font->Underline = false;
    font->StrokeStyle = 1;
    font->StrokeColor = kRed;
    QImage struck = Canvas();
    Write(*font, struck, 10, 5, QStringLiteral("A B"));
    // The strike line crosses every glyph, the space too, at half the baseline.
    const std::vector<int> strike = redRows(struck, 18);
    ASSERT_EQ(strike.size(), 1u);
    EXPECT_GE(strike[0], 5 + kBaseline / 2);
    EXPECT_LE(strike[0], 5 + kBaseline / 2 + 1);
    EXPECT_EQ(struck.pixel(13, strike[0]), 0xFFFF0000u);

    font->StrokeStyle = 2;
    QImage twice = Canvas();
    Write(*font, twice, 10, 5, QStringLiteral(" "));
    EXPECT_EQ(redRows(twice, 12).size(), 2u);
}

TEST(DibFontDraw, OpacityBlendsTheText)
{
    auto font = MakeFixedFont();
    font->Opacity = 50;
    QImage canvas = Canvas();
    Write(*font, canvas, 0, 0, QStringLiteral("A"));
    EXPECT_NEAR(qRed(canvas.pixel(2, 3)), 128, 1);
    EXPECT_EQ(qAlpha(canvas.pixel(2, 3)), 255);
}

TEST(DibFontDraw, DirectBlitsMatchPainterDrawing)
{
    auto font = MakeFixedFont(true, true);
    font->SetShadow(true);
    font->SetOutline(true);
    font->SetFontColor(0x3366CC);
    font->SetOutlineColor(0x22AA44);
    font->SetShadowColor(0x808080);
    font->FShadX = 1;
    font->FShadY = 1;
    font->Opacity = 70;
    const QString text = QStringLiteral("Xin ch\u00E0o \u1EA5");
    struct Case {
        const char* name;
        QPoint translate;
        QRect clip;
    };
    const Case cases[] = {
        { "plain", QPoint(), QRect() },
        { "translated", QPoint(7, -2), QRect() },
        { "clipped", QPoint(), QRect(15, 6, 30, 7) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto paint = [&](QImage& target) {
            QPainter p(&target);
            p.translate(c.translate);
            if (!c.clip.isNull())
                p.setClipRect(c.clip);
            font->WriteText(3.0f, 4.0f, text.constData(), int(text.size()), &p);
        };
        QImage direct = Canvas();
        paint(direct);
        // Another pixel format goes through the painter.
        QImage painted(direct.size(), QImage::Format_RGB32);
        painted.fill(Qt::white);
        paint(painted);
        EXPECT_LE(MaxChannelDiff(direct, painted.convertToFormat(QImage::Format_ARGB32_Premultiplied)), 2);
        EXPECT_FALSE(Blank(direct, direct.rect()));
        if (!c.clip.isNull()) {
            EXPECT_TRUE(Blank(direct, QRect(0, 0, 15, 40)));
            EXPECT_TRUE(Blank(direct, QRect(0, 13, 120, 27)));
        }
    }
}

TEST(DibFontDraw, ScriptModeShrinksGlyphsButNotLineMetrics)
{
    auto font = MakeFixedFont();
    for (int mode : { 1, -3 }) {
        SCOPED_TRACE(mode);
        font->SetScripMode(mode);
        EXPECT_EQ(font->ScripMode(), mode > 0 ? 1 : -1);
        EXPECT_NEAR(font->Scale(), 2.0f / 3.0f, 1e-6);
        EXPECT_NEAR(font->CharWidth(u'A'), 4.0f, 1e-5);
        EXPECT_EQ(font->TextHeight(), kCellH);
        EXPECT_EQ(font->Baseline(), kBaseline);
        QImage canvas = Canvas();
        EXPECT_NEAR(Write(*font, canvas, 0, 0, QStringLiteral("AB")), 8.0f, 1e-5);
        // Scaled ink: nothing at the bottom of the full-size block.
        EXPECT_NE(canvas.pixel(1, 2), kWhite);
        EXPECT_EQ(canvas.pixel(2, 7), kWhite);
    }
    font->SetScripMode(0);
    EXPECT_EQ(font->Scale(), 1.0f);
}

TEST(DibFontDraw, MeasuringWithKerningAndJustification)
{
    auto font = MakeFixedFont();
    EXPECT_EQ(font->TextWidth(QStringLiteral("AB C")), 24.0f);
    EXPECT_EQ(font->CharWidth(0x1F), 0.0f);
    EXPECT_EQ(font->CharWidth(0x4E00), float(kCellW));
    font->Kerning = 1;
    // Kerning narrows every glyph but the space.
    EXPECT_EQ(font->TextWidth(QStringLiteral("A B")), 16.0f);
    font->Kerning = 0;

    TTextJustificationInfo j;
    j.dfJustifyAdd = 2;
    j.dfJustifyRunning = 1;
    j.dfJustifyRunningGetWidth = 1;
    font->JustificationInfo = &j;
    // Measuring restores the running counts; CharWidth alone counts its own down.
    EXPECT_EQ(font->TextWidth(QStringLiteral("a b c")), 35.0f);
    EXPECT_EQ(j.dfJustifyRunningGetWidth, 1);
    EXPECT_EQ(font->CharWidth(u' '), 9.0f);
    EXPECT_EQ(font->CharWidth(u' '), 8.0f);
    EXPECT_EQ(j.dfJustifyRunningGetWidth, 0);

    QImage canvas = Canvas();
    EXPECT_EQ(Write(*font, canvas, 0, 0, QStringLiteral("a b c")), 35.0f);
    EXPECT_EQ(j.dfJustifyRunning, 0);
    EXPECT_TRUE(InkAt(canvas, 29, 0));
}

// With shadow and outline passes the extra pixels used to go to the shadow's spaces only, so
// the text came out narrower than it was measured.
TEST(DibFontDraw, JustifiedSpacesWidenEveryPassAlike)
{
    auto font = MakeFixedFont(true, true);
    font->SetShadow(true);
    font->SetOutline(true);
    font->SetOutlineColor(kGreen);
    TTextJustificationInfo j;
    j.dfJustifyRunning = 2;
    font->JustificationInfo = &j;
    QImage canvas = Canvas();
    EXPECT_EQ(Write(*font, canvas, 0, 0, QStringLiteral("a b c")), 32.0f);
    EXPECT_EQ(j.dfJustifyRunning, 0);
    // 'c' of the main pass at 26, its outline around it and not two pixels to the left.
    EXPECT_TRUE(InkAt(canvas, 26, 0));
    EXPECT_EQ(canvas.pixel(26, 1), 0xFF00FF00u);
    EXPECT_EQ(canvas.pixel(25, 1), kWhite);
}

TEST(DibFontDraw, WrappedLayoutBreaksAtSpacesAndDashes)
{
    struct Case {
        const char* name;
        QString text;
        double width;
        std::vector<QString> lines; // the text of each drawn line; empty lines count in DrawText
        int calc;
    };
    const Case cases[] = {
        { "spaces", QStringLiteral("aaa bbb ccc"), 42, { QStringLiteral("aaa bbb"), QStringLiteral("ccc") }, 20 },
        { "fits", QStringLiteral("aaa bbb"), 60, { QStringLiteral("aaa bbb") }, 10 },
        // The hyphen of a broken word is the break and is not drawn.
        { "hyphen", QStringLiteral("well-known"), 36, { QStringLiteral("well"), QStringLiteral("known") }, 20 },
        // A hyphen after a space is no break point.
        { "hyphen after space", QStringLiteral("aa -bb"), 24, { QStringLiteral("aa"), QStringLiteral("-bb") }, 20 },
        // A first word wider than the rectangle takes the rest of the text with it.
        { "long word", QStringLiteral("abcdefghijkl mn"), 30, { QStringLiteral("abcdefghijkl mn") }, 10 },
        { "two line feeds", QStringLiteral("ab\n\ncd"), 60, { QStringLiteral("ab"), QString(), QStringLiteral("cd") }, 20 },
        { "carriage return", QStringLiteral("ab\r\ncd"), 60, { QStringLiteral("ab\r"), QStringLiteral("cd") }, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto font = MakeFixedFont();
        const QRectF rt(0, 0, c.width, 100);
        QImage canvas = Canvas(QSize(120, 60));
        const float height = Draw(*font, canvas, rt, c.text, dtoWordBreak);
        EXPECT_EQ(height, float(kCellH * c.lines.size()));
        EXPECT_EQ(font->CalcText(rt, c.text.constData(), int(c.text.size())), c.calc);
        QImage expected = Canvas(QSize(120, 60));
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            Write(*font, expected, 0, float(i * kCellH), c.lines[i]);
        EXPECT_EQ(canvas, expected);
        QImage calculated = Canvas(QSize(120, 60));
        EXPECT_EQ(Draw(*font, calculated, rt, c.text, dtoWordBreak | dtoCalculate), height);
        EXPECT_TRUE(Blank(calculated, calculated.rect()));
    }
}

TEST(DibFontDraw, SingleLineAlignment)
{
    struct Case {
        const char* name;
        TDibFontDrawTextOptions flags;
        bool effects;
        QPoint cell;
    };
    const QRectF rt(0, 0, 100, 30);
    const Case cases[] = {
        { "left top", dtoLeft | dtoTop, false, QPoint(0, 0) },
        { "centre", dtoCenter, false, QPoint(44, 0) },
        { "right", dtoRight, false, QPoint(88, 0) },
        // Shadow and outline keep 5 + 2 pixels off the right edge.
        { "right with effects", dtoRight, true, QPoint(81, 0) },
        { "vertical centre", dtoVCenter, false, QPoint(0, 10) },
        { "bottom", dtoBottom, false, QPoint(0, 20) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto font = MakeFixedFont();
        font->SetShadow(c.effects);
        font->SetOutline(c.effects);
        QImage canvas = Canvas(QSize(110, 40));
        EXPECT_EQ(Draw(*font, canvas, rt, QStringLiteral("ab"), c.flags), float(kCellH));
        EXPECT_TRUE(InkAt(canvas, c.cell.x(), c.cell.y()));
        EXPECT_TRUE(InkAt(canvas, c.cell.x() + kCellW, c.cell.y()));
    }
}

TEST(DibFontDraw, WordUnderAPoint)
{
    struct Case {
        const char* name;
        QString text;
        QRectF rt;
        TDibFontDrawTextOptions flags;
        QPoint at;
        QString word;
    };
    const QString four = QStringLiteral("one two three four");
    const Case cases[] = {
        { "first word", QStringLiteral("one two three"), QRectF(0, 0, 200, 20), dtoLeft, QPoint(3, 5), QStringLiteral("one") },
        { "second word", QStringLiteral("one two three"), QRectF(0, 0, 200, 20), dtoLeft, QPoint(25, 5), QStringLiteral("two") },
        { "last word", QStringLiteral("one two three"), QRectF(0, 0, 200, 20), dtoLeft, QPoint(77, 5), QStringLiteral("three") },
        { "gap", QStringLiteral("one two three"), QRectF(0, 0, 200, 20), dtoLeft, QPoint(20, 5), QString() },
        { "below the line", QStringLiteral("one two three"), QRectF(0, 0, 200, 20), dtoLeft, QPoint(3, 12), QString() },
        { "right aligned", QStringLiteral("one two three"), QRectF(0, 0, 200, 20), dtoRight, QPoint(125, 5), QStringLiteral("one") },
        { "wrapped second line", four, QRectF(0, 0, 48, 60), dtoWordBreak, QPoint(3, 15), QStringLiteral("three") },
        { "wrapped third line", four, QRectF(0, 0, 48, 60), dtoWordBreak, QPoint(20, 25), QStringLiteral("four") },
        // Right of a line's last word the search runs on into the following text.
        { "beyond a line's end", four, QRectF(0, 0, 48, 60), dtoWordBreak, QPoint(50, 5), QStringLiteral("three") },
        { "on a line top", four, QRectF(0, 0, 48, 60), dtoWordBreak, QPoint(3, 10), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto font = MakeFixedFont();
        EXPECT_EQ(font->GetWordInText(c.rt, c.text.constData(), int(c.text.size()), c.flags, c.at), c.word);
    }
    auto font = MakeFixedFont();
    EXPECT_TRUE(font->GetWordInText(QRectF(0, 0, 50, 50), QStringLiteral("abc").constData(), 0, dtoLeft, QPoint(1, 1)).isEmpty());
}

// Glyphs wide enough for the eight- and four-pixel blends and their one-pixel tails, with every
// kind of coverage: the direct blits give what the painter gives.
TEST(DibFontDraw, WideGlyphsBlendLikeThePainter)
{
    TDibFontFileHeader h = FixedHeader();
    h.dfTable[33] = { 0, 0, 13, 0, 0 };
    auto sheet = std::make_unique<QImage>(16, kCellH, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kCellH; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int a = x < 4 ? 255 : (x < 8 ? 0 : (x * 37 + y * 53) % 256);
            sheet->setPixel(x, y, qPremultiply(qRgba(200, 90, 30, a)));
        }
    }
    TDibFont font;
    font.SetHeader(h);
    font.SetFontImage(std::move(sheet));
    for (int opacity : { 100, 55 }) {
        SCOPED_TRACE(opacity);
        font.Opacity = std::uint16_t(opacity);
        auto paint = [&](QImage& target) {
            QPainter p(&target);
            font.WriteText(1, 2, QStringLiteral("AAA").constData(), 3, &p);
        };
        QImage direct(48, 16, QImage::Format_ARGB32_Premultiplied);
        direct.fill(qRgb(20, 160, 240));
        paint(direct);
        QImage painted(48, 16, QImage::Format_RGB32);
        painted.fill(qRgb(20, 160, 240));
        paint(painted);
        EXPECT_LE(MaxChannelDiff(direct, painted.convertToFormat(QImage::Format_ARGB32_Premultiplied)), 2);
        if (opacity == 100) {
            EXPECT_EQ(direct.pixel(2, 3), 0xFFC85A1Eu);
        }
    }
}
