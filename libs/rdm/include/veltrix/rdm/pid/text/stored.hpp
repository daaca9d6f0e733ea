#pragma once
// Stored text fields: the rules by which every text field of a stored JSON
// document is cleaned and capped when it is read back. Whatever the document
// holds, after its rule a field holds no layout control beyond those the rule
// keeps, is no longer than the rule's limit, and a hex dump holds only hex
// digits and spaces. Content never fails a rule: what does not fit is cut,
// dropped or left out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace veltrix::rdm::pid::text::stored {

// Longest stored hex dump, in bytes.
inline constexpr std::size_t kHexMax = 22869;

// The tag rule: the bytes' printable ASCII only (nothing trimmed, spaces
// kept), cut to 7623 bytes.
std::string verbatim(std::span<const std::uint8_t> bytes);
std::string verbatim(std::string_view stored);

// The hex-dump rule: the string itself when it is at most 22869 bytes of
// spaces and hex digits (either case), otherwise nothing.
std::optional<std::string> read_back_hex(std::string_view stored);

}  // namespace veltrix::rdm::pid::text::stored
