// Session: readdressing a line by plan. The line is read under the
// controller, checked and reflowed without sending anything, and applied
// row by row with its progress published and a stop looked at between rows;
// what each applied plan replaced is kept so the line can be put back.
#include <string>

#include "veltrix/core/log.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/tasks/edit/edit.hpp"
#include "veltrix/tasks/edit/plan/check.hpp"
#include "veltrix/tasks/edit/plan/plan_apply.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sub_device.hpp"
#include "veltrix/session/app_line.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace plan = tasks::edit::plan;

namespace {

// The line failed or the read was cancelled: the whole reading stops.
bool stops_reading(const rdm::RdmError& e) {
  return e.kind() == rdm::RdmError::Kind::Transport || e.kind() == rdm::RdmError::Kind::Cancelled;
}

// One chosen unit as a plan reads it; none when it does not answer
// DEVICE_INFO. Throws when the line fails or the read is cancelled.
std::optional<plan::LineUnit> read_unit(rdm::Controller& controller, const rdm::Uid& uid,
                                        const knowledge::quirks::ProfileLibrary& models) {
  const rdm::SubDevice root(controller, uid);
  auto info = root.device_info();
  // A unit that stays silent or refuses is left out of the line; only a failed line or a cancel
  // ends the whole reading.
  if (!info) {
    if (stops_reading(info.error())) throw to_error(info.error());
    return std::nullopt;
  }
  plan::LineUnit unit;
  unit.uid = uid;
  if (auto label = root.label(rdm::pid::kDeviceLabel)) {
    // A label of nothing but white space counts as no label. The text is moved out only after this
    // look at it.
    if (!core::utf8::trim_white_space(label->shown).empty()) unit.label = std::move(*label).into_display();
  } else if (stops_reading(label.error())) {
    throw to_error(label.error());
  }
  unit.address = info->dmx_start_address;
  unit.personality = info->personality_current;
  unit.footprint = info->dmx_footprint;
  unit.model_id = info->model_id;
  unit.footprint_stuck = models.footprint_stuck(uid.manufacturer_id, info->model_id);
  // A unit that reports no personalities is not asked for their list. When the list is refused,
  // the unit is still returned, with the list left as it was.
  if (info->personality_count != 0) {
    if (auto listed = tasks::edit::personalities(controller, uid)) {
      unit.personalities = std::move(listed->choices);
    } else if (stops_reading(listed.error())) {
      throw to_error(listed.error());
    }
  }
  return unit;
}

}  // namespace

// Reads the chosen units one after another in the order chosen_uids gives them. The result can be
// shorter than the choice, because units that do not answer are dropped.
std::vector<plan::LineUnit> Session::plan_line(const std::vector<std::string>& uids) {
  const std::vector<rdm::Uid> chosen = chosen_uids(uids);
  const auto models = core_->models();
  auto held = core_->hold_controller();
  // Ties the requests below to the released flag, so releasing the session cancels the read;
  // read_unit turns that error into an exception.
  CancelScope scope(*held, {core_->released});
  std::vector<plan::LineUnit> line;
  for (const rdm::Uid& uid : chosen) {
    if (auto unit = read_unit(*held, uid, models)) line.push_back(std::move(*unit));
  }
  return line;
}

plan::CheckedPlan Session::plan_check(std::span<const plan::LineUnit> line, const plan::Plan& wanted) const {
  const auto locale = core_->settings->locale.get();
  return plan::check(line, wanted, *locale);
}

plan::Plan Session::plan_reflow(std::span<const plan::LineUnit> line, const plan::Plan& wanted,
                               const rdm::Uid& uid, std::uint8_t personality) const {
  return plan::reflow(line, wanted, uid, personality);
}

