// The presence watch with a fake line: what a probe asks, how its answers
// change silent_since, when they are dropped, and when the watch ends.

#include <gtest/gtest.h>

#include "model_fixture.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace presence_test {

using std::chrono::seconds;
using testing::FakeLineClient;
using testing::wait_until;
using Uids = std::vector<std::string>;
using Answers = std::vector<session::Presence>;

// Drives the presence watch by hand, with a test clock and a fake line. Watched joins a model with
// two units to the line and starts the watch; cycle advances the clock by one interval and hands
// back the probe that went out. The test then completes or fails that probe and looks at
// silent_since or not_answering. The clock may be advanced only once the watch is waiting on it,
// which cycle ensures. The interval floor and the comparison with readings need no line and use a
// bare model.
const std::string kA = "7FF0:00000001";
const std::string kB = "7FF0:00000002";

// The parse result is dereferenced unchecked, so the text has to be a well-formed UID.
session::Presence presence(const std::string& uid, bool answering) {
  return {*rdm::Uid::parse(uid), answering};
}

Fixture unit(const std::string& uid) {
  Fixture row;
  row.uid = uid;
  return row;
}

// The services are declared before the model, because the model is built from them and has to be
// destroyed first.
struct Watched {
  ModelServicesForTest test;
  std::unique_ptr<AppModel> model = std::make_unique<AppModel>(test.services());
  std::shared_ptr<FakeLineClient> line = std::make_shared<FakeLineClient>();

  // The client and the units are set before the watch starts, since the watch probes only while
  // its line is the model's client and there are units to choose.
  Watched() {
    TestAccess::set_client(*model, line);
    TestAccess::set_fixtures(*model, {unit(kA), unit(kB)});
    model->watch_model().watch_presence(line);
  }
  std::size_t probes() const {
    return static_cast<std::ptrdiff_t>(line->calls.count("presence"));
  }
  // Ends the watch: the model goes and any probe still asked is answered.
  ~Watched() {
    // The model goes first so that the watch has nothing to go on with. Answering the open probes
    // then lets a watch that is waiting for one finish and release its share of the line. A use
    // count of 1 means that only this struct still holds it.
    model.reset();
    for (auto& call : line->asked) {
      if (call.name != "presence") continue;
      auto probe = call.pending<Answers>();
      // Probes that a test has already completed or failed are left as they are.
      if (!probe.future().isFinished()) probe.complete({});
    }
    wait_until([&] { return line.use_count() == 1; });
  }
  // The watch has finished its cycle and waits for the next.
  void wait_for_the_watch() {
    ASSERT_TRUE(wait_until([&] { return test.clock->waiting() > 0; }));
  }
  // Moves the clock over one interval and returns the probe sent, if any.
  std::optional<FakeLineClient::Asked> cycle() {
    // Counted before the clock moves, so a probe sent immediately after the advance is still seen
    // as new.
    std::size_t before = probes();
    wait_for_the_watch();
    test.clock->advance(model->watch_model().presence_every());
    // The limit is real time, not test clock time. A cycle that rightly sends nothing waits out
    // the full 200 ms and returns nullopt, which is what the tests for an unprobed line rely on.
    if (!wait_until([&] { return probes() > before; }, std::chrono::milliseconds(200)))
      return std::nullopt;
    return *line->last("presence");
  }
};

