// The five live tools over a scripted line: the order in which each refuses
// (and that nothing reaches the line then), the requests the line is given
// with the handlers' defaults, the line's own errors and a job that throws,
// the technician's question and its answers, cancellation reaching the line,
// and the answers built from the line's reports.

#include "veltrix/mcp/server/live_tools.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <list>
#include <thread>

#include "scripted_line.hpp"
#include "veltrix/mcp/captures/store.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace server = veltrix::mcp::server;
namespace protocol = veltrix::mcp::protocol;
namespace drives = veltrix::mcp::drives;
namespace fs = std::filesystem;
using veltrix::err;
using veltrix::mcp::testing::ScriptedLine;
using veltrix::rdm::Uid;
using Severity = veltrix::findings::assess::Severity;

namespace live_tools_test {

using nlohmann::json;

// The refusal sentences are compared word for word, so a change of wording in the handlers has to
// be made here too.
constexpr const char* kStopping =
    "the bench's assistant server is stopping, so nothing new is started on the line";
// Fits the default line of `Bench`, which is made for universe 1; the cases ask for universe 2 to
// provoke it.
constexpr const char* kOtherUniverse =
    "This server reaches universe 1 only, not universe 2. Leave `universe` out, or ask the "
    "technician to connect Veltrix to the rig that has it.";
// The hyphen where the colon belongs is what makes this UID malformed. The message repeats the
// text as it was given.
constexpr const char* kBadUid = R"("7FF0-00000001" is not an RDM UID (MMMM:DDDDDDDD))";
constexpr const char* kGood = "7FF0:00000001";

// Dereferences the parse result unchecked, so it takes well-formed UIDs only.
Uid uid(const char* text) {
  return *Uid::parse(text);
}

// The client at the other end: what it declared, and how it answers the
// question (never, when `answer` is empty).
class FakePeer : public protocol::Peer {
 public:
  explicit FakePeer(json declared) : declared_(std::move(declared)) {}
  // Set it before the call starts. It runs inside `request` with the mutex held, so it must not
  // call `requests()`, which takes the same mutex.
  std::function<veltrix::Result<json, protocol::RpcError>()> answer;

  std::future<veltrix::Result<json, protocol::RpcError>> request(std::string method,
                                                                 json params) override {
    std::lock_guard lock(mutex_);
    requests_.push_back({{"method", method}, {"params", params}});
    // The promise stays in the list for the peer's lifetime. Were it destroyed unanswered, the
    // future would become ready with a broken-promise error instead of staying open, and a silent
    // client could not be played.
    promises_.emplace_back();
    if (answer) promises_.back().set_value(answer());
    return promises_.back().get_future();
  }
  json client_params() const override { return declared_; }
  // Returns a copy under the lock, since a test may poll this while the tool call runs on another
  // thread.
  json requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  json declared_;
  mutable std::mutex mutex_;
  json requests_ = json::array();
  std::list<std::promise<veltrix::Result<json, protocol::RpcError>>> promises_;
};

// Two clients that both declare elicitation: this one can show a form, the next one only open a
// URL. Only the first can be asked the technician's question.
const json kForms = json::parse(R"({"capabilities":{"elicitation":{"form":{}}}})");
const json kNoForms = json::parse(R"({"capabilities":{"elicitation":{"url":{}}}})");

// A client that can be asked and answers at once with the given action and no content.
std::shared_ptr<FakePeer> answering(const char* action) {
  auto peer = std::make_shared<FakePeer>(kForms);
  peer->answer = [action] { return json{{"action", action}}; };
  return peer;
}

// The parts a server is built from, kept by the test so that it can script them before `make` and
// look at them after. The server gets the same shared line, register and clock, so what the calls
// do shows here.
struct Bench {
  std::shared_ptr<ScriptedLine> line = std::make_shared<ScriptedLine>("the bench", 1);
  std::shared_ptr<drives::Drives> register_ = drives::Drives::make();
  std::shared_ptr<veltrix::testing::FakeClock> clock =
      std::make_shared<veltrix::testing::FakeClock>();
  veltrix::testing::TempDir gdtf;  // an empty GDTF folder
  // Null unless a test sets it, so the servers here have no captures folder by default.
  std::shared_ptr<const veltrix::mcp::captures::Store> store;

