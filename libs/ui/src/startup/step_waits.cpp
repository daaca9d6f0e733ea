#include "veltrix/ui/startup/step_waits.hpp"

#include <qcoro/qcorofuture.h>

#include <algorithm>

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/model_clock.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/readings.hpp"

namespace veltrix::ui {

StepClock::StepClock(const StepHost& host) : model_(host.model) {
  if (model_) clock_ = model_->services().clock;
}

QCoro::Task<bool> StepClock::sleep(std::chrono::milliseconds duration) {
  if (!model_ || !clock_) co_return false;
  auto waited = clock_->after(std::max(duration, std::chrono::milliseconds(0)));
  co_await waited;  // a wait that ends early counts as done
  co_return !model_.isNull();
}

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

bool selected_listed(const appmodel::AppModel& model) {
  const auto uid = model.selected_uid();
  return uid && std::any_of(model.fixtures().begin(), model.fixtures().end(),
                            [&](const appmodel::Fixture& row) { return row.uid == *uid; });
}

bool idle_with_snapshot(appmodel::AppModel& model) {
  return !model.busy() && selected_listed(model) &&
         model.readings().snapshot_of(model.selected_uid()).has_value();
}

}  // namespace veltrix::ui
