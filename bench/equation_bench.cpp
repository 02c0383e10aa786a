// Laying out and drawing a typical equation (a sum whose body is a fraction over a root, about 15
// characters) on a drawing surface, beside Qt doing the same characters as one line: a
// QTextLayout laid out and drawn with QPainter onto the same kind of bitmap in the same font.
// Once from the text form each time (as the surface's inline markup does), once laid out again
// from a kept tree, and drawn only; then a row of ten such sums against ten times the characters,
// for the growth. Drawing a document's equation object again from its cached picture is the
// surface's DrawBitmap beside QPainter::drawImage. Loading a glyph from the kept outlines is set
// beside opening the table and parsing the outline every time. The ratios are printed at the end.
#include "BenchSupport.h"
#include "SymbolTable.h"

#include "equations/EQFractions.h"
#include "equations/EQSimpleItems.h"
#include "equations/InstallEquations.h"
#include "equations/SymbolObject.h"
#include "imaging/DibCanvas.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr float Scale = 2;
constexpr double Points = 14;
const QString Family = QStringLiteral("DejaVu Sans");
// What the equation shows, as Qt is given it: the sum sign, its limits, the fraction's texts and
// the root sign.
const QString Characters = QString::fromUtf16(u"\u2211nk=1k+1\u221Ak2+2");

QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "equation_bench";
    static char* argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
    return app;
}

// The glyph table as contentgen writes it, made once and installed.
void Glyphs()
{
    static QTemporaryDir dir;
    static const bool ok = [] {
        App();
        QStringList made;
        QString error;
        if (!WriteSymbolTable(QStringLiteral(CONTENT_DIR), dir.path(), made, error)) {
            std::fprintf(stderr, "equation_bench: %s\n", qPrintable(error));
            return false;
        }
        InstallEquations(dir.path());
        return true;
    }();
    (void)ok;
}

std::unique_ptr<TEquationItem> Run(const QString& text)
{
    auto run = std::make_unique<TEQSimpleExpression>();
    run->SetExpression(text);
    return run;
}

// The text form of `count` sums side by side: Σ with n above and k=1 below, its body the
// fraction (k+1) over the root of k²+2.
QString TypicalText(int count)
{
    TEquation row;
    for (int i = 0; i < count; ++i) {
        auto root = std::make_unique<TEQSquareRoot>();
        root->Add(Run(QStringLiteral("k")));
        auto square = std::make_unique<TEQSimpleSuperscript>();
        square->Add(Run(QStringLiteral("2")));
        root->Add(std::move(square));
        root->Add(Run(QStringLiteral("+2")));
        auto fraction = std::make_unique<TEQFraction>();
        fraction->AddNumerator(Run(QStringLiteral("k+1")));
        fraction->AddDenomerator(std::move(root));
        auto sum = std::make_unique<TEQTripleExpression>();
        sum->SetCharCode(229);
        sum->SetHasSuper(true);
        sum->SetHasSub(true);
        sum->AddMainExpr(std::move(fraction));
        sum->AddSuperExpr(Run(QStringLiteral("n")));
        sum->AddSubExpr(Run(QStringLiteral("k=1")));
        row.Add(std::move(sum));
    }
    QString text;
    int index = 0;
    row.ExportTo(text, index);
    return text;
}

std::unique_ptr<TDibCanvas> Surface(int count)
{
    auto c = std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality);
    c->SetScaleFactor(Scale);
    c->SetCanvasSize(int(200 * count * Scale), int(90 * Scale));
    QFont f(Family);
    f.setPointSizeF(Points);
    c->SetFont(f);
    return c;
}

void LayOut(TEquation& row, TDibCanvas& c)
{
    row.SetFontSize(float(Points));
    row.UpdateSpacing(c.SpaceWidth());
    row.SetBasePoint(QPointF(4, 45));
    row.Invalidate(c);
}

void Draw(TEquation& row, TDibCanvas& c)
{
    c.BeginScene();
    c.Clear();
    row.Draw(c);
    c.EndScene();
}

// What each round does with the typical equation.
enum class TWork { FromText, LayoutDraw, Draw };

void Equation(benchmark::State& state, TWork work)
{
    Glyphs();
    const int count = int(state.range(0));
    const QString text = TypicalText(count);
    auto c = Surface(count);
    const auto import = [&](TEquation& row) {
        int index = 0;
        if (!row.ImportFrom(text, index))
            std::abort(); // the typical text is well formed
    };
    TEquation kept;
    import(kept);
    LayOut(kept, *c);
    for (auto _ : state) {
        if (work == TWork::FromText) {
            TEquation row;
            import(row);
            LayOut(row, *c);
            Draw(row, *c);
            benchmark::DoNotOptimize(row.Width());
            continue;
        }
        if (work == TWork::LayoutDraw)
            LayOut(kept, *c);
        Draw(kept, *c);
        benchmark::DoNotOptimize(kept.Width());
    }
}

void EquationFromText(benchmark::State& state) { Equation(state, TWork::FromText); }
BENCHMARK(EquationFromText)->Arg(1)->Unit(benchmark::kMicrosecond);
void EquationFromText10x(benchmark::State& state) { Equation(state, TWork::FromText); }
BENCHMARK(EquationFromText10x)->Arg(10)->Unit(benchmark::kMicrosecond);
void EquationLayoutDraw(benchmark::State& state) { Equation(state, TWork::LayoutDraw); }
BENCHMARK(EquationLayoutDraw)->Arg(1)->Unit(benchmark::kMicrosecond);
void EquationLayoutDraw10x(benchmark::State& state) { Equation(state, TWork::LayoutDraw); }
BENCHMARK(EquationLayoutDraw10x)->Arg(10)->Unit(benchmark::kMicrosecond);
void EquationDraw(benchmark::State& state) { Equation(state, TWork::Draw); }
BENCHMARK(EquationDraw)->Arg(1)->Unit(benchmark::kMicrosecond);
void EquationDraw10x(benchmark::State& state) { Equation(state, TWork::Draw); }
BENCHMARK(EquationDraw10x)->Arg(10)->Unit(benchmark::kMicrosecond);

