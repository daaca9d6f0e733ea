#pragma once
// PlanLine: the line plan: the line as a plan reads it, the plan checked and
// reflowed on the caller's thread, and the plan sent with its progress and
// put-back. One face of LineClient, which says how its calls run and fail.

#include <QtCore/QFuture>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/session/plan_progress.hpp"
#include "veltrix/tasks/edit/plan/applied_plan.hpp"
#include "veltrix/tasks/edit/plan/checked_plan.hpp"
#include "veltrix/tasks/edit/plan/line_unit.hpp"
#include "veltrix/tasks/edit/plan/plan.hpp"

namespace veltrix::client {

class PlanLine {
 public:
  // --- at once
  virtual void cancel_plan() = 0;
  virtual std::optional<session::PlanProgress> plan_progress() = 0;
  virtual std::optional<tasks::edit::plan::Plan> plan_put_back() = 0;
  // The plan checked against the line as plan_line read it; sends nothing,
  // so the model re-checks an edited plan on its own thread.
  virtual tasks::edit::plan::CheckedPlan plan_check(
      const std::vector<tasks::edit::plan::LineUnit>& line,
      const tasks::edit::plan::Plan& plan) = 0;
  // The plan after the unit changes personality (clamped to 0..255); like
  // plan_check it works on what plan_line read and sends nothing.
  virtual tasks::edit::plan::Plan plan_reflow(
      const std::vector<tasks::edit::plan::LineUnit>& line,
      const tasks::edit::plan::Plan& plan, const std::string& uid,
      std::int64_t personality) = 0;

  // --- queued
  // The line as a plan reads it; what plan_check, plan_reflow and plan_apply take.
  virtual QFuture<std::vector<tasks::edit::plan::LineUnit>> plan_line(
      const std::vector<std::string>& uids) = 0;
  // Holds the line while the plan is sent (plan_progress, cancel_plan).
  virtual QFuture<tasks::edit::plan::AppliedPlan> plan_apply(
      const std::vector<tasks::edit::plan::LineUnit>& line,
      const tasks::edit::plan::Plan& plan) = 0;

 protected:
  PlanLine() = default;
  ~PlanLine() = default;
};

}  // namespace veltrix::client
