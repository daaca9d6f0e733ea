#pragma once
// The JSON toolkit's entry points: write, read and parse.
//
//   std::string text = json::write(snapshot);             // compact
//   std::string doc  = json::write_pretty(snapshot);      // two-space indent
//   nlohmann::json v = json::to_value(snapshot);          // in memory, keys by name
//   auto r = json::read<DiagnosticSnapshot>(text);        // Result<T, json::Error>
//   if (!r) log(r.error().message());                     // "... at line 3 column 7"
//   auto p = json::parse(text);                           // Result<nlohmann::json, Error>
//   auto s = json::from_value<DiagnosticSnapshot>(*p);    // errors without position
//
// Writing never fails. Reading from text follows the reading rules: one
// forward pass, the first fault ends the read with one error whose message()
// ends " at line L column C"; white space may surround the document and
// anything else after it is "trailing characters". Reading from a parsed
// value takes object members in key order and reports no position. parse()
// uses the same tokenizer, so syntax errors read the same on every path;
// objects keep the last of repeated keys (or refuse them: "duplicate field
// `{key}`", where a message read one way here could be read another way
// elsewhere), integers that fit 64 bits stay integers and every other
// number becomes a double ("-0" too).
//
// T is any type with a codec (see codec.hpp): records, enumerations, lists...

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "veltrix/core/result.hpp"
#include "veltrix/json/codec.hpp"
#include "veltrix/json/error.hpp"
#include "veltrix/json/sink.hpp"
#include "veltrix/json/value_reader.hpp"

namespace veltrix::json {

// ---- type-erased core (json.cpp)
std::string write_with(const Codec& codec, const void* value, Layout layout);
nlohmann::json to_value_with(const Codec& codec, const void* value);
Result<nlohmann::json, Error> to_value_checked_with(const Codec& codec, const void* value);
Status<Error> read_with(const Codec& codec, std::string_view text, void* out);
Status<Error> from_value_with(const Codec& codec, const nlohmann::json& v, void* out,
                              ValueMode mode);

template <class T>
std::string write(const T& value, Layout layout = Layout::Compact) {
  return write_with(codec_of<T>(), &value, layout);
}
template <class T>
std::string write_pretty(const T& value) {
  return write_with(codec_of<T>(), &value, Layout::Pretty);
}
template <class T>
nlohmann::json to_value(const T& value) {
  return to_value_with(codec_of<T>(), &value);
}
// As to_value, but refuses with "number out of range" when a 128-bit integer
// does not fit the 64-bit ranges of an in-memory value.
template <class T>
Result<nlohmann::json, Error> to_value_checked(const T& value) {
  return to_value_checked_with(codec_of<T>(), &value);
}
template <class T>
Result<T, Error> read(std::string_view text) {
  T out{};
  if (auto s = read_with(codec_of<T>(), text, &out); !s) return std::move(s).error();
  return out;
}
template <class T>
Result<T, Error> from_value(const nlohmann::json& v, ValueMode mode = ValueMode::Parsed) {
  T out{};
  if (auto s = from_value_with(codec_of<T>(), v, &out, mode); !s) return std::move(s).error();
  return out;
}

// The body of a change event whose kind was already taken out, the event
// buffered whole: from its text (document order kept, a repeated key refused;
// errors carry no position, the caller places them at the end of the event)
// or from its value. An object event is the body itself; an array event's
// body is the elements after the kind. Read in buffered mode (an
// enumeration's member may be {}; an over-long positional body is "invalid
// length {n}, expected {m} elements in sequence"). The codec is a record's.
Status<Error> read_event_body_with(const Codec& body, std::string_view event_text, void* out);
Status<Error> event_body_from_value_with(const Codec& body, const nlohmann::json& event,
                                         void* out);
template <class T>
Result<T, Error> read_event_body(std::string_view event_text) {
  T out{};
  if (auto s = read_event_body_with(codec_of<T>(), event_text, &out); !s)
    return std::move(s).error();
  return out;
}
template <class T>
Result<T, Error> event_body_from_value(const nlohmann::json& event) {
  T out{};
  if (auto s = event_body_from_value_with(codec_of<T>(), event, &out); !s)
    return std::move(s).error();
  return out;
}

// Plain values with the same number and string rules.
std::string write(const nlohmann::json& value, Layout layout = Layout::Compact);
inline std::string write_pretty(const nlohmann::json& value) {
  return write(value, Layout::Pretty);
}
// What parse() does with an object that names a key twice.
enum class RepeatedKeys { LastWins, Refused };
// Parses a whole document.
Result<nlohmann::json, Error> parse(std::string_view text,
                                    RepeatedKeys keys = RepeatedKeys::LastWins);

}  // namespace veltrix::json
