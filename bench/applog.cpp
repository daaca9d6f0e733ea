// The application log's cost per line: formatted, cleaned of secrets and
// appended to the open file (lines per second).

#include <benchmark/benchmark.h>

#include "veltrix/state/applog/file_log.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

using veltrix::state::applog::FileLog;

void log_lines(benchmark::State& state, std::string_view message) {
  veltrix::testing::TempDir dir;
  FileLog log(dir.path(), "bench");
  std::uint64_t at = 1'767'323'045'006;
  for (auto _ : state) {
    log.append(FileLog::format(at++, veltrix::core::log::Level::Info, "veltrix::session", message),
               true);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_LogPlainLine(benchmark::State& state) {
  log_lines(state, "line 1 opened on ENTTEC USB Pro (serial EN123456), 12 units found");
}
BENCHMARK(BM_LogPlainLine);

void BM_LogSecretLadenLine(benchmark::State& state) {
  log_lines(state,
            "GET https://user:hunter2@share.example.org/api?token=abc123&page=2 "
            "Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.payload.sig password=\"a\\\"b\" "
            "from /root/Library");
}
BENCHMARK(BM_LogSecretLadenLine);

}  // namespace
