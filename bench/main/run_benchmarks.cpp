/*
 * Runs the registered benchmarks and turns their outcome into an exit code: 1 for an unknown
 * argument or a failed run, otherwise 0. The reporter passes everything on to the usual display
 * and keeps the errors, which are listed again on stderr at the end. A skip travels as an error
 * too, told apart only by its message's prefix.
 */
#include "run_benchmarks.hpp"

#include <iostream>
#include <string_view>
#include <vector>

namespace veltrix::bench {
namespace {

// What skip() puts before its reason, telling a skip from a failure.
constexpr std::string_view kSkipped = "skipped: ";

// The usual display, and the names of the benchmarks that failed.
class FailureCount final : public benchmark::BenchmarkReporter {
 public:
  explicit FailureCount(benchmark::BenchmarkReporter& shown) : shown_(shown) {}

  // A false from the display keeps the benchmarks from running, so its answer is handed back.
  bool ReportContext(const Context& context) override { return shown_.ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred && !std::string_view(run.error_message).starts_with(kSkipped))
        failed_.push_back(run.benchmark_name() + ": " + run.error_message);
    shown_.ReportRuns(runs);
  }
  void Finalize() override { shown_.Finalize(); }

  const std::vector<std::string>& failed() const { return failed_; }

 private:
  benchmark::BenchmarkReporter& shown_;
  std::vector<std::string> failed_;
};

}  // namespace

int run_benchmarks(int argc, char** argv) {
  // Takes the flags it knows out of argv, so what is left after the program's name is
  // unrecognized.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FailureCount reporter(*benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.failed().empty()) return 0;
  std::cerr << argv[0] << ": " << reporter.failed().size() << " benchmark(s) failed:\n";
  for (const std::string& failed : reporter.failed()) std::cerr << "  " << failed << '\n';
  return 1;
}

// With "no device" as `why` the message is "skipped: no device": displayed as an error, but not
// counted as a failure. The call does not leave the benchmark function; its caller must return
// itself.
void skip(benchmark::State& state, const std::string& why) {
  state.SkipWithError((std::string(kSkipped) + why).c_str());
}

}  // namespace veltrix::bench
