// Reading units with a fake line: one read at a time per unit, stopping
// reads inside and outside a pass, and a pass ending at a failure.

#include <gtest/gtest.h>

#include <QtCore/QTimer>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "end_open_work.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace reading_test {

using testing::FakeLineClient;
using testing::wait_until;

const std::vector<std::string> kUnits = {"7FF0:00000001", "7FF0:00000002", "7FF0:00000003",
                                         "7FF0:00000004"};

Snapshot snapshot_of(const std::string& uid) {
  auto taken = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
  taken->uid = *rdm::Uid::parse(uid);
  return taken;
}

// A model connected to a fake line holding kUnits.
struct ReadingBench {
  ModelServicesForTest test;
  AppModel model{test.services()};
  std::shared_ptr<FakeLineClient> line = std::make_shared<FakeLineClient>();

  explicit ReadingBench(const std::vector<std::string>& units = kUnits) {
    line->answer("complaint", std::vector<findings::symptom::Symptom>{});
    // What a read refreshes afterwards: nothing known, no findings.
    line->refuse_knowledge();
    line->answer("line_findings", std::vector<findings::line::LineFinding>{});
    TestAccess::set_client(model, line);
    TestAccess::set_connection(model, Connection::connected("Simulator"));
    std::vector<Fixture> rows;
    for (const auto& uid : units) rows.push_back(Fixture{uid, std::nullopt, std::nullopt});
    TestAccess::set_fixtures(model, rows);
  }
  // The stop loops sleeping on the test's clock take their last look, and
  // what is still open on the line ends.
  ~ReadingBench() {
    end_open_work({test.clock.get(), [this] { line->fail_open(); }, [this] { return line->calls.size(); }});
  }
  std::vector<std::string> asked() const {
    std::vector<std::string> uids;
    for (const auto& read : line->snapshots_asked) uids.push_back(read.uid);
    return uids;
  }
};

// A discovery on a line that answers at once takes its identities in
// slices of the GUI thread's turns: while the views count the turn spent,
// each identity is taken in a turn of its own, the event loop's timers
// between; with turns to spare, in one go, as the answers come.
TEST(ReadingUnits, ADiscoveryTakesEachIdentityInATurnOfItsOwnOnceTheTurnIsSpent) {
  for (const bool spent : {true, false}) {
    SCOPED_TRACE(spent ? "spent" : "not spent");
    ReadingBench bench;
    std::vector<rdm::Uid> units;
    std::map<std::string, Snapshot> read;
    for (const auto& uid : kUnits) {
      units.push_back(*rdm::Uid::parse(uid));
      read[uid] = snapshot_of(uid);
    }
    TestAccess::set_snapshots(bench.model.readings(), read);  // none read again
    bench.line->answer("discover", units);
    bench.line->answer("discovery_unresolved", std::vector<findings::assess::UnresolvedUid>{});
    bench.line->answer("discovery_roster", std::optional<tasks::roster::Roster>{});
    bench.line->answer("identity", rdm::DeviceIdentity{});
    bench.line->answer("set_identify_lit");
    bench.model.set_turn_spent([spent] { return spent; });
    // The turns of the event loop, counted by a timer of its own.
    int turn = 0;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] { ++turn; });
    turns.start();
    std::vector<int> taken_in;
    QObject::connect(&bench.model, &AppModel::fixtures_changed, [&] {
      const auto with = std::count_if(bench.model.fixtures().begin(), bench.model.fixtures().end(),
                                      [](const Fixture& row) { return row.identity.has_value(); });
      if (static_cast<std::size_t>(with) > taken_in.size()) taken_in.push_back(turn);
    });
    bench.model.reading_model().rediscover();
    ASSERT_TRUE(wait_until([&] { return taken_in.size() == kUnits.size() && !bench.model.busy(); }));
    for (std::size_t at = 1; at < taken_in.size(); ++at)
      if (spent)
        EXPECT_GT(taken_in[at], taken_in[at - 1]) << "identity " << at << " taken in the turn before it";
      else
        EXPECT_EQ(taken_in[at], taken_in[0]) << "identity " << at << " waited with turns to spare";
    EXPECT_EQ(bench.line->calls.count("set_identify_lit"), kUnits.size());
  }
}

