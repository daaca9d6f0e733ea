// A complaint read against whole reports: what one report offers as evidence
// and in which order, what it answered, and the merge across a repair's
// reports with the `seen` marks.
#include "veltrix/findings/symptom/read.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "veltrix/findings/symptom/across_reports.hpp"
#include "veltrix/findings/symptom/candidates.hpp"

namespace veltrix::findings::symptom {
namespace read_test {

using assess::Finding;
using assess::Severity;
using snapshot::DiagnosticSnapshot;
using snapshot::SensorReading;
using snapshot::StatusEntry;
using text::Locale;
using text::Message;
using text::Sentence;

// The unit the test reports belong to. Both fixture() and at() stamp it as the report's uid, and a
// line finding becomes a candidate of such a report when its uid list holds this value.
const rdm::Uid kUnit{0x4C55, 7};

// The text is built from the id, so an expected text such as "text of state-locked" names the
// finding it came from.
Finding finding(const char* id, Severity severity) {
  return Finding(severity, id, {}, std::string("text of ") + id);
}

// With an id the entry gets a message with d1 = 3 and the text "status " plus the id. With a null
// id it gets text but no message, which candidates() treats as the fixture's own words. Sub-device
// 0 stands for the unit itself: it comes out as an empty sub_device, while 3 comes out as 3.
StatusEntry status(const char* id, Severity severity, bool cleared = false,
                   std::uint16_t sub_device = 0) {
  StatusEntry e;
  e.severity = severity;
  e.cleared = cleared;
  e.sub_device = sub_device;
  if (id != nullptr) {
    e.message = Message(id).arg("d1", 3);
    e.text = std::string("status ") + id;
  } else {
    e.text = "Gobo wheel slipped";
  }
  return e;
}

// The unit is °C whatever the kind, which is why the expected line for the voltage sensor below
// reads "250 °C".
SensorReading sensor(const char* name, const char* kind, double value, Severity severity) {
  SensorReading s;
  s.name = name;
  s.kind = kind;
  s.unit = "°C";
  s.value = value;
  s.severity = severity;
  return s;
}

// Severity is fixed at warning; the uid list is what the tests vary, since it decides whose report
// the finding shows up in.
line::LineFinding line_finding(const char* id, std::vector<rdm::Uid> uids) {
  return {{}, std::move(uids), finding(id, Severity::Warning)};
}

// Every section of a report once, and a few things that must not show.
DiagnosticSnapshot fixture() {
  DiagnosticSnapshot s;
  s.uid = kUnit;
  s.extras.findings = {finding("state-locked", Severity::Warning)};
  s.config.findings = {finding("config-address-overflow", Severity::Error)};
  // A finding rated ok still becomes a candidate; report_lines() is what drops it.
  s.self_test.findings = {finding("self-test-failed", Severity::Ok)};
  // Four ways a status can differ: active, cleared on sub-device 3, rated ok, and without an id.
  // All four become candidates, but report_lines() keeps just the first and the last.
  s.status = {status("status-overtemp", Severity::Warning),
              status("status-lamp-strike", Severity::Warning, /*cleared=*/true, 3),
              status("status-volts", Severity::Ok), status(nullptr, Severity::Error)};
  // Unlike findings and statuses, a sensor rated ok yields no candidate, so "Base" must be missing
  // from the expected rows.
  s.sensors = {sensor("Head", "temperature", 97.5, Severity::Error),
               sensor("Base", "temperature", 30, Severity::Ok)};
  // A sub-device report brings its own config findings, state findings and sensors. Their
  // candidates carry its number, 2, which tells them from the unit's own.
  snapshot::SubDeviceReport sub;
  sub.number = 2;
  sub.config.findings = {finding("config-no-address", Severity::Warning)};
  sub.findings = {finding("dimmer-topset", Severity::Ok)};
  sub.sensors = {sensor("Lamp", "voltage", 250, Severity::Warning)};
  s.sub_devices = {sub};
  return s;
}

// A flat copy of what the test compares in a candidate, so one vector comparison covers content
// and order together. It leaves out `seen`, which is checked apart.
struct Row {
  Section section;
  std::optional<std::uint16_t> sub_device;
  Candidate::Match match;
  std::string key;
  std::string text;
  Severity severity;
  bool cleared;
  friend bool operator==(const Row&, const Row&) = default;
};
// Printed for failure messages. A missing sub-device prints as 0, so it looks the same as a real 0
// here although operator== keeps the two apart; match, severity and cleared are not printed at
// all.
std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << static_cast<int>(r.section) << "/" << (r.sub_device ? *r.sub_device : 0) << "/"
            << r.key << "/" << r.text;
}

TEST(SymptomCandidates, ReportOrderSectionsAndLineFindings) {
  // Two line findings, one row expected: the first lists units 8 and 9 and is dropped, the second
  // lists unit 7 twice and must still count once.
  const std::vector<line::LineFinding> line = {
      line_finding("line-address-overlap", {{0x4C55, 8}, {0x4C55, 9}}),  // names others only
      line_finding("line-address-shared", {kUnit, {0x4C55, 8}, kUnit}),  // names this unit twice
  };
  const auto list = candidates(fixture(), line, Locale());
  std::vector<Row> rows;
  for (const Candidate& c : list) {
    rows.push_back({c.evidence.section, c.evidence.sub_device, c.match, c.key,
                    c.evidence.sentence.text(), c.evidence.severity, c.cleared});
    // `seen` compares reports with each other, so candidates taken from one report leave it empty.
    EXPECT_FALSE(c.evidence.seen);
  }
  using M = Candidate::Match;
  // The order is part of the contract. The unit's own state, config, self-test, status and sensors
  // come first, then sub-device 2, then the line findings. The sub-device goes config before
  // state, the reverse of the unit. The status entry for sub-device 3 keeps its place in the
  // status list and does not move to the sub-device block.
  const std::vector<Row> want = {
      {Section::State, {}, M::Id, "state-locked", "text of state-locked", Severity::Warning, false},
      {Section::Config,
       {},
       M::Id,
       "config-address-overflow",
       "text of config-address-overflow",
       Severity::Error,
       false},
      {Section::SelfTest,
       {},
       M::Id,
       "self-test-failed",
       "text of self-test-failed",
       Severity::Ok,
       false},
      {Section::Status,
       {},
       M::Id,
       "status-overtemp",
       "status status-overtemp",
       Severity::Warning,
       false},
      {Section::Status, 3, M::Id, "status-lamp-strike", "status status-lamp-strike",
       Severity::Warning, true},
      {Section::Status, {}, M::Id, "status-volts", "status status-volts", Severity::Ok, false},
      {Section::Status, {}, M::FixtureText, "", "Gobo wheel slipped", Severity::Error, false},
      {Section::Sensors,
       {},
       M::Sensor,
       "temperature",
       "Head reads 97.5 °C, outside its normal range.",
       Severity::Error,
       false},
      {Section::Config, 2, M::Id, "config-no-address", "text of config-no-address",
       Severity::Warning, false},
      {Section::State, 2, M::Id, "dimmer-topset", "text of dimmer-topset", Severity::Ok, false},
      {Section::Sensors, 2, M::Sensor, "voltage", "Lamp reads 250 °C, outside its normal range.",
       Severity::Warning, false},
      {Section::Line,
       {},
       M::Id,
       "line-address-shared",
       "text of line-address-shared",
       Severity::Warning,
       false},
  };
  // Comparing whole vectors also catches an extra row, such as one for the sensor rated ok.
  EXPECT_EQ(rows, want);

  // Sentences keep the message they came from: a status its id and arguments,
  // one in the fixture's own words the fixed message, a sensor its figures.
  EXPECT_EQ(list[3].evidence.sentence.message(), Message("status-overtemp").arg("d1", 3));
  // Index 6 is the entry without an id. Its words travel as an argument of a fixed message, so the
  // sentence still has an id although the candidate's key is empty.
  EXPECT_EQ(list[6].evidence.sentence.message(),
            Message("report-fixture-status").arg("text", "Gobo wheel slipped"));
  // The reading is passed as the number 97.5 and not as formatted text, so changing how the
  // message is built can break this check while the wording above still matches.
  EXPECT_EQ(list[7].evidence.sentence.message(),
            Message("symptom-sensor").arg("name", "Head").arg("value", 97.5).arg("unit", "°C"));

  // A default report has no findings, statuses or sensors, and with no line findings either the
  // result is an empty list.
  EXPECT_TRUE(candidates(DiagnosticSnapshot{}, {}, Locale()).empty());
}

// No line findings are passed here, so fixture() gives eleven candidates. Three rated ok and the
// cleared lamp strike drop out, which leaves seven lines. They stay in candidate order: the
// warning "state-locked" comes before an error, so nothing is sorted by severity at this step.
TEST(SymptomCandidates, ReportLinesSkipOkAndClearedInCandidateOrder) {
  std::vector<std::string> texts;
  for (const Evidence& e : report_lines(fixture(), Locale())) texts.push_back(e.sentence.text());
  EXPECT_EQ(texts,
            (std::vector<std::string>{
                "text of state-locked", "text of config-address-overflow", "status status-overtemp",
                "Gobo wheel slipped", "Head reads 97.5 °C, outside its normal range.",
                "text of config-no-address", "Lamp reads 250 °C, outside its normal range."}));
}

// The list must be as long as kSymptoms. With the length fixed, checking both ends catches a
// reversed or shifted order, but a swap in the middle would pass.
TEST(SymptomNames, AllSevenInOrder) {
  const auto list = names(Locale());
  ASSERT_EQ(list.size(), kSymptoms.size());
  EXPECT_EQ(list.front().first, Symptom::WrongColors);
  EXPECT_EQ(list.front().second.text(), "Wrong colors");
  EXPECT_EQ(list.back().first, Symptom::WrongAddress);
  EXPECT_EQ(list.back().second.text(), "Answers on the wrong channels");
}

TEST(SymptomAnswered, OfASnapshot) {
  // The wording is of no interest; what counts for Answered is that a state sentence is present.
  const Sentence word("state-word", {}, "on");
  DiagnosticSnapshot s;
  // A set status_unread means the status messages were not obtained, so the empty status list must
  // not pass for "nothing to report".
  s.status_unread = snapshot::StatusUnread::make(false, Locale());
  // A fan reading does not count as a sensor answer, whereas the "current" reading further down
  // does.
  s.sensors = {sensor("Fan", "fan", 1, Severity::Ok)};
  const Answered none = Answered::of(s);
  EXPECT_FALSE(none.locked || none.playback || none.power || none.status || none.sensors);

  s.extras.lock_state = word;
  s.extras.power_state = word;
  // Without status_unread the status counts as read, even though the list of entries is still
  // empty.
  s.status_unread.reset();
  snapshot::SubDeviceReport sub;
  sub.sensors = {sensor("Rail", "current", 1, Severity::Ok)};  // a sub-device's, rated ok
  s.sub_devices = {sub};
  // The sensor sits in a sub-device and is rated ok, and it still counts: the question is whether
  // a reading exists, not whether it is bad. Playback stays false because preset_playback was not
  // set.
  const Answered a = Answered::of(s);
  EXPECT_TRUE(a.locked && a.power && a.status && a.sensors);
  EXPECT_FALSE(a.playback);

  // The no-response line then rules out a lock and reduced power only.
  const std::vector<Symptom> complaint = {Symptom::NoResponse, Symptom::Dim};
  // The snapshot offers no evidence, so both symptoms end in their own closing line. "Dim" names
  // power but not the lock, because a lock is not among the states that line speaks of.
  const auto r = read(s, {}, complaint, Locale());
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].unexplained->message(),
            Message("symptom-no-response-unexplained").arg("states", "locked-power"));
  EXPECT_EQ(r[1].unexplained->message(),
            Message("symptom-dim-unexplained").arg("states", "power").arg("status", "read"));
}

