#pragma once
// json::Record<T>: the one declaration of a record's JSON form.
//
// A record is a fixed list of fields in declaration order. Its declaration
// drives the writer (compact, pretty and in-memory, keys in declaration
// order), both readers (JSON text and parsed values, object and positional
// forms, with the reading errors and positions of the toolkit) and both
// JSON Schema forms (read and written), so none of them can drift apart.
//
// Per field: the key, the member, the value kind (from the member's type, or
// a codec given explicitly), a one-sentence description, and optionally:
//   .defaulted() / .defaults(v) / .defaults_by(fn)  absent key (and a
//       positional form ending before it) gives the default; the schema
//       carries "default" unless the field is omitted when empty
//   .omit_when_none() / .omit_when_empty() / .omit_when_false()
//       write rule: leave the key out when the value is none / empty / false,
//       or a record all of whose fields are so (otherwise it is always
//       written; an optional none as null)
//   .omit_when_default()  after a default: leave the key out when the value
//       is written as the default is (a flag that defaults to true is then
//       written only when false)
//   .clean(fn)  a text cleaner run on each string read (never refuses)
//   .no_schema_default()  leave "default" out of the schema
// and .flatten(&T::member) takes in the fields of a nested record as its own.
// A record may hold itself (a list of its own kind, or through an optional or
// a tagged value): value kinds are reached when first used.
// Presence on reading follows from that: a std::optional member reads null
// as none and an absent key as none (a positional form must still reach it
// unless defaulted); a member that is neither optional nor defaulted is
// required ("missing field `{key}`").
//
// Worked example (in the record's .cpp; the header declares
// `const veltrix::json::Codec& json_codec(const SensorReading*);`):
//
//   struct SensorReading {
//     std::uint8_t number = 0;
//     std::string name;
//     std::optional<std::int16_t> value;
//     Severity severity = Severity::Ok;        // an Enumeration, see enumeration.hpp
//     std::vector<std::string> notes;
//     bool stuck = false;
//   };
//
//   const json::Codec& json_codec(const SensorReading*) {
//     static const auto record =
//         json::Record<SensorReading>("SensorReading", "One sensor as read.")
//             .field("number", &SensorReading::number, "The sensor number.")
//             .field("name", &SensorReading::name, "Its label.").clean(&clean_label)
//             .field("value", &SensorReading::value, "Present value; null when unread.")
//             .field("severity", &SensorReading::severity, "How bad it is.")
//             .field("notes", &SensorReading::notes, "Remarks.").defaulted()
//             .field("stuck", &SensorReading::stuck, "Frozen.").defaulted().omit_when_false();
//     return record;
//   }
//
// Written: {"number":1,"name":"Temp","value":null,"severity":"ok","notes":[]}
// Read back from that text, from the positional form [1,"Temp",null,"ok"],
// or from a parsed value (json::read / json::from_value in json.hpp).

#include <cassert>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "veltrix/json/codec.hpp"
#include "veltrix/json/key_words.hpp"

namespace veltrix::json {

class RecordCodec : public Codec {
 public:
  enum class WriteRule : std::uint8_t { Always, OmitWhenEmpty, OmitWhenDefault };

  struct Field {
    std::string key;
    std::string description;
    CodecRef codec;
    // Reaches the member inside a record object.
    void* (*access)(void* record, const unsigned char* member) = nullptr;
    alignas(std::max_align_t) unsigned char member[16] = {};
    std::type_index type = typeid(void);
    WriteRule write = WriteRule::Always;
    bool has_default = false;
    bool schema_default = true;
    std::function<void(void*)> set_default;    // on the member
    std::function<void(Sink&)> write_default;  // the default's JSON form
    void (*value_init)(void*) = nullptr;
    void (*write_value_init)(Sink&, const Codec&) = nullptr;
    Cleaner cleaner;

