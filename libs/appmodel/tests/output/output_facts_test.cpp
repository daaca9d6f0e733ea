// The output facts as other features follow them: each change the output
// model makes is told once to every receiver of its fact and to no receiver
// of another fact, an equal write is told to none, and whether an identify
// walk steps follows the walk held now, not one it replaced.

#include <gtest/gtest.h>

#include <QtCore/QObject>
#include <functional>
#include <memory>
#include <vector>

#include "fact_table.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace output_facts_test {

using Signal = void (OutputFacts::*)();
using FactCase = appmodel::FactCase<OutputFacts, OutputModel>;

// Checks that the output facts signal each change of the output model exactly once, and only on
// the signal of the fact that changed. The table pairs each signal with a write to the model and a
// check that fact and model agree, and a shared helper runs it against fresh models. The later
// tests write through TestAccess, count signals with a connected receiver and compare the facts
// after each step. They cover letting go of what was open, and following a walk's own running
// state as walks are replaced.
std::vector<FactCase> fact_cases() {
  return {
      {"identifying", &OutputFacts::identifying_changed,
       [](OutputModel& m) { TestAccess::set_identifying(m, {"4C41:00000001"}); },
       [](const OutputModel& m, const OutputFacts& f) {
         // Compares with the model and with the value written. Equality alone would also hold if
         // both sets had stayed empty.
         return f.identifying() == m.identifying() && f.identifying().contains("4C41:00000001");
       }},
      {"unlabelled_lit", &OutputFacts::unlabelled_lit_changed,
       [](OutputModel& m) { TestAccess::set_unlabelled_lit(m, {"4C41:00000002"}); },
       [](const OutputModel& m, const OutputFacts& f) {
         return f.unlabelled_lit() == m.unlabelled_lit() && f.unlabelled_lit().size() == 1;
       }},
      {"can_send_dmx", &OutputFacts::can_send_dmx_changed, [](OutputModel& m) { TestAccess::set_can_send_dmx(m, true); },
       [](const OutputModel& m, const OutputFacts& f) { return f.can_send_dmx() && m.can_send_dmx(); }},
      {"dmx_held", &OutputFacts::dmx_held_changed,
       [](OutputModel& m) { TestAccess::set_dmx_hold(m, tasks::output::HoldReport{}); },
       [](const OutputModel& m, const OutputFacts& f) { return f.dmx_held() && m.dmx_hold().has_value(); }},
      {"walk_running", &OutputFacts::walk_running_changed,
       [](OutputModel& m) {
         // The write may be applied a second time as an equal one. A new state object would be a
         // different walk, so the one already held is kept.
         if (m.walk()) return;  // the same walk again
         auto walk = std::make_shared<IdentifyWalkState>();
         TestAccess::set_running(*walk, true);
         TestAccess::set_walk(m, walk);
       },
       [](const OutputModel& m, const OutputFacts& f) { return f.walk_running() && m.walk()->running(); }},
      {"channel_walk_open", &OutputFacts::channel_walk_open_changed,
       [](OutputModel& m) { TestAccess::set_channel_walk(m, ChannelWalkState{}); },
       [](const OutputModel& m, const OutputFacts& f) {
         return f.channel_walk_open() && m.channel_walk().has_value();
       }},
      {"sweep_open", &OutputFacts::sweep_open_changed, [](OutputModel& m) { TestAccess::set_sweep(m, SweepState{}); },
       [](const OutputModel& m, const OutputFacts& f) { return f.sweep_open() && m.sweep().has_value(); }},
      {"dmx_sheet_open", &OutputFacts::dmx_sheet_open_changed, [](OutputModel& m) { TestAccess::set_dmx(m, DmxState{}); },
       [](const OutputModel& m, const OutputFacts& f) { return f.dmx_sheet_open() && m.dmx().has_value(); }},
  };
}

TEST(OutputFacts, EachChangeIsToldOnceToEveryReceiverOfItsFactOnly) {
  {
    // In a scope of its own, so this model is gone before the helper below works with its own.
    // Comparing addresses shows that both accessors lead to one object; equal values would not
    // prove that.
    ModelServicesForTest test;
    AppModel model(test.services());
    ASSERT_EQ(&model.output_model().facts(), &model.output_facts()) << "the output model writes the core's facts";
  }
  // The table is passed as a function, so the helper can build the cases itself. The written
  // return types matter: without them the lambdas would return by value and not give the model's
  // own objects.
  expect_each_change_told_once_to_its_fact_only<OutputFacts, OutputModel>(
      fact_cases, [](AppModel& m) -> const OutputFacts& { return m.output_facts(); },
      [](AppModel& m) -> OutputModel& { return m.output_model(); });
}

