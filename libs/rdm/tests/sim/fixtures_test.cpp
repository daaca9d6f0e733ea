// The bench fixtures as a controller reads them back over the simulated line.

#include "veltrix/rdm/sim/fixtures.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

#include "line_fixture.hpp"
#include "sim_fixture.hpp"
#include "veltrix/rdm/pid/device_info.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/metadata/description.hpp"
#include "veltrix/rdm/pid/status/status_message.hpp"

namespace veltrix::rdm::sim {
namespace fixtures_test {

using namespace testing;
namespace ids = veltrix::rdm::pid;

// Gives the NACK code of a failed request as a plain number. A success, or a failure that carries
// no NACK reason, yields 0xEEEE, which no test here expects, so the comparison fails readably
// instead of reading an empty optional. The order of the two checks matters: r.error() is reached
// only once r is known to hold an error.
std::uint16_t nack_of(const Result<Bytes, RdmError>& r) {
  if (r || !r.error().nack_reason()) return 0xEEEE;
  return r.error().nack_reason()->value();
}

// Pins the order aura, dimmer, rack, which tests that index into units rely on, then reads each
// unit's DEVICE_INFO over the line. The size is asserted first because the three lines after it
// index without a check.
TEST(BenchFixtures, BenchHoldsTheThreeUnitsWithTheirDeviceInfo) {
  OnLine bench_line;
  ASSERT_EQ(bench_line.line().units.size(), 3u);
  EXPECT_EQ(bench_line.line().units[0].uid, kAura);
  EXPECT_EQ(bench_line.line().units[1].uid, kDimmer);
  EXPECT_EQ(bench_line.line().units[2].uid, kRack);

  // One expected DEVICE_INFO per unit. The rows are filled by position, so reordering these
  // members silently changes what each number is compared with.
  struct Case {
    Uid uid;
    std::uint16_t model, category;
    std::uint32_t software;
    std::uint16_t footprint, address;
    std::uint8_t personality, personalities;
    std::uint16_t sub_devices;
    std::uint8_t sensors;
  };
  // Rows are looked up by UID, so their order need not match the line. The rack takes no DMX slots
  // itself, and RDM has a device with footprint 0 report the start address 0xFFFF. The aura row
  // expects personality 2 of 3 with 25 slots.
  const Case cases[] = {
      {kDimmer, 0x0042, 0x0501, 0x00030100, 4, 137, 1, 1, 0, 0},
      {kAura, 0x0110, 0x0102, 0x00010800, 25, 1, 2, 3, 0, 5},
      {kRack, 0x0060, 0x0501, 0x00020000, 0, 0xFFFF, 1, 1, 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uid.to_string());
    // A failed ASSERT in this loop ends the whole test, so later units go unchecked; the trace
    // above names the unit that stopped it.
    auto data = bench_line.get(c.uid, ids::kDeviceInfo);
    ASSERT_TRUE(data) << data.error().message();
    auto info = pid::DeviceInfo::decode(*data);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->model_id, c.model);
    EXPECT_EQ(info->product_category.value, c.category);
    EXPECT_EQ(info->software_version_id, c.software);
    EXPECT_EQ(info->dmx_footprint, c.footprint);
    EXPECT_EQ(info->dmx_start_address, c.address);
    EXPECT_EQ(info->personality_current, c.personality);
    EXPECT_EQ(info->personality_count, c.personalities);
    EXPECT_EQ(info->sub_device_count, c.sub_devices);
    EXPECT_EQ(info->sensor_count, c.sensors);
  }
}

// The load-type description, as a maker would publish it.
constexpr std::string_view kLoadTypeDocument = R"({
  "manufacturer_id": 32753,
  "pid": 36611,
  "version": 1,
  "name": "load_type",
  "displayName": "Load Type",
  "notes": "Output stage tuning per channel load. Cannot be changed while burn-in is running.",
  "get_request_subdevice_range": ["root"],
  "get_request": [],
  "get_response_subdevice_range": ["match"],
  "get_response": [
    {
      "name": "load_type",
      "displayName": "Load Type",
      "type": "uint8",
      "restrictToLabeled": true,
      "labels": [
        { "name": "incandescent", "displayName": "Incandescent", "value": 0 },
        { "name": "led_driver", "displayName": "LED driver", "value": 1 },
        { "name": "fluorescent", "displayName": "Fluorescent", "value": 2 },
        { "name": "non_dim", "displayName": "Non-dim", "value": 3 }
      ]
    }
  ],
  "set_request_subdevice_range": ["root"],
  "set_request": [
    {
      "name": "load_type",
      "displayName": "Load Type",
      "type": "uint8",
      "restrictToLabeled": true,
      "labels": [
        { "name": "incandescent", "displayName": "Incandescent", "value": 0 },
        { "name": "led_driver", "displayName": "LED driver", "value": 1 },
        { "name": "fluorescent", "displayName": "Fluorescent", "value": 2 },
        { "name": "non_dim", "displayName": "Non-dim", "value": 3 }
      ]
    }
  ],
  "set_response_subdevice_range": ["match"],
  "set_response": []
})";

