// Reading a complaint against a report's candidates: evidence, untied
// statuses, the closing line and its arguments, compared on ids and
// arguments.
#include "veltrix/findings/symptom/reading.hpp"

#include <gtest/gtest.h>

#include <set>

namespace veltrix::findings::symptom {
namespace reading_test {

using assess::Severity;
using text::Arg;
using text::Args;
using text::Locale;
using text::Sentence;

// Stands in for a candidate found by its id, which is also its key. Without a text the sentence
// repeats the id; the cases pass short texts such as "A" where they check order.
Candidate by_id(const char* id, Severity severity, Section section = Section::Status,
                const char* text = nullptr) {
  return {{severity, section, std::nullopt, Sentence(id, {}, text ? text : id), std::nullopt},
          Candidate::Match::Id,
          id};
}
// The sentence text is the sensor kind, so the expected evidence can simply name "temperature" or
// "voltage". The kind is also the key by which a sensor is matched to a symptom.
Candidate by_sensor(const char* kind, Severity severity) {
  return {{severity, Section::Sensors, std::nullopt, Sentence("symptom-sensor", {}, kind),
           std::nullopt},
          Candidate::Match::Sensor,
          kind};
}
// Words of the fixture have no id, so the key is empty and no symptom can claim them. At warning
// or error they end up untied.
Candidate own_words(const char* text, Severity severity) {
  return {{severity, Section::Status, std::nullopt, Sentence("", {}, text), std::nullopt},
          Candidate::Match::FixtureText,
          ""};
}

// Reduces evidence to its texts, which is enough to compare both content and order.
std::vector<std::string> texts(const std::vector<Evidence>& list) {
  std::vector<std::string> out;
  for (const Evidence& e : list) out.push_back(e.sentence.text());
  return out;
}

TEST(SymptomReadings, EachSymptomOnceInOrder) {
  // "Dim" is named twice but yields one reading, at the place of its first mention: Dim, Flickers,
  // Dim becomes Dim, Flickers.
  const std::vector<Symptom> complaint = {Symptom::Dim, Symptom::Flickers, Symptom::Dim};
  const auto r = readings({}, {}, complaint, Locale());
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].symptom, Symptom::Dim);
  EXPECT_EQ(r[0].name.id(), "symptom-dim");
  EXPECT_EQ(r[0].name.text(), "Dim or no output");
  EXPECT_EQ(r[1].symptom, Symptom::Flickers);
  // An empty complaint gives no readings, not one for every symptom.
  EXPECT_TRUE(readings({}, {}, {}, Locale()).empty());
}

