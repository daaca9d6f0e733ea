// The assistant's live tools over the technician's own session: the tool
// server the desktop application starts, called in process on the simulated
// bench with a fake clock. A scan with the GDTF samples, watches of one unit
// and of the line filed in the captures store, a load asked of the
// technician (yes and no), a sweep put back, a cancelled load that ends
// output, a watch ended by the server stopping, the session's own refusals
// passed on unchanged, and a rig line's universe and tools.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "scripted_line.hpp"
#include "veltrix/mcp/captures/store.hpp"
#include "veltrix/mcp/drives/drives.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/session/app_line.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace app_line_tools_test {

namespace fs = std::filesystem;
namespace protocol = mcp::protocol;
using nlohmann::json;

constexpr const char* kAura = "4D50:0A1B2C3D";
constexpr const char* kDimmer = "7FF1:00000042";

// The client at the other end: it declares form elicitation and answers
// every question with `action`, keeping the questions.
class AnsweringPeer final : public protocol::Peer {
 public:
  explicit AnsweringPeer(std::string action) : action_(std::move(action)) {}

  std::future<Result<json, protocol::RpcError>> request(std::string method, json params) override {
    std::lock_guard lock(mutex_);
    asked_.push_back({{"method", std::move(method)}, {"params", std::move(params)}});
    std::promise<Result<json, protocol::RpcError>> answer;
    answer.set_value(json{{"action", action_}});
    return answer.get_future();
  }
  json client_params() const override {
    return json::parse(R"({"capabilities":{"elicitation":{"form":{}}}})");
  }
  json asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
  }

 private:
  std::string action_;
  mutable std::mutex mutex_;
  json asked_ = json::array();
};

// The simulated session with a captures store and a GDTF folder of its own,
// and the tool server the application builds over its line.
struct Desk {
  std::shared_ptr<testing::FakeClock> clock = std::make_shared<testing::FakeClock>();
  testing::TempDir captures;
  testing::TempDir gdtf;
  std::shared_ptr<Session> session;
  std::shared_ptr<mcp::drives::Drives> drives = mcp::drives::Drives::make();
  std::unique_ptr<mcp::server::BenchServer> server;

  // The simulated bench, or the session `open` makes on the desk's clock.
  explicit Desk(const std::function<std::shared_ptr<Session>(std::shared_ptr<rdm::Clock>)>& open =
                    [](std::shared_ptr<rdm::Clock> c) { return Session::simulated(std::move(c)); })
      : session(open(clock)) {
    session->set_captures_dir(captures.path().string());
    session->set_gdtf_dir(gdtf.path().string());
    server = std::make_unique<mcp::server::BenchServer>(mcp::server::BenchServer::Setup{
        .store =
            std::make_shared<const mcp::captures::Store>(std::vector<fs::path>{captures.path()}),
        .line = session->app_line(),
        .drives = drives,
        .gdtf_dir = gdtf.path(),
        .clock = clock});
  }

  // A call through the router: the error text, or "ok" and the answer.
  std::pair<std::string, json> call(const char* tool, const json& arguments,
                                    protocol::CallContext& context) {
    auto answer = server->call_tool(tool, arguments, context);
    if (!answer) return {"protocol error " + answer.error().message, nullptr};
    const json r = json::parse(*answer);
    if (r["isError"] == true) return {r["content"][0]["text"], nullptr};
    EXPECT_EQ(json::parse(r["content"][0]["text"].get<std::string>()), r["structuredContent"]);
    return {"ok", r["structuredContent"]};
  }
  std::pair<std::string, json> call(const char* tool, const char* arguments) {
    protocol::CallContext context;
    return call(tool, json::parse(arguments), context);
  }

  // The captures filed under a name ending in `suffix` (e.g. "-load.json").
  std::vector<json> filed(const std::string& suffix) const {
    std::vector<json> out;
    for (const auto& entry : fs::recursive_directory_iterator(captures.path())) {
      const std::string name = entry.path().filename().string();
      if (name.size() > suffix.size() && name.ends_with(suffix))
        out.push_back(json::parse(std::ifstream(entry.path()), nullptr, false));
    }
    return out;
  }
};

