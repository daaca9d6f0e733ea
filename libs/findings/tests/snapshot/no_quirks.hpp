#pragma once
// The snapshot tests' knowledge of models: none, so no model keeps its
// footprint (as the model files answer for a model without a file).

#include <cstdint>

#include "veltrix/findings/snapshot/footprint_quirks.hpp"

namespace veltrix::test {

class NoQuirks final : public findings::snapshot::FootprintQuirks {
 public:
  bool footprint_stuck(std::uint16_t, std::uint16_t) const override { return false; }
};

}  // namespace veltrix::test
