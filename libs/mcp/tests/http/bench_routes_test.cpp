/*
 * Runs a real HTTP server over a recording line and checks the bench routes from outside: which
 * bodies are accepted, what is answered and what reaches the line. `Bench` starts the server and
 * picks up its token; `post` makes a complete request, while `RawClient` serves the calls a test
 * must leave open or hang up on. The line is called on the server's side, so tests read the
 * recorded requests under `mutex` and the flags as atomics. The `running` count of the drives
 * shows whether calls have unregistered.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "http/http_client.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/mcp/http/bench_routes.hpp"
#include "veltrix/mcp/line/running_server.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::mcp::http {
namespace bench_routes_test {

using namespace std::chrono_literals;
using tasks::sweep::SweepRequest;
using testing::curl;
using testing::quoted;
using testing::RawClient;

// A widget line (no universe) that records what it was asked.
class RecordingLine : public line::Line {
 public:
  // Guards the four recorded requests. A test must not hold it while it posts a request that the
  // line records, because the line's methods take it too and the answer would never come.
  std::mutex mutex;
  std::optional<tasks::scan::ScanRequest> scan_asked;
  std::optional<tasks::watch::WatchRequest> watch_asked;
  std::optional<SweepRequest> sweep_asked;
  std::optional<tasks::load::LoadRequest> load_asked;
  // The first two are switches for the tests: `sweep` throws before it records anything, and
  // `monitor` holds until its stop or until the switch is cleared. `monitoring` goes the other way
  // and tells the test that a watch is on the line.
  std::atomic<bool> sweep_throws{false};
  std::atomic<bool> monitor_blocks{false};
  std::atomic<bool> monitoring{false};

  std::string describe() const override { return "a USB DMX widget on /dev/ttyUSB0"; }
  line::Answer<tasks::scan::ScanReport> scan(const tasks::scan::ScanRequest& r,
                                                   const line::Stop&) override {
    std::lock_guard lock(mutex);
    scan_asked = r;
    return tasks::scan::ScanReport{};
  }
  bool can_monitor() const override { return true; }
  line::Answer<tasks::watch::WatchReport> monitor(const tasks::watch::WatchRequest& r,
                                                        const line::Stop& stop) override {
    {
      // The lock ends before the wait below, so a held watch does not block a test that reads the
      // records.
      std::lock_guard lock(mutex);
      watch_asked = r;
    }
    monitoring = true;
    while (monitor_blocks && !stop()) std::this_thread::sleep_for(5ms);
    monitoring = false;
    return tasks::watch::WatchReport{};
  }
  line::Answer<tasks::watch::LineWatchReport> monitor_line(
      const tasks::watch::LineWatchRequest&, const line::Stop&) override {
    return tasks::watch::LineWatchReport{};
  }
  bool can_drive() const override { return true; }
  line::Answer<tasks::load::LoadReport> load(const tasks::load::LoadRequest& r,
                                                   const line::Stop&) override {
    std::lock_guard lock(mutex);
    load_asked = r;
    // A refusal by the line itself, which the route passes on as an `error` sentence with status
    // 200.
    return err(std::string("the technician holds DMX levels on this line"));
  }
  line::Answer<tasks::sweep::SweepRecord> sweep(const SweepRequest& r,
                                                      const line::Stop&) override {
    if (sweep_throws) throw std::runtime_error("boom");
    std::lock_guard lock(mutex);
    sweep_asked = r;
    return tasks::sweep::SweepRecord{};
  }
  std::optional<std::uint16_t> universe() const override { return std::nullopt; }
};

// Members are destroyed in reverse order, so the server's handle goes before the line it calls and
// the directory its server file is in.
struct Bench {
  veltrix::testing::TempDir dir;
  std::shared_ptr<RecordingLine> line = std::make_shared<RecordingLine>();
  std::optional<Handle> handle;
  std::string token;

  Bench() {
    HttpConfig config;
    config.password = "abcd-efgh-jkmn-pqrs";
    config.server_file = dir.path() / "mcp-server.json";
    auto h = serve_http(line, config, {nullptr, bench_routes});
    if (!h) throw std::runtime_error(h.error().message());
    handle.emplace(std::move(*h));
    // The server writes this file as it starts, so it can be read only after `serve_http` has
    // succeeded. The bench routes want this token; the password set above does not open them.
    token = json::read<line::RunningServer>(*state::atomic::read_file(*config.server_file))
                ->token;
  }

  // Sends a watch the line holds until its stop; true once the line works on it.
  bool start_blocking_watch(RawClient& client) {
    // Set before the request goes out; otherwise the watch could be over before the loop below
    // ever saw `monitoring`.
    line->monitor_blocks = true;
    client.send("POST /bench/monitor HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                token + "\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
    // Polls for at least 2 s (400 times 5 ms) before giving up, and ends as soon as the watch is
    // on the line.
    for (int i = 0; i < 400 && !line->monitoring; ++i) std::this_thread::sleep_for(5ms);
    return line->monitoring;
  }

  testing::Answer post(const std::string& path, const std::string& body,
                       const std::string& type = "application/json") {
    return curl("-H " + quoted("Authorization: Bearer " + token) + " -H " +
                    quoted("Content-Type: " + type) + " --data-binary " + quoted(body),
                handle->local_url() + path);
  }
};

// The inner quotes belong to the value, so it can be put into a body directly as a JSON string.
const std::string kUid = "\"7FF0:00000001\"";
// The stub line's scan report: nothing found.
const std::string kEmptyScan =
    "{\"report\":{\"scanned_at_unix_ms\":0,\"discovered\":[],\"unresolved\":[],\"scanned\":[],"
    "\"line_findings\":[],\"skipped\":[],\"failed\":[],\"problems\":[]}}";

TEST(BenchRoutes, BodiesAndAnswers) {
  Bench bench;
  const std::string widget_universe =
      "{\"error\":\"There is no universe 2 here: this bench's line is a USB DMX widget on "
      "/dev/ttyUSB0, not a rig's universes. Leave `universe` out.\"}";
  struct Case {
    const char* name;
    std::string path, body;
    unsigned status;
    std::string answer;  // whole body, or with a leading "~" a part of it
    std::string type = "application/json";
  };
  // The status tells how far a body got: 400 for text that is not JSON, 415 for the wrong content
  // type, 422 for JSON that does not fit the request, and 200 for the rest, even when the answer
  // is an `error` sentence. All cases share one line, so the checks after the loop see the last
  // request of each type that reached it.
  const std::vector<Case> cases = {
      {"scan {}", "/bench/scan", "{}", 200, kEmptyScan},
      {"unknown keys and null universe", "/bench/scan",
       "{\"x\":1,\"universe\":null,\"all\":true,\"symptoms\":[\"dim\"]}", 200, kEmptyScan},
      {"universe on a widget line", "/bench/scan", "{\"universe\":2}", 200, widget_universe},
      {"universe twice", "/bench/scan", "{\"universe\":1,\"universe\":2}", 422,
       "~duplicate field `universe`"},
      {"null body", "/bench/scan", "null", 422, "~"},
      {"unknown symptom", "/bench/scan", "{\"symptoms\":[\"sad\"]}", 422, "~sad"},
      {"not JSON", "/bench/scan", "{", 400, "~"},
      {"plain text", "/bench/scan", "{}", 415, "Expected request with `Content-Type: application/json`",
       "text/plain"},
      {"monitor defaults", "/bench/monitor", "{}", 200,
       "~{\"report\":{\"uid\":\"0000:00000000\",\"model\":null,"},
      {"one uid for a list", "/bench/monitor-line", "{\"uids\":" + kUid + "}", 422, "~"},
      {"seconds twice", "/bench/monitor-line", "{\"seconds\":1,\"seconds\":2}", 422,
       "~duplicate field `seconds`"},
      {"load without a unit", "/bench/load", "{}", 200,
       "{\"error\":\"name the unit to drive (`uid`): a forwarded load never picks one for "
       "itself\"}"},
      {"load with uid null", "/bench/load", "{\"uid\":null}", 200, "~name the unit to drive"},
      {"full frame first", "/bench/load", "{\"full_frame\":true}", 200,
       "{\"error\":\"a full frame is for a person at the bench, not an assistant\"}"},
      {"level 256", "/bench/load", "{\"uid\":" + kUid + ",\"level\":256}", 422, "~"},
      {"a slot of three", "/bench/load", "{\"uid\":" + kUid + ",\"slots\":[[1,128,0]]}", 422, "~"},
      {"the line's own sentence", "/bench/load",
       "{\"uid\":" + kUid + ",\"slots\":[[1,128],[2,0]]}", 200,
       "{\"error\":\"the technician holds DMX levels on this line\"}"},
      {"sweep without a unit", "/bench/sweep", "{}", 422, "~missing field `uid`"},
      {"sweep walk", "/bench/sweep", "{\"uid\":" + kUid + ",\"check\":\"walk\"}", 200,
       "{\"error\":\"a channel walk is judged by a person at the bench, not an assistant\"}"},
      {"sweep unknown check", "/bench/sweep", "{\"uid\":" + kUid + ",\"check\":\"look\"}", 422, "~"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = bench.post(c.path, c.body, c.type);
    EXPECT_EQ(a.status, c.status) << a.raw;
    // A bare "~" leaves nothing to search for, which matches any body, so those cases check the
    // status alone.
    if (c.answer.starts_with("~")) {
      EXPECT_NE(a.body.find(c.answer.substr(1)), std::string::npos) << a.body;
    } else {
      EXPECT_EQ(a.body, c.answer);
    }
    if (c.status == 200) {
      EXPECT_EQ(a.headers["content-type"], "application/json");
    }
  }
  std::lock_guard lock(bench.line->mutex);
  ASSERT_TRUE(bench.line->scan_asked);
  // Left by the case with unknown keys: the scans after it were refused before the line, or they
  // would have replaced this record.
  EXPECT_TRUE(bench.line->scan_asked->all);
  ASSERT_TRUE(bench.line->watch_asked);
  // The monitor body was `{}`, so 60 and 1000 are the defaults filled in for absent keys.
  EXPECT_EQ(bench.line->watch_asked->seconds, 60u);
  EXPECT_EQ(bench.line->watch_asked->interval_ms, 1000u);
  ASSERT_TRUE(bench.line->load_asked);
  // Slot 2 was sent with level 0 and still counts: a zero level is passed on, not dropped.
  EXPECT_EQ(bench.line->load_asked->slots.size(), 2u);
  EXPECT_FALSE(bench.line->sweep_asked);  // refused sweeps never reach the line
  EXPECT_EQ(bench.handle->drives()->running(), 0u);
}

TEST(BenchRoutes, SweepHoldIsCappedAndAThrowingLineIsAnswered) {
  Bench bench;
  // An absent or null hold becomes 1800, and 3600 is cut to 1800. Shorter holds pass unchanged,
  // and 0 stays 0 instead of being taken for absent.
  const std::vector<std::pair<std::string, std::uint32_t>> cases = {
      {"", 1800}, {",\"max_load_seconds\":null", 1800}, {",\"max_load_seconds\":3600", 1800},
      {",\"max_load_seconds\":600", 600}, {",\"max_load_seconds\":0", 0},
  };
  for (const auto& [extra, expected] : cases) {
    auto a = bench.post("/bench/sweep", "{\"uid\":" + kUid + ",\"check\":\"load\"" + extra + "}");
    EXPECT_EQ(a.body, "{\"report\":" + json::write(tasks::sweep::SweepRecord{}) + "}") << extra;
    // Released at the end of each round, since `sweep` needs the mutex for the next post.
    std::lock_guard lock(bench.line->mutex);
    EXPECT_EQ(bench.line->sweep_asked->max_load_seconds, expected) << extra;
  }
  bench.line->sweep_throws = true;
  auto a = bench.post("/bench/sweep", "{\"uid\":" + kUid + "}");
  EXPECT_EQ(a.status, 200u);
  // The exception's text ends up in the answer, and the call must still unregister, which the
  // count below checks.
  EXPECT_EQ(a.body, "{\"error\":\"the sweep did not finish: boom\"}");
  EXPECT_EQ(bench.handle->drives()->running(), 0u);
}

TEST(BenchRoutes, AStoppingServerStartsNothingNew) {
  Bench bench;
  // Closes the drives only: the HTTP server keeps running, so the posts below are still answered.
  bench.handle->drives()->close();
  EXPECT_EQ(bench.post("/bench/scan", "{}").body,
            "{\"error\":\"the bench's assistant server is stopping, so nothing new is started on "
            "the line\"}");
  // The route's own refusals and the universe still come first.
  EXPECT_NE(bench.post("/bench/sweep", "{\"uid\":" + kUid + ",\"check\":\"walk\"}").body.find(
                "a channel walk"),
            std::string::npos);
  EXPECT_NE(bench.post("/bench/scan", "{\"universe\":3}").body.find("There is no universe 3"),
            std::string::npos);
  std::lock_guard lock(bench.line->mutex);
  EXPECT_FALSE(bench.line->scan_asked);
}

TEST(BenchRoutes, AHangUpStopsTheLineAtItsNextCheck) {
  Bench bench;
  {
    // The client lives only in this block, and its destruction is the hang-up. `monitor_blocks`
    // stays set, so nothing but the stop predicate can end the watch.
    RawClient client(bench.handle->port());
    ASSERT_TRUE(bench.start_blocking_watch(client));
    EXPECT_EQ(bench.handle->drives()->running(), 1u);
  }
  for (int i = 0; i < 400 && bench.line->monitoring; ++i) std::this_thread::sleep_for(5ms);
  EXPECT_FALSE(bench.line->monitoring);
  // `monitoring` falls inside the line, before the call's registration is given up, so the count
  // needs a wait of its own.
  for (int i = 0; i < 400 && bench.handle->drives()->running() > 0; ++i) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(bench.handle->drives()->running(), 0u);
}

TEST(BenchRoutes, ShutdownWaitsForACallThatHoldsTheLine) {
  Bench bench;
  RawClient client(bench.handle->port());
  ASSERT_TRUE(bench.start_blocking_watch(client));
  // The stop reaches the line through its predicate. The client reads its
  // answer meanwhile and then goes, as clients do: the server lets a
  // connection it has answered linger until its client closes (2 s at most).
  std::thread stop([&] { bench.handle->shutdown(); });
  // The watch ends with a report, not a broken connection: shutdown lets the held call finish and
  // send its answer.
  EXPECT_NE(client.receive(2s).find("{\"report\":{\"uid\":"), std::string::npos);
  client.close();
  stop.join();
  // Needs no polling, unlike after a hang-up: once `shutdown` has returned, the call must already
  // be over.
  EXPECT_FALSE(bench.line->monitoring);
  EXPECT_EQ(bench.handle->drives()->running(), 0u);
}

}  // namespace bench_routes_test
}  // namespace veltrix::mcp::http
