// The comparison of modes over small sets of columns: report lines, footprint
// groups, sensors and statuses under load, and failed channels.

#include "veltrix/tasks/sweep/differences.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace veltrix::tasks::sweep {
namespace differences_test {

using findings::symptom::Evidence;
using findings::symptom::Section;
using text::Args;

const text::Locale kEn;

// Builds a report line whose text is its id plus "as said". That wording differs from anything the
// comparison writes itself, so a test can tell a line carried over unchanged from one that was
// reworded. An empty sub_device means the unit itself, not a module.
Evidence line(Section section, const char* id, Args args,
              findings::assess::Severity severity = findings::assess::Severity::Warning,
              std::optional<std::uint16_t> sub_device = std::nullopt) {
  Evidence e;
  e.severity = severity;
  e.section = section;
  e.sub_device = sub_device;
  e.sentence = text::Sentence(id, std::move(args), std::string(id) + " as said");
  return e;
}

// A column is Checked unless with_outcome changes it, because columns with another outcome take no
// part in the comparison.
SweepColumn mode(std::uint8_t personality, std::vector<Evidence> lines = {}) {
  SweepColumn c;
  c.personality = personality;
  c.outcome = ColumnOutcome::Checked;
  c.lines = std::move(lines);
  return c;
}

// Takes the column by value and returns the changed copy, as loaded and walked do, so the calls
// can be nested inside a table row.
SweepColumn with_outcome(SweepColumn c, ColumnOutcome outcome) {
  c.outcome = outcome;
  return c;
}

// Sub-device 0 is the unit itself and gets no prefix in the sentence; another number gives "Module
// 4: " and the like.
load::SensorMovement movement(std::uint16_t sub_device, std::uint8_t number, const char* name,
                              bool moved) {
  load::SensorMovement m;
  m.sub_device = sub_device;
  m.number = number;
  m.name = name;
  m.moved = moved;
  return m;
}

// Sub-device 0 stands for the unit itself here too: the line made from such a status carries no
// sub-device at all.
findings::snapshot::StatusEntry status(const char* text, std::uint16_t sub_device = 0) {
  findings::snapshot::StatusEntry s;
  s.severity = findings::assess::Severity::Warning;
  s.sub_device = sub_device;
  s.text = text;
  return s;
}

// Marks the column as having had a load, even when both lists are empty. That matters: a load in
// which nothing moved counts against "moved in every load", while a column without a load is left
// out of the count.
SweepColumn loaded(SweepColumn c, std::vector<load::SensorMovement> movements,
                   std::vector<findings::snapshot::StatusEntry> appeared = {}) {
  // The optional must hold a report before its members can be filled in.
  c.load = load::LoadReport{};
  c.load->movements = std::move(movements);
  c.load->status_appeared = std::move(appeared);
  return c;
}

// As with loaded, the record is created first and then given its channels. The order of the
// channels is kept as passed, so a test can hand them over unsorted.
SweepColumn walked(SweepColumn c, std::vector<walk::WalkedChannel> channels) {
  c.walk = walk::WalkRecord{};
  c.walk->channels = std::move(channels);
  return c;
}

// An absent name and an empty one are different inputs, and both must lead to a sentence without a
// name. An absent verdict is a channel that was walked but not marked. The braces fill the fields
// by position, so the order here has to follow WalkedChannel.
walk::WalkedChannel channel(std::uint16_t number, std::optional<std::string> name,
                            std::optional<walk::Verdict> verdict) {
  return {number, std::move(name), walk::NameSource::Fixture, verdict, {}, {}, {}};
}

// The parts of a difference that the tables compare. The line attached to a difference is left out
// and is checked on its own after the tables.
struct Found {
  DifferenceKind kind;
  std::vector<std::uint8_t> personalities;
  std::string sentence;
};

std::vector<Found> found(const std::vector<SweepColumn>& columns) {
  std::vector<Found> out;
  for (const SweepDifference& d : differences(columns, kEn))
    out.push_back({d.kind, d.personalities, d.sentence.text()});
  return out;
}

// The size check returns from this helper before the loop can index past the shorter list. It
// leaves only the helper, so the calling loop still goes on to its next case.
void expect_found(const std::vector<SweepColumn>& columns, const std::vector<Found>& want,
                  const std::string& name) {
  const std::vector<Found> got = found(columns);
  ASSERT_EQ(got.size(), want.size()) << name;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].kind, want[i].kind) << name << " #" << i;
    EXPECT_EQ(got[i].personalities, want[i].personalities) << name << " #" << i;
    EXPECT_EQ(got[i].sentence, want[i].sentence) << name << " #" << i;
  }
}