TEST(Presence, ASilentUnitKeepsItsFirstTimeAndLosesItOnAnswering) {
  Watched w;
  auto first = w.cycle();
  ASSERT_TRUE(first);
  // The first list holds the units to probe, the second those already marked silent. The second is
  // empty here and holds kB in the next cycle.
  EXPECT_EQ((first->arguments<Uids, Uids>()), std::make_tuple(Uids{kA, kB}, Uids{}));
  // The clock moves only when advanced, so this is also the time the watch records when the answer
  // below arrives.
  const auto fell_silent = w.test.clock->now();
  first->pending<Answers>().complete({presence(kA, true), presence(kB, false)});
  ASSERT_TRUE(wait_until([&] { return w.model->watch_model().silent_since().contains(kB); }));
  EXPECT_EQ(w.model->watch_model().silent_since().at(kB), fell_silent);
  EXPECT_FALSE(w.model->watch_model().silent_since().contains(kA));
  EXPECT_EQ(w.model->watch_model().not_answering(kB), fell_silent);

  auto second = w.cycle();
  ASSERT_TRUE(second);
  EXPECT_EQ((second->arguments<Uids, Uids>()), std::make_tuple(Uids{kA, kB}, Uids{kB}));
  second->pending<Answers>().complete({presence(kB, false)});
  ASSERT_TRUE(wait_until([&] { return w.line->calls.back() == "presence"; }));
  // The clock is one interval further on by now, yet the recorded time stays that of the first
  // silent answer.
  EXPECT_EQ(w.model->watch_model().silent_since().at(kB), fell_silent);

  auto third = w.cycle();
  ASSERT_TRUE(third);
  third->pending<Answers>().complete({presence(kB, true)});
  ASSERT_TRUE(wait_until([&] { return w.model->watch_model().silent_since().empty(); }));
}

TEST(Presence, AnswersAreDroppedAfterADiscovery) {
  Watched w;
  auto probe = w.cycle();
  ASSERT_TRUE(probe);
  // A discovery finishes while the engine is asked.
  TestAccess::set_searched_at(w.model->reading_model(), w.test.clock->now());
  // Starting from an empty map means that an entry found at the end could come only from the late
  // answer.
  TestAccess::set_silent_since(w.model->watch_model(), {});
  probe->pending<Answers>().complete({presence(kA, false)});
  // A second probe shows that the watch is done with the first answer, so the check for an empty
  // map does not run too early.
  auto next = w.cycle();  // the loop went on
  ASSERT_TRUE(next);
  EXPECT_TRUE(w.model->watch_model().silent_since().empty());
}

TEST(Presence, AFailedProbeChangesNothing) {
  Watched w;
  // One unit is marked beforehand, so the test would notice a failure that clears marks as well as
  // one that adds them.
  TestAccess::set_silent_since(w.model->watch_model(), {{kA, w.test.clock->now()}});
  auto probe = w.cycle();
  ASSERT_TRUE(probe);
  probe->fail(client::ClientError("the line is gone"));
  // The failure does not end the watch: the next interval brings another probe.
  ASSERT_TRUE(w.cycle());
  EXPECT_EQ(w.model->watch_model().silent_since().size(), 1u);
  EXPECT_FALSE(w.model->error_message());
}

TEST(Presence, LeftAloneUnitsAreNeitherProbedNorMarked) {
  Watched w;
  TestAccess::set_left_alone(w.model->readings(), {kA});
  w.line->left_alone = {kA};
  auto probe = w.cycle();
  ASSERT_TRUE(probe);
  EXPECT_EQ(std::get<0>(probe->arguments<Uids, Uids>()), Uids{kB});
  // Left alone while the probe ran: its answer is skipped.
  TestAccess::set_left_alone(w.model->readings(), {kA, kB});
  // If the list were not looked at again when the answer arrives, this would mark kB as silent.
  probe->pending<Answers>().complete({presence(kB, false)});
  ASSERT_TRUE(w.cycle() == std::nullopt);  // nothing chosen: no probe
  EXPECT_TRUE(w.model->watch_model().silent_since().empty());
}

