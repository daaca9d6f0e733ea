#include "veltrix/client/knowledge/gdtf_ids.hpp"

namespace veltrix::client {

std::string id(const diagnostics::gdtf::GdtfProfile& profile) {
  return profile.file + ":" + profile.name;
}

const std::string& id(const diagnostics::gdtf::GdtfMode& mode) {
  return mode.name;
}

}  // namespace veltrix::client
