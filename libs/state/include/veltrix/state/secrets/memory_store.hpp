#pragma once
// state::secrets::MemoryStore: an account kept in process memory only, for a
// computer with neither a keychain nor a usable data folder. Never fails;
// safe from any thread.

#include <mutex>

#include "veltrix/state/secrets/secrets.hpp"

namespace veltrix::state::secrets {

class MemoryStore final : public Secrets {
 public:
  Result<std::optional<Account>, SecretError> get() override;
  Status<SecretError> set(const Account& account) override;
  Status<SecretError> clear() override;
  StoreKind kind() const override { return StoreKind::Memory; }

 private:
  std::mutex lock_;  // the secret store lock
  std::optional<Account> account_;
};

}  // namespace veltrix::state::secrets
