#pragma once
// SpacedPace: another pace's clock, waits and turns, with a few times its
// spacing: a view whose every row changes on each change of a long run (a
// crowded line's groups of findings, each unit read adding to every group)
// follows the run less often than once a frame.
//
//   SpacedPace slower(RefreshPace::system(), 6);   // every 96 ms
//
// GUI thread; the pace it follows outlives it.

#include <utility>

#include "veltrix/ui/shell/refresh_pace.hpp"

namespace veltrix::ui {

class SpacedPace final : public RefreshPace {
 public:
  SpacedPace(RefreshPace& base, int times) : RefreshPace(base.every() * times), base_(base) {}

  Clock::time_point now() const override { return base_.now(); }
  void after(std::chrono::milliseconds wait, QObject* context, std::function<void()> run) override {
    base_.after(wait, context, std::move(run));
  }
  bool turn_spent() const override { return base_.turn_spent(); }

 private:
  RefreshPace& base_;
};

}  // namespace veltrix::ui
