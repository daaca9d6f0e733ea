// Settings and state findings: state, no-signal behaviour, presets, dimmer
// settings, orientation and identify; one table per rule.
#include "veltrix/findings/assess/settings_findings.hpp"

#include <gtest/gtest.h>

#include "rule_case.hpp"

namespace veltrix::findings::assess {
namespace settings_findings_test {

using rdm::pid::config::PresetPlayback;
using rdm::pid::e1_37_1::DimmerInfo;
using rdm::pid::e1_37_1::LockState;
using rdm::pid::e1_37_1::MinimumLevel;
using rdm::pid::e1_37_1::NoSignalMode;
using test::expect_findings;
using test::got;
using test::Want;
using text::Locale;

constexpr auto Ok = Severity::Ok;
constexpr auto Warn = Severity::Warning;

// A value is given as a whole percent of a maximum. 65534 of 65535 is 99.998 and becomes 100, so
// 100 does not prove that a level is at full; 6554 of 65535 is 10.0008 and becomes 10.
TEST(Percent, HalvesAwayFromZero) {
  EXPECT_EQ(percent_of(128, 255), 50);      // 50.2
  EXPECT_EQ(percent_of(32768, 65535), 50);  // 50.0008
  EXPECT_EQ(percent_of(65534, 65535), 100);
  EXPECT_EQ(percent_of(6554, 65535), 10);
  EXPECT_EQ(percent_of(1, 2), 50);
  // An exact half goes up, so 1 of 200 shows as 1 and not as 0.
  EXPECT_EQ(percent_of(1, 200), 1);  // 0.5 rounds up
  EXPECT_EQ(percent_of(0, 255), 0);
  EXPECT_EQ(percent_of(255, 255), 100);
}

// Covers locks, power state and preset playback; a field left unset yields no finding.
TEST(StateFindings, Table) {
  struct Case {
    const char* name;
    UnitState state;
    std::vector<Want> want;
  };
  // Each helper sets just one setting, so a row's findings can come from that setting alone.
  const auto lock = [](std::uint8_t current, std::uint8_t count,
                       std::optional<std::string> description = std::nullopt) {
    UnitState s;
    s.lock = LockState{current, count};
    s.lock_description = std::move(description);
    return s;
  };
  const auto shipping = [](std::uint8_t v) {
    UnitState s;
    s.shipping_lock = v;
    return s;
  };
  const auto power = [](std::uint8_t v) {
    UnitState s;
    s.power_state = v;
    return s;
  };
  const auto playback = [](std::uint16_t mode, std::uint8_t level) {
    UnitState s;
    s.preset_playback = PresetPlayback{{mode}, level};
    return s;
  };
  // Sets all four at once to fix the order in which they are reported: shipping lock, lock, power,
  // playback.
  UnitState all;
  all.shipping_lock = 2;
  all.lock = LockState{1, 2};
  all.lock_description = "Menu locked";
  all.power_state = 2;
  all.preset_playback = PresetPlayback{{4}, 10};
  // Values that mean nothing is wrong stay silent, and so does a shipping lock value with no known
  // meaning, 9. Power is silent at both 0 and 255 and warns at 1 and 2. An empty lock description
  // is treated like a missing one. Playback warns for any mode but 0, even at level 0, and gives
  // the level as the raw byte, so 200 stays 200 and is not a percent.
  const Case cases[] = {
      {"nothing read", {}, {}},
      {"shipping locked", shipping(1), {{Warn, "state-shipping-lock", {{"state", "locked"}}}}},
      {"shipping partial", shipping(2), {{Warn, "state-shipping-lock", {{"state", "partial"}}}}},
      {"shipping off", shipping(0), {}},
      {"shipping other", shipping(9), {}},
      {"locked without description",
       lock(2, 3),
       {{Warn,
         "state-locked",
         {{"named", "no"}, {"description", ""}, {"current", 2}, {"count", 3}}}}},
      {"empty description is no name",
       lock(2, 3, ""),
       {{Warn,
         "state-locked",
         {{"named", "no"}, {"description", ""}, {"current", 2}, {"count", 3}}}}},
      {"unlocked", lock(0, 3, "Unlocked"), {}},
      {"power full off", power(0), {}},
      {"power normal", power(255), {}},
      {"power shutdown", power(1), {{Warn, "state-power-reduced", {{"state", "shutdown"}}}}},
      {"power standby", power(2), {{Warn, "state-power-reduced", {{"state", "standby"}}}}},
      {"playback off", playback(0, 200), {}},
      {"playback all",
       playback(65535, 200),
       {{Warn, "state-preset-playback", {{"mode", "all"}, {"scene", 65535}, {"level", 200}}}}},
      {"playback scene",
       playback(3, 0),
       {{Warn, "state-preset-playback", {{"mode", "scene"}, {"scene", 3}, {"level", 0}}}}},
      {"all four in order",
       all,
       {{Warn, "state-shipping-lock", {{"state", "partial"}}},
        {Warn,
         "state-locked",
         {{"named", "yes"}, {"description", "Menu locked"}, {"current", 1}, {"count", 2}}},
        {Warn, "state-power-reduced", {{"state", "standby"}}},
        {Warn, "state-preset-playback", {{"mode", "scene"}, {"scene", 4}, {"level", 10}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_findings(got(state_findings(c.state, Locale())), c.want);
  }
}

// What a fixture does at startup or on loss of signal is reported as `Ok`: it is worth knowing,
// not a fault.
TEST(NoSignalFindings, Table) {
  // The third member is held at 0 in every row, so no row depends on it.
  const auto mode = [](std::uint16_t scene, std::uint16_t delay, std::uint8_t level) {
    return NoSignalMode{{scene}, delay, 0, level};
  };
  struct Case {
    const char* name;
    std::optional<NoSignalMode> startup, fail;
    std::vector<Want> want;
  };
  // A delay of 65535 means the fixture never acts, so neither scene is reported. Off at level 0 is
  // silent, being plain darkness, but a scene or all at level 0 is still reported. The level is a
  // percent here: 128 of 255 is 50.2 and shows as 50. For mode `all` the `scene` argument is 0,
  // unlike preset playback, which passes 65535 through.
  const Case cases[] = {
      {"fail off at full",
       std::nullopt,
       mode(0, 0, 255),
       {{Ok,
         "no-signal-output",
         {{"when", "fail"}, {"mode", "off"}, {"scene", 0}, {"level", 100}}}}},
      {"fail off at zero goes dark", std::nullopt, mode(0, 0, 0), {}},
      {"infinite delay", mode(3, 65535, 255), mode(65535, 65535, 255), {}},
      {"startup first",
       mode(3, 10, 128),
       mode(65535, 0, 0),
       {{Ok,
         "no-signal-output",
         {{"when", "startup"}, {"mode", "scene"}, {"scene", 3}, {"level", 50}}},
        {Ok, "no-signal-output", {{"when", "fail"}, {"mode", "all"}, {"scene", 0}, {"level", 0}}}}},
      {"nothing read", std::nullopt, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_findings(got(no_signal_findings(c.startup, c.fail, Locale())), c.want);
  }
}

// The flag in each reference says whether the scene has content, so scene 6 is skipped and 5 and 7
// are reported in the order given.
TEST(PresetFindings, Table) {
  const std::vector<SceneReference> refs = {
      {"playback", 5, false}, {"fail", 6, true}, {"startup", 7, false}};
  expect_findings(got(preset_findings(refs, Locale())),
                  {{Warn, "preset-empty", {{"use", "playback"}, {"scene", 5}}},
                   {Warn, "preset-empty", {{"use", "startup"}, {"scene", 7}}}});
  expect_findings(got(preset_findings({}, Locale())), {});
}

TEST(DimmerFindings, Table) {
  struct Case {
    const char* name;
    DimmerState state;
    std::vector<Want> want;
  };
  // Leaving out `info` tests the default limits; giving it tests the fixture's own.
  const auto max = [](std::uint16_t level, std::optional<DimmerInfo> info = std::nullopt) {
    DimmerState d;
    d.maximum_level = level;
    d.info = info;
    return d;
  };
  // The middle value stays at 60000 in every row, and no expected percent comes from it.
  const auto min = [](std::uint16_t increasing, bool on_below,
                      std::optional<DimmerInfo> info = std::nullopt) {
    DimmerState d;
    d.minimum_level = MinimumLevel{increasing, 60000, on_below};
    d.info = info;
    return d;
  };
  DimmerInfo limits;
  limits.min_lower = 1000;
  limits.max_upper = 60000;
  // Burn-in, maximum and minimum are set together here to fix their order in the output.
  DimmerState all = min(6554, true);
  all.burn_in_hours = 12;
  all.maximum_level = 32768;
  DimmerState burn_in_zero;
  burn_in_zero.burn_in_hours = 0;
  // Limits are exclusive: a maximum at its limit is silent and one step below it warns. Without
  // DIMMER_INFO the upper limit is 65280, so 65279 warns although it still rounds to 100 percent.
  // Percents are of 65535, not of the limit: 59999 gives 91.6 and shows as 92. Preheat needs both
  // the on-below-minimum flag and a floor above the lower limit, so 1000 is silent and 1001, at
  // 1.5 percent, shows as 2.
  const Case cases[] = {
      {"nothing read", {}, {}},
      {"burn-in 0", burn_in_zero, {}},
      {"maximum at the default limit", max(65280), {}},
      {"maximum below the default limit",
       max(65279),
       {{Warn, "dimmer-topset", {{"percent", 100}}}}},
      {"maximum half", max(32768), {{Warn, "dimmer-topset", {{"percent", 50}}}}},
      {"maximum at DIMMER_INFO's limit", max(60000, limits), {}},
      {"maximum below DIMMER_INFO's limit",
       max(59999, limits),
       {{Warn, "dimmer-topset", {{"percent", 92}}}}},
      {"preheat", min(6554, true), {{Warn, "dimmer-preheat", {{"percent", 10}}}}},
      {"floor without on below minimum", min(6554, false), {}},
      {"floor of 0", min(0, true), {}},
      {"floor at DIMMER_INFO's lower limit", min(1000, true, limits), {}},
      {"floor above DIMMER_INFO's lower limit",
       min(1001, true, limits),
       {{Warn, "dimmer-preheat", {{"percent", 2}}}}},
      {"all three in order",
       all,
       {{Warn, "dimmer-burn-in", {{"hours", 12}}},
        {Warn, "dimmer-topset", {{"percent", 50}}},
        {Warn, "dimmer-preheat", {{"percent", 10}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_findings(got(dimmer_findings(c.state, Locale())), c.want);
  }
}

// Pan and tilt share one finding, with `both` when the two are inverted, while a swap is a finding
// of its own and comes after. False and not read are alike silent, so the findings alone cannot
// show that a setting was not read.
TEST(OrientationFindings, Table) {
  struct Case {
    std::optional<bool> pan, tilt, swap;
    std::vector<Want> want;
  };
  const Case cases[] = {
      {true, std::nullopt, std::nullopt, {{Ok, "orientation-inverted", {{"axes", "pan"}}}}},
      {false, true, false, {{Ok, "orientation-inverted", {{"axes", "tilt"}}}}},
      {true,
       true,
       true,
       {{Ok, "orientation-inverted", {{"axes", "both"}}}, {Ok, "orientation-swapped", {}}}},
      {std::nullopt, std::nullopt, true, {{Ok, "orientation-swapped", {}}}},
      {false, false, false, {}},
  };
  for (const Case& c : cases)
    expect_findings(got(orientation_findings(c.pan, c.tilt, c.swap, Locale())), c.want);
}

// Identify is reported only while it is on, and its timeout only when it is not 0.
TEST(IdentifyFindings, Table) {
  expect_findings(got(identifying_finding(true, Locale())), {{Ok, "identifying-now", {}}});
  expect_findings(got(identifying_finding(false, Locale())), {});
  expect_findings(got(identify_timeout_finding(0, Locale())), {});
  expect_findings(got(identify_timeout_finding(300, Locale())),
                  {{Ok, "identify-timeout", {{"seconds", 300}}}});
}

}  // namespace settings_findings_test
}  // namespace veltrix::findings::assess
