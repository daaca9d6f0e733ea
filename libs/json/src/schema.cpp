#include "veltrix/json/schema.hpp"

#include <algorithm>
#include <array>

#include "sinks.hpp"

namespace veltrix::json {

nlohmann::json SchemaBuilder::reference(const Codec& defined) {
  for (const auto& [codec, name] : names_)
    if (codec == &defined) return {{"$ref", "#/$defs/" + name}};
  const std::string base(defined.definition_name());
  std::string name = base;
  const auto taken = [&](const std::string& n) {
    return std::any_of(names_.begin(), names_.end(), [&](const auto& e) { return e.second == n; });
  };
  for (int k = 2; taken(name); ++k) name = base + std::to_string(k);
  names_.emplace_back(&defined, name);
  defs_[name] = nlohmann::json::object();  // reserved while its body is made
  nlohmann::json body = defined.definition_body(*this);
  defs_[name] = std::move(body);
  return {{"$ref", "#/$defs/" + name}};
}

nlohmann::json SchemaBuilder::nullable(nlohmann::json s) {
  const auto null_schema = nlohmann::json{{"type", "null"}};
  if (s.is_object() && s.empty()) return s;  // admits anything
  if (s.contains("type")) {
    nlohmann::json& t = s["type"];
    if (t.is_string()) {
      if (t != "null") t = nlohmann::json::array({t, "null"});
      return s;
    }
    if (t.is_array()) {
      if (std::find(t.begin(), t.end(), "null") == t.end()) t.push_back("null");
      return s;
    }
  }
  for (const char* key : {"anyOf", "oneOf"}) {
    if (s.contains(key) && s[key].is_array())
      for (const auto& alt : s[key])
        if (alt == null_schema) return s;
  }
  return {{"anyOf", nlohmann::json::array({std::move(s), null_schema})}};
}

nlohmann::json SchemaBuilder::document(const Codec& root, std::string_view title) {
  nlohmann::json doc = root.definition_body(*this);
  if (!doc.is_object()) doc = nlohmann::json::object();
  doc["$schema"] = kSchemaDialect;
  if (!title.empty())
    doc["title"] = title;
  else if (!root.definition_name().empty() && !doc.contains("title"))
    doc["title"] = root.definition_name();
  if (!defs_.empty()) doc["$defs"] = defs_;
  return doc;
}

namespace {

enum class Mode { Schema, Names, Plain };

void write_ordered(Sink& out, const nlohmann::json& v, Mode mode) {
  if (mode == Mode::Plain || !(v.is_object() || v.is_array())) {
    out.value(v);
    return;
  }
  if (v.is_array()) {
    out.begin_array();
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
    if (k == "default" || k == "const" || k == "enum" || k == "examples" || k == "required" ||
        k == "type")
      m = Mode::Plain;
    write_ordered(out, v.at(k), m);
  };
  for (std::string_view k : kFirst)
    if (v.contains(std::string(k))) member(std::string(k));
  for (const auto& [k, e] : v.items()) {
    if (k == "$defs" || std::find(kFirst.begin(), kFirst.end(), k) != kFirst.end()) continue;
    member(k);
  }
  if (v.contains("$defs")) member("$defs");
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
