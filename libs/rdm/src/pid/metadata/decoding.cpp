// Laying out and decoding a command's parameter data with its description.

#include <cmath>
#include <unordered_set>

#include "veltrix/core/utf8.hpp"
#include "veltrix/rdm/pid/metadata/description.hpp"
#include "veltrix/rdm/pid/metadata/format.hpp"
#include "veltrix/rdm/pid/text/layout_controls.hpp"

namespace veltrix::rdm::pid::metadata {

namespace {

using Bytes = std::span<const std::uint8_t>;

template <class T>
const std::string& shown(const T& entry) {
  return entry.display_name ? *entry.display_name : entry.name;
}

// Raises the base by repeated squaring, so even a huge power takes at most 32 rounds. Power -2
// with no base: e is 2, the first round squares 10 to 100, the second makes result 100, and 1/100
// is returned. p is 64 bits wide so that negating the lowest 32-bit power can't overflow.
double multiplier(std::optional<std::int64_t> base, std::optional<std::int32_t> power) {
  const double b = static_cast<double>(base.value_or(10));
  const std::int64_t p = power.value_or(0);
  std::uint64_t e = static_cast<std::uint64_t>(p < 0 ? -p : p);
  double result = 1.0, square = b;
  while (e != 0) {
    if (e & 1) result *= square;
    square *= square;
    e >>= 1;
  }
  return p < 0 ? 1.0 / result : result;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

// Callers must have found remaining < needed, as the difference is unsigned: 4 bytes needed with 1
// there reports 3 missing.
MetadataError short_of(const Field& field, std::uint64_t needed, std::uint64_t remaining) {
  return MetadataError::short_data(field_name(field, 0), needed - remaining, remaining);
}

// Sets every part that applies, but the text shows only the first of: label with number, scaled
// figure with unit, scaled figure, number with unit, number. Raw 3 labelled On gives "On (3)" even
// when a scale and a unit are set too.
IntegerValue integer_value(const IntegerType& t, Int128 raw, std::string& text) {
  IntegerValue v;
  v.raw = raw;
  // A "uint128" beyond the signed range is shown as the unsigned number it is.
  const bool wide = t.kind == IntKind::U128 && raw < 0;
  const std::string decimal = wide ? to_decimal(static_cast<UInt128>(raw)) : to_decimal(raw);
  for (const auto& l : t.labels) {
    // The first matching label wins. A wide value is kept out because its signed form is negative:
    // 2^128 - 1 reads as -1 here and would take the label of -1.
    if (l.value == raw && !wide) {
      v.label = shown(l);
      break;
    }
  }
  if (t.units) v.unit = std::string(unit_symbol(*t.units));
  if (t.prefix_base || t.prefix_power) {
    const double r =
        wide ? static_cast<double>(static_cast<UInt128>(raw)) : static_cast<double>(raw);
    v.scaled = r * multiplier(t.prefix_base, t.prefix_power);
  }
  const bool has_unit = v.unit && !v.unit->empty();
  if (v.label) {
    text = *v.label + " (" + decimal + ")";
  } else if (v.scaled && has_unit) {
    text = trim_float(*v.scaled) + " " + *v.unit;
  } else if (v.scaled) {
    text = trim_float(*v.scaled);
  } else if (has_unit) {
    text = decimal + " " + *v.unit;
  } else {
    text = decimal;
  }
  return v;
}

}  // namespace

// Builds the part of a field that needs no data. The walk is charged before names and labels are
// copied, a flat 32 for the field and for each kept label plus the text sizes, so an oversized
// description is refused before it grows the result.
Result<DecodedField, MetadataError> Description::blank(const Field& field, bool with_labels,
                                                       Walk& walk) const {
  if (auto r = walk.add_text(32); !r) return r.error();
  std::uint64_t names = 0;
  for (const auto* s : {&field.name, &field.display_name, &field.notes}) {
    if (*s) names += (*s)->size();
  }
  if (auto r = walk.add_text(names); !r) return r.error();

  DecodedField d;
  auto take_label = [&](Int128 value, const std::string& label,
                        std::unordered_set<std::uint64_t>& seen_small,
                        std::vector<Int128>& seen_wide) -> Status<MetadataError> {
    // Label values reach from -2^63 to 2^64-1: a hash of the low 64 bits,
    // with the few that collide compared in full.
    const auto low = static_cast<std::uint64_t>(value);
    // Of equal values the first label is kept. -1 and 2^64 - 1 share their low 64 bits, so the set
    // alone would take the second for a duplicate; the full comparison keeps both.
    if (!seen_small.insert(low).second) {
      for (auto w : seen_wide) {
        if (w == value) return Unit{};
      }
    }
    seen_wide.push_back(value);
    if (auto r = walk.add_text(32); !r) return r;
    if (auto r = walk.add_text(label.size()); !r) return r;
    d.labels.push_back({value, label});
    return Unit{};
  };
  std::unordered_set<std::uint64_t> seen_small;
  std::vector<Int128> seen_wide;
  if (const auto* t = std::get_if<IntegerType>(&field.type)) {
    if (with_labels) {
      for (const auto& l : t->labels) {
        if (auto r = take_label(l.value, shown(l), seen_small, seen_wide); !r) return r.error();
      }
    }
    d.enumerated = t->restrict_to_labeled.value_or(false);
  } else if (const auto* t = std::get_if<BooleanType>(&field.type)) {
    if (with_labels) {
      for (const auto& l : t->labels) {
        if (auto r = take_label(l.value ? 1 : 0, shown(l), seen_small, seen_wide); !r)
          return r.error();
      }
    }
    // Worked out from the type's labels, not from d.labels, which stays empty without with_labels.
    bool has_true = false, has_false = false;
    for (const auto& l : t->labels) (l.value ? has_true : has_false) = true;
    d.enumerated = has_true && has_false;
  }
  d.kind = std::string(kind_name(field));
  d.name = field.name;
  d.display_name = field.display_name;
  d.notes = field.notes;
  return d;
}

// Only the top-level fields are laid out, each resolved first; members of a compound or list don't
// appear. One walk spans them all, so its limits hold for the layout as a whole.
Result<std::vector<DecodedField>, MetadataError> Description::layout(CommandKey key) const {
  auto fields = command(key);
  if (!fields) return fields.error();
  Walk walk;
  std::vector<DecodedField> out;
  out.reserve(fields->size());
  for (const auto& f : *fields) {
    auto resolved = resolve(f);
    if (!resolved) return resolved.error();
    if (auto r = walk.enter_field(); !r) return r.error();
    auto d = blank(*resolved, true, walk);
    if (!d) return d.error();
    out.push_back(std::move(*d));
  }
  return out;
}

// pos runs through the fields and the walk adds up their cost. Only the final field is told it is
// last, which lets it take all that remains; bytes that no field took are counted in left_over and
// are not an error.
Result<Decoded, MetadataError> Description::decode(CommandKey key, Bytes data) const {
  auto fields = command(key);
  if (!fields) return fields.error();
  Walk walk;
  std::size_t pos = 0;
  Decoded out;
  out.fields.reserve(fields->size());
  for (std::size_t i = 0; i < fields->size(); ++i) {
    auto resolved = resolve((*fields)[i]);
    if (!resolved) return resolved.error();
    auto d = decode_field(*resolved, data, pos, i + 1 == fields->size(), 0, walk);
    if (!d) return d.error();
    out.fields.push_back(std::move(*d));
  }
  out.left_over = data.size() - pos;
  return out;
}

// Decodes one field at pos and moves pos past it. No branch takes more than remaining, so pos
// stays within data. On an error pos may already be past some members, and decode drops the whole
// result.
Result<DecodedField, MetadataError> Description::decode_field(const Field& field, Bytes data,
                                                              std::size_t& pos, bool last,
                                                              std::uint32_t depth,
                                                              Walk& walk) const {
  if (depth > MAX_NESTING) return MetadataError::too_deep();
  if (auto r = walk.enter_field(); !r) return r.error();
  // Labels are listed at the top level only; a list would otherwise repeat its item's labels for
  // each item.
  auto made = blank(field, depth == 0, walk);
  if (!made) return made.error();
  DecodedField d = std::move(*made);

  const std::uint64_t remaining = data.size() - pos;
  std::uint64_t taken = 0;
  std::string text;
  Value value;
  std::uint64_t extra = 0;  // text carried by the value beside `text`

  if (const auto* t = std::get_if<IntegerType>(&field.type)) {
    const std::uint64_t w = width(t->kind);
    if (remaining < w) return short_of(field, w, remaining);
    auto v = integer_value(*t, read(t->kind, data.subspan(pos)), text);
    extra = (v.label ? v.label->size() : 0) + (v.unit ? v.unit->size() : 0);
    value = std::move(v);
    taken = w;
  } else if (const auto* t = std::get_if<BooleanType>(&field.type)) {
    if (remaining < 1) return short_of(field, 1, remaining);
    // Any byte but 0 is true, and the text shows 1 for it: an unlabelled 0xff gives "1".
    BooleanValue v{data[pos] != 0, std::nullopt};
    for (const auto& l : t->labels) {
      if (l.value == v.value) {
        v.label = shown(l);
        break;
      }
    }
    const char* digit = v.value ? "1" : "0";
    text = v.label ? *v.label + " (" + digit + ")" : std::string(digit);
    extra = v.label ? v.label->size() : 0;
    value = std::move(v);
    taken = 1;
  } else if (const auto* t = std::get_if<BytesType>(&field.type)) {
    // Equal bounds mean a fixed length. Otherwise the field takes what remains, cut to max_length
    // when other fields follow: with 10 bytes left and a maximum of 4 it takes 4, or all 10 if it
    // is last.
    if (t->min_length && t->max_length && *t->min_length == *t->max_length) {
      taken = *t->min_length;
      if (remaining < taken) return short_of(field, taken, remaining);
    } else if (!last && t->max_length && *t->max_length < remaining) {
      taken = *t->max_length;
    } else {
      taken = remaining;
    }
    // The hex text is twice as long as the bytes: refuse before building it.
    if (walk.text_bytes + 3 * taken > MAX_TEXT_BYTES) return MetadataError::too_much_text();
    BytesValue v{std::vector<std::uint8_t>(data.begin() + pos, data.begin() + pos + taken)};
    text = hex(v.bytes);
    extra = v.bytes.size();
    value = std::move(v);
  } else if (const auto* t = std::get_if<StringType>(&field.type)) {
    // A fixed-length string takes its full length, the last field takes the rest, and another one
    // runs up to and including its first zero byte, or to the end without one.
    if (t->min_bytes && t->max_bytes && *t->min_bytes == *t->max_bytes) {
      taken = *t->min_bytes;
      if (remaining < taken) return short_of(field, taken, remaining);
    } else if (last) {
      taken = remaining;
    } else {
      taken = remaining;
      for (std::uint64_t i = 0; i < remaining; ++i) {
        if (data[pos + i] == 0) {
          taken = i + 1;
          break;
        }
      }
    }
    Bytes raw = data.subspan(pos, taken);
    // The text stops at the first zero, though taken still counts the padding: "ab" and two zeros
    // in a 4-byte field give ab and move pos by 4.
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == 0) {
        raw = raw.first(i);
        break;
      }
    }
    const std::string lossy = core::utf8::to_valid(raw);
    std::string chars = text::without_layout_controls(lossy).into_string();
    text = "\"" + chars + "\"";
    extra = chars.size();
    value = TextValue{std::move(chars)};
  } else if (const auto* t = std::get_if<BitFieldType>(&field.type)) {
    const std::uint64_t n = t->size / 8;
    if (remaining < n) return short_of(field, n, remaining);
    const Bytes bytes = data.subspan(pos, n);
    BitsValue v;
    std::vector<std::string> names;
    std::unordered_set<std::uint32_t> seen;
    for (const auto& b : t->bits) {
      // Bits beyond the field's size and repeats of an index are left out; the first entry for an
      // index counts.
      if (b.index >= t->size || !seen.insert(b.index).second) continue;
      // Bit k is bit k mod 8 of the k/8-th byte from the end, whatever the width.
      const std::uint64_t byte = b.index / 8;
      // In a 16-bit field bit 9 is bit 1 of bytes[0]. The test byte < n keeps the index from
      // wrapping when size is no multiple of 8: size 12 gives n = 1, and bit 9 then reads as
      // unset.
      const bool set = byte < n && ((bytes[n - 1 - byte] >> (b.index % 8)) & 1);
      std::optional<std::string> name = b.display_name ? b.display_name : b.name;
      if (auto r = walk.add_text(32); !r) return r.error();
      if (auto r = walk.add_text(name ? name->size() : 0); !r) return r.error();
      if (set) names.push_back(name ? *name : "?");
      v.bits.push_back({b.index, std::move(name), set});
    }
    if (names.empty()) {
      if (walk.text_bytes + 2 * n > MAX_TEXT_BYTES) return MetadataError::too_much_text();
      text = hex(bytes);
    } else {
      text = join(names, ", ");
    }
    value = std::move(v);
    taken = n;
  } else if (const auto* t = std::get_if<CompoundType>(&field.type)) {
    CompoundValue v;
    std::vector<std::string> parts;
    const std::size_t count = t->subtypes.size();
    for (std::size_t j = 0; j < count; ++j) {
      auto member = resolve(t->subtypes[j]);
      if (!member) return member.error();
      // Members move pos themselves, so taken stays 0 here. last is passed on just to the final
      // member, the only one with nothing after it.
      auto m = decode_field(*member, data, pos, last && j + 1 == count, depth + 1, walk);
      if (!m) return m.error();
      const std::string& mtext = m->text ? *m->text : std::string();
      const auto& label = m->display_name ? m->display_name : m->name;
      parts.push_back(label ? *label + ": " + mtext : mtext);
      v.fields.push_back(std::move(*m));
    }
    text = join(parts, ", ");
    value = std::move(v);
  } else if (const auto* t = std::get_if<ListType>(&field.type)) {
    auto item = resolve(*t->item_type);
    if (!item) return item.error();
    // Without a maximum the count is capped by the bytes left, which is enough since each item
    // must take at least one.
    std::uint64_t limit = remaining;
    if (t->max_items && *t->max_items < limit) limit = *t->max_items;
    ListValue v;
    std::vector<std::string> parts;
    while (pos < data.size() && v.items.size() < limit) {
      const std::size_t before = pos;
      auto i = decode_field(*item, data, pos, false, depth + 1, walk);
      if (!i) return i.error();
      // An item that took no bytes, such as an empty compound, would take none the next time
      // either and only fill the list.
      if (pos == before) return MetadataError::endless_list(field_name(field, 0));
      parts.push_back(i->text ? *i->text : std::string());
      v.items.push_back(std::move(*i));
    }
    text = "[" + join(parts, "; ") + "]";
    value = std::move(v);
  } else if (std::holds_alternative<PdEnvelopeType>(field.type)) {
    // The first byte gives the length of what follows: 03 aa bb cc yields three bytes and moves
    // pos by 4. A length of 0 gives an empty value.
    if (remaining < 1) return short_of(field, 1, remaining);
    const std::uint64_t length = data[pos];
    if (remaining < length + 1) return short_of(field, length + 1, remaining);
    BytesValue v{
        std::vector<std::uint8_t>(data.begin() + pos + 1, data.begin() + pos + 1 + length)};
    text = hex(v.bytes);
    extra = v.bytes.size();
    value = std::move(v);
    taken = length + 1;
  } else {
    // The target decodes in this field's place and moves pos itself; d is dropped. The raised
    // depth ends a chain of references that loops.
    auto target = resolve(field);
    if (!target) return target.error();
    return decode_field(*target, data, pos, last, depth + 1, walk);
  }

  pos += taken;
  // A member's text is charged again in each compound or list around it, because the outer text
  // holds a copy.
  if (auto r = walk.add_text(text.size()); !r) return r.error();
  if (auto r = walk.add_text(extra); !r) return r.error();
  d.value = std::move(value);
  d.text = std::move(text);
  return d;
}

}  // namespace veltrix::rdm::pid::metadata
