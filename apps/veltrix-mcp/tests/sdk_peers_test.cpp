// The official TypeScript SDK's peers in tools/mcp-client run on the Node.js
// that scripts/setup installs, Debian 12's Node.js 18, which has no global
// `crypto`. Each run here takes that global away first, so newer Node.js
// versions check the same: the SDK's own servers over stdio and HTTP with the
// benchmark's client, and the one-tool client against this program.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace fs = std::filesystem;

namespace sdk_peers_test {

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

TEST(SdkPeers, RunWithoutTheGlobalCryptoOfNewerNode) {
  const fs::path tool = fs::path(VELTRIX_SOURCE_DIR) / "tools" / "mcp-client";
  if (!fs::exists(tool / "node_modules" / "@modelcontextprotocol" / "sdk"))
    GTEST_SKIP() << "tools/mcp-client has no node_modules (run scripts/setup)";
  veltrix::testing::TempDir dir;
  const fs::path node18 = dir.path() / "node18.cjs";
  std::ofstream(node18) << "delete globalThis.crypto;\n";
  const fs::path url = dir.path() / "url";
  const std::string home = dir.path().string() + "/home";
  const std::string prefix = "cd " + quoted(tool) + " && export NODE_OPTIONS='--require " +
                             node18.string() + "' HOME='" + home + "' && ";

  struct Case {
    std::string name, command, want;
  };
  const Case cases[] = {
      {"stdio", "node bench.mjs 20 node sdk-server.mjs", "calls_per_s"},
      {"http",
       "(node sdk-http-server.mjs > " + quoted(url) + " & pid=$!; for i in $(seq 100); do [ -s " +
           quoted(url) + " ] && break; sleep 0.1; done; node bench.mjs 20 --http \"$(cat " +
           quoted(url) + ")\"; status=$?; kill $pid; exit $status)",
       "calls_per_s"},
      // The benchmark's own run length: the client ends by itself once its
      // figures are out (Node 18 kept it alive on its keep-alive socket).
      {"http, as long as the benchmark",
       "(node sdk-http-server.mjs > " + quoted(url) + " & pid=$!; for i in $(seq 100); do [ -s " +
           quoted(url) + " ] && break; sleep 0.1; done; timeout 120 node bench.mjs 2000 --http \"$(cat " +
           quoted(url) + ")\"; status=$?; kill $pid; exit $status)",
       "calls_per_s"},
      {"call", "node call.mjs interrupted '" VELTRIX_MCP_PROGRAM "' --sim", "runs"},
  };
  for (const Case& c : cases) {
    const auto out = veltrix::testing::command_output(prefix + c.command + " 2>&1; echo \"exit $?\"");
    ASSERT_TRUE(out) << c.name;
    EXPECT_TRUE(out->ends_with("exit 0\n")) << c.name << ":\n" << *out;
    EXPECT_NE(out->find("\"" + c.want + "\""), std::string::npos) << c.name << ":\n" << *out;
  }
}

}  // namespace sdk_peers_test
