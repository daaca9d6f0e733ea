/*
 * Pins the exact text that ArtNetError and EncodeError values render, so a change of wording fails
 * here. Two tables pair a constructed error with its whole sentence and compare them in a loop,
 * while the smaller tests cover what a table row doesn't show: how durations, failsafe words and
 * IPv6 addresses are written, and the system error kept behind an I/O failure. No sockets or
 * threads are involved, and the tests share only two constants, a node address and a Port-Address,
 * which they never change.
 */
#include "veltrix/artnet/artnet_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>

using namespace std::chrono_literals;
using veltrix::artnet::ArtNetError;
using veltrix::artnet::EncodeError;
using veltrix::artnet::Failsafe;
using veltrix::rdm::NodeAddress;
using veltrix::rdm::PortAddress;

namespace artnet_error_test {
const NodeAddress kNode = NodeAddress::v4({10, 0, 0, 5}, 6454);
// Three different parts, so that a swapped order would show in the text: 0, 1, 2 must come out as
// "0:1:2". The dereference relies on the parts being in range.
const PortAddress kPartsUniverse = *PortAddress::from_parts(0, 1, 2);
}  // namespace artnet_error_test
using namespace artnet_error_test;

// The table is kept by hand, so a new kind of error goes unchecked until it gets a row. Where a
// flag picks the wording, as in port_driven, each value has its own row. The encode row expects
// the inner EncodeError's sentence with nothing added, so that text must change together with its
// row in the EncodeError test below.
TEST(ArtNetError, EveryCaseRendersItsSentence) {
  const std::vector<std::pair<ArtNetError, std::string>> cases = {
      {ArtNetError::receiver_stopped("socket closed"),
       "the Art-Net receiver stopped: socket closed"},
      {ArtNetError::already_open(kNode, kPartsUniverse),
       "universe 0:1:2 on 10.0.0.5 is already open"},
      {ArtNetError::no_such_port(kNode, kPartsUniverse),
       "10.0.0.5 has no output on universe 0:1:2"},
      {ArtNetError::rdm_disabled(kNode, kPartsUniverse),
       "RDM is switched off on universe 0:1:2 at 10.0.0.5"},
      {ArtNetError::no_table(kNode, kPartsUniverse, 6s),
       "no table of devices from 10.0.0.5 for universe 0:1:2 within 6s"},
      {ArtNetError::table_not_ready(kNode, kPartsUniverse),
       "10.0.0.5 says the table of devices for universe 0:1:2 is not ready: its discovery has not finished"},
      {ArtNetError::discovery_timeout(kNode, kPartsUniverse, 6s),
       "discovery on universe 0:1:2 at 10.0.0.5 did not finish within 6s"},
      {ArtNetError::no_table_after_flush(kNode, kPartsUniverse, 6s),
       "universe 0:1:2 at 10.0.0.5 sent no table of devices in 6s after being asked to rediscover: the node may not run discovery at all — on some nodes (DMXking's) a discovery period of 0 turns it off"},
      {ArtNetError::discovery_cancelled(kNode, kPartsUniverse),
       "discovery on universe 0:1:2 at 10.0.0.5 was cancelled"},
      {ArtNetError::discovery_is_the_nodes(),
       "a node runs discovery itself; its table of devices is read instead"},
      {ArtNetError::no_poll_reply(kNode, kPartsUniverse),
       "10.0.0.5 did not answer two polls, so whether anything else is driving universe 0:1:2 is not known — nothing was sent"},
      {ArtNetError::port_driven(kNode, "Stage Left", kPartsUniverse, true),
       "Stage Left (10.0.0.5) still reports output on universe 0:1:2 — most likely the bench's own last hold, which a node may go on reporting for a few seconds after it ends; try again shortly"},
      {ArtNetError::port_driven(kNode, "Stage Left", kPartsUniverse, false),
       "Stage Left (10.0.0.5) reports that it is already outputting on its port for universe 0:1:2, so Veltrix will not send to it"},
      {ArtNetError::port_taken(kNode, "Stage Left", kPartsUniverse, "another source"),
       "another source took universe 0:1:2 on Stage Left (10.0.0.5) from Veltrix's last hold there, and the node still reports output on it, so Veltrix will not send to it"},
      {ArtNetError::port_is_sacn(kNode, "Stage Left", kPartsUniverse),
       "universe 0:1:2 on Stage Left (10.0.0.5) takes sACN, which Veltrix does not send, so it will not send DMX to it"},
      {ArtNetError::failsafe_lights(kNode, "Stage Left", Failsafe::Full),
       "Stage Left (10.0.0.5) is set to go to full when its data stops, so ending output there would light the fixture — set its failsafe to hold or zero to send DMX through it"},
      {ArtNetError::encode(EncodeError::mixed_nets()),
       "ArtTodRequest's Port-Addresses must share one Net"},
  };
  for (const auto& [error, text] : cases) EXPECT_EQ(error.message(), text);
}

