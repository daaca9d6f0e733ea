// Answers that come late, as a real line's do: a line let go while the model
// still waits on it, a stop of reads outliving the read it stopped, and
// quick repeated changes of one unit. What arrives late counts only for the
// connection and the request it belongs to.

#include <gtest/gtest.h>

#include "end_open_work.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace late_answers_test {

using findings::symptom::Symptom;
using text::Message;
using testing::FakeLineClient;
using testing::wait_until;

const std::string kUnit = "7FF0:00000001";
const std::string kPort = "/dev/ttyUSB0";

// `uid` must be well-formed text such as kUnit, because the parsed result is dereferenced at once.
// The snapshot carries nothing but its uid, which is all the tests look it up by.
Snapshot snapshot_of(const std::string& uid) {
  auto taken = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
  taken->uid = *rdm::Uid::parse(uid);
  return taken;
}

// A line that answers what a read refreshes afterwards, a few turns late.
std::shared_ptr<FakeLineClient> late_line() {
  auto line = std::make_shared<FakeLineClient>();
  // The delay makes even the prepared answers arrive after the call has returned, so the model
  // passes through its waiting state with them too.
  line->late_by = 2;
  line->answer("complaint", std::vector<Symptom>{});
  line->refuse_knowledge();
  line->answer("line_findings", std::vector<findings::line::LineFinding>{});
  // A call with no answer prepared here, such as identify_unlabelled or discover, stays pending
  // until the test completes or fails it. Erasing a hook later puts its call back into that state.
  line->answer("set_identify_lit");
  return line;
}

// A model on line `a` listing kUnit, which can move over to line `b`.
struct LateBench {
  // Declared ahead of the model because the model is built from test.services() and members are
  // built in the order they are declared.
  ModelServicesForTest test;
  std::unique_ptr<AppModel> model = std::make_unique<AppModel>(test.services());
  std::shared_ptr<FakeLineClient> a = late_line();
  std::shared_ptr<FakeLineClient> b = late_line();

  LateBench() { on(a); }
  ~LateBench() {
    // Both lines have their open calls failed, since after move_to_b either of them may still hold
    // one that the test left unanswered.
    end_open_work({test.clock.get(),
                   [this] {
                     a->fail_open();
                     b->fail_open();
                   },
                   [this] { return a->calls.size() + b->calls.size(); }});
    // The model goes before the check on background work, so that whatever its end sets going or
    // stops is covered by that check.
    model.reset();
    expect_background_ended();
  }
  // Connects `line` as a widget on kPort, its units listed.
  void on(const std::shared_ptr<FakeLineClient>& line) {
    // The state is written straight into the model, so no connect call runs and no search is
    // needed to list the unit. Running it again for line b resets the list to kUnit alone.
    TestAccess::set_client(*model, line);
    TestAccess::set_connection(*model, Connection::connected(kPort));
    TestAccess::set_widget_port(model->connect_model(), WidgetPort{kPort, kPort});
    TestAccess::set_fixtures(*model, {Fixture{kUnit, std::nullopt, std::nullopt}});
  }
  // Lets line a go and connects line b, as a new connection does.
  void move_to_b() {
    // The disconnect has to come while line a is still the model's client. Work begun on a is then
    // let go before b takes its place, and an answer from a afterwards is late by definition.
    model->connect_model().disconnect();
    on(b);
  }
};

