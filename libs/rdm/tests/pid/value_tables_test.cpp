/*
 * Pins the tables that turn numeric codes into names. Each test checks chosen codes, mostly at the
 * edges of a range or next to a gap, and the larger tables are also scanned over all 16-bit values
 * to count the named ones. The count catches an entry added or lost anywhere, which the chosen
 * codes alone would miss. Codes without a name give an empty optional in some tables and a word
 * such as "unknown" in others.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "veltrix/rdm/pid/config/controller_flags.hpp"
#include "veltrix/rdm/pid/config/data_type.hpp"
#include "veltrix/rdm/pid/product/product_category.hpp"
#include "veltrix/rdm/pid/product/product_detail.hpp"
#include "veltrix/rdm/pid/sensor/sensor_type.hpp"
#include "veltrix/rdm/pid/slot/slot_id.hpp"
#include "veltrix/rdm/pid/status/status_id.hpp"

namespace value_tables_test {

namespace pid = veltrix::rdm::pid;
using Name = std::optional<std::string_view>;

TEST(ValueTables, SlotId) {
  struct Case {
    std::uint16_t id;
    Name name;
    bool specific;
  };
  // 0x8001 and 0xFFDF are manufacturer-specific, and 0xFFE0 is just past the end of that range.
  // Being specific gives no name, so the two answers are checked separately.
  const Case cases[] = {
      {0x0000, std::nullopt, false},
      {0x0003, std::nullopt, false},
      {0x0219, std::nullopt, false},
      {0x8001, std::nullopt, true},
      {0xFFDF, std::nullopt, true},
      {0xFFE0, std::nullopt, false},
      {0x0001, "Intensity", false},
      {0x020C, "Cyan (additive)", false},
      {0x0218, "UV", false},
      {0x0505, "Power / relay control", false},
      {0x0508, "Fountain pump control", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const pid::slot::SlotId id{c.id};
    EXPECT_EQ(id.name(), c.name);
    EXPECT_EQ(id.is_manufacturer_specific(), c.specific);
  }
  int named = 0;
  // The counter is wider than 16 bits on purpose: a 16-bit one would wrap from 0xFFFF to 0 and the
  // loop would never end.
  for (unsigned v = 0; v <= 0xFFFF; ++v)
    named += pid::slot::SlotId{std::uint16_t(v)}.name() ? 1 : 0;
  EXPECT_EQ(named, 49);
}

TEST(ValueTables, SensorTypeAndDataType) {
  using pid::sensor::SensorType;
  EXPECT_EQ(SensorType{0x00}.name(), "temperature");
  EXPECT_EQ(SensorType{0x27}.name(), "log ratio (volts)");
  EXPECT_EQ(SensorType{0x28}.name(), "log ratio (watts)");
  // The named types run up to 0x28, and 0x7F stands alone as "other". The checks on both sides of
  // it make sure it does not spread to its neighbours.
  EXPECT_EQ(SensorType{0x29}.name(), "unknown");
  EXPECT_EQ(SensorType{0x7E}.name(), "unknown");
  EXPECT_EQ(SensorType{0x7F}.name(), "other");
  EXPECT_EQ(SensorType{0x80}.name(), "unknown");
  EXPECT_EQ(SensorType{0xFF}.name(), "unknown");

  using pid::config::DataType;
  EXPECT_EQ(DataType{0x00}.name(), "undefined");
  EXPECT_EQ(DataType{0x01}.name(), "bit field");
  EXPECT_EQ(DataType{0x12}.name(), "enum");
  // The first code after the named run, so a lookup that reaches one too far shows here.
  EXPECT_EQ(DataType{0x13}.name(), "unknown");
  EXPECT_EQ(DataType{0xFF}.name(), "unknown");
}

TEST(ValueTables, StatusIdName) {
  struct Case {
    std::uint16_t id;
    Name name;
  };
  // 0x0071 is named and 0x0072 is not, while 0x0006 is a gap near the start: the table cannot be
  // treated as one unbroken run.
  const Case cases[] = {
      {0x0000, std::nullopt},    {0x0006, std::nullopt},
      {0x0072, std::nullopt},    {0xFFFF, std::nullopt},
      {0x0001, "STS_CAL_FAIL"},  {0x0038, "STS_VOLTS"},
      {0x0071, "STS_ASC_RX_OK"}, {0x0070, "STS_PROXY_BROADCAST_DROPPED"},
  };
  for (const auto& c : cases) EXPECT_EQ(pid::status::status_id_name(c.id), c.name) << c.id;
  int named = 0;
  for (unsigned v = 0; v <= 0xFFFF; ++v)
    named += pid::status::status_id_name(std::uint16_t(v)) ? 1 : 0;
  // Changes whenever a status id gains or loses a name, so update it together with the table.
  EXPECT_EQ(named, 34);
}

TEST(ValueTables, ProductCategory) {
  struct Case {
    std::uint16_t code;
    std::string_view name;
    std::string_view coarse;
  };
  // A code without its own name falls back to the coarse name of its high byte: 0x0102 has both,
  // while 0x0104 gives "Fixture" twice. The manufacturer range is 0x8000 to 0xDFFF, and 0xE000 is
  // already unknown.
  const Case cases[] = {
      {0x0000, "Not declared", "Not declared"},
      {0x00FF, "Not declared", "Not declared"},
      {0x0102, "Fixture (moving yoke)", "Fixture"},
      {0x0104, "Fixture", "Fixture"},
      {0x7101, "Test equipment", "Test"},
      {0x7102, "Test", "Test"},
      {0x7F00, "Other", "Other"},
      {0x7FFF, "Other", "Other"},
      {0x8000, "Manufacturer-specific", "Manufacturer-specific"},
      {0x8123, "Manufacturer-specific", "Manufacturer-specific"},
      {0xDFFF, "Manufacturer-specific", "Manufacturer-specific"},
      {0xE000, "Unknown", "Unknown"},
      {0xFFFF, "Unknown", "Unknown"},
      {0x0B00, "Unknown", "Unknown"},
      {0x6F00, "Unknown", "Unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const pid::product::ProductCategory category{c.code};
    EXPECT_EQ(category.name(), c.name);
    EXPECT_EQ(category.coarse_name(), c.coarse);
  }
}

TEST(ValueTables, ProductDetail) {
  using pid::product::ProductDetail;
  // No name is an empty optional here, not a word as in ProductCategory, so callers must handle
  // its absence.
  EXPECT_EQ(ProductDetail{0x0700}.name(), std::nullopt);
  EXPECT_EQ(ProductDetail{0x8000}.name(), std::nullopt);
  EXPECT_EQ(ProductDetail{0x7FFF}.name(), "other");
  EXPECT_EQ(ProductDetail{0x0000}.name(), "not declared");
  // The subscript two is a single character but takes several bytes in UTF-8, so the name is
  // longer than it looks.
  EXPECT_EQ(ProductDetail{0x0303}.name(), "CO\u2082");
  EXPECT_EQ(ProductDetail{0x0B01}.name(), "sensor input");
  int named = 0;
  for (unsigned v = 0; v <= 0xFFFF; ++v) named += ProductDetail{std::uint16_t(v)}.name() ? 1 : 0;
  EXPECT_EQ(named, 82);
}

TEST(ValueTables, ControllerFlags) {
  using pid::config::ControllerFlags;
  using Names = std::vector<std::string_view>;
  // Names come out from the lowest bit up.
  EXPECT_EQ(ControllerFlags{0x03}.names(), (Names{"unicode", "hi-res ACK_TIMER"}));
  EXPECT_EQ(ControllerFlags{0x02}.names(), (Names{"hi-res ACK_TIMER"}));
  // 0xFD has bit 1 clear and bit 0 set, so only "unicode" is left. The six higher bits add no
  // names, as 0xFC on the next line confirms.
  EXPECT_EQ(ControllerFlags{0xFD}.names(), (Names{"unicode"}));
  EXPECT_EQ(ControllerFlags{0xFC}.names(), Names{});
  EXPECT_EQ(ControllerFlags{0x00}.names(), Names{});
}

}  // namespace value_tables_test
