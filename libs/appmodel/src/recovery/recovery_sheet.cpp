// Showing and closing the interrupted-work sheet: the connect dialog waits
// while it shows, and closing it acknowledges the tasks that could only be
// reported (their markers are dropped in the background) and opens the
// dialog that was asked for meanwhile.

#include <qcoro/qcorofuture.h>

#include "recovery/recovery_task.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/client/services/interrupted_work.hpp"
#include "veltrix/client/services/recovery.hpp"

namespace veltrix::appmodel {

namespace {

using RunTask = std::pair<session::InterruptedRun, state::running::Task>;

// One after another; a marker that cannot be dropped is offered again at
// the next start.
QCoro::Task<> dismiss_each(std::vector<RunTask> said) {
  for (const RunTask& pair : said) {
    try {
      auto dismissing = client::Recovery::dismiss(pair.first, pair.second);
      co_await dismissing;
    } catch (...) {
    }
  }
}

}  // namespace

void RecoveryModel::show_connect_unless_recovering() {
  if (show_recovery())
    set_connect_after_recovery(true);
  else
    Q_EMIT connect_wanted();
}

void RecoveryModel::close_recovery() {
  std::vector<RunTask> said;
  edit_recovery(*this, &RecoveryModel::set_recovery, [&](RecoveryState& state) {
    std::vector<session::InterruptedRun> kept;
    for (const auto& run : state.runs) {
      session::InterruptedRun left = run;
      left.tasks.clear();
      for (const auto& task : run.tasks) {
        if (client::said_only(task))
          said.emplace_back(run, task);
        else
          left.tasks.push_back(task);
      }
      if (!left.tasks.empty()) kept.push_back(std::move(left));
    }
    state.runs = std::move(kept);
    state.confirming_discard.reset();
  });
  if (!said.empty()) dismiss_each(std::move(said));
  set_show_recovery(false);
  if (connect_after_recovery()) {
    set_connect_after_recovery(false);
    const auto kind = facts_.connection().kind;
    if (kind == Connection::Kind::Waiting || kind == Connection::Kind::Disconnected)
      Q_EMIT connect_wanted();
  }
}

}  // namespace veltrix::appmodel
