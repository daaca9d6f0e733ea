#pragma once
// The rules of the main window's toolbar and status lines: which items the
// toolbar holds for a connection state and when each is enabled, the
// identify toggle's face, the connection status text and the backup line.
// Pure: the widgets apply what these return.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QString>

#include "veltrix/appmodel/connection.hpp"
#include "veltrix/appmodel/model_names.hpp"
#include "veltrix/appmodel/states/scheduled_backup_result.hpp"

namespace veltrix::ui {

enum class ToolbarCommand { Connect, Rediscover, Snapshot, Identify, Disconnect };

struct ToolbarItem {
  ToolbarCommand command;
  QString title;
  QString symbol;
  bool enabled = true;
  QString tooltip;      // empty: none
  bool orange = false;  // drawn in the system orange (a lit identify)
  friend bool operator==(const ToolbarItem&, const ToolbarItem&) = default;
};

struct ToolbarFacts {
  appmodel::Connection connection;
  bool busy = false;
  bool unit_selected = false;
  bool selected_lit = false;  // the selected unit is identifying
};

// "Connect…" alone unless connected; connected: Rediscover, Snapshot, the
// identify toggle, Disconnect. Everything but Disconnect waits while busy.
std::vector<ToolbarItem> toolbar_items(const ToolbarFacts& facts);

// The connection's label unless connected; connected: the description, then
// " · reconnected at " and " · last searched " with the time of day of each
// date that is set, in that order.
QString status_text(const appmodel::Connection& connection, const appmodel::OptionalTime& reconnected_at,
                    const appmodel::OptionalTime& searched_at);

// The backup line under the list, the first case that applies: "Backing
// up…" while a scheduled backup is written (no action); a backup from the
// menu written: "Backed up", its hover text the archive's path with "~" for
// the home folder, pressing it reveals the archive; else the menu's other
// result, else the scheduled notice: "Backup folder not found" (the folder
// was not there) or "Backup failed", its hover text what the Backups tab
// says of it, pressing it opens that tab. None when there is nothing to say.
struct BackupLine {
  enum class Press : std::uint8_t { Nothing, Reveal, OpenBackups };
  QString text;
  QString symbol;   // none for "Backing up…"
  QString tooltip;
  Press press = Press::Nothing;
  QString path;     // Reveal: the archive
  friend bool operator==(const BackupLine&, const BackupLine&) = default;
};
std::optional<BackupLine> backup_line(bool scheduled_backup_running,
                                      const std::optional<appmodel::ScheduledBackupResult>& from_menu,
                                      const std::optional<appmodel::ScheduledBackupResult>& notice,
                                      const QString& home);

}  // namespace veltrix::ui
