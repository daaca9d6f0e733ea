// The served schema documents: lookup by exact name, the document frame and
// its key order, byte-identical renders, and every document checked as a
// 2020-12 schema by python3-jsonschema with written records against it.

#include "veltrix/mcp/schema/entry.hpp"

#include <gtest/gtest.h>

#include <set>

#include "veltrix/findings/finish/finish_record.hpp"
#include "veltrix/tasks/monitor/stream_line.hpp"
#include "veltrix/tasks/output/hold_report.hpp"
#include "veltrix/tasks/repair_sheet/repair_sheet.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/tasks/walk/walk_journal_line.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace schema = veltrix::mcp::schema;

namespace entry_test {

using nlohmann::json;

// A name must match in full. The misses differ from a real name by letter case, a `.json` suffix,
// a leading blank, a path prefix, or by being empty, so a lookup that trims or folds case fails
// here.
TEST(SchemaEntry, LookupIsExact) {
  // ASSERT rather than EXPECT, because the next line dereferences the looked-up entry.
  ASSERT_TRUE(schema::entry("backup"));
  EXPECT_EQ(schema::entry("backup")->title, "Veltrix backup manifest");
  for (const char* miss : {"Backup", "backup.json", " backup", "schema/backup", ""})
    EXPECT_FALSE(schema::entry(miss)) << miss;
  EXPECT_TRUE(schema::entry("pid-export"));
  EXPECT_TRUE(schema::entry("comparison"));
  EXPECT_TRUE(schema::entry("model"));
  std::set<std::string_view> names;
  // `insert().second` is false when the name is already in the set, so a duplicate in the table
  // fails and prints the name.
  for (const auto& e : schema::entries()) EXPECT_TRUE(names.insert(e.name).second) << e.name;
  EXPECT_EQ(schema::entries().front().name, "diagnostic-snapshot");
  EXPECT_EQ(schema::entries().back().name, "comparison");
  // Every document, in the order of the table.
  std::vector<std::string_view> order;
  for (const auto& e : schema::entries()) order.push_back(e.name);
  // The order of the table is pinned, not just its content: adding, removing or moving an entry
  // needs the same change here.
  const std::vector<std::string_view> expected = {"diagnostic-snapshot",
                                                  "session-summary",
                                                  "monitor-stream",
                                                  "wire-log",
                                                  "pid-export",
                                                  "manufacturer-pid-file",
                                                  "model",
                                                  "model-export",
                                                  "quirk-report",
                                                  "repair-note",
                                                  "finish-record",
                                                  "walk-record",
                                                  "walk-journal",
                                                  "load-report",
                                                  "sweep-record",
                                                  "repair-sheet",
                                                  "settings-template",
                                                  "apply-report",
                                                  "hold-report",
                                                  "behaviour-report",
                                                  "backup",
                                                  "comparison"};
  EXPECT_EQ(order, expected);
}

TEST(SchemaEntry, DocumentFrame) {
  for (const auto& e : schema::entries()) {
    // Two renders of one entry must agree byte for byte, so nothing that varies between calls may
    // enter the text.
    const std::string text = e.render();
    EXPECT_EQ(text, e.render()) << e.name;
    // Guards the subtraction below: with fewer than two characters `size() - 2` would wrap round
    // and `substr` would throw.
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(text.size() - 2), "}\n") << e.name;
    // `rfind(prefix, 0)` can match only at position 0, which makes it a starts-with test. The
    // prefix fixes the two-space indent and the key order `$id`, `$schema`, `title`. For `backup`
    // the `$id` is `kSchemaBase` followed by `backup.json`.
    EXPECT_EQ(text.rfind(
                  "{\n  \"$id\": \"" + std::string(schema::kSchemaBase) + std::string(e.name) +
                      ".json\",\n  \"$schema\": \"https://json-schema.org/draft/2020-12/schema\",\n"
                      "  \"title\": ",
                  0),
              0u)
        << e.name;
    const json doc = json::parse(text);
    EXPECT_EQ(doc["title"], e.title);
    EXPECT_EQ(doc["description"], e.description);
    // `$defs` may be left out, but a document that has the key must define something under it.
    if (doc.contains("$defs")) {
      EXPECT_FALSE(doc["$defs"].empty()) << e.name;
    }
    // The order is read from the text because the parsed `json` object keeps its keys sorted and
    // has lost the order they were written in.
    EXPECT_LT(text.find("\"title\""), text.find("\"description\"")) << e.name;
  }
  const json finish = json::parse(schema::entry("finish-record")->render());
  EXPECT_EQ(finish["description"].get<std::string>().rfind("What Finish Repair did to a unit", 0),
            0u);
  // These definitions are looked up by name, so renaming one in the walk record's schema breaks
  // this list. Further definitions may be added without touching it.
  const json walk = json::parse(schema::entry("walk-record")->render());
  for (const char* def : {"Uid", "WalkSource", "WalkedChannel", "NameSource", "Verdict", "HeldWith",
                          "WalkLevel", "Sentence"})
    EXPECT_TRUE(walk["$defs"].contains(def)) << def;
  EXPECT_TRUE(json::parse(schema::entry("walk-journal")->render())["$defs"].contains("WalkPlan"));
}

