// How many bytes a field takes, where the description fixes it, and whether
// its extent is known before the end of the data.

#include "veltrix/rdm/pid/metadata/description.hpp"
#include "veltrix/rdm/pid/metadata/walk.hpp"

namespace veltrix::rdm::pid::metadata {

using Size = std::optional<std::uint64_t>;

// Has three outcomes: an error when a nesting or field limit is hit, an empty Size when the length
// varies or can't be worked out, and otherwise the byte count. `fields` is one counter shared by
// the whole recursion, so callers must pass the same variable down.
Result<Size, MetadataError> Description::fixed_size_in(const Field& field, std::uint32_t depth,
                                                       std::uint64_t& fields) const {
  if (depth > MAX_NESTING) return MetadataError::too_deep();
  if (auto c = Walk::count_field(fields); !c) return c.error();

  if (const auto* t = std::get_if<IntegerType>(&field.type)) return Size{width(t->kind)};
  if (std::holds_alternative<BooleanType>(field.type)) return Size{1};
  if (const auto* t = std::get_if<BytesType>(&field.type)) {
    // Both limits must be present and equal; a lone maximum still leaves the length open.
    if (t->min_length && t->max_length && *t->min_length == *t->max_length)
      return Size{*t->min_length};
    return Size{};
  }
  if (const auto* t = std::get_if<StringType>(&field.type)) {
    if (t->min_bytes && t->max_bytes && *t->min_bytes == *t->max_bytes) return Size{*t->min_bytes};
    return Size{};
  }
  // The size is held in bits: 16 gives 2 bytes.
  if (const auto* t = std::get_if<BitFieldType>(&field.type)) return Size{t->size / 8};
  if (const auto* t = std::get_if<CompoundType>(&field.type)) {
    // One member of unknown size makes the whole compound unknown; a compound without members
    // takes 0 bytes.
    std::uint64_t sum = 0;
    for (const auto& member : t->subtypes) {
      auto resolved = resolve(member);
      // A broken reference counts as "size unknown" here and is not passed on as an error.
      if (!resolved) return Size{};
      auto size = fixed_size_in(*resolved, depth + 1, fields);
      if (!size) return size.error();
      if (!*size) return Size{};
      // A sum past 64 bits is reported as unknown, as it would otherwise wrap to a small, wrong
      // size.
      if (**size > UINT64_MAX - sum) return Size{};
      sum += **size;
    }
    return Size{sum};
  }
  if (const auto* t = std::get_if<ListType>(&field.type)) {
    if (!t->min_items || !t->max_items || *t->min_items != *t->max_items) return Size{};
    auto resolved = resolve(*t->item_type);
    if (!resolved) return Size{};
    auto size = fixed_size_in(*resolved, depth + 1, fields);
    if (!size) return size.error();
    if (!*size) return Size{};
    const std::uint64_t n = *t->min_items;
    const std::uint64_t item = **size;
    // The zero test guards the division. Three items of 4 bytes give 12; any number of empty items
    // gives 0.
    if (item != 0 && n > UINT64_MAX / item) return Size{};
    return Size{n * item};
  }
  if (const auto* t = std::get_if<PdEnvelopeType>(&field.type)) {
    // Widened to 64 bits before the addition, so a length of 10 gives 11 and the largest length
    // can't wrap.
    if (t->length) return Size{std::uint64_t{*t->length} + 1};
    return Size{};
  }
  // A reference: the answer for its target, one level deeper.
  auto resolved = resolve(field);
  if (!resolved) return Size{};
  return fixed_size_in(*resolved, depth + 1, fields);
}

// True for a field of fixed size and for an envelope even without a stated length; a reference is
// judged by its target, and one that can't be resolved is not bounded.
Result<bool, MetadataError> Description::bounded_in(const Field& field, std::uint32_t depth,
                                                    std::uint64_t& fields) const {
  auto size = fixed_size_in(field, depth, fields);
  if (!size) return size.error();
  // Tests whether a size is known, not its value, so a field of 0 bytes is bounded too.
  if (*size) return true;
  if (std::holds_alternative<PdEnvelopeType>(field.type)) return true;
  if (field.is_ref()) {
    auto resolved = resolve(field);
    if (!resolved) return false;
    return bounded_in(*resolved, depth + 1, fields);
  }
  return false;
}

}  // namespace veltrix::rdm::pid::metadata
