// The program itself, as assistant applications and people start it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <vector>
#include <nlohmann/json.hpp>
#include <iterator>

#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::mcp::standalone {
namespace program_test {

namespace fs = std::filesystem;

// Script lines that start the program with `env` serving the simulated
// bench over HTTP on loopback behind `password`, its standard error in
// `log`, and wait for it (looking every 20 ms, for 60 s at most): its
// process id is then in $pid, its endpoint in $url.
std::string start_over_http(const std::string& env, const std::string& password,
                            const std::string& log) {
  return env + "VELTRIX_MCP_PASSWORD='" + password + "' '" + VELTRIX_MCP_PROGRAM +
         "' --sim --listen 127.0.0.1:0 </dev/null 2>'" + log + "' & pid=$!\n"
         "for i in $(seq 3000); do grep -q 'MCP endpoint at' '" + log + "' && break; sleep 0.02; done\n"
         "url=$(sed -n 's/^veltrix-mcp: MCP endpoint at //p' '" + log + "')\n"
         "[ -n \"$url\" ] || echo 'no endpoint after 60 s'\n";
}

// Script lines that wait for the program ($pid) to end, woken by its end
// itself; a limit beside it says "still running" and kills the program if
// it has not ended 10 s after they began. Then "exit {its status}".
const std::string kWaitForTheEnd = R"SH(
( sleep 10 >/dev/null 2>&1 & s=$!; trap 'kill $s; exit' TERM; wait $s; echo "still running"; kill -KILL $pid ) &
limit=$!
wait $pid; status=$?
{ kill $limit; wait $limit; } 2>/dev/null
echo "exit $status"
)SH";

