/*
 * Checks how read_self_test finds out which self-tests a unit offers and how they went. The answer
 * to the first request decides whether it goes on at all; after that the tests come from the
 * enhanced list or, where that cannot be had, from asking for descriptions by number until one is
 * out of range. The first test scripts raw answers, while the others put a simulated unit behind
 * the fake line through SimOnFake, so that the requests for a PID can be counted. Failures on the
 * way end up as notes in a Problems, apart from findings about the unit itself.
 */
#include <gtest/gtest.h>

#include "sim_on_fake.hpp"
#include "veltrix/findings/snapshot/self_test.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::findings::snapshot {
namespace self_test_test {

using assess::Severity;
using rdm::sim::SimDevice;
using test::SimOnFake;
using testing::Answer;
namespace ids = rdm::pid;
const text::Locale kEn;

// A unit that has descriptions to walk through. SimOnFake later gives it the uid kUnit, the one
// the tests read.
SimDevice walked(std::vector<std::string> descriptions) {
  SimDevice u(0x20, 0x7FF1);
  u.self_test_descriptions = std::move(descriptions);
  return u;
}

TEST(ReadSelfTest, PerformSelftestDecidesWhetherToGoOn) {
  struct Case {
    const char* what;
    std::vector<Answer> script;
    bool supported;
    std::optional<std::uint8_t> running;
    std::size_t sent;
    const char* problem;
  };
  // The first two rows stop after one request: a refusal as unknown is silent, a reply of two
  // bytes instead of one is noted. The others go on for two more requests and count as supported
  // even with no tests listed. Byte 3 means test 3 is running, while byte 0 becomes no value.
  const Case cases[] = {
      {"unknown PID", {Answer::nack(0x0000)}, false, std::nullopt, 1, nullptr},
      {"two bytes", {Answer::ack({0, 1})}, false, std::nullopt, 1, "problem-failed"},
      {"test 3 running, no tests listed",
       {Answer::ack({3}), Answer::nack(0x0000), Answer::nack(0x0006)}, true, 3, 3, nullptr},
      {"idle", {Answer::ack({0}), Answer::nack(0x0000), Answer::nack(0x0006)}, true, std::nullopt,
       3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::FakeLine line;
    // Answers are queued in the order of the row, which has to be the order of the requests.
    for (const auto& a : c.script) line.fake->script(a);
    Problems p;
    auto info = read_self_test(line.controller, test::kUnit, std::nullopt, kEn, p);
    ASSERT_TRUE(info) << info.error().message();
    EXPECT_EQ(info->supported, c.supported);
    EXPECT_EQ(info->running, c.running);
    EXPECT_FALSE(info->enhanced);
    EXPECT_EQ(info->all_supported, std::nullopt);
    EXPECT_TRUE(info->available.empty());
    EXPECT_EQ(line.fake->sent_packets().size(), c.sent);
    ASSERT_EQ(p.entries().size(), c.problem ? 1u : 0u);
    if (c.problem) {
      EXPECT_EQ(p.entries()[0].message.id(), c.problem);
    }
  }
}

TEST(ReadSelfTest, TheDimmersEnhancedList) {
  // The unit has to be set up before it is moved into the line. Both tests get a result code, but
  // only the second gets the failed status, which keeps the two apart in the findings.
  SimDevice dimmer = SimDevice::sim_dimmer(0x20);
  dimmer.self_tests[0].result_code = 3;
  dimmer.self_tests[1].result_code = 1;
  dimmer.self_tests[1].status = 5;  // failed
  SimOnFake line(std::move(dimmer));
  Problems p;
  auto info = read_self_test(line.controller, test::kUnit, std::nullopt, kEn, p);
  ASSERT_TRUE(info) << info.error().message();
  EXPECT_TRUE(info->enhanced);
  // Support for running all tests is reported in this flag, so its entry does not show up among
  // the available ones.
  EXPECT_EQ(info->all_supported, true);
  ASSERT_EQ(info->available.size(), 2u);  // the all-tests entry is not one
  const auto& first = info->available[0];
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(first.description, "Output stage");
  EXPECT_EQ(first.auto_terminates, true);
  EXPECT_EQ(first.restricts_dmx, false);
  EXPECT_EQ(first.result_code, 3);
  EXPECT_EQ(first.result_label, "Over temperature");
  ASSERT_TRUE(first.status);
  EXPECT_EQ(first.status->id(), "reading-self-test-status");
  EXPECT_EQ(info->available[1].result_label, "Open load");
  // One description and one label are asked for each of the two tests.
  EXPECT_EQ(line.asked(ids::kSelfTestDescription), 2u);
  EXPECT_EQ(line.asked(ids::kEnumLabel), 2u);
  // Result code 3 on the first test raises no finding by itself; the failed status on the second
  // does, and its label goes into the arguments.
  ASSERT_EQ(info->findings.size(), 1u);
  EXPECT_EQ(info->findings[0].id, "self-test-failed");
  EXPECT_EQ(info->findings[0].args.at("result"), text::Arg("Open load"));
  EXPECT_TRUE(p.entries().empty());

  // Without a label PID no ENUM_LABEL is asked; the codes stay.
  SimDevice unlabelled = SimDevice::sim_dimmer(0x20);
  unlabelled.self_test_result_pid = 0;
  unlabelled.self_tests[0].result_code = 3;
  SimOnFake bare(std::move(unlabelled));
  auto codes = read_self_test(bare.controller, test::kUnit, std::nullopt, kEn, p);
  ASSERT_TRUE(codes);
  EXPECT_EQ(bare.asked(ids::kEnumLabel), 0u);
  EXPECT_EQ(codes->available[0].result_code, 3);
  // The missing label stays empty and is not filled in from the code.
  EXPECT_EQ(codes->available[0].result_label, std::nullopt);
}

TEST(ReadSelfTest, WalksTheDescriptions) {
  {
    SimOnFake line(walked({"Pan", "Tilt", "Zoom", "Focus"}));
    Problems p;
    auto info = read_self_test(line.controller, test::kUnit, std::nullopt, kEn, p);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->available.size(), 4u);
    EXPECT_EQ(info->available[3].number, 4);
    EXPECT_EQ(info->available[3].description, "Focus");
    // The walk learns a number and a description only, so there is no status to show.
    EXPECT_EQ(info->available[3].status, std::nullopt);
    EXPECT_TRUE(p.entries().empty());  // 5 is out of range: the end of the list
    // Four descriptions and the refused fifth request that ends the list.
    EXPECT_EQ(line.asked(ids::kSelfTestDescription), 5u);
  }
  {
    SimOnFake line(walked(std::vector<std::string>(300, "Test")));
    Problems p;
    auto info = read_self_test(line.controller, test::kUnit, std::nullopt, kEn, p);
    ASSERT_TRUE(info);
    // Of 300 descriptions 255 are read. The walk ends at that number by itself, so there is no
    // extra request for a refusal as there was above.
    EXPECT_EQ(info->available.size(), 255u);
    EXPECT_EQ(line.asked(ids::kSelfTestDescription), 255u);
  }
  {
    SimOnFake line(walked({"\xB0\xB0"}));
    Problems p;
    auto info = read_self_test(line.controller, test::kUnit, std::nullopt, kEn, p);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->available.size(), 1u);
    // Neither byte is printable, which leaves an empty description. The test is still listed, and
    // its raw bytes are kept in the record.
    EXPECT_EQ(info->available[0].description, "");
    ASSERT_EQ(p.non_printable().size(), 1u);
    EXPECT_EQ(p.non_printable()[0].raw_hex, "B0 B0");
  }
  {
    // A listed enhanced entry whose SELFTEST_ENHANCED fails falls back to
    // the walk, the failure noted.
    SimDevice u = walked({"Pan"});
    // The kind of refusal matters: a hardware fault is noted, while the unknown-PID refusals in
    // the first test left nothing behind.
    u.get_nacks.insert_or_assign(ids::kSelftestEnhanced, rdm::NackReason::Code::HardwareFault);
    SimOnFake line(std::move(u));
    Problems p;
    auto info = read_self_test(line.controller, test::kUnit, std::nullopt, kEn, p);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->available.size(), 1u);
    ASSERT_EQ(p.entries().size(), 1u);
    EXPECT_EQ(p.entries()[0].message.args().at("what"), text::Arg("SELFTEST_ENHANCED"));
  }
}

}  // namespace self_test_test
}  // namespace veltrix::findings::snapshot
