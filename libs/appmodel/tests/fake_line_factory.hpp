/*
 * Each request adds a pending result to a list and hands back its future, so a test can settle
 * requests in whatever order it likes. Ports, simulated lines and replays share `opened`, told
 * apart by `what`, while port listings and rigs have lists of their own.
 */
#pragma once
// FakeLineFactory: a factory of line clients whose every opening, port
// listing and rig stays pending until the test completes or fails it.

#include <optional>
#include <string>
#include <vector>

#include "veltrix/appmodel/line_client_factory.hpp"
#include "veltrix/testing/qt/pending.hpp"

namespace veltrix::appmodel {

class FakeLineFactory final : public LineClientFactory {
 public:
  struct Opened {
    std::string what;  // the port, "simulated" or "replayed"
    testing::Pending<LineClientPtr> result;
  };

  QFuture<LineClientPtr> open(const std::string& port) override { return asked(port); }
  QFuture<LineClientPtr> simulated() override { return asked("simulated"); }
  // The paths are not kept; only "replayed" is noted.
  QFuture<LineClientPtr> replayed(const std::vector<std::string>&) override {
    return asked("replayed");
  }
  QFuture<std::vector<session::PortInfo>> ports() override {
    listings.emplace_back();
    return listings.back().future();
  }
  QFuture<std::shared_ptr<client::RigConnection>> rig(const std::optional<std::string>& address,
                                                      const std::vector<std::uint16_t>& universes,
                                                      bool simulated) override {
    // Grows together with `rigs`, so the same index in both is the same request.
    rigs_asked.push_back({address, universes, simulated});
    rigs.emplace_back();
    return rigs.back().future();
  }

  // A later request may reallocate the list, so hold an index rather than a reference across one.
  std::vector<Opened> opened;
  std::vector<testing::Pending<std::vector<session::PortInfo>>> listings;
  std::vector<testing::Pending<std::shared_ptr<client::RigConnection>>> rigs;
  struct RigAsked {
    std::optional<std::string> address;
    std::vector<std::uint16_t> universes;
    bool simulated = false;
  };
  std::vector<RigAsked> rigs_asked;

 private:
  QFuture<LineClientPtr> asked(std::string what) {
    opened.push_back({std::move(what), {}});
    return opened.back().result.future();
  }
};

}  // namespace veltrix::appmodel