// Reads the description back in full and compares it with the literal above. The numbers in the
// JSON are decimal: 36611 is 0x8F03, the PID asked for here, and 32753 is 0x7FF1, the manufacturer
// half of the dimmer's UID.
TEST(BenchFixtures, DimmerServesItsLoadTypeDescriptionByteForByte) {
  // The raw string keeps each newline and indent, so reformatting the literal changes its size.
  // Checking that first tells an edited literal apart from a wrong reply.
  ASSERT_EQ(kLoadTypeDocument.size(), 1387u);
  OnLine on;
  // 1389 bytes with the PID: more than one reply, so it comes in ACK_OVERFLOW parts.
  auto data = on.get(kDimmer, ids::kMetadataJson, be16(0x8F03));
  ASSERT_TRUE(data) << data.error().message();
  // Makes sure the reply really was longer than one packet can hold. At RDM's limit of 231 data
  // bytes, 1389 bytes need at least seven parts, since six carry only 1386.
  ASSERT_GT(data->size(), RdmPacket::kMaxParamData);
  // The reply opens with the requested PID, high byte first, and the JSON starts at byte 2. The
  // size check above also keeps these iterator offsets in range.
  EXPECT_EQ(Bytes(data->begin(), data->begin() + 2), be16(0x8F03));
  EXPECT_EQ(as_text(Bytes(data->begin() + 2, data->end())), kLoadTypeDocument);

  // The same text must also parse as a description, and check() must have nothing to report about
  // it.
  auto description = pid::metadata::Description::parse(kLoadTypeDocument);
  ASSERT_TRUE(description) << description.error().message();
  EXPECT_TRUE(description->check().empty());

  // The answer is the PID followed by a 16-bit version; 00 01 agrees with "version": 1 in the
  // document.
  EXPECT_EQ(*on.get(kDimmer, ids::kMetadataParameterVersion, be16(0x8F03)),
            (Bytes{0x8F, 0x03, 0x00, 0x01}));
  // 0x8F02 is undescribed, yet GET and SET of it work.
  EXPECT_EQ(nack_of(on.get(kDimmer, ids::kParameterDescription, be16(0x8F02))), 0x0006);
  EXPECT_EQ(*on.get(kDimmer, 0x8F02), Bytes{0x01});
  // The GETs on either side show that the SET is stored and not merely acknowledged: the value
  // goes from 0x01 to 0x02.
  EXPECT_TRUE(on.set(kDimmer, 0x8F02, {0x02}));
  EXPECT_EQ(*on.get(kDimmer, 0x8F02), Bytes{0x02});
}

