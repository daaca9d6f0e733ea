#pragma once
// RepairLine: what a repair asks of a line: a unit compared with a saved
// snapshot, settings templates and filed standards, the finish and the
// repair sheet. One face of LineClient, which says how its calls run and
// fail.

#include <QtCore/QFuture>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/compare/comparison.hpp"
#include "veltrix/findings/finish/finish_report.hpp"
#include "veltrix/stores/captures/saved_snapshot.hpp"
#include "veltrix/tasks/repair_sheet/repair_sheet.hpp"
#include "veltrix/tasks/template/apply_report.hpp"
#include "veltrix/tasks/template/saved_template.hpp"
#include "veltrix/tasks/template/settings_template.hpp"

namespace veltrix::client {

class RepairLine {
 public:
  // --- queued: saved snapshots and the comparison
  virtual QFuture<std::vector<stores::captures::SavedSnapshot>> saved_snapshots(
      const std::string& uid) = 0;
  // The saved file read first, then the unit's cached snapshot; compares
  // current with saved.
  virtual QFuture<findings::compare::Comparison> compare(
      const std::string& uid, const stores::captures::SavedSnapshot& saved) = 0;
  virtual QFuture<std::optional<std::string>> captures_dir() = 0;
  virtual QFuture<void> set_captures_dir(const std::optional<std::string>& dir) = 0;

  // --- queued: settings templates
  virtual QFuture<tasks::template_::SettingsTemplate> read_template(
      const std::string& uid) = 0;
  virtual QFuture<tasks::template_::SettingsTemplate> load_template(
      const std::string& path) = 0;
  virtual QFuture<std::vector<tasks::template_::SavedTemplate>> saved_templates() = 0;
  // `key`: the UID or path a template was read from.
  virtual QFuture<std::string> save_template(const std::string& key) = 0;
  virtual QFuture<void> delete_template(const std::string& path) = 0;
  virtual QFuture<tasks::template_::ApplyReport> apply_template(
      const std::string& key, const std::vector<std::string>& uids, bool dry_run) = 0;

  // --- queued: the finish and the repair sheet
  // Its closing snapshot becomes the unit's cached one.
  virtual QFuture<findings::finish::FinishReport> finish_repair(
      const std::string& uid, bool new_lamp, bool record_sensors,
      const std::optional<std::string>& note) = 0;
  virtual QFuture<tasks::repair_sheet::RepairSheet> repair_sheet(
      const std::string& uid, const std::optional<std::string>& shop) = 0;

 protected:
  RepairLine() = default;
  ~RepairLine() = default;
};

}  // namespace veltrix::client
