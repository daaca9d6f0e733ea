/*
 * Passes requests on to the core model: each method makes one call on core_ and hands back what
 * that call returns. Nothing is cached, checked or queued here, so order and rules are the core's,
 * and control comes back when its call does. Many methods are const and still change the core,
 * because const covers only this object and not the model it refers to. The widget watch shows the
 * usual path: it reads its clock and interval from services() and reports a failed check through
 * fail().
 */
#include "veltrix/appmodel/core_actions.hpp"

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/client/format/temperature_unit.hpp"

namespace veltrix::appmodel {

// Both callables are taken by value and moved on, so a caller that passes a temporary or moves its
// own in pays for no copy of the captures.
void CoreActions::run(std::function<QCoro::Task<>()> action, std::function<void()> on_error) const {
  core_.run(std::move(action), std::move(on_error));
}
// Takes a captured exception, so a failure caught in one turn of the event loop can be reported in
// a later one, as the widget watch does with its queued call.
void CoreActions::fail(const std::exception_ptr& error) const { core_.fail(error); }
// Spares a caller that already has a ClientError from throwing and catching it just to get an
// exception_ptr.
void CoreActions::fail(const ClientError& error) const { core_.fail(error); }
ModelGuard CoreActions::guard() const { return core_.guard(); }

const ModelServices& CoreActions::services() const { return core_.services(); }
bool CoreActions::turn_spent() const { return core_.turn_spent(); }
AssistantModel& CoreActions::assistants() const { return core_.assistants(); }
LineHolds& CoreActions::line_holds() const { return core_.line_holds(); }
// The reference adds no owner. A caller that needs the rig across an await or a change of
// connection copies the shared_ptr, and that copy then helps keep the rig alive.
const std::shared_ptr<client::RigConnection>& CoreActions::rig_connection() const {
  return core_.rig_connection();
}
const ClientsByUniverse& CoreActions::rig_lines() const { return core_.rig_lines(); }
const LineClientPtr& CoreActions::client() const { return core_.client(); }
LineClientPtr CoreActions::client_for(const std::string& uid) const { return core_.client_for(uid); }
// An empty universe is passed on as it is, not replaced by the selected one at this step.
LineClientPtr CoreActions::client_for_universe(std::optional<std::uint16_t> universe) const {
  return core_.client_for_universe(universe);
}
// The list comes back by value, so the caller may keep or change it without touching the core.
std::vector<Fixture> CoreActions::fixtures_on_universe(std::optional<std::uint16_t> universe) const {
  return core_.fixtures_on_universe(universe);
}

// Unlike fixtures_on_universe, this hands on a reference and copies no list. Copy it before doing
// anything that may change the core's fixtures.
const std::vector<Fixture>& CoreActions::units_on(std::optional<std::uint16_t> universe) const {
  return core_.units_on(universe);
}
std::uint64_t CoreActions::units_on_revision(std::optional<std::uint16_t> universe) const {
  return core_.units_on_revision(universe);
}
std::vector<std::string> CoreActions::line_uids(const std::string& uid) const {
  return core_.line_uids(uid);
}
const std::optional<std::uint16_t>& CoreActions::selected_universe() const {
  return core_.selected_universe();
}

const std::optional<std::string>& CoreActions::error_message() const { return core_.error_message(); }
// An empty optional is handed on like any text, so callers use the same call with a message and
// without one.
void CoreActions::set_error_message(const std::optional<std::string>& value) const {
  core_.set_error_message(value);
}
void CoreActions::set_selected_uid(const std::optional<std::string>& uid) const {
  core_.set_selected_uid(uid);
}
void CoreActions::set_fixtures(const std::vector<Fixture>& value) const { core_.set_fixtures(value); }
// The identity is a copy of the caller's or was moved in, and is moved again into the core; the
// uid is only lent for the length of the call.
void CoreActions::set_fixture_identity(const std::string& uid, rdm::DeviceIdentity identity) const {
  core_.set_fixture_identity(uid, std::move(identity));
}
void CoreActions::select(const std::optional<std::string>& uid) const { core_.select(uid); }
void CoreActions::show_unit(const std::string& uid) const { core_.show_unit(uid); }
void CoreActions::set_busy(bool value) const { core_.set_busy(value); }
void CoreActions::set_mode(DetailMode value) const { core_.set_mode(value); }

void CoreActions::select_universe(std::uint16_t universe) const {
  core_.select_universe(universe);
}
void CoreActions::select_sidebar(const std::optional<std::string>& id) const {
  core_.select_sidebar(id);
}
void CoreActions::select_line() const { core_.select_line(); }
void CoreActions::expand_universe(std::uint16_t universe, bool open) const {
  core_.expand_universe(universe, open);
}
void CoreActions::set_shows_line(bool value) const {
  core_.set_shows_line(value);
}
bool CoreActions::quitting() const { return core_.quitting(); }
void CoreActions::mark_quitting() const { core_.mark_quitting(); }
std::uint64_t CoreActions::connection_epoch() const { return core_.connection_epoch(); }
// `going` is a non-const reference: the core can write to it, so the caller passes an object it
// still holds and can read afterwards.
void CoreActions::let_line_go(LineLetGo& going) const { core_.let_line_go(going); }
void CoreActions::set_connection(const Connection& value) const { core_.set_connection(value); }
void CoreActions::set_client(const LineClientPtr& value) const { core_.set_client(value); }
void CoreActions::set_is_simulated(bool value) const { core_.set_is_simulated(value); }
const std::shared_ptr<client::RigConnection>& CoreActions::rig_client() const {
  return core_.rig_client();
}
// Taken by value and moved on, so a caller that moves its pointer in leaves no extra owner behind.
// A stray owner could keep a rig, and with it its lines, alive longer than meant.
void CoreActions::set_rig_client(std::shared_ptr<client::RigConnection> value) const {
  core_.set_rig_client(std::move(value));
}
// The result is an owner in its own right, unlike the reference from rig_client(): the rig lives
// at least until the caller lets this pointer go.
std::shared_ptr<client::RigConnection> CoreActions::take_rig_client() const {
  return core_.take_rig_client();
}
void CoreActions::set_rig_connection(const std::shared_ptr<client::RigConnection>& value) const {
  core_.set_rig_connection(value);
}
void CoreActions::set_rig_lines(const ClientsByUniverse& value) const { core_.set_rig_lines(value); }
void CoreActions::set_rig_notices(const std::vector<text::Sentence>& value) const {
  core_.set_rig_notices(value);
}
void CoreActions::set_universes(const std::vector<UniverseLine>& value) const {
  core_.set_universes(value);
}
void CoreActions::set_line_findings_of(std::uint16_t universe,
                                       const std::vector<findings::line::LineFinding>& value) const {
  core_.set_line_findings_of(universe, value);
}
// The edit is moved into the core whatever the answer, so a caller that may need it again keeps
// its own copy before calling.
bool CoreActions::edit_line_findings_of(std::uint16_t universe, findings::line::LineFindingsEdit edit,
                                        bool others_out) const {
  return core_.edit_line_findings_of(universe, std::move(edit), others_out);
}

bool CoreActions::line_edits_waiting(std::uint16_t universe) const { return core_.line_edits_waiting(universe); }

void CoreActions::drop_line_edits_of(std::uint16_t universe) const { core_.drop_line_edits_of(universe); }
void CoreActions::set_across(const std::vector<findings::line::LineFinding>& value) const {
  core_.set_across(value);
}
void CoreActions::set_selected_universe(const std::optional<std::uint16_t>& value) const {
  core_.set_selected_universe(value);
}
const std::set<std::uint16_t>& CoreActions::expanded_universes() const {
  return core_.expanded_universes();
}
// Takes the whole set, not one change. To open universe 3 beside 1 and 2 the caller hands in {1,
// 2, 3}, which with() in field_edits.hpp can build from a copy of expanded_universes().
void CoreActions::set_expanded_universes(const std::set<std::uint16_t>& value) const {
  core_.set_expanded_universes(value);
}
void CoreActions::show_detail(DetailMode mode) const { core_.show_detail(mode); }
void CoreActions::pick_settings_tab(SettingsTab tab) const { core_.pick_settings_tab(tab); }
void CoreActions::store_temperature_unit(TemperatureUnit unit) const {
  core_.store_temperature_unit(unit);
}
// The number reaches the core as given: no rounding or limit is applied at this step.
void CoreActions::store_text_scale(double scale) const { core_.store_text_scale(scale); }
bool CoreActions::error_is_widget() const { return core_.error_is_widget(); }
const std::optional<std::string>& CoreActions::last_shown_error() const {
  return core_.last_shown_error();
}
void CoreActions::close_internal_error() const { core_.close_internal_error(); }
void CoreActions::dismiss_error() const {
  core_.dismiss_error();
}
void CoreActions::dismiss_internal_error() const { core_.dismiss_internal_error(); }
// Takes no number, so callers can read the epoch through connection_epoch() but cannot choose its
// value here.
void CoreActions::grow_connection_epoch() const { core_.grow_connection_epoch(); }

}  // namespace veltrix::appmodel