// The first SET succeeds with no burn-in running, so the later refusal can only come from the
// burn-in started in between. Swapping the steps would lose that proof.
TEST(BenchFixtures, DimmerRefusesItsLoadTypeDuringBurnIn) {
  OnLine on;
  EXPECT_TRUE(on.set(kDimmer, 0x8F03, {0x02}));
  ASSERT_TRUE(on.set(kDimmer, ids::kBurnIn, {0x05}));
  auto refused = on.set(kDimmer, 0x8F03, {0x01});
  ASSERT_FALSE(refused);
  // The failure must carry a NACK reason before its value is read; a lost reply would fail here
  // instead.
  ASSERT_TRUE(refused.error().nack_reason());
  EXPECT_EQ(refused.error().nack_reason()->value(), 0x8001);
  // The code from the refusal is sent back as the argument of NACK_DESCRIPTION, as a controller
  // would do to show the user a sentence. Searching for the phrase leaves room for other bytes in
  // the reply.
  auto text = on.get(kDimmer, ids::kNackDescription, be16(0x8001));
  ASSERT_TRUE(text) << text.error().message();
  EXPECT_NE(as_text(*text).find("Not while burn-in is running"), std::string::npos);
}

// Takes the product URL apart to get its host, then uses that host to check the unit's other URLs.
// The .invalid top-level domain is reserved, so no name under it resolves.
TEST(BenchFixtures, DimmerUrlsAreOnAHostThatNeverResolves) {
  OnLine on;
  auto url = on.get(kDimmer, ids::kProductUrl);
  ASSERT_TRUE(url) << url.error().message();
  // back() and end() - 1 below need at least one byte. The last byte must be the zero terminator,
  // which is cut off before the text is examined.
  ASSERT_FALSE(url->empty());
  EXPECT_EQ(url->back(), 0);
  const std::string text = as_text(Bytes(url->begin(), url->end() - 1));
  EXPECT_EQ(text.rfind("https://", 0), 0u);
  const std::string host = text.substr(8, text.find('/', 8) - 8);
  // ".invalid" is itself 8 characters, so requiring more than 8 demands a name in front of it and
  // keeps the subtraction from wrapping.
  EXPECT_TRUE(host.size() > 8 && host.substr(host.size() - 8) == ".invalid") << host;
  EXPECT_EQ(text.substr(8 + host.size()), "/dimmer-4ch");
  // The remaining URLs are read straight from the unit and not over the line. They are optional
  // members, so each is dereferenced.
  const SimDevice& dimmer = *on.line().device(kDimmer);
  EXPECT_EQ(*dimmer.manufacturer_url, "https://" + host);
  EXPECT_EQ(*dimmer.firmware_url, "https://" + host + "/dimmer-4ch/firmware");
  EXPECT_EQ(*dimmer.metadata_url, "https://" + host + "/dimmer-4ch/rdm.json");
}

// The rack gathers the status messages of its sub-devices into one reply. Sub-devices 3 and 4 each
// contribute one, while sub-device 5 holds none.
TEST(BenchFixtures, RackReportsItsChannelsTroublesButNotTheSilencedOne) {
  OnLine on;
  auto data = on.get(kRack, ids::kStatusMessages, {0x02});  // advisories and worse
  ASSERT_TRUE(data) << data.error().message();
  auto messages = pid::status::decode_status_messages(*data);
  ASSERT_TRUE(messages);
  ASSERT_EQ(messages->size(), 2u);
  // The values are sub-device, status type, message ID and two data words. In RDM, type 0x04 is an
  // error and 0x03 a warning, both above the advisory level 0x02 that was asked for.
  EXPECT_EQ((*messages)[0], (pid::status::StatusMessage{3, 0x04, 0x0042, 0, 0}));
  EXPECT_EQ((*messages)[1], (pid::status::StatusMessage{4, 0x03, 0x0021, 0, 78}));
  EXPECT_TRUE(on.line().device(kRack)->subdevices.at(5).status_messages.empty());
  EXPECT_EQ(on.line().device(kRack)->subdevices.at(6).personality, 2);
}

