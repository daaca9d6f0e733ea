#pragma once
// The end of every benchmark program: run_benchmarks reads the benchmark
// flags, runs the benchmarks they choose with the usual display (and the
// --benchmark_out file), and returns 1 when any of them failed, naming each
// on standard error after the table, else 0. A benchmark fails when it stops
// with state.SkipWithError; one that cannot run on this machine (a peer not
// installed) says so with skip() instead, is shown as skipped and fails
// nothing.
//
//   int main(int argc, char** argv) { return veltrix::bench::run_benchmarks(argc, argv); }
//   if (!installed) return veltrix::bench::skip(state, "tools/mcp-client has no node_modules");

#include <benchmark/benchmark.h>

#include <string>

namespace veltrix::bench {

int run_benchmarks(int argc, char** argv);

// Stops `state`'s benchmark as not run here, saying why.
void skip(benchmark::State& state, const std::string& why);

}  // namespace veltrix::bench
