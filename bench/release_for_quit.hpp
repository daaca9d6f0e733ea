#pragma once
// Letting the model's line go as the program does as it quits, the event
// loop run until it has (or `limit` passed).
//
//   release_for_quit(model);

#include <qcoro/qcorotask.h>

#include <chrono>

#include "run_events_until.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"

inline void release_for_quit(veltrix::appmodel::AppModel& model,
                             std::chrono::seconds limit = std::chrono::seconds(600)) {
  bool released = false;
  auto quit = [&]() -> QCoro::Task<> {
    co_await model.connect_model().release_line_for_quit();
    released = true;
  };
  quit();
  veltrix::bench::run_events_until([&] { return released; }, std::chrono::steady_clock::now() + limit);
}