// Changing the personality has side effects on the status queue: 3 appends a warning and 1 appends
// the matching "cleared" entry. Each new entry goes to the back, which is where the test looks.
TEST(BenchFixtures, AuraPersonalityThreeRaisesAndClearsItsWarning) {
  OnLine on;
  ASSERT_TRUE(on.set(kAura, ids::kDmxPersonality, {0x03}));
  // Points into the line's own unit, so the later SET shows through the same pointer without
  // another lookup.
  const SimDevice* aura = on.line().device(kAura);
  ASSERT_FALSE(aura->status_messages.empty());
  EXPECT_EQ(aura->status_messages.back(), (pid::status::StatusMessage{0, 0x03, 0x0004, 0x0102, 0}));
  EXPECT_EQ(aura->footprint(), 30);
  ASSERT_TRUE(on.set(kAura, ids::kDmxPersonality, {0x01}));
  // RDM marks a cleared condition by adding 0x10 to its type: warning 0x03 becomes 0x13.
  EXPECT_EQ(aura->status_messages.back().status_type, 0x13);
}

// Builds units directly, with no line or clock. For the aura, sensor 3 drops to 0 and the other
// readings and messages take fixed values; the dimmer and the rack yield no unit at all, which is
// how callers learn that the fault does not apply.
TEST(BenchFixtures, StalledFanOverheatsOnlyTheAura) {
  auto stalled = SimDevice::mac_aura(1).with_stalled_fan();
  ASSERT_TRUE(stalled);
  EXPECT_EQ(stalled->sensors[3].value, 0);
  EXPECT_EQ(stalled->sensors[0].value, 80);
  EXPECT_EQ(stalled->sensors[1].value, 85);
  EXPECT_EQ(stalled->sensors[2].value, 75);
  EXPECT_EQ(stalled->sensors[4].value, 1180);
  EXPECT_EQ(stalled->status_messages.size(), 3u);
  EXPECT_FALSE(SimDevice::sim_dimmer(1).with_stalled_fan());
  EXPECT_FALSE(SimDevice::sim_rack(1).with_stalled_fan());
}

// Repeating a name asks for the next unit of that kind, counted per name and not per position: the
// dimmer at index 3 is dimmer number 2. Its identity counts on while its settings stay those of
// its kind.
TEST(BenchFixtures, SecondUnitsOfEachNameAreFurtherFactoryFreshUnits) {
  const std::string_view names[] = {"dimmer", "aura", "rack", "dimmer", "aura", "rack"};
  auto line = line_of(names);
  ASSERT_TRUE(line) << line.error();
  const auto& u = line->units;
  ASSERT_EQ(u.size(), 6u);

  // The number moves on by one in both UID and serial: 0x42 gives 0x43, and the serial now ends in
  // 138.
  EXPECT_EQ(u[3].uid, (Uid{0x7FF1, 0x43}));
  EXPECT_EQ(u[3].device_label, "house left dimmer 2");
  EXPECT_EQ(u[3].serial_number, "QV-D4-0000138");
  EXPECT_EQ(u[3].dimmer->curve, 1);
  EXPECT_EQ(u[3].dimmer->maximum_level, 0xC000);

  EXPECT_EQ(u[4].uid, (Uid{0x4D50, 0x0A1B2C3E}));
  EXPECT_EQ(u[4].device_label, "AURA-08");
  // The manufacturer parameter 0x8700 counts on too, from ...4217 in the first aura to ...4218
  // here.
  EXPECT_EQ(as_text(u[4].param(0x8700)->value), "0511004218");
  EXPECT_EQ(u[4].personality, 1);
  EXPECT_EQ(u[4].pan_invert, true);

  EXPECT_EQ(u[5].uid, (Uid{0x7FF1, 0x101}));
  EXPECT_EQ(u[5].device_label, "dimmer room rack 2 2");

  // First units are untouched; every call builds an independent unit.
  EXPECT_EQ(u[0].device_label, "house left dimmer");
  EXPECT_EQ(as_text(u[1].param(0x8700)->value), "0511004217");
}

