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

#include "veltrix/json/record.hpp"

namespace veltrix::json {

class TaggedCodec : public Codec {
 public:
  struct Alternative {
    std::string name;
    CodecRef content;  // a RecordCodec declared with .struct_variant()
    const RecordCodec& record() const { return static_cast<const RecordCodec&>(content.get()); }
  };

  std::string expected() const override { return "enum " + name_; }
  void write(Sink& out, const void* value) const override;
  bool read_text(TextReader& in, void* value) const override;
  bool read_value(ValueReader& in, const nlohmann::json& from, void* value) const override;
  nlohmann::json schema(SchemaBuilder& builder) const override;
  std::string_view definition_name() const override { return name_; }
  nlohmann::json definition_body(SchemaBuilder& builder) const override;

 protected:
  struct Ops {
    std::size_t (*index)(const void*);
    const void* (*get)(const void*);
    void* (*emplace)(void*, std::size_t);
  };
  TaggedCodec(std::string name, std::string description, std::vector<Alternative> alternatives,
              Ops ops)
      : name_(std::move(name)),
        description_(std::move(description)),
        alternatives_(std::move(alternatives)),
        ops_(ops) {}

 private:
  const Alternative* by_name(std::string_view name, std::size_t& index) const;
  std::string unknown(std::string_view name) const;

  std::string name_;
  std::string description_;
  std::vector<Alternative> alternatives_;
  Ops ops_;
};

template <class V>
class Tagged;

template <class... Alts>
class Tagged<std::variant<Alts...>> final : public TaggedCodec {
  using V = std::variant<Alts...>;

 public:
  Tagged(std::string name, std::string description, std::array<const char*, sizeof...(Alts)> names)
      : TaggedCodec(
            std::move(name), std::move(description), alternatives(names),
            {[](const void* p) { return static_cast<const V*>(p)->index(); },
             [](const void* p) -> const void* {
               return std::visit([](const auto& a) -> const void* { return &a; },
                                 *static_cast<const V*>(p));
             },
             [](void* p, std::size_t i) -> void* { return emplace_at(*static_cast<V*>(p), i); }}) {}

 private:
  static std::vector<Alternative> alternatives(
      const std::array<const char*, sizeof...(Alts)>& names) {
    std::vector<Alternative> out;
    std::size_t i = 0;
    ((out.push_back({names[i++], codec_ref<Alts>()})), ...);
    return out;
  }
  template <std::size_t I = 0>
  static void* emplace_at(V& v, std::size_t i) {
    if constexpr (I < sizeof...(Alts)) {
      if (i == I) return &v.template emplace<I>();
      return emplace_at<I + 1>(v, i);
    } else {
      return nullptr;
    }
  }
};

}  // namespace veltrix::json
