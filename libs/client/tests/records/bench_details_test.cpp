// The details of real readings: the simulated bench's rack with its six
// modules, the moving head's extras and slots, and the dimmer's serial.
#include <gtest/gtest.h>

#include "sim_bench.hpp"
#include "veltrix/client/records/comms_status.hpp"
#include "veltrix/client/records/device_extras.hpp"
#include "veltrix/client/records/dmx_config.hpp"
#include "veltrix/client/records/param_info.hpp"
#include "veltrix/client/records/slot_reading.hpp"
#include "veltrix/client/records/sub_device_report.hpp"

namespace veltrix::client {
namespace bench_details_test {

TEST(BenchDetails, TheRacksModulesAreHeadedByLabelAndModel) {
  checks::SimBench bench;
  const auto rack = bench.line->snapshot(checks::kRack);
  ASSERT_EQ(rack->sub_devices.size(), 6u);
  for (std::size_t i = 0; i < rack->sub_devices.size(); ++i) {
    const auto& module = rack->sub_devices[i];
    EXPECT_EQ(id(module), static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(display_name(module),
              "\u201CDim " + std::to_string(i + 1) + "\u201D \u00B7 Sim Dimmer Module 2.4 kW");
  }
  // The rack's root has no footprint of its own; its modules each have one.
  EXPECT_EQ(device_info_disagrees(rack->config), std::nullopt);
  EXPECT_FALSE(is_empty(rack->extras));
}

TEST(BenchDetails, TheMovingHeadsExtrasInWords) {
  checks::SimBench bench;
  const auto aura = bench.line->snapshot(checks::kAura);
  const auto& extras = aura->extras;
  EXPECT_FALSE(is_empty(extras));
  EXPECT_EQ(orientation(extras), "pan normal, tilt normal, not swapped");
  ASSERT_TRUE(extras.comms);
  EXPECT_EQ(text(*extras.comms), "clean");
  // Its serial sits under a manufacturer PID that only the parameter library
  // names, which this bench has not loaded: no serial to show.
  EXPECT_EQ(serial_text(extras), std::nullopt);
  EXPECT_EQ(serial_source(extras), std::nullopt);

  // Every slot of the current personality has a name to show, and every
  // parameter a hexadecimal PID.
  ASSERT_FALSE(aura->config.slots.empty());
  for (const auto& slot : aura->config.slots) EXPECT_NE(display_label(slot), "") << slot.offset;
  for (const auto& param : aura->parameters) EXPECT_EQ(pid_hex(param).substr(0, 2), "0x");
}

TEST(BenchDetails, TheDimmersSerialFromTheStandardParameter) {
  checks::SimBench bench;
  const auto dimmer = bench.line->snapshot(checks::kDimmer);
  EXPECT_EQ(serial_text(dimmer->extras), "QV-D4-0000137");
  EXPECT_EQ(serial_source(dimmer->extras), "Read from SERIAL_NUMBER");
  EXPECT_FALSE(is_empty(dimmer->extras));
}

}  // namespace bench_details_test
}  // namespace veltrix::client