  server::BenchServer make(bool with_line = true) const {
    server::BenchServer::Setup setup;
    setup.store = store;
    // Without this the setup's line stays unset, which gives the server that reads captures only.
    if (with_line) setup.line = line;
    setup.drives = register_;
    setup.gdtf_dir = gdtf.path();
    setup.clock = clock;
    return server::BenchServer(std::move(setup));
  }
};

// A call through the router: the error text, or "ok" and the structured answer.
std::pair<std::string, json> call(server::BenchServer& s, const char* tool, const json& arguments,
                                  protocol::CallContext& context) {
  auto answer = s.call_tool(tool, arguments, context);
  // Three outcomes are told apart: a protocol error gets a prefix, a tool's refusal gives its bare
  // sentence, and success gives "ok" with the value. The first two leave the value null.
  if (!answer) return {"protocol error " + answer.error().message, nullptr};
  const json r = json::parse(*answer);
  if (r["isError"] == true) return {r["content"][0]["text"], nullptr};
  // A successful answer carries its value twice, as text and as structured content. Checking here
  // that they agree covers the successful calls of all tests that use this helper.
  EXPECT_EQ(json::parse(r["content"][0]["text"].get<std::string>()), r["structuredContent"]);
  return {"ok", r["structuredContent"]};
}

// Most cases carry several faults at once, and the sentence that comes back shows which check ran
// first. A load with a bad universe, a bad UID, a closed register and a client that would decline
// must name the universe, so the technician is not troubled with a request that could not run.
TEST(LiveTools, RefusalOrder) {
  struct Case {
    const char* tool;
    const char* arguments;
    bool stopping;
    const char* answer;  // the technician's, when the client can be asked
    std::string want;
  };
  const std::string said_no_driven =
      "the technician said no; nothing was driven. Do not ask again unless they bring it up.";
  const std::string said_no_changed =
      "the technician said no; nothing was changed. Do not ask again unless they bring it up.";
  const Case cases[] = {
      // A scan holds the line before anything else.
      {"scan", R"({"universe":2,"uid":"7FF0-00000001"})", true, nullptr, kStopping},
      {"scan", R"({"universe":2,"uid":"7FF0-00000001"})", false, nullptr, kOtherUniverse},
      {"scan", R"({"uid":"7FF0-00000001"})", false, nullptr, kBadUid},
      {"scan", "{}", true, nullptr, kStopping},
      // The watches after their arguments have passed.
      {"monitor", R"({"universe":2,"uid":"7FF0-00000001"})", true, nullptr, kOtherUniverse},
      {"monitor", R"({"uid":"7FF0-00000001"})", true, nullptr, kBadUid},
      {"monitor", "{}", true, nullptr, kStopping},
      {"monitor_line", R"({"uids":["7FF0:00000001","7FF0-00000001"]})", true, nullptr, kBadUid},
      {"monitor_line", R"({"universe":2,"uids":["7FF0-00000001"]})", true, nullptr, kOtherUniverse},
      {"monitor_line", "{}", true, nullptr, kStopping},
      // A load or sweep after the technician's answer.
      {"load", R"({"universe":2,"uid":"7FF0-00000001"})", true, "decline", kOtherUniverse},
      {"load", R"({"uid":"7FF0-00000001"})", true, "decline", kBadUid},
      {"load", R"({"uid":"7FF0:00000001"})", true, "decline", said_no_driven},
      {"load", R"({"uid":"7FF0:00000001"})", false, "cancel", said_no_driven},
      {"load", R"({"uid":"7FF0:00000001"})", true, "accept", kStopping},
      {"load", R"({"uid":"7FF0:00000001"})", true, nullptr, kStopping},
      {"sweep", R"({"universe":2,"uid":"7FF0-00000001"})", true, "decline", kOtherUniverse},
      {"sweep", R"({"uid":"7FF0-00000001"})", true, "decline", kBadUid},
      {"sweep", R"({"uid":"7FF0:00000001"})", true, "decline", said_no_changed},
      {"sweep", R"({"uid":"7FF0:00000001"})", false, "cancel", said_no_changed},
      {"sweep", R"({"uid":"7FF0:00000001"})", true, "accept", kStopping},
      {"sweep", R"({"uid":"7FF0:00000001"})", true, nullptr, kStopping},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
    Bench bench;
    // Closing the register puts the server in its stopping state: no new work is taken, and the
    // refusal is `kStopping`.
    if (c.stopping) bench.register_->close();
    auto s = bench.make();
    protocol::CallContext context;
    // With no peer there is nobody to ask, and the load or sweep goes straight on to the register.
    // That is why the null cases end in `kStopping` just as the accepted ones do.
    if (c.answer) context.peer = answering(c.answer);
    EXPECT_EQ(call(s, c.tool, json::parse(c.arguments), context).first, c.want);
    EXPECT_TRUE(bench.line->calls().empty());
    // A scan takes its place in the register before its arguments are checked, so this also shows
    // that a refused scan gives the place back.
    EXPECT_EQ(bench.register_->running(), 0u);
  }
}

TEST(LiveTools, ARigsUniverses) {
  Bench bench;
  // The rig is made without a universe number of its own and hands out one line per universe from
  // its map.
  auto rig = std::make_shared<ScriptedLine>("a rig of two universes");
  auto three = std::make_shared<ScriptedLine>("universe 3 through node-a", 3);
  rig->universes[3] = three;
  // The rig words its own refusal, and the handler passes that sentence on in place of the single
  // line's `kOtherUniverse`.
  rig->no_universe = "No universe 9 on this rig; it has 3.";
  bench.line = rig;
  auto s = bench.make();
  protocol::CallContext context;
  // The answer names the line that did the work, so asking for universe 3 gives that line's name
  // and not the rig's.
  const auto [text, scan] = call(s, "scan", json::parse(R"({"universe":3})"), context);
  ASSERT_EQ(text, "ok");
  EXPECT_EQ(scan["line"], "universe 3 through node-a");
  EXPECT_EQ(three->calls(), std::vector<std::string>{"scan"});
  // "x" is no UID either, but the universe is looked up first, so its refusal is the one returned.
  EXPECT_EQ(call(s, "monitor", json::parse(R"({"universe":9,"uid":"x"})"), context).first,
            "No universe 9 on this rig; it has 3.");
  ASSERT_EQ(call(s, "monitor_line", json::object(), context).first, "ok");  // the rig itself
  EXPECT_EQ(rig->calls(), std::vector<std::string>{"monitor_line"});
  // Still the one scan from above: neither the refused monitor nor the rig's own watch touched
  // universe 3.
  EXPECT_EQ(three->calls().size(), 1u);
}

TEST(LiveTools, WithoutALine) {
  Bench bench;
  // The handlers are called directly here instead of through the router, so their errors are
  // compared without the wrapping of a tool result.
  const auto s = bench.make(false);
  protocol::CallContext context;
  const std::string prefix =
      "this server reads captured reports only; it has no connection to a fixture. ";
  EXPECT_EQ(s.scan({}, context).error(), prefix + "Scan from Veltrix itself.");
  EXPECT_EQ(s.monitor({}, context).error(), prefix + "Monitor from Veltrix itself.");
  EXPECT_EQ(s.monitor_line({}, context).error(), prefix + "Monitor from Veltrix itself.");
  // A load and a sweep get a well-formed UID, so the missing line is the only thing left to refuse
  // them for.
  server::LoadParams load;
  load.uid = kGood;
  EXPECT_EQ(s.load(load, context).error(), prefix + "Drive it from Veltrix itself.");
  server::SweepParams sweep;
  sweep.uid = kGood;
  EXPECT_EQ(s.sweep(sweep, context).error(), prefix + "Sweep it from Veltrix itself.");
  // With both reasons present the scan names the stopping server, because it takes its place in
  // the register before it looks for a line.
  bench.register_->close();
  EXPECT_EQ(s.scan({}, context).error(), kStopping);  // the scan holds first
}

TEST(LiveTools, OfferedByWhatTheLineCanDo) {
  // These need no line and are expected in all four combinations; the scan joins them whenever
  // there is a line, whatever else that line can do.
  const std::vector<std::string> reading = {
      "compare",        "desk_mode",     "history",         "interrupted", "list_sessions",
      "list_snapshots", "read_snapshot", "session_summary", "templates"};
  for (const auto& [monitors, drives_] :
       {std::pair{false, false}, {false, true}, {true, false}, {true, true}}) {
    Bench bench;
    // Set before `make`, so that the server sees the line's abilities when it is built.
    bench.line->monitors = monitors;
    bench.line->drives = drives_;
    std::vector<std::string> want = reading;
    want.push_back("scan");
    if (monitors) want.insert(want.end(), {"monitor", "monitor_line"});
    if (drives_) want.insert(want.end(), {"load", "sweep"});
    // The names are compared as an ordered list, so the server has to give them sorted.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(bench.make().tool_names(), want);
  }
}

TEST(LiveTools, RequestsCarryTheHandlersDefaults) {
  Bench bench;
  auto s = bench.make();
  protocol::CallContext context;
  // Makes one watch and returns a copy of the request the line recorded, so each expectation below
  // looks at a call of its own.
  auto watched = [&](const char* arguments) {
    EXPECT_EQ(call(s, "monitor", json::parse(arguments), context).first, "ok");
    return *bench.line->watched;
  };
  EXPECT_EQ(watched("{}").uid, std::nullopt);
  // Left out, the length and interval become 60 s and 1000 ms in the handler; the line is never
  // handed a missing value.
  EXPECT_EQ(watched("{}").seconds, 60u);
  EXPECT_EQ(watched("{}").interval_ms, 1000u);
  // The UID is trimmed and read in either case before it reaches the line.
  EXPECT_EQ(watched(R"({"uid":" 7ff0:00000001 ","seconds":0})").uid, uid(kGood));
  EXPECT_EQ(watched(R"({"seconds":0})").seconds, 0u);  // the watch clamps, not the handler
  EXPECT_EQ(watched(R"({"seconds":6000,"interval_ms":5})").seconds, 6000u);
  // Reads the request of the call just above: an interval of 5 ms is passed on as given, like the
  // 6000 seconds.
  EXPECT_EQ(bench.line->watched->interval_ms, 5u);

  ASSERT_EQ(call(s, "monitor_line", json::object(), context).first, "ok");
  // No UIDs is passed on as an empty list and not as a refusal.
  EXPECT_TRUE(bench.line->line_watched->uids.empty());
  EXPECT_EQ(bench.line->line_watched->seconds, 60u);
  EXPECT_FALSE(bench.line->line_watched->sensors);
  ASSERT_EQ(call(s, "monitor_line",
                 json::parse(R"({"uids":["7FF0:00000002","7FF0:00000001"],"sensors":true,
                                 "seconds":5,"interval_ms":200})"),
                 context)
                .first,
            "ok");
  // The units keep the order of the arguments, not the order of their UIDs.
  EXPECT_EQ(bench.line->line_watched->uids, (std::vector<Uid>{uid("7FF0:00000002"), uid(kGood)}));
  EXPECT_TRUE(bench.line->line_watched->sensors);
  EXPECT_EQ(bench.line->line_watched->interval_ms, 200u);

