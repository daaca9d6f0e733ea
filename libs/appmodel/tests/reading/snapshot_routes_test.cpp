// Every new snapshot enters by one door: each route (a read, an assistant's
// scan, a finished repair, a monitor's baseline) runs the followers of the
// steps it names, in its order, so a follower added once reaches every
// route that runs its step. A line monitor's baselines come in together and
// a new label's identity reaches the row and the snapshot.

#include <gtest/gtest.h>

#include "model_fixture.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace snapshot_routes_test {

using testing::FakeLineClient;
using testing::wait_until;
using AfterRead = ReadingModel::AfterRead;
using SnapshotFrom = ReadingModel::SnapshotFrom;

// Feeds made-up snapshots to the reading model of an app on a fake line and checks what each
// leaves behind: the order the followers ran in, the stored snapshot, the settling set and the
// unit's row. RouteBench's followers all append to one list, so the order across steps can be
// compared as a whole. The first test sends one snapshot per route through take_in; the second
// hands over two baselines in one call and then changes an identity without a new reading. Work
// starts inside the model's run, and the test waits on an optional the coroutine fills.
const std::string kKnown = "7FF0:00000001";
// Not in the bench's fixture list, so a row for it can only come from the route under test.
const std::string kNew = "7FF0:00000009";

// Sets the uid and the label and leaves the rest at its defaults. The uid must be well formed,
// since the parse result is dereferenced at once.
Snapshot snapshot_of(const std::string& uid, const std::string& label) {
  auto taken = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
  taken->uid = *rdm::Uid::parse(uid);
  taken->identity.device_label = rdm::pid::text::Text{label, std::nullopt};
  return taken;
}

// A model on a fake line holding one unit, with a follower of every step
// that notes its step's name.
struct RouteBench {
  // Declared before the model, which is built from its services and so has to be destroyed first.
  ModelServicesForTest test;
  AppModel model{test.services()};
  std::shared_ptr<FakeLineClient> line = std::make_shared<FakeLineClient>();
  std::vector<std::string> followed;

  RouteBench() {
    line->answer("complaint", std::vector<findings::symptom::Symptom>{});
    line->refuse_knowledge();
    line->answer("line_findings", std::vector<findings::line::LineFinding>{});
    TestAccess::set_client(model, line);
    TestAccess::set_connection(model, Connection::connected("Simulator"));
    // The row starts with no identity, so a label seen in it later was put there by the model.
    TestAccess::set_fixtures(model, {Fixture{kKnown, std::nullopt, std::nullopt}});
    // Followers are registered in this order, which is not the one an assistant's scan expects
    // (complaint, identify, line, export): running them as registered would fail there.
    const std::vector<std::pair<AfterRead, std::string>> steps = {
        {AfterRead::Records, "records"}, {AfterRead::Identify, "identify"},
        {AfterRead::Export, "export"},   {AfterRead::Matches, "matches"},
        {AfterRead::Complaint, "complaint"}, {AfterRead::Line, "line"}};
    for (const auto& [step, name] : steps)
      model.reading_model().follow_reads(
          step, [this, name = name](std::string uid, Snapshot, LineClientPtr) -> QCoro::Task<> {
            // The uid is noted too, so a follower run for the wrong unit shows, and one run with
            // an empty uid leaves "line " with its trailing space.
            followed.push_back(name + " " + uid);
            co_return;
          });
  }

  // False means either that the coroutine did not finish in time or that the model answered false;
  // `taken` stays empty until the awaited call returns.
  bool take_in(const std::string& uid, SnapshotFrom from, std::optional<std::uint16_t> universe) {
    std::optional<bool> taken;
    model.run([&, uid, from, universe]() -> QCoro::Task<> {
      auto taking = model.reading_model().take_in(uid, snapshot_of(uid, "new label"), line, from,
                                                  universe);
      taken = co_await taking;
    });
    return wait_until([&] { return taken.has_value(); }) && *taken;
  }

  // Empty for a missing row, a row without identity and an identity without label alike; has_row
  // tells the first from the others.
  std::optional<std::string> row_label(const std::string& uid) const {
    for (const Fixture& row : model.fixtures())
      if (row.uid == uid && row.identity && row.identity->device_label)
        return row.identity->device_label->shown;
    return std::nullopt;
  }
  bool has_row(const std::string& uid) const {
    for (const Fixture& row : model.fixtures())
      if (row.uid == uid) return true;
    return false;
  }
};

