// Session: the timer that ends a load hold at its due time even when nobody
// polls the line. It holds the session's state only weakly, so a session
// that goes away ends it within one sleep.
#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <thread>

#include "veltrix/session/line_polling.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace {

constexpr rdm::Duration kTimerSlice = std::chrono::milliseconds(250);

// What is left to the hold's end: the nearer of its wall-clock end and its
// monotonic deadline, so a clock set forward ends it early and one set back
// never delays it.
rdm::Duration time_left(rdm::Clock& clock, std::uint64_t ends_ms, rdm::Instant deadline) {
  const std::uint64_t now_ms = clock.unix_ms();
  const rdm::Duration wall = std::chrono::milliseconds(ends_ms > now_ms ? ends_ms - now_ms : 0);
  const rdm::Instant now = clock.now();
  const rdm::Duration mono = deadline > now ? deadline - now : rdm::Duration::zero();
  return std::min(wall, mono);
}

void run_timer(const std::weak_ptr<SessionCore>& weak, const std::shared_ptr<rdm::Clock>& clock,
               std::uint64_t started_ms, std::uint64_t ends_ms, rdm::Instant deadline) {
  for (;;) {
    const rdm::Duration left = time_left(*clock, ends_ms, deadline);
    if (left <= rdm::Duration::zero()) break;
    clock->sleep(std::min(left, kTimerSlice));
    if (weak.expired()) return;
  }
  auto core = weak.lock();
  if (!core) return;
  std::lock_guard slot(core->monitor_lock);
  if (!core->monitor) return;
  auto& line = *core->monitor;
  const bool ours = std::any_of(line.sessions.begin(), line.sessions.end(), [&](const auto& s) {
    return s.load && s.load->started_ms == started_ms;
  });
  if (!ours) return;  // ended or replaced meanwhile
  const auto locale = core->settings->locale.get();
  {
    std::lock_guard writers(core->writers_lock);
    end_loads(line, *core, core->writers.journals, *locale);
  }
  unmark_ended_load(line, core->monitor_task_lock, core->monitor_task);
}

}  // namespace

void Session::end_load_when_due(std::uint64_t started_ms, std::uint64_t ends_ms) {
  std::weak_ptr<SessionCore> weak = core_;
  std::shared_ptr<rdm::Clock> clock = core_->clock;
  const std::uint64_t now_ms = clock->unix_ms();
  const rdm::Instant deadline =
      clock->now() + std::chrono::milliseconds(ends_ms > now_ms ? ends_ms - now_ms : 0);
  try {
    std::thread timer([weak, clock, started_ms, ends_ms, deadline] {
      ::pthread_setname_np(::pthread_self(), "veltrix-load-en");
      run_timer(weak, clock, started_ms, ends_ms, deadline);
    });
    timer.detach();
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "veltrix: could not time the load's end: %s\n", e.what());
  }
}

}  // namespace veltrix::session
