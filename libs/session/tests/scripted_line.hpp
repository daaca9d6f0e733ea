/*
 * Forwards the sending, discovery and DMX calls to a public FakeTransport, so a test can script
 * and inspect that fake while a session owns the wrapper. The hook runs first on the discovery
 * path, and what the line says it can do is answered here instead of being asked of the fake.
 */
#pragma once
// ScriptedLine: a FakeTransport that calls `on_branch` before each
// DISC_UNIQUE_BRANCH and may report an Art-Net universe and node, as a rig's
// line does.

#include <functional>
#include <optional>

#include "veltrix/testing/fake_transport.hpp"

namespace veltrix::session::checks {

class ScriptedLine final : public rdm::RdmTransport {
 public:
  testing::FakeTransport fake;
  std::function<void()> on_branch;
  std::optional<rdm::PortAddress> port_address;
  std::optional<rdm::NodeAddress> node_address;

  Result<rdm::MaybeReply, rdm::TransportError> send_request(rdm::ByteView r) override { return fake.send_request(r); }
  Result<rdm::PatientReply, rdm::TransportError> send_request_patiently(rdm::ByteView r, rdm::Duration p) override {
    return fake.send_request_patiently(r, p);
  }
  Result<rdm::MaybeReply, rdm::TransportError> send_discovery(rdm::ByteView r) override {
    // Calling an empty std::function throws std::bad_function_call, so a test that leaves the hook
    // unset depends on this check.
    if (on_branch) on_branch();
    return fake.send_discovery(r);
  }
  bool can_send_dmx() override { return true; }
  Status<rdm::TransportError> send_dmx(const rdm::DmxFrame& f) override { return fake.send_dmx(f); }
  void stop_dmx() override { fake.stop_dmx(); }
  bool stop_ends_output() override { return false; }
  std::optional<rdm::DmxFrame> held_dmx() override { return fake.held_dmx(); }
  std::optional<rdm::PortAddress> universe() override { return port_address; }
  std::optional<rdm::NodeAddress> node() override { return node_address; }
};

}  // namespace veltrix::session::checks
