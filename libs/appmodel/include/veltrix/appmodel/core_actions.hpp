#pragma once
// CoreActions: what a feature's procedures do through the core besides
// reading its facts: run an action with the banner for its failure, re-check
// after a wait, find the line client of a unit or a universe, and the few
// writes a procedure makes to what the core holds (the banner's text, the
// fixture list, the selection, the busy flag, the unit pane), and what
// connecting, reading and letting a line go write there (the line's state,
// its clients, the rig's universes and findings, the connection epoch and
// the quit mark). Made by the core and kept for its life
// (`model.actions()`); a feature model is given it at construction, so its
// procedures need the core's whole header neither to act nor to reach a
// line. Forwards each call to the core unchanged. GUI thread only.
//
//   actions_.run([this, uid]() -> QCoro::Task<> {
//     ModelGuard held = actions_.guard();
//     ...
//   });

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "veltrix/appmodel/connection.hpp"
#include "veltrix/appmodel/line_client_ptr.hpp"
#include "veltrix/appmodel/model_guard.hpp"
#include "veltrix/appmodel/model_names.hpp"
#include "veltrix/appmodel/states/detail_mode.hpp"
#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/findings/line/line_findings_edit.hpp"

namespace veltrix::client {
class RigConnection;
}  // namespace veltrix::client
namespace veltrix::findings::line {
struct LineFinding;
}  // namespace veltrix::findings::line
namespace veltrix::text {
class Sentence;
}  // namespace veltrix::text

namespace veltrix::appmodel {

class AppModel;
class AssistantModel;
class LineHolds;
struct LineLetGo;
struct ModelServices;
struct UniverseLine;

class CoreActions final {
 public:
  // Acts on `core`, which outlives it.
  explicit CoreActions(AppModel& core) : core_(core) {}
  CoreActions(const CoreActions&) = delete;
  CoreActions& operator=(const CoreActions&) = delete;

  // The core's action runner: busy while `action` runs; a failure goes to the banner, then
  // `on_error`.
  void run(std::function<QCoro::Task<>()> action, std::function<void()> on_error = {}) const;
  // Shows a failure in the error banner, as the core renders it.
  void fail(const std::exception_ptr& error) const;
  void fail(const ClientError& error) const;
  // A re-check taken before a wait: holds while the core lives on the same line.
  ModelGuard guard() const;

  // The injected services, fixed for the core's life.
  const ModelServices& services() const;
  // Whether the GUI thread's turn running has had its share (AppModel::turn_spent).
  bool turn_spent() const;
  // The assistants' state, a child of the core.
  AssistantModel& assistants() const;
  // What holds the line, as each feature that can hold it names it (line_holds.hpp).
  LineHolds& line_holds() const;
  // The connected rig; none without one.
  const std::shared_ptr<client::RigConnection>& rig_connection() const;
  // The client of each universe of a connected rig.
  const ClientsByUniverse& rig_lines() const;
  // The single line's client; for a rig, its first line's.
  const LineClientPtr& client() const;
  // The client that serves a unit: the rig's line of it, else the single client.
  LineClientPtr client_for(const std::string& uid) const;
  // The client that serves a universe: the rig's line of it, else the single client.
  LineClientPtr client_for_universe(std::optional<std::uint16_t> universe) const;
  // The units found on the given universe (every unit off a rig).
  std::vector<Fixture> fixtures_on_universe(std::optional<std::uint16_t> universe) const;
  // The same as kept in line order, not copied: valid until the units or their readings next change.
  const std::vector<Fixture>& units_on(std::optional<std::uint16_t> universe) const;
  // The same while units_on lists the same UIDs in the same order.
  std::uint64_t units_on_revision(std::optional<std::uint16_t> universe) const;
  // The UIDs of the units on the line that serves `uid`.
  std::vector<std::string> line_uids(const std::string& uid) const;
  // The selected universe row; none while a unit is selected.
  const std::optional<std::uint16_t>& selected_universe() const;

  // The error banner's text, and its setter.
  const std::optional<std::string>& error_message() const;
  void set_error_message(const std::optional<std::string>& value) const;
  // Sets the selected unit, nothing else (no read starts).
  void set_selected_uid(const std::optional<std::string>& uid) const;
  // Replaces the units found on the line.
  void set_fixtures(const std::vector<Fixture>& value) const;
  // Gives the first row of `uid` the identity read of it, in place (no row
  // of that unit: nothing changes).
  void set_fixture_identity(const std::string& uid, rdm::DeviceIdentity identity) const;
  // Selects a unit (none: no unit) and starts reading it when unread.
  void select(const std::optional<std::string>& uid) const;
  // Selects the unit an identify walk lit, without reading it.
  void show_unit(const std::string& uid) const;
  // Sets the flag of a long operation in progress.
  void set_busy(bool value) const;
  // Sets what the unit pane shows.
  void set_mode(DetailMode value) const;
  // Sets whether the detail pane shows the line overview.
  void set_shows_line(bool value) const;
  // Sets the universe rows expanded in the sidebar.
  void set_expanded_universes(const std::set<std::uint16_t>& value) const;

