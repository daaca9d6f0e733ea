// An assistant scanning the simulated line through the bench's own server,
// as an assistant application would: the pinned Model Context Protocol
// TypeScript client of tools/mcp-client calls the "scan" tool over HTTP on
// loopback with the server's password, and what it read shows in the model
// at the next collection.

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <chrono>
#include <filesystem>
#include <veltrix/test_paths.hpp>

#include "model_fixture.hpp"
#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/release_limit.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"

namespace veltrix::appmodel {
namespace agent_sdk_test {

namespace fs = std::filesystem;
using testing::wait_until;

fs::path client_dir() { return fs::path(test_paths::source_dir()) / "tools" / "mcp-client"; }

// Waits for `done`, moving the model's clock on meanwhile so its loops run.
bool wait_advancing(ModelServicesForTest& test, const std::function<bool()>& done) {
  return wait_until([&] {
    test.clock->advance(std::chrono::milliseconds(100));
    return done();
  });
}

TEST(AgentServerSdk, AScanAnAssistantMakesOverHttpMergesIntoTheModel) {
  if (QStandardPaths::findExecutable("node").isEmpty()) GTEST_SKIP() << "node is not installed";
  if (!fs::exists(client_dir() / "node_modules" / "@modelcontextprotocol" / "sdk"))
    GTEST_SKIP() << "tools/mcp-client has no node_modules (run scripts/setup)";
  ModelServicesForTest test;
  AppModel model(test.services());
  model.connect_model().connect_simulated();
  ASSERT_TRUE(wait_advancing(test, [&] {
    return !model.busy() && !model.fixtures().empty() &&
           model.agent_model().agent_server_password();
  }));
  ASSERT_TRUE(model.agent_model().agent_server_url());
  EXPECT_TRUE(model.agent_model().agent_server_url()->starts_with("http://127.0.0.1:"))
      << *model.agent_model().agent_server_url();
  EXPECT_FALSE(model.agent_model().agent_server_remote());
  const std::size_t units = model.fixtures().size();
  ASSERT_LT(model.readings().snapshots().size(), units) << "only the selected unit was read";

  QProcess assistant;
  assistant.setWorkingDirectory(QString::fromStdString(client_dir().string()));
  assistant.start("node", {"call.mjs", "scan", "--http",
                           QString::fromStdString(*model.agent_model().agent_server_url()),
                           QString::fromStdString(*model.agent_model().agent_server_password())});
  ASSERT_TRUE(wait_until([&] { return assistant.state() == QProcess::NotRunning; },
                         std::chrono::seconds(120)));
  ASSERT_EQ(assistant.exitCode(), 0) << assistant.readAllStandardError().toStdString();

  ASSERT_TRUE(wait_advancing(test, [&] {
    return model.readings().snapshots().size() == units;
  })) << "every unit the assistant read is merged";
  EXPECT_EQ(model.fixtures().size(), units) << "known units are not listed twice";
  for (const Fixture& row : model.fixtures()) EXPECT_TRUE(row.identity) << row.uid;

  model.connect_model().disconnect();
  EXPECT_FALSE(model.agent_model().agent_server_url());
  EXPECT_FALSE(model.agent_model().agent_scan_task());
}

}  // namespace agent_sdk_test
}  // namespace veltrix::appmodel
