#pragma once
// A blocking engine call that belongs to no line, run off the GUI thread and
// awaited on it: its answer, or none with `failure` holding what it threw.
//
//   std::exception_ptr failure;
//   auto reading = off_thread(std::move(job), failure);   // named: no temporary across the wait
//   std::optional<Plan> plan = co_await reading;

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

#include "line_answer.hpp"
#include "veltrix/client/line/serial_executor.hpp"

namespace veltrix::appmodel {

template <class T>
QCoro::Task<std::optional<T>> off_thread(std::function<T()> job, std::exception_ptr& failure) {
  QFuture<T> running = client::in_background(std::move(job));
  std::optional<T> out;
  try {
    auto answered = answer_of(running);
    out = co_await answered;
  } catch (...) {
    failure = std::current_exception();
  }
  co_return out;
}

}  // namespace veltrix::appmodel
