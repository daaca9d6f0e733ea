/*
 * Checks a manifest's detached Ed25519 signature against a list of public keys, and provides the
 * hex and SHA-256 helpers for it. Signature and keys arrive as hex text and pass through from_hex
 * before libsodium sees them.
 */
#include "veltrix/diagnostics/library/signature.hpp"

#include <sodium.h>

#include "veltrix/core/utf8.hpp"

namespace veltrix::diagnostics::library {

namespace {

// sodium_init gives 1 when the library was already initialised, so only a negative result is a
// failure.
bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Writes two lower-case digits per byte, high half first: 0xAF becomes "af".
std::string to_hex(std::span<const std::uint8_t> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 0xF]);
  }
  return out;
}

// Takes either letter case, so "aF" gives 0xAF. An odd length or one wrong character refuses the
// whole text; empty text gives an empty vector, not a failure.
std::optional<std::vector<std::uint8_t>> from_hex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = hex_digit(text[i]), lo = hex_digit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
  }
  return out;
}

std::string sha256(std::span<const std::uint8_t> bytes) {
  std::uint8_t digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, bytes.data(), bytes.size());
  return to_hex(digest);
}

std::string sha256(std::string_view bytes) {
  return sha256(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// One matching key is enough. The signature covers the manifest's exact bytes, so they must be
// passed as received: parsing and rewriting the JSON first would break the match.
Status<std::string> verify_manifest(std::string_view bytes, std::string_view signature,
                                    const std::vector<std::string>& keys) {
  if (!core::utf8::is_valid(signature)) return std::string("signature is not text");
  const auto sig = from_hex(core::utf8::trim_white_space(signature));
  if (!sig) return std::string("signature is not hex");
  // libsodium takes a bare pointer and reads a fixed number of bytes, so the length must be
  // settled before the call.
  if (sig->size() != crypto_sign_BYTES)
    return "signature is " + std::to_string(sig->size()) + " bytes, not 64";
  // If libsodium cannot start, no key is tried and the manifest is refused below.
  if (sodium_ready()) {
    for (const std::string& key : keys) {
      const auto k = from_hex(key);
      // A malformed key is passed over, so it does not keep the keys after it from being tried.
      if (!k || k->size() != crypto_sign_PUBLICKEYBYTES) continue;
      if (crypto_sign_verify_detached(sig->data(),
                                      reinterpret_cast<const unsigned char*>(bytes.data()),
                                      bytes.size(), k->data()) == 0)
        return {};
    }
  }
  return std::string("signature is not by a key this build trusts, or the manifest was altered");
}

}  // namespace veltrix::diagnostics::library
