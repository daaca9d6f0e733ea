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
      if (!shared_.real_time) {
        admitted_ = true;
        ++shared_.admitted;
      }
      return;
    }
    // Seen as waiting by a test that moves the network's clock: a request
    // woken here is sent before the clock moves past its reply wait.
    ++queue.waiting;
    shared_.wait(lock);
    if (NodeQueue& after = shared_.state.nodes[node_]; after.waiting > 0) --after.waiting;
  }
}

void Permit::waiting() {
  if (!admitted_) return;
  admitted_ = false;
  --shared_.admitted;
}

Permit::~Permit() {
  {
    Lock lock(shared_.mutex);
    waiting();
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
