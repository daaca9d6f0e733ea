#pragma once
// PlanApply: a checked plan being sent, one unit per step, in an order that
// never puts a unit on slots another still takes. Each step re-reads the unit,
// sends its personality and then its address through the edits, and adds one
// row; the first row that is not done stops the plan.
//
//   auto apply = PlanApply::create(checked);
//   if (!apply) refuse(apply.error().message());
//   while (apply->next()) if (!apply->step(controller, models, locale)) break;
//   AppliedPlan applied = std::move(*apply).finish(locale);

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/tasks/edit/plan/applied_plan.hpp"
#include "veltrix/tasks/edit/plan/checked_plan.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/rdm_error.hpp"

namespace veltrix::tasks::edit::plan {

// A plan refused before anything is sent; the reasons are in its check.
class NotSendable {
 public:
  std::string message() const {
    return "the plan has a row that cannot be sent, or leaves two units partly on the same slots";
  }
  friend bool operator==(const NotSendable&, const NotSendable&) = default;
};

// One change to send.
struct PlanStep {
  Setting from;
  rdm::Uid uid;
  Setting to;

  friend bool operator==(const PlanStep&, const PlanStep&) = default;
};

class PlanApply {
 public:
  // Refuses a plan with a refusal, or (unless it puts a line back) with an
  // overlap that is not a stack; otherwise orders its changing units.
  static Result<PlanApply, NotSendable> create(const CheckedPlan& checked);

  const std::vector<PlanStep>& steps() const { return steps_; }
  const std::vector<RowResult>& rows() const { return rows_; }
  bool stopped() const { return stopped_; }
  // Stops the plan between steps; finish fills the rest as not reached.
  void stop() { stopped_ = true; }
  // The unit of the next step; none when stopped or every step has a row.
  std::optional<rdm::Uid> next() const;
  // The unit's display name from the check, else its UID text.
  std::string name(const rdm::Uid& uid) const;

  // Applies the next step (nothing when there is none) and adds its row;
  // stops the plan when the row is not done. An interface failure (the line
  // failed, or the re-read was cancelled) comes back as the error after its
  // row was added.
  Status<rdm::RdmError> step(rdm::Controller& controller, const knowledge::quirks::ProfileLibrary& models,
                             const text::Locale& locale);

  // Every step without a row becomes not reached; the summary counts the rows
  // done.
  AppliedPlan finish(const text::Locale& locale) &&;

 private:
  std::vector<PlanStep> steps_;
  std::vector<RowResult> rows_;
  std::map<rdm::Uid, std::string> names_;
  bool stopped_ = false;
};

// The row told by the last of a step's edits (there is at least one): its
// outcome from that edit's, its sentence a copy of that edit's.
RowResult ended(const rdm::Uid& uid, const Setting& from, const Setting& wanted,
                std::vector<EditReport> edits);

}  // namespace veltrix::tasks::edit::plan
