// The tool server: which tools it offers for which line, the arguments of
// every parameter record decoded with the exact refusals, UID arguments,
// tool results, the hold on the line, and `interrupted` over marker files.

#include "veltrix/mcp/server/bench_server.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "line/stub_line.hpp"
#include "veltrix/mcp/http/server.hpp"
#include "veltrix/state/running/interrupted.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/mcp/server/load_records.hpp"
#include "veltrix/mcp/server/reading_records.hpp"
#include "veltrix/mcp/server/scan_records.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace server = veltrix::mcp::server;
namespace protocol = veltrix::mcp::protocol;
namespace running = veltrix::state::running;

namespace bench_server_test {

using nlohmann::json;

// Records the order in which the server asks what the line can do.
class AskedLine : public veltrix::mcp::testing::StubLine {
 public:
  // Only the two abilities vary between test lines. The label and the empty second argument stay
  // fixed.
  AskedLine(bool monitor, bool drive) : StubLine("the bench", std::nullopt, monitor, drive) {}
  // Notes the question, then leaves the answer to the stub, so recording does not change what the
  // server sees.
  bool can_monitor() const override {
    asked.push_back("can_monitor");
    return StubLine::can_monitor();
  }
  bool can_drive() const override {
    asked.push_back("can_drive");
    return StubLine::can_drive();
  }
  // Mutable because the two questions are const members and still have to append here.
  mutable std::vector<std::string> asked;
};

// The nine reading tools, sorted.
const std::vector<std::string> kReadingTools = {
    "compare",        "desk_mode",     "history",         "interrupted", "list_sessions",
    "list_snapshots", "read_snapshot", "session_summary", "templates"};

// Runs through all four combinations of the two abilities. The second question must be asked even
// when the first is answered with no.
TEST(BenchServer, LinesAreAskedOnceMonitorFirst) {
  for (const auto& [monitor, drive] :
       {std::pair{false, false}, {false, true}, {true, false}, {true, true}}) {
    // The test keeps its own pointer to the line so that it can read `asked` after the server is
    // built.
    auto line = std::make_shared<AskedLine>(monitor, drive);
    server::BenchServer s({.line = line});
    // Compared before any tool is looked up, so both questions have to come from the constructor.
    // Comparing the whole vector catches a repeated question as well as a swapped order.
    EXPECT_EQ(line->asked, (std::vector<std::string>{"can_monitor", "can_drive"}));
    // `scan` comes with any line, whatever it can do, while `monitor_line` needs a line that can
    // monitor and `sweep` one that can drive.
    EXPECT_TRUE(s.get_tool("scan"));
    EXPECT_EQ(bool(s.get_tool("monitor_line")), monitor);
    EXPECT_EQ(bool(s.get_tool("sweep")), drive);
  }
  // With no line at all, only the reading tools remain.
  server::BenchServer without({});
  EXPECT_EQ(without.tool_names(), kReadingTools);
  EXPECT_TRUE(without.get_tool("interrupted"));
  EXPECT_FALSE(without.get_tool("scan"));
  protocol::CallContext context;
  // A tool that is not offered is refused as an unknown one, with JSON-RPC's invalid-params code
  // -32602, and not with a tool result that carries an error.
  const auto scan = without.call_tool("scan", json::object(), context);
  ASSERT_FALSE(scan);
  EXPECT_EQ(scan.error(), (protocol::RpcError{-32602, "tool not found"}));
}

TEST(BenchServer, InfoAndToolList) {
  server::BenchServer s({});
  const json info = s.server_info();
  // The version is compared literally, so a version change has to be made here as well.
  EXPECT_EQ(info["serverInfo"], json({{"name", "veltrix"}, {"version", "0.14.0"}}));
  EXPECT_EQ(info["capabilities"], json::parse(R"({"resources":{},"tools":{}})"));
  const std::string instructions = info["instructions"];
  EXPECT_EQ(instructions.rfind("Veltrix — diagnostic reports of DMX/RDM lighting fixtures", 0), 0u);
  // 23 line breaks and, as checked below, none at the end: the instructions are 24 lines long.
  EXPECT_EQ(std::count(instructions.begin(), instructions.end(), '\n'), 23);
  EXPECT_NE(instructions.find("\n\nHow to read a report:\n- `rollup` is the verdict"),
            std::string::npos);
  EXPECT_NE(instructions.back(), '\n');
  const json tools = json::parse(s.list_tools());
  // ASSERT, because the loop below indexes the array up to this size. The loop also pins the
  // sorted order in which tools are listed.
  ASSERT_EQ(tools["tools"].size(), kReadingTools.size());
  for (std::size_t i = 0; i < kReadingTools.size(); ++i)
    EXPECT_EQ(tools["tools"][i]["name"], kReadingTools[i]);
  EXPECT_EQ(tools.size(), 1u);  // no cursor
}

// One table: arguments to the decoding's refusal ("" when they decode).
template <class P>
std::string decoded(const char* arguments) {
  // Turns a decoding into one comparable string. The error code is checked here, while the table
  // is being built, so a wrong code is reported without a case number.
  auto r = server::decode_arguments<P>(json::parse(arguments));
  if (r) return "";
  EXPECT_EQ(r.error().code, -32602);
  return r.error().message;
}

// Each row decodes one JSON text and compares the whole message, so the wording of a refusal is
// part of what callers get and cannot change unnoticed.
TEST(Arguments, DecodingRefusals) {
  const std::string f = "failed to deserialize parameters: ";
  struct Case {
    std::string got;
    std::string want;
  };
  // `null` in place of the arguments counts as an empty object, keys are case-sensitive, and
  // unknown keys are ignored. A wrong type is reported before a missing field: `{"level":"x"}`
  // complains about `level`, not about the absent `uid`. Numbers must be whole and in range: level
  // 255 decodes, while 256 and `255.0` are refused with different messages. A slot may be a pair
  // such as `[1,0]` or an object with `channel` and `value`. An explicit `null` passes for
  // `seconds` and `check`, but not for `all` or `uids`.
  const Case cases[] = {
      {decoded<server::HistoryParams>("{}"), f + "missing field `uid`"},
      {decoded<server::HistoryParams>("null"), f + "missing field `uid`"},
      {decoded<server::HistoryParams>(R"({"UID":"x"})"), f + "missing field `uid`"},
      {decoded<server::HistoryParams>(R"({"uid":null})"),
       f + "invalid type: unit value, expected a string"},
      {decoded<server::HistoryParams>(R"({"uid":"","other":[1]})"), ""},
      {decoded<server::MonitorParams>("{}"), ""},
      {decoded<server::MonitorParams>(R"({"uid":null,"seconds":null})"), ""},
      {decoded<server::MonitorParams>(R"({"uid":5,"seconds":"x"})"),
       f + "invalid type: string \"x\", expected u32"},
      {decoded<server::ScanParams>(R"({"all":null})"),
       f + "invalid type: unit value, expected a boolean"},
      {decoded<server::ScanParams>(R"({"symptoms":["dim","dim"]})"), ""},
      {decoded<server::ScanParams>(R"({"symptoms":["Dim"]})"),
       f + "unknown variant `Dim`, expected one of `wrong-colors`, `flickers`, `no-response`, "
           "`moves-wrong`, `overheats`, `dim`, `wrong-address`"},
      {decoded<server::ScanParams>(R"({"universe":-1})"),
       f + "invalid value: integer `-1`, expected u16"},
      {decoded<server::ScanParams>(R"({"universe":65535})"), ""},
      {decoded<server::MonitorLineParams>(R"({"uids":null})"),
       f + "invalid type: unit value, expected a sequence"},
      {decoded<server::LoadParams>(R"({"uid":"a","level":255})"), ""},
      {decoded<server::LoadParams>(R"({"uid":"a","level":256})"),
       f + "invalid value: integer `256`, expected u8"},
      {decoded<server::LoadParams>(R"({"uid":"a","level":255.0})"),
       f + "invalid type: floating point `255.0`, expected u8"},
      {decoded<server::LoadParams>(R"({"uid":"a","level":"255"})"),
       f + "invalid type: string \"255\", expected u8"},
      {decoded<server::LoadParams>(R"({"level":"x"})"),
       f + "invalid type: string \"x\", expected u8"},
      {decoded<server::LoadParams>(R"({"uid":"a","slots":[[1,0],{"channel":1,"value":0,"x":1}]})"),
       ""},
      {decoded<server::LoadParams>(R"({"uid":"a","slots":[[1]]})"),
       f + "invalid length 1, expected struct SlotLevel with 2 elements"},
      {decoded<server::LoadParams>(R"({"uid":"a","slots":[[1,0,3]]})"),
       f + "invalid length 3, expected fewer elements in array"},
      {decoded<server::LoadParams>(R"({"uid":"a","slots":[{"channel":1}]})"),
       f + "missing field `value`"},
      {decoded<server::LoadParams>(R"({"uid":"a","slots":[5]})"),
       f + "invalid type: integer `5`, expected struct SlotLevel"},
      {decoded<server::SweepParams>(R"({"uid":"a","check":"load","modes":[3,1,3]})"), ""},
      {decoded<server::SweepParams>(R"({"uid":"a","check":{"load":null}})"), ""},
      {decoded<server::SweepParams>(R"({"uid":"a","check":null})"), ""},
      {decoded<server::SweepParams>(R"({"uid":"a","check":"Load"})"),
       f + "unknown variant `Load`, expected `snapshot` or `load`"},
      {decoded<server::SweepParams>(R"({"uid":"a","check":{}})"),
       f + "invalid value: map, expected map with a single key"},
      {decoded<server::SweepParams>(R"({"uid":"a","check":1})"),
       f + "invalid type: integer `1`, expected string or map"},
      {decoded<server::CompareParams>(R"({"b":"x"})"), f + "missing field `a`"},
      {decoded<server::ReadSnapshotParams>("{}"), f + "missing field `snapshot`"},
      {decoded<server::SessionSummaryParams>("{}"), f + "missing field `session`"},
      {decoded<server::DeskModeParams>("{}"), ""},
      {decoded<server::ListSnapshotsParams>("{}"), ""},
      {decoded<server::ListSessionsParams>("{}"), ""},
      {decoded<server::TemplatesParams>("{}"), ""},
  };
  // The case number counts from zero: case 7 is the row with `"seconds":"x"`.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;

  // The table only shows that such arguments decode. Here the values are checked: the map form
  // `{"load":null}` means the same as the string `load`, and the modes keep their order and the
  // repeated 3.
  const auto sweep = server::decode_arguments<server::SweepParams>(
      json::parse(R"({"uid":"a","check":{"load":null},"modes":[3,1,3]})"));
  ASSERT_TRUE(sweep);
  EXPECT_EQ(sweep->check, server::SweepToolCheck::Load);
  EXPECT_EQ(sweep->modes, (std::vector<std::uint8_t>{3, 1, 3}));
  // Fields left out take their defaults: `all` is false and `uid` is empty.
  const auto scan = server::decode_arguments<server::ScanParams>(json::object());
  ASSERT_TRUE(scan);
  EXPECT_FALSE(scan->all);
  EXPECT_FALSE(scan->uid);
}

TEST(Arguments, UidArguments) {
  EXPECT_EQ(server::parse_uid(" \u00a04d50:0a1b2c3d\t"), veltrix::rdm::Uid(0x4D50, 0x0A1B2C3D));
  EXPECT_EQ(server::parse_uid("4D50:0A1B2C3D").value(), veltrix::rdm::Uid(0x4D50, 0x0A1B2C3D));
  // The message quotes the argument as it was given, blanks included, and escapes it: in the last
  // row a real line break comes back as a backslash and an `n`.
  const std::pair<const char*, const char*> refused[] = {
      {"", R"("" is not an RDM UID (MMMM:DDDDDDDD))"},
      {" 4D50 ", R"(" 4D50 " is not an RDM UID (MMMM:DDDDDDDD))"},
      {"a\"b\\c", R"("a\"b\\c" is not an RDM UID (MMMM:DDDDDDDD))"},
      {"x\ny", R"("x\ny" is not an RDM UID (MMMM:DDDDDDDD))"},
  };
  for (const auto& [in, message] : refused) EXPECT_EQ(server::parse_uid(in).error(), message) << in;
}

// A result carries its data twice, once as a string of JSON text and once as structured content,
// and the two must agree.
TEST(ToolResult, TextIsTheStructuredContent) {
  server::InterruptedList list;
  list.runs.push_back({.pid = 3, .program = "mcp", .started_at_unix_ms = 9, .tasks = {}});
  const auto text = server::tool_result(veltrix::json::to_value(list));
  ASSERT_TRUE(text);
  const json result = json::parse(*text);
  EXPECT_EQ(result["isError"], false);
  ASSERT_EQ(result["content"].size(), 1u);
  EXPECT_EQ(result["content"][0]["type"], "text");
  // The text is itself JSON inside a JSON string, hence the second parse before the comparison.
  EXPECT_EQ(json::parse(result["content"][0]["text"].get<std::string>()),
            result["structuredContent"]);
  // Compared as raw text to fix the key order. An empty task list is written as `[]`, while the
  // structured comparison above would not notice a different order of keys.
  EXPECT_EQ(result["content"][0]["text"],
            R"({"runs":[{"pid":3,"program":"mcp","started_at_unix_ms":9,"tasks":[]}]})");
  // The whole object is compared, so an error result may not carry `structuredContent` or any
  // other key.
  const json error = json::parse(*server::tool_error("the line is busy"));
  EXPECT_EQ(
      error,
      json::parse(R"({"content":[{"type":"text","text":"the line is busy"}],"isError":true})"));
}

// A hold looks at live state each time it is asked: it turns cancelled when its call's token is
// cancelled or when the register of drives is closed.
TEST(BenchServer, HoldingFollowsTheCallAndTheRegister) {
  server::BenchServer s({});
  protocol::CallContext context;
  auto hold = s.holding(context);
  ASSERT_TRUE(hold);
  EXPECT_FALSE(hold->cancelled());
  // Taking the hold has entered it in the register, which now counts one running drive.
  EXPECT_EQ(s.setup().drives->running(), 1u);
  context.token.cancel();
  EXPECT_TRUE(hold->cancelled());

  // This context's token is left alone, so the cancellation seen below can only come from
  // `close()`.
  protocol::CallContext other;
  auto second = s.holding(other);
  ASSERT_TRUE(second);
  s.setup().drives->close();
  EXPECT_TRUE(second->cancelled());
  // Once the register is closed, a new hold is refused with a message instead of being handed out
  // already cancelled.
  EXPECT_EQ(s.holding(protocol::CallContext{}).error(),
            "the bench's assistant server is stopping, so nothing new is started on the line");
}

TEST(BenchServer, AnHttpRequestThatHangsUpCancelsItsHold) {
  server::BenchServer s({});
  // Kept non-const here so that the test can set the flag later. The context gets a pointer to
  // const that refers to the same request.
  auto request = std::make_shared<veltrix::mcp::http::Request>();
  request->hang_up = std::make_shared<veltrix::mcp::http::HangUp>();
  protocol::CallContext context;
  context.http_request = std::shared_ptr<const veltrix::mcp::http::Request>(request);
  auto hold = s.holding(context);
  ASSERT_TRUE(hold);
  EXPECT_FALSE(hold->cancelled());
  // Set after the hold was taken: the hold has to consult the shared flag on each question and not
  // keep the value it had at the start.
  request->hang_up->gone = true;
  EXPECT_TRUE(hold->cancelled());
  // A request without the flag (not a protocol request) adds no check.
  protocol::CallContext plain;
  plain.http_request =
      std::shared_ptr<const veltrix::mcp::http::Request>(std::make_shared<veltrix::mcp::http::Request>());
  auto other = s.holding(plain);
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->cancelled());
}

