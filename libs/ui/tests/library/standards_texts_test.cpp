// The filed standards sheet's texts and the "On the line" match: the same
// firmware wins over an earlier unit on other firmware, the unit's UID
// gives the manufacturer, and a unit without identity is never matched.

#include <gtest/gtest.h>

#include "veltrix/ui/library/standards_texts.hpp"

namespace veltrix::ui {
namespace standards_texts_test {

// Checks the texts shown for a filed settings standard and the search for its match among the
// units on the line. The sheet built here has numeric ids, a source UID and a read time but no
// names, so each case adds just the text it tries. The fixtures made by unit() then differ from
// that sheet in manufacturer, model or firmware, and a table pairs each line of them with the
// result expected.
tasks::template_::SettingsTemplate standard() {
  tasks::template_::SettingsTemplate t;
  t.manufacturer_id = 0x4D50;
  t.model_id = 0x0101;
  t.software_version_id = 0x01020000;
  t.source = *rdm::Uid::parse("4D50:0A1B2C3D");
  t.read_at_unix_ms = 1'781'704'800'000;
  return t;
}

appmodel::Fixture unit(const char* uid, std::uint16_t model, std::uint32_t firmware,
                       std::optional<std::string> label = std::nullopt) {
  rdm::DeviceIdentity identity;
  identity.uid = *rdm::Uid::parse(uid);
  identity.info.model_id = model;
  identity.info.software_version_id = firmware;
  if (label) identity.software_version_label = rdm::pid::text::Text{*label, std::nullopt};
  // The UID is held twice, as given and parsed, so a test can spoil the string and leave the
  // identity intact.
  return {uid, identity, std::nullopt};
}

TEST(StandardsTexts, FixtureNameFirmwareAndSource) {
  const struct {
    std::optional<std::string> manufacturer, model;
    const char* shown;
  } names[] = {
      {std::nullopt, std::nullopt, "0x4D50:0x0101"}, {"", "", "0x4D50:0x0101"}, {"Acme", "", "Acme"},
      {std::nullopt, "Spot", "Spot"},                {"Acme", "Spot", "Acme Spot"},
  };
  // An empty name counts as a missing one: "Acme" with "" gives "Acme" with no trailing space.
  for (const auto& c : names) {
    auto t = standard();
    t.manufacturer = c.manufacturer;
    t.model = c.model;
    EXPECT_EQ(standard_fixture(t), c.shown);
  }
  auto t = standard();
  EXPECT_EQ(standard_firmware(t), "0x01020000");
  t.software_version = "1.2.0";
  EXPECT_EQ(standard_firmware(t), "1.2.0");
  EXPECT_TRUE(standard_read_from(t).startsWith("4D50:0A1B2C3D · read ")) << standard_read_from(t).toStdString();
  t.source_label = "";
  EXPECT_TRUE(standard_read_from(t).startsWith("4D50:0A1B2C3D · read "));
  t.source_label = "Stage left";
  EXPECT_TRUE(standard_read_from(t).startsWith("Stage left · read "));

  // Without a label the number is padded to eight hex digits, 0xA0B becoming 0x00000A0B.
  EXPECT_EQ(other_firmware(unit("4D50:00000001", 0x101, 0xA0B)), "On the line on 0x00000A0B");
  EXPECT_EQ(other_firmware(unit("4D50:00000001", 0x101, 0xA0B, "2.0")), "On the line on 2.0");
}

TEST(StandardsTexts, OnTheLinePrefersTheSameFirmware) {
  using Kind = OnTheLine::Kind;
  const auto same = unit("4D50:00000003", 0x101, 0x01020000);
  const auto other = unit("4D50:00000002", 0x101, 0x09);
  const auto other2 = unit("4D50:00000005", 0x101, 0x0A);
  const auto brand = unit("7FF1:00000003", 0x101, 0x01020000);  // same ids, another manufacturer
  const auto model = unit("4D50:00000004", 0x102, 0x01020000);
  const appmodel::Fixture unread{"4D50:00000009", std::nullopt, std::nullopt};
  // Its identity still holds the good parsed UID, so finding no match shows that the string
  // decides.
  appmodel::Fixture bad_uid = same;
  bad_uid.uid = "not a uid";
  const struct {
    const char* what;
    std::vector<appmodel::Fixture> line;
    // The number is an index into line: with {model, other2, other}, model is passed over and
    // other2 at 1 wins by position, though its UID and firmware are higher than other's.
    OnTheLine found;
  } cases[] = {
      {"empty line", {}, {}},
      {"same firmware after other firmware", {other, brand, same}, {Kind::SameFirmware, 2}},
      {"only other firmware: the first", {model, other2, other}, {Kind::OtherFirmware, 1}},
      {"another brand or model", {brand, model}, {}},
      {"no identity, bad UID", {unread, bad_uid}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(on_the_line(standard(), c.line), c.found);
  }
}

}  // namespace standards_texts_test
}  // namespace veltrix::ui
