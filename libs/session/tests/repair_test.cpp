// Presets, Finish Repair and the repair sheet on the session, against
// simulated units whose answers a test may replace one request at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "sim_units.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace repair_test {

namespace fs = std::filesystem;
namespace ids = rdm::pid;
using checks::failure;
using checks::SimUnits;
using rdm::CommandClass;
using rdm::sim::SimDevice;

// The text form of the unit built below: manufacturer 7FF1, then device 0A as eight hex digits.
// The two must agree, or requests would go to a unit that is not simulated.
constexpr char kUnit[] = "7FF1:0000000A";

SimDevice lamp_unit() {
  SimDevice d(0x0A, 0x7FF1);
  // These two counts come back as the "before" values of a lamp reset: 120 and 7.
  d.lamp_hours = 120;
  d.lamp_strikes = 7;
  return d;
}

// Keeps the report's order, so a comparison with a list checks the sequence of problems as well as
// which ones there are.
std::vector<std::string> ids_of(const nlohmann::json& problems) {
  std::vector<std::string> out;
  for (const auto& p : problems) out.push_back(p["id"]);
  return out;
}

TEST(Presets, OneSetEach) {
  SimUnits u({lamp_unit()});
  // The unit takes every preset SET but scene 900's, which is out of its range.
  *u.intercept = [](const rdm::RdmPacket& r) -> std::optional<std::optional<rdm::Bytes>> {
    // An outer nullopt leaves the request to the simulated unit; a value takes the place of its
    // answer.
    if (r.pid != ids::kCapturePreset && r.pid != ids::kPresetStatus) return std::nullopt;
    // The scene number comes first, high byte first: 0x0384 is 3 * 256 + 132 = 900.
    if (r.parameter_data.size() >= 2 && r.parameter_data[0] == 0x03 && r.parameter_data[1] == 0x84)
      return SimUnits::reply(r, 2, {0x00, 0x06});  // NR_DATA_OUT_OF_RANGE
    return SimUnits::reply(r, 0, {});
  };
  json::capture_preset(*u.line, kUnit, 3, std::nullopt);
  json::capture_preset(*u.line, kUnit, 3, rdm::pid::config::PresetTiming{0, 0, 0});
  json::clear_preset(*u.line, kUnit, 1);
  // Without timing the SET carries the scene alone, two bytes. With timing, three 16-bit times
  // follow and make it eight, even when they are zero, so a given zero stays distinct from no
  // timing.
  EXPECT_EQ(u.sent(ids::kCapturePreset, CommandClass::SetCommand),
            (std::vector<rdm::Bytes>{{0x00, 0x03}, {0x00, 0x03, 0, 0, 0, 0, 0, 0}}));
  // Nine bytes: the scene, three 16-bit times at zero, and a last byte of 1 that asks for the
  // scene to be cleared.
  EXPECT_EQ(u.sent(ids::kPresetStatus, CommandClass::SetCommand),
            (std::vector<rdm::Bytes>{{0x00, 0x01, 0, 0, 0, 0, 0, 0, 0x01}}));

  // Searching backwards from position 0 can match only at the start, so 0 means the message opens
  // with the unit and the refused parameter.
  EXPECT_EQ(failure([&] { json::capture_preset(*u.line, kUnit, 900, std::nullopt); })
                .rfind("7FF1:0000000A refused CAPTURE_PRESET", 0),
            0u);
  // Counted before the call, to show that a malformed UID fails without a packet going out.
  const auto sent = u.fake->sent_packets().size();
  EXPECT_NE(failure([&] { json::clear_preset(*u.line, "7FF1", 1); }), "(no failure)");
  EXPECT_EQ(u.fake->sent_packets().size(), sent);
}

