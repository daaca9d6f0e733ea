/*
 * Reads and writes an enumeration that also keeps strings it does not know. Both readers end in
 * take, which works on a parsed tree, so text is first parsed whole into one. The value holds
 * either a known variant's number or the unknown text, and is reached only through ops_.
 */
#include "veltrix/json/open_enumeration.hpp"

#include <nlohmann/json.hpp>

#include "veltrix/json/schema.hpp"
#include "veltrix/json/sink.hpp"
#include "veltrix/json/text_reader.hpp"
#include "veltrix/json/value_reader.hpp"

namespace veltrix::json {

void OpenEnumCodec::write(Sink& out, const void* value) const {
  std::int64_t known = 0;
  const std::string* text = nullptr;
  // get fills one of the two: known when it returns true, otherwise text, which is then
  // dereferenced without a test.
  if (ops_.get(value, known, text))
    out.string(name_of(known));
  else
    out.string(*text);
}

std::optional<std::string> OpenEnumCodec::take(const nlohmann::json& j, void* value) const {
  const auto known = [&](std::string_view name) -> const EnumCodec::Variant* {
    for (const EnumCodec::Variant& v : known_->variants())
      if (v.name == name) return &v;
    return nullptr;
  };
  if (j.is_string()) {
    const auto& text = j.get_ref<const std::string&>();
    // A string is never refused: a name on the list sets its variant, and any other text is kept
    // as it came.
    if (const EnumCodec::Variant* v = known(text))
      ops_.set_known(value, v->value);
    else
      ops_.set_unknown(value, std::string(text));
    return std::nullopt;
  }
  // A known name may also come as the only key of an object with a null value, as in {"a":null}.
  // Here an unknown name is refused, not kept.
  if (j.is_object() && j.size() == 1 && j.begin().value().is_null()) {
    if (const EnumCodec::Variant* v = known(j.begin().key())) {
      ops_.set_known(value, v->value);
      return std::nullopt;
    }
  }
  return "data did not match any variant of untagged enum " + name_;
}

bool OpenEnumCodec::read_text(TextReader& in, void* value) const {
  nlohmann::json whole;
  if (!in.parse_value(whole)) return false;
  if (auto refusal = take(whole, value))
    return in.fail_unplaced(Error::Kind::Custom, std::move(*refusal));
  return true;
}

bool OpenEnumCodec::read_value(ValueReader& in, const nlohmann::json& j, void* value) const {
  if (auto refusal = take(j, value)) return in.fail(Error::Kind::Custom, std::move(*refusal));
  return true;
}

nlohmann::json OpenEnumCodec::schema(SchemaBuilder& builder) const {
  return builder.reference(*this);
}

nlohmann::json OpenEnumCodec::definition_body(SchemaBuilder&) const {
  nlohmann::json alternatives = nlohmann::json::array();
  bool described = false;
  const auto& variants = known_->variants();
  // A single description is enough to give each variant its own alternative, since the names
  // inside one "enum" list have no place for one.
  for (const EnumCodec::Variant& v : variants) described = described || !v.description.empty();
  if (described) {
    for (const EnumCodec::Variant& v : variants) {
      nlohmann::json alt = {{"type", "string"}, {"const", v.name}};
      if (!v.description.empty()) alt["description"] = v.description;
      alternatives.push_back(std::move(alt));
    }
  } else {
    nlohmann::json names = nlohmann::json::array();
    for (const EnumCodec::Variant& v : variants) names.push_back(v.name);
    alternatives.push_back({{"type", "string"}, {"enum", std::move(names)}});
  }
  // This alternative matches known names too, so the list must go under "anyOf"; under "oneOf" a
  // known name would match twice and fail.
  nlohmann::json free = {{"type", "string"}};
  if (!unknown_description_.empty()) free["description"] = unknown_description_;
  alternatives.push_back(std::move(free));
  nlohmann::json body = {{"anyOf", std::move(alternatives)}};
  if (!description_.empty()) body["description"] = description_;
  return body;
}

}  // namespace veltrix::json
