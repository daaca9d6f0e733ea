// The unit rules: DMX configuration, communication counters, self-tests,
// sub-device thresholds, unlisted counters, the placing footprint and the
// rating of a sensor value; one table per rule.
#include "veltrix/findings/assess/unit_findings.hpp"

#include <gtest/gtest.h>

#include "rule_case.hpp"

namespace veltrix::findings::assess {
namespace unit_findings_test {

using test::expect_findings;
using test::got;
using test::Want;
using text::Arg;
using text::Args;
using text::Locale;

constexpr auto Ok = Severity::Ok;
constexpr auto Warn = Severity::Warning;
constexpr auto Err = Severity::Error;

// Sets just the three fields these cases vary. The start address is not among them because
// config_findings takes it as its own argument. The default personality 1 of 1 is in range, so a
// case about addresses gets no personality finding mixed in.
rdm::pid::DeviceInfo info(std::uint16_t footprint, std::uint8_t personality = 1,
                          std::uint8_t count = 1) {
  rdm::pid::DeviceInfo i;
  i.dmx_footprint = footprint;
  i.personality_current = personality;
  i.personality_count = count;
  return i;
}

// With both footprints known, the smaller one places the unit, so 20 and 16 give 16, and so do 16
// and 24. When the device info is stuck, the personality's figure wins even if it is larger: 16
// and 24 then give 24. Without a personality footprint the stuck flag changes nothing.
TEST(PlacingFootprint, Table) {
  struct Case {
    std::uint16_t device_info;
    std::optional<std::uint16_t> personality;
    bool stuck;
    std::uint16_t want;
  };
  const Case cases[] = {
      {16, std::nullopt, false, 16},
      {16, std::nullopt, true, 16},
      {20, 16, false, 16},
      {16, 24, false, 16},
      {16, 24, true, 24},
      {20, 16, true, 16},
      {12, 12, false, 12},
      {0, 5, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(placing_footprint(c.device_info, c.personality, c.stuck), c.want)
        << c.device_info << " " << c.personality.value_or(0) << " " << c.stuck;
}

// The last slot is address + footprint - 1 and may be at most 512: 497 + 16 - 1 = 512 fits, 498
// gives 513 and overflows. The footprint in that sum is the one the placing table above settles
// on, not necessarily the one in the device info.
TEST(ConfigFindings, Table) {
  struct Case {
    const char* name;
    rdm::pid::DeviceInfo info;
    // 0xFFFF means the unit has no address and earns a warning. 0 and anything from 513 to 65534
    // is an error, and no "last" is worked out for it.
    std::uint16_t address;
    // Empty when the personality's own footprint is not known. The disagreement and stuck findings
    // need it, so they cannot appear in such a row.
    std::optional<std::uint16_t> personality_footprint;
    // Picks which footprint is believed when the two differ, and also which second finding is
    // wanted: config-footprint-stuck instead of config-footprint-disagrees.
    bool stuck;
    std::vector<Want> want;
  };
  // The "-personality" ids are wanted when the footprint used is not the device info's own, as in
  // 480 + 16 - 1 = 495 with a device info of 20. A footprint of 0 silences the rest, even address
  // 0 and personality 9 of 3. The last row guards the width of the sum: 512 + 65535 - 1 = 66046,
  // which in 16 bits would wrap to 510 and look like a fit.
  const Case cases[] = {
      {"fits to 512",
       info(16),
       497,
       std::nullopt,
       false,
       {{Ok, "config-address-fits", {{"address", 497}, {"footprint", 16}, {"last", 512}}}}},
      {"overflows to 513",
       info(16),
       498,
       std::nullopt,
       false,
       {{Err, "config-address-overflow", {{"address", 498}, {"footprint", 16}, {"last", 513}}}}},
      {"personality smaller fits",
       info(20, 2, 3),
       480,
       16,
       false,
       {{Ok,
         "config-address-fits-personality",
         {{"address", 480},
          {"footprint", 16},
          {"last", 495},
          {"device_info_footprint", 20},
          {"personality", 2}}},
        {Warn,
         "config-footprint-disagrees",
         {{"footprint", 20}, {"personality", 2}, {"personality_footprint", 16}}}}},
      {"personality smaller overflows",
       info(20, 2, 3),
       500,
       16,
       false,
       {{Err,
         "config-address-overflow-personality",
         {{"address", 500},
          {"footprint", 16},
          {"last", 515},
          {"device_info_footprint", 20},
          {"personality", 2}}},
        {Warn,
         "config-footprint-disagrees",
         {{"footprint", 20}, {"personality", 2}, {"personality_footprint", 16}}}}},
      {"stuck takes the personality's",
       info(16, 1, 2),
       1,
       24,
       true,
       {{Ok,
         "config-address-fits-personality",
         {{"address", 1},
          {"footprint", 24},
          {"last", 24},
          {"device_info_footprint", 16},
          {"personality", 1}}},
        {Warn,
         "config-footprint-stuck",
         {{"footprint", 16}, {"personality", 1}, {"personality_footprint", 24}}}}},
      {"not stuck takes the smaller",
       info(16, 1, 2),
       1,
       24,
       false,
       {{Ok, "config-address-fits", {{"address", 1}, {"footprint", 16}, {"last", 16}}},
        {Warn,
         "config-footprint-disagrees",
         {{"footprint", 16}, {"personality", 1}, {"personality_footprint", 24}}}}},
      {"no footprint says nothing else",
       info(0, 9, 3),
       0,
       std::nullopt,
       false,
       {{Ok, "config-no-footprint", {}}}},
      {"no address, personality still checked",
       info(12, 5, 4),
       0xFFFF,
       std::nullopt,
       false,
       {{Warn, "config-no-address", {{"footprint", 12}}},
        {Warn, "config-personality-out-of-range", {{"personality", 5}, {"count", 4}}}}},
      {"address 0",
       info(12),
       0,
       std::nullopt,
       false,
       {{Err, "config-address-out-of-range", {{"address", 0}}}}},
      {"address 513",
       info(12),
       513,
       std::nullopt,
       false,
       {{Err, "config-address-out-of-range", {{"address", 513}}}}},
      {"address 65534",
       info(12),
       65534,
       std::nullopt,
       false,
       {{Err, "config-address-out-of-range", {{"address", 65534}}}}},
      {"personality 0 of 4",
       info(1, 0, 4),
       512,
       std::nullopt,
       false,
       {{Ok, "config-address-fits", {{"address", 512}, {"footprint", 1}, {"last", 512}}},
        {Warn, "config-personality-out-of-range", {{"personality", 0}, {"count", 4}}}}},
      {"count 0 never out of range",
       info(1, 0, 0),
       1,
       std::nullopt,
       false,
       {{Ok, "config-address-fits", {{"address", 1}, {"footprint", 1}, {"last", 1}}}}},
      {"largest footprint, no overflow in last",
       info(65535),
       512,
       std::nullopt,
       false,
       {{Err,
         "config-address-overflow",
         {{"address", 512}, {"footprint", 65535}, {"last", 66046}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_findings(
        got(config_findings(c.info, c.address, c.personality_footprint, c.stuck, Locale())),
        c.want);
  }
}

// comms_finding reports the sum of three counters and stays quiet when it is 0. comms_nsc_finding
// depends on the error count of the other status and uses the RDM counters just to say whether
// that side was clean.
TEST(CommsFindings, Table) {
  using rdm::pid::comms::CommsStatus;
  using rdm::pid::e1_37_5::CommsStatusNsc;
  expect_findings(got(comms_finding(CommsStatus{}, Locale())), {});
  // Three full 16-bit counters add up to 3 * 65535 = 196605, so the total has to be held in a
  // wider type than its parts.
  expect_findings(
      got(comms_finding(CommsStatus{65535, 65535, 65535}, Locale())),
      {{Warn,
        "comms-errors",
        {{"total", 196605}, {"short", 65535}, {"length", 65535}, {"checksum", 65535}}}});
  // A single error is enough for a warning, and the counters that are 0 are still passed as
  // arguments.
  expect_findings(
      got(comms_finding(CommsStatus{0, 0, 1}, Locale())),
      {{Warn, "comms-errors", {{"total", 1}, {"short", 0}, {"length", 0}, {"checksum", 1}}}});

  struct Case {
    const char* name;
    CommsStatusNsc nsc;
    // Empty means the RDM counters were not read. That gives rdm_clean "no", the same as counters
    // with errors in them, because only counters that were read and are 0 count as clean.
    std::optional<CommsStatus> comms;
    std::vector<Want> want;
  };
  // An error count that is absent and one that is present but 0 are two different inputs with the
  // same result: no finding. Their rows pass RDM counters of 1, 1, 1 to show that those alone do
  // not trigger this rule.
  CommsStatusNsc none;
  CommsStatusNsc zero;
  zero.error_count = 0;
  CommsStatusNsc errors;
  errors.error_count = 7;
  // Copied from the status with 7 errors and given a packet count. Without that count the finding
  // carries packets 0 together with counted "no", so the 0 can be told from a real one.
  CommsStatusNsc counted = errors;
  counted.packet_count = 1000;
  const Case cases[] = {
      {"no error count", none, CommsStatus{1, 1, 1}, {}},
      {"error count 0", zero, CommsStatus{1, 1, 1}, {}},
      {"errors, RDM not read",
       errors,
       std::nullopt,
       {{Warn,
         "comms-nsc-errors",
         {{"errors", 7}, {"counted", "no"}, {"packets", 0}, {"rdm_clean", "no"}}}}},
      {"errors, RDM clean",
       counted,
       CommsStatus{},
       {{Warn,
         "comms-nsc-errors",
         {{"errors", 7}, {"counted", "yes"}, {"packets", 1000}, {"rdm_clean", "yes"}}}}},
      {"errors, RDM not clean",
       counted,
       CommsStatus{0, 1, 0},
       {{Warn,
         "comms-nsc-errors",
         {{"errors", 7}, {"counted", "yes"}, {"packets", 1000}, {"rdm_clean", "no"}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_findings(got(comms_nsc_finding(c.nsc, c.comms, Locale())), c.want);
  }
}

// State 3 warns only with flag 0x0002 set, state 5 is an error and state 7 a warning whatever the
// flags, and the other states in the table give nothing. Flag 0x0001 decides no finding; it only
// sets the "ends" argument.
TEST(SelfTestFindings, Table) {
  const auto test = [](std::uint8_t number, std::uint8_t state, std::uint16_t flags,
                       std::string description = {},
                       std::optional<std::string> label = std::nullopt) {
    SelfTestRead t;
    t.number = number;
    t.description = std::move(description);
    t.result_label = std::move(label);
    t.status = {number, state, flags, 0};
    return t;
  };
  // Derives "named" and "labelled" from whether the strings are empty. Test 13 has a label that is
  // present but empty, and its expected arguments are therefore those of a test without a label.
  const auto args = [](std::uint8_t number, const char* name, const char* result, bool ends) {
    return Args{{"number", number}, {"named", Arg(*name != 0)},
                {"name", name},     {"labelled", Arg(*result != 0)},
                {"result", result}, {"ends", Arg(ends)}};
  };
  // Tests 7 and 12 carry flag 0x0002 in states other than active, which shows that the flag alone
  // raises nothing.
  const std::vector<SelfTestRead> tests = {
      test(1, 3, 0x0000, "Fans"),            // active, does not restrict output: nothing
      test(2, 3, 0x0002, "Pan home"),        // active, restricts output
      test(3, 3, 0x0003),                    // active, restricts, ends on its own
      test(4, 5, 0x0000, "Lamp", "Open"),    // fail, labelled
      test(5, 5, 0x0003),                    // fail whatever its flags
      test(6, 7, 0x0001, "Gobo", "Code 9"),  // result code
      test(7, 4, 0x0002),
      test(8, 0, 0),
      test(9, 1, 0),
      test(10, 2, 0),
      test(11, 6, 0),
      test(12, 200, 0x0002),        // other codes: nothing
      test(13, 7, 0x0000, "", ""),  // an empty label is no label
  };
  // The findings are listed in the order of the input, not grouped by severity: the errors of
  // tests 4 and 5 stand between warnings.
  expect_findings(got(self_test_findings(tests, Locale())),
                  {{Warn, "self-test-running", args(2, "Pan home", "", false)},
                   {Warn, "self-test-running", args(3, "", "", true)},
                   {Err, "self-test-failed", args(4, "Lamp", "Open", false)},
                   {Err, "self-test-failed", args(5, "", "", true)},
                   {Warn, "self-test-result", args(6, "Gobo", "Code 9", true)},
                   {Warn, "self-test-result", args(13, "", "", false)}});
  expect_findings(got(self_test_findings({}, Locale())), {});
}

// The number 7 is only handed through to the text. 0x14 gives the same finding as 4, and 0x12 the
// same silence as 2, so bit 0x10 has no say in the result. 255 is not taken for an error threshold
// either.
TEST(SubDeviceThresholdFinding, Table) {
  struct Case {
    std::uint8_t threshold;
    std::vector<Want> want;
  };
  const Case cases[] = {
      {0, {{Warn, "sub-device-threshold-none", {{"number", 7}}}}},
      {4, {{Ok, "sub-device-threshold-error", {{"number", 7}}}}},
      {0x14, {{Ok, "sub-device-threshold-error", {{"number", 7}}}}},
      {2, {}},
      {3, {}},
      {0x12, {}},
      {255, {}},
  };
  for (const Case& c : cases) {
    // The cast makes the trace print a number; an 8-bit value would be streamed as a character.
    SCOPED_TRACE(static_cast<int>(c.threshold));
    expect_findings(got(sub_device_threshold_finding(7, c.threshold, Locale())), c.want);
  }
}

TEST(UnlistedCountersFinding, Table) {
  using assess::UnlistedCounter;
  // With no counters there is no finding at all, rather than one with a count of 0.
  expect_findings(got(unlisted_counters_finding({}, Locale())), {});
  // The printed name follows the PID, not the key: the key lamp_hours with PID 0x8F01 prints the
  // bare hex PID. A value of 0 is still a value and is printed, while an absent one leaves the
  // name alone.
  const std::vector<UnlistedCounter> two = {{"device_hours", 0x0400, 0, std::nullopt},
                                            {"lamp_hours", 0x8F01, std::nullopt, std::nullopt}};
  expect_findings(
      got(unlisted_counters_finding(two, Locale())),
      {{Ok, "counters-unlisted", {{"answers", "DEVICE_HOURS 0, 0x8F01"}, {"count", 2}}}});
  // A counter with a state prints that sentence where the number would be. The largest 32-bit
  // count must come out as 4294967295, so it may not pass through a signed type. The entries keep
  // their order and are joined with a comma.
  const std::vector<UnlistedCounter> with_state = {
      {"device_hours", 0x0400, 12, std::nullopt},
      {"lamp_state", 0x0403, std::nullopt, text::Sentence("lamp-state", {}, "standby")},
      {"power_cycles", 0x0405, 4294967295u, std::nullopt}};
  expect_findings(
      got(unlisted_counters_finding(with_state, Locale())),
      {{Ok,
        "counters-unlisted",
        {{"answers", "DEVICE_HOURS 12, LAMP_STATE standby, DEVICE_POWER_CYCLES 4294967295"},
         {"count", 3}}}});
}

// A value outside the range is an error, one inside the range but outside the normal limits is a
// warning, and the limits themselves count as inside. With a range of -40 to 120 and normal 0 to
// 80, 120 warns, 121 is an error and 80 is fine.
TEST(SensorSeverity, Table) {
  struct Case {
    const char* name;
    std::uint8_t type, unit;
    std::int16_t range_min, range_max, normal_min, normal_max, value;
    Severity want;
  };
  // Equal limits switch off just their own check: 500 with a range of 0 to 0 still warns against
  // normal 10 to 20. Limits that are upside down switch off the whole rating, so 500 is Ok even
  // above a valid range top of 120. A unit that does not belong to the sensor type does the same,
  // except that unit 0 is rated and type 0x06 is rated in a unit that types 0 to 4 do not use
  // here.
  const Case cases[] = {
      {"range top is inside", 0, 1, -40, 120, 0, 80, 120, Warn},
      {"past the range top", 0, 1, -40, 120, 0, 80, 121, Err},
      {"normal top is inside", 0, 1, -40, 120, 0, 80, 80, Ok},
      {"below the range", 0, 1, -40, 120, 0, 80, -41, Err},
      {"range bottom is inside", 0, 1, -40, 120, 0, 80, -40, Warn},
      {"temperature in volts is not rated", 0, 2, -40, 120, 0, 80, 32767, Ok},
      {"unit none is rated", 0, 0, -40, 120, 0, 80, 121, Err},
      {"equal range checks nothing", 0x7F, 0, 0, 0, 10, 20, 500, Warn},
      {"equal limits check nothing", 0x7F, 0, 5, 5, 7, 7, 500, Ok},
      {"range upside down", 0, 1, 120, -40, 0, 80, 500, Ok},
      {"normal upside down", 0, 1, -40, 120, 80, 0, 500, Ok},
      {"voltage in rms volts", 1, 4, 0, 250, 200, 240, 245, Warn},
      {"voltage in amperes", 1, 5, 0, 250, 200, 240, 300, Ok},
      {"current in amperes", 2, 7, 0, 10, 0, 5, 11, Err},
      {"frequency in rpm", 3, 0x23, 0, 3000, 500, 2000, 2500, Warn},
      {"frequency in ohms", 3, 9, 0, 3000, 500, 2000, 5000, Ok},
      {"resistance in ohms", 4, 9, 0, 10, 0, 5, 11, Err},
      {"power in watts", 5, 0x0A, 0, 10, 0, 5, 11, Err},
      {"power in hertz", 5, 8, 0, 10, 0, 5, 11, Ok},
      {"other type, any unit", 0x06, 0x0A, 0, 10, 0, 5, 11, Err},
  };
  for (const Case& c : cases) {
    rdm::pid::sensor::SensorDefinition d;
    d.type.value = c.type;
    d.unit = c.unit;
    d.range_min = c.range_min;
    d.range_max = c.range_max;
    d.normal_min = c.normal_min;
    d.normal_max = c.normal_max;
    EXPECT_EQ(sensor_severity(d, c.value), c.want) << c.name;
  }
}

}  // namespace unit_findings_test
}  // namespace veltrix::findings::assess
