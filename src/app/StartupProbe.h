#pragma once
// The start-up benchmark's probe: when the benchmark (and nothing else) sets KY_BENCH_FIRST_PAINT,
// the program prints the moment of the start screen's first paint on the monotonic clock and its
// resident memory then, and quits.

void InstallStartupProbe();
