#include <algorithm>

#include "readers.hpp"
#include "veltrix/rdm/pid/metadata/int_kind.hpp"

namespace veltrix::rdm::pid::metadata::detail {

namespace {

const Json* take(Entries& entries, std::string_view key) {
  auto it =
      std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
  if (it == entries.end()) return nullptr;
  const Json* v = it->second;
  entries.erase(it);
  return v;
}

Read<std::optional<std::string>> take_str(Entries& entries, std::string_view key) {
  const Json* v = take(entries, key);
  if (!v) return std::optional<std::string>{};
  if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
    return err(Msg{"\"" + std::string(key) + "\" must be a non-empty string"});
  }
  return std::optional<std::string>{v->get<std::string>()};
}

}  // namespace

Read<Field> read_field(const Json& value) {
  if (!value.is_object()) return err(invalid_type(value, "a map"));
  Entries entries = entries_of(value);
  Field field;

  auto name = take_str(entries, "name");
  if (!name) return err(std::move(name).error());
  field.name = std::move(*name);
  auto display = take_str(entries, "displayName");
  if (!display) return err(std::move(display).error());
  field.display_name = std::move(*display);

  if (const Json* notes = take(entries, "notes")) {
    if (!notes->is_string()) return err(Msg{"\"notes\" must be a string"});
    field.notes = notes->get<std::string>();
  }
  if (const Json* resources = take(entries, "resources")) {
    auto r = read_strings(*resources);
    if (!r) return err(std::move(r).error());
    field.resources = std::move(*r);
  }

  if (const Json* ref = take(entries, "$ref")) {
    if (!entries.empty()) {
      std::string keys;
      for (const auto& [k, v] : entries) {
        if (!keys.empty()) keys += ", ";
        keys += k;
      }
      return err(Msg{"a $ref field allows no other keys (" + keys + ")"});
    }
    if (!ref->is_string()) return err(Msg{"\"$ref\" must be a string"});
    field.type = RefType{ref->get<std::string>()};
    return field;
  }

  auto type_it =
      std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.first == "type"; });
  if (type_it == entries.end()) return err(missing_field("type"));
  if (!type_it->second->is_string()) return err(Msg{"\"type\" must be a string"});
  const std::string word = type_it->second->get<std::string>();
  if (!int_kind_from_word(word)) entries.erase(type_it);

  auto type = read_type(word, entries);
  if (!type) return err(std::move(type).error());
  field.type = std::move(*type);
  return field;
}

}  // namespace veltrix::rdm::pid::metadata::detail
