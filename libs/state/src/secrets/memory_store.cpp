/*
 * Keeps one account in process memory, so it is gone when the store is destroyed. Reads, writes
 * and clearing share one mutex.
 */
#include "veltrix/state/secrets/memory_store.hpp"

namespace veltrix::state::secrets {

Result<std::optional<Account>, SecretError> MemoryStore::get() {
  std::lock_guard guard(lock_);
  return account_;
}

Status<SecretError> MemoryStore::set(const Account& account) {
  // Checked before the lock is taken, so a refused account leaves the stored one unchanged.
  if (auto refused = check_user(account)) return *refused;
  std::lock_guard guard(lock_);
  account_ = account;
  return Unit{};
}

Status<SecretError> MemoryStore::clear() {
  std::lock_guard guard(lock_);
  account_.reset();
  return Unit{};
}

}  // namespace veltrix::state::secrets
