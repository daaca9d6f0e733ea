// The live tools as an assistant meets them: the program serving the
// simulated bench over stdio, driven by the official MCP TypeScript client
// (tools/mcp-client/live.mjs), which checks every structured answer against
// the tool's output schema. A scan of the whole bench; watches of one unit and of the whole bench;
// the technician's question before a load or a sweep with a yes, a no and a client that cannot
// ask; calls aborted through their signal, after which the line stopped short, output ended
// (read from the load run it filed) and a watch filed its session.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace fs = std::filesystem;

namespace live_tools_sdk_test {

using nlohmann::json;

constexpr const char* kLoad =
    R"({"name":"load","arguments":{"uid":"4D50:0A1B2C3D","seconds":1,"interval_ms":200}})";

struct Session {
  veltrix::testing::TempDir home;
  json seen;

  // The captures filed in the simulator's captures folder under a name
  // ending in `suffix`: JSON documents whole, journals ("jsonl") as their
  // lines.
  std::vector<json> filed(const std::string& suffix) const {
    std::vector<json> out;
    const fs::path captures = home.path() / ".local/share/Veltrix/captures";
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(captures, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.size() <= suffix.size() || !name.ends_with(suffix)) continue;
      std::ifstream in(it->path());
      if (!suffix.ends_with(".jsonl")) {
        out.push_back(json::parse(in, nullptr, false));
        continue;
      }
      json lines = json::array();
      for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(json::parse(line, nullptr, false));
      out.push_back(std::move(lines));
    }
    return out;
  }
  std::vector<json> load_runs() const { return filed("-load.json"); }
};

fs::path client_dir() {
  return fs::path(VELTRIX_SOURCE_DIR) / "tools" / "mcp-client";
}

bool have_client() {
  return fs::exists(client_dir() / "node_modules" / "@modelcontextprotocol" / "sdk");
}

// One client session against `veltrix-mcp --sim` in a home of its own. An
// aborted call is aborted once its task is marked in the home's markers
// folder, and the client closes once the marker is gone.
void drive(Session& run, const std::string& scenario, const std::string& call,
           const std::string& options = "--sim") {
  const std::string marked =
      scenario == "abort"
          ? "ABORT_WHEN_MARKED='" + (run.home.path() / ".local/share/Veltrix/running").string() + "' "
          : std::string();
  const std::string cmd = "cd '" + client_dir().string() + "' && env -i HOME='" +
                          run.home.path().string() + "' " + marked + "PATH=/usr/bin:/bin node live.mjs " +
                          scenario + " '" + call + "' '" + VELTRIX_MCP_PROGRAM + "' " + options +
                          " 2>'" + (run.home.path() / "stderr").string() + "'";
  const auto out = veltrix::testing::command_output(cmd);
  ASSERT_TRUE(out);
  run.seen = json::parse(*out, nullptr, false);
  ASSERT_FALSE(run.seen.is_discarded()) << *out;
}

// A session whose call the client aborts through its signal: no result, the
// SDK's abort error.
void drive_aborted(Session& run, const std::string& call) {
  drive(run, "abort", call);
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_FALSE(run.seen.contains("result")) << run.seen;
  EXPECT_NE(run.seen["error"]["message"].get<std::string>().find("AbortError"), std::string::npos)
      << run.seen;
}

TEST(LiveToolsSdk, TheTechnicianIsAskedBeforeALoad) {
  if (!have_client()) GTEST_SKIP() << "tools/mcp-client has no node_modules (run scripts/setup)";
  const std::string question =
      "An assistant wants to drive fixture 4D50:0A1B2C3D on the simulator at full for 1 s to "
      "read its sensors. It will go bright and hot; output ends when the measurement does. "
      "Drive it?";
  struct Case {
    const char* scenario;
    bool asked;
    bool driven;
  };
  for (const Case& c :
       {Case{"accept", true, true}, Case{"decline", true, false}, Case{"plain", false, true}}) {
    SCOPED_TRACE(c.scenario);
    Session run;
    drive(run, c.scenario, kLoad);
    const json& seen = run.seen;
    EXPECT_EQ(seen["tools"], json::parse(R"(["compare","desk_mode","history","interrupted",
        "list_sessions","list_snapshots","load","monitor","monitor_line","read_snapshot","scan",
        "session_summary","sweep","templates"])"));
    ASSERT_EQ(seen["questions"].size(), c.asked ? 1u : 0u) << seen;
    if (c.asked) {
      EXPECT_EQ(seen["questions"][0]["message"], question);
      EXPECT_EQ(seen["questions"][0]["requestedSchema"],
                json::parse(R"({"type":"object","properties":{}})"));
    }
    const json& result = seen["result"];
    ASSERT_TRUE(result.is_object()) << seen;
    if (c.driven) {
      ASSERT_EQ(result["isError"], false) << result;
      const json& load = result["structuredContent"];
      EXPECT_EQ(load["uid"], "4D50:0A1B2C3D");
      EXPECT_EQ(load["line"], "the simulator");
      EXPECT_EQ(load["output_ended"], true);
      EXPECT_EQ(json::parse(result["content"][0]["text"].get<std::string>()), load);
      EXPECT_EQ(run.load_runs().size(), 1u);
    } else {
      EXPECT_EQ(result["isError"], true);
      EXPECT_EQ(result["content"][0]["text"],
                "the technician said no; nothing was driven. Do not ask again unless they bring "
                "it up.");
      EXPECT_TRUE(run.load_runs().empty());
    }
  }
}