TEST(ReadingUnits, ReadingAUnitTwiceAtOnceAsksTheLineOnce) {
  ReadingBench bench;
  const std::string uid = kUnits[0];
  bench.model.select(uid);  // starts the read
  ASSERT_EQ(bench.asked(), std::vector<std::string>{uid});
  EXPECT_EQ(bench.model.readings().reading(), std::set<std::string>{uid});
  bool second_done = false;
  bench.model.run([&]() -> QCoro::Task<> {
    co_await bench.model.reading_model().snapshot(uid);
    second_done = true;
  });
  EXPECT_TRUE(second_done) << "the second request returns at once";
  EXPECT_EQ(bench.asked().size(), 1u);

  bench.line->snapshots_asked[0].complete(snapshot_of(uid));
  ASSERT_TRUE(wait_until([&] { return bench.model.readings().reading().empty(); }));
  ASSERT_TRUE(wait_until([&] { return !bench.model.knowledge_model().complaints().empty(); }));
  EXPECT_EQ(bench.model.readings().snapshots().size(), 1u);
  EXPECT_TRUE(bench.model.readings().snapshot_of(bench.model.selected_uid()));
  EXPECT_TRUE(bench.model.readings().reading().empty());
  EXPECT_TRUE(bench.model.knowledge_model().complaints().contains(uid))
      << "the unit's complaint was fetched";
  EXPECT_FALSE(bench.model.error_message());
}

// What follows a read comes in one order, each step once the one before
// has answered: the unit's quirks and slot layout (asked together), its lit
// identify, its export, GDTF match and complaint (asked together: a line let
// go while the export is unanswered has been asked all three), then the
// line's findings, asked only once the three have answered.
TEST(ReadingUnits, WhatFollowsAReadComesInItsOrderAndEndsWithTheLine) {
  const std::vector<std::string> followers = {"quirks", "profile_slots", "lit", "export_pids",
                                              "gdtf_match", "complaint", "line_findings"};
  for (bool let_go : {false, true}) {
    SCOPED_TRACE(let_go ? "the line is let go during the export" : "the line stays");
    ReadingBench bench;
    const std::string uid = kUnits[0];
    // The unit counted lit goes into the line's calls, where it happened.
    QObject::connect(&bench.model.output_facts(), &OutputFacts::identifying_changed, [&] {
      if (bench.model.output_facts().identifying().contains(uid)) bench.line->calls.push_back("lit");
    });
    if (let_go) bench.line->hooks.erase("export_pids");  // the export stays unanswered
    auto seen = [&] {
      std::vector<std::string> out;
      for (const std::string& call : bench.line->calls.list())
        if (std::find(followers.begin(), followers.end(), call) != followers.end()) out.push_back(call);
      return out;
    };
    auto asked = [&](const std::string& name) {
      return bench.line->calls.contains(name);
    };

    bench.model.select(uid);  // starts the read
    ASSERT_EQ(bench.asked(), std::vector<std::string>{uid});
    auto lit = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
    lit->uid = *rdm::Uid::parse(uid);
    lit->extras.identifying = true;
    bench.line->snapshots_asked[0].complete(lit);
    if (!let_go) {
      ASSERT_TRUE(wait_until([&] { return asked("line_findings"); }));
      EXPECT_EQ(seen(), followers);
      continue;
    }
    ASSERT_TRUE(wait_until([&] { return asked("export_pids"); }));
    EXPECT_TRUE(bench.model.readings().settling().contains(uid));
    bench.model.connect_model().disconnect();
    bench.line->last("export_pids")->fail(client::ClientError("answered after the line went"));
    ASSERT_TRUE(wait_until([&] { return !bench.model.busy(); }));
    ASSERT_TRUE(testing::settled());
    EXPECT_EQ(seen(), std::vector<std::string>(followers.begin(), followers.begin() + 6));
    EXPECT_TRUE(bench.model.readings().settling().empty());
    EXPECT_FALSE(bench.model.error_message());
    bench.line->fail_open();  // what letting go still asked of the line ends
    ASSERT_TRUE(testing::settled());
  }
}

