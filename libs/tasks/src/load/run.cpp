#include "veltrix/tasks/load/load_planned.hpp"

namespace veltrix::tasks::load {

std::vector<std::uint16_t> run(std::uint16_t start, std::uint16_t count) {
  std::vector<std::uint16_t> out;
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t address = start + k;
    if (address > 512) break;  // every later one is further past, or wrapped
    out.push_back(static_cast<std::uint16_t>(address));
  }
  return out;
}

}  // namespace veltrix::tasks::load
