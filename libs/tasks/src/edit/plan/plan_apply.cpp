/*
 * Sends a checked plan to the line one unit at a time and records how each row ended.
 * PlanApply::create rejects a plan that cannot be sent and fixes the order of the steps; the
 * caller then calls step while next gives a unit, and finish uses up the object to make the
 * AppliedPlan. The number of rows recorded is also the index of the next step, so each step has to
 * add exactly one row. The first row that does not end as Done stops the rest.
 * AppliedPlan::put_back turns the result into a plan that restores the units that may have
 * changed.
 */
#include "veltrix/tasks/edit/plan/plan_apply.hpp"

#include <algorithm>
#include <utility>

#include "veltrix/tasks/edit/edit.hpp"
#include "veltrix/tasks/edit/plan/check.hpp"
#include "veltrix/tasks/output/hold.hpp"

namespace veltrix::tasks::edit::plan {
namespace {

using text::Message;
using text::Sentence;

bool share_slots(const Setting& a, const Setting& b) {
  const auto x = a.slots();
  const auto y = b.slots();
  // The ranges are inclusive, and a setting without slots shares none.
  return x && y && std::max(x->first, y->first) <= std::min(x->second, y->second);
}

// The steps in sending order: each time the first pending step whose target
// is free of every other pending step's current slots, or, when every one
// waits on another, the first pending one.
std::vector<PlanStep> ordered(std::vector<PlanStep> pending) {
  std::vector<PlanStep> out;
  out.reserve(pending.size());
  while (!pending.empty()) {
    std::size_t pick = 0;
    for (std::size_t i = 0; i < pending.size(); ++i) {
      bool waits = false;
      for (std::size_t j = 0; j < pending.size() && !waits; ++j) {
        // If one unit goes from slots 1-10 to 11-20 and another from 11-20 to 21-30, the first
        // waits and the second is sent first. If two units swap places both wait, pick stays 0 and
        // the earlier one goes.
        waits = j != i && share_slots(pending[i].to, pending[j].from);
      }
      if (!waits) {
        pick = i;
        break;
      }
    }
    out.push_back(std::move(pending[pick]));
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return out;
}

// Errors that step returns to its caller as well as recording them; others end only the row.
bool is_interface_failure(const rdm::RdmError& e) {
  return e.kind() == rdm::RdmError::Kind::Transport || e.kind() == rdm::RdmError::Kind::Cancelled;
}

}  // namespace

Result<PlanApply, NotSendable> PlanApply::create(const CheckedPlan& checked) {
  const bool refused = std::any_of(checked.units.begin(), checked.units.end(),
                                   [](const UnitCheck& u) { return !u.refusals.empty(); });
  // Stacked units never block a plan. A put-back plan passes with other overlaps too, so a line
  // that had them before can be restored.
  const bool overlaps =
      !checked.put_back && std::any_of(checked.overlaps.begin(), checked.overlaps.end(),
                                       [](const PlanOverlap& o) { return !o.stacked; });
  if (refused || overlaps) return NotSendable{};

  PlanApply apply;
  std::vector<PlanStep> steps;
  for (const UnitCheck& u : checked.units) {
    // Units that stay as they are get no step, so they appear neither in the rows nor in the
    // counts of the summary.
    if (u.changes()) steps.push_back(PlanStep{*u.from, u.uid, *u.to});
    // Names are copied, so later sentences do not need the checked plan.
    apply.names_.try_emplace(u.uid, named(u.uid, u.label));
  }
  apply.steps_ = ordered(std::move(steps));
  return apply;
}

std::optional<rdm::Uid> PlanApply::next() const {
  if (stopped_ || rows_.size() >= steps_.size()) return std::nullopt;
  return steps_[rows_.size()].uid;
}

std::string PlanApply::name(const rdm::Uid& uid) const {
  const auto found = names_.find(uid);
  return found == names_.end() ? uid.to_string() : found->second;
}

Status<rdm::RdmError> PlanApply::step(rdm::Controller& controller,
                                      const knowledge::quirks::ProfileLibrary& models,
                                      const text::Locale& locale) {
  // Calling again after the end or after a stop does nothing and reports success.
  if (!next()) return Unit{};
  const PlanStep& step = steps_[rows_.size()];
  const std::string shown = name(step.uid);
  RowResult row{step.uid, step.from, step.to, RowOutcome::Done, {}, {}};
  std::optional<rdm::RdmError> failure;
  // Marks the row as NoReply and drops any edits already reported. put_back still covers the unit,
  // because NoReply alone is enough for it.
  auto interface_failed = [&](rdm::RdmError error) {
    row.outcome = RowOutcome::NoReply;
    row.edits.clear();
    row.sentence = Sentence(
        Message("plan-interface-failed").arg("uid", shown).arg("error", error.message()), locale);
    failure = std::move(error);
  };

  // The unit is read again before anything is sent, since the plan was checked against settings
  // that may have changed since.
  auto placed = output::place(controller, step.uid, models);
  if (!placed) {
    if (is_interface_failure(placed.error())) {
      interface_failed(std::move(placed).error());
    } else {
      row.outcome = RowOutcome::NoReply;
      row.sentence = Sentence(
          Message("plan-not-read").arg("uid", shown).arg("error", placed.error().message()),
          locale);
    }
  } else if (const std::uint16_t address = placed->second.start_address,
             personality = placed->first.personality_current;
             address != step.from.address || personality != step.from.personality) {
    // Nothing is sent to a unit that has moved: the checked overlaps and the order of steps rest
    // on its old place.
    row.outcome = RowOutcome::Moved;
    row.sentence = Sentence(Message("plan-moved")
                                .arg("uid", shown)
                                .arg("address", address)
                                .arg("personality", personality)
                                .arg("was_address", step.from.address)
                                .arg("was_personality", step.from.personality),
                            locale);
  } else {
    // Personality first, so that the address is checked against the new
    // footprint.
    auto took = [](const EditReport& r) {
      // Unchanged counts as success, because the unit then has the wanted value already.
      return r.outcome == EditOutcome::Changed || r.outcome == EditOutcome::Unchanged;
    };
    bool ended_early = false;
    if (step.to.personality != step.from.personality) {
      auto report = set_personality(controller, step.uid, step.to.personality, locale);
      if (!report) {
        interface_failed(std::move(report).error());
      } else {
        row.edits.push_back(std::move(*report));
        ended_early = !took(row.edits.back());
      }
    }
    // The address is sent only if the personality took; otherwise it would go to a unit that may
    // still have its old footprint.
    if (!failure && !ended_early && step.to.address != step.from.address) {
      auto report = set_address(controller, step.uid, step.to.address, models, locale);
      if (!report) {
        interface_failed(std::move(report).error());
      } else {
        row.edits.push_back(std::move(*report));
        ended_early = !took(row.edits.back());
      }
    }
    if (!failure) {
      if (ended_early) {
        // Replaces the whole row, with the outcome and sentence taken from the edit that failed.
        row = ended(step.uid, step.from, step.to, std::move(row.edits));
      } else {
        row.sentence = Sentence(Message("plan-row-done")
                                    .arg("uid", shown)
                                    .arg("address", step.to.address)
                                    .arg("personality", step.to.personality),
                                locale);
      }
    }
  }

  if (row.outcome != RowOutcome::Done) stopped_ = true;
  // Stored before the error is returned, so finish and put_back still see the row that failed.
  rows_.push_back(std::move(row));
  if (failure) return std::move(*failure);
  return Unit{};
}

AppliedPlan PlanApply::finish(const text::Locale& locale) && {
  // After a stop, the remaining steps get rows of their own, so the summary counts the whole plan.
  for (std::size_t i = rows_.size(); i < steps_.size(); ++i) {
    const PlanStep& step = steps_[i];
    rows_.push_back(RowResult{
        step.uid, step.from, step.to, RowOutcome::NotReached, {},
        Sentence(Message("plan-not-reached").arg("uid", name(step.uid)), locale)});
  }
  const std::size_t count = rows_.size();
  const auto done = static_cast<std::size_t>(std::count_if(
      rows_.begin(), rows_.end(), [](const RowResult& r) { return r.outcome == RowOutcome::Done; }));
  AppliedPlan out;
  // One row done of three gives Part. All is tested first, so a plan with no changes, 0 of 0, is
  // All and not None.
  out.outcome = done == count ? PlanOutcome::All : done == 0 ? PlanOutcome::None : PlanOutcome::Part;
  const char* word = out.outcome == PlanOutcome::All    ? "all"
                     : out.outcome == PlanOutcome::Part ? "part"
                                                        : "none";
  out.sentence = Sentence(
      Message("plan-summary").arg("outcome", word).arg("done", done).arg("count", count), locale);
  out.rows = std::move(rows_);
  return out;
}

// Makes a row from its edits, judged by the last one alone. edits must not be empty.
RowResult ended(const rdm::Uid& uid, const Setting& from, const Setting& wanted,
                std::vector<EditReport> edits) {
  const EditReport& last = edits.back();
  RowOutcome outcome = RowOutcome::Done;
  switch (last.outcome) {
    case EditOutcome::Changed:
    case EditOutcome::Unchanged:
      outcome = RowOutcome::Done;
      break;
    case EditOutcome::NotSent:
      outcome = RowOutcome::Refused;
      break;
    case EditOutcome::Refused:
      outcome = last.sentence.id() == "edit-locked" ? RowOutcome::Locked : RowOutcome::Refused;
      break;
    case EditOutcome::Unverified:
      outcome = last.sentence.id() == "edit-not-taken" ? RowOutcome::NotTaken : RowOutcome::NoReply;
      break;
  }
  // Copied first, because last refers into edits, which is moved away in the next statement.
  text::Sentence sentence = last.sentence;
  return RowResult{uid, from, wanted, outcome, std::move(edits), std::move(sentence)};
}

Plan AppliedPlan::put_back() const {
  Plan plan;
  plan.put_back = true;
  for (const RowResult& row : rows) {
    // A unit is put back if an edit changed it or might have. Rows that ended as Moved or
    // NotReached have no edits and are left alone.
    const bool touched =
        row.outcome == RowOutcome::NoReply ||
        std::any_of(row.edits.begin(), row.edits.end(), [](const EditReport& e) {
          return e.outcome == EditOutcome::Changed || e.outcome == EditOutcome::Unverified;
        });
    // Both values are set, even if only one was edited, so the unit returns to the full setting it
    // had before its step.
    if (touched) plan.rows.push_back(PlanRow{row.uid, row.from.address, row.from.personality});
  }
  return plan;
}

}  // namespace veltrix::tasks::edit::plan
