#pragma once
// state::secrets::KeychainStore: the account as one item of the desktop's Secret
// Service (GNOME Keyring, KWallet...) through libsecret, with the attributes
// service "com.veltrix.credentials" and account = the store's name.
//
// Failures fall into the client's kinds: no session bus, no Secret Service
// or a D-Bus failure is a platform failure; a locked collection that cannot
// be unlocked is refused storage access. A missing item reads as no account.

#include <string>
#include <string_view>

#include "veltrix/state/secrets/secrets.hpp"

namespace veltrix::state::secrets {

inline constexpr std::string_view kKeychainService = "com.veltrix.credentials";

enum class KeychainFailure : unsigned char { Platform, NoStorageAccess, Other };

struct KeychainError {
  KeychainFailure kind = KeychainFailure::Other;
  std::string message;
};

class KeychainStore final : public Secrets {
 public:
  explicit KeychainStore(std::string_view account);

  // The item's stored form, none when there is no item.
  Result<std::optional<std::string>, KeychainError> read() const;

  Result<std::optional<Account>, SecretError> get() override;
  Status<SecretError> set(const Account& account) override;
  Status<SecretError> clear() override;
  StoreKind kind() const override { return StoreKind::Keychain; }

 private:
  std::string account_;
};

}  // namespace veltrix::state::secrets
