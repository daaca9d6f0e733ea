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
#include <optional>
#include <string>
#include <vector>

#include "veltrix/appmodel/connection.hpp"
#include "veltrix/appmodel/model_names.hpp"
#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/appmodel/states/universe_line.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/text/sentence.hpp"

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

 private:
  const AppModel& core_;
};

}  // namespace veltrix::appmodel