TEST(SnapshotRoutes, EachRouteRunsTheFollowersOfItsStepsInItsOrder) {
  struct Case {
    const char* name;
    SnapshotFrom from;
    std::string uid;
    std::vector<std::string> steps;
    bool row_label_taken;  // the unit's row shows the snapshot's identity
    bool row_added;        // a unit the list lacked gets a row
  };
  const std::vector<Case> cases = {
      {"a read", SnapshotFrom::Read, kKnown,
       {"records", "identify", "export", "matches", "complaint", "line"}, false, false},
      {"an assistant's scan of a unit the list has", SnapshotFrom::AssistantScan, kKnown,
       {"complaint", "identify", "line", "export"}, true, false},
      {"an assistant's scan of a unit the list lacks", SnapshotFrom::AssistantScan, kNew,
       {"complaint", "identify", "line", "export"}, true, true},
      {"a finished repair", SnapshotFrom::FinishedRepair, kKnown,
       {"identify", "export", "line"}, true, false},
      {"a finished repair of a unit the list lacks", SnapshotFrom::FinishedRepair, kNew,
       {"identify", "export", "line"}, false, false},
      {"a monitor's baseline", SnapshotFrom::Monitor, kKnown, {"export", "line"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new bench for each case, so no row, snapshot or note carries over from the case before.
    RouteBench bench;
    ASSERT_TRUE(bench.take_in(c.uid, c.from, std::uint16_t{3}));
    std::vector<std::string> expected;
    for (const std::string& step : c.steps) expected.push_back(step + " " + c.uid);
    EXPECT_EQ(bench.followed, expected);
    ASSERT_TRUE(bench.model.readings().snapshots().contains(c.uid));
    EXPECT_EQ(bench.model.readings().snapshots().at(c.uid)->identity.device_label->shown, "new label");
    EXPECT_TRUE(bench.model.readings().settling().empty());
    EXPECT_EQ(bench.has_row(c.uid), c.uid == kKnown || c.row_added);
    if (c.row_label_taken) {
      EXPECT_EQ(bench.row_label(c.uid), "new label");
    } else {
      // The snapshot is stored on these routes too, but its label reaches no row.
      EXPECT_EQ(bench.row_label(c.uid), std::nullopt);
    }
    if (c.row_added) {
      EXPECT_EQ(bench.model.fixtures().back().universe, std::uint16_t{3});
    }
  }
}

TEST(SnapshotRoutes, ALineMonitorsBaselinesComeInTogetherAndNewIdentitiesReachRowAndSnapshot) {
  RouteBench bench;
  std::optional<bool> taken;
  bench.model.run([&]() -> QCoro::Task<> {
    auto taking = bench.model.reading_model().take_in_baselines(
        {{kNew, snapshot_of(kNew, "b")}, {kKnown, snapshot_of(kKnown, "a")}}, std::nullopt);
    taken = co_await taking;
  });
  ASSERT_TRUE(wait_until([&] { return taken.has_value(); }));
  EXPECT_TRUE(*taken);
  // Two baselines give a single note, and its uid is empty because the look concerns the line and
  // not one unit. No export follower runs, unlike for a monitor's baseline taken in alone.
  EXPECT_EQ(bench.followed, std::vector<std::string>{"line "}) << "the line looked at once";
  EXPECT_EQ(bench.model.readings().snapshots().size(), 2u);
  ASSERT_EQ(bench.model.fixtures().size(), 2u);
  EXPECT_EQ(bench.model.fixtures().back().uid, kNew) << "a unit the list lacked is added after it";

  // A copy, so the stored snapshot can change only through take_identity. That call is not
  // awaited: row and snapshot must both be updated when it returns.
  rdm::DeviceIdentity renamed = bench.model.readings().snapshots().at(kKnown)->identity;
  renamed.device_label = rdm::pid::text::Text{"relabelled", std::nullopt};
  bench.model.reading_model().take_identity(kKnown, renamed);
  EXPECT_EQ(bench.row_label(kKnown), "relabelled");
  EXPECT_EQ(bench.model.readings().snapshots().at(kKnown)->identity.device_label->shown, "relabelled");
}

}  // namespace snapshot_routes_test
}  // namespace veltrix::appmodel