TEST(ReadingUnits, AStoppedReadOutsideAPassSaysNothingAndKeepsTheEarlierSnapshot) {
  ReadingBench bench;
  const std::string uid = kUnits[1];
  Snapshot earlier = snapshot_of(uid);
  TestAccess::set_snapshots(bench.model.readings(), {{uid, earlier}});
  TestAccess::set_selected_uid(bench.model, uid);
  bench.model.reading_model().take_snapshot();
  ASSERT_EQ(bench.asked().size(), 1u);

  bench.model.reading_model().stop_reading();
  EXPECT_EQ(bench.model.readings().read_stopped(), std::set<std::string>{uid});
  auto cancels = [&] { return static_cast<std::ptrdiff_t>(bench.line->calls.count("cancel_snapshot")); };
  EXPECT_EQ(cancels(), 1) << "the cancel goes past the read at once";
  bench.test.clock->advance(bench.model.services().timings.read_stop_poll);
  ASSERT_TRUE(wait_until([&] { return cancels() == 2; })) << "and again while the read goes on";

  bench.line->snapshots_asked[0].fail(client::ClientError("the read was cancelled"));
  ASSERT_TRUE(wait_until([&] { return !bench.model.busy(); }));
  EXPECT_FALSE(bench.model.error_message());
  EXPECT_EQ(bench.model.readings().not_read(), std::set<std::string>{uid});
  EXPECT_TRUE(bench.model.readings().read_stopped().empty());
  EXPECT_EQ(bench.model.readings().snapshots().at(uid), earlier);
  bench.test.clock->advance(bench.model.services().timings.read_stop_poll);
  ASSERT_TRUE(testing::settled());
  EXPECT_EQ(cancels(), 2) << "no cancel once the read has ended";
  EXPECT_FALSE(bench.model.readings().unread(uid));
}

// The pass keeps the next unit's read waiting on the line behind the one it
// reads; a stop leaves it unread, whether it comes while the line reads or
// just after the line has answered (the next read not begun): the unit
// stands as it was before it was asked.
TEST(ReadingUnits, StoppingAPassStopsTheReadAndSkipsTheRest) {
  for (bool between : {false, true}) {
    SCOPED_TRACE(between ? "stopped once the line answered a read" : "stopped while the line reads");
    ReadingBench bench;
    TestAccess::set_reads_ahead(bench.model.reading_model(), 1);  // the steps follow one read ahead
    bench.line->left_alone = {kUnits[1]};
    bench.model.reading_model().read_left_alone();
    bench.model.reading_model().scan_all();
    EXPECT_TRUE(bench.model.readings().scanning());
    ASSERT_EQ(bench.asked(), (std::vector<std::string>{kUnits[0], kUnits[2]}))
        << "a unit left alone is not read; the next waits on the line behind the first";
    EXPECT_EQ(bench.model.readings().reading(), (std::set<std::string>{kUnits[0], kUnits[2]}));
    ASSERT_TRUE(bench.line->snapshots_asked[0].reach());
    bench.line->snapshots_asked[0].complete(snapshot_of(kUnits[0]));
    ASSERT_TRUE(wait_until([&] { return bench.asked().size() == 3; }));
    EXPECT_EQ(bench.asked()[2], kUnits[3]);
    ASSERT_TRUE(bench.line->snapshots_asked[1].reach());

    if (between) bench.line->snapshots_asked[1].complete(snapshot_of(kUnits[2]));
    bench.model.reading_model().stop_scan();
    EXPECT_TRUE(bench.model.readings().scan_stopped());
    if (!between) bench.line->snapshots_asked[1].fail(client::ClientError("the read was cancelled"));
    EXPECT_FALSE(bench.line->snapshots_asked[2].reach()) << "the line leaves the read ahead unread";
    ASSERT_TRUE(wait_until([&] { return !bench.model.busy(); }));
    EXPECT_FALSE(bench.model.readings().scanning());
    EXPECT_EQ(bench.asked().size(), 3u) << "the rest is skipped";
    EXPECT_FALSE(bench.model.error_message());
    EXPECT_TRUE(bench.model.readings().reading().empty());
    EXPECT_FALSE(bench.model.readings().read_stopped().contains(kUnits[3]));
    EXPECT_EQ(bench.model.readings().not_read(),
              between ? std::set<std::string>{} : std::set<std::string>{kUnits[2]});
    EXPECT_EQ(bench.model.readings().snapshots().size(), between ? 2u : 1u);
    EXPECT_FALSE(bench.model.readings().snapshots().contains(kUnits[3]));
  }
}

