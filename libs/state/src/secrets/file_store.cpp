/*
 * Keeps one account in a file encrypted with ChaCha20-Poly1305, with the key in a second file
 * beside it. The sealed file is the nonce, then the ciphertext, then the tag. set makes a key when
 * there is no usable one, get opens the file with that key, and clear removes both. All three take
 * the object's mutex first and then a lock file that other processes share.
 */
#include "veltrix/state/secrets/file_store.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "secrets/random.hpp"
#include "veltrix/state/atomic/atomic.hpp"

namespace veltrix::state::secrets {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kNonce = crypto_aead_chacha20poly1305_IETF_NPUBBYTES;  // 12
// Nonce and tag together make 28 bytes the least a sealed file can hold.
constexpr std::size_t kTag = crypto_aead_chacha20poly1305_IETF_ABYTES;      // 16

SecretError from_io(const IoError& e) { return SecretError(e.message()); }

// The store's lock across processes: an exclusive flock held while alive.
class FileLock {
 public:
  explicit FileLock(const fs::path& path)
      : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~FileLock() {
    // Closing the descriptor also releases the flock. The lock file itself stays, since unlinking
    // it would let another process lock a new file of the same name while this one is still held.
    if (fd_ >= 0) ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

Status<SecretError> remove_if_there(const fs::path& path) {
  // A file already gone counts as removed, so clear can be repeated.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return from_io(IoError::last());
  return Unit{};
}

}  // namespace

Key::Key() = default;
Key::~Key() { sodium_memzero(bytes_.data(), bytes_.size()); }

FileStore::FileStore(const fs::path& folder, std::string_view name)
    : sealed_(folder / (std::string(name) + ".sealed")),
      key_(folder / (std::string(name) + ".key")),
      lock_file_(folder / (std::string(name) + ".lock")) {}

// False means no key file or one of the wrong size, which set answers by making a new key; other
// read failures are errors. The buffer read from disk is wiped once the key is copied.
Result<bool, SecretError> FileStore::key(Key& out) const {
  auto bytes = state::atomic::read_file(key_);
  if (!bytes) {
    if (bytes.error().not_found()) return false;
    return from_io(bytes.error());
  }
  const bool usable = bytes->size() == Key::kSize;
  if (usable) std::copy(bytes->begin(), bytes->end(), out.data());
  sodium_memzero(bytes->data(), bytes->size());
  return usable;
}

Result<std::optional<Account>, SecretError> FileStore::get() {
  std::lock_guard guard(lock_);
  FileLock across(lock_file_);
  auto sealed = state::atomic::read_file(sealed_);
  if (!sealed || sealed->size() <= kNonce) return std::optional<Account>();
  Key k;
  auto have = key(k);
  if (!have) return std::move(have).error();
  // Below 28 bytes the subtraction of kTag further down would wrap. A 128-byte file has 116 bytes
  // of ciphertext and tag, and so 100 of plain text.
  if (!*have || sealed->size() < kNonce + kTag) return std::optional<Account>();

  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed->data());
  const auto* cipher = nonce + kNonce;
  const std::size_t cipher_size = sealed->size() - kNonce;
  std::string plain(cipher_size - kTag, '\0');
  unsigned long long plain_size = 0;
  if (crypto_aead_chacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()),
                                                &plain_size, nullptr, cipher, cipher_size, nullptr,
                                                0, nonce, k.data()) != 0)
    return std::optional<Account>();  // damaged, or sealed under another key
  plain.resize(plain_size);
  std::optional<Account> account = decode(plain);
  sodium_memzero(plain.data(), plain.size());
  return account;
}

Status<SecretError> FileStore::set(const Account& account) {
  if (auto refused = check_user(account)) return *refused;
  std::lock_guard guard(lock_);
  FileLock across(lock_file_);

  // Each set draws a new nonce because the key is reused, and this cipher must not see the same
  // nonce twice under one key.
  std::vector<unsigned char> sealed(kNonce);
  random_bytes(sealed.data(), kNonce);
  Key k;
  auto have = key(k);
  if (!have) return std::move(have).error();
  if (!*have) {
    random_bytes(k.data(), Key::kSize);
    // The key is stored before anything sealed with it; the other order could leave an account
    // that no key opens.
    if (auto w = state::atomic::replace(key_, std::span<const std::uint8_t>(k.data(), Key::kSize), true); !w)
      return from_io(w.error());
  }
  std::string plain = stored_form(account);
  // Sized before the pointers into it are taken: 100 bytes of plain text need 128.
  sealed.resize(kNonce + plain.size() + kTag);
  unsigned long long cipher_size = 0;
  crypto_aead_chacha20poly1305_ietf_encrypt(sealed.data() + kNonce, &cipher_size,
                                            reinterpret_cast<const unsigned char*>(plain.data()),
                                            plain.size(), nullptr, 0, nullptr, sealed.data(),
                                            k.data());
  sodium_memzero(plain.data(), plain.size());
  if (auto w = state::atomic::replace(sealed_, std::span<const std::uint8_t>(sealed.data(), sealed.size()), true); !w)
    return from_io(w.error());
  return Unit{};
}

Status<SecretError> FileStore::clear() {
  std::lock_guard guard(lock_);
  FileLock across(lock_file_);
  // The account goes first, so if that fails the key is still there to open it.
  if (auto s = remove_if_there(sealed_); !s) return s;
  return remove_if_there(key_);
}

Status<SecretError> restrict(const fs::path& folder) {
  // Leaves access to the folder's owner alone.
  if (::chmod(folder.c_str(), 0700) != 0) return from_io(IoError::last());
  return Unit{};
}

}  // namespace veltrix::state::secrets
