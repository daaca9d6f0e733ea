#pragma once
// AppliedPlan: what applying a line plan did, one row per change, and the
// plan that puts the line back.

#include <cstdint>
#include <vector>

#include "veltrix/tasks/edit/edit_report.hpp"
#include "veltrix/tasks/edit/plan/checked_plan.hpp"
#include "veltrix/tasks/edit/plan/plan.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::edit::plan {

enum class RowOutcome : std::uint8_t {
  Done,        // "done": sent and read back as planned
  NotReached,  // "not_reached": the plan stopped before it
  Moved,       // "moved": not where the check found it; nothing sent
  Locked,      // "locked": refused with NR_WRITE_PROTECT
  Refused,     // "refused": refused, or not sent because it did not fit
  NotTaken,    // "not_taken": read back as something else
  NoReply,     // "no_reply": no answer, no read-back, or the interface failed
};

struct RowResult {
  rdm::Uid uid;
  Setting from;
  Setting wanted;
  RowOutcome outcome = RowOutcome::NotReached;
  std::vector<EditReport> edits;  // in the order sent
  text::Sentence sentence;

  friend bool operator==(const RowResult&, const RowResult&) = default;
};

enum class PlanOutcome : std::uint8_t { All, Part, None };

struct AppliedPlan {
  std::vector<RowResult> rows;  // one per step
  PlanOutcome outcome = PlanOutcome::All;
  text::Sentence sentence;  // the summary

  // The plan that puts back every unit a row may have changed (no reply, or
  // an edit that changed or could not be verified), each to its `from`.
  Plan put_back() const;

  friend bool operator==(const AppliedPlan&, const AppliedPlan&) = default;
};

const json::Codec& json_codec(const RowOutcome*);
const json::Codec& json_codec(const RowResult*);
const json::Codec& json_codec(const PlanOutcome*);
const json::Codec& json_codec(const AppliedPlan*);

}  // namespace veltrix::tasks::edit::plan
