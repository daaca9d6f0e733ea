#pragma once
// The identify walk: the units of a list flash their identify one after
// another, so that a technician finds each on a truss. Each step douses the
// lit unit and lights the next one that takes identify; units that refuse
// are passed over and reported.
//
//   identify::IdentifyWalk walk(uids, ProfileLibrary::load(folder, simulated));
//   auto step = walk.step(controller, locale);   // lit: the first unit
//   ...
//   auto still_on = walk.stop(controller, locale);
//
// A plain value kept in memory only; the line's owner holds it (LineWalk) and
// uses the controller exclusively for a whole step.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/tasks/scan/failed_fixture.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::identify {

// What a step answers.
struct WalkStep {
  std::optional<rdm::Uid> lit;  // none when nothing is lit
  std::size_t position = 0;     // the lit unit's place counted from 1; 0 when none
  std::size_t count = 0;        // the units in the walk
  std::vector<scan::FailedFixture> failed;  // this step's

  friend bool operator==(const WalkStep&, const WalkStep&) = default;
};

// JSON: {"lit" (UID text or null), "position", "count", "failed"}.
const json::Codec& json_codec(const WalkStep*);

class IdentifyWalk {
 public:
  // A walk over `units` in the order given, nothing lit, with the model files
  // loaded when it started.
  IdentifyWalk(std::vector<rdm::Uid> units, knowledge::quirks::ProfileLibrary models);

  // Douses the lit unit, then lights the next unit (the first when none was
  // lit) that takes identify. After the last unit nothing is lit and the walk
  // is finished; a finished walk sends nothing.
  WalkStep step(rdm::Controller& controller, const text::Locale& locale);
  // Sends the douse flag to the unit at `index`; a unit that does not accept
  // it adds "identify-still-on" to `failures`.
  void douse(rdm::Controller& controller, std::size_t index, const text::Locale& locale,
             std::vector<scan::FailedFixture>& failures) const;
  // Douses the lit unit, if any, and ends the walk; the douse's failure.
  std::vector<scan::FailedFixture> stop(rdm::Controller& controller, const text::Locale& locale);

  const std::vector<rdm::Uid>& units() const { return units_; }
  // The lit unit's index in units(); none when nothing is lit.
  std::optional<std::size_t> position() const { return position_; }
  std::optional<rdm::Uid> lit() const;
  bool finished() const { return finished_; }
  // The flag that turns the lit unit off: true for a model that inverts identify.
  bool douse_value() const { return douse_value_; }

 private:
  std::vector<rdm::Uid> units_;
  std::optional<std::size_t> position_;
  bool douse_value_ = false;
  bool finished_ = false;
  knowledge::quirks::ProfileLibrary models_;
};

// The one walk of a line, as its owner holds it behind its lock: start, step
// and stop with the errors a caller is told. A walk that finishes is dropped.
class LineWalk {
 public:
  // Replaces the walk with one over `uids` (texts), nothing lit; a walk still
  // lighting a unit is doused first (its failures dropped). A text that is
  // not a UID fails with the UID reader's sentence, and nothing changes.
  Status<std::string> start(rdm::Controller& controller, std::span<const std::string> uids,
                            knowledge::quirks::ProfileLibrary models, const text::Locale& locale);
  // The walk's next step; "no identify walk in progress" without a walk.
  Result<WalkStep, std::string> step(rdm::Controller& controller, const text::Locale& locale);
  // Douses the lit unit and ends the walk; empty when there was none.
  std::vector<scan::FailedFixture> stop(rdm::Controller& controller, const text::Locale& locale);
  // The unit lit now, if any.
  std::optional<rdm::Uid> current() const;

 private:
  std::optional<IdentifyWalk> walk_;
};

}  // namespace veltrix::tasks::identify
