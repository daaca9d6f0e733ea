/*
 * Builds JSON Schema documents from codecs and writes them in a fixed key order. document makes
 * the root's body, and codecs call back into reference for types to be shared, which collects
 * their bodies in defs_ and returns a $ref. names_ ties each codec, by address, to its definition
 * name. schema_text then walks the finished tree, telling schemas, maps of named schemas and plain
 * data apart.
 */
#include "veltrix/json/schema.hpp"

#include <algorithm>
#include <array>

#include "sinks.hpp"

namespace veltrix::json {

// Makes a name fit for a JSON Pointer inside a URI fragment: ~ and / get the pointer escapes, and
// other bytes outside the kept set are percent-encoded. "a/b c" becomes "a~1b%20c". The definition
// itself is stored under the raw name.
std::string reference_name(std::string_view name) {
  static constexpr std::string_view kKept = "@!$&'()*+,-.:;=?_";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size());
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        kKept.find(ch) != std::string_view::npos) {
      out += ch;
    } else if (ch == '~') {
      out += "~0";
    } else if (ch == '/') {
      out += "~1";
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

nlohmann::json SchemaBuilder::reference(const Codec& defined) {
  // A root that refers to itself points at the whole document, as its body is not among the
  // definitions.
  if (!roots_.empty() && roots_.back() == &defined) return {{"$ref", "#"}};
  for (const auto& [codec, name] : names_)
    if (codec == &defined) return {{"$ref", "#/$defs/" + reference_name(name)}};
  const std::string base(defined.definition_name());
  std::string name = base;
  const auto taken = [&](const std::string& n) {
    return std::any_of(names_.begin(), names_.end(), [&](const auto& e) { return e.second == n; });
  };
  // Different codecs may share a definition name; the second gets "Name2", the third "Name3".
  for (int k = 2; taken(name); ++k) name = base + std::to_string(k);
  // Registered before the body is made, so a type that contains itself finds its name above and
  // gets a $ref instead of recursing without end.
  names_.emplace_back(&defined, name);
  if (!defs_.contains(name)) {
    defs_[name] = false;  // a placeholder while its body is made
    nlohmann::json body = defined.definition_body(*this);
    defs_[name] = std::move(body);
  }
  return {{"$ref", "#/$defs/" + reference_name(name)}};
}

nlohmann::json SchemaBuilder::nullable(nlohmann::json s) {
  const auto null_schema = nlohmann::json{{"type", "null"}};
  // The true schema already accepts null; the false one accepts nothing, so adding null leaves
  // just the null schema.
  if (s.is_boolean()) return s.get<bool>() ? s : null_schema;
  if (!s.is_object()) return s;
  const auto admits_null = [](const nlohmann::json& alt) {
    if (!alt.is_object() || !alt.contains("type")) return false;
    const auto& t = alt["type"];
    return t == "null" || (t.is_array() && std::find(t.begin(), t.end(), "null") != t.end());
  };
  // An anyOf that already has a null alternative stays as it is, so that a second pass does not
  // wrap it again.
  if (s.size() == 1 && s.contains("anyOf") && s["anyOf"].is_array() &&
      std::any_of(s["anyOf"].begin(), s["anyOf"].end(), admits_null))
    return s;
  // These keywords keep constraining the value whatever "type" says, so widening the type would
  // not let null in. The whole schema becomes one alternative and null the other.
  for (const char* key : {"if", "allOf", "anyOf", "oneOf", "$ref"})
    if (s.contains(key)) return {{"anyOf", nlohmann::json::array({std::move(s), null_schema})}};
  // "string" becomes ["string","null"], and a list gains "null" only if it lacks it.
  if (s.contains("type")) {
    nlohmann::json& t = s["type"];
    if (t.is_string() && t != "null") {
      t = nlohmann::json::array({t, "null"});
    } else if (t.is_array() && std::find(t.begin(), t.end(), "null") == t.end()) {
      t.push_back("null");
    }
  }
  // A const would still shut null out after the type is widened, so const "a" turns into enum
  // ["a",null].
  if (s.contains("const")) {
    nlohmann::json c = std::move(s["const"]);
    s.erase("const");
    if (!c.is_null()) s["enum"] = nlohmann::json::array({std::move(c), nullptr});
  } else if (s.contains("enum") && s["enum"].is_array()) {
    auto& e = s["enum"];
    if (std::find(e.begin(), e.end(), nullptr) == e.end()) e.push_back(nullptr);
  }
  return s;
}

nlohmann::json SchemaBuilder::document(const Codec& root, std::string_view title) {
  // On the stack only while its body is made, which is when reference can answer "#" for it.
  roots_.push_back(&root);
  nlohmann::json doc = root.definition_body(*this);
  roots_.pop_back();
  if (doc.is_boolean()) {
    doc = doc.get<bool>() ? nlohmann::json::object()
                          : nlohmann::json{{"not", nlohmann::json::object()}};
  } else if (!doc.is_object()) {
    doc = nlohmann::json::object();
  }
  // A title passed in replaces one from the body, while the definition name is used only if the
  // body has none.
  if (!title.empty())
    doc["title"] = title;
  else if (!root.definition_name().empty() && !doc.contains("title"))
    doc["title"] = root.definition_name();
  doc["$schema"] = kSchemaDialect;
  // Taken after the root's body, whose making fills defs_; the member is then reset to an empty
  // object after the move.
  if (!defs_.empty()) doc["$defs"] = std::move(defs_);
  defs_ = nlohmann::json::object();
  return doc;
}

namespace {

// Schema is an object of keywords, Names maps free names to schemas, and Plain is data written
// unchanged. Without Names, a property called "default" would be taken for the keyword.
enum class Mode { Schema, Names, Plain };

void write_ordered(Sink& out, const nlohmann::json& v, Mode mode) {
  if (mode == Mode::Plain || !(v.is_object() || v.is_array())) {
    out.value(v);
    return;
  }
  if (v.is_array()) {
    out.begin_array();
    // Arrays met in Schema mode, such as the alternatives of "anyOf", hold schemas, so their
    // elements are ordered too.
    for (const auto& e : v)
      write_ordered(out, e, mode == Mode::Schema ? Mode::Schema : Mode::Plain);
    out.end_array();
    return;
  }
  out.begin_object();
  if (mode == Mode::Names) {
    for (const auto& [k, e] : v.items()) {
      out.key(k);
      write_ordered(out, e, Mode::Schema);
    }
    out.end_object();
    return;
  }
  static constexpr std::array<std::string_view, 7> kFirst = {
      "$id", "$schema", "title", "description", "type", "format", "properties"};
  const auto member = [&](const std::string& k) {
    out.key(k);
    Mode m = Mode::Schema;
    if (k == "properties" || k == "$defs" || k == "patternProperties" || k == "dependentSchemas")
      m = Mode::Names;
    if (k == "definitions") m = Mode::Names;
    if (k == "default" || k == "const" || k == "enum" || k == "examples" || k == "required" ||
        k == "type" || k.starts_with("x-"))
      m = Mode::Plain;
    write_ordered(out, v.at(k), m);
  };
  for (std::string_view k : kFirst)
    if (v.contains(std::string(k))) member(std::string(k));
  // What kFirst does not list follows in the tree's own order, with the definitions held back to
  // the end.
  for (const auto& [k, e] : v.items()) {
    if (k == "$defs" || k == "definitions" ||
        std::find(kFirst.begin(), kFirst.end(), k) != kFirst.end())
      continue;
    member(k);
  }
  if (v.contains("$defs")) member("$defs");
  if (v.contains("definitions")) member("definitions");
  out.end_object();
}

}  // namespace

std::string schema_text(const nlohmann::json& document, Layout layout) {
  std::string text;
  detail::TextSink sink(text, layout);
  write_ordered(sink, document, Mode::Schema);
  return text;
}

}  // namespace veltrix::json
