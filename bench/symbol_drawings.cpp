// The symbols' drawings as the program keeps them (symbol_pixmap): each one
// is drawn once and kept for the program's life, so what a kept drawing
// holds besides its pixels is held for good, once per name, colour and size
// (a connected main window keeps some 70). Each iteration draws 64 drawings
// never asked for before (sizes 24 to 87) and reports "held_over_pixels",
// the heap the kept drawings hold over their pixels' bytes (goal: at most
// 1.25; a drawing that kept its painter's engine held about twice its
// pixels more), and "held_kib", the heap held for the 64.

#include <benchmark/benchmark.h>

#include <QtGui/QColor>
#include <QtGui/QPixmap>

#include <algorithm>
#include <vector>

#include "peak_memory.hpp"
#include "views_bench_main.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"

namespace {

constexpr int kDrawings = 64;
constexpr int kFirstSide = 24;

void SymbolDrawingsKept(benchmark::State& state) {
  double held = 0;
  double pixels = 0;
  int round = 0;
  for (auto _ : state) {
    // A colour of this round's own: none of its drawings was asked for before.
    const QColor colour = QColor::fromRgb(0x20, 0x40, round++ % 256);
    const double before = veltrix::bench::heap_mib();
    std::vector<QPixmap> asked;
    for (int i = 0; i < kDrawings; ++i) {
      const int side = kFirstSide + i;
      asked.push_back(veltrix::ui::symbol_pixmap(QStringLiteral("cable.connector"), colour, side));
      pixels += 4.0 * side * side;
    }
    // Only the cache holds them now.
    asked.clear();
    held += (veltrix::bench::heap_mib() - before) * 1024 * 1024;
  }
  state.counters["held_over_pixels"] = pixels > 0 ? held / pixels : 0;
  state.counters["held_kib"] = held / 1024 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
// Few rounds: each keeps its drawings, and the cache lets all of them go
// at a few hundred kinds.
BENCHMARK(SymbolDrawingsKept)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

int main(int argc, char** argv) { return run_view_benchmarks(argc, argv); }
