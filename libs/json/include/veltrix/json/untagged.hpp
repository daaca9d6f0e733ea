#pragma once
// json::Untagged<T>: a union without a tag whose kinds are told apart by a
// key: each kind but one is the object holding its key, the remaining kind
// takes every other value. Each kind is a record of its own, written as that
// record writes it.
//
//   struct Started { Snapshot started; };      // Record<Started>("Started")
//   struct Tick { double t = 0; };              // Record<Tick>("Tick")
//   struct Entry : std::variant<Started, Tick> { using variant::variant; };
//   const json::Codec& json_codec(const Entry*) {
//     static const json::Untagged<Entry> codec("Entry", "One entry.", {"started", nullptr});
//     return codec;
//   }
//
// Reading (the same from text and from a parsed value): the value is taken
// whole as one parsed value first (objects keep the last of repeated keys,
// integers within the 64-bit ranges exact, so 128-bit fields read back), then
// the first kind, in declaration order, whose key the object holds is read
// from it by its record's value reader; the kind without a key reads every
// other value, arrays (its positional form) and values of other types (its
// type error) included. Reading from text, a refusal inside the value is
// placed at its end.
//
// Schema: a definition with "anyOf" the kinds' object schemas in place, in
// declaration order.
//
// Tried in order (constructed without keys): the kinds are records read only
// from a JSON object (declare them `.struct_variant()`), tried in
// declaration order on the whole value; the first that reads wins. From
// text each kind reads the value's own text (so a repeated key still fails
// a kind); when none reads, the refusal is "data did not match any variant
// of untagged enum {Name}" (placed after the value, like any refusal from
// text), and the kinds' own errors are dropped.
//
//   struct Line : std::variant<Opened, Moved> { using variant::variant; };
//   static const json::Untagged<Line> codec("Line", "One line.");

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "veltrix/json/variant_alternatives.hpp"

namespace veltrix::json {

class UntaggedCodec : public Codec {
 public:
  std::string expected() const override;
  void write(Sink& out, const void* value) const override;
  bool read_text(TextReader& in, void* value) const override;
  bool read_value(ValueReader& in, const nlohmann::json& from, void* value) const override;
  nlohmann::json schema(SchemaBuilder& builder) const override;
  std::string_view definition_name() const override { return name_; }
  nlohmann::json definition_body(SchemaBuilder& builder) const override;

 protected:
  UntaggedCodec(std::string name, std::string description, VariantAlternatives alternatives,
                std::vector<std::optional<std::string>> keys);
  // Tried in order: no keys.
  UntaggedCodec(std::string name, std::string description, VariantAlternatives alternatives);

 private:
  std::string no_match() const;

  // The kind that reads `j`.
  std::size_t choose(const nlohmann::json& j) const;

  std::string name_;
  std::string description_;
  VariantAlternatives alternatives_;
  std::vector<std::optional<std::string>> keys_;  // none for the kind without a key
  std::size_t fallback_ = 0;
  bool in_order_ = false;
};

template <class T>
class Untagged final : public UntaggedCodec {
  static constexpr std::size_t N =
      std::variant_size_v<decltype(detail::variant_base(std::declval<const T&>()))>;

 public:
  // keys[i] selects the i-th kind; exactly one is null, the kind that reads
  // everything else. The records are named after the kinds.
  Untagged(std::string name, std::string description, std::array<const char*, N> keys)
      : UntaggedCodec(std::move(name), std::move(description),
                      VariantAlternatives::of<T>(names_of(keys)), keys_of(keys)) {}
  // The kinds tried in order, each only from an object.
  Untagged(std::string name, std::string description)
      : UntaggedCodec(std::move(name), std::move(description),
                      VariantAlternatives::of<T>(names_of({}))) {}

 private:
  static std::array<const char*, N> names_of(std::array<const char*, N> keys) {
    for (const char*& k : keys) k = k ? k : "";
    return keys;
  }
  static std::vector<std::optional<std::string>> keys_of(const std::array<const char*, N>& keys) {
    std::vector<std::optional<std::string>> out;
    for (const char* k : keys) out.push_back(k ? std::optional<std::string>(k) : std::nullopt);
    return out;
  }
};

}  // namespace veltrix::json
