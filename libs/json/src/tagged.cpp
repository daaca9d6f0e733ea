/*
 * Reads, writes and describes a variant as JSON: an alternative without content is its bare name,
 * one with content an object whose single key is the name. Writing picks the alternative by the
 * variant's index; reading finds it by name, emplaces it and hands its storage to the content
 * codec. Text and tree input follow the same steps. The same unit test decides the form in
 * writing, reading and the schema, so the three agree.
 */
#include "veltrix/json/tagged.hpp"

#include <nlohmann/json.hpp>

#include "veltrix/json/schema.hpp"
#include "veltrix/json/sink.hpp"
#include "veltrix/json/text_reader.hpp"
#include "veltrix/json/value_reader.hpp"

namespace veltrix::json {
namespace {

// A variant carries a record declared for it, or any other value: a record of
// its own (read and written whole, its own name in refusals) or a plain value
// such as a string ({"error": "text"}).
const RecordCodec* record_of(const VariantAlternatives::Alternative& a) {
  // The pointer form of dynamic_cast gives null, not an exception, when the content is something
  // other than a record.
  return dynamic_cast<const RecordCodec*>(&a.content.get());
}

// A variant whose own record has no fields carries nothing: it is its name
// alone. (A record declared apart is always carried, even an empty one.)
bool is_unit(const VariantAlternatives::Alternative& a) {
  const RecordCodec* record = record_of(a);
  return record != nullptr && record->is_variant_content() && record->fields().empty();
}

}  // namespace

void TaggedCodec::write(Sink& out, const void* value) const {
  const std::size_t index = alternatives_.ops().index(value);
  // This also keeps the indexing below within bounds, as an index with no alternative ends here.
  if (index >= alternatives_.alternatives().size()) {  // a variant left valueless by an exception
    out.null();
    return;
  }
  const auto& a = alternatives_.alternatives()[index];
  if (is_unit(a)) {
    out.string(a.name);
    return;
  }
  // An alternative named "circle" comes out as {"circle": ...}, the inside written by its own
  // codec.
  out.begin_object();
  out.key(a.name);
  a.content->write(out, alternatives_.ops().get(value));
  out.end_object();
}

bool TaggedCodec::read_text(TextReader& in, void* value) const {
  const int c = in.peek();
  if (c < 0) return in.syntax_peek("EOF while parsing a value");
  std::string name;
  std::size_t index = 0;
  if (c == '"') {
    in.eat();
    if (!in.parse_string(name)) return false;
    // The look-up also sets index, which emplace then uses to choose the alternative.
    const auto* a = alternatives_.by_name(name, index);
    if (!a) return in.fail(Error::Kind::UnknownVariant, alternatives_.unknown(name));
    if (is_unit(*a)) {
      alternatives_.ops().emplace(value, index);
      return true;
    }
    // A name alone is a unit variant; this variant carries a record.
    return in.fail_unplaced(Error::Kind::InvalidType,
                            "invalid type: unit variant, expected struct variant");
  }
  if (c != '{') return in.syntax_peek("expected value");
  // Taken before the brace is eaten, so a refusal for depth is placed at the brace itself.
  if (!in.enter()) return false;
  in.eat();
  const int k = in.peek();
  if (k < 0) return in.syntax_peek("EOF while parsing a value");
  if (k == '}') return in.syntax_peek("expected value");
  if (k != '"') return in.syntax_peek("key must be a string");
  in.eat();
  if (!in.parse_string(name)) return false;
  const auto* a = alternatives_.by_name(name, index);
  if (!a) return in.fail(Error::Kind::UnknownVariant, alternatives_.unknown(name));
  // Refused at the name, before the colon or the value is looked at.
  if (is_unit(*a))
    return in.fail(Error::Kind::InvalidType, "invalid type: map, expected unit variant");
  if (!in.object_colon()) return false;
  // The alternative is emplaced first and read in place, so after a failed read the variant
  // already holds the new alternative, perhaps partly filled.
  if (!a->content->read_text(in, alternatives_.ops().emplace(value, index))) return false;
  in.leave();
  // One key only: a comma here, as in {"a": 1, "b": 2}, is refused like any other character that
  // is not the closing brace.
  const int close = in.peek();
  if (close == '}') {
    in.eat();
    return true;
  }
  if (close < 0) return in.syntax("EOF while parsing an object");
  return in.syntax("expected value");
}

bool TaggedCodec::read_value(ValueReader& in, const nlohmann::json& j, void* value) const {
  std::size_t index = 0;
  if (j.is_string()) {
    const auto* a = alternatives_.by_name(j.get_ref<const std::string&>(), index);
    if (!a)
      return in.fail(Error::Kind::UnknownVariant,
                     alternatives_.unknown(j.get_ref<const std::string&>()));
    if (is_unit(*a)) {
      alternatives_.ops().emplace(value, index);
      return true;
    }
    return in.fail(Error::Kind::InvalidType, "invalid type: unit variant, expected struct variant");
  }
  if (!j.is_object()) return in.invalid_type(j, "string or map");
  // Checked before begin() is dereferenced. No keys and several keys are refused with the same
  // sentence.
  if (j.size() != 1)
    return in.fail(Error::Kind::InvalidValue, "invalid value: map, expected map with a single key");
  const auto it = j.begin();
  const auto* a = alternatives_.by_name(it.key(), index);
  if (!a) return in.fail(Error::Kind::UnknownVariant, alternatives_.unknown(it.key()));
  if (is_unit(*a))
    return in.fail(Error::Kind::InvalidType, "invalid type: map, expected unit variant");
  // A tree counts against a nesting budget too, and leave gives the level back once the content is
  // read.
  if (!in.enter()) return false;
  if (!a->content->read_value(in, it.value(), alternatives_.ops().emplace(value, index)))
    return false;
  in.leave();
  return true;
}

// Only a reference is returned here; the schema itself comes from definition_body.
nlohmann::json TaggedCodec::schema(SchemaBuilder& builder) const {
  return builder.reference(*this);
}

nlohmann::json TaggedCodec::definition_body(SchemaBuilder& builder) const {
  nlohmann::json alternatives = nlohmann::json::array();
  for (const auto& a : alternatives_.alternatives()) {
    if (is_unit(a)) {
      // A unit alternative is one fixed string, which is exactly what write emits for it.
      alternatives.push_back({{"type", "string"}, {"const", a.name}});
      continue;
    }
    const RecordCodec* record = record_of(a);
    // A record declared as this variant's own content is spelled out in place, while other content
    // supplies whatever its schema method returns.
    const bool inline_record = record != nullptr && record->is_variant_content();
    // One property, required and with no others allowed, describes the single-key object that the
    // readers insist on.
    alternatives.push_back({{"type", "object"},
                            {"properties", {{a.name, inline_record ? record->definition_body(builder)
                                                                   : a.content->schema(builder)}}},
                            {"required", {a.name}},
                            {"additionalProperties", false}});
  }
  nlohmann::json body = {{"oneOf", std::move(alternatives)}};
  // The key is left out altogether when there is no description.
  if (!description_.empty()) body["description"] = description_;
  return body;
}

}  // namespace veltrix::json