    // Set for a field of a record flattened into another: reaches the
    // nested record first.
    void* (*outer)(void* record, const unsigned char* member) = nullptr;
    alignas(std::max_align_t) unsigned char outer_member[16] = {};
    // An earlier field has the same key (reading finds that one).
    bool shadowed = false;
    // The key is written as it is, with no escape: the text may be matched
    // against it byte for byte.
    bool plain_key = false;
    KeyWords key_words;

    void* at(void* record) const {
      return access(outer ? outer(record, outer_member) : record, member);
    }
    const void* at(const void* record) const { return at(const_cast<void*>(record)); }
    // Read form: neither optional nor defaulted.
    bool required() const { return !codec->nullable() && !has_default; }
  };

  RecordCodec(std::string name, std::string description)
      : name_(std::move(name)), description_(std::move(description)) {}

  const std::string& name() const { return name_; }
  const std::string& description() const { return description_; }
  const std::vector<Field>& fields() const { return fields_; }

  // "struct Name", or "struct variant Name" for the content of a variant.
  std::string expected() const override {
    return (variant_content_ ? "struct variant " : "struct ") + name_;
  }
  void write(Sink& out, const void* value) const override;
  // The members alone, without the braces around them.
  void write_members(Sink& out, const void* value) const;
  bool read_text(TextReader& in, void* value) const override;
  bool read_value(ValueReader& in, const nlohmann::json& from, void* value) const override;
  nlohmann::json schema(SchemaBuilder& builder) const override;
  std::string_view definition_name() const override {
    return variant_content_ ? std::string_view() : name_;
  }
  nlohmann::json definition_body(SchemaBuilder& builder) const override;
  // Empty when every field is empty by its own codec (all flags false, every
  // optional none, every list empty), so `.omit_when_empty()` leaves out a
  // record holding nothing.
  bool is_empty(const void* record) const override;
  bool is_variant_content() const { return variant_content_; }
  // The body of an internally tagged event whose kind was taken out: the
  // event object itself (its kind is a key like any other unknown one), or
  // the elements after the kind of an event given as an array.
  bool read_event_body(TextReader& in, void* record) const;

 protected:
  Field& last() {
    assert(!fields_.empty());
    return fields_.back();
  }
  // A default of another type than the member's is a declaration mistake:
  // stops the program at once, naming the record and the key.
  void check_type(const Field& f, std::type_index given) const;
  void add(Field f) {
    f.shadowed = find(f.key) < fields_.size();
    f.plain_key = written_plain(f.key);
    f.key_words = KeyWords::of(f.key);
    fields_.push_back(std::move(f));
  }

  std::vector<Field> fields_;

 private:
  bool read_object(TextReader& in, void* record) const;
  bool read_positional(TextReader& in, void* record, bool first) const;
  bool settle_absent(const char* seen, void* record, TextReader* text,
                     ValueReader* value) const;
  std::size_t find(std::string_view key) const;
  static bool written_plain(std::string_view key);

  std::string name_;
  std::string description_;

 protected:
  bool variant_content_ = false;
};

template <class T>
class Record : public RecordCodec {
 public:
  static_assert(std::is_default_constructible_v<T>,
                "a record is read into a default-constructed value");

  // name: the record's name in messages ("struct {name}") and its schema
  // definition name; description: the type's one-line text ("" for none).
  explicit Record(std::string name, std::string description = {})
      : RecordCodec(std::move(name), std::move(description)) {}

  template <class M>
  Record& field(std::string key, M T::*member, std::string description = {}) {
    return field(std::move(key), member, codec_ref<M>(), std::move(description));
  }

