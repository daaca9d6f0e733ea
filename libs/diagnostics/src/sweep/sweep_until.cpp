// The unattended mode sweep: every mode in one call, the load of each mode
// run here, and the unit put back however the call ends.

#include "veltrix/diagnostics/sweep/sweep_until.hpp"

#include <array>

#include "veltrix/diagnostics/load/load_run.hpp"
#include "veltrix/diagnostics/sweep/mode_sweep.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::diagnostics::sweep {

// Acts only while armed. Each SET has its own try block, so a failure to restore the personality
// still leaves the address to be tried, and no exception leaves this noexcept destructor, which
// would end the program.
PutsBack::~PutsBack() noexcept {
  if (!armed_) return;
  try {
    const std::array<std::uint8_t, 1> personality{personality_};
    (void)controller_.request_matching(rdm::CommandClass::SetCommand, uid_, 0,
                                       rdm::pid::kDmxPersonality, personality, false);
  } catch (...) {
  }
  try {
    // The address goes out high byte first, as RDM orders 16-bit values: 300 (0x012C) becomes
    // 0x01, 0x2C.
    const std::array<std::uint8_t, 2> address{static_cast<std::uint8_t>(address_ >> 8),
                                              static_cast<std::uint8_t>(address_ & 0xFF)};
    (void)controller_.request_matching(rdm::CommandClass::SetCommand, uid_, 0,
                                       rdm::pid::kDmxStartAddress, address, false);
  } catch (...) {
  }
}

Result<SweepRecord, SweepError> sweep_until(rdm::Controller& controller,
                                            const std::optional<captures::Captures>& captures,
                                            const manufacturer_pids::ManufacturerPids& pids,
                                            const quirks::ProfileLibrary& models,
                                            const text::Locale& locale, const SweepRequest& request,
                                            const running::Marking* marking, const StopTest& stop,
                                            const StopTest& poll_stop) {
  // Both refusals come before ModeSweep::start, so a request that cannot run unattended or cannot
  // drive DMX ends before a sweep exists.
  if (request.check == SweepCheck::Walk) return SweepError::walk_needs_person();
  if (request.check == SweepCheck::Load && !controller.transport().can_send_dmx())
    return SweepError::cannot_drive();

  auto started = ModeSweep::start(controller, request, models, locale);
  if (!started) return std::move(started).error();
  // Stays empty when there is no marking or begin_sweep yields no guard; the sweep runs either
  // way.
  std::optional<running::TaskGuard> entry;
  if (marking)
    if (auto guard = marking->begin_sweep(started->uid(), started->state()))
      entry.emplace(std::move(*guard));
  ModeSweep sweep = std::move(*started).with_task(std::move(entry));

  // The original address and personality are taken before the loop enters any mode.
  PutsBack puts_back(controller, sweep.uid(), sweep.original_address(),
                     sweep.original_personality());
  // Either test may be unset, so each is checked before it is called.
  const auto stop_now = [&] { return (stop && stop()) || (poll_stop && poll_stop()); };
  while (!sweep.picked().empty()) {
    if (stop_now()) {
      sweep.stop();
      break;
    }
    // Armed before enter, so an exception in enter or in the load below still restores the unit.
    puts_back.arm();
    auto entered = sweep.enter(controller, pids, models, locale);
    if (!entered) {
      sweep.stop();
      break;
    }
    // Success with a null column also ends the loop, and the record is still finished.
    if (*entered == nullptr) break;
    if (request.check != SweepCheck::Load || (*entered)->outcome != ColumnOutcome::Checked)
      continue;
    const std::uint8_t number = (*entered)->personality;
    // The sweep's own neighbours, read once at its start.
    load::LoadRequest load_request = request.load_request();
    load_request.neighbours = sweep.neighbours();
    auto ran = load::held_load(controller, captures, pids, models, locale, load_request, marking,
                               stop, poll_stop);
    if (!ran) {
      // A failed load is noted against this personality and the sweep goes on to the next.
      sweep.record_check_failed(load_failed(sweep.uid(), number, ran.error(), locale));
      continue;
    }
    const bool stopped = ran->poll_stopped;
    // The report is recorded even when a stop cut the load short; only then does the sweep end.
    sweep.record_load(std::move(ran->report));
    if (stopped) {
      sweep.stop();
      break;
    }
  }

  // puts_back stays armed until finish returns, so the destructor still covers an exception thrown
  // there.
  SweepRecord record = std::move(sweep).finish(controller, locale);
  puts_back.disarm();
  if (captures) {
    // A failed save does not lose the result: the record is returned with the problem added.
    if (auto filed = captures->save_sweep(record); !filed) {
      record.problems.push_back(text::Sentence(text::Message("sweep-not-saved")
                                                   .arg("uid", record.uid.to_string())
                                                   .arg("error", filed.error().message()),
                                               locale));
    }
  }
  return record;
}

}  // namespace veltrix::diagnostics::sweep
