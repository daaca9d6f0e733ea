// The publishing check of a model file: each broken rule one sentence, in
// rule order and file order.
#include "veltrix/knowledge/profile/validate_profile.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace veltrix::knowledge::profile {
namespace validate_profile_test {

using text::Args;

const text::Locale kEn;
constexpr const char* kFile = "acme/spot.json";

// A file that breaks no rule: sourced, outside the prototyping block, one
// personality of 8 slots with a sound plan, note and layout, one sensor.
FixtureProfile sound() {
  FixtureProfile f;
  f.manufacturer_id = 0x1234;
  f.model_id = 1;
  f.source = "Manual rev. 3";
  PersonalityProfile p;
  p.number = 1;
  // Load and layout channels are held against this footprint, which is why the cases use 0 and 9
  // to miss it on either side.
  p.footprint = 8;
  p.load = LoadPlan{{{1, 0, std::nullopt}}, "Manual p. 12"};
  p.setup = SetupNote{"Menu > DMX > Mode", "Manual p. 9"};
  ProfileSlot dimmer;
  dimmer.channel = 1;
  dimmer.name = "Dimmer";
  dimmer.ranges = {{0, 9, "closed"}, {10, 255, "open"}};
  // The three empty values are the sources for start, with and by_eye. They can stay empty here
  // because the dimmer sets none of those.
  p.slots = SlotLayout{{dimmer}, "Manual p. 10", std::nullopt, std::nullopt, std::nullopt};
  f.personalities = {p};
  SensorProfile s;
  s.number = 0;
  s.name = "Head";
  f.sensors = {s};
  return f;
}

PersonalityProfile personality(std::uint8_t number) {
  PersonalityProfile p;
  p.number = number;
  p.footprint = 4;
  return p;
}

SensorProfile total(std::uint8_t number, TotalOf counter, const char* source) {
  SensorProfile s;
  s.number = number;
  s.total = SensorTotal{std::move(counter), source};
  return s;
}

Quirk quirk(QuirkKind kind, std::optional<std::string> check, const char* source) {
  return Quirk{std::move(kind), std::move(check), source};
}

ProfileSlot slot(std::uint16_t channel, std::vector<SlotRange> ranges = {}) {
  ProfileSlot s;
  s.channel = channel;
  s.name = "Ch";
  s.ranges = std::move(ranges);
  return s;
}

// One sentence reduced to its id and arguments, so the cases don't depend on wording. The stream
// operator lets gtest print readable lists when two differ.
struct Said {
  std::string id;
  Args args;
  friend bool operator==(const Said&, const Said&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Said& s) {
    os << s.id;
    for (const auto& [k, v] : s.args) os << ' ' << k << '=' << v;
    return os;
  }
};

// Adds the file argument that the validator puts on each sentence, so the cases spell out just the
// others.
Said said(const char* id, Args args) {
  args.emplace("file", kFile);
  return {id, std::move(args)};
}

// Matched character for character, both as an argument in the quirks case and inside the sentence
// in Texts, so the order and the separators count too.
const std::string kChecks =
    "checksum-discarded, transaction-echoed, format-error-on-bad-pdl, all-call-get-refused, "
    "ack-timer-honoured, branch-outside-range, mute-mutes, text-printable-ascii, "
    "identify-stored";

TEST(ValidateProfile, RulesInOrder) {
  struct Case {
    const char* name;
    std::function<void(FixtureProfile&)> edit;
    std::vector<Said> want;
  };
  const std::vector<Case> cases = {
      {"sound", [](FixtureProfile&) {}, {}},
      {"source white space, first prototyping id",
       [](FixtureProfile& f) {
         // The middle character is a no-break space. A source of nothing but white space counts as
         // none, like the unset one in the next case.
         f.source = " \u00A0\t";
         // Both ends of the block belong to it; 0x7FEF and 0x8000, one step outside, must give no
         // sentence.
         f.manufacturer_id = 0x7FF0;
       },
       {said("validate-no-source", {}), said("validate-prototyping-block", {{"id", "0x7FF0"}})}},
      {"no source, last prototyping id",
       [](FixtureProfile& f) {
         f.source.reset();
         f.manufacturer_id = 0x7FFF;
       },
       {said("validate-no-source", {}), said("validate-prototyping-block", {{"id", "0x7FFF"}})}},
      {"0x7FEF", [](FixtureProfile& f) { f.manufacturer_id = 0x7FEF; }, {}},
      {"0x8000", [](FixtureProfile& f) { f.manufacturer_id = 0x8000; }, {}},
      {"personalities 1, 2, 1, 1; sensors 0, 0",
       [](FixtureProfile& f) {
         // Number 1 occurs three times and gives two sentences, one for each repeat after the
         // first. These personalities have no load plan, note or layout, and leaving them out
         // breaks no rule.
         f.personalities = {personality(1), personality(2), personality(1), personality(1)};
         f.sensors.push_back(f.sensors[0]);
       },
       {said("validate-duplicate-personality", {{"number", 1}}),
        said("validate-duplicate-personality", {{"number", 1}}),
        said("validate-duplicate-sensor", {{"number", 0}})}},
      {"totals",
       [](FixtureProfile& f) {
         // Sensor 1 repeats the counter of sensor 0 and has an empty source, so it gets both
         // sentences, source first. Sensors 2 and 3 share an unknown counter and are each reported
         // as unknown, not as duplicates.
         f.sensors = {total(0, KnownTotalOf::LampHours, "bench 2024"),
                      total(1, KnownTotalOf::LampHours, ""),
                      total(2, TotalOf::unknown("lamp_hour"), "x"),
                      total(3, TotalOf::unknown("lamp_hour"), "x")};
       },
       {said("validate-total-no-source", {{"number", 1}, {"counter", "lamp_hours"}}),
        said("validate-duplicate-total", {{"number", 1}, {"counter", "lamp_hours"}}),
        said("validate-unknown-total", {{"number", 2}, {"counter", "lamp_hour"}}),
        said("validate-unknown-total", {{"number", 3}, {"counter", "lamp_hour"}})}},
      {"quirks",
       [](FixtureProfile& f) {
         // Two quirks are duplicates when kind and check agree, whatever their sources:
         // identify-inverted from "a" and "b" is one, fails-check on mute-mutes and on
         // identify-stored is not. Check names are case-sensitive, so Mute-mutes is unknown. An
         // unknown kind gets that one sentence and none about its check. The second label-ignored
         // entry gets its source and stray-check sentences before the duplicate one.
         f.quirks = {
             quirk(KnownQuirkKind::FailsCheck, std::nullopt, "bench"),
             quirk(KnownQuirkKind::FailsCheck, "Mute-mutes", "bench"),
             quirk(KnownQuirkKind::FailsCheck, "mute-mutes", "bench"),
             quirk(KnownQuirkKind::FailsCheck, "identify-stored", "bench"),
             quirk(QuirkKind::unknown("lamp-sticks"), "mute-mutes", "bench"),
             quirk(KnownQuirkKind::LabelIgnored, "mute-mutes", ""),
             quirk(KnownQuirkKind::LabelIgnored, "mute-mutes", ""),
             quirk(KnownQuirkKind::IdentifyInverted, std::nullopt, "a"),
             quirk(KnownQuirkKind::IdentifyInverted, std::nullopt, "b"),
         };
       },
       {said("validate-quirk-unknown-check", {{"named", "no"}, {"check", ""}, {"known", kChecks}}),
        said("validate-quirk-unknown-check",
             {{"named", "yes"}, {"check", "Mute-mutes"}, {"known", kChecks}}),
        said("validate-unknown-quirk",
             {{"quirk", "lamp-sticks"},
              {"known", "identify-inverted, fails-check, footprint-stuck, label-ignored"}}),
        said("validate-quirk-no-source", {{"quirk", "label-ignored mute-mutes"}}),
        said("validate-quirk-stray-check", {{"quirk", "label-ignored"}, {"check", "mute-mutes"}}),
        said("validate-quirk-no-source", {{"quirk", "label-ignored mute-mutes"}}),
        said("validate-quirk-stray-check", {{"quirk", "label-ignored"}, {"check", "mute-mutes"}}),
        said("validate-duplicate-quirk", {{"quirk", "label-ignored mute-mutes"}}),
        said("validate-duplicate-quirk", {{"quirk", "identify-inverted"}})}},
      {"load plans, then setup notes, then layouts",
       [](FixtureProfile& f) {
         PersonalityProfile two = personality(2);
         two.slots = SlotLayout{{}, " ", std::nullopt, std::nullopt, std::nullopt};
         // A plan source that is too long is reported with channel 0, after the sentence about the
         // plan being empty.
         two.load = LoadPlan{{}, std::string(kLoadNoteMax + 1, 'a')};
         two.setup = SetupNote{"", ""};
         // Exactly at the limit, so this source must pass.
         f.personalities[0].load->source = std::string(kLoadNoteMax, 'a');
         // The first entry has a note one byte too long, reported ahead of its channel 0. The
         // second is out of range again and a duplicate as well, so a bad channel still takes part
         // in the duplicate check. Channel 9 is past the footprint of 8.
         f.personalities[0].load->slots = {{0, 0, std::string(kLoadNoteMax + 1, 'n')},
                                           {0, 0, std::nullopt},
                                           {9, 0, std::nullopt}};
         f.personalities.push_back(two);
       },
       {said(
            "validate-load-note-too-long",
            {{"personality", 1}, {"channel", 0}, {"len", kLoadNoteMax + 1}, {"max", kLoadNoteMax}}),
        said("validate-load-channel", {{"personality", 1}, {"channel", 0}, {"footprint", 8}}),
        said("validate-load-channel", {{"personality", 1}, {"channel", 0}, {"footprint", 8}}),
        said("validate-load-duplicate", {{"personality", 1}, {"channel", 0}}),
        said("validate-load-channel", {{"personality", 1}, {"channel", 9}, {"footprint", 8}}),
        said("validate-load-empty", {{"personality", 2}}),
        said(
            "validate-load-note-too-long",
            {{"personality", 2}, {"channel", 0}, {"len", kLoadNoteMax + 1}, {"max", kLoadNoteMax}}),
        said("validate-setup-no-source", {{"personality", 2}}),
        said("validate-setup-empty", {{"personality", 2}}),
        said("validate-slots-no-source", {{"personality", 2}}),
        said("validate-slots-empty", {{"personality", 2}})}},
      {"layout sources, then per slot",
       [](FixtureProfile& f) {
         auto& l = *f.personalities[0].slots;
         // 5 to 8 is well formed by itself but starts before 20, the end of the range ahead of it.
         ProfileSlot a = slot(3, {{10, 20, ""}, {5, 8, ""}});
         a.start = 0;
         // A stated false still counts as a by-eye statement: the layout needs a source for it,
         // and it conflicts with the with list below.
         a.by_eye = false;
         // Only 2 passes: 3 is the slot's own channel, 9 is past the footprint and 0 is below the
         // first channel. No slot in this layout sits on channel 2, so being listed there is not
         // required.
         a.with = {{3, 255}, {2, 255}, {9, 255}, {0, 1}};
         ProfileSlot b = slot(3, {{20, 10, ""}});
         b.start = 1;
         b.name = " ";
         // A range must start after the end of the one just before it, even if that one runs
         // backwards. After 11 to 5 the end is 5, so 5 to 9 starts too early and is reported too.
         ProfileSlot c = slot(9, {{0, 10, ""}, {11, 5, ""}, {5, 9, ""}});
         // Here 6 is past 5, so 6 to 9 passes; the earlier 0 to 10 is not looked at again. 10 to
         // 10 passes because a range may hold a single value.
         ProfileSlot d = slot(4, {{0, 10, ""}, {11, 5, ""}, {6, 9, ""}, {10, 10, ""}});
         l.slots = {a, b, c, d};
       },
       {said("validate-slots-starts-no-source", {{"personality", 1}}),
        said("validate-slots-with-no-source", {{"personality", 1}}),
        said("validate-slots-by-eye-no-source", {{"personality", 1}}),
        said("validate-slots-ranges", {{"personality", 1}, {"channel", 3}, {"from", 5}, {"to", 8}}),
        said("validate-slots-with-not-by-eye", {{"personality", 1}, {"channel", 3}}),
        said("validate-slots-with-channel",
             {{"personality", 1}, {"channel", 3}, {"with", 3}, {"footprint", 8}}),
        said("validate-slots-with-channel",
             {{"personality", 1}, {"channel", 3}, {"with", 9}, {"footprint", 8}}),
        said("validate-slots-with-channel",
             {{"personality", 1}, {"channel", 3}, {"with", 0}, {"footprint", 8}}),
        said("validate-slots-duplicate", {{"personality", 1}, {"channel", 3}}),
        said("validate-slots-no-name", {{"personality", 1}, {"channel", 3}}),
        said("validate-slots-ranges",
             {{"personality", 1}, {"channel", 3}, {"from", 20}, {"to", 10}}),
        said("validate-slots-channel", {{"personality", 1}, {"channel", 9}, {"footprint", 8}}),
        said("validate-slots-ranges",
             {{"personality", 1}, {"channel", 9}, {"from", 11}, {"to", 5}}),
        said("validate-slots-ranges", {{"personality", 1}, {"channel", 9}, {"from", 5}, {"to", 9}}),
        said("validate-slots-ranges",
             {{"personality", 1}, {"channel", 4}, {"from", 11}, {"to", 5}})}},
  };
  for (const Case& c : cases) {
    FixtureProfile f = sound();
    c.edit(f);
    std::vector<Said> got;
    for (const auto& s : validate_profile(f, kFile, kEn)) got.push_back({s.id(), s.args()});
    // Whole lists are compared, so a missing, extra or misplaced sentence fails the case, while
    // the remaining cases still run.
    EXPECT_EQ(got, c.want) << c.name;
  }
}

// Pins the full wording, which RulesInOrder leaves out, and that a quirk sentence comes before one
// about a load plan.
TEST(ValidateProfile, Texts) {
  FixtureProfile f = sound();
  f.quirks = {quirk(KnownQuirkKind::FailsCheck, std::nullopt, "bench")};
  f.personalities[0].load->source = std::string(kLoadNoteMax + 1, 'a');
  const auto got = validate_profile(f, kFile, kEn);
  // Ends the test on any other count, because the checks below index both entries.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].text(), "acme/spot.json: a fails-check quirk names no check (" + kChecks +
                               "). An entry that annotates nothing looks exactly like a model "
                               "that fails nothing.");
  // The limit is written out here as 8,192, so a change to kLoadNoteMax has to reach this text as
  // well.
  EXPECT_EQ(got[1].text(),
            "acme/spot.json: the load plan on personality 1 has a source of 8,193 bytes. A run "
            "keeps 8,192 and reads the rest back cut, so the run filed would not say what the "
            "bench drove by — shorten it.");
}

}  // namespace validate_profile_test
}  // namespace veltrix::knowledge::profile
