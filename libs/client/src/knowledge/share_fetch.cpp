#include "veltrix/client/knowledge/share_fetch.hpp"

#include <variant>

namespace veltrix::client {

bool describes_the_unit(const diagnostics::share::Confirmation& confirmation) {
  return std::holds_alternative<diagnostics::share::Confirmed>(confirmation);
}

bool kept(const diagnostics::share::Fetched& fetched) {
  return fetched.path.has_value();
}

}  // namespace veltrix::client
