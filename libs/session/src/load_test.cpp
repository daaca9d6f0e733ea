// Session: the load test of the one monitored unit: its plan, its start with
// the running-task entry and the timer that ends it, its running state and
// its stop, which hands each finished report over once.
#include <mutex>

#include "veltrix/tasks/output/output_guard.hpp"
#include "veltrix/session/app_line.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/line_polling.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace load = tasks::load;
namespace monitor = tasks::monitor;

namespace {

// The one monitored unit, else the refusal.
monitor::MonitorSession& only_unit(std::optional<monitor::LineSession>& line) {
  if (!line || line->sessions.size() != 1) throw Error::failed(std::string(kOneFixture));
  return line->sessions.front();
}

}  // namespace

load::LoadPlanned Session::monitor_load_plan(const load::LoadRequest& request) {
  std::unique_lock slot(core_->monitor_lock);
  auto& unit = only_unit(core_->monitor);
  const auto locale = core_->settings->locale.get();
  const auto models = core_->models();
  return value_or_throw(unit.plan_load(models, request, *locale));
}

load::LoadHold Session::monitor_load_start(load::LoadRequest request) {
  {
    std::lock_guard chosen(core_->chosen_lock);
    request.chosen = core_->chosen;
  }
  // Tested before the slot is held for the start, whatever it holds.
  if (monitor_agent_active()) throw Error::failed(std::string(kAssistantWatching));
  std::unique_lock slot(core_->monitor_lock);
  auto& unit = only_unit(core_->monitor);
  if (core_->is_released()) throw Error::failed(kClosing);
  const auto locale = core_->settings->locale.get();
  const auto models = core_->models();
  auto held = core_->hold_controller();
  // The run's entry is written before its output goes up; a start that fails
  // or throws takes down what it put up, with the entry. A marker that
  // cannot be written leaves the run unmarked.
  std::optional<state::running::TaskGuard> entry;
  if (core_->marking) {
    if (auto begun =
            core_->marking->begin(state::running::TaskKind::Load, unit.uid, std::nullopt))
      entry.emplace(std::move(*begun));
  }
  tasks::output::OutputGuard ours(*held, std::move(entry));
  auto started = unit.start_load(*held, models, request, *locale);
  if (!started) {
    ours.end();
    throw to_error(started.error());
  }
  load::LoadHold hold = started->get();
  {
    std::lock_guard task(core_->monitor_task_lock);
    core_->monitor_task.reset();  // a guard left from an earlier run goes first
    if (auto kept = std::move(ours).keep_output()) core_->monitor_task.emplace(std::move(*kept));
  }
  end_load_when_due(hold.started_ms, hold.ends_ms);
  return hold;
}

std::optional<load::LoadHold> Session::monitor_load() {
  std::lock_guard slot(core_->monitor_lock);
  if (!core_->monitor) return std::nullopt;
  for (const auto& unit : core_->monitor->sessions)
    if (unit.load) return unit.load;
  return std::nullopt;
}

std::optional<load::LoadReport> Session::monitor_load_stop() {
  std::unique_lock slot(core_->monitor_lock);
  // A poll cut short to make way for this stop does not stay cut.
  core_->poll_cancel->exchange(false);
  if (!core_->monitor) return std::nullopt;
  auto& line = *core_->monitor;
  const auto locale = core_->settings->locale.get();
  {
    std::lock_guard writers(core_->writers_lock);
    end_loads(line, *core_, core_->writers.journals, *locale);
  }
  unmark_ended_load(line, core_->monitor_task_lock, core_->monitor_task);
  if (line.sessions.size() != 1) return std::nullopt;
  const auto& runs = line.sessions.front().loads;
  std::lock_guard seen(load_runs_seen_lock_);
  const bool fresh = runs.size() > load_runs_seen_;
  load_runs_seen_ = runs.size();
  if (!fresh) return std::nullopt;
  return runs.back();
}

}  // namespace veltrix::session
