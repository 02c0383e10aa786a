#include "EquationTestSupport.h"

#include "equations/EQSimpleItems.h"
#include "equations/EQSymbolChar.h"
#include "equations/Equation.h"

#include <QPainter>

using eq_test::TEquationFixture;
using eq_test::TextRun;

namespace {

std::unique_ptr<TEQSymbolChar> Symbol(std::uint8_t code)
{
    auto s = std::make_unique<TEQSymbolChar>();
    s->SetCharCode(code);
    return s;
}

// The text form of "v⃗² + α ≤ x̂ · [y]" built from every kind of running text.
QString DemoEquation()
{
    TEquation row;
    auto vec = std::make_unique<TEQSimpleVectorEx>();
    vec->Add(TextRun(QStringLiteral("v")));
    row.Add(std::move(vec));
    auto sup = std::make_unique<TEQSimpleSuperscript>();
    sup->Add(TextRun(QStringLiteral("2")));
    row.Add(std::move(sup));
    row.Add(Symbol(43));
    row.Add(Symbol(97));
    row.Add(Symbol(163));
    auto hat = std::make_unique<TEQSimpleAngleEx>();
    hat->Add(TextRun(QStringLiteral("x")));
    row.Add(std::move(hat));
    auto sub = std::make_unique<TEQSimpleSubscript>();
    sub->Add(TextRun(QStringLiteral("i")));
    row.Add(std::move(sub));
    row.Add(Symbol(174));
    auto box = std::make_unique<TEQSimpleRect>();
    box->Add(TextRun(QStringLiteral("y")));
    row.Add(std::move(box));
    QString text;
    int index = 0;
    row.ExportTo(text, index);
    return text;
}

int InkedColumns(const QImage& image, int from, int to)
{
    int n = 0;
    for (int x = std::max(from, 0); x < std::min(to, image.width()); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 100) {
                ++n;
                break;
            }
    return n;
}

} // namespace

class InlineEquation : public TEquationFixture { };

TEST_F(InlineEquation, MarkedUpTextDrawsItsEquationWithTheTableGlyphs)
{
    const QString text = QStringLiteral("a~E") + DemoEquation() + QStringLiteral("~eb");
    struct Drawn {
        float Width;
        QImage Image;
    };
    const auto draw = [&] {
        auto c = canvas_test::FixedCanvas(600, 80, 2);
        QRectF r(0, 0, 300, 40);
        EXPECT_TRUE(c->BeginScene());
        int end = 0;
        c->DrawFormatText(r, text, dtoLeft | dtoTop, &end);
        c->EndScene();
        return Drawn { float(end), c->Bitmap()->copy() };
    };
    UninstallEquations();
    const Drawn without = draw();
    InstallEquations(eq_test::GlyphTableFolder());
    const Drawn with = draw();
    fixed_font::SaveShot(with.Image, QStringLiteral("inline-equation-fixed"));

    // Without a model only "a" and "b" are drawn, side by side.
    const int letter = canvas_test::kRegularW;
    EXPECT_EQ(InkedColumns(without.Image, letter, 2 * letter), letter - 1);
    EXPECT_EQ(InkedColumns(without.Image, 2 * letter, 600), 0);
    // With it the equation sits between them, and the glyphs put ink where no text run is.
    EXPECT_GT(with.Width, without.Width + 40);
    const int between = InkedColumns(with.Image, letter, int(with.Width) - letter);
    EXPECT_GT(between, (int(with.Width) - 2 * letter) / 2);
}

TEST_F(InlineEquation, ShotsInThePlatformFont)
{
    const QString text = QStringLiteral("Speed ~E") + DemoEquation() + QStringLiteral("~e and ~Bbold~B text.");
    for (float scale : { 1.0f, 2.0f }) {
        auto c = std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality);
        c->SetScaleFactor(scale);
        c->SetCanvasSize(int(420 * scale), int(60 * scale));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(14);
        c->SetFont(f);
        c->SetTextColor(0x402000);
        c->Bitmap()->fill(Qt::white);
        QRectF r(6, 10, 400, 40);
        ASSERT_TRUE(c->BeginScene());
        int end = 0;
        c->DrawFormatText(r, text, dtoLeft | dtoTop, &end);
        c->EndScene();
        EXPECT_GT(end, 200);
        fixed_font::SaveShot(*c->Bitmap(), QStringLiteral("inline-equation-x%1").arg(int(scale)));
    }
}
