// Laying out a filling text of 2,000 words (and ten times that) into its tiles, beside QTextLayout
// laying out and drawing the same text with the same styles at the same width. Ours reads the
// markup, measures and draws every word into strips of whole lines and places the gaps' boxes;
// the peer lays out the plain text with format ranges for the bold, italic and coloured runs (its
// layout and engine kept) and draws each line into a strip of the same size, reused.
#include "exercises/FillingExercise.h"
#include "BenchSupport.h"
#include "WidgetBenchSupport.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int Width = 600;
constexpr int SmallWords = 2000;
constexpr int LargeWords = 20000;

QFont BodyFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(11);
    return font;
}

// Sentences of ten words: one gap, one bold word, one italic word; a line break every fifth.
struct TText {
    QString markup;
    QString plain;
    QList<QTextLayout::FormatRange> formats;
};

TText MakeText(int words)
{
    TText t;
    const QStringList pool = { u"students"_qs, u"always"_qs, u"practise"_qs, u"their"_qs, u"English"_qs, u"with"_qs,
        u"friends"_qs, u"after"_qs, u"school"_qs, u"every"_qs };
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    for (int i = 0; i < words; ++i) {
        const QString& w = pool[i % pool.size()];
        switch (i % 10) {
        case 2:
            t.markup += u'#' + w + u"# "_qs;
            t.plain += QString(w.size() + 4, u' ');
            break;
        case 5:
            t.formats.append({ int(t.plain.size()), int(w.size()), bold });
            t.markup += u'[' + w + u"] "_qs;
            t.plain += w + u' ';
            break;
        case 7:
            t.formats.append({ int(t.plain.size()), int(w.size()), italic });
            t.markup += u'_' + w + u"_ "_qs;
            t.plain += w + u' ';
            break;
        default:
            t.markup += w + u' ';
            t.plain += w + u' ';
            break;
        }
        if (i % 50 == 49) {
            t.markup += u'\r';
            t.plain += QChar::LineSeparator;
        }
    }
    return t;
}

void Ours(benchmark::State& state, int words)
{
    const TText t = MakeText(words);
    TExerFillingModel model(QRectF(0, 0, Width, 400));
    model.SetFont(BodyFont());
    for (auto _ : state) {
        model.SetDataText(t.markup);
        model.UpdateControl();
        benchmark::DoNotOptimize(model.ExerciseHeight());
    }
}

void Peer(benchmark::State& state, int words)
{
    const TText t = MakeText(words);
    QTextLayout layout(t.plain, BodyFont());
    layout.setCacheEnabled(true);
    layout.setFormats(t.formats);
    QImage strip(Width, 1024, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(Width - 17 - 5);
            line.setPosition(QPointF(17, y));
            y += line.height();
        }
        layout.endLayout();
        QPainter p(&strip);
        qreal top = 0;
        strip.fill(Qt::transparent);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            if (line.y() + line.height() - top > 1024) {
                top = line.y();
                strip.fill(Qt::transparent);
            }
            line.draw(&p, QPointF(0, -top));
        }
        p.end();
        benchmark::DoNotOptimize(y);
    }
}

std::string Name(const char* base, int n) { return std::string(base) + "/" + std::to_string(n); }

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    const TBenchApplication app("filling_bench");
    for (const int n : { SmallWords, LargeWords }) {
        benchmark::RegisterBenchmark(Name("BM_FillingLayout", n).c_str(), Ours, n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("BM_QTextLayoutDrawn", n).c_str(), Peer, n)->Unit(benchmark::kMillisecond);
    }
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const int n : { SmallWords, LargeWords })
        reporter.PrintRatio(Name("BM_FillingLayout", n).c_str(), Name("BM_QTextLayoutDrawn", n).c_str(),
            "goal <= 1.0; QTextLayout kept, cache on, format ranges for the styles, drawn into a reused strip");
    for (const char* base : { "BM_FillingLayout", "BM_QTextLayoutDrawn" }) {
        const auto a = reporter.Times.find(Name(base, SmallWords));
        const auto b = reporter.Times.find(Name(base, LargeWords));
        if (a != reporter.Times.end() && b != reporter.Times.end() && a->second > 0)
            std::printf("%s: %d / %d words = %.3f (growth with ten times the words)\n", base, LargeWords, SmallWords,
                b->second / a->second);
    }
    benchmark::Shutdown();
    return 0;
}
