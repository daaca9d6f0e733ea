/*
 * Three scripted steps are registered by add_wire_steps, and each is a coroutine that waits on a
 * StepClock built from its host and then acts on the models it reaches through that clock. A delay
 * or condition that yields false ends the step there, so the later model calls don't run. The wire
 * step opens a log, waits for its view and selects the row chosen by first_notable_or_last. The
 * other two compare a reading with the previous one and change the temperature unit.
 */
#include "veltrix/ui/startup/wire_steps.hpp"

#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/ui/startup/step_waits.hpp"

namespace veltrix::ui {
namespace {

using namespace std::chrono_literals;

QCoro::Task<> wire_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto idle = clock.until([&clock] { return !clock.facts()->busy(); }, 100ms);
  if (!co_await idle) co_return;
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  if (context.value == QLatin1String("behaviour")) {
    clock.library_model()->show_behaviour(std::nullopt);
    // Passes once nothing is busy and the behaviour is either absent or has its report; one still
    // without a report keeps the step waiting.
    auto checked = clock.until(
        [&clock] {
          const auto& behaviour = clock.library_model()->behaviour();
          return !clock.facts()->busy() && !(behaviour && !behaviour->report);
        },
        100ms);
    if (!co_await checked) co_return;
    if (const auto& behaviour = clock.library_model()->behaviour(); behaviour && behaviour->saved)
      clock.wire_log_model()->show_wire_log_file(behaviour->saved->wire.string());
  } else {
    clock.wire_log_model()->show_wire_log();
  }
  // An absent log also ends this wait, which is why the state is tested again before its rows are
  // read.
  auto paged = clock.until(
      [&clock] {
        const auto& log = clock.wire_log_model()->wire_log();
        return !log || log->view;
      },
      100ms);
  if (!co_await paged) co_return;
  if (context.value == QLatin1String("open")) co_return;
  appmodel::WireLogModel& wire_log = *clock.wire_log_model();
  const auto& state = wire_log.wire_log();
  if (!state || !state->view) co_return;
  wire_log.select_wire_log_exchange(first_notable_or_last(state->view->rows));
}

QCoro::Task<> compare_step(StepHost host, StepContext) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  // With nothing selected no snapshot is taken, but the comparison below is still asked for.
  if (clock.facts()->selected_uid()) clock.reading_model()->take_snapshot();
  auto reading = clock.sleep(1s);
  if (!co_await reading) co_return;
  clock.repair_model()->compare_with_previous(std::string());
}

QCoro::Task<> temperature_step(StepHost host, StepContext context) {
  // The unit is read from index 1, so a shorter list ends the step before any wait.
  if (context.units.size() < 2) co_return;
  StepClock clock(host);
  auto delay = clock.sleep(context.seconds.value_or(10s));
  if (!co_await delay) co_return;
  // Text that from_raw doesn't recognise falls back to System. The unit is stored before
  // apply_locale runs.
  clock.actions()->store_temperature_unit(
      client::TemperatureUnit::from_raw(context.units.at(1).toStdString())
          .value_or(client::TemperatureUnit::System));
  auto applied = clock.connect_model()->apply_locale();
  co_await applied;
}

}  // namespace

// Rows 4, 7 (notable) and 9 give 7; with none notable they give 9, and an empty list gives
// nullopt.
std::optional<std::uint64_t> first_notable_or_last(const std::vector<state::wire::WireRow>& rows) {
  for (const auto& row : rows)
    if (row.notable) return row.number;
  if (rows.empty()) return std::nullopt;
  return rows.back().number;
}

void add_wire_steps(ScriptSteps& steps) {
  steps.add("VELTRIX_AUTO_WIRE", step_body<wire_step>());
  steps.add("VELTRIX_AUTO_COMPARE", step_body<compare_step>());
  steps.add("VELTRIX_AUTO_TEMPERATURE", step_body<temperature_step>());
}

}  // namespace veltrix::ui