// modes_list splits the numbers into all but the last, joined by commas, and the last one, so that
// the text resource can put its own "and" between them. For 1, 2 and 4 that gives "1, 2" and "4";
// a single number has an empty second part.
TEST(SweepModesList, NamesTheNumbers) {
  using Pair = std::pair<std::string, std::string>;
  // The pair 255 and 3 shows two more rules: the order is kept as given, and the bytes are written
  // as numbers, not as characters.
  const std::vector<std::pair<std::vector<std::uint8_t>, Pair>> cases = {
      {{}, {"", ""}}, {{7}, {"7", ""}}, {{1, 2, 3}, {"1, 2", "3"}}, {{1, 2, 4}, {"1, 2", "4"}},
      {{255, 3}, {"255", "3"}},
  };
  for (const auto& [numbers, want] : cases) EXPECT_EQ(modes_list(numbers), want);
  // The resource names them through "sweep-modes".
  const text::Sentence only(
      text::Message("sweep-only-in").arg("modes", "1, 2").arg("last", "4").arg("count", 3), kEn);
  // The count chooses between the plural and the singular wording: 3 gives "modes", and 1 gives
  // "mode" with the empty last part unused.
  EXPECT_EQ(only.text(), "Only in modes 1, 2 and 4");
  EXPECT_EQ(text::Sentence(
                text::Message("sweep-only-in").arg("modes", "3").arg("last", "").arg("count", 1), kEn)
                .text(),
            "Only in mode 3");
}

// The key decides whether lines from two modes are the same line. It joins section, sub-device, id
// and arguments, the arguments as JSON sorted by name. What changes from mode to mode without
// changing the meaning has to stay out of it.
TEST(SweepLineKey, SectionModuleIdAndArguments) {
  // JSON has no NaN, so the key writes it as null.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    Evidence line;
    std::string key;
  };
  // In the first row footprint 12 stays, while personality 2 and personality_footprint 16 are
  // dropped, so a stuck footprint gets the same key in each mode. The sensor row drops the value
  // 71.5 for the same reason: readings differ between any two checks. Some(0) in the status row
  // shows that sub-device 0 and no sub-device make different keys.
  const std::vector<Case> cases = {
      {line(Section::Config, "config-footprint-stuck",
            {{"footprint", 12}, {"personality", 2}, {"personality_footprint", 16}}),
       R"(Config|None|config-footprint-stuck|{"footprint":12})"},
      {line(Section::Config, "config-footprint-disagrees",
            {{"personality", 2}, {"personality_footprint", 16}}),
       "Config|None|config-footprint-disagrees|{}"},
      {line(Section::Sensors, "sensor-high", {{"value", 71.5}, {"name", "Head"}, {"number", 3}},
            findings::assess::Severity::Error, 3),
       R"(Sensors|Some(3)|sensor-high|{"name":"Head","number":3})"},
      // "value" stays in the key outside the sensors section.
      {line(Section::State, "state-x", {{"value", 0.25}, {"b", "q\"uote"}, {"a", nan}}),
       R"(State|None|state-x|{"a":null,"b":"q\"uote","value":0.25})"},
      {line(Section::SelfTest, "self-test-failed", {}), "SelfTest|None|self-test-failed|{}"},
      {line(Section::Status, "report-fixture-status", {{"text", "Lamp"}}, findings::assess::Severity::Ok, 0),
       R"(Status|Some(0)|report-fixture-status|{"text":"Lamp"})"},
      {line(Section::Line, "line-x", {{"n", -1}}), R"(Line|None|line-x|{"n":-1})"},
  };
  for (const Case& c : cases) EXPECT_EQ(line_key(c.line), c.key);
  // Severity, seen and text play no part.
  Evidence louder = cases[0].line;
  louder.severity = findings::assess::Severity::Error;
  louder.seen = findings::symptom::Seen{};
  // Same id and arguments with another finished text, so the key must come from the parts and not
  // from the wording.
  louder.sentence = text::Sentence(louder.sentence.id(), louder.sentence.args(), "other");
  EXPECT_EQ(line_key(louder), cases[0].key);
}

