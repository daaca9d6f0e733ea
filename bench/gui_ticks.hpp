#pragma once
// The GUI thread's gaps, as the views benchmarks measure them: a 1 ms
// timer on the calling thread's event loop, each tick's lateness past its
// millisecond, and the most CPU time the thread spent between two ticks
// (the gap less any wait for a core on a loaded machine).
//
//   veltrix::bench::GuiTicks ticks;             // ticking from here
//   run_until(done);
//   ticks.stop();
//   state.counters["longest_gap_ms"] = ticks.worst_ms();

#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>

namespace veltrix::bench {

class GuiTicks {
 public:
  using Clock = std::chrono::steady_clock;

  GuiTicks() {
    tick_.setTimerType(Qt::PreciseTimer);
    tick_.setInterval(1);
    QObject::connect(&tick_, &QTimer::timeout, [this] {
      const Clock::time_point now = Clock::now();
      const double cpu = thread_cpu_ms();
      const double late = std::chrono::duration<double, std::milli>(now - last_).count() - 1.0;
      worst_ms_ = std::max(worst_ms_, late);
      busiest_ms_ = std::max(busiest_ms_, cpu - last_cpu_);
      if (late > 16.0) ++over_frame_;
      ++ticks_;
      last_ = now;
      last_cpu_ = cpu;
    });
    tick_.start();
  }

  void stop() { tick_.stop(); }

  double worst_ms() const { return worst_ms_; }
  int over_frame() const { return over_frame_; }
  long ticks() const { return ticks_; }
  double busiest_ms() const { return busiest_ms_; }

  // The calling thread's CPU time.
  static double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  }

 private:
  QTimer tick_;
  Clock::time_point last_ = Clock::now();
  double last_cpu_ = thread_cpu_ms();
  double worst_ms_ = 0;
  double busiest_ms_ = 0;
  int over_frame_ = 0;
  long ticks_ = 0;
};

}  // namespace veltrix::bench