TEST(Presence, AHeldLineOrAnotherLineIsNotProbed) {
  Watched w;
  // Any DMX state on the output model counts as holding the line, even a default one.
  TestAccess::set_dmx(w.model->output_model(), DmxState{});
  EXPECT_FALSE(w.cycle());
  TestAccess::set_dmx(w.model->output_model(), std::nullopt);
  // The watch still belongs to the first line, while the model now has another client.
  TestAccess::set_client(*w.model, std::make_shared<FakeLineClient>());
  EXPECT_FALSE(w.cycle());
  TestAccess::set_client(*w.model, w.line);
  // The idle intervals did not end the watch. It probes again once its own line is back and free.
  EXPECT_TRUE(w.cycle());
}

TEST(Presence, ANewIntervalTakesEffectAfterTheCurrentWait) {
  Watched w;
  TestAccess::set_presence_every(w.model->watch_model(), seconds(5));  // the first wait is already 30 s long
  // 5 s falls short of the 30 s wait already running, so nothing is sent. The 25 s further down
  // complete it, and only the wait after that lasts 5 s.
  w.test.clock->advance(seconds(5));
  EXPECT_FALSE(wait_until([&] { return w.probes() > 0; }, std::chrono::milliseconds(100)));
  w.test.clock->advance(seconds(25));
  ASSERT_TRUE(wait_until([&] { return w.probes() == 1; }));
  // The watch starts its next wait only after this probe is answered, so the answer has to come
  // before the clock moves again.
  w.line->last("presence")->pending<Answers>().complete({});
  w.wait_for_the_watch();
  w.test.clock->advance(seconds(5));
  EXPECT_TRUE(wait_until([&] { return w.probes() == 2; }));
}

TEST(Presence, AnIntervalUnderTheShortestIsFloored) {
  using std::chrono::milliseconds;
  // Zero, negative and too short intervals all become the floor, while the floor itself and
  // anything longer are kept. The 2500 ms row needs a floor no higher than that.
  const milliseconds floor = WatchModel::kShortestPresenceEvery;
  const struct {
    milliseconds asked, kept;
  } cases[] = {{milliseconds(0), floor},           {milliseconds(-5000), floor},
               {milliseconds(1), floor},           {floor - milliseconds(1), floor},
               {floor, floor},                     {milliseconds(2500), milliseconds(2500)}};
  ModelServicesForTest test;
  AppModel model(test.services());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked.count());
    TestAccess::set_presence_every(model.watch_model(), c.asked);
    EXPECT_EQ(model.watch_model().presence_every(), c.kept);
  }
}

TEST(Presence, TheWatchEndsWithTheModelAndLetsTheLineGo) {
  Watched w;
  ASSERT_GT(w.line.use_count(), 2);  // the model and the watch hold it
  w.model.reset();
  // The one holder left is the test's own pointer, so both the model and the watch have let go.
  EXPECT_TRUE(wait_until([&] { return w.line.use_count() == 1; }));
}

TEST(Presence, AUnitReadSinceItFellSilentAnswers) {
  ModelServicesForTest test;
  AppModel model(test.services());
  const auto silent = std::chrono::system_clock::time_point(std::chrono::milliseconds(5000));
  TestAccess::set_silent_since(model.watch_model(), {{kA, silent}});
  // Replaces the whole snapshot map, leaving kA's reading at the given time as the only one.
  auto read_at = [&](std::uint64_t ms) {
    auto snapshot = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
    snapshot->taken_at_unix_ms = ms;
    TestAccess::set_snapshots(model.readings(), {{kA, snapshot}});
  };
  EXPECT_EQ(model.watch_model().not_answering(kA), silent);
  read_at(4000);
  EXPECT_EQ(model.watch_model().not_answering(kA), silent);
  // A reading taken in the very millisecond the unit fell silent does not count as an answer; it
  // has to be later, as 5001 is against 5000.
  read_at(5000);
  EXPECT_EQ(model.watch_model().not_answering(kA), silent);
  read_at(5001);
  EXPECT_EQ(model.watch_model().not_answering(kA), std::nullopt);
  EXPECT_EQ(model.watch_model().not_answering(kB), std::nullopt);
}

}  // namespace presence_test
}  // namespace veltrix::appmodel
