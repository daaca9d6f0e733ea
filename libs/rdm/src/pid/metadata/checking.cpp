// Checking a description against the rules of E1.37-5, and for data that
// could not be decoded unambiguously. Reports; never refuses.

#include <unordered_map>

#include "veltrix/rdm/pid/metadata/description.hpp"

namespace veltrix::rdm::pid::metadata {

namespace {

std::string num(std::uint64_t v) {
  return std::to_string(v);
}

// Prefers the name meant for display and falls back to "?" so that a message can be built for an
// unnamed bit too.
std::string bit_label(const Bit& b) {
  if (b.display_name) return *b.display_name;
  if (b.name) return *b.name;
  return "?";
}

// Mixes both 64-bit halves into one hash. The shift keeps equal halves from cancelling out:
// without it, -1 would hash to 0 just as 0 would if its halves did.
struct Int128Hash {
  std::size_t operator()(Int128 v) const {
    return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(v)) ^
           (std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(v >> 64)) << 1);
  }
};

// The findings about one field that need nothing but the field itself, in
// order, each without its place.
std::vector<std::string> own_findings(const Field& field) {
  std::vector<std::string> found;
  if (const auto* t = std::get_if<IntegerType>(&field.type)) {
    // An absent restrictToLabeled counts as false.
    const bool restricted = t->restrict_to_labeled.value_or(false);
    if (restricted && !t->ranges.empty())
      found.push_back("has ranges as well as restrictToLabeled");
    if (restricted && t->labels.empty()) {
      found.push_back("restrictToLabeled with no labels allows nothing");
    }
    for (const auto& l : t->labels) {
      if (l.value < min_value(t->kind) || l.value > max_value(t->kind)) {
        found.push_back("label \"" + l.name + "\" = " + to_decimal(l.value) + " does not fit a " +
                        std::string(word(t->kind)));
      }
    }
    // Maps each value to the name of the label that last used it. The pointers refer into
    // t->labels, which does not change here.
    std::unordered_map<Int128, const std::string*, Int128Hash> latest;
    for (const auto& l : t->labels) {
      auto [it, fresh] = latest.try_emplace(l.value, &l.name);
      if (!fresh) {
        found.push_back("value " + to_decimal(l.value) + " is labeled twice (\"" + *it->second +
                        "\" and \"" + l.name + "\")");
        // Moving on to the newer name makes a third use pair with the second: labels a, b and c
        // for one value give "a and b", then "b and c".
        it->second = &l.name;
      }
    }
    for (const auto& r : t->ranges) {
      // An open end cannot contradict the other, so both must be given. The length and item checks
      // below follow the same rule.
      if (r.minimum && r.maximum && *r.minimum > *r.maximum) {
        found.push_back("range minimum " + to_decimal(*r.minimum) + " is above maximum " +
                        to_decimal(*r.maximum));
      }
    }
  } else if (const auto* t = std::get_if<BooleanType>(&field.type)) {
    if (t->labels.size() >= 3) found.push_back(num(t->labels.size()) + " labels for a boolean");
  } else if (const auto* t = std::get_if<BytesType>(&field.type)) {
    if (t->min_length && t->max_length && *t->min_length > *t->max_length) {
      found.push_back("minLength " + num(*t->min_length) + " is above maxLength " +
                      num(*t->max_length));
    }
  } else if (const auto* t = std::get_if<StringType>(&field.type)) {
    if (t->min_length && t->max_length && *t->min_length > *t->max_length) {
      found.push_back("minLength " + num(*t->min_length) + " is above maxLength " +
                      num(*t->max_length));
    }
    if (t->min_bytes && t->max_bytes && *t->min_bytes > *t->max_bytes) {
      found.push_back("minBytes " + num(*t->min_bytes) + " is above maxBytes " +
                      num(*t->max_bytes));
    }
  } else if (const auto* t = std::get_if<BitFieldType>(&field.type)) {
    if (t->size % 8 != 0) found.push_back("size " + num(t->size) + " is not a multiple of 8");
    std::unordered_map<std::uint32_t, std::string> latest;
    for (const auto& b : t->bits) {
      // Indexes start at 0, so in a 16-bit field 15 is the last one that fits.
      if (b.index >= t->size) {
        found.push_back("bit " + num(b.index) + " is outside the " + num(t->size) + "-bit field");
      }
      auto [it, fresh] = latest.try_emplace(b.index, bit_label(b));
      if (!fresh) {
        found.push_back("bit " + num(b.index) + " is defined twice (\"" + it->second + "\" and \"" +
                        bit_label(b) + "\")");
        it->second = bit_label(b);
      }
    }
  } else if (const auto* t = std::get_if<ListType>(&field.type)) {
    if (t->min_items && t->max_items && *t->min_items > *t->max_items) {
      found.push_back("minItems " + num(*t->min_items) + " is above maxItems " +
                      num(*t->max_items));
    }
  }
  return found;
}

}  // namespace

