#include <array>
#include <functional>
#include <unordered_set>

#include "readers.hpp"

namespace veltrix::rdm::pid::metadata::detail {

namespace {

template <class T>
auto optional_of(T reader) {
  return [reader](const Json& v) { return read_opt(v, reader); };
}

// ---- entries (labels, ranges, bits) ----

Read<LabeledInteger> read_labeled_integer(const Json& v) {
  LabeledInteger e;
  const std::array<KeySpec, 5> keys = {{
      {"name", Need::Required, into(e.name, read_string)},
      {"displayName", Need::Optional, into(e.display_name, optional_of(read_string))},
      {"notes", Need::Optional, into(e.notes, optional_of(read_string))},
      {"resources", Need::List, into(e.resources, read_strings)},
      {"value", Need::Required, into(e.value, read_i128)},
  }};
  auto r = read_record(v, keys, "struct LabeledInteger");
  if (!r) return err(std::move(r).error());
  return e;
}

Read<LabeledBoolean> read_labeled_boolean(const Json& v) {
  LabeledBoolean e;
  const std::array<KeySpec, 5> keys = {{
      {"name", Need::Required, into(e.name, read_string)},
      {"displayName", Need::Optional, into(e.display_name, optional_of(read_string))},
      {"notes", Need::Optional, into(e.notes, optional_of(read_string))},
      {"resources", Need::List, into(e.resources, read_strings)},
      {"value", Need::Required, into(e.value, read_bool)},
  }};
  auto r = read_record(v, keys, "struct LabeledBoolean");
  if (!r) return err(std::move(r).error());
  return e;
}

Read<Range> read_range(const Json& v) {
  Range e;
  const std::array<KeySpec, 2> keys = {{
      {"minimum", Need::Optional, into(e.minimum, optional_of(read_i128))},
      {"maximum", Need::Optional, into(e.maximum, optional_of(read_i128))},
  }};
  auto r = read_record(v, keys, "struct Range");
  if (!r) return err(std::move(r).error());
  return e;
}

Read<Bit> read_bit(const Json& v) {
  Bit e;
  const std::array<KeySpec, 7> keys = {{
      {"name", Need::Optional, into(e.name, optional_of(read_string))},
      {"displayName", Need::Optional, into(e.display_name, optional_of(read_string))},
      {"notes", Need::Optional, into(e.notes, optional_of(read_string))},
      {"resources", Need::List, into(e.resources, read_strings)},
      {"index", Need::Required, into(e.index, read_u32)},
      {"reserved", Need::Optional, into(e.reserved, optional_of(read_bool))},
      {"valueIfReserved", Need::Optional, into(e.value_if_reserved, optional_of(read_bool))},
  }};
  auto r = read_record(v, keys, "struct Bit");
  if (!r) return err(std::move(r).error());
  return e;
}

template <class T, class F>
Read<std::vector<T>> read_list(const Json& v, F element) {
  if (!v.is_array()) return err(invalid_type(v, "a sequence"));
  std::vector<T> out;
  out.reserve(v.size());
  for (const auto& e : v) {
    auto r = element(e);
    if (!r) return err(std::move(r).error());
    out.push_back(std::move(*r));
  }
  return out;
}

std::size_t text_hash(const std::optional<std::string>& s) {
  return s ? std::hash<std::string>{}(*s) : 0x9e3779b9u;
}

struct EntryHash {
  std::size_t operator()(const LabeledInteger& e) const {
    return std::hash<std::string>{}(e.name) ^
           (std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(e.value)) << 1) ^
           (std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(e.value >> 64)) << 2);
  }
  std::size_t operator()(const LabeledBoolean& e) const {
    return std::hash<std::string>{}(e.name) ^ (e.value ? 1u : 2u);
  }
  std::size_t operator()(const Bit& e) const {
    return text_hash(e.name) ^ (std::hash<std::uint32_t>{}(e.index) << 1);
  }
};

template <class T>
Read<std::vector<T>> unique(Read<std::vector<T>> list) {
  if (!list) return list;
  std::unordered_set<T, EntryHash> seen;
  seen.reserve(list->size());
  for (const auto& e : *list) {
    if (!seen.insert(e).second) {
      return err(Msg{"the same entry appears twice in a list of unique items"});
    }
  }
  return list;
}

Read<std::vector<Field>> read_fields(const Json& v) {
  return read_list<Field>(v, read_field);
}

// ---- the type records ----

Read<FieldType> integer_type(IntKind kind, const Entries& entries) {
  IntegerType t;
  t.kind = kind;
  auto labels = [](const Json& v) {
    return unique(read_list<LabeledInteger>(v, read_labeled_integer));
  };
  auto ranges = [](const Json& v) { return read_list<Range>(v, read_range); };
  const std::array<KeySpec, 7> keys = {{
      // "type" was matched by the field reader: always one of the ten words.
      {"type", Need::Required, [](const Json&) -> Read<Unit> { return Unit{}; }},
      {"labels", Need::List, into(t.labels, labels)},
      {"restrictToLabeled", Need::Optional, into(t.restrict_to_labeled, optional_of(read_bool))},
      {"ranges", Need::List, into(t.ranges, ranges)},
      {"units", Need::Optional, into(t.units, optional_of(read_u8))},
      {"prefixPower", Need::Optional, into(t.prefix_power, optional_of(read_i32))},
      {"prefixBase", Need::Optional, into(t.prefix_base, optional_of(read_i64))},
  }};
  auto r = read_entries(entries, keys);
  if (!r) return err(std::move(r).error());
  return FieldType{std::move(t)};
}

