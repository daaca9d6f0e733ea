// The bench's assistant server over a fake line: where it listens, what a
// start shows (and what a start that finishes after its connection went
// does not), a failed start told to the assistant sheets, a new remote
// password, and the scans assistants took merged into the model every 2 s.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <algorithm>

#include "end_open_work.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/appmodel/states/assistant_model.hpp"
#include "veltrix/client/line/background_pool.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace agent_server_test {

using findings::symptom::Symptom;
using testing::FakeLineClient;
using testing::wait_until;

const std::string kKnown = "7FF0:00000001";
const std::string kNew = "7FF0:00000002";
const std::string kUrl = "http://127.0.0.1:40123/mcp";

// `uid` has to be well formed, since the parsed result is dereferenced unchecked. Only the UID and
// the label are filled in.
Snapshot scan_of(const std::string& uid, const std::string& label) {
  auto scan = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
  scan->uid = *rdm::Uid::parse(uid);
  scan->identity.uid = scan->uid;
  scan->identity.device_label = rdm::pid::text::Text{label, std::nullopt};
  return scan;
}

// A model joined to a fake line. A call without a prepared answer stays open until the test
// completes or fails it, which lets each test choose the moment an answer arrives.
struct AgentBench {
  ModelServicesForTest test;
  std::unique_ptr<AppModel> model;
  std::shared_ptr<FakeLineClient> line = std::make_shared<FakeLineClient>();

  AgentBench() {
    model = std::make_unique<AppModel>(test.services());
    TestAccess::set_client(*model, line);
    TestAccess::set_connection(*model, Connection::connected("Simulator"));
    // Calls that are not the subject of these tests get empty answers up front, so they do not
    // stay open.
    line->answer("line_findings", std::vector<findings::line::LineFinding>{});
    line->answer("read_complaint", std::vector<findings::symptom::SymptomReading>{});
    line->refuse_knowledge();
  }
  // Ends every call left open, so no procedure stays suspended.
  ~AgentBench() {
    // The order matters: the server is stopped and open calls are failed while the model still
    // exists, then the model goes, and only then is the background expected to have ended.
    model->agent_model().stop_agent_server();
    end_open_work({test.clock.get(),
                   [this] {
                     line->fail_open();
                     client::background_pool().waitForDone();  // the server's requests
                   },
                   [this] { return line->calls.size(); }});
    model.reset();
    expect_background_ended();
  }
  // Counts calls made under this name, whether answered or not, so 0 shows that none was made.
  std::size_t count(const std::string& name) const {
    return static_cast<std::ptrdiff_t>(line->calls.count(name));
  }
  // Starts the server and lets it come up at kUrl with `password`.
  void running(const std::string& password = "loopback-secret") {
    // The start call is looked up without waiting, so it has to be made before start_agent_server
    // returns. The password is asked for only after the URL has come, hence the wait in between.
    model->agent_model().start_agent_server(line);
    line->last("mcp_start")->pending<std::string>().complete(kUrl);
    ASSERT_TRUE(wait_until([&] { return line->last("mcp_password") != nullptr; }));
    line->last("mcp_password")->pending<std::optional<std::string>>().complete(password);
    // A failed ASSERT here leaves this helper only; the calling test goes on.
    ASSERT_TRUE(wait_until([&] { return model->agent_model().agent_server_url().has_value(); }));
  }
};

