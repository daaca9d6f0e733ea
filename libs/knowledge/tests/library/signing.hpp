#pragma once
// Signing for library tests: Ed25519 key pairs from fixed seeds, so a test
// can publish a library the code under test must accept or refuse.

#include <sodium.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "veltrix/knowledge/library/signature.hpp"

namespace library_test {

class Signer {
 public:
  explicit Signer(std::uint8_t seed_byte) {
    if (sodium_init() < 0) std::abort();
    std::array<unsigned char, crypto_sign_SEEDBYTES> seed;
    seed.fill(seed_byte);
    crypto_sign_seed_keypair(public_.data(), secret_.data(), seed.data());
  }
  // The public key as the library holds it: 64 lower-case hex characters.
  std::string key() const { return veltrix::knowledge::library::to_hex(public_); }
  // A ".sig" file's text for `bytes`.
  std::string sign(std::string_view bytes) const {
    std::array<std::uint8_t, crypto_sign_BYTES> sig;
    crypto_sign_detached(sig.data(), nullptr, reinterpret_cast<const unsigned char*>(bytes.data()),
                         bytes.size(), secret_.data());
    return veltrix::knowledge::library::to_hex(sig) + "\n";
  }
  const std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES>& secret() const { return secret_; }

 private:
  std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> public_{};
  std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secret_{};
};

}  // namespace library_test
