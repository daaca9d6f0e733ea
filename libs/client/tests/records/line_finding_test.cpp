// Line findings as the line views use them: their ids, and whether units
// that share slots are a pair or group the engine accepts.

#include "veltrix/client/records/line_finding.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrix::client {
namespace line_finding_test {

using findings::assess::Finding;
using findings::assess::Severity;
using findings::line::LineFinding;

// The tests build findings from three fixed UIDs and check two things: the id string made from a
// finding, and whether a set of units shares slots on purpose. Ids keep the UIDs in the order
// given, while the sharing check treats them as a set, ignoring order and repeats. The findings
// are made by one helper, so a case states only the message id, severity and units that matter to
// it.
constexpr rdm::Uid kA{0x7FF1, 1};
constexpr rdm::Uid kB{0x7FF1, 2};
// The value 0xA shows that ids print uppercase hex padded to eight digits, 0000000A.
constexpr rdm::Uid kC{0x7FF1, 0xA};

// Takes the UIDs by value and moves them into the finding. The arguments and text are the same for
// every finding, so no expectation here can depend on them.
LineFinding finding(const char* id, Severity severity, std::vector<rdm::Uid> uids) {
  return LineFinding{{}, std::move(uids), Finding(severity, id, {}, "text")};
}

TEST(LineFindingId, MessageIdColonAndUidsInTheirOrder) {
  EXPECT_EQ(id(finding("line-address-overlap", Severity::Warning, {kA, kB})),
            "line-address-overlap:7FF1:00000001,7FF1:00000002");
  // The same two units reversed give a different id, so ids match only when the units are listed
  // in the same order.
  EXPECT_EQ(id(finding("line-address-overlap", Severity::Warning, {kB, kA})),
            "line-address-overlap:7FF1:00000002,7FF1:00000001");
  EXPECT_EQ(id(finding("line-comms-errors", Severity::Error, {kC})),
            "line-comms-errors:7FF1:0000000A");
  // With no units the colon stays, so the id still ends in its separator.
  EXPECT_EQ(id(finding("line-firmware-differs", Severity::Ok, {})), "line-firmware-differs:");
}

TEST(SharedOnPurpose, AnOkSharedAddressFindingNamingEveryUnit) {
  // Names three units so that cases can ask about part of the group. One single finding must be
  // rated Ok, have a shared-address id and name every unit asked about, and at least two different
  // units must be asked about. So A and B pass against this trio, A given twice does not, and A
  // with C fails against a finding that names only A and B.
  const auto shared_abc = finding("line-address-shared", Severity::Ok, {kA, kB, kC});
  const struct {
    const char* name;
    std::vector<rdm::Uid> uids;
    std::vector<LineFinding> findings;
    bool want;
  } cases[] = {
      {"pair inside a named trio", {kA, kB}, {shared_abc}, true},
      {"one unit", {kA}, {shared_abc}, false},
      {"no units", {}, {shared_abc}, false},
      {"one unit repeated", {kA, kA}, {shared_abc}, false},
      {"rated warning",
       {kA, kB},
       {finding("line-address-shared", Severity::Warning, {kA, kB, kC})},
       false},
      {"rated error", {kA, kB}, {finding("line-address-shared", Severity::Error, {kA, kB})}, false},
      {"overlap is not sharing",
       {kA, kB},
       {finding("line-address-overlap", Severity::Ok, {kA, kB})},
       false},
      {"a repeat counts once",
       {kA, kA, kB},
       {finding("line-address-shared-group", Severity::Ok, {kA, kB})},
       true},
      {"a unit the finding leaves out",
       {kA, kC},
       {finding("line-address-shared", Severity::Ok, {kA, kB})},
       false},
      {"no findings", {kA, kB}, {}, false},
      {"a later finding qualifies",
       {kB, kA},
       {finding("line-address-shared", Severity::Warning, {kA, kB}),
        finding("line-address-shared-group", Severity::Ok, {kC, kB, kA})},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shared_on_purpose(c.uids, c.findings), c.want);
  }
}

}  // namespace line_finding_test
}  // namespace veltrix::client
