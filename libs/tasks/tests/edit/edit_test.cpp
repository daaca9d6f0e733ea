/*
 * Tests changing a unit's address or personality and listing its personalities. SimLine gives
 * simulated units whose state can be inspected after an edit, while FakeLine plays scripted
 * answers in order and so reaches replies that are hard to provoke otherwise. The table tests send
 * each case through run(), and the two outcome tables compare the result in expect_report(). They
 * share one rule: trouble with the unit comes back as a report with an outcome, and only a failed
 * line comes back as an error. Counting the SET requests shows whether a value was really sent.
 */
#include "veltrix/tasks/edit/edit.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "fake_line.hpp"
#include "edit/sim_line.hpp"
#include "unit_replies.hpp"
#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/device_info.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::tasks::edit {
namespace edit_test {

using test::FakeLine;
using test::kAura;
using test::kDimmer;
using test::kRack;
using test::kUnit;
using test::SimLine;
using testing::Answer;
using testing::FakeTransport;
using Args = std::vector<std::pair<std::string, text::Arg>>;
const text::Locale kEn;
const knowledge::quirks::ProfileLibrary kNoModels;

// What an edit should have come to.
struct Expect {
  EditOutcome outcome;
  const char* id;
  // Empty when the current value could not be read, or when the unit has no footprint and so no
  // address to report.
  std::optional<std::uint16_t> before;
  // Filled only by a read-back after a SET. An unchanged value leaves it empty, although the unit
  // does hold the wanted one.
  std::optional<std::uint16_t> after;
  std::size_t sets;  // SET requests sent
  Args args;         // arguments the sentence must carry (others may too)
};

// The SET count is passed in because the simulated and the scripted line count it in different
// ways. The sentence is checked by id and arguments, not wording, so rewording it does not touch
// the tables.
void expect_report(const char* what, const EditReport& r, const Expect& e, std::size_t sets) {
  SCOPED_TRACE(what);
  EXPECT_EQ(r.outcome, e.outcome);
  EXPECT_EQ(r.sentence.id(), e.id);
  EXPECT_EQ(r.before, e.before);
  EXPECT_EQ(r.after, e.after);
  EXPECT_EQ(sets, e.sets);
  for (const auto& [name, value] : e.args) {
    const auto found = r.sentence.args().find(name);
    if (found == r.sentence.args().end()) {
      // Adds a failure and carries on, so the remaining arguments are still checked and a missing
      // one is never dereferenced.
      ADD_FAILURE() << "no argument " << name << " in " << r.sentence.id();
    } else {
      EXPECT_EQ(found->second, value) << name;
    }
  }
  EXPECT_FALSE(r.sentence.text().empty());
}

// Gives both edits one signature so that a table row can choose by setting. The personality is
// narrowed to 8 bits, so a row value of 257 would arrive as 1; the rows here stay at 4 or below.
Result<EditReport, rdm::RdmError> run(rdm::Controller& c, const rdm::Uid& uid, EditSetting setting,
                                      std::uint16_t value) {
  if (setting == EditSetting::Address) return set_address(c, uid, value, kNoModels, kEn);
  return set_personality(c, uid, static_cast<std::uint8_t>(value), kEn);
}

// Each case gets a new simulated line, so an address, lock or personality changed by one row
// cannot reach the next.
TEST(Edit, OnTheSimulatedLine) {
  using S = EditSetting;
  using O = EditOutcome;
  const std::string dimmer = kDimmer.to_string();
  struct Case {
    const char* what;
    // Runs on the new line before the edit; an empty function means the line is used as it comes.
    std::function<void(SimLine&)> setup;
    rdm::Uid uid;
    S setting;
    std::uint16_t value;
    Expect expect;
    std::uint16_t address_after;  // DMX_START_ADDRESS of the unit afterwards (0: not checked)
  };
  // The dimmer has 4 slots, so 509 takes 509 to 512 and fits, while 510 would end at 513. Address
  // 0 is refused by the same check. Values that cannot fit, or that the unit already has, send no
  // SET. A lock is found only from the answer to the SET, so that row counts one. An unanswered
  // SET is Unverified, not Refused, since silence does not tell whether the unit took the value.
  const Case cases[] = {
      {"no footprint", {}, kRack, S::Address, 1, {O::NotSent, "edit-no-address", {}, {}, 0, {}}, 0},
      {"last address that fits", {}, kDimmer, S::Address, 509,
       {O::Changed, "edit-address-changed", 137, 509, 1, {{"end", 512}, {"before", 137}}}, 509},
      {"one past it", {}, kDimmer, S::Address, 510,
       {O::NotSent, "edit-address-past-end", 137, {}, 0,
        {{"address", 510}, {"footprint", 4}, {"last", 509}}}, 137},
      {"address 0", {}, kDimmer, S::Address, 0,
       {O::NotSent, "edit-address-past-end", 137, {}, 0, {{"address", 0}, {"last", 509}}}, 137},
      {"address it has", {}, kDimmer, S::Address, 137,
       {O::Unchanged, "edit-address-same", 137, {}, 0, {{"address", 137}}}, 137},
      {"locked", [](SimLine& l) { l.unit(kDimmer).lock->state = 1; }, kDimmer, S::Address, 100,
       {O::Refused, "edit-locked", 137, {}, 1, {{"uid", dimmer}, {"setting", "address"}}}, 137},
      {"SET not answered",
       [](SimLine& l) { l.unit(kDimmer).unanswered_set_pids = {rdm::pid::kDmxStartAddress}; },
       kDimmer, S::Address, 100, {O::Unverified, "edit-silent", 137, {}, 1, {}}, 137},
      {"personality 0", {}, kAura, S::Personality, 0,
       {O::NotSent, "edit-personality-missing", 2, {}, 0, {{"number", 0}, {"count", 3}}}, 0},
      {"personality past the count", {}, kAura, S::Personality, 4,
       {O::NotSent, "edit-personality-missing", 2, {}, 0, {{"number", 4}, {"count", 3}}}, 0},
      {"personality it is in", {}, kAura, S::Personality, 2,
       {O::Unchanged, "edit-personality-same", 2, {}, 0, {{"count", 3}}}, 0},
      {"personality changed", {}, kAura, S::Personality, 3,
       {O::Changed, "edit-personality-changed", 2, 3, 1,
        {{"described", "yes"}, {"name", "Extended"}, {"footprint", 30}, {"before", 2}}}, 0},
      {"personality SET not answered",
       [](SimLine& l) {
         // Builds a bench whose aura ignores SETs of its personality and swaps its units into the
         // line the controller already uses.
         rdm::sim::SimEnv env;
         env.set("VELTRIX_SIM_IGNORE_SET", kAura.to_string() + ":DMX_PERSONALITY");
         l.sim->units = rdm::sim::bench_from(env)->units;
       },
       kAura, S::Personality, 1, {O::Unverified, "edit-silent", 2, {}, 1, {}}, 0},
  };
  for (const Case& c : cases) {
    SimLine line;
    if (c.setup) c.setup(line);
    auto report = run(line.controller, c.uid, c.setting, c.value);
    // An assertion rather than an expectation, because the report is dereferenced below.
    ASSERT_TRUE(report) << c.what << ": " << report.error().message();
    EXPECT_EQ(report->uid, c.uid);
    EXPECT_EQ(report->setting, c.setting);
    EXPECT_EQ(report->wanted, c.value);
    expect_report(c.what, *report, c.expect, line.sets().size());
    if (c.address_after != 0) {
      EXPECT_EQ(line.unit(c.uid).dmx_start_address, c.address_after) << c.what;
    }
  }
}

// The tables leave the wording open, so two full sentences are fixed here. Both edits use one
// line; the lock is on the dimmer and does not hold back the aura.
TEST(Edit, SentencesInWords) {
  SimLine line;
  line.unit(kDimmer).lock->state = 1;
  auto locked = set_address(line.controller, kDimmer, 100, kNoModels, kEn);
  ASSERT_TRUE(locked);
  // A locked unit gets its own explanation, so the plain error must not be among the arguments.
  // Expect lists only arguments that must be present, so their absence needs this separate check.
  EXPECT_EQ(locked->sentence.args().count("error"), 0u);
  EXPECT_EQ(locked->sentence.text(),
            "7FF1:00000042 is locked, so its DMX address was not changed. A lock set from the "
            "unit's menu or with its PIN blocks every change until it is unlocked there.");

  auto changed = set_personality(line.controller, kAura, 1, kEn);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->sentence.text(),
            R"x(Personality set to 1 of 3, "Basic (8-bit)" (14 channels). It was 2.)x");
  // Looks at the unit itself, so a sentence that merely claims the change would not pass.
  EXPECT_EQ(line.unit(kAura).personality, 1);
}