// A path that cannot be written as JSON text ends the call with a JSON-RPC error, code -32603,
// instead of a tool result with `isError` set.
TEST(ToolResult, APathThatIsNotUtf8FailsTheWholeCall) {
  server::DeskModeResult result;
  std::string file = "/gdtf/Spot?.gdtf";
  // Index 10 is the question mark: `/gdtf/` takes 0 to 5 and `Spot` 6 to 9. The byte 0xFF occurs
  // in no valid UTF-8 text.
  file[10] = static_cast<char>(0xFF);
  result.desk.profile = veltrix::knowledge::gdtf::GdtfRef{file, "Spot", "Acme", std::nullopt};
  const auto answer = server::tool_result_of(result);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(),
            (protocol::RpcError{-32603,
                                "Failed to serialize structured content: path contains invalid "
                                "UTF-8 characters"}));
  // Only the path is replaced, and the same result now serializes, which pins the refusal on the
  // path alone.
  result.desk.profile->file = "/gdtf/Spot.gdtf";
  EXPECT_TRUE(server::tool_result_of(result));
}

// Names files from the path alone, without looking at the disk, so the captures in the test using
// it need not exist.
class Names : public veltrix::mcp::captures::CaptureNames {
 public:
  explicit Names(std::filesystem::path root) : root_(std::move(root)) {}
  std::optional<std::string> capture_name(const std::filesystem::path& file) const override {
    // With the root `/t/captures`, the file `/t/captures/runs/a.jsonl` becomes `runs/a.jsonl`,
    // while `/t/elsewhere/w.jsonl` becomes `../elsewhere/w.jsonl` and gets no name.
    const auto rel = file.lexically_relative(root_);
    // The empty check must come first, since an empty path has no first element to dereference. It
    // is what `lexically_relative` returns when it finds no relative form.
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    return rel.string();
  }

