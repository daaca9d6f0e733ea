#pragma once
// Reading a record of a description document (the description itself, a
// type's keys, a label, range or bit) by a table of its keys: from an
// object, entries in byte order of their keys, or from an array by position.

#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "json_read.hpp"

namespace veltrix::rdm::pid::metadata::detail {

enum class Need : std::uint8_t {
  Required,  // absent: "missing field"; null goes to the reader
  Optional,  // absent or null: none (the reader is not called)
  List,      // absent: empty; null goes to the reader
};

struct KeySpec {
  std::string_view key;
  Need need;
  std::function<Read<Unit>(const Json&)> read;
};

// An object's entries, in byte order of their keys.
using Entries = std::vector<std::pair<std::string_view, const Json*>>;
Entries entries_of(const Json& object);

// Reads every entry, refusing keys outside `keys`; then reports the first
// absent required key in key order.
Read<Unit> read_entries(const Entries& entries, std::span<const KeySpec> keys);
// Reads an array by position. `record` is the record's name ("struct Bit").
Read<Unit> read_positions(const Json& array, std::span<const KeySpec> keys,
                          std::string_view record);
// An object or an array; anything else fails with the expectation `record`.
Read<Unit> read_record(const Json& value, std::span<const KeySpec> keys, std::string_view record);

// Wraps a typed reader that stores into `target`.
template <class T, class F>
std::function<Read<Unit>(const Json&)> into(T& target, F reader) {
  return [&target, reader](const Json& v) -> Read<Unit> {
    auto r = reader(v);
    if (!r) return err(std::move(r).error());
    target = std::move(*r);
    return Unit{};
  };
}

}  // namespace veltrix::rdm::pid::metadata::detail
