/*
 * Gives the start-up steps, which are coroutines, their waits and their way to the models. The
 * model can be destroyed while a step is suspended, so StepClock tests its pointer again after
 * each wait and before each use. A false from sleep or a null from an accessor tells the step to
 * stop. The free functions at the end are conditions a step can wait for.
 */
#include "veltrix/ui/startup/step_waits.hpp"

#include <qcoro/qcorofuture.h>

#include <algorithm>

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_clock.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"

namespace veltrix::ui {

// A host without a model leaves the clock unset, and sleep then returns false at once.
StepClock::StepClock(const StepHost& host) : model_(host.model) {
  if (model_) clock_ = model_->services().clock;
}

QCoro::Task<bool> StepClock::sleep(std::chrono::milliseconds duration) {
  if (!model_ || !clock_) co_return false;
  // A negative duration is raised to zero.
  auto waited = clock_->after(std::max(duration, std::chrono::milliseconds(0)));
  co_await waited;  // a wait that ends early counts as done
  // True means that the model is still there, not that the full time has passed.
  co_return !model_.isNull();
}

// Looks before it sleeps, so a condition that already holds costs no wait. With looks 3 and every
// 100 ms it looks at about 0, 100 and 200 ms and then gives up without a last sleep. Looks of zero
// or less still allow one look; without a limit it goes on until ready or until the model is gone.
QCoro::Task<bool> StepClock::until(std::function<bool(appmodel::AppModel&)> ready, std::chrono::milliseconds every,
                                   std::optional<int> looks) {
  for (int look = 1;; ++look) {
    if (!model_) co_return false;
    if (ready(*model_)) co_return true;
    if (looks && look >= *looks) co_return false;
    auto slept = sleep(every);
    if (!co_await slept) co_return false;
  }
}

// The same loop for a condition that brings its own captures. Taking ready by value keeps it in
// the coroutine's frame across the waits, but whatever it refers to must live as long.
QCoro::Task<bool> StepClock::until(std::function<bool()> ready, std::chrono::milliseconds every,
                                   std::optional<int> looks) {
  for (int look = 1;; ++look) {
    if (!model_) co_return false;
    if (ready()) co_return true;
    if (looks && look >= *looks) co_return false;
    auto slept = sleep(every);
    if (!co_await slept) co_return false;
  }
}

appmodel::AppModel* StepClock::model() const { return model_.data(); }

// False both when the model is gone and when it has no client.
bool StepClock::line_open() const { return model_ && model_->client(); }

// This and the accessors below answer null once the model is gone. Ask again after each co_await,
// since a pointer kept across a wait may dangle.
const appmodel::CoreFacts* StepClock::facts() const { return model_ ? &model_->facts() : nullptr; }
appmodel::CoreActions* StepClock::actions() const {
  return model_ ? &model_->actions() : nullptr;
}
appmodel::Readings* StepClock::readings() const { return model_ ? &model_->readings() : nullptr; }
appmodel::AgentModel* StepClock::agent_model() const {
  return model_ ? &model_->agent_model() : nullptr;
}
appmodel::ChangeModel* StepClock::change_model() const {
  return model_ ? &model_->change_model() : nullptr;
}
appmodel::KnowledgeModel* StepClock::knowledge_model() const {
  return model_ ? &model_->knowledge_model() : nullptr;
}
appmodel::PlanModel* StepClock::plan_model() const {
  return model_ ? &model_->plan_model() : nullptr;
}
appmodel::WireLogModel* StepClock::wire_log_model() const {
  return model_ ? &model_->wire_log_model() : nullptr;
}
appmodel::BackupModel* StepClock::backup_model() const { return model_ ? &model_->backup_model() : nullptr; }
appmodel::ConnectModel* StepClock::connect_model() const { return model_ ? &model_->connect_model() : nullptr; }
appmodel::LibraryModel* StepClock::library_model() const { return model_ ? &model_->library_model() : nullptr; }
appmodel::MonitorModel* StepClock::monitor_model() const { return model_ ? &model_->monitor_model() : nullptr; }
appmodel::OutputModel* StepClock::output_model() const { return model_ ? &model_->output_model() : nullptr; }
appmodel::ReadingModel* StepClock::reading_model() const { return model_ ? &model_->reading_model() : nullptr; }
appmodel::RecoveryModel* StepClock::recovery_model() const {
  return model_ ? &model_->recovery_model() : nullptr;
}
appmodel::RepairModel* StepClock::repair_model() const { return model_ ? &model_->repair_model() : nullptr; }
appmodel::RigModel* StepClock::rig_model() const { return model_ ? &model_->rig_model() : nullptr; }

StepHost step_host(ContentView& window) {
  return StepHost{&window.model(), &window};
}

// A selected uid is not enough: its row must be among the fixtures, so an empty list gives false.
bool selected_listed(const appmodel::CoreFacts& facts) {
  const auto uid = facts.selected_uid();
  return uid && std::any_of(facts.fixtures().begin(), facts.fixtures().end(),
                            [&](const appmodel::Fixture& row) { return row.uid == *uid; });
}

bool selected_listed(const appmodel::AppModel& model) { return selected_listed(model.facts()); }

bool idle_with_snapshot(const appmodel::CoreFacts& facts, const appmodel::Readings& readings) {
  // The order matters: selected_listed proves that a uid is set before the snapshot is asked for
  // by it.
  return !facts.busy() && selected_listed(facts) && readings.snapshot_of(facts.selected_uid()).has_value();
}

bool idle_with_snapshot(appmodel::AppModel& model) { return idle_with_snapshot(model.facts(), model.readings()); }

}  // namespace veltrix::ui