// A line is a difference when some of the checked modes have it and others do not. With fewer than
// two checked modes there is nothing to compare, and no line is reported.
TEST(SweepDifferences, ReportLines) {
  const Evidence a = line(Section::Config, "config-a", {{"n", 1}});
  const Evidence status_b = line(Section::Status, "status-b", {});
  const Evidence config_c = line(Section::Config, "config-c", {});
  const Evidence sensor = line(Section::Sensors, "sensor-high", {{"number", 1}, {"value", 70}});
  // The same sensor with a reading of 90 instead of 70, which must still match.
  Evidence sensor_other = sensor;
  sensor_other.sentence = text::Sentence("sensor-high", {{"number", 1}, {"value", 90}}, "x");
  // The same sensor line on module 2, which must not match the unit's own.
  Evidence sensor_module = sensor;
  sensor_module.sub_device = 2;
  // The same line at a higher severity. It shares its key with a, so the two count as one line.
  Evidence a_error = a;
  a_error.severity = findings::assess::Severity::Error;

  struct Case {
    std::string name;
    std::vector<SweepColumn> columns;
    std::vector<Found> want;
  };
  // In the order row, status_b and config_c are both first seen in mode 1, so their keys decide,
  // and "Config" sorts before "Status". Line a comes last although its key is the smallest of the
  // three, because it first appears in mode 2. In the row with a failed column, modes 1 and 3 are
  // all that was checked, so a line in both is no difference.
  const std::vector<Case> cases = {
      {"nothing checked",
       {with_outcome(mode(1, {a}), ColumnOutcome::Failed), with_outcome(mode(2), ColumnOutcome::Skipped)},
       {}},
      {"one mode", {mode(1, {a}), with_outcome(mode(2), ColumnOutcome::NotReached)}, {}},
      {"in modes 1 and 3 of three",
       {mode(1, {a}), mode(2), mode(3, {a})},
       {{DifferenceKind::Line, {1, 3}, "Only in modes 1 and 3"}}},
      {"in all three", {mode(1, {a}), mode(2, {a}), mode(3, {a})}, {}},
      {"only checked columns count",
       {mode(1, {a}), with_outcome(mode(2), ColumnOutcome::Failed), mode(3, {a})},
       {}},
      {"severity ignored", {mode(1, {a}), mode(2, {a_error})}, {}},
      {"the reading ignored", {mode(1, {sensor}), mode(2, {sensor_other})}, {}},
      {"a module's line is another line",
       {mode(1, {sensor}), mode(2, {sensor_module})},
       {{DifferenceKind::Line, {1}, "Only in mode 1"}, {DifferenceKind::Line, {2}, "Only in mode 2"}}},
      {"first seen order, then keys",
       {mode(1, {status_b, config_c}), mode(2, {a})},
       {{DifferenceKind::Line, {1}, "Only in mode 1"},
        {DifferenceKind::Line, {1}, "Only in mode 1"},
        {DifferenceKind::Line, {2}, "Only in mode 2"}}},
      {"a repeat in one mode counts once",
       {mode(1, {a, a}), mode(2), mode(3, {a})},
       {{DifferenceKind::Line, {1, 3}, "Only in modes 1 and 3"}}},
  };
  for (const Case& c : cases) expect_found(c.columns, c.want, c.name);

  // The line is the lowest mode's, ordered config before status within mode 1.
  const auto ds = differences(std::vector<SweepColumn>{mode(1, {status_b, config_c}), mode(2, {a}),
                                                       mode(3, {a_error})},
                              kEn);
  ASSERT_EQ(ds.size(), 3u);
  EXPECT_EQ(ds[0].line, config_c);
  EXPECT_EQ(ds[1].line, status_b);
  // Equality here includes the severity, so this proves the line was taken from mode 2 and not
  // from mode 3, where it is an error.
  EXPECT_EQ(ds[2].line, a);
  // The line is missing from mode 1, so the lowest mode that has it is 2, and its warning is the
  // one shown.
  const auto a_in_two = differences(std::vector<SweepColumn>{mode(1), mode(2, {a}), mode(3, {a_error})}, kEn);
  ASSERT_EQ(a_in_two.size(), 1u);
  EXPECT_EQ(a_in_two[0].line, a);
  EXPECT_EQ(a_in_two[0].sentence.id(), "sweep-only-in");
  // The count is the number of modes that have the line, 2 here, and not the number of columns,
  // which is 3. It selects the singular or plural wording.
  EXPECT_EQ(a_in_two[0].sentence.args().at("count"), text::Arg(2));
}

