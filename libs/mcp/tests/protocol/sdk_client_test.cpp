// The tool server over stdio, driven by the official MCP TypeScript client
// (tools/mcp-client, installed by scripts/setup): what it negotiates and
// reads of the server, the tool list, `interrupted` checked against its
// output schema by the client's 2020-12 validator, and the protocol errors.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path here() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

TEST(SdkClient, DrivesTheServerOverStdio) {
  const fs::path tool = fs::path(VELTRIX_SOURCE_DIR) / "tools" / "mcp-client";
  if (!fs::exists(tool / "node_modules" / "@modelcontextprotocol" / "sdk"))
    GTEST_SKIP() << "tools/mcp-client has no node_modules (run scripts/setup)";
  const fs::path server = here() / "veltrix_mcp_stdio_server";
  ASSERT_TRUE(fs::exists(server)) << server;
  veltrix::testing::TempDir dir;
  const std::string cmd = "cd '" + tool.string() + "' && VELTRIX_RUNNING_DIR='" +
                          dir.path().string() + "' node client.mjs '" + server.string() + "' 2>'" +
                          (dir.path() / "stderr").string() + "'";
  const auto out = veltrix::testing::command_output(cmd);
  ASSERT_TRUE(out);
  const json seen = json::parse(*out, nullptr, false);
  ASSERT_FALSE(seen.is_discarded()) << *out;

  EXPECT_EQ(seen["serverVersion"], json({{"name", "veltrix"}, {"version", "0.14.0"}}));
  EXPECT_EQ(seen["capabilities"], json::parse(R"({"resources":{},"tools":{}})"));
  const std::string instructions = seen["instructions"];
  EXPECT_EQ(instructions.rfind("Veltrix — diagnostic reports", 0), 0u);
  EXPECT_NE(instructions.find("what the app's Help window shows."), std::string::npos);

  const json& tools = seen["listTools"]["ok"];
  ASSERT_EQ(tools.size(), 3u) << seen["listTools"];
  EXPECT_EQ(tools[0]["name"], "interrupted");
  EXPECT_EQ(tools[1]["name"], "list_snapshots");
  EXPECT_EQ(tools[2]["name"], "read_snapshot");
  for (const json& tool : tools) EXPECT_EQ(tool.size(), 4u);
  EXPECT_EQ(tools[0]["inputSchema"], json::parse(R"({"properties":{},"type":"object"})"));

  for (const char* call : {"interrupted", "interruptedWithArguments"}) {
    const json& r = seen[call]["ok"];
    ASSERT_TRUE(r.is_object()) << seen[call];
    EXPECT_EQ(r["structuredContent"], json::parse(R"({"runs":[]})"));
    EXPECT_EQ(r["content"], json::parse(R"([{"type":"text","text":"{\"runs\":[]}"}])"));
    EXPECT_EQ(r["isError"], false);
  }
  EXPECT_EQ(seen["scan"]["error"]["code"], -32602);
  EXPECT_EQ(seen["scan"]["error"]["message"], "MCP error -32602: tool not found");
  EXPECT_EQ(seen["ping"]["ok"], json::object());
  EXPECT_EQ(seen["templatesList"]["ok"]["resourceTemplates"], json::array());
}

}  // namespace
