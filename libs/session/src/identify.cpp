// Session: units made to show themselves with identify: the identify walk
// (one unit lit at a time, the application setting the pace), lighting every
// unlabelled unit at once, and one unit's identify on or off. Identify always
// goes through the model files, so a model that inverts it is lit the right
// way round. Per-unit failures are reported, never thrown.
//
// Once the line is released nothing more is lit: what lights a unit (a
// switch on, a walk's start or step, the unlabelled lit) is refused with
// kClosing, looked at under the controller's lock. The release raises its
// flag before it takes that lock, so a switch that got in first has sent
// before the release answers, and a put-out asked as it answers comes after
// it on the line.
#include "veltrix/tasks/identify/set_lit.hpp"
#include "veltrix/session/app_line.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace identify = tasks::identify;

void Session::identify_walk_start(const std::vector<std::string>& uids) {
  for (const auto& text : uids) (void)parse_uid(text);  // nothing changes for a bad text
  auto models = profile_library();
  std::unique_lock walk(identify_walk_lock_);
  const auto locale = core_->settings->locale.get();
  auto held = core_->hold_controller();
  if (core_->is_released()) throw Error::failed(kClosing);
  if (auto started = identify_walk_.start(*held, uids, std::move(models), *locale); !started)
    throw Error::failed(started.error());
}

identify::WalkStep Session::identify_walk_step() {
  std::unique_lock walk(identify_walk_lock_);
  const auto locale = core_->settings->locale.get();
  auto held = core_->hold_controller();
  if (core_->is_released()) throw Error::failed(kClosing);
  auto step = identify_walk_.step(*held, *locale);
  if (!step) throw Error::failed(step.error());
  return std::move(*step);
}

std::vector<tasks::scan::FailedFixture> Session::identify_walk_stop() {
  std::unique_lock walk(identify_walk_lock_);
  const auto locale = core_->settings->locale.get();
  auto held = core_->hold_controller();
  return identify_walk_.stop(*held, *locale);
}

std::optional<rdm::Uid> Session::identify_walk_current() {
  std::unique_lock walk(identify_walk_lock_);
  return identify_walk_.current();
}

identify::UnlabelledReport Session::identify_unlabelled(const std::vector<rdm::Uid>& uids) {
  const auto models = profile_library();
  const auto locale = core_->settings->locale.get();
  auto held = core_->hold_controller();
  if (core_->is_released()) throw Error::failed(kClosing);
  return identify::identify_unlabelled(*held, models, uids, *locale);
}

void Session::set_identify_lit(const rdm::Uid& uid, bool lit) {
  const auto models = profile_library();
  auto held = core_->hold_controller();
  if (lit && core_->is_released()) throw Error::failed(kClosing);
  if (auto done = identify::set_lit(*held, models, uid, lit); !done) throw to_error(done.error());
}

}  // namespace veltrix::session
