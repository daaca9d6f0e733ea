/*
 * Runs the sub-device scan against a simulated unit whose real sub-devices and claimed count can
 * be set apart, and against a scripted line for silence and a broken cable. The scan returns its
 * reports and adds what went wrong to a `Problems` list, so the tests compare both, often with the
 * number of requests sent. Trouble with one sub-device becomes a note and the scan goes on; a
 * transport error ends it with an error, and a passed deadline ends it without a note. The last
 * tests check how thresholds, status entries, parameter lists and unprintable texts end up in the
 * reports.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "sim_on_fake.hpp"
#include "veltrix/findings/snapshot/sub_devices.hpp"
#include "no_quirks.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::findings::snapshot {
namespace sub_devices_test {

using assess::Severity;
using rdm::sim::SimDevice;
using test::SimOnFake;
namespace ids = rdm::pid;
const text::Locale kEn;
const test::NoQuirks kNoModels;

// Builds a root unit with sub-devices at the given numbers. The count is written last, so it
// stands whatever the additions did to it, and it may disagree with `numbers`: that mismatch is
// what the scan tests need.
SimDevice unit_with(const std::vector<std::uint16_t>& numbers, std::uint16_t count) {
  SimDevice u(0x20, 0x7FF1);
  for (std::uint16_t n : numbers) u = std::move(u).with_sub_device_at(n, SimDevice(0x20, 0x7FF1));
  u.info.sub_device_count = count;
  return u;
}

// Turns an argument into text through its stream operator, so numbers and strings can be compared
// in one string.
std::string shown(const text::Arg& a) {
  std::ostringstream o;
  o << a;
  return o.str();
}

// "id{arg=value,...}" of each note, in order.
std::vector<std::string> notes(const Problems& p) {
  std::vector<std::string> out;
  for (const auto& e : p.entries()) {
    // The `error` argument is left out, so that the expected strings do not depend on the wording
    // of an error.
    std::string s = e.message.id() + "{";
    for (const auto& [k, v] : e.message.args())
      if (k != "error") s += k + "=" + shown(v) + ",";
    out.push_back(s + "}");
  }
  return out;
}

TEST(ReadSubDevices, ScansTheNumbering) {
  // `present` is what the unit really has and `count` is what it claims. The expected values
  // follow from the difference between the two.
  struct Case {
    const char* what;
    std::vector<std::uint16_t> present;
    std::uint16_t count;
    std::vector<std::uint16_t> reports;
    std::size_t asked;  // DEVICE_INFO requests
    std::vector<std::string> notes;
  };
  // The scan stops once `count` sub-devices have answered, or at 512. With 1, 2, 5 and 7 present
  // and a count of 4, the fourth answer comes at 7, so seven requests are sent. Numbers 3 and 4
  // are noted as gaps; 6 lies beyond the count and is passed over. With 1 and 3 present and a
  // count of 3, the third answer never comes, so all 512 numbers are asked and one is noted as
  // missing. A single hole has its own note with `number` instead of `first` and `last`.
  const Case cases[] = {
      {"none counted", {}, 0, {}, 0, {}},
      {"gaps, then passed over beyond the count",
       {1, 2, 5, 7}, 4, {1, 2, 5, 7}, 7,
       {"problem-sub-device-gaps{count=4,first=3,last=4,sub_device=0,}"}},
      {"one hole and one missing",
       {1, 3}, 3, {1, 3}, 512,
       {"problem-sub-device-gap{count=3,number=2,sub_device=0,}",
        "problem-sub-devices-missing{answered=2,count=3,scan_to=512,sub_device=0,}"}},
      {"only the first exists",
       {1}, 2, {1}, 512,
       {"problem-sub-device-gap{count=2,number=2,sub_device=0,}",
        "problem-sub-devices-missing{answered=1,count=2,scan_to=512,sub_device=0,}"}},
      {"capped",
       {1}, 600, {1}, 512,
       {"problem-sub-devices-capped{count=600,read=512,sub_device=0,}",
        "problem-sub-device-gaps{count=600,first=2,last=512,sub_device=0,}",
        "problem-sub-devices-missing{answered=1,count=600,scan_to=512,sub_device=0,}"}},
      {"beyond what RDM allows",
       {1}, 65535, {1}, 512,
       {"problem-sub-device-count-out-of-range{count=65535,max=65520,sub_device=0,}",
        "problem-sub-devices-capped{count=65535,read=512,sub_device=0,}",
        "problem-sub-device-gaps{count=65535,first=2,last=512,sub_device=0,}",
        "problem-sub-devices-missing{answered=1,count=65535,scan_to=512,sub_device=0,}"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimOnFake line(unit_with(c.present, c.count));
    Problems p;
    auto read = read_sub_devices(line.controller, test::kUnit, c.count, std::nullopt, {}, kNoModels,
                                 kEn, p);
    ASSERT_TRUE(read) << read.error().message();
    std::vector<std::uint16_t> numbers;
    for (const auto& r : read->reports) numbers.push_back(r.number);
    EXPECT_EQ(numbers, c.reports);
    // The reports alone cannot show where the scan stopped; the number of DEVICE_INFO requests
    // does.
    EXPECT_EQ(line.asked(ids::kDeviceInfo), c.asked);
    EXPECT_EQ(notes(p), c.notes);
  }
}

TEST(ReadSubDevices, FailuresOfOneSubDevice) {
  SimDevice u = unit_with({1, 2, 3}, 3);
  // Two different refusals: an unknown parameter and a hardware fault. Both lose the report of
  // that sub-device and leave a note, and neither stops the scan.
  u.subdevices.at(2).get_nacks.insert_or_assign(ids::kDeviceInfo, rdm::NackReason::Code::UnknownPid);
  u.subdevices.at(3).get_nacks.insert_or_assign(ids::kDeviceInfo, rdm::NackReason::Code::HardwareFault);
  SimOnFake line(std::move(u));
  Problems p;
  auto read = read_sub_devices(line.controller, test::kUnit, 3, std::nullopt, {}, kNoModels, kEn, p);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->reports.size(), 1u);
  const auto n = notes(p);
  // At least one note for each refusal and the closing one about missing sub-devices. Further
  // notes may stand between them, so the closing one is looked up with `back()`.
  ASSERT_GE(n.size(), 3u);
  EXPECT_EQ(n[0].substr(0, n[0].find('{')), "problem-refused");
  EXPECT_EQ(p.entries()[0].message.args().at("what"), text::Arg("DEVICE_INFO"));
  EXPECT_EQ(p.entries()[0].message.args().at("sub_device"), text::Arg(2));
  EXPECT_EQ(p.entries()[1].message.args().at("sub_device"), text::Arg(3));
  EXPECT_EQ(n.back(), "problem-sub-devices-missing{answered=1,count=3,scan_to=512,sub_device=0,}");

  test::FakeLine silent;
  // A sub-device that stays silent within the count gets another note than one that refuses. It is
  // filed against the root, `sub_device` 0, and names the silent one in `number`, while a refusal
  // carries the sub-device itself.
  silent.fake->script(testing::Answer::silence(), testing::Answer::nack(0x0009));
  Problems q;
  auto none = read_sub_devices(silent.controller, test::kUnit, 1, std::nullopt, {}, kNoModels, kEn, q);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->reports.empty());
  ASSERT_FALSE(q.entries().empty());
  EXPECT_EQ(q.entries()[0].message.id(), "problem-sub-device-info");
  EXPECT_EQ(q.entries()[0].message.args().at("number"), text::Arg(1));
  EXPECT_EQ(q.entries()[0].message.args().at("sub_device"), text::Arg(0));

  test::FakeLine broken;
  // A failing line is not a matter of one sub-device, so the whole read returns the error instead
  // of a partial result.
  broken.fake->script(testing::Answer::error("cable pulled"));
  Problems r;
  auto stopped = read_sub_devices(broken.controller, test::kUnit, 4, std::nullopt, {}, kNoModels, kEn, r);
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error().kind(), rdm::RdmError::Kind::Transport);
}

TEST(ReadSubDevices, OutOfTimeEndsTheScanQuietly) {
  SimOnFake line(unit_with({1, 2, 3}, 3));
  // The deadline equals the present time, so nothing can be asked. The result is still a success
  // with no reports, and even the note about missing sub-devices is held back: the scan did not
  // get far enough to tell.
  line.controller.set_deadline(line.clock->now());
  Problems p;
  auto read = read_sub_devices(line.controller, test::kUnit, 3, std::nullopt, {}, kNoModels, kEn, p);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->reports.empty());
  EXPECT_TRUE(p.entries().empty());
}

TEST(ReadSubDevices, ThresholdsStatusAndRollup) {
  SimDevice u = unit_with({1, 2, 3}, 3);
  // The three thresholds read as "none", "error" and "advisory". Only the first gives a warning,
  // the second gives an Ok finding and the third gives none.
  u.subdevices.at(1).status_threshold = 0x00;
  u.subdevices.at(2).status_threshold = 0x04;
  u.subdevices.at(3).status_threshold = 0x02;
  SimOnFake line(std::move(u));
  std::vector<StatusEntry> status(2);
  status[0].sub_device = 2;
  status[0].severity = Severity::Error;
  // Names a sub-device the unit does not have. It must not leak into another report, so the rollup
  // of number 3 has to stay Ok.
  status[1].sub_device = 4;
  status[1].severity = Severity::Error;
  Problems p;
  auto read = read_sub_devices(line.controller, test::kUnit, 3, std::nullopt, status, kNoModels, kEn, p);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->reports.size(), 3u);
  const auto& r = read->reports;
  EXPECT_EQ(r[0].status_threshold, "none");
  ASSERT_EQ(r[0].findings.size(), 1u);
  EXPECT_EQ(r[0].findings[0].id, "sub-device-threshold-none");
  EXPECT_EQ(r[0].findings[0].severity, Severity::Warning);
  EXPECT_EQ(r[0].rollup, Severity::Warning);
  EXPECT_EQ(r[1].status_threshold, "error");
  ASSERT_EQ(r[1].findings.size(), 1u);
  EXPECT_EQ(r[1].findings[0].severity, Severity::Ok);
  // The only finding here is Ok, so the Error can come from nowhere but the status list.
  EXPECT_EQ(r[1].rollup, Severity::Error);  // the status entry naming it
  EXPECT_EQ(r[2].status_threshold, "advisory");
  EXPECT_TRUE(r[2].findings.empty());
  EXPECT_EQ(r[2].rollup, Severity::Ok);
}

TEST(ReadSubDevices, ListsAndTexts) {
  SimDevice u = unit_with({1, 2, 3}, 3);
  // One label has nothing printable at all and reads as none, without a record. The description of
  // number 2 keeps `Dim` and is recorded with its raw bytes, because there the reader sees a text
  // that differs from what was sent.
  u.subdevices.at(1).device_label = "\xB0\xB0";
  u.subdevices.at(2).model_description = "Dim\xB0";
  SimOnFake line(std::move(u));
  Supported same;
  // The list handed in names DEVICE_INFO alone, yet the description is read below, so this list
  // does not decide what a sub-device is asked.
  same.pids = {ids::kDeviceInfo};
  Problems p;
  auto read = read_sub_devices(line.controller, test::kUnit, 3, same, {}, kNoModels, kEn, p);
  ASSERT_TRUE(read);
  // One request serves all three sub-devices: the list is not read again for each of them.
  EXPECT_EQ(line.asked(ids::kSupportedParameters), 1u);
  EXPECT_TRUE(read->supported.has_value());
  ASSERT_EQ(read->reports.size(), 3u);
  EXPECT_EQ(read->reports[0].device_label, std::nullopt);
  EXPECT_EQ(read->reports[1].model_description, "Dim");
  ASSERT_EQ(p.non_printable().size(), 1u);  // the label of nothing printable is not noted
  EXPECT_EQ(p.non_printable()[0].pid, ids::kDeviceModelDescription);
  EXPECT_EQ(p.non_printable()[0].raw_hex, "44 69 6D B0");
}

}  // namespace sub_devices_test
}  // namespace veltrix::findings::snapshot