  // A field whose value kind is the given codec (which must handle M).
  template <class M>
  Record& field(std::string key, M T::*member, CodecRef codec, std::string description = {}) {
    static_assert(sizeof(M T::*) <= sizeof(Field::member));
    Field f;
    f.key = std::move(key);
    f.description = std::move(description);
    f.codec = codec;
    std::memcpy(f.member, &member, sizeof member);
    f.access = [](void* record, const unsigned char* stored) -> void* {
      M T::*mp;
      std::memcpy(&mp, stored, sizeof mp);
      return &(static_cast<T*>(record)->*mp);
    };
    f.type = typeid(M);
    f.value_init = [](void* m) { *static_cast<M*>(m) = M{}; };
    f.write_value_init = [](Sink& out, const Codec& c) {
      const M m{};
      c.write(out, &m);
    };
    add(std::move(f));
    return *this;
  }

  // The fields of the record `member` holds, in its order with its keys,
  // rules and defaults, taken in here as this record's own: the nested record
  // is written and read flat, and its properties and required keys join this
  // record's schema. The member's type must be a declared record that
  // flattens nothing itself.
  template <class M>
  Record& flatten(M T::*member) {
    static_assert(sizeof(M T::*) <= sizeof(Field::outer_member));
    const auto& inner = dynamic_cast<const RecordCodec&>(codec_of<M>());
    for (Field f : inner.fields()) {
      assert(!f.outer);
      std::memcpy(f.outer_member, &member, sizeof member);
      f.outer = [](void* record, const unsigned char* stored) -> void* {
        M T::*mp;
        std::memcpy(&mp, stored, sizeof mp);
        return &(static_cast<T*>(record)->*mp);
      };
      add(std::move(f));
    }
    return *this;
  }

  // The last field's default is its type's value-initialised value (0,
  // false, "", an empty list, none).
  Record& defaulted() {
    Field& f = last();
    f.has_default = true;
    f.set_default = f.value_init;
    const CodecRef c = f.codec;
    auto w = f.write_value_init;
    f.write_default = [c, w](Sink& out) { w(out, c.get()); };
    return *this;
  }
  // The last field's default is `value`, of the member's type (a text
  // literal is taken for a std::string member).
  template <class M>
  Record& defaults(M value) {
    if constexpr (std::is_convertible_v<M, std::string> && !std::is_same_v<M, std::string>) {
      if (last().type == typeid(std::string)) return defaults(std::string(value));
    }
    Field& f = last();
    check_type(f, typeid(M));
    f.has_default = true;
    f.set_default = [value](void* m) { *static_cast<M*>(m) = value; };
    const CodecRef c = f.codec;
    f.write_default = [c, value](Sink& out) { c->write(out, &value); };
    return *this;
  }
  // The last field's default is made by `producer` each time it is needed.
  template <class F>
  Record& defaults_by(F producer) {
    using M = std::decay_t<decltype(producer())>;
    Field& f = last();
    check_type(f, typeid(M));
    f.has_default = true;
    f.set_default = [producer](void* m) { *static_cast<M*>(m) = producer(); };
    const CodecRef c = f.codec;
    f.write_default = [c, producer](Sink& out) {
      const M m = producer();
      c->write(out, &m);
    };
    return *this;
  }
  Record& omit_when_none() { return omit_when_empty(); }
  Record& omit_when_false() { return omit_when_empty(); }
  Record& omit_when_empty() {
    last().write = WriteRule::OmitWhenEmpty;
    return *this;
  }
  // The last field, which has a default, is left out when written as its
  // default is.
  Record& omit_when_default() {
    assert(last().has_default);
    last().write = WriteRule::OmitWhenDefault;
    return *this;
  }
  Record& clean(Cleaner cleaner) {
    last().cleaner = std::move(cleaner);
    return *this;
  }
  Record& no_schema_default() {
    last().schema_default = false;
    return *this;
  }
  // This record is the content of a variant of a json::Tagged type: it is
  // named "struct variant {name}" in refusals, its schema is written in place
  // (no definition of its own) and, read from a parsed value, only its object
  // form is accepted. Name it "Type::Variant".
  Record& struct_variant() {
    variant_content_ = true;
    return *this;
  }
};

}  // namespace veltrix::json
