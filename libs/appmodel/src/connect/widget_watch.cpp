// The widget watch: while a USB widget is adopted, the model asks the
// engine every two seconds whether the widget still answers. Any failure
// ends the watch and goes to the banner; "widget-gone" there disconnects
// and waits for the widget to come back.

#include <qcoro/qcorofuture.h>

#include "line_answer.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/client/line/line_client.hpp"
#include "veltrix/client/line/serial_executor.hpp"

namespace veltrix::appmodel {

void ConnectModel::watch_widget(LineClientPtr line) {
  if (widget_watch()) widget_watch()->cancel();
  // The core's actions outlive this model, so they are there while it is.
  QPointer<ConnectModel> self(this);
  CoreActions* core = &actions_;
  std::shared_ptr<ModelClock> clock = actions_.services().clock;
  std::chrono::milliseconds every = actions_.services().timings.widget_watch;
  set_widget_watch(start_task([self, core, line, clock, every](TaskHandle task) -> QCoro::Task<> {
    while (!task.cancelled()) {
      QCoro::Task<bool> waiting = sleep_for(task, *clock, every);
      co_await waiting;  // an interrupted wait is only a wait
      if (task.cancelled()) co_return;  // cancelled while it waited: no further check
      std::exception_ptr failure;
      auto checked = answer_of(client::in_background<bool>([line] {
        line->check_widget();
        return true;
      }));
      try {
        co_await checked;
      } catch (...) {
        failure = std::current_exception();
      }
      if (failure) {
        // Shown from the event loop once this loop has ended: the failure
        // may disconnect and start the replug wait, which must not happen
        // inside the loop being ended.
        if (!task.cancelled() && self)
          QMetaObject::invokeMethod(
              self.data(),
              [self, core, failure, task] {
                if (self && !task.cancelled()) core->fail(failure);
              },
              Qt::QueuedConnection);
        co_return;
      }
    }
  }));
}

}  // namespace veltrix::appmodel