// A rig's worth of units: 600 dimmers would reach the racks' numbers from
// the 191st on. Every unit of the line has a UID of its own, and the units
// before that meeting keep the numbers they always had.
TEST(BenchFixtures, ALineOfAnySizeGivesEveryUnitAUidOfItsOwn) {
  // The two kinds alternate, so index 2k is dimmer k+1 and index 2k+1 is rack k+1; the single aura
  // comes last. That makes 1201 units.
  std::vector<std::string_view> names;
  for (int i = 0; i < 600; ++i) {
    names.push_back("dimmer");
    names.push_back("rack");
  }
  names.push_back("aura");
  auto line = line_of(names);
  ASSERT_TRUE(line) << line.error();
  std::set<Uid> uids;
  // insert reports false in second when the UID is already in the set, so a duplicate is named at
  // the unit that repeats it.
  for (const auto& unit : line->units) EXPECT_TRUE(uids.insert(unit.uid).second) << unit.uid;
  // Compares with the names asked for, so a line that silently left units out would fail even if
  // its UIDs were unique.
  EXPECT_EQ(uids.size(), names.size());
  EXPECT_EQ(line->units[0].uid, (Uid{0x7FF1, 0x42}));
  EXPECT_EQ(line->units[1].uid, (Uid{0x7FF1, 0x100}));
  // Index 378 is the 190th dimmer: 0x42 + 189 is 0xFF, the last number below the racks' first,
  // 0x100. The 190th rack likewise keeps 0x100 + 189, which is 0x1BD.
  EXPECT_EQ(line->units[2 * 189].uid, (Uid{0x7FF1, 0x42 + 189}));
  EXPECT_EQ(line->units[2 * 189 + 1].uid, (Uid{0x7FF1, 0x100 + 189}));
  // The 191st dimmer would have been 7FF1:00000100, the first rack's.
  EXPECT_NE(line->units[2 * 190].uid, (Uid{0x7FF1, 0x100}));
  EXPECT_EQ(line->units.back().uid, (Uid{0x4D50, 0x0A1B2C3D}));
}

// Reads scene 1 over the line and compares the raw bytes. Both fades are 0x001E, or 30 tenths of a
// second, which is 3 seconds.
TEST(BenchFixtures, PresetsOfTheDimmer) {
  OnLine on;
  auto status = on.get(kDimmer, ids::kPresetStatus, be16(1));
  ASSERT_TRUE(status) << status.error().message();
  // scene, up fade, down fade, wait, programmed read-only (2)
  EXPECT_EQ(*status, (Bytes{0x00, 0x01, 0x00, 0x1E, 0x00, 0x1E, 0x00, 0x00, 0x02}));
}

// Calls the parser that turns a scene argument into its number. The first argument, "X" here, is
// the prefix put before each error sentence.
TEST(SimScene, ReadsScenesAndRefusesWhatIsNotOne) {
  const auto presets = SimDevice::sim_dimmer(1).preset_info;
  // A row with a scene expects success and one without expects the exact error text.
  struct Case {
    std::string_view text;
    bool with_presets;
    std::optional<std::uint16_t> scene;
    std::string_view error;
  };
  // "all" maps to 0xFFFF, so the number 65535 is refused and 65534 is the highest scene. Outer
  // blanks are trimmed before the text is quoted, which is why " 5x" is reported as "5x". A
  // leading plus is accepted, and "all" must be lower case. The upper limit of 8 applies only when
  // the unit's preset info is passed in; without it, any number from 1 to 65534 passes.
  const Case cases[] = {
      {" all ", false, 0xFFFF, ""},
      {"+5", false, 5, ""},
      {"65534", false, 65534, ""},
      {"8", true, 8, ""},
      {"0", false, std::nullopt, R"(X: "0" is not a scene number or "all")"},
      {"65535", false, std::nullopt, R"(X: "65535" is not a scene number or "all")"},
      {"-1", false, std::nullopt, R"(X: "-1" is not a scene number or "all")"},
      {" 5x", false, std::nullopt, R"(X: "5x" is not a scene number or "all")"},
      {"", false, std::nullopt, R"(X: "" is not a scene number or "all")"},
      {"All", false, std::nullopt, R"(X: "All" is not a scene number or "all")"},
      {"9", true, std::nullopt, "X: that unit's scenes end at 8, not 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    auto got = sim_scene("X", c.text, c.with_presets ? presets : std::nullopt);
    if (c.scene) {
      ASSERT_TRUE(got) << got.error();
      EXPECT_EQ(*got, *c.scene);
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error(), c.error);
    }
  }
}

}  // namespace fixtures_test
}  // namespace veltrix::rdm::sim