TEST(LiveToolsSdk, ScanOfTheSimulatedBench) {
  if (!have_client()) GTEST_SKIP() << "tools/mcp-client has no node_modules (run scripts/setup)";
  Session run;
  drive(run, "plain", R"({"name":"scan","arguments":{"all":true}})");
  // The client has checked the answer against the tool's output schema.
  const json& result = run.seen["result"];
  ASSERT_TRUE(result.is_object()) << run.seen;
  ASSERT_EQ(result["isError"], false) << result;
  const json& scan = result["structuredContent"];
  EXPECT_EQ(json::parse(result["content"][0]["text"].get<std::string>()), scan);
  EXPECT_EQ(scan["line"], "the simulator");
  ASSERT_FALSE(scan["scanned"].empty()) << scan;
  for (const json& listing : scan["scanned"]) {
    SCOPED_TRACE(listing["uid"].dump());
    EXPECT_NE(std::find(scan["discovered"].begin(), scan["discovered"].end(), listing["uid"]),
              scan["discovered"].end());
    EXPECT_EQ(listing["snapshot"]["uid"], listing["uid"]);
    EXPECT_EQ(listing["snapshot"]["rollup"], listing["rollup"]);
    // Saved in the captures folder, named by the store and addressed as a resource.
    ASSERT_TRUE(listing["path"].is_string()) << listing["path"];
    EXPECT_EQ(listing["uri"].get<std::string>().rfind("veltrix://captures/", 0), 0u);
  }
  // The next session reads what the scan saved against the console profiles
  // of the folder the command line names.
  veltrix::testing::TempDir profiles;
  drive(run, "plain", R"({"name":"desk_mode","arguments":{}})",
        "--sim --gdtf-dir '" + profiles.path().string() + "'");
  const json& desk = run.seen["result"];
  ASSERT_TRUE(desk.is_object()) << run.seen;
  ASSERT_EQ(desk["isError"], false) << desk;
  EXPECT_EQ(desk["structuredContent"]["library"]["dir"], profiles.path().string()) << desk;
}

TEST(LiveToolsSdk, AnAbortedCallStopsTheLineAndEndsOutput) {
  if (!have_client()) GTEST_SKIP() << "tools/mcp-client has no node_modules (run scripts/setup)";
  Session run;
  drive_aborted(
      run,
      R"({"name":"load","arguments":{"uid":"4D50:0A1B2C3D","seconds":600,"interval_ms":200}})");
  // The program has ended with its input; the load it ran was cut short by
  // the call's cancellation, and output came down before the run was filed.
  const auto runs = run.load_runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["output_ended"], true);
  EXPECT_LT(runs[0]["held_s"].get<double>(), 300.0);
  EXPECT_LT(runs[0]["ended_ms"].get<std::uint64_t>() - runs[0]["started_ms"].get<std::uint64_t>(),
            300'000u);
}

