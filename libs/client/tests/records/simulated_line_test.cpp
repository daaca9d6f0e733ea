// The record helpers over what the engine reads from the simulated bench: two
// identical dimmers at one address, the aura and the rack, each snapshotted,
// then judged as a line and as rig sheet rows by the engine itself.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "veltrix/client/records/counters.hpp"
#include "veltrix/client/records/device_identity.hpp"
#include "veltrix/client/records/diagnostic_snapshot.hpp"
#include "veltrix/client/records/line_finding.hpp"
#include "veltrix/client/records/queued_entry.hpp"
#include "veltrix/client/records/rig_row.hpp"
#include "veltrix/client/records/sensor_reading.hpp"
#include "veltrix/client/records/status_entry.hpp"
#include "veltrix/findings/line/line_findings.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_clock.hpp"

namespace veltrix::client {
namespace simulated_line_test {

using findings::snapshot::DiagnosticSnapshot;

const rdm::Uid kDimmer = rdm::Uid::parse("7FF1:00000042").value();
const rdm::Uid kAura = rdm::Uid::parse("4D50:0A1B2C3D").value();
const rdm::Uid kRack = rdm::Uid::parse("7FF1:00000100").value();

// The bench's units, read once for every test here (the program's data
// folder is a temporary one: tests/data_home.cpp).
class SimulatedLine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto clock = std::make_shared<testing::FakeClock>();
    auto bench = rdm::sim::bench_from(
        rdm::sim::SimEnv().set("VELTRIX_SIM_FIXTURES", "dimmer,dimmer,aura,rack"), *clock);
    ASSERT_TRUE(bench) << bench.error().message();
    line_ = new std::shared_ptr<session::Session>(session::Session::with_transport_for(
        std::make_unique<rdm::sim::SimResponder>(std::move(*bench)), 1,
        session::kSimulatedManufacturer, true, std::nullopt, clock));
    (*line_)->set_captures_dir(std::nullopt);
    snapshots_ = new std::vector<DiagnosticSnapshot>;
    for (const rdm::Uid& uid : (*line_)->discover())
      snapshots_->push_back(*(*line_)->snapshot(uid));
  }
  static void TearDownTestSuite() {
    delete snapshots_;
    delete line_;
  }

  static const DiagnosticSnapshot& of(const rdm::Uid& uid) {
    for (const auto& s : *snapshots_)
      if (s.uid == uid) return s;
    throw std::runtime_error("no snapshot of " + uid.to_string());
  }

  static inline std::shared_ptr<session::Session>* line_ = nullptr;
  static inline std::vector<DiagnosticSnapshot>* snapshots_ = nullptr;
};

const rdm::Uid kSecondDimmer = rdm::Uid::parse("7FF1:00000043").value();

