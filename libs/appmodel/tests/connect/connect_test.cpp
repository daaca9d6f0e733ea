// Connecting with a fake factory and fake lines: an older attempt never
// overwrites a newer connection, a widget that cannot be opened reopens
// the connect dialog, an unplugged widget is waited for and reconnected, a
// port is opened again only once its earlier client has let it go, and
// quitting releases the line, a search it cuts short showing nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "end_open_work.hpp"
#include "fake_line_factory.hpp"
#include "fake_rig.hpp"
#include "held_pty.hpp"
#include "model_fixture.hpp"
#include "universes_closed.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/first_line.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/release_limit.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/client/line/background_pool.hpp"
#include "veltrix/client/services/rig_client.hpp"
#include "veltrix/tasks/load/load_hold.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/pool_held.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::appmodel {
namespace connect_test {

using text::Message;
using testing::FakeLineClient;
using testing::wait_until;

const std::string kPort = "/dev/serial/by-id/usb-ENTTEC_DMX_USB_PRO_EN123-if00-port0";
const std::string kUnit = "7FF0:00000001";

// Every fake line a test made, so the bench can end what is left open on them.
std::vector<std::weak_ptr<FakeLineClient>> lines_made;

// A fake line that answers everything adopting and discovering ask, and
// finds `units`.
// A line that answers what adopting it asks, finding `units`.
void answer_as_a_line(FakeLineClient* line, const std::vector<std::string>& units) {
  std::vector<rdm::Uid> found;
  for (const auto& uid : units) found.push_back(*rdm::Uid::parse(uid));
  line->answer("can_send_dmx", true);
  line->answer("set_locale");
  line->answer("load_pid_library", std::uint32_t{0});
  line->answer("discover", found);
  line->answer("discovery_unresolved", std::vector<findings::assess::UnresolvedUid>{});
  line->answer("discovery_roster", std::optional<tasks::roster::Roster>{});
  line->refuse("identity", client::ClientError("no identity"));
  line->answer("set_identify_lit");
  line->answer("complaint", std::vector<findings::symptom::Symptom>{});
  // What a read refreshes afterwards: nothing known, no findings.
  line->refuse_knowledge();
  line->answer("line_findings", std::vector<findings::line::LineFinding>{});
  // Letting the line go stops its assistant server.
  line->answer("mcp_stop");
}

std::shared_ptr<FakeLineClient> answering_line(std::vector<std::string> units = {}) {
  auto line = std::make_shared<FakeLineClient>();
  lines_made.push_back(line);
  answer_as_a_line(line.get(), units);
  return line;
}

struct ConnectBench {
  ModelServicesForTest test;
  std::shared_ptr<FakeLineFactory> factory = std::make_shared<FakeLineFactory>();
  std::unique_ptr<AppModel> model;
  ConnectBench() {
    test.clients = factory;
    model = std::make_unique<AppModel>(test.services());
  }
  // The loops sleeping on the test's clock end with the line.
  // Calls a line answered are let finish, so no procedure is left suspended.
  // A call still open on a line is failed: the procedure awaiting it holds
  // the line, and the line holds the call.
  ~ConnectBench() {
    model->connect_model().disconnect();
    end_open_work({test.clock.get(),
                   [this] {
                     for (const auto& made : lines_made)
                       if (auto line = made.lock()) line->fail_open();
                   },
                   [this] {
                     std::size_t asked = factory->opened.size() + factory->listings.size();
                     for (const auto& made : lines_made)
                       if (auto line = made.lock()) asked += line->calls.size();
                     return asked;
                   }});
    lines_made.clear();
  }
  bool settled() { return wait_until([&] { return !model->busy(); }); }
};

TEST(Connecting, AnOlderAttemptNeverOverwritesANewerConnection) {
  ConnectBench bench;
  AppModel& model = *bench.model;
  auto first = std::make_shared<FakeLineClient>();  // leaves can_send_dmx pending
  lines_made.push_back(first);
  model.connect_model().connect_path(kPort);
  EXPECT_EQ(model.connection().label(), "Connecting…");
  EXPECT_EQ(model.connect_model().opening_port(), kPort);
  bench.factory->opened[0].result.complete(first);
  ASSERT_TRUE(wait_until([&] { return first->last("can_send_dmx"); }));
  EXPECT_EQ(model.client(), first);

  model.connect_model().connect_simulated();
  auto second = answering_line({kUnit});
  ASSERT_EQ(bench.factory->opened.size(), 2u);
  bench.factory->opened[1].result.complete(second);
  ASSERT_TRUE(wait_until([&] { return model.connection().label() == "Simulator"; }));
  first->last("can_send_dmx")->pending<bool>().complete(false);
  ASSERT_TRUE(wait_until([&] { return second->snapshots_asked.size() == 1; }))
      << "the selected unit is read";
  auto taken = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
  taken->uid = *rdm::Uid::parse(kUnit);
  second->snapshots_asked[0].complete(taken);
  ASSERT_TRUE(wait_until([&] { return model.readings().snapshots().size() == 1; }));
  ASSERT_TRUE(bench.settled());

  EXPECT_EQ(model.client(), second);
  EXPECT_EQ(model.connection().label(), "Simulator");
  EXPECT_TRUE(model.is_simulated());
  EXPECT_TRUE(model.output_model().can_send_dmx());
  EXPECT_FALSE(model.connect_model().widget_port()) << "the older attempt set no widget port";
  EXPECT_FALSE(model.connect_model().widget_watch());
  EXPECT_FALSE(model.connect_model().opening_port());
  EXPECT_FALSE(first->last("set_locale")) << "the older attempt went no further";
  EXPECT_FALSE(model.error_message());
  EXPECT_TRUE(model.connect_model().reopened_ports().empty());
  EXPECT_EQ(model.fixtures().size(), 1u);
  EXPECT_EQ(model.selected_uid(), kUnit);
}

TEST(Connecting, AWidgetThatCannotBeOpenedReopensTheConnectDialog) {
  ConnectBench bench;
  AppModel& model = *bench.model;
  TestAccess::set_show_connect(model.connect_model(), true);
  model.connect_model().connect_path(kPort);
  EXPECT_FALSE(model.connect_model().show_connect());
  bench.factory->opened[0].result.fail(
      client::ClientError("the port is busy", Message("widget-busy")));
  ASSERT_TRUE(bench.settled());
  EXPECT_EQ(model.connection().label(), "Not connected");
  EXPECT_FALSE(model.error_message()) << "no banner";
  EXPECT_TRUE(model.connect_model().show_connect());
  ASSERT_TRUE(model.connect_model().connect_error());
  EXPECT_EQ(*model.connect_model().connect_error(),
            model.temperature_unit().text(Message("widget-busy"), "the port is busy"));
  EXPECT_FALSE(model.connect_model().opening_port());

  model.connect_model().connect_path(kPort);
  bench.factory->opened[1].result.fail(client::ClientError("no such file"));
  ASSERT_TRUE(bench.settled());
  EXPECT_EQ(model.error_message(), "no such file") << "any other failure is a banner";
  EXPECT_FALSE(model.connect_model().show_connect());
  EXPECT_EQ(model.connection().label(), "Not connected");
}

// Connects the widget on kPort and waits until it is adopted.
std::shared_ptr<FakeLineClient> adopted_widget(ConnectBench& bench) {
  auto line = answering_line();
  bench.model->connect_model().connect_path(kPort);
  bench.factory->opened.back().result.complete(line);
  EXPECT_TRUE(bench.settled());
  EXPECT_EQ(bench.model->connection().label(), QString::fromStdString(kPort));
  return line;
}

// Moves the clock one replug wait on and answers the listing with `names`.
void list_ports(ConnectBench& bench, const std::vector<std::string>& names) {
  std::size_t before = bench.factory->listings.size();
  bench.test.clock->advance(bench.model->services().timings.replug_wait);
  ASSERT_TRUE(wait_until([&] { return bench.factory->listings.size() == before + 1; }));
  std::vector<session::PortInfo> ports;
  for (const auto& name : names) ports.push_back(session::PortInfo{name, true, {}, {}, name});
  bench.factory->listings.back().complete(ports);
  ASSERT_TRUE(testing::settled());
}

TEST(Connecting, AnUnpluggedWidgetIsWaitedForAndReconnected) {
  for (bool dismissed : {false, true}) {
    SCOPED_TRACE(dismissed ? "banner dismissed" : "banner showing");
    ConnectBench bench;
    AppModel& model = *bench.model;
    auto line = adopted_widget(bench);
    ASSERT_TRUE(model.connect_model().widget_watch());
    EXPECT_EQ(model.connect_model().reopened_ports(), std::set<std::string>{kPort});

    line->widget_failure = client::ClientError("the widget is gone", Message("widget-gone"));
    bench.test.clock->advance(model.services().timings.widget_watch);
    ASSERT_TRUE(wait_until([&] { return model.connection().kind == Connection::Kind::Waiting; }));
    EXPECT_EQ(model.connection().label(),
              QString::fromStdString(kPort) + " unplugged — reconnects when plugged back in");
    ASSERT_TRUE(model.error_message());
    EXPECT_TRUE(model.error_message()->ends_with(
        " The bench reconnects by itself when it is plugged back in."));
    EXPECT_TRUE(model.connect_model().replug_watch());
    EXPECT_TRUE(model.wire_log_model().ended_wire_log());
    if (dismissed) model.dismiss_error();

    list_ports(bench, {});
    list_ports(bench, {"/dev/ttyUSB1"});
    EXPECT_EQ(bench.factory->opened.size(), 1u) << "another port is not taken";
    list_ports(bench, {"/dev/ttyUSB1", kPort});
    ASSERT_EQ(bench.factory->opened.size(), 2u);
    EXPECT_EQ(bench.factory->opened[1].what, kPort);

    // The new line answers late, as a real one does: adopting is suspended
    // on its first call while the port it was given must still be read.
    auto again = answering_line();
    again->late_by = 3;
    bench.factory->opened[1].result.complete(again);
    ASSERT_TRUE(wait_until([&] { return model.client() == again; }));
    EXPECT_FALSE(model.connect_model().replug_watch());
    EXPECT_TRUE(model.connect_model().reconnected_at());
    EXPECT_FALSE(model.error_message()) << "the widget's banner is taken down";
    bench.test.clock->advance(model.services().timings.reconnect_notice);
    ASSERT_TRUE(bench.settled());
    ASSERT_TRUE(testing::settled());
    if (dismissed)
      EXPECT_FALSE(model.error_message()) << "no notice after a dismissed banner";
    else
      EXPECT_EQ(model.error_message(),
                "The widget was plugged back in, and the bench reconnected to it.");
    EXPECT_EQ(model.connection().label(), QString::fromStdString(kPort));
    EXPECT_TRUE(model.connect_model().widget_watch());
    ASSERT_TRUE(model.connect_model().widget_port());
    EXPECT_EQ(model.connect_model().widget_port()->path, kPort);
    EXPECT_EQ(model.connect_model().widget_port()->description, kPort);
    EXPECT_EQ(model.connect_model().reopened_ports(), std::set<std::string>{kPort});
    EXPECT_TRUE(model.watch_model().presence_watch()) << "adopting went to its end";
  }
}

TEST(Connecting, AWidgetFoundGoneOnceTheQuitBeganIsNeitherLetGoNorWaitedFor) {
  ConnectBench bench;
  AppModel& model = *bench.model;
  auto line = adopted_widget(bench);
  bool released = false;
  auto quit = [&]() -> QCoro::Task<> {
    co_await model.connect_model().release_line_for_quit();
    released = true;
  };
  quit();
  ASSERT_TRUE(wait_until([&] { return released; }));

  // A call still in flight as the quit began fails as the widget goes.
  model.fail(client::ClientError("the widget is gone", Message("widget-gone")));
  QCoreApplication::processEvents();
  EXPECT_NE(model.connection().kind, Connection::Kind::Waiting);
  EXPECT_FALSE(model.connect_model().replug_watch()) << "a replug wait after the quit";
  EXPECT_EQ(model.client(), line) << "the released line stays as the quit left it";
}

TEST(Connecting, AnotherConnectionEndsTheReplugWait) {
  ConnectBench bench;
  AppModel& model = *bench.model;
  auto line = adopted_widget(bench);
  model.fail(client::ClientError("the widget is gone", Message("widget-gone")));
  ASSERT_TRUE(model.connect_model().replug_watch());
  TaskHandle wait = *model.connect_model().replug_watch();
  model.connect_model().connect_simulated();
  EXPECT_TRUE(wait.cancelled());
  bench.test.clock->advance(model.services().timings.replug_wait);
  ASSERT_TRUE(testing::settled());
  EXPECT_TRUE(bench.factory->listings.empty()) << "no more looking for the widget";
  bench.factory->opened.back().result.complete(answering_line());
  EXPECT_TRUE(bench.settled());
  EXPECT_EQ(model.connection().label(), "Simulator");
}

// An adopted widget found gone: the replug wait it starts.
std::optional<TaskHandle> replug_waiting(ConnectBench& bench) {
  adopted_widget(bench);
  bench.model->fail(client::ClientError("the widget is gone", Message("widget-gone")));
  return bench.model->connect_model().replug_watch();
}

// A replug wait whose port listing or opening never answers ends with a
// disconnect or a quit, not with the answer: the wait had run for good. A
// port that opens after that is let go unadopted, and the quit waits for it
// to close as for any opening.
TEST(Connecting, AReplugWaitOnAListingOrOpeningThatNeverAnswersEndsWithTheLine) {
  for (const bool listed : {false, true}) {
    for (const bool quitting : {false, true}) {
      SCOPED_TRACE(std::string(listed ? "the opening hangs" : "the listing hangs") +
                   (quitting ? ", a quit" : ", a disconnect"));
      ConnectBench bench;
      AppModel& model = *bench.model;
      std::optional<TaskHandle> waiting = replug_waiting(bench);
      ASSERT_TRUE(waiting);
      TaskHandle wait = *waiting;
      const std::size_t listings = bench.factory->listings.size();
      const std::size_t openings = bench.factory->opened.size();
      bench.test.clock->advance(model.services().timings.replug_wait);
      ASSERT_TRUE(wait_until([&] { return bench.factory->listings.size() == listings + 1; }));
      if (listed) {
        bench.factory->listings.back().complete({session::PortInfo{kPort, true, {}, {}, kPort}});
        ASSERT_TRUE(wait_until([&] { return bench.factory->opened.size() == openings + 1; }));
      }

      bool released = false;
      auto quit = [&]() -> QCoro::Task<> {
        co_await model.connect_model().release_line_for_quit();
        released = true;
      };
      if (quitting)
        quit();
      else
        model.connect_model().disconnect();
      EXPECT_TRUE(wait_until([&] { return wait.done().isFinished(); }))
          << "the wait ends with the line, unanswered";
      if (quitting && !listed) {
        EXPECT_TRUE(wait_until([&] { return released; }));
      }

      if (listed) {
        auto late = answering_line();
        bench.factory->opened.back().result.complete(late);
        ASSERT_TRUE(wait_until([&] { return late.use_count() == 1; })) << "the late port is let go";
        EXPECT_NE(model.client(), late);
        EXPECT_TRUE(late->calls.empty()) << "asked of a line never adopted: " << late->calls.back();
        late.reset();
        if (quitting) {
          EXPECT_TRUE(wait_until([&] { return released; })) << "closed: the quit goes on";
        }
      }
      EXPECT_NE(model.connection().kind, Connection::Kind::Connected);
    }
  }
}

// A replug wait whose listing answers in the same turn of the event loop
// as the quit, before it or after, opens no port: the quit began.
TEST(Connecting, AReplugListingAnsweredInTheTurnOfTheQuitOpensNothing) {
  for (const bool listed_first : {true, false}) {
    SCOPED_TRACE(listed_first ? "listed, then the quit" : "the quit, then listed");
    ConnectBench bench;
    AppModel& model = *bench.model;
    std::optional<TaskHandle> waiting = replug_waiting(bench);
    ASSERT_TRUE(waiting);
    TaskHandle wait = *waiting;
    const std::size_t openings = bench.factory->opened.size();
    bench.test.clock->advance(model.services().timings.replug_wait);
    ASSERT_TRUE(wait_until([&] { return !bench.factory->listings.empty(); }));
    auto list = [&] {
      bench.factory->listings.back().complete({session::PortInfo{kPort, true, {}, {}, kPort}});
    };
    bool released = false;
    auto quit = [](AppModel* model, bool* done) -> QCoro::Task<> {
      auto releasing = model->connect_model().release_line_for_quit();
      co_await releasing;
      *done = true;
    };
    if (listed_first) list();
    quit(&model, &released);
    if (!listed_first) list();
    EXPECT_TRUE(wait_until([&] { return wait.done().isFinished() && released; }));
    ASSERT_TRUE(testing::settled());
    EXPECT_EQ(bench.factory->opened.size(), openings) << "the port was opened after the quit began";
  }
}

TEST(Connecting, ReconnectingToAPortWaitsForItsEarlierClientToLetGo) {
  ConnectBench bench;
  AppModel& model = *bench.model;
  auto line = adopted_widget(bench);
  line->hooks.erase("set_identify_lit");  // switching off stays pending
  TestAccess::set_identifying(model.output_model(), {kUnit});
  model.connect_model().connect_path(kPort);
  ASSERT_TRUE(line->last("set_identify_lit"));
  EXPECT_EQ((line->last("set_identify_lit")->arguments<std::string, bool>()),
            std::make_tuple(kUnit, false));
  ASSERT_TRUE(testing::settled());
  EXPECT_EQ(bench.factory->opened.size(), 1u) << "the port is still held";
  line->last("set_identify_lit")->pending<void>().complete();
  // What else was still open on the old line ends, as on a real line, and
  // nothing of the test holds it either: the port is free once it is gone.
  line->fail_open();
  line.reset();
  bench.factory->opened[0].result = {};
  ASSERT_TRUE(wait_until([&] { return bench.factory->opened.size() == 2; }));
  EXPECT_TRUE(model.output_model().identifying().empty());
  bench.factory->opened[1].result.complete(answering_line());
  EXPECT_TRUE(bench.settled());
}

// Work still running on a widget let go keeps its port: here switching
// identify off, which the let-go asks of the old line and keeps its client
// for, answered late or never. A read still waiting on the old line holds
// nothing: its wait ended with the line. The same port is opened again only
// once the old client is gone, or once the release limit has passed.
TEST(Connecting, ReconnectingToAPortWaitsForWorkStillRunningOnItsEarlierClient) {
  for (bool switch_off_ends : {true, false}) {
    SCOPED_TRACE(switch_off_ends ? "the switch-off ends late" : "the switch-off never ends");
    ConnectBench bench;
    AppModel& model = *bench.model;
    std::weak_ptr<FakeLineClient> old;
    {
      auto line = answering_line();
      line->hooks.erase("set_identify_lit");  // switching off stays pending
      TestAccess::set_client(model, line);
      TestAccess::set_connection(model, Connection::connected(kPort));
      TestAccess::set_widget_port(model.connect_model(), WidgetPort{kPort, kPort});
      TestAccess::set_fixtures(model, {Fixture{kUnit, std::nullopt, std::nullopt}});
      TestAccess::set_selected_uid(model, kUnit);
      TestAccess::set_identifying(model.output_model(), {kUnit});
      model.reading_model().take_snapshot();
      ASSERT_EQ(line->snapshots_asked.size(), 1u);
      old = line;
    }
    model.connect_model().connect_path(kPort);
    ASSERT_TRUE(old.lock()->last("set_identify_lit"));
    ASSERT_TRUE(testing::settled());
    EXPECT_TRUE(bench.factory->opened.empty()) << "the switch-off still holds the old line's port";
    ASSERT_FALSE(old.expired());

    if (switch_off_ends) {
      old.lock()->last("set_identify_lit")->pending<void>().complete();
      ASSERT_TRUE(wait_until([&] { return !bench.factory->opened.empty(); }));
      EXPECT_TRUE(old.expired()) << "the port is opened once the old client is gone";
    } else {
      bench.test.clock->advance(release_limit() - std::chrono::milliseconds(1));
      ASSERT_TRUE(testing::settled());
      EXPECT_TRUE(bench.factory->opened.empty());
      bench.test.clock->advance(std::chrono::milliseconds(1));
      ASSERT_TRUE(wait_until([&] { return !bench.factory->opened.empty(); }));
      EXPECT_FALSE(old.expired()) << "the release limit ends the wait";
      old.lock()->fail_open();  // the old calls end at last, unseen
    }
    ASSERT_EQ(bench.factory->opened.size(), 1u);
    EXPECT_EQ(bench.factory->opened[0].what, kPort);
    bench.factory->opened[0].result.complete(answering_line());
    EXPECT_TRUE(bench.settled());
  }
}

// An attempt waiting on what never answers (the opening of a widget or a
// rig, or a call of the adoption) as its connection is let go: the attempt
// ends with it and gives busy back, without waiting for the answer; what
// answers later is let go unadopted, and nothing more is asked.
TEST(Connecting, AnAttemptWaitingAsItsConnectionIsLetGoEndsWithIt) {
  struct Case {
    const char* name;
    std::function<void(ConnectBench&)> start;  // leaves the attempt waiting
    std::function<void(ConnectBench&)> late;   // what it waited on answers
  };
  std::shared_ptr<FakeLineClient> adopting;
  const std::vector<Case> cases = {
      {"a widget's opening", [](ConnectBench& b) { b.model->connect_model().connect_path(kPort); },
       [](ConnectBench& b) { b.factory->opened.back().result.complete(answering_line({kUnit})); }},
      {"a rig's opening",
       [](ConnectBench& b) { b.model->connect_model().connect_simulated_rig({1}); },
       [](ConnectBench& b) {
         std::shared_ptr<client::RigConnection> rig = client::RigClient::simulated({1});
         b.factory->rigs.back().complete(rig);
       }},
      {"the adoption's locale",
       [&](ConnectBench& b) {
         b.model->connect_model().connect_simulated();
         adopting = answering_line({kUnit});
         adopting->hooks.erase("set_locale");
         b.factory->opened.back().result.complete(adopting);
         ASSERT_TRUE(wait_until([&] { return adopting->last("set_locale") != nullptr; }));
       },
       [&](ConnectBench&) { adopting->last("set_locale")->pending<void>().complete(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UniversesClosed closed;
    ConnectBench bench;
    AppModel& model = *bench.model;
    c.start(bench);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(testing::settled());
    ASSERT_TRUE(model.busy());
    model.connect_model().disconnect();
    EXPECT_TRUE(bench.settled()) << "the attempt still waits";
    const std::size_t asked = adopting ? adopting->asked.size() : 0;
    EXPECT_EQ(model.connection().kind, Connection::Kind::Disconnected);

    c.late(bench);
    ASSERT_TRUE(testing::settled());
    EXPECT_FALSE(model.busy());
    EXPECT_FALSE(model.client());
    EXPECT_FALSE(model.rig_connection());
    EXPECT_EQ(model.connection().kind, Connection::Kind::Disconnected);
    if (adopting) {
      EXPECT_EQ(adopting->asked.size(), asked)
          << "asked of a line let go: " << adopting->asked.back().name;
      adopting.reset();
    }
  }
}

const std::string kOtherUnit = "7FF0:00000002";

// A rig of two fake universes, kUnit found on the first and kOtherUnit on
// the second, connected and discovered.
// A rig of fake universes whose lines answer as a connected line's do.
std::shared_ptr<FakeRig> answering_rig(const std::vector<std::uint16_t>& universes) {
  auto rig = std::make_shared<FakeRig>(universes);
  for (const auto& line : rig->lines) {
    lines_made.push_back(line);
    answer_as_a_line(line.get(), {});
    line->answer("identity", rdm::DeviceIdentity{});
  }
  return rig;
}

std::shared_ptr<FakeRig> connected_rig(ConnectBench& bench) {
  bench.model->connect_model().connect_simulated_rig({1, 2});
  if (bench.factory->rigs.size() != 1) return nullptr;
  auto rig = answering_rig(bench.factory->rigs_asked[0].universes);
  rig->found.universes[0].uids = {*rdm::Uid::parse(kUnit)};
  rig->found.universes[1].uids = {*rdm::Uid::parse(kOtherUnit)};
  bench.factory->rigs[0].complete(rig);
  if (!wait_until([&] { return bench.model->universes().size() == 2 && !bench.model->busy(); }))
    return nullptr;
  return rig;
}

// How often a rig barrier has looked at a let-go rig's open universes
// before a test takes it to wait on: its first look and seven on its timer,
// as many as 150 ms hold on an idle machine, whatever the load.
constexpr int kLooks = 8;

// A rig connected while the rig of the connection it replaces is still
// opening: that rig, once it answers, is let go, and its universes stay open
// until its last holder has gone. The new rig is opened only after that (or
// once the release limit has passed, when its opening says why it failed),
// never beside it, where it would find them "already open".
TEST(Connecting, ARigWaitsForTheUniversesOfARigStillOpeningForAReplacedConnection) {
  for (const bool limit : {false, true}) {
    SCOPED_TRACE(limit ? "the release limit passes" : "the universes close");
    ConnectBench bench;
    AppModel& model = *bench.model;
    model.connect_model().connect_simulated_rig({1, 2});
    ASSERT_EQ(bench.factory->rigs.size(), 1u);
    model.connect_model().connect_simulated_rig({1, 2});
    QCoreApplication::processEvents();
    EXPECT_EQ(bench.factory->rigs.size(), 1u) << "opened while the replaced rig was still opening";

    auto replaced = answering_rig({1, 2});
    const std::shared_ptr<std::atomic<bool>> still_open = replaced->universes_open;
    still_open->store(true);
    const std::function<bool()> replaced_gone = replaced->lines_gone();
    const std::shared_ptr<std::atomic<int>> looks = replaced->looks_while_open;
    bench.factory->rigs[0].complete(replaced);
    replaced.reset();
    // Its answer let go, its universes still open: the new rig still waits,
    // look after look of the barrier (kLooks).
    ASSERT_TRUE(wait_until([&] { return *looks >= kLooks || bench.factory->rigs.size() > 1; }))
        << "the universes were never looked at";
    ASSERT_TRUE(testing::settled());
    EXPECT_EQ(bench.factory->rigs.size(), 1u) << "opened while the replaced rig's universes were open";
    EXPECT_EQ(model.connection().kind, Connection::Kind::Connecting);

    if (limit)
      bench.test.clock->advance(release_limit() + std::chrono::seconds(1));
    else
      still_open->store(false);
    ASSERT_TRUE(wait_until([&] { return bench.factory->rigs.size() == 2; })) << "the new rig was never opened";
    EXPECT_EQ(replaced_gone(), !limit);
    auto rig = answering_rig(bench.factory->rigs_asked[1].universes);
    rig->found.universes[0].uids = {*rdm::Uid::parse(kUnit)};
    bench.factory->rigs[1].complete(rig);
    ASSERT_TRUE(wait_until([&] { return model.universes().size() == 2 && !model.busy(); }));
    EXPECT_EQ(model.connection().kind, Connection::Kind::Connected);
    EXPECT_EQ(model.rig_connection(), rig);
    still_open->store(false);
  }
}

// The quit's release, counted in `released` once it has ended.
QCoro::Task<> released_into(ConnectModel* connect, std::shared_ptr<int> released) {
  auto releasing = connect->release_line_for_quit();
  co_await releasing;
  ++*released;
}

// Waits that overlap on a rig still opening each hear it settle: two quits
// (the second asked while the first already waits), and, where the rig is
// still opening for a connection replaced meanwhile, that rig connection's
// wait first, which the window's closing ends. None ends at the moment
// between (the rig answered and let go, its universes still open); every
// one ends once they are closed, or once the rig fails, or at the release
// limit, and the replacing rig is never opened.
TEST(Connecting, EveryWaitOnARigStillOpeningHearsItSettle) {
  enum class End { Closed, Failed, Limit };
  struct Case {
    const char* name;
    bool replaced;
    End end;
  };
  const Case cases[] = {
      {"the rig answers and its universes close", false, End::Closed},
      {"the rig fails to open", false, End::Failed},
      {"the release limit passes", false, End::Limit},
      {"a rig connection waits first; the rig's universes close", true, End::Closed},
      {"a rig connection waits first; the rig fails to open", true, End::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectBench bench;
    AppModel& model = *bench.model;
    model.connect_model().connect_simulated_rig({1, 2});
    ASSERT_EQ(bench.factory->rigs.size(), 1u);
    if (c.replaced) {
      model.connect_model().connect_simulated_rig({1, 2});
      QCoreApplication::processEvents();
    }
    auto released = std::make_shared<int>(0);
    released_into(&model.connect_model(), released);
    QCoreApplication::processEvents();
    released_into(&model.connect_model(), released);  // arrives while the first waits
    QCoreApplication::processEvents();
    EXPECT_EQ(*released, 0) << "a quit ended while the rig was still opening";

    switch (c.end) {
      case End::Closed: {
        auto opened = answering_rig({1, 2});
        const std::shared_ptr<std::atomic<bool>> still_open = opened->universes_open;
        still_open->store(true);
        const std::shared_ptr<std::atomic<int>> looks = opened->looks_while_open;
        bench.factory->rigs[0].complete(opened);
        opened.reset();
        ASSERT_TRUE(wait_until([&] { return *looks >= kLooks || *released > 0; }))
            << "the universes were never looked at";
        ASSERT_TRUE(testing::settled());
        EXPECT_EQ(*released, 0) << "a quit ended while the let-go rig's universes were open";
        still_open->store(false);
        break;
      }
      case End::Failed:
        bench.factory->rigs[0].fail(client::ClientError("no rig"));
        break;
      case End::Limit:
        bench.test.clock->advance(release_limit() + std::chrono::seconds(1));
        break;
    }
    EXPECT_TRUE(wait_until([&] { return *released == 2; }))
        << *released << " of the 2 quits ended (the clock not moved but for the limit)";
    ASSERT_TRUE(testing::settled());
    EXPECT_EQ(bench.factory->rigs.size(), 1u) << "a rig was opened after the quit began";
    EXPECT_FALSE(model.rig_connection());
  }
}

// Completes `opening` with a line finding kUnit and waits until the
// connection is done: the unit found is selected and read (the line answers
// the read), and the model is no longer busy. A connection that replaced
// another is waited on by its read, not by the busy flag alone, which the
// replaced attempt's end clears while the read is still on its way.
void adopt_finding_a_unit(ConnectBench& bench, testing::Pending<LineClientPtr>& opening) {
  AppModel& model = *bench.model;
  auto line = answering_line({kUnit});
  opening.complete(line);
  ASSERT_TRUE(wait_until([&] { return line->snapshots_asked.size() == 1; })) << "the unit found was never read";
  auto taken = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
  taken->uid = *rdm::Uid::parse(kUnit);
  line->snapshots_asked[0].complete(taken);
  ASSERT_TRUE(wait_until([&] { return model.readings().snapshots().size() == 1 && !model.busy(); }));
  EXPECT_EQ(model.client(), line);
  EXPECT_EQ(model.connection().kind, Connection::Kind::Connected);
  EXPECT_EQ(model.selected_uid(), kUnit);
}

// A widget port's connection made while an opening of that port for the
// connection it replaces is still in flight: that opening holds the tty
// (or is about to) until it has answered, been let go and its client has
// gone, and the port is opened again only after that (or once the release
// limit has passed, when the opening says why it failed), never beside it,
// where the engine finds the port busy. An opening of another port is no
// reason to wait.
TEST(Connecting, AWidgetPortWaitsForAnOpeningOfThatPortStillInFlightForAReplacedConnection) {
  enum class End { Gone, Failed, Limit, OtherPort };
  struct Case {
    const char* name;
    End end;
  };
  const Case cases[] = {
      {"the replaced opening answers and its client goes", End::Gone},
      {"the replaced opening fails", End::Failed},
      {"the release limit passes", End::Limit},
      {"the new connection is on another port", End::OtherPort},
  };
  const std::string other = "/dev/ttyUSB7";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectBench bench;
    AppModel& model = *bench.model;
    model.connect_model().connect_path(kPort);
    ASSERT_EQ(bench.factory->opened.size(), 1u);
    const std::string second = c.end == End::OtherPort ? other : kPort;
    model.connect_model().connect_path(second);
    QCoreApplication::processEvents();
    if (c.end == End::OtherPort) {
      ASSERT_EQ(bench.factory->opened.size(), 2u) << "waited for an opening of another port";
    } else {
      EXPECT_EQ(bench.factory->opened.size(), 1u) << "the port was opened while its replaced opening was in flight";
    }

    std::shared_ptr<FakeLineClient> held;
    std::weak_ptr<FakeLineClient> replaced;
    switch (c.end) {
      case End::Gone: {
        // The replaced line's client, still held (as a job still on it would).
        held = std::make_shared<FakeLineClient>();
        replaced = held;
        lines_made.push_back(held);
        bench.factory->opened[0].result.complete(held);
        ASSERT_TRUE(testing::settled());
        EXPECT_EQ(bench.factory->opened.size(), 1u) << "the port was opened while its replaced client was held";
        EXPECT_EQ(model.connection().kind, Connection::Kind::Connecting);
        held.reset();
        break;
      }
      case End::Failed:
        bench.factory->opened[0].result.fail(client::ClientError("no such file"));
        break;
      case End::Limit:
        bench.test.clock->advance(release_limit() + std::chrono::seconds(1));
        break;
      case End::OtherPort:
        break;
    }
    ASSERT_TRUE(wait_until([&] { return bench.factory->opened.size() == 2; })) << "the port was never opened again";
    EXPECT_EQ(bench.factory->opened[1].what, second);
    if (c.end == End::Gone) {
      EXPECT_TRUE(replaced.expired()) << "opened before the replaced client went";
    }
    adopt_finding_a_unit(bench, bench.factory->opened[1].result);
  }
}

// A port named through a link (as /dev/serial/by-id/… names a widget) and
// by the device it leads to is one port: a connection by either name waits
// for the other's opening still in flight, and for its client still there
// after a disconnect, as for the same name. A link to another device is
// another port.
TEST(Connecting, APortNamedThroughALinkIsTheDeviceItLeadsTo) {
  enum class Holds { Opening, Client };
  struct Case {
    const char* name;
    Holds holds;
    bool link_first;  // the first connection names the link, the second the device
    bool same_device;
  };
  const Case cases[] = {
      {"an opening in flight by the device, the next by the link", Holds::Opening, false, true},
      {"an opening in flight by the link, the next by the device", Holds::Opening, true, true},
      {"a client still there by the device, the next by the link", Holds::Client, false, true},
      {"a client still there by the link, the next by the device", Holds::Client, true, true},
      {"an opening in flight by the device, the next by a link to another", Holds::Opening, false, false},
      {"a client still there by the device, the next by a link to another", Holds::Client, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HeldPty device, other;
    const testing::TempDir folder;
    const std::string link = (folder.path() / "usb-ENTTEC_DMX_USB_PRO_EN123-if00-port0").string();
    std::filesystem::create_symlink(c.same_device ? device.path() : other.path(), link);
    const std::string first = c.link_first ? link : device.path();
    const std::string second = c.link_first ? device.path() : link;
    ConnectBench bench;
    AppModel& model = *bench.model;
    std::shared_ptr<FakeLineClient> held;
    model.connect_model().connect_path(first);
    ASSERT_EQ(bench.factory->opened.size(), 1u);
    if (c.holds == Holds::Client) {
      held = answering_line();
      bench.factory->opened[0].result.complete(held);
      ASSERT_TRUE(bench.settled());
      ASSERT_EQ(model.client(), held);
    }
    model.connect_model().connect_path(second);
    ASSERT_TRUE(testing::settled());
    if (!c.same_device) {
      EXPECT_EQ(bench.factory->opened.size(), 2u) << "waited for another device";
    } else {
      EXPECT_EQ(bench.factory->opened.size(), 1u) << "the device was opened again while it was held";
      if (c.holds == Holds::Opening) {
        bench.factory->opened[0].result.fail(client::ClientError("no such file"));
      } else {
        held->fail_open();
        held.reset();
        bench.factory->opened[0].result = {};
      }
      ASSERT_TRUE(wait_until([&] { return bench.factory->opened.size() == 2; })) << "the device was never opened again";
    }
    ASSERT_EQ(bench.factory->opened.size(), 2u);
    EXPECT_EQ(bench.factory->opened[1].what, second);
    // The earlier opening, still in flight where it was waited for, fails; the device is adopted by the new name.
    if (!bench.factory->opened[0].result.future().isFinished())
      bench.factory->opened[0].result.fail(client::ClientError("no such file"));
    adopt_finding_a_unit(bench, bench.factory->opened[1].result);
    EXPECT_EQ(model.connection().label(), QString::fromStdString(second));
    ASSERT_TRUE(model.connect_model().widget_port());
    EXPECT_EQ(model.connect_model().widget_port()->path, second);
  }
}

// A rig's lines are whatever the factory hands over: each universe's units
// are read and put out on that universe's own line, a disconnect asks no
// line anything more, and a quit releases the rig, every line with it.
TEST(Connecting, ARigOfFakeLinesIsServedUniverseByUniverse) {
  const std::string other = kOtherUnit;
  for (const bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "a quit" : "a disconnect");
    ConnectBench bench;
    AppModel& model = *bench.model;
    std::shared_ptr<FakeRig> rig = connected_rig(bench);
    ASSERT_TRUE(rig);
    EXPECT_EQ(model.client(), rig->lines[0]) << "the first universe's line serves the rest";
    EXPECT_EQ(model.rig_connection(), rig);
    const std::pair<std::string, std::size_t> served[] = {{kUnit, 0}, {other, 1}};
    for (const auto& [uid, universe] : served) {
      SCOPED_TRACE(uid);
      for (std::size_t l = 0; l < rig->lines.size(); ++l) {
        bool read = false;
        bool put_out = false;
        for (const FakeLineClient::Asked& call : rig->lines[l]->asked) {
          if (call.name == "identity")
            read = read || std::get<0>(call.arguments<std::string>()) == uid;
          if (call.name == "set_identify_lit")
            put_out = put_out || call.arguments<std::string, bool>() == std::make_tuple(uid, false);
        }
        EXPECT_EQ(read, l == universe) << "line " << l;
        EXPECT_EQ(put_out, l == universe) << "line " << l;
      }
    }
    std::vector<std::size_t> asked;
    for (const auto& line : rig->lines) asked.push_back(line->asked.size());
    if (quit) {
      bool released = false;
      auto quitting = [&]() -> QCoro::Task<> {
        co_await model.connect_model().release_line_for_quit();
        released = true;
      };
      quitting();
      ASSERT_TRUE(wait_until([&] { return released; }));
      EXPECT_TRUE(rig->calls.contains("release_line"));
      for (const auto& line : rig->lines) EXPECT_TRUE(line->calls.contains("release_line"));
    } else {
      model.connect_model().disconnect();
      EXPECT_FALSE(model.rig_connection());
      EXPECT_TRUE(model.rig_lines().empty());
      ASSERT_TRUE(testing::settled());
      for (std::size_t l = 0; l < rig->lines.size(); ++l)
        for (std::size_t i = asked[l]; i < rig->lines[l]->asked.size(); ++i)
          EXPECT_EQ(rig->lines[l]->asked[i].name, "mcp_stop")
              << "line " << l << " asked after its let-go";
    }
  }
}

// A unit read on a rig's universe changes that universe's line findings
// alone: the look at the line after the read asks for that universe's
// (on the first line, which serves every universe), while a look at the
// whole rig asks for every universe's.
TEST(Connecting, AReadOnARigLooksAgainAtItsOwnUniverseAlone) {
  ConnectBench bench;
  AppModel& model = *bench.model;
  std::shared_ptr<FakeRig> rig = connected_rig(bench);
  ASSERT_TRUE(rig);
  auto looks = [&] {
    std::vector<std::vector<std::string>> asked;
    for (const FakeLineClient::Asked& call : rig->lines[0]->asked)
      if (call.name == "line_findings") asked.push_back(std::get<0>(call.arguments<std::vector<std::string>>()));
    return asked;
  };
  const std::size_t before = looks().size();
  model.select(kOtherUnit);  // starts its read, on the second universe's line
  ASSERT_TRUE(wait_until([&] { return !rig->lines[1]->snapshots_asked.empty(); }));
  findings::snapshot::DiagnosticSnapshot read;
  read.uid = *rdm::Uid::parse(kOtherUnit);
  rig->lines[1]->snapshots_asked.back().complete(std::make_shared<const findings::snapshot::DiagnosticSnapshot>(read));
  ASSERT_TRUE(wait_until([&] { return looks().size() > before && !model.busy(); }));
  ASSERT_TRUE(testing::settled());
  const auto after_read = looks();
  EXPECT_EQ(std::vector(after_read.begin() + std::ptrdiff_t(before), after_read.end()),
            std::vector<std::vector<std::string>>{{kOtherUnit}});

  model.run([&]() -> QCoro::Task<> { co_await model.watch_model().refresh_line(); });
  ASSERT_TRUE(wait_until([&] { return looks().size() == before + 3 && !model.busy(); }));
  const auto whole = looks();
  EXPECT_EQ(std::vector(whole.end() - 2, whole.end()), (std::vector<std::vector<std::string>>{{kUnit}, {kOtherUnit}}));
}

// Output asked of a rig's second universe and not yet answered when it is
// ended (the rig let go, the sheet closed or released) is ended on that
// universe's line, queued behind what it waits on, never on the first
// universe's line.
TEST(Connecting, OutputStillStartingOnARigsUniverseEndsOnThatUniverse) {
  auto hold = [](OutputModel& output) {
    output.send_dmx(kOtherUnit);
    output.run_dmx();
  };
  auto walk = [](OutputModel& output) { output.walk_channels(kOtherUnit); };
  auto let_go = [](AppModel& model) { model.connect_model().disconnect(); };
  struct Case {
    const char* name;
    std::function<void(OutputModel&)> start;
    const char* started;  // the call left unanswered
    std::function<void(AppModel&)> end;
    const char* ended;  // what the end asks
  };
  const std::vector<Case> cases = {
      {"a first DMX hold let go", hold, "hold_dmx", let_go, "stop_dmx"},
      {"a first DMX hold released", hold, "hold_dmx",
       [](AppModel& model) { model.output_model().release_dmx(); }, "stop_dmx"},
      {"a channel walk's start let go", walk, "channel_walk_start", let_go, "channel_walk_finish"},
      {"a channel walk's start closed", walk, "channel_walk_start",
       [](AppModel& model) { model.output_model().close_channel_walk(); }, "channel_walk_finish"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectBench bench;
    std::shared_ptr<FakeRig> rig = connected_rig(bench);
    ASSERT_TRUE(rig);
    c.start(bench.model->output_model());
    ASSERT_TRUE(wait_until([&] { return rig->lines[1]->last(c.started) != nullptr; }));
    c.end(*bench.model);
    ASSERT_TRUE(wait_until([&] { return rig->lines[1]->last(c.ended) != nullptr; }))
        << "ended on the universe it was asked of";
    EXPECT_FALSE(rig->lines[0]->last(c.ended)) << "the first universe holds nothing";
  }
}

// A monitor asked on one of a rig's universes and replaced, before its
// start answered, by a monitor on another universe: the engine's monitor
// that start left running is ended on its own universe's line, and the
// model shows only the monitor it replaced it with.
TEST(Connecting, AMonitorReplacedOnAnotherUniverseBeforeItStartedEndsThere) {
  for (const bool unit_first : {true, false}) {
    SCOPED_TRACE(unit_first ? "a unit's monitor, then the line's" : "the line's, then a unit's");
    ConnectBench bench;
    AppModel& model = *bench.model;
    MonitorModel& monitor = model.monitor_model();
    std::shared_ptr<FakeRig> rig = connected_rig(bench);
    ASSERT_TRUE(rig);
    const char* first = unit_first ? "monitor_start" : "monitor_start_line";
    const char* then = unit_first ? "monitor_start_line" : "monitor_start";
    auto start = [&](bool unit) {
      if (unit)
        monitor.start_monitor(std::chrono::seconds(1));
      else
        monitor.start_line_monitor(std::chrono::seconds(1), false);
    };
    // The unit selected, and its universe, as the sidebar selects them.
    TestAccess::set_selected_uid(model, kOtherUnit);
    TestAccess::set_selected_universe(model, std::uint16_t{2});
    start(unit_first);
    ASSERT_TRUE(wait_until([&] { return rig->lines[1]->last(first) != nullptr; }));
    TestAccess::set_selected_uid(model, kUnit);
    TestAccess::set_selected_universe(model, std::uint16_t{1});
    start(!unit_first);
    ASSERT_TRUE(wait_until([&] { return rig->lines[0]->last(then) != nullptr; }));
    // The first start answers late, on the second universe.
    if (unit_first) {
      findings::snapshot::DiagnosticSnapshot baseline;
      baseline.uid = *rdm::Uid::parse(kOtherUnit);
      rig->lines[1]->last(first)->pending<client::SnapshotCache::Snapshot>().complete(
          std::make_shared<const findings::snapshot::DiagnosticSnapshot>(baseline));
    } else {
      rig->lines[1]->last(first)->pending<session::LineStart>().complete(session::LineStart{});
    }
    EXPECT_TRUE(wait_until([&] { return rig->lines[1]->last("monitor_stop") != nullptr; }))
        << "the second universe still monitors";
    EXPECT_FALSE(rig->lines[0]->last("monitor_stop")) << "the first universe's monitor stands";
    EXPECT_FALSE(unit_first ? monitor.monitor() != nullptr : monitor.line_monitor() != nullptr)
        << "the model shows the monitor replaced";
    model.connect_model().disconnect();
  }
}

// A unit's monitor on a rig's second universe stopped, its stop still
// waiting on that universe's line (for the summary, or for the end of its
// load run), as a monitor is started on the first universe: the rig let go
// ends the engine's monitor (and its load run) on the second universe too,
// not only on the line the newer monitor took.
TEST(Connecting, AStopStillWorkingOnAnotherUniverseIsEndedThereAtTheLetGo) {
  struct Case {
    const char* name;
    bool under_load;  // the stopped monitor runs a load, else none
    bool line_next;   // the line's monitor started next, else a unit's
  };
  const Case cases[] = {
      {"the summary unanswered, a unit's monitor next", false, false},
      {"the summary unanswered, the line's monitor next", false, true},
      {"the load's stop unanswered, a unit's monitor next", true, false},
      {"the load's stop unanswered, the line's monitor next", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectBench bench;
    AppModel& model = *bench.model;
    MonitorModel& monitor = model.monitor_model();
    std::shared_ptr<FakeRig> rig = connected_rig(bench);
    ASSERT_TRUE(rig);
    TestAccess::set_selected_uid(model, kOtherUnit);
    TestAccess::set_selected_universe(model, std::uint16_t{2});
    monitor.start_monitor(std::chrono::seconds(1));
    ASSERT_TRUE(wait_until([&] { return rig->lines[1]->last("monitor_start") != nullptr; }));
    findings::snapshot::DiagnosticSnapshot baseline;
    baseline.uid = *rdm::Uid::parse(kOtherUnit);
    rig->lines[1]->last("monitor_start")->pending<client::SnapshotCache::Snapshot>().complete(
        std::make_shared<const findings::snapshot::DiagnosticSnapshot>(baseline));
    ASSERT_TRUE(wait_until([&] { return monitor.monitor() && monitor.monitor()->task; }));
    if (c.under_load) {
      monitor.start_load(100, 30, {});
      ASSERT_TRUE(wait_until([&] { return rig->lines[1]->last("monitor_load_start") != nullptr; }));
      rig->lines[1]->last("monitor_load_start")->pending<tasks::load::LoadHold>().complete({});
      ASSERT_TRUE(wait_until([&] { return monitor.under_load(); }));
    }
    monitor.stop_monitor();
    const char* waits_on = c.under_load ? "monitor_load_stop" : "monitor_summary";
    ASSERT_TRUE(wait_until([&] { return rig->lines[1]->last(waits_on) != nullptr; }));
    // The next monitor on the first universe, its start behind the stop.
    TestAccess::set_selected_uid(model, kUnit);
    TestAccess::set_selected_universe(model, std::uint16_t{1});
    if (c.line_next)
      monitor.start_line_monitor(std::chrono::seconds(1), false);
    else
      monitor.start_monitor(std::chrono::seconds(1));
    ASSERT_EQ(monitor.monitor_client(), rig->lines[0]);
    model.connect_model().disconnect();
    EXPECT_TRUE(wait_until([&] { return rig->lines[1]->last("monitor_stop") != nullptr; }))
        << "the second universe still monitors once let go";
  }
}

TEST(Connecting, QuittingReleasesTheLineAndSwitchesIdentifyOff) {
  {
    ConnectBench idle;
    bool released = false;
    auto quit = [&]() -> QCoro::Task<> {
      co_await idle.model->connect_model().release_line_for_quit();
      released = true;
    };
    quit();
    EXPECT_TRUE(released) << "nothing connected nor opening: at once";
  }
  ConnectBench bench;
  AppModel& model = *bench.model;
  bool released = false;
  auto quit = [&]() -> QCoro::Task<> {
    co_await model.connect_model().release_line_for_quit();
    released = true;
  };
  auto line = adopted_widget(bench);
  line->released = {"DMX output stopped", "the monitor ended"};
  TestAccess::set_identifying(model.output_model(), {kUnit});
  quit();
  ASSERT_TRUE(wait_until([&] { return released; }));
  auto platform = bench.test.platform;
  EXPECT_EQ(platform->system_logged,
            (std::vector<QString>{"Veltrix: quitting: DMX output stopped",
                                  "Veltrix: quitting: the monitor ended"}));
  EXPECT_TRUE(model.output_model().identifying().empty());
  EXPECT_EQ((line->last("set_identify_lit")->arguments<std::string, bool>()),
            std::make_tuple(kUnit, false));
  EXPECT_EQ(model.client(), line) << "the connection stays as it was";
}

TEST(Connecting, QuittingReleasesTheLineWhileEveryThreadOfTheBackgroundPoolIsHeld) {
  ConnectBench bench;
  AppModel& model = *bench.model;
  auto line = adopted_widget(bench);
  // Other work holds every thread of the background pool until the test's end.
  testing::PoolHeld held(client::background_pool());

  bool released = false;
  auto quit = [&]() -> QCoro::Task<> {
    co_await model.connect_model().release_line_for_quit();
    released = true;
  };
  quit();
  EXPECT_TRUE(wait_until([&] { return released; })) << "the release waited behind the pool's work";
  EXPECT_TRUE(line->calls.contains("release_line"));
  EXPECT_TRUE(held.release()) << "the release came only once the pool's holders gave up";
}

TEST(Connecting, ASearchCutShortByQuittingShowsNoFailure) {
  ConnectBench bench;
  AppModel& model = *bench.model;
  auto line = adopted_widget(bench);
  line->hooks.erase("discover");  // the next search waits
  model.reading_model().rediscover();
  ASSERT_TRUE(wait_until([&] { return line->last("discover") && model.busy(); }));
  bool released = false;
  auto quit = [&]() -> QCoro::Task<> {
    co_await model.connect_model().release_line_for_quit();
    released = true;
  };
  quit();
  ASSERT_TRUE(wait_until([&] { return released; }));
  line->last("discover")->fail(client::ClientError("transport: discovery cancelled"));
  ASSERT_TRUE(bench.settled());
  EXPECT_FALSE(model.error_message()) << *model.error_message();
}

// A quit that finds a line, a rig or a replugged widget still opening marks
// itself at once: what opens after it is let go unadopted (nothing asked of
// it, no watch started), and the quit ends only once that is closed.
TEST(Connecting, AQuitWhileALineOpensLetsItGoUnadoptedAndWaitsForItToClose) {
  struct Opened {
    std::shared_ptr<FakeLineClient> line;
    std::shared_ptr<client::RigConnection> rig;
  };
  struct Case {
    const char* name;
    std::function<void(ConnectBench&)> start;  // leaves one opening pending
    std::function<Opened(ConnectBench&)> answer;
  };
  auto answer_line = [](ConnectBench& b) {
    auto line = answering_line({kUnit});
    line->answer("mcp_start");
    b.factory->opened.back().result.complete(line);
    return Opened{line, nullptr};
  };
  const std::vector<Case> cases = {
      {"a widget's opening", [](ConnectBench& b) { b.model->connect_model().connect_path(kPort); },
       answer_line},
      {"the simulator's opening",
       [](ConnectBench& b) { b.model->connect_model().connect_simulated(); }, answer_line},
      {"a replugged widget's opening",
       [](ConnectBench& b) {
         adopted_widget(b);
         b.model->fail(client::ClientError("the widget is gone", Message("widget-gone")));
         list_ports(b, {kPort});
         ASSERT_EQ(b.factory->opened.size(), 2u);
       },
       answer_line},
      {"a rig's opening",
       [](ConnectBench& b) { b.model->connect_model().connect_simulated_rig({1}); },
       [](ConnectBench& b) {
         std::shared_ptr<client::RigConnection> rig = client::RigClient::simulated({1});
         b.factory->rigs.back().complete(rig);
         return Opened{nullptr, rig};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UniversesClosed closed;
    ConnectBench bench;
    AppModel& model = *bench.model;
    c.start(bench);
    if (::testing::Test::HasFatalFailure()) return;
    bool released = false;
    auto quit = [&]() -> QCoro::Task<> {
      co_await model.connect_model().release_line_for_quit();
      released = true;
    };
    quit();
    ASSERT_TRUE(testing::settled());
    EXPECT_FALSE(released) << "the quit waits for the opening";

    Opened opened = c.answer(bench);
    if (opened.rig) closed.watch(*opened.rig);
    // Let go: the test's is the last hold.
    ASSERT_TRUE(wait_until([&] {
      return opened.line ? opened.line.use_count() == 1 : opened.rig.use_count() == 1;
    }));
    ASSERT_TRUE(testing::settled());
    EXPECT_FALSE(released) << "the quit waits until what opened is closed";
    EXPECT_FALSE(model.client());
    EXPECT_FALSE(model.rig_connection());
    EXPECT_NE(model.connection().kind, Connection::Kind::Connected);
    EXPECT_FALSE(model.connect_model().widget_watch());
    EXPECT_TRUE(!model.connect_model().replug_watch() ||
                model.connect_model().replug_watch()->cancelled());
    EXPECT_FALSE(model.watch_model().presence_watch());
    if (opened.line) {
      EXPECT_TRUE(opened.line->calls.empty())
          << "asked of a line never adopted: " << opened.line->calls.back();
    }

    opened = {};
    EXPECT_TRUE(wait_until([&] { return released; })) << "closed: the quit goes on";
  }
}

// An opening, a rig or the start-up's port listing whose promise went with no
// answer (what would have answered was let go) fails as any other call: the
// line shows "Not connected" and says why, the listing opens the dialog.
TEST(Connecting, AnOpeningOrListingDroppedUnansweredFailsAsAnyOther) {
  const std::optional<std::string> unanswered("the line was let go before it answered");
  struct Case {
    const char* name;
    std::function<void(AppModel&)> start;
    std::function<void(FakeLineFactory&)> drop;
    std::function<bool(AppModel&)> ended;
    std::function<std::optional<std::string>(AppModel&)> said;
    std::optional<std::string> saying;
  };
  auto banner = [](AppModel& m) { return m.error_message(); };
  auto not_busy = [](AppModel& m) { return !m.busy(); };
  const std::vector<Case> cases = {
      {"a line's opening", [](AppModel& m) { m.connect_model().connect_simulated(); },
       [](FakeLineFactory& f) { f.opened.clear(); }, not_busy, banner, unanswered},
      {"a rig's opening", [](AppModel& m) { m.connect_model().connect_simulated_rig({1}); },
       [](FakeLineFactory& f) { f.rigs.clear(); }, not_busy,
       [](AppModel& m) { return m.connect_model().connect_error(); }, unanswered},
      {"the port listing",
       [](AppModel& m) {
         auto connecting = connect_first_line(&m);  // detached, as the window starts it
       },
       [](FakeLineFactory& f) { f.listings.clear(); },
       [](AppModel& m) { return m.connect_model().show_connect(); }, banner, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectBench bench;
    AppModel& model = *bench.model;
    c.start(model);
    c.drop(*bench.factory);
    ASSERT_TRUE(wait_until([&] { return c.ended(model); }));
    EXPECT_EQ(model.connection().label(), "Not connected");
    EXPECT_FALSE(model.client());
    EXPECT_EQ(c.said(model), c.saying);
  }
}

}  // namespace connect_test
}  // namespace veltrix::appmodel
