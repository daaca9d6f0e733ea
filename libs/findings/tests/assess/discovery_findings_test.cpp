// Discovery findings: the DISC_MUTE reply's flags and the entries a
// discovery walk left unresolved, with the JSON form of UnresolvedUid.
#include "veltrix/findings/assess/discovery_findings.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "rule_case.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::findings::assess {
namespace discovery_findings_test {

using rdm::Uid;
using rdm::UnresolvedReason;
using test::expect_findings;
using test::got;
using test::Want;
using text::Locale;

constexpr auto Ok = Severity::Ok;
constexpr auto Warn = Severity::Warning;
constexpr auto Err = Severity::Error;

// Each row gives a mute reply and a proxied-device count, then the findings expected in order.
// Order counts, because `expect_findings` compares the two lists as printed text.
TEST(DiscoveryFindings, Table) {
  struct Case {
    const char* name;
    rdm::MuteReply reply;
    std::optional<std::uint16_t> count;
    std::vector<Want> want;
  };
  // The first row fixes the order of the findings when everything is set: boot loader, proxied,
  // managed proxy, bound port. The sub-device flag adds nothing there, as the second row shows on
  // its own. A count that was not read and a count of 0 both give `count` 0, and only `counted`
  // tells them apart: `no` for the first, `yes` for the second.
  const Case cases[] = {
      {"every flag and a binding UID",
       {true, true, true, true, Uid{0x4D41, 0x10}},
       3,
       {{Err, "discovery-boot-loader", {}},
        {Ok, "discovery-proxied", {}},
        {Ok, "discovery-managed-proxy", {{"counted", "yes"}, {"count", 3}}},
        {Ok, "discovery-bound-port", {{"uid", "4D41:00000010"}}}}},
      {"sub-devices alone says nothing",
       {false, true, false, false, std::nullopt},
       std::nullopt,
       {}},
      {"managed proxy, count not read",
       {true, false, false, false, std::nullopt},
       std::nullopt,
       {{Ok, "discovery-managed-proxy", {{"counted", "no"}, {"count", 0}}}}},
      {"managed proxy of none",
       {true, false, false, false, std::nullopt},
       0,
       {{Ok, "discovery-managed-proxy", {{"counted", "yes"}, {"count", 0}}}}},
      {"nothing set", {}, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // `got` also checks that each finding rendered to real text with no placeholder left in it.
    expect_findings(got(discovery_findings(c.reply, c.count, Locale())), c.want);
  }
}

TEST(UnresolvedFindings, Table) {
  // The first half of a UID is the manufacturer ID, and that half decides `known` and `brand`. The
  // pair prints as four and eight hex digits, so this one is `4D41:00001234`.
  const Uid known{0x4D41, 0x1234};  // MA Lighting Technology GmbH
  const Uid unknown{0x7A7A, 0x1};   // no registered manufacturer
  const Uid zero{0, 0};
  // One below the all-ones broadcast UID of RDM, so zero to this spans the whole range a walk can
  // search.
  const Uid last{0xFFFF, 0xFFFFFFFE};
  struct Case {
    rdm::Unresolved entry;
    Want want;
  };
  // A collision or a device that ignores mute is an error; one never muted, or a walk cut short,
  // is a warning. The four limits share the id `discovery-stopped` and differ in `limit`, while a
  // walk stopped on request has its own id and no `limit`. The time limit row has no upper end,
  // yet its arguments still hold a `through`, here the same as `from`.
  const Case cases[] = {
      {{known, std::nullopt, UnresolvedReason::Collision},
       {Err,
        "discovery-duplicate-uid",
        {{"uid", "4D41:00001234"}, {"known", "yes"}, {"brand", "MA Lighting Technology GmbH"}}}},
      {{unknown, std::nullopt, UnresolvedReason::Collision},
       {Err,
        "discovery-duplicate-uid",
        {{"uid", "7A7A:00000001"}, {"known", "no"}, {"brand", ""}}}},
      {{known, std::nullopt, UnresolvedReason::NeverMuted},
       {Warn,
        "discovery-never-muted",
        {{"uid", "4D41:00001234"}, {"known", "yes"}, {"brand", "MA Lighting Technology GmbH"}}}},
      {{unknown, std::nullopt, UnresolvedReason::IgnoresMute},
       {Err, "discovery-ignores-mute", {{"uid", "7A7A:00000001"}, {"known", "no"}, {"brand", ""}}}},
      {{zero, last, UnresolvedReason::BranchLimit},
       {Warn,
        "discovery-stopped",
        {{"limit", "branches"}, {"from", "0000:00000000"}, {"through", "FFFF:FFFFFFFE"}}}},
      {{zero, std::nullopt, UnresolvedReason::TimeLimit},
       {Warn,
        "discovery-stopped",
        {{"limit", "time"}, {"from", "0000:00000000"}, {"through", "0000:00000000"}}}},
      {{known, last, UnresolvedReason::DeviceLimit},
       {Warn,
        "discovery-stopped",
        {{"limit", "devices"}, {"from", "4D41:00001234"}, {"through", "FFFF:FFFFFFFE"}}}},
      {{known, last, UnresolvedReason::UnresolvedLimit},
       {Warn,
        "discovery-stopped",
        {{"limit", "unresolved"}, {"from", "4D41:00001234"}, {"through", "FFFF:FFFFFFFE"}}}},
      {{zero, last, UnresolvedReason::Stopped},
       {Warn,
        "discovery-stopped-asked",
        {{"from", "0000:00000000"}, {"through", "FFFF:FFFFFFFE"}}}},
  };
  // The rows go through one call together, so the test also covers that entries are neither merged
  // nor reordered.
  std::vector<rdm::Unresolved> entries;
  std::vector<Want> want;
  for (const Case& c : cases) {
    entries.push_back(c.entry);
    want.push_back(c.want);
  }
  const auto out = unresolved_findings(entries, Locale());
  // Must stop the test on a mismatch, since the loop below indexes both lists with the same `i`.
  ASSERT_EQ(out.size(), entries.size());
  std::vector<Finding> findings;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The raw UIDs and the reason travel beside the finding, so a caller need not parse them back
    // out of its text arguments.
    EXPECT_EQ(out[i].uid, entries[i].uid);
    EXPECT_EQ(out[i].through, entries[i].through);
    EXPECT_EQ(out[i].reason, entries[i].reason);
    findings.push_back(out[i].finding);
  }
  expect_findings(got(findings), want);
  EXPECT_TRUE(unresolved_findings({}, Locale()).empty());
}

TEST(UnresolvedUid, JsonForm) {
  // One entry with an upper end and one without, to cover both shapes of the optional `through`.
  const std::vector<rdm::Unresolved> entries = {
      {Uid{0, 0}, Uid{0xFFFF, 0xFFFFFFFE}, UnresolvedReason::Stopped},
      {Uid{0x7A7A, 1}, std::nullopt, UnresolvedReason::NeverMuted}};
  const auto out = unresolved_findings(entries, Locale());
  const std::string with = json::write(out[0]);
  // Compared only up to the opening of `text`, so rewording the English sentence does not break
  // the test.
  EXPECT_TRUE(with.starts_with(
      R"({"uid":"0000:00000000","reason":"stopped","through":"FFFF:FFFFFFFE","finding":{"severity":"warning","id":"discovery-stopped-asked","args":{"from":"0000:00000000","through":"FFFF:FFFFFFFE"},"text":)"))
      << with;
  const std::string without = json::write(out[1]);
  // With no upper end the `through` key is left out, not written as null: `finding` follows
  // `reason` directly.
  EXPECT_TRUE(without.starts_with(
      R"({"uid":"7A7A:00000001","reason":"never_muted","finding":{"severity":"warning",)"))
      << without;
  for (const auto& u : out) {
    // Reading back must restore the whole record, including the nested finding and the absent
    // `through`.
    const auto back = json::read<UnresolvedUid>(json::write(u));
    ASSERT_TRUE(back.ok()) << back.error().message();
    EXPECT_EQ(*back, u);
  }
  // Skipping returns from the test here, so the checks that need no Python have already run.
  if (!testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string schema =
      json::schema_text(json::schema_document<UnresolvedUid>(json::SchemaForm::Written));
  // The last value in each row says whether the text should validate; both shapes must pass the
  // one schema.
  EXPECT_EQ(testing::check_schemas(
                {{"with through", schema, with, true}, {"without through", schema, without, true}}),
            "");
}

}  // namespace discovery_findings_test
}  // namespace veltrix::findings::assess
