/*
 * An account counts as signed in exactly when it holds a user.
 */
#include "veltrix/client/knowledge/share_account.hpp"

namespace veltrix::client {

bool signed_in(const knowledge::share::ShareAccount& account) {
  return account.user.has_value();
}

}  // namespace veltrix::client
