/*
 * Lists names for the set flag bits, unicode first; bits without a name here are left out.
 */
#include "veltrix/rdm/pid/config/controller_flags.hpp"

namespace veltrix::rdm::pid::config {

std::vector<std::string_view> ControllerFlags::names() const {
  std::vector<std::string_view> out;
  if (bits & kUnicode) out.emplace_back("unicode");
  if (bits & kHiResAckTimer) out.emplace_back("hi-res ACK_TIMER");
  return out;
}

}  // namespace veltrix::rdm::pid::config