using test::device_info;

// High byte first, as RDM sends 16-bit values: 497 is 0x01F1 and becomes 01 F1.
rdm::Bytes be16(std::uint16_t v) { return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}; }

rdm::Bytes description(std::uint8_t number, std::uint16_t footprint, const char* text) {
  return test::personality_description(number, footprint, text);
}

// Adds each comparison as 0 or 1, so GET requests in the same traffic are not counted.
std::size_t sets_sent(const FakeTransport& fake) {
  std::size_t n = 0;
  for (const auto& p : fake.sent_packets()) n += p.command_class == rdm::CommandClass::SetCommand;
  return n;
}

// The scripts follow the order of an edit. An address edit reads DEVICE_INFO, sends the SET and
// reads the address back. A personality edit reads the current number and the count, sends the
// SET, reads again and then asks for the description. An edit that stops early has a shorter
// script.
TEST(Edit, OnAScriptedLine) {
  using S = EditSetting;
  using O = EditOutcome;
  // The expected texts are built from the same error types the edit meets, so the tables require
  // the error to be passed on whole without copying its words.
  const std::string out_of_range =
      rdm::RdmError::nack(kUnit, rdm::pid::kDmxStartAddress, rdm::NackReason(0x0006)).message();
  const std::string three_bytes =
      rdm::RdmError::bad_data(kUnit, rdm::pid::kDmxPersonality,
                              rdm::pid::ParamError::wrong_length(2, 3))
          .message();
  struct Case {
    const char* what;
    std::vector<Answer> answers;
    S setting;
    std::uint16_t value;
    Expect expect;
  };
  // With 16 slots the last address is 497, as 497 + 16 - 1 = 512. A footprint of 600 never fits,
  // yet address 1 is still allowed and ends at 600. With 65535 slots, address 2 would end at
  // 65536, which wraps to 0 in 16 bits and would seem to fit, so the sum needs a wider type. A
  // refused description does not undo a change that has read back: the outcome stays Changed, with
  // described set to no.
  const Case cases[] = {
      {"footprint 16, address 497", {Answer::ack(device_info(16, 0, 1)), Answer::ack(), Answer::ack(be16(497))},
       S::Address, 497, {O::Changed, "edit-address-changed", 1, 497, 1, {{"end", 512}}}},
      {"footprint 16, address 498", {Answer::ack(device_info(16, 0, 1))}, S::Address, 498,
       {O::NotSent, "edit-address-past-end", 1, {}, 0, {{"last", 497}, {"footprint", 16}}}},
      {"footprint 600, address 1", {Answer::ack(device_info(600, 0, 5)), Answer::ack(), Answer::ack(be16(1))},
       S::Address, 1, {O::Changed, "edit-address-changed", 5, 1, 1, {{"end", 600}}}},
      {"footprint 600, address 2", {Answer::ack(device_info(600, 0, 5))}, S::Address, 2,
       {O::NotSent, "edit-address-past-end", 5, {}, 0, {{"footprint", 600}, {"last", 1}}}},
      {"footprint 65535 does not wrap", {Answer::ack(device_info(0xFFFF, 0, 1))}, S::Address, 2,
       {O::NotSent, "edit-address-past-end", 1, {}, 0, {{"last", 1}}}},
      {"DEVICE_INFO refused", {Answer::nack(0x0000)}, S::Address, 100,
       {O::NotSent, "edit-not-read", {}, {}, 0, {{"setting", "address"}}}},
      {"SET out of range", {Answer::ack(device_info(12, 0, 1)), Answer::nack(0x0006)}, S::Address, 100,
       {O::Refused, "edit-refused", 1, {}, 1, {{"error", out_of_range}}}},
      {"reads back another address",
       {Answer::ack(device_info(12, 0, 1)), Answer::ack(), Answer::ack(be16(1))}, S::Address, 100,
       {O::Unverified, "edit-not-taken", 1, 1, 1, {{"wanted", 100}, {"after", 1}}}},
      {"read-back refused", {Answer::ack(device_info(12, 0, 1)), Answer::ack(), Answer::nack(0x0000)},
       S::Address, 100, {O::Unverified, "edit-unverified", 1, {}, 1, {}}},
      {"three-byte personality reply", {Answer::ack({1, 3, 0})}, S::Personality, 2,
       {O::NotSent, "edit-not-read", {}, {}, 0, {{"error", three_bytes}, {"setting", "personality"}}}},
      {"description refused", {Answer::ack({1, 3}), Answer::ack(), Answer::ack({2, 3}), Answer::nack(0x0000)},
       S::Personality, 2, {O::Changed, "edit-personality-changed", 1, 2, 1, {{"described", "no"}}}},
      {"personality reads back another",
       {Answer::ack({1, 3}), Answer::ack(), Answer::ack({1, 3})}, S::Personality, 2,
       {O::Unverified, "edit-not-taken", 1, 1, 1, {{"wanted", 2}, {"after", 1}}}},
  };
  for (const Case& c : cases) {
    FakeLine line;
    // Answers are queued before the edit starts and handed out in this order, whatever is asked.
    for (const Answer& a : c.answers) line.fake->script(a);
    auto report = run(line.controller, kUnit, c.setting, c.value);
    ASSERT_TRUE(report) << c.what << ": " << report.error().message();
    expect_report(c.what, *report, c.expect, sets_sent(*line.fake));
    // Only the row with the refused description ends here, so there is no name or footprint to
    // tell. Comparing with a std::string compares the characters, not the two pointers.
    if (c.expect.id == std::string("edit-personality-changed")) {
      EXPECT_EQ(report->sentence.args().count("name"), 0u);
      EXPECT_EQ(report->sentence.args().count("footprint"), 0u);
    }
  }

  FakeLine twelve;
  twelve.fake->script(Answer::ack(device_info(12, 0, 1)), Answer::ack(), Answer::ack(be16(100)));
  auto changed = set_address(twelve.controller, kUnit, 100, kNoModels, kEn);
  ASSERT_TRUE(changed);
  // Twelve slots from 100 end at 111, since the start address counts as the first slot.
  EXPECT_EQ(changed->sentence.text(), "DMX address set to 100, taking channels 100\u2013111. It was 1.");
}

