// The line client's operations on the simulated line: a snapshot, then every
// operation that hands it back to the engine; the refusals of a unit never
// read; a finished repair's closing snapshot taken as the unit's latest; the
// assistant's scans; templates handed back as read; the operations that
// never fail; and the stop calls answering at once while a call holds the
// line.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "veltrix/client/line/session_line_client.hpp"
#include "veltrix/client/line/whole_line_reads.hpp"
#include "veltrix/state/secrets/memory_store.hpp"
#include "veltrix/knowledge/share/transport.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"
#include "veltrix/session/app_line.hpp"
#include "veltrix/testing/fake_transport.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::client {
namespace line_operations_test {

using testing::result_of;
using testing::wait_until;
using Snapshot = SnapshotCache::Snapshot;

const std::string kNever = "7FF0:0BADBEEF";  // never read on any line

// The message of the ClientError the call fails with; "(none)" when it does not fail.
template <class T>
std::string refusal(QFuture<T> call) {
  try {
    result_of(call);
  } catch (const ClientError& e) {
    return e.message();
  }
  return "(none)";
}

// The simulated bench, discovered, with its captures kept in a folder of the test's own.
struct OnTheBench : ::testing::Test {
  testing::TempDir captures;
  std::shared_ptr<SessionLineClient> line = SessionLineClient::simulated();
  std::vector<std::string> uids;

