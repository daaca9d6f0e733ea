/*
 * Checks the text forms of an IP address with port, and the ordering between addresses.
 */
#include "veltrix/rdm/node_address.hpp"

#include <gtest/gtest.h>

using veltrix::rdm::NodeAddress;

namespace node_address_test {
const std::array<std::uint8_t, 16> kLoopback6{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
const std::array<std::uint8_t, 16> kDoc6{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10};
}  // namespace node_address_test
using namespace node_address_test;

TEST(NodeAddress, TextForms) {
  EXPECT_EQ(NodeAddress::v4({2, 0, 0, 10}, 6454).to_string(), "2.0.0.10:6454");
  EXPECT_EQ(NodeAddress::v4({2, 0, 0, 10}, 6454).ip_string(), "2.0.0.10");
  // Brackets set the port's colon apart from those of the IPv6 address; ip_string() has no port
  // and leaves them out.
  EXPECT_EQ(NodeAddress::v6(kLoopback6, 6454).to_string(), "[::1]:6454");
  EXPECT_EQ(NodeAddress::v6(kDoc6, 1).ip_string(), "2001:db8::10");
  EXPECT_EQ(NodeAddress{}.to_string(), "0.0.0.0:0");
}

TEST(NodeAddress, OrdersIpv4FirstThenAddressThenPort) {
  // Each pair isolates one rule. a has the higher port but the lower address, so the address
  // outranks the port. d starts with zero bytes and has port 1, so only the IPv4-first rule puts
  // it last.
  const NodeAddress a = NodeAddress::v4({10, 0, 0, 1}, 7000);
  const NodeAddress b = NodeAddress::v4({10, 0, 0, 2}, 6454);
  const NodeAddress c = NodeAddress::v4({10, 0, 0, 2}, 6455);
  const NodeAddress d = NodeAddress::v6(kLoopback6, 1);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_LT(c, d);
  EXPECT_TRUE(b.same_ip(c));
  EXPECT_FALSE(b.same_ip(a));
  EXPECT_EQ(b.ip().size(), 4u);
  EXPECT_EQ(d.ip().size(), 16u);
}
