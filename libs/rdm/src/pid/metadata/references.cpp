// Following duplicated commands and resolving "$ref" fields.

#include <algorithm>

#include "veltrix/core/utf8.hpp"
#include "readers.hpp"
#include "veltrix/rdm/pid/metadata/description.hpp"
#include "veltrix/rdm/pid/metadata/walk.hpp"

namespace veltrix::rdm::pid::metadata {

namespace {

using detail::Json;

// Returns 0 to 15, or -1 for a character that is not a hex digit, so callers must test the sign
// before combining digits.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns each "%XX" into one byte: "%41" gives 4 * 16 + 1 = 65, 'A'. A percent sign without two hex
// digits after it is copied as it stands, so "100%" and "%zz" come back unchanged and decoding
// can't fail.
std::string percent_decoded(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      const int h = hex_digit(s[i + 1]);
      const int l = hex_digit(s[i + 2]);
      if (h >= 0 && l >= 0) {
        out += static_cast<char>(h * 16 + l);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// A decimal array index: no sign, no leading zero (but "0"), within size_t.
std::optional<std::size_t> array_index(std::string_view token) {
  // The lone "0" passes, while "01" and the empty token do not; an array has no element under
  // those spellings.
  if (token.empty() || (token[0] == '0' && token.size() > 1)) return std::nullopt;
  std::size_t value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::size_t d = static_cast<std::size_t>(c - '0');
    // Tests before multiplying, because size_t wraps silently: value * 10 + d fits exactly when
    // value <= (SIZE_MAX - d) / 10.
    if (value > (SIZE_MAX - d) / 10) return std::nullopt;
    value = value * 10 + d;
  }
  return value;
}

// Two passes keep an escaped tilde from forming a new escape: "~01" has no "~1" in it, so the
// first pass leaves it alone and the second makes it "~1", not "/".
std::string unescape_token(std::string_view token) {
  std::string out;
  out.reserve(token.size());
  // "~1" first, then "~0", as in the order of the two replacements.
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] == '~' && i + 1 < token.size() && token[i + 1] == '1') {
      out += '/';
      ++i;
    } else {
      out += token[i];
    }
  }
  std::string result;
  result.reserve(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '~' && i + 1 < out.size() && out[i + 1] == '0') {
      result += '~';
      ++i;
    } else {
      result += out[i];
    }
  }
  return result;
}

// RFC 6901 evaluation against `document`; nullptr when the pointer finds nothing.
const Json* evaluate(const Json& document, std::string_view pointer) {
  // The empty pointer names the whole document; any other pointer has to start with a slash.
  if (pointer.empty()) return &document;
  if (pointer.front() != '/') return nullptr;
  const Json* at = &document;
  std::size_t pos = 1;
  while (true) {
    const std::size_t slash = pointer.find('/', pos);
    // A trailing slash yields an empty last token, which looks up the key "" in an object and
    // finds nothing in an array.
    const std::string token = unescape_token(pointer.substr(
        pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos));
    if (at->is_object()) {
      auto it = at->find(token);
      if (it == at->end()) return nullptr;
      // Points into `document` and copies nothing, so the result lasts only as long as the
      // document is kept unchanged.
      at = &*it;
    } else if (at->is_array()) {
      auto index = array_index(token);
      if (!index || *index >= at->size()) return nullptr;
      at = &(*at)[*index];
    } else {
      return nullptr;
    }
    if (slash == std::string_view::npos) return at;
    pos = slash + 1;
  }
}

}  // namespace

// Follows duplicates until a command with fields of its own turns up and returns a copy of those
// fields. If the chain ends at an absent command, the error names that one, not the `key` asked
// for.
Result<std::vector<Field>, MetadataError> Description::command(CommandKey key) const {
  std::vector<CommandKey> visited{key};
  CommandKey current = key;
  while (true) {
    const auto& c = command_at(current);
    if (!c) return MetadataError::missing_command(current);
    if (c->kind != Command::Kind::Duplicate) return c->fields;
    // Without this check a loop would never end. If A duplicates B and B duplicates A, the walk
    // stops at B, and the error carries B's name.
    if (std::find(visited.begin(), visited.end(), c->duplicate_of) != visited.end()) {
      return MetadataError::circular_ref(std::string(metadata::name(current)));
    }
    visited.push_back(c->duplicate_of);
    current = c->duplicate_of;
  }
}

// Replaces a reference by the field it leads to, over several hops if needed. Only the field
// itself is resolved: references among a compound's members or in a list's item type stay, and
// callers resolve those one by one.
Result<Field, MetadataError> Description::resolve(const Field& field) const {
  Field current = field;
  std::vector<Field> chain;
  while (current.is_ref()) {
    const std::string ref = std::get<RefType>(current.type).ref;
    // Only references into this same document are followed; "#" alone leaves an empty pointer and
    // so selects the document's root.
    if (ref.empty() || ref.front() != '#') return MetadataError::bad_ref(ref);
    // Percent decoding comes before the pointer is split, so "%2F" acts as a separator, whereas
    // "~1" stays part of a token.
    const std::string escaped = percent_decoded(std::string_view(ref).substr(1));
    const std::string pointer =
        core::utf8::to_valid(escaped);
    const Json* target = evaluate(*document_, pointer);
    if (!target) return MetadataError::bad_ref(ref);
    auto read = detail::read_field(*target);
    if (!read) return MetadataError::bad_ref(ref);
    chain.push_back(std::move(current));
    current = std::move(*read);
    // Also ends cycles, since a loop of references keeps growing `chain`. The error quotes the
    // reference the caller started with, not the one reached last.
    if (chain.size() >= MAX_REF_HOPS) {
      return MetadataError::circular_ref(std::get<RefType>(field.type).ref);
    }
  }
  // Goes from the reference nearest the target back to the first, so the outermost value wins. If
  // the first has name "x", the second name "y" and notes "n", and the target name "z", the result
  // has name "x", notes "n" and the target's type.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it->name) current.name = it->name;
    if (it->display_name) current.display_name = it->display_name;
    if (it->notes) current.notes = it->notes;
    if (!it->resources.empty()) current.resources = it->resources;
  }
  return current;
}

}  // namespace veltrix::rdm::pid::metadata