  ASSERT_EQ(call(s, "scan", json::parse(R"({"uid":"7FF0:00000001","all":true,
                                            "symptoms":["dim","flickers"]})"),
                 context)
                .first,
            "ok");
  EXPECT_EQ(bench.line->scanned->uid, uid(kGood));
  EXPECT_TRUE(bench.line->scanned->all);
  // The symptom words of the call arrive as enumerators, in the order given.
  EXPECT_EQ(bench.line->scanned->symptoms,
            (std::vector<veltrix::findings::symptom::Symptom>{veltrix::findings::symptom::Symptom::Dim,
                                                 veltrix::findings::symptom::Symptom::Flickers}));

  ASSERT_EQ(call(s, "load", json::parse(R"({"uid":"7FF0:00000001"})"), context).first, "ok");
  // A reference into what the line recorded, so its fields are checked before the next load is
  // made.
  const veltrix::tasks::load::LoadRequest& load = *bench.line->loaded;
  EXPECT_EQ(load.uid, uid(kGood));
  EXPECT_EQ(load.level, 255);
  EXPECT_EQ(load.seconds, 120u);
  EXPECT_EQ(load.interval_ms, 1000u);
  EXPECT_FALSE(load.full_frame);
  // A slot may be written as an object or as a pair, and both forms are mixed here. Channel 600
  // lies beyond the 512 slots of a DMX universe and is still handed on.
  ASSERT_EQ(call(s, "load", json::parse(R"({"uid":"7FF0:00000001","level":0,"seconds":900,
                   "slots":[{"channel":7,"value":0},[600,9]]})"),
                 context)
                .first,
            "ok");
  // An explicit 0 has to survive: treating it as absent would drive the fixture at the default of
  // 255.
  EXPECT_EQ(bench.line->loaded->level, 0);
  EXPECT_EQ(bench.line->loaded->seconds, 900u);  // unclamped: the load clamps
  EXPECT_EQ(bench.line->loaded->slots, (std::vector<veltrix::tasks::load::LevelPair>{{7, 0}, {600, 9}}));

  ASSERT_EQ(call(s, "sweep", json::parse(R"({"uid":"7FF0:00000001"})"), context).first, "ok");
  const veltrix::tasks::sweep::SweepRequest& sweep = *bench.line->swept;
  // No modes given stays an empty list, which the question to the technician words as every DMX
  // mode the fixture has.
  EXPECT_TRUE(sweep.personalities.empty());
  EXPECT_EQ(sweep.check, veltrix::tasks::sweep::SweepCheck::Snapshot);
  EXPECT_EQ(sweep.level, 255);
  EXPECT_EQ(sweep.seconds, 30u);
  EXPECT_EQ(sweep.interval_ms, 1000u);
  EXPECT_EQ(sweep.max_load_seconds, 1800u);
  ASSERT_EQ(call(s, "sweep", json::parse(R"({"uid":"7FF0:00000001","modes":[3,1,3],
                                            "check":"load","level":128,"seconds":450})"),
                 context)
                .first,
            "ok");
  // Order and repeats are kept, so 3, 1, 3 is neither sorted nor reduced to two modes.
  EXPECT_EQ(bench.line->swept->personalities, (std::vector<std::uint8_t>{3, 1, 3}));
  EXPECT_EQ(bench.line->swept->check, veltrix::tasks::sweep::SweepCheck::Load);
  EXPECT_EQ(bench.line->swept->level, 128);
  EXPECT_EQ(bench.line->swept->seconds, 450u);
  EXPECT_EQ(bench.register_->running(), 0u);
}

