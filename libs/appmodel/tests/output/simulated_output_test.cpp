// Output on the simulated line with the engine's own client: a hold and its
// release, an identify walk over the bench, a channel walk of the dimmer,
// and a two-mode sweep that puts its unit back.

#include <gtest/gtest.h>

#include "simulated_bench.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/client/tasks/channel_walk.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace simulated_output_test {

using namespace std::chrono_literals;
using testing::wait_until;

// Each test starts on a connected simulated bench with the dimmer's snapshot already read, then
// drives the output model and polls until the model comes to rest, since the calls finish on the
// event loop. Sheets are edited as a whole: a test copies the model's state, changes the copy and
// puts it back through TestAccess before the call that uses it. TearDown lets the line go before
// it destroys the model, whatever the test left held.
class SimulatedOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    model = std::make_unique<AppModel>(simulated_services(test));
    model->connect_model().connect_simulated();
    // Idle alone could also be seen before the connect has taken effect, so the connection's label
    // is waited for as well.
    ASSERT_TRUE(wait_until([&] { return !model->busy() && model->connection().label() == "Simulator"; }));
    ASSERT_FALSE(model->error_message()) << *model->error_message();
    // There is no break, so the last matching row wins; a row without an identity or a model
    // description is passed over.
    for (const Fixture& row : model->fixtures())
      if (row.identity && row.identity->model_description &&
          row.identity->model_description->shown.find("Dimmer") != std::string::npos)
        dimmer = row.uid;
    ASSERT_FALSE(dimmer.empty()) << "the simulated bench has a dimmer";
    model->run([this]() -> QCoro::Task<> { co_await model->reading_model().snapshot(dimmer); });
    ASSERT_TRUE(settled());
    ASSERT_TRUE(model->readings().snapshots().contains(dimmer));
  }
  void TearDown() override {
    if (!model) return;
    bool released = false;
    // The coroutine reaches its captures through the lambda object, so the lambda is a named local
    // that, like `released`, stays alive while the wait runs the event loop.
    auto quit = [&]() -> QCoro::Task<> {
      co_await model->connect_model().release_line_for_quit();
      released = true;
    };
    quit();
    EXPECT_TRUE(wait_until([&] { return released; }));
    model.reset();
  }
  // The model is no longer busy; a failure fails the test with its text.
  bool settled() {
    bool idle = wait_until([&] { return !model->busy(); });
    // The text after << is evaluated only when the expectation fails, which is when there is a
    // message to dereference.
    EXPECT_FALSE(model->error_message()) << *model->error_message();
    return idle;
  }

  // Declared before the model that is built on it: members are destroyed in reverse order, so it
  // outlives the model.
  ModelServicesForTest test;
  std::unique_ptr<AppModel> model;
  std::string dimmer;
};

TEST_F(SimulatedOutput, AHoldStandsUntilItIsReleased) {
  model->output_model().send_dmx(dimmer);
  ASSERT_TRUE(model->output_model().dmx());
  ASSERT_EQ(model->output_model().dmx()->row_source, DmxRowSource::Fixture);
  // A copy of the sheet: the new level reaches the model only once set_dmx puts the copy back.
  DmxState sheet = *model->output_model().dmx();
  sheet.rows.front().level = 200;
  TestAccess::set_dmx(model->output_model(), sheet);
  model->output_model().run_dmx();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(model->output_model().dmx_hold());
  ASSERT_FALSE(model->output_model().dmx_hold()->channels.empty());
  EXPECT_EQ(model->output_model().dmx_hold()->channels.front().value, 200);
  EXPECT_TRUE(model->output_model().dmx()->held);
  EXPECT_TRUE(model->output_model().dmx()->placed);

  // Copied afresh, because the earlier copy predates the run and would overwrite what the run set,
  // such as `held` and `placed`.
  sheet = *model->output_model().dmx();
  sheet.rows.front().level = 90;
  TestAccess::set_dmx(model->output_model(), sheet);
  model->output_model().dmx_levels_changed();
  // Both conditions are needed: before a rehold has begun none is pending either, but the hold
  // still has 200 on its first channel. Only 90 with no rehold left shows that the change went
  // out.
  ASSERT_TRUE(wait_until([&] {
    return !model->output_model().dmx_rehold() &&
           model->output_model().dmx_hold()->channels.front().value == 90;
  }));

  model->output_model().release_dmx();
  ASSERT_TRUE(settled());
  // Releasing ends the hold but leaves the sheet open, so the sheet can still be read here.
  EXPECT_FALSE(model->output_model().dmx_hold());
  EXPECT_FALSE(model->output_model().dmx()->held);
}

