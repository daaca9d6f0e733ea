#pragma once
// PolledNode: one ArtPollReply as received, with the socket address it came from.

#include "veltrix/artnet/poll_reply.hpp"
#include "veltrix/rdm/node_address.hpp"

namespace veltrix::artnet {

struct PolledNode {
  ArtPollReply reply{};
  rdm::NodeAddress from{};

  friend bool operator==(const PolledNode&, const PolledNode&) = default;
};

}  // namespace veltrix::artnet
