#pragma once
// Every core a benchmark may run on kept busy (Linux): one thread spinning
// on each core of the process's affinity mask, pinned there, at the
// process's own priority, for as long as the object lives. Run the program
// under taskset onto a few cores (`taskset -c 12-14 bench_app_views`): on
// more than `kMostCores` the benchmark is skipped rather than fill a shared
// machine's every core.
//
//   BusyCores busy;
//   if (!busy.why_not().empty()) { state.SkipWithError(busy.why_not().c_str()); return; }
//
// Also the GUI thread's own time, split three ways between two moments: on a
// core, waiting for one (run-queue delay) and neither, which is blocked: a
// lock, a wait on another thread, a read of a file (`ThreadTimes`).

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace veltrix::bench {

class BusyCores {
 public:
  static constexpr int kMostCores = 4;

  BusyCores() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) != 0) {
      why_not_ = "the process's cores could not be read";
      return;
    }
    std::vector<int> cores;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &mask)) cores.push_back(cpu);
    if (cores.size() > static_cast<std::size_t>(kMostCores)) {
      why_not_ = "runs on " + std::to_string(cores.size()) + " cores: run it under taskset onto at most " +
                 std::to_string(kMostCores) + " (taskset -c 12-14)";
      return;
    }
    for (int cpu : cores)
      spinners_.emplace_back([this, cpu] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        pthread_setaffinity_np(pthread_self(), sizeof one, &one);
        unsigned long spins = 0;
        while (!stop_.load(std::memory_order_relaxed)) ++spins;
        spun_ += spins;
      });
  }
  ~BusyCores() {
    stop_ = true;
    for (std::thread& spinner : spinners_) spinner.join();
  }
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;

  // Empty when every core is busy; else why none is.
  const std::string& why_not() const { return why_not_; }
  int cores() const { return static_cast<int>(spinners_.size()); }

 private:
  std::string why_not_;
  std::atomic<bool> stop_{false};
  std::atomic<unsigned long> spun_{0};
  std::vector<std::thread> spinners_;
};

// The calling thread's time so far, in ms: on a core, and waiting for one
// (/proc/thread-self/schedstat); the rest of any span is blocked.
struct ThreadTimes {
  double on_cpu_ms = 0;
  double run_delay_ms = 0;

  static ThreadTimes now() {
    ThreadTimes times;
    if (std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r")) {
      unsigned long long on = 0, delay = 0;
      if (std::fscanf(file, "%llu %llu", &on, &delay) == 2) {
        times.on_cpu_ms = static_cast<double>(on) / 1e6;
        times.run_delay_ms = static_cast<double>(delay) / 1e6;
      }
      std::fclose(file);
    }
    return times;
  }
};

}  // namespace veltrix::bench
