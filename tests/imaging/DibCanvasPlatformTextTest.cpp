// Platform-font text of the drawing surface: words shaped a style run at a time, and glyphs blended
// straight into the bitmap, give the pixels of the slower ways.
#include "imaging/DibCanvas.h"

#include "DibCanvasTestSupport.h"
#include "imaging/DibCanvas_p.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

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
        TDibCanvas c;
        c.SetCanvasSize(640, 420);
        dibcanvas_detail::ForgetPlatformFonts();
        const QImage inRuns = Drawn(c, family);

        dibcanvas_detail::ForgetPlatformFonts();
        for (const TWordOf& w : kWords) {
            c.SetFont(FontOf(family, w.Style == Coloured ? Regular : w.Style));
            c.TextWidth(QString::fromUtf16(w.Text));
        }
        const QImage alone = Drawn(c, family);
        SaveShot(inRuns, QStringLiteral("platform-words-") + family);
        EXPECT_EQ(inRuns, alone);
        int inked = 0;
        for (int y = 0; y < inRuns.height(); ++y)
            for (int x = 0; x < inRuns.width(); ++x)
                inked += qGray(inRuns.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(inked, 500);
    }
}