// Peer: the same characters as one line, laid out by QTextLayout and drawn by QPainter.
QFont PeerFont()
{
    QFont f(Family);
    f.setPixelSize(int(Points * 96 / 72 * Scale + 0.5));
    return f;
}

void QtLayoutDraw(benchmark::State& state)
{
    App();
    const int count = int(state.range(0));
    const QString text = Characters.repeated(count);
    QImage image(int(200 * count * Scale), int(90 * Scale), QImage::Format_ARGB32_Premultiplied);
    const QFont font = PeerFont();
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::black);
        QTextLayout layout(text, font, &image);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setPosition(QPointF(8, 40));
        layout.endLayout();
        layout.draw(&painter, QPointF(0, 0));
        benchmark::DoNotOptimize(line.naturalTextWidth());
    }
}
BENCHMARK(QtLayoutDraw)->Arg(1)->Unit(benchmark::kMicrosecond);
void QtLayoutDraw10x(benchmark::State& state) { QtLayoutDraw(state); }
BENCHMARK(QtLayoutDraw10x)->Arg(10)->Unit(benchmark::kMicrosecond);

// Peer at its best for drawing again: the layout kept.
void QtKeptLayoutDraw(benchmark::State& state)
{
    App();
    const int count = int(state.range(0));
    const QString text = Characters.repeated(count);
    QImage image(int(200 * count * Scale), int(90 * Scale), QImage::Format_ARGB32_Premultiplied);
    QTextLayout layout(text, PeerFont(), &image);
    layout.beginLayout();
    layout.createLine().setPosition(QPointF(8, 40));
    layout.endLayout();
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::black);
        layout.draw(&painter, QPointF(0, 0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(QtKeptLayoutDraw)->Arg(1)->Unit(benchmark::kMicrosecond);
void QtKeptLayoutDraw10x(benchmark::State& state) { QtKeptLayoutDraw(state); }
BENCHMARK(QtKeptLayoutDraw10x)->Arg(10)->Unit(benchmark::kMicrosecond);

// A document's equation object keeps its equation drawn into a picture and draws that again.
QImage EquationPicture()
{
    Glyphs();
    auto c = Surface(1);
    TEquation row;
    int index = 0;
    if (!row.ImportFrom(TypicalText(1), index))
        std::abort();
    LayOut(row, *c);
    Draw(row, *c);
    return c->Bitmap()->copy();
}

// Inside the scene of a view that paints a document: the picture at its own device size.
void PictureDrawBitmap(benchmark::State& state)
{
    const QImage picture = EquationPicture();
    auto target = Surface(2);
    const QRectF at(10, 4, picture.width() / Scale, picture.height() / Scale);
    target->BeginScene();
    for (auto _ : state) {
        target->DrawBitmap(picture, at, 1);
        benchmark::ClobberMemory();
    }
    target->EndScene();
}
BENCHMARK(PictureDrawBitmap)->Unit(benchmark::kMicrosecond);

// Peer: the painter kept open, the picture drawn at its size.
void QtDrawImage(benchmark::State& state)
{
    const QImage picture = EquationPicture();
    QImage image(int(400 * Scale), int(90 * Scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (auto _ : state) {
        painter.drawImage(QPointF(10 * Scale, 4 * Scale), picture);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(QtDrawImage)->Unit(benchmark::kMicrosecond);

// Glyphs as elements load them when their size or the screen's scale changes.
void GlyphKept(benchmark::State& state)
{
    Glyphs();
    for (auto _ : state) {
        TSymbolObject glyph(137, 28);
        benchmark::DoNotOptimize(glyph.Width());
    }
}
BENCHMARK(GlyphKept)->Unit(benchmark::kMicrosecond);

void GlyphFromTable(benchmark::State& state)
{
    Glyphs();
    for (auto _ : state) {
        DropSymbolCache();
        TSymbolObject glyph(137, 28);
        benchmark::DoNotOptimize(glyph.Width());
    }
}
BENCHMARK(GlyphFromTable)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("peer: QTextLayout of the same characters as one line, drawn with QPainter (antialiased) on an "
                "ARGB32 bitmap; kept: the layout made once\n");
    reporter.PrintRatio("EquationLayoutDraw", "QtLayoutDraw", "goal <= 3, lay out and draw");
    reporter.PrintRatio("EquationFromText", "QtLayoutDraw", "goal <= 3, read from the text form too");
    reporter.PrintRatio("EquationDraw", "QtKeptLayoutDraw", "drawing again, both kept");
    reporter.PrintRatio("EquationLayoutDraw10x", "QtLayoutDraw10x", "ten sums against ten times the characters");
    reporter.PrintRatio("EquationFromText10x", "QtLayoutDraw10x", "ten sums, from the text form");
    reporter.PrintRatio("EquationLayoutDraw10x", "EquationLayoutDraw", "growth of ours at 10x");
    reporter.PrintRatio("QtLayoutDraw10x", "QtLayoutDraw", "growth of the peer at 10x");
    reporter.PrintRatio("PictureDrawBitmap", "QtDrawImage", "goal <= 1, the cached picture drawn again");
    reporter.PrintRatio("GlyphKept", "GlyphFromTable", "a glyph from the kept outlines against the table every time");
    benchmark::Shutdown();
    return 0;
}
