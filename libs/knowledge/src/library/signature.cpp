/*
 * Makes hex and SHA-256 text from bytes and checks a manifest's detached signature against a list
 * of public keys. The check goes from the signature's form to its truth: text, hex, length, then
 * key after key until one fits. An empty status is success, a string is the reason for refusal.
 */
#include "veltrix/knowledge/library/signature.hpp"

#include <sodium.h>

#include "veltrix/core/utf8.hpp"
#include "veltrix/rdm/wire/exchange.hpp"

namespace veltrix::knowledge::library {

namespace {

bool sodium_ready() {
  // The local static runs sodium_init() once, even with several threads. It returns 1 when the
  // library was already set up, which counts as ready too.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

// The wire tape's hex forms are the one hex text of the bench.
std::string to_hex(std::span<const std::uint8_t> bytes) { return rdm::wire::to_hex(bytes); }

std::optional<std::vector<std::uint8_t>> from_hex(std::string_view text) {
  auto bytes = rdm::wire::from_hex(text);
  if (!bytes) return std::nullopt;
  return std::move(bytes).value();
}

std::string sha256(std::span<const std::uint8_t> bytes) {
  std::uint8_t digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, bytes.data(), bytes.size());
  return to_hex(digest);
}

std::string sha256(std::string_view bytes) {
  return sha256(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Status<std::string> verify_manifest(std::string_view bytes, std::string_view signature,
                                    const std::vector<std::string>& keys) {
  if (!core::utf8::is_valid(signature)) return std::string("signature is not text");
  const auto sig = from_hex(core::utf8::trim_white_space(signature));
  if (!sig) return std::string("signature is not hex");
  if (sig->size() != crypto_sign_BYTES)
    return "signature is " + std::to_string(sig->size()) + " bytes, not 64";
  // If libsodium can't start, no key is tried and the manifest is refused below, as it is with an
  // empty key list.
  if (sodium_ready()) {
    for (const std::string& key : keys) {
      const auto k = from_hex(key);
      // A key that doesn't decode or has the wrong length is passed over, so the keys after it
      // still get their turn.
      if (!k || k->size() != crypto_sign_PUBLICKEYBYTES) continue;
      if (crypto_sign_verify_detached(sig->data(),
                                      reinterpret_cast<const unsigned char*>(bytes.data()),
                                      bytes.size(), k->data()) == 0)
        return {};
    }
  }
  return std::string("signature is not by a key this build trusts, or the manifest was altered");
}

}  // namespace veltrix::knowledge::library
