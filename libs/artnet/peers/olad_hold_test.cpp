// A hold on olad (Open Lighting Architecture) as the Art-Net node, through a
// moment when it is away: its link cut while it runs on, or olad ended and
// started again. The bench ends the hold once the node stops answering and
// owes it the frame at zero; once olad answers again, what olad holds is
// read back from olad itself (FetchDMX over its RPC port, from a thread that
// joins its network namespace). olad runs in a namespace of its own, joined
// to the test's by a veth pair (olad.hpp: olad 127.0.0.2, the bench
// 127.0.0.3). Built where OLA's C++ library is installed; skipped, saying
// why, where olad is absent or a namespace cannot be made.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <ola/Callback.h>
#include <ola/DmxBuffer.h>
#include <ola/client/OlaClient.h>
#include <ola/Constants.h>
#include <ola/io/SelectServer.h>
#include <ola/network/IPV4Address.h>
#include <ola/network/SocketAddress.h>
#include <ola/network/TCPSocket.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>

#include "olad.hpp"
#include "veltrix/artnet/network.hpp"
#include "veltrix/artnet/transport.hpp"
#include "veltrix/rdm/dmx.hpp"

using namespace veltrix::artnet;
using namespace std::chrono_literals;
using veltrix::rdm::Bytes;
using veltrix::rdm::DmxFrame;
using veltrix::rdm::NodeAddress;

