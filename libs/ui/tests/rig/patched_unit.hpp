#pragma once
// A unit of the legend's tests: numbered, patched at `address` for
// `footprint` slots (none of them: not on the strip).

#include <cstdint>
#include <cstdio>

#include "veltrix/appmodel/core_facts.hpp"

namespace veltrix::ui::testing_rig {

inline appmodel::Fixture patched_unit(int number, std::uint16_t address, std::uint16_t footprint) {
  char uid[16];
  std::snprintf(uid, sizeof uid, "7FF0:%08X", number);
  rdm::DeviceIdentity identity;
  identity.uid = rdm::Uid::parse(uid).value();
  identity.info.dmx_start_address = address;
  identity.info.dmx_footprint = footprint;
  return appmodel::Fixture{uid, identity, std::nullopt};
}

}  // namespace veltrix::ui::testing_rig
