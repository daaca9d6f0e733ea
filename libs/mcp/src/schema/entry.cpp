/*
 * Builds the JSON Schema text of one table row and finds a row by its exact name.
 */
#include "veltrix/mcp/schema/entry.hpp"

#include "veltrix/json/schema.hpp"

namespace veltrix::mcp::schema {

std::string Entry::render() const {
  json::SchemaBuilder builder(json::SchemaForm::Read);
  nlohmann::json doc = root(builder);
  // Set after root() has filled the document, so the row's own title and description replace
  // whatever the builder put under those keys. A row named `wire-log` gets an `$id` ending in
  // `wire-log.json`.
  doc["$id"] = std::string(kSchemaBase) + std::string(name) + ".json";
  doc["title"] = std::string(title);
  doc["description"] = std::string(description);
  return json::schema_text(doc) + "\n";
}

std::optional<Entry> entry(std::string_view name) {
  // A linear, case-sensitive scan that hands back a copy of the first match; an unknown name gives
  // nullopt.
  for (const Entry& e : entries())
    if (e.name == name) return e;
  return std::nullopt;
}

}  // namespace veltrix::mcp::schema
