// Reading and laying out a multiple-choice text as the exam screens hold a whole run (500
// questions of four answers, and ten times that), beside QTextLayout laying out the same question
// and answer texts at the same widths and font. Ours parses the text, measures every question and
// answer and paints the view once (the questions in view get their pictures); the peer lays the
// texts out only ("Layout"), and also draws every question into its own picture ("Drawn").
#include "exercises/QAExercise.h"
#include "imaging/DibCanvas.h"
#include "BenchSupport.h"
#include "WidgetBenchSupport.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Width = 600;
constexpr int NumWidth = 25;
constexpr int Indent = 50;
constexpr int SmallRun = 500;
constexpr int LargeRun = 5000;

QFont QuestionFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    return font;
}

struct TRun {
    QString text;
    std::vector<QString> questions;
    std::vector<QString> answers;
};

TRun MakeRun(int n)
{
    TRun run;
    for (int i = 0; i < n; ++i) {
        const QString q = QStringLiteral("Question %1: which of the following words completes the sentence "
                                         "\"She ___ to school every day\" in the present simple tense?")
                              .arg(i + 1);
        run.questions.push_back(q);
        QStringList answers;
        for (int a = 0; a < 4; ++a) {
            answers << QStringLiteral("answer %1 of question %2, a little longer than one word").arg(a + 1).arg(i + 1);
            run.answers.push_back(answers.back());
        }
        run.text += q + QStringLiteral("\\2\\\r\n") + answers.join(QStringLiteral("\r\n")) + u'\\';
    }
    return run;
}

void Ours(benchmark::State& state, int n)
{
    const TRun run = MakeRun(n);
    TQAExerciseModel model(QRectF(0, 0, Width, 400));
    model.SetFont(QuestionFont());
    for (auto _ : state) {
        model.SetDataText(run.text);
        model.LayoutNow();
        // The first paint, as the screen shows it: the questions in view get their pictures.
        TDibCanvas& dc = *model.DibCanvas();
        if (dc.BeginScene()) {
            dc.Clear();
            model.DrawControl(dc);
            dc.EndScene();
        }
        benchmark::DoNotOptimize(model.GetExerciseHeight());
    }
}

// Lays one text out in the width; the height it takes.
qreal LayoutText(QTextLayout& layout, const QString& text, qreal width)
{
    layout.setText(text);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

void Peer(benchmark::State& state, int n, bool draw)
{
    const TRun run = MakeRun(n);
    QTextLayout layout;
    layout.setFont(QuestionFont());
    layout.setCacheEnabled(true);
    for (auto _ : state) {
        qreal total = 0;
        for (std::size_t i = 0; i < run.questions.size(); ++i) {
            qreal h = LayoutText(layout, run.questions[i], Width - NumWidth) + 8;
            QImage picture;
            QPainter painter;
            if (draw) {
                picture = QImage(Width, 200, QImage::Format_ARGB32_Premultiplied);
                picture.fill(Qt::transparent);
                painter.begin(&picture);
                layout.draw(&painter, QPointF(NumWidth, 0));
            }
            for (int a = 0; a < 4; ++a) {
                const qreal ah = LayoutText(layout, run.answers[i * 4 + std::size_t(a)], Width - Indent);
                if (draw)
                    layout.draw(&painter, QPointF(Indent, h));
                h += ah + 8;
            }
            total += h + 16;
        }
        benchmark::DoNotOptimize(total);
    }
}

std::string Name(const char* base, int n) { return std::string(base) + "/" + std::to_string(n); }

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    const TBenchApplication app("qa_exercise_bench");
    for (const int n : { SmallRun, LargeRun }) {
        benchmark::RegisterBenchmark(Name("BM_QAExerciseLayout", n).c_str(), Ours, n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("BM_QTextLayoutLayout", n).c_str(), Peer, n, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("BM_QTextLayoutDrawn", n).c_str(), Peer, n, true)
            ->Unit(benchmark::kMillisecond);
    }
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const int n : { SmallRun, LargeRun }) {
        reporter.PrintRatio(Name("BM_QAExerciseLayout", n).c_str(), Name("BM_QTextLayoutLayout", n).c_str(),
            "goal <= 1.0; QTextLayout kept, cache on, the same widths and font, layout only");
        reporter.PrintRatio(Name("BM_QAExerciseLayout", n).c_str(), Name("BM_QTextLayoutDrawn", n).c_str(),
            "the peer also draws each question into a picture, as ours does");
    }
    const auto a = reporter.Times.find(Name("BM_QAExerciseLayout", SmallRun));
    const auto b = reporter.Times.find(Name("BM_QAExerciseLayout", LargeRun));
    if (a != reporter.Times.end() && b != reporter.Times.end() && a->second > 0)
        std::printf("BM_QAExerciseLayout: %d / %d questions = %.3f (growth with ten times the questions)\n", LargeRun,
            SmallRun, b->second / a->second);
    benchmark::Shutdown();
    return 0;
}