 private:
  std::filesystem::path root_;
};

// A pid no process has here.
std::uint32_t dead_pid() {
  // Searches downwards from 4,000,000 and gives up after 3,000,001. The result 0 means that no
  // free pid was found, so callers check for it before use.
  for (std::uint32_t pid = 4'000'000; pid > 3'000'000; --pid)
    if (!running::process_alive(static_cast<std::int32_t>(pid))) return pid;
  return 0;
}

// Writes four markers and expects two runs back: the one of this live process and the one under
// another host's name are left out.
TEST(Interrupted, ListsDeadRunsOfThisHost) {
  veltrix::testing::TempDir dir;
  const auto markers = dir.path() / "running";
  const auto captures = dir.path() / "captures";
  std::filesystem::create_directories(markers);
  // HOME points at the temporary folder, so a file below it that is not a capture is shown with a
  // leading `~`.
  veltrix::testing::EnvVar home("HOME", dir.path().c_str());
  const std::string host_name = running::hostname().value_or("localhost");
  // Marker file names carry the slug of the host name, while the field inside the file holds the
  // name as it is.
  const std::string host = running::slug(host_name);
  const std::uint32_t pid = dead_pid();
  ASSERT_NE(pid, 0u);
  // Writes the JSON by hand, with `tasks` inserted as it stands. Every marker gets this host's
  // name inside, whatever its file is called. The stream is a temporary, so the file is flushed
  // and closed when the statement ends.
  const auto marker = [&](const std::string& name, std::uint32_t p, std::uint64_t started,
                          const std::string& tasks) {
    std::ofstream(markers / name) << R"({"host":)" << nlohmann::json(host_name).dump() << R"(,"pid":)" << p
                                  << R"(,"program":"app","started_at_unix_ms":)" << started
                                  << R"(,"tasks":)" << tasks << "}";
  };
  // Three tasks for the three ways a file is shown: below the captures folder by its capture name,
  // elsewhere below HOME with `~`, and outside both as the full path. The second task's `sweep`
  // details are in the marker but do not appear in the answer.
  marker(
      host + "-" + std::to_string(pid) + ".json", pid, 200,
      R"([{"id":1,"kind":"monitor","uid":"4D50:0A1B2C3D","port":"widget","simulated":true,)"
      R"("file":")" +
          (captures / "runs/a-monitor.jsonl").string() +
          R"(","holds_output":false,)"
          R"("started_at_unix_ms":201},)"
          R"({"id":2,"kind":"sweep","port":"widget","file":")" +
          (dir.path() / "elsewhere/w.jsonl").string() +
          R"(","holds_output":true,"sweep":{"personality_was":1,"address_was":2,"personality_now":3},)"
          R"("started_at_unix_ms":202},)"
          R"({"id":3,"kind":"load","port":"widget","file":"/var/tmp/x.json","holds_output":true,"started_at_unix_ms":203}])");
  // Written second but started at 100, before the other run's 200, so it is listed first.
  marker(
      host + "-" + std::to_string(pid - 1) + ".json", pid - 1, 100,
      R"([{"id":7,"kind":"output","port":"node","holds_output":true,"started_at_unix_ms":101}])");
  // This process is alive; another host's marker is not ours.
  marker(host + "-" + std::to_string(::getpid()) + ".json", static_cast<std::uint32_t>(::getpid()),
         50, R"([{"id":1,"kind":"walk","port":"p","holds_output":false,"started_at_unix_ms":51}])");
  // The pid is dead and the host inside the file is this one, so the file name alone is what rules
  // this marker out.
  marker("another.host-" + std::to_string(pid) + ".json", pid, 40,
         R"([{"id":1,"kind":"walk","port":"p","holds_output":false,"started_at_unix_ms":41}])");

  server::BenchServer s({.captures = std::make_shared<Names>(captures), .running_dir = markers});
  const std::string answer = veltrix::json::write(s.interrupted());
  // Compared as text, which fixes the key order and shows that absent fields such as `uid` are
  // left out and not written as null.
  EXPECT_EQ(
      answer,
      R"({"runs":[{"pid":)" + std::to_string(pid - 1) +
          R"(,"program":"app","started_at_unix_ms":100,"tasks":[{"id":7,"kind":"output","port":"node",)"
          R"("holds_output":true,"started_at_unix_ms":101}]},{"pid":)" +
          std::to_string(pid) +
          R"(,"program":"app","started_at_unix_ms":200,"tasks":[{"id":1,"kind":"monitor",)"
          R"("uid":"4D50:0A1B2C3D","port":"widget","simulated":true,"file":"runs/a-monitor.jsonl",)"
          R"("holds_output":false,"started_at_unix_ms":201},{"id":2,"kind":"sweep","port":"widget",)"
          R"("file":"~/elsewhere/w.jsonl","holds_output":true,"started_at_unix_ms":202},)"
          R"({"id":3,"kind":"load","port":"widget","file":"/var/tmp/x.json","holds_output":true,)"
          R"("started_at_unix_ms":203}]}]})");

  // Through the route: any arguments, the same answer.
  protocol::CallContext context;
  const auto a = s.call_tool("interrupted", json::parse(R"({"uid":5})"), context);
  const auto b = s.call_tool("interrupted", nullptr, context);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b);
  EXPECT_EQ(json::parse(*a)["structuredContent"], json::parse(answer));

  // A folder that does not exist gives an empty list, not an error.
  server::BenchServer none({.running_dir = dir.path() / "missing"});
  EXPECT_EQ(veltrix::json::write(none.interrupted()), R"({"runs":[]})");
}

