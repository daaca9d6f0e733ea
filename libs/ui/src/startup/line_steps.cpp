// Each step looks before its first sleep where it has no settle delay, so a
// state that already holds is acted on at once.

#include "veltrix/ui/startup/line_steps.hpp"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/mainwindow/rig_filter_bar.hpp"
#include "veltrix/ui/mainwindow/sidebar_view.hpp"
#include "veltrix/ui/startup/step_waits.hpp"

namespace veltrix::ui {
namespace {

using namespace std::chrono_literals;

// Waits for a universe to be listed, then applies the selection and the filter. The range is
// tested before the cast because 65536 would wrap to 0 and -1 to 65535, both numbers a rig can
// hold.
QCoro::Task<> rig_selection(StepHost host, StepContext context) {
  StepClock clock(host);
  auto listed = clock.until([&clock] { return !clock.facts()->universes().empty(); }, 100ms);
  if (!co_await listed) co_return;
  // A universe past what a rig numbers selects nothing, rather than another row.
  if (context.universe && *context.universe >= 0 && *context.universe <= 0xFFFF)
    clock.actions()->select_universe(static_cast<std::uint16_t>(*context.universe));
  // Selecting a universe needs only the model; the filter bar needs the window.
  if (!host.window) co_return;
  RigFilterBar* bar = host.window->sidebar()->rig_filter_bar();
  if (context.rig_filter == QLatin1String("problems"))
    bar->problems_only()->setChecked(true);
  else if (!context.rig_filter.isEmpty())
    bar->field()->setText(context.rig_filter);
}

// With fewer than two units listed, select_line is not reached.
QCoro::Task<> line_overview(StepHost host, StepContext) {
  StepClock clock(host);
  auto ready = clock.until(
      [&clock] { return clock.facts()->fixtures().size() >= 2 && !clock.facts()->busy(); }, 100ms);
  if (!co_await ready) co_return;
  clock.actions()->select_line();
}

// Waits a fixed half second and does not look whether the unit is listed.
QCoro::Task<> select_unit(StepHost host, StepContext context) {
  StepClock clock(host);
  auto slept = clock.sleep(500ms);
  if (!co_await slept) co_return;
  clock.actions()->select(context.value.toStdString());
}

// The delay runs before the look for a drive, so it counts from the start of the step and not from
// the start of the drive.
QCoro::Task<> stop_agent(StepHost host, StepContext context) {
  StepClock clock(host);
  auto slept = clock.sleep(context.seconds.value_or(0ms));
  if (!co_await slept) co_return;
  auto driving = clock.until([&clock] { return clock.agent_model()->agent_driving(); }, 200ms);
  if (!co_await driving) co_return;
  clock.agent_model()->stop_agent_drive();
}

// Named units are set as not chosen, while "all" does the opposite and chooses every listed unit.
QCoro::Task<> leave_alone(StepHost host, StepContext context) {
  StepClock clock(host);
  auto listed = clock.until([&clock] { return !clock.facts()->fixtures().empty(); }, 100ms);
  if (!co_await listed) co_return;
  auto slept = clock.sleep(context.seconds.value_or(0ms));
  if (!co_await slept) co_return;
  // The units are gathered after the delay, so "all" takes in those listed while it ran.
  appmodel::ReadingModel& reading = *clock.reading_model();
  std::vector<std::string> uids;
  if (context.argument == QLatin1String("all")) {
    for (const auto& fixture : clock.facts()->fixtures()) uids.push_back(fixture.uid);
    reading.set_chosen(uids, true);
    co_return;
  }
  // Empty pieces are dropped: "A,,B" names two units.
  for (const QString& uid : context.argument.split(QLatin1Char(','), Qt::SkipEmptyParts))
    uids.push_back(uid.toStdString());
  reading.set_chosen(uids, false);
}

// The pass is announced before the first wait, since discovery could otherwise read the selected
// unit during the second that follows. No wait has succeeded yet at that point, so the reading
// model is tested for null there.
QCoro::Task<> scan_all(StepHost host, StepContext context) {
  StepClock clock(host);
  // The pass reads every unit, the selected one too, so discovery does not
  // read it first. A pass that is stopped at once would leave it unread:
  // then discovery reads it as usual.
  if (appmodel::ReadingModel* reading = clock.reading_model(); reading && context.value != QLatin1String("stop"))
    reading->expect_pass();
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  auto idle = clock.until([&clock] { return !clock.facts()->busy(); }, 100ms);
  if (!co_await idle) co_return;
  clock.reading_model()->scan_all();
  // With "stop" the pass gets 300 ms before it is stopped.
  if (context.value != QLatin1String("stop")) co_return;
  auto slept = clock.sleep(300ms);
  if (!co_await slept) co_return;
  clock.reading_model()->stop_scan();
}

QCoro::Task<> read_stop(StepHost host, StepContext) {
  StepClock clock(host);
  // Up to 200 looks, a pause after each that finds nothing read.
  for (int look = 0; look < 200; ++look) {
    // Tested at each look, because the readings are reached through the model.
    if (!clock.model()) co_return;
    if (!clock.readings()->reading().empty()) break;
    auto paused = clock.sleep(50ms);
    if (!co_await paused) co_return;
  }
  // Reached on the first read seen or after 200 looks, about ten seconds; in both cases the step
  // goes on.
  auto slept = clock.sleep(500ms);
  if (!co_await slept) co_return;
  // Decided only now, after the half second: a pass is stopped as a whole, single reads are
  // cancelled.
  if (clock.readings()->scanning())
    clock.reading_model()->stop_scan();
  else
    clock.reading_model()->cancel_reads();
}

// Asks for the stop once the delay is over, without looking whether a discovery runs.
QCoro::Task<> discovery_stop(StepHost host, StepContext context) {
  StepClock clock(host);
  auto slept = clock.sleep(context.seconds.value_or(0ms));
  if (!co_await slept) co_return;
  clock.reading_model()->stop_discovery();
}

}  // namespace

// The variables do not mirror the function names: VELTRIX_AUTO_SIM runs rig_selection, and
// VELTRIX_AUTO_UNIVERSE runs line_overview, which selects the line and no single universe.
void add_line_steps(ScriptSteps& steps) {
  steps.add("VELTRIX_AUTO_SIM", step_body<rig_selection>());
  steps.add("VELTRIX_AUTO_UNIVERSE", step_body<line_overview>());
  steps.add("VELTRIX_AUTO_UID", step_body<select_unit>());
  steps.add("VELTRIX_AUTO_AGENT_STOP", step_body<stop_agent>());
  steps.add("VELTRIX_AUTO_LEAVE", step_body<leave_alone>());
  steps.add("VELTRIX_AUTO_SCAN_ALL", step_body<scan_all>());
  steps.add("VELTRIX_AUTO_READ_STOP", step_body<read_stop>());
  steps.add("VELTRIX_AUTO_DISCOVERY_STOP", step_body<discovery_stop>());
}

}  // namespace veltrix::ui
