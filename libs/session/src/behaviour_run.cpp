/*
 * Describes the JSON form of a behaviour run, as a record that ties each field's name to its
 * member and a text.
 */
#include "veltrix/session/behaviour_run.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::session {

// The pointer only selects the overload by its type and is not read.
const ::veltrix::json::Codec& json_codec(const BehaviourRun*) {
  using T = BehaviourRun;
  static const auto record =
      ::veltrix::json::Record<T>("BehaviourRun", "A behaviour check as the session ran it.")
          .field("report", &T::report, "What the unit did, rule by rule.")
          .field("saved", &T::saved, "Where the check and its wire exchanges were filed; null when they were not.")
          .field("known", &T::known, "What the model file already says of the model's behaviour.");
  return record;
}

}  // namespace veltrix::session
