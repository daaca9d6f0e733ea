// Reading units into templates and applying templates on the simulated line,
// with replies rewritten where a unit must misbehave.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "template_line.hpp"
#include "veltrix/tasks/template/template.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::tasks::template_ {
namespace template_test {

namespace pid = rdm::pid;
using rdm::CommandClass;
using test::TemplateLine;

const text::Locale kEn;
// Prints as 7FF1:00000042, manufacturer then device in hex, which is the form the error texts
// below are compared with.
constexpr rdm::Uid kDimmer{0x7FF1, 0x42};
constexpr rdm::Uid kTwin{0x7FF1, 0x43};
constexpr rdm::Uid kAura{0x4D50, 0x07};

// Both units come from the same factory and differ only in the device id passed in, so a template
// read from one matches the other until a test changes a field.
rdm::sim::SimResponder dimmers() {
  return rdm::sim::SimResponder()
      .with_device(rdm::sim::SimDevice::sim_dimmer(kDimmer.device_id))
      .with_device(rdm::sim::SimDevice::sim_dimmer(kTwin.device_id));
}

// Keeps order and repeats, so comparing the result checks the sequence of the settings as well as
// which ones are present.
std::vector<std::uint16_t> pids_of(const SettingsTemplate& t) {
  std::vector<std::uint16_t> out;
  for (const auto& s : t.settings) out.push_back(s.pid);
  return out;
}

// Replies to GETs of `pid` carry `data` instead.
void answer(TemplateLine& line, std::uint16_t pid, rdm::Bytes data) {
  // `pid` and `data` are captured by copy because the edit is stored in the line and runs after
  // this function has returned. It replaces any edit set earlier. A missing reply stays missing,
  // and replies to SETs pass through unchanged, so a unit can acknowledge a SET and still seem to
  // hold the old value.
  line.edit = [pid, data](const rdm::RdmPacket& request, std::optional<rdm::RdmPacket>& reply) {
    if (reply && request.pid == pid && request.command_class == CommandClass::GetCommand)
      reply->parameter_data = data;
  };
}

// Counts requests whose reply the edit dropped as well, since the line records a request before it
// runs the edit.
std::size_t gets_of(const TemplateLine& line, std::uint16_t pid) {
  const auto gets = line.of(CommandClass::GetCommand);
  return std::count_if(gets.begin(), gets.end(), [&](const auto& p) { return p.pid == pid; });
}

TEST(ReadTemplate, DimmerSettingsInOrderWithTheirWords) {
  TemplateLine line(dimmers());
  auto t = read_template(line.controller, kDimmer, kEn);
  ASSERT_TRUE(t) << t.error().message();
  EXPECT_EQ(pids_of(*t), (std::vector<std::uint16_t>{0x0141, 0x0142, 0x0341, 0x0342, 0x0343,
                                                      0x0345, 0x1040, 0x1044, 0x1043}));
  EXPECT_TRUE(t->problems.empty());
  EXPECT_EQ(t->manufacturer_id, 0x7FF1);
  EXPECT_EQ(t->model_id, 0x0042);
  EXPECT_EQ(t->software_version_id, 0x00030100u);
  EXPECT_EQ(t->manufacturer, "Veltrix");
  EXPECT_EQ(t->model, "Sim Dimmer 4ch");
  EXPECT_EQ(t->software_version, "3.1.0");
  EXPECT_EQ(t->source, kDimmer);
  EXPECT_EQ(t->source_label, "house left dimmer");
  EXPECT_GT(t->read_at_unix_ms, 0u);
  // Positions here and in the apply tests refer to the PID list above: 4 is 0x0343, 6 is 0x1040, 7
  // is 0x1044 and 8 is 0x1043. That list is not in numeric order, so a new setting in the
  // simulated dimmer can shift all of these indexes.
  const TemplateSetting& curve = t->settings.at(4);
  EXPECT_EQ(curve.name, "CURVE");
  EXPECT_EQ(curve.value, SettingValue(kinds::Choice{2}));
  EXPECT_EQ(curve.reading.id(), "reading-numbered");
  EXPECT_EQ(curve.reading.args().at("label"), text::Arg("Square law"));
  EXPECT_EQ(curve.reading.args().at("count"), text::Arg(4));
  EXPECT_EQ(t->settings.at(0).value,
            SettingValue(pid::e1_37_1::NoSignalMode{{0}, 0xFFFF, 0xFFFF, 0}));
  EXPECT_EQ(t->settings.at(7).value, SettingValue(kinds::Flag{true}));
  EXPECT_EQ(t->settings.at(8).reading.id(), "reading-merge-mode");
  // Reading must leave the unit as it was, so not even one SET may appear among the recorded
  // requests.
  EXPECT_TRUE(line.of(CommandClass::SetCommand).empty());
}

TEST(ReadTemplate, PersonalityKeptByCountNotByList) {
  // One personality, listed: left out.
  rdm::sim::SimDevice single(0x51, 0x7FF1);
  single.personalities = {{1, 4, {"Only", std::nullopt}}};
  // Four personalities, not listed: kept, with the unit's own name for it.
  rdm::sim::SimDevice four(0x52, 0x7FF1);
  four.personalities = {{1, 1, {"A", std::nullopt}},
                        {2, 2, {"B", std::nullopt}},
                        {3, 3, {"C", std::nullopt}},
                        {4, 4, {"D", std::nullopt}}};
  four.personality = 3;
  TemplateLine line(rdm::sim::SimResponder().with_device(single).with_device(four));
  // The filter looks at the PID and not at the unit, so it applies to the supported-parameter
  // lists of both devices.
  line.edit = [](const rdm::RdmPacket& request, std::optional<rdm::RdmPacket>& reply) {
    if (!reply || request.pid != pid::kSupportedParameters) return;
    auto& d = reply->parameter_data;
    // The list is a run of two-byte PIDs, high byte first. Stepping by two compares whole PIDs
    // only: the bytes 01 00 E0 10 hold 0x0100 and 0xE010 and must not match across the boundary.
    // Writing the bound as `i + 1 < d.size()` also copes with an empty list, where `d.size() - 1`
    // would wrap around.
    for (std::size_t i = 0; i + 1 < d.size(); i += 2) {
      if (d[i] == 0x00 && d[i + 1] == 0xE0) d.erase(d.begin() + i, d.begin() + i + 2);
    }
  };
  auto one = read_template(line.controller, single.uid, kEn);
  ASSERT_TRUE(one);
  EXPECT_TRUE(one->settings.empty());
  auto many = read_template(line.controller, four.uid, kEn);
  ASSERT_TRUE(many);
  ASSERT_EQ(pids_of(*many), std::vector<std::uint16_t>{0x00E0});
  EXPECT_EQ(many->settings[0].value, SettingValue(kinds::Personality{3}));
  // The name is that of personality 3 in the table above, followed by its number, so the words
  // come from the unit even though its list does not offer the PID.
  EXPECT_EQ(many->settings[0].reading.text(), "C (3)");
}

TEST(ReadTemplate, BadAnswersBecomeProblems) {
  // The rows pair refusals with near misses that must be accepted: a flag byte of 0x02 is an error
  // for PAN_INVERT, while 0x05 counts as on for POWER_ON_SELF_TEST, and FF FF is an ordinary level
  // of 65535.
  const struct {
    const char* name;
    rdm::Uid uid;
    std::uint16_t pid;
    rdm::Bytes data;
    std::string error_end;  // "" when the value reads
  } cases[] = {
      {"six-byte DMX_FAIL_MODE", kDimmer, 0x0141, {0, 0, 0, 0, 0, 0},
       "expected 7 bytes of parameter data, got 6"},
      {"PAN_INVERT 0x02", kAura, 0x0600, {0x02},
       "parameter value 0x02 is not one the spec allows here"},
      {"POWER_ON_SELF_TEST 0x05 is on", kDimmer, 0x1044, {0x05}, ""},
      {"MAXIMUM_LEVEL FF FF", kDimmer, 0x0342, {0xFF, 0xFF}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh line for each row keeps one row's edit from reaching the next. The third device is
    // there for the PAN_INVERT row, which reads `kAura`.
    TemplateLine line(dimmers().with_device(rdm::sim::SimDevice::mac_aura(kAura.device_id)));
    answer(line, c.pid, c.data);
    auto t = read_template(line.controller, c.uid, kEn);
    ASSERT_TRUE(t) << t.error().message();
    const auto kept = pids_of(*t);
    if (c.error_end.empty()) {
      EXPECT_TRUE(t->problems.empty());
      // If the PID was not kept, this index equals the size of the list and `at()` below throws,
      // which fails the test instead of reading past the end.
      const auto at = std::find(kept.begin(), kept.end(), c.pid) - kept.begin();
      const SettingValue& v = t->settings.at(at).value;
      // Only 0x1044 gets a flag; any other row that reads is expected to be the level 65535. A new
      // readable row needs its own expected value here.
      const SettingValue expected =
          c.pid == 0x1044 ? SettingValue(kinds::Flag{true}) : SettingValue(kinds::Level{65535});
      EXPECT_EQ(v, expected);
      continue;
    }
    // A bad answer costs only its own setting: it is absent from the settings and reported exactly
    // once, while the read as a whole succeeds.
    EXPECT_EQ(std::find(kept.begin(), kept.end(), c.pid), kept.end());
    ASSERT_EQ(t->problems.size(), 1u);
    const text::Sentence& p = t->problems[0];
    EXPECT_EQ(p.id(), "template-not-read");
    EXPECT_EQ(p.args().at("uid"), text::Arg(c.uid.to_string()));
    EXPECT_EQ(p.args().at("name"), text::Arg(name(c.pid)));
    const std::string error = p.args().at("error").as_text();
    // Only the end is compared, so the table need not repeat whatever text comes before it.
    EXPECT_TRUE(error.ends_with(c.error_end)) << error;
  }
}

TEST(ReadTemplate, SilenceFromTheThirdSettingStillTriesEveryLaterOne) {
  TemplateLine line(dimmers());
  line.edit = [](const rdm::RdmPacket& request, std::optional<rdm::RdmPacket>& reply) {
    // MINIMUM_LEVEL is the third setting the dimmer lists.
    static const std::vector<std::uint16_t> silent = {0x0341, 0x0342, 0x0343, 0x0345,
                                                      0x1040, 0x1044, 0x1043};
    if (std::find(silent.begin(), silent.end(), request.pid) != silent.end()) reply.reset();
  };
  auto t = read_template(line.controller, kDimmer, kEn);
  ASSERT_TRUE(t) << t.error().message();
  EXPECT_EQ(pids_of(*t), (std::vector<std::uint16_t>{0x0141, 0x0142}));
  // Nine settings less the seven silent ones leaves the two kept above, and each silent one has
  // its own problem, in reading order, so the first names MINIMUM_LEVEL.
  ASSERT_EQ(t->problems.size(), 7u);
  EXPECT_EQ(t->problems[0].args().at("error"),
            text::Arg("7FF1:00000042 did not respond to MINIMUM_LEVEL"));
  // Exactly one GET each shows two things: silence does not stop the read, and a silent setting is
  // not asked for again.
  for (std::uint16_t p : {0x0341, 0x0342, 0x0343, 0x0345, 0x1040, 0x1044, 0x1043})
    EXPECT_EQ(gets_of(line, p), 1u) << p;
}

TEST(ReadTemplate, FailuresThatEndTheRead) {
  TemplateLine line(dimmers());
  // Unlike silence to a single setting, silence to DEVICE_INFO fails the whole read, so there is
  // no template to hold a problem.
  line.edit = [](const rdm::RdmPacket& request, std::optional<rdm::RdmPacket>& reply) {
    if (request.pid == pid::kDeviceInfo) reply.reset();
  };
  auto silent = read_template(line.controller, kDimmer, kEn);
  ASSERT_FALSE(silent);
  EXPECT_EQ(silent.error().kind(), rdm::RdmError::Kind::NoResponse);

  test::FakeLine fake;
  // The transport itself fails here, which must come back as a different kind of error from a unit
  // that does not answer.
  fake.fake->script(testing::Answer::error("cable pulled"));
  auto failed = read_template(fake.controller, kDimmer, kEn);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind(), rdm::RdmError::Kind::Transport);
}

TEST(ReadValue, RefusesAParameterNoTemplateCarriesWithoutARequest) {
  TemplateLine line(dimmers());
  // The start address is a valid PID that the simulated dimmer could be asked for, but the refusal
  // has to come before anything reaches the line, as the empty record below checks.
  auto v = read_value(line.controller, kDimmer, pid::kDmxStartAddress);
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error().message(),
            "response from 7FF1:00000042 to DMX_START_ADDRESS does not match the request: not a "
            "setting a template carries");
  EXPECT_TRUE(line.sent.empty());
}