Read<FieldType> boolean_type(const Entries& entries) {
  BooleanType t;
  auto labels = [](const Json& v) {
    return unique(read_list<LabeledBoolean>(v, read_labeled_boolean));
  };
  const std::array<KeySpec, 1> keys = {{{"labels", Need::List, into(t.labels, labels)}}};
  auto r = read_entries(entries, keys);
  if (!r) return err(std::move(r).error());
  return FieldType{std::move(t)};
}

Read<FieldType> bytes_type(const Entries& entries) {
  BytesType t;
  const std::array<KeySpec, 3> keys = {{
      {"format", Need::Optional, into(t.format, optional_of(read_string))},
      {"minLength", Need::Optional, into(t.min_length, optional_of(read_usize))},
      {"maxLength", Need::Optional, into(t.max_length, optional_of(read_usize))},
  }};
  auto r = read_entries(entries, keys);
  if (!r) return err(std::move(r).error());
  return FieldType{std::move(t)};
}

Read<FieldType> string_type(const Entries& entries) {
  StringType t;
  const std::array<KeySpec, 7> keys = {{
      {"format", Need::Optional, into(t.format, optional_of(read_string))},
      {"pattern", Need::Optional, into(t.pattern, optional_of(read_string))},
      {"minLength", Need::Optional, into(t.min_length, optional_of(read_usize))},
      {"maxLength", Need::Optional, into(t.max_length, optional_of(read_usize))},
      {"minBytes", Need::Optional, into(t.min_bytes, optional_of(read_usize))},
      {"maxBytes", Need::Optional, into(t.max_bytes, optional_of(read_usize))},
      {"restrictToASCII", Need::Optional, into(t.restrict_to_ascii, optional_of(read_bool))},
  }};
  auto r = read_entries(entries, keys);
  if (!r) return err(std::move(r).error());
  return FieldType{std::move(t)};
}

Read<FieldType> bit_field_type(const Entries& entries) {
  BitFieldType t;
  auto bits = [](const Json& v) { return unique(read_list<Bit>(v, read_bit)); };
  const std::array<KeySpec, 3> keys = {{
      {"size", Need::Required, into(t.size, read_u32)},
      {"bits", Need::Required, into(t.bits, bits)},
      {"valueForUnspecified", Need::Optional, into(t.value_for_unspecified, optional_of(read_bool))},
  }};
  auto r = read_entries(entries, keys);
  if (!r) return err(std::move(r).error());
  if (t.bits.size() > t.size) {
    return err(Msg{"a " + std::to_string(t.size) + "-bit bitField defines " +
                   std::to_string(t.bits.size()) + " bits"});
  }
  return FieldType{std::move(t)};
}

Read<FieldType> compound_type(const Entries& entries) {
  CompoundType t;
  const std::array<KeySpec, 1> keys = {
      {{"subtypes", Need::Required, into(t.subtypes, read_fields)}}};
  auto r = read_entries(entries, keys);
  if (!r) return err(std::move(r).error());
  return FieldType{std::move(t)};
}

Read<FieldType> list_type(const Entries& entries) {
  std::optional<Field> item;
  std::optional<std::uint64_t> min_items, max_items;
  const std::array<KeySpec, 3> keys = {{
      {"itemType", Need::Required,
       into(item,
            [](const Json& v) -> Read<std::optional<Field>> {
              auto f = read_field(v);
              if (!f) return err(std::move(f).error());
              return std::optional<Field>{std::move(*f)};
            })},
      {"minItems", Need::Optional, into(min_items, optional_of(read_usize))},
      {"maxItems", Need::Optional, into(max_items, optional_of(read_usize))},
  }};
  auto r = read_entries(entries, keys);
  if (!r) return err(std::move(r).error());
  return FieldType{ListType{Box<Field>(std::move(*item)), min_items, max_items}};
}

Read<FieldType> pd_envelope_type(const Entries& entries) {
  PdEnvelopeType t;
  const std::array<KeySpec, 1> keys = {{{"length", Need::Optional, into(t.length, optional_of(read_u8))}}};
  auto r = read_entries(entries, keys);
  if (!r) return err(std::move(r).error());
  return FieldType{std::move(t)};
}

}  // namespace

Read<FieldType> read_type(std::string_view word, const Entries& entries) {
  if (auto kind = int_kind_from_word(word)) return integer_type(*kind, entries);
  if (word == "boolean") return boolean_type(entries);
  if (word == "bytes") return bytes_type(entries);
  if (word == "string") return string_type(entries);
  if (word == "bitField") return bit_field_type(entries);
  if (word == "compound") return compound_type(entries);
  if (word == "list") return list_type(entries);
  if (word == "pdEnvelope") return pd_envelope_type(entries);
  return err(Msg{"\"" + std::string(word) + "\" is not a Parameter Metadata Language type"});
}

}  // namespace veltrix::rdm::pid::metadata::detail
