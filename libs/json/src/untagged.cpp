/*
 * Reads and writes a variant as the bare content of the alternative it holds, with no tag in the
 * JSON to say which one that is. The constructor used fixes how reading picks an alternative: by
 * the presence of a telling key, with one keyless fallback, or by trying the alternatives in order
 * until one accepts the object. Text input is first taken whole and then put through the same
 * choice as input that is already parsed. Writing needs only the index that the variant reports.
 */
#include "veltrix/json/untagged.hpp"

#include <cassert>
#include <nlohmann/json.hpp>

#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/json/sink.hpp"
#include "veltrix/json/text_reader.hpp"
#include "veltrix/json/value_reader.hpp"

namespace veltrix::json {

// Entry i of keys belongs to alternative i, and exactly one entry must be empty. With {"a",
// nullopt, "b"} the loop sets fallback_ to 1 and counts one keyless kind.
UntaggedCodec::UntaggedCodec(std::string name, std::string description,
                             VariantAlternatives alternatives,
                             std::vector<std::optional<std::string>> keys)
    : name_(std::move(name)),
      description_(std::move(description)),
      alternatives_(std::move(alternatives)),
      keys_(std::move(keys)) {
  std::size_t without_key = 0;
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i]) continue;
    fallback_ = i;
    ++without_key;
  }
  assert(without_key == 1 && "exactly one kind reads the values without a key");
  (void)without_key;
}

UntaggedCodec::UntaggedCodec(std::string name, std::string description,
                             VariantAlternatives alternatives)
    : name_(std::move(name)),
      description_(std::move(description)),
      alternatives_(std::move(alternatives)),
      in_order_(true) {}

std::string UntaggedCodec::no_match() const {
  return "data did not match any variant of untagged enum " + name_;
}

// The in-order form has no fallback whose expectation could speak for the whole, so it names the
// enum instead.
std::string UntaggedCodec::expected() const {
  if (in_order_) return "untagged enum " + name_;
  return alternatives_.alternatives()[fallback_].record().expected();
}

void UntaggedCodec::write(Sink& out, const void* value) const {
  const std::size_t index = alternatives_.ops().index(value);
  if (index >= alternatives_.alternatives().size()) {  // a variant left valueless by an exception
    out.null();
    return;
  }
  alternatives_.alternatives()[index].record().write(out, alternatives_.ops().get(value));
}

// The order of keys_ decides, not the order of members in the object: with keys {"a", "b",
// nullopt}, {"b":1,"a":2} gives 0. A non-object, or an object with none of the keys, gives the
// fallback.
std::size_t UntaggedCodec::choose(const nlohmann::json& j) const {
  if (j.is_object()) {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (keys_[i] && j.contains(*keys_[i])) return i;
    }
  }
  return fallback_;
}

bool UntaggedCodec::read_text(TextReader& in, void* value) const {
  if (in.peek() < 0) return in.syntax_peek("EOF while parsing a value");
  // The value is taken whole first (its syntax errors placed where they
  // are), then parsed and read from its parsed form, a refusal placed at
  // its end.
  const std::size_t start = in.offset();
  if (!in.skip_value()) return false;
  if (in_order_) {
    const std::string_view whole = in.text().substr(start, in.offset() - start);
    if (whole.front() == '{') {
      for (std::size_t i = 0; i < alternatives_.alternatives().size(); ++i) {
        // Each try emplaces its alternative before reading into it, so value is changed even when
        // every try is refused.
        if (read_with(alternatives_.alternatives()[i].record(), whole,
                      alternatives_.ops().emplace(value, i)))
          return true;
      }
    }
    return in.fail_unplaced(Error::Kind::Custom, no_match());
  }
  auto parsed = parse(in.text().substr(start, in.offset() - start));
  if (!parsed) return in.fail(parsed.error().kind(), parsed.error().sentence());
  ValueReader reader;
  if (read_value(reader, *parsed, value)) return true;
  const Error e = reader.take_error();
  return in.fail(e.kind(), e.sentence());
}

bool UntaggedCodec::read_value(ValueReader& in, const nlohmann::json& j, void* value) const {
  if (in_order_) {
    if (j.is_object()) {
      for (std::size_t i = 0; i < alternatives_.alternatives().size(); ++i) {
        // Each try gets its own reader, so the refusal of a failed alternative stays out of in and
        // the caller sees only the no_match sentence.
        ValueReader kind(in.mode());
        if (alternatives_.alternatives()[i].record().read_value(
                kind, j, alternatives_.ops().emplace(value, i)))
          return true;
      }
    }
    return in.fail(Error::Kind::Custom, no_match());
  }
  const std::size_t index = choose(j);
  return alternatives_.alternatives()[index].record().read_value(
      in, j, alternatives_.ops().emplace(value, index));
}

nlohmann::json UntaggedCodec::schema(SchemaBuilder& builder) const {
  return builder.reference(*this);
}

// The bodies of the alternatives are placed directly inside anyOf, while schema() hands out a
// reference to this codec.
nlohmann::json UntaggedCodec::definition_body(SchemaBuilder& builder) const {
  nlohmann::json kinds = nlohmann::json::array();
  for (const auto& a : alternatives_.alternatives()) {
    kinds.push_back(a.record().definition_body(builder));
  }
  nlohmann::json body = {{"anyOf", std::move(kinds)}};
  if (!description_.empty()) body["description"] = description_;
  return body;
}

}  // namespace veltrix::json