// A template read from the dimmer, applied to its twin after `change`.
struct Applied {
  // Constructed in place because the controller's transport holds references to this line's own
  // `sim`, `sent` and `edit`. A line copied or moved elsewhere would have a controller still bound
  // to the members of the first one.
  TemplateLine line{dimmers()};
  SettingsTemplate t;
  Applied() {
    t = read_template(line.controller, kDimmer, kEn).value();
    // Drops the requests made while reading the template, so that the counts in the tests cover
    // the apply alone.
    line.sent.clear();
  }
  Result<UnitResult, rdm::RdmError> apply(bool dry_run) {
    return apply_to_unit(line.controller, kTwin, t, dry_run, kEn);
  }
};

std::vector<SettingOutcome> outcomes(const UnitResult& r) {
  std::vector<SettingOutcome> out;
  for (const auto& c : r.changes) out.push_back(c.outcome);
  return out;
}

using O = SettingOutcome;

TEST(ApplyToUnit, AMatchingTwinGetsNoSet) {
  Applied a;
  auto r = a.apply(false);
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(outcomes(*r), std::vector<O>(9, O::Matched));
  EXPECT_TRUE(a.line.of(CommandClass::SetCommand).empty());
  EXPECT_EQ(a.line.sent.size(), 9u);  // one GET per setting, words reused
  // With equal values the words already in the template serve as the reading, which is how nine
  // GETs are enough. `after` stays empty because nothing was written.
  for (std::size_t i = 0; i < r->changes.size(); ++i) {
    EXPECT_EQ(r->changes[i].before_reading, a.t.settings[i].reading);
    EXPECT_EQ(r->changes[i].before, a.t.settings[i].value);
    EXPECT_FALSE(r->changes[i].after);
  }
  EXPECT_EQ(r->uid, kTwin);
  EXPECT_EQ(r->changed, 0u);
}

