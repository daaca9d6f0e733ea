// The program's stop over HTTP while reading calls run past its release
// limit, on a tool server whose reads take their time
// (test_programs/stop_server.cpp): every request read whole is answered,
// each connection closes after its answers, and the process ends with
// status 0 and no sanitizer report, whether the reads stop when asked or
// one of them never does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::mcp::standalone {
namespace stop_test {

namespace fs = std::filesystem;

// The script's start: the server over `captures` (one quick file in it)
// with a release limit of one second, a session opened ($sid), its first
// listing made (so that later ones run on the connection's own thread),
// then the files `files` names made; `req` writes one request of the
// session.
std::string started(const fs::path& home, const fs::path& captures, const std::string& files) {
  const std::string log = (home / "stderr").string();
  return "set -u\nlog='" + log + "'\ncaptures='" + captures.string() + "'\n" +
         "printf '{}' >\"$captures/quick.json\"\n"
         "env -i HOME='" + home.string() + "' PATH=/usr/bin:/bin "
         "VELTRIX_MCP_PASSWORD=abcd-efgh-jkmn-pqrs '" VELTRIX_MCP_STOP_SERVER "' \"$captures\" 1000 "
         "</dev/null 2>\"$log\" & pid=$!\n" + R"SH(
for i in $(seq 3000); do grep -q 'MCP endpoint at' "$log" && break; sleep 0.02; done
url=$(sed -n 's/^veltrix-mcp: MCP endpoint at //p' "$log")
port=${url##*:}; port=${port%%/*}
auth='Authorization: Bearer abcd-efgh-jkmn-pqrs'
init='{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"t","version":"1"}}}'
sid=$(curl -s -D - -o /dev/null -H "$auth" -H 'Content-Type: application/json' -d "$init" "$url" | tr -d '\r' | sed -n 's/^mcp-session-id: //Ip')
req() {
  printf 'POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n%s\r\nMcp-Session-Id: %s\r\nContent-Type: application/json\r\nAccept: application/json\r\nContent-Length: %d\r\n\r\n%s' \
    "$auth" "$sid" "${#1}" "$1"
}
list() { echo "{\"jsonrpc\":\"2.0\",\"id\":$1,\"method\":\"tools/call\",\"params\":{\"name\":\"$2\",\"arguments\":{}}}"; }
timeout 10 curl -s -H "$auth" -H "Mcp-Session-Id: $sid" -H 'Content-Type: application/json' --data-binary "$(list 2 list_snapshots)" "$url" >/dev/null
)SH" + files + "\n";
}

// After the signal: how long the program took to end, and its status.
constexpr const char* kEnded = R"SH(
for i in $(seq 800); do kill -0 $pid 2>/dev/null || break; sleep 0.025; done
if kill -0 $pid 2>/dev/null; then echo "still running"; kill -KILL $pid; fi
wait $pid; echo "exit $?"
echo "took $(( ($(date +%s%N) - start) / 1000000 ))"
)SH";

