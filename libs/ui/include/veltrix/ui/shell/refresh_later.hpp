#pragma once
// RefreshLater: a view's refresh asked for any number of times within one
// turn of the event loop and run once, in the next turn, after every change
// of that turn has landed. A model that sets several of its fields in turn
// then redraws the view once, with all of them. `now()` refreshes at once
// (a view told to show something else), and a refresh still queued then
// runs nothing.
// Lives on the GUI thread with its owner, and runs nothing once the owner is
// gone.
//
//   refresh_ = new RefreshLater(this, [this] { refresh(); });
//   connect(&model.readings(), &Readings::snapshots_changed, refresh_, &RefreshLater::ask);

#include <functional>

#include <QtCore/QObject>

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

 private:
  void run_queued();

  std::function<void()> refresh_;
  bool pending_ = false;
};

}  // namespace veltrix::ui