TEST(Program, StartUpServingAndSubcommands) {
  testing::TempDir home;
  const std::string env = "env -i HOME='" + home.path().string() + "' PATH=/usr/bin:/bin ";
  const std::string program = VELTRIX_MCP_PROGRAM;
  struct Case {
    std::string args;
    std::string input;
    std::string want;  // what the run prints (both streams), then its exit status
  };
  const std::string captures = "veltrix-mcp: 0 capture(s) under " + home.path().string() +
                               "/.local/share/Veltrix/captures\n";
  const Case cases[] = {
      {"--leave 0001:00000001", "",
       captures + "Error: --leave is for --sim or --port; this server asks the app, which leaves "
                  "alone the units its list says\nexit 1"},
      {"/nonexistent-folder", "", "Error: /nonexistent-folder: not a directory\nexit 1"},
      {"--locale xx-!!", "", "Error: --locale xx-!!\n\nCaused by:\n"},
      // The end of input (Ctrl-D at a terminal) ends the server quietly.
      {"--sim", "", captures + "veltrix-mcp: the line is the simulator\nexit 0\n"},
      {"--sim --pid-tables /nonexistent-tables", "",
       captures + "Error: /nonexistent-tables: No such file or directory\nexit 1"},

      {"schema --check /nonexistent-schemas", "",
       "Error: /nonexistent-schemas/diagnostic-snapshot.json is missing\n"},
      {"tools", "", "[\n  {\n    \"description\": \""},
      {"mcpb --version 1 --platform linux --binary /nonexistent-binary out.mcpb", "", "Error: /nonexistent-binary\n\nCaused by:\n"},
      {"assistants --server /opt/v", "", "server: /opt/v\n"},
      {"--sim --port x", "", "--sim excludes --port\nRun with --help for more information.\nexit 2"},
  };
  for (const auto& c : cases) {
    const auto out = veltrix::testing::command_output(env + "'" + program + "' " + c.args +
                                                      " </dev/null 2>&1; echo \"exit $?\"");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->substr(0, c.want.size()), c.want) << c.args << "\n" << *out;
  }
  {
    // Model files that do not read: one warning line each, in path order,
    // and serving goes on; a file that reads but does not parse says nothing.
    const fs::path models = home.path() / ".local/share/Veltrix/manufacturer-pids/models";
    fs::create_directories(models / "b");
    std::ofstream(models / "a.json") << "\xE9";
    std::ofstream(models / "b/c.json") << "\xFF\xFE";
    std::ofstream(models / "b/d.json") << "{}";
    const auto out = veltrix::testing::command_output(env + "'" + program +
                                                      "' --sim </dev/null 2>&1; echo \"exit $?\"");
    ASSERT_TRUE(out);
    const std::string want = captures + "models: could not read " + (models / "a.json").string() +
                             "\nmodels: could not read " + (models / "b/c.json").string() +
                             "\nveltrix-mcp: the line is the simulator\n";
    EXPECT_EQ(out->substr(0, want.size()), want) << *out;
    fs::remove_all(models);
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

// Serving over HTTP on loopback: the password, a session opened by
// initialize and named by every later request, the refusals, and a stop on
// SIGTERM ending with status 0.
TEST(Program, ServesOverHttpBehindItsPassword) {
  testing::TempDir home;
  const std::string env = "env -i HOME='" + home.path().string() + "' PATH=/usr/bin:/bin ";
  const std::string program = VELTRIX_MCP_PROGRAM;
  const auto refused = veltrix::testing::command_output(
      env + "VELTRIX_MCP_PASSWORD=abcdefghijklmno '" + program +
      "' --sim --listen 127.0.0.1:0 </dev/null 2>&1; echo \"exit $?\"");
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->find("Error: VELTRIX_MCP_PASSWORD\n\nCaused by:\n    a password needs at least "
                          "16 letters and digits, not counting dashes and spaces; this one has 15\n"
                          "exit 1"),
            std::string::npos)
      << *refused;

  const std::string log = (home.path() / "stderr").string();
  const std::string script =
      "set -u\n" + start_over_http(env, "abcd-efgh-jkmn-pqrs ", log) +
      "auth='Authorization: Bearer abcd-efgh-jkmn-pqrs '\n"
      "post() { curl -s -o /dev/null -w '%{http_code}\\n' -H 'Content-Type: application/json' "
      "-H 'Accept: application/json, text/event-stream' \"$@\"; }\n"
      "echo \"no password $(post -d '{}' \"$url\")\"\n"
      "init='{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{"
      "\"protocolVersion\":\"2025-06-18\",\"capabilities\":{\"elicitation\":{}},"
      "\"clientInfo\":{\"name\":\"t\",\"version\":\"1\"}}}'\n"
      "sid=$(curl -s -D - -o /dev/null -H \"$auth\" -H 'Content-Type: application/json' -d \"$init\" "
      "\"$url\" | tr -d '\\r' | sed -n 's/^mcp-session-id: //Ip')\n"
      "echo \"session ${#sid}\"\n"
      "echo \"no session $(post -H \"$auth\" -d '{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"ping\"}' \"$url\")\"\n"
      "echo \"unknown $(post -H \"$auth\" -H 'Mcp-Session-Id: nope' -d '{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"ping\"}' \"$url\")\"\n"
      "echo \"initialized $(post -H \"$auth\" -H \"Mcp-Session-Id: $sid\" -d '{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}' \"$url\")\"\n"
      "curl -s -H \"$auth\" -H \"Mcp-Session-Id: $sid\" -H 'Content-Type: application/json' "
      "-d '{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"tools/list\"}' \"$url\" | "
      "grep -o '\"id\":3,\"result\":{\"tools\":\\['\n"
      "echo \"get $(curl -s -o /dev/null -w '%{http_code}' -H \"$auth\" -H \"Mcp-Session-Id: $sid\" \"$url\")\"\n"
      "echo \"delete $(curl -s -o /dev/null -w '%{http_code}' -X DELETE -H \"$auth\" -H \"Mcp-Session-Id: $sid\" \"$url\")\"\n"
      "echo \"after $(post -H \"$auth\" -H \"Mcp-Session-Id: $sid\" -d '{\"jsonrpc\":\"2.0\",\"id\":4,\"method\":\"ping\"}' \"$url\")\"\n"
      "kill -TERM $pid; wait $pid; echo \"exit $?\"\n";
  const auto out = veltrix::testing::command_output("bash -c \"$(cat <<'VELTRIX_EOF'\n" + script +
                                                    "VELTRIX_EOF\n)\"");
  ASSERT_TRUE(out);
  EXPECT_EQ(*out,
            "no password 401\nsession 32\nno session 400\nunknown 404\ninitialized 202\n"
            "\"id\":3,\"result\":{\"tools\":[\nget 405\ndelete 200\nafter 404\nexit 0\n");
  std::ifstream err(log);
  const std::string said((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("veltrix-mcp: password from VELTRIX_MCP_PASSWORD — send it as "
                      "`Authorization: Bearer …`\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("abcd-efgh"), std::string::npos) << said;
}

// The password a start over HTTP at `listen` announces, without
// VELTRIX_MCP_PASSWORD; the program is stopped after.
std::string announced_password(const std::string& env, const std::string& listen,
                               const std::string& log) {
  const std::string script = env + "'" + VELTRIX_MCP_PROGRAM + "' --sim --listen '" + listen +
                             "' </dev/null 2>'" + log +
                             "' & pid=$!\n"
                             "for i in $(seq 3000); do grep -q 'MCP endpoint at' '" +
                             log +
                             "' && break; sleep 0.02; done\n"
                             "sed -n 's/^veltrix-mcp: password \\([^ ]*\\) .*/\\1/p' '" +
                             log +
                             "'\n"
                             "kill -TERM $pid; wait $pid\n";
  const auto out = veltrix::testing::command_output("bash -c \"$(cat <<'VELTRIX_EOF'\n" + script +
                                                    "VELTRIX_EOF\n)\"");
  std::string password = out.value_or("");
  while (!password.empty() && password.back() == '\n') password.pop_back();
  return password;
}

// Loopback (127.0.0.0/8) gets a fresh password at every start; an
// IPv4-mapped address is not loopback, and takes the stored remote
// password, the same at every start, as any other address does.
TEST(Program, AMappedLoopbackAddressTakesTheStoredRemotePassword) {
  testing::TempDir home;
  const std::string env = "env -i HOME='" + home.path().string() + "' PATH=/usr/bin:/bin ";
  const std::string log = (home.path() / "stderr").string();
  struct Case {
    const char* listen;
    bool stored;
  };
  std::string stored;
  for (const Case& c : {Case{"127.0.0.1:0", false}, Case{"127.0.0.2:0", false},
                        Case{"[::ffff:127.0.0.1]:0", true}, Case{"[::ffff:127.0.0.2]:0", true}}) {
    SCOPED_TRACE(c.listen);
    const std::string first = announced_password(env, c.listen, log);
    const std::string second = announced_password(env, c.listen, log);
    ASSERT_GE(first.size(), 16u) << first;
    ASSERT_GE(second.size(), 16u) << second;
    EXPECT_EQ(first == second, c.stored) << first << " then " << second;
    if (!c.stored) continue;
    if (stored.empty()) stored = first;
    EXPECT_EQ(first, stored) << "the one stored password";
  }
}

// Over HTTP the program holds the threads its work needs: a few while it
// waits for clients, and hardly more after clients came one after another
// and made calls (the tool list, and a read, which runs on a call thread).
TEST(Program, OverHttpItsThreadsFollowTheWork) {
  testing::TempDir home;
  const std::string env = "env -i HOME='" + home.path().string() + "' PATH=/usr/bin:/bin ";
  const std::string log = (home.path() / "stderr").string();
  const std::string script =
      "set -u\n" + start_over_http(env, "abcd-efgh-jkmn-pqrs", log) +
      "threads() { ls /proc/$pid/task | wc -l; }\n"
      "echo \"idle $(threads)\"\n"
      "auth='Authorization: Bearer abcd-efgh-jkmn-pqrs'\n"
      "init='{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{"
      "\"protocolVersion\":\"2025-06-18\",\"capabilities\":{},"
      "\"clientInfo\":{\"name\":\"t\",\"version\":\"1\"}}}'\n"
      "for round in 1 2 3 4; do\n"
      "  sid=$(curl -s -D - -o /dev/null -H \"$auth\" -H 'Content-Type: application/json' -d \"$init\" "
      "\"$url\" | tr -d '\\r' | sed -n 's/^mcp-session-id: //Ip')\n"
      "  for call in '{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"tools/list\"}' "
      "'{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"resources/read\",\"params\":{\"uri\":"
      "\"veltrix://schema/diagnostic-snapshot\"}}'; do\n"
      "    curl -s -o /dev/null -H \"$auth\" -H \"Mcp-Session-Id: $sid\" -H 'Content-Type: application/json' "
      "-d \"$call\" \"$url\"\n"
      "  done\n"
      "done\n"
      "echo \"after $(threads)\"\n"
      "kill -TERM $pid; wait $pid; echo \"exit $?\"\n";
  const auto out = veltrix::testing::command_output("bash -c \"$(cat <<'VELTRIX_EOF'\n" + script +
                                                    "VELTRIX_EOF\n)\"");
  ASSERT_TRUE(out);
  int idle = 0, after = 0, status = -1;
  ASSERT_EQ(std::sscanf(out->c_str(), "idle %d\nafter %d\nexit %d", &idle, &after, &status), 3) << *out;
  EXPECT_EQ(status, 0) << *out;
  // The main thread, the signals' and the first worker's, and the few of
  // the line; never one for each thread a full load could use.
  EXPECT_LE(idle, 8) << *out;
  // A connection at a time needs a second worker at most (the next
  // connection's, made ready), and a call thread of each pool.
  EXPECT_LE(after, idle + 3) << *out;
}

// SIGTERM while a load holds a unit over HTTP: the hold ends early, the
// client still gets the load's result with the stretch actually held, and
// the program then ends with status 0.
TEST(Program, ASignalEndsAHeldLoadAndItsResultStillGoesOut) {
  testing::TempDir home;
  const fs::path running = home.path() / "running";
  const std::string env = "env -i HOME='" + home.path().string() + "' VELTRIX_RUNNING_DIR='" +
                          running.string() + "' PATH=/usr/bin:/bin ";
  const std::string log = (home.path() / "stderr").string();
  const std::string answer = (home.path() / "answer").string();
  const std::string script =
      "set -u\n" + start_over_http(env, "abcd-efgh-jkmn-pqrs", log) +
      "auth='Authorization: Bearer abcd-efgh-jkmn-pqrs'\n"
      "init='{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{"
      "\"protocolVersion\":\"2025-06-18\",\"capabilities\":{},"
      "\"clientInfo\":{\"name\":\"t\",\"version\":\"1\"}}}'\n"
      "sid=$(curl -s -D - -o /dev/null -H \"$auth\" -H 'Content-Type: application/json' -d \"$init\" "
      "\"$url\" | tr -d '\\r' | sed -n 's/^mcp-session-id: //Ip')\n"
      "curl -s -o /dev/null -H \"$auth\" -H \"Mcp-Session-Id: $sid\" -H 'Content-Type: application/json' "
      "-d '{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}' \"$url\"\n"
      "curl -s --max-time 60 -H \"$auth\" -H \"Mcp-Session-Id: $sid\" -H 'Content-Type: application/json' "
      "-H 'Accept: application/json, text/event-stream' -d '{\"jsonrpc\":\"2.0\",\"id\":2,"
      "\"method\":\"tools/call\",\"params\":{\"name\":\"load\",\"arguments\":{\"uid\":"
      "\"4D50:0A1B2C3D\",\"seconds\":600,\"interval_ms\":200}}}' \"$url\" >'" + answer + "' & call=$!\n"
      // The load has begun once its running-task marker is there.
      "for i in $(seq 200); do [ -n \"$(ls -A '" + running.string() + "' 2>/dev/null)\" ] && break; "
      "sleep 0.05; done\n"
      "kill -TERM $pid; wait $call; echo \"call $?\"; wait $pid; echo \"exit $?\"\n";
  const auto out = veltrix::testing::command_output("bash -c \"$(cat <<'VELTRIX_EOF'\n" + script +
                                                    "VELTRIX_EOF\n)\"");
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, "call 0\nexit 0\n");
  std::ifstream in(answer);
  const auto got = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(got.is_object()) << got;
  const auto& result = got["result"];
  ASSERT_TRUE(result.is_object()) << got;
  EXPECT_EQ(result["isError"], false) << got;
  const auto& load = result["structuredContent"];
  EXPECT_EQ(load["uid"], "4D50:0A1B2C3D") << got;
  EXPECT_EQ(load["output_ended"], true) << got;
  EXPECT_GE(load["held_s"].get<double>(), 0.0) << got;
  EXPECT_LT(load["held_s"].get<double>(), 60.0) << got;
}

// Requests of one session written at once on one connection, as a
// pipelining client sends them (pings, notifications, the tool list, a
// quick read): every one is answered, in order, and SIGTERM then ends the
// program within the release limit.
TEST(Program, PipelinedRequestsAreAnsweredAndASignalStillEndsTheProgram) {
  testing::TempDir home;
  const std::string env = "env -i HOME='" + home.path().string() + "' PATH=/usr/bin:/bin ";
  const std::string log = (home.path() / "stderr").string();
  const std::string answers = (home.path() / "answers").string();
  const std::string script = "set -u\n" + start_over_http(env, "abcd-efgh-jkmn-pqrs", log) +
                             "answers='" + answers + "'\n" + R"SH(
auth='Authorization: Bearer abcd-efgh-jkmn-pqrs'
port=${url##*:}; port=${port%%/*}
init='{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"t","version":"1"}}}'
sid=$(curl -s -D - -o /dev/null -H "$auth" -H 'Content-Type: application/json' -d "$init" "$url" | tr -d '\r' | sed -n 's/^mcp-session-id: //Ip')
req() {
  printf 'POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n%s\r\nMcp-Session-Id: %s\r\nContent-Type: application/json\r\nAccept: application/json, text/event-stream\r\n%bContent-Length: %d\r\n\r\n%s' \
    "$auth" "$sid" "${2:-}" "${#1}" "$1"
}
exec 3<>/dev/tcp/127.0.0.1/$port
{
  req '{"jsonrpc":"2.0","id":11,"method":"ping"}'
  req '{"jsonrpc":"2.0","method":"notifications/initialized"}'
  req '{"jsonrpc":"2.0","id":12,"method":"tools/list"}'
  req '{"jsonrpc":"2.0","id":13,"method":"ping"}'
  req '{"jsonrpc":"2.0","id":14,"method":"tools/call","params":{"name":"list_snapshots","arguments":{}}}'
  req '{"jsonrpc":"2.0","method":"notifications/initialized"}'
  req '{"jsonrpc":"2.0","id":15,"method":"ping"}'
  req '{"jsonrpc":"2.0","id":16,"method":"ping"}' 'Connection: close\r\n'
} >&3
timeout 10 cat <&3 >"$answers"
exec 3<&-
echo "answers $(grep -o 'HTTP/1.1 [0-9]*' "$answers" | cut -c10- | tr '\n' ' ')ids $(grep -o '"id":1[0-9]' "$answers" | tr -d '\n')"
start=$(date +%s%N)
kill -TERM $pid)SH" + kWaitForTheEnd + R"SH(echo "took $(( ($(date +%s%N) - start) / 1000000 ))"
)SH";
  const auto out = veltrix::testing::command_output("bash -c \"$(cat <<'VELTRIX_EOF'\n" + script +
                                                    "VELTRIX_EOF\n)\"");
  ASSERT_TRUE(out);
  const std::string want =
      "answers 200 202 200 200 200 202 200 200 ids \"id\":11\"id\":12\"id\":13\"id\":14\"id\":15\"id\":16\nexit 0\ntook ";
  ASSERT_EQ(out->substr(0, want.size()), want) << *out;
  EXPECT_LT(std::stol(out->substr(want.size())), 5000) << *out;  // the release limit
}

// SIGTERM with eight long watches at once on the simulated bench: the one on
// the line ends early with what it has, the seven waiting for it are refused
// at once with the stopping sentence, every client gets its answer, and the
// program ends within the release limit.
TEST(Program, ASignalAnswersEveryLongCallAndEndsWithinTheReleaseLimit) {
  testing::TempDir home;
  const fs::path running = home.path() / "running";
  const std::string env = "env -i HOME='" + home.path().string() + "' VELTRIX_RUNNING_DIR='" +
                          running.string() + "' PATH=/usr/bin:/bin ";
  const std::string log = (home.path() / "stderr").string();
  const std::string answers = home.path().string();
  const std::string script =
      "set -u\n" + start_over_http(env, "abcd-efgh-jkmn-pqrs", log) +
      "auth='Authorization: Bearer abcd-efgh-jkmn-pqrs'\n"
      "port=${url##*:}; port=${port%%/*}\n"
      "init='{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{"
      "\"protocolVersion\":\"2025-06-18\",\"capabilities\":{},"
      "\"clientInfo\":{\"name\":\"t\",\"version\":\"1\"}}}'\n"
      "sid=$(curl -s -D - -o /dev/null -H \"$auth\" -H 'Content-Type: application/json' -d \"$init\" "
      "\"$url\" | tr -d '\\r' | sed -n 's/^mcp-session-id: //Ip')\n"
      "calls=''\n"
      "for n in 1 2 3 4 5 6 7 8; do\n"
      "  curl -s --max-time 60 -H \"$auth\" -H \"Mcp-Session-Id: $sid\" -H 'Content-Type: application/json' "
      "-H 'Accept: application/json, text/event-stream' -d '{\"jsonrpc\":\"2.0\",\"id\":'$n',"
      "\"method\":\"tools/call\",\"params\":{\"name\":\"monitor\",\"arguments\":{\"uid\":"
      "\"4D50:0A1B2C3D\",\"seconds\":600,\"interval_ms\":500}}}' \"$url\" >'" + answers +
      "/answer-'$n & calls=\"$calls $!\"\n"
      "done\n"
      // Every call has its connection, and one of them is on the line.
      "for i in $(seq 400); do [ \"$(ss -Htn state established \"( dport = :$port )\" | wc -l)\" -ge 8 ] && "
      "[ -n \"$(ls -A '" + running.string() + "' 2>/dev/null)\" ] && break; sleep 0.05; done\n"
      "start=$(date +%s%N)\n"
      "kill -TERM $pid; wait $pid; echo \"exit $?\"\n"
      "echo \"took $(( ($(date +%s%N) - start) / 1000000 ))\"\n"
      "for c in $calls; do wait $c; done\n";
  const auto out = veltrix::testing::command_output("bash -c \"$(cat <<'VELTRIX_EOF'\n" + script +
                                                    "VELTRIX_EOF\n)\"");
  ASSERT_TRUE(out);
  ASSERT_EQ(out->rfind("exit 0\ntook ", 0), 0u) << *out;
  EXPECT_LT(std::stol(out->substr(12)), 5000) << *out;  // the release limit
  int ended_early = 0, refused = 0;
  for (int n = 1; n <= 8; ++n) {
    std::ifstream in(home.path() / ("answer-" + std::to_string(n)));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A JSON answer, or the last event of a stream.
    const auto at = text.find("{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(n) + ",\"result\"");
    ASSERT_NE(at, std::string::npos) << "call " << n << ": " << text;
    const auto got = nlohmann::json::parse(text.substr(at, text.find('\n', at) - at), nullptr, false);
    ASSERT_TRUE(got.is_object()) << text;
    const auto& result = got["result"];
    if (result["isError"] == true) {
      EXPECT_EQ(result["content"][0]["text"],
                "the bench's assistant server is stopping, so nothing new is started on the line");
      ++refused;
    } else {
      EXPECT_EQ(result["structuredContent"]["uid"], "4D50:0A1B2C3D") << text;
      ++ended_early;
    }
  }
  EXPECT_EQ(ended_early, 1);
  EXPECT_EQ(refused, 7);
}

// SIGTERM or SIGINT while a live tool runs, over standard input and output
// and over HTTP: the call is answered (what it did, or that the server is
// stopping), whatever it drove is let go and its running-task marker
// removed, and the program ends with status 0 within the release limit.
// Each run has a home and a program of its own; two run side by side (most
// of a run is the program starting and stopping), the next beginning as one
// ends, each checked once all have ended.
TEST(Program, ASignalStopsEitherTransportWithEveryLiveCallAnswered) {
  struct Tool {
    const char* name;
    const char* arguments;
  };
  const Tool tools[] = {
      {"load", R"({"uid":"4D50:0A1B2C3D","seconds":600,"interval_ms":200})"},
      {"sweep", R"({"uid":"4D50:0A1B2C3D","check":"load","seconds":600})"},
      {"monitor", R"({"uid":"4D50:0A1B2C3D","seconds":600,"interval_ms":500})"},
      {"monitor_line", R"({"seconds":600,"interval_ms":500})"},
      {"scan", R"({"all":true})"},
  };
  struct Run {
    std::string what;
    std::string tool;
    std::unique_ptr<testing::TempDir> home;
    std::string answer;
    std::string script;
    std::optional<std::string> out;
  };
  std::vector<Run> runs;
  for (const char* transport : {"stdio", "http"}) {
    for (const char* signal : {"TERM", "INT"}) {
      for (const auto& tool : tools) {
        Run run;
        run.what = std::string(transport) + " SIG" + signal + " " + tool.name;
        run.tool = tool.name;
        run.home = std::make_unique<testing::TempDir>();
        const fs::path& home = run.home->path();
        const fs::path running = home / "running";
        const std::string env = "env -i HOME='" + home.string() + "' VELTRIX_RUNNING_DIR='" +
                                running.string() + "' PATH=/usr/bin:/bin ";
        const std::string log = (home / "stderr").string();
        run.answer = (home / "answer").string();
        const std::string init =
            R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18",)"
            R"("capabilities":{},"clientInfo":{"name":"t","version":"1"}}})";
        const std::string call = std::string(R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":")") +
                                 tool.name + R"(","arguments":)" + tool.arguments + "}}";
        std::string script = "set -u\ninit='" + init + "'\ncall='" + call + "'\nanswer='" + run.answer +
                             "'\nrunning='" + running.string() + "'\n";
        if (std::string(transport) == "stdio") {
          script += "mkfifo '" + home.string() + "/in'\n" + env + "'" + VELTRIX_MCP_PROGRAM +
                    "' --sim <'" + home.string() + "/in' >\"$answer\" 2>'" + log +
                    "' & pid=$!\n"
                    "exec 3>'" + home.string() + "/in'\n"
                    "printf '%s\\n' \"$init\" '{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}' "
                    "\"$call\" >&3\n";
        } else {
          script += start_over_http(env, "abcd-efgh-jkmn-pqrs", log) + R"SH(
auth='Authorization: Bearer abcd-efgh-jkmn-pqrs'
sid=$(curl -s -D - -o /dev/null -H "$auth" -H 'Content-Type: application/json' -d "$init" "$url" | tr -d '\r' | sed -n 's/^mcp-session-id: //Ip')
curl -s -o /dev/null -H "$auth" -H "Mcp-Session-Id: $sid" -H 'Content-Type: application/json' -d '{"jsonrpc":"2.0","method":"notifications/initialized"}' "$url"
curl -s --max-time 60 -H "$auth" -H "Mcp-Session-Id: $sid" -H 'Content-Type: application/json' -H 'Accept: application/json, text/event-stream' -d "$call" "$url" >"$answer" & call_pid=$!
)SH";
        }
        // The call is under way once its marker is there, not the part file
        // it is written through (a scan may have answered already).
        script += std::string(R"SH(
under_way=''
for i in $(seq 1200); do
  ls "$running"/*.json >/dev/null 2>&1 && under_way=1 && break
  grep -q '"id":2' "$answer" && under_way=1 && break
  sleep 0.05
done
[ -n "$under_way" ] || echo "the call not under way after 60 s"
start=$(date +%s%N)
kill -)SH") + signal + " $pid" + kWaitForTheEnd + R"SH(echo "took $(( ($(date +%s%N) - start) / 1000000 ))"
[ -n "${call_pid:-}" ] && wait $call_pid
echo "markers $(ls -A "$running" 2>/dev/null | wc -l)"
)SH";
        run.script = "bash -c \"$(cat <<'VELTRIX_EOF'\n" + script + "VELTRIX_EOF\n)\"";
        runs.push_back(std::move(run));
      }
    }
  }
  // Two side by side: each takes the next run as soon as its own has ended.
  constexpr std::size_t kSideBySide = 2;
  std::atomic<std::size_t> next{0};
  std::vector<std::future<void>> takers;
  for (std::size_t t = 0; t < kSideBySide; ++t) {
    takers.push_back(std::async(std::launch::async, [&] {
      for (std::size_t i = next++; i < runs.size(); i = next++)
        runs[i].out = veltrix::testing::command_output(runs[i].script);
    }));
  }
  for (auto& taker : takers) taker.get();
  for (const Run& run : runs) {
    SCOPED_TRACE(run.what);
    const auto& out = run.out;
    ASSERT_TRUE(out);
    ASSERT_EQ(out->rfind("exit 0\ntook ", 0), 0u) << *out;
    EXPECT_LT(std::stol(out->substr(12)), 5000) << *out;  // the release limit
    EXPECT_NE(out->find("\nmarkers 0\n"), std::string::npos) << *out;
    std::ifstream in(run.answer);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A line of its own, or the last event of a stream.
    const auto at = text.find(R"({"jsonrpc":"2.0","id":2,"result")");
    ASSERT_NE(at, std::string::npos) << text << "\n" << *out;
    const auto got = nlohmann::json::parse(text.substr(at, text.find('\n', at) - at), nullptr, false);
    ASSERT_TRUE(got.is_object()) << text;
    const auto& result = got["result"];
    if (result["isError"] == true) {
      EXPECT_EQ(result["content"][0]["text"],
                "the bench's assistant server is stopping, so nothing new is started on the line")
          << text;
    } else if (run.tool == "load") {
      EXPECT_EQ(result["structuredContent"]["output_ended"], true) << text;
    }
  }
}

// A client over stdio that closes its end of the server's output while a
// load holds a unit, then its input: the server is not ended by the write
// that finds no reader (SIGPIPE) but ends as at the end of input, status
// 0 within the release limit, the output let go and no marker left.
TEST(Program, AClientThatClosesTheOutputStillEndsTheServerCleanly) {
  testing::TempDir home;
  const fs::path running = home.path() / "running";
  const std::string folder = home.path().string();
  const std::string env = "env -i HOME='" + folder + "' VELTRIX_RUNNING_DIR='" + running.string() +
                          "' PATH=/usr/bin:/bin ";
  const std::string script =
      "set -u\nrunning='" + running.string() + "'\nfolder='" + folder + "'\n" +
      "mkfifo \"$folder/in\" \"$folder/out\"\n" + env + "'" + VELTRIX_MCP_PROGRAM +
      "' --sim <\"$folder/in\" >\"$folder/out\" 2>\"$folder/stderr\" & pid=$!\n" + R"SH(
exec 3>"$folder/in" 4<"$folder/out"
printf '%s\n' '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"t","version":"1"}}}' '{"jsonrpc":"2.0","method":"notifications/initialized"}' '{"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"load","arguments":{"uid":"4D50:0A1B2C3D","seconds":600,"interval_ms":200}}}' >&3
head -n 1 <&4 >/dev/null
for i in $(seq 200); do ls "$running"/*.json >/dev/null 2>&1 && break; sleep 0.05; done
echo "markers $(ls "$running"/*.json 2>/dev/null | wc -l)"
exec 4<&-
printf '%s\n' '{"jsonrpc":"2.0","id":3,"method":"ping"}' '{"jsonrpc":"2.0","id":4,"method":"ping"}' >&3
sleep 0.5
start=$(date +%s%N)
exec 3>&-)SH" + kWaitForTheEnd + R"SH(echo "took $(( ($(date +%s%N) - start) / 1000000 ))"
echo "markers $(ls "$running"/*.json 2>/dev/null | wc -l)"
)SH";
  const auto out = veltrix::testing::command_output("bash -c \"$(cat <<'VELTRIX_EOF'\n" + script +
                                                    "VELTRIX_EOF\n)\"");
  ASSERT_TRUE(out);
  ASSERT_EQ(out->rfind("markers 1\nexit 0\ntook ", 0), 0u) << *out;
  EXPECT_LT(std::stol(out->substr(22)), 5000) << *out;  // the release limit
  EXPECT_NE(out->find("\nmarkers 0\n"), std::string::npos) << *out;
}

// A scan under a file-size limit (ulimit -f) too small for the snapshot it
// files: the limit fails the write as a full disk does, rather than end the
// server in the middle of the file. The scan answers, the server ends with
// status 0 at the end of input, and no part file is left.
TEST(Program, AScanPastTheFileSizeLimitAnswersAndLeavesNoPartFile) {
  testing::TempDir home;
  const std::string folder = home.path().string();
  const std::string script =
      "set -u\nfolder='" + folder + "'\nmkfifo \"$folder/in\"\n"
      "(ulimit -f 40; exec env -i HOME=\"$folder\" VELTRIX_RUNNING_DIR=\"$folder/running\" "
      "PATH=/usr/bin:/bin '" + VELTRIX_MCP_PROGRAM + "' --sim <\"$folder/in\" >\"$folder/out\" "
      "2>\"$folder/stderr\") & pid=$!\n" + R"SH(
exec 3>"$folder/in"
printf '%s\n' '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"t","version":"1"}}}' '{"jsonrpc":"2.0","method":"notifications/initialized"}' '{"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"scan","arguments":{"uid":"7FF1:00000042"}}}' >&3
for i in $(seq 600); do grep -q '"id":2,' "$folder/out" && break; kill -0 $pid 2>/dev/null || break; sleep 0.05; done
exec 3>&-
wait $pid; echo "exit $?"
echo "parts $(find "$folder" -name '*.part' | wc -l)"
grep -c '"id":2,"result"' "$folder/out"
)SH";
  const auto out = veltrix::testing::command_output("bash -c \"$(cat <<'VELTRIX_EOF'\n" + script +
                                                    "VELTRIX_EOF\n)\"");
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, "exit 0\nparts 0\n1\n");
}

// The official MCP TypeScript client (tools/mcp-client) against the simulated
// bench, over standard input and output and over HTTP: the tools listed, a
// scan, a load the client is asked about first, a watch the client cancels,
// and the server still answering.
TEST(Program, TheOfficialClientOverStdioAndHttp) {
  const fs::path tool = fs::path(VELTRIX_SOURCE_DIR) / "tools" / "mcp-client";
  if (!fs::exists(tool / "node_modules")) GTEST_SKIP() << "tools/mcp-client has no node_modules (run scripts/setup)";
  testing::TempDir home;
  const std::string env = "env -i HOME='" + home.path().string() + "' PATH=/usr/local/bin:/usr/bin:/bin ";
  const std::string program = VELTRIX_MCP_PROGRAM;
  const std::string client = "VELTRIX_ASK_LOAD=1 node '" + (tool / "standalone.mjs").string() + "' ";
  const std::string log = (home.path() / "stderr").string();
  const std::string script =
      "cd '" + home.path().string() + "'\n"
      "echo \"stdio $(" + env + client + "stdio '" + program + "' --sim)\"\n" +
      start_over_http(env, "abcd-efgh-jkmn-pqrs", log) +
      "echo \"http $(" + env + client + "http \"$url\" abcd-efgh-jkmn-pqrs)\"\n"
      "kill -TERM $pid; wait $pid; echo \"exit $?\"\n";
  const auto out = veltrix::testing::command_output("bash -c \"$(cat <<'VELTRIX_EOF'\n" + script +
                                                    "VELTRIX_EOF\n)\" 2>&1");
  ASSERT_TRUE(out);
  for (const char* mode : {"stdio", "http"}) {
    SCOPED_TRACE(mode);
    const auto at = out->find(std::string(mode) + " {");
    ASSERT_NE(at, std::string::npos) << *out;
    const auto seen = nlohmann::json::parse(out->substr(at + std::strlen(mode) + 1, out->find('\n', at) - at - std::strlen(mode) - 1));
    EXPECT_EQ(seen["serverName"], "veltrix");
    EXPECT_EQ(seen["session"], mode == std::string("http") ? nlohmann::json("string") : nlohmann::json());
    const auto& tools = seen["tools"]["ok"];
    for (const char* name : {"scan", "monitor", "monitor_line", "load", "list_snapshots"}) {
      EXPECT_NE(std::find(tools.begin(), tools.end(), name), tools.end()) << name << " " << seen.dump();
    }
    EXPECT_EQ(seen["scan"]["ok"], nlohmann::json::parse(R"({"isError":false,"scanned":3})")) << seen.dump();
    // Over HTTP the question travels on the call's event stream.
    EXPECT_EQ(seen["load"]["ok"], nlohmann::json::parse(R"({"isError":false,"questions":1})")) << seen.dump();
    EXPECT_EQ(seen["cancelled"]["ok"], "aborted") << seen.dump();
    EXPECT_EQ(seen["ping"]["ok"], nlohmann::json::object()) << seen.dump();
  }
  EXPECT_NE(out->find("\nexit 0"), std::string::npos) << *out;
}

}  // namespace program_test
}  // namespace veltrix::mcp::standalone
