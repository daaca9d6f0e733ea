#pragma once
// FakeRefreshPace: a refresh pace on a clock the test moves on itself: its
// waits end only as `advance` passes their end, in the order they end.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <algorithm>
#include <chrono>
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
    waits_.push_back({now_ + wait, context, std::move(run)});
  }

  // Moves the clock on by `span`, running each wait that ends by then.
  void advance(std::chrono::milliseconds span) {
    const Clock::time_point until = now_ + span;
    for (;;) {
      const auto next = std::min_element(waits_.begin(), waits_.end(),
                                         [](const Wait& a, const Wait& b) { return a.end < b.end; });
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
  };
  Clock::time_point now_{};
  std::vector<Wait> waits_;
};

}  // namespace veltrix::ui
