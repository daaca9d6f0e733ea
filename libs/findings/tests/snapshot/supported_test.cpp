/*
 * Checks the list of parameters a device says it supports, first as a value and then as read over
 * a scripted line. The enhanced list carries flags for each parameter and the plain one only the
 * numbers, so the questions about flags have no answer for a plain list. Reading asks for the
 * enhanced list first and turns to the plain one when that is refused or malformed; a transport
 * error ends the read.
 */
#include "veltrix/findings/snapshot/supported.hpp"

#include <gtest/gtest.h>

#include "fake_line.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::findings::snapshot {
namespace supported_test {

using rdm::pid::packed::PidSupport;
using rdm::pid::packed::SupportedParameter;
using test::FakeLine;
using test::kUnit;
using testing::Answer;

rdm::Bytes enhanced_bytes(std::vector<SupportedParameter> entries) {
  return rdm::pid::packed::encode_supported_parameters_enhanced(entries);
}

TEST(Supported, EnhancedAndPlainLists) {
  // `pids` keeps the entries that can be read with GET, so 0x8001, which has only the SET bit
  // 0x02, is missing there but is still listed. Duplicates stay, in their order. For 0x0200 the
  // first entry, 0x11, has the packed-index bit and the second, 0x01, does not.
  const Supported enhanced = Supported::from_enhanced({
      {0x0060, PidSupport::from_bits(0x01)},
      {0x8001, PidSupport::from_bits(0x02)},
      {0x0200, PidSupport::from_bits(0x11)},
      {0x0200, PidSupport::from_bits(0x01)},
  });
  EXPECT_EQ(enhanced.pids, (std::vector<std::uint16_t>{0x0060, 0x0200, 0x0200}));
  EXPECT_TRUE(enhanced.has(0x0060));
  EXPECT_FALSE(enhanced.has(0x8001));
  EXPECT_TRUE(enhanced.lists(0x8001));
  EXPECT_FALSE(enhanced.lists(0x8002));
  EXPECT_EQ(enhanced.listed(), (std::vector<std::uint16_t>{0x0060, 0x8001, 0x0200, 0x0200}));
  ASSERT_TRUE(enhanced.support(0x8001));
  EXPECT_TRUE(enhanced.support(0x8001)->set);
  EXPECT_FALSE(enhanced.support(0x8001)->get);
  EXPECT_TRUE(enhanced.packed_index_get(0x0200));  // the first entry answers
  EXPECT_FALSE(enhanced.sub_devices_differ());

  // Without flags, `support` gives no value and the packed questions answer no, even for a listed
  // parameter.
  Supported plain;
  plain.pids = {0x0060, 0x0200};
  EXPECT_EQ(plain.listed(), plain.pids);
  EXPECT_FALSE(plain.support(0x0060));
  EXPECT_FALSE(plain.packed_index_get(0x0200));
  EXPECT_FALSE(plain.packed_sub_get(0x0200));
  EXPECT_TRUE(plain.lists(0x0200));
}

TEST(Supported, ReadsTheEnhancedListElseThePlainOne) {
  {
    FakeLine line;
    // 0x41 is the GET bit plus 0x40, the bit behind `sub_devices_differ`; none of the entries in
    // the test above has it.
    line.fake->script(Answer::ack(enhanced_bytes({{0x0060, PidSupport::from_bits(0x41)}})));
    Problems p;
    auto s = read_supported(rdm::SubDevice(line.controller, kUnit), p);
    ASSERT_TRUE(s && *s);
    EXPECT_TRUE((*s)->enhanced);
    EXPECT_TRUE((*s)->sub_devices_differ());
    // A good enhanced list is enough, so the plain one is not asked for.
    EXPECT_EQ(line.fake->sent_packets().size(), 1u);
    EXPECT_TRUE(p.entries().empty());
  }
  {
    // 10 bytes of enhanced list: a problem, then the plain list.
    FakeLine line;
    // Numbers in the plain list are two bytes each, high byte first: 00 60 and 02 00 give 0x0060
    // and 0x0200.
    line.fake->script(Answer::ack(rdm::Bytes(10, 0)), Answer::ack({0x00, 0x60, 0x02, 0x00}));
    Problems p;
    auto s = read_supported(rdm::SubDevice(line.controller, kUnit, 2), p);
    ASSERT_TRUE(s && *s);
    EXPECT_FALSE((*s)->enhanced);
    EXPECT_EQ((*s)->pids, (std::vector<std::uint16_t>{0x0060, 0x0200}));
    ASSERT_EQ(p.entries().size(), 1u);
    EXPECT_EQ(p.entries()[0].message.id(), "problem-failed");
    EXPECT_EQ(p.entries()[0].message.args().at("what"), text::Arg("SUPPORTED_PARAMETERS_ENHANCED"));
    const auto sent = line.fake->sent_packets();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].pid, rdm::pid::kSupportedParameters);
    // The second request must go to the same sub-device as the first, not to the root.
    EXPECT_EQ(sent[1].sub_device, 2);
  }
  {
    // Neither list: none, the lacks silent.
    FakeLine line;
    line.fake->script(Answer::nack(0x0000), Answer::nack(0x0005));
    Problems p;
    auto s = read_supported(rdm::SubDevice(line.controller, kUnit), p);
    // Two layers: the read itself succeeded, and the value inside says that there is no list.
    ASSERT_TRUE(s);
    EXPECT_FALSE(*s);
    EXPECT_TRUE(p.entries().empty());
  }
  {
    FakeLine line;
    line.fake->script(Answer::nack(0x0000), Answer::error("unplugged"));
    Problems p;
    // An error on the line is not taken for a missing list: the outer result fails.
    EXPECT_FALSE(read_supported(rdm::SubDevice(line.controller, kUnit), p));
  }
}

}  // namespace supported_test
}  // namespace veltrix::findings::snapshot