  void SetUp() override {
    result_of(line->set_captures_dir(captures.path().string()));
    for (const auto& uid : result_of(line->discover())) uids.push_back(uid.to_string());
    ASSERT_GE(uids.size(), 2u);
  }
  void TearDown() override { line->release_line(); }
  Snapshot cached(const std::string& uid) const {
    return line->snapshots()->find(rdm::Uid::parse(uid).value());
  }
};

TEST_F(OnTheBench, ASnapshotServesEveryCacheReader) {
  const Snapshot first = result_of(line->snapshot(uids[0]));
  ASSERT_TRUE(first);
  EXPECT_EQ(cached(uids[0]), first);
  (void)result_of(line->snapshot(uids[1]));

  // Compared with its own filed copy: the saved file read, then the cache.
  const auto saved = result_of(line->saved_snapshots(uids[0]));
  ASSERT_FALSE(saved.empty());
  EXPECT_NO_THROW(result_of(line->compare(uids[0], saved.front())));

  EXPECT_NO_THROW(result_of(line->quirks(uids[0])));
  EXPECT_NO_THROW(result_of(line->profile_slots(uids[0])));
  EXPECT_NO_THROW(result_of(line->export_pids(uids[0], false)));
  EXPECT_NO_THROW(result_of(line->export_pids_file(uids[0], false)));
  EXPECT_NO_THROW(
      result_of(line->read_complaint(uids[0], uids, {findings::symptom::Symptom::Dim})));
  (void)result_of(line->channel_walk_start(uids[0], false));
  EXPECT_TRUE(result_of(line->channel_walk_finish()).has_value());

  // The whole-line reads cover the two units read, in the order asked.
  const std::vector<std::string> asked = {uids[1], kNever, uids[0]};
  EXPECT_NO_THROW(result_of(line->line_findings(asked)));
  const auto rows = result_of(line->rig_rows(asked));
  EXPECT_EQ(rows.size(), 2u);
  const std::string sheet = result_of(line->rig_csv(asked));
  EXPECT_EQ(std::count(sheet.begin(), sheet.end(), '\n'), 3) << sheet;  // header and two units
  EXPECT_FALSE(result_of(line->rig_sensors_csv(asked)).empty());
  EXPECT_EQ(result_of(line->rig_csv({kNever})), "");
  EXPECT_TRUE(result_of(line->rig_rows({})).empty());
  EXPECT_TRUE(result_of(line->line_findings({uids[0], kNever})).empty());
}

TEST_F(OnTheBench, TheLinesFindingsAfterAUnitIsReadAgainAreTheWholeLines) {
  for (const auto& uid : uids) (void)result_of(line->snapshot(uid));
  const auto whole = [&] { return line->session()->line_findings(cached_snapshots(*line->snapshots(), uids)); };
  EXPECT_EQ(result_of(line->line_findings(uids)), whole());
  // Read again, and its label changed: the findings that name it say so.
  result_of(line->set_device_label(uids[1], "renamed"));
  (void)result_of(line->snapshot(uids[1]));
  const auto again = result_of(line->line_findings(uids));
  EXPECT_EQ(again, whole());
  // Another list of the same units is a line of its own.
  const std::vector<std::string> reversed(uids.rbegin(), uids.rend());
  EXPECT_EQ(result_of(line->line_findings(reversed)),
            line->session()->line_findings(cached_snapshots(*line->snapshots(), reversed)));
  EXPECT_EQ(result_of(line->line_findings(uids)), again);
}

TEST_F(OnTheBench, AUnitNeverReadIsRefusedBeforeTheEngineIsAsked) {
  (void)result_of(line->snapshot(uids[0]));
  const auto saved = result_of(line->saved_snapshots(uids[0]));
  ASSERT_FALSE(saved.empty());
  const std::string refused = "no snapshot taken for " + kNever;
  struct Case {
    const char* name;
    std::function<std::string()> call;
  };
  const std::vector<Case> cases = {
      {"compare", [&] { return refusal(line->compare(kNever, saved.front())); }},
      {"channel walk", [&] { return refusal(line->channel_walk_start(kNever, true)); }},
      {"quirks", [&] { return refusal(line->quirks(kNever)); }},
      {"profile slots", [&] { return refusal(line->profile_slots(kNever)); }},
      {"gdtf match", [&] { return refusal(line->gdtf_match(kNever)); }},
      {"share shortlist", [&] { return refusal(line->share_shortlist(kNever)); }},
      {"share fetch", [&] { return refusal(line->share_fetch(1, kNever, false)); }},
      {"export pids", [&] { return refusal(line->export_pids(kNever, true)); }},
      {"export pids file", [&] { return refusal(line->export_pids_file(kNever, true)); }},
      {"read complaint", [&] { return refusal(line->read_complaint(kNever, uids, {})); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), refused);
  }
  // No walk was opened by the refused start.
  EXPECT_FALSE(result_of(line->channel_walk_finish()).has_value());
  // A fetch without a unit sends no snapshot and is not refused for one.
  EXPECT_NE(refusal(line->share_fetch(1, std::nullopt, false)), refused);
}

TEST_F(OnTheBench, AFinishedRepairsClosingSnapshotIsTheUnitsLatest) {
  const Snapshot before = result_of(line->snapshot(uids[0]));
  const auto report = result_of(line->finish_repair(uids[0], false, false, "new fan"));
  const Snapshot after = cached(uids[0]);
  ASSERT_TRUE(after);
  EXPECT_NE(after, before);
  EXPECT_EQ(*after, report.snapshot);
  // The next export is made from the closing snapshot.
  EXPECT_EQ(result_of(line->export_pids(uids[0], false)),
            line->session()->export_pids(report.snapshot, false));
}

TEST_F(OnTheBench, MonitorStartsCacheTheirBaselines) {
  const Snapshot baseline = result_of(line->monitor_start(uids[0]));
  EXPECT_EQ(cached(uids[0]), baseline);
  result_of(line->monitor_stop());
  const auto start = result_of(line->monitor_start_line({uids[1]}, false));
  ASSERT_EQ(start.baseline.size(), 1u);
  ASSERT_TRUE(cached(uids[1]));
  EXPECT_EQ(*cached(uids[1]), start.baseline.front());
  result_of(line->monitor_stop());
}

TEST_F(OnTheBench, TheAssistantsScansAreCachedAndABadTextIsDropped) {
  auto assistant = line->session()->app_line();
  tasks::scan::ScanRequest request;
  request.uid = rdm::Uid::parse(uids[1]).value();
  ASSERT_TRUE(assistant->scan(request, [] { return false; }));
  {
    auto& core = line->session()->core();
    std::lock_guard held(core.agent_scans_lock);
    core.agent_scans.push_back("{\"not\": \"a snapshot\"}");
  }
  const auto scans = result_of(line->take_agent_scans());
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans.front()->uid.to_string(), uids[1]);
  EXPECT_EQ(cached(uids[1]), scans.front());
  EXPECT_TRUE(result_of(line->take_agent_scans()).empty());  // each handed over once
}

TEST_F(OnTheBench, TemplatesGoBackToTheEngineAsRead) {
  EXPECT_EQ(refusal(line->apply_template("/nowhere/t.json", {uids[1]}, true)),
            "no template read from /nowhere/t.json");
  EXPECT_EQ(refusal(line->save_template(uids[0])), "no template read from " + uids[0]);

  const auto read = result_of(line->read_template(uids[0]));
  const std::string path = result_of(line->save_template(uids[0]));
  const auto loaded = result_of(line->load_template(path));
  EXPECT_EQ(loaded, read);
  const std::string again = result_of(line->save_template(path));
  EXPECT_EQ(line->session()->read_saved_template(again), read);
  EXPECT_NO_THROW(result_of(line->apply_template(path, {uids[0]}, true)));
  EXPECT_NE(refusal(line->load_template(path + ".gone")), "(none)");
  EXPECT_EQ(refusal(line->save_template(path + ".gone")),
            "no template read from " + path + ".gone");
}