TEST(ApplyToUnit, DryRunAndRealRun) {
  for (const bool dry_run : {true, false}) {
    SCOPED_TRACE(dry_run);
    Applied a;
    // Two settings now differ from the template: the curve at position 4 (1 against 2) and the
    // identify mode at position 6 (0xFF against 0). The other seven still match.
    a.line.unit(kTwin).dimmer->curve = 1;
    a.line.unit(kTwin).identify_mode = 0xFF;
    auto r = a.apply(dry_run);
    ASSERT_TRUE(r) << r.error().message();
    const O differs = dry_run ? O::WouldChange : O::Changed;
    EXPECT_EQ(outcomes(*r), (std::vector<O>{O::Matched, O::Matched, O::Matched, O::Matched, differs,
                                            O::Matched, differs, O::Matched, O::Matched}));
    const SettingChange& curve = r->changes[4];
    EXPECT_EQ(curve.before, SettingValue(kinds::Choice{1}));
    EXPECT_EQ(curve.before_reading->args().at("label"), text::Arg("Linear"));
    EXPECT_FALSE(curve.problem);
    const auto sets = a.line.of(CommandClass::SetCommand);
    if (dry_run) {
      EXPECT_TRUE(sets.empty());
      EXPECT_FALSE(curve.after);
      continue;
    }
    // SETs follow the order of the template, and only the settings that differ are sent: curve 2
    // first, then identify mode 0.
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].pid, pid::kCurve);
    EXPECT_EQ(sets[0].parameter_data, rdm::Bytes{2});
    EXPECT_EQ(sets[1].parameter_data, rdm::Bytes{0});
    EXPECT_EQ(curve.after, SettingValue(kinds::Choice{2}));
    EXPECT_EQ(curve.after_reading, a.t.settings[4].reading);
    EXPECT_EQ(r->changed, 2u);
    // Looks at the simulated device itself, so the result does not rest only on what
    // `apply_to_unit` reports.
    EXPECT_EQ(a.line.unit(kTwin).dimmer->curve, 2);
  }
}

