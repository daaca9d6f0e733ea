#pragma once
// Signed data of the parameter library: SHA-256 texts, hexadecimal, and the
// detached Ed25519 signatures that manifests, timestamps, backups and the
// update feed carry.
//
//   sha256(bytes)                        // 64 lower-case hex characters
//   verify_manifest(bytes, sig_file, {kManifestKey})   // success, or why not
//
// The built-in public keys are the publisher's; any list of keys may be
// passed instead (a Library holds its lists as fields).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/core/result.hpp"

namespace veltrix::knowledge::library {

// Ed25519 public keys built into this build, 64 lower-case hex characters.
inline constexpr std::string_view kManifestKey =
    "34ffa05bb400f2858aad1536dc92362fc46ae569831d5fd86d08335096921da8";
inline constexpr std::string_view kTimestampKey =
    "51de3d21036088b23dbe415690b7b603d3cb1ecf554e4e7058126cd493b9158a";
inline constexpr std::string_view kUpdateFeedKey =
    "27a1a52909f3416623148b17a82ff46710a3ea70d726d2c50d55b73c1f9a1ba6";

std::string to_hex(std::span<const std::uint8_t> bytes);
// Bytes of an even-length ASCII text of hex digit pairs (either case); none otherwise.
std::optional<std::vector<std::uint8_t>> from_hex(std::string_view text);

std::string sha256(std::span<const std::uint8_t> bytes);
std::string sha256(std::string_view bytes);

// Whether `signature` (the bytes of a ".sig" file: hex text, white space
// around it ignored) is an Ed25519 signature of `bytes` by one of `keys`
// (hex texts; one that is not hex is skipped, one of another length fails to
// verify). The refusal reads "signature is not text", "signature is not hex",
// "signature is {n} bytes, not 64" or "signature is not by a key this build
// trusts, or the manifest was altered".
Status<std::string> verify_manifest(std::string_view bytes, std::string_view signature,
                                    const std::vector<std::string>& keys);

}  // namespace veltrix::knowledge::library
