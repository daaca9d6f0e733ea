#pragma once
// BehaviourRun: what the session answers for a behaviour check: the page the
// check wrote, where it was filed with its wire exchanges (none without a
// captures store or when filing failed), and what the model file already
// says of the model's behaviour.
//
// JSON, keys in field order: {"report", "saved" (null when none), "known"}.

#include <optional>

#include "veltrix/knowledge/quirks/known.hpp"
#include "veltrix/findings/behaviour/report.hpp"
#include "veltrix/stores/captures/saved_behaviour.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::session {

struct BehaviourRun {
  findings::behaviour::BehaviourReport report;
  std::optional<stores::captures::SavedBehaviour> saved;
  knowledge::quirks::KnownBehaviour known;
  friend bool operator==(const BehaviourRun&, const BehaviourRun&) = default;
};

const ::veltrix::json::Codec& json_codec(const BehaviourRun*);

}  // namespace veltrix::session
