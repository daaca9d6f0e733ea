#pragma once
// json::Tagged<std::variant<...>>: an enumeration whose variants carry
// records, externally tagged: {"integer": {"raw": 1, "label": null}}.
//
// Each alternative is a record declared with .struct_variant() and named
// "Type::Variant" (refusals say "struct variant Value::Integer"); the tagged
// type gives the variant names in the alternatives' order.
//
//   struct IntegerValue { std::int64_t raw = 0; std::optional<std::string> label; };
//   struct TextValue { std::string text; };
//   using Value = std::variant<IntegerValue, TextValue>;   // declare json_codec for
//                                                         // each alternative
//   const json::Codec& value_codec() {
//     static const json::Tagged<Value> codec("Value", "A decoded value.", {"integer", "text"});
//     return codec;
//   }
//
// A variant that carries nothing is a record of no fields (still declared
// with .struct_variant()): written and read as its bare name ("no"), and
// described as {"type": "string", "const": name}.
//
// Reading from text: an object of one member whose key names the variant and
// whose value is the content (object or positional form); a bare string that
// names a variant is "invalid type: unit variant, expected struct variant";
// an unknown name "unknown variant `x`, expected one of ..."; a second member
// or an empty object "expected value"; anything else "expected value". From a
// parsed value: an object of no or several members is "invalid value: map,
// expected map with a single key", a content that is not an object "invalid
// type: {found}, expected struct variant", anything else "invalid type:
// {found}, expected string or map".
//
// Schema: a definition with "oneOf" one alternative per variant:
// {"type": "object", "properties": {name: content}, "required": [name],
//  "additionalProperties": false}.
//
// A std::variant has no codec_of<> of its own (its alternatives' order is not
// a declaration); give the Tagged codec to a field explicitly, or declare
// json_codec for a wrapper type.

#include <array>
#include <cassert>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "veltrix/json/variant_alternatives.hpp"

namespace veltrix::json {

class TaggedCodec : public Codec {
 public:
  std::string expected() const override { return "enum " + name_; }
  void write(Sink& out, const void* value) const override;
  bool read_text(TextReader& in, void* value) const override;
  bool read_value(ValueReader& in, const nlohmann::json& from, void* value) const override;
  nlohmann::json schema(SchemaBuilder& builder) const override;
  std::string_view definition_name() const override { return name_; }
  nlohmann::json definition_body(SchemaBuilder& builder) const override;

 protected:
  TaggedCodec(std::string name, std::string description, VariantAlternatives alternatives)
      : name_(std::move(name)),
        description_(std::move(description)),
        alternatives_(std::move(alternatives)) {}

 private:
  std::string name_;
  std::string description_;
  VariantAlternatives alternatives_;
};

template <class V>
class Tagged;

template <class... Alts>
class Tagged<std::variant<Alts...>> final : public TaggedCodec {
 public:
  Tagged(std::string name, std::string description, std::array<const char*, sizeof...(Alts)> names)
      : TaggedCodec(std::move(name), std::move(description),
                    VariantAlternatives::of<std::variant<Alts...>>(names)) {}
};

}  // namespace veltrix::json
