#include "veltrix/rdm/node_address.hpp"

namespace veltrix::rdm {

std::string NodeAddress::to_string() const {
  std::string text;
  for (std::size_t i = 0; i < ip.size(); ++i) {
    if (i) text += '.';
    text += std::to_string(ip[i]);
  }
  return text + ':' + std::to_string(port);
}

}  // namespace veltrix::rdm
