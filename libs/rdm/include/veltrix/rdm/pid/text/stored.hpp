#pragma once
// Stored text fields: the rules by which every text field of a stored JSON
// document is cleaned and capped when it is read back. Whatever the document
// holds, after its rule a field holds no layout control beyond those the rule
// keeps, is no longer than the rule's limit, and a hex dump holds only hex
// digits and spaces. Content never fails a rule: what does not fit is cut,
// dropped or left out, silently. A rule fails only on a JSON value of the
// wrong type ("invalid type: integer `5`, expected a string").
//
// Each rule is a JSON field codec, named in a record's declaration:
//
//   .field("serial_number", &Info::serial_number, stored::opt(231), "Serial number.")
//   .field("notes", &Info::notes, stored::vec_prose(), "Remarks.")
//
// and usable on its own on a parsed value:
//
//   Result<std::string, json::Error> name = stored::read<std::string>(stored::prose(), value);
//
// A rule writes its value as the plain type would (strings, null, arrays)
// and describes it with the plain type's schema.
//
//   rule            C++ member type                       cleaning, limit
//   one             std::string                           device text, 32 bytes
//   opt(cap)        std::optional<std::string>            device text, cap
//   opt_text(cap)   std::optional<Text>                   device text, cap, with raw
//   tag, vec_tag    std::string, std::vector<std::string> verbatim, 7623 bytes each
//   note, opt_note  std::string, std::optional<std::string>  read_back_note, 8192
//   numbered_notes  std::vector<NumberedNote>             [[n, note], ...], note rule
//   prose, opt_prose, vec_prose, opt_vec_prose            read_back_prose, 7623 each
//   hex, opt_hex    std::string, std::optional<std::string>  read_back_hex: a refused
//                                                         dump reads "" / none
//   opt_json        std::optional<std::string>            over 7623 bytes: none; else
//                                                         read_back_json

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/json/codec.hpp"
#include "veltrix/json/error.hpp"
#include "veltrix/json/value_reader.hpp"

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

// A note with its number, stored as the two-element array [number, note].
using NumberedNote = std::pair<std::uint16_t, std::string>;

const json::Codec& one();
// Caps in use: 32 (labels), 231 (serial numbers, device values), 7623.
const json::Codec& opt(std::size_t cap);
const json::Codec& opt_text(std::size_t cap);
const json::Codec& tag();
const json::Codec& vec_tag();
const json::Codec& note();
const json::Codec& opt_note();
const json::Codec& numbered_notes();
const json::Codec& prose();
const json::Codec& opt_prose();
const json::Codec& vec_prose();
const json::Codec& opt_vec_prose();
const json::Codec& hex();
const json::Codec& opt_hex();
const json::Codec& opt_json();

// Reads one field's parsed value by a rule. T must be the rule's member type.
template <class T>
Result<T, json::Error> read(const json::Codec& rule, const nlohmann::json& value,
                            json::ValueMode mode = json::ValueMode::Parsed) {
  json::ValueReader in(mode);
  T out{};
  if (!rule.read_value(in, value, &out)) return in.take_error();
  return out;
}

}  // namespace veltrix::rdm::pid::text::stored
