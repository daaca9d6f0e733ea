#pragma once
// The rules of one unit's row in the fixture list: what the bench knows of
// the unit (its facts, gathered by fixture_row_facts from the core's facts,
// the readings and the features that mark a row) turned into what the row
// shows (its lines, opacities, the one state mark, the tooltips and
// accessible texts), and the titles and enabling of the row's menu. Pure
// apart from fixture_row_facts and fixture_menu_facts, which only read.

#include <QtCore/QString>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/appmodel/reading/snapshot.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::appmodel {
class AgentModel;
class ChangeModel;
class CoreFacts;
class KnowledgeModel;
class MonitorModel;
class OutputModel;
class Readings;
class WatchModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

enum class LineWatch { None, Answering, Silent };

struct FixtureRowFacts {
  std::string uid;
  QString title;
  std::optional<QString> subtitle;
  std::optional<Severity> rollup;  // none: never read on this connection
  std::uint64_t taken_at_unix_ms = 0;
  std::optional<QString> serial_text;
  std::optional<QString> serial_source;
  std::uint16_t placing_footprint = 0;
  bool left_alone = false;
  bool identifying = false;
  std::optional<std::chrono::system_clock::time_point> not_answering;
  bool rig = false;  // the patch column shows
  std::optional<QString> patch_label;
  std::optional<QString> patch_note;
  std::optional<QString> model_file;
  bool assistant_watches = false;
  std::size_t assistant_watch_count = 0;
  LineWatch line_watch = LineWatch::None;
  // Two units with equal facts show the same look.
  friend bool operator==(const FixtureRowFacts&, const FixtureRowFacts&) = default;
};

// The colour a mark or text takes.
enum class RowColour { Secondary, FaultMark, CautionMark };

struct RowMark {
  QString symbol;
  RowColour colour;
  QString text;  // help text and accessible label
  friend bool operator==(const RowMark&, const RowMark&) = default;
};

struct FixtureRowLook {
  double top_opacity = 1.0;
  bool dot = false;
  double dot_opacity = 1.0;
  QString dot_tooltip;
  std::optional<QString> patch;  // the patch column's text, when it shows
  QString patch_tooltip;
  QString patch_accessible;
  QString title;
  std::optional<RowMark> mark;
  bool identify_mark = false;
  bool left_alone_line = false;
  std::optional<QString> model_file_line;
  QString subtitle;
  std::optional<QString> serial_line;
  QString serial_tooltip;
  QString accessible_value;  // "Not read yet" for a unit never read
};

FixtureRowLook fixture_row_look(const FixtureRowFacts& facts);

// "Not answering since <time>. Powered down, or off the line? Rediscover (Ctrl+R) to search again."
QString not_answering_help(std::chrono::system_clock::time_point since);
// The help text of the "Left alone" line.
QString left_alone_help();
// The help text of the model-file line.
QString model_file_help();

enum class RowCommand {
  ChooseOrLeaveAlone,
  Identify,
  SetLabel,
  ChangeAddress,
  SweepModes,
  FinishRepair,
  RepairSheet,
  SendDmx,
  WalkChannels,
  MatchOthers,
  ComparePrevious
};

struct RowMenuFacts {
  bool left_alone = false;
  bool identifying = false;
  bool has_snapshot = false;
  std::uint16_t placing_footprint = 0;
  bool no_dmx_address = false;  // read, and it reports no start address
  bool busy = false;
  bool can_send_dmx = false;
  bool under_load = false;
  bool can_edit_config = false;
  bool can_sweep = false;
  bool dmx_held = false;
  std::size_t fixtures = 0;
};

struct RowMenuItem {
  RowCommand command;
  QString title;
  bool enabled = true;
  bool divider_after = false;
  QString tooltip = {};  // why a disabled item is disabled, where it is not plain
  friend bool operator==(const RowMenuItem&, const RowMenuItem&) = default;
};

// The row menu, in order, as the model stands when it opens.
std::vector<RowMenuItem> fixture_menu(const RowMenuFacts& facts);

// What a unit's row and its menu are gathered from: the core's facts and
// the readings, and the features that mark a row or enable its commands.
// Each outlives the rows that read it.
struct FixtureRowSources {
  const appmodel::CoreFacts& facts;
  const appmodel::Readings& readings;
  const appmodel::OutputModel& output;
  const appmodel::WatchModel& watch;
  const appmodel::KnowledgeModel& knowledge;
  const appmodel::AgentModel& agent;
  const appmodel::MonitorModel& monitor;
  const appmodel::ChangeModel& change;
};

// What the model knows of one unit, gathered for its row and its menu.
FixtureRowFacts fixture_row_facts(const FixtureRowSources& sources, const appmodel::Fixture& fixture);
// The same for the listed unit `uid` (a unit no longer listed: by its UID alone).
FixtureRowFacts fixture_row_facts(const FixtureRowSources& sources, const std::string& uid);
RowMenuFacts fixture_menu_facts(const FixtureRowSources& sources, const std::string& uid);
// The slots a read unit is patched at, "001–016"; none without a reading,
// a footprint or a start address in 1 to 512.
std::optional<QString> patch_label(const appmodel::Snapshot& snapshot);

}  // namespace veltrix::ui
