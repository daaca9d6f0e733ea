/*
 * Gives read-only access to the core model and relays its change signals. Reads go straight to
 * core_ and nothing is stored here, so a slot that reads after a signal gets what the core holds
 * at that moment. The core is taken as const, which leaves this class no way to call its setters.
 * It must outlive this object, because every read goes through it.
 */
#include "veltrix/appmodel/core_facts.hpp"

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/help/search/hit.hpp"
#include "veltrix/help/topic_info.hpp"

namespace veltrix::appmodel {

// The connections join signal to signal, so the arguments travel on without a slot in between. Qt
// drops them when either object is destroyed, so there is nothing to disconnect by hand.
CoreFacts::CoreFacts(const AppModel& core) : core_(core) {
  // Each fact's change is the core's own signal handed on, so it comes once
  // per change of the core's field and never for an equal write.
  connect(&core, &AppModel::connection_changed, this, &CoreFacts::connection_changed);
  connect(&core, &AppModel::fixtures_changed, this, &CoreFacts::fixtures_changed);
  connect(&core, &AppModel::universes_changed, this, &CoreFacts::universes_changed);
  // This also comes when one rig replaces another, and rig_connected() is then true before and
  // after. A listener must not take the signal to mean that the answer flipped.
  connect(&core, &AppModel::rig_connection_changed, this, &CoreFacts::rig_connection_changed);
  connect(&core, &AppModel::across_changed, this, &CoreFacts::across_changed);
  connect(&core, &AppModel::rig_notices_changed, this, &CoreFacts::rig_notices_changed);
  connect(&core, &AppModel::selected_uid_changed, this, &CoreFacts::selected_uid_changed);
  connect(&core, &AppModel::busy_changed, this, &CoreFacts::busy_changed);
  connect(&core, &AppModel::is_simulated_changed, this, &CoreFacts::is_simulated_changed);
  connect(&core, &AppModel::selected_universe_changed, this, &CoreFacts::selected_universe_changed);
  connect(&core, &AppModel::shows_line_changed, this, &CoreFacts::shows_line_changed);
  connect(&core, &AppModel::expanded_universes_changed, this,
          &CoreFacts::expanded_universes_changed);
  connect(&core, &AppModel::mode_changed, this, &CoreFacts::mode_changed);
  connect(&core, &AppModel::error_message_changed, this, &CoreFacts::error_message_changed);
  connect(&core, &AppModel::internal_error_changed, this, &CoreFacts::internal_error_changed);
  connect(&core, &AppModel::error_is_widget_changed, this, &CoreFacts::error_is_widget_changed);
  connect(&core, &AppModel::settings_tab_changed, this, &CoreFacts::settings_tab_changed);
  connect(&core, &AppModel::settings_problem_changed, this, &CoreFacts::settings_problem_changed);
  connect(&core, &AppModel::text_scale_changed, this, &CoreFacts::text_scale_changed);
  // An event, not a change of a fact: no reader below returns a value for it, so a listener has to
  // act when it arrives.
  connect(&core, &AppModel::line_let_go, this, &CoreFacts::line_let_go);
}

// A reference is handed out here and in the other readers of larger values. A caller that wants to
// compare with the state before a change keeps its own copy.
const Connection& CoreFacts::connection() const { return core_.connection(); }
const std::vector<Fixture>& CoreFacts::fixtures() const { return core_.fixtures(); }
const std::vector<UniverseLine>& CoreFacts::universes() const { return core_.universes(); }
// Reduces the rig pointer to a yes or no, so readers of facts never get hold of the rig or become
// an owner of it.
bool CoreFacts::rig_connected() const { return core_.rig_connection() != nullptr; }
const std::vector<findings::line::LineFinding>& CoreFacts::across() const { return core_.across(); }
const std::vector<text::Sentence>& CoreFacts::rig_notices() const { return core_.rig_notices(); }
const std::optional<std::string>& CoreFacts::selected_uid() const { return core_.selected_uid(); }
bool CoreFacts::busy() const { return core_.busy(); }
bool CoreFacts::is_simulated() const { return core_.is_simulated(); }
// No change signal is relayed for the unit, nor for quitting(), so ask again at each use instead
// of keeping the answer.
TemperatureUnit CoreFacts::temperature_unit() const { return core_.temperature_unit(); }
bool CoreFacts::quitting() const { return core_.quitting(); }

const std::optional<std::uint16_t>& CoreFacts::selected_universe() const {
  return core_.selected_universe();
}
bool CoreFacts::shows_line() const {
  return core_.shows_line();
}
const std::set<std::uint16_t>& CoreFacts::expanded_universes() const {
  return core_.expanded_universes();
}
std::optional<std::string> CoreFacts::sidebar_selection() const {
  return core_.sidebar_selection();
}
DetailMode CoreFacts::mode() const {
  return core_.mode();
}
const std::optional<std::string>& CoreFacts::error_message() const {
  return core_.error_message();
}
const std::optional<state::applog::Panic>& CoreFacts::internal_error() const {
  return core_.internal_error();
}
bool CoreFacts::error_is_widget() const {
  return core_.error_is_widget();
}
SettingsTab CoreFacts::settings_tab() const {
  return core_.settings_tab();
}
std::optional<std::string> CoreFacts::settings_problem() const {
  return core_.settings_problem();
}
std::optional<double> CoreFacts::text_scale() const {
  return core_.text_scale();
}
// Asks the engine anew on each call. An engine error comes back as an empty list, which a caller
// cannot tell from having no topics.
std::vector<help::TopicInfo> CoreFacts::help_topics(bool show_all) const {
  return core_.help_topics(show_all);
}
// As with the topics, an empty result means either no hit or an engine error.
std::vector<help::search::Hit> CoreFacts::help_search(const std::string& query,
                                                      bool show_all) const {
  return core_.help_search(query, show_all);
}
// An engine error gives none instead of throwing, so check the result before using the page.
std::optional<std::string> CoreFacts::help_page(const std::string& id, bool show_all) const {
  return core_.help_page(id, show_all);
}

}  // namespace veltrix::appmodel
