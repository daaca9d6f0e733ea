#pragma once
// Fixture: one unit row of the sidebar: a unit found on the line or on a
// universe of a rig, with the identity discovery read of it.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/rdm/device_identity.hpp"

namespace veltrix::appmodel {

struct Fixture {
  std::string uid;                                  // "MMMM:DDDDDDDD"
  std::optional<rdm::DeviceIdentity> identity;      // none until read
  std::optional<std::uint16_t> universe;            // the rig universe; none on a single line

  // The identity's display name when it says more than the UID; else the
  // UID's manufacturer name, else the UID.
  std::string title() const;
  // None without an identity; the device label, " · " and the UID when the
  // unit has a label, else the UID alone.
  std::optional<std::string> subtitle() const;

  friend bool operator==(const Fixture&, const Fixture&) = default;
};

}  // namespace veltrix::appmodel