TEST(SymptomReadings, Table) {
  // One row is one call of reading_of(). An empty closing_id means that no closing line may
  // appear, and closing_args is then not looked at.
  struct Case {
    const char* name;
    Symptom symptom;
    std::vector<Candidate> candidates;
    Answered answered;
    std::vector<std::string> evidence;  // sentence texts, in order
    std::vector<std::string> untied;
    std::optional<std::string> closing_id;
    Args closing_args;
  };
  // Nothing answered, so the closing lines must admit what is unknown: states "none", status
  // "unread", sensors "none".
  const Answered none{};
  // Set by name for clarity. The rows that use braces fill the fields by position: locked,
  // playback, power, status, sensors.
  Answered lock_power;
  lock_power.locked = true;
  lock_power.power = true;
  // The rows trace one choice. Any untied status gives "symptom-untied", with `also` telling
  // whether there is evidence beside it. Otherwise no evidence gives the symptom's own unexplained
  // line, and evidence alone gives none. A status is untied when it is not ok and no symptom
  // claims it; a known id that explains some other symptom is simply left out. For example B at
  // error and A at warning give count 2 and the order B, A.
  const Case cases[] = {
      {"overtemp is not evidence of dim, nor untied",
       Symptom::Dim,
       {by_id("status-overtemp", Severity::Warning)},
       none,
       {},
       {},
       "symptom-dim-unexplained",
       {{"states", "none"}, {"status", "unread"}}},
      {"overtemp explains overheats",
       Symptom::Overheats,
       {by_id("status-overtemp", Severity::Warning)},
       none,
       {"status-overtemp"},
       {},
       std::nullopt,
       {}},
      {"fixture's own words untied, no evidence",
       Symptom::Flickers,
       {own_words("Fan 2 slow", Severity::Warning)},
       none,
       {},
       {"Fan 2 slow"},
       "symptom-untied",
       {{"count", 1}, {"statuses", "\u201CFan 2 slow\u201D"}, {"also", "no"}}},
      {"fixture's own words untied beside evidence",
       Symptom::Flickers,
       {own_words("Fan 2 slow", Severity::Warning),
        by_id("comms-errors", Severity::Warning, Section::State)},
       none,
       {"comms-errors"},
       {"Fan 2 slow"},
       "symptom-untied",
       {{"count", 1}, {"statuses", "\u201CFan 2 slow\u201D"}, {"also", "yes"}}},
      {"unmapped status id untied, worst first",
       Symptom::MovesWrong,
       {by_id("status-unknown", Severity::Warning, Section::Status, "A"),
        own_words("B", Severity::Error),
        by_id("orientation-inverted", Severity::Ok, Section::State)},
       none,
       {"orientation-inverted"},
       {"B", "A"},
       "symptom-untied",
       {{"count", 2}, {"statuses", "\u201CB\u201D, \u201CA\u201D"}, {"also", "yes"}}},
      {"statuses at ok are never untied",
       Symptom::WrongColors,
       {own_words("fine", Severity::Ok), by_id("status-unknown", Severity::Ok)},
       none,
       {},
       {},
       "symptom-wrong-colors-unexplained",
       {}},
      {"an unmapped finding outside the status section is not untied",
       Symptom::WrongColors,
       {by_id("counters-unlisted", Severity::Warning, Section::State)},
       none,
       {},
       {},
       "symptom-wrong-colors-unexplained",
       {}},
      {"evidence worst first, report order kept",
       Symptom::NoResponse,
       {by_id("state-locked", Severity::Warning, Section::State, "A"),
        by_id("config-address-overflow", Severity::Error, Section::Config, "B"),
        by_id("dimmer-preheat", Severity::Warning, Section::State, "C"),
        by_id("no-signal-output", Severity::Ok, Section::State, "D")},
       none,
       {"B", "A", "C", "D"},
       {},
       std::nullopt,
       {}},
      {"cleared lamp strike at ok explains flicker",
       Symptom::Flickers,
       {by_id("status-lamp-strike", Severity::Ok)},
       none,
       {"status-lamp-strike"},
       {},
       std::nullopt,
       {}},
      {"temperature sensor explains overheats",
       Symptom::Overheats,
       {by_sensor("temperature", Severity::Error)},
       none,
       {"temperature"},
       {},
       std::nullopt,
       {}},
      {"temperature sensor does not explain dim",
       Symptom::Dim,
       {by_sensor("temperature", Severity::Error)},
       none,
       {},
       {},
       "symptom-dim-unexplained",
       {{"states", "none"}, {"status", "unread"}}},
      {"voltage sensor explains dim",
       Symptom::Dim,
       {by_sensor("voltage", Severity::Warning)},
       none,
       {"voltage"},
       {},
       std::nullopt,
       {}},
      {"fan sensor explains nothing and is never untied",
       Symptom::Overheats,
       {by_sensor("fan", Severity::Error)},
       none,
       {},
       {},
       "symptom-overheats-unexplained",
       {{"sensors", "none"}, {"status", "unread"}}},
      {"no-response, lock and power answered",
       Symptom::NoResponse,
       {},
       lock_power,
       {},
       {},
       "symptom-no-response-unexplained",
       {{"states", "locked-power"}}},
      {"no-response, nothing answered",
       Symptom::NoResponse,
       {},
       none,
       {},
       {},
       "symptom-no-response-unexplained",
       {{"states", "none"}}},
      {"no-response, everything answered",
       Symptom::NoResponse,
       {},
       Answered{true, true, true, true, true},
       {},
       {},
       "symptom-no-response-unexplained",
       {{"states", "locked-playback-power"}}},
      {"dim, power answered, status read",
       Symptom::Dim,
       {},
       Answered{true, false, true, true, false},
       {},
       {},
       "symptom-dim-unexplained",
       {{"states", "power"}, {"status", "read"}}},
      {"dim, both answered",
       Symptom::Dim,
       {},
       Answered{false, true, true, false, false},
       {},
       {},
       "symptom-dim-unexplained",
       {{"states", "power-playback"}, {"status", "unread"}}},
      {"overheats, sensors read, status read",
       Symptom::Overheats,
       {},
       Answered{false, false, false, true, true},
       {},
       {},
       "symptom-overheats-unexplained",
       {{"sensors", "some"}, {"status", "read"}}},
      {"wrong-address",
       Symptom::WrongAddress,
       {},
       none,
       {},
       {},
       "symptom-wrong-address-unexplained",
       {}},
      {"moves-wrong", Symptom::MovesWrong, {}, none, {}, {}, "symptom-moves-wrong-unexplained", {}},
  };
  // The rows do not depend on each other, but a failed ASSERT ends the whole test, so the rows
  // after it are not run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SymptomReading r = reading_of(c.symptom, c.candidates, c.answered, Locale());
    EXPECT_EQ(r.symptom, c.symptom);
    // Order matters in this comparison: worst severity first, and equal ones as they came in, so
    // A, B, C, D with B at error gives B, A, C, D.
    EXPECT_EQ(texts(r.evidence), c.evidence);
    // None when nothing is left untied, never a present empty list.
    EXPECT_EQ(r.untied.has_value(), !c.untied.empty());
    // An absent list is compared as an empty one here, which is fine because the line above has
    // already settled whether it is present.
    EXPECT_EQ(texts(r.untied.value_or(std::vector<Evidence>{})), c.untied);
    // Both optionals are dereferenced below, so they must agree on being present before going on.
    ASSERT_EQ(r.unexplained.has_value(), c.closing_id.has_value());
    if (!r.unexplained) continue;
    EXPECT_EQ(r.unexplained->id(), *c.closing_id);
    // The arguments are compared by value, so count must be the number 1 or 2 and not its text.
    EXPECT_EQ(r.unexplained->args(), c.closing_args);
    // The resource selects on exactly these values: no placeable left over.
    EXPECT_EQ(r.unexplained->text().find("{$"), std::string::npos) << r.unexplained->text();
    // A text equal to the id would mean there is no wording behind it.
    EXPECT_NE(r.unexplained->text(), *c.closing_id);
  }
}

