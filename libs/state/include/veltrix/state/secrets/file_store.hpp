#pragma once
// state::secrets::FileStore: an account sealed with ChaCha20-Poly1305 (RFC 8439) in
// "{name}.sealed" under a random 32-byte key in "{name}.key", both 0600 in
// the private (0700) folder "credentials" of the data folder.
//
// Sealed file: 12-byte nonce (fresh at every write), ciphertext of the stored
// form, 16-byte tag; no associated data. A key file of another length, a file
// shorter than 28 bytes or a tag that does not match read as no account; the
// next `set` replaces them. Both files are written privately and atomically.
//
// Threads and processes: every operation holds the store's lock and an
// exclusive flock on "{name}.lock" beside the files, so two first `set`s
// never part key and sealed file.

#include <array>
#include <cstdint>
#include <filesystem>
#include <mutex>

#include "veltrix/state/secrets/secrets.hpp"

namespace veltrix::state::secrets {

// 32 key bytes, wiped when they go.
class Key {
 public:
  static constexpr std::size_t kSize = 32;
  Key();
  ~Key();
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }

 private:
  std::array<std::uint8_t, kSize> bytes_{};
};

class FileStore final : public Secrets {
 public:
  // The store `name` in `folder` (which `restrict` has made private).
  FileStore(const std::filesystem::path& folder, std::string_view name);

  const std::filesystem::path& sealed_path() const { return sealed_; }
  const std::filesystem::path& key_path() const { return key_; }

  Result<std::optional<Account>, SecretError> get() override;
  Status<SecretError> set(const Account& account) override;
  Status<SecretError> clear() override;
  StoreKind kind() const override { return StoreKind::File; }

  // Reads the key into `out`: true when there is one, false when the file is
  // missing or not 32 bytes long.
  Result<bool, SecretError> key(Key& out) const;

 private:
  std::filesystem::path sealed_;
  std::filesystem::path key_;
  std::filesystem::path lock_file_;
  std::mutex lock_;
};

// Makes `folder` private to the user (0700).
Status<SecretError> restrict(const std::filesystem::path& folder);

}  // namespace veltrix::state::secrets
