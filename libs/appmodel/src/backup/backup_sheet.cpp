// The backup sheet: writing a backup of the bench's data into a folder, and
// restoring one: the archive is read first and what it holds shown, with
// the settings it would change; only a confirmation restores it, and then
// the carried settings are written back and what depends on restored files
// reloaded. Each engine call runs off the GUI thread; a result that arrives
// after the sheet closed changes nothing in it.

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "off_thread.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/backup/backup_setting_change.hpp"
#include "veltrix/appmodel/backup/backups.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/client/line/knowledge_line.hpp"

namespace veltrix::appmodel {

namespace backup = stores::backup;

BackupSettings BackupModel::backup_settings() const {
  return appmodel::backup_settings(*actions_.services().settings);
}

std::string BackupModel::backup_error_text(const std::exception_ptr& error) const {
  try {
    std::rethrow_exception(error);
  } catch (const ClientError& e) {
    return facts_.temperature_unit().text(e.core(), e.message());
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "an unknown failure";
}

void BackupModel::back_up_bench_data() {
  std::optional<QString> folder = actions_.services().platform->choose_folder_explained(
      tr("Back Up Bench Data"),
      tr("Choose a folder for the backup — another disk, a NAS or a synced folder is best. The "
         "file is "
         "named for today."),
      tr("Back Up Here"), {});
  if (!folder || folder->isEmpty()) return;
  back_up_to(folder->toStdString());
}

void BackupModel::back_up_to(const std::string& folder) {
  [](QPointer<BackupModel> self, const CoreActions* actions, std::string folder,
     BackupSettings settings) -> QCoro::Task<> {
    BackupState state;
    state.phase = BackupState::Writing{};
    self->set_backup(state);
    actions->set_busy(true);
    std::function<backup::Written()> job = [folder, settings] {
      return backups::write(folder, settings);
    };
    auto writing = off_thread(std::move(job));
    OffThreadAnswer<backup::Written> written = co_await writing;
    if (!self) co_return;
    if (std::optional<BackupState> shown = self->backup()) {
      if (written.value)
        shown->phase = BackupState::Written{std::move(*written.value)};
      else
        shown->phase = BackupState::Failed{self->backup_error_text(written.failure)};
      self->set_backup(shown);
    }
    actions->set_busy(false);
  }(this, &actions_, folder, backup_settings());
}

void BackupModel::restore_from_backup() {
  QStringList chosen = actions_.services().platform->choose_open_files_explained(
      tr("Restore from Backup"),
      tr("Choose a veltrix-backup file. Nothing is restored until you have seen what it holds."),
      tr("Choose"), tr("Zip archives (*.zip)"), false);
  if (chosen.isEmpty() || chosen.front().isEmpty()) return;
  inspect_backup(chosen.front().toStdString());
}

void BackupModel::inspect_backup(const std::string& archive) {
  [](QPointer<BackupModel> self, const CoreActions* actions, std::string archive) -> QCoro::Task<> {
    BackupState state;
    state.phase = BackupState::Inspecting{};
    state.archive = archive;
    self->set_backup(state);
    actions->set_busy(true);
    std::function<backup::Plan()> job = [archive] { return backups::inspect(archive); };
    auto reading = off_thread(std::move(job));
    OffThreadAnswer<backup::Plan> plan = co_await reading;
    if (!self) co_return;
    if (std::optional<BackupState> shown = self->backup()) {
      if (plan.value) {
        shown->settings = setting_changes(self->backup_settings(),
                                          carried_settings(plan.value->manifest.settings));
        shown->phase = BackupState::Confirm{std::move(*plan.value)};
      } else {
        shown->phase = BackupState::Failed{self->backup_error_text(plan.failure)};
      }
      self->set_backup(shown);
    }
    actions->set_busy(false);
  }(this, &actions_, archive);
}

void BackupModel::restore_unsigned_too(bool on) {
  if (!backup_) return;
  BackupState sheet = *backup_;
  sheet.include_unsigned = on;
  set_backup(sheet);
}

void BackupModel::confirm_restore() {
  const std::optional<BackupState>& open = backup();
  if (!open || !open->archive) return;
  const auto* confirmed = std::get_if<BackupState::Confirm>(&open->phase);
  if (!confirmed) return;
  BackupState copy = *open;
  BackupState restoring = *open;
  restoring.phase = BackupState::Restoring{confirmed->plan};
  set_backup(restoring);
  actions_.set_busy(true);
  [](QPointer<BackupModel> self, const CoreActions* actions, ConnectModel* connect,
     BackupState copy) -> QCoro::Task<> {
    std::function<backup::Plan()> job = [archive = *copy.archive, include = copy.include_unsigned] {
      return backups::restore(archive, include);
    };
    auto restoring = off_thread(std::move(job));
    OffThreadAnswer<backup::Plan> restored = co_await restoring;
    std::optional<backup::Plan>& done = restored.value;
    if (!self) co_return;
    if (done) {
      // The settings shown when the technician confirmed, then the files'
      // dependants, whether or not the sheet is still open.
      // The engine renders in a restored temperature unit from now on.
      if (apply_setting_changes(*actions->services().settings, copy.settings))
        connect->apply_locale();
      auto reloading = self->reload_after_restore();
      co_await reloading;
      if (!self) co_return;
    }
    if (std::optional<BackupState> shown = self->backup()) {
      if (done)
        shown->phase = BackupState::Restored{std::move(*done)};
      else
        shown->phase = BackupState::Failed{self->backup_error_text(restored.failure)};
      self->set_backup(shown);
    }
    actions->set_busy(false);
  }(this, &actions_, &connect_, std::move(copy));
}

QCoro::Task<> BackupModel::reload_after_restore() {
  LineOf<client::KnowledgeLine> line = actions_.client();
  ModelGuard held = actions_.guard();
  // A restore that ends once the quit began asks nothing of the line being
  // released: what it wrote is read at the next start.
  if (!line || !held.holds()) co_return;
  auto tables = answer_while(held, library_.load_manufacturer_pids(line));
  std::optional<bool> loaded = co_await tables;
  if (!loaded) co_return;
  std::vector<std::string> uids;
  for (const auto& [uid, snapshot] : readings_.snapshots()) uids.push_back(uid);
  for (const std::string& uid : uids) {
    auto records_read = answer_while(held, knowledge_.refresh_records(uid));
    std::optional<bool> records = co_await records_read;
    if (!records) co_return;
    auto export_read = answer_while(held, library_.refresh_pid_export(uid));
    std::optional<bool> exported = co_await export_read;
    if (!exported) co_return;
    auto gdtf_read = answer_while(held, knowledge_.refresh_gdtf(uid));
    std::optional<bool> gdtf = co_await gdtf_read;
    if (!gdtf) co_return;
    // Asked again whatever is kept: the restore may have brought another.
    auto asked = answer_while(held, knowledge_.fetch_complaint(uid, line, true));
    std::optional<bool> complaint = co_await asked;
    if (!complaint) co_return;
  }
  auto line_read = answer_while(held, watch_.refresh_line());
  co_await line_read;
}

}  // namespace veltrix::appmodel