TEST(Edit, OnlyAFailedLineIsAnError) {
  struct Case {
    const char* what;
    std::vector<Answer> answers;
    EditSetting setting;
    // Tells how far the edit got. A 1 means the SET went out before the line failed, so the caller
    // cannot take an error to mean that the unit is unchanged.
    std::size_t sets;
  };
  const Case cases[] = {
      {"reading the address", {Answer::error("cable pulled")}, EditSetting::Address, 0},
      {"sending the address", {Answer::ack(device_info(12, 0, 1)), Answer::error("cable pulled")},
       EditSetting::Address, 1},
      {"after an acknowledged SET",
       {Answer::ack(device_info(12, 0, 1)), Answer::ack(), Answer::error("cable pulled")},
       EditSetting::Address, 1},
      {"reading the personality", {Answer::error("cable pulled")}, EditSetting::Personality, 0},
      {"describing the new personality",
       {Answer::ack({1, 3}), Answer::ack(), Answer::ack({2, 3}), Answer::error("cable pulled")},
       EditSetting::Personality, 1},
  };
  for (const Case& c : cases) {
    FakeLine line;
    for (const Answer& a : c.answers) line.fake->script(a);
    // The value 2 suits both settings: it fits as an address for 12 slots and is one of 3
    // personalities, so no row ends early on a range check.
    auto report = run(line.controller, kUnit, c.setting, 2);
    ASSERT_FALSE(report) << c.what;
    EXPECT_EQ(report.error().kind(), rdm::RdmError::Kind::Transport) << c.what;
    EXPECT_EQ(report.error().message(), "transport: cable pulled") << c.what;
    EXPECT_EQ(sets_sent(*line.fake), c.sets) << c.what;
  }

  // A cancelled read is the unit's outcome, not the line's failure.
  FakeLine cancelled;
  // The flag is raised before the edit begins, so the first read is given up and nothing reaches
  // the transport.
  auto flag = std::make_shared<std::atomic<bool>>(true);
  cancelled.controller.cancel_flags().push_back(flag);
  auto report = set_address(cancelled.controller, kUnit, 100, kNoModels, kEn);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->outcome, EditOutcome::NotSent);
  EXPECT_EQ(report->sentence.id(), "edit-not-read");
  EXPECT_TRUE(cancelled.fake->calls().empty());
}

