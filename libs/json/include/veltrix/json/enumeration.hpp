#pragma once
// json::Enumeration<E>: the declaration of an enumeration without data.
//
// Written as the variant's name (a JSON string). Read from a string that
// names a variant, or an object of one member whose key names it and whose
// value is null (from a buffered value also {}). Its schema is a "oneOf" of
// {"type": "string", "const": name, "description": text} in declaration
// order. Names are the JSON names (snake_case or kebab-case), exactly.
//
//   enum class Severity { Ok, Warning, Error };
//   const json::Codec& json_codec(const Severity*) {
//     static const json::Enumeration<Severity> e("Severity", "How bad a finding is.", {
//         {Severity::Ok, "ok", "Nothing wrong."},
//         {Severity::Warning, "warning", "Worth a look."},
//         {Severity::Error, "error", "Broken."},
//     });
//     return e;
//   }
//
// An unknown name is refused with
// "unknown variant `Warning`, expected one of `ok`, `warning`, `error`".
//
// `.reading_unknown_as(value)` reads a name it does not know as that value
// instead of refusing it, for records that newer programs may write with
// variants this one has never heard of.
//
// `.schema_as_string_enum()` describes it instead as one string schema,
// {"type": "string", "enum": [names...], "description": text}, for types whose
// served schema has that form (the variants' own texts are then not shown).

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/json/codec.hpp"

namespace veltrix::json {

class EnumCodec : public Codec {
 public:
  struct Variant {
    std::int64_t value;
    std::string name;
    std::string description;
  };

  std::string expected() const override { return "enum " + name_; }
  void write(Sink& out, const void* value) const override;
  bool read_text(TextReader& in, void* value) const override;
  bool read_value(ValueReader& in, const nlohmann::json& from, void* value) const override;
  nlohmann::json schema(SchemaBuilder& builder) const override;
  std::string_view definition_name() const override { return name_; }
  nlohmann::json definition_body(SchemaBuilder& builder) const override;

  const std::vector<Variant>& variants() const { return variants_; }
  // The variant's name, or "" for a value that is none of them.
  std::string_view name_of(std::int64_t value) const;
  // "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
  std::string expected_names() const;

 protected:
  EnumCodec(std::string name, std::string description, std::vector<Variant> variants,
            std::int64_t (*get)(const void*), void (*set)(void*, std::int64_t))
      : name_(std::move(name)),
        description_(std::move(description)),
        variants_(std::move(variants)),
        get_(get),
        set_(set) {}

 private:
  // The variant of that name; else the fallback variant, if there is one.
  const Variant* by_name(std::string_view name) const;
  bool unknown(std::string_view name, std::string& sentence) const;

  std::string name_;
  std::string description_;
  std::vector<Variant> variants_;
  std::int64_t (*get_)(const void*);
  void (*set_)(void*, std::int64_t);

 protected:
  bool string_enum_schema_ = false;
  std::optional<Variant> unknown_reads_as_;
};

template <class E>
class Enumeration : public EnumCodec {
 public:
  struct Entry {
    E value;
    const char* name;
    const char* description = "";
  };

  Enumeration(std::string name, std::string description, std::initializer_list<Entry> entries)
      : EnumCodec(
            std::move(name), std::move(description), variants_of(entries),
            [](const void* p) { return static_cast<std::int64_t>(*static_cast<const E*>(p)); },
            [](void* p, std::int64_t v) { *static_cast<E*>(p) = static_cast<E>(v); }) {}

  // Described as a string with an "enum" of the names rather than a "oneOf".
  Enumeration& schema_as_string_enum() {
    string_enum_schema_ = true;
    return *this;
  }

  // A name that is none of the variants reads as `fallback`.
  Enumeration& reading_unknown_as(E fallback) {
    unknown_reads_as_ = Variant{static_cast<std::int64_t>(fallback), std::string(name_of(static_cast<std::int64_t>(fallback))), ""};
    return *this;
  }

 private:
  static std::vector<Variant> variants_of(std::initializer_list<Entry> entries) {
    std::vector<Variant> out;
    out.reserve(entries.size());
    for (const Entry& e : entries)
      out.push_back({static_cast<std::int64_t>(e.value), e.name, e.description});
    return out;
  }
};

}  // namespace veltrix::json
