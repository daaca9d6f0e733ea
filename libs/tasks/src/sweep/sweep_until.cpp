// The unattended mode sweep: every mode in one call, the load of each mode
// run here, and the unit put back however the call ends.

#include "veltrix/tasks/sweep/sweep_until.hpp"

#include <array>
#include <chrono>

#include "veltrix/tasks/load_test/load_run.hpp"
#include "veltrix/tasks/sweep/mode_sweep.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::tasks::sweep {

PutsBack::~PutsBack() noexcept {
  if (!armed_) return;
  try {
    const std::array<std::uint8_t, 1> personality{personality_};
    (void)controller_.request_matching(rdm::CommandClass::SetCommand, uid_, 0,
                                       rdm::pid::kDmxPersonality, personality, false);
  } catch (...) {
  }
  try {
    const std::array<std::uint8_t, 2> address{static_cast<std::uint8_t>(address_ >> 8),
                                              static_cast<std::uint8_t>(address_ & 0xFF)};
    (void)controller_.request_matching(rdm::CommandClass::SetCommand, uid_, 0,
                                       rdm::pid::kDmxStartAddress, address, false);
  } catch (...) {
  }
}

Result<SweepRecord, SweepError> sweep_until(rdm::Controller& controller,
                                            const std::optional<stores::captures::Captures>& captures,
                                            const findings::manufacturer_pids::ManufacturerPids& pids,
                                            const knowledge::quirks::ProfileLibrary& models,
                                            const text::Locale& locale, const SweepRequest& request,
                                            const state::running::Marking* marking, const StopTest& stop,
                                            const StopTest& poll_stop, SweepFollow* follow,
                                            const rdm::CancelFlags& read_stops) {
  if (request.check == SweepCheck::Walk) return SweepError::walk_needs_person();
  if (request.check == SweepCheck::Load && !controller.transport().can_send_dmx())
    return SweepError::cannot_drive();

  auto started = ModeSweep::start(controller, request, models, locale);
  if (!started) return std::move(started).error();
  std::optional<state::running::TaskGuard> entry;
  if (marking)
    if (auto guard = marking->begin_sweep(started->uid(), started->state()))
      entry.emplace(std::move(*guard));
  ModeSweep sweep = std::move(*started).with_task(std::move(entry));

  PutsBack puts_back(controller, sweep.uid(), sweep.original_address(),
                     sweep.original_personality());
  const auto stop_now = [&] { return (stop && stop()) || (poll_stop && poll_stop()); };
  const bool followed = follow && follow->progress;
  const std::uint64_t of = sweep.picked().size();
  std::optional<text::Sentence> line_problem;
  for (std::uint64_t index = 0; !sweep.picked().empty(); ++index) {
    if (stop_now() || (followed && follow->progress({sweep.picked().front(), index, of, {}, {}}))) {
      sweep.stop();
      break;
    }
    puts_back.arm();
    auto entered = sweep.enter(controller, pids, models, locale, read_stops);
    if (!entered) {
      // The failed mode's column says what the line did.
      line_problem = sweep.columns().back().sentence;
      if (follow) follow->line_error = std::move(entered).error();
      sweep.stop();
      break;
    }
    if (*entered == nullptr) break;
    if (request.check != SweepCheck::Load || (*entered)->outcome != ColumnOutcome::Checked)
      continue;
    // Stopped while the report was read: no load is begun only to end at once.
    if (stop_now()) {
      sweep.stop();
      break;
    }
    const std::uint8_t number = (*entered)->personality;
    // The sweep's own neighbours, read once at its start.
    load::LoadRequest load_request = request.load_request();
    load_request.neighbours = sweep.neighbours();
    // The hold asks first when it begins, then after each poll.
    std::optional<rdm::Instant> hold_start;
    const double total = std::chrono::duration<double>(load_request.duration()).count();
    const StopTest load_poll_stop = [&] {
      bool asked = poll_stop && poll_stop();
      if (followed) {
        const rdm::Instant now = controller.clock().now();
        if (!hold_start) hold_start = now;
        const double elapsed = std::chrono::duration<double>(now - *hold_start).count();
        asked = follow->progress({number, index, of, elapsed, total}) || asked;
      }
      return asked;
    };
    auto ran = load_test::held_load(controller, captures, pids, models, locale, load_request, marking,
                               stop, load_poll_stop);
    if (!ran) {
      sweep.record_check_failed(load_failed(sweep.uid(), number, ran.error(), locale));
      continue;
    }
    const bool stopped = ran->poll_stopped;
    sweep.record_load(std::move(ran->report));
    if (stopped) {
      sweep.stop();
      break;
    }
  }

  SweepRecord record = std::move(sweep).finish(controller, locale);
  puts_back.disarm();
  if (line_problem) record.problems.push_back(std::move(*line_problem));
  if (captures) {
    auto filed = file_sweep(*captures, record, locale);
    if (follow) follow->filed = std::move(filed);
  }
  return record;
}

std::optional<std::filesystem::path> file_sweep(const stores::captures::Captures& captures,
                                                SweepRecord& record, const text::Locale& locale) {
  auto filed = captures.save_sweep(record);
  if (filed) return std::move(*filed);
  record.problems.push_back(text::Sentence(text::Message("sweep-not-saved")
                                               .arg("uid", record.uid.to_string())
                                               .arg("error", filed.error().message()),
                                           locale));
  return std::nullopt;
}

}  // namespace veltrix::tasks::sweep
