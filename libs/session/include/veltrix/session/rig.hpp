#pragma once
// Rig: several universes reached through Art-Net nodes (or the simulated
// node), one line Session per chosen node port, all sharing one Settings.
// The rig polls, chooses its lines (artnet::select), keeps the notices of
// what it left out, and runs work on every line at once in batches of at
// most 64 threads.
//
//   auto rig = Rig::simulated({});            // every answering universe
//   for (auto& line : rig->lines()) use(*line);
//   std::string found = rig->discover_json(false);
//
// Process-wide: one Art-Net network on port 6454 shared by every target and
// line while any holds it (bound again after the last lets go), one
// simulated network and one simulated node on the process's own loopback
// address (artnet::sim::own_loopback), the node kept until the
// process ends: stop_simulated_node ends it, before the process's statics
// go (its threads use them).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "veltrix/artnet/network.hpp"
#include "veltrix/artnet/rig.hpp"
#include "veltrix/findings/assess/discovery_findings.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/tasks/roster/roster.hpp"
#include "veltrix/text/message.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/session/settings.hpp"
#include "veltrix/session/universe_row.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::session {

// The Art-Net network of the process on the standard port, bound on first
// use and again once nothing holds it. Failed "could not open the Art-Net
// port 6454 (...)" when the port cannot be bound.
std::shared_ptr<artnet::Network> shared_network();
// The same, the binding's own error when the port cannot be bound.
Result<std::shared_ptr<artnet::Network>, artnet::ArtNetError> bind_shared_network();

// Stops the process's simulated node, if one was started, and joins its
// threads; a later simulated rig starts a fresh one. A program calls it as
// it ends, once its rigs are gone, so no node thread runs on while the
// statics go.
void stop_simulated_node();

// Where a rig polls.
struct RigTarget {
  std::chrono::milliseconds wait{1200};
  rdm::NodeAddress destination{};
  std::optional<rdm::NodeAddress> node{};  // the node the technician named
  std::shared_ptr<artnet::Network> network{};
  bool simulated = false;

  // Art-Net: `address` trimmed (blank counts as none), an IPv4 or IPv6
  // address at port 6454; none polls 255.255.255.255:6454. Simulated: the
  // process's simulated node (started on first use). Failed with the
  // technician's sentence on a bad address or a port or node that cannot
  // be opened; nothing is polled.
  static RigTarget make(const std::optional<std::string>& address, bool simulated);

  // Every port that answered, in Found order. Failed "polling {dest}: {error}".
  std::vector<artnet::Found> poll() const;
};

// One line's part of a rig discovery.
struct UniverseDiscovery {
  std::uint16_t universe = 0;
  std::string port_address;         // net:sub-net:universe
  std::optional<std::string> node;  // none when the line has no node
  std::vector<rdm::Uid> uids;       // empty when the line failed
  std::optional<std::string> error;
  // The line's roster against its previous visit, and what it could not
  // settle (findings in the rig's locale); none and empty when it failed.
  std::optional<tasks::roster::Roster> roster;
  std::vector<findings::assess::UnresolvedUid> unresolved;
  friend bool operator==(const UniverseDiscovery&, const UniverseDiscovery&) = default;
};
// JSON: universe, port_address, node, uids, error (absent ones left out);
// the roster and the unresolved units travel by their own calls.
const ::veltrix::json::Codec& json_codec(const UniverseDiscovery*);

struct RigDiscovery {
  std::vector<findings::line::LineFinding> across;  // units seen on several universes
  std::vector<UniverseDiscovery> universes;            // one per line, in line order
  friend bool operator==(const RigDiscovery&, const RigDiscovery&) = default;
};
const ::veltrix::json::Codec& json_codec(const RigDiscovery*);

class Rig {
 public:
  // The rig of `universes` (all that answer with RDM on when empty).
  static std::shared_ptr<Rig> artnet(const std::optional<std::string>& address,
                                     const std::vector<std::uint16_t>& universes);
  static std::shared_ptr<Rig> simulated(const std::vector<std::uint16_t>& universes);
  // Checks the universes (Failed "{n} is not a universe: Art-Net's run 0 to
  // 32767" before any poll), polls, chooses and opens the lines in order.
  static std::shared_ptr<Rig> open(const RigTarget& target, const std::vector<std::uint16_t>& universes);

  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  std::vector<std::shared_ptr<Session>> lines() const { return lines_; }
  const std::vector<text::Message>& notices() const { return notices_; }
  const std::shared_ptr<Settings>& settings() const { return settings_; }

  // Runs `work` on every line, one thread per line in batches of at most 64;
  // returns per line whether an exception escaped the work (the line's
  // result is then the caller's to choose). A line whose thread cannot be
  // started (the thread limit, no memory for its stack) has its work run
  // on the calling thread once the batch's started threads are joined, its
  // universe and the reason in the log: slower, but every line's work runs,
  // the release's zero frames among it.
  std::vector<bool> each_line(const std::function<void(std::size_t, Session&)>& work) const;

  // How each_line starts a line's thread: a std::thread unless set (a test
  // gives one that fails as a machine at its thread limit does). Set before
  // the rig is used from other threads.
  using ThreadStart = std::function<std::thread(std::function<void()>)>;
  void set_thread_start(ThreadStart start) { thread_start_ = std::move(start); }

  // Every line's release_line texts in line order; a line whose release
  // threw adds nothing. The rig's assistant server stops too.
  std::vector<std::string> release_line();
  // The notices as sentences in the shared locale, and those as JSON.
  std::vector<text::Sentence> notice_sentences() const;
  std::string notices_json() const;
  // Discovery on every line at once (`fresh`: from scratch); a line that
  // fails is an entry with its error, never the call's failure.
  RigDiscovery discover(bool fresh);
  // The same as JSON: {"across":[...],"universes":[...]}.
  std::string discover_json(bool fresh);

  // --- one assistant server over every line (a RigLine, universes in line
  // order), started on the first line's settings as that session starts its
  // own; the same addresses, passwords and failures.
  // Unless it runs (then its URL): Failed "this rig has no universes open"
  // without a line; refused as a released line's once the rig is released.
  std::string mcp_start(const std::optional<std::string>& addr);
  // Stops every line's assistant drive, then the server; never fails.
  void mcp_stop();
  std::optional<std::string> mcp_url() { return server_.url(); }
  std::optional<std::string> mcp_password() { return server_.password(); }
  // A new stored remote password (the first line's store), given at once to
  // the rig's server when it listens on the network.
  std::string mcp_new_remote_password();

 private:
  Rig(std::vector<std::shared_ptr<Session>> lines, std::vector<text::Message> notices,
      std::shared_ptr<Settings> settings)
      : lines_(std::move(lines)), notices_(std::move(notices)), settings_(std::move(settings)) {}

  std::vector<std::shared_ptr<Session>> lines_;
  std::vector<text::Message> notices_;
  std::shared_ptr<Settings> settings_;
  ThreadStart thread_start_;
  ServerSlot server_;  // goes first: a running server is stopped before the lines are let go
};

// What an Art-Net network (or the simulated node) offers, one row per
// answering port in poll order, nothing chosen or merged.
std::vector<UniverseRow> artnet_universes(const std::optional<std::string>& address, bool simulated);
std::string artnet_universes_json(const std::optional<std::string>& address, bool simulated);

}  // namespace veltrix::session
