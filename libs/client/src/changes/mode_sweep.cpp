/*
 * Keys a sweep's columns by personality and its differences by their whole JSON, so equal
 * differences share a key.
 */
#include "veltrix/client/changes/mode_sweep.hpp"

#include "veltrix/json/json.hpp"

namespace veltrix::client {

std::uint8_t id(const tasks::sweep::SweepColumn& column) {
  return column.personality;
}

std::string id(const tasks::sweep::SweepDifference& difference) {
  return json::write(difference);
}

}  // namespace veltrix::client
