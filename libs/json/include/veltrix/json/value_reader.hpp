#pragma once
// json::ValueReader: the state of one read from a parsed nlohmann::json
// value. Errors carry no position. Objects are met in ascending byte order of
// their keys (the order nlohmann::json keeps).

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "veltrix/json/error.hpp"
#include "veltrix/json/text_reader.hpp"

namespace veltrix::json {

enum class ValueMode : std::uint8_t {
  Parsed,     // a value parsed from a whole document
  Buffered,   // a value buffered inside another record: an enumeration's
              // one-member object may also hold {} instead of null
  Arguments,  // the arguments of a call from a peer: as Parsed, but a null
              // found where something else was wanted is named "unit value"
};

class ValueReader {
 public:
  explicit ValueReader(ValueMode mode = ValueMode::Parsed) : mode_(mode) {}
  ValueMode mode() const { return mode_; }

  // Opening an array or object of the value: a value built elsewhere may nest
  // deeper than any parsed document (parse() stops at 127 levels); past the
  // same budget the read is refused with "recursion limit exceeded" instead
  // of recursing on.
  bool enter();
  void leave() { ++depth_left_; }

  bool fail(Error::Kind kind, std::string sentence);
  // "invalid type: {found}, expected {expected}" with found named from `v`.
  bool invalid_type(const nlohmann::json& v, std::string_view expected);
  bool has_error() const { return error_.has_value(); }
  Error take_error();

 private:
  ValueMode mode_;
  int depth_left_ = TextReader::kDepthLimit;
  std::optional<Error> error_;
};

// How a found value is named in refusals: "null", "boolean `true`",
// "integer `-1`", "floating point `1.5`", "string \"x\"", "sequence", "map".
std::string found_of(const nlohmann::json& v);
std::string found_of(const Number& n);
std::string found_string(std::string_view s);
// A text between double quotes: \" \\ \n \r \t \0, and \u{hex} for any other character
// not printable (control, format, private-use, unassigned, separator but the space)
// or combining; invalid UTF-8 shown as U+FFFD. How refusals quote what they found.
std::string debug_quoted(std::string_view s);
// The float as the refusals write it: shortest digits, never an exponent,
// ".0" added to a whole number ("1.0", "1e20" as "100000000000000000000.0").
std::string float_words(double x);

}  // namespace veltrix::json
