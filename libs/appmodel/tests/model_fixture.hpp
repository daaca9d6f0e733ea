#pragma once
// A model on the test's services: settings in a fresh folder, null platform
// services, a settable clock, the engine's line clients (or the test's), and
// the log lines kept.

#include <string>
#include <utility>
#include <vector>

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/line_client_factory.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/appmodel/timings.hpp"
#include "veltrix/client/services/pid_library.hpp"
#include "veltrix/mcp/http/gate.hpp"
#include "veltrix/session/problem.hpp"
#include "veltrix/testing/qt/null_platform_services.hpp"
#include "veltrix/testing/qt/settable_clock.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::appmodel {

struct ModelServicesForTest {
  testing::TempDir dir;
  std::shared_ptr<Settings> settings =
      std::make_shared<Settings>(dir.path() / "Veltrix" / "settings.json");
  std::shared_ptr<testing::SettableClock> clock = std::make_shared<testing::SettableClock>();
  std::shared_ptr<LineClientFactory> clients = std::make_shared<SessionLineClientFactory>();
  std::shared_ptr<testing::NullPlatformServices> platform =
      std::make_shared<testing::NullPlatformServices>();
  std::shared_ptr<std::vector<std::pair<LogLevel, std::string>>> logged =
      std::make_shared<std::vector<std::pair<LogLevel, std::string>>>();

  ModelServices services() {
    return {platform,
            settings,
            clock,
            Timings{}.shrunk(1000),
            clients,
            [logged = logged](LogLevel level, std::string_view line) {
              logged->emplace_back(level, line);
            },
            // Tests never ask the network for a newer parameter library.
            [](const client::PidLibrary&) {
              return QtFuture::makeReadyFuture(std::optional<client::PidLibrary::Update>());
            }};
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& [level, line] : *logged) out.push_back(line);
    return out;
  }
};

}  // namespace veltrix::appmodel
