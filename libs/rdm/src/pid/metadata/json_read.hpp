#pragma once
// Reading pieces of a parsed description document: the reader's sentences
// ("invalid type: ..., expected ...", "missing field `...`" ...) and the
// typed readers of single values they come from.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/metadata/int_kind.hpp"

namespace veltrix::rdm::pid::metadata::detail {

using Json = nlohmann::json;

// A reading failure: one sentence.
struct Msg {
  std::string text;
  friend bool operator==(const Msg&, const Msg&) = default;
};
template <class T>
using Read = Result<T, Msg>;

// What was found, in the reader's words: "null", "boolean `true`",
// "integer `5`", "floating point `1.5`", "string \"x\"", "sequence", "map".
std::string describe(const Json& value);

Msg invalid_type(const Json& found, std::string_view expected);
Msg invalid_value(const Json& found, std::string_view expected);
Msg invalid_length(std::uint64_t length, std::string_view expected);
Msg missing_field(std::string_view key);
Msg unknown_field(std::string_view key, std::span<const std::string_view> keys);
Msg unknown_variant(std::string_view word, std::span<const std::string_view> words);

// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string expected_keys(std::span<const std::string_view> keys);

// Parses one JSON document; a failure reads "{message} at line {} column {}".
Read<Json> parse_json(std::string_view text);

// Required values: null is the "invalid type" failure.
Read<std::uint8_t> read_u8(const Json& v);
Read<std::uint16_t> read_u16(const Json& v);
Read<std::uint32_t> read_u32(const Json& v);
Read<std::int32_t> read_i32(const Json& v);
Read<std::int64_t> read_i64(const Json& v);
Read<std::uint64_t> read_usize(const Json& v);
Read<Int128> read_i128(const Json& v);
Read<bool> read_bool(const Json& v);
Read<std::string> read_string(const Json& v);
// An array of strings ("a sequence", then "a string" per element).
Read<std::vector<std::string>> read_strings(const Json& v);

// Optional values: null gives none.
template <class F>
auto read_opt(const Json& v, F reader)
    -> Read<std::optional<typename decltype(reader(v))::value_type>> {
  using T = typename decltype(reader(v))::value_type;
  if (v.is_null()) return std::optional<T>{};
  auto r = reader(v);
  if (!r) return err(std::move(r).error());
  return std::optional<T>{std::move(*r)};
}

}  // namespace veltrix::rdm::pid::metadata::detail
