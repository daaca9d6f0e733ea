#pragma once
// JSON Schema (2020-12) documents made from declarations.
//
// A document describes one root type in one form: the read form (what the
// readers accept: defaulted and optional fields are not "required") or the
// written form (what the writers produce: every field always written is
// "required", optional ones written as null included). The root's schema is
// in place, with "$schema" and "title"; every other record, enumeration or
// named type it reaches is defined once under "$defs" (built at its first
// use, depth first; while it builds its entry holds `false`, so a type that
// reaches itself again gets a reference) and used through
// {"$ref": "#/$defs/Name"}; the root's own type is {"$ref": "#"}. Two
// different types with one name get Name2, Name3... Optional values take the
// nullable form (see `nullable`).
//
//   nlohmann::json doc = json::schema_document<DiagnosticSnapshot>(json::SchemaForm::Read);
//   std::string text = json::schema_text(doc);   // keyword order for documents
//
// As an nlohmann::json, every object lists its members in byte order (the
// order wanted where a schema is carried inside another value).

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltrix/json/codec.hpp"
#include "veltrix/json/sink.hpp"

namespace veltrix::json {

enum class SchemaForm : std::uint8_t { Read, Written };

inline constexpr std::string_view kSchemaDialect = "https://json-schema.org/draft/2020-12/schema";

class SchemaBuilder {
 public:
  explicit SchemaBuilder(SchemaForm form) : form_(form) {}
  SchemaForm form() const { return form_; }
  // Floating-point values described as {"type": ["number", "null"]}: for
  // schemas of written values read by peers that check them, since a
  // non-finite number is written as null.
  void set_floats_admit_null(bool on) { floats_admit_null_ = on; }
  bool floats_admit_null() const { return floats_admit_null_; }

  // The schema of a use of the codec's type.
  nlohmann::json schema_of(const Codec& codec) { return codec.schema(*this); }
  // {"$ref": "#/$defs/Name"} for a defined type, defining it on first use;
  // {"$ref": "#"} for the root being built.
  nlohmann::json reference(const Codec& defined);
  // The nullable form of a schema: true stays true, false becomes
  // {"type": "null"}; a lone "anyOf" that already admits null is kept; a
  // schema with "if", "allOf", "anyOf", "oneOf" or "$ref" becomes
  // {"anyOf": [schema, {"type": "null"}]}; otherwise "null" joins "type",
  // a "const" c becomes "enum": [c, null] (dropped when c is null) and an
  // "enum" gains null.
  static nlohmann::json nullable(nlohmann::json schema);
  // The whole document with `root` in place; title defaults to its name. A
  // root schema of true is {}, of false {"not": {}}.
  nlohmann::json document(const Codec& root, std::string_view title = {});

 private:
  SchemaForm form_;
  bool floats_admit_null_ = false;
  std::vector<std::pair<const Codec*, std::string>> names_;
  std::vector<const Codec*> roots_;
  nlohmann::json defs_ = nlohmann::json::object();
};

// A definition name as it stands inside a "$ref": letters, digits and
// @!$&'()*+,-.:;=?_ kept, "~" as "~0", "/" as "~1", any other byte as %XX.
std::string reference_name(std::string_view name);

template <class T>
nlohmann::json schema_document(SchemaForm form, std::string_view title = {}) {
  SchemaBuilder builder(form);
  return builder.document(codec_of<T>(), title);
}

// A schema document as text with the keyword order of documents: "$id",
// "$schema", "title", "description", "type", "format", "properties", the
// others by name, "$defs" then "definitions" last; the members of
// "properties", "$defs" and the other maps of schemas by name; "default",
// "examples" and "x-" members written as plain JSON.
std::string schema_text(const nlohmann::json& document, Layout layout = Layout::Pretty);

}  // namespace veltrix::json
