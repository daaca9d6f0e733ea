// The assistant's resources: the listing's three families in order, capture
// titles and descriptions by kind, and reads by every reference form with
// their refusals.

#include "veltrix/mcp/server/resources.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "veltrix/json/json.hpp"
#include "veltrix/mcp/schema/entry.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace server = veltrix::mcp::server;
namespace captures = veltrix::mcp::captures;
namespace protocol = veltrix::mcp::protocol;
namespace vjson = veltrix::json;
namespace fs = std::filesystem;

namespace resources_test {

using nlohmann::json;

// Prints as 02A0:00000001 in the expected texts: four hex digits, a colon, then eight.
const veltrix::rdm::Uid kUid(0x02A0, 1);
constexpr std::uint64_t kAt = 1'700'000'000'000;  // 2023-11-14T22:13:20Z

// Parent directories are created first because an ofstream won't make them. Binary mode keeps
// newlines untranslated, and the temporary stream closes at the end of its statement, so the text
// is on disk when put returns.
void put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Built from fixed values, so separate calls give equal snapshots and the second test can compare
// a read with a fresh one. Model 171 is 0x00AB, which is how the titles show it.
veltrix::findings::snapshot::DiagnosticSnapshot snapshot() {
  veltrix::findings::snapshot::DiagnosticSnapshot s;
  s.taken_at_unix_ms = kAt;
  s.uid = kUid;
  s.identity.uid = kUid;
  s.identity.info.model_id = 171;
  s.rollup = veltrix::findings::assess::Severity::Warning;
  return s;
}

// The file name serves as both the end of the path and the name relative to the folder. The
// expected URIs are built from the relative name, so /caps never shows up in them.
captures::Capture capture_of(captures::Kind kind, const char* file) {
  return {fs::path("/caps") / file, file, std::make_shared<const captures::Kind>(std::move(kind))};
}

TEST(Resources, CaptureTitlesAndDescriptionsByKind) {
  // The quotes and the newline are deliberate: the description must show them escaped, as \" and
  // \n, which keeps it on one line.
  veltrix::stores::captures::RepairNote note{kUid, std::nullopt, kAt, "fan \"B\" swapped\n", {}};
  veltrix::stores::captures::RepairNote against = note;
  // One second earlier than kAt, so the text gains "against the report of 2023-11-14T22:13:19Z";
  // without a value that phrase is left out.
  against.about_unix_ms = kAt - 1000;
  veltrix::tasks::load::LoadReport load;
  load.uid = kUid;
  load.ended_ms = kAt;
  load.level = 255;
  // 2.5 and 3.5 together pin rounding of halves to the even neighbour: they print as 2 s and 4 s.
  // Rounding halves up would give 3 for the first, and truncating would give 3 for the second.
  load.held_s = 2.5;
  veltrix::tasks::load::LoadReport longer = load;
  longer.held_s = 3.5;
  // With no names set, the title falls back to numbers: model 7 becomes 02A0:0007 and the software
  // version becomes 01020304, with its leading zero kept.
  veltrix::tasks::template_::SettingsTemplate t;
  t.manufacturer_id = 0x02A0;
  t.model_id = 7;
  t.software_version_id = 0x01020304;
  t.source = kUid;
  t.read_at_unix_ms = kAt;
  t.settings.resize(2);
  veltrix::tasks::template_::SettingsTemplate named = t;
  named.manufacturer = "Acme";
  named.model = "Spot 300";
  named.software_version = "2.1";
  veltrix::findings::manufacturer_pids::ManufacturerPidFile table;
  table.manufacturer_id = 161;
  table.manufacturer = "Acme";
  // Blank entries are enough, since the description prints how many there are. The manufacturer ID
  // 161 appears there as 0x00A1.
  table.pids.resize(3);
  // Two empty polls and no summary: the text must say 2 polls, 0 events and name no worst
  // severity. The summed copy adds a summary, which supplies both the 4 events and "worst ERROR".
  captures::Session session{snapshot(), {{}, {}}, std::nullopt};
  captures::Session summed = session;
  summed.summary.emplace();
  summed.summary->events.resize(4);
  summed.summary->worst = veltrix::findings::assess::Severity::Error;

  struct Case {
    captures::Kind kind;
    std::string title;
    std::string description;
    // Cases that leave this out expect plain JSON; the two sessions override it because they hold
    // one object per line.
    std::string mime = "application/json";
  };
  const std::vector<Case> cases = {
      {{snapshot()},
       "model 0x00AB — snapshot",
       "Diagnostic snapshot of model 0x00AB (02A0:00000001) taken 2023-11-14T22:13:20Z, verdict "
       "WARNING. Schema: veltrix://schema/diagnostic-snapshot"},
      {{session},
       "model 0x00AB — monitor session",
       "Monitor session of model 0x00AB (02A0:00000001) started 2023-11-14T22:13:20Z: 2 polls, 0 "
       "events. One JSON object per line; schema: veltrix://schema/monitor-stream",
       "application/jsonl"},
      {{summed},
       "model 0x00AB — monitor session",
       "Monitor session of model 0x00AB (02A0:00000001) started 2023-11-14T22:13:20Z: 2 polls, 4 "
       "events, worst ERROR. One JSON object per line; schema: veltrix://schema/monitor-stream",
       "application/jsonl"},
      {{note},
       "02A0:00000001 — repair note",
       "Repair note on 02A0:00000001 written 2023-11-14T22:13:20Z: \"fan \\\"B\\\" swapped\\n\". "
       "Schema: veltrix://schema/repair-note"},
      {{against},
       "02A0:00000001 — repair note",
       "Repair note on 02A0:00000001 written 2023-11-14T22:13:20Z against the report of "
       "2023-11-14T22:13:19Z: \"fan \\\"B\\\" swapped\\n\". Schema: veltrix://schema/repair-note"},
      {{load},
       "02A0:00000001 — load run",
       "Load run of 02A0:00000001 ended 2023-11-14T22:13:20Z: held at 255 for 2 s.  Schema: "
       "veltrix://schema/load-report"},
      {{longer},
       "02A0:00000001 — load run",
       "Load run of 02A0:00000001 ended 2023-11-14T22:13:20Z: held at 255 for 4 s.  Schema: "
       "veltrix://schema/load-report"},
      {{t},
       "02A0:0007 on firmware 01020304 — settings template",
       "The settings this bench wants every 02A0:0007 on firmware 01020304 on, read "
       "2023-11-14T22:13:20Z from 02A0:00000001: 2 setting(s), the DMX address never among them. "
       "Schema: veltrix://schema/settings-template"},
      {{named}, "Acme Spot 300 on firmware 2.1 — settings template", ""},
      {{table},
       "Acme — manufacturer PID table",
       "Manufacturer-specific PID names for Acme (ESTA ID 0x00A1), 3 entries. Schema: "
       "veltrix://schema/manufacturer-pid-file"},
  };
  for (const Case& c : cases) {
    // The space in the name checks that the URI is percent-encoded (x%20y.json) while the name
    // field stays as written.
    const json r = server::resource_for(capture_of(c.kind, "x y.json"));
    EXPECT_EQ(r["title"], c.title);
    // An empty description marks a case that checks the title alone, as the named template does.
    if (!c.description.empty()) {
      EXPECT_EQ(r["description"], c.description);
    }
    EXPECT_EQ(r["mimeType"], c.mime);
    EXPECT_EQ(r["uri"], "veltrix://captures/x%20y.json");
    EXPECT_EQ(r["name"], "x y.json");
    // Exactly the five fields checked above, so a field added to the listing fails here until the
    // test covers it.
    EXPECT_EQ(r.size(), 5u);
  }
}

TEST(Resources, ListedInOrderAndReadByEveryForm) {
  veltrix::testing::TempDir dir;
  // The colon in the folder name is what later forces %3A in the URI, while the slash between
  // folder and file stays as it is.
  put(dir.path() / "02A0:00000001" / "snap.json", vjson::write_pretty(snapshot()));
  auto store = std::make_shared<captures::Store>(std::vector<fs::path>{dir.path()});
  server::BenchServer s({.store = store});

  const json listed = json::parse(*s.list_resources());
  const json& resources = listed["resources"];
  const std::size_t schemas = veltrix::mcp::schema::entries().size();
  const std::size_t helps = server::help_resources({}).size();
  // Asserted before any indexing, because the positions below are computed from these counts:
  // schemas start at 0, help topics at schemas, and the single capture comes last.
  ASSERT_EQ(resources.size(), schemas + helps + 1);
  EXPECT_EQ(resources[0]["uri"], "veltrix://schema/diagnostic-snapshot");
  EXPECT_EQ(resources[0]["mimeType"], "application/schema+json");
  // Without a help topic, resources[schemas] would be the capture, and the checks below would be
  // looking at the wrong family.
  ASSERT_GT(helps, 0u);
  EXPECT_EQ(resources[schemas]["mimeType"], "text/markdown");
  EXPECT_EQ(resources[schemas]["description"].get<std::string>().rfind("Veltrix help: ", 0), 0u);
  EXPECT_EQ(resources.back()["uri"], "veltrix://captures/02A0%3A00000001/snap.json");

  const std::string by_uri = "veltrix://captures/02A0%3A00000001/snap.json";
  // A read returns the snapshot with its URLs capped, not necessarily the bytes put on disk, so
  // the expected text goes through the same cap.
  const std::string text = vjson::write_pretty(snapshot().with_urls_capped(512, {}));
  // Three forms of one capture: the listed URI, the path relative to the folder and the absolute
  // path. canonical resolves any symlink in the temporary directory's own path.
  for (const std::string& uri : {by_uri, std::string("02A0:00000001/snap.json"),
                                 (fs::canonical(dir.path()) / "02A0:00000001/snap.json").string()}) {
    const auto read = s.read_resource(uri);
    ASSERT_TRUE(read) << uri;
    const json answer = json::parse(*read);
    // The answer echoes the reference as the caller wrote it, not the listed URI. Comparing whole
    // objects also rules out extra keys.
    EXPECT_EQ(answer, json({{"contents",
                             {{{"uri", uri}, {"mimeType", "application/json"}, {"text", text}}}}}));
  }
  const auto schema = json::parse(*s.read_resource("veltrix://schema/diagnostic-snapshot"));
  EXPECT_EQ(schema["contents"][0]["text"], veltrix::mcp::schema::entry("diagnostic-snapshot")->render());
  const std::string topic = resources[schemas]["uri"];
  // A fragment after the topic's URI must not stop the topic from being found.
  const auto help = json::parse(*s.read_resource(topic + "#anchor"));
  EXPECT_EQ(help["contents"][0]["mimeType"], "text/markdown");
  EXPECT_EQ(help["contents"][0]["text"].get<std::string>().rfind("# ", 0), 0u);

  struct Refusal {
    std::string uri;
    protocol::RpcError error;
  };
  // An empty schema name is refused with nothing after "no schema ", and the capitals in
  // Diagnostic-Snapshot show that names match by exact case.
  for (const Refusal& r : std::vector<Refusal>{
           {"veltrix://schema/", {-32002, "no schema "}},
           {"veltrix://schema/Diagnostic-Snapshot", {-32002, "no schema Diagnostic-Snapshot"}},
           {"veltrix://help/nope", {-32002, "no help topic veltrix://help/nope"}},
           {"veltrix://captures/gone.json",
            {-32002,
             "veltrix://captures/gone.json: not a capture in the captures folder — name one as "
             "`list_snapshots` or `list_sessions` gives it, or pass a UID"}},
       }) {
    const auto read = s.read_resource(r.uri);
    // Stops before error() is called on a result that holds a value.
    ASSERT_FALSE(read) << r.uri;
    EXPECT_EQ(read.error(), r.error);
  }
}

}  // namespace resources_test
