#pragma once
// Tool descriptors: what an assistant learns of each tool from a tools-list
// answer: its name, its description, the JSON Schema of its arguments (the
// input schema) and of its structured answer (the output schema).
//
// Schemas are generated from the records' declarations (input: the read
// form; output: the written form, floats admitting null since a non-finite
// number is written as null), trimmed of the root's "title" and
// "description", and cached per thread: building a descriptor twice on one
// thread hands out the very same schema objects; another thread generates
// its own, equal ones. The tool without arguments shares one empty-object
// input schema, {"properties": {}, "type": "object"}, made once per process.
//
// A parameter record whose schema root is not of type "object" is a
// programming error: the first build stops the program with
// "Invalid input schema for `{type}`: {reason}".

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace veltrix::json {
class Codec;
}

namespace veltrix::mcp::server {

using SharedSchema = std::shared_ptr<const nlohmann::json>;

struct ToolDescriptor {
  std::string_view name;
  std::string_view description;
  SharedSchema input_schema;
  SharedSchema output_schema;

  // {"name", "description", "inputSchema", "outputSchema"} in this order, as
  // compact JSON text (schemas with their keys in ascending order).
  std::string to_text() const;
};

// The input schema of a parameter record; `type_name` names it in the
// refusal message.
SharedSchema input_schema(const json::Codec& params, std::string_view type_name);
// The output schema of a result record.
SharedSchema output_schema(const json::Codec& result);
// The empty-object input schema of a tool that takes no arguments.
SharedSchema empty_object_schema();
// Why a generated input schema cannot be a tool's ("" when it can).
std::string input_schema_refusal(const nlohmann::json& root);

// The descriptor builders, one per tool whose records exist.
ToolDescriptor scan_tool_attr();
ToolDescriptor monitor_tool_attr();
ToolDescriptor monitor_line_tool_attr();
ToolDescriptor load_tool_attr();
ToolDescriptor sweep_tool_attr();
ToolDescriptor list_snapshots_tool_attr();
ToolDescriptor list_sessions_tool_attr();
ToolDescriptor interrupted_tool_attr();
ToolDescriptor templates_tool_attr();
ToolDescriptor read_snapshot_tool_attr();
ToolDescriptor session_summary_tool_attr();
ToolDescriptor compare_tool_attr();
ToolDescriptor history_tool_attr();
ToolDescriptor desk_mode_tool_attr();

}  // namespace veltrix::mcp::server
