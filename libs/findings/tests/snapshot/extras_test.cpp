/*
 * Drives read_extras against scripted and simulated units and checks the record it fills, the
 * Problems it notes and how many requests went out. FakeLine gives fixed replies, and read_row
 * builds on it to list a single PID and refuse what is not scripted. SimOnFake puts a whole
 * simulated unit on the line and counts the requests for each PID. Reads within one block may
 * share a Problems, so its entries add up there, while each read_extras call gets a line of its
 * own. The last test needs no line: it checks the table lookups and set_serial directly.
 */
#include <gtest/gtest.h>

#include "sim_on_fake.hpp"
#include "veltrix/findings/snapshot/extras.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::findings::snapshot {
namespace extras_test {

using assess::Severity;
using rdm::sim::SimDevice;
using test::SimOnFake;
using testing::Answer;
namespace ids = rdm::pid;
const text::Locale kEn;

// listing({}) is not the same as passing std::nullopt: an empty list cuts the read down to
// IDENTIFY_DEVICE, while no list at all makes read_extras try the rows blind.
Supported listing(std::vector<std::uint16_t> pids) {
  Supported s;
  s.pids = std::move(pids);
  return s;
}

std::vector<std::string> ids_of(const std::vector<assess::Finding>& findings) {
  std::vector<std::string> out;
  for (const auto& f : findings) out.push_back(f.id);
  return out;
}

TEST(ReadExtras, AUnitThatAnswersNothing) {
  test::FakeLine line;
  line.fake->otherwise(Answer::nack(0x0000));
  Problems p;
  auto x = read_extras(line.controller, test::kUnit, 0x0101, std::nullopt, kEn, p);
  ASSERT_TRUE(x) << x.error().message();
  // The category is filled although every request was refused, so it cannot come from a reply.
  // Copying it into an otherwise default record lets one comparison catch any other field that
  // gets set.
  DeviceExtras only;
  only.product_category = x->product_category;
  EXPECT_EQ(*x, only);
  EXPECT_FALSE(x->product_category.empty());
  EXPECT_TRUE(p.entries().empty());
  EXPECT_EQ(line.fake->sent_packets().size(), 37u);  // every row without a list but the proxy's

  // With an empty list only IDENTIFY_DEVICE is asked; silence is noted.
  test::FakeLine listed;
  // Nothing is scripted on this line. Silence costs one note and leaves the field unset, but the
  // read still succeeds.
  Problems q;
  auto y = read_extras(listed.controller, test::kUnit, 0x0101, listing({}), kEn, q);
  ASSERT_TRUE(y);
  ASSERT_EQ(listed.fake->sent_packets().size(), 1u);
  EXPECT_EQ(listed.fake->sent_packets()[0].pid, ids::kIdentifyDevice);
  EXPECT_EQ(y->identifying, std::nullopt);
  ASSERT_EQ(q.entries().size(), 1u);
  EXPECT_EQ(q.entries()[0].message.id(), "problem-failed");
  EXPECT_EQ(q.entries()[0].message.args().at("what"), text::Arg("IDENTIFY_DEVICE"));

  test::FakeLine broken;
  // A transport error, unlike a refusal or silence, fails the whole read and keeps its kind.
  broken.fake->script(Answer::error("unplugged"));
  Problems r;
  auto z = read_extras(broken.controller, test::kUnit, 0, std::nullopt, kEn, r);
  ASSERT_FALSE(z);
  EXPECT_EQ(z.error().kind(), rdm::RdmError::Kind::Transport);
}

// One listed parameter answered as scripted, every other request refused
// (IDENTIFY_DEVICE, always asked, comes after the first fourteen rows).
struct OneRow {
  std::uint16_t pid;
  // Used up in the order the requests go out, so a PID asked after IDENTIFY_DEVICE needs that
  // request's answer first.
  std::vector<Answer> answers;
};

// Each call gets a new line, but notes add up in the caller's `p`. A failed read marks the test
// failed and returns a default record, so the caller's checks still run. `sent`, when given,
// receives the total number of requests, IDENTIFY_DEVICE included.
DeviceExtras read_row(const OneRow& row, Problems& p, std::size_t* sent = nullptr) {
  test::FakeLine line;
  for (const auto& a : row.answers) line.fake->script(a);
  line.fake->otherwise(Answer::nack(0x0000));
  auto x = read_extras(line.controller, test::kUnit, 0, listing({row.pid}), kEn, p);
  EXPECT_TRUE(x);
  if (sent) *sent = line.fake->sent_packets().size();
  return x ? std::move(*x) : DeviceExtras{};
}

TEST(ReadExtras, Rows) {
  {
    Problems p;
    EXPECT_EQ(read_row({ids::kDeviceUnitNumber, {Answer::ack({0, 0, 0, 0})}}, p).unit_number,
              std::nullopt);
    // Big-endian: 0x00000102 is 1 * 256 + 2 = 258. The all-zero number above reads as unset,
    // without a note.
    EXPECT_EQ(read_row({ids::kDeviceUnitNumber, {Answer::ack({0, 0, 1, 2})}}, p).unit_number, 258u);
    EXPECT_TRUE(p.entries().empty());
    read_row({ids::kDeviceUnitNumber, {Answer::ack({0, 0, 1})}}, p);
    ASSERT_EQ(p.entries().size(), 1u);
    EXPECT_EQ(p.entries()[0].message.id(), "problem-failed");
  }
  {
    Problems p;
    // A reply without one printable byte leaves the serial number unset, yet the blank flag and
    // the PID record that the unit did answer.
    const auto x = read_row({ids::kSerialNumber, {Answer::ack(rdm::Bytes(15, 0xFF))}}, p);
    EXPECT_EQ(x.serial_number, std::nullopt);
    EXPECT_TRUE(x.serial_number_blank);
    EXPECT_EQ(x.serial_number_pid, ids::kSerialNumber);
    ASSERT_EQ(p.non_printable().size(), 1u);
    EXPECT_EQ(p.non_printable()[0].pid, ids::kSerialNumber);
  }
  {
    Problems p;
    // Two big-endian 16-bit ids, 0x0001 and 0x7ABC.
    const auto x = read_row({ids::kProductDetailIdList, {Answer::ack({0x00, 0x01, 0x7A, 0xBC})}}, p);
    ASSERT_EQ(x.product_details.size(), 2u);
    EXPECT_EQ(x.product_details[1], "0x7ABC");
  }
  {
    // Unlocked: no description asked; a state with an empty description
    // reads without a name.
    Problems p;
    std::size_t sent = 0;
    // The lock state is asked after IDENTIFY_DEVICE, so without this first answer {0, 3} would be
    // used up by the wrong request.
    const Answer identify = Answer::nack(0x0000);
    const auto open = read_row({ids::kLockState, {identify, Answer::ack({0, 3})}}, p, &sent);
    EXPECT_EQ(sent, 2u);
    ASSERT_TRUE(open.lock_state);
    EXPECT_EQ(open.lock_state->args().at("locked"), text::Arg(false));
    // State 2 of 3 leads to a third request, for its description; the reply {2} repeats the state
    // number and carries no text.
    const auto locked = read_row({ids::kLockState, {identify, Answer::ack({2, 3}), Answer::ack({2})}}, p, &sent);
    EXPECT_EQ(sent, 3u);
    ASSERT_TRUE(locked.lock_state);
    EXPECT_EQ(locked.lock_state->args().at("named"), text::Arg(false));
    EXPECT_EQ(ids_of(locked.findings), std::vector<std::string>{"state-locked"});
    EXPECT_TRUE(p.entries().empty());
  }
  {
    Problems p;
    const auto x = read_row({ids::kManufacturerUrl, {Answer::ack({})}}, p);
    EXPECT_EQ(x.manufacturer_url, std::nullopt);
    EXPECT_TRUE(p.non_printable().empty());
  }
}

TEST(ReadExtras, ScenesReferencedTwiceAreAskedOnce) {
  SimDevice u(0x20, 0x7FF1);
  rdm::pid::e1_37_1::PresetInfo info;
  info.max_scene = 8;
  u.preset_info = info;
  u = std::move(u).with_factory_preset(5, std::nullopt);
  // Scene 5 is named by both playback and fail mode, giving one request and one entry with two
  // references. The startup mode's 0xFFFF adds neither an entry nor a reference.
  u.preset_playback = rdm::pid::config::PresetPlayback{{5}, 255};
  u.fail_mode = rdm::pid::e1_37_1::NoSignalMode{{5}, 10, 0, 0};
  u.startup_mode = rdm::pid::e1_37_1::NoSignalMode{{0xFFFF}, 10, 0, 0};
  SimOnFake line(std::move(u));
  Problems p;
  auto x = read_extras(line.controller, test::kUnit, 0, std::nullopt, kEn, p);
  ASSERT_TRUE(x) << x.error().message();
  EXPECT_EQ(line.asked(ids::kPresetStatus), 1u);
  ASSERT_EQ(x->presets.size(), 1u);
  EXPECT_EQ(x->presets[0].scene, 5);
  EXPECT_EQ(x->presets[0].referenced_by, (std::vector<std::string>{"playback", "fail"}));
  EXPECT_EQ(x->presets[0].programmed.id(), "reading-preset-programmed");
  EXPECT_NE(x->presets[0].programmed_code, 0);
}

TEST(ReadExtras, DiscoveryAndTheLine) {
  {
    test::FakeLine line;
    line.fake->otherwise(Answer::nack(0x0000));
    line.controller.set_from_table(true);
    // The port address brings the network finding; the next block sets none and gets none.
    line.fake->set_universe(rdm::PortAddress::from_parts(1, 2, 3));
    Problems p;
    auto x = read_extras(line.controller, test::kUnit, 0, std::nullopt, kEn, p);
    ASSERT_TRUE(x);
    EXPECT_EQ(ids_of(x->findings),
              (std::vector<std::string>{"discovery-listed", "network-unauthenticated"}));
  }
  {
    test::FakeLine line;
    line.fake->otherwise(Answer::nack(0x0000));
    rdm::MuteReply mute;
    mute.managed_proxy = true;
    // With a mute reply stored, discovery-listed is not raised although the table flag is set
    // again. The managed_proxy bit adds two requests: 37 + 2 = 39.
    line.controller.mute_replies()[test::kUnit] = mute;
    line.controller.set_from_table(true);
    Problems p;
    auto x = read_extras(line.controller, test::kUnit, 0, std::nullopt, kEn, p);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->discovery, mute);
    EXPECT_EQ(line.fake->sent_packets().size(), 39u);  // the proxy's two rows too
    EXPECT_EQ(ids_of(x->findings), std::vector<std::string>{"discovery-managed-proxy"});
  }
}

