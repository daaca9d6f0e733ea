// Reading units with a fake line: one read at a time per unit, stopping
// reads inside and outside a pass, and a pass ending at a failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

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
  // The stop loops sleeping on the test's clock take their last look.
  ~ReadingBench() {
    test.clock->advance(model.services().timings.read_stop_poll);
    QTest::qWait(1);
  }
  std::vector<std::string> asked() const {
    std::vector<std::string> uids;
    for (const auto& read : line->snapshots_asked) uids.push_back(read.uid);
    return uids;
  }
};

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
    QTest::qWait(5);
    EXPECT_EQ(seen(), std::vector<std::string>(followers.begin(), followers.begin() + 6));
    EXPECT_TRUE(bench.model.readings().settling().empty());
    EXPECT_FALSE(bench.model.error_message());
    bench.line->fail_open();  // what letting go still asked of the line ends
    QTest::qWait(5);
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
  QTest::qWait(5);
  EXPECT_EQ(cancels(), 2) << "no cancel once the read has ended";
  EXPECT_FALSE(bench.model.readings().unread(uid));
}

TEST(ReadingUnits, StoppingAPassStopsTheReadAndSkipsTheRest) {
  ReadingBench bench;
  bench.line->left_alone = {kUnits[1]};
  bench.model.reading_model().read_left_alone();
  bench.model.reading_model().scan_all();
  EXPECT_TRUE(bench.model.readings().scanning());
  ASSERT_EQ(bench.asked(), std::vector<std::string>{kUnits[0]});
  bench.line->snapshots_asked[0].complete(snapshot_of(kUnits[0]));
  ASSERT_TRUE(wait_until([&] { return bench.asked().size() == 2; }));
  EXPECT_EQ(bench.asked()[1], kUnits[2]) << "a unit left alone is not read";

  bench.model.reading_model().stop_scan();
  EXPECT_TRUE(bench.model.readings().scan_stopped());
  bench.line->snapshots_asked[1].fail(client::ClientError("the read was cancelled"));
  ASSERT_TRUE(wait_until([&] { return !bench.model.busy(); }));
  EXPECT_FALSE(bench.model.readings().scanning());
  EXPECT_EQ(bench.asked().size(), 2u) << "the rest is skipped";
  EXPECT_FALSE(bench.model.error_message());
  EXPECT_EQ(bench.model.readings().not_read(), std::set<std::string>{kUnits[2]});
}

// A pass asks the line for the next unit once it has answered the one
// before, while that unit's records still follow: two units at most take
// theirs in behind the read on the line, and the pass ends once every unit
// asked has settled. A line let go with a read never answered ends the pass.
TEST(ReadingUnits, APassReadsTheNextUnitWhileTheOneBeforeSettles) {
  constexpr std::size_t kAtMost = ReadingModel::kSettlingAtMost;
  std::vector<std::string> units;
  for (std::size_t i = 1; i <= kAtMost + 2; ++i) {
    char uid[16];
    std::snprintf(uid, sizeof uid, "7FF0:%08zX", i);
    units.push_back(uid);
  }
  for (bool let_go : {false, true}) {
    SCOPED_TRACE(let_go ? "the line is let go with a read unanswered" : "every read answered");
    ReadingBench bench(units);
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
    bench.model.reading_model().scan_all();
    ASSERT_EQ(bench.asked(), std::vector<std::string>{units[0]});
    bench.line->snapshots_asked[0].complete(snapshot_of(units[0]));
    ASSERT_TRUE(wait_until([&] { return bench.asked().size() == 2 && complaints().size() == 1; }));
    EXPECT_EQ(bench.asked()[1], units[1]);
    EXPECT_TRUE(bench.model.readings().settling().contains(units[0]));
    EXPECT_EQ(bench.model.readings().reading(), std::set<std::string>{units[1]});

    if (let_go) {
      bench.model.connect_model().disconnect();
      ASSERT_TRUE(wait_until([&] { return !bench.model.busy(); })) << "the pass does not wait for the line";
      EXPECT_FALSE(bench.model.readings().scanning());
      EXPECT_EQ(bench.asked().size(), 2u);
      EXPECT_FALSE(bench.model.error_message());
      bench.line->fail_open();
      QTest::qWait(5);
      continue;
    }
    // Each read answered asks the next while the units before settle, up to
    // the most that settle at once.
    for (std::size_t i = 1; i + 1 < kAtMost; ++i) {
      bench.line->snapshots_asked[i].complete(snapshot_of(units[i]));
      ASSERT_TRUE(wait_until([&] { return bench.asked().size() == i + 2 && complaints().size() == i + 1; })) << i;
    }
    bench.line->snapshots_asked[kAtMost - 1].complete(snapshot_of(units[kAtMost - 1]));
    ASSERT_TRUE(wait_until([&] { return complaints().size() == kAtMost; }));
    QTest::qWait(5);
    EXPECT_EQ(bench.asked().size(), kAtMost) << "the most units settling hold the next read back";
    complain(0);
    ASSERT_TRUE(wait_until([&] { return bench.asked().size() == kAtMost + 1; }));
    EXPECT_FALSE(bench.model.readings().settling().contains(units[0]));
    bench.line->snapshots_asked[kAtMost].complete(snapshot_of(units[kAtMost]));
    ASSERT_TRUE(wait_until([&] { return complaints().size() == kAtMost + 1; }));
    complain(1);
    ASSERT_TRUE(wait_until([&] { return bench.asked().size() == kAtMost + 2; }));
    bench.line->snapshots_asked[kAtMost + 1].complete(snapshot_of(units[kAtMost + 1]));
    ASSERT_TRUE(wait_until([&] { return complaints().size() == kAtMost + 2; }));
    EXPECT_TRUE(bench.model.readings().scanning()) << "the pass waits for its last units to settle";
    for (std::size_t i = 2; i < units.size(); ++i) complain(i);
    ASSERT_TRUE(wait_until([&] { return !bench.model.readings().scanning(); }));
    EXPECT_TRUE(bench.model.readings().settling().empty());
    EXPECT_EQ(bench.model.readings().snapshots().size(), units.size());
    EXPECT_FALSE(bench.model.error_message());
  }
}

TEST(ReadingUnits, APassEndsAtTheFirstFailureAndShowsIt) {
  ReadingBench bench;
  bench.model.reading_model().scan_all();
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(wait_until([&] { return bench.asked().size() == std::size_t(i) + 1; }));
    bench.line->snapshots_asked[i].complete(snapshot_of(kUnits[i]));
  }
  ASSERT_TRUE(wait_until([&] { return bench.asked().size() == 3; }));
  bench.line->snapshots_asked[2].fail(client::ClientError("no answer from 7FF0:00000003"));
  ASSERT_TRUE(wait_until([&] { return !bench.model.busy(); }));
  EXPECT_EQ(bench.asked().size(), 3u) << "the fourth unit is not read";
  EXPECT_FALSE(bench.model.readings().scanning());
  EXPECT_EQ(bench.model.error_message(), "no answer from 7FF0:00000003");
  EXPECT_EQ(bench.model.readings().snapshots().size(), 2u);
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

}  // namespace reading_test
}  // namespace veltrix::appmodel
