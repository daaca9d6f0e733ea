// The device details: which rows show and what their cells say, the link
// rows and the two preset texts.

#include "veltrix/ui/report/detail_rows.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "report_records.hpp"
#include "veltrix/client/records/fixture_link.hpp"

namespace veltrix::ui {
namespace detail_rows_test {

using findings::snapshot::DeviceExtras;
using report_test::sentence;

// Fills a DeviceExtras with just the values a case needs and compares the rows that detail_rows
// and link_rows build from it. shown() flattens rows to text so that a whole layout fits in one
// string list, while tooltips and spans, which it drops, are checked on the rows themselves. The
// expected rows show the main rule: two rows are fixed, others appear once one of their values is
// reported, and cells without a value in a visible row hold this dash.
const CellText kDash{QStringLiteral("—"), QStringLiteral("Not reported")};

// The rows as "label=value" lines, one text per row.
QStringList shown(const std::vector<DetailRow>& rows) {
  // One line per row with cells joined by " | ", so both the grouping into rows and the order of
  // cells are compared.
  QStringList lines;
  for (const DetailRow& row : rows) {
    QStringList cells;
    for (const DetailCell& cell : row.cells)
      cells << cell.label + QLatin1Char('=') + cell.value.text;
    lines << cells.join(QStringLiteral(" | "));
  }
  return lines;
}

TEST(DeviceDetailRows, ASerialAloneShowsTheTwoFixedRows) {
  DeviceExtras e;
  e.serial_number = "SN-1";
  // The PID that answered is kept beside the serial because the tooltip names it: 0x00D0 gives
  // "Read from SERIAL_NUMBER".
  e.serial_number_pid = 0x00D0;
  const auto rows = detail_rows(e);
  EXPECT_EQ(shown(rows),
            (QStringList{"Serial=SN-1 | Unit number=— | Shipping lock=— | Power state=—",
                         "Lamp on mode=— | Preset playback=— | Tags=— | Details=—"}));
  EXPECT_EQ(rows[0].cells[0].tooltip, QStringLiteral("Read from SERIAL_NUMBER"));
  // Starts at 1 because cell 0 is the serial, the one cell here with a value and a tooltip of its
  // own.
  for (std::size_t i = 1; i < rows[0].cells.size(); ++i) {
    EXPECT_EQ(rows[0].cells[i].value, kDash);
    EXPECT_EQ(rows[0].cells[i].tooltip, std::nullopt) << "only the serial has a tooltip";
  }
  EXPECT_TRUE(link_rows(e).empty());

  // A missing serial is worded differently from other missing values: it reads "not reported" in
  // place of the dash, and its tooltip explains why.
  const auto none = detail_rows(DeviceExtras{});
  EXPECT_EQ(none[0].cells[0].value.text, QStringLiteral("not reported"));
  EXPECT_EQ(none[0].cells[0].tooltip,
            QStringLiteral("The unit answered no serial number PID the bench knows"));
}

TEST(DeviceDetailRows, EveryConditionalRow) {
  struct Case {
    const char* name;
    // Each case changes a default DeviceExtras through this function, so it states only the values
    // that matter to its rows.
    std::function<void(DeviceExtras&)> set;
    QStringList rows;  // after the two fixed rows
  };
  // Most cases turn on the difference between an unset value and a set one that is zero or empty.
  // Unset gives a dash or no row, while a reported zero or empty list has its own word, such as
  // never, idle or none.
  const Case cases[] = {
      {"comms clean",
       [](DeviceExtras& e) { e.comms = rdm::pid::comms::CommsStatus{}; },
       {"DMX input=clean"}},
      {"timeout 0 and only the flags answered empty",
       [](DeviceExtras& e) {
         // Zero seconds means the timeout is off, so it reads "never" and not "0 s".
         e.identify_timeout_s = 0;
         e.controller_flags = std::vector<std::string>{};
       },
       {"Identify timeout=never | Power-off=— | Controller flags=none | Queued sensors=—"}},
      {"timeout 30, power-off not yet, queued sensors",
       [](DeviceExtras& e) {
         e.identify_timeout_s = 30;
         e.power_off_ready = false;
         e.queued_sensors = std::vector<std::uint8_t>{1, 4};
         e.controller_flags = std::vector<std::string>{"a", "b"};
       },
       {"Identify timeout=30 s | Power-off=not yet | Controller flags=a, b | Queued sensors=1, 4"}},
      {"discovery without flags", [](DeviceExtras& e) { e.discovery = rdm::MuteReply{}; }, {}},
      {"discovery flags as a narrow list",
       [](DeviceExtras& e) {
         // The reply alone adds no row, as the case before shows; at least one flag has to be set.
         e.discovery = rdm::MuteReply{};
         e.discovery->boot_loader = true;
         e.discovery->sub_devices = true;
       },
       {"Discovery=boot-loader, sub-devices"}},
      {"no proxied devices",
       [](DeviceExtras& e) { e.proxied_devices = std::vector<rdm::Uid>{}; },
       {"Proxied devices=none"}},
      {"orientation", [](DeviceExtras& e) { e.pan_invert = true; }, {"Orientation=pan inverted"}},
      {"only burn-in 0",
       [](DeviceExtras& e) { e.burn_in_hours = 0; },
       {"Lock=— | On DMX loss=— | At start-up=— | Preset merge=—",
        "Burn-in=idle | Identify mode=— | Power-on test=—"}},
      {"burn-in 12, power-on test on",
       [](DeviceExtras& e) {
         // Hours above zero read as time remaining, whereas 0 reads "idle". Both bring in the same
         // pair of rows, and the lock state fills a cell in the first.
         e.burn_in_hours = 12;
         e.power_on_self_test = true;
         e.lock_state = sentence("reading-lock", "unlocked");
       },
       {"Lock=unlocked | On DMX loss=— | At start-up=— | Preset merge=—",
        "Burn-in=12 h remaining | Identify mode=— | Power-on test=enabled"}},
      {"preset info and entries",
       [](DeviceExtras& e) {
         // Scenes 2 and 3 are equally programmed, but only the one something refers to lists its
         // times. They are in tenths of a second, so an up fade of 15 reads "1.5 s".
         e.preset_info = rdm::pid::e1_37_1::PresetInfo{};
         e.preset_info->max_scene = 8;
         findings::snapshot::PresetEntry unused;
         unused.scene = 2;
         unused.programmed = sentence("reading-preset-programmed", "programmed");
         findings::snapshot::PresetEntry used = unused;
         used.scene = 3;
         used.referenced_by = {"playback", "fail"};
         used.up_fade = 15;
         e.presets = {unused, used};
       },
       {"Presets=8 scenes", "Scene 2=programmed | Used by=—",
        "Scene 3=programmed, up 1.5 s / down 0.0 s / wait 0.0 s | Used by=preset playback, DMX "
        "fail mode"}},
      {"block address",
       [](DeviceExtras& e) { e.dmx_block_address = sentence("r", "513"); },
       {"Block address=513"}},
      {"dimmer",
       [](DeviceExtras& e) {
         // Engaging the dimmer settings brings in both of its rows, with dashes for what is not
         // filled in.
         e.dimmer = findings::snapshot::DimmerSettings{};
         e.dimmer->level_resolution_bits = 16;
         e.dimmer->curve = sentence("reading-numbered", "2 (Square)");
       },
       {"Minimum level=— | Maximum level=— | Curve=2 (Square) | Levels=16-bit",
        "Response time=— | Modulation=—"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceExtras e;
    c.set(e);
    const auto rows = detail_rows(e);
    // Skips the two fixed rows, which the test above covers; a case that adds nothing therefore
    // expects an empty list.
    EXPECT_EQ(shown(rows).mid(2), c.rows);
    for (const DetailRow& row : rows) {
      // The span promises a cell count to whatever lays the row out: one for full width, two for
      // halves.
      if (row.span == DetailSpan::FullWidth) {
        EXPECT_EQ(row.cells.size(), 1u);
      }
      if (row.span == DetailSpan::Halves) {
        EXPECT_EQ(row.cells.size(), 2u);
      }
    }
  }
}

TEST(DeviceDetailRows, PresetTexts) {
  rdm::pid::e1_37_1::PresetInfo info;
  info.max_scene = 4;
  // Clears both ranges so that the first text is the scene count alone, with no fade or wait part.
  info.fade = std::nullopt;
  info.wait = std::nullopt;
  EXPECT_EQ(preset_info_text(info), QStringLiteral("4 scenes"));
  // Ranges are in tenths of a second, so 255 reads "25.5" and 10 to 20 reads "1.0–2.0 s".
  info.fade = rdm::pid::e1_37_1::TimeRange{0, 255};
  info.wait = rdm::pid::e1_37_1::TimeRange{10, 20};
  info.split_times = true;
  info.sequence = true;
  EXPECT_EQ(preset_info_text(info),
            QStringLiteral("4 scenes, fade 0.0–25.5 s, wait 1.0–2.0 s, split up/down, sequences"));
  EXPECT_EQ(preset_use_name("playback"), QStringLiteral("preset playback"));
  EXPECT_EQ(preset_use_name("fail"), QStringLiteral("DMX fail mode"));
  EXPECT_EQ(preset_use_name("startup"), QStringLiteral("start-up mode"));
  // A use without a name of its own is shown as it came, so an unexpected value stays visible.
  EXPECT_EQ(preset_use_name("other"), QStringLiteral("other"));
}

TEST(DeviceDetailRows, OnlyCheckedHttpsAddressesBecomeLinks) {
  const std::string long_address = "https://x.y/" + std::string(513 - 12, 'a');
  ASSERT_EQ(long_address.size(), 513u);
  DeviceExtras e;
  e.manufacturer_url = "HTTPS://x.y";
  e.product_url = "http://x.y";
  e.firmware_url = "https://user:pw@x.y/f";
  e.metadata_url = long_address;
  const auto rows = link_rows(e);
  // A refused address keeps its row and text and loses only the link, so all four rows are
  // present.
  ASSERT_EQ(rows.size(), 4u);
  // The row shows the address as the unit reported it, while the link is the form fixture_link
  // returns, with the scheme in lower case.
  EXPECT_EQ(rows[0], (LinkRow{"Manufacturer", "HTTPS://x.y",
                              QString::fromStdString(*client::fixture_link("HTTPS://x.y"))}));
  EXPECT_TRUE(rows[0].link->startsWith(QStringLiteral("https://x.y")));
  EXPECT_EQ(rows[1], (LinkRow{"Product", "http://x.y", std::nullopt}));
  EXPECT_EQ(rows[2].label, QStringLiteral("Firmware"));
  EXPECT_EQ(rows[2].link, std::nullopt) << "user information";
  EXPECT_EQ(rows[3].label, QStringLiteral("Metadata"));
  EXPECT_EQ(rows[3].link, std::nullopt) << "513 bytes";
  // Cutting one character gives exactly 512, which is still accepted, so the limit is inclusive.
  e.metadata_url = long_address.substr(0, 512);
  EXPECT_TRUE(link_rows(e)[3].link.has_value()) << "512 bytes";
}

}  // namespace detail_rows_test
}  // namespace veltrix::ui