// Checks one resolved field and everything nested in it, adding findings to `problems` under a
// path such as "a.b[]". A finding is not an error: an error return means the walk itself must
// stop, and each caller passes it straight up.
Status<MetadataError> Description::check_field(const std::string& place, const Field& field,
                                               std::uint32_t depth, Walk& walk,
                                               std::vector<std::string>& problems) const {
  // Tested before anything is examined, so a deeply nested description ends the recursion with an
  // error.
  if (depth > MAX_NESTING) return MetadataError::too_deep();
  if (auto r = walk.enter_field(); !r) return r;
  // Adds the field's place, which own_findings leaves out. Noting can itself fail, so each result
  // is checked.
  auto note = [&](const std::string& sentence) {
    return walk.note(problems, place + ": " + sentence);
  };
  for (const auto& sentence : own_findings(field)) {
    if (auto r = note(sentence); !r) return r;
  }

  if (const auto* t = std::get_if<CompoundType>(&field.type)) {
    for (std::size_t j = 0; j < t->subtypes.size(); ++j) {
      auto member = resolve(t->subtypes[j]);
      if (!member) {
        auto r = walk.note(problems, place + "." + field_name(t->subtypes[j], j) + ": " +
                                         member.error().message());
        if (!r) return r;
        // One member that cannot be resolved does not keep its siblings from being checked.
        continue;
      }
      auto r =
          check_field(place + "." + field_name(*member, j), *member, depth + 1, walk, problems);
      if (!r) return r;
    }
    // Leaves out the last part, which may be unbounded. Writing the test as j + 1 keeps an empty
    // list from wrapping below zero.
    for (std::size_t j = 0; j + 1 < t->subtypes.size(); ++j) {
      auto member = resolve(t->subtypes[j]);
      // Already reported by the loop above, so it is passed over in silence.
      if (!member) continue;
      auto bounded = bounded_in(*member, depth + 1, walk.fields);
      if (!bounded) return bounded.error();
      if (*bounded) continue;
      if (auto r = note("part " + field_name(*member, j) + " is of unbounded size but is not last");
          !r) {
        return r;
      }
    }
  } else if (const auto* t = std::get_if<ListType>(&field.type)) {
    auto item = resolve(*t->item_type);
    // Without the item type nothing more can be said about the list, so the result of the note
    // ends this field.
    if (!item) return walk.note(problems, place + "[]: " + item.error().message());
    if (auto r = check_field(place + "[]", *item, depth + 1, walk, problems); !r) return r;
    auto size = fixed_size_in(*item, depth + 1, walk.fields);
    if (!size) return size.error();
    // An empty size means the item has no fixed size, which is fine here; a known size of 0 is the
    // problem, since reading items would use up no data.
    if (*size && **size == 0) return note("items take no bytes, so a list of them never ends");
    auto bounded = bounded_in(*item, depth + 1, walk.fields);
    if (!bounded) return bounded.error();
    if (!*bounded) return note("items are of unbounded size, so they cannot be told apart");
  }
  return Unit{};
}

