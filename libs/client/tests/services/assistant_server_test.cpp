// Registering the standalone assistant server with assistant applications
// found in a home folder of the test's own.

#include "veltrix/client/services/assistant_server.hpp"

#include <gtest/gtest.h>

#include "veltrix/client/line/client_error.hpp"
#include "veltrix/session/assistant_registration.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::client {
namespace assistant_server_test {

using assistants::Assistant;

// Waits for the call and turns its outcome into text, so that a refusal can be checked with one
// comparison. A success gives "no failure", which matches none of the expected sentences. An
// exception of another type is not caught here and fails the test.
template <class T>
std::string failure_of(QFuture<T> call) {
  try {
    testing::result_of(call);
    return "no failure";
  } catch (const ClientError& e) {
    return e.message();
  }
}

TEST(AssistantServer, StatusConnectAndDisconnectInATemporaryHome) {
  testing::TempDir home;
  // The home folder and both XDG folders are settled before the first call, because an XDG folder
  // set for the user running the tests would otherwise take the place of the one below HOME.
  testing::EnvVar h("HOME", home.path().c_str());
  testing::EnvVar config("XDG_CONFIG_HOME", nullptr);
  testing::EnvVar data("XDG_DATA_HOME", nullptr);
  // A folder that does not exist, so that no program of this machine is found through PATH.
  testing::EnvVar path("PATH", "/nonexistent");
  const AssistantServer server{"/opt/veltrix/bin/veltrix-mcp", std::nullopt};

  const auto states = testing::result_of(server.status());
  ASSERT_EQ(states.size(), 5u);
  EXPECT_EQ(states.front().assistant, Assistant::ClaudeDesktop);
  EXPECT_EQ(states.back().assistant, Assistant::Other);
  // An assistant that is installed may appear here as long as it is not connected. A missing
  // connected value counts as not connected.
  for (const auto& s : states) EXPECT_FALSE(s.installed && s.connected.value_or(false));

  const auto snippet = testing::result_of(server.connect(Assistant::Other));
  ASSERT_TRUE(std::holds_alternative<assistants::step::Snippet>(snippet));
  EXPECT_NE(std::get<assistants::step::Snippet>(snippet).text.find("/opt/veltrix/bin/veltrix-mcp"),
            std::string::npos);
  // Leaving Other is a step for the user as well: connecting hands out text to paste and
  // disconnecting gives a Manual step.
  EXPECT_TRUE(std::holds_alternative<assistants::step::Manual>(
      testing::result_of(server.disconnect(Assistant::Other))));

  // The typed registration refuses what the JSON one refuses.
  try {
    // This call works on the id as text and throws the session's own error directly, not a
    // ClientError through a future. Ids are matched with their case.
    session::assistant_connect("Cursor", server.binary, server.bundle);
    ADD_FAILURE() << "an id in the wrong case was taken";
  } catch (const session::Error& e) {
    EXPECT_EQ(e.message(), "unknown assistant \"Cursor\"");
  }
}

TEST(AssistantServer, NoHomeDirectory) {
  testing::EnvVar h("HOME", nullptr);
  const AssistantServer server{"/opt/veltrix/bin/veltrix-mcp", "/opt/veltrix/veltrix.mcpb"};
  // The calls are evaluated before failure_of is entered, so its try block sees the refusal only
  // because it travels in the future. A throw from status() itself would escape it.
  EXPECT_EQ(failure_of(server.status()), "no home directory");
  EXPECT_EQ(failure_of(server.connect(Assistant::Cursor)), "no home directory");
  EXPECT_EQ(failure_of(server.disconnect(Assistant::Cursor)), "no home directory");
}

TEST(AssistantServer, Equality) {
  const AssistantServer a{"/bin/veltrix-mcp", std::nullopt};
  EXPECT_EQ(a, (AssistantServer{"/bin/veltrix-mcp", std::nullopt}));
  // A bundle that is absent is not equal to one with an empty path.
  EXPECT_NE(a, (AssistantServer{"/bin/veltrix-mcp", ""}));
  EXPECT_NE(a, (AssistantServer{"/bin/other", std::nullopt}));
}

}  // namespace assistant_server_test
}  // namespace veltrix::client