// A wait of 60s must stay "60s" and not turn into minutes.
TEST(ArtNetError, WaitsAreWholeSecondsAndFailsafeHasWords) {
  EXPECT_EQ(ArtNetError::discovery_timeout(kNode, kPartsUniverse, 60s).message(),
            "discovery on universe 0:1:2 at 10.0.0.5 did not finish within 60s");
  // Only the part of the sentence that depends on the failsafe is looked for, so the rest may
  // change without failing this check.
  EXPECT_NE(ArtNetError::failsafe_lights(kNode, "N", Failsafe::Scene).message().find(
                "is set to play its stored scene when"),
            std::string::npos);
  // Compares the characters, since words() gives a C string and comparing pointers would prove
  // nothing.
  EXPECT_STREQ(words(Failsafe::HoldLast), "hold its last frame");
  EXPECT_STREQ(words(Failsafe::Zero), "go to zero");
}

// The text after "network: " is the operating system's own wording for the error number, so this
// expectation depends on the platform.
TEST(ArtNetError, IoIsTheSystemsSentenceAndItsSource) {
  const ArtNetError io = ArtNetError::io(EADDRINUSE);
  EXPECT_EQ(io.message(), "network: Address already in use");
  // Stops the test when there is no source, because the next check dereferences it.
  ASSERT_TRUE(io.source());
  EXPECT_EQ(io.source()->value(), EADDRINUSE);
  // An error that did not come from a system call has no source.
  EXPECT_FALSE(ArtNetError::no_such_port(kNode, kPartsUniverse).source());
}

TEST(ArtNetError, IPv6NodesShowTheirTextForm) {
  // Sixteen bytes with one long run of zeros, which the text form shortens to "::", giving
  // fe80::7.
  const NodeAddress v6 = NodeAddress::v6({0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}, 6454);
  EXPECT_EQ(ArtNetError::no_such_port(v6, kPartsUniverse).message(),
            "fe80::7 has no output on universe 0:1:2");
}

// The counts sit one past each limit: 33 for 32 addresses, 256 for 255 UIDs, 513 for 512 slots.
TEST(EncodeError, EveryCaseRendersItsSentence) {
  const std::vector<std::pair<EncodeError, std::string>> cases = {
      {EncodeError::too_many_addresses(33), "ArtTodRequest names at most 32 Port-Addresses, got 33"},
      {EncodeError::mixed_nets(), "ArtTodRequest's Port-Addresses must share one Net"},
      {EncodeError::too_many_uids(256), "ArtTodData carries at most 255 UIDs a packet, got 256"},
      {EncodeError::no_start_code(), "an RDM packet must start with the 0xCC START code"},
      {EncodeError::dmx_length(513), "ArtDmx carries 1–512 slots, got 513"},
  };
  for (const auto& [error, text] : cases) EXPECT_EQ(error.message(), text);
}