// Uses the id that the comparison treats as a footprint group. With another id the lines would be
// passed on as they are.
Evidence stuck(Args args) {
  return line(Section::Config, "config-footprint-stuck", std::move(args), findings::assess::Severity::Warning);
}

// A stuck footprint differs from mode to mode only in what the personality describes. Lines with
// the same key are therefore merged into one, which names the shared footprint once and lists the
// personalities' own values.
TEST(SweepDifferences, FootprintGroupsAreSaidOnce) {
  const std::string stuck_text =
      " channels \u2014 this model's footprint does not follow the mode. Each mode's channels are "
      "placed by its personality's own.";
  struct Case {
    std::string name;
    std::vector<SweepColumn> columns;
    // When set, it must be the text of the single merged line.
    std::string line_text;  // empty: no difference expected
  };
  // The rows also cover odd arguments. A personality footprint of 12.9 is cut to 12; one that is
  // absent or is text is left out of the list, so that only 16 remains; and a footprint given as
  // text is shown as 0. In the last row each mode has the line, so there is no difference, and
  // nothing is merged.
  const std::vector<Case> cases = {
      {"two of three",
       {mode(1, {stuck({{"footprint", 12}, {"personality", 1}, {"personality_footprint", 8}})}),
        mode(2, {stuck({{"footprint", 12}, {"personality", 2}, {"personality_footprint", 16}})}),
        mode(3)},
       "DEVICE_INFO reports a 12-channel footprint in each, where their personalities describe 8 "
       "and 16" + stuck_text},
      {"three of four",
       {mode(1, {stuck({{"footprint", 12}, {"personality", 1}, {"personality_footprint", 8}})}),
        mode(2, {stuck({{"footprint", 12}, {"personality", 2}, {"personality_footprint", 12.9}})}),
        mode(3, {stuck({{"footprint", 12}, {"personality", 3}, {"personality_footprint", 16}})}),
        mode(4)},
       "DEVICE_INFO reports a 12-channel footprint in each, where their personalities describe 8, "
       "12 and 16" + stuck_text},
      {"one without its own footprint",
       {mode(1, {stuck({{"footprint", 12}, {"personality", 1}})}),
        mode(2, {stuck({{"footprint", 12}, {"personality", 2}, {"personality_footprint", "x"}})}),
        mode(3, {stuck({{"footprint", 12}, {"personality", 3}, {"personality_footprint", 16}})}),
        mode(4)},
       "DEVICE_INFO reports a 12-channel footprint in each, where their personalities describe 16" +
           stuck_text},
      {"footprint as text",
       {mode(1, {stuck({{"footprint", "twelve"}, {"personality_footprint", 8}})}),
        mode(2, {stuck({{"footprint", "twelve"}, {"personality_footprint", 16}})}), mode(3)},
       "DEVICE_INFO reports a 0-channel footprint in each, where their personalities describe 8 "
       "and 16" + stuck_text},
      {"in every mode", {mode(1, {stuck({{"footprint", 12}})}), mode(2, {stuck({{"footprint", 12}})})}, ""},
  };
  for (const Case& c : cases) {
    const auto ds = differences(c.columns, kEn);
    if (c.line_text.empty()) {
      EXPECT_TRUE(ds.empty()) << c.name;
      // No difference means ds is empty, and the checks below would index into it.
      continue;
    }
    ASSERT_EQ(ds.size(), 1u) << c.name;
    ASSERT_TRUE(ds[0].line) << c.name;
    // The merged line has an id of its own, in place of the config-footprint-stuck of the lines it
    // was made from.
    EXPECT_EQ(ds[0].line->sentence.id(), "sweep-footprint-stuck") << c.name;
    EXPECT_EQ(ds[0].line->sentence.text(), c.line_text) << c.name;
    EXPECT_EQ(ds[0].line->section, Section::Config) << c.name;
    EXPECT_EQ(ds[0].line->severity, findings::assess::Severity::Warning) << c.name;
  }
  EXPECT_EQ(differences(cases[0].columns, kEn)[0].sentence.text(), "Only in modes 1 and 2");

  // The other wording, and a line in one mode keeps its own.
  Evidence disagrees = line(Section::Config, "config-footprint-disagrees",
                            {{"footprint", 12}, {"personality_footprint", 16}});
  Evidence disagrees_3 = disagrees;
  // Only personality_footprint differs, 24 against 16. The key ignores it, so the lines from modes
  // 1 and 3 still form one group, and both values appear in the text.
  disagrees_3.sentence = text::Sentence("config-footprint-disagrees",
                                        {{"footprint", 12}, {"personality_footprint", 24}}, "x");
  const auto two = differences(std::vector<SweepColumn>{mode(1, {disagrees}), mode(2), mode(3, {disagrees_3})}, kEn);
  ASSERT_EQ(two.size(), 1u);
  EXPECT_EQ(two[0].line->sentence.text(),
            "DEVICE_INFO reports a 12-channel footprint in each, where their personalities describe "
            "16 and 24 channels \u2014 its footprint does not follow the mode. Each mode's channels "
            "are placed by the smaller.");
  const auto one = differences(std::vector<SweepColumn>{mode(1, {disagrees}), mode(2)}, kEn);
  ASSERT_EQ(one.size(), 1u);
  // With a single mode there is nothing to merge, so the original evidence comes through
  // unchanged, wording included.
  EXPECT_EQ(one[0].line, disagrees);
}