std::string said(const fs::path& home) {
  std::ifstream err(home / "stderr");
  return std::string((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
}

void expect_no_sanitizer_report(const std::string& log) {
  for (const char* report : {"Sanitizer", "runtime error:", "SUMMARY:"})
    EXPECT_EQ(log.find(report), std::string::npos) << log;
}

// Three connections, each with a listing that reads 200 slow files (5 s,
// five times the release limit) and three requests pipelined behind it, a
// ping, a listing of sessions and a ping, all written at once; SIGTERM once
// the listings read. Each listing is told the server stopped before it
// ended, each request behind it gets that answer or its own, every
// connection closes after its four answers, and the program ends with
// status 0 within two seconds of the limit.
TEST(ProgramStop, ReadingCallsPastTheLimitAndTheRequestsBehindThemAreAnswered) {
  testing::TempDir home;
  const fs::path captures = home.path() / "captures";
  fs::create_directories(captures);
  const std::string script = started(home.path(), captures,
                                     "for i in $(seq 100 299); do printf '{}' >\"$captures/slow$i.json\"; done") +
                             "answers='" + (home.path() / "answers").string() + "'\n" + R"SH(
for c in 3 4 5; do
  eval "exec $c<>/dev/tcp/127.0.0.1/$port"
  { req "$(list ${c}1 list_snapshots)"; req "{\"jsonrpc\":\"2.0\",\"id\":${c}2,\"method\":\"ping\"}"
    req "$(list ${c}3 list_sessions)"; req "{\"jsonrpc\":\"2.0\",\"id\":${c}4,\"method\":\"ping\"}"; } >&$c
done
for i in $(seq 400); do [ "$(grep -c 'reading slow' "$log")" -ge 3 ] && break; sleep 0.025; done
start=$(date +%s%N)
kill -TERM $pid
cats=""
for c in 3 4 5; do timeout 20 cat <&$c >"$answers.$c" & cats="$cats $!"; done
wait $cats
exec 3<&- 4<&- 5<&-
)SH" + kEnded + R"SH(
for c in 3 4 5; do
  f="$answers.$c"
  echo "connection $c: $(grep -o 'HTTP/1.1 200' "$f" | wc -l) answers, last closes $(grep -ci '^connection: close' "$f")"
  grep -q "\"id\":${c}1,\"error\":{\"code\":-32603,\"message\":\"the server stopped before this call ended\"}" "$f" && echo "  ${c}1 stopped"
  for id in 2 3 4; do grep -q "\"id\":${c}$id,\"\\(result\\|error\\)\"" "$f" && echo "  ${c}$id answered"; done
done
)SH";
  const auto out = veltrix::testing::command_output("bash -c \"$(cat <<'VELTRIX_EOF'\n" + script +
                                                    "VELTRIX_EOF\n)\"");
  ASSERT_TRUE(out);
  std::string want_answers;
  for (const char* c : {"3", "4", "5"}) {
    want_answers += std::string("connection ") + c + ": 4 answers, last closes 1\n  " + c +
                    "1 stopped\n  " + c + "2 answered\n  " + c + "3 answered\n  " + c + "4 answered\n";
  }
  const auto took_at = out->find("took ");
  ASSERT_NE(took_at, std::string::npos) << *out;
  EXPECT_NE(out->find("exit 0\n"), std::string::npos) << *out;
  EXPECT_NE(out->find(want_answers), std::string::npos) << *out;
  EXPECT_LT(std::stol(out->substr(took_at + 5)), 3000) << *out;
  expect_no_sanitizer_report(said(home.path()));
}

// A read that pays no heed to the stop (60 s inside one file) on a
// connection's own thread: the stop still ends the program, with status 0
// and no sanitizer report, without waiting for it and without running the
// process's destructors under it (the read says so when it sees them run).
TEST(ProgramStop, AReadThatNeverStopsStillLetsTheProgramEnd) {
  testing::TempDir home;
  const fs::path captures = home.path() / "captures";
  fs::create_directories(captures);
  const std::string script =
      started(home.path(), captures, "printf '{}' >\"$captures/stuck.json\"") + R"SH(
exec 3<>/dev/tcp/127.0.0.1/$port
{ req "$(list 31 list_snapshots)"; req '{"jsonrpc":"2.0","id":32,"method":"ping"}'; } >&3
for i in $(seq 400); do grep -q 'reading stuck' "$log" && break; sleep 0.025; done
start=$(date +%s%N)
kill -TERM $pid
)SH" + kEnded;
  const auto out = veltrix::testing::command_output("bash -c \"$(cat <<'VELTRIX_EOF'\n" + script +
                                                    "VELTRIX_EOF\n)\"");
  ASSERT_TRUE(out);
  const auto took_at = out->find("took ");
  ASSERT_NE(took_at, std::string::npos) << *out;
  EXPECT_NE(out->find("exit 0\n"), std::string::npos) << *out;
  EXPECT_EQ(out->find("still running"), std::string::npos) << *out;
  EXPECT_LT(std::stol(out->substr(took_at + 5)), 15000) << *out;
  const std::string log = said(home.path());
  EXPECT_EQ(log.find("read on past the static destructors"), std::string::npos) << log;
  expect_no_sanitizer_report(log);
}

}  // namespace stop_test
}  // namespace veltrix::mcp::standalone
