// Stored snapshots and line records: writing them, and reading, listing and
// choosing them back.

#include <gtest/gtest.h>

#include <fstream>

#include "stored_files.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/state/files/file_error.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::stores::captures {

using state::files::kDocumentCap;

namespace snapshots_test {

namespace fs = std::filesystem;
using findings::snapshot::DiagnosticSnapshot;

// Folder names write this unit as 7FF1-0000002A, with a dash, while JSON writes it as
// 7FF1:0000002A, with a colon; the tests below rely on both forms.
constexpr rdm::Uid kUnit{0x7FF1, 0x2A};
// A whole second, so adding less than 1000 ms keeps the same file name stamp, while adding 60'000
// moves it to 20231114T221420Z.
constexpr std::uint64_t kAt = 1'700'000'000'000;  // 20231114T221320Z

// The uid is set both on the snapshot and in its identity. Time and model are the parts callers
// vary, so snapshots in one test are told apart by those two.
DiagnosticSnapshot unit_at(std::uint64_t ms, std::string model = "Spot 300") {
  DiagnosticSnapshot s;
  s.taken_at_unix_ms = ms;
  s.uid = kUnit;
  s.identity.uid = kUnit;
  s.identity.model_description = rdm::pid::text::Text::read_back(model, 32);
  s.manufacturer = "Acme";
  s.rollup = findings::assess::Severity::Warning;
  s.problems = {text::Sentence("problem-silent", {}, "No answer.")};
  return s;
}

using test::write_text;

TEST(SaveSnapshot, PrettyDocumentsUnderFreshNamesThatReadBack) {
  testing::TempDir dir;
  const Captures store(dir.path());
  // kAt + 5 and kAt + 900 lie in the same second, so both saves want the stamp 20231114T221320Z.
  // The second must get the "-2" name instead of replacing the first.
  DiagnosticSnapshot widget = unit_at(kAt + 5);
  DiagnosticSnapshot rig = unit_at(kAt + 900);
  rig.universe = rdm::PortAddress::from_value(1);
  const auto first = store.save_snapshot(widget);
  const auto second = store.save_snapshot(rig);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, dir.path() / "7FF1-0000002A" / "20231114T221320Z-snapshot.json");
  EXPECT_EQ(*second, dir.path() / "7FF1-0000002A" / "20231114T221320Z-2-snapshot.json");
  test::expect_python_layout(*first);
  const auto doc = json::parse(*state::atomic::read_file(*first));
  // An absent universe is left out of the document, not written as null.
  EXPECT_FALSE(doc->contains("universe"));
  EXPECT_EQ((*json::parse(*state::atomic::read_file(*second)))["universe"], 1);
  // Comparing whole snapshots also proves that the milliseconds survive: the file name is cut to
  // the second, so 5 and 900 can only come back from the document.
  EXPECT_EQ(*read_document(*first), widget);
  EXPECT_EQ(*Captures::read_snapshot(*second), rig);
}

TEST(ReadDocument, RefusalsNameTheFault) {
  testing::TempDir dir;
  const fs::path doc = dir.path() / "20231114T221320Z-snapshot.json";
  // The first value is a complete, sound document, so the second value after it is the sole reason
  // for refusal.
  write_text(doc, json::write_pretty(unit_at(kAt)) + "\n{}\n");
  const auto trailing = read_document(doc);
  ASSERT_FALSE(trailing);
  EXPECT_EQ(trailing.error().code(), 0);  // other
  EXPECT_NE(trailing.error().message().find("trailing characters at line"), std::string::npos)
      << trailing.error().message();
  write_text(doc, "{\"uid\": \"7FF1:0000002A\"}");
  // Columns count from 1: the text is 24 characters long and its closing brace, where the object
  // ends without the field, is the 24th.
  EXPECT_EQ(read_document(doc).error().message(), "missing field `taken_at_unix_ms` at line 1 column 24");
  const auto missing = read_document(dir.path() / "gone-snapshot.json");
  EXPECT_TRUE(missing.error().not_found());
}