// Two kinds of failure are tried, one with the "widget-gone" message and one with plain text only.
// The first could make the model drop its widget port or start a replug watch, and neither may
// happen to line b, which sits on the same port name.
TEST(LateAnswers, AFailureOfALineLetGoCountsNotForTheNewOne) {
  const struct {
    const char* what;
    client::ClientError error;
  } cases[] = {
      {"widget gone", client::ClientError("the widget is gone", Message("widget-gone"))},
      {"any failure", client::ClientError("no answer from the unit")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new bench for each case, so the second starts with no trace of the first failure.
    LateBench bench;
    bench.model->output_model().identify_unlabelled();  // the lighting stays pending
    ASSERT_TRUE(bench.a->last("identify_unlabelled"));
    bench.move_to_b();
    // Sent after b is connected on purpose: any earlier and it would be a failure of the current
    // line, which the model has to take seriously.
    bench.a->last("identify_unlabelled")->fail(c.error);
    ASSERT_TRUE(wait_until([&] { return !bench.model->busy(); }));
    // Busy may be given back before the failure has been worked through. Settling lets any wrong
    // effect on line b show before the checks below.
    ASSERT_TRUE(testing::settled());
    EXPECT_EQ(bench.model->client(), bench.b);
    EXPECT_EQ(bench.model->connection().label(), QString::fromStdString(kPort));
    EXPECT_TRUE(bench.model->connect_model().widget_port()) << "line b is not taken for unplugged";
    EXPECT_FALSE(bench.model->connect_model().replug_watch());
    // The streamed text is evaluated only when the expectation fails, so the message is
    // dereferenced only when there is one.
    EXPECT_FALSE(bench.model->error_message()) << *bench.model->error_message();
  }
}

// Two reads of the same uid overlap, one on each line, so the uid alone cannot tell whose answer
// has come. The failure from a must leave kUnit in reading(), and the completion from b must take
// it out.
TEST(LateAnswers, AReadOnALineLetGoLeavesTheUnitToBeReadOnTheNext) {
  LateBench bench;
  bench.model->select(kUnit);
  ASSERT_EQ(bench.a->snapshots_asked.size(), 1u);
  ASSERT_TRUE(bench.model->readings().reading().contains(kUnit));

  bench.move_to_b();
  EXPECT_TRUE(bench.model->readings().reading().empty()) << "nothing is read on line b yet";
  bench.model->select(kUnit);
  ASSERT_EQ(bench.b->snapshots_asked.size(), 1u) << "the unit is read on the new line";
  // The old line's answer comes now: it touches nothing of line b's read.
  bench.a->snapshots_asked[0].fail(client::ClientError("the line was let go"));
  // The right outcome is that nothing changes, so there is no condition to wait for; the late
  // failure just gets its turns before the check.
  ASSERT_TRUE(testing::settled());
  EXPECT_TRUE(bench.model->readings().reading().contains(kUnit)) << "line b's read still runs";
  bench.b->snapshots_asked[0].complete(snapshot_of(kUnit));
  ASSERT_TRUE(wait_until([&] { return bench.model->readings().snapshots().contains(kUnit); }));
  ASSERT_TRUE(wait_until([&] { return !bench.model->busy(); }));
  EXPECT_TRUE(bench.model->readings().reading().empty());
  EXPECT_FALSE(bench.model->error_message()) << *bench.model->error_message();
}

TEST(LateAnswers, AStopOfReadsEndsWithTheReadItStopped) {
  LateBench bench;
  FakeLineClient& line = *bench.a;
  bench.model->select(kUnit);
  ASSERT_EQ(line.snapshots_asked.size(), 1u);
  // Sends cancel_snapshot at once and leaves a loop that looks again after each read_stop_poll.
  bench.model->reading_model().stop_reading();
  auto cancels = [&] { return static_cast<std::ptrdiff_t>(line.calls.count("cancel_snapshot")); };
  EXPECT_EQ(cancels(), 1);
  // The stopped read ends here, and the stop should end with it. A loop that asked only whether
  // some read is running would find the second one below and cancel it too.
  line.snapshots_asked[0].fail(client::ClientError("cancelled"));
  ASSERT_TRUE(wait_until([&] { return bench.model->readings().reading().empty(); }));

  // Read again before the stop loop takes its next look.
  bench.model->reading_model().take_snapshot();
  ASSERT_EQ(line.snapshots_asked.size(), 2u);
  // The clock moves one poll at a time with a settle after each, so a loop still alive would get
  // three chances to raise the count above 1.
  for (int look = 0; look < 3; ++look) {
    bench.test.clock->advance(bench.model->services().timings.read_stop_poll);
    ASSERT_TRUE(testing::settled());
  }
  EXPECT_EQ(cancels(), 1) << "the new read is nobody's to stop";
  line.snapshots_asked[1].complete(snapshot_of(kUnit));
  ASSERT_TRUE(wait_until([&] { return bench.model->readings().snapshots().contains(kUnit); }));
  ASSERT_TRUE(wait_until([&] { return !bench.model->busy(); }));
  EXPECT_FALSE(bench.model->error_message()) << *bench.model->error_message();
}

TEST(LateAnswers, QuickChangesOfAUnitStartFromWhatWasLastAsked) {
  LateBench bench;
  FakeLineClient& line = *bench.a;
  // Both ticks are made without a turn of the event loop between them, so no answer to the first
  // can have arrived when the second is worked out.
  bench.model->knowledge_model().toggle_symptom(Symptom::Dim, kUnit);
  bench.model->knowledge_model().toggle_symptom(Symptom::Flickers, kUnit);
  std::vector<std::vector<Symptom>> sent;
  for (const auto& call : line.asked)
    if (call.name == "set_complaint")
      sent.push_back(std::get<2>(
          call.arguments<std::string, std::optional<std::int64_t>, std::vector<Symptom>>()));
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], std::vector<Symptom>{Symptom::Dim});
  // The comparison is by order as well: Flickers stands before Dim although it was ticked second.
  EXPECT_EQ(sent[1], (std::vector<Symptom>{Symptom::Flickers, Symptom::Dim}))
      << "the second tick keeps the first";

  line.hooks.erase("set_identify_lit");  // both switches wait
  bench.model->output_model().toggle_identify(kUnit);
  // The first press is still unanswered, so this one must go by what was asked, not by what the
  // line confirmed. Going by the latter would ask for true twice.
  bench.model->output_model().toggle_identify(kUnit);
  std::vector<bool> lit;
  for (const auto& call : line.asked)
    if (call.name == "set_identify_lit") lit.push_back(std::get<1>(call.arguments<std::string, bool>()));
  EXPECT_EQ(lit, (std::vector<bool>{true, false})) << "the second press puts it out";
  // Answered in the order asked, true and then false, so the unit must end up as not identifying.
  for (auto& call : line.asked)
    if (call.name == "set_identify_lit") call.pending<void>().complete();
  ASSERT_TRUE(wait_until([&] { return !bench.model->busy(); }));
  ASSERT_TRUE(testing::settled());
  EXPECT_FALSE(bench.model->output_model().identifying().contains(kUnit));
}

