// The template step acts a second after it starts, once the line is listed
// (at most about ten seconds, so the sheet offers every unit that fits); the
// standards step waits the same for the line before it files a standard
// from the selected unit, then for the standards to load; the
// library step waits, at most about ten seconds, for the connection dialog
// to go and the model to be idle before it opens the sheet.

#include "veltrix/ui/startup/library_steps.hpp"

#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/ui/startup/step_waits.hpp"

namespace veltrix::ui {
namespace {

using namespace std::chrono_literals;

bool template_running(const appmodel::RepairModel& repair) {
  return repair.template_sheet() && repair.template_sheet()->running;
}

// Opens Match Other Units to This… on the selected unit; nothing without one.
void match_selected(const StepClock& clock) {
  if (const auto uid = clock.facts()->selected_uid()) clock.repair_model()->match_others(*uid);
}

// The line listed: no action running and no search. At most 100 looks, then
// the step goes on all the same.
QCoro::Task<bool> line_listed(StepClock* clock) {
  auto listed = clock->until(
      [clock] { return !clock->facts()->busy() && !clock->reading_model()->discovering(); }, 100ms, 100);
  co_await listed;
  co_return clock->model() != nullptr;
}

QCoro::Task<> template_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  // The line's units known first, so the sheet offers each that fits.
  auto listed = line_listed(&clock);
  if (!co_await listed) co_return;
  match_selected(clock);
  auto read = clock.until([&clock] { return !template_running(*clock.repair_model()); }, 100ms);
  if (!co_await read) co_return;
  auto paused = clock.sleep(300ms);
  if (!co_await paused) co_return;
  appmodel::RepairModel& repair = *clock.repair_model();
  if (context.value == QLatin1String("open")) co_return;
  if (context.value == QLatin1String("file"))
    repair.file_template_as_standard();
  else
    repair.run_template(context.value == QLatin1String("preview"));
}

QCoro::Task<> standards_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  if (context.value == QLatin1String("file")) {
    // A unit not listed yet has no sheet to open.
    auto listed = line_listed(&clock);
    if (!co_await listed) co_return;
    match_selected(clock);
    auto read = clock.until([&clock] { return !template_running(*clock.repair_model()); }, 100ms);
    if (!co_await read) co_return;
    clock.repair_model()->file_template_as_standard();
    auto filed = clock.until([&clock] { return !template_running(*clock.repair_model()); }, 100ms);
    if (!co_await filed) co_return;
    clock.repair_model()->close_template_sheet();
  }
  clock.repair_model()->show_standards();
  auto loaded = clock.until([&clock] { return !clock.facts()->busy(); }, 100ms);
  if (!co_await loaded) co_return;
  appmodel::RepairModel& repair = *clock.repair_model();
  if (context.value != QLatin1String("forget")) co_return;
  if (const auto& sheet = repair.standards(); sheet && !sheet->filed.empty())
    repair.ask_delete_standard(sheet->filed.front());
}

QCoro::Task<> pids_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  // At most 100 looks; after them the step goes on all the same.
  auto started = clock.until(
      [&clock] { return !clock.connect_model()->show_connect() && !clock.facts()->busy(); }, 100ms, 100);
  co_await started;
  if (!clock.model()) co_return;
  clock.library_model()->show_pid_library();
  auto listed = clock.until([&clock] { return !clock.facts()->busy(); }, 100ms);
  if (!co_await listed) co_return;
  if (context.value != QLatin1String("expand")) co_return;
  appmodel::LibraryModel& library = *clock.library_model();
  const auto& sheet = library.pid_library_sheet();
  if (!sheet || !sheet->inventory) co_return;
  if (auto path = fullest_table(*sheet->inventory)) library.expand_pid_table(*path);
}

}  // namespace

std::optional<std::string> fullest_table(const knowledge::library::Inventory& inventory) {
  const knowledge::library::LoadedTable* fullest = nullptr;
  for (const auto& table : inventory.tables)
    if (!fullest || table.pids.size() > fullest->pids.size()) fullest = &table;
  if (!fullest) return std::nullopt;
  return fullest->path;
}

void add_library_steps(ScriptSteps& steps) {
  steps.add("VELTRIX_AUTO_TEMPLATE", step_body<template_step>());
  steps.add("VELTRIX_AUTO_STANDARDS", step_body<standards_step>());
  steps.add("VELTRIX_AUTO_PIDS", step_body<pids_step>());
}

}  // namespace veltrix::ui
