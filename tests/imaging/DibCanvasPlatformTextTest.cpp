// Platform-font text of the drawing surface: words shaped a style run at a time, and glyphs blended
// straight into the bitmap, give the pixels of the slower ways.
#include "imaging/DibCanvas.h"

#include "DibCanvasTestSupport.h"
#include "imaging/DibCanvas_p.h"

#include <QFontDatabase>
#include <QRegion>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace canvas_test;

namespace {

enum TStyle { Regular, Bold, Italic, Coloured };

struct TWordOf {
    const char16_t* Text;
    TStyle Style;
};

// Vietnamese with its tone marks, kerning pairs, quotes and styles.
const TWordOf kWords[] = {
    { u"Học", Bold }, { u"tiếng", Regular }, { u"Anh", Regular }, { u"mỗi", Regular }, { u"ngày", Regular },
    { u"với", Regular }, { u"bài", Italic }, { u"học", Italic }, { u"ngắn,", Italic }, { u"luyện", Coloured },
    { u"tập", Coloured }, { u"và", Regular }, { u"ôn", Regular }, { u"lại.", Regular }, { u"AVATAR", Regular },
    { u"Wavy", Bold }, { u"“Today”", Regular }, { u"naïve", Italic }, { u"café;", Regular }, { u"fox", Regular },
    { u"jumps", Bold }, { u"over", Regular }, { u"Tự", Regular }, { u"điển", Regular }, { u"Việt", Regular },
    { u"ffi", Regular }, { u"Học", Regular },
};

QString Markup()
{
    QString text;
    for (const TWordOf& w : kWords) {
        const QString word = QString::fromUtf16(w.Text);
        switch (w.Style) {
        case Regular: text += word; break;
        case Bold: text += QStringLiteral("~B") + word + QStringLiteral("~b"); break;
        case Italic: text += QStringLiteral("~I") + word + QStringLiteral("~i"); break;
        case Coloured: text += QStringLiteral("~C2255AA") + word + QStringLiteral("~C000000"); break;
        }
        text += u' ';
    }
    return text;
}

QFont FontOf(const QString& family, TStyle style)
{
    QFont f(family);
    f.setPointSizeF(9);
    f.setBold(style == Bold);
    f.setItalic(style == Italic);
    return f;
}

QImage Drawn(TDibCanvas& c, const QString& family)
{
    c.SetCanvasSize(640, 420);
    c.SetFont(FontOf(family, Regular));
    c.Bitmap()->fill(Qt::white);
    EXPECT_TRUE(c.BeginScene());
    QRectF r(0, 0, 300, 200);
    c.DrawFormatText(r, Markup(), dtoWordBreak);
    c.EndScene();
    return c.Bitmap()->copy();
}

} // namespace

// The first drawing shapes each style run's new words in one layout; the second finds every word
// already shaped on its own, as each was measured alone first. Both draw the same pixels.
TEST(DibCanvasPlatformText, WordsShapedInRunsDrawAsWordsShapedAlone)
{
    EnsureGuiApp();
    for (const QString& family : { QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif"), QStringLiteral("Charis SIL") }) {
        SCOPED_TRACE(family.toStdString());
        if (!QFontDatabase::families().contains(family))
            continue;
        // Fresh surfaces, as a surface keeps the fonts it used last.
        dibcanvas_detail::ForgetPlatformFonts();
        const QImage inRuns = Drawn(*std::make_unique<TDibCanvas>(), family);

        dibcanvas_detail::ForgetPlatformFonts();
        auto c = std::make_unique<TDibCanvas>();
        for (const TWordOf& w : kWords) {
            c->SetFont(FontOf(family, w.Style == Coloured ? Regular : w.Style));
            c->TextWidth(QString::fromUtf16(w.Text));
        }
        const QImage alone = Drawn(*c, family);
        SaveShot(inRuns, QStringLiteral("platform-words-") + family);
        EXPECT_EQ(inRuns, alone);
        int inked = 0;
        for (int y = 0; y < inRuns.height(); ++y)
            for (int x = 0; x < inRuns.width(); ++x)
                inked += qGray(inRuns.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(inked, 500);
    }
}

namespace {

// Draws the paragraph at the scale, shifted so that some glyphs are cut by the bitmap's edges;
// through the painter alone when asked (a clip of two rectangles rules out writing directly).
QImage DrawnAt(const QString& family, float scale, bool painterOnly, int opacity = 100, QPoint shift = {})
{
    TDibCanvas c;
    c.SetScaleFactor(scale);
    c.SetCanvasSize(int(300 * scale), int(90 * scale));
    c.SetFont(FontOf(family, Regular));
    c.SetOpacity(std::uint16_t(opacity));
    c.Bitmap()->fill(qRgb(250, 248, 240));
    EXPECT_TRUE(c.BeginScene());
    const int w = c.Bitmap()->width();
    const int h = c.Bitmap()->height();
    if (painterOnly)
        c.Canvas()->setClipRegion(QRegion(0, 0, w, h / 2) + QRegion(0, h / 2, w + 1, h - h / 2));
    // A painter moved by whole device pixels, as a list row drawn in its list's coordinates.
    c.Canvas()->translate(shift.x() / double(scale), shift.y() / double(scale));
    QRectF r(-7.3f - shift.x() / scale, -5.6f - shift.y() / scale, 290, 120);
    c.DrawFormatText(r, Markup(), dtoWordBreak);
    c.EndScene();
    return c.Bitmap()->copy();
}

} // namespace

// Glyphs blended straight into the bitmap come out as the painter draws them, at any place, cut
// by the bitmap's edges, on a painter moved by whole pixels either way, in fonts the painter blends
// with gamma correction (Linux Biolinum is a CFF font, left to the painter), and at part opacity
// (left to the painter too).
TEST(DibCanvasPlatformText, DirectGlyphsMatchThePainter)
{
    EnsureGuiApp();
    struct Case {
        const char* family;
        float scale;
        int opacity;
        QPoint shift;
    };
    const Case cases[] = {
        { "DejaVu Sans", 1, 100, {} },
        { "DejaVu Sans", 2, 100, {} },
        { "Liberation Serif", 2, 100, {} },
        { "Charis SIL", 2, 100, {} },
        { "Linux Biolinum O", 2, 100, {} },
        { "DejaVu Sans", 2, 60, {} },
        { "DejaVu Sans", 1, 100, QPoint(0, -37) },
        { "DejaVu Sans", 1, 100, QPoint(5, 41) },
        { "Liberation Serif", 2, 100, QPoint(-3, -75) },
        { "Liberation Serif", 2, 100, QPoint(0, 62) },
    };
    for (const Case& k : cases) {
        const QString family = QString::fromLatin1(k.family);
        SCOPED_TRACE(testing::Message() << k.family << " at " << k.scale << ", opacity " << k.opacity << ", moved "
                                        << k.shift.x() << "," << k.shift.y());
        if (!QFontDatabase::families().contains(family))
            continue;
        const QImage direct = DrawnAt(family, k.scale, false, k.opacity, k.shift);
        const QImage painted = DrawnAt(family, k.scale, true, k.opacity, k.shift);
        SaveShot(direct, QStringLiteral("platform-direct-%1-x%2").arg(family).arg(k.scale));
        EXPECT_EQ(direct, painted);
    }
}
