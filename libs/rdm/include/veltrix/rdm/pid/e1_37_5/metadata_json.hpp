#pragma once
// METADATA_JSON (0x0053) and METADATA_PARAMETER_VERSION (0x0052): a
// parameter's E1.37-5 description document and its version.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid::e1_37_5 {

// Wire: pid (u16), then the document's bytes (a NUL ends it early).
struct MetadataJson {
  std::uint16_t pid = 0;
  std::string json;  // valid UTF-8, trimmed; not checked to be JSON here

  // TooShort (2) below the PID. The document runs to the first NUL or the
  // end; each ill-formed UTF-8 sequence becomes one U+FFFD and white space
  // is trimmed at both ends.
  static Result<MetadataJson, ParamError> decode(std::span<const std::uint8_t> data);
  // The PID followed by the document's bytes, with no terminator.
  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const MetadataJson&, const MetadataJson&) = default;
};

// Wire: pid (u16), version (u16). The reply is decoded by the snapshot reading.
struct MetadataVersion {
  std::uint16_t pid = 0;
  std::uint16_t version = 0;

  std::vector<std::uint8_t> encode() const;

  friend bool operator==(const MetadataVersion&, const MetadataVersion&) = default;
};

}  // namespace veltrix::rdm::pid::e1_37_5
