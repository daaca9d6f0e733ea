#pragma once
// RecoveryModel: recovery of work an earlier run left interrupted.
// Owned by the application model and reached through it (`model.recovery_model()`);
// each field has its change signal, and an equal write stays silent. GUI thread only.

#include <qcoro/qcorotask.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/appmodel/states/held_output_state.hpp"
#include "veltrix/appmodel/states/recovery_state.hpp"
#include "veltrix/appmodel/store_changed.hpp"
#include "veltrix/session/recovery.hpp"

namespace veltrix::appmodel {

class AppModel;
class CoreActions;
class CoreFacts;
struct OpenedPorts;
class OutputModel;
class ReadingModel;

class RecoveryModel final : public QObject {
  Q_OBJECT

 public:
  // Acts through the core's actions and reads its facts; the ports opened
  // (which the connect model writes), `output` and `reading` are the core's
  // too. All are made before this model and outlive it. The connect dialog
  // it opens is asked for (`connect_wanted`), the connect model standing
  // above it.
  RecoveryModel(CoreActions& actions, const CoreFacts& facts,
                const OpenedPorts& ports, OutputModel& output, ReadingModel& reading)
      : actions_(actions),
        facts_(facts),
        ports_(ports),
        output_(output),
        reading_(reading) {}


  // the interrupted-work sheet
  const RecoveryState& recovery() const { return recovery_; }
  // the interrupted-work sheet shows
  bool show_recovery() const { return show_recovery_; }
  // open the connect dialog once that sheet closes
  bool connect_after_recovery() const { return connect_after_recovery_; }

  // --- recovery of interrupted work
  // A task is named by its run's marker path and its id; an action on a task
  // the sheet no longer lists does nothing.
  void read_interrupted();
  void show_connect_unless_recovering();
  HeldOutputState held_output_state(const session::InterruptedRun& run,
                                    const state::running::Task& task) const;
  // Why the action cannot run now (the sheet shows it in its place); none when it can.
  std::optional<std::string> resume_blocked(const state::running::Task& task) const;
  std::optional<std::string> put_back_blocked(const state::running::Task& task) const;
  void recover_close(const std::string& run_path, std::uint64_t task_id);
  void recover_keep(const std::string& run_path, std::uint64_t task_id);
  void recover_file(const std::string& run_path, std::uint64_t task_id);
  // The first press asks for a second one on the same task.
  void recover_discard(const std::string& run_path, std::uint64_t task_id);
  void recover_put_back(const std::string& run_path, std::uint64_t task_id);
  void recover_resume(const std::string& run_path, std::uint64_t task_id);
  // A restore cut short: its task is dismissed, the sheet closes and the
  // same archive is inspected again (`restore_wanted`), whose plan lists
  // what is missing.
  void recover_restore(const std::string& run_path, std::uint64_t task_id);
  // The sheet opened again from the menu, on what it lists now.
  void open_recovery() { set_show_recovery(true); }
  void close_recovery();

 Q_SIGNALS:
  void recovery_changed();
  void show_recovery_changed();
  void connect_after_recovery_changed();
  // The connect dialog should open now.
  void connect_wanted();
  // The backup at `archive` should be inspected again to restore what is missing.
  void restore_wanted(const std::string& archive);

 private:
  // The writers of the fields above that only this model's own work
  // changes: its alone (tests through their own TestAccess).
  friend struct TestAccess;
  // The sheet, which the menu opens and the views act on through the
  // operations above; the helpers of its actions apart from the model are
  // handed its writer (src/recovery/recovery_task.hpp).
  void set_recovery(const RecoveryState& value) {
    if (store_changed(recovery_, value)) Q_EMIT recovery_changed();
  }
  void set_show_recovery(bool value) {
    if (store_changed(show_recovery_, value)) Q_EMIT show_recovery_changed();
  }
  void set_connect_after_recovery(bool value) {
    if (store_changed(connect_after_recovery_, value)) Q_EMIT connect_after_recovery_changed();
  }

  CoreActions& actions_;
  const CoreFacts& facts_;
  const OpenedPorts& ports_;
  OutputModel& output_;
  ReadingModel& reading_;
  RecoveryState recovery_;
  bool show_recovery_{false};
  bool connect_after_recovery_{false};
};

}  // namespace veltrix::appmodel
