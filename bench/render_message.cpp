// Rendering throughput of a typical finding (a per-parameter problem that
// references two shared messages and formats a number), warm: the resource is
// parsed and the thread's number formatter made before timing starts.
#include <benchmark/benchmark.h>

#include "veltrix/text/message.hpp"
#include "veltrix/text/sentence.hpp"

namespace {

using veltrix::text::Locale;
using veltrix::text::Message;
using veltrix::text::Sentence;

void BM_RenderFinding(benchmark::State& state) {
  const Locale en;
  const Message m = Message("problem-refused")
                        .arg("sub_device", 4)
                        .arg("what", "DMX_START_ADDRESS")
                        .arg("reason", "write_protect")
                        .arg("name", "NR_WRITE_PROTECT")
                        .arg("code", 4)
                        .arg("hex", "0x0004")
                        .arg("explained", false);
  benchmark::DoNotOptimize(m.render(en));  // warm: resource parsed, formatter made
  for (auto _ : state) benchmark::DoNotOptimize(m.render(en));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderFinding);

void BM_SentenceWithNumbers(benchmark::State& state) {
  const Locale en;
  const Message m =
      Message("config-address-overflow").arg("address", 500).arg("footprint", 16).arg("last", 515);
  benchmark::DoNotOptimize(Sentence(m, en));
  for (auto _ : state) benchmark::DoNotOptimize(Sentence(m, en));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SentenceWithNumbers);

void BM_FahrenheitSensor(benchmark::State& state) {
  const Locale f = *Locale::parse("en-US-u-mu-fahrenhe");
  const Message m =
      Message("symptom-sensor").arg("name", "LED board").arg("value", 71.5).arg("unit", "°C");
  benchmark::DoNotOptimize(m.render(f));
  for (auto _ : state) benchmark::DoNotOptimize(m.render(f));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FahrenheitSensor);

}  // namespace
