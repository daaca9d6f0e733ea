/*
 * Builds the descriptors that tell an MCP client what a tool is called, what it does and which
 * JSON it takes and gives. The *_tool_attr functions pair a name and a text with schemas made from
 * the codecs of the parameter and result records. Schemas are generated on first use, cut down and
 * kept in caches of the calling thread, so later calls on that thread hand out the same shared
 * object. ToolDescriptor::to_text then writes the finished descriptor as JSON.
 */
#include "veltrix/mcp/server/tool_descriptor.hpp"

#include <cstdio>
#include <map>

#include "tool_descriptions.hpp"
#include "veltrix/core/failure.hpp"
#include "veltrix/findings/compare/comparison.hpp"
#include "veltrix/json/codec.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/mcp/server/load_records.hpp"
#include "veltrix/mcp/server/reading_records.hpp"
#include "veltrix/mcp/server/scan_records.hpp"
#include "veltrix/mcp/server/sweep_records.hpp"
#include "veltrix/mcp/server/template_records.hpp"

namespace veltrix::mcp::server {

namespace {

// A refusal is kept like a schema, so every later build on the thread fails
// the same way.
struct InputEntry {
  // Stays null when `refusal` is set; input_schema goes to core::fail before it would return it.
  SharedSchema schema;
  // Empty means the schema was accepted.
  std::string refusal;
};

// The two forms of one record differ: only the written form lets a float be null. That is why the
// caches keep read and written schemas apart.
nlohmann::json generated(const json::Codec& root, json::SchemaForm form) {
  json::SchemaBuilder builder(form);
  builder.set_floats_admit_null(form == json::SchemaForm::Written);
  return builder.document(root);
}

// Works on a copy because the generated root stays shared and const in its cache. Only the
// top-level title and description go; those of nested schemas stay. Erasing an absent key does
// nothing.
SharedSchema trimmed(const nlohmann::json& root) {
  nlohmann::json copy = root;
  copy.erase("title");
  copy.erase("description");
  return std::make_shared<const nlohmann::json>(std::move(copy));
}

// The four caches of this thread, by record.
struct Caches {
  // The key is the codec's address, so a codec must stay in place for as long as the thread uses
  // these caches.
  std::map<const json::Codec*, SharedSchema> generated_read;
  std::map<const json::Codec*, InputEntry> input;
  std::map<const json::Codec*, SharedSchema> generated_written;
  std::map<const json::Codec*, SharedSchema> output;
};
// One set per thread means no locking, at the price of generating each schema again on every
// thread that asks for it.
thread_local Caches caches;

// The key does not hold the form, so a cache must be passed with the same form every time. The
// returned reference survives later insertions, since std::map does not move its nodes.
const SharedSchema& generated_cached(std::map<const json::Codec*, SharedSchema>& cache,
                                     const json::Codec& root, json::SchemaForm form) {
  auto it = cache.find(&root);
  if (it == cache.end())
    it = cache.emplace(&root, std::make_shared<const nlohmann::json>(generated(root, form))).first;
  return it->second;
}

}  // namespace

// Returns an empty string for an acceptable root, else the reason. The order matters: find on the
// root and the string comparison rely on the checks before them.
std::string input_schema_refusal(const nlohmann::json& root) {
  if (!root.is_object())
    return "Schema serialization produced non-object value: expected JSON object but got " +
           root.dump();
  const auto type = root.find("type");
  if (type == root.end())
    return "Schema is missing 'type' field. MCP specification requires inputSchema to have root "
           "type 'object'.";
  // A list of types ends here too: {"type":["object","null"]} is refused, although it allows an
  // object.
  if (!type->is_string())
    return "Schema 'type' field has unexpected format: " + type->dump() + ". Expected \"object\".";
  if (*type != "object")
    return "MCP specification requires tool inputSchema to have root type 'object', but found '" +
           type->get<std::string>() + "'.";
  return {};
}

// `type_name` serves the message only and is not part of the key, so the cached refusal is kept
// without it.
SharedSchema input_schema(const json::Codec& params, std::string_view type_name) {
  auto it = caches.input.find(&params);
  if (it == caches.input.end()) {
    const SharedSchema& root =
        generated_cached(caches.generated_read, params, json::SchemaForm::Read);
    InputEntry entry;
    entry.refusal = input_schema_refusal(*root);
    if (entry.refusal.empty()) entry.schema = trimmed(*root);
    // Stored before the refusal is acted on, so a bad schema is remembered as well as a good one.
    it = caches.input.emplace(&params, std::move(entry)).first;
  }
  // Reached for fresh and cached entries alike.
  if (!it->second.refusal.empty()) {
    const std::string message =
        "Invalid input schema for `" + std::string(type_name) + "`: " + it->second.refusal;
    // Goes to stderr because a stdio server uses stdout for the protocol.
    std::fprintf(stderr, "%s\n", message.c_str());
    core::fail(message);
  }
  return it->second.schema;
}

// Uses the written form, and unlike input_schema has no root check and no refusal to remember.
SharedSchema output_schema(const json::Codec& result) {
  auto it = caches.output.find(&result);
  if (it == caches.output.end()) {
    const SharedSchema& root =
        generated_cached(caches.generated_written, result, json::SchemaForm::Written);
    it = caches.output.emplace(&result, trimmed(*root)).first;
  }
  return it->second;
}

SharedSchema empty_object_schema() {
  // Built once for all threads; initialization of a local static is thread-safe. The explicit
  // object() matters, as an empty {} would give null for "properties".
  static const SharedSchema schema = std::make_shared<const nlohmann::json>(
      nlohmann::json{{"type", "object"}, {"properties", nlohmann::json::object()}});
  return schema;
}

std::string ToolDescriptor::to_text() const {
  // Joined by hand to fix the key order. A plain nlohmann object sorts its keys and would put
  // "description" before "name".
  std::string out = "{\"name\":";
  out += json::write(nlohmann::json(std::string(name)));
  out += ",\"description\":";
  out += json::write(nlohmann::json(std::string(description)));
  out += ",\"inputSchema\":";
  out += json::write(*input_schema);
  // A tool without an output schema gets no "outputSchema" key at all, rather than a null one.
  if (output_schema) {
    out += ",\"outputSchema\":";
    out += json::write(*output_schema);
  }
  out += '}';
  return out;
}

namespace {

// `params_name` is written out by the caller and shows up only if the input schema is refused, so
// a wrong name here would mislead only that message.
template <class Params, class Result>
ToolDescriptor make(std::string_view name, std::string_view description,
                    std::string_view params_name) {
  return {name, description, input_schema(json::codec_of<Params>(), params_name),
          output_schema(json::codec_of<Result>())};
}

}  // namespace

ToolDescriptor scan_tool_attr() {
  return make<ScanParams, ScanResult>("scan", descriptions::scan,
                                      "veltrix::mcp::server::ScanParams");
}
ToolDescriptor monitor_tool_attr() {
  return make<MonitorParams, MonitorResult>("monitor", descriptions::monitor,
                                            "veltrix::mcp::server::MonitorParams");
}
ToolDescriptor monitor_line_tool_attr() {
  return make<MonitorLineParams, MonitorLineResult>("monitor_line", descriptions::monitor_line,
                                                    "veltrix::mcp::server::MonitorLineParams");
}
ToolDescriptor load_tool_attr() {
  return make<LoadParams, LoadResult>("load", descriptions::load,
                                      "veltrix::mcp::server::LoadParams");
}
ToolDescriptor sweep_tool_attr() {
  return make<SweepParams, SweepResult>("sweep", descriptions::sweep,
                                        "veltrix::mcp::server::SweepParams");
}
ToolDescriptor list_snapshots_tool_attr() {
  return make<ListSnapshotsParams, SnapshotList>("list_snapshots", descriptions::list_snapshots,
                                                 "veltrix::mcp::server::ListSnapshotsParams");
}
ToolDescriptor list_sessions_tool_attr() {
  return make<ListSessionsParams, SessionList>("list_sessions", descriptions::list_sessions,
                                               "veltrix::mcp::server::ListSessionsParams");
}
// Takes no parameters, so there is no record to generate from: the shared empty object schema
// stands in and the input check is skipped.
ToolDescriptor interrupted_tool_attr() {
  return {"interrupted", descriptions::interrupted, empty_object_schema(),
          output_schema(json::codec_of<InterruptedList>())};
}
ToolDescriptor templates_tool_attr() {
  return make<TemplatesParams, TemplateList>("templates", descriptions::templates,
                                             "veltrix::mcp::server::TemplatesParams");
}
ToolDescriptor read_snapshot_tool_attr() {
  return make<ReadSnapshotParams, findings::snapshot::DiagnosticSnapshot>(
      "read_snapshot", descriptions::read_snapshot, "veltrix::mcp::server::ReadSnapshotParams");
}
ToolDescriptor session_summary_tool_attr() {
  return make<SessionSummaryParams, SessionReport>("session_summary", descriptions::session_summary,
                                                   "veltrix::mcp::server::SessionSummaryParams");
}
ToolDescriptor compare_tool_attr() {
  return make<CompareParams, findings::compare::Comparison>(
      "compare", descriptions::compare, "veltrix::mcp::server::CompareParams");
}
ToolDescriptor history_tool_attr() {
  return make<HistoryParams, History>("history", descriptions::history,
                                      "veltrix::mcp::server::HistoryParams");
}
ToolDescriptor desk_mode_tool_attr() {
  return make<DeskModeParams, DeskModeResult>("desk_mode", descriptions::desk_mode,
                                              "veltrix::mcp::server::DeskModeParams");
}

}  // namespace veltrix::mcp::server
