// A refresh run once per turn of the event loop, or paced: at most once per
// spacing while asks keep coming.

#include "veltrix/ui/shell/refresh_later.hpp"

#include <QtCore/QMetaObject>
#include <chrono>

namespace veltrix::ui {

RefreshLater::RefreshLater(QObject* owner, std::function<void()> refresh)
    : QObject(owner), refresh_(std::move(refresh)) {}

void RefreshLater::ask() {
  if (pending_) return;
  pending_ = true;
  const std::uint64_t asked = ++asked_;
  if (pace_ && ran_at_) {
    const auto since = pace_->now() - *ran_at_;
    if (since < pace_->every()) {
      // Asked within the spacing of the last run: it runs once the spacing is out.
      const auto rest = std::chrono::ceil<std::chrono::milliseconds>(pace_->every() - since);
      pace_->after(rest, this, [this, asked] { run_queued(asked); });
      return;
    }
  }
  QMetaObject::invokeMethod(this, [this, asked] { run_queued(asked); }, Qt::QueuedConnection);
}

void RefreshLater::now() {
  pending_ = false;
  put_off_at_.reset();
  if (pace_) ran_at_ = pace_->now();
  refresh_();
}

void RefreshLater::run_queued(std::uint64_t asked) {
  if (!pending_ || asked != asked_) return;
  if (pace_ && pace_->turn_spent()) {
    const RefreshPace::Clock::time_point at = pace_->now();
    if (!put_off_at_) put_off_at_ = at;
    if (at - *put_off_at_ < pace_->every()) {
      // A later turn, after the timers and paints this one kept waiting.
      pace_->after(std::chrono::milliseconds(0), this, [this, asked] { run_queued(asked); });
      return;
    }
  }
  now();
}

}  // namespace veltrix::ui
