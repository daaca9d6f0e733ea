#pragma once
// TurnBudget: how long the GUI thread has been at work in this turn of its
// event loop (since the first event it was handed after its loop last went
// to wait), so that work which can wait a turn
// leaves the rest of a long turn to the next: the timers, the paints and the
// input due come between. A turn whose work passed `kShare` has had its
// share: a frame is 16 ms, and on a busy core the thread gets about half of
// the wall time, so a turn that keeps to its share stays within two frames.
// A turn can also be counted spent by what it did (spend_rest). A test that
// pumps the loop without waiting sees its passes as turns with EachPassATurn.
// GUI thread.
//
//   if (TurnBudget::spent()) { /* run it in a later turn */ }

#include <chrono>
#include <optional>

namespace veltrix::ui {

class TurnBudget {
 public:
  static constexpr std::chrono::milliseconds kShare{6};

  // Whether the work of the turn running passed its share, or was counted
  // spent (spend_rest); false before the loop first woke.
  static bool spent();
  // Counts the turn running spent whatever its time so far: a turn that
  // brings a page into sight, to be laid out and painted, leaves the work
  // that can wait to a later turn.
  static void spend_rest();
  // How long the turn running has been at work; none before the first turn.
  static std::optional<std::chrono::steady_clock::duration> used();
  // Follows the calling thread's event loop (its waits and the events after
  // them); once per thread, and spent() does it too.
  static void follow();
  // The turn running, by its number: each turn opened has the next (0
  // before the first); the same number within one turn.
  static unsigned long turn();

  // While one lives, each pass of the loop opens a turn as well, where the
  // dispatcher says it woke (`awake`): a pass that may not wait (a test's
  // processEvents(), which never says it goes to wait) is a turn of its own,
  // as each pass of the program's waiting loop is. Without one (the
  // program), turns open at the waits alone. One at a time, on the thread
  // the loop is followed on.
  class EachPassATurn {
   public:
    EachPassATurn();
    ~EachPassATurn();
    EachPassATurn(const EachPassATurn&) = delete;
    EachPassATurn& operator=(const EachPassATurn&) = delete;
  };
};

}  // namespace veltrix::ui
