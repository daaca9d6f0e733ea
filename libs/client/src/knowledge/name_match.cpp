#include "veltrix/client/knowledge/name_match.hpp"

namespace veltrix::client {

bool matched(diagnostics::share::NameMatch match) {
  return match != diagnostics::share::NameMatch::None;
}

}  // namespace veltrix::client