TEST(OutputFacts, ClosingOrLettingGoIsToldAsOnceMore) {
  // What was open or held and is let go reads as not, with one more signal.
  ModelServicesForTest test;
  AppModel model(test.services());
  OutputModel& output = model.output_model();
  const OutputFacts& facts = model.output_facts();
  // All four are opened before anything is connected, so the signals of opening are not counted.
  TestAccess::set_dmx_hold(output, tasks::output::HoldReport{});
  TestAccess::set_channel_walk(output, ChannelWalkState{});
  TestAccess::set_sweep(output, SweepState{});
  TestAccess::set_dmx(output, DmxState{});
  // Declared before the receiver, so it is destroyed after it. The connections end with the
  // receiver, and no signal sent while the model is torn down can reach a counter that is gone.
  int heard = 0;
  QObject receiver;
  for (Signal signal : {&OutputFacts::dmx_held_changed, &OutputFacts::channel_walk_open_changed,
                        &OutputFacts::sweep_open_changed, &OutputFacts::dmx_sheet_open_changed})
    QObject::connect(&facts, signal, &receiver, [&] { ++heard; });

  // A change inside what stays open tells nothing.
  ChannelWalkState walked;
  // The uid differs but a channel walk is open before and after. The fact is just open or not, so
  // it has not changed.
  walked.uid = "4C41:00000001";
  TestAccess::set_channel_walk(output, walked);
  EXPECT_EQ(heard, 0);

  // Each of these goes from open to not, one signal apiece, which makes 4.
  TestAccess::set_dmx_hold(output, std::nullopt);
  TestAccess::set_channel_walk(output, std::nullopt);
  TestAccess::set_sweep(output, std::nullopt);
  TestAccess::set_dmx(output, std::nullopt);
  EXPECT_EQ(heard, 4);
  EXPECT_FALSE(facts.dmx_held());
  EXPECT_FALSE(facts.channel_walk_open());
  EXPECT_FALSE(facts.sweep_open());
  EXPECT_FALSE(facts.dmx_sheet_open());
}

TEST(OutputFacts, TheWalkRunningFollowsTheWalkHeldNow) {
  ModelServicesForTest test;
  AppModel model(test.services());
  OutputModel& output = model.output_model();
  const OutputFacts& facts = model.output_facts();
  int heard = 0;
  QObject receiver;
  QObject::connect(&facts, &OutputFacts::walk_running_changed, &receiver, [&] { ++heard; });

  auto first = std::make_shared<IdentifyWalkState>();
  // Holding a walk that is not running leaves the fact false as it was, so nothing is told.
  TestAccess::set_walk(output, first);
  EXPECT_FALSE(facts.walk_running()) << "a walk that does not step";
  EXPECT_EQ(heard, 0);
  // The model is not written to here. The signal has to come from the held walk's own change, so
  // the facts must be following that walk.
  TestAccess::set_running(*first, true);
  EXPECT_TRUE(facts.walk_running());
  EXPECT_EQ(heard, 1);
  TestAccess::set_running(*first, false);
  EXPECT_FALSE(facts.walk_running());
  EXPECT_EQ(heard, 2);

  // Already running when it is handed over, so replacing the walk is itself the change: the fact
  // goes from false to true with one signal, the third.
  auto second = std::make_shared<IdentifyWalkState>();
  TestAccess::set_running(*second, true);
  TestAccess::set_walk(output, second);
  EXPECT_TRUE(facts.walk_running()) << "the new walk steps from the start";
  EXPECT_EQ(heard, 3);
  // The test still holds the first walk, so it can change after being replaced. If it were still
  // followed, the second line would turn the fact false while the held walk is running.
  TestAccess::set_running(*first, true);  // the walk replaced is no longer followed
  TestAccess::set_running(*first, false);
  EXPECT_TRUE(facts.walk_running());
  EXPECT_EQ(heard, 3);

  // Letting go of a running walk reads as not running and is told once, as the fourth signal.
  TestAccess::set_walk(output, nullptr);
  EXPECT_FALSE(facts.walk_running());
  EXPECT_EQ(heard, 4);
}

}  // namespace output_facts_test
}  // namespace veltrix::appmodel
