#pragma once
// UniverseLine: one universe line of a connected rig, with its findings.
// Its further fields arrive with the sidebar's work.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltrix::appmodel {

struct UniverseLine {
  std::uint16_t universe = 0;
  std::string port_address;  // net:sub-net:universe
  std::optional<std::string> node;
  std::vector<std::string> uids;     // in the order found
  std::optional<std::string> error;  // why its discovery failed
  friend bool operator==(const UniverseLine&, const UniverseLine&) = default;
};

}  // namespace veltrix::appmodel
