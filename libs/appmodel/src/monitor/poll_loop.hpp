#pragma once
// The loop both monitors poll by: pause for the record's interval (read
// afresh each time), one engine poll, the result handed to the record, until
// the task is cancelled, the record is gone or a poll fails. The loop holds
// the record weakly and the line strongly; a result that arrives after the
// task was cancelled is still handed over (the stop has ended the record by
// then), and the loop ends at its next check. An abandoned task's poll in
// flight is not waited for: the loop ends at once.

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>

#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/model_clock.hpp"
#include "veltrix/appmodel/planted_fault.hpp"
#include "veltrix/appmodel/task_handle.hpp"
#include "veltrix/client/line/monitor_line.hpp"
#include "veltrix/session/monitor_poll.hpp"

namespace veltrix::appmodel::monitor_detail {

// `apply` takes each poll's result; `failed` the first failure (the loop
// ends after it), with the task, whose abandon ends its waits too. A failure
// that arrives once the task was cancelled ends the loop quietly: the stop
// that cancelled it looks after the record.
template <class Record>
QCoro::Task<> poll_loop(
    TaskHandle self, std::shared_ptr<ModelClock> clock, std::weak_ptr<Record> record,
    LineOf<client::MonitorLine> line,
    std::function<void(Record&, const session::MonitorPoll&)> apply,
    std::function<QCoro::Task<>(TaskHandle, std::shared_ptr<Record>, std::exception_ptr)> failed) {
  for (;;) {
    std::chrono::milliseconds pause;
    {
      auto held = record.lock();
      if (self.cancelled() || !held) co_return;
      pause = held->interval();
    }
    auto pausing = sleep_for(self, *clock, pause);
    if (!co_await pausing) co_return;
    session::MonitorPoll poll;
    std::exception_ptr failure;
    QFuture<session::MonitorPoll> asked = line->monitor_poll();
    // Abandoned (its line let go or released), the loop ends without the answer.
    if (!planted(PlantedFault::poll_never_answered_at_let_go)) {
      auto answering = wait_on(self, asked);
      if (!co_await answering) co_return;
    }
    try {
      auto polling = answer_of(asked);
      poll = co_await polling;
    } catch (...) {
      failure = std::current_exception();
    }
    auto held = record.lock();
    if (!held) co_return;
    if (failure) {
      if (!self.cancelled()) {
        auto failing = failed(self, std::move(held), failure);
        co_await failing;
      }
      co_return;
    }
    apply(*held, poll);
  }
}

}  // namespace veltrix::appmodel::monitor_detail
