#pragma once
// json::Converted<T, Carrier>: a type of its own carried in JSON as another
// kind (the carrier) with a check when read: a UID carried as the text
// "MMMM:DDDDDDDD", a Port-Address carried as a u16 at most 32767.
//
//   const json::Codec& json_codec(const Uid*) {
//     static const json::Converted<Uid, std::string> codec(
//         "Uid", &uid_schema,                           // "" for a schema in place
//         [](const Uid& u) { return u.to_string(); },
//         [](std::string&& s, Uid& out) -> std::optional<std::string> {
//           auto r = Uid::parse(s);
//           if (!r) return r.error().message();         // the refusal, unchanged
//           out = *r;
//           return std::nullopt;
//         });
//     return codec;
//   }
//
// The carrier is read by its own rules (its type errors name the carrier's
// phrase, "a string", "u16"); the check's refusal is the sentence returned,
// placed in text just after the value and any white space after it. The
// schema function gives the definition body (or the schema in place when the
// definition name is empty); null means the carrier's schema.

#include <optional>
#include <string>

#include "veltrix/json/codec.hpp"

namespace veltrix::json {

using SchemaFn = nlohmann::json (*)(SchemaBuilder&);

class ConvertedBase : public Codec {
 public:
  std::string expected() const override { return carrier_.expected(); }
  nlohmann::json schema(SchemaBuilder& builder) const override;
  std::string_view definition_name() const override { return definition_; }
  nlohmann::json definition_body(SchemaBuilder& builder) const override;

 protected:
  ConvertedBase(const Codec& carrier, std::string definition, SchemaFn schema)
      : carrier_(carrier), definition_(std::move(definition)), schema_(schema) {}
  static bool refuse(TextReader& in, std::string sentence);
  static bool refuse(ValueReader& in, std::string sentence);

  const Codec& carrier_;

 private:
  std::string definition_;
  SchemaFn schema_;
};

template <class T, class Carrier>
class Converted final : public ConvertedBase {
 public:
  using ToFn = Carrier (*)(const T&);
  // Returns the refusal sentence, or nothing when `out` was set.
  using FromFn = std::optional<std::string> (*)(Carrier&&, T&);

  Converted(std::string definition, SchemaFn schema, ToFn to, FromFn from)
      : ConvertedBase(codec_of<Carrier>(), std::move(definition), schema), to_(to), from_(from) {}

  void write(Sink& out, const void* value) const override {
    const Carrier c = to_(*static_cast<const T*>(value));
    carrier_.write(out, &c);
  }
  bool read_text(TextReader& in, void* value) const override {
    Carrier c{};
    if (!carrier_.read_text(in, &c)) return false;
    if (auto refusal = from_(std::move(c), *static_cast<T*>(value)))
      return refuse(in, std::move(*refusal));
    return true;
  }
  bool read_value(ValueReader& in, const nlohmann::json& from, void* value) const override {
    Carrier c{};
    if (!carrier_.read_value(in, from, &c)) return false;
    if (auto refusal = from_(std::move(c), *static_cast<T*>(value)))
      return refuse(in, std::move(*refusal));
    return true;
  }

 private:
  ToFn to_;
  FromFn from_;
};

}  // namespace veltrix::json
