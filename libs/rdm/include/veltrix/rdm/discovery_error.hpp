#pragma once
// DiscoveryError: why a discovery search ended without an outcome: a transport
// failure of one of its sends, or a message that could not be encoded.

#include <optional>
#include <string>

#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/transport_error.hpp"

namespace veltrix::rdm {

class DiscoveryError {
 public:
  DiscoveryError(TransportError error) : transport_(std::move(error)) {}
  DiscoveryError(PacketError error) : packet_(std::move(error)) {}

  // The transport failure, when that is what ended the search.
  const std::optional<TransportError>& transport() const { return transport_; }
  // The encoding failure, when that is what ended the search.
  const std::optional<PacketError>& packet() const { return packet_; }

  // "transport: {}" or "packet encoding failed: {}".
  std::string message() const;

  friend bool operator==(const DiscoveryError&, const DiscoveryError&) = default;

 private:
  std::optional<TransportError> transport_;
  std::optional<PacketError> packet_;
};

}  // namespace veltrix::rdm
