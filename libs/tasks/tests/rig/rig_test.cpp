// The rig sheet and the sensors sheet: rows from snapshots, sheet order, and
// both CSV texts read back with Python's csv module.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltrix/tasks/rig/rig.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::tasks::rig {
namespace rig_test {

using rdm::Uid;
using findings::snapshot::DiagnosticSnapshot;
using findings::snapshot::SensorReading;
const text::Locale kEn;
const knowledge::quirks::ProfileLibrary kNoModels;
// In milliseconds; as UTC this is 2023-11-14T22:13:20Z, the time expected in the scanned_at and
// read_at cells.
constexpr std::uint64_t kAt = 1'700'000'000'000;

rdm::pid::text::Text device_text(std::string s) { return {std::move(s), std::nullopt}; }

// The UID goes into both the snapshot and its identity so that the two agree. Without a universe
// the field stays unset, which sorts the unit ahead of those that have one. The footprint of 14 is
// the larger value in the later comparison with a personality footprint of 10.
DiagnosticSnapshot unit(std::uint32_t n, std::uint16_t address, std::optional<std::uint16_t> universe = {}) {
  DiagnosticSnapshot s;
  s.uid = Uid{0x4D50, n};
  s.identity.uid = s.uid;
  s.taken_at_unix_ms = kAt;
  s.config.start_address = address;
  s.config.footprint = 14;
  s.config.personality = 1;
  if (universe) s.universe = rdm::PortAddress::from_value(*universe);
  s.manufacturer = "Martin Professional";
  return s;
}

// Raw and scaled values are given separately because the sheet can show either: 412 and 41.2 for a
// good reading, but the raw one when the sensor's definition is found wrong.
SensorReading reading(std::uint8_t number, std::int16_t raw, double value) {
  SensorReading r;
  r.number = number;
  r.name = "Sensor " + std::to_string(number);
  r.kind = "temperature";
  r.unit = "\u00B0C";
  r.raw = raw;
  r.value = value;
  r.normal = {0, 70};
  return r;
}

TEST(Rig, CellsAndNumbers) {
  // Tiny values round to a plain 0, and -0.00001 must not come out as -0. Large values stay out of
  // exponent form, so 1e6 is written in full.
  const struct {
    std::optional<double> value;
    const char* text;
  } numbers[] = {{21.5, "21.5"}, {100, "100"}, {0.00004, "0"}, {-0.00001, "0"},
                 {-3.25, "-3.25"}, {1e6, "1000000"}, {std::nullopt, ""}};
  for (const auto& n : numbers) EXPECT_EQ(num(n.value).text, n.text);
  // A leading =, - or tab could make a spreadsheet take the cell as a formula, so an apostrophe
  // goes in front. Only the start counts: a=b stays as it is.
  EXPECT_EQ(inert("=SUM(A1)"), "'=SUM(A1)");
  EXPECT_EQ(inert("-3 dB"), "'-3 dB");
  EXPECT_EQ(inert("\tx"), "'\tx");
  EXPECT_EQ(inert("a=b"), "a=b");
  EXPECT_EQ(inert(""), "");
  EXPECT_EQ(escape({"", true}), "\"\"");
  EXPECT_EQ(escape({"", false}), "");
  // The flag marks a text cell, which is quoted with its inner quotes doubled. A plain cell is
  // quoted only when its content calls for it: 0:0:1 stays bare, but a;b is quoted because some
  // spreadsheets split on semicolons.
  EXPECT_EQ(escape({"say \"hi\"", true}), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(escape({"0:0:1", false}), "0:0:1");
  EXPECT_EQ(escape({"a;b", false}), "\"a;b\"");
  EXPECT_EQ(csv({}), "uid,manufacturer,model,label,dmx_address,footprint,personality,"
                     "personality_name,firmware,device_hours,lamp_hours,lamp_strikes,power_cycles,"
                     "sub_devices,rollup,scanned_at,notes,universe,serial,sensors,sensors_out\n");
  EXPECT_EQ(sensors_csv({}), "uid,universe,label,sensor,type,unit,value,lowest,highest,"
                             "normal_min,normal_max,read_at,number,sub_device\n");
}

// Rows are sorted by universe with unset first, then by address, then by UID. Units 3 and 4 share
// address 40, units 0 and 2 follow them without a usable address, and universes 1 and 2 come last,
// giving 3, 4, 0, 2, 5, 1. The indexes into s below are in input order, those into rows in sorted
// order.
TEST(Rig, RowsAndOrder) {
  std::vector<DiagnosticSnapshot> s;
  s.push_back(unit(1, 20, 2));
  s.push_back(unit(2, 0xFFFF));  // no address: after the addressed ones of its universe
  s.push_back(unit(3, 40));
  s.push_back(unit(4, 40));      // same address: by UID
  s.push_back(unit(5, 1, 1));
  s.push_back(unit(0, 0));
  s[2].identity.device_label = device_text("   ");
  s[2].identity.model_description = device_text("MAC Aura");
  s[2].identity.software_version_label = device_text("1.8.0");
  s[2].config.personality_footprint = 10;  // the smaller of the two
  s[2].extras.serial_number_blank = true;
  s[2].counters.lamp_hours = 6930;
  // Two sensors both at raw 0 mark the unit as starting, and they are not counted as out of range.
  // A single 0 is not enough, as the next unit shows.
  s[3].sensors = {reading(0, 0, 0), reading(1, 0, 0)};  // starting
  s[3].counters.device_hours = 10;
  s[4].sensors = {reading(0, 0, 0)};  // one reading of 0: not starting
  // The severity is what makes this sensor count in sensors_out; its value of 0 lies inside the
  // normal range of 0 to 70.
  s[4].sensors[0].severity = findings::assess::Severity::Warning;
  s[4].extras.serial_number = "SN-5";
  const auto rows = rig::rows(s, kNoModels, kEn);
  std::vector<Uid> order;
  for (const auto& r : rows) order.push_back(r.uid);
  EXPECT_EQ(order, (std::vector<Uid>{{0x4D50, 3}, {0x4D50, 4}, {0x4D50, 0}, {0x4D50, 2},
                                     {0x4D50, 5}, {0x4D50, 1}}));
  const RigRow& aura = rows[0];
  // A label of spaces only counts as no label, so it is null in the row and in the JSON.
  EXPECT_EQ(aura.label, std::nullopt);
  EXPECT_EQ(aura.model, "MAC Aura");
  EXPECT_EQ(aura.firmware, "1.8.0");
  EXPECT_EQ(aura.footprint, 10);
  EXPECT_EQ(aura.dmx_address, 40);
  EXPECT_TRUE(aura.serial_blank);
  EXPECT_EQ(aura.lamp_hours, 6930u);
  const RigRow& starting = rows[1];
  EXPECT_TRUE(starting.starting);
  EXPECT_EQ(starting.sensors, 2u);
  EXPECT_EQ(starting.sensors_out, 0u);
  EXPECT_EQ(starting.device_hours, 10u);
  ASSERT_TRUE(starting.notes);
  EXPECT_TRUE(starting.notes->starts_with("All 2 sensors read 0 at once")) << *starting.notes;
  EXPECT_EQ(rows[3].dmx_address, std::nullopt);
  const RigRow& one = rows[4];
  EXPECT_FALSE(one.starting);
  EXPECT_EQ(one.sensors_out, 1u);
  EXPECT_EQ(one.serial, "SN-5");

  const std::string j = json::write(aura);
  // The text is compared up to the scan time and again from notes to the end, so the order of the
  // keys matters in both parts.
  EXPECT_EQ(j.substr(0, j.find(R"(,"scanned_at_unix_ms")")),
            R"({"uid":"4D50:00000003","manufacturer":"Martin Professional","model":"MAC Aura",)"
            R"("label":null,"dmx_address":40,"footprint":10,"personality":1,)"
            R"("personality_name":null,"firmware":"1.8.0","device_hours":null,"lamp_hours":6930,)"
            R"("lamp_strikes":null,"power_cycles":null,"sub_devices":0,"rollup":"ok")");
  EXPECT_NE(j.find(R"("notes":null,"serial_blank":true,"sensors":0,"sensors_out":0})"),
            std::string::npos)
      << j;
  EXPECT_EQ(json::read<RigRow>(j).value(), aura);
}

// The CSV text as Python's csv module reads it: a JSON array of rows.
nlohmann::json python_rows(const std::string& text) {
  testing::TempDir dir;
  const auto path = dir.path() / "sheet.csv";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before Python opens it. Binary mode keeps the line ends as csv wrote them.
  std::ofstream(path, std::ios::binary) << text;
  const auto out = testing::command_output(
      "/usr/bin/python3 -c 'import csv,json,sys; "
      "print(json.dumps(list(csv.reader(open(sys.argv[1], newline=\"\")))))' " +
      path.string());
  // If the command fails or prints something that is not JSON, the result is not an array and
  // nothing is thrown; callers assert is_array before indexing.
  return nlohmann::json::parse(out.value_or("null"), nullptr, false);
}

TEST(Rig, SheetsReadBackByPython) {
  if (std::system("/usr/bin/python3 -c 'import csv' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3 is not available";
  std::vector<DiagnosticSnapshot> s = {unit(1, 1, 3), unit(2, 20, 3)};
  s[0].identity.device_label = device_text("=SUM(A1)");
  s[0].identity.model_description = device_text("say \"hi\", ok");
  s[0].extras.serial_number_blank = true;
  s[0].sensors = {reading(0, 412, 41.2)};
  s[0].sensors[0].lowest = -0.00001;
  s[1].identity.device_label = device_text("-3 dB");
  s[1].config.personality_name = "line\nbreak";
  // A finding about the sensor's definition makes its unit, type and limits unusable. The row then
  // keeps the name and number and shows raw 77 in place of 7.7.
  SensorReading wrong = reading(2, 77, 7.7);
  wrong.notes = {findings::assess::Finding(findings::assess::Severity::Warning, "sensor-definition-unit", {}, "x")};
  wrong.normal = {5, 5};
  findings::snapshot::SubDeviceReport sub;
  sub.number = 4;
  sub.sensors = {reading(1, 300, 30), wrong};
  sub.sensors[0].normal = {10, 20};
  // Only the upper limit is marked undefined, so the row must still show 10 as normal_min and
  // leave normal_max blank.
  sub.sensors[0].undefined.normal_max = true;
  s[1].sub_devices = {sub};

  const auto rig = python_rows(csv(rows(s, kNoModels, kEn)));
  ASSERT_TRUE(rig.is_array()) << csv(rows(s, kNoModels, kEn));
  // The header and one row for each of the two units. The cells below are found by column
  // position, so a new column in the middle shifts them.
  ASSERT_EQ(rig.size(), 3u);
  EXPECT_EQ(rig[1][0], "4D50:00000001");
  EXPECT_EQ(rig[1][2], "say \"hi\", ok");
  EXPECT_EQ(rig[1][3], "'=SUM(A1)");
  EXPECT_EQ(rig[1][15], "2023-11-14T22:13:20Z");
  EXPECT_EQ(rig[1][17], "3");
  EXPECT_EQ(rig[1][18], "(blank)");
  EXPECT_EQ(rig[2][3], "'-3 dB");
  EXPECT_EQ(rig[2][7], "line\nbreak");
  EXPECT_EQ(rig[2][13], "1");
  // A line break or comma inside a cell must not split its row, so each row has to keep the
  // header's 21 columns.
  for (const auto& line : rig) EXPECT_EQ(line.size(), 21u);
  const std::string text = csv(rows(s, kNoModels, kEn));
  EXPECT_NE(text.find(",(blank),"), std::string::npos);  // a plain cell, unquoted
  EXPECT_EQ(text.find('\r'), std::string::npos);

  const auto sensors = python_rows(sensors_csv(sensor_rows(s)));
  ASSERT_TRUE(sensors.is_array());
  // The header, one sensor of the first unit and two from sub-device 4 of the second. Sensors on
  // the unit itself leave the sub_device cell blank.
  ASSERT_EQ(sensors.size(), 4u);
  EXPECT_EQ(sensors[1], nlohmann::json::parse(
                            R"j(["4D50:00000001","3","'=SUM(A1)","Sensor 0","temperature","°C",)j"
                            R"j("41.2","0","","0","70","2023-11-14T22:13:20Z","0",""])j"));
  EXPECT_EQ(sensors[2], nlohmann::json::parse(
                            R"j(["4D50:00000002","3","'-3 dB","Sensor 1","temperature","°C",)j"
                            R"j("30","","","10","","2023-11-14T22:13:20Z","1","4"])j"));
  // A definition found wrong: the raw value, nothing else of the reading's.
  EXPECT_EQ(sensors[3], nlohmann::json::parse(
                            R"j(["4D50:00000002","3","'-3 dB","Sensor 2","","","77","","","","",)j"
                            R"j("2023-11-14T22:13:20Z","2","4"])j"));
}

}  // namespace rig_test
}  // namespace veltrix::tasks::rig
