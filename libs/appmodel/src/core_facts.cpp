#include "veltrix/appmodel/core_facts.hpp"

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/client/format/temperature_unit.hpp"

namespace veltrix::appmodel {

CoreFacts::CoreFacts(const AppModel& core) : core_(core) {
  // Each fact's change is the core's own signal handed on, so it comes once
  // per change of the core's field and never for an equal write.
  connect(&core, &AppModel::connection_changed, this, &CoreFacts::connection_changed);
  connect(&core, &AppModel::fixtures_changed, this, &CoreFacts::fixtures_changed);
  connect(&core, &AppModel::universes_changed, this, &CoreFacts::universes_changed);
  connect(&core, &AppModel::rig_connection_changed, this, &CoreFacts::rig_connection_changed);
  connect(&core, &AppModel::across_changed, this, &CoreFacts::across_changed);
  connect(&core, &AppModel::rig_notices_changed, this, &CoreFacts::rig_notices_changed);
  connect(&core, &AppModel::selected_uid_changed, this, &CoreFacts::selected_uid_changed);
  connect(&core, &AppModel::busy_changed, this, &CoreFacts::busy_changed);
  connect(&core, &AppModel::is_simulated_changed, this, &CoreFacts::is_simulated_changed);
}

const Connection& CoreFacts::connection() const { return core_.connection(); }
const std::vector<Fixture>& CoreFacts::fixtures() const { return core_.fixtures(); }
const std::vector<UniverseLine>& CoreFacts::universes() const { return core_.universes(); }
bool CoreFacts::rig_connected() const { return core_.rig_connection() != nullptr; }
const std::vector<findings::line::LineFinding>& CoreFacts::across() const { return core_.across(); }
const std::vector<text::Sentence>& CoreFacts::rig_notices() const { return core_.rig_notices(); }
const std::optional<std::string>& CoreFacts::selected_uid() const { return core_.selected_uid(); }
bool CoreFacts::busy() const { return core_.busy(); }
bool CoreFacts::is_simulated() const { return core_.is_simulated(); }
TemperatureUnit CoreFacts::temperature_unit() const { return core_.temperature_unit(); }

}  // namespace veltrix::appmodel
