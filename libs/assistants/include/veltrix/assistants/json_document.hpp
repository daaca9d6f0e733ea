#pragma once
// Json: a JSON document that keeps the order of object members, for
// rewriting another application's configuration file without disturbing the
// rest of it.
//
// Reading: a repeated key keeps its first place with the later value; more
// than 128 levels of nesting and anything but white space after the document
// are refused, with the JSON reader's sentences and positions. Numbers are
// held as the reader classifies them (unsigned, signed, finite double); a
// number that would not come back exactly (an integer beyond 64 bits, one
// beyond a double's range) keeps its original text, so another application's
// value is never changed. Writing: the pretty form (two-space indent, "key":
// value, empty [] and {}), strings escaped as JSON requires, doubles in their
// shortest form.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/json/error.hpp"

namespace veltrix::assistants {

class Json {
 public:
  struct Number {
    std::string text;  // a number kept as written
    friend bool operator==(const Number&, const Number&) = default;
  };
  using Array = std::vector<Json>;
  using Object = std::vector<std::pair<std::string, Json>>;
  using Value = std::variant<std::nullptr_t, bool, std::uint64_t, std::int64_t, double, Number,
                             std::string, Array, Object>;

  Json() = default;
  explicit Json(Value v) : value(std::move(v)) {}

  static Result<Json, json::Error> parse(std::string_view text);
  // The pretty form, without a final line feed.
  std::string pretty() const;

  Object* object() { return std::get_if<Object>(&value); }
  // The member `key` of an object, or null.
  Json* member(std::string_view key);
  // Removes the member `key` of an object; whether there was one.
  bool remove(std::string_view key);

  Value value;

  friend bool operator==(const Json&, const Json&) = default;
};

}  // namespace veltrix::assistants
