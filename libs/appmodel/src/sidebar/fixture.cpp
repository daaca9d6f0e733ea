/*
 * Picks a fixture's two texts: the title falls back from display name to maker to UID, and the
 * subtitle, given only with an identity, contains the UID.
 */
#include "veltrix/appmodel/states/fixture.hpp"

#include "veltrix/client/records/device_identity.hpp"
#include "veltrix/session/pid_library.hpp"

namespace veltrix::appmodel {

std::string Fixture::title() const {
  if (identity) {
    std::string name = client::display_name(*identity);
    // A name equal to the UID says nothing new, so the maker is tried.
    if (!name.empty() && name != uid) return name;
  }
  if (auto maker = session::manufacturer_name(uid)) return *maker;
  return uid;
}

std::optional<std::string> Fixture::subtitle() const {
  if (!identity) return std::nullopt;
  if (identity->device_label && !identity->device_label->shown.empty())
    return identity->device_label->shown + " \u00B7 " + uid;
  return uid;
}

}  // namespace veltrix::appmodel
