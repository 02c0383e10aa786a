// From process start to the start screen's first paint, on the full demo Data/ folder, offscreen,
// and the resident memory then; beside a bare QApplication showing an empty window (the floor).
// Each start is a new process. The splash's fixed minimum showing time (its 500 ms start-up timer)
// is taken off the program's time, which leaves the work the program does besides that wait; the
// whole time a user waits is printed beside it. The figures are the medians of ten starts.
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

constexpr double kSplashMinimumSeconds = 0.5;

struct TStart {
    double Seconds { 0 };
    double ResidentMB { 0 };
};

// The program as a user has it: a copy in a folder of its own beside the demo Data/ folder. Its
// name is not the program's, so that a copy of KYVARNEL running elsewhere does not stop it.
const QString& ProgramCopy()
{
    static QTemporaryDir dir;
    static const QString program = [] {
        const QString data = dir.filePath(QStringLiteral("Data"));
        QProcess gen;
        gen.start(QStringLiteral(CONTENTGEN_PATH), { QStringLiteral(CONTENT_DIR), data });
        if (!gen.waitForFinished(300000) || gen.exitCode() != 0)
            return QString();
        const QString copy = dir.filePath(QStringLiteral("kyvarnel-bench"));
        return QFile::copy(QStringLiteral(KYVARNEL_PATH), copy) ? copy : QString();
    }();
    return program;
}

bool StartOnce(const QString& program, TStart& result)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KY_BENCH_FIRST_PAINT"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No sound device here: SDL's dummy output, so its search for hardware is not timed.
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    process.setProcessEnvironment(env);
    const auto started = std::chrono::steady_clock::now().time_since_epoch();
    process.start(program, {});
    if (!process.waitForFinished(60000))
        return false;
    const QByteArray out = process.readAllStandardOutput();
    const qsizetype at = out.indexOf("first-paint-ns=");
    if (at < 0)
        return false;
    const QList<QByteArray> fields = out.mid(at).trimmed().split(' ');
    const long long painted = fields.value(0).mid(15).toLongLong();
    const long rss = fields.value(1).mid(7).toLong();
    result.Seconds = double(painted - std::chrono::duration_cast<std::chrono::nanoseconds>(started).count()) / 1e9;
    result.ResidentMB = double(rss) / 1024.0;
    return true;
}

void Run(benchmark::State& state, const QString& program, double taken)
{
    if (program.isEmpty()) {
        state.SkipWithError("the program or its data could not be prepared");
        return;
    }
    for (auto _ : state) {
        TStart start;
        if (!StartOnce(program, start)) {
            state.SkipWithError("the program did not report its first paint");
            return;
        }
        state.SetIterationTime(start.Seconds - taken);
        state.counters["resident_MB"] = start.ResidentMB;
        state.counters["user_waits_s"] = start.Seconds;
    }
}

void BM_KyvarnelToStartScreen(benchmark::State& state)
{
    Run(state, ProgramCopy(), kSplashMinimumSeconds);
}

void BM_BareQtEmptyWindow(benchmark::State& state)
{
    Run(state, QStringLiteral(FLOOR_PATH), 0);
}

BENCHMARK(BM_KyvarnelToStartScreen)->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQtEmptyWindow)->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto at = reporter.Times.find("BM_KyvarnelToStartScreen");
    if (at != reporter.Times.end()) {
        const double work = at->second / 1000; // the benchmark's unit is the millisecond
        std::printf("A user waits %.3f s for the start screen: the splash's %.0f ms timer and %.3f s of work besides "
                    "it (goal: at most 0.25 s of work; 150 MB resident).\n",
            work + kSplashMinimumSeconds, kSplashMinimumSeconds * 1000, work);
    }
    reporter.PrintRatio("BM_KyvarnelToStartScreen", "BM_BareQtEmptyWindow", "start-up over the floor");
    benchmark::Shutdown();
    return 0;
}
