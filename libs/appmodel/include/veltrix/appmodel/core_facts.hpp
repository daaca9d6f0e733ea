#pragma once
// CoreFacts: what the core holds that a feature's views follow besides their
// own model: the line's state, the units found and the universes of a rig,
// whether a rig is connected, what the rig reports about itself and the
// findings across its lines, the selected unit, whether an action runs,
// whether the line is simulated, and the temperature unit the texts use. Made by the core and kept for its
// life (`model.facts()`); a view is given it with its feature's model, so it
// needs the core's whole header neither to read these nor to be told of
// their changes. Each fact has its change signal, sent once per change (an
// equal write on the core stays silent); a receiver connected with itself as
// the context hears no more once it is gone. GUI thread only.
//
//   connect(&facts, &CoreFacts::busy_changed, this, &Sheet::refresh);
//   button->setEnabled(!facts.busy());

#include <QtCore/QObject>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "veltrix/appmodel/connection.hpp"
#include "veltrix/appmodel/line_let_go.hpp"
#include "veltrix/appmodel/model_names.hpp"
#include "veltrix/appmodel/states/detail_mode.hpp"
#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/appmodel/states/universe_line.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/state/applog/panic.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::help {
struct TopicInfo;
namespace search {
struct Hit;
}  // namespace search
}  // namespace veltrix::help

namespace veltrix::appmodel {

class AppModel;

class CoreFacts final : public QObject {
  Q_OBJECT

 public:
  // Follows `core`, which outlives it.
  explicit CoreFacts(const AppModel& core);

  // the line's state
  const Connection& connection() const;
  // the units found on the line, or on every universe of a rig
  const std::vector<Fixture>& fixtures() const;
  // the universe lines of a connected rig
  const std::vector<UniverseLine>& universes() const;
  // a rig is connected
  bool rig_connected() const;
  // findings across the lines of a rig
  const std::vector<findings::line::LineFinding>& across() const;
  // what the rig reports about itself
  const std::vector<text::Sentence>& rig_notices() const;
  // the selected unit
  const std::optional<std::string>& selected_uid() const;
  // a user action (or a long operation) is in progress
  bool busy() const;
  // the simulated line, a replay or a simulated rig
  bool is_simulated() const;
  // The chosen unit, read from the settings on every use.
  TemperatureUnit temperature_unit() const;
  // Whether the line is being released to quit; once marked, for good.
  bool quitting() const;

  // --- what the main window's views follow of the selection, the unit pane
  // and the banners
  // the selected universe row; none while a unit is selected
  const std::optional<std::uint16_t>& selected_universe() const;
  // the detail pane shows the line overview
  bool shows_line() const;
  // universe rows expanded in the sidebar
  const std::set<std::uint16_t>& expanded_universes() const;
  // the sidebar's selection ("universe:N", "line" or a UID), from the three above
  std::optional<std::string> sidebar_selection() const;
  // what the unit pane shows
  DetailMode mode() const;
  // the error banner's text
  const std::optional<std::string>& error_message() const;
  // the failure an earlier run left, shown until dismissed
  const std::optional<state::applog::Panic>& internal_error() const;
  // the banner's error came from the USB widget
  bool error_is_widget() const;
  // the settings window's tab
  SettingsTab settings_tab() const;
  // what the settings store has to say (a file that did not read, changes
  // that cannot be saved); none while it reads and saves
  std::optional<std::string> settings_problem() const;
  // The text scale as stored (none when unset or not a number), and its change.
  std::optional<double> text_scale() const;
  // The engine's help, for the help window and the Help menu's search.
  std::vector<help::TopicInfo> help_topics(bool show_all) const;
  std::vector<help::search::Hit> help_search(const std::string& query, bool show_all) const;
  std::optional<std::string> help_page(const std::string& id, bool show_all) const;

 Q_SIGNALS:
  void connection_changed();
  void fixtures_changed();
  void universes_changed();
  void rig_connection_changed();
  void across_changed();
  void rig_notices_changed();
  void selected_uid_changed();
  void busy_changed();
  void is_simulated_changed();
  // --- the changes of the main window's facts above
  void selected_universe_changed();
  void shows_line_changed();
  void expanded_universes_changed();
  void mode_changed();
  void error_message_changed();
  void internal_error_changed();
  void error_is_widget_changed();
  void settings_tab_changed();
  void settings_problem_changed();
  void text_scale_changed();
  // A line is let go, or released to quit (line_let_go.hpp): each feature
  // model lets go of its own work before the call returns.
  void line_let_go(LineLetGo& going);

 private:
  const AppModel& core_;
};

}  // namespace veltrix::appmodel
