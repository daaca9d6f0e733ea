// The load test: the monitored unit driven at planned levels for a while as
// its monitor watches it. The run belongs to the unit's monitor record: the
// run in progress is its load (which keeps the computer awake), ended runs
// its loads; the monitor's polls follow the run and file it when the engine
// ends it.

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <utility>

#include "answer_while.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/client/line/monitor_line.hpp"

namespace veltrix::appmodel {

namespace {

constexpr std::chrono::milliseconds kMonitorInterval{2000};

// The engine holds a level as a byte and a hold in unsigned seconds: what a
// caller asks is brought into 0–255 and 1–600 s first, so a level of 300 is
// full, never 44, and a hold of -5 s or a day is one second or ten minutes.
constexpr std::int64_t kShortestHold = 1;
constexpr std::int64_t kLongestHold = 600;

std::int64_t level_of(std::int64_t level) {
  return std::clamp<std::int64_t>(level, 0, 255);
}

std::int64_t hold_of(std::int64_t seconds) {
  return std::clamp(seconds, kShortestHold, kLongestHold);
}

client::LevelPairs levels_of(const client::LevelPairs& slots) {
  client::LevelPairs out;
  for (const auto& [channel, level] : slots) out.emplace_back(channel, level_of(level));
  return out;
}

}  // namespace

void MonitorModel::load_test() {
  const std::optional<std::string> uid = facts_.selected_uid();
  if (!uid) return;
  actions_.set_mode(DetailMode::Monitor);
  const std::shared_ptr<MonitorState>& record = monitor();
  load_test_start_.reset();
  if (!record || record->uid() != *uid || !record->running()) {
    const std::uint64_t before = monitor_starts_;
    start_monitor(record ? record->interval() : kMonitorInterval);
    if (monitor_starts_ != before) load_test_start_ = monitor_starts_;
  }
  set_show_load_test(true);
}

void MonitorModel::close_load_test() {
  set_show_load_test(false);
  const std::optional<std::uint64_t> started = std::exchange(load_test_start_, std::nullopt);
  if (!started || *started != monitor_starts_) return;  // none started, or another start came since
  const std::shared_ptr<MonitorState>& record = monitor();
  if (record && record == standing_.lock() && standing_start_ == *started) {
    if (!record->ended()) stop_monitor();
    // Its summary would open over the pane: the session the technician
    // never started is let go whole.
    set_monitor(nullptr);
  } else {
    unwanted_start_ = started;  // ended by its start as soon as the engine answers
  }
}

QCoro::Task<std::optional<tasks::load::LoadPlanned>> MonitorModel::load_plan(
    std::int64_t level, std::int64_t seconds, client::LevelPairs slots) {
  LineOf<client::MonitorLine> line = monitor_client() ? monitor_client() : actions_.client();
  if (!line) co_return std::nullopt;
  // None once the line is let go: a plan of a line gone plans nothing.
  ModelGuard held = actions_.guard();
  auto planned =
      answer_while(held, line->monitor_load_plan(level_of(level), hold_of(seconds), levels_of(slots)));
  co_return co_await planned;
}

void MonitorModel::start_load(std::int64_t level, std::int64_t seconds,
                              const client::LevelPairs& slots) {
  LineOf<client::MonitorLine> line = monitor_client() ? monitor_client() : actions_.client();
  if (!line) return;
  std::shared_ptr<MonitorState> record = monitor();
  if (!record || !record->running()) return;
  load_test_start_.reset();  // the run keeps the monitor it runs on
  set_load_result(std::nullopt);
  actions_.run([this, line, record, level = level_of(level), seconds = hold_of(seconds),
                slots = levels_of(slots)]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    auto started = answer_while(held, line->monitor_load_start(level, seconds, slots));
    std::optional<tasks::load::LoadHold> hold = co_await started;
    // A monitor stopped meanwhile ended the run with it in the engine, and
    // a line let go ended it with its monitor: the ended record must not
    // take a load nothing will clear.
    if (hold && !record->ended()) record->set_load(*hold);
  });
}

void MonitorModel::stop_load() {
  LineOf<client::MonitorLine> line = monitor_client() ? monitor_client() : actions_.client();
  if (!line) return;
  std::shared_ptr<MonitorState> record = monitor();
  if (!record || !record->load()) return;
  line->cancel_poll();
  actions_.run([this, line, record]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    // Ends with the line: a line let go ended the run with its monitor.
    auto stopping = answer_while(held, line->monitor_load_stop());
    std::optional<std::optional<tasks::load::LoadReport>> stopped = co_await stopping;
    if (stopped && *stopped) {
      auto loads = record->loads();
      loads.push_back(**stopped);
      record->set_loads(loads);
      set_load_result(*stopped);
    }
    record->set_load(std::nullopt);
  });
}

bool MonitorModel::under_load() const {
  const std::shared_ptr<MonitorState>& record = monitor();
  return record && record->load().has_value();
}

}  // namespace veltrix::appmodel
