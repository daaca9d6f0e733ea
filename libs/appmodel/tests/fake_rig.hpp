#pragma once
// FakeRig: a rig of fake lines, one FakeLineClient per universe (sharing one
// snapshot cache, each saying its universe), whose rig-wide calls answer at
// once from its fields and note their names in `calls`. Its release
// releases every line, as the engine's does; its lines hold no universe, so
// they are gone as soon as the rig is let go, unless the test keeps them
// open (`universes_open`), as a rig whose last holder has not yet gone.
//
//   auto rig = std::make_shared<FakeRig>(std::vector<std::uint16_t>{1, 2});
//   rig->found.universes[1].uids = {unit};   // discovery finds it on universe 2
//   factory->rigs.back().complete(rig);
//   rig->lines[1]->last("identity");         // what the model asked universe 2

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/client/line/client_error.hpp"
#include "veltrix/client/services/rig_connection.hpp"
#include "veltrix/rdm/universe.hpp"
#include "veltrix/testing/qt/call_log.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"

namespace veltrix::appmodel {

class FakeRig final : public client::RigConnection {
 public:
  explicit FakeRig(const std::vector<std::uint16_t>& universes) {
    auto snapshots = std::make_shared<client::SnapshotCache>();
    for (const std::uint16_t universe : universes) {
      auto line = std::make_shared<testing::FakeLineClient>(snapshots);
      line->line_universe = rdm::PortAddress::from_value(universe);
      lines.push_back(line);
      session::UniverseDiscovery row;
      row.universe = universe;
      row.port_address = "0:0:" + std::to_string(universe);
      found.universes.push_back(row);
    }
  }

  std::vector<std::shared_ptr<client::LineClient>> line_clients() const override {
    return {lines.begin(), lines.end()};
  }
  std::vector<text::Sentence> notices() const override {
    calls.push_back("notices");
    return {};
  }
  session::RigDiscovery discover(bool fresh) override {
    calls.push_back(fresh ? "discover fresh" : "discover");
    if (discovery_failure) throw *discovery_failure;
    return found;
  }
  std::vector<std::string> release_line() override {
    calls.push_back("release_line");
    std::vector<std::string> texts;
    for (const auto& line : lines)
      for (std::string& text : line->release_line()) texts.push_back(std::move(text));
    return texts;
  }
  std::string mcp_start(const std::optional<std::string>&) override {
    calls.push_back("mcp_start");
    return "http://127.0.0.1:1/";
  }
  void mcp_stop() override { calls.push_back("mcp_stop"); }
  std::optional<std::string> mcp_password() override {
    calls.push_back("mcp_password");
    return std::nullopt;
  }
  std::string mcp_new_remote_password() override {
    calls.push_back("mcp_new_remote_password");
    return "remote";
  }
  std::function<bool()> lines_gone() const override {
    return [open = universes_open, looks = looks_while_open] {
      if (!open->load()) return true;
      ++*looks;
      return false;
    };
  }

  std::vector<std::shared_ptr<testing::FakeLineClient>> lines;  // in universe order
  session::RigDiscovery found;                                  // what discovery finds
  std::optional<client::ClientError> discovery_failure;         // discovery throws it
  // While true, lines_gone() says the universes are still open.
  std::shared_ptr<std::atomic<bool>> universes_open = std::make_shared<std::atomic<bool>>(false);
  // How often lines_gone() was asked and found them open: a barrier's looks.
  std::shared_ptr<std::atomic<int>> looks_while_open = std::make_shared<std::atomic<int>>(0);
  // The rig-wide calls, in order; noted from whichever thread calls.
  mutable testing::CallLog calls;
};

}  // namespace veltrix::appmodel
