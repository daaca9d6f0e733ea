// Session: the technician's step-by-step mode sweep (start, enter one mode at
// a time, finish), and what every sweep on the session shares: the refusals,
// filing the record and ending a sweep.

#include <utility>

#include "veltrix/core/utf8.hpp"
#include "veltrix/tasks/sweep/sweep_until.hpp"
#include "veltrix/session/app_line.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace sweep = tasks::sweep;

void Session::refuse_sweep() {
  if (core_->is_released()) throw Error::failed(kClosing);
  {
    std::lock_guard slot(core_->monitor_lock);
    if (core_->monitor) throw Error::failed(driving_while_watching(core_->monitor->uids()));
  }
  if (sweep_walk_open()) throw Error::failed(kWalkOpen);
  std::lock_guard slot(core_->mode_sweep_lock);
  if (core_->mode_sweep) throw Error::failed(kAlreadySweeping);
}

sweep::SweepRecord Session::file_sweep(sweep::SweepRecord record) {
  const auto store = core_->settings->captures.get();
  if (!*store) return record;
  const auto locale = core_->settings->locale.get();
  if (auto filed = sweep::file_sweep(**store, record, *locale)) {
    std::lock_guard last(core_->last_saved_lock);
    core_->last_saved = core::utf8::to_valid(filed->native());
  }
  return record;
}

sweep::SweepRecord Session::finish_mode_sweep(sweep::ModeSweep sweep) {
  close_sweep_walk(sweep);
  const auto locale = core_->settings->locale.get();
  sweep::SweepRecord record = [&] {
    auto held = core_->hold_controller();
    return std::move(sweep).finish(*held, *locale);
  }();
  return file_sweep(std::move(record));
}

ModeSweepStart Session::mode_sweep_start(sweep::SweepRequest request) {
  // 2. The units chosen on this bench.
  {
    std::lock_guard chosen(core_->chosen_lock);
    request.chosen = core_->chosen;
  }
  // 3., 4.
  refuse_sweep();
  const auto locale = core_->settings->locale.get();
  // 5. A check that drives DMX needs a line that can.
  if (request.check != sweep::SweepCheck::Snapshot) {
    auto held = core_->hold_controller();
    if (!held->transport().can_send_dmx()) throw Error::failed(std::string(sweep::SweepError::kCannotDrive));
  }
  // 6. The unit read and the sweep planned: only GETs.
  const auto models = core_->models();
  auto started = [&] {
    auto held = core_->hold_controller();
    return sweep::ModeSweep::start(*held, request, models, *locale);
  }();
  if (!started) throw Error::failed(started.error().message());
  // 7. The way back, kept while the sweep lasts.
  std::optional<state::running::TaskGuard> entry;
  if (core_->marking)
    if (auto guard = core_->marking->begin_sweep(started->uid(), started->state())) entry.emplace(std::move(*guard));
  sweep::ModeSweep swept = std::move(*started).with_task(std::move(entry));
  // 8.
  ModeSweepStart answer{{swept.original_personality(), swept.original_address()}, swept.picked()};
  // 9. A sweep that slipped in since the refusal keeps the slot: this one has
  // sent nothing yet, so it is refused rather than the other dropped unrestored.
  std::lock_guard slot(core_->mode_sweep_lock);
  if (core_->mode_sweep) throw Error::failed(kAlreadySweeping);
  core_->mode_sweep.emplace(std::move(swept));
  return answer;
}

std::optional<ModeSweepStep> Session::mode_sweep_enter() {
  std::unique_lock slot(core_->mode_sweep_lock);
  if (!core_->mode_sweep) throw Error::failed(kNoModeSweep);
  if (core_->is_released()) throw Error::failed(kClosing);
  sweep::ModeSweep& swept = *core_->mode_sweep;
  // 3. The previous mode's walk goes into its column.
  close_sweep_walk(swept);
  // 4.
  const auto tables = core_->settings->manufacturer_pids.get();
  const auto locale = core_->settings->locale.get();
  const auto models = core_->models();
  // 5. Should anything unwind through the call, the unit is put back.
  auto entered = [&] {
    auto held = core_->hold_controller();
    sweep::PutsBack puts_back(*held, swept.uid(), swept.original_address(), swept.original_personality());
    puts_back.arm();
    auto column = swept.enter(*held, *tables, models, *locale);
    puts_back.disarm();
    return column;
  }();
  // 7. The line failed: the sweep ends here, put back and filed.
  if (!entered) {
    sweep::ModeSweep ended = std::move(*core_->mode_sweep);
    core_->mode_sweep.reset();
    slot.unlock();
    (void)finish_mode_sweep(std::move(ended));
    throw to_error(entered.error());
  }
  // 6.
  if (*entered == nullptr) return std::nullopt;
  // 8., 9.
  ModeSweepStep step{**entered, std::nullopt};
  if (swept.check() == sweep::SweepCheck::Walk) step.plan = open_sweep_walk(swept, *locale);
  return step;
}

std::optional<sweep::SweepRecord> Session::mode_sweep_finish() {
  std::optional<sweep::ModeSweep> taken;
  {
    std::lock_guard slot(core_->mode_sweep_lock);
    if (!core_->mode_sweep) return std::nullopt;
    taken.emplace(std::move(*core_->mode_sweep));
    core_->mode_sweep.reset();
  }
  return finish_mode_sweep(std::move(*taken));
}

}  // namespace veltrix::session
