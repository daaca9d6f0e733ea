#pragma once
// The scripted steps that watch and drive a unit: the unit monitor
// (VELTRIX_AUTO_MONITOR "1", "stop@S", "restart@S"), the load test
// (VELTRIX_AUTO_LOAD "sheet", N, "end@N", "summary@N"), the line monitor
// (VELTRIX_AUTO_MONITOR_LINE "1", "sensors"), held DMX levels
// (VELTRIX_AUTO_DMX, an optional mode word "sheet:", "live:", "reopen:",
// "frame:" or "full:" before CHANNEL=LEVEL and "all=LEVEL" items), the rig
// sheet (VELTRIX_AUTO_RIG "1", "every") and the behaviour check
// (VELTRIX_AUTO_BEHAVIOUR "1", after VELTRIX_AUTO_UID's unit is selected
// when that is set). Beside them the pure readings of their values. Levels
// and holds outside what the engine takes are brought into range by the
// model, and a level for a channel the sheet has no row for is dropped.

#include <cstdint>
#include <optional>
#include <vector>

#include <QtCore/QString>

#include "veltrix/ui/startup/script_step.hpp"

namespace veltrix::ui {

// The last non-empty piece between "@"s as seconds; none without an "@" or
// when it is not a number the clock can wait.
std::optional<std::chrono::milliseconds> monitor_after(const QString& value);
// The last non-empty piece between "@"s as a whole number (a sign and digits).
std::optional<std::int64_t> load_count(const QString& value);

// One item of a DMX value: a channel and its level, or every channel ("all").
struct DmxItem {
  std::optional<std::int64_t> channel;  // none: every channel
  std::int64_t level = 255;
  friend bool operator==(const DmxItem&, const DmxItem&) = default;
};
struct DmxValue {
  QString mode;  // "sheet", "live", "reopen", "frame", "full", or empty
  std::vector<DmxItem> items;
  friend bool operator==(const DmxValue&, const DmxValue&) = default;
};
// The mode word (with its colon, case-sensitive) and the items between ","s:
// leading "=" dropped, the part up to the next "=" the channel (or "all"),
// the text after it the level; one part is both; a level that is not a
// whole number is 255; a channel that is not one drops the item.
DmxValue dmx_value(const QString& value);

void add_load_steps(ScriptSteps& steps);

}  // namespace veltrix::ui
