#pragma once
// Reading a GDTF description.xml into a GdtfProfile: the fixture type's names
// and ids, its DMX modes with the slots each occupies (geometry references
// that repeat a geometry count their last repetition), and the RDM block.
// One pass, iterative; every count a hostile file could inflate is bounded
// per document (1024 modes, 65,536 channels, 1024 firmware versions, 16,384
// personalities, 10,000 geometry references, geometry 64 deep), and the
// first bound broken ends the read with its error. Entity references in
// attribute values are kept as written; each value is cut to 256 bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "veltrix/core/result.hpp"
#include "veltrix/knowledge/gdtf/gdtf_error.hpp"
#include "veltrix/knowledge/gdtf/profile.hpp"

namespace veltrix::knowledge::gdtf {

// `file` is recorded as the profile's `file`.
Result<GdtfProfile, GdtfError> parse_description(std::string_view text, std::string_view file);

// An unsigned 32-bit number: "0x"/"0X" and hexadecimal, else decimal, each
// with an optional "+"; trimmed first. None for anything else or overflow.
std::optional<std::uint32_t> number(std::string_view text);

// The part of an XML name after its last ":".
std::string_view local_name(std::string_view name);

}  // namespace veltrix::knowledge::gdtf