TEST(LiveToolsSdk, WatchesOfAUnitAndOfTheWholeBench) {
  if (!have_client()) GTEST_SKIP() << "tools/mcp-client has no node_modules (run scripts/setup)";
  Session run;
  drive(run, "plain",
        R"({"name":"monitor","arguments":{"uid":"4D50:0A1B2C3D","seconds":1,"interval_ms":200}})");
  const json& result = run.seen["result"];
  ASSERT_TRUE(result.is_object()) << run.seen;
  ASSERT_EQ(result["isError"], false) << result;
  const json& one = result["structuredContent"];
  EXPECT_EQ(json::parse(result["content"][0]["text"].get<std::string>()), one);
  EXPECT_EQ(one["line"], "the simulator");
  EXPECT_EQ(one["uid"], "4D50:0A1B2C3D");
  EXPECT_EQ(one["new_to_bench"], true);
  EXPECT_GE(one["summary"]["polls"].get<int>(), 2) << one;
  EXPECT_EQ(one["uri"].get<std::string>().rfind("veltrix://captures/", 0), 0u) << one;
  EXPECT_EQ(run.filed("-monitor.jsonl").size(), 1u);

  // The whole bench: every unit discovery finds, each with its summary and
  // its own session; the unit watched before is no longer new.
  drive(run, "plain", R"({"name":"monitor_line","arguments":{"seconds":1,"interval_ms":250}})");
  const json& whole = run.seen["result"];
  ASSERT_TRUE(whole.is_object()) << run.seen;
  ASSERT_EQ(whole["isError"], false) << whole;
  const json& line = whole["structuredContent"];
  EXPECT_EQ(line["line"], "the simulator");
  ASSERT_GE(line["fixtures"].size(), 3u) << line;
  EXPECT_EQ(line["summaries"].size(), line["fixtures"].size());
  EXPECT_GE(line["polls"].get<int>(), 2);
  EXPECT_EQ(line["failed"], json::array());
  for (const json& unit : line["fixtures"]) {
    SCOPED_TRACE(unit["uid"].dump());
    EXPECT_EQ(unit["new_to_bench"], unit["uid"] != "4D50:0A1B2C3D");
    EXPECT_TRUE(unit["path"].is_string()) << unit;
  }
  EXPECT_EQ(run.filed("-monitor.jsonl").size(), 1u + line["fixtures"].size());
}

TEST(LiveToolsSdk, ASweepAskedOfTheTechnician) {
  if (!have_client()) GTEST_SKIP() << "tools/mcp-client has no node_modules (run scripts/setup)";
  const char* sweep = R"({"name":"sweep","arguments":{"uid":"4D50:0A1B2C3D","modes":[3,1]}})";
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "accept" : "decline");
    Session run;
    drive(run, yes ? "accept" : "decline", sweep);
    ASSERT_EQ(run.seen["questions"].size(), 1u) << run.seen;
    EXPECT_EQ(run.seen["questions"][0]["message"],
              "An assistant wants to switch fixture 4D50:0A1B2C3D on the simulator through DMX "
              "modes 3, 1, then put its own mode and address back. A console patched to it sees "
              "the wrong mode until then. Go ahead?");
    const json& result = run.seen["result"];
    ASSERT_TRUE(result.is_object()) << run.seen;
    if (!yes) {
      EXPECT_EQ(result["isError"], true);
      EXPECT_EQ(result["content"][0]["text"],
                "the technician said no; nothing was changed. Do not ask again unless they bring "
                "it up.");
      EXPECT_TRUE(run.filed("-sweep.json").empty());
      continue;
    }
    ASSERT_EQ(result["isError"], false) << result;
    const json& record = result["structuredContent"]["sweep"];
    EXPECT_EQ(record["uid"], "4D50:0A1B2C3D");
    ASSERT_EQ(record["columns"].size(), 2u) << record;
    EXPECT_EQ(record["columns"][0]["personality"], 1);
    EXPECT_EQ(record["columns"][1]["personality"], 3);
    EXPECT_EQ(record["restored"], true);
    // The answer is the record the sweep filed.
    const auto filed = run.filed("-sweep.json");
    ASSERT_EQ(filed.size(), 1u);
    EXPECT_EQ(filed[0], record);
  }
}

TEST(LiveToolsSdk, AnAbortedWatchEndsWithItsSessionFiled) {
  if (!have_client()) GTEST_SKIP() << "tools/mcp-client has no node_modules (run scripts/setup)";
  Session run;
  drive_aborted(
      run,
      R"({"name":"monitor","arguments":{"uid":"4D50:0A1B2C3D","seconds":600,"interval_ms":200}})");
  // The watch stopped at the call's cancellation and finished its journal:
  // the summary is its last line, over seconds rather than ten minutes.
  const auto sessions = run.filed("-monitor.jsonl");
  ASSERT_EQ(sessions.size(), 1u);
  ASSERT_FALSE(sessions[0].empty());
  const json& last = sessions[0].back();
  ASSERT_TRUE(last.contains("summary")) << last;
  EXPECT_LT(last["summary"]["duration_ms"].get<std::uint64_t>(), 300'000u) << last;
}

}  // namespace live_tools_sdk_test
