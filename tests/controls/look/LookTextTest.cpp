// Text as a learner reads it, in the demo bitmap fonts at the run's screen scale: labels keep their
// size at every scale, tone marks are dark and sit at one height, underlines clear the dot below,
// bold, italic and phonetic letters have faces of their own.
#include "LookSupport.h"

#include "controls/DFLabel.h"
#include "controls/FxLabel.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibFont.h"
#include "imaging/DibFontManager.h"

#include <QPainter>

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace look;

class LookText : public ::testing::Test {
protected:
    void SetUp() override
    {
        Content = TDemoContent::Get();
        ASSERT_NE(Content, nullptr);
        WhiteGround(Form);
    }

    static QFont Face(const char* family, int points)
    {
        QFont f(QString::fromLatin1(family));
        f.setPointSizeF(points);
        return f;
    }

    TFxLabel* Markup(int y, const QString& text, const char* family = "Charter", int points = 22)
    {
        auto* label = new TFxLabel(&Form);
        label->SetBounds(10, y, 580, 40);
        label->SetUseDibFont(true);
        label->SetFont(Face(family, points));
        label->SetText(text);
        return label;
    }

    TDemoContent* Content { nullptr };
    QWidget Form;
};

// One line of text drawn in black on white by a font alone, for measuring its glyphs.
QImage Ink(TDibFont& font, const QString& text)
{
    QImage image(int(font.TextWidth(text)) + 8, font.TextHeight() - font.tmAscent + 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    font.SetFontColor(0);
    font.WriteText(4, float(4 - font.tmAscent), text.constData(), int(text.size()), &p);
    return image;
}

std::unique_ptr<TDibFont> DemoFont(TDemoContent* content, const char* file)
{
    auto font = std::make_unique<TDibFont>();
    return font->LoadFromFile(content->Path(QString::fromLatin1(file))) ? std::move(font) : nullptr;
}

TEST_F(LookText, LabelsKeepTheirSizeAtEveryScale)
{
    Form.resize(600, 140);
    auto* plain = new TDFLabel(&Form);
    plain->SetBounds(10, 10, 580, 40);
    plain->SetFont(Face("Charter", 22));
    plain->SetText(QStringLiteral("Tiếng Việt: HHHH"));
    auto* markup = Markup(70, QStringLiteral("Tiếng Việt: HHHH"));
    ASSERT_TRUE(ShowAndActivate(&Form));
    const QImage shot = Shoot(Form, QStringLiteral("look-label-size"));
    // The capitals of Charter 22 stand 15 units high at every scale, in either kind of label.
    const double dpr = shot.devicePixelRatio();
    for (const QWidget* label : { static_cast<QWidget*>(plain), static_cast<QWidget*>(markup) }) {
        const QRect box = QRectF(QPointF(label->geometry().topLeft()) * dpr, QSizeF(label->size()) * dpr).toRect();
        const TInkRows rows = InkRows(shot, QRect(box.left() + int(130 * dpr), box.top(), int(50 * dpr), box.height()));
        EXPECT_NEAR(rows.Height() / dpr, 15, 1.5) << "ink rows " << rows.Top << " ... " << rows.Bottom;
    }
}

TEST_F(LookText, BoldItalicAndPhoneticLettersHaveFacesOfTheirOwn)
{
    Form.resize(600, 140);
    auto* styles = Markup(10, QStringLiteral("thường ~Bđậm~B ~Inghiêng~I ~B~Icả hai~I~B ~Mnổi bật~M"));
    auto* phonetic = Markup(60, QStringLiteral("think /ˈθɪŋk/ sheep /ʃiːp/ the /ðə/ sung /sʌŋ/"));
    ASSERT_TRUE(ShowAndActivate(&Form));
    Shoot(Form, QStringLiteral("look-styles-phonetic"));
    (void)styles;
    (void)phonetic;
    TDibFontManager* manager = GlobalDibFontManager();
    ASSERT_NE(manager, nullptr);
    // Each style is a face of its own, wider or slanted: not the regular face again.
    TDibFont* regular = manager->CreateFont(QStringLiteral("Charter"), 22, false, false);
    TDibFont* bold = manager->CreateFont(QStringLiteral("Charter"), 22, true, false);
    TDibFont* italic = manager->CreateFont(QStringLiteral("Charter"), 22, false, true);
    TDibFont* both = manager->CreateFont(QStringLiteral("Charter"), 22, true, true);
    ASSERT_TRUE(regular && bold && italic && both);
    EXPECT_NE(bold, regular);
    EXPECT_NE(italic, regular);
    EXPECT_NE(both, bold);
    EXPECT_GT(bold->TextWidth(QStringLiteral("đậm")), regular->TextWidth(QStringLiteral("đậm")));
    // Every phonetic letter of a pronunciation draws a glyph of its own, never the box.
    const QImage box = Ink(*regular, QString(QChar(0x2603)));
    for (char16_t c : DibFontPhoneticChars) {
        SCOPED_TRACE(QString(QChar(c)).toStdString());
        for (TDibFont* face : { regular, bold, italic, both }) {
            const QImage glyph = Ink(*face, QString(QChar(c)));
            EXPECT_GT(face->CharWidth(c), 0);
            if (face == regular)
                EXPECT_NE(glyph, box);
        }
    }
    for (TDibFont* face : { regular, bold, italic, both })
        manager->DeleteFont(face);
}

TEST_F(LookText, ToneMarksAreDarkAndSitAtOneHeight)
{
    Form.resize(600, 120);
    Markup(10, QStringLiteral("à á ả ã ạ ầ ấ ẩ ẫ ậ ờ ớ ở ỡ ợ ừ ứ ử ữ ự"));
    Markup(60, QStringLiteral("À Á Ả Ã Ạ Ì Í Ỉ Ĩ Ị Ầ Ấ Ẩ Ẫ Ậ"), "Lithograph", 24);
    ASSERT_TRUE(ShowAndActivate(&Form));
    Shoot(Form, QStringLiteral("look-tone-marks"));

    for (const char* file : { "Charter22_A.dfu", "Litho24.dfu" }) {
        SCOPED_TRACE(file);
        std::unique_ptr<TDibFont> font = DemoFont(Content, file);
        ASSERT_NE(font, nullptr);
        // The marks reach full black, as the letters do: the hook above and the dot below too.
        for (const QString& pair : { QStringLiteral("aả"), QStringLiteral("aạ"), QStringLiteral("aã"), QStringLiteral("aá") }) {
            SCOPED_TRACE(pair.toStdString());
            const QImage plain = Ink(*font, pair.left(1));
            const QImage toned = Ink(*font, pair.mid(1));
            // The mark is what the toned letter has beyond the plain one.
            QColor darkest(Qt::white);
            for (int y = 0; y < std::min(plain.height(), toned.height()); ++y)
                for (int x = 0; x < std::min(plain.width(), toned.width()); ++x)
                    if (qGray(plain.pixel(x, y)) > 200 && qGray(toned.pixel(x, y)) < darkest.lightness())
                        darkest = toned.pixelColor(x, y);
            EXPECT_LT(darkest.lightness(), 60) << "the mark's darkest pixel is " << qPrintable(darkest.name());
        }
        // The capitals' own marks and the combined ones stand at one height.
        const auto markTop = [&](const QString& letter) { return InkRows(Ink(*font, letter), QRect(0, 0, 400, 400)).Top; };
        const int grave = markTop(QStringLiteral("À"));
        for (const QString& c : { QStringLiteral("Á"), QStringLiteral("Ả"), QStringLiteral("Ã"), QStringLiteral("Ì"),
                 QStringLiteral("Í"), QStringLiteral("Ĩ"), QStringLiteral("Ỉ") }) {
            SCOPED_TRACE(c.toStdString());
            EXPECT_NEAR(markTop(c), grave, 2);
        }
    }
}

TEST_F(LookText, AnUnderlineClearsTheDotBelow)
{
    Form.resize(300, 60);
    auto* label = Markup(10, QStringLiteral("~Ugạch~U chân"));
    ASSERT_TRUE(ShowAndActivate(&Form));
    Shoot(Form, QStringLiteral("look-underline"));
    // On the label's own surface: the underline is the lowest wide run of ink; above it, the dot of
    // "ạ" stands apart, with a clear row between.
    const QImage surface = label->Surface().Bitmap()->copy();
    QImage flat(surface.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, surface);
    auto& dc = const_cast<TDibCanvas&>(label->Surface());
    const float k = dc.ScaleFactor();
    const int wordRight = int(dc.TextWidth(u"gạch") * k);
    int underline = -1;
    for (int y = flat.height() - 1; y >= 0 && underline < 0; --y) {
        int run = 0;
        for (int x = 0; x < wordRight; ++x)
            run += qGray(flat.pixel(x, y)) < 128;
        if (run > wordRight * 3 / 4)
            underline = y;
    }
    ASSERT_GE(underline, 0);
    // The dot sits under the "a": from the end of "g" to the start of "c".
    const int a0 = int(dc.TextWidth(u"g") * k);
    const int a1 = int(dc.TextWidth(u"gạ") * k);
    const TInkRows dot = InkRows(flat, QRect(a0 + 1, 0, a1 - a0 - 2, underline - 1));
    const TInkRows clear = InkRows(flat, QRect(a0 + 1, underline - 2, a1 - a0 - 2, 1));
    EXPECT_FALSE(dot.Empty());
    EXPECT_TRUE(clear.Empty()) << "the underline touches the dot below";
}

} // namespace
