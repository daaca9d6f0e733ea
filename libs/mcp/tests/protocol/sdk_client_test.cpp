// The tool server over stdio, driven by the official MCP TypeScript client
// (tools/mcp-client, installed by scripts/setup): what it negotiates and
// reads of the server, the tool list, `interrupted` checked against its
// output schema by the client's 2020-12 validator, and the protocol errors;
// then, over a captures folder the engine's own writers filled, the
// resource list, a read of each family and every reading tool, each answer
// checked by the client against the tool's output schema and again by
// python3-jsonschema.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/tasks/template/templates.hpp"
#include "veltrix/tasks/monitor/session_journal.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/findings/snapshot/take_snapshot.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/mcp/captures/address.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/mcp/server/resources.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_line.hpp"
#include "veltrix/testing/json_schema_check.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace fs = std::filesystem;

namespace sdk_client_test {

using nlohmann::json;

// On Linux this link names the running test binary, so the server is looked for beside it whatever
// the working directory.
fs::path here() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

TEST(SdkClient, DrivesTheServerOverStdio) {
  const fs::path tool = fs::path(VELTRIX_SOURCE_DIR) / "tools" / "mcp-client";
  // The client's packages are installed separately, so a checkout without them skips the test
  // where it would otherwise fail.
  if (!fs::exists(tool / "node_modules" / "@modelcontextprotocol" / "sdk"))
    GTEST_SKIP() << "tools/mcp-client has no node_modules (run scripts/setup)";
  const fs::path server = here() / "veltrix_mcp_stdio_server";
  ASSERT_TRUE(fs::exists(server)) << server;
  // A new folder for VELTRIX_RUNNING_DIR, apart from whatever the machine already keeps there; the
  // client's stderr goes into it too.
  veltrix::testing::TempDir dir;
  // The `cd` lets node find `client.mjs` and its modules. Stderr is sent to a file so that stdout
  // holds nothing but the JSON report, and the single quotes keep paths with spaces whole.
  const std::string cmd = "cd '" + tool.string() + "' && VELTRIX_RUNNING_DIR='" +
                          dir.path().string() + "' node client.mjs '" + server.string() + "' 2>'" +
                          (dir.path() / "stderr").string() + "'";
  const auto out = veltrix::testing::command_output(cmd);
  ASSERT_TRUE(out);
  // With exceptions off, output that is not JSON gives a discarded value, and the assertion below
  // can print what came instead.
  const json seen = json::parse(*out, nullptr, false);
  ASSERT_FALSE(seen.is_discarded()) << *out;

  EXPECT_EQ(seen["serverVersion"], json({{"name", "veltrix"}, {"version", "0.14.0"}}));
  EXPECT_EQ(seen["capabilities"], json::parse(R"({"resources":{},"tools":{}})"));
  const std::string instructions = seen["instructions"];
  // `rfind` from position 0 matches only at the start. With the phrase checked next, this leaves
  // the rest of the instructions free to change.
  EXPECT_EQ(instructions.rfind("Veltrix — diagnostic reports", 0), 0u);
  EXPECT_NE(instructions.find("what the app's Help window shows."), std::string::npos);

  const json& tools = seen["listTools"]["ok"];
  std::vector<std::string> names;
  for (const json& tool : tools) {
    names.push_back(tool["name"]);
    // A key added to or dropped from a tool's entry fails here.
    EXPECT_EQ(tool.size(), 4u);
    if (tool["name"] == "interrupted") {
      EXPECT_EQ(tool["inputSchema"], json::parse(R"({"properties":{},"type":"object"})"));
    }
  }
  // Compared as a list, so the order the server gives matters as well as the names.
  EXPECT_EQ(names, (std::vector<std::string>{"compare", "desk_mode", "history", "interrupted",
                                             "list_sessions", "list_snapshots", "read_snapshot",
                                             "session_summary", "templates"}));

  // The two calls must give the same result. It arrives twice, as structured content and as a text
  // block holding the same JSON in serialised form.
  for (const char* call : {"interrupted", "interruptedWithArguments"}) {
    const json& r = seen[call]["ok"];
    ASSERT_TRUE(r.is_object()) << seen[call];
    EXPECT_EQ(r["structuredContent"], json::parse(R"({"runs":[]})"));
    EXPECT_EQ(r["content"], json::parse(R"([{"type":"text","text":"{\"runs\":[]}"}])"));
    EXPECT_EQ(r["isError"], false);
  }
  // `scan` is not among the names listed above, so calling it is a protocol error, not a result
  // with `isError`. The SDK client itself puts "MCP error -32602: " in front of the server's
  // message.
  EXPECT_EQ(seen["scan"]["error"]["code"], -32602);
  EXPECT_EQ(seen["scan"]["error"]["message"], "MCP error -32602: tool not found");
  EXPECT_EQ(seen["ping"]["ok"], json::object());
  EXPECT_EQ(seen["templatesList"]["ok"]["resourceTemplates"], json::array());
}

namespace vjson = veltrix::json;

// A captures folder as the bench fills it: two snapshots of the simulated
// aura, a stopped and a killed monitor session, a note, a walk, a load
// run, a template and a PID table.
struct Fixture {
  veltrix::testing::TempDir dir;
  veltrix::rdm::Uid aura{0x4D50, 0x0A1B2C3D};
  std::vector<std::string> names;  // every capture, as the store names it
  // Both sessions are in `names` too; they are kept apart here because the test asks for a summary
  // of each.
  std::string stopped, killed;

