#pragma once
// The state of a bench feature that help pages name, as the caller gives it.
// JSON form: {"available": true, "reason": "..."}, "reason" optional; other
// keys are ignored.

#include <optional>
#include <string>

namespace veltrix::json {
class Codec;
}

namespace veltrix::help {

struct FeatureState {
  bool available = false;
  std::optional<std::string> reason;
  friend bool operator==(const FeatureState&, const FeatureState&) = default;
};

const json::Codec& json_codec(const FeatureState*);

}  // namespace veltrix::help
