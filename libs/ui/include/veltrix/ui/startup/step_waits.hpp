#pragma once
// The waits of the scripted steps: sleeps on the model's clock (a test's
// settable clock ends them when it moves its time on), and looks at the
// model at fixed intervals until what a step needs is there. A step never
// subscribes to changes. Each wait answers whether the model is still there
// afterwards; a step that finds it gone ends. A step that acts through
// features alone reaches them through the clock (each none once the model
// is gone), so it needs no more than its features' headers.
//
//   StepClock clock(host);
//   if (!co_await clock.sleep(500ms)) co_return;
//   if (!co_await clock.until([](AppModel& m) { return !m.busy(); }, 100ms)) co_return;
//   clock.library_model()->show_pid_library();

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "veltrix/appmodel/models_fwd.hpp"
#include "veltrix/ui/startup/script_step.hpp"

namespace veltrix::appmodel {
class ModelClock;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class StepClock {
 public:
  explicit StepClock(const StepHost& host);

  // Sleeps; true while the model is still there (a negative time is none).
  QCoro::Task<bool> sleep(std::chrono::milliseconds duration);
  // Looks at once and then after every `every` until `ready` holds (without
  // limit when `looks` is none; else after that many looks it gives up).
  // True when `ready` held; false when the model went or the looks ran out.
  QCoro::Task<bool> until(std::function<bool(appmodel::AppModel&)> ready, std::chrono::milliseconds every,
                          std::optional<int> looks = std::nullopt);
  // The same for a condition over what it reached through the clock; it is
  // asked only while the model is there.
  QCoro::Task<bool> until(std::function<bool()> ready, std::chrono::milliseconds every,
                          std::optional<int> looks = std::nullopt);

  // The model; none once it is gone.
  appmodel::AppModel* model() const;
  // Whether the model has a line client (its single line's, or a rig's first).
  bool line_open() const;
  // The core's facts, its readings and its features; each none once the model is gone.
  const appmodel::CoreFacts* facts() const;
  appmodel::CoreActions* actions() const;
  appmodel::Readings* readings() const;
  appmodel::AgentModel* agent_model() const;
  appmodel::ChangeModel* change_model() const;
  appmodel::KnowledgeModel* knowledge_model() const;
  appmodel::PlanModel* plan_model() const;
  appmodel::WireLogModel* wire_log_model() const;
  appmodel::BackupModel* backup_model() const;
  appmodel::ConnectModel* connect_model() const;
  appmodel::LibraryModel* library_model() const;
  appmodel::MonitorModel* monitor_model() const;
  appmodel::OutputModel* output_model() const;
  appmodel::ReadingModel* reading_model() const;
  appmodel::RecoveryModel* recovery_model() const;
  appmodel::RepairModel* repair_model() const;
  appmodel::RigModel* rig_model() const;

 private:
  QPointer<appmodel::AppModel> model_;
  std::shared_ptr<appmodel::ModelClock> clock_;
};

// The host of a step started from the main window: its model and itself.
StepHost step_host(ContentView& window);

// Whether the selected unit is in the list. A unit selected by name is read
// at once, so its reading may be in before the discovery that lists it, and
// the sheets a step opens take only a listed unit.
bool selected_listed(const appmodel::AppModel& model);
bool selected_listed(const appmodel::CoreFacts& facts);

// The condition most steps wait for: no user action running and the selected
// unit listed and read.
bool idle_with_snapshot(appmodel::AppModel& model);
bool idle_with_snapshot(const appmodel::CoreFacts& facts, const appmodel::Readings& readings);

// A step's coroutine as the body registered for its variable.
template <QCoro::Task<> (*Step)(StepHost, StepContext)>
StepBody step_body() {
  return [](StepHost host, StepContext context) { Step(std::move(host), std::move(context)); };
}

}  // namespace veltrix::ui
