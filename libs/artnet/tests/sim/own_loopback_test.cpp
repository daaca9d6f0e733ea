// The loopback address of a process's simulated rig: one per process id,
// never 127.0.0.1 nor near the addresses tests pick by hand, and one this
// machine binds.

#include "veltrix/artnet/sim/own_loopback.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>

#include "veltrix/artnet/network.hpp"

namespace veltrix::artnet::sim {
namespace own_loopback_test {

TEST(OwnLoopback, OneAddressPerProcessOutsideTheFirstBlock) {
  std::set<rdm::NodeAddress> seen;
  for (pid_t pid : {1, 2, 255, 256, 257, 65535, 65536, 65537, 4194303, 8388607}) {
    const rdm::NodeAddress address = loopback_for(pid);
    ASSERT_TRUE(address.is_v4());
    EXPECT_EQ(address.bytes[0], 127) << pid;
    EXPECT_GE(address.bytes[1], 1) << pid << ": 127.0.x.x holds 127.0.0.1 and the hand-picked ones";
    EXPECT_LE(address.bytes[1], 128) << pid;
    EXPECT_EQ(address.port, 0) << pid;
    EXPECT_TRUE(seen.insert(address).second) << pid << " shares " << address.ip_string();
  }
}

TEST(OwnLoopback, ANetworkBindsThere) {
  const rdm::NodeAddress own = own_loopback();
  EXPECT_TRUE(own == loopback_for(::getpid()) || own == rdm::NodeAddress::v4({127, 0, 0, 1}, 0)) << own.to_string();
#ifdef __linux__
  EXPECT_EQ(own, loopback_for(::getpid())) << "Linux serves the whole of 127.0.0.0/8";
#endif
  auto network = Network::bind(own);
  ASSERT_TRUE(network) << network.error().message();
  EXPECT_TRUE((*network)->local_address().same_ip(own));
}

}  // namespace own_loopback_test
}  // namespace veltrix::artnet::sim
