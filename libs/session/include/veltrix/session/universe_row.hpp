#pragma once
// UniverseRow: one port that answered an Art-Net poll, as the connection
// dialog lists it (the rig's `artnet_universes`).

#include <cstdint>
#include <optional>
#include <string>

namespace veltrix::json {
class Codec;
}

namespace veltrix::session {

struct UniverseRow {
  std::uint16_t universe = 0;
  std::string port_address;
  std::string node;  // the node's socket address
  std::string name;  // possibly empty
  std::uint16_t port = 0;
  std::optional<bool> rdm;  // none when the node did not say
  std::string place;
  friend bool operator==(const UniverseRow&, const UniverseRow&) = default;
};
const ::veltrix::json::Codec& json_codec(const UniverseRow*);

}  // namespace veltrix::session