TEST(AgentServer, TheRemoteSettingChoosesWhereItListensUntilTheNextConnection) {
  // A fresh bench for each setting, so neither the server nor the call counts carry over.
  for (bool remote : {false, true}) {
    SCOPED_TRACE(remote ? "remote assistants allowed" : "loopback");
    AgentBench bench;
    AppModel& model = *bench.model;
    bench.test.settings->set("allowRemoteAssistants", remote);
    bench.running();
    auto [addr] = bench.line->last("mcp_start")->arguments<std::optional<std::string>>();
    // Loopback is asked for by passing no address at all; only the remote setting names one.
    EXPECT_EQ(addr, remote ? std::optional<std::string>("0.0.0.0:8120") : std::nullopt);
    EXPECT_EQ(model.agent_model().agent_server_url(), kUrl);
    EXPECT_EQ(model.agent_model().agent_server_password(), "loopback-secret");
    EXPECT_EQ(model.agent_model().agent_server_remote(), remote);
    EXPECT_TRUE(model.agent_model().agent_scan_task());
    EXPECT_FALSE(model.assistants().server_error());

    // Flipping the setting under a running server must neither start a second one nor change what
    // the model reports about the first.
    bench.test.settings->set("allowRemoteAssistants", !remote);
    QCoreApplication::processEvents();
    EXPECT_EQ(bench.count("mcp_start"), 1u) << "the running server is left as it is";
    EXPECT_EQ(model.agent_model().agent_server_remote(), remote);
  }
}

TEST(AgentServer, AStartThatFinishesAfterADisconnectIsStoppedAndShowsNothing) {
  AgentBench bench;
  AppModel& model = *bench.model;
  model.agent_model().start_agent_server(bench.line);
  // Makes sure the start is really in flight before the line goes away.
  ASSERT_TRUE(bench.line->last("mcp_start"));
  model.connect_model().disconnect();
  EXPECT_EQ(bench.count("mcp_stop"), 0u) << "the stop waits for the start it would overtake";

  // The start succeeds late: the stop can now follow it, and the URL it returned must not reach
  // the model.
  bench.line->last("mcp_start")->pending<std::string>().complete(kUrl);
  ASSERT_TRUE(wait_until([&] { return bench.count("mcp_stop") >= 1; }));
  // Lets queued work run, so the expectations below would catch a late password request or a poll.
  QCoreApplication::processEvents();
  EXPECT_EQ(bench.count("mcp_password"), 0u);
  EXPECT_FALSE(model.agent_model().agent_server_url());
  EXPECT_FALSE(model.agent_model().agent_server_password());
  EXPECT_FALSE(model.agent_model().agent_scan_task()) << "no polling for a connection that is gone";
}

TEST(AgentServer, AStartAnsweredAfterTheQuitsReleaseShowsNothingAndPollsNothing) {
  AgentBench bench;
  AppModel& model = *bench.model;
  model.agent_model().start_agent_server(bench.line);
  ASSERT_TRUE(bench.line->last("mcp_start"));
  bool released = false;
  // The lambda captures locals by reference, so the test has to see `released` turn true before
  // they go out of scope.
  auto quit = [&]() -> QCoro::Task<> {
    co_await model.connect_model().release_line_for_quit();
    released = true;
  };
  // The task is not awaited; it starts at once and the event loop in wait_until carries it on.
  quit();
  ASSERT_TRUE(wait_until([&] { return released; }));

  // The release finished without this answer, so a start left hanging does not hold up the quit.
  bench.line->last("mcp_start")->pending<std::string>().complete(kUrl);
  ASSERT_TRUE(wait_until([&] { return bench.count("mcp_stop") >= 1; }))
      << "the server it started is stopped";
  QCoreApplication::processEvents();
  EXPECT_EQ(bench.count("mcp_password"), 0u);
  EXPECT_FALSE(model.agent_model().agent_server_url());
  EXPECT_FALSE(model.agent_model().agent_scan_task()) << "no polling of a released line";
}

TEST(AgentServer, AFailedStartIsToldToTheAssistantSheetsUntilAStartSucceeds) {
  AgentBench bench;
  AppModel& model = *bench.model;
  // A refused call fails by itself, unlike the open calls the other tests complete by hand.
  bench.line->refuse("mcp_start", client::ClientError("address in use"));
  model.agent_model().start_agent_server(bench.line);
  ASSERT_TRUE(wait_until([&] { return model.assistants().server_error().has_value(); }));
  EXPECT_EQ(model.assistants().server_error(), "address in use");
  EXPECT_FALSE(model.agent_model().agent_server_url());
  EXPECT_FALSE(model.agent_model().agent_scan_task());
  EXPECT_FALSE(model.error_message()) << "the banner is not used";

  // Without the refusal mcp_start stays open again, as running() needs in order to complete it.
  bench.line->hooks.erase("mcp_start");
  bench.running();
  // A successful start clears the earlier error.
  EXPECT_FALSE(model.assistants().server_error());
}