TEST(FinishRepair, WhatIsDoneAndWhatIsStored) {
  testing::TempDir dir;
  struct Case {
    const char* what;
    bool new_lamp, record;
    std::optional<std::string> note;
    std::function<void(SimUnits&)> arrange;
    std::string reset;                      // the "reset" list as JSON
    std::string recorded;                   // "recorded" as JSON
    std::vector<std::string> problems;
    std::size_t record_sets;                // RECORD_SENSORS sent
    bool noted;
  };
  // Each case pairs what is asked with the full outcome. A note of blanks counts as no note.
  // Recording on a unit with no sensors succeeds with zero counts and sends no RECORD_SENSORS,
  // whereas a unit that has a sensor but does not list the parameter gives null and a problem.
  const std::vector<Case> cases = {
      {"nothing asked", false, false, "   ", nullptr, "[]", "null", {}, 0, false},
      {"a new lamp", true, false, " new lamp fitted ", nullptr,
       R"([{"counter":"lamp_hours","before":120,"after":0},{"counter":"lamp_strikes","before":7,"after":0}])", "null",
       {}, 0, true},
      {"a two-byte count and a refused reset", true, false, std::nullopt,
       [](SimUnits& u) {
         *u.intercept = [](const rdm::RdmPacket& r) -> std::optional<std::optional<rdm::Bytes>> {
           // 0x0078 is 120, but in two bytes where the parameter has four. The reading is not
           // used, so "before" is null, yet the reset still goes ahead and "after" is 0.
           if (r.pid == ids::kLampHours && r.command_class == CommandClass::GetCommand)
             return SimUnits::reply(r, 0, {0x00, 0x78});
           // Refusing only the SET leaves the strikes readable but not resettable: that counter
           // drops out of the "reset" list and shows up as a problem instead.
           if (r.pid == ids::kLampStrikes && r.command_class == CommandClass::SetCommand)
             return SimUnits::reply(r, 2, {0x00, 0x02});  // NR_HARDWARE_FAULT
           return std::nullopt;
         };
       },
       R"([{"counter":"lamp_hours","before":null,"after":0}])", "null", {"finish-counter-refused"}, 0, false},
      {"no sensors and no modules", false, true, std::nullopt, nullptr, "[]",
       R"({"root_sensors":0,"sub_devices":0})", {}, 0, false},
      {"sensors it does not list", false, true, std::nullopt,
       [](SimUnits& u) {
         u.unit(kUnit).sensors.push_back({});
         *u.intercept = [](const rdm::RdmPacket& r) -> std::optional<std::optional<rdm::Bytes>> {
           // The list names 0x0060 alone, which is DEVICE_INFO, so RECORD_SENSORS is not among the
           // supported parameters although the unit now has a sensor.
           if (r.pid == ids::kSupportedParameters) return SimUnits::reply(r, 0, {0x00, 0x60});
           return std::nullopt;
         };
       },
       "[]", "null", {"finish-record-unlisted"}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh units for each case, since a reset changes the counters and an interceptor would
    // otherwise stay on for the next one.
    SimUnits u({lamp_unit()});
    u.line->set_captures_dir((dir.path() / c.what).string());
    if (c.arrange) c.arrange(u);
    const auto report =
        nlohmann::json::parse(json::finish_repair_json(*u.line, kUnit, c.new_lamp, c.record, c.note));
    EXPECT_EQ(report["uid"], kUnit);
    EXPECT_EQ(report["reset"], nlohmann::json::parse(c.reset));
    EXPECT_EQ(report["recorded"], nlohmann::json::parse(c.recorded));
    EXPECT_EQ(ids_of(report["problems"]), c.problems);
    EXPECT_EQ(u.sent(ids::kRecordSensors, CommandClass::SetCommand).size(), c.record_sets);
    // The repair is finished at the moment the closing report was taken, not at a separate reading
    // of the clock.
    EXPECT_EQ(report["finished_at_unix_ms"], report["snapshot"]["taken_at_unix_ms"]);
    ASSERT_TRUE(report["saved"].is_string());
    EXPECT_TRUE(fs::exists(report["saved"].get<std::string>()));
    ASSERT_TRUE(report["record"].is_string());
    // The repair's record is saved after the closing report, so it is the last path the line
    // remembers.
    EXPECT_EQ(u.line->last_saved_path(), report["record"].get<std::string>());
    EXPECT_EQ(report["note"].is_string(), c.noted);
  }
}

TEST(FinishRepair, NothingStoredOrAFailingClosingReport) {
  testing::TempDir dir;
  {
    SimUnits u({lamp_unit()});
    u.line->set_captures_dir(std::nullopt);
    const auto report = nlohmann::json::parse(json::finish_repair_json(*u.line, kUnit, false, false, "fixed"));
    // With saving off, the note "fixed" has nowhere to go and is reported as null. That was the
    // user's choice, so it adds no problem.
    EXPECT_TRUE(report["saved"].is_null() && report["note"].is_null() && report["record"].is_null());
    EXPECT_EQ(report["problems"], nlohmann::json::array());
    EXPECT_EQ(u.line->last_saved_path(), std::nullopt);
  }
  {
    SimUnits u({lamp_unit()});
    // A plain file stands where the folder should be, so saving fails. The report is still
    // returned, with the failure as its one problem.
    std::ofstream(dir.path() / "a-file") << "x";
    u.line->set_captures_dir((dir.path() / "a-file").string());
    const auto report = nlohmann::json::parse(json::finish_repair_json(*u.line, kUnit, false, false, std::nullopt));
    EXPECT_EQ(ids_of(report["problems"]), std::vector<std::string>{"finish-not-saved"});
    EXPECT_TRUE(report["record"].is_null());
  }
  {
    // The counters were reset, then the closing report failed: the error, the unit changed.
    SimUnits u({lamp_unit()});
    *u.intercept = [&u](const rdm::RdmPacket& r) -> std::optional<std::optional<rdm::Bytes>> {
      // DEVICE_INFO goes unanswered only once the hours are 0: at 120 the condition is false, and
      // value_or(1) keeps a unit without the counter from looking reset. Requests made before the
      // reset get through.
      if (r.pid == ids::kDeviceInfo && !u.unit(kUnit).lamp_hours.value_or(1)) return std::optional<rdm::Bytes>{};
      return std::nullopt;
    };
    const std::string error = failure([&] { json::finish_repair_json(*u.line, kUnit, true, false, std::nullopt); });
    EXPECT_NE(error.find("DEVICE_INFO"), std::string::npos) << error;
    // The error does not undo the reset: the hours stay at 0.
    EXPECT_EQ(u.unit(kUnit).lamp_hours, 0u);
  }
}

TEST(RepairSheet, FromTheCapturesStore) {
  testing::TempDir dir;
  SimUnits u({lamp_unit()});
  u.line->set_captures_dir(std::nullopt);
  // Two different failures: no store to read, and a store that holds nothing for this unit.
  EXPECT_EQ(failure([&] { json::repair_sheet_json(*u.line, kUnit, std::nullopt); }),
            "saving is off: there is no history to read");
  u.line->set_captures_dir(dir.path().string());
  EXPECT_EQ(failure([&] { json::repair_sheet_json(*u.line, kUnit, std::nullopt); }),
            "7FF1:0000000A: no report of this unit is saved");

  json::snapshot_json(*u.line, kUnit);
  // Puts half an hour between the opening report and the closing one, so the store holds two
  // distinct times to order them by.
  u.clock->advance(std::chrono::minutes(30));
  json::finish_repair_json(*u.line, kUnit, true, false, "new lamp");
  const auto sheet = nlohmann::json::parse(json::repair_sheet_json(*u.line, kUnit, std::nullopt));
  EXPECT_EQ(sheet["uid"], kUnit);
  EXPECT_EQ(sheet["finished"], true);
  // Without a shop name the key is left out altogether, not written as null.
  EXPECT_FALSE(sheet.contains("shop"));
  EXPECT_FALSE(sheet["opened"].is_null());
  EXPECT_EQ(sheet["notes"].size(), 1u);
  const auto with_shop = nlohmann::json::parse(json::repair_sheet_json(*u.line, kUnit, "Bench & Co"));
  EXPECT_EQ(with_shop["shop"], "Bench & Co");
}

}  // namespace repair_test
}  // namespace veltrix::session
