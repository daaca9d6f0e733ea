#pragma once
// The options of an update checker of a given version, for the views' tests.

#include "veltrix/appmodel/update/app_updater.hpp"

namespace veltrix::ui {

inline appmodel::AppUpdater::Options of_version(appmodel::AppVersion version) {
  appmodel::AppUpdater::Options options;
  options.current = std::move(version);
  return options;
}

}  // namespace veltrix::ui
