// The program itself, as assistant applications and people start it.
#include <gtest/gtest.h>

#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::mcp::standalone {
namespace {

TEST(Program, StartUpServingAndSubcommands) {
  testing::TempDir home;
  const std::string env = "env -i HOME='" + home.path().string() + "' PATH=/usr/bin:/bin ";
  const std::string program = VELTRIX_MCP_PROGRAM;
  struct Case {
    std::string args;
    std::string input;
    std::string want;  // what the run prints (both streams), then its exit status
  };
  const std::string captures = "veltrix-mcp: captures under " + home.path().string() +
                               "/.local/share/Veltrix/captures\n";
  const Case cases[] = {
      {"--leave 0001:00000001", "",
       captures + "Error: --leave is for --sim or --port; this server asks the app, which leaves "
                  "alone the units its list says\nexit 1"},
      {"/nonexistent-folder", "", "Error: /nonexistent-folder: not a directory\nexit 1"},
      {"--locale xx-!!", "", "Error: --locale xx-!!\n\nCaused by:\n"},
      {"--sim", "", captures + "veltrix-mcp: the line is the simulator\nexit 0"},
      {"schema out", "", "Error: the `schema` subcommand is not part of this build of veltrix-mcp yet\nexit 1"},
      {"assistants --server /opt/v", "", "server: /opt/v\n"},
      {"--sim --port x", "", "--sim excludes --port\nRun with --help for more information.\nexit 2"},
  };
  for (const auto& c : cases) {
    const auto out = veltrix::testing::command_output(env + "'" + program + "' " + c.args +
                                                      " </dev/null 2>&1; echo \"exit $?\"");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->substr(0, c.want.size()), c.want) << c.args << "\n" << *out;
  }
  // A short exchange over standard input and output on the simulated bench.
  const std::string init =
      R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18",)"
      R"("capabilities":{},"clientInfo":{"name":"t","version":"1"}}})";
  const auto talk = veltrix::testing::command_output(
      "printf '%s\\n' '" + init +
      R"(' '{"jsonrpc":"2.0","method":"notifications/initialized"}' '{"jsonrpc":"2.0","id":2,"method":"tools/list"}' | )" +
      env + "'" + program + "' --sim 2>/dev/null; echo \"exit $?\"");
  ASSERT_TRUE(talk);
  EXPECT_NE(talk->find("\"id\":1"), std::string::npos) << *talk;
  EXPECT_NE(talk->find("\"id\":2"), std::string::npos) << *talk;
  EXPECT_NE(talk->find("\"tools\":["), std::string::npos) << *talk;
  EXPECT_NE(talk->find("exit 0"), std::string::npos) << *talk;
}

}  // namespace
}  // namespace veltrix::mcp::standalone
