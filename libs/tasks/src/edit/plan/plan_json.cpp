// JSON forms of the line plan records.

#include "veltrix/tasks/edit/plan/applied_plan.hpp"
#include "veltrix/tasks/edit/plan/checked_plan.hpp"
#include "veltrix/tasks/edit/plan/line_unit.hpp"
#include "veltrix/tasks/edit/plan/plan.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::tasks::edit::plan {

namespace stored = rdm::pid::text::stored;

// The pointer argument is unnamed and never read; its type alone selects the overload, here and in
// the functions below.
const json::Codec& json_codec(const LineUnit*) {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const auto record =
      json::Record<LineUnit>("LineUnit", "One unit of a line as a plan sees it.")
          .field("uid", &LineUnit::uid)
          .field("label", &LineUnit::label, stored::opt(rdm::pid::text::kLabelMax))
          .field("address", &LineUnit::address)
          .field("personality", &LineUnit::personality)
          .field("footprint", &LineUnit::footprint)
          .field("model_id", &LineUnit::model_id)
          .defaulted()
          .field("footprint_stuck", &LineUnit::footprint_stuck)
          .field("personalities", &LineUnit::personalities);
  return record;
}

// dmx_address and personality are optional: check fills in the unit's present value for one that
// is missing, so a row can change just one of them.
const json::Codec& json_codec(const PlanRow*) {
  static const auto record = json::Record<PlanRow>("PlanRow", "One row of a line plan.")
                                 .field("uid", &PlanRow::uid)
                                 .field("dmx_address", &PlanRow::dmx_address)
                                 .field("personality", &PlanRow::personality);
  return record;
}

const json::Codec& json_codec(const Plan*) {
  static const auto record =
      json::Record<Plan>("Plan", "The addresses and personalities wanted for a line.")
          .field("rows", &Plan::rows)
          .field("put_back", &Plan::put_back)
          .defaulted();
  return record;
}

// An absent footprint means it is not known, while zero means the unit takes no slots; the two
// must stay distinct.
const json::Codec& json_codec(const Setting*) {
  static const auto record = json::Record<Setting>("Setting", "Where a unit is or would be.")
                                 .field("address", &Setting::address)
                                 .field("personality", &Setting::personality)
                                 .field("footprint", &Setting::footprint);
  return record;
}

// from and to are both absent for a repeated row and for a unit that is not on the line. in_plan
// is false for units listed only because they are on the line.
const json::Codec& json_codec(const UnitCheck*) {
  static const auto record =
      json::Record<UnitCheck>("UnitCheck", "One unit's check against the plan.")
          .field("uid", &UnitCheck::uid)
          .field("label", &UnitCheck::label, stored::opt(rdm::pid::text::kLabelMax))
          .field("from", &UnitCheck::from)
          .field("to", &UnitCheck::to)
          .field("in_plan", &UnitCheck::in_plan)
          .field("refusals", &UnitCheck::refusals);
  return record;
}

// first and last bound the shared slots only, not the full range of either unit. An entry that is
// not stacked blocks a plan unless it is a put-back.
const json::Codec& json_codec(const PlanOverlap*) {
  static const auto record =
      json::Record<PlanOverlap>("PlanOverlap", "Two units the plan would put on common slots.")
          .field("a", &PlanOverlap::a)
          .field("b", &PlanOverlap::b)
          .field("first", &PlanOverlap::first)
          .field("last", &PlanOverlap::last)
          .field("stacked", &PlanOverlap::stacked)
          .field("sentence", &PlanOverlap::sentence);
  return record;
}

// All the units of a stack have the same range, so first and last here are the full slots of each
// of them.
const json::Codec& json_codec(const PlanStack*) {
  static const auto record =
      json::Record<PlanStack>("PlanStack", "Units stacked on the same slots.")
          .field("uids", &PlanStack::uids)
          .field("first", &PlanStack::first)
          .field("last", &PlanStack::last)
          .field("sentence", &PlanStack::sentence);
  return record;
}

// units holds the plan's rows in plan order, followed by the units of the line that have no row.
const json::Codec& json_codec(const CheckedPlan*) {
  static const auto record =
      json::Record<CheckedPlan>("CheckedPlan", "A plan checked against the line.")
          .field("units", &CheckedPlan::units)
          .field("overlaps", &CheckedPlan::overlaps)
          .field("stacks", &CheckedPlan::stacks)
          .field("put_back", &CheckedPlan::put_back);
  return record;
}

// Only done lets the next step run; any other outcome of a step stops the plan. not_reached is
// given by finish and never by a step.
const json::Codec& json_codec(const RowOutcome*) {
  static const json::Enumeration<RowOutcome> e(
      "RowOutcome", "How one row of an applied plan ended.",
      {
          {RowOutcome::Done, "done", "Sent and read back as planned."},
          {RowOutcome::NotReached, "not_reached", "The plan stopped before it."},
          {RowOutcome::Moved, "moved", "The unit was no longer where the check found it."},
          {RowOutcome::Locked, "locked", "The unit is locked."},
          {RowOutcome::Refused, "refused", "Refused, or not sent because it did not fit."},
          {RowOutcome::NotTaken, "not_taken", "Read back as something else."},
          {RowOutcome::NoReply, "no_reply", "No answer, no read-back, or the interface failed."},
      });
  return e;
}

// wanted is the target that was planned, not a value read back. edits is empty if nothing was
// sent, and also after an interface failure, which clears it.
const json::Codec& json_codec(const RowResult*) {
  static const auto record = json::Record<RowResult>("RowResult", "One row of an applied plan.")
                                 .field("uid", &RowResult::uid)
                                 .field("from", &RowResult::from)
                                 .field("wanted", &RowResult::wanted)
                                 .field("outcome", &RowResult::outcome)
                                 .field("edits", &RowResult::edits)
                                 .field("sentence", &RowResult::sentence);
  return record;
}

// The value follows from the count of rows that are done. A plan with nothing to change is
// reported as all.
const json::Codec& json_codec(const PlanOutcome*) {
  static const json::Enumeration<PlanOutcome> e(
      "PlanOutcome", "How much of a plan went on.",
      {
          {PlanOutcome::All, "all", "Every change went on."},
          {PlanOutcome::Part, "part", "The plan stopped part-way."},
          {PlanOutcome::None, "none", "Nothing went on."},
      });
  return e;
}

// rows are in the order of sending, which can differ from plan order, and hold only units that
// were to change.
const json::Codec& json_codec(const AppliedPlan*) {
  static const auto record =
      json::Record<AppliedPlan>("AppliedPlan", "What applying a plan did.")
          .field("rows", &AppliedPlan::rows)
          .field("outcome", &AppliedPlan::outcome)
          .field("sentence", &AppliedPlan::sentence);
  return record;
}

}  // namespace veltrix::tasks::edit::plan
