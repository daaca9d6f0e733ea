#pragma once
// FakeRefreshPace: a refresh pace on a clock the test moves on itself: its
// waits end only as `advance` passes their end, in the order they end; its
// turns have had their share while `spent` holds. Each `advance` is a turn:
// a wait of no time made in one ends in the next.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "veltrix/ui/shell/refresh_pace.hpp"

namespace veltrix::ui {

class FakeRefreshPace final : public RefreshPace {
 public:
  explicit FakeRefreshPace(std::chrono::milliseconds every = std::chrono::milliseconds(16)) : RefreshPace(every) {}

  Clock::time_point now() const override { return now_; }
  void after(std::chrono::milliseconds wait, QObject* context, std::function<void()> run) override {
    waits_.push_back({now_ + wait, context, std::move(run), wait.count() == 0 ? turn_ : 0});
  }

  bool turn_spent() const override { return spent; }
  bool spent = false;

  // Moves the clock on by `span`, running each wait that ends by then.
  void advance(std::chrono::milliseconds span) {
    const Clock::time_point until = now_ + span;
    const std::uint64_t turn = ++turn_;
    for (;;) {
      // Not a wait of no time made in this turn.
      const auto due = [turn](const Wait& wait) { return wait.turn != turn; };
      auto next = waits_.end();
      for (auto at = waits_.begin(); at != waits_.end(); ++at)
        if (due(*at) && (next == waits_.end() || at->end < next->end)) next = at;
      if (next == waits_.end() || next->end > until) break;
      Wait wait = std::move(*next);
      waits_.erase(next);
      now_ = std::max(now_, wait.end);
      if (wait.context) wait.run();
    }
    now_ = until;
  }
  // How many waits have not ended yet.
  std::size_t waiting() const { return waits_.size(); }

 private:
  struct Wait {
    Clock::time_point end;
    QPointer<QObject> context;
    std::function<void()> run;
    // The turn a wait of no time was made in (none: 0).
    std::uint64_t turn = 0;
  };
  Clock::time_point now_{};
  std::uint64_t turn_ = 0;
  std::vector<Wait> waits_;
};

}  // namespace veltrix::ui
