/*
 * Makes a settings object whose captures store is the user's own, its simulator variant, or null
 * without one.
 */
#include "veltrix/session/settings.hpp"

namespace veltrix::session {

std::shared_ptr<Settings> Settings::fresh(bool simulated) {
  auto settings = std::make_shared<Settings>();
  auto store = stores::captures::Captures::for_user();
  if (store && simulated) store = store->simulator();
  settings->captures.set(std::move(store));
  return settings;
}

}  // namespace veltrix::session