TEST_F(OnTheBench, ACapturedProfileCarriesItsModelFilesText) {
  const ProfileCapture capture = result_of(line->capture_profile(uids[0], false));
  EXPECT_EQ(capture.file, session::profile_file(capture.export_));
  ASSERT_GE(capture.file.size(), 2u);
  EXPECT_EQ(capture.file.back(), '\n');
  EXPECT_NE(capture.file[capture.file.size() - 2], '\n');  // exactly one final line feed
}

TEST_F(OnTheBench, ASignInFailureNeverCarriesThePassword) {
  line->session()->use_share_secrets(std::make_unique<state::secrets::MemoryStore>());
  knowledge::share::HttpShareOptions nowhere;
  nowhere.base = "http://127.0.0.1:9/";  // nothing listens there
  nowhere.timeout = std::chrono::seconds(5);
  line->session()->use_share_endpoint(nowhere);
  const std::string password = "pw-7f3a9c-secret";
  const std::string said = refusal(line->share_sign_in("tech", password));
  EXPECT_NE(said, "(none)");
  EXPECT_EQ(said.find(password), std::string::npos) << said;
}

TEST_F(OnTheBench, PlanReflowClampsThePersonality) {
  const auto units = result_of(line->plan_line({uids[0]}));
  ASSERT_EQ(units.size(), 1u);
  tasks::edit::plan::Plan plan;
  plan.rows.push_back({units[0].uid, units[0].address, units[0].personality});
  EXPECT_EQ(line->plan_reflow(units, plan, uids[0], -3),
            line->session()->plan_reflow(units, plan, units[0].uid, 0));
  EXPECT_EQ(line->plan_reflow(units, plan, uids[0], 300),
            line->session()->plan_reflow(units, plan, units[0].uid, 255));
  EXPECT_TRUE(line->plan_check(units, plan).units.size() == 1u);
}

TEST_F(OnTheBench, OperationsThatNeverFail) {
  EXPECT_FALSE(line->discovery_progress());
  EXPECT_FALSE(line->sweep_progress());
  EXPECT_FALSE(line->plan_progress());
  EXPECT_FALSE(line->plan_put_back());
  EXPECT_TRUE(line->is_chosen("not a uid"));
  EXPECT_FALSE(line->label_note(0x7FF0, 0xFFFF));
  EXPECT_FALSE(result_of(line->mcp_url()));
  EXPECT_FALSE(result_of(line->mcp_password()));
  EXPECT_NO_THROW(result_of(line->mcp_stop()));
  EXPECT_FALSE(result_of(line->monitor_load_stop()));
  EXPECT_FALSE(result_of(line->held_dmx()));
  EXPECT_FALSE(result_of(line->channel_walk_finish()));
  EXPECT_FALSE(result_of(line->mode_sweep_finish()));
  EXPECT_FALSE(result_of(line->monitor_uid()));
  EXPECT_EQ(line->controller_uid().to_string(), "7FF0:00000001");
  EXPECT_FALSE(line->node());
}

TEST_F(OnTheBench, IntegersThatDoNotFitNeverReachTheEngine) {
  EXPECT_EQ(refusal(line->set_address(uids[0], 70000)), "address 70000 is not within 0 to 65535");
  EXPECT_EQ(refusal(line->set_personality(uids[0], -1)), "personality -1 is not within 0 to 255");
  EXPECT_EQ(refusal(line->set_counter(uids[0], "lamp-hours", 1LL << 32)),
            "counter value 4294967296 is not within 0 to 4294967295");
  EXPECT_EQ(refusal(line->channel_walk_show(65536, 0)), "channel 65536 is not within 0 to 65535");
  EXPECT_EQ(refusal(line->share_search("spot", -5)),
            "search limit -5 is not within 0 to 4294967295");
  EXPECT_EQ(refusal(line->add_note(uids[0], -1, "fan")),
            "time -1 is not within 0 to 18446744073709551615");
}

// A line whose every answer waits until the test opens the gate, so a call
// holds the executor as long as the test wants.
struct GatedLine {
  std::shared_ptr<std::atomic<bool>> open = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<int>> waiting = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<SessionLineClient> line;

