#pragma once
// The two model files built in for the simulated line, compiled in from
// data/models/ byte for byte.

#include <array>
#include <string_view>

namespace veltrix::knowledge::profile {

struct BuiltinModel {
  std::string_view name;  // relative to the models folder: "veltrix/sim-dimmer-4ch.json"
  std::string_view text;  // the document as written
};

// "veltrix/sim-dimmer-4ch.json", then "veltrix/sim-template-par.json".
std::array<BuiltinModel, 2> builtin_models();

}  // namespace veltrix::knowledge::profile