TEST(ApplyToUnit, WriteProtectedUnitRefusesAndKeepsItsValues) {
  Applied a;
  // The curve has to differ, because a matching setting gets no SET and the lock would never be
  // put to the test.
  a.line.unit(kTwin).dimmer->curve = 1;
  a.line.unit(kTwin).lock->state = 1;
  auto r = a.apply(false);
  ASSERT_TRUE(r);
  const SettingChange& curve = r->changes[4];
  EXPECT_EQ(curve.outcome, O::Refused);
  ASSERT_TRUE(curve.problem);
  EXPECT_EQ(curve.problem->id(), "template-refused");
  EXPECT_FALSE(curve.after);
  EXPECT_EQ(r->refused, 1u);
  EXPECT_EQ(a.line.unit(kTwin).dimmer->curve, 1);
}

TEST(ApplyToUnit, SilentAfterTheFirstSetNothingMoreIsSent) {
  Applied a;
  a.line.unit(kTwin).dimmer->curve = 1;
  a.line.edit = [gone = false](const rdm::RdmPacket& request,
                               std::optional<rdm::RdmPacket>& reply) mutable {
    // The flag lives in the closure (hence `mutable`) and latches: the first SET loses its own
    // reply and so does every later request. The simulated unit has already handled that SET when
    // the edit runs, so the caller cannot know whether the value was taken, and the outcome is
    // Unverified, not Refused.
    gone = gone || request.command_class == CommandClass::SetCommand;
    if (gone) reply.reset();
  };
  auto r = a.apply(false);
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(outcomes(*r), (std::vector<O>{O::Matched, O::Matched, O::Matched, O::Matched,
                                          O::Unverified, O::Unreadable, O::Unreadable,
                                          O::Unreadable, O::Unreadable}));
  EXPECT_EQ(r->changes[4].problem->id(), "template-unverified");
  // These settings were never asked for, so they carry neither a value nor a problem of their own;
  // the problem at position 4 stands for the silence.
  for (std::size_t i = 5; i < 9; ++i) {
    EXPECT_FALSE(r->changes[i].problem);
    EXPECT_FALSE(r->changes[i].before);
  }
  // The SET being last means that neither a read-back nor a GET for a later setting follows it.
  EXPECT_EQ(a.line.sent.back().command_class, CommandClass::SetCommand);
  EXPECT_EQ(r->changed + r->refused, 0u);
}