TEST(AgentServer, ANewRemotePasswordShowsOnlyOnARemoteServer) {
  for (bool remote : {false, true}) {
    SCOPED_TRACE(remote ? "remote" : "loopback");
    AgentBench bench;
    AppModel& model = *bench.model;
    bench.test.settings->set("allowRemoteAssistants", remote);
    bench.running("first");
    // The new password is requested from the line in both cases; what differs is whether the model
    // shows it.
    model.agent_model().new_agent_server_password();
    bench.line->last("mcp_new_remote_password")->pending<std::string>().complete("second");
    // On loopback the condition holds at once, as there is no change to wait for; the
    // processEvents below then gives a wrong update the chance to appear.
    ASSERT_TRUE(wait_until(
        [&] { return !remote || model.agent_model().agent_server_password() == "second"; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(model.agent_model().agent_server_password(), remote ? "second" : "first");

    // A failed request goes to the assistants' own error message and leaves the password shown
    // before: "second" on a remote server, "first" on loopback.
    model.agent_model().new_agent_server_password();
    bench.line->last("mcp_new_remote_password")->fail(client::ClientError("keyring locked"));
    ASSERT_TRUE(wait_until([&] { return model.assistants().error_message().has_value(); }));
    EXPECT_EQ(model.assistants().error_message(), "keyring locked");
    EXPECT_EQ(model.agent_model().agent_server_password(), remote ? "second" : "first");
  }
}

TEST(AgentServer, ScansMergeIntoTheUnitsAndStoppingClearsWhatAssistantsDo) {
  AgentBench bench;
  AppModel& model = *bench.model;
  Fixture known;
  known.uid = kKnown;
  TestAccess::set_fixtures(model, {known});
  // The known unit already has a complaint and a GDTF match, to show that merging its scan
  // overwrites neither.
  TestAccess::set_complaints(model.knowledge_model(), {{kKnown, {Symptom::Flickers}}});
  TestAccess::set_gdtf_matches(model.knowledge_model(), {{kKnown, knowledge::gdtf::GdtfMatch{}}});
  // Copied before the scan, to compare with afterwards.
  const GdtfMatchesByUid matches = model.knowledge_model().gdtf_matches();
  bench.running();
  bench.line->agent_driving = true;
  // One batch holds a unit the model lists and one it does not, so both ways of merging are
  // covered.
  bench.line->answer("take_agent_scans",
                     std::vector<Snapshot>{scan_of(kKnown, "Left wash"), scan_of(kNew, "Spot")});
  bench.line->answer("monitor_is_agents", true);
  bench.line->answer("monitor_uids", std::vector<rdm::Uid>{*rdm::Uid::parse(kNew)});

  // 1999 ms is one short of the interval; the single millisecond added below makes it 2000 and
  // sets off the first pass.
  bench.test.clock->advance(std::chrono::milliseconds(1999));
  QCoreApplication::processEvents();
  EXPECT_EQ(bench.count("take_agent_scans"), 0u) << "the first look is 2 s after the start";
  bench.test.clock->advance(std::chrono::milliseconds(1));
  // The pass stops at this open call, so the rest of the merge is checked only after it is
  // answered.
  ASSERT_TRUE(wait_until([&] { return bench.line->last("complaint") != nullptr; }));
  auto [asked] = bench.line->last("complaint")->arguments<std::string>();
  EXPECT_EQ(asked, kNew) << "a known complaint is not asked for again";
  bench.line->last("complaint")->pending<std::vector<Symptom>>().complete({Symptom::Dim});
  // Nothing was selected before, so a selection shows that the batch has been taken in.
  ASSERT_TRUE(wait_until([&] { return model.selected_uid().has_value(); }));

  EXPECT_TRUE(model.agent_model().agent_driving());
  EXPECT_EQ(model.agent_model().agent_monitor_uids(), std::vector<std::string>{kNew});
  ASSERT_EQ(model.fixtures().size(), 2u);
  // The known unit keeps its place and gains an identity; the new one is added after it.
  EXPECT_EQ(model.fixtures()[0].uid, kKnown);
  ASSERT_TRUE(model.fixtures()[0].identity);
  EXPECT_EQ(model.fixtures()[0].identity->device_label->shown, "Left wash");
  EXPECT_EQ(model.fixtures()[1].uid, kNew);
  // The scan names no universe, so the new unit has none.
  EXPECT_FALSE(model.fixtures()[1].universe);
  EXPECT_EQ(model.readings().snapshots().size(), 2u);
  EXPECT_EQ(model.knowledge_model().complaints().at(kKnown),
            std::vector<Symptom>{Symptom::Flickers});
  EXPECT_EQ(model.knowledge_model().complaints().at(kNew), std::vector<Symptom>{Symptom::Dim});
  EXPECT_EQ(model.knowledge_model().gdtf_matches(), matches)
      << "the match from before the scan stays";
  EXPECT_EQ(model.selected_uid(), kKnown) << "the first unit of the batch";

  // Stopping clears the driving flag, the monitored units, the URL and the poll at once; only the
  // stop call to the line is waited for.
  model.agent_model().stop_agent_server();
  EXPECT_FALSE(model.agent_model().agent_driving());
  EXPECT_TRUE(model.agent_model().agent_monitor_uids().empty());
  EXPECT_FALSE(model.agent_model().agent_server_url());
  EXPECT_FALSE(model.agent_model().agent_scan_task());
  ASSERT_TRUE(wait_until([&] { return bench.count("mcp_stop") == 1; }));

  // Cancelling the drive still reaches the line after the server was stopped.
  model.agent_model().stop_agent_drive();
  EXPECT_EQ(bench.count("cancel_agent_drive"), 1u);
}

TEST(AgentServer, AScanPassWaitingOnALineLetGoOrReleasedEnds) {
  for (bool quitting : {false, true}) {
    SCOPED_TRACE(quitting ? "released to quit" : "disconnected");
    AgentBench bench;
    AppModel& model = *bench.model;
    bench.running();
    // The test keeps its own handle, so it can still see the poll finish after the model has let
    // go of the line.
    std::optional<TaskHandle> poll = model.agent_model().agent_scan_task();
    ASSERT_TRUE(poll);
    // One interval starts the first pass, which then hangs on take_agent_scans.
    bench.test.clock->advance(std::chrono::seconds(2));
    ASSERT_TRUE(wait_until([&] { return bench.count("take_agent_scans") == 1; }));

    // The line never answers the pass's call.
    if (quitting) {
      bool released = false;
      auto quit = [&]() -> QCoro::Task<> {
        co_await model.connect_model().release_line_for_quit();
        released = true;
      };
      quit();
      ASSERT_TRUE(wait_until([&] { return released; }));
    } else {
      model.connect_model().disconnect();
    }
    // The pass has to end although its call is still unanswered.
    ASSERT_TRUE(wait_until([&] { return poll->done().isFinished(); }))
        << "the pass still waits on the line";
    // The answer comes only now, when the pass that asked for it is over.
    bench.line->last("take_agent_scans")->pending<std::vector<Snapshot>>().complete(
        {scan_of(kNew, "Spot")});
    // Ten seconds would hold five more 2 s passes, so a count still at 1 shows that polling has
    // stopped.
    bench.test.clock->advance(std::chrono::seconds(10));
    QCoreApplication::processEvents();
    EXPECT_EQ(bench.count("take_agent_scans"), 1u);
    // This call would follow a scan that was taken in, so 0 shows the pass went no further.
    EXPECT_EQ(bench.count("monitor_is_agents"), 0u);
    EXPECT_TRUE(model.fixtures().empty()) << "a late scan merges nothing";
  }
}

}  // namespace agent_server_test
}  // namespace veltrix::appmodel
