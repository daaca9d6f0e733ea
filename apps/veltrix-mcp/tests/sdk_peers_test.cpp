// The official TypeScript SDK's peers in tools/mcp-client run on the Node.js
// that scripts/setup installs, Debian 12's Node.js 18, which has no global
// `crypto`. Each run here takes that global away first, so newer Node.js
// versions check the same: the SDK's own servers over stdio and HTTP with the
// benchmark's client (one call at a time and several at once, through the
// official client and through its lean one, also against this program), and
// the one-tool client against this program.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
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
  const std::string home = dir.path().string() + "/home";
  const std::string prefix = "cd " + quoted(tool) + " && export NODE_OPTIONS='--require " +
                             node18.string() + "' HOME='" + home + "' && ";

  // The SDK's HTTP server, started once for every run over HTTP (it opens a
  // session per client, as an assistant server does), waited for until it
  // prints its URL and stopped at the end. It prints it within about a
  // second on two loaded cores; the 60 s limit only stops a hung server from
  // holding the suite, and a server that ends first is said at once.
  const std::string url_file = quoted(dir.path() / "url");
  const auto started = veltrix::testing::command_output(
      prefix + "node sdk-http-server.mjs >" + url_file + " 2>" + quoted(dir.path() / "server-errors") +
      " </dev/null & pid=$!; echo $pid; i=0; until [ -s " + url_file + " ]; do if ! kill -0 $pid "
      "2>/dev/null; then echo 'the SDK HTTP server ended before it printed its URL'; exit 1; fi; "
      "i=$((i + 1)); if [ $i -gt 3000 ]; then echo 'the SDK HTTP server printed no URL within 60 s'; "
      "exit 1; fi; sleep 0.02; done");
  ASSERT_TRUE(started);
  const int server = std::atoi(started->c_str());
  ASSERT_GT(server, 0) << *started;
  struct Stop {
    int pid;
    ~Stop() { ::kill(pid, SIGTERM); }
  } stop{server};
  ASSERT_EQ(started->find('\n'), started->size() - 1) << *started;  // the process id alone
  const auto over_sdk_http = [&](const std::string& client) {
    return client + " --http \"$(cat " + url_file + ")\"";
  };
  struct Case {
    std::string name, command, want;
  };
  const Case cases[] = {
      {"stdio", "node bench.mjs 20 node sdk-server.mjs", "calls_per_s"},
      {"http", over_sdk_http("node bench.mjs 20"), "calls_per_s"},
      // The benchmark's own run length: the client ends by itself once its
      // figures are out (Node 18 kept it alive on its keep-alive socket).
      {"http, as long as the benchmark", over_sdk_http("timeout 120 node bench.mjs 2000"), "calls_per_s"},
      // Several calls at once: in flight on one connection, and clients
      // started together, each ending once the run's figures are out.
      {"stdio, 8 calls in flight", "timeout 120 node bench.mjs 40 --in-flight 8 node sdk-server.mjs",
       "calls_per_s"},
      {"http, 4 clients at once", over_sdk_http("timeout 120 node bench.mjs 20 --clients 4 --in-flight 2"),
       "calls_per_s"},
      // The official client as assistants run it, with Node's own fetch:
      // alone, and clients started together.
      {"stock fetch, http", over_sdk_http("timeout 120 node bench.mjs 20 --stock-fetch"), "calls_per_s"},
      {"stock fetch, http, 4 clients at once",
       over_sdk_http("timeout 120 node bench.mjs 20 --stock-fetch --clients 4 --in-flight 2"), "calls_per_s"},
      // The lean client, on both transports and against this program.
      {"lean, stdio, 8 calls in flight",
       "timeout 120 node bench.mjs 40 --lean --in-flight 8 node sdk-server.mjs", "calls_per_s"},
      {"lean, http, as long as the benchmark", over_sdk_http("timeout 120 node bench.mjs 2000 --lean"),
       "calls_per_s"},
      {"lean, http, 4 clients at once",
       over_sdk_http("timeout 120 node bench.mjs 20 --lean --clients 4 --in-flight 2"), "calls_per_s"},
      {"lean, this program", "timeout 120 node bench.mjs 40 --lean --in-flight 8 '" VELTRIX_MCP_PROGRAM "' --sim",
       "server_cpu_us"},
      {"call", "node call.mjs interrupted '" VELTRIX_MCP_PROGRAM "' --sim", "runs"},
  };
  for (const Case& c : cases) {
    const auto out = veltrix::testing::command_output(prefix + c.command + " 2>&1; echo \"exit $?\"");
    ASSERT_TRUE(out) << c.name;
    EXPECT_TRUE(out->ends_with("exit 0\n")) << c.name << ":\n" << *out;
    EXPECT_NE(out->find("\"" + c.want + "\""), std::string::npos) << c.name << ":\n" << *out;
  }

  // A peer that answers no request as a server must (`cat` sends the
  // client's own messages back) fails the lean client's run at once, with no
  // figures: the client reads what it is answered.
  const auto echoed = veltrix::testing::command_output(prefix + "timeout 60 node bench.mjs 20 --lean cat 2>&1; echo \"exit $?\"");
  ASSERT_TRUE(echoed);
  EXPECT_TRUE(echoed->ends_with("exit 1\n")) << *echoed;
  EXPECT_NE(echoed->find("initialize failed"), std::string::npos) << *echoed;
  EXPECT_EQ(echoed->find("calls_per_s"), std::string::npos) << *echoed;
}

}  // namespace sdk_peers_test
