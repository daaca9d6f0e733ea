#pragma once
// RefreshPace: the spacing a paced RefreshLater keeps between its runs, and
// the clock and the waits it keeps it by. The program's windows refresh
// their busiest views on the system's pace: at most once per frame (16 ms)
// while changes keep arriving, a read of a long line landing one unit per
// turn of the event loop. A test hands its views a pace on its own clock,
// or none (every refresh in the next turn).
// A refresh due in a turn that has had its share of the GUI thread
// (turn_spent) waits for a later turn, for at most one spacing.
// GUI thread.

#include <chrono>
#include <functional>

class QObject;

namespace veltrix::ui {

class RefreshPace {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RefreshPace(std::chrono::milliseconds every) : every_(every) {}
  virtual ~RefreshPace() = default;

  // The least time from one run of a paced refresh to its next.
  std::chrono::milliseconds every() const { return every_; }
  virtual Clock::time_point now() const = 0;
  // Runs `run` once `wait` has passed, on the GUI thread; nothing once
  // `context` is gone.
  virtual void after(std::chrono::milliseconds wait, QObject* context, std::function<void()> run) = 0;
  // Whether the turn running has had its share of the GUI thread (TurnBudget).
  virtual bool turn_spent() const = 0;

  // The steady clock and the event loop's timers, one frame apart.
  static RefreshPace& system();

 private:
  std::chrono::milliseconds every_;
};

}  // namespace veltrix::ui
