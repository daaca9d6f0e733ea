/*
 * Writes an enumeration value as its variant's name and reads it back from a plain string or from
 * a one-member object such as {"name": null}. Both readers look the name up with by_name(), word a
 * refusal with unknown() and call set_ only once the whole form has been accepted, so a refused
 * read leaves the target as it was. The schema is a reference, and definition_body() builds what
 * it refers to from the same variants_.
 */
#include "veltrix/json/enumeration.hpp"

#include <nlohmann/json.hpp>

#include "veltrix/json/schema.hpp"
#include "veltrix/json/sink.hpp"
#include "veltrix/json/text_reader.hpp"
#include "veltrix/json/value_reader.hpp"

namespace veltrix::json {

// The first match wins, so of two variants sharing a value the earlier name is written, though
// both are read. A value not listed gives an empty name.
std::string_view EnumCodec::name_of(std::int64_t value) const {
  for (const Variant& v : variants_)
    if (v.value == value) return v.name;
  return {};
}

// With unknown_reads_as_ set this never returns null, so the refusals in the readers occur only
// without it.
const EnumCodec::Variant* EnumCodec::by_name(std::string_view name) const {
  for (const Variant& v : variants_)
    if (v.name == name) return &v;
  return unknown_reads_as_ ? &*unknown_reads_as_ : nullptr;
}

std::string EnumCodec::expected_names() const {
  const auto quoted = [](const std::string& n) { return "`" + n + "`"; };
  switch (variants_.size()) {
    case 0:
      return {};
    case 1:
      return quoted(variants_[0].name);
    case 2:
      return quoted(variants_[0].name) + " or " + quoted(variants_[1].name);
    default: {
      std::string out = "one of ";
      for (std::size_t i = 0; i < variants_.size(); ++i) {
        if (i) out += ", ";
        out += quoted(variants_[i].name);
      }
      return out;
    }
  }
}

// Always returns false, so that callers can write unknown(...) || in.fail(...): the sentence is
// composed first and fail() then supplies the result.
bool EnumCodec::unknown(std::string_view name, std::string& sentence) const {
  sentence = "unknown variant `" + std::string(name) + "`, ";
  sentence += variants_.empty() ? "there are no variants" : "expected " + expected_names();
  return false;
}

void EnumCodec::write(Sink& out, const void* value) const {
  out.string(name_of(get_(value)));
}

bool EnumCodec::read_text(TextReader& in, void* value) const {
  const int c = in.peek();
  if (c < 0) return in.syntax_peek("EOF while parsing a value");
  std::string name, sentence;
  if (c == '"') {
    in.eat();
    if (!in.parse_string(name)) return false;
    const Variant* v = by_name(name);
    if (!v) return unknown(name, sentence) || in.fail(Error::Kind::UnknownVariant, sentence);
    set_(value, v->value);
    return true;
  }
  if (c != '{') return in.syntax_peek("expected value");
  // {"name": null}
  if (!in.enter()) return false;
  in.eat();
  const int k = in.peek();
  if (k == '"') {
    in.eat();
    if (!in.parse_string(name)) return false;
  } else if (k < 0) {
    return in.syntax_peek("EOF while parsing a value");
  } else if (k == '}') {
    return in.syntax_peek("expected value");
  } else {
    return in.syntax_peek("key must be a string");
  }
  const Variant* v = by_name(name);
  if (!v) return unknown(name, sentence) || in.fail(Error::Kind::UnknownVariant, sentence);
  if (!in.object_colon()) return false;
  const int u = in.peek();
  if (u < 0) return in.syntax_peek("EOF while parsing a value");
  // Only a buffered read may hold {} in place of null; the null is then not looked for.
  if (!(in.buffered() && in.empty_object_here())) {
    if (u != 'n') return in.invalid_type("unit");
    in.eat();
    if (!in.parse_ident("ull")) return false;
  }
  in.leave();
  // Anything but the closing brace is refused, so a second member fails at its comma.
  const int close = in.peek();
  if (close == '}') {
    in.eat();
    set_(value, v->value);
    return true;
  }
  if (close < 0) return in.syntax("EOF while parsing an object");
  return in.syntax("expected value");
}

bool EnumCodec::read_value(ValueReader& in, const nlohmann::json& j, void* value) const {
  std::string sentence;
  if (j.is_string()) {
    const Variant* v = by_name(j.get_ref<const std::string&>());
    if (!v)
      return unknown(j.get_ref<const std::string&>(), sentence) ||
             in.fail(Error::Kind::UnknownVariant, sentence);
    set_(value, v->value);
    return true;
  }
  if (j.is_object()) {
    // Must precede begin(), which has no member to give for an empty object.
    if (j.size() != 1)
      return in.fail(Error::Kind::InvalidValue,
                     "invalid value: map, expected map with a single key");
    const auto it = j.begin();
    const Variant* v = by_name(it.key());
    if (!v) return unknown(it.key(), sentence) || in.fail(Error::Kind::UnknownVariant, sentence);
    const nlohmann::json& content = it.value();
    const bool unit = content.is_null() ||
                      (in.mode() == ValueMode::Buffered && content.is_object() && content.empty());
    if (!unit) return in.invalid_type(content, "unit");
    set_(value, v->value);
    return true;
  }
  return in.invalid_type(j, "string or map");
}

nlohmann::json EnumCodec::schema(SchemaBuilder& builder) const {
  return builder.reference(*this);
}

nlohmann::json EnumCodec::definition_body(SchemaBuilder&) const {
  // The compact form lists bare names and has no room for the variants' own descriptions; the
  // oneOf form below keeps them.
  if (string_enum_schema_) {
    nlohmann::json names = nlohmann::json::array();
    for (const Variant& v : variants_) names.push_back(v.name);
    nlohmann::json body = {{"type", "string"}, {"enum", std::move(names)}};
    if (!description_.empty()) body["description"] = description_;
    return body;
  }
  nlohmann::json alternatives = nlohmann::json::array();
  for (const Variant& v : variants_) {
    nlohmann::json alt = {{"type", "string"}, {"const", v.name}};
    if (!v.description.empty()) alt["description"] = v.description;
    alternatives.push_back(std::move(alt));
  }
  nlohmann::json body = {{"oneOf", std::move(alternatives)}};
  if (!description_.empty()) body["description"] = description_;
  return body;
}

}  // namespace veltrix::json