  // --- what the main window's views change of the selection, the banners and the settings
  // Selects a universe row (no unit).
  void select_universe(std::uint16_t universe) const;
  // Selects a sidebar row by its id ("universe:N", "line" or a UID; none: nothing).
  void select_sidebar(const std::optional<std::string>& id) const;
  // Selects the whole line's row: the detail pane shows the line overview, no unit.
  void select_line() const;
  // A universe row of the sidebar opened (or closed) by the technician.
  void expand_universe(std::uint16_t universe, bool open) const;
  // What the unit pane shows, as the technician switches it.
  void show_detail(DetailMode mode) const;
  // The settings window's tab the technician picked.
  void pick_settings_tab(SettingsTab tab) const;
  // Stores the chosen temperature unit.
  void store_temperature_unit(TemperatureUnit unit) const;
  // Stores the text scale; the windows follow its change (CoreFacts::text_scale_changed).
  void store_text_scale(double scale) const;
  // Closes the internal-failure notice without the log forgetting the record.
  void close_internal_error() const;
  // The error banner's dismissal: clears the text and the widget mark.
  void dismiss_error() const;

  // --- what connecting, reading and letting a line go write to the core
  // Whether the line is being released to quit; marking it is for good.
  bool quitting() const;
  void mark_quitting() const;
  // Sets the line's state.
  void set_connection(const Connection& value) const;
  // Sets the single line's client (for a rig, its first line's).
  void set_client(const LineClientPtr& value) const;
  // Sets whether the line is simulated.
  void set_is_simulated(bool value) const;
  // The rig's line clients and rig-wide calls, its setter and its hand-over.
  const std::shared_ptr<client::RigConnection>& rig_client() const;
  void set_rig_client(std::shared_ptr<client::RigConnection> value) const;
  std::shared_ptr<client::RigConnection> take_rig_client() const;
  // Sets the connected rig.
  void set_rig_connection(const std::shared_ptr<client::RigConnection>& value) const;
  // Sets the client of each universe of the rig.
  void set_rig_lines(const ClientsByUniverse& value) const;
  // Sets what the rig reports about itself.
  void set_rig_notices(const std::vector<text::Sentence>& value) const;
  // Sets the universe lines of the rig.
  void set_universes(const std::vector<UniverseLine>& value) const;
  // Sets the findings of one universe line of the rig, refreshed by the watch; nothing
  // when the rig has no such universe (any more).
  void set_line_findings_of(std::uint16_t universe,
                            const std::vector<findings::line::LineFinding>& value) const;
  // Edits them by what the line client answered; whether the edit applied
  // or waits for the answer it follows (`others_out`: another ask is still
  // to be answered); false when there is no such universe or its findings
  // are not the edit's base.
  bool edit_line_findings_of(std::uint16_t universe, findings::line::LineFindingsEdit edit, bool others_out) const;
  // Whether a universe's answers wait for one still to come, and letting them go (no ask can bring it).
  bool line_edits_waiting(std::uint16_t universe) const;
  void drop_line_edits_of(std::uint16_t universe) const;
  // Sets the findings across the lines of the rig.
  void set_across(const std::vector<findings::line::LineFinding>& value) const;
  // Sets the selected universe row.
  void set_selected_universe(const std::optional<std::uint16_t>& value) const;
  // The universe rows expanded in the sidebar (set_expanded_universes above sets them).
  const std::set<std::uint16_t>& expanded_universes() const;
  // Whether the banner's error came from the USB widget.
  bool error_is_widget() const;
  // The last text the banner or the connect dialog showed.
  const std::optional<std::string>& last_shown_error() const;
  // Dismisses the internal-failure notice and makes the log forget it.
  void dismiss_internal_error() const;
  // Lets the line go: work of the line before ends at its next check.
  void grow_connection_epoch() const;
  // The connection epoch now.
  std::uint64_t connection_epoch() const;
  // Announces that a line is let go (line_let_go.hpp); every feature model
  // has let go of its own work when this returns.
  void let_line_go(LineLetGo& going) const;

 private:
  AppModel& core_;
};

}  // namespace veltrix::appmodel