// A line operation that fails with `sentence`, or throws.
template <class T>
auto failing(bool throws, std::string sentence) {
  // The generic parameters let one helper stand in for all five operations; `T` only sets the kind
  // of answer. The sentence is captured by value, since the lambda is used after this function has
  // returned.
  return [throws, sentence](const auto&, const auto&) -> veltrix::mcp::line::Answer<T> {
    if (throws) throw std::runtime_error("boom");
    return err(sentence);
  };
}

TEST(LiveTools, LineErrorsAndJobsThatThrow) {
  struct Case {
    const char* tool;
    const char* arguments;
    // What the handler puts before an exception's text, differing with the kind of work.
    const char* unfinished;
  };
  const Case cases[] = {
      {"scan", "{}", "the scan did not finish: "},
      {"monitor", "{}", "the watch did not finish: "},
      {"monitor_line", "{}", "the watch did not finish: "},
      {"load", R"({"uid":"7FF0:00000001"})", "the measurement did not finish: "},
      {"sweep", R"({"uid":"7FF0:00000001"})", "the sweep did not finish: "},
  };
  const std::string sentence = "The widget on /dev/ttyUSB0 stopped answering; ask the technician.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    for (const bool throws : {false, true}) {
      Bench bench;
      auto& l = *bench.line;
      // All five operations are made to fail for every tool; the check of `calls()` below shows
      // that just the one asked for was reached.
      l.on_scan = failing<veltrix::tasks::scan::ScanReport>(throws, sentence);
      l.on_monitor = failing<veltrix::tasks::watch::WatchReport>(throws, sentence);
      l.on_monitor_line = failing<veltrix::tasks::watch::LineWatchReport>(throws, sentence);
      l.on_load = failing<veltrix::tasks::load::LoadReport>(throws, sentence);
      l.on_sweep = failing<veltrix::tasks::sweep::SweepRecord>(throws, sentence);
      auto s = bench.make();
      protocol::CallContext context;
      // An error the line returns is passed on word for word, for it is already a sentence for the
      // reader. An exception gets the prefix, as in "the scan did not finish: boom".
      EXPECT_EQ(call(s, c.tool, json::parse(c.arguments), context).first,
                throws ? std::string(c.unfinished) + "boom" : sentence);
      EXPECT_EQ(l.calls(), std::vector<std::string>{c.tool});
      // The place in the register must be given back after a throw as well, or the work would
      // count as running for good.
      EXPECT_EQ(bench.register_->running(), 0u);
    }
  }
}

TEST(LiveTools, RegisteredWhileTheLineWorks) {
  Bench bench;
  std::size_t during = 0;
  // The count is taken from inside the scan, the one moment at which it should be 1; before and
  // after the call it is 0. The stop check must be false then, as nobody has cancelled.
  bench.line->on_scan = [&](const auto&, const auto& stop) {
    during = bench.register_->running();
    EXPECT_FALSE(stop());
    return veltrix::mcp::line::Answer<veltrix::tasks::scan::ScanReport>(veltrix::tasks::scan::ScanReport{});
  };
  auto s = bench.make();
  protocol::CallContext context;
  ASSERT_EQ(call(s, "scan", json::object(), context).first, "ok");
  EXPECT_EQ(during, 1u);
  EXPECT_EQ(bench.register_->running(), 0u);
}

// A load that holds output until its stop check turns true.
veltrix::tasks::load::LoadReport held_until_stopped(const veltrix::mcp::line::Stop& stop) {
  // The limit keeps a stop that never arrives from hanging the run: the loop gives up after ten
  // seconds and the test's expectations can still fail.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!stop() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  veltrix::tasks::load::LoadReport report;
  report.output_ended = true;
  return report;
}