// Two orders are at work here: snapshots() sorts by the time inside each document, while
// latest_snapshot() and latest_snapshot_file() go by file name. The files are chosen so that the
// two disagree.
TEST(Snapshots, NewestFirstWithTheirNotes) {
  testing::TempDir dir;
  const Captures store(dir.path());
  const fs::path unit = store.unit_folder(kUnit);
  // Sound documents, one whose name sorts newest but was taken earliest, and
  // two taken in one millisecond.
  ASSERT_TRUE(store.save_snapshot(unit_at(kAt)));                       // ...Z-snapshot
  ASSERT_TRUE(store.save_snapshot(unit_at(kAt)));                       // ...Z-2-snapshot
  // Named for 2030 but taken a minute before kAt, so it comes last in the list and yet is the
  // latest by name.
  write_text(unit / "20300101T000000Z-snapshot.json", json::write_pretty(unit_at(kAt - 60'000, "Old")));
  ASSERT_TRUE(store.save_snapshot(unit_at(kAt + 60'000, "Newer")));
  // Left out without a word: damaged, trailing text, over the cap, a folder.
  write_text(unit / "20240101T000000Z-snapshot.json", "{\"taken_at_unix_ms\": 1");
  write_text(unit / "20240102T000000Z-snapshot.json", json::write(unit_at(kAt)) + "x");
  {
    // Trailing spaces are valid JSON, so size alone can rule this file out: the document plus
    // kDocumentCap spaces is always over the cap. The enclosing block closes the stream, so
    // everything is on disk before the store reads it.
    std::ofstream big(unit / "20240103T000000Z-snapshot.json");
    big << json::write(unit_at(kAt));
    big << std::string(kDocumentCap, ' ');
  }
  fs::create_directory(unit / "20240104T000000Z-snapshot.json");
  // Notes: two against kAt, one general, one against another time.
  ASSERT_TRUE(store.add_note(kUnit, kAt, "reseated ribbon"));
  ASSERT_TRUE(store.add_note(kUnit, std::nullopt, "general"));
  // A note belongs to a snapshot only when the milliseconds match exactly; one millisecond off,
  // this one must show up nowhere in the list.
  ASSERT_TRUE(store.add_note(kUnit, kAt + 1, "not this one"));
  ASSERT_TRUE(store.add_note(kUnit, kAt, "replaced fan"));

  const auto list = store.snapshots(kUnit);
  std::vector<std::string> names;
  for (const auto& s : list) names.push_back(s.path.filename().string());
  // Of the two taken at kAt, the later save ("-2") comes first. Sorting the names in descending
  // byte order would give the reverse, since '2' is less than 's'.
  EXPECT_EQ(names, (std::vector<std::string>{"20231114T221420Z-snapshot.json", "20231114T221320Z-2-snapshot.json",
                                             "20231114T221320Z-snapshot.json", "20300101T000000Z-snapshot.json"}));
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].snapshot.model_description, "Newer");
  EXPECT_EQ(list[0].snapshot.rollup, findings::assess::Severity::Warning);
  EXPECT_TRUE(list[0].notes.empty());
  // Notes are matched by unit and time, not by file, so both snapshots of that millisecond carry
  // the same two, in the order they were added.
  for (int i : {1, 2}) {
    ASSERT_EQ(list[i].notes.size(), 2u);
    EXPECT_EQ(list[i].notes[0].text, "reseated ribbon");
    EXPECT_EQ(list[i].notes[1].text, "replaced fan");
  }
  const nlohmann::json entry = json::to_value(list[1]);
  EXPECT_EQ(entry["path"], (unit / "20231114T221320Z-2-snapshot.json").string());
  EXPECT_EQ(entry["snapshot"]["uid"], "7FF1:0000002A");
  EXPECT_EQ(entry["notes"][0]["text"], "reseated ribbon");

  // The newest by name is 20300101...: it reads, although taken earliest.
  EXPECT_EQ(store.latest_snapshot(kUnit)->identity.model_description->shown, "Old");
  EXPECT_EQ(store.latest_snapshot_file(kUnit), unit / "20300101T000000Z-snapshot.json");
  write_text(unit / "20400101T000000Z-snapshot.json", "not json");
  EXPECT_FALSE(store.latest_snapshot(kUnit));  // the newest is damaged: no older one is tried
  // Found by its name, without reading it.
  EXPECT_EQ(store.latest_snapshot_file(kUnit), unit / "20400101T000000Z-snapshot.json");
  EXPECT_TRUE(store.seen(kUnit));
}

TEST(Snapshots, UnitsWithoutSnapshots) {
  testing::TempDir dir;
  const Captures store(dir.path());
  EXPECT_TRUE(store.snapshots(kUnit).empty());
  EXPECT_FALSE(store.latest_snapshot(kUnit));
  EXPECT_FALSE(store.latest_snapshot_file(kUnit));
  EXPECT_FALSE(store.seen(kUnit));
  // A note alone creates something for the unit but does not make it seen.
  ASSERT_TRUE(store.add_note(kUnit, std::nullopt, "in for service"));
  EXPECT_FALSE(store.seen(kUnit));
  // A capture of another kind is enough for seen(), while the snapshot lookups must still pass it
  // over.
  ASSERT_TRUE(Captures::open_fresh(store.unit_folder(kUnit), kAt, "monitor"));
  EXPECT_TRUE(store.seen(kUnit));
  EXPECT_TRUE(store.snapshots(kUnit).empty());
  EXPECT_FALSE(store.latest_snapshot(kUnit));
  EXPECT_FALSE(store.latest_snapshot_file(kUnit));
}

// record_line() gives a result holding an optional path: the outer layer fails on an error, the
// inner one is empty when there was nothing to file. Hence the double dereference below.
TEST(RecordLine, FilesDiscoveriesThatHeardSomeone) {
  testing::TempDir dir;
  const Captures store(dir.path());
  // Universe 0 is a real universe, distinct from none: it gives the name its ".u0" part, which a
  // record without a universe lacks.
  const LineRecord on_rig{kAt, rdm::PortAddress::from_value(0), {kUnit}, {}};
  // An unresolved device alone counts as having heard someone, so this record is filed although
  // `uids` is empty.
  const LineRecord on_widget{kAt, std::nullopt, {}, {rdm::Uid{0x7FF1, 0x2B}}};
  const auto rig = store.record_line(on_rig);
  const auto widget = store.record_line(on_widget);
  ASSERT_TRUE(rig && widget);
  EXPECT_EQ(**rig, dir.path() / "line" / "20231114T221320Z-discovery.u0.json");
  EXPECT_EQ(**widget, dir.path() / "line" / "20231114T221320Z-discovery.json");
  test::expect_python_layout(**rig);
  const auto doc = *json::parse(*state::atomic::read_file(**widget));
  EXPECT_EQ(json::write(doc), R"({"at_unix_ms":1700000000000,"uids":[],"unresolved":["7FF1:0000002B"]})");
  const auto nobody = store.record_line(LineRecord{kAt, std::nullopt, {}, {}});
  ASSERT_TRUE(nobody);
  EXPECT_FALSE(*nobody);
  // Only the two earlier records are there: the empty one succeeded without leaving a file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "line"), {}), 2);

  const LineRecord now = LineRecord::now(std::nullopt, {kUnit}, {});
  EXPECT_GT(now.at_unix_ms, kAt);
}

TEST(LastLineBefore, NewestReadableRecordOfTheUniverse) {
  testing::TempDir dir;
  const Captures store(dir.path());
  const fs::path line = dir.path() / "line";
  const auto u = [](std::uint16_t n) { return rdm::PortAddress::from_value(n); };
  const LineRecord u1_old{kAt, u(1), {kUnit}, {}};
  const LineRecord u1_new{kAt + 2000, u(1), {kUnit, rdm::Uid{0x7FF1, 0x2B}}, {}};
  // The newest record of all, and its ".u11" begins with ".u1": matching the universe by prefix
  // would wrongly return it for universe 1.
  const LineRecord u11{kAt + 9000, u(11), {rdm::Uid{0x7FF1, 0x99}}, {}};
  const LineRecord widget{kAt + 1000, std::nullopt, {kUnit}, {}};
  for (const LineRecord* r : {&u1_old, &u1_new, &u11, &widget}) ASSERT_TRUE(store.record_line(*r));

  EXPECT_EQ(store.last_line_before(u(1), UINT64_MAX), u1_new);  // not universe 11's
  EXPECT_EQ(store.last_line_before(u(11), UINT64_MAX), u11);
  EXPECT_EQ(store.last_line_before(std::nullopt, UINT64_MAX), widget);
  // The bound is exclusive: kAt + 2000 rules out u1_new, taken at exactly that time, and leaves
  // u1_old. With kAt as the bound, u1_old drops out too and nothing is left.
  EXPECT_EQ(store.last_line_before(u(1), kAt + 2000), u1_old);  // equal to the bound: not taken
  EXPECT_FALSE(store.last_line_before(u(1), kAt));
  EXPECT_FALSE(store.last_line_before(u(1), 0));
  EXPECT_FALSE(store.last_line_before(u(2), UINT64_MAX));

  // Newer files that are skipped: one without `uids`, one whose record says
  // another universe, one named for no universe that holds one.
  write_text(line / "20300101T000000Z-discovery.u1.json", R"({"at_unix_ms": 1, "universe": 1})");
  // These names sort after every record stored above, so the search meets them first and must go
  // on to older files. latest_snapshot() differs: it stops at a damaged newest file.
  write_text(line / "20300102T000000Z-discovery.u1.json", R"({"at_unix_ms": 2, "universe": 4, "uids": []})");
  write_text(line / "20300103T000000Z-discovery.json", R"({"at_unix_ms": 3, "universe": 1, "uids": []})");
  EXPECT_EQ(store.last_line_before(u(1), UINT64_MAX), u1_new);
  EXPECT_EQ(store.last_line_before(std::nullopt, UINT64_MAX), widget);
  // A record without `unresolved`, with a null universe, reads.
  write_text(line / "20300104T000000Z-discovery.json", R"({"at_unix_ms": 4, "universe": null, "uids": ["7FF1:0000002A"], "x": 0})");
  // Its own time is 4 ms, far before widget's kAt + 1000, yet it wins, so newest is decided by
  // file name. The unknown field `x` is ignored.
  EXPECT_EQ(store.last_line_before(std::nullopt, UINT64_MAX), (LineRecord{4, std::nullopt, {kUnit}, {}}));
}

TEST(LineRecordJson, ReadingRules) {
  struct Case {
    const char* text;
    const char* error;  // none: reads
  };
  // `unresolved` may be missing but not null, unlike `universe`, which may be either. A universe
  // of 32768 is refused with the number in the message, and a repeated field is an error even when
  // both values agree.
  const Case cases[] = {
      {R"({"at_unix_ms": 1, "uids": []})", nullptr},
      {R"({"uids": []})", "missing field `at_unix_ms`"},
      {R"({"at_unix_ms": 1})", "missing field `uids`"},
      {R"({"at_unix_ms": 1, "uids": [], "unresolved": null})", "invalid type"},
      {R"({"at_unix_ms": 1, "universe": 32768, "uids": []})", "32768"},
      {R"({"at_unix_ms": 1, "uids": [], "uids": []})", "duplicate field `uids`"},
  };
  for (const auto& c : cases) {
    const auto r = json::read<LineRecord>(c.text);
    EXPECT_EQ(bool(r), c.error == nullptr) << c.text;
    // The error is looked at only when reading failed and a failure was expected; a mismatch
    // between the two has already been reported by the check above.
    if (!r && c.error) {
      EXPECT_NE(r.error().message().find(c.error), std::string::npos) << r.error().message();
    }
  }
}

}  // namespace snapshots_test
}  // namespace veltrix::stores::captures
