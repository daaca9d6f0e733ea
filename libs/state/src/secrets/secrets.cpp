/*
 * Turns an account into one string and back, split at the first line feed.
 */
#include "veltrix/state/secrets/secrets.hpp"

#include "veltrix/core/utf8.hpp"

namespace veltrix::state::secrets {

std::string stored_form(const Account& account) { return account.user + "\n" + account.password; }

std::optional<Account> decode(std::string_view stored) {
  if (!core::utf8::is_valid(stored)) return std::nullopt;
  const std::size_t nl = stored.find('\n');
  if (nl == std::string_view::npos) return std::nullopt;
  return Account{std::string(stored.substr(0, nl)), std::string(stored.substr(nl + 1))};
}

// With a line feed in it, user "a\nb" would decode as user "a"; a password may contain them.
std::optional<SecretError> check_user(const Account& account) {
  if (account.user.find('\n') != std::string::npos)
    return SecretError("a user name cannot contain a line feed");
  return std::nullopt;
}

}  // namespace veltrix::state::secrets
