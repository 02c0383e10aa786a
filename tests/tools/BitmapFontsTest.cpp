// Runs contentgen and reads its bitmap fonts back: they load, hold every Vietnamese letter and
// tone mark of the glyph space, and draw them where they belong.
#include "imaging/DibFont.h"

#include "ToolRunSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Size is the value expected in the header's dfSize; the height may run from it to twice it, so 22
// allows 22 to 44.
struct TFontCase {
    const char* File;
    const char* Face;
    int Size;
};
const TFontCase kFonts[] = { { "Charter22_A.dfu", "Charter", 22 }, { "Litho24.dfu", "Lithograph", 24 } };

// The ink of one line of text drawn in black at (2, 2 - tmAscent) on white.
struct TInk {
    QImage Image;
    QRect Box; // empty when nothing was drawn
};

// tmAscent is negative in these fonts, so subtracting it lowers the line and leaves room for marks
// above capitals: an ascent of -6 gives a top of 8. The image height includes that shift, so the
// lower part of the text is not cut off.
TInk Draw(TDibFont& font, const QString& text)
{
    const int top = 2 - font.tmAscent;
    TInk ink;
    ink.Image = QImage(int(font.TextWidth(text)) + 16, font.TextHeight() + top + 4, QImage::Format_ARGB32_Premultiplied);
    ink.Image.fill(Qt::white);
    QPainter p(&ink.Image);
    font.WriteText(2, float(top), text.constData(), int(text.size()), &p);
    p.end();
    // Red alone tells ink from paper, as the drawing is black on white. A smoothed edge pixel
    // counts once it is darker than 160, and the box grows by one pixel at a time from empty.
    for (int y = 0; y < ink.Image.height(); ++y)
        for (int x = 0; x < ink.Image.width(); ++x)
            if (qRed(ink.Image.pixel(x, y)) < 160)
                ink.Box |= QRect(x, y, 1, 1);
    return ink;
}

// Two table entries with the same place and width in the font's bitmap show the same picture. This
// is how a character that fell back to the missing-glyph box is recognised.
bool SameGlyph(const TDibFontGlyph& a, const TDibFontGlyph& b) { return a.X == b.X && a.Y == b.Y && a.Width == b.Width; }

class BitmapFonts : public ::testing::Test {
protected:
    // The tool runs once for the whole suite, and the tests share its output folder. A failed run
    // is only noted here with the tool's error text; SetUp then fails each test before it tries to
    // load a font.
    static void SetUpTestSuite()
    {
        FDir = std::make_unique<QTemporaryDir>();
        const TRun run = RunTool(QStringLiteral(CONTENTGEN_PATH), { QStringLiteral(CONTENT_DIR), FDir->path() }, 600000);
        FMade = run.Status == 0;
        if (!FMade)
            std::fprintf(stderr, "contentgen: %s\n", run.Err.constData());
    }
    static void TearDownTestSuite() { FDir.reset(); }

    void SetUp() override { ASSERT_TRUE(FMade); }

    // Null when the font does not load, so callers assert on the result before using it. Each call
    // reads the file anew, and a header changed by one test does not reach another.
    static std::unique_ptr<TDibFont> Load(const char* file)
    {
        auto font = std::make_unique<TDibFont>();
        if (!font->LoadFromFile(FDir->filePath(QString::fromLatin1(file))))
            return nullptr;
        return font;
    }

    static inline std::unique_ptr<QTemporaryDir> FDir;
    static inline bool FMade { false };
};

TEST_F(BitmapFonts, LoadWithOutlineAndShadow)
{
    for (const TFontCase& c : kFonts) {
        SCOPED_TRACE(c.File);
        auto font = Load(c.File);
        ASSERT_NE(font, nullptr);
        EXPECT_FALSE(font->OldVersion());
        EXPECT_EQ(font->Header().Name(), QString::fromLatin1(c.Face));
        EXPECT_EQ(font->Header().dfSize, std::uint32_t(c.Size));
        EXPECT_GE(font->Header().dfHeight, c.Size);
        EXPECT_LE(font->Header().dfHeight, 2 * c.Size);
        EXPECT_LT(font->tmAscent, 0) << "tone marks over capitals rise above the line";
        EXPECT_NE(font->OutlineBitmap(), nullptr);
        EXPECT_NE(font->ShadowBitmap(), nullptr);
    }
}

TEST_F(BitmapFonts, EveryLetterAndToneMarkHasItsOwnGlyph)
{
    const auto composed = DibFontComposedChars();
    for (const TFontCase& c : kFonts) {
        SCOPED_TRACE(c.File);
        auto font = Load(c.File);
        ASSERT_NE(font, nullptr);
        const auto& table = font->Header().dfTable;
        const TDibFontGlyph& box = table[DibFontMissingGlyph];
        // The table starts at the space, code 32, so "A" (65) is entry 33. The codes skipped below
        // are the delete and control characters and the no-break space, which have no ink of their
        // own.
        for (char16_t ch = 0x21; ch <= 0xFF; ++ch) {
            if (ch >= 0x7F && ch <= 0xA0)
                continue;
            SCOPED_TRACE(QString(QChar(ch)).toStdString());
            EXPECT_FALSE(SameGlyph(table[ch - 32], box));
        }
        // These constants are table indices already, so no 32 is taken off, unlike the character
        // codes above.
        for (int g = DibFontGlyphAbreveUpper; g <= DibFontGlyphDotBelow; ++g) {
            SCOPED_TRACE(g);
            EXPECT_FALSE(SameGlyph(table[std::size_t(g)], box));
        }
        // Looking a composed letter up by its code must lead back to the base glyph listed for it.
        for (int i = 0; i < 102; ++i)
            EXPECT_EQ(DibFontPickGlyph(composed[std::size_t(i)].Code).Base, composed[std::size_t(i)].Base);
    }
}