void wait_for(const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST(AppLineTools, AScanOfTheSimulatedSession) {
  Desk desk;
  ASSERT_GE(desk.session->gdtf_write_samples(), 2u);
  EXPECT_EQ(desk.server->tool_names().size(), 14u);  // every tool: the line watches and drives
  const auto [text, scan] = desk.call("scan", R"({"all":true})");
  ASSERT_EQ(text, "ok");
  EXPECT_EQ(scan["line"], "the widget Veltrix is connected to");
  ASSERT_GE(scan["scanned"].size(), 3u) << scan;
  std::set<std::string> described;
  for (const json& listing : scan["scanned"]) {
    SCOPED_TRACE(listing["uid"].dump());
    EXPECT_EQ(listing["snapshot"]["uid"], listing["uid"]);
    ASSERT_TRUE(listing["path"].is_string()) << listing;
    EXPECT_EQ(listing["uri"].get<std::string>().rfind("veltrix://captures/", 0), 0u);
    EXPECT_TRUE(fs::exists(desk.captures.path() / listing["path"].get<std::string>()));
    if (listing["desk_mode"].is_string()) described.insert(listing["uid"]);
  }
  // The simulator's sample files describe its units on the simulated bench.
  EXPECT_EQ(described, (std::set<std::string>{kAura, kDimmer})) << scan;
  // Every snapshot read went to the application too.
  EXPECT_EQ(desk.session->take_agent_scans().size(), scan["scanned"].size());
  EXPECT_EQ(desk.drives->running(), 0u);
}

TEST(AppLineTools, WatchesOfOneUnitAndOfTheLine) {
  Desk desk;
  const auto [text, one] =
      desk.call("monitor", R"({"uid":"4D50:0A1B2C3D","seconds":5,"interval_ms":1000})");
  ASSERT_EQ(text, "ok");
  EXPECT_EQ(one["uid"], kAura);
  EXPECT_EQ(one["model"], "MAC Aura");
  EXPECT_EQ(one["device_label"], "AURA-07");
  EXPECT_GE(one["summary"]["polls"].get<int>(), 5);
  ASSERT_TRUE(one["path"].is_string()) << one;
  EXPECT_EQ(one["uri"].get<std::string>().rfind("veltrix://captures/", 0), 0u);
  EXPECT_TRUE(fs::exists(desk.captures.path() / one["path"].get<std::string>()));
  EXPECT_FALSE(desk.session->monitor_active());  // the assistant's monitor ended with the watch

  const auto [line_text, line] = desk.call(
      "monitor_line", R"({"uids":["7FF1:00000042","4D50:0A1B2C3D"],"seconds":3,"sensors":true})");
  ASSERT_EQ(line_text, "ok");
  EXPECT_EQ(line["line"], "the widget Veltrix is connected to");
  ASSERT_EQ(line["fixtures"].size(), 2u) << line;
  EXPECT_EQ(line["summaries"].size(), 2u);
  std::set<std::string> watched;
  for (const json& unit : line["fixtures"]) {
    watched.insert(unit["uid"].get<std::string>());
    EXPECT_TRUE(unit["path"].is_string()) << unit;
  }
  EXPECT_EQ(watched, (std::set<std::string>{kAura, kDimmer}));
  EXPECT_GE(line["polls"].get<int>(), 3);
  EXPECT_EQ(line["failed"], json::array());
  EXPECT_FALSE(desk.session->monitor_active());

  // A watch that names no unit takes the one the bench has not seen yet.
  const auto [picked, unseen] = desk.call("monitor", R"({"seconds":1})");
  ASSERT_EQ(picked, "ok");
  EXPECT_EQ(unseen["uid"], "7FF1:00000100");
  EXPECT_EQ(unseen["new_to_bench"], true);
  EXPECT_EQ(desk.drives->running(), 0u);
}

TEST(AppLineTools, ALoadWithTheTechniciansYesOrNo) {
  for (const std::string action : {"accept", "decline"}) {
    SCOPED_TRACE(action);
    Desk desk;
    auto peer = std::make_shared<AnsweringPeer>(action);
    protocol::CallContext context;
    context.peer = peer;
    const auto [text, load] = desk.call(
        "load", json::parse(R"({"uid":"4D50:0A1B2C3D","seconds":3,"interval_ms":500})"), context);
    ASSERT_EQ(peer->asked().size(), 1u);
    EXPECT_EQ(peer->asked()[0]["params"]["message"],
              "An assistant wants to drive fixture 4D50:0A1B2C3D on the widget Veltrix is "
              "connected to at full for 3 s to read its sensors. It will go bright and hot; "
              "output ends when the measurement does. Drive it?");
    if (action == "accept") {
      ASSERT_EQ(text, "ok");
      EXPECT_EQ(load["uid"], kAura);
      EXPECT_EQ(load["level"], 255);
      EXPECT_EQ(load["output_ended"], true);
      EXPECT_DOUBLE_EQ(load["held_s"].get<double>(), 3.0);
      // The unit's footprint in its standard mode: driven or rested.
      EXPECT_EQ(load["channels"].get<std::size_t>() + load["rested"].size(), 25u) << load;
      EXPECT_EQ(desk.filed("-load.json").size(), 1u);
    } else {
      EXPECT_EQ(text,
                "the technician said no; nothing was driven. Do not ask again unless they bring "
                "it up.");
      EXPECT_TRUE(desk.filed("-load.json").empty());
      EXPECT_TRUE(desk.session->take_agent_scans().empty());  // not even a snapshot was read
    }
    EXPECT_FALSE(desk.session->agent_drive_active());
    EXPECT_FALSE(desk.session->core().hold_controller()->transport().held_dmx());
    EXPECT_EQ(desk.drives->running(), 0u);
  }
}

TEST(AppLineTools, TheSessionsRefusalsPassUnchanged) {
  Desk desk;
  desk.session->set_chosen({*rdm::Uid::parse(kAura)}, false);
  const std::string left_alone = "The technician has left 4D50:0A1B2C3D alone in Veltrix";
  for (const char* tool : {"scan", "monitor", "load", "sweep"}) {
    SCOPED_TRACE(tool);
    const auto [text, none] = desk.call(tool, R"({"uid":"4D50:0A1B2C3D","seconds":1})");
    EXPECT_EQ(text.rfind(left_alone, 0), 0u) << text;
    EXPECT_EQ(desk.drives->running(), 0u);
  }
  desk.session->set_chosen({*rdm::Uid::parse(kAura)}, true);
  (void)desk.session->monitor_start(*rdm::Uid::parse(kDimmer));
  EXPECT_EQ(desk.call("load", R"({"uid":"4D50:0A1B2C3D"})").first,
            driving_while_watching(std::vector{*rdm::Uid::parse(kDimmer)}));
  desk.session->monitor_stop();
  EXPECT_TRUE(desk.filed("-load.json").empty());
}

TEST(AppLineTools, ASweepPutsTheUnitBack) {
  Desk desk;
  const auto [text, answer] = desk.call("sweep", R"({"uid":"4D50:0A1B2C3D","modes":[3,1,3]})");
  ASSERT_EQ(text, "ok");
  EXPECT_EQ(answer["line"], "the widget Veltrix is connected to");
  const json& record = answer["sweep"];
  EXPECT_EQ(record["uid"], kAura);
  ASSERT_EQ(record["columns"].size(), 2u) << record;  // each mode once, lowest first
  EXPECT_EQ(record["columns"][0]["personality"], 1);
  EXPECT_EQ(record["columns"][1]["personality"], 3);
  EXPECT_EQ(record["original"]["personality"], 2);
  EXPECT_EQ(record["restored"], true);
  EXPECT_EQ(desk.filed("-sweep.json").size(), 1u);
  EXPECT_FALSE(desk.session->core().hold_controller()->transport().held_dmx());

  // The sweep's own refusal passes unchanged.
  EXPECT_EQ(desk.call("sweep", R"({"uid":"7FF1:00000042"})").first,
            "7FF1:00000042 does not list its personalities, so there is nothing to sweep.");
  EXPECT_EQ(desk.filed("-sweep.json").size(), 1u);
  EXPECT_EQ(desk.drives->running(), 0u);
}

TEST(AppLineTools, ACancelledLoadStopsShortAndEndsOutput) {
  Desk desk;
  protocol::CallContext context;
  // The assistant gives up ten seconds into a ten-minute hold.
  std::atomic<bool> cancelled{false};
  const auto began = desk.clock->now();
  desk.clock->on_sleep([&](auto) {
    if (!cancelled && desk.clock->now() - began > std::chrono::seconds(10)) {
      cancelled = true;
      context.token.cancel();
    }
  });
  const auto [text, none] =
      desk.call("load", json::parse(R"({"uid":"4D50:0A1B2C3D","seconds":600})"), context);
  EXPECT_EQ(text, "the measurement did not finish: the call was cancelled");
  // The line saw the same cancellation; the call leaves Drives when it returns.
  wait_for([&] { return desk.drives->running() == 0; });
  EXPECT_EQ(desk.drives->running(), 0u);
  desk.clock->on_sleep(nullptr);
  const auto runs = desk.filed("-load.json");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["output_ended"], true);
  EXPECT_LT(runs[0]["held_s"].get<double>(), 60.0);
  EXPECT_FALSE(desk.session->core().hold_controller()->transport().held_dmx());
  EXPECT_FALSE(desk.session->agent_drive_active());
}

