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
//
// With VELTRIX_BENCH_STALL_TIMES set, each gap over 16 ms (or over the
// number of ms it holds) goes to stderr as "stall START END CPU_MS", its
// ends on the monotonic clock in seconds (what `perf record -k
// CLOCK_MONOTONIC` stamps its samples with), to pick a profile's samples.

#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

namespace veltrix::bench {

class GuiTicks {
 public:
  using Clock = std::chrono::steady_clock;

  GuiTicks() {
    if (qEnvironmentVariableIsSet("VELTRIX_BENCH_STALL_TIMES")) {
      bool given = false;
      const double over = qEnvironmentVariable("VELTRIX_BENCH_STALL_TIMES").toDouble(&given);
      print_over_ms_ = given ? over : 16.0;
    }
    tick_.setTimerType(Qt::PreciseTimer);
    tick_.setInterval(1);
    QObject::connect(&tick_, &QTimer::timeout, [this] {
      const Clock::time_point now = Clock::now();
      const double cpu = thread_cpu_ms();
      const double late = std::chrono::duration<double, std::milli>(now - last_).count() - 1.0;
      worst_ms_ = std::max(worst_ms_, late);
      busiest_ms_ = std::max(busiest_ms_, cpu - last_cpu_);
      if (late > 16.0) ++over_frame_;
      if (late > 33.0) ++over_two_frames_;
      if (print_over_ms_ && late > *print_over_ms_)
        std::fprintf(stderr, "stall %.6f %.6f %.1f\n", seconds(last_), seconds(now), cpu - last_cpu_);
      ++ticks_;
      last_ = now;
      last_cpu_ = cpu;
    });
    tick_.start();
  }

  void stop() { tick_.stop(); }

  double worst_ms() const { return worst_ms_; }
  int over_frame() const { return over_frame_; }
  int over_two_frames() const { return over_two_frames_; }
  long ticks() const { return ticks_; }
  double busiest_ms() const { return busiest_ms_; }

  // The calling thread's CPU time.
  static double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  }

 private:
  static double seconds(Clock::time_point at) {
    return std::chrono::duration<double>(at.time_since_epoch()).count();
  }

  QTimer tick_;
  std::optional<double> print_over_ms_;
  Clock::time_point last_ = Clock::now();
  double last_cpu_ = thread_cpu_ms();
  double worst_ms_ = 0;
  double busiest_ms_ = 0;
  int over_frame_ = 0;
  int over_two_frames_ = 0;
  long ticks_ = 0;
};

}  // namespace veltrix::bench
