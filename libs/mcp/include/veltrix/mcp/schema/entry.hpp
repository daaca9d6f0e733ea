#pragma once
// The JSON Schema documents the bench serves under "veltrix://schema/" and
// the schema subcommand writes as "<name>.json": one table entry per record
// filed, written or returned, and the renderer of one entry's document.
//
// A document is the read-form schema of its record made by a fresh builder,
// with "$id" (the base address and "<name>.json"), the entry's "title" and
// "description" in place of the record's own, written with the key order of
// schema documents, two-space indent, ending in one line feed. The same entry
// always renders to the same bytes.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrix::json {
class SchemaBuilder;
}

namespace veltrix::mcp::schema {

// The one setting of the documents' addresses: an https address whose path
// ends in "/schema/".
inline constexpr std::string_view kSchemaBase = "https://schemas.veltrix.invalid/schema/";

struct Entry {
  std::string_view name;
  std::string_view title;
  std::string_view description;
  nlohmann::json (*root)(json::SchemaBuilder&);

  std::string render() const;
};

const std::vector<Entry>& entries();
// The entry named exactly `name` (no change of case, no trimming).
std::optional<Entry> entry(std::string_view name);

}  // namespace veltrix::mcp::schema