TEST(ApplyToUnit, SilenceWhileReadingStopsTheRestWithoutProblems) {
  Applied a;
  a.line.edit = [](const rdm::RdmPacket& request, std::optional<rdm::RdmPacket>& reply) {
    if (request.pid == pid::kMinimumLevel) reply.reset();
  };
  auto r = a.apply(false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->changes[2].outcome, O::Unreadable);
  EXPECT_EQ(r->changes[2].problem->id(), "template-unreadable");
  EXPECT_FALSE(r->changes[3].problem);
  // Two matching settings and the silent third make three requests. Applying stops at the first
  // silence, where `read_template` goes on to the later settings.
  EXPECT_EQ(a.line.sent.size(), 3u);
}

TEST(ApplyToUnit, AValueOfTheWrongKindIsRefusedUnsent) {
  Applied a;
  // CURVE holds a `Choice`, so a `Level` can neither equal the unit's value nor be sent for this
  // PID. The refusal comes from this side, before any SET.
  a.t.settings[4].value = kinds::Level{3};
  auto r = a.apply(false);
  ASSERT_TRUE(r);
  const SettingChange& curve = r->changes[4];
  EXPECT_EQ(curve.outcome, O::Refused);
  EXPECT_EQ(curve.problem->args().at("error"),
            text::Arg("response from 7FF1:00000043 to CURVE does not match the request: template "
                      "value does not fit this PID"));
  EXPECT_TRUE(a.line.of(CommandClass::SetCommand).empty());
}

