// Laying out nested equations: fractions inside fractions and vector accents (each with its
// superscript) inside accents, at depths 5, 10, 20 and 100 (the deepest the readers take). Each
// depth is laid out again from a kept tree, as the designer does after every keystroke, and read
// from the text form and laid out for the first time, as a document does. The growth against the
// element count is printed at the end: one pass lays each row out once, so it stays linear. Beside
// it, the layout that lays every row out again each time an element places it, at depths 5 and
// 10 only (it doubles or triples with every level), and editing walks through the model: 250
// random steps, each followed by the designer's layout.
#include "BenchSupport.h"
#include "SymbolTable.h"

#include "equations/EQFractions.h"
#include "equations/EQSimpleItems.h"
#include "equations/EquationLayout_p.h"
#include "equations/EquationModel.h"
#include "equations/EquationPalettes.h"
#include "equations/InstallEquations.h"
#include "imaging/DibCanvas.h"
#include "platform/VirtualKeys.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr float Scale = 2;
constexpr double Points = 14;

void Glyphs()
{
    static int argc = 1;
    static char name[] = "equation_nesting_bench";
    static char* argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
    static QTemporaryDir dir;
    static const bool ok = [] {
        QStringList made;
        QString error;
        if (!WriteSymbolTable(QStringLiteral(CONTENT_DIR), dir.path(), made, error)) {
            std::fprintf(stderr, "equation_nesting_bench: %s\n", qPrintable(error));
            return false;
        }
        InstallEquations(dir.path());
        return true;
    }();
    (void)ok;
}

QFont Font()
{
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPointSizeF(Points);
    return f;
}

std::unique_ptr<TDibCanvas> Surface()
{
    auto c = std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality);
    c->SetScaleFactor(Scale);
    c->SetFont(Font());
    return c;
}

std::unique_ptr<TEquationItem> Run(const QString& text)
{
    auto run = std::make_unique<TEQSimpleExpression>();
    run->SetExpression(text);
    return run;
}

enum class TNest { Fractions, Accents };

// `depth` fractions, each over "2", or accents, each with the superscript "2", around "x".
std::unique_ptr<TEquation> Nested(TNest nest, int depth)
{
    std::unique_ptr<TEquationItem> e = Run(QStringLiteral("x"));
    for (int i = 0; i < depth; ++i) {
        if (nest == TNest::Fractions) {
            auto f = std::make_unique<TEQFraction>();
            f->AddNumerator(std::move(e));
            f->AddDenomerator(Run(QStringLiteral("2")));
            e = std::move(f);
        } else {
            auto v = std::make_unique<TEQSimpleVectorEx>();
            v->SetSuper(1);
            v->Add(std::move(e));
            v->Add1(Run(QStringLiteral("2")));
            e = std::move(v);
        }
    }
    auto row = std::make_unique<TEquation>();
    row->Add(std::move(e));
    return row;
}

QString TextForm(TNest nest, int depth)
{
    QString text;
    int index = 0;
    Nested(nest, depth)->ExportTo(text, index);
    return text;
}

void LayOut(TEquation& row, TDibCanvas& c)
{
    row.SetFontSize(float(Points));
    row.UpdateSpacing(c.SpaceWidth());
    row.SetBasePoint(QPointF(4, 200));
    row.Invalidate(c);
}

// Elements in a nesting of `depth`: each level an element and a text run beside the inner one.
int Elements(int depth)
{
    return 2 * depth + 1;
}

void Kept(benchmark::State& state, TNest nest, int depth, bool reuse)
{
    Glyphs();
    auto c = Surface();
    const std::unique_ptr<TEquation> row = Nested(nest, depth);
    SetEquationLayoutReuse(reuse);
    LayOut(*row, *c);
    for (auto _ : state) {
        LayOut(*row, *c);
        benchmark::DoNotOptimize(row->Width());
    }
    SetEquationLayoutReuse(true);
    state.counters["elements"] = Elements(depth);
}

// The readers take the root row and 99 rows below it: a nesting of 100 is read as 99.
void FromText(benchmark::State& state, TNest nest, int depth)
{
    Glyphs();
    depth = std::min(depth, 99);
    const QString text = TextForm(nest, depth);
    auto c = Surface();
    for (auto _ : state) {
        TEquation row;
        int index = 0;
        if (!row.ImportFrom(text, index))
            std::abort(); // the nested text is well formed
        LayOut(row, *c);
        if (row.Count() == 0)
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(row.Width());
    }
    state.counters["elements"] = Elements(depth);
}

