#include "veltrix/enttec/widget/listed.hpp"

#include <algorithm>
#include <filesystem>

namespace veltrix::enttec::widget {

bool listed(std::string_view name, const Listing& listing) {
  auto ports = listing();
  if (!ports) return true;
  return std::any_of(ports->begin(), ports->end(), [&](const PortInfo& port) {
    if (port.name == name) return true;
    // A link to the listed device (Linux's /dev/serial/by-id/ names) is that port.
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(name), port.name, error) && !error;
  });
}

}  // namespace veltrix::enttec::widget
