#pragma once
// TurnBudget: how long the GUI thread has been at work in this turn of its
// event loop (since the loop last woke), so that work which can wait a turn
// leaves the rest of a long turn to the next: the timers, the paints and the
// input due come between. A turn whose work passed `kShare` has had its
// share: a frame is 16 ms, and on a busy core the thread gets about half of
// the wall time, so a turn that keeps to its share stays within two frames.
// GUI thread.
//
//   if (TurnBudget::spent()) { /* run it in a later turn */ }

#include <chrono>

namespace veltrix::ui {

class TurnBudget {
 public:
  static constexpr std::chrono::milliseconds kShare{6};

  // Whether the work of the turn running passed its share; false before the
  // loop first woke.
  static bool spent();
  // Follows the calling thread's event loop (its dispatcher's wakes); once
  // per thread, and spent() does it too.
  static void follow();
};

}  // namespace veltrix::ui
