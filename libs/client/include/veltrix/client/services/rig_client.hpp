#pragma once
// RigClient: the application's client of an Art-Net rig: the engine's Rig,
// one SessionLineClient per universe line (in the rig's line order), all
// sharing one snapshot cache, so a unit read through one universe is found
// through any other, and the rig-wide calls: listing what nodes offer before
// connecting, the rig's notices, discovery of every universe at once,
// releasing every line, and one assistant server over the whole rig.
//
//   auto rig = RigClient::simulated({1, 2});
//   session::RigDiscovery found = rig->discover(false);
//   QFuture<...> s = rig->lines()[0]->snapshot(uid);   // per universe: its line client
//
// The rig-wide calls block until the engine answers (discovery and release
// run on every line at once inside the engine), so the model runs them in
// background jobs. Fixed after construction: share it between threads.
// Failures are ClientErrors with the engine's sentences.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/client/line/session_line_client.hpp"
#include "veltrix/client/services/rig_connection.hpp"
#include "veltrix/session/rig.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::client {

// The universes as the engine takes them, order and repeats kept. A number
// below 0 or above 65535 fails "{n} is not a universe: Art-Net's run 0 to
// 32767" before the engine is asked (it refuses 32768 and above itself).
std::vector<std::uint16_t> rig_universes(const std::vector<std::int64_t>& universes);

class RigClient final : public RigConnection {
 public:
  // The rig of `universes` at `address` (a node or a broadcast address;
  // none: the whole network), or every universe answering with RDM on when
  // the list is empty.
  static std::shared_ptr<RigClient> artnet(const std::optional<std::string>& address,
                                           const std::vector<std::int64_t>& universes);
  // The same over the simulated Art-Net node.
  static std::shared_ptr<RigClient> simulated(const std::vector<std::int64_t>& universes);
  // A rig the engine already opened. Made by `of` (and by artnet and
  // simulated), the rig's client and each universe's end off the window's
  // thread wherever their last reference goes (ends_off_window.hpp): a
  // universe's executor waits for the job it runs. One made otherwise ends
  // where it is dropped (its universes' clients still off the window's).
  static std::shared_ptr<RigClient> of(std::shared_ptr<session::Rig> rig);
  explicit RigClient(std::shared_ptr<session::Rig> rig);
  ~RigClient() override;
  RigClient(const RigClient&) = delete;
  RigClient& operator=(const RigClient&) = delete;

  // Every port the nodes at `address` offer (the simulated ones with
  // `simulated`), in poll order.
  static std::vector<session::UniverseRow> universes(const std::optional<std::string>& address,
                                                     bool simulated);

  const std::vector<std::shared_ptr<SessionLineClient>>& lines() const { return lines_; }
  const std::shared_ptr<SnapshotCache>& snapshots() const { return snapshots_; }
  const std::shared_ptr<session::Rig>& rig() const { return rig_; }

  std::vector<std::shared_ptr<LineClient>> line_clients() const override;
  std::vector<text::Sentence> notices() const override;
  session::RigDiscovery discover(bool fresh) override;
  std::vector<std::string> release_line() override;
  std::string mcp_start(const std::optional<std::string>& addr) override;
  void mcp_stop() override;
  std::optional<std::string> mcp_password() override;
  std::string mcp_new_remote_password() override;
  // A line's universe is open while its engine core stands (the core holds
  // the line's transport).
  std::function<bool()> lines_gone() const override;

 private:
  std::shared_ptr<session::Rig> rig_;
  std::shared_ptr<SnapshotCache> snapshots_;
  std::vector<std::shared_ptr<SessionLineClient>>
      lines_;  // last: their executors end before the rig goes
};

// How a listed universe is told apart: "3@10.0.0.7:6454#1".
std::string universe_id(const session::UniverseRow& row);
// The node said RDM is off at that port (saying nothing is not "off").
bool rdm_off(const session::UniverseRow& row);

}  // namespace veltrix::client