TEST(SymptomRead, OneReportWithLineFindings) {
  // The list names just this unit, so the finding joins the two address findings of the fixture.
  const std::vector<line::LineFinding> line = {line_finding("line-address-shared", {kUnit})};
  const std::vector<Symptom> complaint = {Symptom::WrongAddress};
  const auto r = read(fixture(), line, complaint, Locale());
  ASSERT_EQ(r.size(), 1u);
  std::vector<std::string> texts;
  for (const Evidence& e : r[0].evidence) texts.push_back(e.sentence.text());
  // The error comes first, then the two warnings in candidate order, with the line finding last.
  EXPECT_EQ(texts,
            (std::vector<std::string>{"text of config-address-overflow",
                                      "text of config-no-address", "text of line-address-shared"}));
  // The fixture's own words at error are untied, so the line says so.
  ASSERT_TRUE(r[0].untied);
  ASSERT_EQ(r[0].untied->size(), 1u);
  // An untied status takes over the closing line even when there is evidence. The overtemp status
  // is not untied, because its id is known to explain another symptom.
  EXPECT_EQ(r[0].unexplained->id(), "symptom-untied");
}

// A report with nothing but its unit and time. The time is what first_unix_ms and last_unix_ms
// repeat in the `seen` marks.
DiagnosticSnapshot at(std::uint64_t ms) {
  DiagnosticSnapshot s;
  s.uid = kUnit;
  s.taken_at_unix_ms = ms;
  return s;
}