constexpr int Depths[] = { 5, 10, 20, 100 };

std::string Name(const char* what, int depth)
{
    return std::string(what) + std::to_string(depth);
}

void Register()
{
    for (int depth : Depths) {
        benchmark::RegisterBenchmark(Name("FractionsKept", depth).c_str(),
            [depth](benchmark::State& s) { Kept(s, TNest::Fractions, depth, true); })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("AccentsKept", depth).c_str(),
            [depth](benchmark::State& s) { Kept(s, TNest::Accents, depth, true); })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("FractionsFromText", depth).c_str(),
            [depth](benchmark::State& s) { FromText(s, TNest::Fractions, depth); })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("AccentsFromText", depth).c_str(),
            [depth](benchmark::State& s) { FromText(s, TNest::Accents, depth); })->Unit(benchmark::kMicrosecond);
    }
    // Every row laid out again: three times a level for fractions, up to four for accents.
    for (int depth : { 5, 10 }) {
        benchmark::RegisterBenchmark(Name("FractionsEveryRowAgain", depth).c_str(),
            [depth](benchmark::State& s) { Kept(s, TNest::Fractions, depth, false); })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("AccentsEveryRowAgain", depth).c_str(),
            [depth](benchmark::State& s) { Kept(s, TNest::Accents, depth, false); })->Unit(benchmark::kMicrosecond);
    }
}

// One walk of 250 random steps through the model (insert from a palette, move, Enter, delete,
// type), each followed by the designer's layout.
void EditingWalk(benchmark::State& state)
{
    Glyphs();
    auto c = Surface();
    const QFont font = Font();
    unsigned seed = 1;
    for (auto _ : state) {
        std::mt19937 rng(seed++);
        const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
        TEquationModel m;
        m.SetBasePoint(QPointF(16, 200));
        for (int step = 0; step < 250; ++step) {
            const int what = pick(10);
            if (what < 5) {
                const TEquationPalette& palette = EquationPalettes()[std::size_t(pick(EquationPaletteCount))];
                if (!palette.Entries.empty()) {
                    const TPaletteEntry e = palette.Entries[std::size_t(pick(int(palette.Entries.size())))];
                    m.AddItem(e.Kind, e.Para1, e.Para2, e.Para3);
                }
            } else if (what < 7) {
                constexpr int keys[] = { vkLeft, vkRight, vkUp, vkDown, vkHome, vkEnd };
                m.KeyDownProcess(keys[pick(6)], {});
            } else if (what < 8) {
                m.NextItem();
            } else if (what < 9) {
                m.DeleteEquationItem(pick(2) == 0);
            } else if (m.CurrentItem() && m.CurrentItem()->ItemStyle() == 1) {
                m.EditTextChanged(QStringLiteral("ab+1"));
            }
            c->SetFont(font);
            m.Invalidate(*c);
            m.UpdateCaret();
        }
        benchmark::DoNotOptimize(m.Width());
    }
}
BENCHMARK(EditingWalk)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Register();
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("elements at depth 5, 10, 20, 100: %d, %d, %d, %d\n", Elements(5), Elements(10), Elements(20), Elements(100));
    for (const char* what : { "FractionsKept", "AccentsKept", "FractionsFromText", "AccentsFromText" }) {
        for (std::size_t i = 1; i < std::size(Depths); ++i) {
            const std::string note = "growth from depth " + std::to_string(Depths[i - 1]) + " to " + std::to_string(Depths[i])
                + ", elements x" + std::to_string(double(Elements(Depths[i])) / Elements(Depths[i - 1])).substr(0, 4);
            reporter.PrintRatio(Name(what, Depths[i]).c_str(), Name(what, Depths[i - 1]).c_str(), note.c_str());
        }
    }
    for (int depth : { 5, 10 }) {
        const std::string note = "every row laid out again at depth " + std::to_string(depth);
        reporter.PrintRatio(Name("FractionsEveryRowAgain", depth).c_str(), Name("FractionsKept", depth).c_str(), note.c_str());
        reporter.PrintRatio(Name("AccentsEveryRowAgain", depth).c_str(), Name("AccentsKept", depth).c_str(), note.c_str());
    }
    benchmark::Shutdown();
    return 0;
}
