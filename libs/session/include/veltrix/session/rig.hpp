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
// simulated network on 127.0.0.1, and one simulated node kept until the
// process ends.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/artnet/network.hpp"
#include "veltrix/artnet/rig.hpp"
#include "veltrix/diagnostics/text/message.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/session/settings.hpp"

namespace veltrix::session {

// The Art-Net network of the process on the standard port, bound on first
// use and again once nothing holds it. Failed "could not open the Art-Net
// port 6454 (...)" when the port cannot be bound.
std::shared_ptr<artnet::Network> shared_network();
// The same, the binding's own error when the port cannot be bound.
Result<std::shared_ptr<artnet::Network>, artnet::ArtNetError> bind_shared_network();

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
  const std::vector<diagnostics::text::Message>& notices() const { return notices_; }
  const std::shared_ptr<Settings>& settings() const { return settings_; }

  // Runs `work` on every line, one thread per line in batches of at most 64;
  // returns per line whether an exception escaped the work (the line's
  // result is then the caller's to choose).
  std::vector<bool> each_line(const std::function<void(std::size_t, Session&)>& work) const;

  // Every line's release_line texts in line order; a line whose release
  // threw adds nothing.
  std::vector<std::string> release_line();
  // The notices as Sentence records in the shared locale.
  std::string notices_json() const;
  // Discovery on every line at once: {"across":[...],"universes":[...]}.
  std::string discover_json(bool fresh);

  // --- one assistant server over every line (a RigLine, universes in line
  // order), started on the first line's settings as that session starts its
  // own; the same addresses, passwords and failures.
  // Unless it runs (then its URL): Failed "this rig has no universes open"
  // without a line.
  std::string mcp_start(const std::optional<std::string>& addr);
  // Stops every line's assistant drive, then the server; never fails.
  void mcp_stop();
  std::optional<std::string> mcp_url() { return server_.url(); }
  std::optional<std::string> mcp_password() { return server_.password(); }
  // A new stored remote password (the first line's store), given at once to
  // the rig's server when it listens on the network.
  std::string mcp_new_remote_password();

 private:
  Rig(std::vector<std::shared_ptr<Session>> lines, std::vector<diagnostics::text::Message> notices,
      std::shared_ptr<Settings> settings)
      : lines_(std::move(lines)), notices_(std::move(notices)), settings_(std::move(settings)) {}

  std::vector<std::shared_ptr<Session>> lines_;
  std::vector<diagnostics::text::Message> notices_;
  std::shared_ptr<Settings> settings_;
  ServerSlot server_;  // goes first: a running server is stopped before the lines are let go
};

// What an Art-Net network (or the simulated node) offers, one row per
// answering port in poll order, nothing chosen or merged.
std::string artnet_universes_json(const std::optional<std::string>& address, bool simulated);

}  // namespace veltrix::session
