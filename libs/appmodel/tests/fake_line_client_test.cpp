// The tests' fake line client: a queued call noted with its arguments, left
// pending until the test finishes it, or answered by the hook set for its
// name (a value, a finish, a refusal); every call noted whichever thread
// makes it.
#include "veltrix/testing/qt/fake_line_client.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "veltrix/testing/qt/qt_wait.hpp"

namespace veltrix::testing {
namespace fake_line_client_test {

TEST(FakeLineClient, QueuedCallsWaitForTheTestOrAnswerFromTheirHooks) {
  FakeLineClient line;
  auto lit = line.set_identify_lit("7FF0:00000002", true);
  ASSERT_NE(line.last("set_identify_lit"), nullptr);
  EXPECT_EQ((line.last("set_identify_lit")->arguments<std::string, bool>()),
            (std::tuple<std::string, bool>{"7FF0:00000002", true}));
  EXPECT_FALSE(lit.isFinished());
  line.last("set_identify_lit")->pending<void>().complete();
  EXPECT_NO_THROW(result_of(lit));

  const rdm::Uid unit = rdm::Uid::parse("7FF0:00000002").value();
  line.answer("discover", std::vector<rdm::Uid>{unit});
  EXPECT_EQ(result_of(line.discover()), std::vector<rdm::Uid>{unit});
  EXPECT_EQ(result_of(line.discover()), std::vector<rdm::Uid>{unit});

  line.refuse("stop_dmx", client::ClientError("nothing to stop"));
  try {
    result_of(line.stop_dmx());
    FAIL() << "the refused call finished";
  } catch (const client::ClientError& e) {
    EXPECT_EQ(e.message(), "nothing to stop");
  }
  line.answer("monitor_stop");
  EXPECT_NO_THROW(result_of(line.monitor_stop()));

  EXPECT_EQ(line.calls.list(), (std::vector<std::string>{"set_identify_lit", "discover", "discover",
                                                         "stop_dmx", "monitor_stop"}));
  EXPECT_EQ(line.last("identity"), nullptr);
}

// A call the test fails (fail_open, at its end) before its late answer
// comes stays failed when the answer comes. Finishing its promise again
// would run the continuation behind line_findings_edit a second time, on
// the promise it handed on the first (the crash of a whole run under load,
// where a bench ended before the line's late answers did).
TEST(FakeLineClient, ALateAnswerLeavesACallFailedBeforeItAsItEnded) {
  FakeLineClient line;
  line.late_by = 2;
  line.answer("line_findings", std::vector<findings::line::LineFinding>{});
  auto edit = line.line_findings_edit({"7FF0:00000002"}, 0);
  line.fail_open();
  ASSERT_TRUE(edit.isFinished());
  // Asked after, answered after: once it is, the first call's answer came too.
  auto later = line.line_findings({"7FF0:00000002"});
  EXPECT_TRUE(result_of(later).empty());
  try {
    result_of(edit);
    FAIL() << "the failed call took the late answer";
  } catch (const client::ClientError& e) {
    EXPECT_EQ(e.message(), "the test is over");
  }
}

// The model releases the line on the quit's own thread and checks the
// widget on a pool thread while the GUI thread goes on asking: no call is
// lost, none torn.
TEST(FakeLineClient, CallsFromSeveralThreadsAreEachNotedOnce) {
  FakeLineClient line;
  constexpr int kEach = 4000;
  {
    std::jthread quitting([&] {
      for (int i = 0; i < kEach; ++i) line.release_line();
    });
    std::jthread watching([&] {
      for (int i = 0; i < kEach; ++i) line.check_widget();
    });
    for (int i = 0; i < kEach; ++i) line.cancel_poll();
  }
  EXPECT_EQ(line.calls.size(), 3u * kEach);
  for (const char* name : {"release_line", "check_widget", "cancel_poll"})
    EXPECT_EQ(line.calls.count(name), static_cast<std::size_t>(kEach)) << name;
}

}  // namespace fake_line_client_test
}  // namespace veltrix::testing
