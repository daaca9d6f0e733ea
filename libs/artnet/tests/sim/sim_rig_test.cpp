// The simulated rig: its four lines, and the VELTRIX_SIM_RIG_ variables that
// change it (their sentences, and where FAN, TWIN and MOVE put units).

#include "veltrix/artnet/sim/sim_rig.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/testing/env_var.hpp"

using namespace veltrix::artnet::sim;
using veltrix::rdm::PortAddress;
using veltrix::rdm::Uid;
using veltrix::testing::EnvVar;

namespace sim_rig_test {

// Checks which units a simulated rig has, and where, under given environment variables. A RigEnv
// holds four of them for as long as it lives, a null pointer meaning unset, and so it must outlive
// the call that reads them. rig() makes that call for values that should be accepted, and small
// helpers reduce the ports to UIDs, start addresses or a stalled fan for comparison. Refused
// values go to rig_from_env directly, so that the error sentence can be checked word for word.
struct RigEnv {
  EnvVar auras, fan, twin, move;
  RigEnv(const char* a = nullptr, const char* f = nullptr, const char* t = nullptr,
         const char* m = nullptr)
      : auras("VELTRIX_SIM_RIG_AURAS", a),
        fan("VELTRIX_SIM_RIG_FAN", f),
        twin("VELTRIX_SIM_RIG_TWIN", t),
        move("VELTRIX_SIM_RIG_MOVE", m) {}
};

// Each port's units as (UID, DMX start address).
using Placement = std::vector<std::vector<std::pair<Uid, std::uint16_t>>>;
Placement placement(const std::vector<SimPort>& ports) {
  Placement out;
  for (const SimPort& p : ports) {
    auto& line = out.emplace_back();
    for (const auto& u : p.line.units) line.emplace_back(u.uid, u.dmx_start_address);
  }
  return out;
}

const Uid kBenchAura{0x4D50, 0x0A1B2C3D};
// The three heads have consecutive device numbers. A rig with more heads goes on counting from
// here.
const Uid kHead1{0x4D50, 0x0A1B2D02};
const Uid kHead2{0x4D50, 0x0A1B2D03};
const Uid kHead3{0x4D50, 0x0A1B2D04};
const Uid kRack{0x7FF1, 0x200};

// The rig read while `env` holds the variables.
std::vector<SimPort> rig([[maybe_unused]] const RigEnv& env = {}) {
  // The default `env` holds all four variables unset until the call is over, so settings in the
  // shell that runs the tests do not reach the rig.
  auto ports = rig_from_env(veltrix::rdm::sim::bench());
  EXPECT_TRUE(ports) << ports.error();
  // After a failure the caller gets an empty list, so tests that go on to index the ports should
  // assert their number first.
  return ports ? std::move(*ports) : std::vector<SimPort>{};
}

std::vector<Uid> uids_on(const SimPort& port) {
  std::vector<Uid> out;
  for (const auto& u : port.line.units) out.push_back(u.uid);
  return out;
}

// The first sensor of type 0x15 decides, and a value of 0 counts as stalled. A unit without such a
// sensor is reported as not stalled, so a false result does not prove that it has a fan.
bool fan_stalled(const veltrix::rdm::sim::SimDevice& unit) {
  for (const auto& s : unit.sensors) {
    if (s.definition.type.value == 0x15) return s.value == 0;
  }
  return false;
}

}  // namespace sim_rig_test
using namespace sim_rig_test;

TEST(SimRig, WithoutVariablesFourUniversesOfBenchFixtures) {
  const auto ports = rig();
  ASSERT_EQ(ports.size(), 4u);
  for (std::uint16_t n = 1; n <= 4; ++n) {
    EXPECT_EQ(ports[n - 1].universe, *PortAddress::from_value(n));
    EXPECT_TRUE(ports[n - 1].rdm);
  }
  EXPECT_EQ(uids_on(ports[0]), uids_on(SimPort{veltrix::rdm::sim::bench()}));
  const auto at = placement(ports);
  // The heads are patched 14 slots apart: 1, 15, 29.
  EXPECT_EQ(at[1], (std::vector<std::pair<Uid, std::uint16_t>>{
                       {kHead1, 1}, {kHead2, 15}, {kHead3, 29}}));
  EXPECT_EQ(at[2].size(), 2u);
  EXPECT_EQ(at[2][0].first, (Uid{0x7FF1, 0x142}));
  EXPECT_EQ(at[2][1], (std::pair<Uid, std::uint16_t>{{0x7FF1, 0x143}, 141}));
  EXPECT_EQ(uids_on(ports[3]), std::vector<Uid>{kRack});
  // Units of one model are told apart as units off the truck.
  EXPECT_NE(ports[1].line.units[0].device_label, ports[1].line.units[1].device_label);
}

