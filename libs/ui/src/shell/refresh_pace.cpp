// RefreshPace: the system's, on the steady clock and the event loop's timers.

#include "veltrix/ui/shell/refresh_pace.hpp"

#include <QtCore/QTimer>

#include "veltrix/ui/shell/turn_budget.hpp"
#include <utility>

namespace veltrix::ui {
namespace {

class SystemPace final : public RefreshPace {
 public:
  SystemPace() : RefreshPace(std::chrono::milliseconds(16)) {}
  Clock::time_point now() const override { return Clock::now(); }
  void after(std::chrono::milliseconds wait, QObject* context, std::function<void()> run) override {
    // A precise timer: a coarse one may fire up to 5 % late, past the frame.
    QTimer::singleShot(wait, Qt::PreciseTimer, context, std::move(run));
  }
  bool turn_spent() const override { return TurnBudget::spent(); }
};

}  // namespace

RefreshPace& RefreshPace::system() {
  static SystemPace pace;
  return pace;
}

}  // namespace veltrix::ui
