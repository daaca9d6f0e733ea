// A rig's discovery and its sheet read on the simulated rig, with a unit
// that answers on two universes.

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <cstdlib>

#include "model_fixture.hpp"
#include "universes_closed.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/rig/rig_model.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/client/services/rig_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace rig_discovery_test {

using testing::wait_until;

// The simulated node is started once per process, reading its variables
// then: the twin is set before any test opens it.
const std::string kTwin = "4D50:0A1B2D02";
const bool kTwinSet = [] { return setenv("VELTRIX_SIM_RIG_TWIN", "4D50:0A1B2D02:3", 1) == 0; }();

constexpr std::chrono::milliseconds kRigWait{120000};

struct RigBench {
  UniversesClosed closed;  // first: it waits for the rig's universes once the rest has gone
  ModelServicesForTest test;
  AppModel model{test.services()};
  std::shared_ptr<client::RigClient> rig = client::RigClient::simulated({1, 2, 3});

  RigBench() {
    closed.watch(*rig);
    ClientsByUniverse lines;
    for (std::size_t i = 0; i < rig->lines().size(); ++i)
      lines[static_cast<std::uint16_t>(i + 1)] = rig->lines()[i];
    TestAccess::set_rig_connection(model, rig);
    TestAccess::set_rig_lines(model, lines);
    TestAccess::set_client(model, rig->lines().front());
  }
  ~RigBench() { rig->release_line(); }

  void discover() {
    model.run([this]() -> QCoro::Task<> { co_await model.reading_model().discover(rig, false); });
    ASSERT_TRUE(wait_until([&] { return !model.busy(); }, kRigWait));
    ASSERT_FALSE(model.error_message()) << *model.error_message();
  }
};

TEST(RigDiscovery, ATwinGetsOneRowOnTheLowerUniverse) {
  ASSERT_TRUE(kTwinSet);
  RigBench bench;
  bench.discover();
  const auto& lines = bench.model.universes();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].twins, std::vector<std::string>{kTwin});
  EXPECT_NE(std::find(lines[1].uids.begin(), lines[1].uids.end(), kTwin), lines[1].uids.end());
  EXPECT_EQ(std::find(lines[2].uids.begin(), lines[2].uids.end(), kTwin), lines[2].uids.end());
  EXPECT_EQ(bench.model.watch_model().problems_in(lines[2]), 1u);
  EXPECT_EQ(bench.model.watch_model().rollup(lines[2]), findings::assess::Severity::Error);

  std::size_t listed = 0;
  for (const auto& line : lines) listed += line.uids.size();
  ASSERT_EQ(bench.model.fixtures().size(), listed);
  for (const Fixture& row : bench.model.fixtures()) {
    EXPECT_TRUE(row.identity) << row.uid;
    if (row.uid == kTwin) {
      EXPECT_EQ(row.universe, 2);
    }
  }
  EXPECT_TRUE(bench.model.reading_model().searched_at());
  // After a first search a universe row is selected and opened, and no unit read.
  EXPECT_EQ(bench.model.selected_universe(), 1);
  EXPECT_TRUE(bench.model.expanded_universes().contains(1));
  EXPECT_TRUE(bench.model.readings().snapshots().empty());
  EXPECT_TRUE(bench.model.output_model().identifying().empty());

  EXPECT_EQ(bench.model.line_uids(kTwin), lines[1].uids);
  // Line findings are refreshed per universe (nothing read: none found).
  bench.model.run([&]() -> QCoro::Task<> { co_await bench.model.watch_model().refresh_line(); });
  ASSERT_TRUE(wait_until([&] { return !bench.model.busy(); }, kRigWait));
  for (const auto& line : bench.model.universes()) EXPECT_TRUE(line.line_findings.empty());
}

TEST(RigDiscovery, ReadingEveryUnitRunsTheUniversesAtOnceAndStopsHalfWay) {
  RigBench bench;
  bench.discover();
  int total = 0;
  for (const auto& line : bench.model.universes()) total += int(line.uids.size());
  ASSERT_GE(total, 6);

  // How many universes had a read under way at the same moment, at most.
  // Stop is pressed the moment all three have one, not when a wait next
  // looks: a universe's line keeps its next unit's read waiting behind the
  // one it reads and asks the one after as soon as it has answered, so one
  // turn of the event loop can ask every remaining read before a look. The
  // reads asked then end (stopped, left unread or read) and nothing more is
  // asked, so fewer than all the units end up read.
  std::size_t together = 0;
  std::set<std::string> asked;
  bool stopped = false;
  QObject pressing;  // goes before `stopped`, taking the connection with it
  QObject::connect(&bench.model.readings(), &Readings::reading_changed, &pressing, [&] {
    std::set<std::optional<std::uint16_t>> universes;
    for (const Fixture& row : bench.model.fixtures())
      if (bench.model.readings().reading().contains(row.uid)) universes.insert(row.universe);
    together = std::max(together, universes.size());
    asked.insert(bench.model.readings().reading().begin(), bench.model.readings().reading().end());
    if (stopped || universes.size() < 3) return;
    stopped = true;
    bench.model.reading_model().stop_scan();
  });
  bench.model.rig_model().read_every_unit_for_rig_sheet();
  EXPECT_TRUE(bench.model.readings().scanning());
  ASSERT_EQ(bench.model.rig_model().sheet_read(), std::make_pair(0, total));
  ASSERT_TRUE(wait_until([&] { return stopped && !bench.model.busy(); }, kRigWait));
  // The stop's own loops wait on the test's clock: moved on, they end.
  bench.test.clock->advance(std::chrono::seconds(1));
  ASSERT_TRUE(wait_until([&] { return bench.test.clock->waiting() == 0; }));
  EXPECT_EQ(together, 3u);
  EXPECT_FALSE(bench.model.readings().scanning());
  EXPECT_FALSE(bench.model.rig_model().sheet_read());
  EXPECT_EQ(bench.model.rig_model().rig_window_request(), 1);
  ASSERT_TRUE(bench.model.rig_model().rig());
  const RigState& sheet = *bench.model.rig_model().rig();
  EXPECT_TRUE(sheet.read_every);
  EXPECT_EQ(sheet.rows.size(), bench.model.readings().snapshots().size());
  EXPECT_LT(sheet.rows.size(), std::size_t(total));
  EXPECT_EQ(sheet.rows.size() + sheet.unreported.size(), std::size_t(total));
  EXPECT_FALSE(sheet.csv.empty());
}

}  // namespace rig_discovery_test
}  // namespace veltrix::appmodel
