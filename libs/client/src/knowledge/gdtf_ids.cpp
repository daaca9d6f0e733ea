/*
 * Keys a GDTF profile by file and name together, and a mode by name alone.
 */
#include "veltrix/client/knowledge/gdtf_ids.hpp"

namespace veltrix::client {

std::string id(const knowledge::gdtf::GdtfProfile& profile) {
  return profile.file + ":" + profile.name;
}

const std::string& id(const knowledge::gdtf::GdtfMode& mode) {
  return mode.name;
}

}  // namespace veltrix::client
