// Tool descriptors: exact schemas where assistants read them byte for byte,
// required lists and definitions, the per-thread caches, the refusal of a
// parameter record that is no object, and every schema checked as a 2020-12
// schema (with written answers checked against it) by python3-jsonschema.

#include "veltrix/mcp/server/tool_descriptor.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "veltrix/json/converted.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/mcp/server/load_records.hpp"
#include "veltrix/mcp/server/reading_records.hpp"
#include "veltrix/mcp/server/scan_records.hpp"
#include "veltrix/mcp/server/template_records.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace server = veltrix::mcp::server;
using nlohmann::json_literals::operator""_json;

namespace tool_descriptor_test {

namespace json = veltrix::json;

// Exercises the tool descriptors from two sides: the schemas they publish, and the text that
// records are actually written as. The function here builds a fresh list of descriptors, which the
// member-order test and the schema-check test loop over, so a tool left out of it escapes both.
// Other tests pin chosen schemas by value, compare pointers to prove the schemas are cached, and
// push a string-shaped record through the input-schema check to see it refused. The schema-check
// test then gathers schema and answer pairs, some meant to be rejected, and hands them to an
// outside validator in one call.
std::vector<server::ToolDescriptor> all_descriptors() {
  return {server::scan_tool_attr(),
          server::monitor_tool_attr(),
          server::monitor_line_tool_attr(),
          server::load_tool_attr(),
          server::list_snapshots_tool_attr(),
          server::list_sessions_tool_attr(),
          server::interrupted_tool_attr(),
          server::templates_tool_attr(),
          server::read_snapshot_tool_attr(),
          server::session_summary_tool_attr(),
          server::desk_mode_tool_attr(),
          server::compare_tool_attr(),
          server::history_tool_attr()};
}

// Compares whole serialized strings, so member order, spacing and wording all count. A tool
// without parameters publishes an empty `properties` and no `$schema` line, while one with an
// optional parameter carries `$schema`, a null default and a type list that admits null.
TEST(ToolDescriptor, ExactInputSchemas) {
  EXPECT_EQ(json::write(*server::interrupted_tool_attr().input_schema),
            R"({"properties":{},"type":"object"})");
  EXPECT_EQ(
      json::write(*server::list_snapshots_tool_attr().input_schema),
      R"({"$schema":"https://json-schema.org/draft/2020-12/schema","properties":{"uid":{"default":null,)"
      R"("description":"Only snapshots of this fixture, by RDM UID (`4D50:0A1B2C3D`).",)"
      R"("type":["string","null"]}},"type":"object"})");
}

TEST(ToolDescriptor, DescriptorTextHasFourMembersInOrder) {
  for (const auto& d : all_descriptors()) {
    // The order is checked on the raw text because parsing into nlohmann::json sorts object keys
    // and would lose it. `find` returns the first occurrence, so the `description` members deeper
    // inside the schemas do not disturb the comparison.
    const std::string text = d.to_text();
    const auto value = nlohmann::json::parse(text);
    EXPECT_EQ(value.size(), 4u) << d.name;
    EXPECT_LT(text.find("\"name\""), text.find("\"description\"")) << d.name;
    EXPECT_LT(text.find("\"description\""), text.find("\"inputSchema\"")) << d.name;
    EXPECT_LT(text.find("\"inputSchema\""), text.find("\"outputSchema\"")) << d.name;
    // Only the root of each schema is looked at here; descriptions on single properties are
    // allowed and expected.
    for (const auto* s : {&value["inputSchema"], &value["outputSchema"]}) {
      EXPECT_FALSE(s->contains("title")) << d.name;
      EXPECT_FALSE(s->contains("description")) << d.name;
    }
    // `interrupted` takes no parameters and its input schema has no `$schema` member, so it is
    // left out of this check. Its output schema is still held to the check below.
    if (d.name != "interrupted") {
      EXPECT_EQ(value["inputSchema"]["$schema"], "https://json-schema.org/draft/2020-12/schema");
      EXPECT_EQ(value["inputSchema"]["type"], "object");
    }
    EXPECT_EQ(value["outputSchema"]["$schema"], "https://json-schema.org/draft/2020-12/schema");
  }
}

TEST(ToolDescriptor, RequiredListsAndDefinitions) {
  const auto load = server::load_tool_attr();
  // JSON arrays compare element by element in order, so this also proves that `uid` is the sole
  // required argument; `slots` can be omitted because it defaults to an empty list.
  EXPECT_EQ((*load.input_schema)["required"], R"(["uid"])"_json);
  EXPECT_EQ((*load.input_schema)["properties"]["slots"]["items"],
            R"({"$ref":"#/$defs/SlotLevel"})"_json);
  EXPECT_EQ((*load.input_schema)["properties"]["slots"]["default"], "[]"_json);
  EXPECT_EQ((*load.input_schema)["$defs"].size(), 1u);
  const auto& out = *load.output_schema;
  // The field's description sits beside "anyOf", never inside it.
  auto plan = out["properties"]["profile_plan"];
  EXPECT_TRUE(plan["description"].is_string());
  // `plan` is a copy, so removing the description leaves the shared schema untouched. What remains
  // must then match exactly, with no further member beside `anyOf`.
  plan.erase("description");
  EXPECT_EQ(plan, R"({"anyOf":[{"$ref":"#/$defs/ProfilePlanResult"},{"type":"null"}]})"_json);
  const auto& required = out["required"];
  // A field that the writer leaves out when absent must not be listed as required, or a plain load
  // answer would fail its own schema. ToolRecords below checks the writing side for the same two
  // fields.
  EXPECT_EQ(std::count(required.begin(), required.end(), "profile_plan"), 0);
  EXPECT_EQ(std::count(required.begin(), required.end(), "rested"), 0);
  // JSON has no way to write NaN, so the type must admit null beside number. The case with a
  // non-finite reading further down depends on this.
  EXPECT_EQ(out["$defs"]["Movement"]["properties"]["before"]["type"], R"(["number","null"])"_json);
  EXPECT_EQ(out["$defs"]["Movement"]["properties"]["before"]["format"], "double");

  const auto interrupted = *server::interrupted_tool_attr().output_schema;
  std::vector<std::string> names;
  // The names are collected in iteration order and compared as a whole list, so an extra
  // definition, a missing one or a change of order fails the test.
  for (const auto& [name, def] : interrupted["$defs"].items()) names.push_back(name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"InterruptedRun", "InterruptedTask", "TaskKind", "Uid"}));
  EXPECT_EQ(interrupted["$defs"]["InterruptedTask"]["required"],
            R"(["id","kind","port","holds_output","started_at_unix_ms"])"_json);
  EXPECT_EQ(interrupted["$defs"]["InterruptedRun"]["required"],
            R"(["pid","program","started_at_unix_ms","tasks"])"_json);
  // The line breaks are part of the published description, so rewrapping the text it comes from
  // changes this string too.
  EXPECT_EQ(interrupted["$defs"]["InterruptedRun"]["description"],
            "One run `interrupted` lists: [`veltrix_diagnostics::Interrupted`]\nwithout what names "
            "this machine — the hostname and the running file's\npath are left out, and each "
            "task's file is a capture name, or `~/…`\nwhen it is not under a root (10-22 L4). The "
            "tool is read-only, so\nnothing here is needed to act on the run.");

  // `scan`: "worst" and "roster" always written, null when none.
  const auto& scan = *server::scan_tool_attr().output_schema;
  EXPECT_EQ(scan["required"],
            R"(["line","worst","discovered","unresolved","scanned","line_findings","roster",)"
            R"("skipped","failed","problems"])"_json);
  auto worst = scan["properties"]["worst"];
  worst.erase("description");
  EXPECT_EQ(worst, R"({"anyOf":[{"$ref":"#/$defs/Severity"},{"type":"null"}]})"_json);
  EXPECT_TRUE(scan["$defs"].contains("Roster"));
  EXPECT_TRUE(scan["$defs"].contains("ScanListing"));
  // With no `required` list, an empty argument object is a valid call of `scan`; the schema-check
  // test sends `{}` to confirm it.
  EXPECT_FALSE(server::scan_tool_attr().input_schema->contains("required"));

  const auto history = *server::history_tool_attr().output_schema;
  EXPECT_EQ(history["required"],
            R"(["uid","model","visits","sessions","notes","walks","loads","recurring"])"_json);
  const auto& visit = history["$defs"]["Visit"];
  const auto& visit_required = visit["required"];
  EXPECT_EQ(visit_required.size(), 13u);
  // `lifetime` may be missing from a visit, whereas `device_hours` below can be null. The two ways
  // of saying "no value" are not interchangeable for a reader of the answer.
  EXPECT_EQ(std::count(visit_required.begin(), visit_required.end(), "lifetime"), 0);
  EXPECT_EQ(visit["properties"]["device_hours"]["type"], R"(["integer","null"])"_json);
  EXPECT_EQ(history["$defs"]["NoteEntry"]["required"],
            R"(["written_at_unix_ms","written_at","text"])"_json);
  for (const char* def : {"WalkEntry", "WalkedChannel", "Lifetime", "Comparison", "SessionListing",
                          "LoadEntry", "Recurring", "Issue"})
    EXPECT_TRUE(history["$defs"].contains(def)) << def;
  EXPECT_EQ(*server::history_tool_attr().input_schema,
            R"({"$schema":"https://json-schema.org/draft/2020-12/schema","properties":{"uid":)"
            R"({"description":"The fixture's RDM UID (`MMMM:DDDDDDDD`).","type":"string"}},)"
            R"("required":["uid"],"type":"object"})"_json);

  const auto templates = server::templates_tool_attr();
  EXPECT_FALSE(templates.input_schema->contains("required"));
  EXPECT_EQ((*templates.input_schema)["properties"]["uid"]["type"], R"(["string","null"])"_json);
  const auto& listing = (*templates.output_schema)["$defs"]["TemplateListing"];
  EXPECT_EQ(listing["required"].size(), 14u);
  // Compared whole, so this property carries its type list and nothing else, not even a
  // description.
  EXPECT_EQ(listing["properties"]["source_label"], R"({"type":["string","null"]})"_json);
  EXPECT_EQ((*templates.output_schema)["$defs"].size(), 2u);
}

// Pointer equality, not just equal content, shows that a second call on the same thread reuses the
// schema instead of building it again.
TEST(ToolDescriptor, SchemasAreSharedPerThread) {
  const auto a = server::load_tool_attr();
  const auto b = server::load_tool_attr();
  EXPECT_EQ(a.input_schema.get(), b.input_schema.get());
  EXPECT_EQ(a.output_schema.get(), b.output_schema.get());
  EXPECT_EQ(server::interrupted_tool_attr().input_schema.get(),
            server::interrupted_tool_attr().input_schema.get());
  server::ToolDescriptor other;
  // The thread is joined before `other` is read, so there is no race on it. `a` is still held at
  // that point, so a different address means a separate object and not reused memory; the contents
  // must be equal all the same.
  std::thread([&] { other = server::load_tool_attr(); }).join();
  EXPECT_NE(other.input_schema.get(), a.input_schema.get());
  EXPECT_EQ(*other.input_schema, *a.input_schema);
  EXPECT_EQ(*other.output_schema, *a.output_schema);
}

// A parameter record whose JSON form is a bare string, which gives the input-schema check
// something to refuse.
struct NotAnObject {
  std::string text;
};
// The pointer parameter is unnamed and never read; it only selects this overload for the type. The
// codec is a function-local static, so it is built on the first call and the returned reference
// stays valid afterwards.
const json::Codec& json_codec(const NotAnObject*) {
  static const json::Converted<NotAnObject, std::string> codec(
      "NotAnObject", nullptr, [](const NotAnObject& v) { return v.text; },
      [](std::string&& s, NotAnObject& out) -> std::optional<std::string> {
        out.text = std::move(s);
        return std::nullopt;
      });
  return codec;
}

// An empty string means the schema is accepted; otherwise the text is the reason. Three refusals
// are told apart: no `type`, a `type` naming something else, and a `type` that is not a string.
// The last applies even to a list that includes "object", and quotes the list as compact JSON.
TEST(ToolDescriptor, RefusalReasons) {
  EXPECT_EQ(server::input_schema_refusal(R"({"type":"object"})"_json), "");
  EXPECT_EQ(server::input_schema_refusal(R"({})"_json),
            "Schema is missing 'type' field. MCP specification requires inputSchema to have root "
            "type 'object'.");
  EXPECT_EQ(server::input_schema_refusal(R"({"type":"string"})"_json),
            "MCP specification requires tool inputSchema to have root type 'object', but found "
            "'string'.");
  EXPECT_EQ(
      server::input_schema_refusal(R"({"type":["object","null"]})"_json),
      "Schema 'type' field has unexpected format: [\"object\",\"null\"]. Expected \"object\".");
}

// EXPECT_DEATH runs the statement in a child process and matches its error output against the text
// as a regular expression, so the test program itself survives. GoogleTest runs suites whose names
// end in DeathTest ahead of the others, before the test above starts a thread.
TEST(ToolDescriptorDeathTest, ParameterRecordThatIsNoObjectStopsTheProgram) {
  EXPECT_DEATH(server::input_schema(json::codec_of<NotAnObject>(), "tests::NotAnObject"),
               "Invalid input schema for `tests::NotAnObject`: MCP specification requires tool "
               "inputSchema to have root type 'object', but found 'string'.");
}

TEST(ToolDescriptor, SchemasAreValidAndDescribeWrittenAnswers) {
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  std::vector<veltrix::testing::SchemaCase> cases;
  for (const auto& d : all_descriptors()) {
    // Only `load`, `read_snapshot`, `session_summary` and `compare` need an argument.
    const bool takes_nothing = d.name != "load" && d.name != "read_snapshot" &&
                               d.name != "session_summary" && d.name != "compare" &&
                               d.name != "history";
    // The last member says whether the validator should accept the instance. `{}` must pass where
    // nothing is required and fail where an argument is.
    cases.push_back(
        {std::string(d.name) + " input", json::write(*d.input_schema), "{}", takes_nothing});
    // A bare null must be rejected by each output schema, which catches a schema so loose that it
    // accepts anything.
    cases.push_back(
        {std::string(d.name) + " output", json::write(*d.output_schema), "null", false});
  }
  const std::string interrupted = json::write(*server::interrupted_tool_attr().output_schema);
  server::InterruptedList list;
  list.runs.push_back({.pid = 7, .program = "app", .started_at_unix_ms = 1, .tasks = {}});
  list.runs[0].tasks.push_back({.id = 1,
                                .kind = veltrix::state::running::TaskKind::Load,
                                .uid = veltrix::rdm::Uid(0x4D50, 0x0A1B2C3D),
                                .port = "widget",
                                .simulated = true,
                                .file = "runs/x-load.json",
                                .holds_output = true,
                                .started_at_unix_ms = 2});
  // Leaves `uid` and `file` unset, so the answer covers both a fully filled task and one with the
  // optional members absent.
  server::InterruptedTask bare;
  bare.id = 2;
  bare.port = "widget";
  bare.started_at_unix_ms = 3;
  list.runs[0].tasks.push_back(bare);
  cases.push_back({"interrupted answer", interrupted, json::write(list)});
  cases.push_back({"interrupted empty", interrupted, json::write(server::InterruptedList{})});
  // Written by hand because the record's own writer puts `port` in even when it is not set to
  // anything useful. The four other required members are present, so the missing `port` alone
  // makes it invalid.
  cases.push_back({"interrupted task without port", interrupted,
                   R"({"runs":[{"pid":1,"program":"app","started_at_unix_ms":1,"tasks":[{"id":1,)"
                   R"("kind":"load","holds_output":false,"started_at_unix_ms":1}]}]})",
                   false});
  server::LoadResult load;
  load.sensors.emplace_back().before = std::numeric_limits<double>::quiet_NaN();
  load.slots.push_back({1, 0});
  cases.push_back({"load answer with a non-finite reading",
                   json::write(*server::load_tool_attr().output_schema), json::write(load)});
  server::TemplateList templates;
  // A default-constructed entry still has to come out with all fourteen required members, whatever
  // their values.
  templates.templates.emplace_back();
  cases.push_back({"templates answer", json::write(*server::templates_tool_attr().output_schema),
                   json::write(templates)});
  const std::string scan = json::write(*server::scan_tool_attr().output_schema);
  server::ScanResult empty_scan;
  empty_scan.line = "the simulator";
  cases.push_back({"scan answer, nothing found", scan, json::write(empty_scan)});
  server::ScanResult scanned = empty_scan;
  scanned.worst = veltrix::findings::assess::Severity::Warning;
  scanned.discovered = {"4D50:0A1B2C3D"};
  scanned.scanned.emplace_back().uid = "4D50:0A1B2C3D";
  scanned.roster.emplace().missing.push_back({veltrix::rdm::Uid(0x7FF1, 2), "Stage left", {}, 5});
  scanned.skipped.push_back({"7FF1:00000003", "left alone"});
  cases.push_back({"scan answer", scan, json::write(scanned)});
  // Carries just one of the ten required members, so it must be refused. It pairs with the empty
  // scan above, where `worst` is unset yet the written answer is valid because the member appears
  // as null.
  cases.push_back({"scan answer without worst", scan, R"({"line":"x"})", false});
  const std::string history = json::write(*server::history_tool_attr().output_schema);
  server::History unit;
  unit.uid = "4D50:0A1B2C3D";
  cases.push_back({"history of a unit never captured", history, json::write(unit)});
  // `first` refers into `unit.visits`, and adding the second visit may move the elements and leave
  // it dangling. Fill it in completely before that next `emplace_back`.
  server::Visit& first = unit.visits.emplace_back();
  first.issues.push_back({veltrix::findings::assess::Severity::Warning, "lamp-hours", "old"});
  first.notes.push_back({.written_at_unix_ms = 1, .written_at = "x", .text = "fan", .complaint = {}});
  // This visit sets `lifetime` and `since_previous` where the first leaves them unset, so one
  // answer checks both forms against the schema.
  server::Visit& second = unit.visits.emplace_back();
  second.device_hours = 1200;
  second.lifetime.emplace().counters.push_back({.counter = "device_hours", .reported = 12});
  second.since_previous.emplace();
  veltrix::tasks::walk::WalkedChannel channel;
  channel.channel = 1;
  channel.verdict = veltrix::tasks::walk::Verdict::Fail;
  second.walks.push_back({.finished_at_unix_ms = 2, .finished_at = "y", .summary = "1", .channels = {channel}});
  unit.sessions.emplace_back();
  unit.loads.emplace_back();
  unit.recurring.push_back({"lamp-hours", veltrix::findings::assess::Severity::Warning, 2, "old"});
  cases.push_back({"history answer", history, json::write(unit)});
  // All eight top-level members are present, so the refusal has to come from the visit, which
  // holds one member where thirteen are required.
  cases.push_back({"history visit without since_previous", history,
                   R"({"uid":"x","model":null,"visits":[{"path":"p"}],"sessions":[],"notes":[],)"
                   R"("walks":[],"loads":[],"recurring":[]})",
                   false});
  cases.push_back({"load arguments", json::write(*server::load_tool_attr().input_schema),
                   R"({"uid":"4D50:0A1B2C3D","slots":[{"channel":3,"value":0}],"level":null})"});
  // The result is a text that is empty when each case turned out as expected, so comparing it with
  // "" puts the validator's complaints into the failure message.
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

TEST(ToolRecords, WrittenFormsLeaveOutWhatTheyShould) {
  server::InterruptedTask task;
  task.port = "widget";
  // A default task shows the split: `uid`, `simulated` and `file` disappear when unset, while
  // required members are written even at zero or false. `kind` falls back to `monitor`.
  EXPECT_EQ(
      json::write(task),
      R"({"id":0,"kind":"monitor","port":"widget","holds_output":false,"started_at_unix_ms":0})");
  server::LoadResult load;
  const auto value = json::to_value(load);
  EXPECT_FALSE(value.contains("profile_plan"));
  EXPECT_FALSE(value.contains("rested"));
  // An unknown model is written as null instead of being left out, unlike the two fields checked
  // just before.
  EXPECT_TRUE(value["model"].is_null());
  EXPECT_EQ(json::write(server::InterruptedList{}), R"({"runs":[]})");
}

}  // namespace tool_descriptor_test