TEST(ApplyToUnit, AcknowledgedButNotTaken) {
  Applied a;
  a.t.settings[4].value = kinds::Choice{3};
  // Each GET of the curve now says 1 of 4. The template wants 3, so a SET goes out and is
  // acknowledged, but the read-back still gives 1: the outcome is Unverified, with `after` holding
  // the value that was read back.
  answer(a.line, pid::kCurve, {1, 4});
  auto r = a.apply(false);
  ASSERT_TRUE(r);
  const SettingChange& curve = r->changes[4];
  EXPECT_EQ(curve.outcome, O::Unverified);
  EXPECT_EQ(curve.problem->id(), "template-not-taken");
  EXPECT_EQ(curve.problem->args().size(), 2u);
  EXPECT_EQ(curve.after, SettingValue(kinds::Choice{1}));
  EXPECT_EQ(curve.after_reading->args().at("label"), text::Arg("Linear"));
}

TEST(ApplyToUnit, ATransportFailureEndsIt) {
  SettingsTemplate t;
  t.settings = {{0x0343, "CURVE", kinds::Choice{2}, {}}};
  test::FakeLine fake;
  fake.fake->script(testing::Answer::error("cable pulled"));
  auto r = apply_to_unit(fake.controller, kTwin, t, false, kEn);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind(), rdm::RdmError::Kind::Transport);
}

TEST(ApplyToUnit, ALineFailureHandsOverTheChangesRecordedSoFar) {
  SettingsTemplate t;
  t.settings = {{0x0343, "CURVE", kinds::Choice{2}, {}}, {0x0342, "MAXIMUM_LEVEL", kinds::Level{100}, {}}};
  test::FakeLine fake;
  // The first answer, 2 of 4, equals the template's curve, so no SET uses up an answer and the
  // scripted error falls on the GET of MAXIMUM_LEVEL.
  fake.fake->script(testing::Answer::ack({2, 4}), testing::Answer::error("cable pulled"));
  std::vector<SettingChange> before_failure;
  // A failed result holds only the error, so the optional last argument is the way to learn what
  // was done before the line failed.
  auto r = apply_to_unit(fake.controller, kTwin, t, false, kEn, &before_failure);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind(), rdm::RdmError::Kind::Transport);
  // Only the finished setting is handed over; the one being read when the line failed leaves no
  // entry.
  ASSERT_EQ(before_failure.size(), 1u);
  EXPECT_EQ(before_failure[0].pid, 0x0343);
  EXPECT_EQ(before_failure[0].outcome, SettingOutcome::Matched);
}

}  // namespace template_test
}  // namespace veltrix::tasks::template_