TEST(SimRig, NumberOfAuras) {
  struct Case {
    const char* value;
    std::size_t heads;
  };
  // Spaces around the number and a leading plus are accepted. The single byte FF gives three
  // heads, the same as with no variable set.
  for (const Case c : {Case{" 5 ", 5}, Case{"+5", 5}, Case{"1", 1}, Case{"\xff", 3}}) {
    const auto ports = rig(RigEnv(c.value));
    ASSERT_EQ(ports.size(), 4u) << c.value;
    EXPECT_EQ(ports[1].line.units.size(), c.heads) << c.value;
  }
  // The largest number allowed. The last head starts at 1 + 35 * 14 = 491 and ends at 504; one
  // more would start at 505 and run past slot 512. Its device number is 0x0A1B2D02 + 35 =
  // 0x0A1B2D25.
  const auto ports = rig(RigEnv("36"));
  ASSERT_EQ(ports[1].line.units.size(), 36u);
  EXPECT_EQ(ports[1].line.units.back().dmx_start_address, 491);
  EXPECT_EQ(ports[1].line.units.back().uid, (Uid{0x4D50, 0x0A1B2D25}));
}

TEST(SimRig, TheNodesWaitBeforeEachAnswer) {
  using std::chrono::milliseconds;
  struct Case {
    const char* value;
    std::optional<milliseconds> wait;  // none: refused
  };
  // Both ends of the range are accepted, 0 and 1000, and 1001 is the first refused. An empty value
  // is an error and not the same as an unset one, which gives 25 ms.
  const Case cases[] = {
      {nullptr, milliseconds(25)}, {"\xff", milliseconds(25)}, {"0", milliseconds(0)},
      {" 7\t", milliseconds(7)},   {"+40", milliseconds(40)},    {"1000", milliseconds(1000)},
      {"1001", std::nullopt},      {"-1", std::nullopt},         {"2.5", std::nullopt},
      {"", std::nullopt},          {"25ms", std::nullopt},
  };
  for (const Case& c : cases) {
    const EnvVar wait("VELTRIX_SIM_RIG_WAIT", c.value);
    const auto read = rig_wait_from_env();
    const std::string shown = c.value ? c.value : "(unset)";
    if (!c.wait) {
      // The value is quoted as it was given. The null case expects a wait and never gets here, so
      // building a string from c.value is valid.
      ASSERT_FALSE(read) << shown;
      EXPECT_EQ(read.error(), "VELTRIX_SIM_RIG_WAIT=\"" + std::string(c.value) +
                                  "\" is not a wait in milliseconds from 0 to 1000");
      continue;
    }
    ASSERT_TRUE(read) << shown << ": " << read.error();
    EXPECT_EQ(*read, *c.wait) << shown;
  }
}

TEST(SimRig, BadVariablesAreNamedWithTheirValue) {
  struct Case {
    // A case lists values only up to the variable it is about. The array elements left out are
    // null, so the later variables are unset.
    std::array<const char*, 4> values;  // AURAS, FAN, TWIN, MOVE
    const char* message;
  };
  // In these raw strings \t is a backslash and a letter, so the real tab in the FAN value must
  // come back escaped. Universe 40000 is no universe at all, being above 32767, while 9 is a valid
  // one that the rig does not have; the two get different sentences.
  const Case cases[] = {
      {{"0"}, R"(VELTRIX_SIM_RIG_AURAS="0" is not a number of Auras from 1 to 36)"},
      {{"37"}, R"(VELTRIX_SIM_RIG_AURAS="37" is not a number of Auras from 1 to 36)"},
      {{"-1"}, R"(VELTRIX_SIM_RIG_AURAS="-1" is not a number of Auras from 1 to 36)"},
      {{"abc"}, R"(VELTRIX_SIM_RIG_AURAS="abc" is not a number of Auras from 1 to 36)"},
      {{""}, R"(VELTRIX_SIM_RIG_AURAS="" is not a number of Auras from 1 to 36)"},
      {{"70000"}, R"(VELTRIX_SIM_RIG_AURAS="70000" is not a number of Auras from 1 to 36)"},
      {{nullptr, "4D50"}, R"(VELTRIX_SIM_RIG_FAN="4D50" is not a UID)"},
      {{nullptr, "7FF0:00000001"}, R"(VELTRIX_SIM_RIG_FAN="7FF0:00000001": no such fixture on the rig)"},
      {{nullptr, " 7FF1:00000142\t"}, R"(VELTRIX_SIM_RIG_FAN=" 7FF1:00000142\t": that unit has no fan)"},
      {{nullptr, nullptr, "4D50"}, R"(VELTRIX_SIM_RIG_TWIN="4D50" is not <UID>:<universe>)"},
      {{nullptr, nullptr, "4D50:0A1B2D02:0:0:3"},
       R"(VELTRIX_SIM_RIG_TWIN="4D50:0A1B2D02:0:0:3" does not start with a UID)"},
      {{nullptr, nullptr, "4D50:0A1B2D02: x"},
       R"(VELTRIX_SIM_RIG_TWIN="4D50:0A1B2D02: x": " x" is not a universe)"},
      {{nullptr, nullptr, "7FF0:00000001:2"},
       R"(VELTRIX_SIM_RIG_TWIN="7FF0:00000001:2": no such fixture on the rig)"},
      {{nullptr, nullptr, "4D50:0A1B2D02:9"},
       R"(VELTRIX_SIM_RIG_TWIN="4D50:0A1B2D02:9": the simulated rig has no universe 9)"},
      {{nullptr, nullptr, nullptr, "4D50:0A1B2D02:40000"},
       R"(VELTRIX_SIM_RIG_MOVE="4D50:0A1B2D02:40000": "40000" is not a universe)"},
      {{nullptr, nullptr, nullptr, "7FF0:00000001:2"},
       R"(VELTRIX_SIM_RIG_MOVE="7FF0:00000001:2": no such fixture on the rig)"},
      {{nullptr, nullptr, nullptr, "4D50:0A1B2D02:9"},
       R"(VELTRIX_SIM_RIG_MOVE="4D50:0A1B2D02:9": the simulated rig has no universe 9)"},
      // The first bad variable ends the reading.
      {{"0", "bad"}, R"(VELTRIX_SIM_RIG_AURAS="0" is not a number of Auras from 1 to 36)"},
  };
  for (const Case& c : cases) {
    // A named variable, as it has to hold the values while rig_from_env reads them on the next
    // line.
    const RigEnv env(c.values[0], c.values[1], c.values[2], c.values[3]);
    auto ports = rig_from_env(veltrix::rdm::sim::bench());
    ASSERT_FALSE(ports) << c.message;
    EXPECT_EQ(ports.error(), c.message);
  }
}