  // Gives the path below the captures folder with forward slashes, the form that `uri_of` is given
  // later.
  std::string name_of(const fs::path& path) const {
    return fs::relative(path, dir.path()).generic_string();
  }

  // Uses EXPECT because googletest's ASSERT macros return from the function and cannot be used in
  // a constructor. If the snapshot fails, the constructor leaves early with `names` empty, and the
  // test's check for nine names stops it there.
  Fixture() {
    const veltrix::stores::captures::Captures store(dir.path());
    // A simulated responder and a fake clock, so the snapshot needs neither a fixture nor real
    // waiting.
    veltrix::rdm::Controller controller(
        std::make_unique<veltrix::rdm::sim::SimResponder>(veltrix::rdm::sim::bench()),
        veltrix::testing::kFakeController, std::make_unique<veltrix::testing::FakeClock>());
    const veltrix::findings::manufacturer_pids::ManufacturerPids tables;
    const auto models = veltrix::knowledge::quirks::ProfileLibrary::load(std::nullopt, true);
    const veltrix::text::Locale locale;
    auto read = veltrix::findings::snapshot::take_snapshot_within(controller, aura, tables, models,
                                                            locale, std::chrono::seconds(300));
    EXPECT_TRUE(read);
    if (!read) return;
    auto first = read->first;
    // The other times are offsets from this one: the stopped session starts at +1 s, the killed
    // one at +11 s, the second snapshot is at +60 s, the walk ends at +65 s and the load runs from
    // +66 s to +68.5 s.
    first.taken_at_unix_ms = 1'700'000'000'000;
    auto second = first;
    second.taken_at_unix_ms += 60'000;
    for (const auto* s : {&first, &second}) names.push_back(name_of(*store.save_snapshot(*s)));

    auto baseline = first;
    baseline.taken_at_unix_ms += 1'000;
    veltrix::tasks::poll::LeanSample sample;
    // 500 ms after the baseline, which agrees with the 0.5 s passed to `poll` below.
    sample.at_ms = baseline.taken_at_unix_ms + 500;
    sample.responded = true;
    auto session = veltrix::tasks::monitor::SessionWriter::start(store, baseline);
    EXPECT_TRUE(session && session->poll({}, sample, 0.5));
    const auto summary =
        veltrix::tasks::monitor::summarise(baseline, true, std::vector{sample}, {}, {}, {});
    // `finish` is called on the moved writer, which must not be used afterwards; it gives the path
    // of the finished session.
    stopped = name_of(*std::move(*session).finish(summary));
    baseline.taken_at_unix_ms += 10'000;
    // This writer never gets a `finish`, which is what makes the session count as killed. Its name
    // therefore has to come from `path()`.
    auto cut = veltrix::tasks::monitor::SessionWriter::start(store, baseline);
    EXPECT_TRUE(cut && cut->poll({}, std::nullopt, 1.0));
    killed = name_of(cut->path());
    names.push_back(stopped);
    names.push_back(killed);

    // The note ends in a control character, which JSON allows only in escaped form, so reading it
    // back also tries the escaping.
    names.push_back(
        name_of(*store.add_note_with(aura, first.taken_at_unix_ms, "replaced fan\u0007",
                                     std::vector{veltrix::findings::symptom::Symptom::Overheats})));
    veltrix::tasks::walk::WalkRecord walk;
    walk.uid = aura;
    walk.about_unix_ms = second.taken_at_unix_ms;
    walk.finished_at_unix_ms = second.taken_at_unix_ms + 5'000;
    // `emplace_back` returns the new element, so this adds one channel and numbers it in a single
    // statement.
    walk.channels.emplace_back().channel = 1;
    names.push_back(name_of(*store.save_walk(walk)));
    veltrix::tasks::load::LoadReport load;
    load.uid = aura;
    load.started_ms = second.taken_at_unix_ms + 6'000;
    // 2500 ms after the start, to agree with the 2.5 s in `held_s`.
    load.ended_ms = load.started_ms + 2'500;
    load.held_s = 2.5;
    load.summary = veltrix::text::Sentence("load-summary", {}, "Nothing moved.");
    names.push_back(name_of(*store.save_load(load)));
    veltrix::tasks::template_::SettingsTemplate t;
    // The ids come from the fixture and its snapshot, so the template describes the same model and
    // software as the other captures.
    t.manufacturer_id = aura.manufacturer_id;
    t.model_id = first.identity.info.model_id;
    t.software_version_id = first.identity.info.software_version_id;
    t.source = aura;
    t.read_at_unix_ms = second.taken_at_unix_ms;
    names.push_back(name_of(*veltrix::tasks::template_::save_template(store, t)));
    veltrix::findings::manufacturer_pids::ManufacturerPidFile pids;
    pids.manufacturer_id = 0x4D50;
    pids.manufacturer = "Example";
    // The PID table is written directly, not through the store, so its folder has to be made
    // first; an output stream would not create it.
    fs::create_directories(dir.path() / "pids");
    std::ofstream(dir.path() / "pids" / "example.json") << vjson::write_pretty(pids);
    names.push_back("pids/example.json");
  }
};

TEST(SdkClient, ReadsEveryResourceFamilyAndCallsEveryReadingTool) {
  const fs::path tool = fs::path(VELTRIX_SOURCE_DIR) / "tools" / "mcp-client";
  if (!fs::exists(tool / "node_modules" / "@modelcontextprotocol" / "sdk"))
    GTEST_SKIP() << "tools/mcp-client has no node_modules (run scripts/setup)";
  const fs::path server = here() / "veltrix_mcp_stdio_server";
  Fixture fixture;
  // Two snapshots, two sessions, the note, the walk, the load run, the template and the PID table.
  ASSERT_EQ(fixture.names.size(), 9u);
  const std::string uid = fixture.aura.to_string();

  const std::string help = veltrix::mcp::server::help_resources({}).at(0)["uri"];
  // A braced list of plain strings becomes a JSON array, which the `push_back` calls below rely
  // on.
  json reads = {"veltrix://schema/diagnostic-snapshot", help};
  for (const auto& name : fixture.names) reads.push_back(veltrix::mcp::captures::uri_of(name));
  // `key` names the answer in the client's report and is separate from `tool` because
  // `session_summary` is called twice, once for each session.
  const json calls = json::array({
      {{"key", "list_snapshots"}, {"tool", "list_snapshots"}, {"arguments", json::object()}},
      {{"key", "read_snapshot"}, {"tool", "read_snapshot"}, {"arguments", {{"snapshot", uid}}}},
      {{"key", "list_sessions"}, {"tool", "list_sessions"}, {"arguments", {{"uid", uid}}}},
      {{"key", "stopped"},
       {"tool", "session_summary"},
       {"arguments", {{"session", fixture.stopped}}}},
      {{"key", "killed"},
       {"tool", "session_summary"},
       {"arguments", {{"session", fixture.killed}}}},
      {{"key", "history"}, {"tool", "history"}, {"arguments", {{"uid", uid}}}},
      {{"key", "compare"}, {"tool", "compare"}, {"arguments", {{"a", uid}}}},
      {{"key", "desk_mode"}, {"tool", "desk_mode"}, {"arguments", json::object()}},
      {{"key", "templates"}, {"tool", "templates"}, {"arguments", {{"uid", uid}}}},
      {{"key", "interrupted"}, {"tool", "interrupted"}, {"arguments", json::object()}},
  });
  // The temporary stream closes at the end of the statement, so the script is complete before the
  // client starts.
  const fs::path script = fixture.dir.path() / "script.json";
  std::ofstream(script) << json({{"calls", calls}, {"reads", reads}}).dump();
  // Separate from the captures folder, so the stderr file does not land among the captures being
  // listed.
  veltrix::testing::TempDir running;
  const std::string cmd =
      "cd '" + tool.string() + "' && VELTRIX_RUNNING_DIR='" + running.path().string() +
      "' VELTRIX_CLIENT_SCRIPT='" + script.string() + "' node client.mjs '" + server.string() +
      "' '" + fixture.dir.path().string() + "' 2>'" + (running.path() / "stderr").string() + "'";
  const auto out = veltrix::testing::command_output(cmd);
  ASSERT_TRUE(out);
  const json seen = json::parse(*out, nullptr, false);
  ASSERT_FALSE(seen.is_discarded()) << *out;

  // Every capture listed once, after the schema documents and help pages.
  std::set<std::string> listed;
  for (const json& r : seen["resources"]["ok"]) listed.insert(r["uri"].get<std::string>());
  for (const json& uri : reads) EXPECT_EQ(listed.count(uri.get<std::string>()), 1u) << uri;
  for (const json& uri : reads) {
    const json& r = seen["reads"][uri.get<std::string>()]["ok"];
    ASSERT_TRUE(r.is_object()) << uri << seen["reads"][uri.get<std::string>()];
    // One address gives exactly one content block, which must repeat the address asked for and
    // hold some text.
    ASSERT_EQ(r["contents"].size(), 1u) << uri;
    EXPECT_EQ(r["contents"][0]["uri"], uri);
    EXPECT_FALSE(r["contents"][0]["text"].get<std::string>().empty()) << uri;
  }

  // Each answer passed the client's check against its output schema; the
  // same answers against the same schemas by python3-jsonschema.
  veltrix::mcp::server::BenchServer local({.gdtf_dir = std::nullopt, .models_dir = std::nullopt});
  std::vector<veltrix::testing::SchemaCase> cases;
  for (const json& call : calls) {
    const std::string key = call["key"];
    const json& r = seen["calls"][key]["ok"];
    ASSERT_TRUE(r.is_object()) << key << ": " << seen["calls"][key];
    EXPECT_EQ(r["isError"], false) << key << ": " << r["content"];
    // The schema comes from a server built inside this test, the answer from the one behind stdio,
    // so the two must agree on each tool's output.
    cases.push_back({key,
                     vjson::write(*local.get_tool(call["tool"].get<std::string>())->output_schema),
                     r["structuredContent"].dump()});
  }
  // Only the session that reached `finish` may report itself complete.
  EXPECT_EQ(seen["calls"]["stopped"]["ok"]["structuredContent"]["complete"], true);
  EXPECT_EQ(seen["calls"]["killed"]["ok"]["structuredContent"]["complete"], false);
  EXPECT_EQ(seen["calls"]["history"]["ok"]["structuredContent"]["visits"].size(), 2u);
  EXPECT_EQ(seen["calls"]["templates"]["ok"]["structuredContent"]["templates"].size(), 1u);
  // This second check runs only where python3-jsonschema is available; elsewhere the test rests on
  // the client's own validation. An empty string means that no case failed.
  if (veltrix::testing::have_jsonschema()) {
    EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
  }
}

}  // namespace sdk_client_test
