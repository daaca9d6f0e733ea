// The backup scheduler: one loop that asks the engine to write the scheduled
// backup when it is due, and keeps what the last run that recorded
// something came to ("backupLastResult", with "backupLastSuccess" for the
// last archive written) across restarts. Backing up now, from the menu or
// the settings, is the same check with the schedule made due at once.

#include <QtCore/QTimeZone>

#include "off_thread.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/backup/backups.hpp"
#include "veltrix/appmodel/backup/scheduler_wait.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"

namespace veltrix::appmodel {

namespace {

namespace backup = stores::backup;

// What a run recorded; none when no backup was due.
std::optional<ScheduledBackupResult::Outcome> outcome_of(const backup::Scheduled& run) {
  // NotDue gives none, and the caller then leaves the last recorded result as it was.
  switch (run.outcome) {
    case backup::Outcome::NotDue:
      return std::nullopt;
    case backup::Outcome::NoFolder:
      return ScheduledBackupResult::NoFolder{};
    case backup::Outcome::Unreachable:
      return ScheduledBackupResult::Unreachable{run.folder.value_or("")};
    case backup::Outcome::Written:
      break;
  }
  // Only a Written run gets here. Failing to delete older backups does not make it a failure:
  // prune_failed travels inside the written result.
  ScheduledBackupResult::Written written;
  if (run.written) written.path = run.written->path;
  written.pruned = run.pruned ? static_cast<std::int64_t>(run.pruned->size()) : 0;
  written.prune_failed = run.prune_failed;
  return written;
}

}  // namespace

// Read from the settings at each call, so a changed setting counts from the next check on without
// being pushed to the loop.
BackupSchedule BackupModel::backup_schedule() const {
  return BackupSchedule::from_settings(*actions_.services().settings);
}

// The text is stored unchecked. A name that BackupSchedule does not know reads back as Off.
void BackupModel::set_backup_frequency(const std::string& stored) {
  actions_.services().settings->set(setting_keys::kBackupFrequency, stored);
}

void BackupModel::set_backup_weekday(const std::string& stored) {
  actions_.services().settings->set(setting_keys::kBackupWeekday, stored);
}

void BackupModel::set_backup_time(const std::string& stored) {
  actions_.services().settings->set(setting_keys::kBackupTime, stored);
}

// A count below one is stored as given and reads back as one.
void BackupModel::set_backup_keep(int count) {
  actions_.services().settings->set(setting_keys::kBackupKeep, count);
}

void BackupModel::set_backup_folder(const std::string& folder) {
  actions_.services().settings->set(setting_keys::kBackupFolder, folder);
}

// Only an unreachable folder or a failed run is worth a notice; a written backup or a missing
// folder gives none. Turning backups off hides an old failure without erasing it.
std::optional<ScheduledBackupResult> BackupModel::backup_notice() const {
  const std::optional<ScheduledBackupResult>& last = backup_last_result();
  if (!last || backup_schedule().frequency == BackupFrequency::Off) return std::nullopt;
  if (std::holds_alternative<ScheduledBackupResult::Unreachable>(last->outcome) ||
      std::holds_alternative<ScheduledBackupResult::Failed>(last->outcome))
    return last;
  return std::nullopt;
}

// The sheet is cleared first, because a check returns at once while one is set. The restarted loop
// then begins with a check instead of waiting out the old sleep, which catches up a backup that
// came due while the sheet was open.
void BackupModel::close_backup() {
  set_backup(std::nullopt);
  restart_backup_scheduler();
}

void BackupModel::start_backup_scheduler() {
  // A stored handle means a loop already exists. restart_backup_scheduler clears the handle before
  // calling this, or no new loop would start.
  if (backup_scheduler()) return;
  // The model can be destroyed during any wait, which makes this pointer null. It has to be tested
  // after each co_await before the model is touched; the clock and the longest wait are copied so
  // the loop can use them without the model.
  QPointer<BackupModel> self(this);
  std::shared_ptr<ModelClock> clock = actions_.services().clock;
  const std::chrono::milliseconds most = actions_.services().timings.backup_check_most;
  set_backup_scheduler(start_task([self, clock, most](TaskHandle task) -> QCoro::Task<> {
    while (!task.cancelled()) {
      if (!self) co_return;
      auto checking = self->check_backup_schedule(false);
      co_await checking;
      if (!self || task.cancelled()) co_return;
      // Worked out after the check, because a backup written just now has moved the last success
      // and with it the next due time.
      const auto due = backups::due_at(self->backup_schedule(), self->backup_last_success(),
                                       QTimeZone::systemTimeZone());
      // Read once, so the wait and the announced time of the next check start from the same
      // moment.
      const auto now = clock->now();
      const std::chrono::milliseconds wait = scheduler_wait(due, now, most);
      self->set_next_backup_check(now + wait);
      // The model's clock: a computer that slept through the wait still
      // wakes on time.
      auto sleeping = sleep_for(task, *clock, wait);
      co_await sleeping;
    }
  }));
}

// Runs one check: settles the schedule and last success, lets the engine work off the GUI thread,
// then records what came back. With now false the stored schedule decides; with now true the
// backup is made due whatever the last success was.
QCoro::Task<> BackupModel::check_backup_schedule(bool now) {
  // These early returns record nothing. back_up_now_noting recognises that by the unchanged time
  // of the last result.
  if (scheduled_backup_running() || backup()) co_return;
  BackupSchedule schedule = backup_schedule();
  OptionalTime last_success;
  if (now) {
    // Due at once: no last success, and a frequency that is not off.
    if (!schedule.folder) co_return;
    // Off and Daily both run as Daily, while Weekly stays as it is. Only this local copy changes,
    // not the stored setting.
    if (schedule.frequency != BackupFrequency::Weekly) schedule.frequency = BackupFrequency::Daily;
  } else {
    if (schedule.frequency == BackupFrequency::Off) co_return;
    last_success = backup_last_success();
  }
  BackupSettings settings = backup_settings();
  // Set before the first co_await, so a second check started during the run turns back at the
  // guard above.
  set_scheduled_backup_running(true);

  QPointer<BackupModel> self(this);
  // The job runs on another thread, so it captures copies and never reaches into the model.
  std::function<backup::Scheduled()> job = [schedule, last_success, settings] {
    return backups::scheduled(schedule, last_success, settings, QTimeZone::systemTimeZone());
  };
  auto running = off_thread(std::move(job));
  OffThreadAnswer<backup::Scheduled> answer = co_await running;
  std::optional<backup::Scheduled>& run = answer.value;
  if (!self) co_return;

  std::optional<ScheduledBackupResult::Outcome> outcome;
  // No value means the job threw. The failure is recorded like any other outcome, so the notice
  // can show its text.
  if (!run) {
    outcome = ScheduledBackupResult::Failed{backup_error_text(answer.failure)};
  } else {
    outcome = outcome_of(*run);
    // Only a written archive moves the last success, so after a failed or unreachable run the next
    // check still starts from the older one.
    if (run->outcome == backup::Outcome::Written && run->written) {
      const std::int64_t created =
          static_cast<std::int64_t>(run->written->manifest.created_unix_ms);
      set_backup_last_success(
          std::chrono::system_clock::time_point(std::chrono::milliseconds(created)));
      // The archive's own creation time is stored, as seconds with a fraction: 1700000000123 ms
      // becomes 1700000000.123.
      actions_.services().settings->set(setting_keys::kBackupLastSuccess,
                                        static_cast<double>(created) / 1000.0);
    }
  }
  if (outcome) {
    ScheduledBackupResult recorded{actions_.services().clock->now(), *outcome};
    set_backup_last_result(recorded);
    actions_.services().settings->set(setting_keys::kBackupLastResult, recorded.stored());
  }
  // Reached after success and failure alike; while the flag stays set, every later check returns
  // at once.
  set_scheduled_backup_running(false);
}

// With no folder set, the menu falls back to asking for one and writing there. back_up_now has no
// such fallback, and its check ends without a result.
void BackupModel::back_up_now_from_menu() {
  if (!backup_schedule().folder) {
    back_up_bench_data();
    return;
  }
  back_up_now_noting(true);
}

void BackupModel::back_up_now() {
  back_up_now_noting(false);
}

QCoro::Task<> BackupModel::back_up_now_noting(bool notice) {
  QPointer<BackupModel> self(this);
  OptionalTime noted;
  // Copied before the check, which may replace the last result. With no earlier result it stays
  // none, and any new time differs from it.
  if (backup_last_result()) noted = backup_last_result()->at;
  auto checking = check_backup_schedule(true);
  co_await checking;
  if (!self || !notice) co_return;
  // Nothing new: a check was already running, or the sheet is open.
  const std::optional<ScheduledBackupResult> result = backup_last_result();
  if (!result || result->at == noted) co_return;

  set_backup_from_menu(result);
  // The previous notice's timer is cancelled, or it could clear the new notice too early.
  if (std::optional<TaskHandle> clearing = backup_from_menu_clear()) clearing->cancel();
  std::shared_ptr<ModelClock> clock = actions_.services().clock;
  const std::chrono::milliseconds shown_for = actions_.services().timings.backup_notice;
  set_backup_from_menu_clear(start_task([self, clock, shown_for](TaskHandle task) -> QCoro::Task<> {
    auto showing = sleep_for(task, *clock, shown_for);
    const bool whole = co_await showing;
    // Cleared only when the wait answered true and the model still exists.
    if (whole && self) self->set_backup_from_menu(std::nullopt);
  }));
}

}  // namespace veltrix::appmodel
