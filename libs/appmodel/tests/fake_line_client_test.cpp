// The tests' fake line client: a queued call noted with its arguments, left
// pending until the test finishes it, or answered by the hook set for its
// name (a value, a finish, a refusal).
#include "veltrix/testing/qt/fake_line_client.hpp"

#include <gtest/gtest.h>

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

  EXPECT_EQ(line.calls, (std::vector<std::string>{"set_identify_lit", "discover", "discover",
                                                  "stop_dmx", "monitor_stop"}));
  EXPECT_EQ(line.last("identity"), nullptr);
}

}  // namespace fake_line_client_test
}  // namespace veltrix::testing