// Only checked modes that had a load are compared, and it takes at least two of them. A mode
// without a load says nothing about whether a sensor would have moved.
TEST(SweepDifferences, SensorsAndStatusesUnderLoad) {
  struct Case {
    std::string name;
    std::vector<SweepColumn> columns;
    std::vector<Found> want;
  };
  // In the first row mode 3 had no load, so the comparison is between modes 1 and 2 alone. On a
  // module, mode 1 had a load that lists no sensors, and that counts as not moved. In the ordering
  // row the sensors sort by module and number: C is 0/2, A is 0/9 and B is 2/1, so mode 2's sensor
  // comes before those of mode 1. Statuses follow after all the sensors.
  const std::vector<Case> cases = {
      {"moved only in mode 2, mode 3 without a load",
       {loaded(mode(1), {movement(0, 1, "Fan", false)}), loaded(mode(2), {movement(0, 1, "Fan", true)}),
        mode(3)},
       {{DifferenceKind::SensorMoved, {2}, "Fan moved under load only in mode 2."}}},
      {"on a module",
       {loaded(mode(1), {}), loaded(mode(2), {movement(4, 1, "Fan", true)})},
       {{DifferenceKind::SensorMoved, {2}, "Module 4: Fan moved under load only in mode 2."}}},
      {"moved in every load",
       {loaded(mode(1), {movement(0, 1, "Fan", true)}), loaded(mode(2), {movement(0, 1, "Fan", true)}),
        mode(3)},
       {}},
      {"one load only",
       {loaded(mode(1), {movement(0, 1, "Fan", true)}, {status("Lamp hot")}), mode(2)},
       {}},
      {"ordered by module then sensor, statuses after",
       {loaded(mode(1), {movement(2, 1, "B", true), movement(0, 9, "A", true)}, {status("Lamp hot")}),
        loaded(mode(2), {movement(0, 2, "C", true)}), loaded(mode(3), {})},
       {{DifferenceKind::SensorMoved, {2}, "C moved under load only in mode 2."},
        {DifferenceKind::SensorMoved, {1}, "A moved under load only in mode 1."},
        {DifferenceKind::SensorMoved, {1}, "Module 2: B moved under load only in mode 1."},
        {DifferenceKind::AppearedUnderLoad, {1}, "Appeared under load only in mode 1"}}},
      {"a status in every load",
       {loaded(mode(1), {}, {status("Lamp hot")}), loaded(mode(2), {}, {status("Lamp hot")})},
       {}},
      {"a status in two loads of three",
       {loaded(mode(1), {}, {status("Fan stall", 1)}), loaded(mode(2), {}, {status("Fan stall", 1)}),
        loaded(mode(3), {})},
       {{DifferenceKind::AppearedUnderLoad, {1, 2}, "Appeared under load only in modes 1 and 2"}}},
  };
  for (const Case& c : cases) expect_found(c.columns, c.want, c.name);

  // The status line: its own wording, the status section, no module for the unit itself.
  const auto ds = differences(std::vector<SweepColumn>{loaded(mode(1), {}, {status("Lamp hot")}),
                                                       loaded(mode(2), {}, {status("Fan stall", 3)}),
                                                       loaded(mode(3), {})},
                              kEn);
  ASSERT_EQ(ds.size(), 2u);
  // Keys in byte order: "Status|None|..." before "Status|Some(3)|...".
  ASSERT_TRUE(ds[0].line && ds[1].line);
  // The module number of the status is kept on the line; compare the first one, which comes from
  // the unit itself.
  EXPECT_EQ(ds[1].line->sub_device, 3);
  EXPECT_EQ(ds[0].line->sentence.id(), "report-fixture-status");
  EXPECT_EQ(ds[0].line->sentence.args().at("text"), text::Arg("Lamp hot"));
  // The fixture's own words are shown as they came, with nothing added around them.
  EXPECT_EQ(ds[0].line->sentence.text(), "Lamp hot");
  EXPECT_EQ(ds[0].line->section, Section::Status);
  EXPECT_FALSE(ds[0].line->sub_device);
  // The line is made from a status entry and not copied from a report line, so there is no seen
  // value to carry over.
  EXPECT_FALSE(ds[0].line->seen);
}

