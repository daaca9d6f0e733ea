// The snapshot reading tools over a real captures folder: the listing's
// rows and filter, and every reference form of read_snapshot with the
// refusals of the other kinds.

#include <gtest/gtest.h>

#include <fstream>

#include "veltrix/json/json.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace server = veltrix::mcp::server;
namespace captures = veltrix::mcp::captures;
namespace protocol = veltrix::mcp::protocol;
namespace vjson = veltrix::json;
namespace fs = std::filesystem;

namespace capture_reading_test {

using nlohmann::json;

// An output stream does not create missing directories, so the parents are made first. The stream
// is a temporary that closes at the end of its statement, so the whole text is on disk when this
// returns.
void put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Everything beyond the time and the two UIDs stays at its default, so a record from here carries
// no names and no issues until a test adds them.
veltrix::findings::snapshot::DiagnosticSnapshot snapshot(veltrix::rdm::Uid uid, std::uint64_t at) {
  veltrix::findings::snapshot::DiagnosticSnapshot s;
  s.taken_at_unix_ms = at;
  s.uid = uid;
  s.identity.uid = uid;
  return s;
}

class CaptureReading : public ::testing::Test {
 protected:
  void SetUp() override {
    auto older = snapshot(kA, 1'000);
    // The older record names its maker only in the identity's label and the newer one in
    // `manufacturer`; the listing is expected to show "Acme Lighting" and "Acme", so either source
    // can fill the column.
    older.identity.manufacturer_label = veltrix::rdm::pid::text::Text{"Acme Lighting", std::nullopt};
    auto newer = snapshot(kA, 2'000);
    newer.manufacturer = "Acme";
    newer.identity.device_label = veltrix::rdm::pid::text::Text{"FOH 3", std::nullopt};
    // One problem, one uncleared status entry and one finding make the 3 issues expected of this
    // row. The second status entry is an error but cleared, so counting it would give 4.
    newer.problems.resize(1);
    newer.status.resize(2);
    newer.status[0].severity = veltrix::findings::assess::Severity::Warning;
    newer.status[1].severity = veltrix::findings::assess::Severity::Error;
    newer.status[1].cleared = true;
    newer.config.findings.push_back({veltrix::findings::assess::Severity::Error, "config-x", {}, "x"});
    put(dir.path() / "02A0:00000001/old.json", vjson::write_pretty(older));
    put(dir.path() / "02A0:00000001/new.json", vjson::write_pretty(newer));
    // Its time lies between the two of the other unit, so newest first has to interleave the
    // folders: 2'000, 1'500, 1'000.
    put(dir.path() / "7FF1:0000000A/other.json", vjson::write_pretty(snapshot(kB, 1'500)));
    // At 3'000 the note is the latest file here; if the listing took notes for snapshots it would
    // head the rows.
    veltrix::stores::captures::RepairNote note{kA, std::nullopt, 3'000, "fan", {}};
    put(dir.path() / "02A0:00000001/note.json", vjson::write_pretty(note));
    // The session's first line embeds a whole snapshot, which must not turn up as a fourth row.
    veltrix::tasks::monitor::StreamLine baseline(veltrix::tasks::monitor::Baseline{snapshot(kA, 500)});
    put(dir.path() / "02A0:00000001/watch.jsonl", vjson::write(baseline) + "\n");
    store = std::make_shared<captures::Store>(std::vector<fs::path>{dir.path()});
  }
  const veltrix::rdm::Uid kA{0x02A0, 1};
  const veltrix::rdm::Uid kB{0x7FF1, 0x0A};
  // Declared before `store`, so the folder outlives the fixture's own hold on the store when
  // members are destroyed in reverse order.
  veltrix::testing::TempDir dir;
  std::shared_ptr<captures::Store> store;
};

TEST_F(CaptureReading, ListsSnapshotsNewestFirst) {
  server::BenchServer s({.store = store});
  const auto all = s.list_snapshots({});
  ASSERT_TRUE(all);
  ASSERT_EQ(all->snapshots.size(), 3u);
  const auto& row = all->snapshots[0];
  EXPECT_EQ(row.path, "02A0:00000001/new.json");
  // The URI escapes the colon of the folder name as %3A, while `path` keeps it as it is on disk.
  EXPECT_EQ(row.uri, "veltrix://captures/02A0%3A00000001/new.json");
  EXPECT_EQ(row.uid, "02A0:00000001");
  EXPECT_EQ(row.manufacturer, "Acme");
  EXPECT_EQ(row.device_label, "FOH 3");
  EXPECT_EQ(row.taken_at, "1970-01-01T00:00:02Z");
  EXPECT_EQ(row.issues, 3u);  // a finding, a live status entry, a problem
  EXPECT_EQ(all->snapshots[1].uid, "7FF1:0000000A");
  EXPECT_EQ(all->snapshots[2].manufacturer, "Acme Lighting");

  // The filter is trimmed and its hex digits match in either case, so this finds the 7FF1:0000000A
  // folder.
  const auto one = s.list_snapshots({" 7ff1:0000000a "});
  ASSERT_TRUE(one);
  ASSERT_EQ(one->snapshots.size(), 1u);
  EXPECT_EQ(s.list_snapshots({"nope"}).error(), "\"nope\" is not an RDM UID (MMMM:DDDDDDDD)");
  EXPECT_TRUE(server::BenchServer({}).list_snapshots({})->snapshots.empty());
}

// The tool's answer, written row by row as the store is read, is the text
// the whole record's value gives, refusal included.
TEST_F(CaptureReading, ListingWrittenAsReadIsTheRecordsResult) {
  server::BenchServer s({.store = store});
  // The four arguments cover no filter, a unit with captures, a well-formed UID without captures
  // and a malformed UID.
  for (const json& arguments :
       {json::object(), json{{"uid", "02a0:00000001"}}, json{{"uid", "0001:00000009"}},
        json{{"uid", "nope"}}}) {
    protocol::CallContext context;
    const auto written = s.call_tool("list_snapshots", arguments, context);
    // Holds for "nope" too: a refusal by the tool is still a result, not a protocol error.
    ASSERT_TRUE(written) << arguments;
    const auto params = server::decode_arguments<server::ListSnapshotsParams>(arguments);
    ASSERT_TRUE(params);
    EXPECT_EQ(*written, *server::tool_result_of(s.list_snapshots(*params))) << arguments;
  }
}

TEST_F(CaptureReading, ReadsASnapshotByAnyReference) {
  server::BenchServer s({.store = store});
  struct Case {
    std::string reference;
    std::string answer;  // the path read, or the error text
  };
  const std::string not_capture =
      ": not a capture in the captures folder — name one as `list_snapshots` or `list_sessions` "
      "gives it, or pass a UID";
  // A bare UID picks the unit's latest snapshot, here new.json at 2'000 over old.json at 1'000. A
  // well-formed UID with nothing on disk gets its own sentence, while "gone.json" is no UID and
  // gets the general one.
  for (const Case& c : std::vector<Case>{
           {"02a0:00000001", "02A0:00000001/new.json"},
           {"02A0:00000001/old.json", "02A0:00000001/old.json"},
           {"veltrix://captures/7FF1%3A0000000A/other.json", "7FF1:0000000A/other.json"},
           {"0001:00000002", "0001:00000002: no snapshot on disk"},
           {"gone.json", "gone.json" + not_capture},
           {"02A0:00000001/note.json",
            "02A0:00000001/note.json: a repair note, not a snapshot — `history` shows it under its "
            "visit"},
           {"02A0:00000001/watch.jsonl",
            "02A0:00000001/watch.jsonl: a monitor session, not a snapshot — use session_summary"},
       }) {
    const auto found = s.resolve_snapshot(c.reference);
    // The name read and the error share one column, so a case that succeeds where it should refuse
    // shows up as a mismatch.
    EXPECT_EQ(found ? found->capture.name : found.error(), c.answer) << c.reference;
  }

  // Through the tool: the whole record with its URLs capped.
  protocol::CallContext context;
  const auto answer = s.call_tool("read_snapshot", json{{"snapshot", "02A0:00000001"}}, context);
  ASSERT_TRUE(answer);
  const json result = json::parse(*answer);
  EXPECT_EQ(result["structuredContent"]["taken_at_unix_ms"], 2000);
  const auto refused = json::parse(*s.call_tool("read_snapshot", json{{"snapshot", "gone.json"}}, context));
  EXPECT_EQ(refused["isError"], true);
  EXPECT_EQ(refused["content"][0]["text"], "gone.json" + not_capture);
  // Without the required field the call fails as a protocol error and has no result, unlike the
  // unknown file above, which comes back as a result with `isError` set.
  const auto missing = s.call_tool("read_snapshot", json::object(), context);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message, "failed to deserialize parameters: missing field `snapshot`");
}

}  // namespace capture_reading_test
