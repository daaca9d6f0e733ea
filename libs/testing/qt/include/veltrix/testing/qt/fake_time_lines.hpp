#pragma once
// FakeTimeLines: the model's factory of line clients with the engine's
// simulated line on a clock the caller moves (a FakeClock); every other line
// is opened as the engine opens it. It keeps the simulated session it last
// opened, so a caller can read that line's wire tape.
//
//   auto engine_time = std::make_shared<FakeClock>();
//   services.clients = std::make_shared<FakeTimeLines>(engine_time);
//   model.connect_model().connect_simulated();   // its load timer ends when engine_time moves
//
// Header-only: the model's tests and a benchmark without the tests' main use it.

#include <QtCore/QFuture>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/appmodel/line_client_factory.hpp"
#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/client/line/session_line_client.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_clock.hpp"

namespace veltrix::testing {

class FakeTimeLines final : public appmodel::LineClientFactory {
 public:
  explicit FakeTimeLines(std::shared_ptr<FakeClock> clock) : clock_(std::move(clock)) {}

  QFuture<appmodel::LineClientPtr> open(const std::string& port) override { return real_.open(port); }
  QFuture<appmodel::LineClientPtr> simulated() override {
    // The job holds what it uses: the factory may be gone before it runs.
    return client::in_background<appmodel::LineClientPtr>(
        [clock = clock_, last = last_]() -> appmodel::LineClientPtr {
          auto line = session::Session::simulated(clock);
          {
            std::lock_guard<std::mutex> lock(last->mutex);
            last->session = line;
          }
          return client::SessionLineClient::of(line, std::make_shared<client::SnapshotCache>());
        });
  }
  QFuture<appmodel::LineClientPtr> replayed(const std::vector<std::string>& logs) override {
    return real_.replayed(logs);
  }
  QFuture<std::vector<session::PortInfo>> ports() override { return real_.ports(); }
  QFuture<std::shared_ptr<client::RigConnection>> rig(const std::optional<std::string>& address,
                                                      const std::vector<std::uint16_t>& universes,
                                                      bool simulated) override {
    return real_.rig(address, universes, simulated);
  }

  // The simulated session last opened; none before the first.
  std::shared_ptr<session::Session> session() const {
    std::lock_guard<std::mutex> lock(last_->mutex);
    return last_->session;
  }

 private:
  struct Last {
    std::mutex mutex;
    std::shared_ptr<session::Session> session;
  };
  std::shared_ptr<FakeClock> clock_;
  std::shared_ptr<Last> last_ = std::make_shared<Last>();
  appmodel::SessionLineClientFactory real_;
};

}  // namespace veltrix::testing