TEST(Personalities, ListsEveryPersonality) {
  SimLine line;
  auto aura = personalities(line.controller, kAura);
  ASSERT_TRUE(aura) << aura.error().message();
  EXPECT_EQ(aura->current, 2);
  EXPECT_EQ(aura->choices, (std::vector<PersonalityChoice>{{1, 14, "Basic (8-bit)"},
                                                           {2, 25, "Standard (16-bit)"},
                                                           {3, 30, "Extended"}}));
  // Listing only reads, so the unit must not have been switched through its personalities to learn
  // about them.
  EXPECT_TRUE(line.sets().empty());

  FakeLine none;
  // A count of 0 asks for no descriptions, so this one answer is the whole exchange.
  none.fake->script(Answer::ack({0, 0}));
  auto empty = personalities(none.controller, kUnit);
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, (Personalities{0, {}}));

  FakeLine partly;
  // One choice is described with an empty text, one is refused and one stays silent. An empty text
  // is kept apart from no text, and a choice without a description stays in the list with its
  // number.
  partly.fake->script(Answer::ack({2, 3}), Answer::ack(description(1, 8, "")), Answer::nack(0x0000),
                      Answer::silence());
  auto undescribed = personalities(partly.controller, kUnit);
  ASSERT_TRUE(undescribed);
  EXPECT_EQ(undescribed->choices,
            (std::vector<PersonalityChoice>{{1, 8, ""}, {2, {}, {}}, {3, {}, {}}}));
}

// Listing has no report to carry trouble, so a malformed or refused first reply is returned as an
// error, where an edit would give NotSent. A refused description is tolerated, but a line failure
// there discards the choices already read.
TEST(Personalities, Failures) {
  struct Case {
    const char* what;
    std::vector<Answer> answers;
    rdm::RdmError::Kind kind;
  };
  const Case cases[] = {
      {"three-byte reply", {Answer::ack({1, 3, 0})}, rdm::RdmError::Kind::BadData},
      {"personality refused", {Answer::nack(0x0000)}, rdm::RdmError::Kind::Nack},
      {"line fails on a description", {Answer::ack({1, 3}), Answer::ack(description(1, 8, "A")),
                                       Answer::error("cable pulled")},
       rdm::RdmError::Kind::Transport},
  };
  for (const Case& c : cases) {
    FakeLine line;
    for (const Answer& a : c.answers) line.fake->script(a);
    auto listed = personalities(line.controller, kUnit);
    ASSERT_FALSE(listed) << c.what;
    EXPECT_EQ(listed.error().kind(), c.kind) << c.what;
  }
}

}  // namespace edit_test
}  // namespace veltrix::tasks::edit