TEST(SimRig, FanTwinAndMovePlaceUnits) {
  {
    // FAN names the second head, and the first must keep turning: the fault belongs to one unit
    // and not to its model.
    const auto ports = rig(RigEnv(nullptr, "4D50:0A1B2D03"));
    EXPECT_FALSE(fan_stalled(ports[1].line.units[0]));
    EXPECT_TRUE(fan_stalled(ports[1].line.units[1]));
  }
  {
    // TWIN copies: the head stays first on universe 2, and a second unit with the same UID is
    // added after the rack on universe 4.
    const auto ports = rig(RigEnv(nullptr, nullptr, "4D50:0A1B2D02:4"));
    EXPECT_EQ(uids_on(ports[1]), (std::vector<Uid>{kHead1, kHead2, kHead3}));
    EXPECT_EQ(uids_on(ports[3]), (std::vector<Uid>{kRack, kHead1}));
  }
  {
    // MOVE takes the head off universe 2 and appends it to universe 4. Spaces around the UID and
    // the universe are ignored.
    const auto ports = rig(RigEnv(nullptr, nullptr, nullptr, " 4D50:0A1B2D02 : 4 "));
    EXPECT_EQ(uids_on(ports[1]), (std::vector<Uid>{kHead2, kHead3}));
    EXPECT_EQ(uids_on(ports[3]), (std::vector<Uid>{kRack, kHead1}));
  }
  {
    // Moving a unit to its own universe puts it last.
    const auto ports = rig(RigEnv(nullptr, nullptr, nullptr, "4D50:0A1B2D02:2"));
    EXPECT_EQ(uids_on(ports[1]), (std::vector<Uid>{kHead2, kHead3, kHead1}));
  }
  {
    // The twin carries the stalled fan; MOVE takes the first of the two.
    const auto ports = rig(RigEnv(nullptr, "4D50:0A1B2C3D", "4D50:0A1B2C3D:3", "4D50:0A1B2C3D:4"));
    ASSERT_EQ(uids_on(ports[2]).back(), kBenchAura);
    EXPECT_TRUE(fan_stalled(ports[2].line.units.back()));
    EXPECT_EQ(uids_on(ports[3]).back(), kBenchAura);
    EXPECT_TRUE(fan_stalled(ports[3].line.units.back()));
    // The copy is still on universe 3, so the unit that moved must be the one from here.
    for (const auto& u : ports[0].line.units) EXPECT_NE(u.uid, kBenchAura);
  }
}

TEST(SimRig, UidAndUniverseSplitsAtTheLastColon) {
  // A UID has a colon of its own, so splitting at the first one would leave just "7ff1" as the
  // UID. Lower-case digits and spaces around both parts are accepted.
  auto read = uid_and_universe("X", " 7ff1:00000042 : 300 ");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->first, (Uid{0x7FF1, 0x42}));
  EXPECT_EQ(read->second, *PortAddress::from_value(300));
}