namespace follows {

// Names a file under the captures folder only while it exists there, as the
// captures store does.
class StoredNames : public veltrix::mcp::captures::CaptureNames {
 public:
  explicit StoredNames(std::filesystem::path root) : root_(std::move(root)) {}
  std::optional<std::string> capture_name(const std::filesystem::path& file) const override {
    const auto rel = file.lexically_relative(root_);
    // The disk is asked last, and only for files below the root. The same path can therefore gain
    // or lose its name between two calls, which the test below relies on.
    if (rel.empty() || *rel.begin() == ".." || !std::filesystem::exists(file)) return std::nullopt;
    return rel.string();
  }

 private:
  std::filesystem::path root_;
};

}  // namespace follows

// Makes one change at a time and asks again after each, through one server and one scan, so a
// stale answer shows up at the step that caused it.
TEST(Interrupted, TheAnswerFollowsTheMarkersAndTheNamesOfTheirFiles) {
  namespace fs = std::filesystem;
  veltrix::testing::TempDir dir;
  const fs::path markers = dir.path() / "running";
  const fs::path captures = dir.path() / "captures";
  fs::create_directories(markers);
  fs::create_directories(captures / "runs");
  veltrix::testing::EnvVar home("HOME", dir.path().c_str());
  const std::string host = running::hostname().value_or("localhost");
  const std::uint32_t a = dead_pid(), b = a - 1;
  ASSERT_NE(a, 0u);
  // `b` is only the number below `a`, which `dead_pid` did not vouch for, so it is checked on its
  // own.
  ASSERT_FALSE(running::process_alive(static_cast<std::int32_t>(b)));

  // A clock an hour ahead: the scan trusts what the stamps say, and each
  // change below gives the folder and the file a modification time of its
  // own, so that what the answer follows is the stamps, not the clock.
  running::InterruptedScan::Probe ahead;
  ahead.now = [] { return std::chrono::system_clock::now() + std::chrono::hours(1); };
  auto scan = std::make_shared<running::InterruptedScan>(markers, ahead);
  int touches = 0;
  const auto touch = [&](const fs::path& path) {
    // `UTIME_OMIT` leaves the access time as it is. The counter is shared by files and folder, so
    // no two stamps are equal: the first touch sets 1,600,000,001 seconds, the next 1,600,000,002.
    const timespec times[2] = {{0, UTIME_OMIT}, {1'600'000'000 + ++touches, 7}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  const auto name = [&](std::uint32_t pid) {
    return running::slug(host) + "-" + std::to_string(pid) + ".json";
  };
  // Writes a marker with a single task, which the answer helper depends on when it reads
  // `tasks[0]`.
  const auto put = [&](std::uint32_t pid, std::uint64_t started, std::optional<fs::path> file) {
    running::RunningFile run{host, pid, "app", started, {}};
    running::Task task;
    task.id = 1;
    task.port = "widget";
    if (file) task.file = file->string();
    run.tasks.push_back(task);
    ASSERT_TRUE(running::Marker::write(markers / name(pid), run));
    // The stamps are set after the write, because writing gives the file and its folder the
    // current time and would overwrite them.
    touch(markers / name(pid));
    touch(markers);
  };
  // Only the folder gets a new stamp. A rename leaves the file's own modification time as it was.
  const auto rename = [&](const std::string& from, const std::string& to) {
    fs::rename(markers / from, markers / to);
    touch(markers);
  };

  // The scan is handed in and also kept by the test, so that its readings can be counted at the
  // end.
  server::BenchServer s({.captures = std::make_shared<follows::StoredNames>(captures),
                         .running_dir = markers,
                         .interrupted_scan = scan});
  // Each run's pid and its task's file, as the tool answers.
  const auto answer = [&] {
    protocol::CallContext context;
    const auto result = s.call_tool("interrupted", nullptr, context);
    EXPECT_TRUE(result);
    std::vector<std::string> runs;
    if (!result) return runs;
    const json structured = json::parse(*result)["structuredContent"];
    for (const auto& run : structured["runs"]) {
      const auto& task = run["tasks"][0];
      runs.push_back(std::to_string(run["pid"].get<std::uint32_t>()) + " " +
                     task.value("file", std::string("-")));
    }
    return runs;
  };
  using Runs = std::vector<std::string>;
  const std::string pa = std::to_string(a), pb = std::to_string(b);

  // The first question reads the empty folder, which is the first reading counted at the end.
  EXPECT_EQ(answer(), Runs{});
  put(a, 10, std::nullopt);
  EXPECT_EQ(answer(), Runs{pa + " -"});
  // Nothing has changed since the last question, so the answer is the same and the folder is not
  // read again.
  EXPECT_EQ(answer(), Runs{pa + " -"});

  const fs::path capture = captures / "runs/b-monitor.jsonl";
  put(b, 20, capture);
  // The file is below the captures folder but does not exist yet, so it has no capture name and is
  // shown relative to HOME. `a` started at 10 and `b` at 20, so `a` comes first although its pid
  // is higher.
  EXPECT_EQ(answer(), (Runs{pa + " -", pb + " ~/captures/runs/b-monitor.jsonl"}));
  std::ofstream(capture) << "{}\n";  // the capture is there now: named as one
  // The markers were not touched, yet the name changes: files have to be named anew for each
  // answer, even when the markers are not read again.
  EXPECT_EQ(answer(), (Runs{pa + " -", pb + " runs/b-monitor.jsonl"}));
  fs::remove(capture);
  EXPECT_EQ(answer(), (Runs{pa + " -", pb + " ~/captures/runs/b-monitor.jsonl"}));

  // Renamed: under another host's name, then a name no marker has, then back.
  rename(name(a), "elsewhere-" + pa + ".json");
  EXPECT_EQ(answer(), Runs{pb + " ~/captures/runs/b-monitor.jsonl"});
  rename("elsewhere-" + pa + ".json", name(a) + ".old");
  EXPECT_EQ(answer(), Runs{pb + " ~/captures/runs/b-monitor.jsonl"});
  rename(name(a) + ".old", name(a));
  EXPECT_EQ(answer(), (Runs{pa + " -", pb + " ~/captures/runs/b-monitor.jsonl"}));
  // Under the other marker's name, replacing it: one run, its pid from inside.
  rename(name(a), name(b));
  EXPECT_EQ(answer(), Runs{pa + " -"});

  // The one remaining marker lies under the name for `b` since the last rename.
  fs::remove(markers / name(b));
  touch(markers);
  EXPECT_EQ(answer(), Runs{});
  // Read once at first and once after each of the seven changes to the
  // folder; not for the three answers between.
  EXPECT_EQ(scan->readings(), 8u);
}

}  // namespace bench_server_test