// Gives up after ten seconds without saying so. A caller learns of it only through the
// expectations that follow, so the awaited condition should be checked, directly or by its
// effects.
void wait_for(const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(LiveTools, CancellationReachesTheLine) {
  Bench bench;
  // Atomic because it is set on the thread that runs the load and read on the test's own.
  std::atomic<bool> ended{false};
  bench.line->on_load = [&](const auto&, const auto& stop) {
    auto report = held_until_stopped(stop);
    ended = true;
    return veltrix::mcp::line::Answer<veltrix::tasks::load::LoadReport>(std::move(report));
  };
  auto s = bench.make();
  protocol::CallContext context;
  // The call blocks until the load ends or is cancelled, so it runs on a second thread while this
  // one watches and cancels.
  auto answer = std::async(std::launch::async, [&] {
    return call(s, "load", json::parse(R"({"uid":"7FF0:00000001"})"), context).first;
  });
  // Cancelling before the load has reached the line would test a different path, so the test waits
  // until the line has been called.
  wait_for([&] { return !bench.line->calls().empty(); });
  EXPECT_EQ(bench.register_->running(), 1u);
  EXPECT_FALSE(bench.line->stop());
  context.token.cancel();
  // The caller is told of the cancellation and does not receive the report, though the load still
  // returns one.
  EXPECT_EQ(answer.get(), "the measurement did not finish: the call was cancelled");
  // The answer may come before the load has wound down, so the register is given time to empty
  // instead of being read at once.
  wait_for([&] { return bench.register_->running() == 0; });
  // Checked after the register is empty: the place is held until the line operation has returned,
  // so an empty register means no output is still running.
  EXPECT_TRUE(ended);
  EXPECT_TRUE(bench.line->stop());
  EXPECT_EQ(bench.register_->running(), 0u);
}

TEST(LiveTools, StoppingTheServerEndsAWatch) {
  Bench bench;
  bench.line->on_monitor = [](const auto&, const auto& stop) {
    // Called only for its waiting; the load report it returns is dropped and an empty watch report
    // is given instead.
    held_until_stopped(stop);
    return veltrix::mcp::line::Answer<veltrix::tasks::watch::WatchReport>(veltrix::tasks::watch::WatchReport{});
  };
  auto s = bench.make();
  protocol::CallContext context;
  auto answer = std::async(std::launch::async,
                           [&] { return call(s, "monitor", json::object(), context).first; });
  wait_for([&] { return !bench.line->calls().empty(); });
  // Raises the stop for running work and waits for it to end; true means the watch finished within
  // the limit.
  EXPECT_TRUE(bench.register_->stop_and_wait(std::chrono::seconds(10)));
  // A watch ended by the server's stop still answers with its report, whereas a cancelled call
  // answers with an error.
  EXPECT_EQ(answer.get(), "ok");
}

// Runs a load or sweep against clients that differ in what they declare and how they answer. Only
// a clear accept, or a client that cannot show a form, lets the work start; an error or an answer
// that cannot be read blocks it.
TEST(Consent, TheQuestionAndItsAnswers) {
  struct Case {
    const char* tool;
    json declared;
    std::function<veltrix::Result<json, protocol::RpcError>()> answer;
    std::string want;  // "ok" when the line was worked
    bool asked;
  };
  // The reason follows inside the parentheses, then what was left undone: "driven" for a load,
  // "changed" for a sweep.
  const std::string not_asked = "the technician could not be asked (";
  const Case cases[] = {
      {"load", kForms,
       [] {
         return json{{"action", "accept"}, {"content", json::object()}};
       },
       "ok", true},
      {"load", json::parse(R"({"capabilities":{"elicitation":{}}})"),
       [] {
         // The bare `elicitation` object in this client's declaration counts as support for forms,
         // so it is asked. An accept without content is enough.
         return json{{"action", "accept"}};
       },
       "ok", true},
      {"load", kNoForms, nullptr, "ok", false},
      {"load", json::parse(R"({"capabilities":{}})"), nullptr, "ok", false},
      {"load", kForms,
       [] {
         // The client's own message and code go into the sentence. The reason ends in a
         // parenthesis of its own, hence the two closing ones in a row.
         return err(protocol::RpcError{-32601, "Method not found"});
       },
       not_asked + "Method not found (error -32601)); nothing was driven", true},
      {"sweep", kForms,
       [] {
         return err(protocol::RpcError{-32603, "the session ended"});
       },
       not_asked + "the session ended (error -32603)); nothing was changed", true},
      {"load", kForms,
       [] {
         // An answer without an action is not taken as consent, though the client did reply.
         return json{{"content", {}}};
       },
       not_asked + "the answer carries no action); nothing was driven", true},
      {"sweep", kForms,
       [] {
         // An unknown action is quoted back and blocks the work, instead of being read as the
         // nearest known one.
         return json{{"action", "later"}};
       },
       not_asked +
           "the answer's action \"later\" is none of accept, decline or cancel); nothing was "
           "changed",
       true},
      {"sweep", kForms,
       [] {
         return json{{"action", "accept"}};
       },
       "ok", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool + (" " + c.want));
    Bench bench;
    auto s = bench.make();
    auto peer = std::make_shared<FakePeer>(c.declared);
    if (c.answer) {
      peer->answer = c.answer;
    } else {
      // A case that should not be asked gets a client that would decline. If the question were put
      // after all, the result would be a refusal and not "ok".
      peer->answer = [] { return json{{"action", "decline"}}; };
    }
    protocol::CallContext context;
    context.peer = peer;
    EXPECT_EQ(call(s, c.tool, json::parse(R"({"uid":"7FF0:00000001"})"), context).first, c.want);
    EXPECT_EQ(bench.line->calls().size(), c.want == "ok" ? 1u : 0u);
    const json requests = peer->requests();
    // Fatal, because the code below indexes the first request.
    ASSERT_EQ(requests.size(), c.asked ? 1u : 0u);
    if (!c.asked) continue;
    EXPECT_EQ(requests[0]["method"], "elicitation/create");
    const json& params = requests[0]["params"];
    // The form asks for no fields: the chosen action alone is the answer.
    EXPECT_EQ(params["requestedSchema"], json::parse(R"({"type":"object","properties":{}})"));
    const std::string question = params["message"];
    if (std::string(c.tool) == "load") {
      // Only the UID is filled in, so this also ties the request's own defaults to those of the
      // handler: a different level or length would give a different question.
      veltrix::tasks::load::LoadRequest asked;
      asked.uid = uid(kGood);
      EXPECT_EQ(question, server::drive_question(asked, "the bench"));
    } else {
      // Searching backwards from position 0 can match only at the start, so this checks the
      // opening of the sentence and leaves the list of modes to the question tests.
      EXPECT_EQ(
          question.rfind("An assistant wants to switch fixture 7FF0:00000001 on the bench", 0), 0u);
    }
  }
}

TEST(Consent, NoAnswerWithinTwoMinutes) {
  Bench bench;
  auto s = bench.make();
  // `answer` is left empty, so the future it hands out never becomes ready and only the clock can
  // end the wait.
  auto peer = std::make_shared<FakePeer>(kForms);  // never answers
  protocol::CallContext context;
  context.peer = peer;
  auto answer = std::async(std::launch::async, [&] {
    return call(s, "load", json::parse(R"({"uid":"7FF0:00000001"})"), context).first;
  });
  // The clock is moved only after the question is out, since time that passed earlier would not
  // count towards its two minutes.
  wait_for([&] { return !peer->requests().empty(); });
  bench.clock->advance(std::chrono::seconds(119));
  // A timeout is the wanted outcome here: at 119 s the call is still waiting. The 50 ms are real
  // time, giving a call that ended too early the chance to show it.
  EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  // Brings the total to exactly 120 s, at which the wait must end.
  bench.clock->advance(std::chrono::seconds(1));
  EXPECT_EQ(answer.get(),
            "the technician could not be asked (no answer within 120 s); nothing was driven");
  // Silence is not consent: the line was never called.
  EXPECT_TRUE(bench.line->calls().empty());
  EXPECT_EQ(bench.register_->running(), 0u);
}

// The defaults match those the handler fills in, full level for 120 s, so a case spells out only
// what differs.
veltrix::tasks::load::LoadRequest loading(std::optional<Uid> unit, std::uint8_t level = 255,
                                std::vector<veltrix::tasks::load::LevelPair> slots = {},
                                std::uint32_t seconds = 120) {
  veltrix::tasks::load::LoadRequest r;
  r.uid = unit;
  r.level = level;
  r.slots = std::move(slots);
  r.seconds = seconds;
  return r;
}

// As above for a sweep: a snapshot in each mode, with full level and 30 s that matter only once
// the check is a load.
veltrix::tasks::sweep::SweepRequest sweeping(
    std::vector<std::uint8_t> modes,
    veltrix::tasks::sweep::SweepCheck check = veltrix::tasks::sweep::SweepCheck::Snapshot, std::uint8_t level = 255,
    std::uint32_t seconds = 30) {
  veltrix::tasks::sweep::SweepRequest r;
  r.uid = uid(kGood);
  r.personalities = std::move(modes);
  r.check = check;
  r.level = level;
  r.seconds = seconds;
  return r;
}

TEST(Questions, DriveQuestion) {
  const std::string tail =
      " s to read its sensors. It will go bright and hot; output ends when the measurement does. "
      "Drive it?";
  std::vector<veltrix::tasks::load::LevelPair> nine;
  // Channel 1 at 10 up to channel 9 at 90. The question spells out eight exceptions and counts the
  // rest, so the ninth becomes "1 more".
  for (std::uint16_t c = 1; c <= 9; ++c) nine.emplace_back(c, static_cast<std::uint8_t>(c * 10));
  struct Case {
    veltrix::tasks::load::LoadRequest request;
    std::string want;
  };
  // The question states the time that will really be driven, not the one asked for: 0 s is worded
  // as 1 and 900 s as 600. Level 255 reads "at full", any other level "at level N of 255".
  const Case cases[] = {
      {loading(uid(kGood)),
       "An assistant wants to drive fixture 7FF0:00000001 on the bench at full for 120" + tail},
      {loading(uid(kGood), 128, {}, 0),
       "An assistant wants to drive fixture 7FF0:00000001 on the bench at level 128 of 255 for 1" +
           tail},
      {loading(std::nullopt, 0, {}, 900),
       "An assistant wants to drive a fixture it has not named on the bench at level 0 of 255 for "
       "600" +
           tail},
      {loading(uid(kGood), 255, {{3, 0}}, 30),
       "An assistant wants to drive fixture 7FF0:00000001 on the bench at full, except channel 3 "
       "at 0 for 30" +
           tail},
      {loading(uid(kGood), 255, nine),
       "An assistant wants to drive fixture 7FF0:00000001 on the bench at full, except channel 1 "
       "at 10, channel 2 at 20, channel 3 at 30, channel 4 at 40, channel 5 at 50, channel 6 at "
       "60, channel 7 at 70, channel 8 at 80 and 1 more for 120" +
           tail},
  };
  for (const Case& c : cases) EXPECT_EQ(server::drive_question(c.request, "the bench"), c.want);
}

TEST(Questions, SweepQuestion) {
  const std::string head =
      "An assistant wants to switch fixture 7FF0:00000001 on the simulator through ";
  const std::string tail =
      ", then put its own mode and address back. A console patched to it sees the wrong mode until "
      "then. Go ahead?";
  using veltrix::tasks::sweep::SweepCheck;
  struct Case {
    veltrix::tasks::sweep::SweepRequest request;
    std::string want;
  };
  // A snapshot sweep drives nothing, so its 900 s are left out of the question. With the load
  // check the time per mode is limited as for a load, 900 to 600 and 0 to 1, and the warning about
  // light and heat is added. The modes are listed as given, repeats included.
  const Case cases[] = {
      {sweeping({}), head + "every DMX mode it has" + tail},
      {sweeping({3, 1, 3}, SweepCheck::Snapshot, 255, 900), head + "DMX modes 3, 1, 3" + tail},
      {sweeping({}, SweepCheck::Load),
       head +
           "every DMX mode it has, driving it at full for 30 s in each to read its sensors "
           "\u2014 it will go bright and hot" +
           tail},
      {sweeping({3, 1, 3}, SweepCheck::Load, 128, 900),
       head +
           "DMX modes 3, 1, 3, driving it at level 128 of 255 for 600 s in each to read its "
           "sensors \u2014 it will go bright and hot" +
           tail},
      {sweeping({}, SweepCheck::Load, 255, 0),
       head +
           "every DMX mode it has, driving it at full for 1 s in each to read its sensors "
           "\u2014 it will go bright and hot" +
           tail},
  };
  for (const Case& c : cases) EXPECT_EQ(server::sweep_question(c.request, "the simulator"), c.want);
}

TEST(Results, HeldSecondsRoundHalfAwayFromZero) {
  // 12.25 tells this rule from rounding half to even, which would give 12.2. 59.96 carries over
  // into the next whole number, and 0.04 and 0.05 lie on either side of the first step.
  for (const auto& [held, want] : {std::pair{12.25, 12.3},
                                   {59.96, 60.0},
                                   {0.04, 0.0},
                                   {0.05, 0.1},
                                   {120.0, 120.0},
                                   {1.15, 1.2}}) {
    EXPECT_DOUBLE_EQ(server::tenths(held), want) << held;
  }
}

// The text differs from the id, so a result that mixed up the two fields would fail.
veltrix::findings::assess::Finding finding(Severity severity, const char* id) {
  return {severity, id, {}, std::string("text of ") + id};
}

// The UID is set on the unit and in its snapshot alike. `saved` is the path of the file the scan
// wrote, absent when nothing was saved.
veltrix::tasks::scan::ScannedFixture scanned(const char* text, Severity rollup,
                                   std::optional<std::string> saved = std::nullopt) {
  veltrix::tasks::scan::ScannedFixture unit;
  unit.uid = uid(text);
  unit.snapshot.uid = unit.uid;
  unit.snapshot.rollup = rollup;
  unit.saved = std::move(saved);
  return unit;
}

TEST(Results, ScanResultOrderAndWorst) {
  veltrix::testing::TempDir captures;
  fs::create_directories(captures.path() / "7FF0:00000002");
  // The space in the name makes the URI's escaping visible: the path keeps "a b.json" and the URI
  // has "a%20b.json".
  const fs::path inside = captures.path() / "7FF0:00000002" / "a b.json";
  std::ofstream(inside) << "{}";
  const veltrix::mcp::captures::Store store({captures.path()});
  const veltrix::knowledge::gdtf::GdtfLibrary no_gdtf;
  const veltrix::text::Locale locale;

  veltrix::tasks::scan::ScanReport report;
  // Deliberately out of order, and unit 1 is neither scanned, skipped nor failed; the result lists
  // all three as they were discovered.
  report.discovered = {uid("7FF0:00000003"), uid("7FF0:00000001"), uid("7FF0:00000002")};
  report.scanned.push_back(scanned("7FF0:00000003", Severity::Ok, "/elsewhere/x.json"));
  report.scanned.push_back(scanned("7FF0:00000002", Severity::Warning, inside.string()));
  report.scanned.back().snapshot.identity.model_description =
      veltrix::rdm::pid::text::Text{"Spot 300", std::nullopt};
  // 620 characters in all, so the limit of 512 has something to cut.
  report.scanned.back().snapshot.extras.product_url = "https://example.com/" + std::string(600, 'a');
  report.skipped.push_back({uid("7FF0:00000009"), std::nullopt, {"skip", {}, "left alone"}});
  report.failed.push_back({uid("7FF0:00000008"), std::nullopt, {"gone", {}, "dropped off"}});
  report.failed.push_back({uid("7FF0:00000007"), std::nullopt, {"gone", {}, "dropped too"}});
  report.problems.push_back({"p", {}, "not saved"});
  report.roster.emplace();
  report.roster->expected = 4;

  auto result = server::scan_result("the simulator", &store, report, no_gdtf, locale);
  EXPECT_EQ(result.line, "the simulator");
  // The worse of the two rollups, Ok and Warning. The skipped unit and the two failed ones have no
  // say in it.
  EXPECT_EQ(result.worst, Severity::Warning);
  EXPECT_EQ(result.discovered,
            (std::vector<std::string>{"7FF0:00000003", "7FF0:00000001", "7FF0:00000002"}));
  ASSERT_EQ(result.scanned.size(), 2u);
  EXPECT_EQ(result.scanned[0].uid, "7FF0:00000003");
  EXPECT_EQ(result.scanned[0].path, std::nullopt);  // saved outside the captures folders
  EXPECT_EQ(result.scanned[0].uri, std::nullopt);
  EXPECT_EQ(result.scanned[0].desk_mode, std::nullopt);
  EXPECT_EQ(result.scanned[1].model, "Spot 300");
  EXPECT_EQ(result.scanned[1].rollup, Severity::Warning);
  EXPECT_EQ(result.scanned[1].path, "7FF0:00000002/a b.json");
  EXPECT_EQ(result.scanned[1].uri, "veltrix://captures/7FF0%3A00000002/a%20b.json");
  EXPECT_EQ(result.scanned[1].snapshot.extras.product_url->size(), 512u);  // capped for assistants
  EXPECT_EQ(result.roster->expected, 4u);
  ASSERT_EQ(result.skipped.size(), 1u);
  EXPECT_EQ(result.skipped[0].uid, "7FF0:00000009");
  EXPECT_EQ(result.skipped[0].text, "left alone");
  ASSERT_EQ(result.failed.size(), 2u);
  EXPECT_EQ(result.failed[1].text, "dropped too");
  EXPECT_EQ(result.problems, std::vector<std::string>{"not saved"});
  // Without a store nothing is admitted.
  EXPECT_EQ(server::scan_result("x", nullptr, report, no_gdtf, locale).scanned[1].path,
            std::nullopt);

  // worst: rollups, unresolved UIDs and line findings; never failed or skipped units.
  veltrix::tasks::scan::ScanReport only_failed;
  only_failed.failed = report.failed;
  only_failed.skipped = report.skipped;
  // Nothing was judged, so there is no worst at all; reporting Ok would claim a good result for
  // units that were never read.
  EXPECT_EQ(server::scan_result("x", nullptr, only_failed, no_gdtf, locale).worst, std::nullopt);
  veltrix::tasks::scan::ScanReport line_error;
  // Three sources at three levels: the rollup is Ok, the unresolved UID a Warning and the line
  // finding an Error. The result must be Error, so looking at the units alone would fall short.
  line_error.scanned.push_back(scanned("7FF0:00000001", Severity::Ok));
  veltrix::findings::line::LineFinding overlap;
  overlap.uids = {uid("7FF0:00000002"), uid("7FF0:00000001")};
  overlap.finding = finding(Severity::Error, "line-overlap");
  line_error.line_findings.push_back(overlap);
  veltrix::findings::assess::UnresolvedUid unsettled;
  unsettled.uid = uid("7FF0:0000000A");
  unsettled.finding = finding(Severity::Warning, "discovery-unmuted");
  line_error.unresolved.push_back(unsettled);
  const auto judged = server::scan_result("x", nullptr, line_error, no_gdtf, locale);
  EXPECT_EQ(judged.worst, Severity::Error);
  ASSERT_EQ(judged.line_findings.size(), 1u);
  // The units of a line finding keep the finding's order, here 2 before 1.
  EXPECT_EQ(judged.line_findings[0].uids,
            (std::vector<std::string>{"7FF0:00000002", "7FF0:00000001"}));
  EXPECT_EQ(judged.line_findings[0].id, "line-overlap");
  EXPECT_EQ(judged.line_findings[0].text, "text of line-overlap");
  ASSERT_EQ(judged.unresolved.size(), 1u);
  EXPECT_EQ(judged.unresolved[0].id, "discovery-unmuted");
  EXPECT_EQ(judged.unresolved[0].severity, Severity::Warning);
  EXPECT_EQ(server::scan_result("x", nullptr, {}, no_gdtf, locale).worst, std::nullopt);
}

TEST(Results, WatchedListingsPairUpToTheShorterList) {
  veltrix::tasks::watch::LineWatchReport report;
  // Three units meet two summaries. They are paired by position, as a summary in this report is
  // given no UID of its own.
  for (const char* u : {"7FF0:00000001", "7FF0:00000002", "7FF0:00000003"}) {
    veltrix::tasks::watch::WatchedUnit unit;
    unit.uid = uid(u);
    unit.model = std::string("model of ") + u;
    report.fixtures.push_back(unit);
  }
  for (int i = 0; i < 2; ++i) {
    veltrix::tasks::monitor::SessionSummary summary;
    // The counts 4 and 5 tell the rows apart: the second row must show 5 next to the second unit's
    // name.
    summary.silent_polls = static_cast<std::uint64_t>(i + 4);
    summary.worst = i ? Severity::Error : Severity::Ok;
    report.summary.fixtures.push_back(summary);
  }
  report.summary.silent_now = {uid("7FF0:00000002")};
  report.summary.polls = 12;
  report.summary.worst = Severity::Error;
  // Of the message only the text reaches the result; its id is dropped.
  report.failed.push_back({"watch-baseline-failed", {}, "no baseline"});

  auto result = server::monitor_line_result("the bench", nullptr, report);
  ASSERT_EQ(result.fixtures.size(), 2u);
  EXPECT_EQ(result.fixtures[1].uid, "7FF0:00000002");
  EXPECT_EQ(result.fixtures[1].model, "model of 7FF0:00000002");
  EXPECT_EQ(result.fixtures[1].silent_polls, 5u);
  EXPECT_EQ(result.fixtures[1].worst, Severity::Error);
  // There is no store here, so a session file could not be given a path either.
  EXPECT_EQ(result.fixtures[1].path, std::nullopt);
  EXPECT_EQ(result.summaries.size(), 2u);
  EXPECT_EQ(result.silent_now, std::vector<std::string>{"7FF0:00000002"});
  EXPECT_EQ(result.polls, 12u);
  EXPECT_EQ(result.worst, Severity::Error);
  EXPECT_EQ(result.failed, std::vector<std::string>{"no baseline"});

  // The other way round, five summaries for three units give three rows, and indexing past the
  // units would read beyond the list. The plain list of summaries is not cut and keeps all five.
  report.summary.fixtures.resize(5);  // more summaries than units
  EXPECT_EQ(server::monitor_line_result("x", nullptr, report).fixtures.size(), 3u);
  EXPECT_EQ(server::monitor_line_result("x", nullptr, report).summaries.size(), 5u);
}

TEST(Results, LoadResultFromTheReport) {
  veltrix::tasks::load::LoadReport report;
  report.uid = uid(kGood);
  report.level = 200;
  report.slots = {{3, 0}};
  report.rested.push_back({5, 0, std::string("Macro"), true});
  report.held_s = 12.25;
  // The result gives just the number of channels held, so 14 empty ones are enough.
  report.hold.channels.resize(14);
  // One sensor with before and after set apart, so that the copied readings can be told from each
  // other.
  veltrix::tasks::load::SensorMovement fan;
  fan.sub_device = 2;
  fan.number = 7;
  fan.name = "Fan";
  fan.before = 1;
  fan.after = 3;
  fan.moved = true;
  report.movements.push_back(fan);
  // A status entry that came up during the load is passed on as its text alone.
  veltrix::findings::snapshot::StatusEntry appeared;
  appeared.text = "Lamp hot";
  report.status_appeared.push_back(appeared);
  report.summary = {"load-moved", {}, "Fan moved."};
  report.output_ended = true;
  report.notes.push_back({"n", {}, "a note"});
  const auto result = server::load_result("the bench", report);
  EXPECT_EQ(result.uid, kGood);
  EXPECT_EQ(result.summary, "Fan moved.");
  EXPECT_EQ(result.level, 200);
  ASSERT_EQ(result.slots.size(), 1u);
  EXPECT_EQ(result.slots[0].channel, 3u);
  ASSERT_EQ(result.rested.size(), 1u);
  EXPECT_EQ(result.rested[0].channel, 5u);
  // The report's 12.25 s pass through the rounding to tenths on the way.
  EXPECT_DOUBLE_EQ(result.held_s, 12.3);
  EXPECT_EQ(result.channels, 14u);
  ASSERT_EQ(result.sensors.size(), 1u);
  EXPECT_EQ(result.sensors[0].sub_device, 2u);
  EXPECT_EQ(result.sensors[0].name, "Fan");
  EXPECT_DOUBLE_EQ(result.sensors[0].after, 3);
  EXPECT_EQ(result.appeared, std::vector<std::string>{"Lamp hot"});
  EXPECT_EQ(result.notes, std::vector<std::string>{"a note"});
  // The report was given no plan from a profile, and the result must not make one up.
  EXPECT_FALSE(result.profile_plan);
}

TEST(Results, ThroughTheRouter) {
  Bench bench;
  bench.line->on_sweep = [](const auto&, const auto&) {
    return veltrix::mcp::line::Answer<veltrix::tasks::sweep::SweepRecord>(veltrix::tasks::sweep::SweepRecord{});
  };
  auto s = bench.make();
  protocol::CallContext context;
  // Universe 1 is the line's own number, so naming it is accepted just like leaving it out.
  const auto [text, value] =
      call(s, "sweep", json::parse(R"({"uid":"7FF0:00000001","universe":1})"), context);
  ASSERT_EQ(text, "ok");
  EXPECT_EQ(value["line"], "the bench");
  EXPECT_TRUE(value["sweep"].is_object());
  const auto [scan_text, scan] = call(s, "scan", json::object(), context);
  ASSERT_EQ(scan_text, "ok");
  // An empty scan writes its missing worst and roster as null and its units as an empty array, so
  // a client can read the same keys whatever was found.
  EXPECT_EQ(scan["worst"], nullptr);
  EXPECT_EQ(scan["roster"], nullptr);
  EXPECT_EQ(scan["scanned"], json::array());
}

}  // namespace live_tools_test
