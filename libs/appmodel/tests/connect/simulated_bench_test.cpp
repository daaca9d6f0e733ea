// The model on the simulated line and the simulated rig, with the engine's
// own line clients: connecting, discovery listing units as they are found,
// the selected unit read, identify lights off, and quitting within the
// release limit.

#include "simulated_bench.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"

namespace veltrix::appmodel {
namespace simulated_bench_test {

using testing::wait_until;

TEST(SimulatedBench, TheLineIsConnectedDiscoveredAsFoundAndItsSelectedUnitRead) {
  ::setenv("VELTRIX_SIM_DISCOVERY_PACE", "20", 1);
  // A failed ASSERT returns from the test body at once, so a destructor clears the variable.
  // Declared before the bench, it is destroyed after it, and the pace stays set for as long as the
  // bench lives.
  struct Unset {
    ~Unset() { ::unsetenv("VELTRIX_SIM_DISCOVERY_PACE"); }
  } unset;
  SimulatedBench bench;
  AppModel& model = *bench.model;
  std::vector<std::size_t> listed;  // rows while the search runs
  QObject::connect(&model, &AppModel::fixtures_changed, [&] {
    // Changes to the list outside the search are left out, so the counts describe its progress
    // alone.
    if (model.reading_model().discovering()) listed.push_back(model.fixtures().size());
  });
  bool progressed = false;
  // The signal marks the end of the search as well as its start; the `||` keeps the last false
  // from overwriting an earlier true.
  QObject::connect(&model.reading_model(), &ReadingModel::discovering_changed,
                   [&] { progressed = progressed || model.reading_model().discovering(); });

  model.connect_model().connect_simulated();
  // Read before the event loop gets a turn: the label changes within the call, and the connection
  // itself is waited for below.
  EXPECT_EQ(model.connection().label(), "Connecting…");
  ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
  // gtest evaluates the streamed text only on failure, which here means a message is present, so
  // the optional is not dereferenced empty.
  EXPECT_FALSE(model.error_message()) << *model.error_message();
  EXPECT_EQ(model.connection().label(), "Simulator");
  EXPECT_TRUE(model.is_simulated());
  EXPECT_TRUE(model.output_model().can_send_dmx());
  EXPECT_FALSE(model.connect_model().widget_watch()) << "the simulator is no widget";
  EXPECT_TRUE(progressed);
  EXPECT_FALSE(model.reading_model().discovering());
  EXPECT_TRUE(model.reading_model().searched_at());
  ASSERT_FALSE(model.fixtures().empty());
  // An empty list counts as sorted, so the next check needs at least one recorded count to mean
  // anything.
  ASSERT_FALSE(listed.empty()) << "units were listed while the search ran";
  // Equal neighbours pass: 1, 1, 2 is sorted, while 2, 1 would mean a row was lost during the
  // search.
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
  EXPECT_EQ(model.selected_uid(), model.fixtures().front().uid);
  EXPECT_TRUE(model.readings().snapshot_of(model.selected_uid())) << "the selected unit is read";
  EXPECT_EQ(model.readings().snapshots().size(), 1u) << "and only that one";
  for (const Fixture& row : model.fixtures()) {
    EXPECT_TRUE(row.identity) << row.uid;
    EXPECT_NE(row.title(), row.uid);
  }
  EXPECT_TRUE(model.output_model().identifying().empty()) << "every identify light is off";
  quits_in_time(model);
}

TEST(SimulatedBench, TheSimulatedRigIsConnectedWithALinePerUniverse) {
  SimulatedBench bench;
  AppModel& model = *bench.model;
  model.connect_model().connect_simulated_rig({1, 2});
  ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
  EXPECT_FALSE(model.error_message()) << *model.error_message();
  EXPECT_EQ(model.connection().label(), "Simulated rig, 2 universes");
  EXPECT_TRUE(model.is_simulated());
  EXPECT_EQ(model.rig_lines().size(), 2u);
  EXPECT_TRUE(model.rig_connection());
  // A universe's number finds the very client listed in `rig_lines`; on a rig, naming no universe
  // finds none.
  EXPECT_EQ(model.client_for_universe(2), model.rig_lines().at(2));
  EXPECT_FALSE(model.client_for_universe(std::nullopt));
  quits_in_time(model);
  model.connect_model().disconnect();
  EXPECT_EQ(model.connection().label(), "Not connected");
  EXPECT_FALSE(model.client());
}

TEST(SimulatedBench, ARigDisconnectedAndConnectedAgainAtOnceOpensItsUniversesOnce) {
  SimulatedBench bench;
  AppModel& model = *bench.model;
  ConnectModel& connect = model.connect_model();
  connect.connect_simulated_rig({1, 2});
  ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
  ASSERT_EQ(model.connection().label(), "Simulated rig, 2 universes");
  // A call still running on universe 1 holds its line past the disconnect.
  LineClientPtr still_held = model.rig_lines().at(1);
  // No event loop turn comes between the two calls, so the new rig is asked for while universe 1
  // of the old one is still held.
  connect.disconnect();
  connect.connect_simulated_rig({1, 2});
  // The new rig waits for the old one's universes rather than fail on them.
  EXPECT_FALSE(wait_until([&] { return model.connection().kind != Connection::Kind::Connecting; },
                          std::chrono::milliseconds(500)))
      << model.connection().label().toStdString() << ": " << connect.connect_error().value_or("");
  // This reference kept the new rig in Connecting through the 500 ms above; dropping it lets
  // universe 1 close and the connect go on.
  still_held.reset();
  // Asking for Connected as well as not busy keeps a connect that ended in failure from satisfying
  // the wait.
  ASSERT_TRUE(wait_until([&] { return !model.busy() && model.connection().kind == Connection::Kind::Connected; }));
  EXPECT_FALSE(connect.connect_error()) << *connect.connect_error();
  EXPECT_FALSE(model.error_message()) << *model.error_message();
  EXPECT_EQ(model.connection().label(), "Simulated rig, 2 universes");
  EXPECT_EQ(model.rig_lines().size(), 2u);
}

}  // namespace simulated_bench_test
}  // namespace veltrix::appmodel