// Collects schema and record pairs first and hands them to the checker in one call at the end.
TEST(SchemaEntry, DocumentsAreValidAndDescribeStoredRecords) {
  // Without the Python package the test is skipped, so a run on such a machine tells nothing about
  // whether the schemas fit the records.
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  std::vector<veltrix::testing::SchemaCase> cases;
  // Every entry of the table goes in once with the bare record `null`, so a document with no
  // written record below still reaches the checker.
  for (const auto& e : schema::entries())
    cases.push_back({std::string(e.name), e.render(), "null", false});
  // A default-constructed record shows what the writer puts out when nothing has been filled in,
  // and the schema has to accept that form too.
  cases.push_back({"finish record", schema::entry("finish-record")->render(),
                   veltrix::json::write_pretty(veltrix::findings::finish::FinishRecord{})});
  cases.push_back({"hold report", schema::entry("hold-report")->render(),
                   veltrix::json::write_pretty(veltrix::tasks::output::HoldReport{})});
  cases.push_back(
      {"snapshot", schema::entry("diagnostic-snapshot")->render(),
       veltrix::json::write_pretty(veltrix::findings::snapshot::DiagnosticSnapshot{})});
  cases.push_back({"repair sheet", schema::entry("repair-sheet")->render(),
                   veltrix::json::write(veltrix::tasks::repair_sheet::RepairSheet{})});
  namespace walk = veltrix::tasks::walk;
  // This record has a channel filled in, so the nested channel part of the schema is exercised,
  // including a verdict and a note.
  walk::WalkRecord record;
  record.about_unix_ms = 5;
  walk::WalkedChannel channel;
  channel.channel = 1;
  channel.name = "Dimmer";
  channel.verdict = walk::Verdict::Fail;
  channel.note = "stays dark";
  record.channels = {channel};
  record.incomplete = true;
  cases.push_back(
      {"walk record", schema::entry("walk-record")->render(), veltrix::json::write_pretty(record)});
  walk::WalkMark mark;
  mark.channel = 1;
  mark.verdict = walk::Verdict::Skip;
  // The mark is wrapped in `MarkLine` and then in `WalkJournalLine`, because the schema describes
  // a whole journal line and not the bare mark.
  cases.push_back({"walk journal mark", schema::entry("walk-journal")->render(),
                   veltrix::json::write(walk::WalkJournalLine(walk::MarkLine{mark}))});
  namespace monitor = veltrix::tasks::monitor;
  // Rendered once and shared by the three cases below: baseline, poll and summary lines must each
  // fit the same document.
  const std::string stream = schema::entry("monitor-stream")->render();
  cases.push_back({"monitor baseline line", stream,
                   veltrix::json::write(monitor::StreamLine(monitor::Baseline{}))});
  cases.push_back(
      {"monitor poll line", stream,
       veltrix::json::write(monitor::StreamLine(monitor::Poll{{}, std::nullopt, 1.5}))});
  cases.push_back({"monitor summary line", stream,
                   veltrix::json::write(monitor::StreamLine(monitor::Summary{}))});
  // An empty string means no complaint. Otherwise the comparison prints the checker's text, which
  // is why the cases carry names.
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

}  // namespace entry_test