// Unlike the other kinds, a failed channel is worth reporting even when each mode has the failure
// or only one mode was checked. The sentence then changes, but the entry stays.
TEST(SweepDifferences, FailedChannels) {
  using walk::Verdict;
  struct Case {
    std::string name;
    std::vector<SweepColumn> columns;
    std::vector<Found> want;
  };
  // The name comes from the first failing mode that gives one: in the first row Pan and not Tilt,
  // which belongs to a pass, and in the third Dim, since mode 1's name is empty. The words about
  // passing in the others appear when the channel passed there. Channels 9 and 2 are handed over
  // in that order and come out as 2, then 9. Skipped and unmarked channels are not failures, and a
  // walk on a column that was not checked is ignored.
  const std::vector<Case> cases = {
      {"failed in one, passed in the other",
       {walked(mode(1), {channel(5, "Pan", Verdict::Fail)}), walked(mode(2), {channel(5, "Tilt", Verdict::Pass)})},
       {{DifferenceKind::ChannelFailed, {1}, "Channel 5 (Pan) failed in mode 1, and passed in the others."}}},
      {"failed in both, named only on a pass",
       {walked(mode(1), {channel(5, std::nullopt, Verdict::Fail)}),
        walked(mode(2), {channel(5, "", Verdict::Fail), channel(6, "Zoom", Verdict::Pass)})},
       {{DifferenceKind::ChannelFailed, {1, 2}, "Channel 5 failed in modes 1 and 2."}}},
      {"the first name given with a failure",
       {walked(mode(1), {channel(5, "", Verdict::Fail)}), walked(mode(2), {channel(5, "Dim", Verdict::Fail)}),
        walked(mode(3), {channel(5, "Red", Verdict::Fail)})},
       {{DifferenceKind::ChannelFailed, {1, 2, 3}, "Channel 5 (Dim) failed in modes 1, 2 and 3."}}},
      {"one checked mode still lists its failures",
       {walked(mode(1), {channel(9, "Strobe", Verdict::Fail), channel(2, "Red", Verdict::Fail)}),
        with_outcome(mode(2), ColumnOutcome::NotReached)},
       {{DifferenceKind::ChannelFailed, {1}, "Channel 2 (Red) failed in mode 1."},
        {DifferenceKind::ChannelFailed, {1}, "Channel 9 (Strobe) failed in mode 1."}}},
      {"skipped, passed or unmarked",
       {walked(mode(1), {channel(1, "A", Verdict::Skip), channel(2, "B", Verdict::Pass),
                         channel(3, "C", std::nullopt)}),
        walked(mode(2), {channel(1, "A", std::nullopt)})},
       {}},
      {"a walk on a column not checked",
       {with_outcome(walked(mode(1), {channel(5, "Pan", Verdict::Fail)}), ColumnOutcome::Failed)},
       {}},
  };
  for (const Case& c : cases) expect_found(c.columns, c.want, c.name);
}

