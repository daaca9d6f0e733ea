#include "record.hpp"

#include <string>

namespace veltrix::rdm::pid::metadata::detail {

namespace {

std::vector<std::string_view> names_of(std::span<const KeySpec> keys) {
  std::vector<std::string_view> names;
  names.reserve(keys.size());
  for (const auto& k : keys) names.push_back(k.key);
  return names;
}

Read<Unit> read_one(const KeySpec& spec, const Json& value) {
  if (spec.need == Need::Optional && value.is_null()) return Unit{};
  return spec.read(value);
}

}  // namespace

Entries entries_of(const Json& object) {
  Entries out;
  out.reserve(object.size());
  for (const auto& [k, v] : object.items()) out.emplace_back(k, &v);
  return out;
}

Read<Unit> read_entries(const Entries& entries, std::span<const KeySpec> keys) {
  std::vector<bool> seen(keys.size(), false);
  for (const auto& [key, value] : entries) {
    std::size_t i = 0;
    while (i < keys.size() && keys[i].key != key) ++i;
    if (i == keys.size()) {
      auto names = names_of(keys);
      return err(unknown_field(key, names));
    }
    auto r = read_one(keys[i], *value);
    if (!r) return r;
    seen[i] = true;
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!seen[i] && keys[i].need == Need::Required) return err(missing_field(keys[i].key));
  }
  return Unit{};
}

Read<Unit> read_positions(const Json& array, std::span<const KeySpec> keys,
                          std::string_view record) {
  const std::size_t n = array.size();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i < n) {
      auto r = read_one(keys[i], array[i]);
      if (!r) return r;
    } else if (keys[i].need != Need::List) {
      return err(invalid_length(i, std::string(record) + " with " + std::to_string(keys.size()) +
                                       (keys.size() == 1 ? " element" : " elements")));
    }
  }
  if (n > keys.size()) return err(invalid_length(n, "fewer elements in array"));
  return Unit{};
}

Read<Unit> read_record(const Json& value, std::span<const KeySpec> keys, std::string_view record) {
  if (value.is_object()) return read_entries(entries_of(value), keys);
  if (value.is_array()) return read_positions(value, keys, record);
  return err(invalid_type(value, record));
}

}  // namespace veltrix::rdm::pid::metadata::detail