namespace olad_hold_test {

const NodeAddress kOlad = NodeAddress::v4({127, 0, 0, 2}, 6454);
// olad's Art-Net port 0, unpatched, lists universe 0 and no output; patched
// to olad's universe 0 it keeps that address and reports output whether data
// flows or not. So the bench holds there first, and then it is patched.
constexpr unsigned kUniverse = 0;
constexpr const char* kPatched = "2-1-I-0 = 0\n";

// One FetchDMX answer.
struct Fetched {
  std::optional<Bytes> levels;
  ola::io::SelectServer* server = nullptr;
  void got(const ola::client::Result& result, const ola::client::DMXMetadata&, const ola::DmxBuffer& buffer) {
    if (result.Success()) levels = Bytes(buffer.GetRaw(), buffer.GetRaw() + buffer.Size());
    server->Terminate();
  }
};

// The levels olad holds on `universe`, as its RPC port gives them; none when
// it could not be asked.
std::optional<Bytes> olads_levels(const test::OladSide& olad, unsigned universe) {
  Fetched fetched;
  std::thread([&] {
    const int ns = ::open(olad.net_namespace().c_str(), O_RDONLY | O_CLOEXEC);
    if (ns < 0) return;
    const bool joined = ::setns(ns, CLONE_NEWNET) == 0;
    ::close(ns);
    if (!joined) return;
    // A client of our own over olad's RPC port (OLA's client wrapper keeps
    // the close handler it hands its client when it goes).
    std::unique_ptr<ola::network::TCPSocket> socket(ola::network::TCPSocket::Connect(
        ola::network::IPV4SocketAddress(ola::network::IPV4Address::Loopback(), ola::OLA_DEFAULT_PORT)));
    if (!socket) return;
    ola::io::SelectServer server;
    ola::client::OlaClient client(socket.get());
    if (!client.Setup()) return;
    server.AddReadDescriptor(socket.get());
    fetched.server = &server;
    server.RegisterSingleTimeout(5000, ola::NewSingleCallback(&server, &ola::io::SelectServer::Terminate));
    client.FetchDMX(universe, ola::NewSingleCallback(&fetched, &Fetched::got));
    server.Run();
    server.RemoveReadDescriptor(socket.get());
    client.Stop();
  }).join();
  return fetched.levels;
}

// The frame the bench holds: a few slots.
const Bytes kHeld = {200, 100, 50, 7};

bool olad_holds(const test::OladSide& olad, const Bytes& first) {
  const auto levels = olads_levels(olad, kUniverse);
  return levels && levels->size() >= first.size() && std::equal(first.begin(), first.end(), levels->begin());
}

std::string shown(const std::optional<Bytes>& levels) {
  if (!levels) return "(not asked)";
  std::string text;
  for (std::size_t i = 0; i < levels->size() && i < 8; ++i) text += std::to_string((*levels)[i]) + " ";
  return text + "(" + std::to_string(levels->size()) + " slots)";
}

// Waits, on the steady clock, until `done` holds or 20 s have passed: olad
// is a real process, answering in its own time.
template <class Done>
bool within(Done done) {
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

struct Away {
  const char* what;
  bool restart;  // olad ended and started again while its link is cut
};

std::string hold_through(const Away& away) {
  test::OladSide olad({.artnet = "enabled = true\nip = 127.0.0.2\n", .ports = ""});
  if (!olad.start()) return olad.why();

  // The watch polls come four times a second, so that a node away is seen
  // after about a second.
  NetworkTimes times;
  times.watch_poll = 250ms;
  auto network = Network::bind(NodeAddress::v4({127, 0, 0, 3}, 6454), times);
  if (!network) return "cannot bind port 6454 in the namespace: " + network.error().message();
  bool answered = false;
  for (int attempt = 0; attempt < 20 && !answered; ++attempt) {
    auto replies = (*network)->poll_node(kOlad, 500ms);
    if (!replies) return "poll failed: " + replies.error().message();
    answered = !replies->empty();
  }
  if (!answered) return "olad did not answer a poll in its namespace";

  auto opened = (*network)->open(kOlad, *veltrix::rdm::PortAddress::from_value(kUniverse));
  EXPECT_TRUE(opened) << opened.error().message();
  if (!opened) return {};
  auto& line = *opened;
  const auto sent = line->send_dmx(DmxFrame::from_levels(kHeld));
  EXPECT_TRUE(sent) << sent.error().message();
  if (!sent) return {};
  EXPECT_NE(olad.run("ola_patch -d " + olad.artnet_device() + " -p 0 -i -u 0 && echo patched").find("patched"),
            std::string::npos);
  EXPECT_TRUE(within([&] { return olad_holds(olad, kHeld); }))
      << "olad takes the bench's levels: " << shown(olads_levels(olad, kUniverse));
  // What olad comes back with after a restart: the patch, no levels.
  olad.write_ports(kPatched);

  EXPECT_TRUE(olad.cut(true));
  EXPECT_TRUE(within([&] { return line->dmx_ended().value_or("").find("stopped answering:") != std::string::npos; }))
      << line->dmx_ended().value_or("(held)");
  EXPECT_FALSE(line->held_dmx());
  // Away, olad keeps the bench's last levels.
  EXPECT_TRUE(olad_holds(olad, kHeld)) << shown(olads_levels(olad, kUniverse));
  if (away.restart) {
    EXPECT_TRUE(olad.restart()) << olad.why();
    EXPECT_FALSE(olad_holds(olad, Bytes(kHeld.size(), 0))) << "started again, olad holds no frame yet";
  }
  EXPECT_TRUE(olad.cut(false));

  // Back, olad reports output on the port (its last levels, the bench's own
  // or none) under HTP: the zero frame goes, and olad holds zero.
  EXPECT_TRUE(within([&] { return line->dmx_ended().value_or("").find("when it answered again") != std::string::npos; }))
      << line->dmx_ended().value_or("(held)");
  const std::string ended = line->dmx_ended().value_or("");
  EXPECT_TRUE(ended.ends_with("; when it answered again Veltrix sent it the frame at zero")) << ended;
  EXPECT_TRUE(within([&] { return olad_holds(olad, Bytes(kHeld.size(), 0)); }))
      << "olad holds " << shown(olads_levels(olad, kUniverse));
  return {};
}

}  // namespace olad_hold_test
using namespace olad_hold_test;

TEST(OladHold, ANodeBackFromAnOutageGetsTheZeroFrameItIsOwed) {
  for (const Away& away : {Away{"its link cut", false}, Away{"olad started again", true}}) {
    SCOPED_TRACE(away.what);
    const std::string skipped = test::in_own_namespace([&] { return hold_through(away); });
    if (!skipped.empty()) GTEST_SKIP() << skipped;
  }
}
