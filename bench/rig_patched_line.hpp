#pragma once
// A simulated line of `count` units of the bench's three kinds in turn
// (aura, dimmer, rack), patched as a touring rig's patch lists them: each
// unit starts where the one before it ends, universe after universe of 512
// channels, a unit that would run past the end of one starting the next. The
// line is one line, so the units of the second universe sit on the channels
// of the first, and so on: a unit overlaps only the few of other universes
// that share its channels, where the bench's own line of the same names puts
// every aura on every other aura (every head on every rack).
//
//   veltrix::bench::RigPatchedLine line(1024);
//   AppModel model(rig_patched_services(folder, line));   // connect_simulated() opens it
//   auto session = line.session();                         // the engine alone on the same line

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/appmodel/line_client_factory.hpp"
#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/client/line/session_line_client.hpp"
#include "veltrix/client/line/snapshot_cache.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::bench {

class RigPatchedLine {
 public:
  explicit RigPatchedLine(int count) {
    static constexpr std::string_view kNames[] = {"aura", "dimmer", "rack"};
    std::vector<std::string_view> names;
    for (int i = 0; i < count; ++i) names.push_back(kNames[i % 3]);
    auto line = rdm::sim::line_of(names);
    if (!line) return;
    std::uint32_t next = 1;
    for (rdm::sim::SimDevice& unit : line->units) {
      std::uint32_t footprint = unit.footprint();
      if (!unit.subdevices.empty()) {
        footprint = 0;
        for (const auto& [number, sub] : unit.subdevices) footprint += sub.footprint();
      }
      if (next + footprint > 513) next = 1;
      if (unit.subdevices.empty()) {
        unit.dmx_start_address = static_cast<std::uint16_t>(next);
      } else {
        std::uint32_t at = next;
        for (auto& [number, sub] : unit.subdevices) {
          sub.dmx_start_address = static_cast<std::uint16_t>(at);
          at += sub.footprint();
        }
      }
      next += footprint;
    }
    for (rdm::sim::SimDevice& unit : line->units) unit.jitter = rdm::sim::jitter_seed(unit.uid);
    line_ = std::make_shared<rdm::sim::SimResponder>(std::move(*line));
  }

  bool valid() const { return line_ != nullptr; }

  // A session on a fresh copy of the line, as the simulated bench opens one.
  std::shared_ptr<session::Session> session() const {
    return session::Session::with_transport_for(std::make_unique<rdm::sim::SimResponder>(*line_), 1,
                                                session::kSimulatedManufacturer, true, std::nullopt);
  }

 private:
  std::shared_ptr<const rdm::sim::SimResponder> line_;
};

// The engine's factory, whose simulated line is `line`.
class RigPatchedFactory final : public appmodel::LineClientFactory {
 public:
  explicit RigPatchedFactory(std::shared_ptr<const RigPatchedLine> line) : line_(std::move(line)) {}
  QFuture<appmodel::LineClientPtr> open(const std::string& port) override { return engine_.open(port); }
  QFuture<appmodel::LineClientPtr> simulated() override {
    return client::in_background<appmodel::LineClientPtr>([line = line_]() -> appmodel::LineClientPtr {
      return std::make_shared<client::SessionLineClient>(line->session(), std::make_shared<client::SnapshotCache>());
    });
  }
  QFuture<appmodel::LineClientPtr> replayed(const std::vector<std::string>& logs) override {
    return engine_.replayed(logs);
  }
  QFuture<std::vector<session::PortInfo>> ports() override { return engine_.ports(); }
  QFuture<std::shared_ptr<client::RigConnection>> rig(const std::optional<std::string>& address,
                                                      const std::vector<std::uint16_t>& universes,
                                                      bool simulated) override {
    return engine_.rig(address, universes, simulated);
  }

 private:
  std::shared_ptr<const RigPatchedLine> line_;
  appmodel::SessionLineClientFactory engine_;
};

}  // namespace veltrix::bench