// A pass keeps the next unit's read waiting on the line behind the one it
// reads, and asks the one after once the line has answered, while the units
// before still take in their records: kSettlingAtMost units at most settle
// behind the reads on the line, and the pass ends once every unit asked has
// settled. A line let go with a read never answered ends the pass. The
// steps follow one read ahead (the seeded passes below hold more to the
// same outcome).
TEST(ReadingUnits, APassReadsTheNextUnitWhileTheOneBeforeSettles) {
  constexpr std::size_t kAtMost = ReadingModel::kSettlingAtMost;
  std::vector<std::string> units;
  for (std::size_t i = 1; i <= kAtMost + 4; ++i) {
    char uid[16];
    std::snprintf(uid, sizeof uid, "7FF0:%08zX", i);
    units.push_back(uid);
  }
  for (bool let_go : {false, true}) {
    SCOPED_TRACE(let_go ? "the line is let go with a read unanswered" : "every read answered");
    ReadingBench bench(units);
    TestAccess::set_reads_ahead(bench.model.reading_model(), 1);
    bench.line->hooks.erase("complaint");  // each unit's complaint waits for the test
    auto complaints = [&] {
      std::vector<testing::FakeLineClient::Asked*> asked;
      for (auto& call : bench.line->asked)
        if (call.name == "complaint") asked.push_back(&call);
      return asked;
    };
    const auto complain = [&](std::size_t i) {
      complaints()[i]->pending<std::vector<findings::symptom::Symptom>>().complete({});
    };
    const auto answer = [&](std::size_t i) {
      ASSERT_TRUE(bench.line->snapshots_asked[i].reach()) << i;
      bench.line->snapshots_asked[i].complete(snapshot_of(units[i]));
    };
    bench.model.reading_model().scan_all();
    ASSERT_EQ(bench.asked(), (std::vector<std::string>{units[0], units[1]}));
    answer(0);
    ASSERT_TRUE(wait_until([&] { return bench.asked().size() == 3 && complaints().size() == 1; }));
    EXPECT_EQ(bench.asked()[2], units[2]);
    EXPECT_TRUE(bench.model.readings().settling().contains(units[0]));
    EXPECT_EQ(bench.model.readings().reading(), (std::set<std::string>{units[1], units[2]}));

    if (let_go) {
      bench.model.connect_model().disconnect();
      ASSERT_TRUE(wait_until([&] { return !bench.model.busy(); })) << "the pass does not wait for the line";
      EXPECT_FALSE(bench.model.readings().scanning());
      EXPECT_EQ(bench.asked().size(), 3u);
      EXPECT_FALSE(bench.model.error_message());
      bench.line->fail_open();
      ASSERT_TRUE(testing::settled());
      continue;
    }
    // Each read answered asks the one after next while the units before
    // settle, up to the most that settle at once behind the reads on the line.
    for (std::size_t i = 1; i + 1 < kAtMost; ++i) {
      answer(i);
      ASSERT_TRUE(wait_until([&] { return bench.asked().size() == i + 3 && complaints().size() == i + 1; })) << i;
    }
    answer(kAtMost - 1);
    ASSERT_TRUE(wait_until([&] { return complaints().size() == kAtMost; }));
    ASSERT_TRUE(testing::settled());
    EXPECT_EQ(bench.asked().size(), kAtMost + 1) << "the most units settling hold the next read back";
    EXPECT_EQ(bench.model.readings().reading(), std::set<std::string>{units[kAtMost]});
    complain(0);
    ASSERT_TRUE(wait_until([&] { return bench.asked().size() == kAtMost + 2; }));
    EXPECT_FALSE(bench.model.readings().settling().contains(units[0]));
    // The rest: each read answered and each complaint given as they come.
    std::size_t read = kAtMost, said = 1;
    while (said < units.size()) {
      if (read < bench.asked().size()) {
        answer(read++);
      } else if (said < complaints().size()) {
        if (said + 1 == units.size()) {
          EXPECT_TRUE(bench.model.readings().scanning()) << "the pass waits for its last units to settle";
        }
        complain(said++);
      } else {
        ASSERT_TRUE(wait_until([&] { return read < bench.asked().size() || said < complaints().size(); }));
      }
    }
    ASSERT_TRUE(wait_until([&] { return !bench.model.readings().scanning(); }));
    EXPECT_TRUE(bench.model.readings().settling().empty());
    EXPECT_EQ(bench.model.readings().snapshots().size(), units.size());
    EXPECT_EQ(bench.asked().size(), units.size()) << "each unit asked once";
    EXPECT_FALSE(bench.model.error_message());
  }
}

