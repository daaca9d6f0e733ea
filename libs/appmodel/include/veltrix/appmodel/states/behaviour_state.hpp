#pragma once
// BehaviourState: the behaviour check sheet of one unit: the unit and its
// title as the sheet opened, the check's report once it has run, where the
// engine saved the report and its wire log, and what the unit's model file
// says the model is known to do. The model holds it as an optional field,
// present while the sheet is open; each opening has its own number, so the
// answer of a check started for an earlier opening never lands in a later one.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/knowledge/quirks/known.hpp"
#include "veltrix/findings/behaviour/report.hpp"
#include "veltrix/stores/captures/saved_behaviour.hpp"

namespace veltrix::appmodel {

struct BehaviourState {
  std::string uid;
  std::string title;
  std::optional<findings::behaviour::BehaviourReport> report;  // none while the check runs
  std::optional<stores::captures::SavedBehaviour> saved;     // none when nothing was saved
  knowledge::quirks::KnownBehaviour known;                   // empty while running
  std::uint64_t opening = 0;  // which opening of the sheet this is
  friend bool operator==(const BehaviourState&, const BehaviourState&) = default;
};

}  // namespace veltrix::appmodel
