#pragma once
// A console reporter for the benches that compare our code with a peer: it keeps each
// benchmark's time per iteration (the median when repeated, as the shared machine's load varies)
// and prints "ours / peer" ratio lines after the table.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Repeated runs report their repetitions first and their aggregates after: the median wins.
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                Times[run.run_name.function_name] = run.GetAdjustedRealTime();
                // A benchmark with arguments is also kept by its name and arguments.
                if (!run.run_name.args.empty())
                    Times[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "ours / peer = ratio (note)" when both ran.
    void PrintRatio(const char* ours, const char* peer, const char* note) const
    {
        const auto a = Times.find(ours);
        const auto b = Times.find(peer);
        if (a == Times.end() || b == Times.end() || b->second <= 0)
            return;
        std::printf("%s / %s = %.3f (%s)\n", ours, peer, a->second / b->second, note);
    }

    std::map<std::string, double> Times;
};

// benchmark::Initialize with the repetitions of all benchmarks run in random interleaved order
// unless the command line says otherwise, so that a change in the shared machine's load falls on
// ours and the peer's alike.
inline void InitializeInterleaved(int argc, char** argv)
{
    static std::vector<char*> args;
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.assign(argv, argv + argc);
    bool given = false;
    for (int i = 1; i < argc; ++i)
        given = given || std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
    if (!given)
        args.insert(args.begin() + 1, interleave);
    int n = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
}

// One fixture of type T for each size, made on its first use and kept for the run, as the
// interleaved repetitions of a benchmark come back to it.
template <class T>
T& FixtureOfSize(int n)
{
    static std::map<int, std::unique_ptr<T>> fixtures;
    auto& f = fixtures[n];
    if (!f)
        f = std::make_unique<T>(n);
    return *f;
}

// Registers run(state, n) as "name/n", in milliseconds: one name a size, as the ratio reporter
// keeps each benchmark's time by its name.
inline benchmark::internal::Benchmark* RegisterSized(const char* name, int n, void (*run)(benchmark::State&, int))
{
    return benchmark::RegisterBenchmark((std::string(name) + "/" + std::to_string(n)).c_str(),
        [run, n](benchmark::State& state) { run(state, n); })
        ->Unit(benchmark::kMillisecond);
}
