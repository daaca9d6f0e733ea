#pragma once
// RefreshLater: a view's refresh asked for any number of times within one
// turn of the event loop and run once, in the next turn, after every change
// of that turn has landed. A model that sets several of its fields in turn
// then redraws the view once, with all of them. `now()` refreshes at once
// (a view told to show something else), and a refresh still queued then
// runs nothing.
// Paced (set_pace), the refresh runs at most once per the pace's spacing
// while changes keep arriving: the first ask after a quiet spell runs in the
// next turn as above, an ask within the spacing of the last run waits out
// the rest of it and runs then, with every change asked for meanwhile. A
// read of a long line lands one unit per turn; the views it changes follow
// it once per frame, not once per unit, and the last change is shown one
// spacing after it at the latest. A paced refresh due in a turn that has
// had its share of the GUI thread (a read's answers taken in before it)
// waits for a later turn, up to one spacing from when it was first due, so
// the work of one turn is cut between two frames.
// Lives on the GUI thread with its owner, and runs nothing once the owner is
// gone.
//
//   refresh_ = new RefreshLater(this, [this] { refresh(); });
//   connect(&model.readings(), &Readings::snapshots_changed, refresh_, &RefreshLater::ask);

#include <cstdint>
#include <functional>
#include <optional>

#include <QtCore/QObject>

#include "veltrix/ui/shell/refresh_pace.hpp"

namespace veltrix::ui {

class RefreshLater final : public QObject {
  Q_OBJECT

 public:
  RefreshLater(QObject* owner, std::function<void()> refresh);

  // Asks for the refresh: queued unless one is queued already.
  void ask();
  // Runs the refresh now; one queued before runs nothing.
  void now();
  bool pending() const { return pending_; }
  // Paces the refreshes by `pace` from now on; none (as made): each in the
  // turn after its ask. A refresh already queued runs as it was queued.
  void set_pace(RefreshPace* pace) { pace_ = pace; }

 private:
  // Runs the refresh the ask `asked` queued, unless another ran or was asked since.
  void run_queued(std::uint64_t asked);

  std::function<void()> refresh_;
  bool pending_ = false;
  // Counts the asks that queued a refresh: a wake of an older one runs nothing.
  std::uint64_t asked_ = 0;
  RefreshPace* pace_ = nullptr;
  // When the refresh last ran, on the pace's clock.
  std::optional<RefreshPace::Clock::time_point> ran_at_;
  // When the refresh queued was first due and put off for a spent turn.
  std::optional<RefreshPace::Clock::time_point> put_off_at_;
};

}  // namespace veltrix::ui
