// Help search: the first search of a process, which splits every compiled
// section into words and loads the synonym groups, and a typical three-word
// search once those tables are warm.
#include <benchmark/benchmark.h>

#include "veltrix/help/help.hpp"

namespace {

using veltrix::help::Help;

// Registered first so that it runs before anything has built the tables.
void BM_HelpFirstSearch(benchmark::State& state) {
  const Help help("en");
  for (auto _ : state) benchmark::DoNotOptimize(help.search("fixture overheats fan"));
}
BENCHMARK(BM_HelpFirstSearch)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_HelpSearchThreeWords(benchmark::State& state) {
  const Help help("en");
  benchmark::DoNotOptimize(help.search("warm up"));
  for (auto _ : state) benchmark::DoNotOptimize(help.search("fixture overheats fan"));
}
BENCHMARK(BM_HelpSearchThreeWords)->Unit(benchmark::kMicrosecond);

}  // namespace