// The evidence of the first reading, with `seen` where there is one.
std::vector<Evidence> across(const std::vector<DiagnosticSnapshot>& reports, Symptom symptom) {
  // One symptom in the complaint gives one reading, so at(0) below is the whole answer; at() would
  // throw if the list came back empty.
  const std::vector<Symptom> complaint = {symptom};
  const auto r = read_across(reports, complaint, Locale());
  return r.at(0).evidence;
}

TEST(SymptomReadAcross, SeenMarks) {
  // A status error only in the first of three reports.
  std::vector<DiagnosticSnapshot> three = {at(1000), at(2000), at(3000)};
  // The other two reports hold no status, so the line counts 1 of 3.
  three[0].status = {status("status-overtemp", Severity::Error)};
  auto ev = across(three, Symptom::Overheats);
  ASSERT_EQ(ev.size(), 1u);
  // The check must stop the test here, since the lines below dereference the optional.
  ASSERT_TRUE(ev[0].seen);
  EXPECT_EQ(ev[0].seen->first_unix_ms, 1000u);
  EXPECT_EQ(ev[0].seen->last_unix_ms, 1000u);
  EXPECT_EQ(ev[0].seen->reports, 1u);
  EXPECT_EQ(ev[0].seen->of, 3u);
  // In a `seen` mark, cleared means that the newest report no longer has the line. The status
  // entry itself was active, so this is not its own cleared flag.
  EXPECT_TRUE(ev[0].seen->cleared);
  EXPECT_EQ(ev[0].seen->sentence.text(),
            "Reported in 1 of the 3 reports taken during this repair, and not by the last.");

  // The same finding in reports 1 and 3, and one in every report.
  three[0].status.clear();
  three[0].config.findings = {finding("config-no-address", Severity::Warning)};
  // An identical finding in report 3 and none in report 2: the gap must merge into one line and
  // not split it in two.
  three[2].config.findings = three[0].config.findings;
  for (auto& s : three) s.extras.findings = {finding("state-locked", Severity::Warning)};
  ev = across(three, Symptom::NoResponse);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].sentence.id(), "state-locked");
  // A line found in all three reports has nothing to tell, so it carries no mark. It comes first
  // because state candidates precede config ones at equal severity.
  EXPECT_FALSE(ev[0].seen);
  ASSERT_TRUE(ev[1].seen);
  EXPECT_EQ(ev[1].seen->first_unix_ms, 1000u);
  EXPECT_EQ(ev[1].seen->last_unix_ms, 3000u);
  EXPECT_EQ(ev[1].seen->reports, 2u);
  // Being in the newest report is what counts; the absence from the second one shows only in the
  // count, 2 of 3.
  EXPECT_FALSE(ev[1].seen->cleared);
  EXPECT_EQ(ev[1].seen->sentence.text(),
            "Reported in 2 of the 3 reports taken during this repair, including the last.");

  // One report: nothing carries `seen` and it reads as `read` does.
  std::vector<DiagnosticSnapshot> one = {fixture()};
  const std::vector<Symptom> all(kSymptoms.begin(), kSymptoms.end());
  // The complaint holds all the symptoms, so evidence, untied statuses and closing lines of a full
  // report are compared in one go. The empty braces stand for the line findings, which read_across
  // does not take.
  EXPECT_EQ(read_across(one, all, Locale()), read(one[0], {}, all, Locale()));

  // An active status that clears between two reports is two lines, each seen
  // once; an untied one carries `seen` in the untied list.
  std::vector<DiagnosticSnapshot> two = {at(1), at(2)};
  // The lamp strike is active in the first report and cleared in the second. The entry without an
  // id is missing from the second, so it must be marked too.
  two[0].status = {status("status-lamp-strike", Severity::Warning),
                   status(nullptr, Severity::Error)};
  two[1].status = {status("status-lamp-strike", Severity::Warning, /*cleared=*/true)};
  const std::vector<Symptom> flickers = {Symptom::Flickers};
  const auto r = read_across(two, flickers, Locale());
  ASSERT_EQ(r[0].evidence.size(), 2u);
  EXPECT_TRUE(r[0].evidence[0].seen->cleared);   // the active one, gone by the newest report
  EXPECT_FALSE(r[0].evidence[1].seen->cleared);  // the cleared entry, in the newest report
  ASSERT_TRUE(r[0].untied);
  ASSERT_EQ(r[0].untied->size(), 1u);
  ASSERT_TRUE((*r[0].untied)[0].seen);
  EXPECT_EQ((*r[0].untied)[0].seen->reports, 1u);
}

