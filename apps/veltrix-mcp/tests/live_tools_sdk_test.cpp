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
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace fs = std::filesystem;

namespace live_tools_sdk_test {

using nlohmann::json;

constexpr const char* kLoad =
    R"({"name":"load","arguments":{"uid":"4D50:0A1B2C3D","seconds":1,"interval_ms":200}})";
constexpr const char* kSweep = R"({"name":"sweep","arguments":{"uid":"4D50:0A1B2C3D","modes":[3,1]}})";

struct Session {
  veltrix::testing::TempDir home;
  json seen;

  // What the session's call number `n` saw: the questions asked during it,
  // and its result or error.
  const json& call(std::size_t n) const { return seen["calls"][n]; }

  // The captures filed in the simulator's captures folder under a name
  // ending in `suffix`: JSON documents whole, journals ("jsonl") as their
  // lines.
  std::vector<json> filed(const std::string& suffix) const {
    std::vector<json> out;
    for (const fs::path& path : filed_paths(suffix)) {
      std::ifstream in(path);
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
  // The same captures' paths, relative to the captures folder, sorted.
  std::vector<fs::path> filed_paths(const std::string& suffix) const {
    std::vector<fs::path> out;
    const fs::path captures = home.path() / ".local/share/Veltrix/captures";
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(captures, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.size() > suffix.size() && name.ends_with(suffix)) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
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

// One client session against `veltrix-mcp --sim` in `home`, making `calls`
// (one call, or an array of them made one after the other); what the client
// saw goes into `seen`. An aborted call is aborted once its task is marked
// in the home's markers folder, and the next call made (or the client
// closed) once the marker is gone.
void drive(const fs::path& home, json& seen, const std::string& scenario, const std::string& calls,
           const std::string& options = "--sim") {
  const std::string marked =
      scenario == "abort"
          ? "ABORT_WHEN_MARKED='" + (home / ".local/share/Veltrix/running").string() + "' "
          : std::string();
  const std::string cmd = "cd '" + client_dir().string() + "' && env -i HOME='" + home.string() +
                          "' " + marked + "PATH=/usr/bin:/bin node live.mjs " + scenario + " '" +
                          calls + "' '" + VELTRIX_MCP_PROGRAM + "' " + options + " 2>'" +
                          (home / "stderr").string() + "'";
  const auto out = veltrix::testing::command_output(cmd);
  // Where the client printed nothing readable, what it and the server said
  // on stderr (the client's own error: a request timed out, the server ended).
  const auto said = [&home] {
    std::ifstream in(home / "stderr");
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ASSERT_TRUE(out) << said();
  seen = json::parse(*out, nullptr, false);
  ASSERT_FALSE(seen.is_discarded()) << "stdout: " << *out << "\nstderr: " << said();
}

// Most of a session's cost is the client starting (the SDK compiles every
// tool's output schema) and the program starting, so the cases share one
// session of each scenario, in a home of its own, made the first time a
// case needs it. Each session's calls come in an order that leaves every
// case's facts to see: the unit watched first is new to the bench, and no
// call files what another case counts.
class LiveToolsSdk : public ::testing::Test {
 protected:
  static const Session& session(const std::string& scenario) {
    auto& made = sessions()[scenario];
    if (!made) {
      made = std::make_unique<Session>();
      std::string calls;
      if (scenario == "accept" || scenario == "decline") {
        calls = std::string("[") + kLoad + "," + kSweep + "]";
      } else if (scenario == "plain") {
        calls = std::string("[") +
                R"({"name":"monitor","arguments":{"uid":"4D50:0A1B2C3D","seconds":1,"interval_ms":200}},)"
                R"({"name":"monitor_line","arguments":{"seconds":1,"interval_ms":250}},)"
                R"({"name":"scan","arguments":{"all":true}},)" +
                kLoad + "]";
      } else {
        calls = "["
                R"({"name":"load","arguments":{"uid":"4D50:0A1B2C3D","seconds":600,"interval_ms":200}},)"
                R"({"name":"monitor","arguments":{"uid":"4D50:0A1B2C3D","seconds":600,"interval_ms":200}}])";
      }
      drive(made->home.path(), made->seen, scenario, calls);
    }
    return *made;
  }
  // The calls of each session, in order.
  static constexpr std::size_t kLoadAsked = 0, kSweepAsked = 1;
  static constexpr std::size_t kWatch = 0, kLineWatch = 1, kScan = 2, kPlainLoad = 3;
  static constexpr std::size_t kAbortedLoad = 0, kAbortedWatch = 1;

  void SetUp() override {
    if (!have_client()) GTEST_SKIP() << "tools/mcp-client has no node_modules (run scripts/setup)";
  }
  static void TearDownTestSuite() { sessions().clear(); }

 private:
  static std::map<std::string, std::unique_ptr<Session>>& sessions() {
    static std::map<std::string, std::unique_ptr<Session>> all;
    return all;
  }
};

// A call the client aborted through its signal: no result, the SDK's abort
// error.
void expect_aborted(const json& seen) {
  EXPECT_FALSE(seen.contains("result")) << seen;
  ASSERT_TRUE(seen["error"]["message"].is_string()) << seen;
  EXPECT_NE(seen["error"]["message"].get<std::string>().find("AbortError"), std::string::npos)
      << seen;
}

TEST_F(LiveToolsSdk, TheTechnicianIsAskedBeforeALoad) {
  const std::string question =
      "An assistant wants to drive fixture 4D50:0A1B2C3D on the simulator at full for 1 s to "
      "read its sensors. It will go bright and hot; output ends when the measurement does. "
      "Drive it?";
  struct Case {
    const char* scenario;
    std::size_t call;
    bool asked;
    bool driven;
  };
  for (const Case& c : {Case{"accept", kLoadAsked, true, true}, Case{"decline", kLoadAsked, true, false},
                        Case{"plain", kPlainLoad, false, true}}) {
    SCOPED_TRACE(c.scenario);
    const Session& run = session(c.scenario);
    ASSERT_TRUE(run.seen.is_object()) << run.seen;
    EXPECT_EQ(run.seen["tools"], json::parse(R"(["compare","desk_mode","history","interrupted",
        "list_sessions","list_snapshots","load","monitor","monitor_line","read_snapshot","scan",
        "session_summary","sweep","templates"])"));
    const json& seen = run.call(c.call);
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

TEST_F(LiveToolsSdk, ScanOfTheSimulatedBench) {
  const Session& run = session("plain");
  ASSERT_TRUE(run.seen.is_object()) << run.seen;
  // The client has checked the answer against the tool's output schema.
  const json& result = run.call(kScan)["result"];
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
  json next;
  drive(run.home.path(), next, "plain", R"({"name":"desk_mode","arguments":{}})",
        "--sim --gdtf-dir '" + profiles.path().string() + "'");
  const json& desk = next["result"];
  ASSERT_TRUE(desk.is_object()) << next;
  ASSERT_EQ(desk["isError"], false) << desk;
  EXPECT_EQ(desk["structuredContent"]["library"]["dir"], profiles.path().string()) << desk;
}

TEST_F(LiveToolsSdk, AnAbortedCallStopsTheLineAndEndsOutput) {
  const Session& run = session("abort");
  ASSERT_TRUE(run.seen.is_object()) << run.seen;
  expect_aborted(run.call(kAbortedLoad));
  // The program has ended with its input; the load it ran was cut short by
  // the call's cancellation, and output came down before the run was filed.
  const auto runs = run.load_runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["output_ended"], true);
  EXPECT_LT(runs[0]["held_s"].get<double>(), 300.0);
  EXPECT_LT(runs[0]["ended_ms"].get<std::uint64_t>() - runs[0]["started_ms"].get<std::uint64_t>(),
            300'000u);
}

TEST_F(LiveToolsSdk, WatchesOfAUnitAndOfTheWholeBench) {
  const Session& run = session("plain");
  ASSERT_TRUE(run.seen.is_object()) << run.seen;
  const json& result = run.call(kWatch)["result"];
  ASSERT_TRUE(result.is_object()) << run.seen;
  ASSERT_EQ(result["isError"], false) << result;
  const json& one = result["structuredContent"];
  EXPECT_EQ(json::parse(result["content"][0]["text"].get<std::string>()), one);
  EXPECT_EQ(one["line"], "the simulator");
  EXPECT_EQ(one["uid"], "4D50:0A1B2C3D");
  EXPECT_EQ(one["new_to_bench"], true);
  EXPECT_GE(one["summary"]["polls"].get<int>(), 2) << one;
  EXPECT_EQ(one["uri"].get<std::string>().rfind("veltrix://captures/", 0), 0u) << one;

  // The whole bench: every unit discovery finds, each with its summary and
  // its own session; the unit watched before is no longer new.
  const json& whole = run.call(kLineWatch)["result"];
  ASSERT_TRUE(whole.is_object()) << run.seen;
  ASSERT_EQ(whole["isError"], false) << whole;
  const json& line = whole["structuredContent"];
  EXPECT_EQ(line["line"], "the simulator");
  ASSERT_GE(line["fixtures"].size(), 3u) << line;
  EXPECT_EQ(line["summaries"].size(), line["fixtures"].size());
  EXPECT_GE(line["polls"].get<int>(), 2);
  EXPECT_EQ(line["failed"], json::array());
  // The journals filed are the two watches' own: the unit's one, then one
  // for each unit of the line.
  const fs::path captures = run.home.path() / ".local/share/Veltrix/captures";
  ASSERT_TRUE(one["path"].is_string()) << one;
  std::vector<fs::path> named{captures / one["path"].get<std::string>()};
  for (const json& unit : line["fixtures"]) {
    SCOPED_TRACE(unit["uid"].dump());
    EXPECT_EQ(unit["new_to_bench"], unit["uid"] != "4D50:0A1B2C3D");
    ASSERT_TRUE(unit["path"].is_string()) << unit;
    named.push_back(captures / unit["path"].get<std::string>());
  }
  std::sort(named.begin(), named.end());
  EXPECT_EQ(run.filed_paths("-monitor.jsonl"), named);
}

TEST_F(LiveToolsSdk, ASweepAskedOfTheTechnician) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "accept" : "decline");
    const Session& run = session(yes ? "accept" : "decline");
    ASSERT_TRUE(run.seen.is_object()) << run.seen;
    const json& seen = run.call(kSweepAsked);
    ASSERT_EQ(seen["questions"].size(), 1u) << seen;
    EXPECT_EQ(seen["questions"][0]["message"],
              "An assistant wants to switch fixture 4D50:0A1B2C3D on the simulator through DMX "
              "modes 3, 1, then put its own mode and address back. A console patched to it sees "
              "the wrong mode until then. Go ahead?");
    const json& result = seen["result"];
    ASSERT_TRUE(result.is_object()) << seen;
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

TEST_F(LiveToolsSdk, AnAbortedWatchEndsWithItsSessionFiled) {
  const Session& run = session("abort");
  ASSERT_TRUE(run.seen.is_object()) << run.seen;
  expect_aborted(run.call(kAbortedWatch));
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
