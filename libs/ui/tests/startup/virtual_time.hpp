#pragma once
// Time for the scripted steps' tests: `pass` moves the model's settable
// clock on in 10 ms strides, letting every step woken by a stride run;
// `run_line_until` does the same while the simulated line's engine works on
// its own threads, each stride's work let run to its end (the line's jobs
// and what they post), until `until` holds (false when it never did).

#include <QtCore/QCoreApplication>
#include <algorithm>
#include <chrono>
#include <functional>

#include "veltrix/testing/qt/settable_clock.hpp"
#include "veltrix/testing/qt/settle.hpp"

namespace veltrix::ui {

inline void pass(testing::SettableClock& clock, std::chrono::milliseconds time) {
  using namespace std::chrono_literals;
  for (auto left = time; left > 0ms; left -= 10ms) {
    clock.advance(std::min(left, std::chrono::milliseconds(10ms)));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
}

inline bool run_line_until(testing::SettableClock& clock, const std::function<bool()>& until, int turns = 60000) {
  for (int turn = 0; turn < turns && !until(); ++turn) {
    clock.advance(std::chrono::milliseconds(10));
    (void)testing::settle();
  }
  return until();
}

}  // namespace veltrix::ui