// A sensor's text changes with its value, so merging by text would give one line per reading.
// These cases hold it to one line for the same sensor.
TEST(SymptomReadAcross, SensorIsOneLineWorstAndLatestKept) {
  struct Case {
    Severity first, second;
    double first_value, second_value;
    const char* text;  // the wording kept
    Severity kept;
  };
  // The worse reading wins and brings its own wording: 95 at error beats 80 at warning, whichever
  // came first. At equal severity the later one is kept, so 80 then 85 reads 85.
  const Case cases[] = {
      {Severity::Warning, Severity::Error, 80, 95, "Head reads 95 °C, outside its normal range.",
       Severity::Error},
      {Severity::Error, Severity::Warning, 95, 80, "Head reads 95 °C, outside its normal range.",
       Severity::Error},
      {Severity::Warning, Severity::Warning, 80, 85, "Head reads 85 °C, outside its normal range.",
       Severity::Warning},
  };
  for (const Case& c : cases) {
    std::vector<DiagnosticSnapshot> two = {at(10), at(20)};
    two[0].sensors = {sensor("Head", "temperature", c.first_value, c.first)};
    two[1].sensors = {sensor("Head", "temperature", c.second_value, c.second)};
    const std::vector<Symptom> complaint = {Symptom::Overheats};
    const auto r = read_across(two, complaint, Locale());
    // The case's expected text is printed on failure, because the loop adds no other trace.
    ASSERT_EQ(r[0].evidence.size(), 1u) << c.text;
    EXPECT_EQ(r[0].evidence[0].sentence.text(), c.text);
    EXPECT_EQ(r[0].evidence[0].severity, c.kept);
    // The sensor was outside its range in both reports, so it gets no mark although the values
    // differ.
    EXPECT_FALSE(r[0].evidence[0].seen);
  }
}

