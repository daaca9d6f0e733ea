#pragma once
// How the application reads JSON of its own (its settings file, a structured
// error's arguments) with the JSON toolkit: members a reader does not name
// are skipped, a missing or null optional member is absent, a member of the
// wrong type fails, and an integer must be whole and fit its type's range.
// Engine results are never read here: the typed session interface gives
// the engine's own records.
//
//   auto doc = read_document<MyRecord>(text);     // Result<MyRecord, json::Error>
//   auto n = optional_member<std::uint16_t>(object, "port");

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "veltrix/client/line/client_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::client {

// A declared record (or any type with a codec) from a whole text.
template <class T>
Result<T, json::Error> read_document(std::string_view text) {
  return json::read<T>(text);
}

// The same, failing with the reader's sentence as a ClientError.
template <class T>
T decode(std::string_view text) {
  auto read = json::read<T>(text);
  if (!read) throw ClientError::from(read.error());
  return std::move(read).value();
}

// The member `key` of `object` as a T: none when the object lacks it or it is
// null; the reader's error when it is of another type or out of T's range
// (or `object` is not an object).
template <class T>
Result<std::optional<T>, json::Error> optional_member(const nlohmann::json& object,
                                                      std::string_view key) {
  if (!object.is_object())
    return json::Error(json::Error::Kind::InvalidType, "invalid type: expected an object");
  auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::optional<T>();
  auto value = json::from_value<T>(*found);
  if (!value) return std::move(value).error();
  return std::optional<T>(std::move(value).value());
}

}  // namespace veltrix::client