TEST(LateAnswers, ASearchThatLostToANewerConnectionLeavesItsProgressAlone) {
  LateBench bench;
  bench.a->discovery = session::DiscoverProgress{};
  // One unit found here against two in `newer` below. If line a's poll still wrote, discovering()
  // would drop from two units to one and the comparison would fail.
  bench.a->discovery->found = {kUnit};
  bench.model->reading_model().rediscover();
  ASSERT_TRUE(bench.a->last("discover"));
  ASSERT_TRUE(bench.model->reading_model().discovering());

  bench.move_to_b();
  session::DiscoverProgress newer;
  newer.found = {kUnit, "7FF0:00000002"};
  TestAccess::set_discovering(bench.model->reading_model(), newer);  // as line b's own search shows it
  bench.test.clock->advance(bench.model->services().timings.discovery_poll);
  ASSERT_TRUE(testing::settled());
  EXPECT_EQ(bench.model->reading_model().discovering(), newer)
      << "line a's poll writes nothing more";
  // The end of the old search is a second chance to do harm: clearing discovering() on failure
  // would wipe out the progress that now belongs to line b.
  bench.a->last("discover")->fail(client::ClientError("the line was let go"));
  ASSERT_TRUE(wait_until([&] { return !bench.model->busy(); }));
  EXPECT_EQ(bench.model->reading_model().discovering(), newer);
  EXPECT_FALSE(bench.model->error_message()) << *bench.model->error_message();
}

}  // namespace late_answers_test
}  // namespace veltrix::appmodel
