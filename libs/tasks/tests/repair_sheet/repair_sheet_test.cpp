/*
 * Pins the JSON form of a repair sheet from four sides: the exact text of a sparse record, the
 * round trip of a full one, what reading tolerates or refuses, and the schemas for written and
 * read documents. Two builders supply the records, the full one growing out of the bare one, and
 * each test makes its own copies, so the tests can run in any order. The last test also holds the
 * writer's real output against both schemas, so a change to a field usually has to be matched in
 * the expected text, the required lists and the descriptions together.
 */
#include "veltrix/tasks/repair_sheet/repair_sheet.hpp"

#include <gtest/gtest.h>

#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::tasks::repair_sheet {
namespace repair_sheet_test {

using Json = nlohmann::json;
using text::Sentence;

// Written as "7FF1:0000002A" in the expected text below: the second number is padded to eight hex
// digits.
constexpr rdm::Uid kUnit{0x7FF1, 0x2A};

// Fields not set here keep their defaults, which the first test sees written as a rollup of "ok"
// and null for the description and software label.
findings::compare::SnapshotRef ref(std::uint64_t taken) {
  findings::compare::SnapshotRef r;
  r.uid = kUnit;
  r.taken_at_unix_ms = taken;
  return r;
}

// The sentence id is fixed and its arguments are empty, so two results differ only in severity and
// text.
findings::symptom::Evidence evidence(findings::assess::Severity severity, const char* text) {
  findings::symptom::Evidence e;
  e.severity = severity;
  e.sentence = Sentence("evidence", {}, text);
  return e;
}

// Sets no optional and fills no list. `closed` is given because it is no optional: both schema
// forms require it, while `opened` may be null.
RepairSheet bare() {
  RepairSheet s;
  s.uid = kUnit;
  s.written_at_unix_ms = 1'700'000'000'000;
  s.closed = ref(5);
  return s;
}

// Every list holding something and every optional present.
RepairSheet full() {
  RepairSheet s = bare();
  // The line break must come out escaped and the ampersand unchanged; ReadBack looks for exactly
  // that in a raw string.
  s.shop = "Lamp & Co\nLeeds";
  // Designated initializers have to follow declaration order, so reordering the members of the
  // unit stops this from compiling.
  s.unit = {.manufacturer = "Acme",
            .model = "Spot",
            .label = "SL",
            .serial = "A1",
            .serial_blank = false,
            .firmware = "1.4",
            .dmx_address = 101,
            .personality = "16 bit"};
  s.opened = ref(1);
  // `opened` is an optional, so it must be filled by the line above before it is reached through
  // the arrow.
  s.opened->model_description = "Spot";
  s.finished = true;
  findings::symptom::SymptomReading dim;
  dim.symptom = findings::symptom::Symptom::Dim;
  dim.name = Sentence("symptom-dim", {}, "Dim");
  s.complaint = {dim};
  s.found = {evidence(findings::assess::Severity::Error, "found")};
  s.found[0].sub_device = 2;
  s.not_covered = {Sentence("repair-sheet-no-sensors", {}, "none")};
  stores::captures::RepairNote note;
  note.uid = kUnit;
  note.written_at_unix_ms = 3;
  note.text = "replaced the lamp";
  s.notes = {note};
  // One argument is a number and the other a string, so the round trip has to keep both kinds
  // apart.
  s.done = {
      Sentence("repair-sheet-reset-unread", {{"after", 0}, {"counter", "lamp_hours"}}, "reset")};
  s.checked = {Sentence("repair-sheet-walk", {{"count", 1}, {"passed", 1}}, "walked")};
  SheetLoad load;
  load.ended_at_unix_ms = 4;
  load.summary = Sentence("repair-sheet-load", {}, "load");
  s.under_load = {load};
  SheetSweep swept;
  swept.ended_at_unix_ms = 6;
  swept.summary = Sentence("repair-sheet-sweep", {}, "swept");
  sweep::SweepDifference difference;
  difference.kind = sweep::DifferenceKind::AppearedUnderLoad;
  difference.personalities = {1, 3};
  difference.line = evidence(findings::assess::Severity::Error, "LAMP FAIL");
  difference.sentence = Sentence("sweep-differs", {}, "differs");
  swept.differences = {difference};
  s.swept = {swept};
  // The two empty counters are written as null right beside lamp_hours 2104, which ReadBack
  // searches for. `lifetime` is an optional list, so it can be missing, empty or filled.
  s.leaving = {.rollup = findings::assess::Severity::Warning,
               .device_hours = 10,
               .lamp_hours = 2104,
               .lamp_strikes = std::nullopt,
               .power_cycles = std::nullopt,
               .lifetime = std::vector<Sentence>{Sentence("repair-sheet-lifetime", {}, "lifetime")},
               .outstanding = {evidence(findings::assess::Severity::Warning, "out")}};
  s.remarks = {Sentence("repair-sheet-no-opening", {}, "no opening")};
  return s;
}

// Comparing the whole text fixes key order as well as the two ways of showing absence: `opened`
// and the model are written as null, while `shop`, `serial`, `serial_blank` and `lifetime` get no
// key at all.
TEST(RepairSheet, EmptyListsWrittenAndOptionalKeysLeftOut) {
  RepairSheet s = bare();
  s.found_none =
      Sentence("repair-sheet-found-no-opening", {}, "No report was taken before the work began.");
  EXPECT_EQ(
      json::write(s),
      R"({"uid":"7FF1:0000002A","written_at_unix_ms":1700000000000,)"
      R"("unit":{"manufacturer":null,"model":null,"label":null,"firmware":null,"dmx_address":null,"personality":null},)"
      R"("opened":null,)"
      R"("closed":{"uid":"7FF1:0000002A","taken_at_unix_ms":5,"model_description":null,"software_version_label":null,"rollup":"ok"},)"
      R"("finished":false,"complaint":[],"found":[],)"
      R"("found_none":{"id":"repair-sheet-found-no-opening","args":{},"text":"No report was taken before the work began."},)"
      R"("not_covered":[],"notes":[],"done":[],"checked":[],"under_load":[],"swept":[],)"
      R"("leaving":{"rollup":"ok","device_hours":null,"lamp_hours":null,"lamp_strikes":null,"power_cycles":null,"outstanding":[]},)"
      R"("remarks":[]})");
}

TEST(RepairSheet, ReadBack) {
  const RepairSheet s = full();
  const std::string text = json::write(s);
  // The firmware follows the serial directly, which shows that a false `serial_blank` is not
  // written.
  EXPECT_NE(
      text.find(
          R"("shop":"Lamp & Co\nLeeds","unit":{"manufacturer":"Acme","model":"Spot","label":"SL","serial":"A1","firmware":"1.4","dmx_address":101,)"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("lamp_hours":2104,"lamp_strikes":null,"power_cycles":null,"lifetime":[)"),
            std::string::npos);
  auto back = json::read<RepairSheet>(text);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, s);

  // With no serial and the flag true, only the flag's key appears between label and firmware.
  RepairSheet blank = bare();
  blank.unit.serial_blank = true;
  EXPECT_NE(json::write(blank).find(R"("label":null,"serial_blank":true,"firmware":null)"),
            std::string::npos);

  // The lists with a reading default and the keys that may be left out may be
  // missing; a null optional reads as absent.
  Json doc = Json::parse(text);
  for (const char* key : {"not_covered", "checked", "under_load", "swept", "shop", "found_none"}) {
    doc.erase(key);
  }
  doc["unit"].erase("serial");
  doc["unit"]["model"] = nullptr;
  doc["leaving"].erase("lifetime");
  // This JSON type keeps object keys sorted, so the dumped text has another key order than the
  // writer's, and reading must not depend on it.
  back = json::read<RepairSheet>(doc.dump());
  ASSERT_TRUE(back) << back.error().message();
  // Starts from the full record, so everything not reset below must survive. `found_none` needs no
  // reset because full() never sets it.
  RepairSheet want = s;
  want.not_covered.clear();
  want.checked.clear();
  want.under_load.clear();
  want.swept.clear();
  want.shop.reset();
  want.unit.serial.reset();
  want.unit.model.reset();
  want.leaving.lifetime.reset();
  EXPECT_EQ(*back, want);

  // An empty lifetime list and a missing one stay apart through the text.
  RepairSheet emptied = s;
  // emplace() without arguments leaves the optional holding an empty list, which is not the same
  // as holding nothing.
  emptied.leaving.lifetime.emplace();
  EXPECT_NE(json::write(emptied).find(R"("lifetime":[])"), std::string::npos);
  const auto emptied_back = json::read<RepairSheet>(json::write(emptied));
  ASSERT_TRUE(emptied_back) << emptied_back.error().message();
  EXPECT_EQ(*emptied_back, emptied);
  RepairSheet absent = s;
  absent.leaving.lifetime.reset();
  // Shows that equality itself tells the two states apart; otherwise the comparison above would
  // prove little.
  EXPECT_NE(*emptied_back, absent);

  // The lists without a default are required.
  for (const char* key : {"complaint", "notes", "remarks"}) {
    // Parsed afresh each round so that just one key is missing and the error can only name that
    // one.
    Json d = Json::parse(text);
    d.erase(key);
    const auto refused = json::read<RepairSheet>(d.dump());
    ASSERT_FALSE(refused) << key;
    EXPECT_NE(refused.error().message().find(std::string("missing field `") + key + "`"),
              std::string::npos)
        << refused.error().message();
  }
}

// The written form requires every key the writer always puts out; the read form requires only
// those a reader cannot do without. `opened` shows the difference: always written, if only as
// null, yet free to be missing on reading.
TEST(RepairSheet, SchemaInBothForms) {
  const Json written = json::schema_document<RepairSheet>(json::SchemaForm::Written);
  const Json read = json::schema_document<RepairSheet>(json::SchemaForm::Read);
  EXPECT_EQ(written.at("description"), "One repair, read for the customer. See the module docs.");
  // Every property, described where the record says something of its own.
  for (const char* key : {"uid", "written_at_unix_ms", "unit", "leaving"}) {
    EXPECT_FALSE(written.at("properties").at(key).contains("description")) << key;
  }
  for (const char* key :
       {"shop", "opened", "closed", "finished", "complaint", "found", "found_none", "not_covered",
        "notes", "done", "checked", "under_load", "swept", "remarks"}) {
    EXPECT_TRUE(written.at("properties").at(key).contains("description")) << key;
  }
  // JSON arrays compare element by element, so the order of the names counts too. `shop` and
  // `found_none` are in neither list, since they are left out when empty.
  EXPECT_EQ(written.at("required"),
            Json::array({"uid", "written_at_unix_ms", "unit", "opened", "closed", "finished",
                         "complaint", "found", "not_covered", "notes", "done", "checked",
                         "under_load", "swept", "leaving", "remarks"}));
  EXPECT_EQ(read.at("required"),
            Json::array({"uid", "written_at_unix_ms", "unit", "closed", "finished", "complaint",
                         "found", "notes", "done", "leaving", "remarks"}));
  const Json& unit = written.at("$defs").at("SheetUnit");
  EXPECT_EQ(unit.at("description"), "The unit, as it leaves.");
  EXPECT_EQ(unit.at("required"), Json::array({"manufacturer", "model", "label", "firmware",
                                              "dmx_address", "personality"}));
  // Every member of the unit may be missing on reading, and then the keyword itself is absent
  // rather than an empty array.
  EXPECT_FALSE(read.at("$defs").at("SheetUnit").contains("required"));
  // Searches the property's dumped text, so the check does not depend on how deep the format is
  // nested.
  EXPECT_EQ(unit.at("properties").at("dmx_address").dump().find("uint16") != std::string::npos,
            true);
  const Json& leaving = written.at("$defs").at("Leaving");
  EXPECT_EQ(leaving.at("required"), Json::array({"rollup", "device_hours", "lamp_hours",
                                                 "lamp_strikes", "power_cycles", "outstanding"}));
  EXPECT_EQ(read.at("$defs").at("Leaving").at("required"), Json::array({"rollup", "outstanding"}));
  EXPECT_TRUE(leaving.at("properties").at("device_hours").contains("description"));
  EXPECT_FALSE(leaving.at("properties").at("lamp_hours").contains("description"));
  EXPECT_EQ(written.at("properties").at("found_none").at("description"),
            "Said in place of `found` when it lists nothing: \"nothing found in\nwhat the unit "
            "reports\", "
            "never that the unit is fine, or that no\nreport was taken before the work began. "
            "Absent when "
            "`found` lists\nsomething.");
  // These are the lists ReadBack could erase and get back empty. `found` has no default and so
  // stays required in the read form.
  for (const char* key : {"not_covered", "checked", "under_load", "swept"}) {
    EXPECT_EQ(written.at("properties").at(key).at("default"), Json::array()) << key;
  }
  EXPECT_FALSE(written.at("properties").at("found").contains("default"));
  EXPECT_TRUE(written.at("$defs").contains("SheetLoad"));
  const Json& sweep = written.at("$defs").at("SheetSweep");
  EXPECT_EQ(sweep.at("required"), Json::array({"ended_at_unix_ms", "summary", "differences"}));
  EXPECT_EQ(sweep.at("description"),
            "One mode sweep of the repair, read for the customer: the unit checked\nin each of its "
            "DMX modes, and what differed between them — the\nsweep's own differences, each "
            "re-rendered from its id.");
  EXPECT_TRUE(sweep.at("properties").at("summary").contains("description"));
  EXPECT_FALSE(sweep.at("properties").at("differences").contains("description"));

  // The skip returns from the test here, after the checks above have run; only the validator cases
  // below are lost.
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string w = json::schema_text(written);
  const std::string r = json::schema_text(read);
  const std::string whole = json::write(full());
  Json trimmed = Json::parse(whole);
  // Legal to read but not to write: the written form requires both `checked` and the unit's
  // firmware, while a null `opened` suits either form.
  trimmed.erase("checked");
  trimmed["opened"] = nullptr;
  trimmed["unit"].erase("firmware");
  Json wrong_type = Json::parse(whole);
  // 70000 is above 65535, the largest 16-bit value, so even the more lenient read form has to
  // refuse it.
  wrong_type["unit"]["dmx_address"] = 70000;
  // Each row gives a label, a schema and a document; a closing false marks a document the schema
  // must reject.
  EXPECT_EQ(
      veltrix::testing::check_schemas({{"full, written", w, whole},
                                       {"full, read", r, whole},
                                       {"bare, written", w, json::write(bare())},
                                       {"bare, read", r, json::write(bare())},
                                       {"trimmed, read", r, trimmed.dump()},
                                       {"trimmed, written", w, trimmed.dump(), false},
                                       {"address past 16 bits", r, wrong_type.dump(), false}}),
      "");
}

}  // namespace repair_sheet_test
}  // namespace veltrix::tasks::repair_sheet
