/*
 * Makes random passwords and keeps the assistants' account in whichever store it is given.
 */
#include "veltrix/state/secrets/password.hpp"

#include <array>

#include "secrets/random.hpp"

namespace veltrix::state::secrets {

std::string generate_password() {
  // Twenty bytes give 20 characters, with a dash before indexes 4, 8, 12 and 16: 24 in all.
  std::array<unsigned char, 20> bytes{};
  random_bytes(bytes.data(), bytes.size());
  std::string out;
  out.reserve(24);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && i % 4 == 0) out += '-';
    out += kPasswordAlphabet[bytes[i] & 0x1F];
  }
  return out;
}

Result<std::string, SecretError> assistants_password(Secrets& store) {
  auto account = store.get();
  // A failed read is returned, not taken for an empty store, which would replace a password in
  // use.
  if (!account) return std::move(account).error();
  if (*account && !(*account)->password.empty()) return (*account)->password;
  return new_assistants_password(store);
}

Result<std::string, SecretError> new_assistants_password(Secrets& store) {
  std::string password = generate_password();
  if (auto s = store.set(Account{std::string(kAssistantsUser), password}); !s)
    return std::move(s).error();
  return password;
}

std::optional<std::string> signed_in_as(Secrets& store) {
  auto account = store.get();
  if (!account || !*account) return std::nullopt;
  return (*account)->user;
}

}  // namespace veltrix::state::secrets
