/*
 * Reduces a fetch to two yes-or-no answers: whether the confirmation is Confirmed, and whether a
 * path was kept.
 */
#include "veltrix/client/knowledge/share_fetch.hpp"

#include <variant>

namespace veltrix::client {

bool describes_the_unit(const knowledge::share::Confirmation& confirmation) {
  return std::holds_alternative<knowledge::share::Confirmed>(confirmation);
}

bool kept(const knowledge::share::Fetched& fetched) {
  return fetched.path.has_value();
}

}  // namespace veltrix::client