// Each toned letter draws its base and, apart from it, its mark: above the base's ink, or under
// it for the dot below.
TEST_F(BitmapFonts, ToneMarksSitOverOrUnderTheirLetter)
{
    const auto composed = DibFontComposedChars();
    for (const TFontCase& c : kFonts) {
        SCOPED_TRACE(c.File);
        auto font = Load(c.File);
        ASSERT_NE(font, nullptr);
        for (int i = 0; i < 102; ++i) {
            const TDibFontComposedChar& letter = composed[std::size_t(i)];
            // Letters without a tone mark have nothing to remove and compare.
            if (letter.Tone == 0)
                continue;
            const QString text(QChar(letter.Code));
            SCOPED_TRACE(text.toStdString());
            // The bare letter: the same base glyph without its tone mark.
            TDibFont& f = *font;
            TDibFontFileHeader h = f.Header();
            const TDibFontGlyph tone = h.dfTable[letter.Tone];
            // A width of zero makes the mark draw nothing while the base stays as it is. The saved
            // entry goes back before the second drawing, and must, since later letters in the loop
            // share the same mark and font.
            h.dfTable[letter.Tone].Width = 0;
            f.SetHeader(h);
            const TInk bare = Draw(f, text);
            h.dfTable[letter.Tone] = tone;
            f.SetHeader(h);
            const TInk full = Draw(f, text);
            ASSERT_FALSE(bare.Box.isEmpty());
            QRect extra;
            // What is dark with the mark and nearly white without it belongs to the mark. The gap
            // between 160 and 200 keeps slightly changed edge shades out. Both images are read at
            // the same coordinates, which relies on the mark adding nothing to the text's width or
            // height.
            for (int y = 0; y < full.Image.height(); ++y)
                for (int x = 0; x < full.Image.width(); ++x)
                    if (qRed(full.Image.pixel(x, y)) < 160 && qRed(bare.Image.pixel(x, y)) > 200)
                        extra |= QRect(x, y, 1, 1);
            ASSERT_FALSE(extra.isEmpty()) << "no tone mark drawn";
            // One pixel of overlap is allowed either way. With the letter's ink in rows 10 to 20,
            // a dot below may start at row 19, and any other mark may end at row 11.
            if (letter.Tone == DibFontGlyphDotBelow)
                EXPECT_GE(extra.top(), bare.Box.bottom() - 1);
            else
                EXPECT_LE(extra.bottom(), bare.Box.top() + 1);
            EXPECT_GE(extra.top(), 0);
            // The mark's centre may stray from the letter's by half the ink width plus one: 7
            // pixels for a letter 12 wide.
            EXPECT_NEAR(extra.center().x(), bare.Box.center().x(), bare.Box.width() / 2 + 1);
        }
    }
}

TEST_F(BitmapFonts, LithographDrawsLowerCaseAsCapitals)
{
    auto font = Load("Litho24.dfu");
    ASSERT_NE(font, nullptr);
    const QString lower = QStringLiteral("tiếng việt đơn giản ăn ưa ỉ ĩ ÿ");
    const QString upper = QStringLiteral("TIẾNG VIỆT ĐƠN GIẢN ĂN ƯA Ỉ Ĩ Ÿ");
    // Equal widths also give both drawings the same image size, without which the comparison of
    // images below could not hold.
    EXPECT_EQ(font->TextWidth(lower), font->TextWidth(upper));
    EXPECT_EQ(Draw(*font, lower).Image, Draw(*font, upper).Image);
}

TEST_F(BitmapFonts, SampleText)
{
    const QString lines[] = {
        QStringLiteral("Tiếng Việt: Ả Ạ Ấ Ầ Ẩ Ẫ Ậ Ắ Ằ Ẳ Ẵ Ặ Ế Ề Ể Ễ Ệ Ố Ồ Ổ Ỗ Ộ Ớ Ờ Ở Ỡ Ợ Ứ Ừ Ử Ữ Ự Đ"),
        QStringLiteral("ả ạ ấ ầ ẩ ẫ ậ ắ ằ ẳ ẵ ặ ẻ ẽ ẹ ế ề ể ễ ệ ỉ ĩ ị ỏ ọ ố ồ ổ ỗ ộ ớ ờ ở ỡ ợ ủ ũ ụ ứ ừ ử ữ ự ỳ ỷ ỹ ỵ đ"),
        QStringLiteral("The quick brown fox — “Học tiếng Anh” € ‰ …"),
    };
    QImage shot(1000, 300, QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::white);
    QPainter p(&shot);
    float y = 4;
    for (const TFontCase& c : kFonts) {
        auto font = Load(c.File);
        ASSERT_NE(font, nullptr);
        // Makes room above the font's first line for its marks, and is done again for the second
        // font because its ascent may differ. Each line then moves on by the text height plus that
        // same room: 30 and -6 give 36.
        y -= float(font->tmAscent);
        for (const QString& line : lines) {
            EXPECT_GT(font->WriteText(4, y, line.constData(), int(line.size()), &p), 300.0f);
            y += float(font->TextHeight() - font->tmAscent);
        }
    }
    p.end();
    // The picture is written only when the variable names a folder; an ordinary run leaves no file
    // behind.
    if (const QString shots = qEnvironmentVariable("KY_TEST_SHOTS"); !shots.isEmpty())
        shot.save(QDir(shots).filePath(QStringLiteral("bitmap-fonts.png")));
}

} // namespace