// Gathers findings on the whole description in a fixed order: unpaired commands, sub-device
// ranges, then the fields of each command. An empty result means nothing was found.
std::vector<std::string> Description::check() const {
  std::vector<std::string> problems;
  const std::pair<CommandKey, CommandKey> pairs[] = {
      {CommandKey::GetRequest, CommandKey::GetResponse},
      {CommandKey::SetRequest, CommandKey::SetResponse}};
  for (const auto& [request, response] : pairs) {
    const bool has_request = command_at(request).has_value();
    const bool has_response = command_at(response).has_value();
    // Having neither half of a pair is fine; having just one is reported.
    if (has_request != has_response) {
      const CommandKey present = has_request ? request : response;
      const CommandKey missing = has_request ? response : request;
      problems.push_back(std::string(metadata::name(present)) + " is given without " +
                         std::string(metadata::name(missing)));
    }
  }
  for (CommandKey key : {CommandKey::GetRequest, CommandKey::SetRequest}) {
    const auto& list = subdevice_range(key);
    if (!list) continue;
    for (const auto& sel : *list) {
      const auto* w = std::get_if<SubDeviceWord>(&sel);
      if (w && *w == SubDeviceWord::Match) {
        problems.push_back(std::string(metadata::name(key)) +
                           "_subdevice_range uses \"match\", which only a response range may");
        // One finding per list is enough, however often the word appears.
        break;
      }
    }
  }
  for (CommandKey key : kCommandKeys) {
    const auto& list = subdevice_range(key);
    if (!list) continue;
    for (const auto& sel : *list) {
      if (const auto* n = std::get_if<std::uint16_t>(&sel)) {
        if (*n < 1 || *n > 512) problems.push_back("sub-device " + num(*n) + " is outside 1–512");
      } else if (const auto* r = std::get_if<SubDeviceRange>(&sel)) {
        // Negating the whole chain catches a reversed range such as 5–3 as well as ends outside
        // the limits.
        if (!(1 <= r->minimum && r->minimum <= r->maximum && r->maximum <= 512)) {
          problems.push_back("sub-device range " + num(r->minimum) + "–" + num(r->maximum) +
                             " is not within 1–512");
        }
      }
    }
  }
  for (CommandKey key : kCommandKeys) {
    const auto& held = command_at(key);
    if (!held) continue;
    const std::string k(metadata::name(key));
    // Tested before command(key) is called, so the reader gets this plain message.
    if (held->kind == Command::Kind::Duplicate && held->duplicate_of == key) {
      problems.push_back(k + " duplicates itself");
      continue;
    }
    auto fields = command(key);
    if (!fields) {
      problems.push_back(k + ": " + fields.error().message());
      continue;
    }
    // A fresh walk for each command, so what one has used up does not count against the next.
    Walk walk;
    std::optional<std::string> last_unbounded;
    // Wrapped in a lambda so that a failure at any depth leaves the loop by a plain return and is
    // handled once, below.
    auto walk_fields = [&]() -> Status<MetadataError> {
      for (std::size_t i = 0; i < fields->size(); ++i) {
        const Field& written = (*fields)[i];
        auto resolved = resolve(written);
        if (!resolved) {
          auto r = walk.note(
              problems, k + " field " + field_name(written, i) + ": " + resolved.error().message());
          if (!r) return r;
          continue;
        }
        const std::string name = field_name(*resolved, i);
        if (auto r = check_field(k + " field " + name, *resolved, 0, walk, problems); !r) return r;
        auto bounded = bounded_in(*resolved, 0, walk.fields);
        if (!bounded) return bounded.error();
        if (*bounded) continue;
        // The first unbounded field is reported if it is not last; each further one is reported
        // together with the one before it. With a and b unbounded out of a, b, c, the findings are
        // "a is not last" and then "a and b are both".
        if (last_unbounded) {
          auto r = walk.note(problems, k + ": fields " + *last_unbounded + " and " + name +
                                           " are both of unbounded size (§5.1.5.1 allows one)");
          if (!r) return r;
        } else if (i + 1 < fields->size()) {
          auto r = walk.note(
              problems, k + ": field " + name + " is of unbounded size but is not last (§5.1.5.1)");
          if (!r) return r;
        }
        last_unbounded = field_name(written, i);
      }
      return Unit{};
    };
    // A walk that stopped early becomes a finding itself. What it had already noted is kept, and
    // the next command is still checked.
    if (auto r = walk_fields(); !r) problems.push_back(k + ": " + r.error().message());
  }
  return problems;
}

}  // namespace veltrix::rdm::pid::metadata
