#pragma once
// NodePacedNetwork: a network on loopback whose clock moves only as a
// simulated node lets it. Its DMX thread takes the steps the test lets it
// take (DmxSteps), and each of its waits ends once the node has handled what
// reached it and the network has read what the node sent (WaitPacer): the
// waits end by what the node did, never by the wall's time. Once the test
// says the node is gone (before it drops the node), nothing answers: a wait
// then lasts its whole length on the clock, and no more.
//
//   auto node = sim::SimNode::start(loopback, ports);
//   NodePacedNetwork paced(*node, times);
//   auto polled = paced.network->poll_node(node->addr(), 1s);  // paced
//   paced.steps.run(3s, [&] { paced.settle(); });               // thirty steps of 100 ms
//   paced.node_gone();
//   { auto gone = std::move(*node); }
//
// Whatever holds a line of the network goes before it does.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>

#include "dmx_steps.hpp"
#include "wait_pacer.hpp"
#include "veltrix/artnet/network.hpp"
#include "veltrix/artnet/sim/sim_node.hpp"

namespace veltrix::artnet::test {

class NodePacedNetwork {
 public:
  DmxSteps steps;
  WaitPacer pacer;
  std::shared_ptr<Network> network;

  explicit NodePacedNetwork(const sim::SimNode& node, NetworkTimes times = {})
      : steps(times.dmx_cadence), pacer(steps.fake()), node_(&node) {
    network = *Network::bind(rdm::NodeAddress::v4({127, 0, 0, 1}, 0), times, steps.clock());
    pacer.start(*network, [this] { return world(); });
    EXPECT_TRUE(steps.ready());
  }
  ~NodePacedNetwork() {
    steps.release();
    network.reset();
    pacer.stop();
  }
  NodePacedNetwork(const NodePacedNetwork&) = delete;
  NodePacedNetwork& operator=(const NodePacedNetwork&) = delete;

  // The node has answered what reached it, and the network has read and
  // filed what it sent: e.g. after each of the DMX thread's steps.
  void settle() {
    (void)world();
    EXPECT_TRUE(drained(*network));
  }
  // From now on nothing answers: called before the node is dropped.
  void node_gone() {
    std::lock_guard lock(mutex_);
    node_ = nullptr;
  }

 private:
  WaitPacer::World world() {
    std::lock_guard lock(mutex_);
    if (node_) {
      EXPECT_TRUE(node_->settled(std::chrono::seconds(10)));
      const sim::SimNodeActivity a = node_->activity();
      last_ = WaitPacer::World{a.datagrams, a.sent_bytes};
    }
    return last_;
  }

  std::mutex mutex_;
  const sim::SimNode* node_;  // none once gone; under mutex_
  WaitPacer::World last_;     // what the node did until it went; under mutex_
};

}  // namespace veltrix::artnet::test
