#pragma once
// json::Open<E> and json::OpenEnumeration<E>: an enumeration that keeps what
// it does not know.
//
// A value is one of the known cases of E, or `unknown` holding a text exactly
// as it was read (no trimming, no case folding, the empty text included), so a
// document written by a newer build survives a round trip through this one.
// An unknown value never equals a known case, and two unknown values are told
// apart by their texts.
//
// Written as the known case's name or the held text (a JSON string). Read
// from any string (a known name gives that case, any other text `unknown`),
// or from an object whose one member is a known name with the value null.
// Anything else (a number, a boolean, null, an array, another object) is
// refused with "data did not match any variant of untagged enum {Name}".
// The whole value is read before it is judged, so a malformed value inside
// is the reader's own syntax error.
//
//   enum class Counter { DeviceHours, LampHours };
//   using CounterName = json::Open<Counter>;
//   const json::Codec& json_codec(const CounterName*) {   // beside Counter
//     static const json::OpenEnumeration<Counter> e(
//         "CounterName", "The counters.",
//         {{Counter::DeviceHours, "device_hours"}, {Counter::LampHours, "lamp_hours"}},
//         "A counter named by a newer build.");
//     return e;
//   }
//   json::text_of(CounterName::unknown("x"))  // "x"
//
// Schema: an "anyOf" of the known names and a free string (the last
// alternative, with the unknown description). The known names are one
// {"type": "string", "enum": [...]} when none has a description, otherwise
// one {"type": "string", "const": name, "description": text} each.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltrix/json/codec.hpp"
#include "veltrix/json/enumeration.hpp"

namespace veltrix::json {

template <class E>
class Open {
 public:
  // The first known case (E's value-initialised value).
  Open() = default;
  Open(E known) : known_(known) {}  // NOLINT: implicit on purpose
  // A text this build does not know, held as given.
  static Open unknown(std::string text) {
    Open o;
    o.unknown_ = std::move(text);
    return o;
  }

  bool is_known() const { return !unknown_.has_value(); }
  // The known case, or none for an unknown value.
  std::optional<E> known() const { return is_known() ? std::optional<E>(known_) : std::nullopt; }
  // The held text of an unknown value; none for a known case.
  const std::optional<std::string>& unknown_text() const { return unknown_; }

  friend bool operator==(const Open&, const Open&) = default;
  friend bool operator==(const Open& a, E b) { return a.is_known() && a.known_ == b; }

 private:
  E known_{};
  std::optional<std::string> unknown_;
};

class OpenEnumCodec : public Codec {
 public:
  std::string expected() const override { return "untagged enum " + name_; }
  void write(Sink& out, const void* value) const override;
  bool read_text(TextReader& in, void* value) const override;
  bool read_value(ValueReader& in, const nlohmann::json& from, void* value) const override;
  nlohmann::json schema(SchemaBuilder& builder) const override;
  std::string_view definition_name() const override { return name_; }
  nlohmann::json definition_body(SchemaBuilder& builder) const override;

  // The known case's name, or "" for a value that is none of them.
  std::string_view name_of(std::int64_t value) const { return known_->name_of(value); }

 protected:
  struct Ops {
    // The known case in `value`, or false with `text` pointing at the held text.
    bool (*get)(const void*, std::int64_t& value, const std::string*& text);
    void (*set_known)(void*, std::int64_t);
    void (*set_unknown)(void*, std::string&&);
  };
  OpenEnumCodec(std::string name, std::string description, std::unique_ptr<const EnumCodec> known,
                std::string unknown_description, Ops ops)
      : name_(std::move(name)),
        description_(std::move(description)),
        known_(std::move(known)),
        unknown_description_(std::move(unknown_description)),
        ops_(ops) {}

 private:
  // Takes the whole value; the refusal sentence when it is neither form.
  std::optional<std::string> take(const nlohmann::json& j, void* value) const;

  std::string name_;
  std::string description_;
  std::unique_ptr<const EnumCodec> known_;  // the known names, as a closed enumeration has them
  std::string unknown_description_;
  Ops ops_;
};

template <class E>
class OpenEnumeration final : public OpenEnumCodec {
 public:
  using Entry = typename Enumeration<E>::Entry;

  OpenEnumeration(std::string name, std::string description, std::initializer_list<Entry> entries,
                  std::string unknown_description)
      : OpenEnumCodec(name, std::move(description),
                      std::make_unique<Enumeration<E>>(name, std::string(), entries),
                      std::move(unknown_description),
                      {[](const void* p, std::int64_t& v, const std::string*& text) {
                         const auto& o = *static_cast<const Open<E>*>(p);
                         if (o.is_known()) {
                           v = static_cast<std::int64_t>(*o.known());
                           return true;
                         }
                         text = &*o.unknown_text();
                         return false;
                       },
                       [](void* p, std::int64_t v) {
                         *static_cast<Open<E>*>(p) = Open<E>(static_cast<E>(v));
                       },
                       [](void* p, std::string&& text) {
                         *static_cast<Open<E>*>(p) = Open<E>::unknown(std::move(text));
                       }}) {}
};

// The text form of an open value: its known name, or its held text.
template <class E>
std::string_view text_of(const Open<E>& value) {
  if (!value.is_known()) return *value.unknown_text();
  const auto& codec = static_cast<const OpenEnumCodec&>(codec_of<Open<E>>());
  return codec.name_of(static_cast<std::int64_t>(*value.known()));
}

}  // namespace veltrix::json