// A unit read looks at the line again once it has settled, without holding
// the pass back: with the line's findings worked out slower than the line
// reads (a crowded line's), the pass reads on, one ask of the findings out
// and the next, made once it is answered, shared by every unit read
// meanwhile. The pass ends once the last ask is answered.
TEST(ReadingUnits, LookingAtTheLineAgainDoesNotHoldThePassBack) {
  std::vector<std::string> units;
  for (std::size_t i = 1; i <= ReadingModel::kSettlingAtMost + 4; ++i) {
    char uid[16];
    std::snprintf(uid, sizeof uid, "7FF0:%08zX", i);
    units.push_back(uid);
  }
  ReadingBench bench(units);
  bench.line->hooks["line_findings_edit"] = [](FakeLineClient::Asked&) {};  // each held for the test
  const auto findings_asks = [&] {
    std::vector<FakeLineClient::Asked*> asks;
    for (auto& call : bench.line->asked)
      if (call.name == "line_findings_edit") asks.push_back(&call);
    return asks;
  };
  bench.model.reading_model().scan_all();
  for (std::size_t i = 0; i < units.size(); ++i) {
    ASSERT_TRUE(wait_until([&] { return bench.asked().size() > i; })) << "read " << i << " held back";
    ASSERT_TRUE(bench.line->snapshots_asked[i].reach());
    bench.line->snapshots_asked[i].complete(snapshot_of(units[i]));
  }
  ASSERT_TRUE(wait_until([&] {
    return bench.model.readings().settling().empty() && bench.model.readings().snapshots().size() == units.size();
  }));
  ASSERT_TRUE(testing::settled());
  ASSERT_EQ(findings_asks().size(), 1u) << "one ask out, the next waits for its answer";
  EXPECT_TRUE(bench.model.readings().scanning()) << "the pass waits for the line's findings";
  findings_asks()[0]->pending<findings::line::LineFindingsEdit>().complete(
      findings::line::LineFindingsEdit{1, 0, std::vector<findings::line::LineFinding>{}, {}});
  ASSERT_TRUE(wait_until([&] { return findings_asks().size() == 2; })) << "one ask for every read meanwhile";
  ASSERT_TRUE(testing::settled());
  EXPECT_TRUE(bench.model.readings().scanning());
  findings_asks()[1]->pending<findings::line::LineFindingsEdit>().complete(
      findings::line::LineFindingsEdit{1, 1, std::nullopt, {}});
  ASSERT_TRUE(wait_until([&] { return !bench.model.readings().scanning() && !bench.model.busy(); }));
  EXPECT_EQ(findings_asks().size(), 2u);
  EXPECT_FALSE(bench.model.error_message());
}

// The read waiting on the line behind the one that fails is left unread by
// the line itself, before it comes to it: the fourth unit is not read and
// stands as it was.
TEST(ReadingUnits, APassEndsAtTheFirstFailureAndShowsIt) {
  ReadingBench bench;
  TestAccess::set_reads_ahead(bench.model.reading_model(), 1);  // the steps follow one read ahead
  bench.model.reading_model().scan_all();
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(wait_until([&] { return bench.asked().size() == std::size_t(i) + 2; }));
    ASSERT_TRUE(bench.line->snapshots_asked[i].reach());
    bench.line->snapshots_asked[i].complete(snapshot_of(kUnits[i]));
  }
  ASSERT_TRUE(wait_until([&] { return bench.asked().size() == 4; }));
  ASSERT_TRUE(bench.line->snapshots_asked[2].reach());
  bench.line->snapshots_asked[2].fail(client::ClientError("no answer from 7FF0:00000003"));
  EXPECT_FALSE(bench.line->snapshots_asked[3].reach()) << "the fourth unit is not read";
  ASSERT_TRUE(wait_until([&] { return !bench.model.busy(); }));
  EXPECT_EQ(bench.asked().size(), 4u);
  EXPECT_FALSE(bench.model.readings().scanning());
  EXPECT_EQ(bench.model.error_message(), "no answer from 7FF0:00000003");
  EXPECT_EQ(bench.model.readings().snapshots().size(), 2u);
  EXPECT_EQ(bench.model.readings().not_read(), std::set<std::string>{kUnits[2]});
  EXPECT_TRUE(bench.model.readings().reading().empty());
}