TEST(ReadExtras, TheBenchDimmer) {
  SimOnFake line(SimDevice::sim_dimmer(0x20));
  Problems p;
  auto x = read_extras(line.controller, test::kUnit, 0x0509, std::nullopt, kEn, p);
  ASSERT_TRUE(x) << x.error().message();
  ASSERT_TRUE(x->dimmer);
  EXPECT_EQ(x->dimmer->level_resolution_bits, 12);
  ASSERT_TRUE(x->dimmer->curve);
  EXPECT_EQ(x->dimmer->curve->id(), "reading-numbered");
  EXPECT_EQ(x->dimmer->curve->args().at("current"), text::Arg(2));
  ASSERT_TRUE(x->dimmer->response_time);
  EXPECT_EQ(x->dimmer->response_time->args().at("label"), text::Arg("Medium"));
  EXPECT_TRUE(x->preset_info.has_value());
  // The streamed part is evaluated only on failure, so entries()[0] is not touched when the list
  // is empty.
  EXPECT_TRUE(p.entries().empty()) << p.entries()[0].message.id();
}

TEST(ManufacturerTables, SerialAndTotals) {
  manufacturer_pids::ManufacturerPids tables;
  std::vector<manufacturer_pids::PidEntry> entries;
  // The first element fixes the type as a pair of int and const char*, hence the cast to 16 bits
  // below.
  for (auto [pid, name] : {std::pair{0x8700, "SERIAL_NUMBER"}, {0x870A, "DEVICE_HOURS_TOTAL"},
                           {0x870B, "LAMP_HOURS_TOTAL"}, {0x870C, "POWER_CYCLES_TOTAL"},
                           {0x870D, "LAMP_STRIKES_TOTAL"}, {0x870E, "serial_number"}}) {
    manufacturer_pids::PidEntry e;
    e.pid = static_cast<std::uint16_t>(pid);
    e.name = name;
    entries.push_back(std::move(e));
  }
  ASSERT_TRUE(tables.add(0x4D50, "Martin", std::move(entries)));
  EXPECT_TRUE(names_serial(tables, 0x4D50, 0x8700));
  // Names match by exact case, and the entry must belong to the manufacturer asked about.
  EXPECT_FALSE(names_serial(tables, 0x4D50, 0x870E));
  EXPECT_FALSE(names_serial(tables, 0x7FF1, 0x8700));
  EXPECT_EQ(names_total(tables, 0x4D50, 0x870A), "device_hours");
  EXPECT_EQ(names_total(tables, 0x4D50, 0x870B), "lamp_hours");
  EXPECT_EQ(names_total(tables, 0x4D50, 0x870C), "power_cycles");
  // This PID is in the table, but its name maps to no total, so the result is the same as for the
  // unlisted 0x9999.
  EXPECT_EQ(names_total(tables, 0x4D50, 0x870D), std::nullopt);
  EXPECT_EQ(names_total(tables, 0x4D50, 0x9999), std::nullopt);

  DeviceExtras x;
  Problems p;
  // The unprintable 0xB0 is dropped and noted; the rest is kept, so the serial number is not
  // blank.
  x.set_serial(0x8700, rdm::pid::text::decode_unbounded_text(rdm::Bytes{'A', '7', 0xB0}), p);
  EXPECT_EQ(x.serial_number, "A7");
  EXPECT_EQ(x.serial_number_pid, 0x8700);
  EXPECT_FALSE(x.serial_number_blank);
  EXPECT_EQ(p.non_printable().size(), 1u);
}

}  // namespace extras_test
}  // namespace veltrix::findings::snapshot
