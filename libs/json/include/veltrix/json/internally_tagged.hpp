#pragma once
// json::InternallyTagged<T>: a union whose kinds carry records, internally
// tagged: one object holding the tag member beside the kind's own fields,
// {"kind": "config_changed", "field": "personality", "from": "1", "to": "2"}.
//
// T is a std::variant or a type derived from one (so that it can carry
// functions of its own). Each alternative is a record declared with
// .struct_variant() and named "Type::Variant"; a kind with no fields is a
// record with no fields. An alternative may also be a record declared on its
// own (a named definition): its fields are the kind's, and its schema is a
// reference to that definition beside the tag, described by `.describe`. The
// declaration gives the tag key and the kinds' names in the alternatives'
// order:
//
//   struct Moved { std::uint16_t to = 0; };   // Record<Moved>("Change::Moved")...
//   struct Gone {};                           // Record<Gone>("Change::Gone").struct_variant()
//   struct Change : std::variant<Moved, Gone> { using variant::variant; };
//   const json::Codec& json_codec(const Change*) {
//     static const json::InternallyTagged<Change> codec("Change", "What changed.", "kind",
//                                                       {"moved", "gone"});
//     return codec;
//   }
//
// Writing: the object with the tag first, then the kind's fields as its
// record writes them.
//
// Reading (the same documents from text and from a parsed value): an object
// whose tag may stand anywhere among its members, or an array whose first
// element is the tag and the rest the kind's fields in order. The tag is
// required ("missing field `kind`"), given once ("duplicate field `kind`"),
// a string ("invalid type: ..., expected variant identifier") naming a kind
// ("unknown variant `x`, expected one of ..."). The body is then read as the
// kind's record in buffered mode (json::read_event_body_with), the tag and
// any member the kind does not define skipped. A value that is neither
// object nor array is "invalid type: ..., expected internally tagged enum
// {Name}". Reading from text, every refusal but the last is placed at the
// end of the value.
//
// Schema: a definition with "oneOf" one object schema per kind, in order,
// whose "properties" hold the tag as {"type": "string", "const": name} beside
// the kind's fields, and whose "required" begins with the tag; the kind's
// record description describes its alternative. A named record's kind is
// {"$ref": its definition, "type": "object", "properties": {tag},
// "required": [tag]} with the description given to `.describe(kind, text)`.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "veltrix/json/variant_alternatives.hpp"

namespace veltrix::json {

class InternallyTaggedCodec : public Codec {
 public:
  std::string expected() const override { return "internally tagged enum " + name_; }
  void write(Sink& out, const void* value) const override;
  bool read_text(TextReader& in, void* value) const override;
  bool read_value(ValueReader& in, const nlohmann::json& from, void* value) const override;
  nlohmann::json schema(SchemaBuilder& builder) const override;
  std::string_view definition_name() const override { return name_; }
  nlohmann::json definition_body(SchemaBuilder& builder) const override;
  const std::string& tag() const { return tag_; }

 protected:
  // The description of the kind named `kind` (a named record's kind).
  void set_description(std::string_view kind, std::string description);

  InternallyTaggedCodec(std::string name, std::string description, std::string tag,
                        VariantAlternatives alternatives)
      : name_(std::move(name)),
        description_(std::move(description)),
        tag_(std::move(tag)),
        alternatives_(std::move(alternatives)),
        descriptions_(alternatives_.alternatives().size()) {}

 private:
  std::string name_;
  std::string description_;
  std::string tag_;
  VariantAlternatives alternatives_;
  std::vector<std::string> descriptions_;  // per alternative; "" for none
};

template <class T>
class InternallyTagged final : public InternallyTaggedCodec {
  static constexpr std::size_t N =
      std::variant_size_v<decltype(detail::variant_base(std::declval<const T&>()))>;

 public:
  InternallyTagged(std::string name, std::string description, std::string tag,
                   std::array<const char*, N> names)
      : InternallyTaggedCodec(std::move(name), std::move(description), std::move(tag),
                              VariantAlternatives::of<T>(names)) {}

  // Describes a kind whose fields are a named record's.
  InternallyTagged& describe(std::string_view kind, std::string description) {
    set_description(kind, std::move(description));
    return *this;
  }
};

}  // namespace veltrix::json
