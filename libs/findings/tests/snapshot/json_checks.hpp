#pragma once
// Checks shared by the tests of the snapshot records' JSON forms: a document
// read from text and from its parsed value, refusals on both roads, the
// read-form "required" lists against what the readers refuse, and the
// written documents against both schema forms (python3-jsonschema).

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::findings::snapshot::checks {

// Reads `text` from text and from its parsed value; both must give the same
// record.
template <class T>
std::optional<T> read_both(std::string_view text) {
  auto from_text = json::read<T>(text);
  EXPECT_TRUE(from_text) << text << ": " << from_text.error().message();
  auto parsed = json::parse(text);
  if (!from_text || !parsed) return std::nullopt;
  auto from_value = json::from_value<T>(*parsed);
  EXPECT_TRUE(from_value) << text << ": " << from_value.error().message();
  if (!from_value) return std::nullopt;
  EXPECT_EQ(*from_text, *from_value) << text;
  return *from_text;
}

// One faulty document: the refusal from text (without its position) and
// from the parsed value. `value` is null when it reads the same on both
// roads, "" when the parsed value is accepted (a repeated key keeps its
// last member there).
struct Refusal {
  std::string doc;
  std::string text;
  const char* value = nullptr;
};

template <class T>
void expect_refusals(std::initializer_list<Refusal> cases) {
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.doc);
    auto from_text = json::read<T>(c.doc);
    ASSERT_FALSE(from_text) << "text road accepted it";
    EXPECT_EQ(from_text.error().sentence(), c.text);
    EXPECT_TRUE(from_text.error().position().has_value());
    auto parsed = json::parse(c.doc);
    ASSERT_TRUE(parsed) << parsed.error().message();
    auto from_value = json::from_value<T>(*parsed);
    const std::string want = c.value ? c.value : c.text;
    if (want.empty()) {
      EXPECT_TRUE(from_value) << from_value.error().message();
    } else {
      ASSERT_FALSE(from_value) << "value road accepted it";
      EXPECT_EQ(from_value.error().sentence(), want);
      EXPECT_FALSE(from_value.error().position().has_value());
    }
  }
}

// The three sinks: compact text as given, pretty text that reads back to
// the same record, and an in-memory value with the same members, which
// lists its keys by name.
template <class T>
void expect_sinks(const T& record, std::string_view compact) {
  EXPECT_EQ(json::write(record), compact);
  auto pretty = json::read<T>(json::write_pretty(record));
  ASSERT_TRUE(pretty) << pretty.error().message();
  EXPECT_EQ(*pretty, record);
  const nlohmann::json value = json::to_value(record);
  EXPECT_EQ(value, *json::parse(compact));
  auto back = json::from_value<T>(value);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, record);
}

// The keys of a value's top-level object, in the value's own order.
inline std::vector<std::string> keys_of(const nlohmann::json& value) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : value.items()) keys.push_back(k);
  return keys;
}

// Leaves out of `instance` every key that the read-form schema does not
// require, at every level (references followed into $defs).
inline void strip_optional(nlohmann::json& instance, const nlohmann::json& schema,
                           const nlohmann::json& defs) {
  const nlohmann::json* s = &schema;
  if (s->contains("$ref")) {
    const std::string ref = (*s)["$ref"];
    s = &defs[ref.substr(std::string("#/$defs/").size())];
  }
  if (s->contains("anyOf")) {
    if (instance.is_null()) return;
    for (const auto& alt : (*s)["anyOf"])
      if (!(alt.contains("type") && alt["type"] == "null"))
        return strip_optional(instance, alt, defs);
  }
  if (instance.is_array() && s->contains("items")) {
    for (auto& item : instance) strip_optional(item, (*s)["items"], defs);
  } else if (instance.is_object() && s->contains("properties")) {
    const nlohmann::json required = s->value("required", nlohmann::json::array());
    for (auto it = instance.begin(); it != instance.end();) {
      if (std::find(required.begin(), required.end(), it.key()) == required.end()) {
        it = instance.erase(it);
      } else {
        strip_optional(it.value(), (*s)["properties"][it.key()], defs);
        ++it;
      }
    }
  }
}

// The read form's "required" list is what the readers refuse to go
// without: each key of the written record left out in turn is refused on
// both roads exactly when the list holds it.
template <class T>
void expect_required_as_read(const T& record) {
  const nlohmann::json required =
      json::schema_document<T>(json::SchemaForm::Read).value("required", nlohmann::json::array());
  const nlohmann::json written = json::to_value(record);
  for (const auto& [key, v] : written.items()) {
    SCOPED_TRACE(key);
    nlohmann::json less = written;
    less.erase(key);
    const bool want = std::find(required.begin(), required.end(), key) == required.end();
    EXPECT_EQ(bool(json::from_value<T>(less)), want);
    EXPECT_EQ(bool(json::read<T>(json::write(less))), want);
  }
}

// Schema cases for written records: each valid under the written form and,
// with every key the read form does not require left out, under the read
// form; that stripped document is also read back on both roads.
template <class T>
void add_schema_cases(std::vector<testing::SchemaCase>& cases, const std::string& name,
                      const std::vector<T>& records) {
  const nlohmann::json written_schema = json::schema_document<T>(json::SchemaForm::Written);
  const nlohmann::json read_schema = json::schema_document<T>(json::SchemaForm::Read);
  const nlohmann::json defs = read_schema.value("$defs", nlohmann::json::object());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string doc = json::write(records[i]);
    cases.push_back({name + " " + std::to_string(i) + " written", json::schema_text(written_schema),
                     doc, true});
    nlohmann::json stripped = *json::parse(doc);
    strip_optional(stripped, read_schema, defs);
    EXPECT_TRUE(read_both<T>(json::write(stripped))) << json::write(stripped);
    cases.push_back({name + " " + std::to_string(i) + " stripped", json::schema_text(read_schema),
                     json::write(stripped), true});
  }
}

inline void expect_schemas_hold(const std::vector<testing::SchemaCase>& cases) {
  if (!testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  EXPECT_EQ(testing::check_schemas(cases), "");
}

}  // namespace veltrix::findings::snapshot::checks
