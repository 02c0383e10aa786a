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

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Words = 300;
// The larger document of the growth lines.
constexpr int Growth = 10;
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
TParagraph MakeParagraph(int variant, int words = Words)
{
    static const char* const vocabulary[] = { "learn", "English", "words", "every", "day", "with", "short",
        "lessons", "and", "exercises", "that", "repeat", "what", "you", "know", "until", "it", "stays" };
    TParagraph p;
    for (int i = 0; i < words; ++i) {
        QString word = QString::fromLatin1(vocabulary[i % std::size(vocabulary)]);
        if (variant > 0)
            word += QString::number(variant * words + i);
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
const std::vector<TParagraph>& NewWordParagraphList(int words)
{
    static std::map<int, std::vector<TParagraph>> lists;
    std::vector<TParagraph>& l = lists[words];
    for (int v = 1; l.empty() || v <= NewWordParagraphs; ++v) {
        if (v > int(l.size()))
            l.push_back(MakeParagraph(v, words));
    }
    return l;
}

QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "format_text_bench";
    static char* argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
    return app;
}

// Device pixels the paragraph of that many words needs, with room to spare.
int PageHeight(int words)
{
    return 1800 * std::max(1, words / Words);
}

// A surface on a bitmap tall enough for the whole paragraph, so that every glyph is drawn.
struct TSurface {
    explicit TSurface(int words)
        : Application(App())
        , Bitmap(int(Width * Scale) + 8, PageHeight(words), QImage::Format_ARGB32_Premultiplied)
        , Context(TDGDibContext::CreateFrom(&Bitmap, TCanvasQuality::HighQuality))
    {
        Bitmap.fill(Qt::transparent);
        Canvas.SetScaleFactor(Scale);
        Canvas.SetCanvasContext(Context.get());
        QFont f(Family);
        f.setPointSizeF(Points);
        Canvas.SetFont(f);
    }
    // First, as the surface needs the application.
    QGuiApplication& Application;
    QImage Bitmap;
    std::unique_ptr<TDGDibContext> Context;
    TDibCanvas Canvas;
};

// The paragraph of iteration i: always the same one, or a new-word one in turn.
const TParagraph& ParagraphFor(bool newWords, std::size_t i, int words = Words)
{
    return newWords ? NewWordParagraphList(words)[i % NewWordParagraphs] : Paragraph();
}

void DrawFormatText(benchmark::State& state, bool newWords, int words = Words)
{
    TSurface s(words);
    TDibCanvas& c = s.Canvas;
    if (!c.BeginScene())
        return state.SkipWithError("no canvas");
    std::size_t i = 0;
    for (auto _ : state) {
        QRectF r(0, 0, Width, float(PageHeight(words)) / Scale);
        benchmark::DoNotOptimize(c.DrawFormatText(r, ParagraphFor(newWords, i++, words).Markup, dtoWordBreak));
    }
    c.EndScene();
}
void BM_DrawFormatText(benchmark::State& state) { DrawFormatText(state, false); }
BENCHMARK(BM_DrawFormatText)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The paragraph as one QTextLayout with format ranges, wrapped at the paragraph's width, with its
// shaped glyphs kept (setCacheEnabled, as Qt's own examples do: else drawing shapes it again).
std::unique_ptr<QTextLayout> LaidOut(const TParagraph& p, const QFont& font, QPaintDevice* device)
{
    auto layout = std::make_unique<QTextLayout>(p.Plain, font, device);
    layout->setCacheEnabled(true);
    layout->setFormats(p.Formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout->setTextOption(option);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(Width * Scale);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

QFont PeerFont()
{
    QFont font(Family);
    font.setPixelSize(PixelSize);
    return font;
}

// Peer of the redrawn paragraph: the layout kept from the first drawing, drawn again.
void BM_QtTextLayoutKeptDraw(benchmark::State& state)
{
    App();
    QImage image(int(Width * Scale) + 8, 1800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    const std::unique_ptr<QTextLayout> layout = LaidOut(Paragraph(), PeerFont(), &image);
    for (auto _ : state)
        layout->draw(&painter, QPointF(0, 0));
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(BM_QtTextLayoutKeptDraw)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Peer of new text: a fresh layout of each paragraph, laid out and drawn.
void QtTextLayoutDraw(benchmark::State& state, bool newWords, int words = Words)
{
    App();
    std::size_t i = 0;
    QImage image(int(Width * Scale) + 8, PageHeight(words), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QFont font = PeerFont();
    QPainter painter(&image);
    painter.setPen(Qt::black);
    for (auto _ : state) {
        const std::unique_ptr<QTextLayout> layout = LaidOut(ParagraphFor(newWords, i++, words), font, &image);
        layout->draw(&painter, QPointF(0, 0));
    }
    benchmark::DoNotOptimize(image.constBits());
}
void BM_QtTextLayoutDraw(benchmark::State& state) { QtTextLayoutDraw(state, false); }
BENCHMARK(BM_QtTextLayoutDraw)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_DrawFormatTextNewWords(benchmark::State& state) { DrawFormatText(state, true); }
BENCHMARK(BM_DrawFormatTextNewWords)->Unit(benchmark::kMicrosecond)->Repetitions(5);
void BM_QtTextLayoutDrawNewWords(benchmark::State& state) { QtTextLayoutDraw(state, true); }
BENCHMARK(BM_QtTextLayoutDrawNewWords)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_DrawFormatTextNewWords10x(benchmark::State& state) { DrawFormatText(state, true, Growth * Words); }
BENCHMARK(BM_DrawFormatTextNewWords10x)->Unit(benchmark::kMicrosecond)->Repetitions(5);
void BM_QtTextLayoutDrawNewWords10x(benchmark::State& state) { QtTextLayoutDraw(state, true, Growth * Words); }
BENCHMARK(BM_QtTextLayoutDrawNewWords10x)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_MeasureFormatText(benchmark::State& state)
{
    TSurface s(Words);
    const QString& text = Paragraph().Markup;
    for (auto _ : state) {
        QRectF r(0, 0, Width, 900);
        benchmark::DoNotOptimize(s.Canvas.DrawFormatText(r, text, dtoWordBreak | dtoCalculate));
    }
}
BENCHMARK(BM_MeasureFormatText)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Peer: the same layout without drawing.
void BM_QtTextLayout(benchmark::State& state)
{
    App();
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    const QFont font = PeerFont();
    for (auto _ : state)
        benchmark::DoNotOptimize(LaidOut(Paragraph(), font, &image));
}
BENCHMARK(BM_QtTextLayout)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    InitializeInterleaved(argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("peers: one QTextLayout with format ranges, setCacheEnabled(true); kept: laid out once, drawn again\n");
    reporter.PrintRatio("BM_DrawFormatText", "BM_QtTextLayoutKeptDraw", "goal <= 1.0, redrawn, Qt keeps its layout");
    reporter.PrintRatio("BM_DrawFormatText", "BM_QtTextLayoutDraw", "for information, Qt lays the paragraph out again");
    reporter.PrintRatio("BM_DrawFormatTextNewWords", "BM_QtTextLayoutDrawNewWords", "goal <= 1.0, no word seen before");
    reporter.PrintRatio("BM_MeasureFormatText", "BM_QtTextLayout", "for information, measuring only");
    reporter.PrintRatio("BM_DrawFormatTextNewWords10x", "BM_QtTextLayoutDrawNewWords10x", "for information, 3,000 new words");
    reporter.PrintRatio("BM_DrawFormatTextNewWords10x", "BM_DrawFormatTextNewWords", "growth at 10x the words, 10 is linear");
    reporter.PrintRatio("BM_QtTextLayoutDrawNewWords10x", "BM_QtTextLayoutDrawNewWords", "growth of the peer at 10x the words");
    benchmark::Shutdown();
    return 0;
}
