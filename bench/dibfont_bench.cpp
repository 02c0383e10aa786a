// Drawing 10,000 characters of plain text with a bitmap font, beside QPainter::drawText of the same
// text in the TrueType font the bitmap font was built from, at the same pixel size, onto the same
// kind of bitmap, and beside QStaticText, which a Qt user picks for text drawn again and again
// (each line laid out once, before timing). The goals: at least twice drawText's speed, at least
// QStaticText's. The ratios of the medians are printed at the end, with the row blend that ran.
#include "imaging/DibFont.h"
#include "imaging/RowBlend.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QStringList>

#include <cstdio>
#include <vector>

#include <memory>
#include <string>

namespace {

constexpr int kPixelSize = 16;
constexpr int kLines = 100;
constexpr int kLineLength = 100;
const QString kFontFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

struct TBench {
    TBench()
    {
        if (!QGuiApplication::instance()) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "dibfont_bench";
            static char* argv[] = { name, nullptr };
            new QGuiApplication(argc, argv);
        }
        const QString sample = QStringLiteral("The quick brown fox jumps over the lazy dog, 0123456789; ");
        for (int i = 0; i < kLines; ++i) {
            QString line;
            while (line.size() < kLineLength)
                line += sample;
            Lines << line.mid(i % sample.size(), kLineLength);
        }
        TDibFontBuildSpec spec;
        spec.FontFile = kFontFile;
        spec.PixelSize = kPixelSize;
        Ready = QFile::exists(kFontFile) && Font.BuildFromPlatformFont(spec);
        const int id = QFontDatabase::addApplicationFont(kFontFile);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        Platform = QFont(families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.front());
        Platform.setPixelSize(kPixelSize);
        Canvas = QImage(1000, 1000, QImage::Format_ARGB32_Premultiplied);
        for (const QString& line : Lines) {
            QStaticText text(line);
            text.setTextFormat(Qt::PlainText);
            text.setPerformanceHint(QStaticText::AggressiveCaching);
            text.prepare(QTransform(), Platform);
            Static.push_back(text);
        }
    }

    int LineY(int i) const { return (i % 50) * 20; }

    TDibFont Font;
    QFont Platform;
    QStringList Lines;
    std::vector<QStaticText> Static;
    QImage Canvas;
    bool Ready { false };
};

TBench& Bench()
{
    static TBench bench;
    return bench;
}

// The text `times` over, the lines drawn again and again onto the same rows.
void DibFontWriteText(benchmark::State& state, int times)
{
    TBench& b = Bench();
    if (!b.Ready) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    b.Font.SetFontColor(0x202020);
    for (auto _ : state) {
        state.PauseTiming();
        b.Canvas.fill(Qt::white);
        state.ResumeTiming();
        QPainter p(&b.Canvas);
        float advance = 0;
        for (int i = 0; i < kLines * times; ++i) {
            const QString& line = b.Lines[i % kLines];
            advance += b.Font.WriteText(2, float(b.LineY(i)), line.constData(), int(line.size()), &p);
        }
        benchmark::DoNotOptimize(advance);
    }
    state.SetItemsProcessed(state.iterations() * kLines * kLineLength * times);
}
void BM_DibFontWriteText(benchmark::State& state) { DibFontWriteText(state, 1); }
BENCHMARK(BM_DibFontWriteText)->Unit(benchmark::kMillisecond)->Repetitions(5);
void BM_DibFontWriteText10x(benchmark::State& state) { DibFontWriteText(state, 10); }
BENCHMARK(BM_DibFontWriteText10x)->Unit(benchmark::kMillisecond)->Repetitions(5);

// A peer's pass: the canvas cleared untimed, then the lines drawn with a painter in the TrueType
// font and the text's colour.
template <typename F>
void PeerWriteText(benchmark::State& state, F&& drawLine)
{
    TBench& b = Bench();
    for (auto _ : state) {
        state.PauseTiming();
        b.Canvas.fill(Qt::white);
        state.ResumeTiming();
        QPainter p(&b.Canvas);
        p.setFont(b.Platform);
        p.setPen(QColor(0x20, 0x20, 0x20));
        for (int i = 0; i < kLines; ++i)
            drawLine(p, i);
    }
    state.SetItemsProcessed(state.iterations() * kLines * kLineLength);
}

void BM_QtDrawText(benchmark::State& state)
{
    TBench& b = Bench();
    PeerWriteText(state, [&](QPainter& p, int i) { p.drawText(QPointF(2, b.LineY(i) + 15), b.Lines[i]); });
}
BENCHMARK(BM_QtDrawText)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_QtStaticText(benchmark::State& state)
{
    TBench& b = Bench();
    // drawStaticText places the top of the text's first line at the point.
    PeerWriteText(state,
        [&](QPainter& p, int i) { p.drawStaticText(QPointF(2, b.LineY(i)), b.Static[std::size_t(i)]); });
}
BENCHMARK(BM_QtStaticText)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    // The machine is shared: medians of several runs keep the ratio steady.
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("row blend: %s\n", BlendRouteName(BlendRowRoute()));
    std::printf("peers: QPainter::drawText; QStaticText prepared once per line, AggressiveCaching, plain text\n");
    reporter.PrintRatio("BM_QtDrawText", "BM_DibFontWriteText", "goal >= 2.0, speed against drawText");
    reporter.PrintRatio("BM_QtStaticText", "BM_DibFontWriteText", "goal >= 1.0, speed against QStaticText");
    reporter.PrintRatio("BM_DibFontWriteText10x", "BM_DibFontWriteText", "growth at 10x the characters, 10 is linear");
    benchmark::Shutdown();
    return 0;
}
