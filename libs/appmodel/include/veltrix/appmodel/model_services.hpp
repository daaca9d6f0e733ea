#pragma once
// ModelServices: what the application model is given, every way it reaches
// outside itself (the platform, the settings, the clock and timings, the
// factory of line clients, the log, the parameter library's check).

#include <QtCore/QFuture>
#include <functional>
#include <memory>
#include <optional>

#include "veltrix/appmodel/log_sink.hpp"
#include "veltrix/appmodel/model_clock.hpp"
#include "veltrix/appmodel/platform_services.hpp"
#include "veltrix/appmodel/timings.hpp"
#include "veltrix/client/services/pid_library.hpp"

namespace veltrix::appmodel {

class LineClientFactory;
class Settings;

// What the model is given: every way it reaches outside itself.
struct ModelServices {
  std::shared_ptr<PlatformServices> platform;
  std::shared_ptr<Settings> settings;
  std::shared_ptr<ModelClock> clock;
  Timings timings;
  std::shared_ptr<LineClientFactory> clients;
  LogSink log;
  // Asks for a newer parameter library; empty: the library's own check over
  // the network (tests answer it themselves).
  std::function<QFuture<std::optional<client::PidLibrary::Update>>(const client::PidLibrary&)>
      pid_library_check;
};

}  // namespace veltrix::appmodel