TEST_F(SimulatedOutput, AnIdentifyWalkLightsEveryUnitInTurn) {
  // The walk's first step can be answered before identify_each returns (the
  // line's answers are awaited without a pause once they are in), so its
  // units are watched from the moment the walk is set.
  std::set<std::string> lit;
  QObject watching;  // the watches end with the test
  QObject::connect(&model->output_model(), &OutputModel::walk_changed, &watching, [&] {
    std::shared_ptr<IdentifyWalkState> set = model->output_model().walk();
    if (!set) return;
    // The walk is captured as a raw pointer because the connection belongs to the walk itself; a
    // shared_ptr in it would keep the walk alive through its own connection.
    QObject::connect(set.get(), &IdentifyWalkState::current_changed, &watching, [&lit, state = set.get()] {
      if (state->current()) lit.insert(*state->current());
    });
  });
  model->output_model().identify_each(20ms);
  ASSERT_TRUE(model->output_model().walk());
  // This shared pointer keeps the walk readable after its end, even if the model lets go of it.
  auto walk = model->output_model().walk();
  ASSERT_TRUE(wait_until([&] { return !walk->running(); }));
  EXPECT_FALSE(model->error_message());
  EXPECT_EQ(walk->count(), static_cast<int>(model->fixtures().size()));
  // A unit that does not answer in time is passed over and reported; every
  // unit is either lit in turn or reported.
  for (const auto& failed : walk->failed()) lit.insert(failed.uid.to_string());
  // `lit` is a set, so a unit that was both lit and reported counts once, and the sizes agree only
  // if no unit was missed.
  EXPECT_EQ(lit.size(), model->fixtures().size());
  EXPECT_TRUE(model->output_model().identifying().empty())
      << "the last step puts the last unit out";
}

TEST_F(SimulatedOutput, TheDimmersChannelWalkIsMarkedAndFiled) {
  model->output_model().walk_channels(dimmer);
  // At rest means that the walk exists and is not running, which is when a channel can be marked.
  auto steady = [&] {
    return wait_until([&] {
      return model->output_model().channel_walk() && !model->output_model().channel_walk()->running;
    });
  };
  ASSERT_TRUE(steady());
  ASSERT_FALSE(model->error_message()) << *model->error_message();
  ASSERT_TRUE(model->output_model().channel_walk()->plan);
  const std::size_t channels = client::walked(*model->output_model().channel_walk()->plan).size();
  ASSERT_GT(channels, 0u);
  for (std::size_t marked = 0; marked < channels; ++marked) {
    ASSERT_TRUE(model->output_model().channel_walk()->view) << marked;
    model->output_model().walk_mark("pass");
    // A pass can be answered with a warning instead of a mark, and the second call then confirms
    // it. Either way the round adds exactly one mark: with `marked` at 0, the wait below ends at a
    // size of 1.
    if (model->output_model().channel_walk()->pass_warned)
      model->output_model().walk_mark("pass");  // pass anyway
    ASSERT_TRUE(wait_until(
        [&] { return model->output_model().channel_walk()->marks.size() == marked + 1; }));
    ASSERT_TRUE(steady());
  }
  EXPECT_TRUE(model->output_model().channel_walk()->all_marked());
  model->output_model().finish_channel_walk();
  // The record arrives some time after the finish, so the walk is closed only once it is there.
  ASSERT_TRUE(wait_until([&] { return model->output_model().channel_walk()->record.has_value(); }));
  EXPECT_FALSE(model->error_message());
  model->output_model().close_channel_walk();
  EXPECT_FALSE(model->output_model().channel_walk());
}

TEST_F(SimulatedOutput, ATwoModeSweepPutsTheUnitBack) {
  std::string aura;
  for (const Fixture& row : model->fixtures())
    if (row.identity && row.identity->model_description &&
        row.identity->model_description->shown.find("Aura") != std::string::npos)
      aura = row.uid;
  ASSERT_FALSE(aura.empty());
  model->run([&]() -> QCoro::Task<> { co_await model->reading_model().snapshot(aura); });
  ASSERT_TRUE(settled());
  // Copied by value, since the sweep's rereading replaces the snapshot that this comes from.
  const auto before = model->readings().snapshots().at(aura)->config;
  ASSERT_TRUE(model->output_model().can_sweep(aura));
  model->output_model().open_sweep(aura);
  ASSERT_TRUE(settled());
  ASSERT_TRUE(model->output_model().sweep());
  ASSERT_GE(model->output_model().sweep()->picked.size(), 2u);
  SweepState sheet = *model->output_model().sweep();
  // Picks mode 1 and one other, so two different modes are swept wherever the unit stands: from
  // mode 1 the picks are 1 and 2, from mode 3 they are 1 and 3.
  sheet.picked = {1, before.personality == 1 ? std::uint8_t{2} : before.personality};
  TestAccess::set_sweep(model->output_model(), sheet);
  model->output_model().run_sweep();
  // Done can come while the unit is still being reread; without waiting for that too, `after`
  // could be the snapshot from before the sweep.
  ASSERT_TRUE(wait_until(
      [&] {
        return model->output_model().sweep()->phase == SweepState::Phase::Done &&
               !model->output_model().sweep()->rereading;
      },
      120s));
  EXPECT_FALSE(model->output_model().sweep()->error) << *model->output_model().sweep()->error;
  EXPECT_TRUE(model->output_model().sweep()->record);
  const auto after = model->readings().snapshots().at(aura)->config;
  EXPECT_EQ(after.personality, before.personality);
  EXPECT_EQ(after.start_address, before.start_address);
  model->output_model().close_sweep();
  EXPECT_FALSE(model->output_model().sweep());
}

}  // namespace simulated_output_test
}  // namespace veltrix::appmodel