TEST(ReadingUnits, ChoosingAndLeavingAlone) {
  ReadingBench bench;
  const std::string uid = kUnits[0];
  TestAccess::set_silent_since(bench.model.watch_model(), {{uid, std::chrono::system_clock::time_point{}}});
  TestAccess::set_selected_uid(bench.model, uid);
  bench.model.reading_model().set_chosen({uid}, false);
  EXPECT_EQ(bench.model.readings().left_alone(), std::set<std::string>{uid});
  EXPECT_TRUE(bench.model.watch_model().silent_since().empty())
      << "a unit left alone is no longer silent";
  EXPECT_EQ(bench.model.readings().chosen(kUnits),
            (std::vector<std::string>{kUnits[1], kUnits[2], kUnits[3]}));
  EXPECT_FALSE(bench.model.readings().unread(uid));
  EXPECT_TRUE(bench.asked().empty());

  bench.model.reading_model().set_chosen({uid}, true);
  EXPECT_TRUE(bench.model.readings().left_alone().empty());
  EXPECT_EQ(bench.asked(), std::vector<std::string>{uid}) << "the selected unit, chosen again, is read";
  bench.line->snapshots_asked[0].complete(snapshot_of(uid));
  EXPECT_TRUE(wait_until([&] { return bench.model.readings().snapshots().size() == 1; }));
}

// A pass played out on the fake line, the test being the line: each read it
// comes to in the order asked (one left unread answers at once), reads or
// fails as the script says, and at one moment, while the line reads or just
// after it answered, the technician stops the pass, the line is cut or the
// program quits.
enum class Moment { Stop, Cut, Quit };
struct PassScript {
  std::vector<std::string> units;
  std::set<std::string> left_alone;
  std::set<std::string> failing;
  std::optional<Moment> moment;
  std::size_t at = 0;   // the read the line comes to at the moment, counted from 0
  bool during = false;  // while it reads (a stop cancels it), else just after its answer
};

// What the pass left: the reads the line came to, and the units' readings.
struct PassPlayed {
  std::vector<std::string> read;
  std::set<std::string> snapshots, not_read, read_stopped, reading;
  bool scanning = false;
  std::optional<std::string> error;
  bool operator==(const PassPlayed&) const = default;
};

std::string said(const PassPlayed& played) {
  const auto list = [](const auto& uids) {
    std::string out;
    for (const std::string& uid : uids) out += " " + uid.substr(5);
    return out;
  };
  return "read" + list(played.read) + "; snapshots" + list(played.snapshots) + "; not read" + list(played.not_read) +
         "; stopped" + list(played.read_stopped) + "; reading" + list(played.reading) +
         (played.scanning ? "; scanning" : "") + "; error " + played.error.value_or("none");
}

