#pragma once
// A blocking engine call that belongs to no line, run off the GUI thread and
// awaited on it: its answer, or none with `failure` holding what it threw.
// Both come back in the result (a coroutine takes nothing by reference).
//
//   auto reading = off_thread(std::move(job));   // named: no temporary across the wait
//   OffThreadAnswer<Plan> plan = co_await reading;
//   if (!plan.value) show(plan.failure);

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

#include "line_answer.hpp"
#include "veltrix/client/line/serial_executor.hpp"

namespace veltrix::appmodel {

template <class T>
struct OffThreadAnswer {
  std::optional<T> value;      // none when the job threw
  std::exception_ptr failure;  // what it threw
};

template <class T>
QCoro::Task<OffThreadAnswer<T>> off_thread(std::function<T()> job) {
  QFuture<T> running = client::in_background(std::move(job));
  OffThreadAnswer<T> out;
  try {
    auto answered = answer_of(running);
    out.value = co_await answered;
  } catch (...) {
    out.failure = std::current_exception();
  }
  co_return out;
}

}  // namespace veltrix::appmodel