  GatedLine() {
    auto transport = std::make_unique<testing::FakeTransport>();
    auto unit = std::make_shared<rdm::sim::SimDevice>(rdm::sim::SimDevice::sim_dimmer(0x42));
    transport->otherwise(testing::Answer::custom_or_silence(
        [open = open, waiting = waiting,
         unit](const rdm::RdmPacket& request) -> std::optional<rdm::Bytes> {
          ++*waiting;
          while (!*open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          if (request.destination != unit->uid) return std::nullopt;
          auto reply = unit->respond(request);
          if (!reply) return std::nullopt;
          return *reply->encode();
        }));
    line = std::make_shared<SessionLineClient>(
        session::Session::with_transport_for(std::move(transport), 1,
                                             session::kSimulatedManufacturer, true, std::nullopt),
        std::make_shared<SnapshotCache>());
  }
  ~GatedLine() { *open = true; }
};

TEST(SessionLineClientAtOnce, StopAndCancelAnswerWhileACallHoldsTheLine) {
  GatedLine gated;
  auto found = gated.line->discover();
  ASSERT_TRUE(wait_until([&] { return *gated.waiting > 0; }));
  gated.line->stop_discovery();  // returns with the discovery still held at the gate
  EXPECT_FALSE(found.isFinished());
  // The plain reads answer too, though the engine's controller is held.
  auto controller = std::async(std::launch::async, [&] { return gated.line->controller_uid(); });
  EXPECT_EQ(controller.wait_for(std::chrono::seconds(10)), std::future_status::ready)
      << "controller_uid waited for the call holding the line";
  *gated.open = true;  // before anything else, so a waiting read ends too
  EXPECT_EQ(controller.get().to_string(), "7FF0:00000001");
  (void)result_of(found);

  *gated.open = false;
  *gated.waiting = 0;
  auto read = gated.line->snapshot("7FF1:00000042");
  ASSERT_TRUE(wait_until([&] { return *gated.waiting > 0; }));
  gated.line->cancel_snapshot();
  EXPECT_FALSE(read.isFinished());
  *gated.open = true;
  EXPECT_NE(refusal(read), "(none)") << "the snapshot ran whole after its cancel";
  EXPECT_EQ(gated.line->snapshots()->find(rdm::Uid::parse("7FF1:00000042").value()), nullptr);
}

// A read asked ahead waits behind the one the line reads, and is looked at
// only when the line comes to it: left unread (no snapshot, nothing sent,
// nothing cached) once its pass is stopped or the read before it failed,
// read as any other when neither happened. One asked further ahead is left
// unread as well once the first failed (the read between, left unread,
// withdraws it).
TEST(SessionLineClientAtOnce, AReadAskedAheadIsLeftUnreadAfterAStopOrAFailureBeforeIt) {
  const std::string uid = "7FF1:00000042";
  const rdm::Uid unit = rdm::Uid::parse(uid).value();
  enum class Before { Reads, Fails, Stopped };
  for (Before before : {Before::Reads, Before::Fails, Before::Stopped}) {
    SCOPED_TRACE(static_cast<int>(before));
    GatedLine gated;
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    const ReadAhead first{.stopped = nullptr, .withdrawn = nullptr, .next = std::make_shared<std::atomic<bool>>(false)};
    const ReadAhead second{.stopped = stopped, .withdrawn = first.next, .next = std::make_shared<std::atomic<bool>>(false)};
    const ReadAhead third{.stopped = stopped, .withdrawn = second.next, .next = nullptr};
    auto reading = gated.line->snapshot(uid, first);
    ASSERT_TRUE(wait_until([&] { return *gated.waiting > 0; }));
    auto ahead = gated.line->snapshot(uid, second);
    auto further = gated.line->snapshot(uid, third);
    if (before == Before::Fails) gated.line->cancel_snapshot();
    if (before == Before::Stopped) stopped->store(true);
    EXPECT_FALSE(ahead.isFinished()) << "the read ahead waits on the line";
    *gated.open = true;
    if (before == Before::Fails) {
      EXPECT_NE(refusal(reading), "(none)");
      EXPECT_TRUE(first.next->load()) << "the failure is told to the read after it";
    } else {
      EXPECT_TRUE(result_of(reading));
    }
    const Snapshot cached_first = gated.line->snapshots()->find(unit);
    const int sent = *gated.waiting;
    const Snapshot read_ahead = result_of(ahead);
    const Snapshot read_further = result_of(further);
    if (before == Before::Reads) {
      ASSERT_TRUE(read_ahead);
      ASSERT_TRUE(read_further);
      EXPECT_EQ(gated.line->snapshots()->find(unit), read_further);
      EXPECT_GT(*gated.waiting, sent);
      continue;
    }
    EXPECT_FALSE(read_ahead) << "left unread";
    EXPECT_FALSE(read_further) << "left unread after the one before it";
    EXPECT_EQ(*gated.waiting, sent) << "nothing was sent for them";
    EXPECT_EQ(gated.line->snapshots()->find(unit), cached_first);
  }
}

}  // namespace line_operations_test
}  // namespace veltrix::client