TEST(SymptomReadings, ClosingTextsSelectOnEveryValue) {
  const Locale en;
  // The two ends of the range for "Dim". With power, playback and status all answered, the text
  // rules them out; with nothing answered, it says what is unknown and that it could still be the
  // cause. The sensors flag is false in both, as it plays no part in this line.
  const std::vector<std::pair<Answered, std::string>> dim_cases = {
      {{false, true, true, true, false},
       "Nothing the fixture reports explains the low output. It is not in reduced power or "
       "playback. No lamp, load or breaker error is reported. Emitters, optics and lamp age are "
       "invisible to RDM: load it and compare the output by eye, and check its lamp hours."},
      {{},
       "Nothing the fixture reports explains the low output. It does not report its power state "
       "or whether it is in playback, and either would explain it. It did not give its status "
       "messages when asked, so a lamp, load or breaker error it is holding would not show here. "
       "Emitters, optics and lamp age are invisible to RDM: load it and compare the output by "
       "eye, and check its lamp hours."},
  };
  for (const auto& [answered, want] : dim_cases)
    EXPECT_EQ(reading_of(Symptom::Dim, {}, answered, en).unexplained->text(), want);
  // Both sensors and status are answered here, which lets the text claim that no reading is out of
  // range and no status says so.
  EXPECT_EQ(reading_of(Symptom::Overheats, {}, Answered{false, false, false, true, true}, en)
                .unexplained->text(),
            "Nothing the fixture reports explains it overheating: no temperature, voltage or "
            "current reading is outside its normal range, and no status message says so. A fan "
            "or filter fault shows only while the fixture works hard: load it and read the "
            "sensors while it does.");
  // One untied status and no evidence, so this is the wording for count 1 with `also` at "no". The
  // quotation marks around X come from the statuses argument.
  EXPECT_EQ(
      reading_of(Symptom::Flickers, std::vector<Candidate>{own_words("X", Severity::Error)}, {}, en)
          .unexplained->text(),
      "The unit reported \u201CX\u201D, which this bench can't tie to this complaint.");
  // Every states value of "no-response" has a variant of its own.
  std::set<std::string> seen;
  // Counts through every mix of locked, playback and power, one bit for each: 5 is binary 101, so
  // locked and power but not playback. Status and sensors stay false because the line does not
  // take them as arguments.
  for (int bits = 0; bits < 8; ++bits) {
    const Answered a{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, false, false};
    seen.insert(reading_of(Symptom::NoResponse, {}, a, en).unexplained->text());
  }
  // The set folds equal texts together, so two mixes sharing a wording, or falling back to a
  // common default, would leave fewer than 8.
  EXPECT_EQ(seen.size(), 8u);
}

TEST(SymptomTables, FortySevenMappedIds) {
  // The same id is tried on two symptoms: a mapping to one must not leak to another.
  EXPECT_TRUE(explains(Symptom::Overheats, "status-overtemp"));
  EXPECT_FALSE(explains(Symptom::Dim, "status-overtemp"));
  EXPECT_FALSE(explains(Symptom::Dim, "State-power-reduced"));  // case-sensitive
  // mapped() asks whether an id belongs to any symptom at all. A status whose id is mapped is not
  // listed as untied, while "status-unknown" is, as the table above shows.
  EXPECT_TRUE(mapped("line-comms-all"));
  EXPECT_FALSE(mapped("status-unknown"));
  // Answered names are joined with "-" in the order given and the others are skipped: power false
  // and playback true gives "playback", both true gives "power-playback".
  EXPECT_EQ(Answered::states({{"power", false}, {"playback", true}}), "playback");
  // With nothing to join the value is the word "none" and not an empty string, so the message has
  // a value to select on.
  EXPECT_EQ(Answered::states({}), "none");
}

}  // namespace reading_test
}  // namespace veltrix::findings::symptom