PassPlayed play(const PassScript& script, std::size_t reads_ahead) {
  ReadingBench bench(script.units);
  TestAccess::set_reads_ahead(bench.model.reading_model(), reads_ahead);
  bench.line->left_alone = script.left_alone;
  bench.model.reading_model().read_left_alone();
  bench.model.reading_model().scan_all();
  PassPlayed played;
  bool released = false;
  bool gone = false;
  const auto ended = [&] { return !bench.model.readings().scanning() && !bench.model.busy(); };
  const auto go = [&] {
    switch (*script.moment) {
      case Moment::Stop:
        bench.model.reading_model().stop_scan();
        return;
      case Moment::Cut:
        bench.model.connect_model().disconnect();
        break;
      case Moment::Quit:
        bench.model.run([&]() -> QCoro::Task<> {
          co_await bench.model.connect_model().release_line_for_quit();
          released = true;
        });
        break;
    }
    gone = true;
  };
  std::size_t next = 0;  // the first read asked the line has not come to
  while (!gone) {
    EXPECT_TRUE(wait_until([&] { return next < bench.line->snapshots_asked.size() || ended(); }));
    if (next >= bench.line->snapshots_asked.size()) break;
    FakeLineClient::SnapshotAsked asked = bench.line->snapshots_asked[next++];
    if (!asked.reach()) continue;
    const bool now = script.moment && played.read.size() == script.at;
    played.read.push_back(asked.uid);
    if (now && script.during) {
      go();
      if (gone) break;
      asked.fail(client::ClientError("the read was cancelled"));
      continue;
    }
    if (script.failing.contains(asked.uid))
      asked.fail(client::ClientError("no answer from " + asked.uid));
    else
      asked.complete(snapshot_of(asked.uid));
    if (now) go();
  }
  if (gone) {
    // The line comes to the reads waiting on it (a quit's stop leaves them
    // unread), then what it still held ends.
    if (script.moment == Moment::Quit) {
      EXPECT_TRUE(wait_until([&] { return bench.model.readings().scan_stopped() || !bench.model.readings().scanning(); }));
    }
    for (; next < bench.line->snapshots_asked.size(); ++next) {
      FakeLineClient::SnapshotAsked waiting = bench.line->snapshots_asked[next];
      if (waiting.reach()) break;
    }
    EXPECT_TRUE(wait_until([&] { return !bench.model.busy(); }));
    bench.line->fail_open();
  }
  if (gone && script.moment == Moment::Quit) {
    EXPECT_TRUE(wait_until([&] { return released; }));
    // What a quit leaves is what the line read (and filed): the readings
    // go with the window, and an answer on its way as the line went is
    // never taken in, whichever read it was.
    return played;
  }
  EXPECT_TRUE(wait_until(ended));
  const Readings& readings = bench.model.readings();
  for (const auto& [uid, snapshot] : readings.snapshots()) played.snapshots.insert(uid);
  played.not_read = readings.not_read();
  played.read_stopped = readings.read_stopped();
  played.reading = readings.reading();
  played.scanning = readings.scanning();
  played.error = bench.model.error_message();
  return played;
}

// Reading ahead changes only when the line is asked: the reads it comes to
// and what every unit is left with are those of a pass asking each read
// once the one before is answered, whatever fails, and whenever the pass is
// stopped, the line cut or the program quit, during a read or between two.
TEST(ReadingUnits, APassReadingAheadLeavesWhatAPassReadingInTurnLeaves) {
  for (std::uint32_t seed = 1; seed <= 120; ++seed) {
    std::mt19937 random(seed);
    const auto chance = [&](int in) { return std::uniform_int_distribution<int>(0, in - 1)(random) == 0; };
    PassScript script;
    const int count = std::uniform_int_distribution<int>(2, 7)(random);
    for (int i = 1; i <= count; ++i) {
      char uid[16];
      std::snprintf(uid, sizeof uid, "7FF0:%08X", static_cast<unsigned>(i));
      script.units.push_back(uid);
      if (chance(5)) script.left_alone.insert(uid);
      if (chance(6)) script.failing.insert(uid);
    }
    if (!chance(4)) {
      script.moment = static_cast<Moment>(std::uniform_int_distribution<int>(0, 2)(random));
      script.at = std::uniform_int_distribution<std::size_t>(0, static_cast<std::size_t>(count) - 1)(random);
      script.during = chance(2);
    }
    std::string told = "seed " + std::to_string(seed) + ", " + std::to_string(count) + " units, left alone";
    for (const std::string& uid : script.left_alone) told += " " + uid.substr(5);
    told += ", failing";
    for (const std::string& uid : script.failing) told += " " + uid.substr(5);
    if (script.moment) {
      const char* const moments[] = {"stop", "cut", "quit"};
      told += std::string(", ") + moments[static_cast<int>(*script.moment)] + (script.during ? " during read " : " after read ") +
              std::to_string(script.at);
    }
    SCOPED_TRACE(told);
    const PassPlayed in_turn = play(script, 0);
    for (const std::size_t reads_ahead : {std::size_t{1}, ReadingModel::kReadsAhead}) {
      const PassPlayed ahead = play(script, reads_ahead);
      EXPECT_EQ(ahead, in_turn) << reads_ahead << " ahead: " << said(ahead) << "\nin turn:      " << said(in_turn);
    }
  }
}

}  // namespace reading_test
}  // namespace veltrix::appmodel
