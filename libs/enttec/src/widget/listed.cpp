#include "veltrix/enttec/widget/listed.hpp"

#include <algorithm>

namespace veltrix::enttec::widget {

bool listed(std::string_view name, const Listing& listing) {
  auto ports = listing();
  if (!ports) return true;
  return std::any_of(ports->begin(), ports->end(),
                     [&](const PortInfo& port) { return port.name == name; });
}

}  // namespace veltrix::enttec::widget
