// Laying out and drawing a 300-word paragraph of format text ("~" markup: bold, italic, colour,
// red highlights) with DrawFormatText, beside Qt doing the same work alone: one QTextLayout of the
// same text with the same styles as format ranges, wrapped at the same width and drawn onto the
// same kind of bitmap in the same font. Once with the same paragraph every time (a screen drawn
// again) and once with words never seen before. The ratios are printed at the end.
#include "imaging/DibCanvas.h"
#include "BenchSupport.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <vector>
#include <string>

namespace {

constexpr int Words = 300;
// Logical width of the paragraph at scale 2, and the font: 9 points at 96 dpi times 2 is 24 pixels.
constexpr float Width = 560;
constexpr float Scale = 2;
constexpr double Points = 9;
constexpr int PixelSize = 24;
const QString Family = QStringLiteral("DejaVu Sans");

struct TParagraph {
    QString Markup;
    QString Plain;
    QList<QTextLayout::FormatRange> Formats;
};

// Variant 0 repeats a small vocabulary, as a redrawn screen does; the others make every word new
// (a number appended), so the surface's shaped-word cache never helps.
TParagraph MakeParagraph(int variant)
{
    static const char* const vocabulary[] = { "learn", "English", "words", "every", "day", "with", "short",
        "lessons", "and", "exercises", "that", "repeat", "what", "you", "know", "until", "it", "stays" };
    TParagraph p;
    for (int i = 0; i < Words; ++i) {
        QString word = QString::fromLatin1(vocabulary[i % std::size(vocabulary)]);
        if (variant > 0)
            word += QString::number(variant * Words + i);
        {
            QTextCharFormat format;
            QString open;
            QString close;
            if (i % 11 == 0) {
                open = QStringLiteral("~B");
                close = QStringLiteral("~b");
                format.setFontWeight(QFont::Bold);
            } else if (i % 13 == 0) {
                open = QStringLiteral("~I");
                close = QStringLiteral("~i");
                format.setFontItalic(true);
            } else if (i % 7 == 0) {
                open = QStringLiteral("~C2255AA");
                close = QStringLiteral("~C000000");
                format.setForeground(QColor(0x22, 0x55, 0xAA));
            } else if (i % 17 == 0) {
                open = QStringLiteral("~M");
                close = QStringLiteral("~m");
                format.setFontWeight(QFont::Bold);
                format.setForeground(QColor(0xC2, 0x36, 0x00));
            }
            if (!open.isEmpty())
                p.Formats.append({ int(p.Plain.size()), int(word.size()), format });
            p.Markup += open + word + close + QLatin1Char(' ');
            p.Plain += word + QLatin1Char(' ');
        }
    }
    return p;
}

const TParagraph& Paragraph()
{
    static const TParagraph p = MakeParagraph(0);
    return p;
}

// Enough paragraphs of new words to pass the word cache's bound many times over.
constexpr int NewWordParagraphs = 64;
const std::vector<TParagraph>& NewWordParagraphList()
{
    static const std::vector<TParagraph> list = [] {
        std::vector<TParagraph> l;
        for (int v = 1; v <= NewWordParagraphs; ++v)
            l.push_back(MakeParagraph(v));
        return l;
    }();
    return list;
}

QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "format_text_bench";
    static char* argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
    return app;
}

std::unique_ptr<TDibCanvas> Surface()
{
    App();
    auto c = std::make_unique<TDibCanvas>();
    c->SetScaleFactor(Scale);
    c->SetCanvasSize(int(Width * Scale) + 8, 1800);
    QFont f(Family);
    f.setPointSizeF(Points);
    c->SetFont(f);
    return c;
}

// The paragraph of iteration i: always the same one, or a new-word one in turn.
const TParagraph& ParagraphFor(bool newWords, std::size_t i)
{
    return newWords ? NewWordParagraphList()[i % NewWordParagraphs] : Paragraph();
}

void DrawFormatText(benchmark::State& state, bool newWords)
{
    auto c = Surface();
    if (!c->BeginScene())
        return state.SkipWithError("no canvas");
    std::size_t i = 0;
    for (auto _ : state) {
        QRectF r(0, 0, Width, 900);
        benchmark::DoNotOptimize(c->DrawFormatText(r, ParagraphFor(newWords, i++).Markup, dtoWordBreak));
    }
    c->EndScene();
}
void BM_DrawFormatText(benchmark::State& state) { DrawFormatText(state, false); }
BENCHMARK(BM_DrawFormatText)->Unit(benchmark::kMicrosecond);

// Peer: the same paragraph as one QTextLayout with format ranges, laid out and drawn.
void QtTextLayoutDraw(benchmark::State& state, bool newWords)
{
    App();
    std::size_t i = 0;
    QImage image(int(Width * Scale) + 8, 1800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QFont font(Family);
    font.setPixelSize(PixelSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    for (auto _ : state) {
        const TParagraph& p = ParagraphFor(newWords, i++);
        QTextLayout layout(p.Plain, font, &image);
        layout.setFormats(p.Formats);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(Width * Scale);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(0, 0));
        benchmark::DoNotOptimize(y);
    }
}
void BM_QtTextLayoutDraw(benchmark::State& state) { QtTextLayoutDraw(state, false); }
BENCHMARK(BM_QtTextLayoutDraw)->Unit(benchmark::kMicrosecond);

void BM_DrawFormatTextNewWords(benchmark::State& state) { DrawFormatText(state, true); }
BENCHMARK(BM_DrawFormatTextNewWords)->Unit(benchmark::kMicrosecond);
void BM_QtTextLayoutDrawNewWords(benchmark::State& state) { QtTextLayoutDraw(state, true); }
BENCHMARK(BM_QtTextLayoutDrawNewWords)->Unit(benchmark::kMicrosecond);

void BM_MeasureFormatText(benchmark::State& state)
{
    auto c = Surface();
    const QString& text = Paragraph().Markup;
    for (auto _ : state) {
        QRectF r(0, 0, Width, 900);
        benchmark::DoNotOptimize(c->DrawFormatText(r, text, dtoWordBreak | dtoCalculate));
    }
}
BENCHMARK(BM_MeasureFormatText)->Unit(benchmark::kMicrosecond);

// Peer: the same layout without drawing.
void BM_QtTextLayout(benchmark::State& state)
{
    App();
    const TParagraph& p = Paragraph();
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    QFont font(Family);
    font.setPixelSize(PixelSize);
    for (auto _ : state) {
        QTextLayout layout(p.Plain, font, &image);
        layout.setFormats(p.Formats);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(Width * Scale);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        benchmark::DoNotOptimize(y);
    }
}
BENCHMARK(BM_QtTextLayout)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_DrawFormatText", "BM_QtTextLayoutDraw", "goal <= 1.0");
    reporter.PrintRatio("BM_DrawFormatTextNewWords", "BM_QtTextLayoutDrawNewWords", "goal <= 1.0, no word seen before");
    reporter.PrintRatio("BM_MeasureFormatText", "BM_QtTextLayout", "for information");
    benchmark::Shutdown();
    return 0;
}
