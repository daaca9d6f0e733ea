#pragma once
// Plan records a view test lays out by hand: units of the line, their
// checks, overlaps and stacks, and a plan state holding them.

#include <string>

#include "veltrix/appmodel/states/line_plan_state.hpp"

namespace veltrix::ui::plan_test {

using tasks::edit::plan::CheckedPlan;
using tasks::edit::plan::LineUnit;
using tasks::edit::plan::PlanOverlap;
using tasks::edit::plan::PlanStack;
using tasks::edit::plan::Setting;
using tasks::edit::plan::UnitCheck;
using text::Sentence;

inline rdm::Uid uid_of(const std::string& text) { return rdm::Uid::parse(text).value(); }

inline Sentence said(const std::string& text) { return Sentence("test", {}, text); }

// A unit of the line; model id 0 reports none.
inline LineUnit line_unit(const std::string& uid, std::uint16_t address, std::uint16_t model_id = 7,
                          std::optional<std::string> label = std::nullopt) {
  LineUnit u;
  u.uid = uid_of(uid);
  u.label = std::move(label);
  u.address = address;
  u.personality = 1;
  u.footprint = 12;
  u.model_id = model_id;
  return u;
}

inline Setting setting(std::uint16_t address, std::uint8_t personality, std::optional<std::uint16_t> footprint) {
  return Setting{address, personality, footprint};
}

inline UnitCheck unit_check(const std::string& uid, std::optional<Setting> from, std::optional<Setting> to,
                            std::vector<Sentence> refusals = {}) {
  UnitCheck c;
  c.uid = uid_of(uid);
  c.from = from;
  c.to = to;
  c.in_plan = from != to;
  c.refusals = std::move(refusals);
  return c;
}

inline PlanOverlap overlap(const std::string& a, const std::string& b, std::uint16_t first, std::uint16_t last,
                           bool stacked, const std::string& text) {
  return PlanOverlap{uid_of(a), uid_of(b), first, last, stacked, said(text)};
}

// A plan in editing of `units` with `checked` as its check.
inline appmodel::LinePlanState plan_of(std::vector<LineUnit> units, std::optional<CheckedPlan> checked = {}) {
  appmodel::LinePlanState plan;
  plan.phase = appmodel::LinePlanState::Phase::Editing;
  plan.units = std::move(units);
  plan.line = plan.units;
  plan.checked = std::move(checked);
  return plan;
}

}  // namespace veltrix::ui::plan_test
