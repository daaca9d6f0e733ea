#pragma once
// A GDTF match's mode row as its list shows it: identified by the
// personality number on the unit.

#include <cstdint>

#include "veltrix/knowledge/gdtf/match.hpp"

namespace veltrix::client {

// The personality number.
inline std::uint8_t id(const knowledge::gdtf::ModeRow& row) {
  return row.personality;
}

}  // namespace veltrix::client
