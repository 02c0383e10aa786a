/*
 * Checks the font lists, the list of running programs, text measuring and URL opening that one
 * global extensions object offers. The lists come in by reference and are appended to, so several
 * tests put in an entry of their own and expect it to stay in front. Measuring is checked against
 * a fixed-pitch font whose widths can be worked out, and by ratios for other fonts. The real fonts
 * of the machine are used, so the families named here must be installed.
 */
#include "platform/ui/PlatformExtensionsLinux.h"

#include "platform/FontMapping.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRawFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TPlatformExtensions& Ext() { return GlobalPlatformExtensions(); }

// A size in pixels keeps the expected numbers free of the screen's resolution, which a size in
// points would bring in.
QFont PixelFont(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TEST(PlatformExtensions, SystemFontsHoldEveryMappedFamilyOnceUnderItsPlainName)
{
    QStringList fonts;
    Ext().GetSystemFonts(fonts);
    for (const TFontFamilyMapping& m : FontFamilyMappings()) {
        SCOPED_TRACE(m.Debian.toString().toStdString());
        // Standard Symbols PS comes from two foundries; it is still one plain entry.
        EXPECT_EQ(fonts.count(m.Debian.toString()), 1);
    }
    // A closing bracket at the end would be a foundry suffix, as in "Family [Foundry]", which must
    // not reach the list.
    for (const QString& family : fonts)
        EXPECT_FALSE(family.endsWith(u']')) << family.toStdString();
}

TEST(FontMappingTargets, DrawVietnameseAndSymbolTextInTheirOwnGlyphs)
{
    // A character that a font lacks is drawn from another font, which would mix two designs in
    // one word; the Symbol stand-in keeps Symbol's encoding, where "a" is an alpha.
    const QString vietnamese = u"ệưđẫ"_qs;
    for (const TFontFamilyMapping& m : FontFamilyMappings()) {
        SCOPED_TRACE(m.Windows.toString().toStdString());
        // The raw font is the one that Qt really picked for the mapped name, so a family that is
        // not installed shows up here as another name.
        const QRawFont raw = QRawFont::fromFont(PixelFont(MapFontFamily(m.Windows), 20));
        ASSERT_TRUE(raw.isValid());
        // A family from several foundries is named "Family [Foundry]" here.
        EXPECT_TRUE(raw.familyName().startsWith(m.Debian)) << raw.familyName().toStdString();
        const QString text = m.Windows == u"Symbol" ? u"abc"_qs : vietnamese;
        // A raw font answers for its own glyphs alone, with no fallback to other fonts, so a
        // missing letter cannot go unnoticed.
        for (const QChar c : text)
            EXPECT_TRUE(raw.supportsCharacter(c)) << QString(c).toStdString();
    }
}

TEST(PlatformExtensions, FontListsAppendAndSkipOnlyARepeatOfTheLastEntry)
{
    QStringList once;
    Ext().GetSystemFonts(once);
    // With a single family the second call would skip it as a repeat of the last entry, and the
    // doubled list expected below would not come out.
    ASSERT_GE(once.size(), 2);

    QStringList twice;
    Ext().GetSystemFonts(twice);
    Ext().GetSystemFonts(twice);
    EXPECT_EQ(twice, once + once);

    // The list's own last entry counts, ignoring case: the first family is not repeated after it.
    const QStringList before { u"Mine"_qs, once.first().toUpper() };
    QStringList kept = before;
    Ext().GetSystemFonts(kept);
    // If the first family were Arial, the list would end in ARIAL before the call, and the call
    // would go on with the second family.
    EXPECT_EQ(kept, before + once.mid(1));
}

TEST(PlatformExtensions, FixFontsAreTheFixedPitchFamilies)
{
    QStringList fixed { u"Mine"_qs };
    Ext().GetFixFonts(fixed);
    EXPECT_EQ(fixed.first(), u"Mine"_qs);
    EXPECT_TRUE(fixed.contains(u"Liberation Mono"_qs));
    EXPECT_TRUE(fixed.contains(u"DejaVu Sans Mono"_qs));
    EXPECT_FALSE(fixed.contains(u"Liberation Sans"_qs));
    EXPECT_FALSE(fixed.contains(u"DejaVu Serif"_qs));

    QStringList all;
    Ext().GetSystemFonts(all);
    // Starts at 1 because entry 0 is the test's own "Mine", which is no installed family.
    for (qsizetype i = 1; i < fixed.size(); ++i)
        EXPECT_TRUE(all.contains(fixed[i])) << fixed[i].toStdString();
}

TEST(PlatformExtensions, RunningApplicationsHoldThisProgramByFileName)
{
    QStringList apps { u"Mine"_qs };
    Ext().GetRunningAplications(apps);
    // Two at the least: the entry put in above and this test program, which is surely running.
    ASSERT_GE(apps.size(), 2);
    EXPECT_EQ(apps.first(), u"Mine"_qs);
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_TRUE(apps.contains(self)) << self.toStdString();
    for (const QString& app : apps) {
        EXPECT_FALSE(app.isEmpty());
        // A slash would mean that a whole path was listed in place of the file name.
        EXPECT_FALSE(app.contains(u'/')) << app.toStdString();
    }
}

TEST(PlatformExtensions, TextMetricsOfAFixedPitchFontAreArithmetic)
{
    // Liberation Mono advances every character by 0.6 em: 12 pixels at 20.
    struct Case {
        const char* name;
        QString text;
        int pixels;
        // The number of characters times 0.6 times the pixel size: "Tiếng Việt" has 10 characters,
        // so 10 times 12 gives 120, and its accents add nothing.
        qreal width;
    };
    const Case cases[] = {
        { "one letter", u"a"_qs, 20, 12 },
        { "five letters", u"abcde"_qs, 20, 60 },
        { "trailing spaces count", u"ab  "_qs, 20, 48 },
        { "Vietnamese letters", u"Tiếng Việt"_qs, 20, 120 },
        { "twice the size", u"abcde"_qs, 40, 120 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts out with values that no case expects, so a rectangle left untouched or merely
        // added to would fail.
        QRectF rect(5, 6, 7, 8);
        float ascent = 0, descent = 0, cap = 0, x = 0;
        const QFont font = PixelFont(u"Liberation Mono"_qs, c.pixels);
        Ext().GetTextMetrics(c.text, font, rect, ascent, descent, cap, x);
        EXPECT_EQ(rect.topLeft(), QPointF(0, 0));
        EXPECT_NEAR(rect.width(), c.width, 0.01);
        // The height is compared with both parts rounded up to whole pixels, with one pixel of
        // slack.
        EXPECT_NEAR(rect.height(), std::ceil(ascent) + std::ceil(descent), 1.0);
        EXPECT_GT(descent, 0);
        EXPECT_GT(cap, 0);
        EXPECT_LE(cap, ascent);
        // The cap height is the em above the baseline.
        EXPECT_NEAR(cap + descent, c.pixels, 0.01);
        // The x height is no measure of the font's own but 0.7 of the cap height: a cap height of
        // 15 would give 10.5.
        EXPECT_FLOAT_EQ(x, cap * 0.7f);
    }
}

TEST(PlatformExtensions, TextMetricsGrowWithLengthAndSize)
{
    // Returns the results in the order of the call's own arguments, and the bindings below rely on
    // that order.
    const auto measure = [](const QString& family, const QString& text, int pixels) {
        QRectF rect;
        float ascent = 0, descent = 0, cap = 0, x = 0;
        Ext().GetTextMetrics(text, PixelFont(family, pixels), rect, ascent, descent, cap, x);
        return std::tuple { rect, ascent, descent, cap, x };
    };
    for (const QString& family : { u"DejaVu Sans"_qs, u"Liberation Serif"_qs }) {
        SCOPED_TRACE(family.toStdString());
        const auto [shortRect, a1, d1, c1, x1] = measure(family, u"Hello"_qs, 16);
        const auto [longRect, a2, d2, c2, x2] = measure(family, u"Hello, world"_qs, 16);
        const auto [bigRect, a3, d3, c3, x3] = measure(family, u"Hello"_qs, 32);
        EXPECT_GT(longRect.width(), shortRect.width());
        // The height depends on the font and its size, not on how much text there is.
        EXPECT_EQ(longRect.height(), shortRect.height());
        EXPECT_EQ(a2, a1);
        // Doubling the size is allowed 2 pixels of difference in the width, against 0.1 for the
        // other measures.
        EXPECT_NEAR(bigRect.width(), 2 * shortRect.width(), 2.0);
        EXPECT_GT(bigRect.height(), shortRect.height());
        EXPECT_NEAR(a3, 2 * a1, 0.1);
        EXPECT_NEAR(d3, 2 * d1, 0.1);
        EXPECT_NEAR(c3, 2 * c1, 0.1);
        EXPECT_NEAR(x3, 2 * x1, 0.1);
    }
}

TEST(PlatformExtensions, TextMetricsMeasureAWindowsFamilyInItsStandIn)
{
    for (const auto& [windows, debian] : { std::pair { u"Courier New"_qs, u"Liberation Mono"_qs },
             std::pair { u"Segoe UI"_qs, u"DejaVu Sans"_qs } }) {
        SCOPED_TRACE(windows.toStdString());
        QRectF asked, standIn;
        float a1 = 0, d1 = 0, c1 = 0, x1 = 0, a2 = 0, d2 = 0, c2 = 0, x2 = 0;
        Ext().GetTextMetrics(u"Xin chào"_qs, PixelFont(windows, 18), asked, a1, d1, c1, x1);
        Ext().GetTextMetrics(u"Xin chào"_qs, PixelFont(debian, 18), standIn, a2, d2, c2, x2);
        // Both calls must end up with the same font, so the results are compared exactly, with no
        // tolerance.
        EXPECT_EQ(asked, standIn);
        EXPECT_EQ(a1, a2);
        EXPECT_EQ(d1, d2);
    }
}

TEST(PlatformExtensions, EmptyTextSetsNothing)
{
    // All the starting values differ, so a value that was cleared, overwritten or swapped with
    // another would show.
    QRectF rect(1, 2, 3, 4);
    float ascent = 5, descent = 6, cap = 7, x = 8;
    Ext().GetTextMetrics(QString(), PixelFont(u"DejaVu Sans"_qs, 20), rect, ascent, descent, cap, x);
    EXPECT_EQ(rect, QRectF(1, 2, 3, 4));
    EXPECT_EQ(ascent, 5);
    EXPECT_EQ(descent, 6);
    EXPECT_EQ(cap, 7);
    EXPECT_EQ(x, 8);
}

TEST(PlatformExtensions, ShellOpenUrlTurnsPathsIntoFileUrlsAndRefusesWhatIsNotThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The name has spaces, accented letters and a "#", which starts a fragment in a URL. Read as a
    // URL without escaping, the name would be cut at that point.
    const QString file = dir.filePath(u"bài học #1.txt"_qs);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString missing = dir.filePath(u"missing.txt"_qs);
    // Worked out from the current folder, so the case holds wherever the tests are started.
    const QString relative = QDir::current().relativeFilePath(file);
    const QString web = u"https://example.org/a?b=c d"_qs;

    struct Case {
        const char* name;
        QString text;
        // An empty URL stands for a refusal. Local paths and file URLs must name something that
        // exists, while web and mail addresses are taken without such a check.
        QUrl expected;
    };
    const Case cases[] = {
        { "file", file, QUrl::fromLocalFile(file) },
        { "folder", dir.path(), QUrl::fromLocalFile(dir.path()) },
        { "relative to the working folder", relative, QUrl::fromLocalFile(file) },
        { "file URL", QUrl::fromLocalFile(file).toString(), QUrl::fromLocalFile(file) },
        { "web address", web, QUrl(web) },
        { "mail", u"mailto:someone@example.org"_qs, QUrl(u"mailto:someone@example.org"_qs) },
        { "empty", QString(), QUrl() },
        { "missing file", missing, QUrl() },
        { "file URL to a missing file", QUrl::fromLocalFile(missing).toString(), QUrl() },
        { "Windows path", u"C:\\Windows\\notepad.exe"_qs, QUrl() },
        { "no scheme", u"example.org"_qs, QUrl() },
        { "option-like text", u"--help"_qs, QUrl() },
        { "invalid URL", u"http://exa mple.org:99999"_qs, QUrl() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShellOpenUrl(c.text), c.expected);
    }
}

TEST(PlatformExtensions, ShellOpenOfNothingToOpenIsFalse)
{
    // An empty text, a missing path, a missing file URL and a text with no scheme are kinds that
    // ShellOpenUrl answers with an empty URL, and here they must come back as false.
    for (const QString& url : { QString(), u"/no/such/folder/file.pdf"_qs,
             u"file:///no/such/file.pdf"_qs, u"example.org"_qs }) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_FALSE(Ext().ShellOpen(url));
    }
}
