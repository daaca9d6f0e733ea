#pragma once
// BackupModel: backups of the bench's data: the sheet, the scheduler and the menu's backup.
// Owned by the application model and reached through it (`model.backup_model()`);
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

#include "veltrix/appmodel/model_names.hpp"
#include "veltrix/appmodel/backup/backup_schedule.hpp"
#include "veltrix/appmodel/backup/backup_setting_value.hpp"
#include "veltrix/appmodel/backup/backup_state.hpp"
#include "veltrix/appmodel/states/scheduled_backup_result.hpp"
#include "veltrix/appmodel/store_changed.hpp"
#include "veltrix/appmodel/task_handle.hpp"

namespace veltrix::appmodel {

class AppModel;
class ConnectModel;
class CoreActions;
class CoreFacts;
class KnowledgeModel;
class LibraryModel;
class Readings;
class WatchModel;

class BackupModel final : public QObject {
  Q_OBJECT

 public:
  // Acts through the core's actions and reads its facts; the readings and the sibling models it
  // reloads after a restore are the core's too. All are made before it and outlive it.
  BackupModel(CoreActions& actions, const CoreFacts& facts,
              const Readings& readings, ConnectModel& connect, KnowledgeModel& knowledge,
              LibraryModel& library, WatchModel& watch)
      : actions_(actions),
        facts_(facts),
        readings_(readings),
        connect_(connect),
        knowledge_(knowledge),
        library_(library),
        watch_(watch) {
    read_last_backup();
  }


  // the backup and restore sheet
  const std::optional<BackupState>& backup() const { return backup_; }
  // the last successful scheduled backup (user default)
  const OptionalTime& backup_last_success() const { return backup_last_success_; }
  // the last scheduled backup's result (user default)
  const std::optional<ScheduledBackupResult>& backup_last_result() const {
    return backup_last_result_;
  }
  // a scheduled backup is being written
  bool scheduled_backup_running() const { return scheduled_backup_running_; }
  // when the backup scheduler looks next
  const OptionalTime& next_backup_check() const { return next_backup_check_; }
  // the backup scheduler
  const std::optional<TaskHandle>& backup_scheduler() const { return backup_scheduler_; }
  // a backup started from the menu, shown as a notice
  const std::optional<ScheduledBackupResult>& backup_from_menu() const { return backup_from_menu_; }
  // takes that notice down
  const std::optional<TaskHandle>& backup_from_menu_clear() const {
    return backup_from_menu_clear_;
  }

  // --- problem report, backups
  // The backup sheet: a backup into a chosen folder, an archive read and
  // then restored with the settings it carries. These set and clear busy
  // themselves and show their failures in the sheet only.
  void back_up_bench_data();
  void back_up_to(const std::string& folder);
  void restore_from_backup();
  void inspect_backup(const std::string& archive);
  void confirm_restore();
  // Closes the sheet and restarts the scheduler.
  void close_backup();
  // The sheet's window closed by the technician (its own buttons go through
  // `close_backup`): the sheet goes, the scheduler goes on as it is.
  void dismiss_backup_sheet() { set_backup(std::nullopt); }
  // The restore's "Restore these too" as the technician ticks it: whether the
  // files the library's signature doesn't vouch for are restored as well;
  // nothing without a sheet.
  void restore_unsigned_too(bool on);
  // The settings a backup carries, as the store holds them now.
  BackupSettings backup_settings() const;
  // The scheduler: one loop that checks at once, then one second after each
  // due moment and at least every backup_check_most; the sheet open keeps
  // it idle.
  void start_backup_scheduler();
  // Its running loop cancelled and forgotten and a new one started, which
  // works out its next wake from the schedule as the settings hold it now: a
  // changed schedule takes effect at once this way, where starting alone
  // would keep the loop that runs (src/backup/restart_backup_scheduler.cpp).
  void restart_backup_scheduler();
  // One check; `now` backs up at once into the scheduled folder.
  QCoro::Task<> check_backup_schedule(bool now);
  void back_up_now_from_menu();
  void back_up_now();
  // The last result while the schedule is on and it failed or found no folder there.
  std::optional<ScheduledBackupResult> backup_notice() const;
  BackupSchedule backup_schedule() const;
  // The schedule's settings, each stored as given: the frequency's and the
  // weekday's stored names, the time as "HH:MM", how many to keep, the
  // folder. The scheduler goes on as it is until restarted.
  void set_backup_frequency(const std::string& stored);
  void set_backup_weekday(const std::string& stored);
  void set_backup_time(const std::string& stored);
  void set_backup_keep(int count);
  void set_backup_folder(const std::string& folder);

 Q_SIGNALS:
  void backup_changed();
  void backup_last_success_changed();
  void backup_last_result_changed();
  void scheduled_backup_running_changed();
  void next_backup_check_changed();
  void backup_scheduler_changed();
  void backup_from_menu_changed();
  void backup_from_menu_clear_changed();

 private:
  // The writers of the fields above that only this model's own work
  // changes: its alone (tests through their own TestAccess).
  friend struct TestAccess;
  void set_backup(const std::optional<BackupState>& value) {
    if (store_changed(backup_, value)) Q_EMIT backup_changed();
  }
  void set_backup_scheduler(const std::optional<TaskHandle>& value) {
    if (store_changed(backup_scheduler_, value)) Q_EMIT backup_scheduler_changed();
  }
  void set_backup_last_success(const OptionalTime& value) {
    if (store_changed(backup_last_success_, value)) Q_EMIT backup_last_success_changed();
  }
  void set_backup_last_result(const std::optional<ScheduledBackupResult>& value) {
    if (store_changed(backup_last_result_, value)) Q_EMIT backup_last_result_changed();
  }
  void set_scheduled_backup_running(bool value) {
    if (store_changed(scheduled_backup_running_, value)) Q_EMIT scheduled_backup_running_changed();
  }
  void set_next_backup_check(const OptionalTime& value) {
    if (store_changed(next_backup_check_, value)) Q_EMIT next_backup_check_changed();
  }
  void set_backup_from_menu(const std::optional<ScheduledBackupResult>& value) {
    if (store_changed(backup_from_menu_, value)) Q_EMIT backup_from_menu_changed();
  }
  void set_backup_from_menu_clear(const std::optional<TaskHandle>& value) {
    if (store_changed(backup_from_menu_clear_, value)) Q_EMIT backup_from_menu_clear_changed();
  }
  // The last backup's time and result as stored, read once as the model is
  // made (src/backup/last_backup.cpp).
  void read_last_backup();

  CoreActions& actions_;
  const CoreFacts& facts_;
  const Readings& readings_;
  ConnectModel& connect_;
  KnowledgeModel& knowledge_;
  LibraryModel& library_;
  WatchModel& watch_;
  // Backups (src/backup/): the sheet's and the scheduler's text of a failure.
  std::string backup_error_text(const std::exception_ptr& error) const;
  QCoro::Task<> reload_after_restore();
  QCoro::Task<> back_up_now_noting(bool notice);
  std::optional<BackupState> backup_;
  OptionalTime backup_last_success_;
  std::optional<ScheduledBackupResult> backup_last_result_;
  bool scheduled_backup_running_{false};
  OptionalTime next_backup_check_;
  std::optional<TaskHandle> backup_scheduler_;
  std::optional<ScheduledBackupResult> backup_from_menu_;
  std::optional<TaskHandle> backup_from_menu_clear_;
};

}  // namespace veltrix::appmodel