TEST_F(SimulatedLine, NamesAndTimes) {
  const struct {
    rdm::Uid uid;
    std::string name;
  } cases[] = {
      {kAura, "Martin Professional MAC Aura"},
      {kDimmer, "Veltrix Sim Dimmer 4ch"},
      {kRack, "Veltrix Sim Rack 6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uid.to_string());
    const DiagnosticSnapshot& s = of(c.uid);
    EXPECT_EQ(display_name(s.identity), c.name);
    EXPECT_EQ(display_name(s), c.name);
    EXPECT_EQ(taken_at(s).time_since_epoch().count(),
              static_cast<std::int64_t>(s.taken_at_unix_ms));
  }
  // Without the unit's own brand, the registry's name titles the report
  // while the identity keeps to the unit's own words.
  DiagnosticSnapshot silent_brand = of(kDimmer);
  silent_brand.identity.manufacturer_label.reset();
  EXPECT_EQ(display_name(silent_brand.identity), "Sim Dimmer 4ch");
  EXPECT_EQ(display_name(silent_brand), "Veltrix Sim Dimmer 4ch");
}

TEST_F(SimulatedLine, SensorLimitsAsRead) {
  const auto& sensors = of(kAura).sensors;
  ASSERT_EQ(sensors.size(), 5u);
  const struct {
    LimitEnds range, normal;
  } want[] = {
      {{-10, 90}, {0, 70}},      {{-10, 95}, {0, 75}},    {{-10, 85}, {0, 65}},
      {{0, 4000}, {1200, 3600}}, {{90, 264}, {100, 240}},  // the deci-volt sensor, scaled
  };
  for (std::size_t i = 0; i < sensors.size(); ++i) {
    SCOPED_TRACE(sensors[i].name);
    EXPECT_EQ(id(sensors[i]), i);
    EXPECT_EQ(range_ends(sensors[i]), want[i].range);
    EXPECT_EQ(normal_ends(sensors[i]), want[i].normal);
    EXPECT_EQ(normal_band(sensors[i]), (std::vector{*want[i].normal.low, *want[i].normal.high}));
    EXPECT_FALSE(definition_unreadable(sensors[i]));
  }
}

TEST_F(SimulatedLine, StatusQueuedAndCounters) {
  const DiagnosticSnapshot& dimmer = of(kDimmer);
  ASSERT_EQ(dimmer.status.size(), 1u);
  EXPECT_EQ(display_name(dimmer.status[0]), "0x8001");  // the maker's id has no standard name
  ASSERT_EQ(dimmer.queued.size(), 1u);
  EXPECT_EQ(id(dimmer.queued[0]), 0x00F0);
  EXPECT_EQ(pid_hex(dimmer.queued[0]), "0x00F0");
  EXPECT_EQ(display_name(dimmer.queued[0]), "DMX_START_ADDRESS");
  EXPECT_EQ(display_value(dimmer.queued[0]), "DMX start address 137");

  std::vector<std::string> rack;
  for (const auto& e : of(kRack).status) rack.push_back(display_name(e));
  EXPECT_EQ(rack, (std::vector<std::string>{"STS_BREAKER_TRIP", "STS_OVERTEMP"}));

  // Every counter these units answer is listed: nothing set aside.
  for (const auto& s : *snapshots_) {
    EXPECT_EQ(s.counters.unlisted, std::nullopt) << s.uid;
    for (const char* name :
         {"device_hours", "lamp_hours", "lamp_strikes", "power_cycles", "lamp_state"})
      EXPECT_FALSE(is_unlisted(s.counters, name)) << s.uid << " " << name;
  }
}

TEST_F(SimulatedLine, LineFindingsAndRigRows) {
  const text::Locale locale;
  const auto findings = findings::line::line_findings(*snapshots_, locale);
  std::vector<std::string> ids;
  for (const auto& f : findings) ids.push_back(id(f));
  EXPECT_EQ(ids, (std::vector<std::string>{"line-address-overlap:4D50:0A1B2C3D,7FF1:00000100",
                                           "line-address-shared:7FF1:00000042,7FF1:00000043"}));

  // The two dimmers at one address in one setup are a pair on purpose; the
  // aura's overlap with the rack is not.
  const struct {
    std::vector<rdm::Uid> uids;
    bool want;
  } cases[] = {
      {{kDimmer, kSecondDimmer}, true},
      {{kSecondDimmer, kDimmer, kDimmer}, true},
      {{kDimmer}, false},
      {{kAura, kRack}, false},
      {{kDimmer, kSecondDimmer, kAura}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shared_on_purpose(c.uids, findings), c.want)
        << c.uids.size() << " units from " << c.uids[0];
  }

  std::map<std::string, std::string> titles;
  for (const auto& row : tasks::rig::rows(*snapshots_, (*line_)->profile_library(), locale))
    titles[id(row)] = title(row);
  EXPECT_EQ(titles, (std::map<std::string, std::string>{{"4D50:0A1B2C3D", "AURA-07"},
                                                        {"7FF1:00000042", "house left dimmer"},
                                                        {"7FF1:00000043", "house left dimmer 2"},
                                                        {"7FF1:00000100", "dimmer room rack 2"}}));
}

}  // namespace simulated_line_test
}  // namespace veltrix::client