TEST(SymptomReadAcross, ClosingLinesNeedEveryReportToAnswer) {
  const Sentence word("state-word", {}, "on");
  std::vector<DiagnosticSnapshot> two = {at(1), at(2)};
  // Power and playback are answered in both reports, so they may appear in the closing line.
  for (auto& s : two) {
    s.extras.power_state = word;
    s.extras.preset_playback = word;
  }
  // One report without a status is enough to turn the status argument to "unread" for the whole
  // complaint.
  two[1].status_unread = snapshot::StatusUnread::make(false, Locale());
  const std::vector<Symptom> complaint = {Symptom::Dim, Symptom::Overheats};
  auto r = read_across(two, complaint, Locale());
  EXPECT_EQ(
      r[0].unexplained->message(),
      Message("symptom-dim-unexplained").arg("states", "power-playback").arg("status", "unread"));
  // Neither report holds a sensor, so the sensors argument is "none".
  EXPECT_EQ(
      r[1].unexplained->message(),
      Message("symptom-overheats-unexplained").arg("sensors", "none").arg("status", "unread"));

  const std::vector<Symptom> no_response = {Symptom::NoResponse};
  // With no reports at all the symptom still gets its reading, and its states are "none". "Every
  // report answered" must not come out true merely because there are no reports.
  r = read_across({}, no_response, Locale());
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(r[0].evidence.empty());
  EXPECT_EQ(r[0].unexplained->message(),
            Message("symptom-no-response-unexplained").arg("states", "none"));
}

