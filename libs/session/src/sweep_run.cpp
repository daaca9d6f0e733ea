// Session: the one-call mode sweep, where it stands, and its stop.

#include <utility>

#include "veltrix/core/utf8.hpp"
#include "veltrix/tasks/sweep/sweep_until.hpp"
#include "veltrix/session/app_line.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace sweep = tasks::sweep;

namespace {

// Empties the progress slot however the sweep ends.
class ProgressCleared {
 public:
  explicit ProgressCleared(SessionCore& core) : core_(core) {}
  ~ProgressCleared() {
    std::lock_guard slot(core_.sweep_progress_lock);
    core_.sweep_progress.reset();
  }
  ProgressCleared(const ProgressCleared&) = delete;
  ProgressCleared& operator=(const ProgressCleared&) = delete;

 private:
  SessionCore& core_;
};

}  // namespace

sweep::SweepRecord Session::sweep(sweep::SweepRequest request) {
  // 2., 3.
  {
    std::lock_guard chosen(core_->chosen_lock);
    request.chosen = core_->chosen;
  }
  refuse_sweep();
  // 4., 5.
  const auto tables = core_->settings->manufacturer_pids.get();
  const auto locale = core_->settings->locale.get();
  const auto store = core_->settings->captures.get();
  const auto models = core_->models();
  // 6. A stop asked before this sweep is forgotten.
  core_->sweep_cancel->store(false);
  const auto stopped = [this] { return core_->sweep_cancel->load() || core_->is_released(); };

  sweep::SweepFollow follow;
  follow.progress = [&](const sweep::SweepProgress& progress) {
    {
      std::lock_guard slot(core_->sweep_progress_lock);
      core_->sweep_progress = progress;
    }
    return stopped();
  };
  auto record = [&] {
    ProgressCleared cleared(*core_);
    // 7. The controller, held for the whole sweep.
    auto held = core_->hold_controller();
    // 8. Not over the technician's own levels, whatever the check.
    if (held->transport().held_dmx()) throw Error::failed(kHeldLevels);
    const auto* marking = core_->marking ? &*core_->marking : nullptr;
    // Both stops also cut short a mode's report under way.
    return sweep::sweep_until(*held, *store, *tables, models, *locale, request, marking, stopped, stopped,
                              &follow, {core_->sweep_cancel, core_->released});
  }();
  if (!record) throw Error::failed(record.error().message());
  if (follow.filed) {
    std::lock_guard last(core_->last_saved_lock);
    core_->last_saved = core::utf8::to_valid(follow.filed->native());
  }
  // The sweep stopped where the line failed; the unit was put back as far as
  // it could be and the record filed. A widget gone fails the call.
  if (follow.line_error) {
    Error failed = to_error(*follow.line_error);
    if (failed.is_widget() && failed.id() == "widget-gone") throw failed;
  }
  return std::move(*record);
}

std::optional<sweep::SweepProgress> Session::sweep_progress() {
  std::lock_guard slot(core_->sweep_progress_lock);
  return core_->sweep_progress;
}

void Session::cancel_sweep() noexcept { core_->sweep_cancel->exchange(true); }

}  // namespace veltrix::session
