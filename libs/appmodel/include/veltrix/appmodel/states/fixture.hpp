#pragma once
// Fixture: one unit row of the sidebar: a unit found on the line or on a
// universe of a rig.
// Its further fields arrive with the sidebar's work.

#include <cstdint>
#include <optional>
#include <string>

namespace veltrix::appmodel {

struct Fixture {
  std::string uid;
  std::optional<std::uint16_t> universe;  // the rig universe; none on a single line
  friend bool operator==(const Fixture&, const Fixture&) = default;
};

}  // namespace veltrix::appmodel
