/*
 * Turns a match grade into yes or no: anything but None counts.
 */
#include "veltrix/client/knowledge/name_match.hpp"

namespace veltrix::client {

bool matched(knowledge::share::NameMatch match) {
  return match != knowledge::share::NameMatch::None;
}

}  // namespace veltrix::client
