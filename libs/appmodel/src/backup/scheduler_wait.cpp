/*
 * Tells how long to sleep before the next look, never longer than `most`.
 */
#include "veltrix/appmodel/backup/scheduler_wait.hpp"

namespace veltrix::appmodel {

std::chrono::milliseconds scheduler_wait(std::optional<std::chrono::system_clock::time_point> due,
                                         std::chrono::system_clock::time_point now,
                                         std::chrono::milliseconds most) {
  using std::chrono::milliseconds;
  if (!due || *due <= now) return most;
  // Rounded up, plus a second to wake past the due time: 1500.2 ms gives 2501.
  const milliseconds wait = std::chrono::ceil<milliseconds>(*due - now) + std::chrono::seconds(1);
  return wait < most ? wait : most;
}

}  // namespace veltrix::appmodel