TEST(AppLineTools, StoppingTheServerEndsAWatchWithItsSessionsFiled) {
  Desk desk;
  // The application stops its assistant server twenty seconds into a
  // ten-minute watch of the line.
  const auto began = desk.clock->now();
  desk.clock->on_sleep([&](auto) {
    if (desk.clock->now() - began > std::chrono::seconds(20)) desk.drives->close();
  });
  const auto [text, line] =
      desk.call("monitor_line", R"({"uids":["4D50:0A1B2C3D","7FF1:00000042"],"seconds":600})");
  desk.clock->on_sleep(nullptr);
  ASSERT_EQ(text, "ok");
  EXPECT_LT(line["duration_ms"].get<std::uint64_t>(), 60'000u) << line["duration_ms"];
  ASSERT_EQ(line["fixtures"].size(), 2u);
  for (const json& unit : line["fixtures"]) EXPECT_TRUE(unit["path"].is_string()) << unit;
  EXPECT_FALSE(desk.session->monitor_active());
  EXPECT_EQ(desk.drives->running(), 0u);
  // Nothing new starts on the line.
  EXPECT_EQ(desk.call("scan", "{}").first,
            "the bench's assistant server is stopping, so nothing new is started on the line");
}

TEST(AppLineTools, ARigLineWatchesButDoesNotDrive) {
  Desk desk([](std::shared_ptr<rdm::Clock> clock) {
    auto transport = std::make_unique<checks::ScriptedLine>();
    transport->port_address = rdm::PortAddress::from_parts(0, 0, 5);
    return Session::on_line(std::move(transport), 1, kSimulatedManufacturer, true, std::nullopt,
                            std::string("node 10.0.0.7 port 2"), Settings::fresh(true),
                            std::move(clock));
  });
  const auto names = desk.server->tool_names();
  EXPECT_NE(std::find(names.begin(), names.end(), "monitor_line"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "load"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "sweep"), names.end());
  EXPECT_EQ(desk.call("load", R"({"uid":"4D50:0A1B2C3D"})").first, "protocol error tool not found");
  // Another universe is refused before the UID is read; nothing is registered.
  const auto [other, none] = desk.call("monitor", R"({"universe":6,"uid":"not a uid"})");
  EXPECT_NE(other.find("universe 5"), std::string::npos) << other;
  EXPECT_NE(other.find("universe 6"), std::string::npos) << other;
  EXPECT_EQ(desk.drives->running(), 0u);
}

}  // namespace app_line_tools_test
}  // namespace veltrix::session
