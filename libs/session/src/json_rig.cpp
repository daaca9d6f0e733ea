// session::json: the assistant server's control on a line or a rig, and the
// rig's entry points with its sheets.
#include "veltrix/session/json.hpp"
#include "veltrix/session/rig.hpp"

namespace veltrix::session::json {

// Offers the controls of the assistant server over a Session and over a Rig, as overloads of the
// same names chosen by the type of the first argument. The rest creates rigs, reaches their lines
// and fetches texts about them. The methods called here return strings, optionals or lists ready
// for the caller, so nothing is converted at this level.
std::string mcp_start(Session& session, const std::optional<std::string>& addr) {
  return guarded([&] { return session.mcp_start(addr); });
}

void mcp_stop(Session& session) {
  guarded([&] { session.mcp_stop(); });
}

std::optional<std::string> mcp_url(Session& session) {
  return guarded([&] { return session.mcp_url(); });
}

std::optional<std::string> mcp_password(Session& session) {
  // This password may be absent, hence the optional; the remote password calls return a plain
  // string.
  return guarded([&] { return session.mcp_password(); });
}

std::string mcp_remote_password(Session& session) {
  return guarded([&] { return session.mcp_remote_password(); });
}

std::string mcp_new_remote_password(Session& session) {
  return guarded([&] { return session.mcp_new_remote_password(); });
}

std::string mcp_start(Rig& rig, const std::optional<std::string>& addr) {
  return guarded([&] { return rig.mcp_start(addr); });
}

void mcp_stop(Rig& rig) {
  guarded([&] { rig.mcp_stop(); });
}

std::optional<std::string> mcp_url(Rig& rig) {
  return guarded([&] { return rig.mcp_url(); });
}

std::optional<std::string> mcp_password(Rig& rig) {
  return guarded([&] { return rig.mcp_password(); });
}

std::string mcp_new_remote_password(Rig& rig) {
  return guarded([&] { return rig.mcp_new_remote_password(); });
}

std::shared_ptr<Rig> rig_artnet(const std::optional<std::string>& address,
                                const std::vector<std::uint16_t>& universes) {
  // The caller gets a shared pointer and so shares ownership: the rig lives at least as long as
  // that pointer is held.
  return guarded([&] { return Rig::artnet(address, universes); });
}

std::shared_ptr<Rig> rig_simulated(const std::vector<std::uint16_t>& universes) {
  return guarded([&] { return Rig::simulated(universes); });
}

// The one call here made outside guarded. The vector holds shared pointers, so a session the
// caller keeps from it stays alive even if the rig lets go of its own pointer.
std::vector<std::shared_ptr<Session>> lines(const Rig& rig) { return rig.lines(); }

std::vector<std::string> release_line(Rig& rig) {
  return guarded([&] { return rig.release_line(); });
}

std::string notices_json(const Rig& rig) {
  return guarded([&] { return rig.notices_json(); });
}

std::string discover_json(Rig& rig, bool fresh) {
  return guarded([&] { return rig.discover_json(fresh); });
}

std::string artnet_universes_json(const std::optional<std::string>& address, bool simulated) {
  return guarded([&] { return session::artnet_universes_json(address, simulated); });
}

std::string rig_rows_json(const Session& session, const std::vector<std::string>& snapshots_json) {
  // The snapshots are handed on as unread texts, so parsing them, and any failure in that, belongs
  // to the session method.
  return guarded([&] { return session.rig_rows_json(snapshots_json); });
}

std::string rig_csv(const Session& session, const std::vector<std::string>& snapshots_json) {
  return guarded([&] { return session.rig_csv(snapshots_json); });
}

std::string rig_sensors_csv(const std::vector<std::string>& snapshots_json) {
  // A static method: the sheet is made from the snapshots alone, without an open session.
  return guarded([&] { return Session::rig_sensors_csv(snapshots_json); });
}

}  // namespace veltrix::session::json
