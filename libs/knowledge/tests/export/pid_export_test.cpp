/*
 * Tests how a snapshot of one fixture is compared with loaded PID tables and turned into a
 * proposed table file. The helpers build matching pairs, a ParamInfo as the fixture reports it and
 * a PidEntry as a table holds it, and the tests alter one side to provoke a given outcome. The
 * tests cover the sorting of PIDs into lists, the file's brand and source text, date formatting,
 * and the JSON form with its schema.
 */
#include "veltrix/knowledge/export/pid_export.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::knowledge::export_ {
namespace pid_export_test {

using findings::manufacturer_pids::ManufacturerPids;
using findings::manufacturer_pids::PidEntry;
using findings::snapshot::DiagnosticSnapshot;
using findings::snapshot::ParamInfo;
using findings::snapshot::ParamNameSource;

constexpr std::uint64_t k2026 = 1781654400000;  // 2026-06-17 00:00 UTC

// A unit of 0x1234 with a model description and version label, read on 2026-06-17.
DiagnosticSnapshot unit(std::vector<ParamInfo> parameters, std::uint16_t manufacturer = 0x1234) {
  DiagnosticSnapshot s;
  s.uid = rdm::Uid{manufacturer, 0x42};
  // One hour past midnight, so the expected date also shows that the time of day is dropped.
  s.taken_at_unix_ms = k2026 + 3'600'000;
  // The numeric ids appear in the model line once a test removes the two text labels.
  s.identity.info.model_id = 0x0042;
  s.identity.info.software_version_id = 0x00030100;
  s.identity.model_description = rdm::pid::text::Text{"Spot 700", std::nullopt};
  s.identity.software_version_label = rdm::pid::text::Text{"3.1", std::nullopt};
  s.parameters = std::move(parameters);
  return s;
}

// A parameter the fixture describes itself, with name, type and settable flag, which makes it
// eligible for the proposed file.
ParamInfo described(std::uint16_t pid, const char* name, std::vector<findings::manufacturer_pids::EnumValue> labels = {}) {
  ParamInfo p;
  p.pid = pid;
  p.name = name;
  p.name_source = ParamNameSource::Fixture;
  p.manufacturer_specific = true;
  p.data_type = "u8";
  p.settable = true;
  p.enum_labels = std::move(labels);
  return p;
}

// A parameter known by number only, with no name or type from the fixture. PIDs from 0x8000 up
// count as manufacturer specific, so 0x0060 is not private and 0x8003 is.
ParamInfo listed(std::uint16_t pid, ParamNameSource source = ParamNameSource::Unknown) {
  ParamInfo p;
  p.pid = pid;
  p.name_source = source;
  p.manufacturer_specific = pid >= 0x8000;
  return p;
}

// Copies field by field, so the table entry equals what the fixture describes until a test changes
// one side. A missing name becomes an empty string.
PidEntry entry_of(const ParamInfo& p) {
  return PidEntry{p.pid, p.name.value_or(""), p.data_type, p.settable, p.enum_labels,
                  p.metadata_version, p.metadata_json};
}

// Loads one brand's table under the given id; the expectation makes a refused table show up in the
// calling test.
ManufacturerPids tables(std::vector<PidEntry> entries, std::uint16_t id = 0x1234) {
  ManufacturerPids t;
  EXPECT_TRUE(t.add(id, "Acme", std::move(entries)));
  return t;
}

// Runs one snapshot per case against a table and checks which list each PID lands in, and what the
// file then proposes.
TEST(PidExport, SortsWhatTheFixtureDescribes) {
  const ParamInfo fan = described(0x8001, "FAN_MODE", {{0, "Auto"}, {1, "Quiet"}});
  ParamInfo swapped = fan;
  // The same labels in another order must count as a change, so label lists are compared in
  // sequence.
  std::swap(swapped.enum_labels[0], swapped.enum_labels[1]);
  ParamInfo unnamed = described(0x8005, "x");
  unnamed.name.reset();
  const ParamInfo fresh = described(0x8004, "NEW_ONE");
  ParamInfo unsettable = described(0x8006, "LAMP");

  PidEntry table_lamp = entry_of(unsettable);
  // The fixture says settable and the table says nothing, which must count as a difference.
  table_lamp.settable.reset();
  PidEntry table_unnamed = entry_of(unnamed);
  // Here the table knows a name that the fixture does not report, the reverse of the usual gap.
  table_unnamed.name = "HAS_A_NAME";
  const ManufacturerPids loaded = tables({entry_of(fan), table_lamp, table_unnamed,
                                          PidEntry{0x8020, "NAMED", {}, {}, {}, {}, {}}});
  // Stored under 0x4321 while the units are 0x1234, so its name for 0x8003 must not be used.
  const ManufacturerPids other_brand = tables({PidEntry{0x8003, "ELSEWHERE", {}, {}, {}, {}, {}}}, 0x4321);

  // The lists are in the order expected from the export. In the last case the fixture lists
  // 0x8004, 0x8001 and 0x8002: new_pids keeps that order as 0x8004, 0x8002, while the file is
  // sorted and also takes in the changed 0x8001.
  struct Case {
    const char* what;
    std::vector<ParamInfo> parameters;
    const ManufacturerPids* tables;
    std::vector<std::uint16_t> new_pids, changed, known, undescribed, file_pids;
  };
  const Case cases[] = {
      {"nothing private", {listed(0x0060, ParamNameSource::Standard)}, &loaded, {}, {}, {}, {}, {}},
      {"new to the tables", {fresh}, &loaded, {0x8004}, {}, {}, {}, {0x8004}},
      {"known as it is", {fan}, &loaded, {}, {}, {0x8001}, {}, {}},
      {"labels in another order", {swapped}, &loaded, {}, {0x8001}, {}, {}, {0x8001}},
      {"settable absent in the table", {unsettable}, &loaded, {}, {0x8006}, {}, {}, {0x8006}},
      {"described without a name", {unnamed}, &loaded, {}, {0x8005}, {}, {}, {0x8005}},
      {"undescribed, ascending", {listed(0x8010), listed(0x8003)}, &loaded, {}, {}, {}, {0x8003, 0x8010}, {}},
      {"undescribed but named by a table", {listed(0x8020, ParamNameSource::Table)}, &loaded, {}, {}, {}, {}, {}},
      {"named only for another brand", {listed(0x8003)}, &other_brand, {}, {}, {}, {0x8003}, {}},
      {"file in PID order", {fresh, swapped, described(0x8002, "B")}, &loaded,
       {0x8004, 0x8002}, {0x8001}, {}, {}, {0x8001, 0x8002, 0x8004}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PidExport e = export_pids(unit(c.parameters), *c.tables, true);
    EXPECT_EQ(e.new_pids, c.new_pids);
    std::vector<std::uint16_t> changed;
    for (const PidChange& ch : e.changed) {
      changed.push_back(ch.pid);
      // The table side must be the loaded entry itself. Device number 1 differs from the unit's
      // 0x42, as the table belongs to the manufacturer and not to one device.
      EXPECT_EQ(ch.table, *c.tables->lookup(rdm::Uid{0x1234, 1}, ch.pid));
      EXPECT_NE(ch.table, ch.fixture);
    }
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(e.known, c.known);
    EXPECT_EQ(e.undescribed, c.undescribed);
    // PIDs the fixture leaves undescribed go into the file as wanted.
    EXPECT_EQ(e.file.wanted, c.undescribed);
    std::vector<std::uint16_t> file_pids;
    for (const PidEntry& p : e.file.pids) file_pids.push_back(p.pid);
    EXPECT_EQ(file_pids, c.file_pids);
    // Nothing to propose: no problems, no warnings.
    if (file_pids.empty() && c.undescribed.empty()) {
      // validate_file() calls a table with no named and no wanted PIDs empty; an export with
      // nothing to propose must not pass that on as a problem.
      EXPECT_TRUE(e.problems.empty());
      EXPECT_TRUE(e.warnings.empty());
    }
  }
}

// Checks the file's heading texts and the findings attached to it.
TEST(PidExport, TheProposedFile) {
  DiagnosticSnapshot s = unit({described(0x8001, "FAN_MODE")}, 0x7FF1);
  const PidExport shared = export_pids(s, ManufacturerPids(), true);
  EXPECT_EQ(shared.manufacturer_id, 0x7FF1);
  // Built from the two text labels; the numeric ids stand in when the labels are missing, as
  // tested below.
  EXPECT_EQ(shared.model, "Spot 700, software 3.1");
  EXPECT_EQ(shared.file.manufacturer, "RESERVED FOR PROTOTYPING/EXPERIMENTAL USE ONLY");
  EXPECT_EQ(shared.file.source,
            "Captured by Veltrix 0.14.0 from the fixture's own PARAMETER_DESCRIPTION / "
            "ENUM_LABEL / METADATA_JSON: Spot 700, software 3.1, 2026-06-17");
  ASSERT_EQ(shared.problems.size(), 1u);
  EXPECT_EQ(shared.problems[0].id(), "validate-prototyping-block");
  // The finding's file argument is the manufacturer name here, not a path.
  EXPECT_EQ(shared.problems[0].args().at("file"),
            text::Arg("RESERVED FOR PROTOTYPING/EXPERIMENTAL USE ONLY"));
  EXPECT_TRUE(shared.warnings.empty());  // no label of its own

  // With false as the last argument the source text also names the single unit by its UID; with
  // true, as above, it does not.
  const PidExport own = export_pids(s, ManufacturerPids(), false);
  EXPECT_TRUE(own.file.source->ends_with("software 3.1, unit 7FF1:00000042, 2026-06-17"))
      << *own.file.source;

  // Brand: the tables' name, the resolved brand, the unit's label, the registry, else unregistered.
  DiagnosticSnapshot odd = unit({described(0x8001, "A")}, 0x7FE1);
  // From here on the same snapshot gains one brand source at a time, from weakest to strongest,
  // and each must override the one before. The order of these statements is therefore part of the
  // test.
  odd.identity.model_description.reset();
  odd.identity.software_version_label.reset();
  EXPECT_EQ(export_pids(odd, ManufacturerPids(), true).file.manufacturer, "0x7FE1 (unregistered here)");
  EXPECT_EQ(model_line(odd), "model 0x0042, software 0x00030100");
  odd.identity.manufacturer_label = rdm::pid::text::Text{"Stagebright", std::nullopt};
  EXPECT_EQ(export_pids(odd, ManufacturerPids(), true).file.manufacturer, "Stagebright");
  odd.manufacturer = "Resolved";
  EXPECT_EQ(export_pids(odd, ManufacturerPids(), true).file.manufacturer, "Resolved");
  // A table without entries still supplies its brand name, and it wins over both names in the
  // snapshot.
  EXPECT_EQ(export_pids(odd, tables({}, 0x7FE1), true).file.manufacturer, "Acme");

  // A label that shares no word with the registered name is a warning.
  DiagnosticSnapshot martin = unit({described(0x8001, "A")}, 0x4D50);
  martin.identity.manufacturer_label = rdm::pid::text::Text{"Stagebright", std::nullopt};
  const PidExport warned = export_pids(martin, ManufacturerPids(), true);
  ASSERT_EQ(warned.warnings.size(), 1u);
  EXPECT_EQ(warned.warnings[0].id(), "validate-brand-mismatch");

  // One PID listed twice keeps the snapshot's order and is reported.
  const PidExport twice = export_pids(unit({described(0x8001, "A"), described(0x8001, "B")}),
                                      ManufacturerPids(), true);
  // Both entries stay in the file; the repeat is reported and not merged away.
  ASSERT_EQ(twice.file.pids.size(), 2u);
  EXPECT_EQ(twice.file.pids[0].name, "A");
  ASSERT_EQ(twice.problems.size(), 1u);
  EXPECT_EQ(twice.problems[0].id(), "validate-duplicate-pid");
}

// The day turns at exactly 86,400,000 ms: one millisecond less is still 1 January 1970. The last
// value is day 11,016, which is 29 February because 2000, divisible by 400, is a leap year.
TEST(PidExport, Dates) {
  EXPECT_EQ(date(0), "1970-01-01");
  EXPECT_EQ(date(86'399'999), "1970-01-01");
  EXPECT_EQ(date(86'400'000), "1970-01-02");
  EXPECT_EQ(date(k2026), "2026-06-17");
  EXPECT_EQ(date(951'782'400'000), "2000-02-29");
}

// Writes an empty and a filled export, reads both back, and checks the text against the generated
// schemas.
TEST(PidExport, JsonAndSchema) {
  const PidExport nothing = export_pids(unit({}), ManufacturerPids(), true);
  const std::string empty = json::write(nothing);
  // The lists of the export are written even when empty, in this order.
  EXPECT_NE(empty.find(R"("new":[],"changed":[],"known":[],"undescribed":[],"problems":[],"warnings":[]})"),
            std::string::npos);
  // Inside the file, by contrast, an empty wanted list is left out, and reading must restore it as
  // empty.
  EXPECT_EQ(empty.find("wanted"), std::string::npos);
  EXPECT_EQ(*json::read<PidExport>(empty), nothing);

  const ParamInfo fan = described(0x8001, "FAN_MODE", {{0, "Auto"}});
  ParamInfo renamed = fan;
  // The table still says FAN_MODE, so 0x8001 becomes a change. With 0x8002 new, 0x8009 undescribed
  // and an id from the prototyping block, several lists are filled at once.
  renamed.name = "FAN";
  const PidExport full =
      export_pids(unit({renamed, described(0x8002, "NEW"), listed(0x8009)}, 0x7FF1),
                  tables({entry_of(fan)}, 0x7FF1), false);
  const std::string text = json::write(full);
  // The export writes ids and PIDs as decimal numbers, 0x7FF1 as 32753 and 0x8002 as 32770, while
  // the file inside it writes PIDs as hex strings.
  EXPECT_NE(text.find(R"("manufacturer_id":32753,)"), std::string::npos);
  EXPECT_NE(text.find(R"("new":[32770],)"), std::string::npos);
  EXPECT_NE(text.find(R"("wanted":["0x8009"])"), std::string::npos);
  auto back = json::read<PidExport>(text);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, full);

  const auto read = json::schema_document<PidExport>(json::SchemaForm::Read);
  // problems and warnings are not required on reading; a text without problems gets an empty list
  // by default.
  EXPECT_EQ(read.at("required"), nlohmann::json::array({"manufacturer_id", "model", "file", "new",
                                                        "changed", "known", "undescribed"}));
  EXPECT_EQ(read.at("properties").at("problems").at("default"), nlohmann::json::array());
  // Comes after the checks that need no Python, so those run even where the module is absent.
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  std::vector<veltrix::testing::SchemaCase> cases;
  // Both texts must satisfy both forms of the schema, which makes four cases.
  for (auto form : {json::SchemaForm::Read, json::SchemaForm::Written}) {
    const std::string schema = json::schema_text(json::schema_document<PidExport>(form));
    cases.push_back({"empty", schema, empty});
    cases.push_back({"full", schema, text});
  }
  // An empty result means that no case failed.
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

}  // namespace pid_export_test
}  // namespace veltrix::knowledge::export_
