// Admission of RDM requests per node: one at a time until the node's replies
// report a FifoMax.

#include "network/shared.hpp"

namespace veltrix::artnet::detail {

using Lock = std::unique_lock<std::mutex>;

Permit::Permit(Shared& shared, const rdm::NodeAddress& node)
    : shared_(shared), node_(node.with_port(0)) {
  Lock lock(shared_.mutex);
  for (;;) {
    NodeQueue& queue = shared_.state.nodes[node_];
    if (queue.limit == 0 || queue.in_flight < queue.limit) {
      ++queue.in_flight;
      return;
    }
    shared_.changed.wait(lock);
  }
}

Permit::~Permit() {
  {
    Lock lock(shared_.mutex);
    if (auto it = shared_.state.nodes.find(node_);
        it != shared_.state.nodes.end() && it->second.in_flight > 0) {
      --it->second.in_flight;
    }
  }
  shared_.notify();
}

void set_room(Shared& shared, const rdm::NodeAddress& node, std::uint8_t fifo_max) {
  {
    Lock lock(shared.mutex);
    shared.state.nodes[node.with_port(0)].limit = fifo_max;
  }
  shared.notify();
}

}  // namespace veltrix::artnet::detail