// Checks everything that can be refused before the first row is sent, then steps through the rows
// with the controller held throughout. An interface failure during a step is logged and not
// thrown: the caller still gets the AppliedPlan with what was done.
plan::AppliedPlan Session::plan_apply(std::span<const plan::LineUnit> line, const plan::Plan& wanted) {
  // The plan's units go through chosen_uids as text, just as in plan_line. The call is made for
  // its checks and its result is dropped.
  std::vector<std::string> texts;
  texts.reserve(wanted.rows.size());
  for (const plan::PlanRow& row : wanted.rows) texts.push_back(row.uid.to_string());
  (void)chosen_uids(texts);
  refuse_sweep();
  const auto locale = core_->settings->locale.get();
  const auto models = core_->models();
  // Checked again here, so applying does not depend on an earlier call of plan_check.
  auto apply = plan::PlanApply::create(plan::check(line, wanted, *locale));
  if (!apply) throw Error::failed(apply.error().message());

  // Cleared before the loop, so that a cancel meant for an earlier plan does not stop this one.
  core_->plan_cancel.store(false);
  const std::uint64_t of = apply->steps().size();
  std::optional<rdm::RdmError> failed;
  {
    auto held = core_->hold_controller();
    if (held->transport().held_dmx()) throw Error::failed(kHeldLevels);
    if (held->hold_until()) throw Error::failed(std::string(kUnderLoad));
    for (;;) {
      // The flags are looked at before each row and not during one, so a step already begun is
      // left to return.
      if (core_->plan_cancel.load() || core_->is_released()) apply->stop();
      const std::optional<rdm::Uid> next = apply->next();
      {
        std::lock_guard slot(plan_progress_lock_);
        // Published before the step, so a reader sees the unit while it is being written. The last
        // one published has no unit in sending, and the loop ends on it.
        plan_progress_ = PlanProgress{.of = of, .sending = next, .rows = apply->rows()};
      }
      if (!next) break;
      if (auto stepped = apply->step(*held, models, *locale); !stepped) {
        // Kept and not thrown, because the rows already written must still reach finish and
        // keep_replaced; otherwise they could not be put back.
        failed = std::move(stepped).error();
        break;
      }
    }
  }
  {
    std::lock_guard slot(plan_progress_lock_);
    // No progress means no plan is being applied, so the last state must not linger.
    plan_progress_.reset();
  }
  plan::AppliedPlan applied = std::move(*apply).finish(*locale);
  keep_replaced(applied);
  if (failed) core::log::warn("veltrix::session", "plan stopped: the interface failed: " + failed->message());
  return applied;
}

void Session::keep_replaced(const plan::AppliedPlan& applied) {
  std::lock_guard held(replaced_lock_);
  // try_emplace keeps the first row stored for a unit. One moved from address 1 to 100 and later
  // to 200 still has 1 kept here, so putting back leads to the state before the first plan.
  for (plan::PlanRow& row : applied.put_back().rows) replaced_.try_emplace(row.uid, std::move(row));
  for (const plan::RowResult& row : applied.rows) {
    // A row that was not done says nothing about where the unit is now, so it cannot settle a kept
    // entry.
    if (row.outcome != plan::RowOutcome::Done) continue;
    const auto kept = replaced_.find(row.uid);
    if (kept == replaced_.end()) continue;
    // Address and personality must both match: a unit back at address 1 but in another personality
    // stays in the list.
    const plan::PlanRow& was = kept->second;
    // Back where it was before the first plan moved it.
    if (was.dmx_address == row.wanted.address && was.personality == row.wanted.personality) replaced_.erase(kept);
  }
}

// Hands out a copy and takes only the progress lock, so it can be asked while plan_apply holds the
// controller.
std::optional<PlanProgress> Session::plan_progress() const {
  std::lock_guard slot(plan_progress_lock_);
  return plan_progress_;
}

// Builds a plan from the kept rows without clearing them. They leave the list when plan_apply has
// applied it and keep_replaced finds each unit back in its old state.
std::optional<plan::Plan> Session::plan_put_back() const {
  std::lock_guard held(replaced_lock_);
  if (replaced_.empty()) return std::nullopt;
  plan::Plan back;
  back.put_back = true;
  for (const auto& [uid, row] : replaced_) back.rows.push_back(row);
  return back;
}

// The pointer only selects the overload by type and is not read. The record is built on the first
// call and shared afterwards.
const ::veltrix::json::Codec& json_codec(const PlanProgress*) {
  using T = PlanProgress;
  static const auto record =
      ::veltrix::json::Record<T>("PlanProgress", "What a plan being applied has done so far.")
          .field("of", &T::of, "The rows the plan sends.")
          .field("sending", &T::sending, "The unit being written now.")
          .omit_when_none()
          .field("rows", &T::rows, "The rows done so far, in the order done.");
  return record;
}

// Only raises the flag and does not wait; plan_apply acts on it before its next row.
void Session::cancel_plan() noexcept { core_->plan_cancel.exchange(true); }

}  // namespace veltrix::session
