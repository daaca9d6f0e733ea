#pragma once
// The model's services for a benchmark on the engine's own lines (the
// simulated bench among them): no platform, its settings file in `folder`,
// the system clock and the program's timings; the engine's sessions, or
// those `factory` opens.
//
//   veltrix::testing::TempDir dir;
//   AppModel model(engine_line_services(dir.path()));

#include <filesystem>
#include <memory>

#include "veltrix/appmodel/line_client_factory.hpp"
#include "veltrix/appmodel/model_clock.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/appmodel/timings.hpp"
#include "veltrix/testing/qt/null_platform_services.hpp"

inline veltrix::appmodel::ModelServices engine_line_services(
    const std::filesystem::path& folder, std::shared_ptr<veltrix::appmodel::LineClientFactory> factory = nullptr) {
  using namespace veltrix::appmodel;
  return ModelServices{std::make_shared<veltrix::testing::NullPlatformServices>(),
                       std::make_shared<Settings>(folder / "Veltrix" / "settings.json"),
                       std::make_shared<SystemModelClock>(),
                       Timings{},
                       factory ? std::move(factory) : std::make_shared<SessionLineClientFactory>(),
                       {},
                       {}};
}