// One column gives rise to all four kinds, so their order in the result can be seen in a single
// call. Mode 2 has an empty load because the sensor and the status need a second load to differ
// from.
TEST(SweepDifferences, MixedResultOrder) {
  const Evidence a = line(Section::Status, "status-a", {});
  const std::vector<SweepColumn> columns = {
      walked(loaded(mode(1, {a}), {movement(0, 1, "Fan", true)}, {status("Hot")}),
             {channel(3, "Red", walk::Verdict::Fail)}),
      loaded(mode(2), {}),
  };
  std::vector<DifferenceKind> kinds;
  for (const SweepDifference& d : differences(columns, kEn)) kinds.push_back(d.kind);
  // The kinds come out in fixed groups: report lines, sensors, statuses, then channels. The line
  // comes first although its section is Status, since the kind decides before the section does.
  EXPECT_EQ(kinds, (std::vector<DifferenceKind>{DifferenceKind::Line, DifferenceKind::SensorMoved,
                                                DifferenceKind::AppearedUnderLoad,
                                                DifferenceKind::ChannelFailed}));
  // The columns are only read.
  const std::vector<SweepColumn> copy = columns;
  (void)differences(columns, kEn);
  EXPECT_EQ(columns, copy);
}

}  // namespace differences_test
}  // namespace veltrix::tasks::sweep
