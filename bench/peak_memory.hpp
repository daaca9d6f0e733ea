#pragma once
// Peak resident memory of one step of a benchmark (Linux): reset the
// high-water mark through /proc/self/clear_refs, run the step, read VmHWM.
//
//   const bool measured = veltrix::bench::reset_peak();
//   const double before = veltrix::bench::status_mib("VmRSS");
//   step();
//   const double peak = veltrix::bench::status_mib("VmHWM");   // growth: peak - before

#include <malloc.h>

#include <cstddef>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the bytes its allocator has handed out
// and not taken back.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace veltrix::bench {

// A figure from /proc/self/status ("VmHWM", "VmRSS"), in MiB; 0 when absent.
inline double status_mib(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with(key + ":")) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  }
  return 0;
}

// The heap the program holds allocated now, in MiB: what it has not freed,
// whatever the allocator keeps for reuse or the system still counts as
// resident (the address sanitizer's own allocator included).
inline double heap_mib() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
  return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
#endif
}

// Starts a new high-water mark of resident memory; false where the system
// does not allow it.
inline bool reset_peak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace veltrix::bench