// The reports handed over one at a time in a shuffled order and read in
// their own order give what read_across of them gives: random reports of a
// few lines (a sensor reading more or less, findings coming and going, a
// status entry cleared), whole or as a part of them.
TEST(SymptomAcrossReports, ReadInTheirOrderAsReadAcrossReadsThem) {
  // Three symptoms that between them take in the sensor, config, status and lock data generated
  // below.
  const std::vector<Symptom> complaint = {Symptom::Overheats, Symptom::NoResponse, Symptom::Flickers};
  // The trace prints the seed of a failing round. The same seed need not give the same reports
  // with another compiler or standard library, because the distribution, the shuffle and the order
  // of argument evaluation are not fixed by the language.
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    // Gives 0 to below - 1, so pick(3) != 0 holds two times in three on average; below must be at
    // least 1.
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    std::vector<DiagnosticSnapshot> reports;
    // The count runs from 0 to 8, so the empty list and the single report are tried as well.
    for (int n = 0, count = pick(9); n < count; ++n) {
      // Times rise with the index (0, 10, 20 and so on), so the vector's order is also the order
      // in time.
      DiagnosticSnapshot r = at(static_cast<std::uint64_t>(10 * n));
      if (pick(3) != 0)
        r.sensors = {sensor("Head", "temperature", 80 + pick(3), static_cast<Severity>(1 + pick(2)))};
      if (pick(2) == 0) r.config.findings = {finding("config-no-address", static_cast<Severity>(pick(3)))};
      if (pick(3) == 0) r.status = {status("status-overtemp", Severity::Warning, pick(2) == 0)};
      // An empty sentence is enough, since the reading asks whether the lock state is present.
      if (pick(4) == 0) r.extras.lock_state.emplace();
      reports.push_back(std::move(r));
    }
    // A permutation of the indices: the reports stay in their order in `reports`, and only the
    // order in which they are added is shuffled.
    std::vector<std::size_t> arrival(reports.size());
    for (std::size_t i = 0; i < arrival.size(); ++i) arrival[i] = i;
    std::shuffle(arrival.begin(), arrival.end(), random);
    AcrossReports held;
    std::vector<std::size_t> number(reports.size());
    // add() returns the number by which read() later finds the report. It is stored at the
    // report's own index, so `number` lists the reports in time order whatever order they arrived
    // in.
    for (const std::size_t i : arrival) number[i] = held.add(reports[i], Locale());
    EXPECT_EQ(held.read(number, complaint, Locale()), read_across(reports, complaint, Locale()));
    // Some of them only, in their order.
    std::vector<DiagnosticSnapshot> some;
    // Kept in step with `some`: the two vectors must name the same reports in the same order for
    // the comparison to mean anything.
    std::vector<std::size_t> some_numbers;
    for (std::size_t i = 0; i < reports.size(); ++i)
      if (pick(2) == 0) {
        some.push_back(reports[i]);
        some_numbers.push_back(number[i]);
      }
    // The marks must count within the chosen reports: with 3 of 8 picked, `of` is 3. So `seen`
    // cannot be settled when a report is added, and the same `held` must serve several reads. The
    // choice may also be empty.
    EXPECT_EQ(held.read(some_numbers, complaint, Locale()), read_across(some, complaint, Locale()));
  }
}

}  // namespace read_test
}  // namespace veltrix::findings::symptom
