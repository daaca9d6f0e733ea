/*
 * Gives the client one object for a session::Rig and its lines. artnet and simulated check the
 * universe numbers, build the rig and pass it to of, whose constructor wraps each line of the rig
 * in a SessionLineClient. These line clients share one snapshot cache. Later calls go straight to
 * the rig, many through converting_errors so that failures reach the caller as client errors.
 */
#include "veltrix/client/services/rig_client.hpp"

#include "veltrix/client/line/client_error.hpp"
#include "veltrix/client/line/ends_off_window.hpp"
#include "veltrix/session/session_core.hpp"

namespace veltrix::client {

std::vector<std::uint16_t> rig_universes(const std::vector<std::int64_t>& universes) {
  std::vector<std::uint16_t> out;
  out.reserve(universes.size());
  for (const std::int64_t n : universes) {
    // Checked before the cast, which would otherwise wrap silently: 65536 would become universe 0.
    if (n < 0 || n > 65535)
      throw ClientError(std::to_string(n) + " is not a universe: Art-Net's run 0 to 32767");
    out.push_back(static_cast<std::uint16_t>(n));
  }
  return out;
}

std::shared_ptr<RigClient> RigClient::artnet(const std::optional<std::string>& address,
                                             const std::vector<std::int64_t>& universes) {
  // Converted first, so a bad number throws before a rig is made.
  const auto numbers = rig_universes(universes);
  return of(converting_errors([&] { return session::Rig::artnet(address, numbers); }));
}

std::shared_ptr<RigClient> RigClient::simulated(const std::vector<std::int64_t>& universes) {
  const auto numbers = rig_universes(universes);
  return of(converting_errors([&] { return session::Rig::simulated(numbers); }));
}

std::shared_ptr<RigClient> RigClient::of(std::shared_ptr<session::Rig> rig) {
  // The new object is handed at once to ends_off_window, which returns the shared pointer that
  // owns it.
  return ends_off_window(new RigClient(std::move(rig)));
}

RigClient::RigClient(std::shared_ptr<session::Rig> rig)
    : rig_(std::move(rig)), snapshots_(std::make_shared<SnapshotCache>()) {
  // One client per line, in the rig's own order; lines_ is filled here and line_clients hands out
  // copies of its pointers.
  for (auto& line : rig_->lines())
    lines_.push_back(SessionLineClient::of(line, snapshots_));
}

RigClient::~RigClient() = default;

std::vector<session::UniverseRow> RigClient::universes(const std::optional<std::string>& address,
                                                       bool simulated) {
  return converting_errors([&] { return session::artnet_universes(address, simulated); });
}

std::vector<std::shared_ptr<LineClient>> RigClient::line_clients() const {
  return {lines_.begin(), lines_.end()};
}

std::function<bool()> RigClient::lines_gone() const {
  // Weak pointers let the returned function watch the cores without keeping them alive. It holds
  // nothing of this RigClient, so it can still be called after the client is destroyed.
  std::vector<std::weak_ptr<const session::SessionCore>> cores;
  for (const auto& line : rig_->lines()) cores.emplace_back(line->shared_core());
  return [cores] {
    for (const auto& core : cores)
      if (!core.expired()) return false;
    // Also the answer for a rig that had no lines.
    return true;
  };
}

std::vector<text::Sentence> RigClient::notices() const {
  return converting_errors([&] { return rig_->notice_sentences(); });
}

session::RigDiscovery RigClient::discover(bool fresh) {
  return converting_errors([&] { return rig_->discover(fresh); });
}

std::vector<std::string> RigClient::release_line() {
  return rig_->release_line();
}

std::string RigClient::mcp_start(const std::optional<std::string>& addr) {
  return converting_errors([&] { return rig_->mcp_start(addr); });
}

void RigClient::mcp_stop() {
  rig_->mcp_stop();
}

std::optional<std::string> RigClient::mcp_password() {
  return rig_->mcp_password();
}

std::string RigClient::mcp_new_remote_password() {
  return converting_errors([&] { return rig_->mcp_new_remote_password(); });
}

std::string universe_id(const session::UniverseRow& row) {
  // Universe 3 on node "A", port 1 gives "3@A#1", so the same universe on two ports keeps two ids.
  return std::to_string(row.universe) + "@" + row.node + "#" + std::to_string(row.port);
}

bool rdm_off(const session::UniverseRow& row) {
  return row.rdm == false;
}

}  // namespace veltrix::client
